/*
 * Turns pointer input and menu commands on the layer list into changes of the current timeline.
 * Layers form one ordered chain: effect rows follow the layer that owns them and stand for the
 * entries in its first instance's m_effects, and sound layers follow an empty header layer.
 * Changes must keep rows and entries in step, and positions are renumbered before rows are
 * selected by them. A drag is armed by LeftDown, given its target by DragMove and carried out by
 * LeftUp through MoveSelectedLayers. Selection entries put aside for hidden or locked layers wait
 * in m_saved until RestoreSelection finds their layers usable.
 */
#include "editor/panels/layer_view_core.h"

#include "editor/document/path_utils.h"
#include "editor/panels/layer_list_seams.h"
#include "editor/panels/panel_strings.h"
#include "editor/panels/timeline_buttons_core.h"
#include "editor/stage/operations/active_views.h"
#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/editing_seams.h"
#include "editor/stage/operations/layer_ops.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/operations/selection_moves.h"
#include "model/current_movie.h"
#include "model/geometry.h"
#include "model/movie_model.h"
#include "model/sound_element.h"
#include "platform/message_sink.h"
#include "platform/text.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>

namespace {

namespace fs = std::filesystem;

// Null counts as no effect row, so callers can pass NextLayer() without a check.
bool IsEffectRow(const CLayer* layer) {
    return layer && layer->m_kind == LayerKind::Effect;
}

// A layer whose first instance carries effects.
bool IsFolderLayer(const CLayer* layer) {
    return layer && !IsEffectRow(layer) && layer->GetEffectCount() >= 1;
}

// The empty layer that heads sound layers.
bool IsSoundHeader(const CLayer* layer) {
    const CLayer* next = layer ? layer->NextLayer() : nullptr;
    return layer && !IsEffectRow(layer) && layer->IsEmpty() && next && next->IsSoundLayer();
}

// Gives the layer that owns the effect row and, in index, the row's place among that layer's
// effects. The index starts at -1 so that a search that sets nothing is seen as failed.
CLayer* FolderOf(const CLayer* effect, int& index) {
    index = -1;
    return CTimelineGrid::FindOwnerOf(effect, index);
}

// The effect entry an effect row stands for, with its folder layer's instance.
EffectEntry* EntryOf(const CLayer* effect, CLayer** folder = nullptr, CInstance** instance = nullptr,
                     int* at = nullptr) {
    int index = -1;
    CLayer* owner = FolderOf(effect, index);
    CInstance* element = owner ? owner->GetFirstElement() : nullptr;
    if (folder)
        *folder = owner;
    if (instance)
        *instance = element;
    if (at)
        *at = index;
    // The out values are already set when null is returned, so a caller can still use the folder
    // without an entry, as SelectLayerElements does. The pointer given back lies inside a vector:
    // inserting or erasing effects makes it invalid.
    if (!element || index < 0 || static_cast<size_t>(index) >= element->m_effects.size())
        return nullptr;
    return &element->m_effects[static_cast<size_t>(index)];
}

// The last of the effect rows after the folder layer that belong to it; null when it has none.
CLayer* LastEffectRowOf(const CLayer* folder) {
    // The walk stops at the first row that is not an effect of this folder, so the rows of a
    // following folder are never counted. A null folder gives null.
    CLayer* last = nullptr;
    for (CLayer* next = folder ? folder->NextLayer() : nullptr; IsEffectRow(next) && next->m_ownerId == folder->m_id;
         next = next->NextLayer())
        last = next;
    return last;
}

// The last row of a layer's run: its own last effect row, or the last effect row of the folder an effect
// row belongs to; the layer itself when it has none.
CLayer* LastOfRun(CLayer* layer, CTimeline& timeline) {
    // For the chain A, a1, a2, B, where a1 and a2 belong to A, the first three all give a2 and B
    // gives itself. Dropping after that row keeps a folder and its effects together.
    if (IsEffectRow(layer)) {
        CLayer* folder = timeline.FindLayer(layer->m_ownerId);
        CLayer* last = folder ? LastEffectRowOf(folder) : nullptr;
        return last ? last : layer;
    }
    CLayer* last = LastEffectRowOf(layer);
    return last ? last : layer;
}

size_t IndexOf(const CTimeline& timeline, const CLayer* layer) {
    const auto& list = timeline.m_layers;
    for (size_t k = 0; k < list.size(); ++k)
        if (list[k].get() == layer)
            return k;
    // The size of the list means not found; callers compare against it before using the index.
    return list.size();
}

// Takes the layer out of the chain; the timeline forgets it as its current layer.
std::unique_ptr<CLayer> Unlink(CTimeline& timeline, CLayer* layer) {
    const size_t at = IndexOf(timeline, layer);
    if (at == timeline.m_layers.size())
        return nullptr;
    // The pointer is cleared because the layer may be destroyed next. m_currentLayerId keeps its
    // value, so callers that delete the current layer set a new one afterwards.
    if (timeline.m_currentLayer == layer)
        timeline.m_currentLayer = nullptr;
    std::unique_ptr<CLayer> out = std::move(timeline.m_layers[at]);
    timeline.m_layers.erase(timeline.m_layers.begin() + static_cast<long>(at));
    return out;
}

// The owner returned by Unlink is dropped at once, which destroys the layer. Whatever a caller
// still needs, such as its neighbours or its sound's id, must be read before this.
void DeleteLayer(CTimeline& timeline, CLayer* layer) {
    Unlink(timeline, layer);
}

// A row without height is not on screen, and its position must not be used to place the drop line.
const CGridRow* ShownRow(CTimelineGrid& grid, const CLayer* layer) {
    const CGridRow* row = layer ? grid.FindRow(layer->m_id) : nullptr;
    return row && row->m_bottom > row->m_top ? row : nullptr;
}

// An entry holds ids and no pointers, so it can be saved and matched with its layer again later.
CSelectionItem EntryFor(const CLayer& layer, const CInstance& instance) {
    CSelectionItem entry;
    entry.m_layerId = layer.m_id;
    entry.m_frameNumber = instance.m_frameNumber;
    entry.m_instanceId = instance.m_instanceId;
    return entry;
}

void UpdatePanels() {
    GetEditingSeams().UpdatePanelsForSelection(GetSelectionEntries(), 3);
}

// A copy of the instance at the head of the layer's frame n, which becomes a keyframe.
void PutAtHead(CLayer& layer, int n, std::unique_ptr<CInstance> copy) {
    // A missing frame is created first. If there is still none, the copy is destroyed on return
    // and the layer stays without it.
    if (!layer.GetFrame(n))
        layer.InsertKeyframe(n, 1);
    CFrame* frame = layer.GetFrame(n);
    if (!frame)
        return;
    frame->m_keyWord = 1;
    // The instance carries the number of the frame it lies in. EntryFor reads that number for the
    // selection, so it has to match the new frame.
    copy->m_frameNumber = frame->m_frameNumber;
    frame->m_instances.insert(frame->m_instances.begin(), std::move(copy));
    frame->m_changed = 1;
}

std::string FileError(const std::string& path, int error) {
    return path + ": " + std::strerror(error);
}

} // namespace

