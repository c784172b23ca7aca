/*
 * Works out where a splitter bar rests once the mouse is released, and whether its side counts as
 * collapsed. A release on the toggle switches between a strip at the outer edge and the saved
 * place; other releases save a new place or pin the bar to that edge. The saved place links one
 * release to the next, so the same state record must be passed each time. The records for left and
 * right live as long as the process.
 */
#include "editor/panels/controls/pane_splitter_tracker.h"

namespace {

constexpr int kStrip = 10;

PaneCollapseState g_left;
PaneCollapseState g_right;

void SetAcross(SplitterRect& tracker, int from, int to) {
    tracker.left = from;
    tracker.right = to;
}

void SetAlong(SplitterRect& tracker, int from, int to) {
    tracker.top = from;
    tracker.bottom = to;
}

} // namespace

PaneCollapseState* SideCollapseState(DockSide side) {
    switch (side) {
    case DockSide::Left:
        return &g_left;
    case DockSide::Right:
        return &g_right;
    default:
        return nullptr;
    }
}

void AcceptPaneSplitterTrack(const PaneSplitterRelease& r, PaneCollapseState* state, SplitterRect& tracker) {
    // With no state or on the top side, the tracker stays exactly as the caller passed it.
    if (!state || r.side == DockSide::Top)
        return;
    const SplitterRect& a = r.allowed;
    switch (r.side) {
    case DockSide::Left:
        if (r.togglePressed && r.y >= r.toggle.top && r.y < r.toggle.bottom) {
            // With allowed.left 0 and a splitter at 200 to 210, the first click moves the tracker
            // to 1 to 11 and saves 210; the next click restores 200 to 210.
            if (state->collapsed) {
                SetAcross(tracker, state->saved - kStrip, state->saved);
                state->collapsed = false;
            } else {
                SetAcross(tracker, a.left + 1, a.left + 1 + kStrip);
                state->collapsed = true;
                state->saved = r.splitter.right;
            }
        } else if (r.x > r.splitter.right) {
            // Only the state changes here; the tracker keeps the place it came in with.
            state->saved = r.x;
            state->collapsed = false;
        } else if (r.x <= a.left) {
            SetAcross(tracker, a.left + 1, a.left + 1 + kStrip);
        }
        break;
    case DockSide::Right:
        if (r.togglePressed && r.y >= r.toggle.top && r.y < r.toggle.bottom) {
            if (state->collapsed) {
                // On this side the saved value is the bar's left edge, so the strip is rebuilt to
                // the right of it.
                SetAcross(tracker, state->saved, state->saved + kStrip);
                state->collapsed = false;
            } else {
                SetAcross(tracker, a.right - 1, a.right - 1 + kStrip);
                state->collapsed = true;
                state->saved = r.splitter.left;
            }
        } else if (r.x < r.splitter.left) {
            state->saved = r.x;
            state->collapsed = false;
        } else if (r.x >= a.right) {
            SetAcross(tracker, a.right - 1, a.right - 1 + kStrip);
        }
        break;
    case DockSide::Bottom:
        // This bar moves vertically, so x is tested against the toggle, and the tracker's top and
        // bottom are set.
        if (r.togglePressed && r.x >= r.toggle.left && r.x < r.toggle.right) {
            if (state->collapsed) {
                SetAlong(tracker, state->saved, state->saved + kStrip);
                state->collapsed = false;
            } else {
                SetAlong(tracker, a.bottom - 1, a.bottom - 1 + kStrip);
                state->collapsed = true;
                state->saved = r.splitter.top;
            }
        } else if (r.y < r.splitter.top) {
            state->saved = r.y;
            state->collapsed = false;
        } else if (r.y >= a.bottom) {
            SetAlong(tracker, a.bottom - 1, a.bottom - 1 + kStrip);
        }
        break;
    case DockSide::Top:
        break;
    }
}
