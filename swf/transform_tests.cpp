/*
 * Decides whether a third state carries on the change between two earlier ones at the same rate
 * per frame, and whether two transforms are equal. CanExtendTween takes the last placement of each
 * keyframe, has IsLinearMotion judge the matrices, then compares eight colour channels. The
 * helpers above them share one scheme: work out the step per frame, take what the next change
 * deviates from it, and allow an absolute deviation for small steps and a relative one for larger
 * steps. The equality functions stand apart and have no tolerance.
 */
#include "swf/transform_tests.h"

#include <cmath>

namespace {

// Needs n above zero, which IsLinearMotion has checked. For scales 1, 2 and 2.5 over one frame the
// step is 1 and the residual -0.5, far over one percent. Steps up to 0.01 take the absolute test,
// which also keeps a zero step out of the division.
bool ScaleOrAngleFollows(double first, double second, double third, double n) {
    const double step = (second - first) / n;
    const double residual = (third - second) - step;
    if (std::fabs(step) <= 0.01)
        return std::fabs(residual) < 0.01;
    return std::fabs(residual / step) < 0.01;
}

// Fractions of a twip are cut off before comparing: 205 twips over two frames make a step of 102,
// and a next move of 103 leaves 1, under two percent.
bool TranslationFollows(double first, double second, double third, double n) {
    const double step = std::trunc((second - first) / n);
    const double residual = std::trunc(third - second) - step;
    // Signed on purpose: large backward steps take the absolute test.
    if (step > 20)
        return std::fabs(residual / step) < 0.02;
    return std::fabs(residual) < 20;
}

// Expects both values in colour units, with multipliers already scaled by 256. The tiny excess in
// both limits lets a step of 10 or a residual of 1 that rounding has pushed slightly up still
// count as such.
bool ColorChannelFollows(double step, double residual) {
    if (std::fabs(step) <= 10.000001)
        return std::fabs(residual) <= 1.00001;
    return std::fabs(residual / step) < 0.1;
}

} // namespace

bool IsLinearMotion(MatrixRecord& first, MatrixRecord& second, MatrixRecord& third, int32_t frames) {
    // Rejected before n is used as a divisor below. CanExtendTween relies on this too, as it has
    // no check of its own.
    if (frames <= 0)
        return false;
    const double n = frames;
    // Angles and scales are read from the decomposed fields, so all three matrices must be
    // decomposed first. The results stay in the caller's matrices.
    first.Decompose();
    second.Decompose();
    third.Decompose();
    return ScaleOrAngleFollows(first.rotationX, second.rotationX, third.rotationX, n) &&
           ScaleOrAngleFollows(first.rotationY, second.rotationY, third.rotationY, n) &&
           ScaleOrAngleFollows(first.xScale, second.xScale, third.xScale, n) &&
           ScaleOrAngleFollows(first.yScale, second.yScale, third.yScale, n) &&
           TranslationFollows(first.translateX, second.translateX, third.translateX, n) &&
           TranslationFollows(first.translateY, second.translateY, third.translateY, n);
}

bool CanExtendTween(const SWFMovieData::FrameRecord& earlier, const SWFMovieData::FrameRecord& last,
                    const SWFMovieData::PlaceRecord& next) {
    // The calls to back() below are undefined on an empty vector.
    if (earlier.placements.empty() || last.placements.empty())
        return false;
    const SWFMovieData::PlaceRecord& p = *earlier.placements.back();
    const SWFMovieData::PlaceRecord& k = *last.placements.back();
    const int32_t n = last.startFrame - earlier.startFrame;

    // Copies, because IsLinearMotion writes to its arguments and the records are const. An absent
    // matrix counts as identity.
    MatrixRecord pm = p.matrix.value_or(MatrixRecord{});
    MatrixRecord km = k.matrix.value_or(MatrixRecord{});
    MatrixRecord nm = next.matrix.value_or(MatrixRecord{});
    if (!IsLinearMotion(pm, km, nm, n))
        return false;

    const ColorTransformRecord pc = p.colorTransform.value_or(ColorTransformRecord{});
    const ColorTransformRecord kc = k.colorTransform.value_or(ColorTransformRecord{});
    const ColorTransformRecord nc = next.colorTransform.value_or(ColorTransformRecord{});
    const ColorTransformRecord change = kc.Subtract(pc);
    const ColorTransformRecord following = nc.Subtract(kc);
    // Reached only when n is positive, since IsLinearMotion has returned false otherwise; moving
    // the colour test ahead of it would allow a division by zero.
    const double inv = 1.0 / n;
    // Both arrays must list the channels in the same order, with the multipliers in the first four
    // places, because the loop picks the scale by index.
    const float changes[8] = {change.redMultiplier,   change.greenMultiplier, change.blueMultiplier,
                              change.alphaMultiplier, change.redAdd,          change.greenAdd,
                              change.blueAdd,         change.alphaAdd};
    const float follows[8] = {following.redMultiplier,   following.greenMultiplier, following.blueMultiplier,
                              following.alphaMultiplier, following.redAdd,          following.greenAdd,
                              following.blueAdd,         following.alphaAdd};
    for (int i = 0; i < 8; ++i) {
        // Only the first change is spread over n frames; the following one covers a single frame.
        // A multiplier going from 1 to 0.9 in one frame is a step of -0.1, or -25.6 after scaling,
        // and so takes the relative test.
        const double step = changes[i] * inv;
        const double residual = follows[i] - step;
        // Multipliers are compared in the units of their 8.8 encoding.
        const double scale = i < 4 ? 256.0 : 1.0;
        if (!ColorChannelFollows(step * scale, residual * scale))
            return false;
    }
    return true;
}

// Exact float comparison: the smallest difference counts as a change, 0 and -0 are equal, and a
// NaN makes a matrix unequal even to itself.
bool MatricesEqual(const MatrixRecord& a, const MatrixRecord& b) {
    return a.scaleX == b.scaleX && a.rotateSkew0 == b.rotateSkew0 && a.rotateSkew1 == b.rotateSkew1 &&
           a.scaleY == b.scaleY && a.translateX == b.translateX && a.translateY == b.translateY;
}

int32_t MatricesDiffer(const MatrixRecord* a, const MatrixRecord* b) {
    if (!a && !b)
        return 0;
    // Exactly one is absent at this point. That counts as a difference even when the other is an
    // identity matrix.
    if (!a || !b)
        return 1;
    return MatricesEqual(*a, *b) ? 0 : 1;
}

// Compares all eight channels exactly, without the tolerances used for tweens.
bool ColorTransformsEqual(const ColorTransformRecord& a, const ColorTransformRecord& b) {
    return a.redMultiplier == b.redMultiplier && a.greenMultiplier == b.greenMultiplier &&
           a.blueMultiplier == b.blueMultiplier && a.alphaMultiplier == b.alphaMultiplier && a.redAdd == b.redAdd &&
           a.greenAdd == b.greenAdd && a.blueAdd == b.blueAdd && a.alphaAdd == b.alphaAdd;
}

int32_t ColorTransformsDiffer(const ColorTransformRecord* a, const ColorTransformRecord* b) {
    if (!a && !b)
        return 0;
    // As with matrices, one missing transform is a difference whatever the other holds, and
    // neither pointer is dereferenced until both are known to be set.
    if (!a || !b)
        return 1;
    return ColorTransformsEqual(*a, *b) ? 0 : 1;
}
