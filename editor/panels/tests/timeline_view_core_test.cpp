/*
 * Drives a TimelineViewCore with pointer positions and scroll codes over the fixture's grid and
 * checks what it answers and what it writes back into the grid, the effects and the sounds. Spans
 * are found in a row first, then told apart into body and caps. A press arms drag flags and a
 * frame choice in the core, steps of the pointer act on them, and a release ends them and tells
 * whether anything moved. Many cases set those flags by hand to test one stage alone. Scrolling,
 * columns and tips are static calls that work from the grid and movie passed in.
 */
#include "editor/panels/timeline_view_core.h"

#include "model/tests/timeline_grid_fixture.h"

#include <string>

namespace {

// The fixture's frame pane: x 200 to 599 in 8-pixel cells, frames 1 to 50 in view; rows from y = 63.
class TimelineViewCoreTest : public TimelineGridTest {
protected:
    // The row found is dereferenced at once, so the layer must have a row in the current layout.
    // Five pixels below its top lies inside the row.
    int RowY(const CLayer* layer) { return grid().FindRow(layer->m_id)->m_top + 5; }
    // Frame 6 gives 200 + 40 + 3 = 243, three pixels into its cell. This holds only while the
    // first visible frame is 1; scrolled to 30, FrameX(12) lies over frame 41.
    int FrameX(int frame) { return 200 + (frame - 1) * 8 + 3; }
    EffectEntry& Effect(int k) { return Object()->m_effects[static_cast<size_t>(k)]; }

