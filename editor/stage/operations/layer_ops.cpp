/*
 * Carries out the layer list's clicks, the changes to frames and their tweens and sounds, and the
 * opening of timelines, all on the current movie's current timeline. Clicks are matched against
 * the grid's row geometry, and the row's layer id leads to the layer. Frame edits set the frame's
 * key and changed marks first and then call RefreshSpans on the layer. The grid keeps its own
 * record of selected rows and frame ranges, so operations that choose a layer or frame update both
 * the timeline and the grid.
 */
#include "editor/stage/operations/layer_ops.h"

#include "editor/stage/operations/active_views.h"
#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/main_frame_panes.h"
#include "editor/stage/operations/stage_strings.h"
#include "model/current_movie.h"
#include "model/movie_model.h"
#include "platform/message_sink.h"

#include <algorithm>
#include <limits>

namespace {

// The header takes y from 0 to 22; rows are looked up for any other y.
constexpr int32_t kHeaderHeight = 23;

// The grid's copied-row records are its selected frame ranges: first frame (the whole-row word), last frame
// (the frame count) and row position; the copy state holds the anchor range (first and last frame, first
// and last row).
void SelectOnlyFrames(CTimelineGrid& grid, int32_t first, int32_t last, int32_t row) {
    // Both lists are emptied first, so exactly one range and one row remain. A single frame is a
    // range whose first and last are equal. The grid's current row and current frame are not set
    // here; ChooseFrames sets them itself.
    grid.ClearSelectedRows(true);
    grid.ClearCopiedRows();
    CCopiedRow range;
    range.m_wholeRow = first;
    range.m_frameCount = last;
    range.m_position = row;
    grid.m_copiedRows.push_back(range);
    CSelectedRow selected;
    selected.m_position = row;
    selected.m_wholeRow = 0;
    grid.m_selectedRows.push_back(selected);
    grid.m_anchorRow = row;
    grid.m_copyActive = first;
    grid.m_copyFrameCount = last;
    grid.m_copyFirstRow = row;
    grid.m_copyFirstRowAgain = row;
}

// The row whose height holds y; rows that do not show (no height) are passed over.
const CGridRow* RowAtY(const CTimelineGrid& grid, int32_t y) {
    // Only the bottom edge and the common row height count. With height 20 and bottom 63 the row
    // answers to y from 44 to 62, so the pixel lines at 43 and 63 belong to no row.
    const int32_t e = grid.m_rowHeight;
    for (const CGridRow& row : grid.m_rows)
        if (row.m_bottom > row.m_top && row.m_bottom - e + 1 <= y && y <= row.m_bottom - 1)
            return &row;
    return nullptr;
}

// The effect layers right after the layer that belong to it.
template <typename Visit> void ForEachOwnEffectLayer(CLayer& layer, Visit visit) {
    // Effect layers follow their owner without a gap, so the walk ends at the first layer that is
    // not one of its own. The visitor must not remove or move layers, since the next one is asked
    // for after the visit.
    for (CLayer* next = layer.NextLayer(); next && next->m_kind == LayerKind::Effect && next->m_ownerId == layer.m_id;
         next = next->NextLayer())
        visit(*next);
}

// One column of the layer list: the header turns every layer's flag one way, a row inverts its layer's flag
// (and its effect layers'). isOn reads and set writes the column's flag of one layer.
template <typename IsOn, typename Set>
bool ToggleColumnAt(int32_t x, int32_t y, int& state, int32_t columnLeft, bool lockColumn, IsOn isOn, Set set) {
    // Only a click in the header gives a state of 0 or 1. After a click on a row, or a miss, it
    // stays -1, and the return value tells whether the column was hit.
    state = -1;
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline || timeline->m_grid.m_rows.empty())
        return false;
    CTimelineGrid& grid = timeline->m_grid;
    // Columns are measured back from the right edge. With right edge 200 and row height 20, the
    // eye column spans x 162 to 180 and the lock column 181 to 200.
    const int32_t d = grid.m_rows.front().m_right;
    const int32_t left = d - columnLeft;
    if (y >= 0 && y < kHeaderHeight) {
        if (x < left || x > (lockColumn ? d : d - grid.m_rowHeight))
            return false;
        // The eye shows all unless all are shown; the lock unlocks all when none is editable.
        const bool allOn =
            std::all_of(timeline->m_layers.begin(), timeline->m_layers.end(), [&](const auto& l) { return isOn(*l); });
        const bool noneOn =
            std::none_of(timeline->m_layers.begin(), timeline->m_layers.end(), [&](const auto& l) { return isOn(*l); });
        // With one of three layers on, the eye column turns all on, while the lock column turns
        // all off, that is, locks them.
        const bool turnOn = lockColumn ? noneOn : !allOn;
        for (const auto& layer : timeline->m_layers)
            set(*layer, turnOn);
        // The lock's flag means editable, so its state is the reverse of the flag: 1 is all
        // locked. For the eye 1 is all shown.
        state = lockColumn ? (turnOn ? 0 : 1) : (turnOn ? 1 : 0);
        return true;
    }
    const CGridRow* row = RowAtY(grid, y);
    if (!row || x < left || x > (lockColumn ? row->m_right : d - grid.m_rowHeight))
        return false;
    CLayer* layer = timeline->FindLayer(row->m_layerId);
    // The click did hit the column, so it counts as handled although these layers have no flag of
    // their own to toggle here.
    if (!layer || layer->m_kind == LayerKind::Effect || layer->IsSoundOrEmpty())
        return true;
    // The effect layers take the owner's new value instead of each inverting its own, so they end
    // up equal to it even if they differed before.
    const bool on = !isOn(*layer);
    set(*layer, on);
    ForEachOwnEffectLayer(*layer, [&](CLayer& effect) { set(effect, on); });
    return true;
}

} // namespace

