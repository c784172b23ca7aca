/*
 * Builds the vector shapes that effects draw: rectangles, ellipses and outlines given as point and
 * command lists. Each maker derives two radii, has NewShape create an element with bounds, style
 * ids, handles and radial points, then adds regions of straight or quadratic path points.
 * EllipsePoints serves twice, for the radial points around (0, 0) and for the edge of an ellipse
 * around its centre. No state is kept between calls, and the caller owns the returned element.
 */
#include "effects/effects/effect_shapes.h"

#include "model/text_run.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kDiagonal = 0.7071067811865476;

// A straight edge has no bend, so control and end both hold the target. It begins where the
// previous point of the region ended, or at m_start for the first one.
CPathPoint StraightPoint(const CPoint2D& to, uint8_t axisAligned, uint8_t notHorizontal) {
    CPathPoint p;
    p.m_straight = 1;
    p.m_axisAligned = axisAligned;
    p.m_notHorizontal = notHorizontal;
    p.m_control = p.m_end = to;
    return p;
}

CPathPoint CurvePoint(const CPoint2D& control, const CPoint2D& end, uint8_t axisAligned, uint8_t notHorizontal) {
    CPathPoint p;
    p.m_straight = 0;
    p.m_axisAligned = axisAligned;
    p.m_notHorizontal = notHorizontal;
    p.m_control = control;
    p.m_end = end;
    return p;
}

CFillRegion NewRegion(const CPoint2D& start) {
    CFillRegion region;
    region.m_start = start;
    region.m_closed = 1;
    region.m_stroked = 1;
    return region;
}

// Bounds, styles, handles, corners and the radial points of an effect shape.
std::unique_ptr<CShapeElement> NewShape(const CPoint2D& centre, const ShapeBounds& bounds, int32_t lineId,
                                        int32_t fillId, double rx, double ry) {
    auto shape = std::make_unique<CShapeElement>();
    shape->m_id = -1;
    shape->m_left = bounds.x0;
    shape->m_top = bounds.y0;
    shape->m_right = bounds.x1;
    shape->m_bottom = bounds.y1;
    shape->m_lineStyleId = lineId;
    shape->m_fillStyleId = fillId;
    shape->m_centre = centre;
    shape->m_fill.m_fillCentre = centre;
    shape->m_fill.m_fillXHandle = CPoint2D(bounds.x1, centre.y);
    shape->m_fill.m_fillYHandle = CPoint2D(centre.x, bounds.y0);
    // Corners run (x0, y0), (x1, y0), (x1, y1), (x0, y1); entry k of m_cornerX pairs with entry k
    // of m_cornerY.
    shape->m_fill.m_cornerX = {bounds.x0, bounds.x1, bounds.x1, bounds.x0};
    shape->m_fill.m_cornerY = {bounds.y0, bounds.y0, bounds.y1, bounds.y1};
    const auto radial = EllipsePoints(0, 0, rx, ry);
    std::array<double, 16> xs, ys;
    for (size_t k = 0; k < radial.size(); ++k) {
        xs[k] = radial[k].x;
        ys[k] = radial[k].y;
    }
    shape->m_fill.m_radial.Assign(xs, ys);
    return shape;
}

void CloseRegion(CFillRegion& region) {
    // A region without points stays as it is, so a lone start point gets no edge. An outline whose
    // end IsSamePoint accepts as its start gets no extra edge either.
    const CPoint2D end = region.m_points.empty() ? region.m_start : region.m_points.back().m_end;
    if (!region.m_points.empty() && !end.IsSamePoint(region.m_start))
        region.m_points.push_back(StraightPoint(region.m_start, 1, end.y != region.m_start.y ? 1 : 0));
}

} // namespace

std::array<CPoint2D, 16> EllipsePoints(double cx, double cy, double rx, double ry) {
    // tan(22.5°) puts each control point where the tangents of anchors 45 degrees apart meet. With
    // both radii 10 around (0, 0), p[0] is (-10, 0), p[1] about (-10, -4.14) and p[2] about
    // (-7.07, -7.07).
    const double t = std::tan(std::numbers::pi / 8);
    // The circle case keeps both radii the same everywhere except at the top and bottom anchors.
    const double sy = std::abs(rx - ry) <= 1 ? rx : ry;
    std::array<CPoint2D, 16> p;
    p[0] = {cx - rx, cy};
    p[1] = {cx - rx, cy - sy * t};
    p[2] = {cx - rx * kDiagonal, cy - sy * kDiagonal};
    p[3] = {cx - rx * t, cy - sy};
    p[4] = {cx, cy - ry};
    p[5] = {cx + rx * t, cy - sy};
    p[6] = {cx + rx * kDiagonal, cy - sy * kDiagonal};
    p[7] = {cx + rx, cy - sy * t};
    p[8] = {cx + rx, cy};
    p[9] = {cx + rx, cy + sy * t};
    p[10] = {cx + rx * kDiagonal, cy + sy * kDiagonal};
    p[11] = {cx + rx * t, cy + sy};
    p[12] = {cx, cy + ry};
    p[13] = {cx - rx * t, cy + sy};
    p[14] = {cx - rx * kDiagonal, cy + sy * kDiagonal};
    p[15] = {cx - rx, cy + sy * t};
    return p;
}

