/*
 * Computes the points of drawn and reshaped outlines from plain coordinates, with no state kept
 * between calls. A pencil stroke passes through Thin, FirstWalk and SecondWalk, then becomes a
 * path of alternating anchors and control points whose joins are nudged into line. The other
 * functions stand alone: they constrain a drag, turn Pen anchors into a path, close a path, or
 * solve the quadratic curve equation for reshaping an edge.
 */
#include "editor/stage/controller/draw_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

// Pixel limits of the pencil smoothing; kJoin is the distance a join has to stay under to be
// moved.
constexpr double kThinning = 2.0;
constexpr double kBend = 1.5;
constexpr double kAxisRun = 5.0;
constexpr double kJoin = 4.0;

double Distance(CPoint2D a, CPoint2D b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Distance of p from the straight line through a and b (from a when they coincide).
double DistanceToLine(CPoint2D p, CPoint2D a, CPoint2D b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    if (length == 0.0)
        return Distance(p, a);
    return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / length;
}

// The foot of p on the line through a and b.
CPoint2D Foot(CPoint2D p, CPoint2D a, CPoint2D b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double squared = dx * dx + dy * dy;
    if (squared == 0.0)
        return a;
    const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / squared;
    return {a.x + t * dx, a.y + t * dy};
}

// The segment runs exactly along an axis for more than 5 px.
bool AxisRun(CPoint2D a, CPoint2D b) {
    return (a.x == b.x || a.y == b.y) && Distance(a, b) > kAxisRun;
}

// A stroke point between the walks: with curve set it is a control point the path bends towards,
// otherwise an anchor the path passes through.
struct Marked {
    CPoint2D point;
    bool curve = false;
};

// Needs at least one point, since it reads the last one. Points at x = 0, 1, 3, 4 leave 0 and 3,
// and then the 3 is replaced by the true end, 4. When only the start was kept, the end is appended
// instead so that the start survives.
std::vector<CPoint2D> Thin(std::span<const CPoint2D> points) {
    std::vector<CPoint2D> kept;
    for (const CPoint2D& p : points)
        if (kept.empty() || Distance(p, kept.back()) > kThinning)
            kept.push_back(p);
    // The stroke ends where the pointer ended.
    const CPoint2D& last = points.back();
    if (Distance(kept.back(), last) != 0.0) {
        if (kept.size() > 1)
            kept.back() = last;
        else
            kept.push_back(last);
    }
    return kept;
}

// Bends become curve points (or corners along an axis), straight runs lose their middle points.
std::vector<Marked> FirstWalk(const std::vector<CPoint2D>& k) {
    std::vector<Marked> out{{k.front(), false}};
    const size_t n = k.size();
    size_t i = 0;
    while (i + 2 < n) {
        const CPoint2D p0 = k[i], p1 = k[i + 1], p2 = k[i + 2];
        // For (0,0), (5,5), (10,0) the middle point lies 5 px off the chord and becomes a curve
        // point. For (0,0), (10,0), (10,10) the sides run along the axes, so it stays a sharp
        // corner.
        if (DistanceToLine(p1, p0, p2) >= kBend) {
            const bool corner = AxisRun(p0, p1) || AxisRun(p1, p2);
            out.push_back({p1, !corner});
            out.push_back({p2, false});
            i += 2;
            continue;
        }
        // Near the end the look-ahead takes P3 as lying on its line, so that P2 is kept.
        if (i + 4 >= n || DistanceToLine(k[i + 3], p2, k[i + 4]) < kBend) {
            out.push_back({p2, false});
            i += 2;
        } else if (Distance(k[i + 3], Foot(p1, p0, p2)) < kBend) {
            // P3 has come back close to P1's foot on the line P0-P2, so the walk jumps to P3 and
            // P2 is dropped.
            out.push_back({k[i + 3], false});
            i += 3;
        } else {
            // Neither P1 nor P2 is written out here, but the next triple still starts at P2.
            i += 2;
        }
    }
    // The loop can stop one point short of the end, which is added here.
    if (Distance(out.back().point, k.back()) != 0.0 || out.back().curve)
        out.push_back({k.back(), false});
    return out;
}

// Anchors in line with their neighbours are dropped; a curve point keeps the anchors on both sides.
std::vector<Marked> SecondWalk(const std::vector<Marked>& in) {
    std::vector<Marked> out{in.front()};
    size_t j = 1;
    while (j < in.size()) {
        const Marked& b = in[j];
        // FirstWalk puts an anchor after each curve point; the pair is copied untested so the
        // curve keeps its end.
        if (b.curve) {
            out.push_back(b);
            if (j + 1 < in.size())
                out.push_back(in[j + 1]);
            j += 2;
            continue;
        }
        const bool interior = j + 1 < in.size() && !in[j + 1].curve;
        // The line starts at the last anchor kept, not at the direct neighbour. With (0,0), (5,1),
        // (10,0) the middle anchor is 1 px off and goes.
        if (interior && DistanceToLine(b.point, out.back().point, in[j + 1].point) < kBend) {
            ++j;
            continue;
        }
        out.push_back(b);
        ++j;
    }
    if (out.back().curve || Distance(out.back().point, in.back().point) != 0.0)
        out.push_back(in.back());
    return out;
}

// Truncates towards zero to whole pixels: 3 and 6 give 4, -3 and -6 give -4.
CPoint2D TruncatedMidpoint(CPoint2D a, CPoint2D b) {
    return {std::trunc((a.x + b.x) / 2.0), std::trunc((a.y + b.y) / 2.0)};
}

} // namespace

