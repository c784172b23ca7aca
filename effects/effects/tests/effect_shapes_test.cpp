/*
 * Checks effect outlines and styles against coordinates and ids worked out by hand. The ellipse
 * tests fix the layout of the 16 points from EllipsePoints, and the outline tests use the same
 * indices to name a start point or a point of the radial ellipse. The outline tests read back the
 * regions made for rectangles, ellipses and glyph figures. The style test is one sequence, in
 * which later lookups must find the styles that earlier ones added to the bundle.
 */
#include "effects/effects/effect_shapes.h"
#include "effects/effects/effect_styles.h"
#include "model/movie_model.h"
#include "model/symbol_bundle.h"
#include "model/text_run.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Even indices are anchors 45 degrees apart and odd ones the controls between them, going from the
// leftmost point over the top (y grows downward) to the right and the bottom.
TEST(EllipsePoints, CircleAnchorsAndControls) {
    const auto p = EllipsePoints(0, 0, 10, 10);
    EXPECT_NEAR(p[0].x, -10, 1e-9);
    EXPECT_NEAR(p[1].x, -10, 1e-7);
    // The control next to the leftmost anchor is 10 * tan(22.5 degrees) = 4.1421356 above it.
    EXPECT_NEAR(p[1].y, -4.1421356, 1e-7);
    EXPECT_NEAR(p[2].x, -7.0710678, 1e-7);
    EXPECT_NEAR(p[2].y, -7.0710678, 1e-7);
    EXPECT_NEAR(p[4].y, -10, 1e-9);
    EXPECT_NEAR(p[8].x, 10, 1e-9);
    EXPECT_NEAR(p[12].y, 10, 1e-9);
}

TEST(EllipsePoints, ControlsLieWhereTheNeighbouringTangentsMeet) {
    const double rx = 40, ry = 14, cx = 5, cy = -3;
    const auto p = EllipsePoints(cx, cy, rx, ry);
    for (int k = 1; k < 16; k += 2) {
        // The tangent at an anchor of parameter t is (−rx sin t, ry cos t); the control lies on both.
        auto onTangent = [&](int anchor) {
            // Dividing by the radii first gives the ellipse parameter; the plain angle of the
            // point differs from it when rx and ry differ.
            const double t = std::atan2((p[anchor % 16].y - cy) / ry, (p[anchor % 16].x - cx) / rx);
            const double dx = -rx * std::sin(t), dy = ry * std::cos(t);
            // The cross product of the tangent and the offset is 0 when the control lies on the
            // tangent line.
            return dx * (p[k].y - p[anchor % 16].y) - dy * (p[k].x - p[anchor % 16].x);
        };
        EXPECT_NEAR(onTangent(k - 1), 0, 1e-7) << k;
        // For the last control, 15, the next anchor is index 16, which the remainder wraps to 0.
        EXPECT_NEAR(onTangent(k + 1), 0, 1e-7) << k;
    }
}

TEST(EffectShapes, RectangleAndEllipseOutlines) {
    const ShapeBounds b{-30, -10, 30, 10};
    const auto rect = MakeRectShape(-30, -10, 30, 10, 0, 0, b, 4, 5);
    EXPECT_EQ(rect->m_lineStyleId, 4);
    EXPECT_EQ(rect->m_fillStyleId, 5);
    ASSERT_EQ(rect->m_regions.size(), 1u);
    const CFillRegion& r = rect->m_regions[0];
    EXPECT_TRUE(r.m_start.IsSamePoint(CPoint2D(-30, -10)));
    ASSERT_EQ(r.m_points.size(), 4u);
    // The sides run right, down, left and up, so the second and fourth are the vertical ones.
    const uint8_t endsVertical[] = {0, 1, 0, 1};
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(r.m_points[k].m_straight, 1);
        EXPECT_EQ(r.m_points[k].m_notHorizontal, endsVertical[k]);
    }
    EXPECT_TRUE(r.m_points[3].m_end.IsSamePoint(r.m_start));
    // The radial ellipse has the smaller half sizes; the direction handle lies on the right edge.
    EXPECT_NEAR(rect->m_fill.m_radial.X(0), -30, 1e-9);
    EXPECT_NEAR(rect->m_fill.m_radial.Y(4), -10, 1e-9);
    EXPECT_TRUE(rect->m_fill.m_fillXHandle.IsSamePoint(CPoint2D(30, 0)));

    // An ellipse from its lowest point: eight curves back to it.
    const auto ellipse = MakeEllipseShape(-30, -10, 30, 10, 0, 0, b, 0, 0, 12);
    const CFillRegion& e = ellipse->m_regions[0];
    // The last argument above, 12, is the EllipsePoints index of the lowest point, here (0, 10).
    EXPECT_TRUE(e.m_start.IsSamePoint(CPoint2D(0, 10)));
    ASSERT_EQ(e.m_points.size(), 8u);
    for (const CPathPoint& q : e.m_points)
        EXPECT_EQ(q.m_straight, 0);
    EXPECT_TRUE(e.m_points.back().m_end.IsSamePoint(e.m_start));
}

