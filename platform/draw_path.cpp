/*
 * Records a path as a list of operations plus one flat list of points, and replays the two in step
 * to append, transform or flatten it. A move or line takes one point, a cubic three and a close
 * none, so every replay must advance its point index by exactly that much. Additions end up in
 * Add, which keeps the bounding box and the finite flag current, while the callers keep the
 * current point and figure start.
 */
#include "platform/draw_path.h"

#include <algorithm>
#include <cmath>

namespace quarnel {

void DrawPath::Add(PathOp op, std::initializer_list<PathPoint> points) {
    m_ops.push_back(op);
    for (const PathPoint& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            m_finite = false;
        // The first point sets the box instead of widening it, so the box holds nothing but the
        // path's own points: (5, 5) then (8, 2) gives left 5, top 2, right 8, bottom 5.
        if (m_points.empty()) {
            m_bounds = {p.x, p.y, p.x, p.y};
        } else {
            m_bounds.left = std::min(m_bounds.left, p.x);
            m_bounds.top = std::min(m_bounds.top, p.y);
            m_bounds.right = std::max(m_bounds.right, p.x);
            m_bounds.bottom = std::max(m_bounds.bottom, p.y);
        }
        m_points.push_back(p);
    }
}

void DrawPath::MoveTo(double x, double y) {
    Add(PathOp::Move, {{x, y}});
    m_current = m_start = {x, y};
    m_hasCurrent = true;
}

void DrawPath::EnsureCurrent(double x, double y) {
    if (!m_hasCurrent)
        MoveTo(x, y);
}

void DrawPath::LineTo(double x, double y) {
    EnsureCurrent(x, y);
    Add(PathOp::Line, {{x, y}});
    m_current = {x, y};
}

void DrawPath::QuadTo(double cx, double cy, double x, double y) {
    // With no current point the curve starts at its own control point, and this must happen before
    // m_current is read below.
    EnsureCurrent(cx, cy);
    const PathPoint p0 = m_current;
    // Each cubic control lies two thirds of the way from an end point to the quadratic control:
    // ends 0 and 6 with control 3 give 2 and 4.
    CubicTo(p0.x + 2.0 / 3.0 * (cx - p0.x), p0.y + 2.0 / 3.0 * (cy - p0.y), x + 2.0 / 3.0 * (cx - x),
            y + 2.0 / 3.0 * (cy - y), x, y);
}

void DrawPath::CubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    EnsureCurrent(c1x, c1y);
    Add(PathOp::Cubic, {{c1x, c1y}, {c2x, c2y}, {x, y}});
    m_current = {x, y};
}

void DrawPath::Close() {
    if (!m_hasCurrent)
        return;
    Add(PathOp::Close, {});
    // m_hasCurrent stays true, so a LineTo right after a close records no Move; Flatten then
    // starts the new figure at this point.
    m_current = m_start;
}

void DrawPath::AddRect(double x, double y, double width, double height) {
    MoveTo(x, y);
    LineTo(x + width, y);
    LineTo(x + width, y + height);
    LineTo(x, y + height);
    Close();
}

void DrawPath::AddEllipse(double x, double y, double width, double height) {
    // A quarter circle as one cubic: controls at 0.5523 of the radius along the tangents.
    constexpr double k = 0.5522847498307936;
    const double rx = width / 2, ry = height / 2, cx = x + rx, cy = y + ry;
    MoveTo(cx + rx, cy);
    CubicTo(cx + rx, cy + k * ry, cx + k * rx, cy + ry, cx, cy + ry);
    CubicTo(cx - k * rx, cy + ry, cx - rx, cy + k * ry, cx - rx, cy);
    CubicTo(cx - rx, cy - k * ry, cx - k * rx, cy - ry, cx, cy - ry);
    CubicTo(cx + k * rx, cy - ry, cx + rx, cy - k * ry, cx + rx, cy);
    Close();
}