// One clipboard serves the whole program and is created on first use. CanPaste takes a zero start
// or end frame to mean that it is empty.
EffectEntry& GetEffectClipboard() {
    static EffectEntry clipboard;
    return clipboard;
}

// Refuses names that could lead out of the folder, such as "a/b" or "..". Two dots are refused
// anywhere, so "a..b.wav" fails too. A zero byte would cut the name short in the system call.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name.find('/') == std::string::npos &&
           name.find("..") == std::string::npos && name.find('\0') == std::string::npos;
}

// ---- Selection of rows and elements ----

CLayer* LayerViewCore::GetFirstSelectedLayer() const {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline || timeline->m_grid.m_selectedRows.empty())
        return nullptr;
    // The first entry of m_selectedRows decides, whether or not it is the topmost row. Entries
    // hold positions, so the grid translates the position to a layer id first; a position from
    // before a renumbering could name another layer.
    return timeline->FindLayer(timeline->m_grid.GetRowLayerId(timeline->m_grid.m_selectedRows.front().m_position));
}

void LayerViewCore::SelectCurrentLayer() {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline)
        return;
    CTimelineGrid& grid = timeline->m_grid;
    grid.ClearSelectedRows(true);
    grid.ClearCopiedRows();
    CLayer* current = timeline->FindLayer(timeline->m_currentLayerId);
    if (!current)
        return;
    // Selected rows are stored by m_position, so the positions must be brought up to date before
    // one is read.
    timeline->RenumberLayers();
    grid.RefreshRows();
    const int32_t position = current->m_position;
    // The current layer goes in first, which makes it the answer of GetFirstSelectedLayer. The row
    // index counts from 0 and the position from 1: position 3 gives index 2.
    grid.m_selectedRows.push_back({position, 1});
    grid.m_currentRow = position;
    grid.m_currentRowIndex = position - 1;
    grid.m_anchorRow = position;
    if (IsEffectRow(current))
        return;
    // An empty layer takes the sound layers and own effect rows after it into the selection, and a
    // folder layer takes its effect rows. Any other layer is selected alone.
    if (current->IsEmpty()) {
        for (CLayer* next = current->NextLayer();
             next && (next->IsSoundLayer() || (IsEffectRow(next) && next->m_ownerId == current->m_id));
             next = next->NextLayer())
            grid.m_selectedRows.push_back({next->m_position, 1});
    } else if (IsFolderLayer(current)) {
        for (CLayer* next = current->NextLayer(); IsEffectRow(next) && next->m_ownerId == current->m_id;
             next = next->NextLayer())
            grid.m_selectedRows.push_back({next->m_position, 1});
    }
}

void LayerViewCore::SelectLayerElements(CLayer* layer) {
    CTimeline* timeline = GetCurrentTimeline();
    // A hidden or locked layer changes nothing, not even the present selection.
    if (!timeline || !layer || !layer->IsShownAndEditable())
        return;
    std::vector<CSelectionItem> entries;
    if (!IsEffectRow(layer)) {
        if (const CInstance* instance = layer->GetFirstElement())
            entries.push_back(EntryFor(*layer, *instance));
    } else {
        CLayer* folder = nullptr;
        CInstance* folderInstance = nullptr;
        const EffectEntry* entry = EntryOf(layer, &folder, &folderInstance);
        CInstance* own = layer->GetFirstElement();
        if (own && entry && entry->m_shape && folderInstance) {
            // The effect's own shape (a motion path) is placed where the object is, from its origin.
            const CPoint2D origin =
                entry->m_shape->m_regions.empty() ? CPoint2D() : entry->m_shape->m_regions.front().m_start;
            // With the object at x 100 and the path starting at 30, the shape is put at 70, so its
            // starting point lands on 70 + 30 = 100. The same holds for y.
            own->m_positionX = folderInstance->m_positionX - origin.x;
            own->m_positionY = folderInstance->m_positionY - origin.y;
            own->m_originX = origin.x;
            own->m_originY = origin.y;
            entries.push_back(EntryFor(*folder, *folderInstance));
            entries.push_back(EntryFor(*layer, *own));
        } else if (!own && folderInstance) {
            // An effect row without an element of its own selects the object it acts on. One that
            // has an element but no shape entry adds nothing, and the selection ends up empty.
            entries.push_back(EntryFor(*folder, *folderInstance));
        }
    }
    ClearTimelineSelection();
    timeline->m_selection = entries;
    // The first entry is marked primary. For an effect row with a shape that is the object, not
    // the shape.
    if (!timeline->m_selection.empty())
        timeline->m_selection.front().m_primary = true;
    // Without a stage the selection has still changed; just the drawing is left out.
    if (m_host.BeginStageEdit(14)) {
        RedrawStage(true);
        m_host.EndStageEdit();
    }
}

void LayerViewCore::SyncMovieSoundPane() {
    CTimeline* timeline = GetCurrentTimeline();
    CLayer* current = timeline ? timeline->FindLayer(timeline->m_currentLayerId) : nullptr;
    if (!current)
        return;
    ShowPropertiesPages({1, 1});
    ILayerListSeams& seams = GetLayerListSeams();
    // A header stands for a group of sounds and has no single one to show, so the controls are
    // disabled. A layer that is neither header nor sound leaves them as they are.
    if (IsSoundHeader(current)) {
        seams.DisableSound();
        return;
    }
    if (!current->IsSoundLayer() || !seams.HasMoviePane())
        return;
    seams.EnableSound();
    // The sound is picked again just when the pane shows another one, which spares its options a
    // needless update.
    const CSoundElement* sound = current->GetSound(GetCurrentMovie());
    if (sound && seams.GetSelectedSoundId() != sound->m_id)
        seams.SelectSound(sound->m_id);
}

// The key joins kind and id, so timelines of different kinds with the same id keep separate lists.
// The list is created on first use.
std::vector<CSelectionItem>& LayerViewCore::SavedFor(const CTimeline& timeline) {
    return m_saved[{static_cast<int32_t>(timeline.m_kind), timeline.m_id}];
}

size_t LayerViewCore::SavedCount() const {
    size_t n = 0;
    for (const auto& [key, entries] : m_saved)
        n += entries.size();
    return n;
}

// Copies the selection and leaves it in place; LeftDown clears it right after. Entries from
// several calls add up until RestoreSelection takes them back.
void LayerViewCore::SaveSelection() {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline)
        return;
    std::vector<CSelectionItem>& saved = SavedFor(*timeline);
    for (const CSelectionItem& entry : timeline->m_selection)
        saved.push_back(entry);
}

void LayerViewCore::RestoreSelection() {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline)
        return;
    std::vector<CSelectionItem>& saved = SavedFor(*timeline);
    std::vector<CSelectionItem> moved;
    // Entries whose layer is shown and editable again are taken out of the store. The others stay
    // for a later call, including those whose layer is not found.
    for (auto it = saved.begin(); it != saved.end();) {
        const CLayer* layer = timeline->FindLayer(it->m_layerId);
        if (layer && layer->IsShownAndEditable()) {
            moved.push_back(std::move(*it));
            it = saved.erase(it);
        } else {
            ++it;
        }
    }
    if (moved.empty())
        return;
    std::vector<CSelectionItem>& selection = timeline->m_selection;
    // The selection is cut after its last entry on a layer that is no effect row, and the restored
    // entries follow. Entries for a layer, an effect, a layer and an effect keep the first three.
    size_t keep = 0;
    for (size_t k = 0; k < selection.size(); ++k) {
        const CLayer* layer = timeline->FindLayer(selection[k].m_layerId);
        if (layer && !IsEffectRow(layer))
            keep = k + 1;
    }
    selection.resize(keep);
    selection.insert(selection.end(), std::make_move_iterator(moved.begin()), std::make_move_iterator(moved.end()));
}

