/*
 * Compares points axis by axis within a tolerance, and archives their coordinates.
 */
#include "model/point_2d.h"

#include <cmath>

bool CPoint2D::IsSamePoint(const CPoint2D& other) const {
    return std::fabs(x - other.x) < 0.00001 && std::fabs(y - other.y) < 0.00001;
}

void CPoint2D::Serialize(CArchive& ar, int) {
    ar.Field(x);
    ar.Field(y);
}
