#pragma once

#include "model/point_2d.h"

#include <cstdint>
#include <vector>

class CContourSet;
class CInstance;
class CSelectionItem;

// The current timeline's selection in terms of its display items (the outline sets of the displayed frame):
// set from ids, by click or band, walked in id order for the Tab key, snapped to a guide path. Only the
// shown and editable layers take part where selecting is concerned. Each gives null, false or 0 without a
// current timeline.

// The selection becomes one entry per id, in that order, each with the layer, the frame and the current-item
// mark; the first entry. Null for a count below 1.
CSelectionItem* SetSelection(int32_t layerId, int32_t frameNumber, const int32_t* instanceIds, int count);
// Hit-tests at the stage point (part and orientation as CTimeline::SelectAt gives them) and puts what it
// hits at the head; the selection is cleared first unless kept.
CSelectionItem* HitTestAndSelect(double x, double y, int& part, int& orientation, bool keep, bool testFill = true,
                                 bool testOutline = true);
// Adds every display item whose box overlaps the band (cleared first unless kept); the head.
CSelectionItem* SelectInRect(const CPoint2D& first, const CPoint2D& second, bool keep);
CContourSet* FindDisplayItem(int32_t layerId, int32_t frameNumber, int32_t instanceId);
// The first display item of a shown layer under the point.
CContourSet* FindDisplayItemAt(double x, double y);
// The first instance of the layer when it has that instance id.
CInstance* GetLayerInstanceIfId(int32_t layerId, int32_t ignored, int32_t instanceId);
// The selection becomes the display item with the three ids on a shown and editable layer; null when the
// layer or the item is missing (the selection is then empty).
CSelectionItem* SelectDisplayItem(int32_t layerId, int32_t frameNumber, int32_t instanceId);

// The display items of the shown and editable layers in instance-id order (ids compared as the unsigned
// numbers the movie's counter gives), the first met winning on equal ids. Each writes the ids found.
bool GetFirstDisplayItem(int32_t& layerId, int32_t& frameNumber, int32_t& instanceId);
bool GetLastDisplayItem(int32_t& layerId, int32_t& frameNumber, int32_t& instanceId);
// The next larger (smaller) id after the given one, wrapping to the first (last).
bool GetNextDisplayItem(int32_t& layerId, int32_t& frameNumber, int32_t& instanceId);
bool GetPreviousDisplayItem(int32_t& layerId, int32_t& frameNumber, int32_t& instanceId);
int CountEditableDisplayItems();
// Every entry on the first entry's layer; false for none.
bool IsSelectionOnOneLayer(const std::vector<CSelectionItem>* selection);

// The point of the first entry's guide path (its layer's guide layer's outlines) nearest to the stage point,
// within 11 pixels, and the display item it lies on.
bool SnapToGuidePath(int32_t x, int32_t y, double& outX, double& outY, int32_t& layerId, int32_t& frameNumber,
                     int32_t& instanceId);
// Moves the guide at the old position to the new one (CTimeline::MoveGuideLine).
void AddOrMoveGuide(int32_t oldH, int32_t oldV, int32_t newH, int32_t newV);

// The selection becomes one entry per index (layers[i], frames[i], ids[i]), each marking its whole element;
// the first entry, or null.
CSelectionItem* SelectElements(const std::vector<int32_t>& layerIds, const std::vector<int32_t>& frames,
                               const std::vector<int32_t>& instanceIds);
// The selection becomes one entry per id on the layer and frame; the first marks the whole element. The
// first entry, or null.
CSelectionItem* SelectElementsOfLayers(int32_t layerId, int32_t frameNumber, std::vector<int32_t> instanceIds);