// ---- Pointer ----

void LayerViewCore::AfterToggle(bool acted) {
    if (acted)
        AddUndoStep(kToggleStep);
}

void LayerViewCore::LeftDown(int x, int y, int clientWidth, int clientHeight) {
    // A press in the band along the bottom is ignored: with a client height of 200, that is y 183
    // to 199.
    if (y >= clientHeight - 17 && y <= clientHeight - 1)
        return;
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline || timeline->m_grid.m_rows.empty())
        return;
    CTimelineGrid& grid = timeline->m_grid;
    // The right end of the header band acts on the layers as a whole. For a client width of 200 it
    // covers x 164 to 200.
    if (x >= clientWidth - 36 && x <= clientWidth && y >= 0 && y < kHeaderBand) {
        int state = -1;
        bool acted = ToggleLayerVisibilityAt(x, y, state);
        if (acted) {
            // For visibility, 1 brings saved entries back and 0 puts the selection aside. The lock
            // below works the other way round: 1 puts it aside and 0 brings it back. A state left
            // at -1 touches neither.
            if (state == 1) {
                RestoreSelection();
            } else if (state == 0) {
                SaveSelection();
                ClearTimelineSelection();
            }
        } else if ((acted = ToggleLayerLockAt(x, y, state))) {
            if (state == 1) {
                SaveSelection();
                ClearTimelineSelection();
            } else if (state == 0) {
                RestoreSelection();
            }
        }
        UpdatePanels();
        AfterToggle(acted);
        m_host.RedrawList();
        RedrawTimeline();
        RedrawStage(acted);
        return;
    }
    int32_t row = -1;
    bool expander = false, eye = false, lock = false;
    // Row numbers start at 1, so a hit with a lower number is left alone.
    if (grid.HitTestLayerRow(x, y, row, true, expander, eye, lock) && row >= 1) {
        CLayer* layer = timeline->FindLayer(grid.GetRowLayerId(row));
        if (!layer) {
            // A row without its layer: nothing to act on.
        } else if (eye || lock) {
            int state = -1;
            const bool acted = eye ? ToggleLayerVisibilityAt(x, y, state) : ToggleLayerLockAt(x, y, state);
            // The live selection is dropped without being saved. RestoreSelection then brings back
            // entries saved earlier whose layers can be used now.
            ClearTimelineSelection();
            RestoreSelection();
            // Recorded once the selection is what it will be: it is part of the stored movie.
            AfterToggle(acted);
            if (eye) {
                RedrawStage(acted);
            } else if (m_host.BeginStageEdit(14)) {
                RedrawStage(acted);
                m_host.EndStageEdit();
            }
            UpdatePanels();
        } else if (expander) {
            const CPoint2D point(x, y);
            if (ToggleLayerFolderAt(&point))
                AddUndoStep(kFolderStep);
        } else {
            if (GetFirstSelectedLayer() == layer) {
                // The rows stay selected, for a drag of them all or the release on the row; the layer's
                // element is selected again all the same, since a frame cell or the stage may have selected
                // another since.
                m_clickOnSelected = true;
            } else {
                grid.ClearSelectedRows(true);
                grid.ClearCopiedRows();
            }
            // The layer becomes current first, because SelectCurrentLayer and SyncMovieSoundPane
            // work from m_currentLayerId. The row selection is left alone when the press fell on
            // the first selected layer.
            SetCurrentLayer(layer->m_id);
            if (!m_clickOnSelected)
                SelectCurrentLayer();
            SelectLayerElements(layer);
            SyncMovieSoundPane();
            UpdatePanels();
            // Empty layers and sound layers are not dragged.
            if (!layer->IsEmpty() && !layer->IsSoundLayer()) {
                m_dragArmed = true;
                m_dragMoved = false;
                m_dropTarget = nullptr;
                // The first direction is judged from the middle of the row and not from where it
                // was pressed: a row from 40 to 60 starts at 50.
                if (const CGridRow* now = grid.FindRow(layer->m_id))
                    m_lastPointerY = (now->m_top + now->m_bottom) / 2;
            }
        }
    }
    m_host.RedrawList();
    RedrawTimeline();
    SetActionTarget(1);
}

bool LayerViewCore::DragMove(int y) {
    CTimeline* timeline = GetCurrentTimeline();
    CLayer* dragged = GetFirstSelectedLayer();
    if (!m_dragArmed || !timeline || !dragged)
        return false;
    CTimelineGrid& grid = timeline->m_grid;
    // Set before any target is found, so that the release ends a drag and is not taken for a
    // click, even if no place to drop was found.
    m_dragMoved = true;
    m_dropLineLeft = grid.m_layerPaneLeft;
    m_dropLineRight = grid.m_layerPaneLeft + grid.m_layerPaneWidth;

    // Never into the header band, nor above the first row under the sound group.
    int py = std::max(y, grid.m_layerPaneTop + kHeaderBand);
    if (!timeline->m_layers.empty() && IsSoundHeader(timeline->m_layers.front().get())) {
        // IsSoundHeader has made sure that a next layer exists, so last is not null here.
        CLayer* last = timeline->m_layers.front()->NextLayer();
        while (last->NextLayer() && last->NextLayer()->IsSoundLayer())
            last = last->NextLayer();
        if (const CGridRow* row = ShownRow(grid, last); row && row->m_bottom >= grid.m_layerPaneTop + kHeaderBand)
            py = std::max(py, row->m_bottom + 1);
    }

    const CGridRow* under = nullptr;
    for (const CGridRow& row : grid.m_rows)
        if (row.m_bottom > row.m_top && row.m_top <= py && py <= row.m_bottom) {
            under = &row;
            break;
        }
    CLayer* layer = under ? timeline->FindLayer(under->m_layerId) : nullptr;
    // Over the dragged row the last target and line stay as they were, so a release here still
    // drops at that place.
    if (!layer || layer == dragged)
        return false;
    if (!IsEffectRow(dragged) && IsEffectRow(layer) && layer->m_ownerId == dragged->m_id)
        return false;

    // The direction comes from the pointer's movement since the last move that got this far, with
    // no movement counting as upward. From 50 to 70 the line goes under the row, from 70 to 50
    // above it.
    const bool above = py <= m_lastPointerY;
    int lineY = above ? under->m_top : under->m_bottom + 1;
    m_lastPointerY = py;
    CLayer* target = layer;
    // An effect row stays within its folder. At or above the folder's row it is aimed before the
    // first effect row, and from the row after the folder onward it is aimed behind the last one.
    if (IsEffectRow(dragged)) {
        CLayer* folder = timeline->FindLayer(dragged->m_ownerId);
        if (above) {
            const CGridRow* folderRow = ShownRow(grid, folder);
            if (folderRow && py <= folderRow->m_bottom) {
                lineY = folderRow->m_bottom + 1;
                target = folder->NextLayer();
            }
        } else {
            CLayer* after = CTimelineGrid::NextLayerAfterFolder(dragged);
            const CGridRow* afterRow = ShownRow(grid, after);
            if (afterRow && py >= afterRow->m_top) {
                lineY = afterRow->m_top;
                target = folder ? LastEffectRowOf(folder) : dragged;
            }
        }
    } else if (!above) {
        // Going down, the layer is placed after the whole run of the row under the pointer;
        // otherwise it would come between a folder and its effects.
        target = LastOfRun(layer, *timeline);
        if (const CGridRow* row = ShownRow(grid, target))
            lineY = row->m_bottom + 1;
    } else if (IsEffectRow(layer)) {
        // Going up over an effect row means above the folder that owns it. If that folder's row is
        // not shown, there is no place for the line and the last target is kept.
        target = timeline->FindLayer(layer->m_ownerId);
        const CGridRow* row = ShownRow(grid, target);
        if (!row)
            return false;
        lineY = row->m_top - 1;
    }
    if (!target)
        return false;
    m_dropTarget = target;
    m_draggedLayer = dragged;
    m_dropAbove = above;
    m_dropLineY = lineY;
    // False here means just that the line needs no repaint; the target has been stored all the
    // same.
    return lineY != m_drawnLineY;
}