// ---- Layer list clicks ----

bool ToggleLayerVisibilityAt(int32_t x, int32_t y, int& state) {
    const CTimeline* timeline = GetCurrentTimeline();
    // Without a timeline the height is 0, which does no harm because ToggleColumnAt then returns
    // false before using the column.
    const int32_t e = timeline ? timeline->m_grid.m_rowHeight : 0;
    return ToggleColumnAt(
        x, y, state, 2 * e - 2, false, [](const CLayer& l) { return (l.m_flags & CLayer::kShown) != 0; },
        [](CLayer& l, bool on) { l.SetShown(on); });
}

// Works as the visibility column does, one row height further right and on the editable flag, so a
// state of 1 means locked.
bool ToggleLayerLockAt(int32_t x, int32_t y, int& state) {
    const CTimeline* timeline = GetCurrentTimeline();
    const int32_t e = timeline ? timeline->m_grid.m_rowHeight : 0;
    return ToggleColumnAt(
        x, y, state, e - 1, true, [](const CLayer& l) { return (l.m_flags & CLayer::kEditable) != 0; },
        [](CLayer& l, bool on) { l.SetEditable(on); });
}

bool ToggleLayerFolderAt(const CPoint2D* point) {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline || !point)
        return false;
    CTimelineGrid& grid = timeline->m_grid;
    const int32_t x = static_cast<int32_t>(point->x), y = static_cast<int32_t>(point->y);
    const CGridRow* row = RowAtY(grid, y);
    // The fold box starts at the row's left edge and is narrower than the row is high: with left 4
    // and row height 20 it takes x from 4 to 21.
    if (!row || x < row->m_left || x > row->m_left + grid.m_rowHeight - 3)
        return false;
    CLayer* layer = timeline->FindLayer(row->m_layerId);
    if (!layer || layer->m_kind == LayerKind::Effect)
        return false;
    // Two kinds of layer fold: one with effects, and an empty one directly above a sound layer,
    // which heads the sound layers that follow it.
    const bool effects = layer->GetEffectCount() >= 1;
    const CLayer* next = layer->NextLayer();
    if (!effects && !(layer->IsEmpty() && next && next->IsSoundLayer()))
        return false;
    const int32_t word = layer->GetCollapsed() ? 0 : 1;
    layer->SetCollapsed(word);
    // The collapsed word only describes the head; each layer below carries its own hidden flag,
    // which has to follow it. A layer with effects hides its effect layers, an empty head the
    // unbroken run of sound layers.
    if (effects) {
        ForEachOwnEffectLayer(*layer, [&](CLayer& effect) { effect.m_hiddenByOwner = word != 0; });
    } else {
        for (CLayer* sound = layer->NextLayer(); sound && sound->IsSoundLayer(); sound = sound->NextLayer())
            sound->m_hiddenByOwner = word != 0;
    }
    return true;
}

// ---- Frames and keyframes ----

