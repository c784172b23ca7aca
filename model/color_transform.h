#pragma once

#include <cstdint>
#include <memory>

// One colour-transform node of a display item's chain, outermost instance first. Multipliers in percent,
// offsets in 0-255 units.
class CColorTransform {
public:
    virtual ~CColorTransform() = default;

    int32_t m_redMultiply = 100;
    int32_t m_greenMultiply = 100;
    int32_t m_blueMultiply = 100;
    int32_t m_alphaMultiply = 100;
    int32_t m_redAdd = 0;
    int32_t m_greenAdd = 0;
    int32_t m_blueAdd = 0;
    int32_t m_alphaAdd = 0;
    int32_t m_tintAmount = 0;
    std::unique_ptr<CColorTransform> m_next;
};
