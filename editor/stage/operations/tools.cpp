/*
 * Carries tool choices to the editor state and then to whichever of the stage, button bar and
 * tools panel exists. Views and panes are looked up on each call and tested for null, so the
 * stored settings change even with no stage open. Choosing a tool first settles the text edit and
 * the selection, then stores the tool, and updates the stage last. Both selection clean-ups go
 * through one filter over the current timeline's entries.
 */
#include "editor/stage/operations/tools.h"

#include "editor/stage/operations/active_views.h"
#include "editor/stage/operations/main_frame_panes.h"
#include "model/current_movie.h"
#include "model/editor_state.h"
#include "model/movie_model.h"

#include <algorithm>

namespace {

// Removes the selection entries whose resolved outline set matches; the new head.
template <typename Drop> CSelectionItem* DropSelectionEntries(Drop drop) {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline || timeline->m_selection.empty())
        return nullptr;
    auto& selection = timeline->m_selection;
    selection.erase(std::remove_if(selection.begin(), selection.end(),
                                   [&](const CSelectionItem& entry) {
                                       // An entry that resolves to no outline set is kept,
                                       // whatever the test. With text, shape, text and the text
                                       // test, only the shape stays and becomes the head.
                                       const CContourSet* set = entry.GetResolvedItem();
                                       return set && drop(*set);
                                   }),
                    selection.end());
    // The pointer leads into the timeline's own list, so don't hold it across a later change to
    // the selection.
    return selection.empty() ? nullptr : &selection.front();
}

void PressTransformButton() {
    IMainFrame* frame = GetMainFrame();
    if (IToolsPanel* tools = frame ? frame->GetToolsPanel() : nullptr)
        tools->PressTransformButton();
}

} // namespace

void GetToolSettings(int32_t& tool, int32_t& subTool, int32_t& cornerRadius, int32_t& polygonSides,
                     int32_t& starPoints) {
    GetEditorState().GetToolSettings(tool, subTool, cornerRadius, polygonSides, starPoints);
}

void SetRectangleCornerRadius(int32_t radius) {
    GetEditorState().SetRectangleCornerRadius(radius);
}

void SetPolygonSides(int32_t sides) {
    GetEditorState().SetPolygonSides(sides);
}

int32_t SetStarPoints(int32_t points) {
    return GetEditorState().SetStarPoints(points);
}

void SetDrawAsMode(int32_t mode) {
    GetEditorState().SetDrawAsMode(mode);
    if (IStageView* stage = GetActiveViews().stage)
        stage->SetDrawAsMode(mode);
}

// The stage takes the state passed, as the editor state and the movie do: inverting its flag on every call
// would leave it out of step with the tools panel after two calls with the same state.
void SetLockCurrentTool(int32_t state) {
    GetEditorState().SetLockCurrentTool(state);
    if (IStageView* stage = GetActiveViews().stage) {
        // Any nonzero state locks the stage: 2 gives true here, while the editor state receives
        // the 2 itself.
        stage->SetLockTool(state != 0);
        stage->SetFocus();
    }
}

void SelectTool(int32_t tool, int32_t subTool, bool clearSelection, bool redraw) {
    // The sub-tool counts only together with Draw; 10 passed with another tool is not Text.
    const bool textTool = tool == kToolDraw && subTool == kDrawText;
    if (tool != kToolTransform && !textTool)
        EndTextEditing();
    // Reshape has already gone through the text clean-up above, so this pass sees a selection
    // without text outlines.
    if (tool == kToolReshape)
        DropHiddenSelectionItems();
    GetEditorState().SetTool(tool, subTool);
    const ActiveViews& views = GetActiveViews();
    if (clearSelection) {
        ClearTimelineSelection();
        if (views.buttonBar)
            views.buttonBar->PostEnableMask(ITimelineButtonBar::kAddSounds);
    }
    if (IStageView* stage = views.stage) {
        stage->UpdateToolCursor();
        // A fill transform target outlives the call only when Fill Transform is chosen again.
        if (tool != kToolFillTransform)
            stage->ClearFillTransformTarget();
        if (redraw)
            stage->RedrawNow();
        stage->SetFocus();
    }
}

CSelectionItem* EndTextEditing() {
    if (IStageView* stage = GetActiveViews().stage; stage && stage->HasTextEditor()) {
        stage->CommitTextEditor();
        stage->ResetDragState();
    }
    // Runs even when no editor was open, so selected text is dropped on a plain tool change too.
    return DropSelectionEntries([](const CContourSet& set) {
        // The first outline alone decides; a set without outlines stays selected.
        const CContour* first = set.FirstContour();
        return first && first->m_kind == CContour::kText;
    });
}

// The marker of an outline that cannot be point-edited is the set's locked word (it shows something other
// than a plain shape).
CSelectionItem* DropHiddenSelectionItems() {
    return DropSelectionEntries([](const CContourSet& set) { return set.m_locked != 0; });
}

void SyncToolsWithMovie() {
    if (CMovieModel* movie = GetCurrentMovie()) {
        if (IStageView* stage = GetActiveViews().stage)
            stage->SetLockTool(movie->m_lockCurrentTool);
        IMainFrame* frame = GetMainFrame();
        if (IToolsPanel* tools = frame ? frame->GetToolsPanel() : nullptr)
            tools->SetToolButtonState(movie->m_lockCurrentTool ? 1 : 0);
    }
    // Pressed even when no movie is current; only the lock state depends on one.
    PressTransformButton();
}

void ResetToolsForNewMovie() {
    IMainFrame* frame = GetMainFrame();
    if (IShapePane* shape = frame ? frame->GetShapePane() : nullptr) {
        shape->ClearBitmapSelection();
        shape->SetBitmapListReload();
    }
    PressTransformButton();
}
