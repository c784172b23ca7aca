/*
 * Derives a matrix's angles and magnitudes from its four factors, which stay unchanged, and
 * subtracts colour transforms channel by channel.
 */
#include "swf/records.h"

#include <cmath>

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

bool NearZero(long double v) {
    return std::fabs(v) < 1e-6L;
}

float ToDegrees(long double radians) {
    const float rounded = float(radians);
    return float(rounded * 180.0L * (1.0L / kPi));
}

} // namespace

void MatrixRecord::Decompose() {
    const long double a = scaleX, b = rotateSkew0, c = rotateSkew1, d = scaleY;
    // Magnitudes carry no sign, so a mirror shows in the angles: a = -1, d = 1 without skew gives
    // rotationX 180, rotationY 0.
    xScale = float(NearZero(a) ? std::fabs(b) : std::sqrt(b * b + a * a));
    yScale = float(NearZero(d) ? std::fabs(c) : std::sqrt(c * c + d * d));

    long double thetaX;
    if (NearZero(a)) {
        thetaX = b > 0 ? kPi / 2 : -kPi / 2;
    } else {
        thetaX = std::atan(b / a);
        // atan covers only -90 to 90 degrees; a half turn restores the quadrant: a = -1, b = 1
        // gives -45 + 180 = 135.
        if (a < 0)
            thetaX += b < 0 ? -kPi : kPi;
    }
    long double thetaY;
    if (NearZero(d)) {
        // The sign of c is opposite to b's, so a plain rotation gives equal angles.
        thetaY = c > 0 ? -kPi / 2 : kPi / 2;
    } else {
        thetaY = std::atan(-c / d);
        if (d < 0)
            thetaY += -c < 0 ? -kPi : kPi;
    }
    rotationX = ToDegrees(thetaX);
    rotationY = ToDegrees(thetaY);
}

// Equal transforms give multipliers of 0, not the identity's 1.
ColorTransformRecord ColorTransformRecord::Subtract(const ColorTransformRecord& o) const {
    ColorTransformRecord r;
    r.redMultiplier = redMultiplier - o.redMultiplier;
    r.greenMultiplier = greenMultiplier - o.greenMultiplier;
    r.blueMultiplier = blueMultiplier - o.blueMultiplier;
    r.alphaMultiplier = alphaMultiplier - o.alphaMultiplier;
    r.redAdd = redAdd - o.redAdd;
    r.greenAdd = greenAdd - o.greenAdd;
    r.blueAdd = blueAdd - o.blueAdd;
    r.alphaAdd = alphaAdd - o.alphaAdd;
    return r;
}
