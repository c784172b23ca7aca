#pragma once

#include <cstdint>
#include <vector>

class CFrame;
class CLayer;
class CPoint2D;
class CSelectionItem;
class CTimeline;
class CTimelineGrid;

// Layers, frames and timelines of the current movie, for the layer list, the timeline, the frame pane, the
// movie explorer and the stage. Each does nothing (and gives 0, false or null) without a current timeline.

// The layer list's clicks, in its own coordinates. The eye column spans d − 2e + 2 to d − e and the lock
// column d − e + 1 to d, where e is the row height and d the right edge of the first row; the header band is
// 0 ≤ y < 23. A row is hit from its bottom − e + 1 to its bottom − 1.
// Whether the eye column was hit; state 1 when the header made every layer shown, 0 hidden, else −1.
bool ToggleLayerVisibilityAt(int32_t x, int32_t y, int& state);
// Whether the lock column was hit; state 1 when the header locked every layer, 0 unlocked, else −1.
bool ToggleLayerLockAt(int32_t x, int32_t y, int& state);
// Whether a row with effects or heading sound layers was opened or closed at its expander.
bool ToggleLayerFolderAt(const CPoint2D* point);

// Frames and keyframes.
// The frame becomes a keyframe with its content changed, and so does the keyframe whose tween led into it
// (the last keyframe before it, or the layer's first frame); the layer's spans are refilled.
void MarkFrameContentChanged(CLayer& layer, CFrame& frame);
// The same for the current timeline's layer and frame with those numbers; nothing when either is missing.
void MarkFrameContentChanged(int32_t layerId, int32_t frameNumber);
// The current layer's displayed frame, when it is a plain frame, becomes a keyframe.
void MarkCurrentFrameChanged();
// The sound of the keyframe that governs the current layer's displayed frame (its options kept); message
// 162 when there is no such frame.
void SetCurrentFrameSound(int32_t soundId);
// The frame pane's tween (on) or none (off) into the keyframes of the grid's selected frame ranges: each
// range's first frame stands for its governing keyframe, later plain frames are passed over. False when
// the frame pane is not open or a range's row has no layer.
bool ApplyTweenToSelectedFrames(bool on, CTimelineGrid& grid);
// The frame pane shows the keyframe that governs the current layer's displayed frame, or is disabled.
void ShowFrameProperties();
// Frames chosen in the timeline, from the frame pressed (anchor) to the one the pointer reached, on the
// layer's row: the layer becomes current, the anchor its current and displayed frame, the range the grid's
// only selected frames and the row its only selected row. False (nothing changed) without a current
// timeline, for a layer not in it or a frame before 1.
bool ChooseFrames(int32_t layerId, int32_t anchor, int32_t reached);

// Timeline length, layers and selection.
// The grid's frame count from the effect ranges of the layers with content; 0 without a timeline, else 1.
int UpdateTimelineLength();
// The first layer after an empty first layer that is not a sound layer, or whose sound is this one, becomes
// the current and only selected layer; false when the grid's first selected layer already carries the sound,
// the first layer is not empty, or none qualifies.
bool SelectLayerOfItem(const int32_t* soundId);
// The first selected layer (its owner for an effect layer) rebuilt to its first element's effect range: a
// keyframe at the start holding a copy of the element, frames to the end; its elements then selected.
void PlaceEffectOnLayer();
// For a layer that is not an effect layer, the last of the effect layers right after it that belong to
// it (null when none); for an effect layer, the last layer of the run of effect layers it starts.
CLayer* LastLayerOfFolder(CLayer* layer);
CLayer* GetFirstLayerWithElements();
// The last one that is not an effect layer.
CLayer* GetLastLayerWithElements();
bool LayerPositionLess(const CLayer* a, const CLayer* b);
// By the positions of the entries' layers in the current timeline; an entry whose layer is missing sorts
// after every other.
bool SelectionItemLayerLess(const CSelectionItem& a, const CSelectionItem& b);
// The layer whose next layer is the given one, searching from the start layer (null: the first layer);
// null for a null layer, the start layer itself, or a layer not found after it.
CLayer* FindPreviousLayer(const CLayer* layer, const CLayer* start = nullptr);
// The layers of the selection entries, each once, in the entries' order (effect layers left out when
// asked); false, and nothing collected, when an entry's layer is missing.
bool CollectSelectionLayers(bool skipEffectLayers, std::vector<CLayer*>& layers);

// Opening timelines.
// The timeline (of the current movie) becomes current with its layer 1 (or first layer) and frame 1, and
// its frame is selected in the grid; null for a timeline that is not the movie's.
CTimeline* OpenTimeline(CTimeline* timeline);
// Opens the timeline and links it into the edit path after its last entry (append) or right after its head,
// where it ends the path; as the only level the path becomes the head and it (a symbol) or it alone (a
// scene). Null when there is no such timeline.
CTimeline* OpenTimelineInPath(int32_t timelineId, bool append, bool asOnlyLevel);
// The current layer's displayed frame becomes the grid's only selected cell; the layer's position, 0 when
// there is no current layer, frame or grid.
int32_t SelectCurrentFrameInGrid();
