#pragma once

#include <cstdint>

// Applying the Transform panel's values to the selection: the first geometry value that differs from
// what the selection shows (in the order x, y, width, height, angles, scales) and then, in the same call,
// the colour transform when it differs. One element changes about its own transformation centre, several
// as a group about their union box. One undo step (194) for the change, then the timeline and the stage
// are redrawn.

// Which colour transform the panel applies.
enum TransformPanelColorKind : int32_t {
    kPanelColorNone = 0,
    kPanelColorAlpha = 1,
    kPanelColorTint = 2,
    kPanelColorAdvanced = 3,
};

// The panel's values, in the order the panel passes them.
struct TransformPanelValues {
    int32_t colourKind = kPanelColorNone;
    // Position relative to the view's origin, as GetSelectionTransformValues gives it, and the box size.
    double x = 0.0, y = 0.0, width = 0.0, height = 0.0;
    // Visible scales as fractions (the panel's percent / 100).
    double scaleX = 1.0, scaleY = 1.0;
    bool scaleLock = false, scaleLockSwitchedOn = false;
    // Axis angles in degrees; linked, the two turn together.
    double angleX = 0.0, angleY = 0.0;
    bool angleLink = false, angleLinkSwitchedOn = false;
    // Alpha uses only the A multiplier; a tint passes R, G, B offsets of the tint colour's channels times
    // the tint percent / 100 and R, G, B multipliers of 100 − the tint percent.
    int32_t redMultiply = 100, redAdd = 0, greenMultiply = 100, greenAdd = 0;
    int32_t blueMultiply = 100, blueAdd = 0, alphaMultiply = 100, alphaAdd = 0;
};

// Undo step of a transform by numbers, by handles, and of align, distribute and match size.
inline constexpr int kTransformUndoStep = 194;

// A change that cannot be computed (a size or scale of 0 to be changed by a ratio) leaves that value as it
// is. Nothing without a current timeline or selection.
void ApplyTransformToSelection(const TransformPanelValues& values);