    // The pixel values expected below rest on these sixes: an effect's right edge moves in by 5,
    // and an end cap that begins at 200 is already left behind at 206.
    TimelineViewCore core{6, 6};
};

TEST_F(TimelineViewCoreTest, SpanZonesFollowWhichEndsAreInView) {
    // Set by hand because no press is made here; without it each zone would answer false.
    core.m_buttonDown = true;
    struct Case {
        const char* what;
        SpanAt span;
        int32_t x;
        // The last value is what the cap test writes out: true for the start cap, false for the
        // end cap and also when no cap is hit.
        bool body, cap, start;
    } cases[] = {
        // Both ends in view (the right edge already moved in by the end cap): start cap, body, end cap.
        {"both: start cap", {100, 200, kCapsBoth, true}, 103, false, true, true},
        {"both: body", {100, 200, kCapsBoth, true}, 150, true, false, false},
        {"both: end cap", {100, 200, kCapsBoth, true}, 202, false, true, false},
        {"both: past the end cap", {100, 200, kCapsBoth, true}, 206, false, false, false},
        // A span narrower than half its caps leaves only half the start cap to grab.
        {"narrow: start half", {100, 104, kCapsBoth, true}, 101, false, true, true},
        {"narrow: end cap", {100, 104, kCapsBoth, true}, 104, false, true, false},
        {"only the end in view: body from the left", {100, 200, kCapRight, true}, 100, true, false, false},
        {"only the end in view: its cap", {100, 200, kCapRight, true}, 200, false, true, false},
        {"only the start in view: its cap", {100, 200, kCapLeft, true}, 105, false, true, true},
        {"only the start in view: body to the edge", {100, 200, kCapLeft, true}, 200, true, false, false},
        {"through the view: all body, no caps", {100, 200, kCapsOutside, true}, 100, true, false, false},
        {"a sound: all body", {100, 200, kCapsBoth, false}, 100, true, false, false},
        {"a sound: no caps", {100, 200, kCapsBoth, false}, 202, false, false, false},
    };
    for (const Case& c : cases) {
        // Set afresh for each case, so that a true left by an earlier start cap cannot pass for
        // this case's answer.
        bool start = false;
        EXPECT_EQ(core.IsOnSpanBody(c.span, c.x), c.body) << c.what;
        EXPECT_EQ(core.IsOnSpanCap(c.span, c.x, start), c.cap) << c.what;
        EXPECT_EQ(start, c.start) << c.what;
    }
    core.m_buttonDown = false;
    bool start = false;
    // Both points are hits in the table above, so only the button can make these answers false.
    EXPECT_FALSE(core.IsOnSpanBody(cases[1].span, 150)) << "zones answer only with the button down";
    EXPECT_FALSE(core.IsOnSpanCap(cases[0].span, 103, start));
}

TEST_F(TimelineViewCoreTest, FindingTheSpanUnderThePointer) {
    SpanAt span;
    // The first effect, frames 3 to 10: pixels 216 to 279, the right edge moved in by the cap less one.
    ASSERT_TRUE(core.FindSpanAt(grid(), 0, RowY(effect0), span));
    // Frame 3 begins at 200 + 2 * 8 = 216, and frame 10 ends at 200 + 10 * 8 - 1 = 279.
    EXPECT_EQ(span.left, 216);
    EXPECT_EQ(span.right, 279 - 5);
    EXPECT_EQ(span.state, kCapsBoth);
    EXPECT_TRUE(span.effect);
    EXPECT_EQ(span.layer, effect0);
    ASSERT_TRUE(core.FindSpanAt(grid(), 0, RowY(sound5), span));
    EXPECT_FALSE(span.effect);
    // Pixel 319 is the last one of frame 15. An effect's edge there would have been moved in to
    // 314 to make room for its end cap.
    EXPECT_EQ(span.right, 200 + 15 * 8 - 1) << "a sound's edge stays";

    EXPECT_FALSE(core.FindSpanAt(grid(), 0, RowY(plain), span)) << "an element without effects";
    // The flag stays cleared for the rest of this test, so the check of a scrolled view uses
    // effect1, whose row is still editable.
    effect0->m_flags &= ~CLayer::kEditable;
    EXPECT_FALSE(core.FindSpanAt(grid(), 0, RowY(effect0), span)) << "a locked row";
    // Effect1 covers frames 5 to 20, so with frame 30 first no part of it is in view. The sound is
    // out of view too, which leaves the plain cursor.
    grid().m_firstVisibleFrame = 30;
    EXPECT_FALSE(core.FindSpanAt(grid(), 0, RowY(effect1), span)) << "a span left of the view";
    EXPECT_EQ(core.HoverCursor(grid(), 210, RowY(sound5)), kCursorNormal);
}

// A clamp shortens the step instead of refusing it. Moving frames 3 to 10 left by five goes only
// two, to 1 to 8, so the length is kept; a cap stops at the span's other end, leaving one frame at
// least.
TEST_F(TimelineViewCoreTest, DragsAreClampedAndTheirStepsCounted) {
    struct Case {
        const char* what;
        CLayer* layer;
        bool move, startCap;
        int frames;
        int32_t start, end; // the first effect after the drag
    } cases[] = {
        {"move left stops at frame 1", effect0, true, false, -5, 1, 8},
        {"move right", effect0, true, false, 5, 8, 15},
        {"start cap past the end stops at the end", effect0, false, true, 20, 10, 10},
        {"start cap left stops at frame 1", effect0, false, true, -20, 1, 10},
        {"end cap past the start stops at the start", effect0, false, false, -20, 3, 3},
        {"end cap right", effect0, false, false, 4, 3, 14},
        {"an object moves all its effects, the earliest to frame 1", owner, true, false, -10, 1, 8},
    };
    for (const Case& c : cases) {
        // Each case writes into the model, so both effects are put back first. The second matters
        // when the whole object moves: the first, starting at 3, is the earliest and limits the
        // shift to two frames for both.
        Effect(0).m_startFrame = 3, Effect(0).m_endFrame = 10;
        Effect(1).m_startFrame = 5, Effect(1).m_endFrame = 20;
        // The flags are armed directly, so the row's y does not have to hit a body or a cap. With
        // a cap drag, m_startEnd picks which end moves.
        core.m_moveDrag = c.move;
        core.m_endDrag = !c.move;
        core.m_startEnd = c.startCap;
        core.m_moved = false;
        // The step is measured from here. Twenty cells either way reach 240 and 560, both inside
        // the pane, so these cases never scroll.
        core.m_lastX = 400;
        // Starts true to show that the step itself writes false.
        bool scrolled = true;
        core.DragStep(grid(), *c.layer, 400 + c.frames * 8, RowY(c.layer), scrolled);
        EXPECT_FALSE(scrolled) << c.what;
        EXPECT_EQ(Effect(0).m_startFrame, c.start) << c.what;
        EXPECT_EQ(Effect(0).m_endFrame, c.end) << c.what;
        // The result is this case's own because m_moved was cleared before the step.
        EXPECT_TRUE(core.Release()) << c.what << ": a drag that moved is one undo step";
    }
    // Steps of less than a cell add up: 40 pixels in steps of 5 are five frames.
    Effect(0).m_startFrame = 3, Effect(0).m_endFrame = 10;
    core.m_moveDrag = true;
    core.m_lastX = 300;
    // No single step fills an 8-pixel cell, so the core must carry the remainder from one call to
    // the next; dropping it would leave the span at frame 3 however far the pointer went.
    for (int x = 305; x <= 340; x += 5) {
        bool scrolled = false;
        core.DragStep(grid(), *effect0, x, RowY(effect0), scrolled);
    }
    EXPECT_EQ(Effect(0).m_startFrame, 8);
    // The result is not needed but the call is: the next release is expected to return false,
    // which requires the mark of this movement to be gone.
    core.Release();

    // Less than a cell moves nothing, and its release records nothing.
    core.m_moveDrag = true;
    core.m_lastX = 300;
    bool scrolled = false;
    EXPECT_FALSE(core.DragStep(grid(), *effect0, 305, RowY(effect0), scrolled));
    EXPECT_FALSE(core.Release());
    EXPECT_FALSE(core.IsDragging());

    // Beside the pane the view scrolls a frame and the span follows; a sound stops at frame 1.
    core.m_moveDrag = true;
    // Pixel 150 lies left of the pane, so the view goes from frame 5 to 4 and the sound's start
    // goes with it.
    grid().m_firstVisibleFrame = 5;
    EXPECT_TRUE(core.DragStep(grid(), *sound5, 150, RowY(sound5), scrolled));
    EXPECT_TRUE(scrolled);
    EXPECT_EQ(grid().m_firstVisibleFrame, 4);
    EXPECT_EQ(sound5->GetFirstSoundFrame()->m_frameNumber, 4);
    // The scrolling step used a point outside the pane, so the base is set again. Ten cells left
    // of frame 4 would be frame -6, which the clamp turns into 1.
    core.m_lastX = 300;
    core.DragStep(grid(), *sound5, 300 - 10 * 8, RowY(sound5), scrolled);
    EXPECT_EQ(sound5->GetFirstSoundFrame()->m_frameNumber, 1);
    // The drag is still armed, as there was no release. Pixel 700 is right of the pane, so the
    // view steps from 4 back to 5.
    EXPECT_TRUE(core.DragStep(grid(), *sound5, 700, RowY(sound5), scrolled));
    EXPECT_EQ(grid().m_firstVisibleFrame, 5);
}

TEST_F(TimelineViewCoreTest, APressInsideAShownRowArmsTheDragItsPointGrabs) {
    struct Case {
        const char* what;
        // Pixel 217 lies in the start cap, which begins at 216, and 276 in the end cap, which
        // begins at the moved-in edge 274.
        int x;
        CLayer* layer;
        bool move, end, start;
        int cursor;
    } cases[] = {
        {"an effect's body", FrameX(6), effect0, true, false, false, kCursorMoving},
        {"an effect's start cap", 217, effect0, false, true, true, kCursorCap},
        {"an effect's end cap", 276, effect0, false, true, false, kCursorCap},
        {"empty cells", FrameX(40), effect0, false, false, false, kCursorNormal},
        {"a sound's body", FrameX(6), sound5, true, false, false, kCursorMoving},
    };
    for (const Case& c : cases) {
        bool capture = false;
        EXPECT_EQ(core.Press(grid(), c.x, RowY(c.layer), capture), c.layer) << c.what;
        // Empty cells capture the pointer too, although no drag is armed, because the frame choice
        // can then follow the pointer along the row.
        EXPECT_TRUE(capture) << c.what;
        EXPECT_EQ(core.m_moveDrag, c.move) << c.what;
        EXPECT_EQ(core.m_endDrag, c.end) << c.what;
        EXPECT_EQ(core.m_startEnd, c.start) << c.what;
        EXPECT_EQ(core.m_cursor, c.cursor) << c.what;
        // Clears the armed flags, so the next case sees only what its own press sets.
        core.Release();
    }
    // Starts true so that the ruler press has to write false. Its y of 30 is above the first row
    // at 63.
    bool capture = true;
    EXPECT_EQ(core.Press(grid(), FrameX(6), 30, capture), nullptr) << "the ruler";
    EXPECT_FALSE(capture);
    EXPECT_FALSE(core.m_buttonDown);
    effect0->m_flags &= ~CLayer::kShown;
    // The layer is still returned for a hidden row, so a caller must look at capture, not at the
    // result, to know whether a drag may follow.
    EXPECT_EQ(core.Press(grid(), FrameX(6), RowY(effect0), capture), effect0);
    EXPECT_FALSE(capture) << "a hidden row is not dragged";
    EXPECT_FALSE(core.IsDragging());
}

TEST_F(TimelineViewCoreTest, APressChoosesItsFrameAndADragAlongTheRowReachesOthers) {
    // The frame of a column counts from the first visible frame; a point beside the pane takes its edge.
    const struct {
        // Pixels 207 and 208 are the two sides of a cell's edge. FrameX(12) is 291, eleven whole
        // cells in, hence 30 + 11 = 41; 900 is held to the last of the 50 columns.
        int32_t x, firstVisible, frame;
    } columns[] = {{200, 1, 1},          {207, 1, 1},   {208, 1, 2}, {FrameX(12), 1, 12},
                   {FrameX(12), 30, 41}, {150, 30, 30}, {900, 1, 50}};
    for (const auto& k : columns) {
        grid().m_firstVisibleFrame = k.firstVisible;
        EXPECT_EQ(TimelineViewCore::FrameAt(grid(), k.x), k.frame) << k.x << " from " << k.firstVisible;
    }
    // FrameX counts from frame 1, so the presses below need the view put back.
    grid().m_firstVisibleFrame = 1;

    bool capture = false;
    // Frame 40 is past the effect's end at 10, so the press arms no span drag and the choice is
    // free to extend.
    core.Press(grid(), FrameX(40), RowY(effect0), capture);
    EXPECT_EQ(core.m_choice.layerId, effect0->m_id);
    EXPECT_EQ(core.m_choice.anchor, 40);
    // The result tells whether the reached frame changed, which spares a caller work while the
    // pointer stays in one cell.
    EXPECT_TRUE(core.ReachFrame(grid(), FrameX(44)));
    EXPECT_FALSE(core.ReachFrame(grid(), FrameX(44) + 2)) << "the same frame again";
    // The choice may run backwards: reached falls below the anchor, which stays put, so the two
    // are not an ordered range.
    EXPECT_TRUE(core.ReachFrame(grid(), FrameX(37)));
    EXPECT_EQ(core.m_choice.anchor, 40);
    EXPECT_EQ(core.m_choice.reached, 37);
    core.Release();
    EXPECT_FALSE(core.ReachFrame(grid(), FrameX(30))) << "released";
    EXPECT_EQ(core.m_choice.reached, 37) << "the choice outlives the release";

    // A press on a span's body chooses its frame but reaches no other while it drags the span.
    core.Press(grid(), FrameX(6), RowY(effect0), capture);
    EXPECT_EQ(core.m_choice.anchor, 6);
    EXPECT_FALSE(core.ReachFrame(grid(), FrameX(9)));
    core.Release();
    // The ruler and a locked row choose nothing.
    core.Press(grid(), FrameX(6), 30, capture);
    // A layer id of 0 means no choice. The press on the ruler has replaced the earlier choice of
    // frame 6.
    EXPECT_EQ(core.m_choice.layerId, 0);
    effect0->m_flags &= ~CLayer::kEditable;
    core.Press(grid(), FrameX(40), RowY(effect0), capture);
    EXPECT_EQ(core.m_choice.layerId, 0);
}

// The last first frame is 600 - 50 + 1 = 551 and the last thumb position 600 - 20 + 1 = 581, so
// the thumb maps one onto the other. Only a step right may pass 551: frame 552 would show up to
// 601, and the range grows by 600.
TEST_F(TimelineViewCoreTest, HorizontalScrollCodes) {
    // 50 columns over a range of 600 frames; the bar runs 1 to 600 with a page of 20.
    struct Case {
        const char* what;
        int code;
        int32_t first;
        int thumb;
        bool handled;
        int32_t after;
        int32_t range;
    } cases[] = {
        {"line left at frame 1", kScrollLineUp, 1, 0, false, 1, 600},
        {"line left", kScrollLineUp, 5, 0, true, 4, 600},
        {"line right", kScrollLineDown, 1, 0, true, 2, 600},
        {"line right past the range grows it", kScrollLineDown, 551, 0, true, 552, 1200},
        {"page left stops at 1", kScrollPageUp, 10, 0, true, 1, 600},
        {"page left at 1", kScrollPageUp, 1, 0, false, 1, 600},
        {"page right stops at the last page", kScrollPageDown, 540, 0, true, 551, 600},
        {"thumb to the start", kScrollThumbTrack, 300, 1, true, 1, 600},
        {"thumb to the end", kScrollThumbPosition, 1, 581, true, 551, 600},
        {"other codes keep the frame", kScrollEnd, 7, 0, true, 7, 600},
    };
    for (const Case& c : cases) {
        // Reset for each case, since the case that steps past the end leaves a range of 1200.
        grid().m_frameRange = 600;
        grid().m_firstVisibleFrame = c.first;
        ScrollBarValues bar = TimelineViewCore::HorizontalBar(grid());
        EXPECT_EQ(TimelineViewCore::ScrollFrames(grid(), c.code, c.thumb, bar), c.handled) << c.what;
        EXPECT_EQ(grid().m_firstVisibleFrame, c.after) << c.what;
        EXPECT_EQ(grid().m_frameRange, c.range) << c.what;
        if (c.code == kScrollThumbTrack || c.code == kScrollThumbPosition) {
            // A position worked out again from the frame can differ from the thumb: 581 gives
            // frame 551, which gives back 580. Keeping the thumb stops it from shifting under the
            // pointer.
            EXPECT_EQ(bar.pos, c.thumb) << c.what << ": the bar keeps the thumb";
        }
    }
    grid().m_frameRange = 600;
    grid().m_firstVisibleFrame = 551;
    const ScrollBarValues bar = TimelineViewCore::HorizontalBar(grid());
    EXPECT_EQ(bar.min, 1);
    EXPECT_EQ(bar.max, 600);
    EXPECT_EQ(bar.page, 20);
    // Integer division makes 581 * 550 / 551 equal 579, so the position is 580.
    EXPECT_EQ(bar.pos, 1 + 581 * 550 / 551);
}

TEST_F(TimelineViewCoreTest, AViewWiderThanTheRangeStaysAtFrameOne) {
    // Narrow cells over 4000 pixels: 667 columns, more than the 600 frames.
    grid().SetFramePaneRect(0, 0, 4000, 300);
    grid().m_cellWidth = 6;
    // The last first frame would be 600 - 667 + 1 = -66, so the lower limit of 1 has to win. Even
    // the code that otherwise keeps the frame brings frame 3 back to 1.
    for (int code : {kScrollPageDown, kScrollThumbTrack, kScrollThumbPosition, kScrollEnd, kScrollPageUp}) {
        grid().m_frameRange = 600;
        grid().m_firstVisibleFrame = 3;
        ScrollBarValues bar = TimelineViewCore::HorizontalBar(grid());
        EXPECT_EQ(bar.pos, 1) << code;
        TimelineViewCore::ScrollFrames(grid(), code, 300, bar);
        EXPECT_EQ(grid().m_firstVisibleFrame, 1) << code;
        // The two thumb codes are left out because they keep the given thumb, here 300, in the
        // bar.
        if (code != kScrollThumbTrack && code != kScrollThumbPosition) {
            EXPECT_EQ(bar.pos, bar.min) << code;
        }
    }
    // Stepping right grows the range until the view fits in it again.
    grid().m_frameRange = 600;
    grid().m_firstVisibleFrame = 1;
    ScrollBarValues bar = TimelineViewCore::HorizontalBar(grid());
    // Frame 2 first would need frames up to 668, so the range grows once, to 1200, which holds
    // them.
    TimelineViewCore::ScrollFrames(grid(), kScrollLineDown, 0, bar);
    EXPECT_EQ(grid().m_frameRange, 1200);
    EXPECT_EQ(grid().m_firstVisibleFrame, 2);
}

TEST_F(TimelineViewCoreTest, VerticalBarAndScrollCodes) {
    // A pane with room for one row: seven rows shown, e = 7.
    grid().SetFramePaneRect(200, 20, 400, 80);
    grid().SetLayerPaneRect(scene, 10, 20, 150);
    // The rows must be laid out again after both panes change, or the bar would be read from the
    // old layout.
    grid().LayoutRows();
    ScrollBarValues bar = TimelineViewCore::VerticalBar(grid());
    EXPECT_EQ(bar.min, 1);
    EXPECT_EQ(bar.max, 7);
    EXPECT_EQ(bar.page, 1);
    EXPECT_EQ(bar.pos, 1);
    struct Case {
        const char* what;
        int code;
        int32_t first;
        int thumb;
        bool handled;
        int32_t after;
    } cases[] = {
        {"line up at the top", kScrollLineUp, 1, 0, false, 1},
        {"line down", kScrollLineDown, 1, 0, true, 2},
        {"line down at the end", kScrollLineDown, 7, 0, false, 7},
        {"line up", kScrollLineUp, 4, 0, true, 3},
        {"thumb to the fourth counted row", kScrollThumbTrack, 1, 4, true, 4},
        {"thumb past the end", kScrollThumbPosition, 1, 50, true, 7},
    };
    for (const Case& c : cases) {
        // The bar is rebuilt for each case because a scroll call may change it as well as the
        // grid.
        grid().m_firstVisibleRow = c.first;
        bar = TimelineViewCore::VerticalBar(grid());
        EXPECT_EQ(TimelineViewCore::ScrollRowsBy(grid(), c.code, c.thumb, bar), c.handled) << c.what;
        EXPECT_EQ(grid().m_firstVisibleRow, c.after) << c.what;
    }
    grid().m_firstVisibleRow = 1;
    bar = TimelineViewCore::VerticalBar(grid());
    ASSERT_TRUE(TimelineViewCore::ScrollRowsBy(grid(), kScrollLineDown, 0, bar));
    // This comes to 1 + 7 * 1 / 7 = 2.
    EXPECT_EQ(bar.pos, 1 + (7 - 1 - 1 + 2) * 1 / 7) << "one counted row above the first visible";

    struct Wheel {
        // A wheel notch is 120 on Windows, and a negative rotation, toward the user, scrolls down.
        int rotation;
        bool pages;
        int code;
    } wheels[] = {
        {-120, false, kScrollLineDown},
        {120, false, kScrollLineUp},
        {-120, true, kScrollPageDown},
        {120, true, kScrollPageUp},
    };
    for (const Wheel& w : wheels)
        EXPECT_EQ(TimelineViewCore::WheelCode(w.rotation, w.pages), w.code) << w.rotation << " " << w.pages;
}

// The seconds agree with 12 frames a second: 5 / 12 gives 0.4, 16 / 12 gives 1.3 and 10 / 12 gives
// 0.8. The start time divides the frame number itself, not the number less one.
TEST_F(TimelineViewCoreTest, TipsTellStartAndLengthInFramesAndSeconds) {
    struct Case {
        const char* what;
        CLayer* layer;
        const char* tip;
    } cases[] = {
        {"an effect", effect1, "Fade\nStart: 5 (0.4s)\nDuration: 16 (1.3s)"},
        {"a sound of 10000 samples at 12000 Hz", sound5, "Loop 10000\nStart: 5 (0.4s)\nDuration: 10 (0.8s)"},
        {"an element row", owner, ""},
        {"a sound group", soundHead, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimelineViewCore::TipText(grid(), movie.get(), RowY(c.layer)), c.tip) << c.what;

    // A sound not decoded yet has no rate: no length line, and no division by it.
    sound5->GetSound(movie.get())->GetSound()->m_rate = 0;
    EXPECT_EQ(TimelineViewCore::TipText(grid(), movie.get(), RowY(sound5)), "Loop 10000\nStart: 5 (0.4s)");
    // Asked of the effect, since the sound's rate is already 0: an empty tip here can come only
    // from the missing frame rate.
    movie->m_frameRate = 0;
    EXPECT_EQ(TimelineViewCore::TipText(grid(), movie.get(), RowY(effect1)), "") << "no frame rate";
}

} // namespace
