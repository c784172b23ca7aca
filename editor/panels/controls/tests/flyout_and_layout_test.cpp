/*
 * Checks layout and hit-test arithmetic with plain numbers, so no window has to open. The flyout,
 * anchor and bar-limit cases compare one result per call. The pane splitter cases work in
 * sequence: a release record, a collapse state and a tracker rectangle go into
 * AcceptPaneSplitterTrack, which updates the state and the tracker in place. Later calls in such a
 * test depend on what the earlier ones left behind, so their order matters.
 */
#include "editor/panels/controls/pane_splitter_tracker.h"
#include "editor/panels/controls/resize_pane.h"
#include "editor/panels/controls/shape_flyout.h"
#include "editor/panels/controls/splitter_wnd_ex.h"

#include <gtest/gtest.h>

namespace {

TEST(ShapeFlyout, ShowAtKeepsTheFlyoutOnTheScreen) {
    struct Case {
        int x, y;
        int expectedX, expectedY;
    };
    const Case cases[] = {
        {100, 100, 100, 100}, {1000, 740, 1024 - 160, 768 - 92 - 32}, // bottom right: 32 pixels above the bottom
        {-1, 500, 0, 0},      {500, -1, 0, 0},
        {864, 644, 864, 644}, // exactly fits
        {865, 645, 864, 644},
    };
    for (const Case& c : cases) {
        // Position changes both coordinates in place, so copies go in and the case keeps its input
        // for the failure text. At 865 the right edge would be 865 + 160 = 1025, one past the
        // screen, so x falls back to 864. A negative value in either coordinate sends both to 0.
        int x = c.x, y = c.y;
        ShapeFlyout::Position(x, y, 160, 92, 1024, 768);
        EXPECT_EQ(x, c.expectedX) << c.x << "," << c.y;
        EXPECT_EQ(y, c.expectedY) << c.x << "," << c.y;
    }
}

TEST(ShapeFlyout, RowsAndKeys) {
    // Rows count from 1, and 0 means no row. They start at y 2, repeat every 22 pixels and are 20
    // high, so row 4 covers 68 to 87 and the miss at y 70 comes from x alone.
    EXPECT_EQ(ShapeFlyout::RowAt(10, 2, 160), 1);
    EXPECT_EQ(ShapeFlyout::RowAt(10, 21, 160), 1);
    EXPECT_EQ(ShapeFlyout::RowAt(10, 22, 160), 0); // between rows
    EXPECT_EQ(ShapeFlyout::RowAt(10, 24, 160), 2);
    EXPECT_EQ(ShapeFlyout::RowAt(156, 70, 160), 0); // right of the rows
    EXPECT_EQ(ShapeFlyout::RowAt(2, 85, 160), 4);
    EXPECT_EQ(ShapeFlyout::RowForKey('R', 0), 1);
    EXPECT_EQ(ShapeFlyout::RowForKey('D', 0), 2);
    EXPECT_EQ(ShapeFlyout::RowForKey('L', 0), 3); // Polygon
    EXPECT_EQ(ShapeFlyout::RowForKey('S', 0), 4);
    EXPECT_EQ(ShapeFlyout::RowForKey('L', wxMOD_CONTROL), 0);
    EXPECT_EQ(ShapeFlyout::RowForKey('X', 0), 0);
}

TEST(ResizePane, AnchorsFollowTheirEdges) {
    const wxRect control(10, 20, 30, 40);
    const wxSize from(200, 100), to(250, 130); // 50 wider, 30 taller
    struct Case {
        PaneAnchor topLeft, bottomRight;
        wxRect expected;
    };
    const Case cases[] = {
        {kAnchorTopLeft, kAnchorTopLeft, wxRect(10, 20, 30, 40)},
        {kAnchorTopRight, kAnchorTopRight, wxRect(60, 20, 30, 40)}, // keeps size and distance to the right
        {kAnchorTopLeft, kAnchorTopRight, wxRect(10, 20, 80, 40)},  // stretches across
        {kAnchorTopLeft, kAnchorBottomRight, wxRect(10, 20, 80, 70)},
        {kAnchorBottomLeft, kAnchorBottomLeft, wxRect(10, 50, 30, 40)},
    };
    // Each corner moves with the edge it is anchored to. With top left fixed and bottom right
    // following, the width becomes 30 + 50 = 80 and the height 40 + 30 = 70.
    for (const Case& c : cases)
        EXPECT_EQ(AnchoredRect(control, from, to, c.topLeft, c.bottomRight), c.expected);
    // Shrinking below a stretched control's size leaves it empty, never negative.
    EXPECT_EQ(AnchoredRect(control, from, wxSize(150, 100), kAnchorTopLeft, kAnchorTopRight).width, 0);
}

TEST(SplitterWndEx, TheBarStaysBetween108And600) {
    EXPECT_EQ(CSplitterWndEx::AllowedPosition(50, wxSPLIT_VERTICAL), 108);
    EXPECT_EQ(CSplitterWndEx::AllowedPosition(300, wxSPLIT_VERTICAL), 300);
    EXPECT_EQ(CSplitterWndEx::AllowedPosition(700, wxSPLIT_VERTICAL), 600);
    // Only a vertical split is limited; the same 700 passes unchanged for a horizontal one.
    EXPECT_EQ(CSplitterWndEx::AllowedPosition(700, wxSPLIT_HORIZONTAL), 700);
}

class PaneSplitterTracker : public ::testing::Test {
protected:
    // A left-docked panel: the allowed area from 0 to 800, the splitter at 190 to 200, its toggle at y 50-70.
    PaneSplitterRelease Release(int x, int y, bool onToggle, const SplitterRect& splitter) {
        PaneSplitterRelease r;
        r.side = DockSide::Left;
        r.splitter = splitter;
        // The toggle takes its sides from the splitter, so it travels with a collapsed bar and a
        // second click can still hit it.
        r.toggle = {splitter.left, 50, splitter.right, 70};
        r.togglePressed = onToggle;
        r.allowed = {0, 0, 800, 600};
        r.x = x;
        r.y = y;
        return r;
    }
    PaneCollapseState state;
};

TEST_F(PaneSplitterTracker, TwoClicksOnTheToggleRestoreTheSplitter) {
    const SplitterRect start{190, 0, 200, 600};
    SplitterRect tracker = start;
    AcceptPaneSplitterTrack(Release(195, 60, true, start), &state, tracker);
    EXPECT_EQ(tracker, (SplitterRect{1, 0, 11, 600}));
    EXPECT_TRUE(state.collapsed);
    // The tracker is overwritten by the next call, so a copy describes where the bar stands when
    // the second press begins.
    const SplitterRect collapsed = tracker;
    AcceptPaneSplitterTrack(Release(6, 60, true, collapsed), &state, tracker);
    EXPECT_EQ(tracker, start);
    EXPECT_FALSE(state.collapsed);
}

TEST_F(PaneSplitterTracker, AFarDragLeavesAStripNotMarkedCollapsed) {
    const SplitterRect start{190, 0, 200, 600};
    SplitterRect tracker{0, 0, 10, 600}; // the loop clamped the band to the left edge
    AcceptPaneSplitterTrack(Release(0, 300, false, start), &state, tracker);
    // The strip starts one pixel inside the allowed area and keeps the bar's width of 10, the same
    // place a toggle click gives; only the collapsed flag tells the two apart.
    EXPECT_EQ(tracker, (SplitterRect{1, 0, 11, 600}));
    EXPECT_FALSE(state.collapsed);
    // A release on the toggle's height without the press there is an ordinary drag.
    tracker = {300, 0, 310, 600};
    AcceptPaneSplitterTrack(Release(300, 60, false, start), &state, tracker);
    EXPECT_EQ(tracker, (SplitterRect{300, 0, 310, 600}));
    // An ordinary drag records its position as the one to restore.
    EXPECT_EQ(state.saved, 300);
}

TEST(PaneSplitterSides, RightAndBottomMirrorTheLeftAndTopHasNone) {
    PaneCollapseState right;
    PaneSplitterRelease r;
    r.side = DockSide::Right;
    r.splitter = {600, 0, 610, 600};
    r.toggle = {600, 50, 610, 70};
    r.togglePressed = true;
    r.allowed = {0, 0, 800, 600};
    r.x = 605;
    r.y = 60;
    SplitterRect tracker = r.splitter;
    AcceptPaneSplitterTrack(r, &right, tracker);
    // The mirror of the left side: 800 - 1 = 799, with the 10 pixel width reaching past the
    // allowed edge.
    EXPECT_EQ(tracker, (SplitterRect{799, 0, 809, 600}));
    EXPECT_EQ(right.saved, 600);
    r.splitter = tracker;
    AcceptPaneSplitterTrack(r, &right, tracker);
    EXPECT_EQ(tracker, (SplitterRect{600, 0, 610, 600}));

    PaneCollapseState bottom;
    PaneSplitterRelease b;
    b.side = DockSide::Bottom;
    b.splitter = {0, 400, 800, 410};
    b.toggle = {380, 400, 420, 410};
    b.allowed = {0, 0, 800, 600};
    b.x = 100; // not on the toggle
    b.y = 700;
    tracker = b.splitter;
    AcceptPaneSplitterTrack(b, &bottom, tracker);
    // The tracker still held the starting bar, so the move to 599 comes from the release at y 700,
    // beyond the bottom of 600.
    EXPECT_EQ(tracker, (SplitterRect{0, 599, 800, 609}));
    EXPECT_FALSE(bottom.collapsed);

    EXPECT_NE(SideCollapseState(DockSide::Left), nullptr);
    EXPECT_NE(SideCollapseState(DockSide::Left), SideCollapseState(DockSide::Right));
    EXPECT_EQ(SideCollapseState(DockSide::Top), nullptr);
    PaneSplitterRelease top = b;
    top.side = DockSide::Top;
    // Arbitrary numbers show that a side without a state leaves the tracker untouched.
    tracker = {1, 2, 3, 4};
    AcceptPaneSplitterTrack(top, SideCollapseState(DockSide::Top), tracker);
    EXPECT_EQ(tracker, (SplitterRect{1, 2, 3, 4}));
}

} // namespace
