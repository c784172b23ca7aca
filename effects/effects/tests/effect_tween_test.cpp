/*
 * Checks the states computed between a start and an end instance. TweenStates returns the n - 2
 * states strictly between the two ends of an n-frame tween, so states[k] is intermediate k + 1.
 * The instances are squares normalised to 2000, 2000, which lets moves and path offsets be read
 * off directly. The path tests check that a path supplies the positions, that of the end instance
 * included, and that DistributeAlongPath spaces them equally.
 */
#include "effect_fixture.h"

#include "effects/effects/effect_shapes.h"
#include "effects/effects/effect_tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

std::unique_ptr<CInstance> Square() {
    auto s = std::make_unique<CInstance>();
    s->m_refs.emplace_back(ElementKind::Shape, 1);
    s->SetBounds(CPoint2D(-10, -10), CPoint2D(10, 10));
    NormalizeInstance(*s);
    return s;
}

// The direction of the x column, in degrees.
double XDirection(const CInstance& s) {
    // The scale is multiplied in so that a negative one turns the direction by 180 degrees instead
    // of dropping out.
    return std::atan2(s.m_scaleX * s.m_b, s.m_scaleX * s.m_a) * 180 / std::numbers::pi;
}

// The index i counts from 0 and n includes both end frames, so i = 5 of n = 11 is 5/10 of the way.
TEST(EasedFraction, FollowsTheEaseOverTheTween) {
    const struct {
        int ease, i, n;
        double expected;
    } cases[] = {
        {0, 5, 11, 0.5},                    // linear
        {100, 5, 11, 0.3},                  // starts slowly: (5/10)·(6/10)
        {-100, 5, 11, 0.7},                 // starts fast: 0.5·1.4
        {50, 0, 11, 0.0},   {0, 1, 1, 0.0}, // a tween of one frame has no step to divide
    };
    for (const auto& c : cases)
        EXPECT_NEAR(EasedFraction(c.ease, c.i, c.n), c.expected, 1e-12) << c.ease << " " << c.i << "/" << c.n;
}

TEST(TweenStates, TwoFramesHaveNoIntermediates) {
    auto a = Square(), b = Square();
    b->m_positionX += 100;
    EXPECT_TRUE(TweenStates(*a, *b, 2, {}, nullptr, false).empty());
    // A count of 0 must give an empty list too, not a size of 0 - 2.
    EXPECT_TRUE(TweenStates(*a, *b, 0, {}, nullptr, false).empty());
    EXPECT_EQ(TweenStates(*a, *b, 12, {}, nullptr, false).size(), 10u);
}

TEST(TweenStates, MovesScalesAndRecoloursWithTheirEases) {
    auto a = Square(), b = Square();
    b->m_positionX = 2100;
    b->m_scaleX = b->m_scaleY = 3.0;
    b->m_colour.Edit().m_alphaMultiply = 0;
    b->m_colour.Edit().m_redAdd = 255;
    TweenParams p;
    p.moveEase = 100;
    InstanceList states = TweenStates(*a, *b, 11, p, nullptr, false);
    ASSERT_EQ(states.size(), 9u);
    const CInstance& middle = *states[4]; // intermediate 5
    // The ease applies to the move alone: 2000 + 100 * 0.3 = 2030, while scale and colour are
    // halfway, 1 + 2 * 0.5 = 2 and 100 - 100 * 0.5 = 50.
    EXPECT_NEAR(middle.m_positionX, 2030, 1e-9);
    EXPECT_NEAR(middle.m_scaleX, 2.0, 1e-9);
    EXPECT_NEAR(middle.m_scaleY, 2.0, 1e-9);
    EXPECT_EQ(middle.m_colour->m_alphaMultiply, 50);
    EXPECT_EQ(middle.m_colour->m_redAdd, 127); // truncated
    EXPECT_TRUE(middle.m_colourOn);
}

TEST(TweenStates, RotationModesTurnTheObject) {
    // The end states are equal, so any turning comes from the rotation mode. One turn over 8 steps
    // is 45 degrees a step, or 90 at step 2; two turns give 180.
    auto a = Square(), b = Square();
    const struct {
        int type, times;
        double quarterAngle; // direction of the x column a quarter of the way
    } cases[] = {
        {int(RotateType::Direct), 0, 0.0},
        {int(RotateType::TurnsForward), 1, 90.0},
        {int(RotateType::TurnsBackward), 1, -90.0},
        {int(RotateType::TurnsForward), 2, 180.0},
    };
    for (const auto& c : cases) {
        TweenParams p;
        p.rotateType = c.type;
        p.rotateTimes = c.times;
        InstanceList states = TweenStates(*a, *b, 9, p, nullptr, false); // intermediates 1..7 of 8 steps
        const CInstance& quarter = *states[1];                           // step 2 of 8
        double angle = XDirection(quarter);
        // Rounding can make atan2 report a half turn as about -180, which is the same direction.
        if (c.quarterAngle == 180.0 && angle < 0)
            angle += 360;
        EXPECT_NEAR(angle, c.quarterAngle, 1e-6) << c.type << " " << c.times;
        // Turning keeps the size and the centre.
        EXPECT_NEAR(std::hypot(quarter.m_scaleX * quarter.m_a, quarter.m_scaleX * quarter.m_b), 1.0, 1e-9);
        EXPECT_NEAR(quarter.m_positionX, 2000, 1e-9);
    }
}

