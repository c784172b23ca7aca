/*
 * Tests the transform arithmetic behind effect states: normalising an instance, stepping its scale
 * and skew, and taking and adding differences. Apart from the last test, they start from Box,
 * which is already normalised to position 2000, 2000 and an identity matrix. Results are read from
 * the matrix terms or from the transformed corners, numbered from the top left to the top right
 * and then the bottom right.
 */
#include "effects/effects/effect_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Sets a scale, position, name, script and effect for NormalizeInstance to undo, so that the first
// test has something to observe. The bounds must be set before that call, as the pivot is their
// centre: with pivotX 30 they run from 10 to 50.
std::unique_ptr<CInstance> Box(double pivotX = 0, double pivotY = 0) {
    auto s = std::make_unique<CInstance>();
    s->m_refs.emplace_back(ElementKind::Shape, 1);
    s->SetBounds(CPoint2D(-20 + pivotX, -10 + pivotY), CPoint2D(20 + pivotX, 10 + pivotY));
    s->m_scaleX = 3;
    s->m_a = 0.5;
    s->m_positionX = 100;
    s->SetInstanceName("box");
    s->m_instanceScript = "onClipEvent(load) {}";
    s->m_effects.emplace_back();
    NormalizeInstance(*s);
    return s;
}

TEST(NormalizeInstance, StartsFromTheSymbolOriginWithIdentityAndFlags) {
    auto s = Box(30, 5);
    EXPECT_EQ(s->m_positionX, 2000);
    EXPECT_EQ(s->m_positionY, 2000);
    EXPECT_EQ(s->m_originX, 2000);
    EXPECT_EQ(s->m_scaleX, 1);
    EXPECT_EQ(s->m_a, 1);
    EXPECT_EQ(s->m_transformKind, 1);
    EXPECT_EQ(s->m_colourOn, 1);
    EXPECT_EQ(s->m_pivotX, 30); // the centre of the bounds
    EXPECT_EQ(s->m_pivotY, 5);
    EXPECT_TRUE(s->InstanceName().empty());
    EXPECT_TRUE(s->m_instanceScript->empty());
    EXPECT_TRUE(s->m_effects.empty());
}

TEST(AdjustTransform, TinyStepsChangeNothing) {
    auto s = Box();
    auto before = s->Clone();
    // The steps must be dropped, not applied and rounded away: the position is compared exactly.
    AdjustTransform(*s, 0.001, -0.001, 0.1, -0.19);
    EXPECT_TRUE(s->CompareTo(*before));
    EXPECT_EQ(s->m_positionX, before->m_positionX);
}

TEST(AdjustTransform, KeepsTheRegistrationPointInPlace) {
    // The cases change one term at a time, then turn both columns by 90 and by 200 degrees. The
    // box centre used below, (30, 5), is off the symbol origin, so the position has to shift to
    // make up for the new matrix.
    const struct {
        double scaleX, scaleY, skewX, skewY;
    } cases[] = {{1, 0, 0, 0}, {0, -0.5, 0, 0}, {0, 0, 30, 0}, {0, 0, 0, -45}, {0, 0, 90, 90}, {0, 0, 200, 200}};
    for (const auto& c : cases) {
        auto s = Box(30, 5);
        double x0, y0;
        RegistrationPosition(*s, x0, y0);
        AdjustTransform(*s, c.scaleX, c.scaleY, c.skewX, c.skewY);
        double x1, y1;
        RegistrationPosition(*s, x1, y1);
        EXPECT_NEAR(x1, x0, 1e-6);
        EXPECT_NEAR(y1, y0, 1e-6);
    }
}

