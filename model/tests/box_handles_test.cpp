#include "model/box_handles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// An axis-aligned box from (0, 0) to (100, 60), with its midpoints.
struct Box {
    double x[8] = {0, 100, 100, 0, 50, 100, 50, 0};
    double y[8] = {0, 0, 60, 60, 0, 30, 60, 30};
};

} // namespace

TEST(BoxHandles, CornerDragsKeepTheOppositeCorner) {
    struct Case {
        int handle;
        double dx, dy;
        double x[4], y[4];
    } cases[] = {
        {1, -10, -5, {-10, 100, 100, -10}, {-5, -5, 60, 60}},
        {3, 20, 10, {0, 120, 120, 0}, {0, 0, 70, 70}},
        {2, 0.4, 0, {0, 100.4, 100.4, 0}, {0, 0, 60, 60}},
        // Corner 0 dropped on corner 1 (the same whole pixel): nothing moves.
        {1, 100.5, 0.2, {0, 100, 100, 0}, {0, 0, 60, 60}},
    };
    for (const Case& c : cases) {
        Box b;
        double ox[8], oy[8];
        MoveBoxHandle(c.handle, b.x, b.y, c.dx, c.dy, ox, oy);
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(ox[k], c.x[k], 1e-9) << "handle " << c.handle << " corner " << k;
            EXPECT_NEAR(oy[k], c.y[k], 1e-9) << "handle " << c.handle << " corner " << k;
        }
    }
}

TEST(BoxHandles, CornerDragOfATurnedBoxKeepsItsSideDirections) {
    // A box turned by 45 degrees: dragging corner 2 outward along the diagonal scales it.
    const double s = std::sqrt(0.5);
    double x[4] = {0, 100 * s, 100 * s - 60 * s, -60 * s}, y[4] = {0, 100 * s, 100 * s + 60 * s, 60 * s};
    double ox[4], oy[4];
    MoveBoxHandle3(x, y, 10, 10, ox, oy);
    EXPECT_NEAR(ox[0], 0, 1e-9);
    EXPECT_NEAR(oy[0], 0, 1e-9);
    // Side 0→1 keeps its direction (45 degrees), side 0→3 too.
    EXPECT_NEAR(oy[1] / ox[1], 1.0, 1e-9);
    EXPECT_NEAR(oy[3] / ox[3], -1.0, 1e-9);
    EXPECT_NEAR(ox[2], x[2] + 10, 1e-9);
}

TEST(BoxHandles, SideAndSkewDrags) {
    struct Case {
        int handle;
        double dx, dy;
        double x[4], y[4];
    } cases[] = {
        // The top midpoint by (5, −10): the top corners go up by 10 and keep their x.
        {5, 5, -10, {0, 100, 100, 0}, {-10, -10, 60, 60}},
        {6, 15, 3, {0, 115, 115, 0}, {0, 0, 60, 60}},
        // The bottom midpoint onto the top one: nothing.
        {7, 0, -60, {0, 100, 100, 0}, {0, 0, 60, 60}},
        // Skewing the top side slides it along itself; the left side its own way.
        {13, 7, 3, {7, 107, 100, 0}, {0, 0, 60, 60}},
        {16, 4, -9, {0, 100, 100, 0}, {-9, 0, 60, 51}},
        {14, 0.0005, 0.0005, {0, 100, 100, 0}, {0, 0, 60, 60}},
    };
    for (const Case& c : cases) {
        Box b;
        double ox[8], oy[8];
        MoveBoxHandle(c.handle, b.x, b.y, c.dx, c.dy, ox, oy);
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(ox[k], c.x[k], 1e-9) << "handle " << c.handle << " corner " << k;
            EXPECT_NEAR(oy[k], c.y[k], 1e-9) << "handle " << c.handle << " corner " << k;
        }
        for (int k = 0; k < 4; ++k) // the midpoints follow the corners
            EXPECT_NEAR(ox[4 + k], (ox[k] + ox[(k + 1) % 4]) / 2, 1e-9);
    }
}

