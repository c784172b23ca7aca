// The stage's logic without a window: the paint gate and render flags, the default view, zooming about a
// point, the zoom box's steps, the scroll codes with their every-second repaint, keeping a box in view and
// the edit-operation bracket.
#include "editor/stage/operations/current_objects.h"
#include "editor/stage/view/tests/stage_view_fixture.h"
#include "editor/stage/view/zoom_steps.h"

#include <cmath>
#include <vector>

namespace {

using Step = StageViewState::PaintStep;

TEST_F(StageViewTest, TheFirstPaintFitsTheViewAndDrawsNothingThenRendersAndLaterOnlyPresents) {
    StageViewState state(window);
    StageRenderer renderer;
    ASSERT_FALSE(scene->m_viewSet);
    EXPECT_EQ(state.BeginPaint(), Step::Fitted);
    EXPECT_TRUE(scene->m_viewSet);
    EXPECT_EQ(window.restores, 1); // the tool re-selection repaints, outside the paint
    EXPECT_EQ(window.optionReads, 1);
    EXPECT_TRUE(renderer.BackBuffer().IsEmpty());

    // The repaint that the tool re-selection asks for renders.
    state.RequestRender();
    EXPECT_EQ(state.BeginPaint(), Step::Render);
    state.Render(renderer);
    EXPECT_EQ(renderer.BackBuffer().Width(), 800);
    EXPECT_FALSE(state.DisplayStale());
    EXPECT_EQ(state.RepaintMode(), 0);

    // The thumbnails follow each render with the operation around it.
    std::vector<int> thumbnailOperations;
    state.SetThumbnailUpdater([&](int operation) {
        thumbnailOperations.push_back(operation);
        return false;
    });
    state.BeginEditOperation(5);
    state.RequestRender();
    state.SetDisplayStale();
    ASSERT_EQ(state.BeginPaint(), Step::Render);
    state.Render(renderer);
    state.EndEditOperation();
    EXPECT_EQ(thumbnailOperations, std::vector<int>{5});

    // RedrawStage(false): a render requested without a rebuild only presents; with a rebuild it renders.
    state.RequestRender();
    EXPECT_EQ(state.BeginPaint(), Step::Present);
    EXPECT_TRUE(state.RenderPending());
    state.SetDisplayStale();
    EXPECT_EQ(state.BeginPaint(), Step::Render);
    // Without a request nothing is rendered, whatever the flags.
    state.SetDisplayStale();
    EXPECT_EQ(state.BeginPaint(), Step::Present);
    EXPECT_EQ(window.optionReads, 1); // read at the first render only
}

TEST_F(StageViewTest, ATimelineWithoutAViewIsFittedAgainAfterTheViewWasFittedForAnother) {
    StageViewState state(window);
    state.BeginPaint();
    MakeCurrent(symbol);
    symbol->m_viewSet = false;
    state.RequestRender();
    EXPECT_EQ(state.BeginPaint(), Step::Fitted);
    EXPECT_TRUE(symbol->m_viewSet);
}

TEST_F(StageViewTest, AFitAskedForATimelineThatKeptItsViewRendersInThatPaint) {
    StageViewState state(window);
    StageRenderer renderer;
    state.BeginPaint();
    state.RequestRender();
    state.SetDisplayStale();
    ASSERT_EQ(state.BeginPaint(), Step::Render);
    state.Render(renderer);
    // As after a history step: the stage is told to fit again, and no tool re-selection follows.
    const int restores = window.restores;
    state.ClearViewFitted();
    state.RequestRender();
    state.SetDisplayStale();
    EXPECT_EQ(state.BeginPaint(), Step::Render);
    EXPECT_EQ(window.restores, restores);
}

TEST_F(StageViewTest, FitViewCentresThePasteboardAndTheStageOrTheRegistrationPoint) {
    struct Case {
        bool symbol;
        double originX, originY;
    } cases[] = {{false, 1725, 1800}, {true, 2000, 2000}};
    for (const Case& c : cases) {
        CTimeline* timeline = c.symbol ? symbol : scene;
        MakeCurrent(timeline);
        timeline->m_viewSet = false;
        StageViewState state(window);
        EXPECT_TRUE(state.FitView(c.symbol));
        const ViewTransform v = timeline->GetViewTransform();
        EXPECT_DOUBLE_EQ(v.scrollX, 1600);
        EXPECT_DOUBLE_EQ(v.scrollY, 1700);
        EXPECT_DOUBLE_EQ(v.originX, c.originX);
        EXPECT_DOUBLE_EQ(v.originY, c.originY);
        EXPECT_DOUBLE_EQ(v.zoom, 1.0);
        EXPECT_EQ(v.border, 22);
        // A timeline with a view keeps it.
        SetStageView(10, 20, 30, 40, 2.0, 22);
        EXPECT_TRUE(state.FitView(c.symbol));
        EXPECT_DOUBLE_EQ(timeline->GetViewTransform().scrollX, 30);
    }
    GetEditorState().SetMovie(nullptr);
    StageViewState state(window);
    EXPECT_FALSE(state.FitView(false));
}

TEST_F(StageViewTest, ZoomAtKeepsThePointUnderThePointerAndCentresASmallPasteboard) {
    StageViewState state(window);
    SetStageView(1725, 1800, 1600, 1700, 1.0, 22);
    const int32_t px = 300, py = 200;
    const double mx = scene->GetViewTransform().ToModelX(px), my = scene->GetViewTransform().ToModelY(py);
    ASSERT_TRUE(state.ZoomAt(px, py, 2.5));
    ViewTransform v = scene->GetViewTransform();
    EXPECT_NEAR(v.ToViewX(mx), px, 1e-9);
    EXPECT_NEAR(v.ToViewY(my), py, 1e-9);
    EXPECT_DOUBLE_EQ(v.zoom, 2.5);
    EXPECT_DOUBLE_EQ(v.originX, 1725);
    EXPECT_EQ(state.RepaintMode(), 3);
    EXPECT_TRUE(state.DisplayStale());

    // At 10 % the 400-pixel pasteboard is narrower than the 756 pixels between the rulers: centred.
    ASSERT_TRUE(state.ZoomAt(px, py, 0.1));
    v = scene->GetViewTransform();
    EXPECT_DOUBLE_EQ(v.scrollX, (400 - 756) / 0.2);
    EXPECT_DOUBLE_EQ(v.scrollY, (400 - 556) / 0.2);
    EXPECT_DOUBLE_EQ(v.originX, 1725);
    EXPECT_DOUBLE_EQ(v.originY, 1800);
    EXPECT_NEAR(v.ToViewX(2000), 400, 1e-9); // the pasteboard's centre at the client centre
}

TEST_F(StageViewTest, SetZoomPercentZoomsAboutTheClientCentreAndRepaintsAtOnce) {
    StageViewState state(window);
    SetStageView(1725, 1800, 1600, 1700, 1.0, 22);
    scene->m_stagePainted = true;
    const double mx = scene->GetViewTransform().ToModelX(400);
    EXPECT_EQ(state.SetZoomPercent(150), 150);
    EXPECT_NEAR(scene->GetViewTransform().ToViewX(mx), 400, 1e-9);
    EXPECT_EQ(window.repaints, 1);
    EXPECT_FALSE(scene->m_stagePainted);
    EXPECT_TRUE(state.RenderPending());
    EXPECT_EQ(state.EditOperation(), kEditNone);
    EXPECT_EQ(state.SetZoomPercent(-1), 150);
    EXPECT_EQ(window.repaints, 1);
    // Inside another operation the zoom neither takes nor ends it.
    state.BeginEditOperation(5);
    state.SetZoomPercent(200);
    EXPECT_EQ(state.EditOperation(), 5);
}

TEST(ZoomBoxSteps, ButtonsPagesAndThumbFollowTheStepTable) {
    struct Case {
        int zoom, out, in, pageDown, pageUp;
    } cases[] = {
        {100, 90, 150, 70, 250},  {150, 100, 200, 80, 300}, {125, 100, 150, 70, 250}, {15, -1, -1, -1, -1},
        {5, 10, 20, 10, 40},      {10, -1, 20, 10, 40},     {1000, 800, -1, 500, 1000}, {1200, 1000, -1, 500, 1000},
        {20, 10, 30, 10, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        EXPECT_EQ(ZoomBox::ZoomOut(c.zoom), c.out);
        EXPECT_EQ(ZoomBox::ZoomIn(c.zoom), c.in);
        EXPECT_EQ(ZoomBox::PageDown(c.zoom), c.pageDown);
        EXPECT_EQ(ZoomBox::PageUp(c.zoom), c.pageUp);
    }
    EXPECT_EQ(ZoomBox::Thumb(10), 100);
    EXPECT_EQ(ZoomBox::Thumb(1), 10);
    EXPECT_EQ(ZoomBox::Thumb(19), 1000);
    EXPECT_EQ(ZoomBox::Thumb(0), -1);
    EXPECT_EQ(ZoomBox::SliderPosition(150, 4), 11);
    EXPECT_EQ(ZoomBox::SliderPosition(7, 4), 1);
    EXPECT_EQ(ZoomBox::SliderPosition(2000, 4), 19);
    EXPECT_EQ(ZoomBox::SliderPosition(125, 4), 4);
}

TEST_F(StageViewTest, ScrollCodesMoveByLinesPagesAndThumbAndRepaintOnEverySecondMessage) {
    StageViewState state(window);
    state.SetScrollBarsCreated(true);
    SetStageView(1725, 1800, 1000, 1000, 2.0, 22);
    state.UpdateScrollBars();
    // 2 × 4000 - 756 and 2 × 4000 - 556; a quarter of the client as page; the position at zoom × scroll.
    EXPECT_EQ(window.bars[0].maximum, 7244);
    EXPECT_EQ(window.bars[1].maximum, 7444);
    EXPECT_EQ(window.bars[0].page, 200);
    EXPECT_EQ(window.bars[0].position, 2000);

    struct Case {
        int code;
        int32_t thumb;
        double scrollX; // after the message, from 1000
        int32_t position;
    } cases[] = {
        {kScrollLineDown, 0, 1012, 2024}, {kScrollLineUp, 0, 988, 1976},   {kScrollPageDown, 0, 1050, 2100},
        {kScrollPageUp, 0, 950, 1900},    {kScrollThumbTrack, 3622, (4000 - 378) * 3622.0 / 7244, 3622},
        {kScrollThumbPosition, 9000, 4000 - 378, 7244}, {kScrollEnd, 0, 1000, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        SetStageView(1725, 1800, 1000, 1000, 2.0, 22);
        state.UpdateScrollBars();
        state.OnScroll(0, c.code, c.thumb);
        EXPECT_DOUBLE_EQ(scene->GetViewTransform().scrollX, c.scrollX);
        EXPECT_DOUBLE_EQ(scene->GetViewTransform().scrollY, 1000);
        EXPECT_EQ(window.bars[0].position, c.position);
        EXPECT_EQ(state.RepaintMode(), 3);
        EXPECT_EQ(state.EditOperation(), kEditNone);
    }
    // Seven messages on the horizontal axis: a repaint after the 2nd, 4th and 6th.
    EXPECT_EQ(window.repaints, 3);
    state.OnScroll(1, kScrollLineDown, 0);
    EXPECT_EQ(window.repaints, 3);
    state.OnScroll(1, kScrollLineDown, 0);
    EXPECT_EQ(window.repaints, 4);

    // Line and page steps are 25 and 100 pixels whatever the zoom; the scroll stops at 0.
    SetStageView(1725, 1800, 5, 0, 0.5, 22);
    state.UpdateScrollBars();
    state.OnScroll(0, kScrollLineUp, 0);
    EXPECT_DOUBLE_EQ(scene->GetViewTransform().scrollX, 0);
    state.OnScroll(0, kScrollPageDown, 0);
    EXPECT_DOUBLE_EQ(scene->GetViewTransform().scrollX, 200);
}

TEST_F(StageViewTest, AScrollMessageLeftUnpaintedRendersAtTheNextPaint) {
    StageViewState::ResetScrollCounters();
    StageViewState state(window);
    state.SetScrollBarsCreated(true);
    SetStageView(1725, 1800, 1000, 1000, 2.0, 22);
    state.UpdateScrollBars();
    while (state.BeginPaint() != StageViewState::PaintStep::Present) {
    }
    // One message: no repaint at once, and the next paint renders the scrolled view.
    state.OnScroll(0, kScrollPageDown, 0);
    EXPECT_EQ(window.repaints, 0);
    EXPECT_EQ(state.BeginPaint(), StageViewState::PaintStep::Render);
}

TEST_F(StageViewTest, ABarWithoutRangeScrollsNothing) {
    StageViewState state(window);
    state.SetScrollBarsCreated(true);
    SetStageView(1725, 1800, -100, -100, 0.1, 22);
    state.UpdateScrollBars();
    EXPECT_EQ(window.bars[0].maximum, 0);
    EXPECT_EQ(window.bars[0].page, 1);
    EXPECT_EQ(window.bars[0].position, 1);
    state.OnScroll(0, kScrollLineDown, 0);
    state.OnScroll(0, kScrollLineDown, 0);
    EXPECT_DOUBLE_EQ(scene->GetViewTransform().scrollX, -100);
    EXPECT_EQ(window.repaints, 0);
    EXPECT_EQ(state.RepaintMode(), 0);
}

TEST_F(StageViewTest, ScrollIntoViewMovesByTheOverhangAndLeavesAVisibleBoxAlone) {
    struct Case {
        int32_t a, b, c, d;
        double dx, dy;
    } cases[] = {
        {100, 100, 200, 200, 0, 0},   // inside
        {10, 100, 200, 200, -20, 0},  // left of it: by the overhang
        {700, 100, 900, 200, 50, 0},  // right edge past it: by that overhang
        {820, 100, 900, 200, 385, 0}, // starting past the right edge: by the distance from the left edge
        {100, 30, 200, 600, 0, -10},  // above it
        {100, 300, 200, 600, 0, 25},  // bottom past it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a * 1000 + c.b);
        StageViewState state(window);
        SetStageView(1725, 1800, 1000, 1000, 2.0, 22);
        window.repaints = 0;
        const bool scrolled = state.ScrollIntoView(c.a, c.b, c.c, c.d, 50, 50, 800, 550);
        EXPECT_EQ(scrolled, c.dx != 0 || c.dy != 0);
        EXPECT_DOUBLE_EQ(scene->GetViewTransform().scrollX, 1000 + c.dx);
        EXPECT_DOUBLE_EQ(scene->GetViewTransform().scrollY, 1000 + c.dy);
        EXPECT_EQ(window.repaints, scrolled ? 1 : 0);
        EXPECT_TRUE(window.caret); // stopped and started again around the scroll
    }
}

TEST_F(StageViewTest, AnEditOperationIsTakenOnlyFromNoneOrZoom) {
    StageViewState state(window);
    state.BeginEditOperation(kEditZoom);
    state.BeginEditOperation(kEditScroll);
    EXPECT_EQ(state.EditOperation(), kEditScroll);
    state.BeginEditOperation(5);
    EXPECT_EQ(state.EditOperation(), kEditScroll);
    state.EndEditOperation();
    EXPECT_EQ(state.EditOperation(), kEditNone);
}

TEST_F(StageViewTest, RulerMarkersAreSetOnlyInsideTheDrawingArea) {
    StageViewState state(window);
    EXPECT_TRUE(state.SetRulerMarkers(100, 100));
    EXPECT_FALSE(state.SetRulerMarkers(10, 100));  // in the ruler
    EXPECT_FALSE(state.SetRulerMarkers(790, 100)); // in the scroll bar
    EXPECT_EQ(state.RulerMarkX(), 100);
    state.SetRulerSize(0);
    EXPECT_FALSE(state.SetRulerMarkers(200, 200));
}

TEST_F(StageViewTest, ARenderTakesTheRulerWidthOfTheTimelineItShows) {
    StageViewState state(window);
    StageRenderer renderer;
    SetStageView(1725, 1800, 1600, 1700, 1.0, 0); // a scene saved with its rulers hidden
    // The view is kept, and no tool re-selection repaints: the first paint renders.
    ASSERT_EQ(state.BeginPaint(), Step::Render);
    state.Render(renderer);
    EXPECT_EQ(state.RulerSize(), 0);
    EXPECT_EQ(window.layouts, 1);
    // No ruler band: the pasteboard reaches the window's corner.
    EXPECT_EQ(renderer.BackBuffer().Pixel(5, 5), kPasteboardPixel);
}

} // namespace
