#include "editor/stage/operations/scene_ops.h"

#include "editor/stage/operations/active_views.h"
#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/editing_seams.h"
#include "editor/stage/operations/layer_ops.h"
#include "editor/stage/operations/main_frame_panes.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/operations/selection_ops.h"
#include "editor/stage/operations/stage_strings.h"
#include "model/current_movie.h"
#include "model/model_strings.h"
#include "model/movie_model.h"
#include "platform/message_sink.h"
#include "platform/text.h"

#include <algorithm>

namespace {

CTimeline* FindSceneNamed(const CMovieModel& movie, const std::string& name) {
    for (const auto& scene : movie.m_scenes)
        if (scene->m_name == name)
            return scene.get();
    return nullptr;
}

// The stage fits a timeline without a view at its next paint, which repaints everything.
void RepaintStageAfresh() {
    if (IStageView* stage = GetActiveViews().stage)
        stage->ClearViewFitted();
    RedrawStageFull(true);
}

// Opens the timeline as the only level below the head, with the layer and frame current and selected in
// the grid, and repaints the layer list and the timeline; the stage is the caller's.
void OpenAt(int32_t timelineId, int32_t layerId, int32_t frame) {
    ClearTimelineSelection();
    OpenTimelineInPath(timelineId, false, true);
    SetCurrentLayer(layerId);
    SetCurrentFrame(frame);
    SetDisplayedFrame(frame);
    SelectCurrentFrameInGrid();
    InvalidateCurrentContours();
    RedrawLayerList();
    RedrawTimeline();
}

// The movie's timeline with that id whose layer exists; null otherwise.
CLayer* FindTimelineLayer(int32_t timelineId, int32_t layerId, CTimeline** timeline = nullptr) {
    CMovieModel* movie = GetCurrentMovie();
    CTimeline* t = movie ? movie->FindTimeline(timelineId) : nullptr;
    if (timeline)
        *timeline = t;
    return t ? t->FindLayer(layerId) : nullptr;
}

void RefreshMovieProperties() {
    if (IMoviePropertiesPane* properties = GetMoviePane(&IMainFrame::GetMoviePropertiesPane))
        properties->UpdateFromMovie();
}

// After the movie was restored from a snapshot: every view, then the panes that show the movie.
void RefreshAfterHistoryStep() {
    if (!GetActiveViews().timeline)
        return;
    RefreshScenePanel();
    // The library's rows and the explorer's tree point into the movie the step replaced.
    RefreshLibraryPanel();
    RefreshMovieExplorer();
    IEditingSeams& seams = GetEditingSeams();
    seams.RefreshShapePane();
    // The panels follow the restored selection, but the movie stays as the step stored it: the Actions
    // panel's target and the selection (which the panels resolve against a display not yet rebuilt) are
    // stored with the timeline.
    CTimeline* timeline = GetCurrentTimeline();
    const int32_t target = timeline ? timeline->m_actionTarget : 0;
    const std::vector<CSelectionItem> selection = timeline ? timeline->m_selection : std::vector<CSelectionItem>{};
    seams.UpdatePanelsForSelection(GetSelectionEntries(), 3);
    if (timeline && GetCurrentTimeline() == timeline) {
        timeline->m_actionTarget = target;
        timeline->m_selection = selection;
    }
    // The rows show the restored current layer and selection, the bars their count.
    RedrawLayerList();
    RefreshTimelineScroll();
    RefreshMovieProperties();
    // Last, so that it draws the restored selection.
    RepaintStageAfresh();
}

} // namespace

// ---- Scenes ----

void GoToScene(const std::string& name) {
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return;
    ClearTimelineSelection();
    if (CTimeline* scene = FindSceneNamed(*movie, name))
        movie->SetCurrentTimelineRef(scene);
    if (CTimeline* current = GetCurrentTimeline())
        movie->SetEditPath({current});
    SetActionTarget(0);
    InvalidateCurrentContours();
    RedrawLayerList();
    RedrawTimeline();
    RepaintStageAfresh();
}

CTimeline* AddScene() {
    CMovieModel* movie = GetCurrentMovie();
    CTimeline* scene = movie ? movie->CreateScene("") : nullptr;
    if (scene)
        RedrawAllViews();
    return scene;
}

std::string DuplicateScene(const std::string& name) {
    CMovieModel* movie = GetCurrentMovie();
    const CTimeline* source = movie ? FindSceneNamed(*movie, name) : nullptr;
    if (!source)
        return {};
    const std::string base = name + std::string(StageStrings::kCopySuffix);
    std::string copyName = base;
    for (int n = 1; FindSceneNamed(*movie, copyName); ++n)
        copyName = base + " " + std::to_string(n);
    std::unique_ptr<CTimeline> copy = source->Clone();
    copy->m_name = copyName;
    CTimeline* added = movie->AttachTimeline(copy);
    movie->SetCurrentTimelineRef(added);
    movie->SetEditPath({added});
    return copyName;
}

bool RenameCurrentScene(const std::string& name) {
    CMovieModel* movie = GetCurrentMovie();
    CTimeline* current = GetCurrentTimeline();
    if (!current)
        return false;
    if (FindSceneNamed(*movie, name)) {
        quarnel::ShowMessage(name + std::string(ModelStrings::kAlreadyExists), quarnel::MessageKind::Error);
        return false;
    }
    current->m_name = name;
    return true;
}

