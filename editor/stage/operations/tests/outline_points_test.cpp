#include "editor/stage/operations/outline_points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

bool Near(const CPoint2D& p, double x, double y) {
    return std::fabs(p.x - x) < 1e-9 && std::fabs(p.y - y) < 1e-9;
}

TEST(OutlinePoints, Polygons) {
    std::vector<CPoint2D> points;
    // A hexagon whose first vertex is straight above its centre has one straight below it.
    BuildPolygonPoints(points, CPoint2D(50, 50), CPoint2D(50, 10), 6);
    ASSERT_EQ(points.size(), 6u);
    EXPECT_TRUE(Near(points[0], 50, 10));
    EXPECT_TRUE(Near(points[3], 50, 90));
    EXPECT_TRUE(Near(points[1], 50 + 40 * std::sin(std::numbers::pi / 3), 30));
    BuildPolygonPoints(points, CPoint2D(50, 50), CPoint2D(50, 10), 1);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_TRUE(Near(points[0], 50, 10));
}

TEST(OutlinePoints, Stars) {
    std::vector<CPoint2D> points;
    // The farther drag point is the outer vertex, whichever comes first.
    EXPECT_EQ(BuildStarPoints(points, CPoint2D(0, 0), CPoint2D(0, -10), CPoint2D(0, -40), 5), 10);
    ASSERT_EQ(points.size(), 10u);
    EXPECT_TRUE(Near(points[0], 0, -40));
    for (size_t k = 0; k < 10; ++k)
        EXPECT_NEAR(std::hypot(points[k].x, points[k].y), k % 2 ? 10 : 40, 1e-9) << k;
    // Inner vertex 0 lies between outer vertices 0 and 1.
    const double a = std::atan2(points[1].y, points[1].x);
    EXPECT_NEAR(a, -std::numbers::pi / 2 + std::numbers::pi / 5, 1e-9);
    EXPECT_EQ(BuildStarPoints(points, CPoint2D(0, 0), CPoint2D(30, 0), CPoint2D(0, 5), 199), 398);
    EXPECT_EQ(points.size(), 398u);
    EXPECT_TRUE(Near(points[0], 30, 0));
    EXPECT_NEAR(std::hypot(points[397].x, points[397].y), 5, 1e-9);
    EXPECT_EQ(BuildStarPoints(points, CPoint2D(0, 0), CPoint2D(30, 0), CPoint2D(0, 5), 0), 0);
}

TEST(OutlinePoints, RoundRectangles) {
    std::array<CPoint2D, 24> p;
    // A square of side 100 with corner size 20: radii 10.
    BuildRoundRectOutline(p, CPoint2D(100, 100), CPoint2D(0, 0), 20);
    EXPECT_TRUE(Near(p[0], 0, 10));
    EXPECT_TRUE(Near(p[4], 10, 0));
    EXPECT_TRUE(Near(p[5], 90, 0));
    EXPECT_TRUE(Near(p[6], 90, 0));
    EXPECT_TRUE(Near(p[10], 100, 10));
    EXPECT_TRUE(Near(p[16], 90, 100));
    EXPECT_TRUE(Near(p[22], 0, 90));
    EXPECT_TRUE(Near(p[23], 0, 10));
    const double k = std::sin(std::numbers::pi / 4);
    EXPECT_TRUE(Near(p[2], 10 - 10 * k, 10 - 10 * k));
    EXPECT_TRUE(Near(p[14], 90 + 10 * k, 90 + 10 * k));
    // The straight sides: their control point is an end point.
    for (size_t i : {5, 11, 17, 23})
        EXPECT_TRUE(Near(p[i], p[i - 1].x, p[i - 1].y) ||
                    Near(p[i], p[i + 1 < 24 ? i + 1 : 0].x, p[i + 1 < 24 ? i + 1 : 0].y))
            << i;
    // A corner size beyond the sides: a stadium of half the width and half the height.
    BuildRoundRectOutline(p, CPoint2D(0, 0), CPoint2D(100, 40), 300);
    EXPECT_TRUE(Near(p[0], 0, 20));
    EXPECT_TRUE(Near(p[4], 50, 0));
    EXPECT_TRUE(Near(p[10], 100, 20));
    // A side of 0 still rounds by 1.
    BuildRoundRectOutline(p, CPoint2D(0, 0), CPoint2D(0, 40), 10);
    EXPECT_TRUE(Near(p[4], 1, 0));
}

} // namespace
