#include "editor/stage/operations/selection_geometry.h"

#include "editor/stage/operations/tests/transform_fixture.h"
#include "model/box_handles.h"

#include <numbers>

namespace {

// An instance with the transform given as scales and direction entries (kind 0 for the identity).
CInstance WithTransform(double sx, double sy, double m00, double m01, double m10, double m11) {
    CInstance i;
    i.m_scaleX = sx;
    i.m_scaleY = sy;
    i.m_a = m00;
    i.m_b = m01;
    i.m_c = m10;
    i.m_d = m11;
    const bool identity = m00 == 1 && m01 == 0 && m10 == 0 && m11 == 1;
    i.m_transformKind = identity ? 0 : (m00 == 0 && m11 == 0 ? 4 : 1);
    return i;
}

// Transformed corners decompose into a transform that gives the same corners. A box without width or
// height (a line, centred on its origin as drawn shapes are) stays finite.
TEST(DecomposeBoxCorners, RoundTripsTransformedCorners) {
    const double r = std::numbers::pi / 6;
    const struct Case {
        const char* name;
        CInstance transform;
        double left, top, right, bottom;
        int kind; // -1: any kind; -2: any kind, the corners not compared
    } cases[] = {
        {"plain", WithTransform(1, 1, 1, 0, 0, 1), -30, -10, 50, 20, 0},
        {"scaled", WithTransform(2, 0.5, 1, 0, 0, 1), -30, -10, 50, 20, 0},
        {"mirrored", WithTransform(-1, 1, 1, 0, 0, 1), -30, -10, 50, 20, 1},
        {"mirrored vertically", WithTransform(1, -1.5, 1, 0, 0, 1), -30, -10, 50, 20, 1},
        {"30 degrees", WithTransform(1, 1, std::cos(r), std::sin(r), std::sin(r), std::cos(r)), -30, -10, 50, 20, 1},
        {"skewed", WithTransform(1.2, 0.8, 1, 0.3, -0.4, 1), -30, -10, 50, 20, 1},
        {"quarter turn", WithTransform(1.5, 2, 0, 1, 1, 0), -30, -10, 50, 20, 4},
        {"quarter turn back", WithTransform(1, 1, 0, -1, -1, 0), -30, -10, 50, 20, 4},
        {"quarter turn, mirrored", WithTransform(1, 1, 0, 1, -1, 0), -30, -10, 50, 20, 4},
        {"zero width", WithTransform(1, 1, std::cos(r), std::sin(r), std::sin(r), std::cos(r)), 0, -10, 0, 20, -1},
        {"zero height", WithTransform(2, 1, 1, 0, 0, 1), -30, 0, 50, 0, -1},
        // A line turned upright has no width to take a skew's scales from: finite, but not the same.
        {"zero width, quarter turn", WithTransform(1, 1, 0, 1, 1, 0), 0, -10, 0, 20, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CPoint2D topLeft(c.left, c.top), bottomRight(c.right, c.bottom);
        const BoxTransform t = TransformOf(c.transform);
        double xs[5], ys[5];
        TransformBoxCorners(xs, ys, topLeft, bottomRight, t.sx, t.sy, t.m00, t.m10, t.m01, t.m11);
        xs[4] = 7; // the origin moved: added to the translation
        CInstance got;
        got.m_positionX = 100;
        got.m_positionY = 200;
        DecomposeBoxCorners(xs, ys, c.left - c.right, c.top - c.bottom, got);
        if (c.kind >= 0) {
            EXPECT_EQ(got.m_transformKind, c.kind);
        }
        EXPECT_DOUBLE_EQ(got.m_positionX, 107);
        EXPECT_DOUBLE_EQ(got.m_positionY, 200);
        const BoxTransform u = TransformOf(got);
        double gx[5], gy[5];
        TransformBoxCorners(gx, gy, topLeft, bottomRight, u.sx, u.sy, u.m00, u.m10, u.m01, u.m11);
        for (int k = 0; k < 4 && c.kind != -2; ++k) {
            EXPECT_NEAR(gx[k], xs[k], 1e-9) << k;
            EXPECT_NEAR(gy[k], ys[k], 1e-9) << k;
        }
        for (double v : {got.m_scaleX, got.m_scaleY, got.m_a, got.m_b, got.m_c, got.m_d})
            EXPECT_TRUE(std::isfinite(v));
    }
    // A plain scale keeps the direction entries it had.
    CInstance kept;
    kept.m_a = 0.5;
    kept.m_c = 0.25;
    const double xs[5] = {-10, 10, 10, -10, 0}, ys[5] = {-5, -5, 5, 5, 0};
    DecomposeBoxCorners(xs, ys, -20, -10, kept);
    EXPECT_EQ(kept.m_transformKind, 0);
    EXPECT_EQ(kept.m_a, 0.5);
    EXPECT_EQ(kept.m_c, 0.25);
}

using SelectionGeometryTest = TransformTest;

// The values the Transform panel shows: the origin (not the box) relative to the view's origin, the box,
// visible scales and axis angles; several items show their union box with scales 1 and angles 0.
TEST_F(SelectionGeometryTest, ValuesShownForTheSelection) {
    CInstance* a = Rect(100, 50, 40, 20);
    Select({a});
    TransformValues v = Values();
    EXPECT_DOUBLE_EQ(v.x, 100);
    EXPECT_DOUBLE_EQ(v.y, 50);
    EXPECT_DOUBLE_EQ(v.width, 40);
    EXPECT_DOUBLE_EQ(v.height, 20);
    EXPECT_DOUBLE_EQ(v.scaleX, 1);
    EXPECT_DOUBLE_EQ(v.angleX, 0);
    EXPECT_EQ(v.alpha, 100);

    const struct Case {
        const char* name;
        double sx, sy, m00, m01, m10, m11;
        double scaleX, scaleY, angleX, angleY;
    } cases[] = {
        {"upright X axis", 2, 1, 1e-7, 3, 0, 1, 2, 1, 90, 0},
        {"upright X axis, down", 2, 1, 1e-7, -3, 0, 1, 2, 1, -90, 0},
        {"level Y axis", 1, 3, 1, 0, 2, 1e-7, 1, 3, 0, -90},
        {"skewed", 2, 1, 1, 1, 0, 1, 2 * std::sqrt(2.0), 1, 45, 0},
        {"mirrored and turned", -1, 1, 1, 1, 0, 1, std::sqrt(2.0), 1, 45 - 180, 0},
        {"mirrored, turned back", -1, -1, 1, -1, -1, 1, std::sqrt(2.0), std::sqrt(2.0), 180 - 45, 180 - 45},
    };
    for (const Case& c : cases) {
        a->m_transformKind = 1;
        a->m_scaleX = c.sx;
        a->m_scaleY = c.sy;
        a->m_a = c.m00;
        a->m_b = c.m01;
        a->m_c = c.m10;
        a->m_d = c.m11;
        a->InvalidateContours();
        v = Values();
        EXPECT_NEAR(v.scaleX, c.scaleX, 1e-9) << c.name;
        EXPECT_NEAR(v.scaleY, c.scaleY, 1e-9) << c.name;
        EXPECT_EQ(v.angleX, c.angleX) << c.name;
        EXPECT_NEAR(v.angleY, c.angleY, 1e-9) << c.name;
    }

    // Two instances: the union of their boxes, whatever their own transforms.
    CInstance* b = Rect(200, 100, 20, 20);
    b->m_scaleX = 3;
    a->m_transformKind = 0;
    a->m_scaleX = a->m_scaleY = 1;
    a->InvalidateContours();
    Select({a, b});
    v = Values();
    EXPECT_DOUBLE_EQ(v.x, 80);
    EXPECT_DOUBLE_EQ(v.y, 40);
    EXPECT_DOUBLE_EQ(v.width, 230 - 80);
    EXPECT_DOUBLE_EQ(v.height, 110 - 40);
    EXPECT_EQ(v.scaleX, 1);
    EXPECT_EQ(v.angleY, 0);
}

// An effect layer's item stands for the item after it; alone it shows nothing.
TEST_F(SelectionGeometryTest, EffectLayerItems) {
    CInstance* owner = Rect(100, 50, 40, 20);
    CLayer* effectLayer = Scene().CreateLayer("", 2, false);
    effectLayer->m_kind = LayerKind::Effect;
    effectLayer->m_ownerId = owner->m_layerId;
    CInstance* path = PlaceRect(effectLayer, 1, 10, 10, 4, 4);
    Select({path});
    TransformValues v;
    EXPECT_FALSE(GetSelectionTransformValues(GetSelection(), v));
    Select({path, owner});
    ASSERT_TRUE(GetSelectionTransformValues(GetSelection(), v));
    EXPECT_DOUBLE_EQ(v.x, 100);
    EXPECT_DOUBLE_EQ(v.width, 40);
    EXPECT_FALSE(GetSelectionTransformValues(nullptr, v));
}

// Handle drags: corner, side, turning and skew handles, as new minus old corners.
TEST(DragBoxHandle, HandlesMoveTheCorners) {
    const double xs[8] = {0, 100, 100, 0, 50, 100, 50, 0}, ys[8] = {0, 0, 50, 50, 0, 25, 50, 25};
    double dx[8], dy[8];
    DragBoxHandle(xs, ys, 3, 10, 20, 0, 0, 0, 0, dx, dy);
    EXPECT_EQ((std::vector<double>{dx[0], dy[0], dx[1], dy[1], dx[2], dy[2], dx[3], dy[3]}),
              (std::vector<double>{0, 0, 10, 0, 10, 20, 0, 20}));
    DragBoxHandle(xs, ys, 6, 30, 5, 0, 0, 0, 0, dx, dy);
    EXPECT_DOUBLE_EQ(dx[1], 30);
    EXPECT_DOUBLE_EQ(dx[2], 30);
    EXPECT_DOUBLE_EQ(dx[0], 0);
    // Turning handle 10 (corner 1) about the centre until corner 1 points straight down from it.
    DragBoxHandle(xs, ys, 10, 0, 0, 50, 25, 50, 200, dx, dy);
    const double r = std::hypot(50, 25);
    EXPECT_NEAR(xs[1] + dx[1], 50, 1e-9);
    EXPECT_NEAR(ys[1] + dy[1], 25 + r, 1e-9);
    // The top side slides along itself.
    DragBoxHandle(xs, ys, 13, 15, 3, 0, 0, 0, 0, dx, dy);
    EXPECT_DOUBLE_EQ(dx[0], 15);
    EXPECT_DOUBLE_EQ(dx[1], 15);
    EXPECT_DOUBLE_EQ(dx[2], 0);
}

TEST(RotateBoxAndCentre, TurnsCornersAndTheCentresPixel) {
    const double xs[4] = {0, 100, 100, 0}, ys[4] = {0, 0, 50, 50};
    double dx[5], dy[5];
    RotateBoxAndCentre(xs, ys, 50, 25, 1010, 1020, 1000, 1000, 2, 22, dx, dy, std::numbers::pi / 2);
    // Corner 1 (100, 0) turns to (75, 75); the centre's pixel (42, 62) to (13, 17).
    EXPECT_NEAR(dx[1], -25, 1e-9);
    EXPECT_NEAR(dy[1], 75, 1e-9);
    EXPECT_NEAR(42 + dx[4], 50 - (62 - 25), 1e-9);
    EXPECT_NEAR(62 + dy[4], 25 + (42 - 50), 1e-9);
}

TEST_F(SelectionGeometryTest, MoveTransformCentre) {
    CInstance* a = Rect(100, 50, 40, 20);
    Select({a});
    MoveTransformCentre(GetSelection(), 3, -2);
    EXPECT_DOUBLE_EQ(a->m_pivotX, 3);
    EXPECT_DOUBLE_EQ(a->m_pivotY, -2);
    EXPECT_FALSE(a->m_outlineValid);
    // Not in the displayed frame: nothing.
    f.FirstLayer()->AddFrame(3);
    Scene().m_displayedFrame = 3;
    CInstance* shown = f.FirstLayer()->GetFrame(3)->FirstInstance();
    ASSERT_TRUE(shown);
    MoveTransformCentre(GetSelection(), 3, -2);
    EXPECT_DOUBLE_EQ(a->m_pivotX, 3);
    MoveTransformCentre(nullptr, 1, 1);
}

} // namespace