TEST(TweenStates, KeepHoldsTheStartDirection) {
    auto a = Square(), b = Square();
    // The end is turned by 40 degrees, which Keep must ignore.
    AdjustTransform(*b, 0, 0, 40, 40);
    TweenParams p;
    p.rotateType = int(RotateType::Keep);
    InstanceList states = TweenStates(*a, *b, 5, p, nullptr, false);
    for (const auto& s : states)
        EXPECT_NEAR(XDirection(*s), 0.0, 1e-9);
}

TEST(TweenStates, ProportionalInterpolatesComponents) {
    auto a = Square(), b = Square();
    b->m_b = 1.0;
    b->m_scaleX = 3.0;
    b->m_positionY = 2040;
    // The last argument selects this mode. With 3 frames the single state is halfway, so its
    // values are the means of the two ends, such as (1 + 3) / 2 = 2 for the scale.
    InstanceList states = TweenStates(*a, *b, 3, {}, nullptr, true);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_DOUBLE_EQ(states[0]->m_b, 0.5);
    EXPECT_DOUBLE_EQ(states[0]->m_scaleX, 2.0);
    EXPECT_DOUBLE_EQ(states[0]->m_positionY, 2020.0);
}

TEST(TweenStates, FollowsAPathFromTheStart) {
    // A straight path 0..90 to the right: the tween of 4 frames stops every 30.
    const auto path = StraightPath({500, 500}, {590, 500});
    auto a = Square(), b = Square();
    b->m_positionY = 3000; // the path, not the end state, gives the positions
    InstanceList states = TweenStates(*a, *b, 4, {}, path.get(), false);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_NEAR(states[0]->m_positionX, 2030, 1e-9);
    EXPECT_NEAR(states[1]->m_positionX, 2060, 1e-9);
    EXPECT_NEAR(states[1]->m_positionY, 2000, 1e-9);
    // The end instance is changed as well: it is put at the path's end, 2000 + 90.
    EXPECT_NEAR(b->m_positionX, 2090, 1e-9);
    EXPECT_NEAR(b->m_positionY, 2000, 1e-9);
}

TEST(DistributeAlongPath, SpacesPositionsEquallyAlongCurves) {
    const ShapeBounds bounds{-40, -40, 40, 40};
    const std::unique_ptr<CShapeElement> circle = MakeEllipseShape(-40, -40, 40, 40, 0, 0, bounds, 0, 0, 0);
    auto s = Square();
    // Five positions include both ends, so they lie a quarter circle apart. The path's start,
    // (-40, 0), maps to the object's position, which puts the top, (0, -40), at 2040, 1960.
    const std::vector<CPoint2D> positions = DistributeAlongPath(*circle, *s, 5);
    ASSERT_EQ(positions.size(), 5u);
    // From the leftmost point (on the object) round to the top, the far side, the bottom and back.
    const CPoint2D expected[] = {{2000, 2000}, {2040, 1960}, {2080, 2000}, {2040, 2040}, {2000, 2000}};
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_NEAR(positions[k].x, expected[k].x, 0.8) << k;
        EXPECT_NEAR(positions[k].y, expected[k].y, 0.8) << k;
    }
}

TEST(DistributeAlongPath, DegeneratePathsKeepThePosition) {
    auto s = Square();
    CShapeElement empty;
    const auto point = StraightPath({7, 7}, {7, 7});
    // Neither path has a length to divide by, and a single position leaves no gap between
    // positions; the result must still be n copies of the object's position.
    for (const CShapeElement* path : {&empty, point.get()}) {
        for (int n : {1, 3}) {
            const std::vector<CPoint2D> positions = DistributeAlongPath(*path, *s, n);
            ASSERT_EQ(positions.size(), size_t(n));
            for (const CPoint2D& q : positions)
                EXPECT_TRUE(q.IsSamePoint(CPoint2D(2000, 2000)));
        }
    }
    EXPECT_TRUE(DistributeAlongPath(*point, *s, 0).empty());
}

} // namespace