void LayerViewCore::LeftUp(int x, int y) {
    m_dragArmed = false;
    CTimeline* timeline = GetCurrentTimeline();
    if (!m_dragMoved) {
        const bool onSelected = m_clickOnSelected;
        m_clickOnSelected = false;
        // A press on a new row has already done all its work in LeftDown. The rest is for a click
        // on the first selected layer, whose rows were kept until it was clear that no drag
        // followed.
        if (!onSelected || !timeline)
            return;
        CTimelineGrid& grid = timeline->m_grid;
        int32_t row = -1;
        bool expander = false, eye = false, lock = false;
        // Tested again because a row that cannot be dragged lets the pointer wander to another
        // row, or off the list, before the release.
        if (!grid.HitTestLayerRow(x, y, row, false, expander, eye, lock) || row < 1)
            return;
        CLayer* layer = timeline->FindLayer(grid.GetRowLayerId(row));
        if (!layer)
            return;
        grid.OnLayerClick(row);
        grid.m_anchorRow = row;
        grid.m_currentRow = row;
        grid.m_currentFrame = layer->GetFrameCount();
        grid.SelectLayers(grid.m_selectedRows);
        SetCurrentLayer(layer->m_id);
        SetDisplayedFrame(grid.m_displayedFrame);
        SetCurrentFrame(layer->GetFrameCount());
        m_host.RedrawList();
        RedrawTimeline();
        RedrawStage(true);
        return;
    }
    m_clickOnSelected = false;
    // The line is cleared before the move, since the move repaints the list and would otherwise
    // show the old line over the new order.
    m_dropLineLeft = m_dropLineRight = m_dropLineY = m_drawnLineY = 0;
    m_dragMoved = false;
    if (m_dropTarget)
        MoveSelectedLayers();
    // Forgotten whether or not the move succeeded, so that the next release cannot drop on it.
    m_dropTarget = nullptr;
}

bool LayerViewCore::RightUp(int y) {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline)
        return false;
    CTimelineGrid& grid = timeline->m_grid;
    CLayer* layer = nullptr;
    // The top edge is left out and the bottom edge included, so a shared edge belongs to one row:
    // with rows from 20 to 40 and 40 to 60, y 40 hits the first.
    for (const CGridRow& row : grid.m_rows)
        if (row.m_bottom > row.m_top && row.m_top < y && y <= row.m_bottom) {
            layer = timeline->FindLayer(row.m_layerId);
            break;
        }
    if (!layer)
        return false;
    if (layer->m_id != timeline->m_currentLayerId) {
        const CLayer* previous = timeline->FindLayer(timeline->m_currentLayerId);
        // Read before the current layer changes; leaving a drawing layer for a sound or empty one
        // also needs a stage redraw.
        const bool wasDrawing = previous && previous->IsDrawingLayer();
        SetCurrentLayer(layer->m_id);
        SelectCurrentLayer();
        ShowFrame(1, false, nullptr);
        timeline->SelectLayerItems(layer);
        RedrawLayerList();
        RedrawTimeline();
        SetActionTarget(1);
        if (layer->IsDrawingLayer() || (wasDrawing && layer->IsSoundOrEmpty()))
            RedrawStage(false);
    }
    SyncMovieSoundPane();
    CLayer* first = GetFirstSelectedLayer();
    const CGridRow* row = ShownRow(grid, first);
    // The menu acts on the first selected layer, so it opens just over that layer's row. If the
    // current layer lies further down the selected rows, a click on it returns false.
    return row && row->m_top < y && y <= row->m_bottom;
}

bool LayerViewCore::WantsSoundMenu() const {
    const CLayer* first = GetFirstSelectedLayer();
    return first && !IsEffectRow(first) && first->IsSoundOrEmpty();
}

// ---- Reordering ----

void LayerViewCore::SetDropTarget(CLayer* dragged, CLayer* target, bool above) {
    // Nothing moves yet: MoveDraggedLayer carries out what is stored here, whether it came from a
    // drag or from a command.
    m_draggedLayer = dragged;
    m_dropTarget = target;
    m_dropAbove = above;
}

