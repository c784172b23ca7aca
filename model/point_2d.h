#pragma once

#include "model/model_object.h"

// A point in model coordinates (stage pixels, y growing downwards). A plain value without a virtual table:
// shapes hold it by the million.
class CPoint2D {
public:
    CPoint2D() = default;
    CPoint2D(double px, double py) : x(px), y(py) {}

    // Both coordinates differ by less than 0.00001.
    bool IsSamePoint(const CPoint2D& other) const;

    // float64 x, float64 y (16 bytes).
    void Serialize(CArchive& ar, int schema);

    double x = 0.0;
    double y = 0.0;
};