TEST(BoxHandles, SkewAlongASlopedSideNeedsATenthOfAPixel) {
    double x[8] = {0, 100, 100, 0}, y[8] = {0, 50, 110, 60};
    for (int k = 0; k < 4; ++k) {
        x[4 + k] = (x[k] + x[(k + 1) % 4]) / 2;
        y[4 + k] = (y[k] + y[(k + 1) % 4]) / 2;
    }
    double ox[8], oy[8];
    MoveBoxHandle13(x, y, 0.05, 0, ox, oy); // 0.05 × √1.25 < 0.1
    EXPECT_EQ(ox[0], 0);
    EXPECT_EQ(oy[1], 50);
    MoveBoxHandle13(x, y, 10, 0, ox, oy); // slides along the side: y follows the slope
    EXPECT_NEAR(ox[0], 10, 1e-9);
    EXPECT_NEAR(oy[0], 5, 1e-9);
    EXPECT_NEAR(ox[1], 110, 1e-9);
    EXPECT_NEAR(oy[1], 55, 1e-9);
}

TEST(BoxHandles, HitTestFindsHandlesZonesAndTheInside) {
    struct Case {
        double x, y;
        int handle, part, side;
        CursorId cursor;
        bool inside, interior;
    } cases[] = {
        {-3, -3, 1, 1, 0, CursorId::SizeNwse, false, false}, // 3 pixels off corner 1
        {103, -2, 2, 2, 0, CursorId::SizeNesw, false, false},
        {50, 2, 5, 5, 1, CursorId::SizeNs, false, false},   // the top midpoint
        {102, 30, 6, 6, 2, CursorId::SizeWe, false, false}, // the right midpoint
        {30, 30, 0, 0, 0, CursorId::None, true, true},      // inside
        {-6, -2, 9, 1, 0, CursorId::Rotate, false, false},  // 6 pixels from corner 1
        {106, 64, 11, 3, 0, CursorId::Rotate, false, false},
        {30, -3, 13, 1, 1, CursorId::SkewHorizontal, false, false}, // beside the top side
        {-3, 40, 16, 2, 4, CursorId::SkewVertical, false, false},   // beside the left side
    };
    for (const Case& c : cases) {
        Box b;
        BoxHandleHit hit;
        const CursorId cursor = HitTestBoxHandles(b.x, b.y, c.x, c.y, hit);
        SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y);
        EXPECT_EQ(cursor, c.cursor);
        EXPECT_EQ(hit.cursor, c.cursor);
        EXPECT_EQ(hit.handle, c.handle);
        EXPECT_EQ(hit.part, c.part);
        EXPECT_EQ(hit.side, c.side);
        EXPECT_EQ(hit.inside, c.inside);
        EXPECT_EQ(hit.interior, c.interior);
    }
    // 10 pixels from a corner hits nothing and leaves the handle outputs alone.
    Box b;
    BoxHandleHit hit;
    hit.handle = 42;
    EXPECT_EQ(HitTestBoxHandles(b.x, b.y, -10, -10, hit), CursorId::None);
    EXPECT_EQ(hit.handle, 42);
}

TEST(BoxHandles, SlopedSidesChooseSkewCursorsByAngle) {
    // A box turned by 30 degrees: its top side slopes down to the right (x and y grow together).
    const double a = std::numbers::pi / 6, c = std::cos(a), s = std::sin(a);
    double x[8], y[8];
    const double ux[4] = {0, 200, 200, 0}, uy[4] = {0, 0, 100, 100};
    for (int k = 0; k < 4; ++k) {
        x[k] = c * ux[k] - s * uy[k];
        y[k] = s * ux[k] + c * uy[k];
    }
    for (int k = 0; k < 4; ++k) {
        x[4 + k] = (x[k] + x[(k + 1) % 4]) / 2;
        y[4 + k] = (y[k] + y[(k + 1) % 4]) / 2;
    }
    BoxHandleHit hit;
    // A point just outside the top side, a third of the way along.
    const double px = c * 66 - s * (-3), py = s * 66 + c * (-3);
    EXPECT_EQ(HitTestBoxHandles(x, y, px, py, hit), CursorId::SkewDiagonalUp);
    EXPECT_EQ(hit.handle, 13);
    EXPECT_EQ(hit.part, 4);
}

