/*
 * Keeps the ellipse of a radial fill in four numbers where that loses nothing, and as sixteen
 * points otherwise. X and Y hide which form is in use, and storing, loading and the test for
 * defaults all go through them. Comparisons are made on bits rather than values, because a
 * geometry has to store the same bytes it was read from.
 */
#include "model/fill_geometry.h"

#include <cmath>
#include <numbers>

namespace {

// Unit offsets from the leftmost point round through the top (y grows downwards), as the ellipse builders
// use them.
struct UnitEllipse {
    double x[16], y[16];
};

// t is about 0.414 and k about 0.707. Index 0 is (-1, 0), index 2 is (-k, -k), and the control
// between them, (-1, -t), is where the tangents at those two points meet.
const UnitEllipse& Unit() {
    static const UnitEllipse unit = [] {
        const double t = std::tan(std::numbers::pi / 8), k = std::sin(std::numbers::pi / 4);
        return UnitEllipse{{-1, -1, -k, -t, 0, t, k, 1, 1, 1, k, t, 0, -t, -k, -1},
                           {0, -t, -k, -1, -1, -1, -k, -t, 0, t, k, 1, 1, 1, k, t}};
    }();
    return unit;
}

} // namespace

double RadialPoints::X(size_t k) const {
    if (m_points.IsMade())
        return (*m_points)[2 * k];
    return m_cx + Unit().x[k] * m_rx;
}

double RadialPoints::Y(size_t k) const {
    if (m_points.IsMade())
        return (*m_points)[2 * k + 1];
    return m_cy + Unit().y[k] * m_ry;
}

std::array<double, 16> RadialPoints::Xs() const {
    std::array<double, 16> xs;
    for (size_t k = 0; k < 16; ++k)
        xs[k] = X(k);
    return xs;
}

std::array<double, 16> RadialPoints::Ys() const {
    std::array<double, 16> ys;
    for (size_t k = 0; k < 16; ++k)
        ys[k] = Y(k);
    return ys;
}

// Centre and radii are read where the unit offsets are 0 or 1: x at indices 4 and 8, y at indices
// 0 and 12. With xs[4] = 10 and xs[8] = 15 the centre is 10 and the radius 5, so xs[0] must be
// exactly 5. The old points are dropped first, since X and Y would otherwise answer from them.
void RadialPoints::Assign(const std::array<double, 16>& xs, const std::array<double, 16>& ys) {
    // The ellipse these would be, checked point by point: only an exact match may drop the points.
    m_points.Reset();
    m_cx = xs[4];
    m_cy = ys[0];
    m_rx = xs[8] - m_cx;
    m_ry = ys[12] - m_cy;
    for (size_t k = 0; k < 16; ++k) {
        if (!SameBits(X(k), xs[k]) || !SameBits(Y(k), ys[k])) {
            std::array<double, 32>& points = m_points.Edit();
            for (size_t j = 0; j < 16; ++j) {
                points[2 * j] = xs[j];
                points[2 * j + 1] = ys[j];
            }
            // X and Y do not read these four while points are kept.
            m_cx = m_cy = m_rx = m_ry = 0.0;
            return;
        }
    }
}

bool RadialPoints::StoresDefaults() const {
    // A value of -0 fails here although it equals 0, because its stored bytes differ.
    for (size_t k = 0; k < 16; ++k)
        if (!SameBits(X(k), 0.0) || !SameBits(Y(k), 0.0))
            return false;
    return true;
}

void FillGeometry::SerializeCornersAndRadials(CArchive& ar) {
    for (size_t k = 0; k < 4; ++k) {
        ar.Field(m_cornerX[k]);
        ar.Field(m_cornerY[k]);
    }
    // Storing writes these copies, computed from the ellipse if need be; loading fills them, and
    // Assign then picks the form to keep.
    std::array<double, 16> xs = m_radial.Xs(), ys = m_radial.Ys();
    for (size_t k = 0; k < 16; ++k) {
        ar.Field(xs[k]);
        ar.Field(ys[k]);
    }
    if (ar.IsLoading())
        m_radial.Assign(xs, ys);
}

bool FillGeometry::StoresDefaults() const {
    // Every member: one added to the geometry has to be listed here.
    static_assert(sizeof(FillGeometry) ==
                      3 * sizeof(CPoint2D) + 8 * sizeof(double) + sizeof(RadialPoints) + 2 * sizeof(int32_t),
                  "every member of the geometry takes part below");
    static const FillGeometry defaults;
    return SameBits(m_fillCentre.x, defaults.m_fillCentre.x) && SameBits(m_fillCentre.y, defaults.m_fillCentre.y) &&
           SameBits(m_fillXHandle.x, defaults.m_fillXHandle.x) && SameBits(m_fillXHandle.y, defaults.m_fillXHandle.y) &&
           SameBits(m_fillYHandle.x, defaults.m_fillYHandle.x) && SameBits(m_fillYHandle.y, defaults.m_fillYHandle.y) &&
           SameBits(m_cornerX, defaults.m_cornerX) && SameBits(m_cornerY, defaults.m_cornerY) &&
           m_fillScale == defaults.m_fillScale && m_fillRotation == defaults.m_fillRotation &&
           m_radial.StoresDefaults();
}