// The result holds the start and two points per segment, so its size is odd; an empty stroke gives
// an empty path and a stroke that never left its start gives that single point.
std::vector<CPoint2D> SmoothPencilStroke(std::span<const CPoint2D> points) {
    if (points.empty())
        return {};
    const std::vector<CPoint2D> kept = Thin(points);
    if (kept.size() == 1)
        return kept;
    const std::vector<Marked> walked = SecondWalk(FirstWalk(kept));

    std::vector<CPoint2D> path{walked.front().point};
    for (size_t j = 1; j < walked.size(); ++j) {
        // A curve point and the anchor after it form one segment and are consumed together. A
        // straight segment gets the midpoint as its control point, which keeps the alternation the
        // join loop relies on.
        if (walked[j].curve && j + 1 < walked.size()) {
            path.push_back(walked[j].point);
            path.push_back(walked[j + 1].point);
            ++j;
        } else {
            path.push_back(TruncatedMidpoint(path.back(), walked[j].point));
            path.push_back(walked[j].point);
        }
    }
    const CPoint2D last = kept.back();
    if (path.back().x != last.x || path.back().y != last.y) {
        path.push_back(TruncatedMidpoint(path.back(), last));
        path.push_back(last);
    }

    // Interior anchors sit at even indices between the control points next to them.
    for (size_t a = 2; a + 1 < path.size(); a += 2) {
        const CPoint2D c0 = path[a - 1], c1 = path[a + 1];
        const CPoint2D anchor = path[a];
        // The anchor has to lie strictly between its two control points in x; a join where the
        // stroke turns back in x is left as drawn.
        if (!(anchor.x > std::min(c0.x, c1.x) && anchor.x < std::max(c0.x, c1.x)))
            continue;
        // Putting the anchor on the line through both control points lets the two curves meet
        // without a kink. With controls (0,0) and (10,10), the anchor (6,4) has its foot at (5,5),
        // 1.4 px away, and moves there.
        const CPoint2D foot = Foot(anchor, c0, c1);
        const CPoint2D whole{std::trunc(foot.x), std::trunc(foot.y)};
        if (Distance(anchor, whole) < kJoin)
            path[a] = whole;
    }
    return path;
}

CPoint2D ConstrainLineEnd(CPoint2D start, CPoint2D snapped, double dx, double dy) {
    // An offset along one axis has no angle to judge, and leaving here also keeps dx = 0 out of
    // the division.
    if (dx == 0.0 || dy == 0.0)
        return snapped;
    const double degrees = std::fabs(std::atan(dy / dx)) * 180.0 / M_PI;
    if (degrees <= 15.0)
        return {snapped.x, start.y};
    if (degrees < 75.0) {
        // The longer snapped offset sets the length on both axes, while the signs come from the
        // raw offset. From (0,0) to (30,20) the angle is about 34 degrees and the end becomes
        // (30,30).
        const double sx = snapped.x - start.x, sy = snapped.y - start.y;
        const double m = std::max(std::fabs(sx), std::fabs(sy));
        return {start.x + (dx < 0 ? -m : m), start.y + (dy < 0 ? -m : m)};
    }
    return {start.x, snapped.y};
}

// From (10,10) with the pointer at (4,13) the side is 6 and the corner (4,16). An offset of zero
// counts as positive, so a purely horizontal drag opens the square towards larger y.
CPoint2D SquareCorner(CPoint2D start, CPoint2D pointer) {
    const double dx = pointer.x - start.x, dy = pointer.y - start.y;
    const double side = std::max(std::fabs(dx), std::fabs(dy));
    return {start.x + (dx < 0 ? -side : side), start.y + (dy < 0 ? -side : side)};
}

std::vector<CPoint2D> PenPathPoints(std::span<const PenAnchor> anchors) {
    std::vector<CPoint2D> path;
    for (const PenAnchor& a : anchors) {
        if (path.empty()) {
            path.push_back(a.point);
            continue;
        }
        const CPoint2D& last = path.back();
        if (a.point.x == last.x && a.point.y == last.y)
            continue;
        // An anchor at (10,0) with its handle at (14,3) gets the control point (6,-3).
        if (a.curve)
            path.push_back({2.0 * a.point.x - a.handle.x, 2.0 * a.point.y - a.handle.y});
        else
            path.push_back(a.point);
        path.push_back(a.point);
    }
    return path;
}