TEST(AdjustTransform, ScaleStepsAddToTheSizeAndSkewsTurnColumns) {
    auto s = Box();
    // Steps are added, not multiplied: 1 + 1.0 = 2 and 1 - 0.5 = 0.5.
    AdjustTransform(*s, 1.0, -0.5, 0, 0);
    EXPECT_NEAR(s->m_scaleX, 2.0, 1e-12);
    EXPECT_NEAR(s->m_scaleY, 0.5, 1e-12);
    // Equal skews of both columns turn the object: 30 degrees clockwise on the screen.
    auto t = Box();
    AdjustTransform(*t, 0, 0, 30, 30);
    // The top edge, 40 long, now runs 34.64 right and 20 down, and the side edge, 20 long, leans
    // 10 to the left.
    EXPECT_NEAR(t->m_box->m_cornerX[1] - t->m_box->m_cornerX[0], 40 * std::cos(std::numbers::pi / 6), 1e-9);
    EXPECT_NEAR(t->m_box->m_cornerY[1] - t->m_box->m_cornerY[0], 40 * std::sin(std::numbers::pi / 6), 1e-9);
    EXPECT_NEAR(t->m_box->m_cornerX[2] - t->m_box->m_cornerX[1], -20 * std::sin(std::numbers::pi / 6), 1e-9);
    // Past a quarter turn the column points the other way; a half turn flips the object.
    auto u = Box();
    AdjustTransform(*u, 0, 0, 180, 180);
    EXPECT_NEAR(u->m_box->m_cornerX[1] - u->m_box->m_cornerX[0], -40, 1e-9);
    EXPECT_NEAR(u->m_box->m_cornerY[2] - u->m_box->m_cornerY[1], -20, 1e-9);
    // A column of no length grows to the step itself.
    auto v = Box();
    AdjustTransform(*v, -1.0, 0, 0, 0);
    EXPECT_NEAR(v->m_scaleX, 0.0, 1e-12);
    AdjustTransform(*v, 0.5, 0, 0, 0);
    EXPECT_NEAR(v->m_scaleX, 0.5, 1e-12);
}

TEST(InstanceTransform, DeltasAddBackToTheState) {
    auto base = Box(), state = Box();
    AdjustTransform(*state, 0.5, 0, 20, 0);
    state->m_positionY += 7;
    // The alpha starts at 100, so the delta below is 40 - 100 = -60.
    state->m_colour.Edit().m_alphaMultiply = 40;
    state->m_colour.Edit().m_redAdd = -30;
    auto delta = state->Clone();
    SubtractInstanceTransform(*delta, *base);
    EXPECT_EQ(delta->m_colour->m_alphaMultiply, -60);
    auto rebuilt = base->Clone();
    // Cleared so that the last check can show that AddInstanceTransform sets it.
    rebuilt->m_transformKind = 0;
    AddInstanceTransform(*rebuilt, *delta);
    EXPECT_NEAR(rebuilt->m_positionX, state->m_positionX, 1e-9);
    EXPECT_NEAR(rebuilt->m_positionY, state->m_positionY, 1e-9);
    EXPECT_NEAR(rebuilt->m_scaleX, state->m_scaleX, 1e-9);
    EXPECT_NEAR(rebuilt->m_b, state->m_b, 1e-9);
    EXPECT_EQ(rebuilt->m_colour->m_alphaMultiply, 40);
    EXPECT_EQ(rebuilt->m_colour->m_redAdd, -30);
    EXPECT_EQ(rebuilt->m_transformKind, 1);
}

TEST(CanonicalizeDirectionTerms, KeepsTheMatrix) {
    CInstance s;
    s.m_box.Edit().m_boundsMax = CPoint2D(10, 10);
    s.m_scaleX = 2;
    s.m_scaleY = 3;
    s.m_a = std::cos(0.5);
    s.m_b = std::sin(0.5);
    s.m_c = std::sin(0.5);
    s.m_d = std::cos(0.5);
    // The corners are stored values, so they must be recomputed after the terms are written
    // directly.
    RefreshCorners(s);
    const double cx[4] = {s.m_box->m_cornerX[0], s.m_box->m_cornerX[1], s.m_box->m_cornerX[2], s.m_box->m_cornerX[3]};
    const double cy[4] = {s.m_box->m_cornerY[0], s.m_box->m_cornerY[1], s.m_box->m_cornerY[2], s.m_box->m_cornerY[3]};
    CanonicalizeDirectionTerms(s);
    // The direction lengths move into the scales: with scaleX * a and scaleX * b unchanged and a =
    // 1, scaleX becomes 2 * cos 0.5 = 1.755 and b becomes tan 0.5 = 0.546.
    EXPECT_EQ(s.m_a, 1);
    EXPECT_EQ(s.m_d, 1);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(s.m_box->m_cornerX[k], cx[k], 1e-9);
        EXPECT_NEAR(s.m_box->m_cornerY[k], cy[k], 1e-9);
    }
}

} // namespace
