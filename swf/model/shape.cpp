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

// One coordinate of QuadraticCurve::PointAt (axis 0 x, 1 y) in double precision, which gives the same
// twip unless the value lies within a hair of half a twip: those few go through PointAt itself.
inline int32_t CoordinateAt(const QuadraticCurve& curve, float t, int axis) {
    const double tt = t, s = 1.0 - tt;
    const int32_t* v = curve.v + 3 * axis;
    const double value = s * s * v[0] + 2 * tt * s * v[1] + tt * tt * v[2] + 0.5;
    // floor, exact for values of 32-bit coordinates
    double whole = double(int64_t(value));
    if (whole > value)
        whole -= 1;
    if (value - whole > 1e-6 && value - whole < 1 - 1e-6)
        return int32_t(whole);
    int32_t x, y;
    curve.PointAt(t, x, y);
    return axis == 0 ? x : y;
}

} // namespace

void CShape::ComputeBounds(BoundsRecord& out, bool halfWidth) const {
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
                // the curve is a parabola, so of all samples the one nearest its vertex lies farthest
                // out, and only on an axis where the control point lies outside the box and the vertex
                // within the curve can a sample widen the box at all (elsewhere every sample lies
                // between points of the box). So that one sample is taken, on that axis alone.
                const QuadraticCurve curve{
                    {Saturate(cx), Saturate(ctrlX), Saturate(ax), Saturate(cy), Saturate(ctrlY), Saturate(ay)}};
                // No sample lies beyond the parabola's vertex value: an axis where even that rounds into
                // the box needs no sample (the margin is far above the error of the doubles), and a curve
                // that needs none on either axis needs no chord.
                const bool low[2] = {ctrlX < box.xMin, ctrlY < box.yMin};
                const bool high[2] = {ctrlX > box.xMax, ctrlY > box.yMax};
                const double edge[2][2] = {{double(box.xMin), double(box.xMax)}, {double(box.yMin), double(box.yMax)}};
                double vertex[2];
                bool wanted[2];
                for (int axis = 0; axis < 2; ++axis) {
                    const double p0 = curve.v[3 * axis], c = curve.v[3 * axis + 1], p1 = curve.v[3 * axis + 2];
                    const double turn = p0 - 2 * c + p1;
                    const double at = turn != 0 ? (p0 - c) / turn : -1;
                    const double extreme = p0 - (p0 - c) * at;
                    vertex[axis] = at;
                    wanted[axis] = at > 0 && at < 1 &&
                                   ((high[axis] && extreme >= edge[axis][1] + 0.499) ||
                                    (low[axis] && extreme <= edge[axis][0] - 0.499));
                }
                if (!wanted[0] && !wanted[1]) {
                    cx = ax;
                    cy = ay;
                    continue;
                }
                const double dx = double(ax - cx), dy = double(ay - cy);
                const int64_t chord = int64_t(std::sqrt(dx * dx + dy * dy));
                const int64_t samples = (chord + 39) / 40; // offsets 0, 40, ... below the chord
                const auto t = [&](int64_t k) { return float(double(40 * k) / double(chord)); };
                for (int axis = 0; axis < 2; ++axis) {
                    const double at = vertex[axis];
                    if (!wanted[axis])
                        continue;
                    // The sample nearest the vertex: the vertex's position in sample steps, rounded. The
                    // rounding of t (float) is far below a step, so only a vertex about halfway between two
                    // samples leaves a doubt; then both are taken. The first sample is the current point.
                    const double step = at * double(chord) * (1.0 / 40);
                    const double below = std::floor(step);
                    const bool halfway = std::fabs(step - below - 0.5) < 1e-3;
                    int64_t nearest = int64_t(below) + (step - below >= 0.5 ? 1 : 0);
                    int64_t second = halfway ? (nearest == int64_t(below) ? nearest + 1 : nearest - 1) : -1;
                    nearest = nearest >= 1 && nearest < samples ? nearest : -1;
                    second = second >= 1 && second < samples ? second : -1;
                    if (nearest < 0 && !halfway) {
                        // The vertex lies beyond the last sample or before the second: the end sample
                        // nearest it.
                        nearest = step >= double(samples - 1) ? samples - 1 : (samples > 1 ? 1 : -1);
                    }
                    for (int64_t j : {nearest, second}) {
                        if (j < 0)
                            continue;
                        const int64_t v = CoordinateAt(curve, t(j), axis);
                        if (axis == 0) {
                            box.xMin = std::min(box.xMin, v);
                            box.xMax = std::max(box.xMax, v);
                        } else {
                            box.yMin = std::min(box.yMin, v);
                            box.yMax = std::max(box.yMax, v);
                        }
                    }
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
    if (halfWidth) {
        out.xMin = Saturate(box.xMin - w / 2);
        out.xMax = Saturate(box.xMax + w / 2);
        out.yMin = Saturate(box.yMin - w / 2);
        out.yMax = Saturate(box.yMax + w / 2);
        return;
    }
    out.xMin = Saturate(box.xMin + 1 - w);
    out.xMax = Saturate(box.xMax + w + 1);
    out.yMin = Saturate(box.yMin + 1 - w);
    out.yMax = Saturate(box.yMax + w + 1);
}

void CShape::ReleaseRecords() {
    ShapeList<ShapePoint>().swap(m_points);
    ShapeList<FillStyleRecord>().swap(m_fillStyles);
    ShapeList<LineStyleRecord>().swap(m_lineStyles);
    ShapeList<StyleSetRecord>().swap(m_styleSets);
}

} // namespace SWFMovieData