bool LayerViewCore::MoveDraggedLayer() {
    CTimeline* timeline = GetCurrentTimeline();
    CLayer* dragged = m_draggedLayer;
    CLayer* target = m_dropTarget;
    // Both are looked for by address before use: a reload (undo during a drag) leaves the stored ones stale.
    if (!timeline || !dragged || !target || dragged == target ||
        IndexOf(*timeline, dragged) == timeline->m_layers.size() ||
        IndexOf(*timeline, target) == timeline->m_layers.size())
        return false;
    auto& list = timeline->m_layers;
    if (IsEffectRow(dragged)) {
        CInstance* instance = nullptr;
        int from = -1, to = -1;
        CLayer* folder = nullptr;
        // Effects can be reordered within one folder but not carried to another, and both rows
        // must have an entry to move.
        if (!IsEffectRow(target) || target->m_ownerId != dragged->m_ownerId ||
            !EntryOf(dragged, &folder, &instance, &from) || !EntryOf(target, nullptr, nullptr, &to))
            return false;
        // Both rows lie in the folder's run.
        if (LastEffectRowOf(folder) == nullptr ||
            IndexOf(*timeline, LastEffectRowOf(folder)) < IndexOf(*timeline, target) ||
            IndexOf(*timeline, LastEffectRowOf(folder)) < IndexOf(*timeline, dragged))
            return false;
        std::unique_ptr<CLayer> row = Unlink(*timeline, dragged);
        // Taken after the row was unlinked, so the gap is counted. In F, e1, e2, e3 with e1
        // dropped below e3, e3 is then at 2 and e1 goes to 3. Its new place among the effects is
        // 2, and the entries turn from 1, 2, 3 into 2, 3, 1.
        const size_t at = IndexOf(*timeline, target) + (m_dropAbove ? 0 : 1);
        timeline->InsertLayerAt(at, std::move(row));
        // The entries rotate with the rows, so that each row still stands for the entry it stood for.
        int now = -1;
        // The pointer is still good: ownership moved out of the list and back, and the layer
        // stayed where it was in memory.
        FolderOf(dragged, now);
        EffectEntry moved = std::move(instance->m_effects[static_cast<size_t>(from)]);
        instance->m_effects.erase(instance->m_effects.begin() + from);
        instance->m_effects.insert(instance->m_effects.begin() + now, std::move(moved));
    } else {
        // A layer travels with its own effect rows as one run from first up to, but not including,
        // end.
        const size_t first = IndexOf(*timeline, dragged);
        size_t end = first + 1;
        while (end < list.size() && IsEffectRow(list[end].get()) && list[end]->m_ownerId == dragged->m_id)
            ++end;
        const size_t targetAt = IndexOf(*timeline, target);
        // A target inside the run, or a drop above a target below the run, is refused.
        if ((targetAt >= first && targetAt < end) || (m_dropAbove && targetAt > first))
            return false;
        // The run is taken out before the target's index is read. For A, a1, B, C with A dropped
        // below C, the list is B, C, then C is at 1 and the run goes in at 2: B, C, A, a1.
        std::vector<std::unique_ptr<CLayer>> run(std::make_move_iterator(list.begin() + static_cast<long>(first)),
                                                 std::make_move_iterator(list.begin() + static_cast<long>(end)));
        list.erase(list.begin() + static_cast<long>(first), list.begin() + static_cast<long>(end));
        const size_t at = IndexOf(*timeline, target) + (m_dropAbove ? 0 : 1);
        list.insert(list.begin() + static_cast<long>(at), std::make_move_iterator(run.begin()),
                    std::make_move_iterator(run.end()));
        // The relation follows from the neighbour above, so the layer must be in its new place
        // first.
        AdjustMaskRelation(*dragged);
    }
    timeline->RenumberLayers();
    // A timeline on screen gets its rows from the redraw; a hidden one needs them refreshed here.
    if (!m_host.IsTimelineShown())
        timeline->m_grid.RefreshRows();
    return true;
}

void LayerViewCore::AdjustMaskRelation(CLayer& moved) {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline || IsEffectRow(&moved))
        return;
    // The layer before it, an effect row standing for its folder layer.
    const size_t at = IndexOf(*timeline, &moved);
    const CLayer* previous = nullptr;
    for (size_t k = at; k-- > 0;)
        if (!IsEffectRow(timeline->m_layers[k].get())) {
            previous = timeline->m_layers[k].get();
            break;
        }
    // The neighbour above decides, whatever kind the moved layer had. Below a masked layer it
    // joins the same mask, below a mask it comes under that one, and a masked layer that lands
    // anywhere else becomes a normal one.
    if (previous && previous->m_kind == LayerKind::Masked) {
        moved.m_kind = LayerKind::Masked;
        moved.m_maskId = previous->m_maskId;
    } else if (previous && previous->m_kind == LayerKind::Mask) {
        moved.m_kind = LayerKind::Masked;
        moved.m_maskId = previous->m_id;
    } else if (moved.m_kind == LayerKind::Masked) {
        moved.m_kind = LayerKind::Normal;
        moved.m_maskId = 0;
    }
    // A mask stands for itself and a masked layer for the mask it follows. With 0 the moved layer
    // belongs to no mask, and the layers after it are left alone.
    const int32_t mask = moved.m_kind == LayerKind::Mask ? moved.m_id : moved.m_maskId;
    if (mask <= 0)
        return;
    for (size_t k = at + 1; k < timeline->m_layers.size(); ++k) {
        CLayer& later = *timeline->m_layers[k];
        if (!IsEffectRow(&later)) {
            later.m_kind = LayerKind::Masked;
            later.m_maskId = mask;
        }
    }
}

bool LayerViewCore::MoveSelectedLayers() {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline || timeline->m_grid.m_selectedRows.empty())
        return false;
    CTimelineGrid& grid = timeline->m_grid;
    std::vector<int32_t> ids;
    // Ids are collected because positions change with the move; afterwards the same layers are
    // selected again at their new positions. The first one is what is dragged, and its effect rows
    // come along in MoveDraggedLayer.
    grid.CollectSelectedRowLayerIds(ids);
    m_draggedLayer = timeline->FindLayer(ids.front());
    if (!MoveDraggedLayer())
        return false;
    grid.ClearCopiedRows();
    grid.ClearSelectedRows(true);
    grid.RefreshRows();
    for (int32_t id : ids)
        if (const CLayer* layer = timeline->FindLayer(id))
            grid.m_selectedRows.push_back({layer->m_position, 1});
    grid.SelectLayers(grid.m_selectedRows);
    if (!grid.m_selectedRows.empty())
        grid.m_currentRow = grid.m_selectedRows.front().m_position;
    m_host.RedrawList();
    RedrawTimeline();
    RedrawStage(true);
    AddUndoStep(kMoveStep);
    SetActionTarget(1);
    return true;
}

void LayerViewCore::OnMoveUp() {
    CLayer* selected = GetFirstSelectedLayer();
    CLayer* previous = FindPreviousLayer(selected);
    if (selected && previous) {
        // Above a layer may lie the last effect of another folder. In F, f1, B the row before B is
        // f1, so F becomes the target and B lands above the whole folder.
        if (IsEffectRow(previous) && !IsEffectRow(selected)) {
            int index = 0;
            previous = FolderOf(previous, index);
        }
        if (previous) {
            SetDropTarget(selected, previous, true);
            MoveSelectedLayers();
        }
    }
    // Commands and drags share this target, so it must not outlast the command.
    m_dropTarget = nullptr;
}

void LayerViewCore::OnMoveDown() {
    CLayer* selected = GetFirstSelectedLayer();
    CLayer* next = selected ? selected->NextLayer() : nullptr;
    CLayer* target = nullptr;
    // A layer jumps over its own effects and the whole run of the next layer: in A, a1, B, b1 the
    // target of A is b1, which gives B, b1, A, a1. An effect row moves by one row, and
    // MoveDraggedLayer refuses a row of another folder.
    if (selected && !IsEffectRow(selected)) {
        if (LastEffectRowOf(selected))
            next = CTimelineGrid::NextLayerAfterFolder(selected);
        if (next && !IsEffectRow(next))
            target = LastOfRun(next, *GetCurrentTimeline());
    } else if (IsEffectRow(next)) {
        target = next;
    }
    if (target) {
        SetDropTarget(selected, target, false);
        MoveSelectedLayers();
    }
    m_dropTarget = nullptr;
}

