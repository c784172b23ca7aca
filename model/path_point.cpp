/*
 * Copies, flattens, stores and compares outline segments. A segment holds only its control point
 * and end, so flattening needs the previous point from the caller.
 */
#include "model/path_point.h"

#include "model/current_movie.h"
#include "model/geometry.h"

#include <cmath>

// Copies field by field, so a new field must be added here as well as in Serialize and
// SamePointChains.
CPathPoint CPathPoint::Clone() const {
    CPathPoint copy;
    copy.m_straight = m_straight;
    copy.m_axisAligned = m_axisAligned;
    copy.m_notHorizontal = m_notHorizontal;
    copy.m_control = m_control;
    copy.m_end = m_end;
    return copy;
}

std::vector<CPoint2D> CPathPoint::Flatten(double px, double py) const {
    const CPoint2D start(px, py);
    if (m_straight != 0 || (std::fabs(m_end.x - px) <= 0.01 && std::fabs(m_end.y - py) <= 0.01))
        return {start, m_end};
    // A chord of 2 gives a scale of 2.5, and the resulting points are divided by 2.5 again below.
    // The chord cannot be zero here, because ends within 0.01 on both axes have already returned.
    double scale = 1.0;
    double chord = std::hypot(m_end.x - px, m_end.y - py);
    if (chord < 5.0)
        scale = 5.0 / chord;
    const double cx = (m_control.x - px) * scale, cy = (m_control.y - py) * scale;
    const double ex = (m_end.x - px) * scale, ey = (m_end.y - py) * scale;
    if (DistanceToSegment(cx, cy, 0.0, 0.0, ex, ey) < 0.01)
        return {start, m_end};
    int n = FlattenQuadBezier(0.0, 0.0, cx, cy, ex, ey);
    const std::vector<CPoint2D>& points = GetPointBuffer();
    std::vector<CPoint2D> polyline;
    polyline.reserve(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        polyline.emplace_back(points[static_cast<size_t>(k)].x / scale + px,
                              points[static_cast<size_t>(k)].y / scale + py);
    return polyline;
}

void CPathPoint::Serialize(CArchive& ar, int) {
    ar.Field(m_end.x);
    ar.Field(m_end.y);
    ar.Field(m_control.x);
    ar.Field(m_control.y);
    ar.Field(m_axisAligned);
    ar.Field(m_straight);
    ar.Field(m_notHorizontal);
}

// Compares exactly, without a tolerance: a chain holding a NaN differs even from its own copy.
bool SamePointChains(const std::vector<CPathPoint>& a, const std::vector<CPathPoint>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t k = 0; k < a.size(); ++k) {
        const auto &p = a[k], &q = b[k];
        if (p.m_straight != q.m_straight || p.m_axisAligned != q.m_axisAligned ||
            p.m_notHorizontal != q.m_notHorizontal || p.m_control.x != q.m_control.x ||
            p.m_control.y != q.m_control.y || p.m_end.x != q.m_end.x || p.m_end.y != q.m_end.y)
            return false;
    }
    return true;
}