void MarkFrameContentChanged(CLayer& layer, CFrame& frame) {
    // Changed content makes the frame a keyframe. The frame must belong to the layer, which also
    // means that m_frames is not empty when its front is read below.
    frame.m_keyWord = 1;
    frame.m_changed = 1;
    // Finds the last keyframe before this frame; the loop stops at the frame itself, so its new
    // key mark does not count. If that keyframe is tweened, its tween leads up to the changed
    // frame and must be marked as well. With a tweened keyframe at 1 and a change at 10, both
    // frames are marked.
    CFrame* leading = nullptr;
    for (const auto& f : layer.m_frames) {
        if (f.get() == &frame)
            break;
        if (f->IsKeyframe())
            leading = f.get();
    }
    if (!leading)
        leading = layer.m_frames.front().get();
    if (leading->m_tweenMark != 0)
        leading->m_changed = 1;
    layer.RefreshSpans();
}

void MarkFrameContentChanged(int32_t layerId, int32_t frameNumber) {
    CLayer* layer = FindCurrentLayer(layerId);
    CFrame* frame = layer ? layer->GetFrame(frameNumber) : nullptr;
    if (frame)
        MarkFrameContentChanged(*layer, *frame);
}

void MarkCurrentFrameChanged() {
    CLayer* layer = GetCurrentLayer();
    CFrame* frame = GetCurrentFrame(true);
    // A frame that is already a keyframe is left alone, without even a changed mark.
    if (!layer || !frame || frame->IsKeyframe())
        return;
    frame->m_keyWord = 1;
    frame->m_changed = 1;
    layer->RenumberFrames();
    layer->RefreshSpans();
}

void SetCurrentFrameSound(int32_t soundId) {
    CLayer* layer = GetCurrentLayer();
    CFrame* frame = GetCurrentFrame(true);
    // The sound belongs to the keyframe, so with keyframes at 1 and 10 and frame 5 displayed it
    // goes to frame 1.
    CFrame* keyframe = frame ? FindGoverningKeyframe(layer, frame) : nullptr;
    if (!keyframe) {
        quarnel::ShowMessage(std::string(StageStrings::kNoCurrentFrame), quarnel::MessageKind::Error);
        return;
    }
    CFrameSound& sound = keyframe->m_sound;
    sound.Set(soundId, sound.m_syncMode, sound.m_loopCount, sound.m_effectKind);
    keyframe->m_changed = 1;
    layer->RefreshSpans();
}

bool ApplyTweenToSelectedFrames(bool on, CTimelineGrid& grid) {
    IMainFrame* mainFrame = GetMainFrame();
    IFramePane* pane = mainFrame ? mainFrame->GetFramePane() : nullptr;
    if (!pane)
        return false;
    // A copy, so the loops go over the ranges as they were at the start, whatever the calls inside
    // do to the grid.
    const std::vector<CCopiedRow> ranges = grid.m_copiedRows;
    for (const CCopiedRow& range : ranges) {
        CLayer* layer = FindCurrentLayer(grid.GetRowLayerId(range.m_position));
        if (!layer)
            return false;
        // In these records m_wholeRow is the first frame and m_frameCount the last, not a count.
        // The loop ends early where the layer has no more frames.
        for (int32_t n = range.m_wholeRow; n <= range.m_frameCount; ++n) {
            CFrame* frame = layer->GetFrame(n);
            if (!frame)
                break;
            // The range's first frame stands for the keyframe that governs it, even one before the
            // range; later frames count only if they are keyframes. For the range 5 to 12 with
            // keyframes at 1 and 10, the tween goes to 1 and 10.
            if (n == range.m_wholeRow)
                frame = FindGoverningKeyframe(layer, frame);
            else if (!frame->IsKeyframe())
                continue;
            if (!frame)
                continue;
            pane->SetTweenChecked(on);
            // Turning the tween off skips this block, so the stored settings stay and only the
            // mark below is cleared.
            if (on) {
                const FrameTweenValues v = pane->GetTweenValues();
                CFrame::TweenSettings tween;
                tween.m_move = v.moveKind;
                tween.m_moveEase = v.moveEase;
                tween.m_rotate = v.rotateKind;
                tween.m_rotateEase = v.rotateEase;
                tween.m_turns = v.rotateTimes;
                tween.m_scale = v.scaleKind;
                tween.m_scaleEase = v.scaleEase;
                tween.m_colour = v.colourKind;
                tween.m_colourEase = v.colourEase;
                frame->m_tweenSettings.KeepUnlessDefaults(tween);
                const int32_t soundId = pane->GetSelectedSoundId();
                if (FindSoundById(soundId))
                    SetCurrentFrameSound(soundId);
            }
            frame->m_changed = 1;
            frame->m_tweenMark = on ? 1 : 0;
            layer->RefreshSpans();
            pane->UpdateTweenControls();
        }
    }
    return true;
}

