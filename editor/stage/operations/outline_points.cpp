/*
 * Turns the two points of a drag into plain coordinate lists and touches no movie or view. The
 * star builder gets its outer ring from the polygon builder and sets an inner vertex between each
 * pair of neighbours, while the rounded rectangle cuts one small ellipse into four corners.
 */
#include "editor/stage/operations/outline_points.h"

#include "editor/stage/operations/shape_factory.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void BuildPolygonPoints(std::vector<CPoint2D>& points, CPoint2D centre, CPoint2D first, int n) {
    // The vector has at least one element even for n of 0 or below, so BuildStarPoints can rely on
    // the first vertex being there.
    points.assign(static_cast<size_t>(std::max(n, 1)), first);
    const double dx = first.x - centre.x, dy = first.y - centre.y;
    for (int j = 1; j < n; ++j) {
        const double a = 2 * std::numbers::pi * j / n, c = std::cos(a), s = std::sin(a);
        // A plain rotation about the centre: with centre (0, 0), first (10, 0) and n = 4, j = 1
        // gives (0, 10).
        points[static_cast<size_t>(j)] = CPoint2D(centre.x + c * dx - s * dy, centre.y + s * dx + c * dy);
    }
}

int BuildStarPoints(std::vector<CPoint2D>& points, CPoint2D centre, CPoint2D first, CPoint2D second, int n) {
    points.clear();
    if (n < 1)
        return 0;
    const double d1 = std::hypot(first.x - centre.x, first.y - centre.y);
    const double d2 = std::hypot(second.x - centre.x, second.y - centre.y);
    const CPoint2D outerPoint = d2 > d1 ? second : first;
    const double inner = std::min(d1, d2);
    std::vector<CPoint2D> outer;
    BuildPolygonPoints(outer, centre, outerPoint, n);
    // The first vertex is repeated at the end so that i + 1 stays in range and the last edge
    // closes the ring.
    outer.push_back(outer.front());
    for (int i = 0; i < n; ++i) {
        const CPoint2D& a = outer[static_cast<size_t>(i)];
        const CPoint2D& b = outer[static_cast<size_t>(i) + 1];
        const double mx = (a.x + b.x) / 2 - centre.x, my = (a.y + b.y) / 2 - centre.y;
        // For n = 2 the middle of the two vertices is the centre itself; the floor keeps the
        // division from being 0 / 0.
        const double length = std::max(std::hypot(mx, my), 0.05);
        points.push_back(a);
        points.emplace_back(centre.x + mx * inner / length, centre.y + my * inner / length);
    }
    return 2 * n;
}

void BuildRoundRectOutline(std::array<CPoint2D, 24>& points, CPoint2D first, CPoint2D second, double cornerSize) {
    const double left = std::min(first.x, second.x), right = std::max(first.x, second.x);
    const double top = std::min(first.y, second.y), bottom = std::max(first.y, second.y);
    // For a 100 by 20 rectangle and corner size 30, rx is 15 and ry is 10.
    auto radius = [&](double side) { return cornerSize > side ? std::max(side / 2, 1.0) : cornerSize / 2; };
    const double rx = radius(right - left), ry = radius(bottom - top);
    std::array<CPoint2D, 16> e;
    BuildEllipseOutline(0, 0, rx, ry, e);
    auto at = [&](const CPoint2D& corner, size_t k) { return CPoint2D(corner.x + e[k].x, corner.y + e[k].y); };
    const CPoint2D tl(left + rx, top + ry), tr(right - rx, top + ry), br(right - rx, bottom - ry),
        bl(left + rx, bottom - ry);
    // On a straight side the control point coincides with an end of its segment, which keeps the
    // quadratic curve a line.
    points = {CPoint2D(left, top + ry),
              at(tl, 1),
              at(tl, 2),
              at(tl, 3),
              CPoint2D(left + rx, top),
              CPoint2D(right - rx, top),
              CPoint2D(right - rx, top),
              at(tr, 5),
              at(tr, 6),
              at(tr, 7),
              CPoint2D(right, top + ry),
              CPoint2D(right, bottom - ry),
              CPoint2D(right, bottom - ry),
              at(br, 9),
              at(br, 10),
              at(br, 11),
              CPoint2D(right - rx, bottom),
              CPoint2D(left + rx, bottom),
              CPoint2D(left + rx, bottom),
              at(bl, 13),
              at(bl, 14),
              at(bl, 15),
              CPoint2D(left, bottom - ry),
              CPoint2D(left, top + ry)};
}