bool LayerViewCore::CanMoveLayerUp() const {
    CTimeline* timeline = GetCurrentTimeline();
    CLayer* selected = GetFirstSelectedLayer();
    if (!timeline || !selected || !CTimelineGrid::ShowsRow(*selected))
        return false;
    CTimelineGrid& grid = timeline->m_grid;
    if (m_host.IsTimelineShown()) {
        const CGridRow* row = grid.FindRow(selected->m_id);
        // The row's top must lie at least half a row below the header band. Both sides are doubled
        // to avoid halves: with the band ending at 20 and rows 18 high, a top of 29 passes and 28
        // does not.
        if (!row || 2 * row->m_top < 2 * (grid.m_layerPaneTop + kHeaderBand) + grid.m_rowHeight)
            return false;
    }
    const CLayer* previous = FindPreviousLayer(selected);
    // The first effect row has its folder right above it and cannot pass it. The tests that follow
    // keep layers from rising above an action layer, an empty layer or, unless they are sounds, a
    // sound layer.
    if (!previous || (IsEffectRow(selected) && previous->m_id == selected->m_ownerId))
        return false;
    if (previous->IsActionLayer() || previous->IsEmpty())
        return false;
    return !previous->IsSoundLayer() || selected->IsSoundLayer();
}

bool LayerViewCore::CanMoveLayerDown() const {
    CTimeline* timeline = GetCurrentTimeline();
    CLayer* selected = GetFirstSelectedLayer();
    if (!timeline || !selected || !CTimelineGrid::ShowsRow(*selected))
        return false;
    CTimelineGrid& grid = timeline->m_grid;
    if (m_host.IsTimelineShown()) {
        const CGridRow* row = grid.FindRow(selected->m_id);
        const int paneBottom = grid.m_layerPaneTop + grid.m_paneHeight;
        // The row's bottom must stay one and a half rows clear of the pane's end: with the end at
        // 200 and rows 20 high, 170 passes and 171 does not.
        if (!row || 2 * row->m_bottom > 2 * paneBottom - 3 * grid.m_rowHeight)
            return false;
    }
    const CLayer* next = selected->NextLayer();
    // A header stays on top of its sounds, and the last sound cannot leave the group downward.
    if (!next || IsSoundHeader(selected) || (selected->IsSoundLayer() && !next->IsSoundLayer()))
        return false;
    if (IsEffectRow(selected))
        return IsEffectRow(next) && next->m_ownerId == selected->m_ownerId;
    if (IsFolderLayer(selected) && LastEffectRowOf(selected)) {
        // A folder takes its effects along, so what counts is the layer after them and not the
        // next row.
        const CLayer* after = CTimelineGrid::NextLayerAfterFolder(selected);
        return after && !IsEffectRow(after);
    }
    return !IsEffectRow(next);
}

// ---- Commands ----

bool LayerViewCore::CanEffectCommand() const {
    // Serves Cut, Copy and Replace alike.
    return IsEffectRow(GetFirstSelectedLayer());
}

bool LayerViewCore::CanPaste() const {
    const EffectEntry& clipboard = GetEffectClipboard();
    return GetFirstSelectedLayer() && clipboard.m_startFrame != 0 && clipboard.m_endFrame != 0;
}

bool LayerViewCore::CanRemove() const {
    const CLayer* layer = GetFirstSelectedLayer();
    return IsEffectRow(layer) || IsFolderLayer(layer);
}

bool LayerViewCore::CanLock() const {
    const CLayer* layer = GetFirstSelectedLayer();
    return layer && !IsEffectRow(layer) && !layer->IsEmpty() && !layer->IsSoundLayer() &&
           (layer->m_flags & CLayer::kEditable);
}

// The exact opposite of CanLock for a layer that is no effect row: empty layers and sound layers
// count as locked, so one of the two commands is enabled and the other is not.
bool LayerViewCore::CanUnlock() const {
    const CLayer* layer = GetFirstSelectedLayer();
    return layer && !IsEffectRow(layer) &&
           (!(layer->m_flags & CLayer::kEditable) || layer->IsEmpty() || layer->IsSoundLayer());
}

bool LayerViewCore::CanSoundCommand() const {
    const CLayer* layer = GetFirstSelectedLayer();
    return layer && layer->IsSoundLayer();
}

bool LayerViewCore::IsRemoveButtonEnabled() const {
    return CanRemoveFirstSelectedLayer();
}

void LayerViewCore::OnCopyEffect() {
    const EffectEntry* entry = EntryOf(GetFirstSelectedLayer());
    if (!entry)
        return;
    EffectEntry& clipboard = GetEffectClipboard();
    clipboard.m_startFrame = clipboard.m_endFrame = 0;
    clipboard.m_shape.reset();
    // The clipboard holds a copy of the entry, so it can be pasted after the row it came from is
    // gone, as Cut needs.
    clipboard = *entry;
}

void LayerViewCore::OnCutEffect() {
    if (!EntryOf(GetFirstSelectedLayer()))
        return;
    // Copied first, because the removal erases the entry.
    OnCopyEffect();
    if (!RemoveSelectedItem())
        return;
    UpdateTimelineLength();
    RedrawLayerList();
    RedrawTimeline();
    AddUndoStep(kRemoveStep);
}

void LayerViewCore::OnPasteEffect() {
    CLayer* target = GetFirstSelectedLayer();
    if (!target || !CanPaste())
        return;
    // On a layer the effect goes to the front, index 0. On an effect row it takes that row's place
    // and pushes it down: pasted on the row of entry 2, it becomes entry 2.
    int index = 0;
    if (IsEffectRow(target))
        target = FolderOf(target, index);
    CInstance* instance = target ? target->GetFirstElement() : nullptr;
    if (!instance || target->IsSoundOrEmpty() || index < 0 || static_cast<size_t>(index) > instance->m_effects.size())
        return;
    // The entry goes in before InsertEffectLayer is called with the same index, so the two stay in
    // step.
    instance->m_effects.insert(instance->m_effects.begin() + index, GetEffectClipboard());
    InsertEffectLayer(target, &index);
    RedrawLayerList();
    RedrawTimeline();
    AddUndoStep(kPasteStep);
}

void LayerViewCore::OnRemove() {
    RemoveAndRecord(true);
}

void LayerViewCore::OnRemoveSound() {
    RemoveAndRecord(false);
}

void LayerViewCore::RemoveAndRecord(bool showsOnStage) {
    // When nothing was removed there is no redraw and, above all, no empty undo step.
    if (!RemoveSelectedItem())
        return;
    if (ITimelineView* timeline = GetActiveViews().timeline)
        timeline->Refresh();
    RedrawLayerList();
    RedrawTimeline();
    // A sound shows nothing on the stage, and leaves the bar's button as it was.
    if (showsOnStage) {
        RedrawStage(true);
        if (ITimelineButtonBar* bar = GetActiveViews().buttonBar)
            bar->UpdateRemoveButton(IsRemoveButtonEnabled());
    }
    AddUndoStep(kRemoveStep);
}

bool LayerViewCore::RemoveSelectedItem() {
    CLayer* layer = GetFirstSelectedLayer();
    if (!layer || !GetCurrentTimeline())
        return false;
    const CLayer* next = layer->NextLayer();
    // The order of the tests matters. An effect row loses just itself, a layer with effect rows
    // loses those and stays, and only then is an empty or sound layer removed. Anything else is
    // refused.
    if (IsEffectRow(layer)) {
        if (!EntryOf(layer))
            return false;
        RemoveEffectLayer(*layer);
    } else if (IsEffectRow(next) && next->m_ownerId == layer->m_id) {
        RemoveAllEffects(*layer);
    } else if (layer->IsEmpty() || layer->IsSoundLayer()) {
        if (layer->IsEmpty())
            RemoveSoundGroup(*layer);
        else
            RemoveSoundLayer(*layer);
        // The sounds are gone from the movie, so the pane's list has to be loaded again.
        ILayerListSeams& seams = GetLayerListSeams();
        if (seams.HasMoviePane())
            seams.RefreshSound();
    } else {
        return false;
    }
    return true;
}