TEST(EffectShapes, GlyphOutlinesBecomeRegions) {
    using namespace RunPoint;
    // Two figures: a triangle of straight edges, and a curve to an on-curve point followed by a curve
    // whose control closes the figure.
    const CPoint2D points[] = {{0, 0}, {10, 0}, {10, 10}, {20, 0}, {25, 5}, {20, 10}, {15, 5}};
    // Close on a line adds an edge back to (0, 0), giving three edges from three points; Close on
    // a control ends its curve at the figure's own start, (20, 0).
    const uint8_t commands[] = {Start, Line, Line | Close, Start, Control, Line, Control | Close};
    const auto shape = MakeOutlineShape({0, 0}, {0, 0, 25, 10}, 1, 2, points, commands);
    ASSERT_EQ(shape->m_regions.size(), 2u);
    const CFillRegion& triangle = shape->m_regions[0];
    ASSERT_EQ(triangle.m_points.size(), 3u); // closed back to its start
    EXPECT_EQ(triangle.m_points[0].m_notHorizontal, 0);
    EXPECT_EQ(triangle.m_points[0].m_axisAligned, 0);
    EXPECT_EQ(triangle.m_points[1].m_notHorizontal, 1);
    EXPECT_TRUE(triangle.m_points[2].m_end.IsSamePoint(CPoint2D(0, 0)));
    const CFillRegion& curve = shape->m_regions[1];
    ASSERT_EQ(curve.m_points.size(), 2u);
    EXPECT_EQ(curve.m_points[0].m_straight, 0);
    EXPECT_TRUE(curve.m_points[0].m_control.IsSamePoint(CPoint2D(25, 5)));
    EXPECT_TRUE(curve.m_points[0].m_end.IsSamePoint(CPoint2D(20, 10)));
    EXPECT_TRUE(curve.m_points[1].m_control.IsSamePoint(CPoint2D(15, 5)));
    EXPECT_TRUE(curve.m_points[1].m_end.IsSamePoint(CPoint2D(20, 0)));
}

TEST(EffectStyles, TheMovieIsSearchedFirstThenTheBundle) {
    CMovieModel movie;
    const int32_t thin = movie.m_lineStyles.AddLineStyle(0.0f, 0x00FF00, 100);
    CSymbolBundle bundle;
    // With both counters at 50, the first style added of either kind gets id 51.
    bundle.SetLineStyleCounter(50);
    bundle.SetFillStyleCounter(50);
    // Widths agree in whole quarter pixels: 0.2 is 0 too.
    EXPECT_EQ(FindLineStyleId(&movie, bundle, 0.2f, 0x00FF00, 100), thin);
    // The movie's line has alpha 100, so 255 matches nothing there and a new line goes into the
    // bundle.
    const int32_t own = FindLineStyleId(&movie, bundle, 0.0f, 0x00FF00, 255);
    EXPECT_EQ(own, 51);
    EXPECT_EQ(FindLineStyleId(&movie, bundle, 0.1f, 0x00FF00, 255), own);
    EXPECT_EQ(bundle.m_lineStyles.size(), 1u);
    EXPECT_EQ(bundle.m_lineStyles[0]->m_colour, 0xFF00FF00u);

    EXPECT_EQ(FindFillStyleId(&movie, bundle, 0, 0xFF, 100), 0);
    EXPECT_EQ(FindFillStyleId(&movie, bundle, 4, 0xFF, 100), 0);
    // Getting 51 here also shows that the two lookups above, which return 0, used up no id.
    const int32_t green = FindFillStyleId(&movie, bundle, 1, 0x00FF00, 100);
    EXPECT_EQ(green, 51);
    EXPECT_EQ(FindFillStyleId(nullptr, bundle, 1, 0x00FF00, 100), green);

    CGradientStop stops[2];
    stops[0].m_colour = 0x640000FF;
    stops[1].m_ratio = 255;
    stops[1].m_colour = 0x64FF0000;
    const int32_t linear = FindFillStyleId(&movie, bundle, 2, 0, 100, stops);
    EXPECT_NE(linear, green);
    // The colour argument does not count for a gradient, but the fill type does: type 3 with the
    // same stops is another style.
    EXPECT_EQ(FindFillStyleId(&movie, bundle, 2, 0x123456, 100, stops), linear);
    EXPECT_NE(FindFillStyleId(&movie, bundle, 3, 0, 100, stops), linear);
    const CFillStyle* style = bundle.FindFillStyle(linear);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->m_colour, 0x64FFFFFFu);
    EXPECT_EQ(style->m_gradient.m_stopCount, 2);
}

} // namespace
