#pragma once

#include "editor/stage/operations/selection_geometry.h"

#include <cstdint>
#include <string>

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

// What the stage shows in the Transform panel for the selection.
struct TransformPanelShown {
    // The entry's geometry and its instance's ten colour-transform integers.
    TransformValues values;
    // The entry's layer is a Mask layer.
    bool serveAsMask = false;
    // The instance name of the layer's first element (empty without one).
    std::string instanceName;
    // Content replacement applies: the element is neither a shape nor a text.
    bool advancedEnabled = false;
    // The panel's kind of the element: 1 Text, 2 Shape, 3 Graphics, 4 Group, 5 Button, 6 Movie Clip; 0 other.
    int32_t elementKind = 0;
    // The element shows at the displayed frame, so that the panel's changes apply to it; otherwise the panel
    // shows its values with its controls disabled.
    bool editable = true;
};

// The Transform panel as the stage fills it. The panel installs itself while its window exists.
class ITransformPanel {
public:
    virtual ~ITransformPanel() = default;
    // Writes the values into the panel without telling it of a change, keeps the scales as the applied
    // ones, brings the sliders in step, shows the kind and enables the edits.
    virtual void ShowSelection(const TransformPanelShown& shown) = 0;
};
// Installs the panel (null: none); returns the previous one.
ITransformPanel* SetTransformPanel(ITransformPanel* panel);
ITransformPanel* GetTransformPanel();

// The panel's kind of an element kind index (0 for kinds the panel has no picture of).
int32_t TransformPanelKindOf(int32_t elementKindIndex);

// Fills the installed panel from the selection's element (an instance paired with its effect layer's item
// counts as the instance). Nothing when the selection is not one element or there is no panel. An element
// in the movie that the display does not show gives the instance's own values, not editable when its frame
// is not the displayed one (a layer row's element that starts later). An entry that stays unresolved after
// the frame is shown again gives the "Error" box with its layer id, frame number and instance id, and the
// panel keeps its values.
void UpdateTransformPanel();

// Gives the selected element (the first element of the selection's layer) that instance name; a changed
// name is one undo step (194). Whether it changed.
bool SetSelectedInstanceName(const std::string& name);

// "Serve as mask" for the selected element's layer. Switched on, the layer becomes a Mask layer and every
// later layer that is not an effect row is masked by it; switched off, a Mask layer becomes Normal and the
// layers it masked become Normal too. A change is one undo step (kServeAsMaskUndoStep) and the layer list,
// timeline and stage are redrawn. Whether anything changed.
inline constexpr int kServeAsMaskUndoStep = 211;
bool SetSelectedLayerServesAsMask(bool serve);

// What the colour transform section may offer the selection: nothing is selected, a selected element is
// a raw shape (which carries no colour transform), or every selected element can have one.
enum class ColorTransformAccess { NoSelection, RawShape, Allowed };
ColorTransformAccess GetColorTransformAccess();
