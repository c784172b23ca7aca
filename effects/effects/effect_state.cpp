#include "effects/effects/effect_state.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;
constexpr double kRadians = std::numbers::pi / 180.0;

// Mapping of a point of the element by the linear part only.
void MapLinear(const CInstance& s, double u, double v, double& x, double& y) {
    x = s.m_scaleX * s.m_a * u - s.m_scaleY * s.m_c * v;
    y = s.m_scaleX * s.m_b * u + s.m_scaleY * s.m_d * v;
}

bool OutsideQuarterTurns(double degrees) {
    // Brought into [-180, 180) first.
    double a = std::fmod(degrees + 180.0, 360.0);
    if (a < 0)
        a += 360.0;
    a -= 180.0;
    return a < -90.0 || a > 90.0;
}

// Turns a column scale·(along, across) (the x column sx·(xa, xb), or the y column read as sy·(yb, ya)) by
// the angle, keeping its length; the column ends in the engine's form: along 1, across the tangent of its
// angle, the scale's sign telling the side the column points to.
void TurnColumn(double& scale, double& along, double& across, double degrees) {
    const double length = std::hypot(scale * along, scale * across);
    const double angle = std::atan2(scale * across, scale * along) * kDegrees + degrees;
    const double tangent = std::tan(angle * kRadians);
    const double turned = length / std::sqrt(tangent * tangent + 1.0);
    scale = OutsideQuarterTurns(angle) ? -turned : turned;
    along = 1.0;
    across = tangent;
}

} // namespace

