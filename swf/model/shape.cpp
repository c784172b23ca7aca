#include "swf/model/shape.h"

#include <algorithm>
#include <cmath>

namespace SWFMovieData {

void QuadraticCurve::PointAt(float t, int32_t& x, int32_t& y) const {
    const long double tt = t, s = 1.0L - tt;
    const auto at = [&](int32_t start, int32_t control, int32_t end) {
        // floor, not truncation, so that negative coordinates round to the nearest twip as well
        return int32_t(std::floor(s * s * start + 2 * tt * s * control + tt * tt * end + 0.5L));
    };
    x = at(v[0], v[1], v[2]);
    y = at(v[3], v[4], v[5]);
}

namespace {

struct Box {
    int64_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;

    void Add(int64_t x, int64_t y) {
        xMin = std::min(xMin, x);
        xMax = std::max(xMax, x);
        yMin = std::min(yMin, y);
        yMax = std::max(yMax, y);
    }
    bool IsPoint() const { return xMin == xMax && yMin == yMax; }
    bool Contains(int64_t x, int64_t y) const { return x >= xMin && x <= xMax && y >= yMin && y <= yMax; }
};

int32_t Saturate(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// QuadraticCurve::PointAt in double precision, which gives the same twip unless the point lies within a
// hair of half a twip: those few go through PointAt itself.
void FastPointAt(const QuadraticCurve& curve, float t, int32_t& x, int32_t& y) {
    const double tt = t, s = 1.0 - tt;
    const auto at = [&](const int32_t* v, bool& exact) {
        const double value = s * s * v[0] + 2 * tt * s * v[1] + tt * tt * v[2] + 0.5;
        const double whole = std::floor(value);
        exact = value - whole > 1e-6 && value - whole < 1 - 1e-6;
        return int32_t(whole);
    };
    bool exactX, exactY;
    x = at(curve.v, exactX);
    y = at(curve.v + 3, exactY);
    if (!exactX || !exactY)
        curve.PointAt(t, x, y);
}

} // namespace

void CShape::ComputeBounds(BoundsRecord& out) const {
    Box box;
    int64_t cx = 0, cy = 0; // the current point
    const size_t n = m_points.size();
    for (size_t i = 0; i < n; ++i) {
        const ShapePoint& p = m_points[i];
        const bool delta = p.flags & ShapePoint::kDelta;
        if (p.flags & ShapePoint::kMoveTo) {
            cx = p.x;
            cy = p.y;
            if (box.IsPoint())
                box = {cx, cx, cy, cy};
            else
                box.Add(cx, cy);
        } else if ((p.flags & ShapePoint::kControl) && i + 1 < n) {
            const int64_t ctrlX = delta ? cx + p.x : p.x;
            const int64_t ctrlY = delta ? cy + p.y : p.y;
            const ShapePoint& a = m_points[++i];
            const bool anchorDelta = a.flags & ShapePoint::kDelta;
            const int64_t ax = anchorDelta ? ctrlX + a.x : a.x;
            const int64_t ay = anchorDelta ? ctrlY + a.y : a.y;
            box.Add(ax, ay);
            if (!box.Contains(ctrlX, ctrlY)) {
                // The curve bulges out of the box: sampled every 40 twips of its chord. Along each axis
                // the curve rises, then falls (or the other way round), so the samples that can widen
                // the box are the first, the last and those around each axis's turning point.
                const QuadraticCurve curve{
                    {Saturate(cx), Saturate(ctrlX), Saturate(ax), Saturate(cy), Saturate(ctrlY), Saturate(ay)}};
                const double dx = double(ax - cx), dy = double(ay - cy);
                const int64_t chord = int64_t(std::sqrt(dx * dx + dy * dy));
                const int64_t samples = (chord + 39) / 40; // offsets 0, 40, ... below the chord
                const auto sample = [&](int64_t k) {
                    if (k < 0 || k >= samples)
                        return;
                    int32_t sx, sy;
                    FastPointAt(curve, float(double(40 * k) / double(chord)), sx, sy);
                    box.Add(sx, sy);
                };
                sample(0);
                sample(samples - 1);
                // (the turning point lies between samples k and k + 1; one more on each side covers the
                // rounding of t)
                for (int axis = 0; axis < 2; ++axis) {
                    const double p0 = curve.v[3 * axis], c = curve.v[3 * axis + 1], p1 = curve.v[3 * axis + 2];
                    const double turn = p0 - 2 * c + p1;
                    if (turn == 0)
                        continue;
                    const double t = (p0 - c) / turn;
                    if (!(t > 0 && t < 1))
                        continue;
                    const int64_t k = int64_t(t * double(chord) / 40);
                    for (int64_t j = k - 1; j <= k + 2; ++j)
                        sample(j);
                }
            }
            cx = ax;
            cy = ay;
        } else {
            cx = delta ? cx + p.x : p.x;
            cy = delta ? cy + p.y : p.y;
            box.Add(cx, cy);
        }
    }
    int64_t w = 0;
    for (const LineStyleRecord& l : m_lineStyles)
        w = std::max<int64_t>(w, l.width);
    out.xMin = Saturate(box.xMin + 1 - w);
    out.xMax = Saturate(box.xMax + w + 1);
    out.yMin = Saturate(box.yMin + 1 - w);
    out.yMax = Saturate(box.yMax + w + 1);
}

} // namespace SWFMovieData
