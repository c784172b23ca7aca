#include "model/fill_style.h"

#include <cstdlib>

bool CFillStyle::UsesBitmap(int32_t imageId) const {
    return m_type == FillType::Bitmap && std::abs(static_cast<int64_t>(m_bitmapRef)) == imageId;
}

void CFillStyle::Serialize(CArchive& ar, int schema) {
    ar.Field(m_id);
    ar.Field(m_type);
    ar.Field(m_colour);
    ar.Field(m_bitmapRef);
    for (int k = 0; k < 6; ++k) {
        ar.Field(m_gradientMatrix[k]);
        ar.Field(m_bitmapMatrix[k]);
    }
    m_gradient.Serialize(ar, schema);
}
