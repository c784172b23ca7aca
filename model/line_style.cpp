/*
 * Copies a stroke, streams its three fields in one fixed order, and compares it with a newly
 * constructed style field by field.
 */
#include "model/line_style.h"

#include "model/on_demand.h"

CLineStyle& CLineStyle::CopyTo(CLineStyle& target) const {
    target = *this;
    return target;
}

bool CLineStyle::StoresDefaults() const {
    static const CLineStyle defaults;
    return m_id == defaults.m_id && SameBits(m_width, defaults.m_width) && m_colour == defaults.m_colour;
}

void CLineStyle::Serialize(CArchive& ar, int) {
    ar.Field(m_id);
    ar.Field(m_width);
    ar.Field(m_colour);
}
