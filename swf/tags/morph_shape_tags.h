#pragma once

#include "swf/model/morph_shape.h"
#include "swf/records.h"
#include "swf/tags/tag_base.h"

// Morph shape definitions: a start and an end shape whose styles and points pair by index.
//
// DefineMorphShape (46):  CharacterId UI16, StartBounds RECT, EndBounds RECT, Offset UI32 (bytes from
//   its end to the end edges), MORPHFILLSTYLEARRAY, MORPHLINESTYLEARRAY, StartEdges SHAPE, EndEdges SHAPE.
// DefineMorphShape2 (84, read only): after EndBounds, StartEdgeBounds and EndEdgeBounds RECT and a flag
//   byte; line styles carry join and fill flags.
// MORPHFILLSTYLE: type UI8; solid: start RGBA, end RGBA; gradients: start MATRIX, end MATRIX,
//   MORPHGRADIENT (count UI8, per record start ratio+RGBA, end ratio+RGBA); bitmaps: BitmapId UI16,
//   start MATRIX, end MATRIX.
// MORPHLINESTYLE: StartWidth UI16, EndWidth UI16, start RGBA, end RGBA.
// The end edges carry no style fields (NumFillBits and NumLineBits 0): only moves and edges.

class CMorphShapeTagBase : public CDefinitionTag {
public:
    using CDefinitionTag::CDefinitionTag;
    // Makes the morph's two shapes new, decodes the body into them and attaches the tag: 1, or 0 when
    // the body ends early or its counts or offset point outside it.
    virtual int Parse(SWFMovieData::CMorphShape& morph);
    virtual bool IsDefineMorphShape() const { return false; }
    virtual bool IsDefineMorphShape2() const { return false; }

    RectRecord m_startBounds;
    RectRecord m_endBounds;
    RectRecord m_startEdgeBounds;
    RectRecord m_endEdgeBounds;
};

class TagDefineMorphShape : public CMorphShapeTagBase {
public:
    static constexpr uint32_t kCode = 46;
    using CMorphShapeTagBase::CMorphShapeTagBase;
    TagDefineMorphShape() = default;
    const char* GetName() const override { return "DefineMorphShape"; }
    bool IsDefineMorphShape() const override { return true; }
    // Encodes the morph under the tag's character id: 1, or 0 (no record) when a shape is missing or a
    // style list is longer than a shape record can address.
    int Build(const SWFMovieData::CMorphShape& morph);
};

class TagDefineMorphShape2 : public CMorphShapeTagBase {
public:
    static constexpr uint32_t kCode = 84;
    using CMorphShapeTagBase::CMorphShapeTagBase;
    TagDefineMorphShape2() = default;
    const char* GetName() const override { return "DefineMorphShape2"; }
    bool IsDefineMorphShape2() const override { return true; }
};
