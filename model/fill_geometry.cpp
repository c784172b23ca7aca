#include "model/fill_geometry.h"

#include "model/on_demand.h"

#include <type_traits>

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

bool FillGeometry::StoresDefaults() const {
    // The whole record: a value added to it takes part without being listed here.
    static_assert(std::is_trivially_copyable_v<FillGeometry> &&
                      sizeof(FillGeometry) == 3 * sizeof(CPoint2D) + 40 * sizeof(double) + 2 * sizeof(int32_t),
                  "a geometry without padding compares bit for bit as a whole");
    static const FillGeometry defaults;
    return SameBits(*this, defaults);
}
