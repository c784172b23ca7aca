/*
 * Resolves what the editing operations call current: the movie, frame, keyframe, selection, stage
 * size and view. Nothing is cached here; each call starts again from the editor state's movie or
 * its current timeline, and a missing link gives null, 0 or false. ActivateMovieDocument switches
 * the whole set to another document, and it installs the new state before it refreshes the panels
 * that read it.
 */
#include "editor/stage/operations/current_objects.h"

#include "editor/stage/operations/active_views.h"
#include "editor/stage/operations/editing_seams.h"
#include "editor/stage/operations/main_frame_panes.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/operations/tools.h"
#include "model/current_movie.h"
#include "model/editor_state.h"
#include "model/movie_model.h"
#include "model/undo_history.h"

#include <algorithm>

CMovieModel* SetCurrentMovie(CMovieModel* movie) {
    CEditorState& state = GetEditorState();
    CMovieModel* previous = state.GetMovie();
    // Null does not clear the current movie; the call then only reports it.
    if (!movie)
        return previous;
    state.SetMovie(movie);
    // A movie with scenes starts at its first one, whichever timeline it had before; a movie
    // without scenes keeps its timeline reference.
    if (!movie->m_scenes.empty())
        movie->SetCurrentTimelineRef(movie->m_scenes.front().get());
    return previous;
}

int32_t SetCurrentFrame(int32_t n) {
    CMovieModel* movie = GetCurrentMovie();
    return movie ? movie->SetCurrentFrame(n) : 0;
}

CFrame* GetCurrentFrame(bool displayed) {
    CTimeline* timeline = GetCurrentTimeline();
    CLayer* layer = GetCurrentLayer();
    if (!timeline || !layer)
        return nullptr;
    // The displayed and the current frame number are kept separately in the timeline, and the flag
    // chooses between them.
    return layer->GetFrame(displayed ? timeline->m_displayedFrame : timeline->m_currentFrame);
}

CFrame* GetCurrentKeyframe() {
    CLayer* layer = GetCurrentLayer();
    return layer ? FindGoverningKeyframe(layer, GetCurrentFrame(false)) : nullptr;
}

CFrame* FindGoverningKeyframe(const CLayer* layer, const CFrame* frame) {
    return layer ? FindKeyframeAtOrBefore(&layer->m_frames, frame) : nullptr;
}

// Relies on the list being in frame order. With keyframes at 1 and 10, frame 7 gives 1 and frame
// 10 gives itself. A null frame, or a plain frame that is not in the list, never stops the walk,
// so the last keyframe of the list is returned.
CFrame* FindKeyframeAtOrBefore(const std::vector<std::unique_ptr<CFrame>>* frames, const CFrame* frame) {
    if (!frames)
        return nullptr;
    if (frame && frame->IsKeyframe())
        return const_cast<CFrame*>(frame);
    CFrame* last = nullptr;
    for (const auto& f : *frames) {
        if (f.get() == frame)
            break;
        if (f->IsKeyframe())
            last = f.get();
    }
    return last;
}

CTimelineGrid* GetCurrentTimelineGrid() {
    CTimeline* timeline = GetCurrentTimeline();
    return timeline ? &timeline->GetGrid() : nullptr;
}

int SetActionTarget(int32_t kind) {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline)
        return 0;
    // Stored before the main frame is told, so that whatever reacts to the notice already finds
    // the new target.
    timeline->m_actionTarget = kind;
    if (IMainFrame* frame = GetMainFrame())
        frame->NotifyActionContextChanged();
    return 1;
}

// ---- Selection ----

CSelectionItem* GetSelection() {
    CTimeline* timeline = GetCurrentTimeline();
    return timeline && !timeline->m_selection.empty() ? &timeline->m_selection.front() : nullptr;
}

std::vector<CSelectionItem>* GetSelectionEntries() {
    CTimeline* timeline = GetCurrentTimeline();
    // An empty selection is reported as null, so callers need only one test. The pointer leads
    // into the timeline's own vector, and pointers to its entries do not survive a change that
    // reallocates it.
    return timeline && !timeline->m_selection.empty() ? &timeline->m_selection : nullptr;
}

