/*
 * Repaints the stage, timeline and layer views, refreshes the panes of the main frame, and runs
 * the clipboard commands of the stage. No function keeps state: each looks up its view, pane or
 * movie at the moment of the call and does nothing when it is absent. Commands that change
 * elements go through the editing seams first and end with a stage repaint that re-collects the
 * elements, so the picture is drawn from the changed data.
 */
#include "editor/stage/operations/redraw.h"

#include "editor/stage/operations/active_views.h"
#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/editing_seams.h"
#include "editor/stage/operations/layer_ops.h"
#include "editor/stage/operations/main_frame_panes.h"
#include "model/current_movie.h"
#include "model/movie_model.h"

namespace {

// Both marks must be set before RedrawNow, which paints during the call; set afterwards they would
// only affect the next paint.
int RepaintStage(bool rebuild, bool full) {
    IStageView* stage = GetActiveViews().stage;
    if (!stage)
        return 0;
    if (rebuild)
        stage->SetDisplayStale();
    if (full)
        stage->SetRepaintMode(3);
    return stage->RedrawNow();
}

} // namespace

// ---- Views ----

int RedrawStage(bool rebuild) {
    return RepaintStage(rebuild, false);
}

int RedrawStageFull(bool rebuild) {
    return RepaintStage(rebuild, true);
}

// Only sets the mode and paints nothing. GoToElementLocation calls it before RedrawAllViews, whose
// own stage repaint does not ask for the background.
void MarkStageForFullRepaint() {
    if (IStageView* stage = GetActiveViews().stage)
        stage->SetRepaintMode(3);
}

int RedrawTimeline() {
    ITimelineView* timeline = GetActiveViews().timeline;
    if (!timeline)
        return 0;
    // The grid's extent follows the layers at every repaint, whichever change lengthened or shortened them.
    UpdateTimelineLength();
    timeline->Redraw();
    return 1;
}

void RedrawLayerList() {
    if (ILayerView* layers = GetActiveViews().layers)
        layers->Redraw();
}

void RedrawAllViews() {
    RedrawLayerList();
    RedrawTimeline();
    RedrawStage(true);
}

void RefreshTimelineScroll() {
    if (ITimelineView* timeline = GetActiveViews().timeline) {
        UpdateTimelineLength();
        timeline->Refresh();
    }
}

bool DrawCurrentTimeline(const DrawTarget& target) {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline)
        return false;
    timeline->Draw(target, 0);
    return true;
}

// ---- Panes ----

void RefreshScenePanel() {
    if (IScenePane* scenes = GetMoviePane(&IMainFrame::GetScenePane))
        scenes->RefreshList();
}

int RefreshLibraryPanel() {
    ILibraryPane* library = GetMoviePane(&IMainFrame::GetLibraryPane);
    return library ? library->SetMovie(GetCurrentMovie()) : 0;
}

void RefreshPropertiesPanel() {
    if (IMoviePropertiesPane* properties = GetMoviePane(&IMainFrame::GetMoviePropertiesPane))
        properties->FillSoundList();
    // A frame page left showing another layer's frame would apply its values there.
    const IMainFrame* frame = GetMainFrame();
    if (frame && GetCurrentMovie() && frame->GetPropertiesPage().first == kFramePageKind)
        ShowFrameProperties();
}

void RefreshMovieExplorer() {
    if (IMovieExplorer* explorer = GetMoviePane(&IMainFrame::GetMovieExplorer)) {
        // The open folders have to be recorded before Rebuild replaces the tree they are read
        // from, and can be reopened only once the new tree exists.
        explorer->SaveExpanded();
        explorer->Rebuild();
        explorer->RestoreExpanded();
    }
}

bool ShowPropertiesPages(std::pair<int, int> pages) {
    IMainFrame* frame = GetMainFrame();
    if (!frame || !GetCurrentMovie() || frame->GetPropertiesPage() == pages)
        return false;
    frame->SetPropertiesPage(pages);
    frame->ShowPropertiesPages();
    return true;
}

bool RemoveCurrentScene() {
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return false;
    const bool removed = movie->DeleteCurrentScene();
    RedrawAllViews();
    return removed;
}

// ---- Clipboard commands ----

void CutSelection() {
    if (!GetCurrentMovie())
        return;
    IEditingSeams& seams = GetEditingSeams();
    // The copy comes first, because after the deletion the selected elements are no longer there
    // to be copied.
    seams.CopySelectionToClipboard();
    seams.DeleteSelectedElements();
    RedrawStage(true);
}

void CopySelection() {
    if (GetCurrentMovie())
        GetEditingSeams().CopySelectionToClipboard();
}

void PasteSelection(int flag) {
    if (!GetCurrentMovie())
        return;
    GetEditingSeams().PasteClipboard(flag);
    RedrawStage(true);
}

// A deletion changes what the displayed frame's span shows: a tweened keyframe that governs it is refilled.
void DeleteSelection() {
    if (!GetCurrentMovie())
        return;
    GetEditingSeams().DeleteSelectedElements();
    CLayer* layer = GetCurrentLayer();
    CFrame* frame = GetCurrentFrame(true);
    if (layer && frame) {
        // With a tween starting at frame 5 and frame 8 displayed, it is keyframe 5 that gets
        // marked.
        CFrame* keyframe = FindGoverningKeyframe(layer, frame);
        if (keyframe && keyframe->m_tweenMark != 0)
            keyframe->m_changed = 1;
        // The displayed frame is tested on its own too, so a tweened keyframe on display is marked
        // whatever the search above gave. Both marks are set before RefreshSpans runs.
        if (frame->IsKeyframe() && frame->m_tweenMark != 0)
            frame->m_changed = 1;
        layer->RefreshSpans();
    }
    RedrawStage(true);
}
