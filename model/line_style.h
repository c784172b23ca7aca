#pragma once

#include "model/model_object.h"

// A stroke: width in stage pixels and a colour word.
class CLineStyle : public CModelObject {
public:
    std::unique_ptr<CLineStyle> Clone() const { return std::make_unique<CLineStyle>(*this); }
    // Id, width and colour into the target; returns it.
    CLineStyle& CopyTo(CLineStyle& target) const;
    // Equal widths (as floats) and equal colour words; ids play no part.
    bool IsEqual(const CLineStyle& other) const { return m_width == other.m_width && m_colour == other.m_colour; }

    // int32 id; float32 width; int32 colour word (12 bytes).
    void Serialize(CArchive& ar, int schema) override;
    // Stores the same bytes as a new style.
    bool StoresDefaults() const;

    int32_t m_id = 0; // 1-9999998 inside a table, 0 outside
    float m_width = 1.0f;
    uint32_t m_colour = 0x64000000; // black, alpha 100
};
