#pragma once

#include "model/instance.h"

#include <array>
#include <memory>
#include <type_traits>
#include <vector>

// The states of an effect are clones of the animated instance. The engine reads an instance's linear part
// as two columns, the x column sx·(xa, xb) and the y column sy·(−ya, yb) (xa, xb, ya, yb being the model's
// a, b, c, d), keeps xa = yb = 1, and changes sx, sy, xb and ya only: xb and ya are then the tangents of
// the column angles. The registration point is the instance's pivot, in element coordinates.
using InstanceList = std::vector<std::unique_ptr<CInstance>>;

// Frames an effect never exceeds: the frame limit of a timeline in the players of SWF 7.
inline constexpr int kMaxEffectFrames = 16000;

// Resets a clone to the engine's starting state: identity matrix with the skew flag, neutral colour
// transform with the colour flag, translation and element origin (2000, 2000) (a symbol's origin), the
// registration point at the centre of its bounds, no instance name, no clip script and no effects.
void NormalizeInstance(CInstance& instance);

// Brings a matrix with other direction terms into the engine's form (xa = yb = 1) where that is possible
// (both cosine terms non-zero); a quarter-turned matrix is left as it is.
void CanonicalizeDirectionTerms(CInstance& instance);

// The four corners of the bounds under the current matrix, relative to the translation.
void RefreshCorners(CInstance& instance);

// The parent position of the registration point.
void RegistrationPosition(const CInstance& instance, double& x, double& y);
// Moves the translation so that the registration point lies at (x, y).
void PlaceRegistrationAt(CInstance& instance, double x, double y);

// Scale steps (added to the column lengths, 1.0 being the natural size) and skew steps in degrees (added
// to the column angles), all about the registration point, which stays where it is in the parent. A skew
// below 0.2 degrees and a scale step below 0.002 change nothing.
void AdjustTransform(CInstance& state, double dScaleX, double dScaleY, double dSkewX, double dSkewY);

// The signed angle of the x column in degrees (negative when it points upwards).
double XColumnAngleDegrees(const CInstance& state);

// state −= base and target += delta over the translation, sx, sy, xb, ya and the eight colour values; the
// addition takes the skew and colour flags of the delta.
void SubtractInstanceTransform(CInstance& state, const CInstance& base);
void AddInstanceTransform(CInstance& target, const CInstance& delta);

// Colour values kept within 32 bits when files add large amounts.
int32_t SaturatingAdd(int32_t a, int64_t b);

// The eight colour values of a state: multipliers red, green, blue, alpha, then the offsets.
template <class Instance> auto ColourValues(Instance& s) {
    auto& c = [&s]() -> auto& {
        if constexpr (std::is_const_v<Instance>)
            return *s.m_colour;
        else
            return s.m_colour.Edit();
    }
    ();
    return std::array{&c.m_redMultiply, &c.m_greenMultiply, &c.m_blueMultiply, &c.m_alphaMultiply,
                      &c.m_redAdd,      &c.m_greenAdd,      &c.m_blueAdd,      &c.m_alphaAdd};
}