CInstance* GetFirstSelectedInstance() {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline)
        return nullptr;
    // The entry looked for is the one with the primary mark, which need not be first in the list;
    // without a mark the result is null even when elements are selected.
    for (const CSelectionItem& entry : timeline->m_selection)
        if (entry.m_primary)
            return entry.GetInstance();
    return nullptr;
}

CInstance* GetInstanceOfElement(const CSelectionItem* entry) {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline || !entry)
        return nullptr;
    // The selection from the entry on; an entry that is not in the selection stands alone.
    std::vector<CSelectionItem> rest;
    auto& selection = timeline->m_selection;
    // Entries are compared by address, so a copy of a selected entry counts as not selected and is
    // looked up alone.
    auto at = std::find_if(selection.begin(), selection.end(), [&](const CSelectionItem& e) { return &e == entry; });
    if (at != selection.end())
        rest.assign(at, selection.end());
    else
        rest.push_back(*entry);
    CLayer *layer = nullptr, *effectLayer = nullptr;
    if (!GetElementLayers(&rest, layer, effectLayer) || !layer)
        return nullptr;
    // This is the first element of the layer found, not a lookup of the entry's own instance id.
    return layer->GetFirstElement();
}

CInstance* GetSelectedTextInstance() {
    const CSelectionItem* entry = GetSelection();
    CTimeline* timeline = GetCurrentTimeline();
    // The timeline needs no test of its own, since a non-null entry can only come from an existing
    // one.
    CLayer* layer = entry ? timeline->FindLayer(entry->m_layerId) : nullptr;
    if (!layer)
        return nullptr;
    for (const auto& frame : layer->m_frames) {
        if (frame->m_frameNumber != entry->m_frameNumber)
            continue;
        CInstance* instance = frame->FindInstance(entry->m_instanceId);
        if (instance && instance->FirstKind() == ElementKind::Text)
            return instance;
    }
    return nullptr;
}

// ---- Stage size and view ----

int32_t GetStageWidth() {
    CMovieModel* movie = GetCurrentMovie();
    return movie ? movie->m_stageWidth : 0;
}

int32_t GetMovieStageHeight() {
    CMovieModel* movie = GetCurrentMovie();
    return movie ? movie->m_stageHeight : 0;
}

bool GetStageSize(int32_t& width, int32_t& height) {
    CMovieModel* movie = GetCurrentMovie();
    // On failure both outputs keep the values the caller gave them.
    if (!movie)
        return false;
    width = movie->m_stageWidth;
    height = movie->m_stageHeight;
    return true;
}

bool SetStageView(double originX, double originY, double scrollX, double scrollY, double zoom, int32_t border) {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline)
        return false;
    timeline->SetView(originX, originY, scrollX, scrollY, zoom, border);
    return true;
}

bool IsStageViewSet() {
    CTimeline* timeline = GetCurrentTimeline();
    return timeline && timeline->m_viewSet;
}

CSoundElement* FindSoundById(int32_t soundId) {
    CMovieModel* movie = GetCurrentMovie();
    return movie ? movie->FindSound(soundId) : nullptr;
}

// ---- Activation ----

void ActivateMovieDocument(IMovieDocument& document, const ActiveViews& views) {
    SetActiveViews(views);
    // The movie is set directly and not through SetCurrentMovie, which would jump to the first
    // scene; this way the document comes back on the timeline it was left on.
    GetEditorState().SetMovie(document.GetMovie());
    SetUndoHistory(document.GetUndoHistory());
    IEditingSeams& seams = GetEditingSeams();
    // Views, movie and undo history must be in place by now, because the selection passed here is
    // read from the new movie.
    seams.UpdatePanelsForSelection(GetSelectionEntries(), 3);
    SetActionTarget(0);
    SyncToolsWithMovie();
    MarkStageForFullRepaint();
    // A non-null selection implies a current timeline, so the call below needs no further test.
    // The selection is resolved before the views are redrawn.
    if (GetSelectionEntries())
        GetCurrentTimeline()->ResolveSelection();
    RedrawAllViews();
    RefreshLibraryPanel();
    RefreshPropertiesPanel();
    IMainFrame* frame = GetMainFrame();
    // The main frame is optional: without one its options and panels are skipped, while the rest
    // of the activation still runs.
    if (frame)
        frame->ApplyDesignOptions();
    seams.ShowDefaultStylesInShapePane();
    if (frame)
        frame->EnablePanels(true);
}