int32_t SaturatingAdd(int32_t a, int64_t b) {
    const int64_t sum = int64_t(a) + b;
    return int32_t(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void RefreshCorners(CInstance& s) {
    InstanceBox box = *s.m_box;
    const double xs[4] = {box.m_boundsMin.x, box.m_boundsMax.x, box.m_boundsMax.x, box.m_boundsMin.x};
    const double ys[4] = {box.m_boundsMin.y, box.m_boundsMin.y, box.m_boundsMax.y, box.m_boundsMax.y};
    for (int k = 0; k < 4; ++k)
        MapLinear(s, xs[k], ys[k], box.m_cornerX[k], box.m_cornerY[k]);
    s.m_box.KeepUnlessDefaults(box);
    s.InvalidateContours();
}

void NormalizeInstance(CInstance& s) {
    s.m_scaleX = s.m_scaleY = 1.0;
    s.m_a = s.m_d = 1.0;
    s.m_b = s.m_c = 0.0;
    s.m_transformKind = 1;
    s.m_colour.Edit().m_redMultiply = s.m_colour.Edit().m_greenMultiply = s.m_colour.Edit().m_blueMultiply =
        s.m_colour.Edit().m_alphaMultiply = 100;
    s.m_colour.Edit().m_redAdd = s.m_colour.Edit().m_greenAdd = s.m_colour.Edit().m_blueAdd =
        s.m_colour.Edit().m_alphaAdd = 0;
    s.m_colourOn = 1;
    s.m_positionX = s.m_positionY = 2000.0;
    s.m_originX = s.m_originY = 2000.0;
    s.m_pivotX = (s.m_box->m_boundsMin.x + s.m_box->m_boundsMax.x) / 2;
    s.m_pivotY = (s.m_box->m_boundsMin.y + s.m_box->m_boundsMax.y) / 2;
    s.SetInstanceName({});
    // The clip's own script stays with the effect clip's placement; copies in every frame would run it
    // again and again.
    s.m_instanceScript.Reset();
    s.m_effects.clear();
    RefreshCorners(s);
}

void CanonicalizeDirectionTerms(CInstance& s) {
    constexpr double kTiny = 1e-9;
    if (std::abs(s.m_a) < kTiny || std::abs(s.m_d) < kTiny)
        return;
    s.m_scaleX *= s.m_a;
    s.m_b /= s.m_a;
    s.m_a = 1.0;
    s.m_scaleY *= s.m_d;
    s.m_c /= s.m_d;
    s.m_d = 1.0;
    s.m_transformKind = 1;
    RefreshCorners(s);
}

void RegistrationPosition(const CInstance& s, double& x, double& y) {
    MapLinear(s, s.m_pivotX, s.m_pivotY, x, y);
    x += s.m_positionX;
    y += s.m_positionY;
}

void PlaceRegistrationAt(CInstance& s, double x, double y) {
    double mx, my;
    MapLinear(s, s.m_pivotX, s.m_pivotY, mx, my);
    s.m_positionX = x - mx;
    s.m_positionY = y - my;
}

void AdjustTransform(CInstance& s, double dScaleX, double dScaleY, double dSkewX, double dSkewY) {
    double px, py;
    RegistrationPosition(s, px, py);
    // The column angles come from the columns themselves (what the transformed top and right edges of the
    // bounds show, also for empty bounds).
    if (std::abs(dSkewX) >= 0.2)
        TurnColumn(s.m_scaleX, s.m_a, s.m_b, dSkewX);
    if (std::abs(dSkewY) >= 0.2)
        TurnColumn(s.m_scaleY, s.m_d, s.m_c, dSkewY);
    if (std::abs(s.m_b) > 0.00001 || std::abs(s.m_c) > 0.00001)
        s.m_transformKind = 1;
    // Scale steps add to the signed column length; a column of no length grows to the step itself.
    if (std::abs(dScaleX) >= 0.002) {
        const double unit = std::hypot(s.m_a, s.m_b);
        const double length = s.m_scaleX * unit;
        s.m_scaleX = std::abs(length) > 1e-12 ? s.m_scaleX * (length + dScaleX) / length : dScaleX / unit;
    }
    if (std::abs(dScaleY) >= 0.002) {
        const double unit = std::hypot(s.m_c, s.m_d);
        const double length = s.m_scaleY * unit;
        s.m_scaleY = std::abs(length) > 1e-12 ? s.m_scaleY * (length + dScaleY) / length : dScaleY / unit;
    }
    PlaceRegistrationAt(s, px, py);
    RefreshCorners(s);
}

double XColumnAngleDegrees(const CInstance& s) {
    const double cx = s.m_scaleX * s.m_a, cy = s.m_scaleX * s.m_b;
    const double length = std::hypot(cx, cy);
    if (length <= 0.0)
        return 0.0;
    const double angle = std::acos(std::clamp(cx / length, -1.0, 1.0)) * kDegrees;
    return cy < -0.000001 ? -angle : angle;
}

void SubtractInstanceTransform(CInstance& s, const CInstance& base) {
    s.m_positionX -= base.m_positionX;
    s.m_positionY -= base.m_positionY;
    s.m_scaleX -= base.m_scaleX;
    s.m_scaleY -= base.m_scaleY;
    s.m_b -= base.m_b;
    s.m_c -= base.m_c;
    const auto to = ColourValues(s);
    const auto from = ColourValues(base);
    for (size_t k = 0; k < to.size(); ++k)
        *to[k] = SaturatingAdd(*to[k], -int64_t(*from[k]));
}

void AddInstanceTransform(CInstance& t, const CInstance& delta) {
    t.m_positionX += delta.m_positionX;
    t.m_positionY += delta.m_positionY;
    t.m_scaleX += delta.m_scaleX;
    t.m_scaleY += delta.m_scaleY;
    t.m_b += delta.m_b;
    t.m_c += delta.m_c;
    const auto to = ColourValues(t);
    const auto from = ColourValues(delta);
    for (size_t k = 0; k < to.size(); ++k)
        *to[k] = SaturatingAdd(*to[k], *from[k]);
    t.m_transformKind = delta.m_transformKind;
    t.m_colourOn = delta.m_colourOn;
    RefreshCorners(t);
}