TEST(BoxHandles, FlatBoxesAreHitOnTheirEdges) {
    double x[8] = {0, 100, 100, 0, 50, 100, 50, 0}, y[8] = {10, 10, 10, 10, 10, 10, 10, 10};
    EXPECT_TRUE(IsFlatBox(x, y));
    BoxHandleHit hit;
    EXPECT_EQ(HitTestBoxHandles(x, y, 30, 10, hit), CursorId::None);
    EXPECT_TRUE(hit.inside);
    EXPECT_FALSE(hit.interior);
}

TEST(BoxHandles, DecomposeBoxTransform) {
    struct Case {
        const char* name;
        double x[5], y[5]; // y grows upwards
        double w, h;
        int kind;
        double scaleX, scaleY;
    } cases[] = {
        {"untransformed", {-50, 50, 50, -50, 0}, {30, 30, -30, -30, 0}, 100, 60, 0, 1, 1},
        {"scaled", {-100, 100, 100, -100, 0}, {15, 15, -15, -15, 0}, 100, 60, 0, 2, 0.5},
        {"quarter turn", {-30, -30, 30, 30, 5}, {-50, 50, 50, -50, 7}, 100, 60, 4, 1, 1},
        {"skewed", {-50, 50, 60, -40, 0}, {30, 30, -30, -30, 0}, -100, -60, 1, 1, 1},
        {"zero width", {0, 0, 0, 0, 0}, {30, 30, -30, -30, 0}, 0, 60, 0, 1, 1},
        {"zero height", {-50, 50, 50, -50, 0}, {0, 0, 0, 0, 0}, 100, 0, 0, 1, 1},
        {"zero size, skewed", {0, 0, 10, 10, 0}, {30, 30, -30, -30, 0}, 0, 0, 1, 1, 1},
        {"a point", {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 0, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxDecomposition d;
        double tx = 1, ty = 2;
        DecomposeBoxTransform(c.x, c.y, c.w, c.h, d, tx, ty);
        EXPECT_EQ(d.kind, c.kind);
        EXPECT_NEAR(d.scaleX, c.scaleX, 1e-9);
        EXPECT_NEAR(d.scaleY, c.scaleY, 1e-9);
        for (double v : {d.scaleX, d.scaleY, d.a, d.b, d.c, d.d, tx, ty})
            EXPECT_TRUE(std::isfinite(v));
        EXPECT_EQ(tx, 1 + c.x[4]);
        EXPECT_EQ(ty, 2 + c.y[4]);
    }
}

TEST(BoxHandles, DecomposedSkewAndTurnMatrices) {
    // Turned by 90 degrees: cos 0 / sin ±1.
    const double qx[5] = {-30, -30, 30, 30, 0}, qy[5] = {-50, 50, 50, -50, 0};
    BoxDecomposition d;
    double tx = 0, ty = 0;
    DecomposeBoxTransform(qx, qy, 100, 60, d, tx, ty);
    ASSERT_EQ(d.kind, 4);
    EXPECT_NEAR(std::fabs(d.b), 1, 1e-9);
    EXPECT_NEAR(d.a, 0, 1e-9);
    EXPECT_NEAR(d.c, -d.b, 1e-9);
    // The bottom side turned by atan(0.1) while the right side stays upright: b = tan of the bottom's angle.
    const double sx[5] = {-50, 50, 50, -50, 0}, sy[5] = {25, 35, -25, -35, 0};
    DecomposeBoxTransform(sx, sy, -100, -60, d, tx, ty);
    ASSERT_EQ(d.kind, 1);
    EXPECT_NEAR(d.b, -0.1, 1e-9);
    EXPECT_NEAR(d.c, 0, 1e-9);
    // The y variant keeps the sign of (y0 − y3) / h.
    DecomposeBoxTransformY(sx, sy, -100, -60, d, tx, ty);
    EXPECT_LT(d.scaleY, 0);
}
