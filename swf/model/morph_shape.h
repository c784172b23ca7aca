#pragma once

#include "swf/model/shape.h"

#include <memory>

namespace SWFMovieData {

// A shape tween: matching start and end shapes (style i and point i of one pair with those of the other).
class CMorphShape : public CSymbol {
public:
    explicit CMorphShape(std::unique_ptr<TagBase> definition = nullptr) : CSymbol(kMorphShape, std::move(definition)) {}
    int32_t GetKind() const override { return kMorphShape; }

    std::unique_ptr<CShape> m_startShape;
    std::unique_ptr<CShape> m_endShape;
    int32_t m_frameCount = 0; // the frames the morph runs over (set on import from the first ratio)
};

} // namespace SWFMovieData