// A scene the names miss stays, after the named ones: dropped from the list, it would be lost at the next
// save.
void ReorderScenes(const std::vector<std::string>& names) {
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return;
    std::vector<std::unique_ptr<CTimeline>> rest = std::move(movie->m_scenes);
    movie->m_scenes.clear();
    for (const std::string& name : names) {
        auto it = std::find_if(rest.begin(), rest.end(), [&](const auto& scene) { return scene->m_name == name; });
        if (it == rest.end())
            continue;
        movie->m_scenes.push_back(std::move(*it));
        rest.erase(it);
    }
    for (auto& scene : rest)
        movie->m_scenes.push_back(std::move(scene));
}

bool GetSceneStartFrame(const std::string& name, int32_t& startFrame, int32_t& frameCount) {
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return false;
    for (size_t k = 0; k < movie->m_scenes.size(); ++k) {
        if (quarnel::EqualsNoCase(movie->m_scenes[k]->m_name, name)) {
            startFrame = movie->GetSceneStartFrame(static_cast<int>(k));
            frameCount = movie->m_scenes[k]->GetFrameCount();
            return true;
        }
    }
    return false;
}

// ---- Opening timelines ----

bool OpenTimelineForEditing(int32_t timelineId) {
    CMovieModel* movie = GetCurrentMovie();
    CTimeline* timeline = movie ? movie->FindTimeline(timelineId) : nullptr;
    if (!timeline || timeline->m_layers.empty() || timeline->m_layers.front()->m_frames.empty())
        return false;
    const std::vector<CTimeline*> path = movie->GetEditPath();
    const bool changed = !path.empty() && path.back()->m_id != timelineId;
    OpenAt(timelineId, timeline->m_layers.front()->m_id, 1);
    RedrawStageFull(true);
    SetActionTarget(0);
    return changed;
}

bool OpenLayerOfTimeline(int32_t timelineId, int32_t layerId) {
    CTimeline* timeline = nullptr;
    if (!FindTimelineLayer(timelineId, layerId, &timeline))
        return false;
    // The frame the timeline showed, before opening it sets frame 1.
    OpenAt(timelineId, layerId, timeline->m_displayedFrame);
    RedrawStageFull(true);
    return true;
}

bool OpenFrameOfTimeline(int32_t timelineId, int32_t layerId, int32_t frame) {
    CLayer* layer = FindTimelineLayer(timelineId, layerId);
    if (!layer || !layer->GetFrame(frame))
        return false;
    OpenAt(timelineId, layerId, frame);
    RedrawStageFull(true);
    return true;
}

bool OpenElementOfTimeline(int32_t timelineId, int32_t layerId, int32_t frame, int32_t instanceId) {
    CLayer* layer = FindTimelineLayer(timelineId, layerId);
    CFrame* f = layer ? layer->GetFrame(frame) : nullptr;
    if (!f || !f->FindInstance(instanceId))
        return false;
    OpenAt(timelineId, layerId, frame);
    SelectElementsOfLayers(layerId, frame, {instanceId});
    RedrawStageFull(true);
    return true;
}

bool GoToElementLocation(int32_t timelineKind, int32_t timelineId, int32_t layerId, int32_t frame, int32_t instanceId) {
    CMovieModel* movie = GetCurrentMovie();
    CTimeline* timeline =
        movie ? movie->FindTimelineOfKind(static_cast<TimelineKind>(timelineKind), timelineId) : nullptr;
    if (!timeline)
        return false;
    std::vector<CTimeline*> path = movie->GetEditPath();
    movie->SetCurrentTimelineRef(timeline);
    CLayer* layer = timeline->FindLayer(layerId);
    if (!layer && !timeline->m_layers.empty())
        layer = timeline->m_layers.front().get();
    CFrame* found = layer ? layer->GetFrame(frame) : nullptr;
    const int32_t n = found ? frame : 1;
    const CInstance* instance = found ? found->FindInstance(instanceId) : nullptr;
    if (layer) {
        SetCurrentLayer(layer->m_id);
        layer->m_currentFrame = layer->GetFrame(n);
    }
    SetCurrentFrame(n);
    SetDisplayedFrame(n);
    if (timeline->m_kind == TimelineKind::Scene || path.empty() || path.front() == timeline)
        path = {timeline};
    else
        path = {path.front(), timeline};
    movie->SetEditPath(path);
    ClearTimelineSelection();
    if (instance)
        SelectElementsOfLayers(layer->m_id, n, {instance->m_instanceId});
    if (IStageView* stage = GetActiveViews().stage)
        stage->ClearViewFitted();
    MarkStageForFullRepaint();
    RedrawAllViews();
    SetActionTarget(0);
    return true;
}

// ---- History ----

int UndoHistoryStep(IMovieDocument& document, int steps) {
    const int result = document.Undo(steps);
    RefreshAfterHistoryStep();
    return result;
}

int RedoHistoryStep(IMovieDocument& document, int steps) {
    const int result = document.Redo(steps);
    RefreshAfterHistoryStep();
    return result;
}

void RefreshAllViews() {
    if (!GetCurrentMovie())
        return;
    RefreshTimelineScroll();
    RepaintStageAfresh();
    RedrawLayerList();
    RedrawTimeline();
    IEditingSeams& seams = GetEditingSeams();
    seams.ShowSelectionStyleInShapePane();
    RefreshScenePanel();
    RefreshLibraryPanel();
    RefreshMovieExplorer();
    seams.RefreshShapePane();
    seams.ShowDefaultStylesInShapePane();
}