void ShowFrameProperties() {
    IMainFrame* mainFrame = GetMainFrame();
    IFramePane* pane = mainFrame ? mainFrame->GetFramePane() : nullptr;
    if (!pane)
        return;
    CFrame* frame = GetCurrentFrame(true);
    // The pane shows the governing keyframe, as tween and sound are kept there. Without one its
    // controls are disabled and keep their old values.
    const CFrame* keyframe = frame ? FindGoverningKeyframe(GetCurrentLayer(), frame) : nullptr;
    if (!keyframe) {
        pane->EnableControls(false);
        return;
    }
    pane->EnableControls(true);
    FrameTweenValues v;
    // The same nine values that ApplyTweenToSelectedFrames reads from the pane, so a new tween
    // value has to be added in both places.
    const CFrame::TweenSettings& tween = *keyframe->m_tweenSettings;
    v.moveKind = tween.m_move;
    v.moveEase = tween.m_moveEase;
    v.rotateKind = tween.m_rotate;
    v.rotateEase = tween.m_rotateEase;
    v.rotateTimes = tween.m_turns;
    v.scaleKind = tween.m_scale;
    v.scaleEase = tween.m_scaleEase;
    v.colourKind = tween.m_colour;
    v.colourEase = tween.m_colourEase;
    pane->ShowTween(keyframe->m_tweenMark, v);
    pane->ShowSound(keyframe->m_sound);
}

// ---- Timeline length, layers and selection ----

int UpdateTimelineLength() {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline)
        return 0;
    // A layer's frames, and the bar of its effects where it has one: a plain layer has no bar, and its
    // frames are its extent.
    int32_t length = 0;
    for (const auto& layer : timeline->m_layers) {
        if (!layer->IsDrawingLayer() || layer->m_kind == LayerKind::Effect)
            continue;
        length = std::max(length, layer->LastFrameNumber());
        // A layer with 24 frames whose effects run to frame 40 counts as 40. Effect layers
        // themselves are skipped above, because their extent comes in through the owner's bar.
        int32_t first = 0, last = 0, kind = 0;
        if (layer->GetBarRange(GetCurrentMovie(), first, last, kind) && kind != kBarNone)
            length = std::max(length, last);
    }
    timeline->m_grid.SetTimelineLength(length);
    return 1;
}

bool SelectLayerOfItem(const int32_t* soundId) {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline || !soundId || timeline->m_layers.empty())
        return false;
    CTimelineGrid& grid = timeline->m_grid;
    // True means that the selection moved. If the first selected row already plays this sound,
    // nothing is changed and the result is false.
    if (!grid.m_selectedRows.empty()) {
        const CLayer* selected = timeline->FindLayer(grid.GetRowLayerId(grid.m_selectedRows.front().m_position));
        const CSoundElement* sound = selected ? selected->GetSound(GetCurrentMovie()) : nullptr;
        if (sound && sound->m_id == *soundId)
            return false;
    }
    // The sound layers searched below are those headed by an empty first layer; without such a
    // head there is nothing to select.
    if (!timeline->m_layers.front()->IsEmpty())
        return false;
    for (size_t k = 1; k < timeline->m_layers.size(); ++k) {
        CLayer* layer = timeline->m_layers[k].get();
        const CSoundElement* sound = layer->GetSound(GetCurrentMovie());
        if (layer->IsSoundLayer() && !(sound && sound->m_id == *soundId))
            continue;
        SetCurrentLayer(layer->m_id);
        grid.ClearSelectedRows(true);
        grid.ClearCopiedRows();
        CSelectedRow row;
        row.m_position = layer->m_position;
        grid.m_selectedRows.push_back(row);
        return true;
    }
    return false;
}