void LayerViewCore::RemoveEffectLayer(CLayer& effect) {
    CTimeline& timeline = *GetCurrentTimeline();
    CLayer* folder = nullptr;
    CInstance* instance = nullptr;
    int index = -1;
    if (!EntryOf(&effect, &folder, &instance, &index))
        return;
    // Taken from the row before it is deleted. It decides whether ApplyEffectRange redraws the
    // stage or calls ShowFrame.
    const bool hadFrames = effect.GetFrameCount() > 0;
    CLayer* previous = FindPreviousLayer(&effect);
    DeleteLayer(timeline, &effect);
    // Erased before ApplyEffectRange, which works the frames out from the effects that remain.
    // That call rebuilds the layer's frames, so the instance pointer must not be used after it.
    instance->m_effects.erase(instance->m_effects.begin() + index);
    ApplyEffectRange(*folder, *instance, hadFrames);
    timeline.RenumberLayers();
    CLayer* after = previous ? previous->NextLayer() : nullptr;
    // The next effect of the folder becomes current, otherwise the row above. In F, e1, e2,
    // removing e1 leads to e2 and removing e2 to e1; with a single effect it is F.
    CLayer* current = IsEffectRow(after) && after->m_ownerId == folder->m_id ? after : previous;
    timeline.SetCurrentLayerById(current ? current->m_id : -1);
    SelectCurrentLayer();
}

void LayerViewCore::RemoveAllEffects(CLayer& folder) {
    CTimeline& timeline = *GetCurrentTimeline();
    // The next layer is read anew each round, since each deletion brings another one up.
    while (IsEffectRow(folder.NextLayer()) && folder.NextLayer()->m_ownerId == folder.m_id)
        DeleteLayer(timeline, folder.NextLayer());
    timeline.RenumberLayers();
    timeline.SetCurrentLayerById(folder.m_id);
    if (CInstance* instance = folder.GetFirstElement()) {
        instance->m_effects.clear();
        SelectCurrentLayer();
    }
}

void LayerViewCore::RemoveSoundGroup(CLayer& header) {
    CTimeline& timeline = *GetCurrentTimeline();
    CMovieModel* movie = GetCurrentMovie();
    while (CLayer* sound = header.NextLayer()) {
        if (!sound->IsSoundLayer())
            break;
        // The sound is reached through its layer, so it is removed from the movie before that
        // layer is deleted.
        if (const CSoundElement* element = movie ? sound->GetSound(movie) : nullptr)
            movie->RemoveSound(element->m_id);
        DeleteLayer(timeline, sound);
    }
    // Once the header is gone, this index holds the layer that followed it, which becomes current.
    // Past the end there is none, and the id is set to -1.
    const size_t at = IndexOf(timeline, &header);
    DeleteLayer(timeline, &header);
    timeline.RenumberLayers();
    if (at < timeline.m_layers.size()) {
        timeline.SetCurrentLayerById(timeline.m_layers[at]->m_id);
    } else {
        timeline.m_currentLayer = nullptr;
        timeline.m_currentLayerId = -1;
    }
    SelectCurrentLayer();
}

void LayerViewCore::RemoveSoundLayer(CLayer& sound) {
    CTimeline& timeline = *GetCurrentTimeline();
    CMovieModel* movie = GetCurrentMovie();
    CLayer* previous = FindPreviousLayer(&sound);
    CLayer* next = sound.NextLayer();
    if (const CSoundElement* element = movie ? sound.GetSound(movie) : nullptr)
        movie->RemoveSound(element->m_id);
    // An empty layer right above is the header of this sound.
    const bool underHeader = previous && !IsEffectRow(previous) && previous->IsEmpty();
    CLayer* current = nullptr;
    if (next && underHeader) {
        const bool soundFollows = next->IsSoundLayer();
        DeleteLayer(timeline, &sound);
        // A header goes with its last sound. In H, s1, s2, A removing s1 keeps H and makes s2
        // current; in H, s1, A it takes H along and A becomes current.
        if (!soundFollows)
            DeleteLayer(timeline, previous);
        current = next;
    } else if (next) {
        DeleteLayer(timeline, &sound);
        // Removing the last sound of a longer group steps back to the sound above, so the
        // selection stays in the group.
        current = previous && previous->IsSoundLayer() && !next->IsSoundLayer() ? previous : next;
    } else if (underHeader) {
        // Sound and header were the end of the chain. No layer is picked as current, and the id is
        // set to -1 below.
        DeleteLayer(timeline, &sound);
        DeleteLayer(timeline, previous);
    } else {
        DeleteLayer(timeline, &sound);
        current = previous;
    }
    timeline.RenumberLayers();
    if (current) {
        timeline.SetCurrentLayerById(current->m_id);
    } else {
        timeline.m_currentLayer = nullptr;
        timeline.m_currentLayerId = -1;
    }
    SelectCurrentLayer();
}

void LayerViewCore::ApplyEffectRange(CLayer& layer, CInstance& instance, bool repaint) {
    // The instance lives in the layer's frames: everything needed of it is taken before they go.
    std::unique_ptr<CInstance> copy = instance.Clone();
    uint32_t first = 0, last = 0;
    // A range counts when it starts at frame 1 or later and does not end before it starts. Without
    // effects there is none.
    const bool range =
        !instance.m_effects.empty() && instance.GetEffectFrameRange(first, last) && first >= 1 && last >= first;
    if (!range) {
        // Back to the first frame, with the object there when it stood in a later one.
        const bool inFirst = layer.GetFrame(1) && layer.GetFrame(1)->FirstInstance() == &instance;
        layer.TruncateFrames(2);
        // The object stood in a later frame that has been cut off, so its copy takes the place of
        // whatever frame 1 held.
        if (!inFirst) {
            if (CFrame* frame = layer.GetFrame(1))
                frame->m_instances.clear();
            PutAtHead(layer, 1, std::move(copy));
            layer.RenumberFrames();
            layer.RefreshSpans();
        }
    } else {
        // The frame numbers are unsigned; without the limit, one too large for an int could turn
        // negative.
        const int start = static_cast<int>(std::min<uint32_t>(first, std::numeric_limits<int>::max()));
        const int end = static_cast<int>(std::min<uint32_t>(last, std::numeric_limits<int>::max()));
        layer.TruncateFrames(1);
        // The object gets a keyframe where the effects begin, and the layer reaches to where they
        // end. Effects from 5 to 12 put it at frame 5 and extend the layer to 12.
        layer.InsertKeyframe(start, 1);
        PutAtHead(layer, start, std::move(copy));
        if (end > layer.GetFrameCount()) {
            layer.AddFrame(end);
        } else {
            layer.RenumberFrames();
            layer.RefreshSpans();
        }
    }
    if (!repaint) {
        ShowFrame(1, false, nullptr);
    } else if (m_host.BeginStageEdit(13)) {
        RedrawStage(true);
        m_host.EndStageEdit();
    }
}