void DrawPath::Append(const DrawPath& other) {
    size_t p = 0;
    // Replaying through the drawing methods carries the box, finite flag and current point along.
    for (PathOp op : other.m_ops) {
        const PathPoint* pts = other.m_points.data() + p;
        switch (op) {
        case PathOp::Move:
            MoveTo(pts[0].x, pts[0].y), p += 1;
            break;
        case PathOp::Line:
            LineTo(pts[0].x, pts[0].y), p += 1;
            break;
        case PathOp::Cubic:
            CubicTo(pts[0].x, pts[0].y, pts[1].x, pts[1].y, pts[2].x, pts[2].y), p += 3;
            break;
        case PathOp::Close:
            Close();
            break;
        }
    }
}

void DrawPath::Clear() {
    *this = DrawPath();
}

// The box is built anew from the mapped points, since mapping the corners of the old box could
// give a larger one.
DrawPath DrawPath::Transformed(const Matrix& m) const {
    DrawPath out;
    size_t p = 0;
    for (PathOp op : m_ops) {
        // Reads relative to p, so the points must be fetched before p moves on.
        auto at = [&](size_t i) { return m.Apply(m_points[p + i]); };
        switch (op) {
        case PathOp::Move: {
            const PathPoint a = at(0);
            out.MoveTo(a.x, a.y), p += 1;
            break;
        }
        case PathOp::Line: {
            const PathPoint a = at(0);
            out.LineTo(a.x, a.y), p += 1;
            break;
        }
        case PathOp::Cubic: {
            const PathPoint a = at(0), b = at(1), c = at(2);
            out.CubicTo(a.x, a.y, b.x, b.y, c.x, c.y), p += 3;
            break;
        }
        case PathOp::Close:
            out.Close();
            break;
        }
    }
    return out;
}

std::vector<std::vector<PathPoint>> DrawPath::Flatten(const Matrix& m, double tolerance) const {
    std::vector<std::vector<PathPoint>> polygons;
    std::vector<PathPoint> figure;
    PathPoint current{}, start{};
    auto flush = [&] {
        if (!figure.empty())
            polygons.push_back(std::move(figure));
        // A moved-from vector has no guaranteed content, so it is cleared before the next figure.
        figure.clear();
    };
    // The floor keeps a zero or negative tolerance out of the division below.
    tolerance = std::max(tolerance, 1e-3);
    size_t p = 0;
    for (PathOp op : m_ops) {
        switch (op) {
        case PathOp::Move:
            flush();
            current = start = m.Apply(m_points[p++]);
            figure.push_back(current);
            break;
        case PathOp::Line:
            // Empty here means that a close came just before, so the figure begins at the point
            // the close went back to.
            if (figure.empty())
                figure.push_back(current);
            current = m.Apply(m_points[p++]);
            figure.push_back(current);
            break;
        case PathOp::Cubic: {
            if (figure.empty())
                figure.push_back(current);
            const PathPoint p0 = current, p1 = m.Apply(m_points[p]), p2 = m.Apply(m_points[p + 1]),
                            p3 = m.Apply(m_points[p + 2]);
            p += 3;
            // Uniform steps: the error of n chords is at most 3/4 · L / n², L the larger second difference.
            const double l = std::max(std::hypot(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y),
                                      std::hypot(p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y));
            // For example, L = 40 and a tolerance of 0.1 give sqrt(300) = 17.3, so 18 chords;
            // evenly spaced points on a line give 0, raised to 1 below.
            const double want = std::ceil(std::sqrt(0.75 * l / tolerance));
            // Capped as a double first, because converting a value too large for int is undefined.
            // Beyond 1000 chords the limit wins over the tolerance, and a curve with non-finite
            // coordinates becomes a single step.
            const int n = std::isfinite(want) ? std::clamp(int(std::min(want, 1e6)), 1, 1000) : 1;
            for (int i = 1; i <= n; ++i) {
                const double t = double(i) / n, u = 1 - t;
                const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
                figure.push_back(
                    {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
            }
            current = p3;
            break;
        }
        case PathOp::Close:
            flush();
            current = start;
            break;
        }
    }
    flush();
    return polygons;
}

} // namespace quarnel