void PlaceEffectOnLayer() {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline || timeline->m_grid.m_selectedRows.empty())
        return;
    CLayer* layer =
        timeline->FindLayer(timeline->m_grid.GetRowLayerId(timeline->m_grid.m_selectedRows.front().m_position));
    // Effects start from the element on the owner, so a selected effect layer is replaced by the
    // layer it belongs to.
    if (layer && layer->m_kind == LayerKind::Effect) {
        int index = 0;
        layer = CTimelineGrid::FindOwnerOf(layer, index);
    }
    const CInstance* element = layer ? layer->GetFirstElement() : nullptr;
    // Frames count from 1, so a range starting at 0 is refused before anything is changed.
    uint32_t start = 0, end = 0;
    if (!element || !element->GetEffectFrameRange(start, end) || start < 1)
        return;
    // The copy is taken before the frames that hold the element go.
    std::unique_ptr<CInstance> copy = element->Clone();
    // The range is unsigned while frame numbers are int, so larger values are capped at the
    // greatest int instead of turning negative.
    const int first = static_cast<int>(std::min<uint32_t>(start, std::numeric_limits<int>::max()));
    const int last = static_cast<int>(std::min<uint32_t>(end, std::numeric_limits<int>::max()));
    // The layer is cut back and rebuilt so that its element starts with the effect. For a range of
    // 10 to 30 the copy ends up in a keyframe at 10 and the layer reaches to 30.
    layer->TruncateFrames(1);
    layer->InsertKeyframe(first, 1);
    CFrame* keyframe = layer->GetFrame(first);
    // The copy goes straight into the list and not through AddInstance, so its frame number is set
    // by hand to that of its new frame.
    copy->m_frameNumber = keyframe->m_frameNumber;
    keyframe->m_instances.insert(keyframe->m_instances.begin(), std::move(copy));
    keyframe->m_changed = 1;
    // AddFrame inserts a frame once the layer reaches the end, so it is only asked to extend it.
    if (last > layer->GetFrameCount()) {
        layer->AddFrame(last);
    } else {
        layer->RenumberFrames();
        layer->RefreshSpans();
    }
    if (ILayerView* layers = GetActiveViews().layers)
        layers->SelectLayerElements(layer);
    SetActionTarget(2);
}

CLayer* LastLayerOfFolder(CLayer* layer) {
    return CTimelineGrid::LastLayerOfFolder(layer);
}

CLayer* GetFirstLayerWithElements() {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline)
        return nullptr;
    for (const auto& layer : timeline->m_layers)
        if (layer->GetFirstElement())
            return layer.get();
    return nullptr;
}

// Searches from the end and passes over effect layers, which GetFirstLayerWithElements does not
// do.
CLayer* GetLastLayerWithElements() {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline)
        return nullptr;
    for (auto it = timeline->m_layers.rbegin(); it != timeline->m_layers.rend(); ++it)
        if ((*it)->m_kind != LayerKind::Effect && (*it)->GetFirstElement())
            return it->get();
    return nullptr;
}

// With a null on either side the result is false both ways, so a sort needs a range without nulls.
bool LayerPositionLess(const CLayer* a, const CLayer* b) {
    return a && b && a->m_position < b->m_position;
}

// A missing layer sorts last (rather than comparing false both ways with everything), so that the order
// is a strict weak one and a sort over entries of deleted layers stays within its range.
bool SelectionItemLayerLess(const CSelectionItem& a, const CSelectionItem& b) {
    const CTimeline* timeline = GetCurrentTimeline();
    if (!timeline)
        return false;
    const CLayer* la = timeline->FindLayer(a.m_layerId);
    const CLayer* lb = timeline->FindLayer(b.m_layerId);
    // A present layer comes before a missing one, a missing one never before a present one, and
    // two missing ones are equal.
    if (!la || !lb)
        return la && !lb;
    return la->m_position < lb->m_position;
}

// The search covers only the layers from start on. For layers A, B, C, D and start B, D gives C
// and C gives B, while B and A give null.
CLayer* FindPreviousLayer(const CLayer* layer, const CLayer* start) {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline || !layer || timeline->m_layers.empty())
        return nullptr;
    if (!start)
        start = timeline->m_layers.front().get();
    if (layer == start)
        return nullptr;
    bool searching = false;
    for (size_t k = 0; k + 1 < timeline->m_layers.size(); ++k) {
        searching = searching || timeline->m_layers[k].get() == start;
        if (searching && timeline->m_layers[k + 1].get() == layer)
            return timeline->m_layers[k].get();
    }
    return nullptr;
}

