#pragma once

#include <array>

// The Layout pane's fifteen buttons without a window: each runs one operation on the current selection,
// marks the current timeline's outlines stale, repaints and records its undo step.

struct LayoutButton {
    int id;
    int tooltipId; // the panels' string table
    int undoStep;
};

inline constexpr int kFirstLayoutButton = 1002;
inline constexpr int kLastLayoutButton = 1016;

// The buttons 1002 to 1016 in order (icon i of the pane's strip is button 1002 + i).
const std::array<LayoutButton, 15>& LayoutButtons();
// The row of that button, or null.
const LayoutButton* FindLayoutButton(int buttonId);

// Runs the button's operation with the refresh and the undo step; the step's result, 0 for an id that names
// no button. The restacking buttons move whole layers, so they redraw the layer list and the timeline as
// well as the stage, as the stage's own arrange commands do.
int RunLayoutButton(int buttonId);

// The operations the document frame's commands share with the pane; the undo step's result.
int AlignSelectionTop();
int AlignSelectionBottom();
int MakeSelectionSameHeight();
int SpaceSelectionHorizontally();
int SpaceSelectionVertically();
