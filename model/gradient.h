#pragma once

#include "model/model_object.h"

#include <array>

// Colour words: red in bits 0-7, green 8-15, blue 16-23, opacity in percent (0-100) in bits 24-31.
inline uint32_t MakeColourWord(uint32_t rgb, uint8_t alphaPercent) {
    return (static_cast<uint32_t>(alphaPercent) << 24) | (rgb & 0xFFFFFF);
}

// Plain values without a virtual table, as every fill style holds fifteen of them.
class CGradientStop {
public:
    // int32 ratio; int32 colour word (8 bytes).
    void Serialize(CArchive& ar, int schema);

    bool operator==(const CGradientStop& other) const { return m_ratio == other.m_ratio && m_colour == other.m_colour; }

    int32_t m_ratio = 0;   // 0-255 along the gradient
    uint32_t m_colour = 0; // colour word
};

class CGradient {
public:
    static constexpr int kMaxStops = 15;

    // Stops in use, never more than the array holds even when a file claims more.
    int UsedStops() const { return m_stopCount < kMaxStops ? m_stopCount : kMaxStops; }
    // Both mode bytes, the count and the stops in use.
    bool IsEqual(const CGradient& other) const;

    // byte mode A; byte mode B; byte stop count; all 15 stop records whatever the count (123 bytes).
    void Serialize(CArchive& ar, int schema);

    uint8_t m_modeA = 0;
    uint8_t m_modeB = 0;
    uint8_t m_stopCount = 0;
    std::array<CGradientStop, kMaxStops> m_stops;
};
