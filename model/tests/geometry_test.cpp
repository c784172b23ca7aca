#include "model/tests/model_test_util.h"

#include "model/geometry.h"
#include "platform/draw_text.h"

#include <cmath>
#include <numbers>

namespace {
constexpr double kPi = std::numbers::pi;
}

TEST(Geometry, IsPointOnSegmentUsesItsTolerances) {
    struct Case {
        double px, py, x1, y1, x2, y2;
        bool expected;
    } cases[] = {
        {5, 0.04, 0, 0, 10, 0, true},  // horizontal: |2py − y1 − y2| = 0.08 < 0.1
        {5, 0.06, 0, 0, 10, 0, false}, // 0.12
        {11, 0, 0, 0, 10, 0, false},   // beyond the end
        {0.04, 5, 0, 0, 0, 10, true},  // vertical
        {0, 10.5, 0, 0, 0, 10, false}, // beyond a vertical segment's end
        {5, 5.04, 0, 0, 10, 10, true}, // sloped: the line's y at px within 0.05
        {5, 5.06, 0, 0, 10, 10, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPointOnSegment(c.px, c.py, c.x1, c.y1, c.x2, c.y2), c.expected) << c.px << "," << c.py;
}

TEST(Geometry, PointSegmentDistanceClampsTheFootToTheEnds) {
    struct Case {
        double x1, y1, x2, y2, px, py;
        double footX, footY, distance;
    } cases[] = {
        {0, 0, 10, 0, 4, 3, 4, 0, 3},                // horizontal, beside
        {0, 0, 10, 0, 13, 4, 10, 0, 5},              // beyond the second end: that end
        {0, 0, 0, 10, -2, -1, 0, 0, std::sqrt(5.0)}, // vertical, before the first end
        {0, 0, 10, 10, 0, 10, 5, 5, std::sqrt(50.0)},
        {0, 0, 10, 10, 20, 20, 10, 10, std::sqrt(200.0)},
    };
    for (const Case& c : cases) {
        double fx = -1, fy = -1;
        EXPECT_NEAR(PointSegmentDistance(c.x1, c.y1, c.x2, c.y2, c.px, c.py, fx, fy), c.distance, 1e-9);
        EXPECT_NEAR(fx, c.footX, 1e-9);
        EXPECT_NEAR(fy, c.footY, 1e-9);
        EXPECT_NEAR(SegmentDistance(c.x1, c.y1, c.x2, c.y2, c.px, c.py), c.distance, 1e-9);
    }
}

TEST(Geometry, PointsAlongLines) {
    double x, y;
    PointAlongLine(0, 0, 30, 40, 5, x, y); // towards the second point
    EXPECT_NEAR(x, 3, 1e-9);
    EXPECT_NEAR(y, 4, 1e-9);
    PointAlongLine(0, 0, 30, 40, 60, x, y); // beyond it: the other side
    EXPECT_NEAR(x, -36, 1e-9);
    EXPECT_NEAR(y, -48, 1e-9);
    PointAlongLine(2, 0, 2, 10, 3, x, y); // vertical
    EXPECT_NEAR(x, 2, 1e-9);
    EXPECT_NEAR(y, 3, 1e-9);
    PointAlongLineFromEnd(0, 0, 30, 40, 5, x, y); // from the second point back towards the first
    EXPECT_NEAR(x, 27, 1e-9);
    EXPECT_NEAR(y, 36, 1e-9);
    PointAlongLineFromEnd(0, 10, 0, 0, 4, x, y); // vertical, the first point below the second
    EXPECT_NEAR(x, 0, 1e-9);
    EXPECT_NEAR(y, 4, 1e-9);
}

TEST(Geometry, IntersectPerpendicular) {
    double x, y;
    IntersectPerpendicular(0, 0, 1, 4, 0, 0, x, y); // y = −x meets y = 0
    EXPECT_NEAR(x, 0, 1e-9);
    EXPECT_NEAR(y, 0, 1e-9);
    IntersectPerpendicular(3, 0, 0, 0, 1, 2, x, y); // a vertical perpendicular at x = 3 meets y = 1 + 2x
    EXPECT_NEAR(x, 3, 1e-9);
    EXPECT_NEAR(y, 7, 1e-9);
    IntersectPerpendicular(2, 2, 1, 2, 2, 5, x, y); // the same point
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 2);
    IntersectPerpendicular(0, 0, -1, 5, 5, 1, x, y); // parallel: the first point, never NaN
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST(Geometry, AngleOfVectorCoversTheFourQuadrants) {
    struct Case {
        double dx, dy, angle;
    } cases[] = {
        {0, 0, 0},
        {1, 0, 0},
        {1, 1, kPi / 4},
        {0, 2, kPi / 2},
        {-1, 1, 3 * kPi / 4},
        {-1, 0, kPi},
        {-1, -1, 5 * kPi / 4},
        {0, -3, 3 * kPi / 2},
        {1, -1, 7 * kPi / 4},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(AngleOfVector(c.dx, c.dy), c.angle, 1e-12) << c.dx << "," << c.dy;
}

TEST(Geometry, RotateBoxCornersTurnsTheSecondPointOntoTheFirst) {
    const double xs[4] = {10, 20, 20, 10}, ys[4] = {10, 10, 20, 20};
    double ox[4], oy[4];
    // From corner 1 (20, 10) to the pointer straight above the centre: a quarter turn on the stage.
    const double angle = RotateBoxCorners(xs, ys, 15, 15, 15, 15 - std::sqrt(50.0), 20, 10, ox, oy);
    EXPECT_NEAR(std::fabs(angle), kPi / 4, 1e-12);
    EXPECT_NEAR(ox[1], 15, 1e-9);
    EXPECT_NEAR(oy[1], 15 - std::sqrt(50.0), 1e-9);
    for (int k = 0; k < 4; ++k) // every corner stays as far from the centre
        EXPECT_NEAR(std::hypot(ox[k] - 15, oy[k] - 15), std::sqrt(50.0), 1e-9);
}

TEST(Geometry, FindEllipseAxisPoints) {
    // An unskewed frame, wider than high: radial point 0 is the far one.
    const double cx[4] = {-40, 40, 40, -40}, cy[4] = {-20, -20, 20, 20};
    double rx[16], ry[16];
    for (int k = 0; k < 16; ++k) {
        const double a = k * kPi / 8, s = k % 2 ? 1 / std::cos(kPi / 8) : 1;
        rx[k] = 40 * s * std::cos(a);
        ry[k] = 20 * s * std::sin(a);
    }
    double fx, fy, nx, ny;
    FindEllipseAxisPoints(cx, cy, rx, ry, fx, fy, nx, ny);
    EXPECT_EQ(fx, rx[0]);
    EXPECT_EQ(ny, ry[4]);
    // Higher than wide: the reverse.
    const double tallX[4] = {-20, 20, 20, -20}, tallY[4] = {-40, -40, 40, 40};
    FindEllipseAxisPoints(tallX, tallY, rx, ry, fx, fy, nx, ny);
    EXPECT_EQ(fy, ry[4]);
    EXPECT_EQ(nx, rx[0]);
    // A skewed frame: the ellipse is searched; its far point lies at the major radius.
    const double skewX[4] = {-40, 40, 60, -20}, skewY[4] = {-20, -20, 20, 20};
    FindEllipseAxisPoints(skewX, skewY, rx, ry, fx, fy, nx, ny);
    EXPECT_NEAR(std::hypot(fx, fy), 40, 0.5);
    EXPECT_NEAR(std::hypot(nx, ny), 20, 0.5);
}

TEST(Geometry, ImageFormatIndex) {
    struct Case {
        const char* path;
        int expected;
    } cases[] = {{"a.bmp", 1}, {"b.jpe", 2},   {"c.JPEG", 3},       {"/x/y/photo.JPG", 4}, {"d.gif", 5},
                 {"e.Png", 6}, {"f.tiff", -1}, {"noextension", -1}, {"dir.png/file", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(ImageFormatIndex(c.path), c.expected) << c.path;
}

TEST(Geometry, FitTextToWidthShortensWithAnEllipsis) {
    quarnel::TextMeasurer font({"DejaVu Sans", 12});
    ASSERT_TRUE(font.IsValid());
    const std::string text = "Symbol with a long name";
    const int full = int(std::ceil(font.Measure(text).width));
    EXPECT_EQ(FitTextToWidth(font, text, full, true), text);
    const std::string cut = FitTextToWidth(font, text, full / 2, true);
    ASSERT_GE(cut.size(), 4u);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    EXPECT_EQ(text.compare(0, cut.size() - 3, cut, 0, cut.size() - 3), 0);
    EXPECT_LE(font.Measure(cut).width, full / 2);
    EXPECT_EQ(FitTextToWidth(font, text, 1, true), "");
    // Multi-byte characters are dropped whole.
    const std::string cyrillic = FitTextToWidth(font, "ЖЖЖЖЖЖЖЖ", int(font.Measure("ЖЖЖ").width), false);
    EXPECT_EQ(cyrillic, "ЖЖЖ");
}

TEST_F(MovieTest, ApplyPendingInstanceCopiesPlacementNotPosition) {
    auto pending = std::make_unique<CInstance>();
    pending->m_libraryName = "Item";
    pending->SetInstanceName("hero");
    pending->m_instanceScript = "on(press){}";
    pending->m_scaleX = 2.0;
    pending->m_positionX = 77;
    pending->m_colourOn = 1;
    pending->m_colour.Edit().m_alphaMultiply = 40;
    movie->m_pendingInstance = std::move(pending);
    CInstance placed;
    placed.m_positionX = 5;
    placed.m_instanceScript = "keep";
    ApplyPendingInstance(&placed, *movie);
    EXPECT_EQ(placed.m_libraryName, "Item");
    EXPECT_EQ(placed.InstanceName(), "hero");
    EXPECT_EQ(placed.m_scaleX, 2.0);
    EXPECT_EQ(placed.m_colour->m_alphaMultiply, 40);
    EXPECT_EQ(placed.m_positionX, 5);
    EXPECT_EQ(*placed.m_instanceScript, "keep");
    EXPECT_FALSE(movie->m_pendingInstance);
}
