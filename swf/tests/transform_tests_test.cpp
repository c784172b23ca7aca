/*
 * Checks the matrix decomposition, the two tween tests built on it, and the comparisons of
 * matrices and colour transforms. The cases go from the bottom up: angles and scales first, then
 * IsLinearMotion on three bare matrices, then CanExtendTween on keyframes with colours added. Most
 * tables sit close to the tolerances in transform_tests.cpp, so a changed threshold there is
 * likely to show here.
 */
#include "swf/transform_tests.h"
#include "test_util.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using SWFMovieData::FrameRecord;
using SWFMovieData::PlaceRecord;

using swftest::MatrixOf;

// The angles are in degrees. Each scale is the length of one matrix row and each angle that row's
// direction: (1, 1) gives 45 degrees and a scale of sqrt(2). The two rows are handled apart, so a
// skew shows as two different angles. In the flipped case b is a negative zero, and the angle must
// still be +180, not -180.
TEST(TransformTests, Decomposition) {
    const float c30 = std::cos(float(M_PI) / 6), s30 = std::sin(float(M_PI) / 6);
    struct Case {
        const char* name;
        MatrixRecord m;
        float rotationX, rotationY, xScale, yScale;
    } cases[] = {
        {"identity", MatrixOf(1, 0, 0, 1), 0, 0, 1, 1},
        {"a and d near zero", MatrixOf(0, 2, -3, 0), 90, 90, 2, 3},
        {"half turn adds pi to both", MatrixOf(-1, 0, 0, -1), 180, 180, 1, 1},
        {"rotation by 30 degrees", MatrixOf(c30, s30, -s30, c30), 30, 30, 1, 1},
        {"scale and rotation", MatrixOf(2 * c30, 2 * s30, -0.5f * s30, 0.5f * c30), 30, 30, 2, 0.5f},
        {"flipped x", MatrixOf(-2, -0.0f, 0, 1), 180, 0, 2, 1},
        {"b negative, a negative", MatrixOf(-1, -1, 0, 1), -135, 0, std::sqrt(2.0f), 1},
        {"skewed", MatrixOf(1, 1, 0, 1), 45, 0, std::sqrt(2.0f), 1},
    };
    // Taken by value because Decompose stores its results in the matrix itself.
    for (Case c : cases) {
        c.m.Decompose();
        EXPECT_NEAR(c.m.rotationX, c.rotationX, 1e-4) << c.name;
        EXPECT_NEAR(c.m.rotationY, c.rotationY, 1e-4) << c.name;
        EXPECT_NEAR(c.m.xScale, c.xScale, 1e-6) << c.name;
        EXPECT_NEAR(c.m.yScale, c.yScale, 1e-6) << c.name;
    }
}

// The step is the first change divided by the number of frames, and the second change is held
// against it. From 0 to 100 to 250 the step is 100 and the excess 50, half the step, so it fails;
// 201 leaves an excess of 1 and passes. Over two frames, 400 makes a step of 200, which 600
// continues exactly. With no frames between, even equal matrices are refused.
TEST(TransformTests, LinearMotion) {
    const float c10 = std::cos(float(M_PI) / 18), s10 = std::sin(float(M_PI) / 18);
    const float c20 = std::cos(float(M_PI) / 9), s20 = std::sin(float(M_PI) / 9);
    struct Case {
        const char* name;
        MatrixRecord first, second, third;
        int frames;
        bool linear;
    } cases[] = {
        {"even steps", MatrixOf(1, 0, 0, 1, 0, 0), MatrixOf(1, 0, 0, 1, 100, 0), MatrixOf(1, 0, 0, 1, 200, 0), 1, true},
        {"step 100 then 150", MatrixOf(1, 0, 0, 1, 0, 0), MatrixOf(1, 0, 0, 1, 100, 0), MatrixOf(1, 0, 0, 1, 250, 0), 1,
         false},
        {"small steps within 20 twips", MatrixOf(1, 0, 0, 1, 0, 0), MatrixOf(1, 0, 0, 1, 10, 0),
         MatrixOf(1, 0, 0, 1, 29, 0), 1, true},
        {"backward steps take the absolute test", MatrixOf(1, 0, 0, 1, 0, 0), MatrixOf(1, 0, 0, 1, -100, 0),
         MatrixOf(1, 0, 0, 1, -170, 0), 1, false},
        {"forward residual of one percent", MatrixOf(1, 0, 0, 1, 0, 0), MatrixOf(1, 0, 0, 1, 100, 0),
         MatrixOf(1, 0, 0, 1, 201, 0), 1, true},
        {"over two frames", MatrixOf(1, 0, 0, 1, 0, 0), MatrixOf(1, 0, 0, 1, 0, 400), MatrixOf(1, 0, 0, 1, 0, 600), 2,
         true},
        {"growing evenly", MatrixOf(1, 0, 0, 1), MatrixOf(2, 0, 0, 2), MatrixOf(3, 0, 0, 3), 1, true},
        {"growing slower", MatrixOf(1, 0, 0, 1), MatrixOf(2, 0, 0, 2), MatrixOf(2.5f, 0, 0, 2.5f), 1, false},
        {"turning evenly", MatrixOf(1, 0, 0, 1), MatrixOf(c10, s10, -s10, c10), MatrixOf(c20, s20, -s20, c20), 1, true},
        {"turning then stopping", MatrixOf(1, 0, 0, 1), MatrixOf(c10, s10, -s10, c10), MatrixOf(c10, s10, -s10, c10), 1,
         false},
        {"no frames between", MatrixOf(1, 0, 0, 1), MatrixOf(1, 0, 0, 1), MatrixOf(1, 0, 0, 1), 0, false},
    };
    // A copy again, since IsLinearMotion takes its matrices by reference and decomposes them in
    // place.
    for (Case c : cases)
        EXPECT_EQ(IsLinearMotion(c.first, c.second, c.third, c.frames), c.linear) << c.name;
}