std::unique_ptr<CShapeElement> MakeRectShape(double x0, double y0, double x1, double y1, double cx, double cy,
                                             const ShapeBounds& bounds, int32_t lineId, int32_t fillId) {
    // The nearer side decides each radius: x0 = 0, x1 = 100 and cx = 30 give rx = 30. The radii
    // affect the radial points only; the edges below use the given corners.
    const double rx = std::min(std::abs(x0 - cx), std::abs(x1 - cx));
    const double ry = std::min(std::abs(y0 - cy), std::abs(y1 - cy));
    auto shape = NewShape({cx, cy}, bounds, lineId, fillId, rx, ry);
    CFillRegion region = NewRegion({x0, y0});
    region.m_points.push_back(StraightPoint({x1, y0}, 1, 0));
    region.m_points.push_back(StraightPoint({x1, y1}, 1, 1));
    region.m_points.push_back(StraightPoint({x0, y1}, 1, 0));
    region.m_points.push_back(StraightPoint({x0, y0}, 1, 1));
    shape->m_regions.push_back(std::move(region));
    return shape;
}

std::unique_ptr<CShapeElement> MakeEllipseShape(double x0, double y0, double x1, double y1, double cx, double cy,
                                                const ShapeBounds& bounds, int32_t lineId, int32_t fillId,
                                                int startPoint) {
    const double rx = std::min(std::abs(x0 - cx), std::abs(x1 - cx));
    const double ry = std::min(std::abs(y0 - cy), std::abs(y1 - cy));
    auto shape = NewShape({cx, cy}, bounds, lineId, fillId, rx, ry);
    const auto points = EllipsePoints(cx, cy, rx, ry);
    // A C++ remainder keeps the sign of the dividend, so 16 is added before the second one: -3
    // becomes 13. An even start keeps odd points as controls and even ones as curve ends.
    const int s = ((startPoint % 16) + 16) % 16;
    CFillRegion region = NewRegion(points[size_t(s)]);
    // From s = 0 the first curve has control 1 and end 2, and the last has control 15 and end (0 +
    // 14 + 2) % 16 = 0, which closes the outline.
    for (int k = 0; k < 8; ++k)
        region.m_points.push_back(
            CurvePoint(points[size_t((s + 2 * k + 1) % 16)], points[size_t((s + 2 * k + 2) % 16)], 0, 1));
    shape->m_regions.push_back(std::move(region));
    return shape;
}

std::unique_ptr<CShapeElement> MakeOutlineShape(const CPoint2D& centre, const ShapeBounds& bounds, int32_t lineId,
                                                int32_t fillId, std::span<const CPoint2D> points,
                                                std::span<const uint8_t> commands) {
    const double rx = std::min(std::abs(bounds.x0 - centre.x), std::abs(bounds.x1 - centre.x));
    const double ry = std::min(std::abs(bounds.y0 - centre.y), std::abs(bounds.y1 - centre.y));
    auto shape = NewShape(centre, bounds, lineId, fillId, rx, ry);
    // The shorter list sets the count, so neither is read past its end. Empty input yields an
    // element with bounds and handles but no region.
    const size_t n = std::min(points.size(), commands.size());
    if (n == 0)
        return shape;
    // Point 0 opens the first region whatever its command says, which is why the loop begins at 1.
    CFillRegion region = NewRegion(points[0]);
    CPoint2D previous = points[0];
    for (size_t i = 1; i < n; ++i) {
        const uint8_t kind = uint8_t(commands[i] & ~RunPoint::Close);
        if (kind == RunPoint::Start) {
            CloseRegion(region);
            shape->m_regions.push_back(std::move(region));
            region = NewRegion(points[i]);
            previous = points[i];
        } else if (kind == RunPoint::Control) {
            // A control point closing its figure curves back to the figure's start.
            const bool closes = (commands[i] & RunPoint::Close) != 0 || i + 1 >= n ||
                                (commands[i + 1] & ~RunPoint::Close) == RunPoint::Start;
            // For commands 6, 3, 4, 2 the point at index 2 is the control and the one at index 3
            // its end; the increment below skips index 3 so that it does not also become a
            // straight edge.
            const CPoint2D end = closes ? region.m_start : points[i + 1];
            region.m_points.push_back(CurvePoint(points[i], end, 1, 0));
            previous = end;
            if (!closes)
                ++i;
        } else {
            const bool sameY = points[i].y == previous.y;
            region.m_points.push_back(StraightPoint(points[i], sameY ? 0 : 1, sameY ? 0 : 1));
            previous = points[i];
        }
    }
    // A region is otherwise stored only when the next start command arrives, so the last one is
    // closed and stored here.
    CloseRegion(region);
    shape->m_regions.push_back(std::move(region));
    return shape;
}
