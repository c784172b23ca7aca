#pragma once

#include <cmath>
#include <optional>

namespace quarnel {

struct PathPoint {
    double x = 0;
    double y = 0;
    friend constexpr bool operator==(const PathPoint&, const PathPoint&) = default;
};

// An affine transform: x' = xx·x + xy·y + x0, y' = yx·x + yy·y + y0 (cairo's layout; in the terms of a
// 2×3 matrix [a b; c d; dx dy] that maps row vectors, a = xx, b = yx, c = xy, d = yy).
struct Matrix {
    double xx = 1, yx = 0, xy = 0, yy = 1, x0 = 0, y0 = 0;

    static constexpr Matrix Translation(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }
    static constexpr Matrix Scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Matrix Rotation(double radians) {
        const double c = std::cos(radians), s = std::sin(radians);
        return {c, s, -s, c, 0, 0};
    }

    constexpr PathPoint Apply(PathPoint p) const { return {xx * p.x + xy * p.y + x0, yx * p.x + yy * p.y + y0}; }
    constexpr PathPoint ApplyToVector(PathPoint v) const { return {xx * v.x + xy * v.y, yx * v.x + yy * v.y}; }

    // This transform followed by `next`.
    constexpr Matrix Then(const Matrix& next) const {
        return {next.xx * xx + next.xy * yx,           next.yx * xx + next.yy * yx,
                next.xx * xy + next.xy * yy,           next.yx * xy + next.yy * yy,
                next.xx * x0 + next.xy * y0 + next.x0, next.yx * x0 + next.yy * y0 + next.y0};
    }

    constexpr double Determinant() const { return xx * yy - yx * xy; }
    // Finite and not singular: what cairo accepts as a transform.
    bool IsInvertible() const {
        const double det = Determinant();
        return std::isfinite(det) && det != 0 && std::isfinite(x0) && std::isfinite(y0);
    }
    std::optional<Matrix> Inverted() const {
        if (!IsInvertible())
            return std::nullopt;
        const double det = Determinant();
        const double ixx = yy / det, iyx = -yx / det, ixy = -xy / det, iyy = xx / det;
        return Matrix{ixx, iyx, ixy, iyy, -(ixx * x0 + ixy * y0), -(iyx * x0 + iyy * y0)};
    }
    constexpr bool IsIdentity() const { return *this == Matrix{}; }

    friend constexpr bool operator==(const Matrix&, const Matrix&) = default;
};

} // namespace quarnel