void LayerViewCore::OnReplaceEffect() {
    CLayer* effect = GetFirstSelectedLayer();
    CLayer* folder = nullptr;
    CInstance* instance = nullptr;
    int index = -1;
    if (!EntryOf(effect, &folder, &instance, &index) || !GetActiveViews().stage)
        return;
    const size_t before = instance->m_effects.size();
    // The wizard appends the new effect to the end of the list. The rest of this method moves it
    // into the replaced entry's place.
    const int frames = GetLayerListSeams().AddEffectWithWizard(*instance);
    const size_t count = instance->m_effects.size();
    // No added frames or no longer list means that the wizard added nothing, and the old effect
    // stays.
    if (frames < 1 || count <= before || static_cast<size_t>(index) >= count - 1)
        return;
    EffectEntry& added = instance->m_effects.back();
    added.m_startFrame = instance->m_effects[static_cast<size_t>(index)].m_startFrame;
    // An effect that brings its own shape is taken off again, and the old one stays.
    if (added.m_shape) {
        instance->m_effects.pop_back();
        return;
    }
    // The new effect keeps the old start and its own length: a start of 10 with 15 frames ends at
    // 24.
    added.m_endFrame = added.m_startFrame + frames - 1;
    instance->m_effects[static_cast<size_t>(index)] = std::move(added);
    // The last entry has been moved from and is dropped, so there are again as many entries as
    // before the wizard ran.
    instance->m_effects.pop_back();
    bool repaint = false;
    if (effect->GetFrameCount() > 0) {
        // The row's old frames belonged to the replaced effect.
        effect->TruncateFrames(1);
        effect->m_frames.clear();
        repaint = true;
    }
    ApplyEffectRange(*folder, *instance, repaint);
    RedrawLayerList();
    RedrawTimeline();
    AddUndoStep(kRemoveStep);
}

void LayerViewCore::SetLayerEditable(bool editable) {
    CLayer* layer = GetFirstSelectedLayer();
    if (!layer || !GetCurrentTimeline())
        return;
    // Set before RestoreSelection, which tests it: unlocking lets the layer's saved entries
    // return, while locking leaves them in the store.
    layer->SetEditable(editable);
    ClearTimelineSelection();
    RestoreSelection();
    AddUndoStep(kToggleStep);
    m_host.RedrawList();
    RedrawTimeline();
    RedrawStage(true);
    SetActionTarget(1);
}

void LayerViewCore::OnPlaySound() {
    const CLayer* layer = GetFirstSelectedLayer();
    if (CSoundElement* sound = layer ? layer->GetSound(GetCurrentMovie()) : nullptr)
        GetLayerListSeams().PlaySoundElement(*sound);
}

LayerViewCore::SoundInfoResult LayerViewCore::OnSoundInformation() {
    m_soundInfoError.clear();
    const CLayer* layer = GetFirstSelectedLayer();
    CSoundElement* sound = layer ? layer->GetSound(GetCurrentMovie()) : nullptr;
    if (!sound)
        return SoundInfoResult::kNothing;
    const std::string path = sound->m_path;
    const size_t slash = path.rfind('/');
    // Without a slash there is no folder to show or to rename in, so the dialog does not open.
    if (slash == std::string::npos)
        return SoundInfoResult::kNothing;
    const std::string folder = path.substr(0, slash);
    const std::string file = path.substr(slash + 1);

    ResourceFileInfo info;
    info.kind = 2;
    info.name = sound->m_name;
    // Where the file is named like the sound, the folder is enough; otherwise the whole path is
    // given, so the real file name can be seen. For a sound "beep.wav" stored as "/s/1.wav", that
    // is "/s/1.wav".
    info.location = quarnel::EqualsNoCase(file, sound->m_name) ? folder : path;
    struct stat status {};
    // If the file cannot be read, size and times keep their initial values and the dialog still
    // opens.
    if (::stat(path.c_str(), &status) == 0) {
        info.sizeKilobytes = static_cast<float>(status.st_size) / 1024.0f;
        info.created = status.st_ctime;
        info.modified = status.st_mtime;
        info.accessed = status.st_atime;
    }
    if (const CSoundImpl* impl = sound->GetSound()) {
        // Guards the division. A count of 441000 at a rate of 44100 gives 10 seconds.
        if (impl->m_rate > 0)
            info.lengthSeconds = static_cast<float>(impl->m_sampleCount) / static_cast<float>(impl->m_rate);
        info.bitRate = impl->m_bitRate / 1024;
        info.channel = impl->m_isStereo ? 1 : 0;
    }
    if (!GetLayerListSeams().ShowResourceProperty(info))
        return SoundInfoResult::kCancelled;
    // A name that differs just in upper and lower case counts as unchanged, and the file is not
    // touched.
    if (quarnel::EqualsNoCase(info.name, sound->m_name))
        return SoundInfoResult::kUnchanged;
    // The name is a file name in the sound's own folder; a path would move the file elsewhere.
    if (!IsPlainFileName(info.name)) {
        m_soundInfoError = info.name;
        quarnel::ShowMessage(std::string(PanelStrings::kSoundNameRefused) + info.name, quarnel::MessageKind::Error);
        return SoundInfoResult::kRefusedName;
    }
    std::string name = info.name;
    // The old extension is kept. For "beep.wav", "horn" becomes "horn.wav" and "horn.mp3" becomes
    // "horn.mp3.wav", while "horn.WAV" stays as typed.
    const std::string oldExtension = GetFileExtension(sound->m_name, false);
    if (!oldExtension.empty() && !quarnel::EqualsNoCase(GetFileExtension(name, false), oldExtension))
        name += "." + oldExtension;
    const std::string target = folder + "/" + name;
    // symlink_status looks at a link itself and not at its target, so a broken link under the new
    // name also counts as an existing file.
    std::error_code error;
    // A file of the new name is never replaced.
    if (!fs::exists(fs::symlink_status(path, error)))
        m_soundInfoError = FileError(path, ENOENT);
    else if (fs::exists(fs::symlink_status(target, error)))
        m_soundInfoError = FileError(path, EEXIST);
    else if (fs::rename(path, target, error); error)
        m_soundInfoError = path + ": " + error.message();
    if (!m_soundInfoError.empty()) {
        quarnel::ShowMessage(std::string(PanelStrings::kSoundRenameFailed) + m_soundInfoError,
                             quarnel::MessageKind::Error);
        return SoundInfoResult::kMoveFailed;
    }
    // The model changes after the file has moved, so a failed move leaves name and path as they
    // were.
    sound->m_name = name;
    sound->m_path = target;
    // Only a name has changed. While this is set, CLayerView::Paint draws the rows without laying
    // them out again, so it has to span both redraws and be reset after them.
    m_holdLayout = true;
    RedrawLayerList();
    RedrawTimeline();
    m_holdLayout = false;
    ILayerListSeams& seams = GetLayerListSeams();
    if (seams.HasMoviePane())
        seams.RefreshSound();
    return SoundInfoResult::kRenamed;
}
