#include "model/line_style.h"

CLineStyle& CLineStyle::CopyTo(CLineStyle& target) const {
    target = *this;
    return target;
}

void CLineStyle::Serialize(CArchive& ar, int) {
    ar.Field(m_id);
    ar.Field(m_width);
    ar.Field(m_colour);
}