// Makes a frame with a single placement that can vary in three ways: alpha addend, red multiplier
// and horizontal position. The rest stays at identity, so a case that fails can be traced to one
// channel.
std::unique_ptr<FrameRecord> Keyframe(int start, float alphaAdd, float redMultiplier = 1, float tx = 0) {
    auto frame = std::make_unique<FrameRecord>();
    frame->startFrame = start;
    auto place = std::make_unique<PlaceRecord>();
    place->matrix = MatrixOf(1, 0, 0, 1, tx, 0);
    ColorTransformRecord cx;
    cx.alphaAdd = alphaAdd;
    cx.redMultiplier = redMultiplier;
    place->colorTransform = cx;
    frame->placements.push_back(std::move(place));
    return frame;
}

// Small colour steps allow an absolute difference of about 1, larger ones a tenth of the step.
// After a step of 5, a change of 7 is off by 2 and fails; after 50, a change of 54 is off by 4, or
// 8 percent, and passes.
TEST(TransformTests, TweenExtension) {
    struct Case {
        const char* name;
        float alpha[3];
        float red[3];
        float tx[3];
        bool extends;
    } cases[] = {
        {"alpha addend stepping evenly", {0, 5, 10}, {1, 1, 1}, {0, 0, 0}, true},
        {"alpha addend overshooting", {0, 5, 12}, {1, 1, 1}, {0, 0, 0}, false},
        {"large addend steps by ratio", {0, 50, 104}, {1, 1, 1}, {0, 0, 0}, true},
        {"multiplier in 8.8 units", {0, 0, 0}, {1, 0.9f, 0.8f}, {0, 0, 0}, true},
        {"multiplier speeding up", {0, 0, 0}, {1, 0.9f, 0.7f}, {0, 0, 0}, false},
        {"motion breaks the tween", {0, 0, 0}, {1, 1, 1}, {0, 100, 300}, false},
    };
    // The start frames 1 and 2 make a distance of one frame. The third frame's start plays no
    // part, as only its placement is passed on.
    for (const Case& c : cases) {
        auto earlier = Keyframe(1, c.alpha[0], c.red[0], c.tx[0]);
        auto last = Keyframe(2, c.alpha[1], c.red[1], c.tx[1]);
        auto next = Keyframe(3, c.alpha[2], c.red[2], c.tx[2]);
        EXPECT_EQ(CanExtendTween(*earlier, *last, *next->placements.back()), c.extends) << c.name;
    }
    // Absent transforms count as identity; a record without placements cannot be extended.
    FrameRecord bare, bareLast;
    bare.placements.push_back(std::make_unique<PlaceRecord>());
    // Puts the second keyframe after the first; a distance of zero would be refused before any
    // transform is compared.
    bareLast.startFrame = 3;
    bareLast.placements.push_back(std::make_unique<PlaceRecord>());
    EXPECT_TRUE(CanExtendTween(bare, bareLast, PlaceRecord{}));
    EXPECT_FALSE(CanExtendTween(FrameRecord{}, bareLast, PlaceRecord{}));
}

// The comparisons are exact, with no tolerance, and cover only the stored factors.
TEST(TransformTests, EqualityIgnoresTheDecompositionAndAbsenceDiffers) {
    MatrixRecord a = MatrixOf(1, 0, 0, 1, 10, 20), b = a;
    b.Decompose();
    // A deliberately false angle: the matrices must still count as equal, because the decomposed
    // values are derived data.
    b.rotationX = 45;
    EXPECT_TRUE(MatricesEqual(a, b));
    b.translateY = 21;
    EXPECT_FALSE(MatricesEqual(a, b));
    const MatrixRecord identity;
    EXPECT_EQ(MatricesDiffer(nullptr, nullptr), 0);
    // An absent matrix differs from an identity one here, although CanExtendTween treats the two
    // alike.
    EXPECT_EQ(MatricesDiffer(&identity, nullptr), 1);
    EXPECT_EQ(MatricesDiffer(nullptr, &identity), 1);
    EXPECT_EQ(MatricesDiffer(&a, &a), 0);
    EXPECT_EQ(MatricesDiffer(&a, &b), 1);

    ColorTransformRecord x, y;
    y.greenMultiplier = 0.5f;
    EXPECT_FALSE(ColorTransformsEqual(x, y));
    EXPECT_EQ(ColorTransformsDiffer(&x, &y), 1);
    EXPECT_EQ(ColorTransformsDiffer(&x, &x), 0);
    EXPECT_EQ(ColorTransformsDiffer(nullptr, nullptr), 0);
    EXPECT_EQ(ColorTransformsDiffer(nullptr, &x), 1);

    // The argument is what gets taken away: 0.5 - 1 = -0.5 for green, and 1 - 1 = 0 for the
    // untouched red.
    const ColorTransformRecord d = y.Subtract(x);
    EXPECT_EQ(d.greenMultiplier, -0.5f);
    EXPECT_EQ(d.redMultiplier, 0.0f);
}

} // namespace