bool CollectSelectionLayers(bool skipEffectLayers, std::vector<CLayer*>& layers) {
    layers.clear();
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline)
        return false;
    for (const CSelectionItem& entry : timeline->m_selection) {
        CLayer* layer = timeline->FindLayer(entry.m_layerId);
        // One entry whose layer is gone voids the whole result: the list is emptied and the return
        // is false. An empty selection is no failure and gives true with no layers. The layers
        // come in the order of the selection, not of their positions.
        if (!layer) {
            layers.clear();
            return false;
        }
        if (skipEffectLayers && layer->m_kind == LayerKind::Effect)
            continue;
        // Several entries on one layer stand for that layer once.
        if (std::find(layers.begin(), layers.end(), layer) == layers.end())
            layers.push_back(layer);
    }
    return true;
}

// ---- Opening timelines ----

CTimeline* OpenTimeline(CTimeline* timeline) {
    CMovieModel* movie = GetCurrentMovie();
    // The id must lead back to this very object, so a timeline of another movie is refused even if
    // its id also exists here.
    if (!movie || !timeline || movie->FindTimeline(timeline->m_id) != timeline)
        return nullptr;
    // The timeline has to be current first, because the calls after it act on the current
    // timeline. The grid selection comes last, as it reads the layer and displayed frame just set.
    movie->SetCurrentTimelineRef(timeline);
    SetCurrentLayer(1);
    SetDisplayedFrame(1);
    movie->SetCurrentFrame(1);
    SelectCurrentFrameInGrid();
    return timeline;
}

CTimeline* OpenTimelineInPath(int32_t timelineId, bool append, bool asOnlyLevel) {
    CMovieModel* movie = GetCurrentMovie();
    CTimeline* timeline = movie ? movie->FindTimeline(timelineId) : nullptr;
    if (!OpenTimeline(timeline))
        return nullptr;
    // A copy that is written back whole. From the path S, A, B, opening A with append gives S, B,
    // A, and without append S, A; opening S gives S alone.
    std::vector<CTimeline*> path = movie->GetEditPath();
    if (!path.empty() && path.front() == timeline) {
        path = {timeline}; // the head opened again ends the path there
    } else {
        // A timeline further on the path moves to its new place: twice on it, it would link the path into a
        // loop, which the project file stores.
        path.erase(std::remove(path.begin(), path.end(), timeline), path.end());
        // The path's head is kept. The min stops resize from growing an empty path, which would
        // add a null entry.
        if (asOnlyLevel || !append)
            path.resize(std::min<size_t>(path.size(), 1));
        // A scene opened as the only level replaces the head as well; a symbol stays below it.
        if (asOnlyLevel && timeline->m_kind == TimelineKind::Scene)
            path.clear();
        path.push_back(timeline);
    }
    movie->SetEditPath(path);
    return timeline;
}

bool ChooseFrames(int32_t layerId, int32_t anchor, int32_t reached) {
    CTimeline* timeline = GetCurrentTimeline();
    CLayer* layer = timeline ? timeline->FindLayer(layerId) : nullptr;
    // Both frame numbers count from 1; a smaller one is refused before the current layer or frame
    // changes.
    if (!layer || anchor < 1 || reached < 1)
        return false;
    SetCurrentLayer(layer->m_id);
    SetCurrentFrame(anchor);
    SetDisplayedFrame(anchor);
    // The range is stored in ascending order, but the current frame stays at the anchor: dragging
    // from 12 back to 5 selects 5 to 12 with 12 current.
    SelectOnlyFrames(timeline->m_grid, std::min(anchor, reached), std::max(anchor, reached), layer->m_position);
    timeline->m_grid.m_currentRow = layer->m_position;
    timeline->m_grid.m_currentFrame = anchor;
    return true;
}

int32_t SelectCurrentFrameInGrid() {
    CTimeline* timeline = GetCurrentTimeline();
    CLayer* layer = GetCurrentLayer();
    // The result is the row's position, which counts from 1, so 0 can stand for nothing selected.
    // The displayed frame must exist on the current layer.
    if (!timeline || !layer || !GetCurrentFrame(true))
        return 0;
    SelectOnlyFrames(timeline->m_grid, timeline->m_displayedFrame, timeline->m_displayedFrame, layer->m_position);
    return layer->m_position;
}
