#include "editor/document/swf_mapping/instance_mapping.h"

#include "model/instance.h"

#include <cmath>
#include <limits>

namespace {

// A value of a record as a whole number, truncated toward zero; out-of-range values are clamped so
// that a damaged record cannot overflow the conversion.
int32_t TruncToInt(double v) {
    if (!(v == v))
        return 0;
    if (v >= std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (v <= std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// A length in twips, truncated toward zero; a value within a millionth of a twip of a whole number is that
// number, so that a position read from twips (× 0.05, plus an origin) gives its twip back.
double WholeTwips(double twips) {
    const double nearest = std::round(twips);
    return std::fabs(twips - nearest) < 1e-6 ? nearest : std::trunc(twips);
}

} // namespace

MatrixRecord ToSwfMatrix(const CInstance& instance, double originX, double originY) {
    MatrixRecord m;
    m.scaleX = float(instance.m_scaleX * instance.m_a);
    m.rotateSkew0 = float(instance.m_scaleX * instance.m_b);
    m.rotateSkew1 = float(-(instance.m_scaleY * instance.m_c));
    m.scaleY = float(instance.m_scaleY * instance.m_d);
    m.translateX = float(WholeTwips(20 * (instance.m_positionX - originX)));
    m.translateY = float(WholeTwips(20 * (instance.m_positionY - originY)));
    return m;
}

void FromSwfMatrix(const MatrixRecord& m, double originX, double originY, CInstance& instance) {
    instance.m_positionX = m.translateX * 0.05 + originX;
    instance.m_positionY = m.translateY * 0.05 + originY;
    const double a = m.scaleX, b = m.rotateSkew0, c = m.rotateSkew1, d = m.scaleY;
    double sx = a, fx = 1.0;
    if (a == 0.0) {
        sx = b;
        fx = 0.0;
    }
    double sy = d, fy = 1.0;
    if (d == 0.0) {
        sy = c;
        fy = 0.0;
    }
    // A zero scale (both terms of an axis 0) leaves nothing to skew: the axis collapses either way.
    const double kx = sx != 0.0 ? b / sx : 0.0;
    const double ky = sy != 0.0 ? -c / sy : 0.0;
    instance.m_scaleX = sx;
    instance.m_scaleY = sy;
    instance.m_a = fx;
    instance.m_b = kx;
    instance.m_c = ky;
    instance.m_d = fy;
    if (std::fabs(kx) > 0.0 || std::fabs(ky) > 0.0 || fx == 0.0 || fy == 0.0)
        instance.m_transformKind = 1;
}

std::optional<ColorTransformRecord> ToSwfColorTransform(const CInstance& instance) {
    if (!instance.m_colourOn)
        return std::nullopt;
    ColorTransformRecord c;
    c.redMultiplier = float(instance.m_colour->m_redMultiply * 0.01);
    c.greenMultiplier = float(instance.m_colour->m_greenMultiply * 0.01);
    c.blueMultiplier = float(instance.m_colour->m_blueMultiply * 0.01);
    c.alphaMultiplier = float(instance.m_colour->m_alphaMultiply * 0.01);
    c.redAdd = float(instance.m_colour->m_redAdd);
    c.greenAdd = float(instance.m_colour->m_greenAdd);
    c.blueAdd = float(instance.m_colour->m_blueAdd);
    c.alphaAdd = float(instance.m_colour->m_alphaAdd);
    return c;
}

void FromSwfColorTransform(const ColorTransformRecord& t, CInstance& instance) {
    InstanceColour c = *instance.m_colour;
    c.m_redMultiply = TruncToInt(t.redMultiplier * 100.0);
    c.m_greenMultiply = TruncToInt(t.greenMultiplier * 100.0);
    c.m_blueMultiply = TruncToInt(t.blueMultiplier * 100.0);
    c.m_alphaMultiply = TruncToInt(t.alphaMultiplier * 100.0);
    c.m_redAdd = TruncToInt(t.redAdd);
    c.m_greenAdd = TruncToInt(t.greenAdd);
    c.m_blueAdd = TruncToInt(t.blueAdd);
    c.m_alphaAdd = TruncToInt(t.alphaAdd);
    // A neutral transform read from a movie keeps no record.
    instance.m_colour.KeepUnlessDefaults(c);
    const double multipliers[4] = {t.redMultiplier, t.greenMultiplier, t.blueMultiplier, t.alphaMultiplier};
    bool on = c.m_redAdd != 0 || c.m_greenAdd != 0 || c.m_blueAdd != 0 || c.m_alphaAdd != 0;
    for (double mult : multipliers)
        if (std::fabs(mult - 1.0) >= 0.01)
            on = true;
    instance.m_colourOn = on ? 1 : 0;
}
