#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CFrame;
class CInstance;
class CLayer;
class CMovieModel;
class CSelectionItem;
class CSoundElement;
class CTimelineGrid;
class IMovieDocument;
struct ActiveViews;

// The current objects of the editor as the editing operations reach them: the current movie (the editor
// state's), its current timeline, that timeline's current layer, frames and selection. Each gives a neutral
// value (null, 0, false) and changes nothing where what it needs is missing.

// Makes the movie current with its first scene as its current timeline; the previous current movie. A null
// movie changes nothing.
CMovieModel* SetCurrentMovie(CMovieModel* movie);
// The current timeline's current frame number; the previous one.
int32_t SetCurrentFrame(int32_t n);
// The current layer's frame at the current frame number (displayed false) or the displayed one (true).
CFrame* GetCurrentFrame(bool displayed);
// The keyframe that governs the current layer's current frame.
CFrame* GetCurrentKeyframe();
CFrame* FindGoverningKeyframe(const CLayer* layer, const CFrame* frame);
// In a layer's frames: the frame itself when it is a keyframe, else the last keyframe before it (null when
// none); without a frame, the last keyframe of all. Null without frames.
CFrame* FindKeyframeAtOrBefore(const std::vector<std::unique_ptr<CFrame>>* frames, const CFrame* frame);
CTimelineGrid* GetCurrentTimelineGrid();
// Which object the Actions panel edits (0 the frame, 2 an effect layer, else the selection's kind), stored in
// the current timeline; the panel is told. 0 without a timeline, else 1.
int SetActionTarget(int32_t kind);

// The selection.
// The current timeline's first selection entry, as it stands (not re-resolved).
CSelectionItem* GetSelection();
// The current timeline's selection as it stands; null when it is empty.
std::vector<CSelectionItem>* GetSelectionEntries();
// The instance of the first entry that carries the current-item mark.
CInstance* GetFirstSelectedInstance();
// When the selection from the entry on is one element (the entry alone, or an instance with its effect
// layer), the first instance of that element's layer.
CInstance* GetInstanceOfElement(const CSelectionItem* entry);
// The instance of the first entry when it shows a text.
CInstance* GetSelectedTextInstance();

// The stage size and view.
int32_t GetStageWidth();
int32_t GetMovieStageHeight();
bool GetStageSize(int32_t& width, int32_t& height);
bool SetStageView(double originX, double originY, double scrollX, double scrollY, double zoom, int32_t border);
bool IsStageViewSet();

// The current movie's library sound with that element id.
CSoundElement* FindSoundById(int32_t soundId);

// A movie document frame became active: its views and movie become current and everything that shows them
// follows (panels, tools, stage, layer list, timeline).
void ActivateMovieDocument(IMovieDocument& document, const ActiveViews& views);
