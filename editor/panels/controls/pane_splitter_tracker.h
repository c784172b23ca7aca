#pragma once

// Where a docked pane's splitter lands when a drag of it ends, with the collapse toggle of its docking side:
// a click on the toggle without a drag, or a drag to the far end, leaves the panel as a 10-pixel strip; the
// next click on the toggle gives back the width it had. The drag itself is the docking manager's.

struct SplitterRect {
    int left = 0, top = 0, right = 0, bottom = 0; // right and bottom exclusive
    bool operator==(const SplitterRect&) const = default;
};

enum class DockSide { Left = 0, Right = 1, Top = 2, Bottom = 3 };

// One side's collapse state: collapsed, and the place to go back to.
struct PaneCollapseState {
    bool collapsed = false;
    int saved = 0;
};

// The process-wide state of the left and right sides (shared by every splitter docked there); null for the
// other sides (a bottom splitter keeps its own; the top side has none).
PaneCollapseState* SideCollapseState(DockSide side);

struct PaneSplitterRelease {
    DockSide side = DockSide::Left;
    SplitterRect splitter;      // the splitter's window, screen coordinates
    SplitterRect toggle;        // its collapse toggle
    bool togglePressed = false; // the drag began on the toggle
    SplitterRect allowed;       // where the tracker may go
    int x = 0, y = 0;           // the final point, clamped into the allowed rectangle
};

// Sets the tracker's place along the moving axis for the release and updates the side's state (which may be
// null for the top side). The toggle-pressed flag is cleared afterwards by the caller.
void AcceptPaneSplitterTrack(const PaneSplitterRelease& release, PaneCollapseState* state, SplitterRect& tracker);
