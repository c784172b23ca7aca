#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace quarnel {
class DrawContext;
}

class CContourSet;
class CInstance;
class CLayer;

// Where the selected elements stand: the arrange commands (which move whole layers, each element living
// on a layer of its own; the head of the list is drawn in front), moving by a pixel offset (a copy with
// Ctrl held), a handle drag's box applied, the proportional corner drag and its preview, and the steps
// around a paste and a tweened span. They act on the current timeline and leave the undo steps to their
// callers; each does nothing (false, null, 0) without what it needs.

// The layers of the selection entries, each once, effect layers left out; empty when one is missing.
void GetSelectedLayers(std::vector<CLayer*>& layers);

// Menu 33330 "Brin&g Forward", 33331 "Send Backwar&d", 33328 "Bring to &Front", 33329 "Send to B&ack"
// (the Layout pane's buttons 1014, 1015, 1016). Through the layer list's drop; nothing without one.
void BringSelectionForward();
void SendSelectionBackward();
void BringSelectionToFront();
void SendSelectionToBack();

// By (dx, dy) stage pixels; with Ctrl held, copies on new layers at the top become the selection.
void MoveSelection(double dx, double dy);
// The box each selected entry carries (m_dragX, m_dragY) becomes its instance's transform.
void ApplyHandleDrag(int handleType);
// A Shift corner drag (handles 1-4) kept proportional: the drag's corners (stage pixels, the centre's
// movement fifth) are rewritten as offsets from the item's box, the larger of the two side ratios winning,
// and the dragged corner's new place goes out. A box without size is left as it is.
void ConstrainCornerDrag(const CContourSet& item, int handleType, double xs[5], double ys[5], double& outX,
                         double& outY);
// The box the drag's corners give, outlined in black; a turning handle (9-12) marks the transformation
// centre with a circle, and with a dotted grey line to the nearest corner when the centre lies outside the
// box; any other handle marks it with a yellow cross.
void DrawHandleDragPreview(const CContourSet& item, int handleType, quarnel::DrawContext& dc, const double xs[5],
                           const double ys[5]);

// A new effect layer of the owner for the pasted effect at that index of its instance's effects; the
// owner's frames then span its effects. The layer, or null.
CLayer* InsertEffectLayer(CLayer* owner, const int* index);
// The pasted instance on a layer of its own (its effects on effect layers after it); the layer id, its
// frame and instance id, or 0.
int32_t PlacePastedInstance(std::unique_ptr<CInstance> instance, int32_t& frame, int32_t& instanceId);
// The current layer's tweened span around the displayed frame is refilled.
void RefreshCurrentSpan();
