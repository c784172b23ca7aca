#include "model/fill_geometry.h"

void FillGeometry::SerializeCornersAndRadials(CArchive& ar) {
    for (size_t k = 0; k < 4; ++k) {
        ar.Field(m_cornerX[k]);
        ar.Field(m_cornerY[k]);
    }
    for (size_t k = 0; k < 16; ++k) {
        ar.Field(m_radialX[k]);
        ar.Field(m_radialY[k]);
    }
}
