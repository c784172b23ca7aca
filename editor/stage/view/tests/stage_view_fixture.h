/*
 * Runs the stage's view logic against a recorded window and a small current movie. A test builds a
 * StageViewState on the window, drives it and reads back the counters, caret flag and bar values.
 * The movie is reached through the global editor state, so TearDown clears that before the
 * fixture's movie is destroyed.
 */
#pragma once

#include "editor/stage/view/stage_view_state.h"
#include "model/editor_state.h"
#include "model/movie_model.h"
#include "model/timeline.h"

#include <gtest/gtest.h>

#include <memory>

// A stage window without a window: a client size, and what the logic asked of it.
class FakeStageWindow : public IStageWindow {
public:
    int32_t ClientWidth() const override { return width; }
    int32_t ClientHeight() const override { return height; }
    // Only counts; a test calls BeginPaint itself to see what the repaint would do.
    void RepaintNow() override { ++repaints; }
    void RestoreToolLater() override { ++restores; }
    void ApplyDesignOptions() override { ++optionReads; }
    // The axis indexes bars: 0 is horizontal, 1 vertical.
    void SetScrollBar(int axis, int32_t minimum, int32_t maximum, int32_t page, int32_t position) override {
        bars[axis] = {minimum, maximum, page, position};
    }
    // Range and page stay as the last SetScrollBar left them.
    void SetScrollPosition(int axis, int32_t position) override { bars[axis].position = position; }
    void RulerSizeChanged() override { ++layouts; }
    void StopCaret() override { caret = false; }
    void StartCaret() override { caret = true; }

    int32_t width = 800, height = 600;
    int repaints = 0, restores = 0, optionReads = 0, layouts = 0;
    bool caret = true;
    StageViewState::BarValues bars[2];
};

// A current movie (stage 550 × 400) with one scene and a symbol; the editor state is cleared afterwards.
class StageViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetEditorState().Clear();
        movie = std::make_unique<CMovieModel>();
        movie->m_stageWidth = 550;
        movie->m_stageHeight = 400;
        GetEditorState().SetMovie(movie.get());
        scene = movie->CreateScene("");
        symbol = movie->CreateTimeline(TimelineKind::MovieClip, "clip");
        MakeCurrent(scene);
        // The counters outlive a state, so an odd count left by one test would shift which message
        // repaints in the next.
        StageViewState::ResetScrollCounters();
    }
    void TearDown() override { GetEditorState().Clear(); }
    // Sets the id and the reference together so that both name the same timeline.
    void MakeCurrent(CTimeline* timeline) {
        movie->m_currentTimelineId = timeline->m_id;
        movie->SetCurrentTimelineRef(timeline);
    }

    std::unique_ptr<CMovieModel> movie;
    CTimeline* scene = nullptr;
    CTimeline* symbol = nullptr;
    FakeStageWindow window;
};
