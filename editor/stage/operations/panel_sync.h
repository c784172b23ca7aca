#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CContourSet;
class CInstance;
class CSelectionItem;

// The panels and the timeline brought in step with the stage's selection: the timeline grid's layer and
// frame with the button bar's enable mask, the property pages, the Transform panel, the stroke and fill pane,
// the text pane and the document properties page; and setting movie properties from the panels. Each works
// on the current movie and timeline and does nothing where one it needs is missing.

// The current layer and frame, the grid's selected rows and the timeline button bar's enable mask
// (ITimelineButtonBar's bits) from the selection. The mask posted, or 0 when none was posted.
int SyncTimelineToSelection();

// While it lives, the current timeline's current layer, current and displayed frame stay as they are when
// it was made: after an undo or redo they are the restored step's, which the timeline's sync keeps.
class KeepTimelinePosition {
public:
    KeepTimelinePosition();
    ~KeepTimelinePosition();
    KeepTimelinePosition(const KeepTimelinePosition&) = delete;
    KeepTimelinePosition& operator=(const KeepTimelinePosition&) = delete;

private:
    int32_t m_timelineId = 0;
    int32_t m_layerId = 0, m_currentFrame = 0, m_displayedFrame = 0;
};

// The property pages for the selection (null or empty: nothing selected), with the Actions panel's target,
// the Transform panel and, for a shape, the stroke and fill pane; for a symbol instance the instance pane
// shows it too. The pair shown: (1, 1) nothing or something without pages of its own, (6, 3) a shape,
// (9, 6) a symbol instance, (5, 2) a text, (0, 8) elements on several layers.
int UpdatePanelsForSelection(const std::vector<CSelectionItem>* selection, int target);
// Frames chosen in the timeline (ChooseFrames, layer_ops.h): the frame pane shows the keyframe that
// governs the current layer's displayed frame, or is disabled without one, as the frame page of the
// properties pane (kFramePageKind, kFrameTabSet).
int UpdatePanelsForFrames();

// The movie's last used styles in the stroke and fill pane, then the document properties page.
void ShowDefaultStylesInShapePane();
// The movie's styles with those ids become the editor's current stroke and fill and show in the pane; a
// missing line style is a white stroke of 1.0 at 100 per cent, a missing fill style no fill.
void ShowStyleIdsInShapePane(int32_t fillId, int32_t lineId);
// The pane's fill becomes that bitmap (its place in the movie's image list selected).
void ShowBitmapFillInShapePane(int32_t imageId);

// The selected text's format in the text pane (a static text's values where all its runs agree, else
// none), its options and name for a Dynamic or HTML text. Nothing while a text is edited on the stage.
void ShowTextFormatInPane();

// The frame rate as the document properties page shows it: one decimal when the tenths digit is not 0,
// else the whole number.
std::string FormatFrameRate(float rate);
// The movie's frame rate, width, height and background on the document properties page.
void RefreshMoviePropertiesPane();
// SetMovieProperties: movie_settings.h.

// The text instance a display item shows; null when it shows something else or is gone.
CInstance* FindTextInstanceOfDisplayItem(const CContourSet* item);