bool CloseWithin(std::vector<CPoint2D>& path, double tolerance) {
    if (path.size() < 3)
        return false;
    const CPoint2D first = path.front();
    CPoint2D& last = path.back();
    // The axes are tested separately and the limit is included: with tolerance 4, ends 3 apart in
    // x and 4 in y close, although they are 5 px apart.
    if (std::fabs(first.x - last.x) > tolerance || std::fabs(first.y - last.y) > tolerance)
        return false;
    // A straight closing segment keeps its control point on its end.
    CPoint2D& control = path[path.size() - 2];
    // This has to be tested before the end moves, because afterwards the control point would no
    // longer equal it.
    if (control.x == last.x && control.y == last.y)
        control = first;
    last = first;
    return true;
}

namespace {

// Keeps a parameter off 0 and 1, where BendControl would divide by zero.
constexpr double kMinParameter = 0.01;

double Cross(CPoint2D u, CPoint2D v) {
    return u.x * v.y - u.y * v.x;
}

// Where the line through a and b meets the line through p with slope m (m infinite: vertical). A line
// whose points differ by at most 0.01 in x counts as vertical at their mean x. Parallel lines give p.
CPoint2D MeetSlope(CPoint2D a, CPoint2D b, CPoint2D p, double m) {
    const bool tangentVertical = !std::isfinite(m);
    if (std::fabs(a.x - b.x) <= 0.01) {
        const double x = (a.x + b.x) / 2;
        return tangentVertical ? p : CPoint2D(x, p.y + m * (x - p.x));
    }
    const double k = (b.y - a.y) / (b.x - a.x);
    if (tangentVertical)
        return {p.x, a.y + k * (p.x - a.x)};
    if (std::fabs(k - m) < 1e-12)
        return p;
    // Sets the two line equations equal and solves for x; the near-equal slopes sent back above
    // would make the divisor vanish.
    const double x = (p.y - a.y + k * a.x - m * p.x) / (k - m);
    return {x, a.y + k * (x - a.x)};
}

} // namespace

double ReshapeParameter(CPoint2D p, CPoint2D p0, CPoint2D p1, CPoint2D p2, bool straight) {
    const double chord = Distance(p0, p2);
    double t = chord > 0 ? Distance(p, p0) / chord : 0.5;
    if (!straight) {
        const CPoint2D a{p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y};
        // The curve is P0 + 2t(P1 - P0) + t²a. A cross product with a removes the squared term,
        // which leaves a linear equation for t. For (0,0), (5,10), (10,0) and P = (5,5), a is
        // (0,-20) and t = -100 / -200 = 0.5.
        const double denominator = 2 * Cross({p1.x - p0.x, p1.y - p0.y}, a);
        if (std::fabs(denominator) > 1e-9)
            t = Cross({p.x - p0.x, p.y - p0.y}, a) / denominator;
    }
    if (!std::isfinite(t))
        t = 0.5;
    return std::clamp(t, kMinParameter, 1.0 - kMinParameter);
}

// Solves the curve equation for its control point. With ends (0,0) and (10,0), P = (5,5) and t =
// 0.5, the result is (5,10). The clamp keeps the divisor d at about 0.02 or more.
CPoint2D BendControl(CPoint2D p, CPoint2D p0, CPoint2D p2, double t) {
    t = std::clamp(t, kMinParameter, 1.0 - kMinParameter);
    const double u = 1 - t, d = 2 * t * u;
    return {(p.x - u * u * p0.x - t * t * p2.x) / d, (p.y - u * u * p0.y - t * t * p2.y) / d};
}

void SplitCurveAt(CPoint2D p0, CPoint2D p1, CPoint2D p2, CPoint2D p, double t, CPoint2D& first, CPoint2D& second) {
    t = std::clamp(t, kMinParameter, 1.0 - kMinParameter);
    // Half the curve's derivative at t, which is enough because just the direction counts. For
    // (0,0), (5,10), (10,0) at t = 0.5 the tangent is level, and at P = (5,5) the new control
    // points are (2.5,5) and (7.5,5).
    const double dx = (t - 1) * p0.x + (1 - 2 * t) * p1.x + t * p2.x;
    const double dy = (t - 1) * p0.y + (1 - 2 * t) * p1.y + t * p2.y;
    const double m = std::fabs(dx) < 1e-12 ? INFINITY : dy / dx;
    first = MeetSlope(p0, p1, p, m);
    second = MeetSlope(p2, p1, p, m);
}
