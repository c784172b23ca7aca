/*
 * Rearranges layers, moves and reshapes elements, and places pasted ones on the current timeline.
 * The arrange commands pick a target layer and hand it to MoveLayersTo, which performs the moves
 * through the layer view's drop. Handle drags arrive as stage pixels; the preview, the
 * proportional constraint and the final apply all convert them with DragPointsToModel and
 * ComputeTransformFromBox, so what is drawn follows the same arithmetic as what is stored.
 * Selection entries are resolved through ids to a layer, its first filled frame and that frame's
 * first instance. Edits to frames finish by refreshing the layer's spans, and inserted layers are
 * followed by a renumbering.
 */
#include "editor/stage/operations/selection_moves.h"

#include "editor/stage/operations/active_views.h"
#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/layer_ops.h"
#include "editor/stage/operations/selection_geometry.h"
#include "editor/stage/operations/shape_factory.h"
#include "model/box_handles.h"
#include "model/contour_set.h"
#include "model/current_movie.h"
#include "model/movie_model.h"
#include "platform/draw_context.h"
#include "platform/draw_paint.h"
#include "platform/draw_path.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// An effect layer is replaced by the layer that owns it; any other layer, and null, comes back
// unchanged. BringSelectionForward relies on the null passing through, because MoveLayersTo then
// does nothing.
CLayer* EffectOwner(CLayer* layer) {
    int index = 0;
    return layer && layer->m_kind == LayerKind::Effect ? CTimelineGrid::FindOwnerOf(layer, index) : layer;
}

// A move against the layer list's drop keeps a layer's effect rows after it: a target with effect rows
// takes the layer below its last one, not between the target and its rows.
CLayer* BelowRun(CLayer* layer) {
    // For an effect layer or null no run is looked up and the argument itself is returned.
    CLayer* last = layer && layer->m_kind != LayerKind::Effect ? LastLayerOfFolder(layer) : nullptr;
    return last ? last : layer;
}

// Each layer moves, in order, to the side of the one target; a single moved layer becomes current.
void MoveLayersTo(const std::vector<CLayer*>& layers, CLayer* target, bool above) {
    ILayerView* view = GetActiveViews().layers;
    CTimeline* timeline = GetCurrentTimeline();
    if (!view || !target || !timeline)
        return;
    int moved = 0;
    CLayer* last = nullptr;
    for (CLayer* layer : layers) {
        // The drop target has to be set anew for each layer before the move, since it names the
        // layer being dragged as well as the destination. Refused moves are not counted, so last
        // is set whenever moved is 1.
        view->SetDropTarget(layer, target, above);
        if (view->MoveDraggedLayer()) {
            ++moved;
            last = layer;
        }
    }
    if (moved == 1) {
        timeline->SetCurrentLayerById(last->m_id);
        view->SelectCurrentLayer();
    }
}

// Sorted by position, so front() is the selected layer nearest the head of the list and back() the
// one nearest its end. The forward and backward commands choose their neighbours from these two.
std::vector<CLayer*> SelectedLayersByPosition() {
    std::vector<CLayer*> layers;
    GetSelectedLayers(layers);
    std::stable_sort(layers.begin(), layers.end(), LayerPositionLess);
    return layers;
}

void MarkKeyframeChanged(CLayer& layer, CFrame& frame) {
    frame.m_changed = 1;
    layer.RefreshSpans();
}

// The zoom the entry was last displayed with, or the timeline's when there is no display item or
// its zoom is 0. The result is never 0, so MoveSelection can divide by it.
double ZoomOf(const CSelectionItem& entry) {
    const CContourSet* set = DisplayItemOf(entry);
    double zoom = set ? set->LastView().zoom : 0.0;
    if (zoom == 0.0)
        if (const CTimeline* timeline = GetCurrentTimeline())
            zoom = timeline->m_zoom;
    return zoom != 0.0 ? zoom : 1.0;
}

// The entries become the selection, the first of them current.
void SelectEntries(CTimeline& timeline, const std::vector<CSelectionItem>& entries) {
    // The old selection is cleared before the entries are copied in, so entries must not be the
    // timeline's own m_selection. The primary mark goes on the stored copy, not on the caller's
    // entry.
    ClearTimelineSelection();
    timeline.m_selection = entries;
    if (!timeline.m_selection.empty())
        timeline.m_selection.front().m_primary = true;
}

// One coordinate of at least 2 in magnitude, on either axis of the five points, is enough to count
// as a drag. If the largest is 1.9, the entry is skipped and its instance stays untouched.
bool HasDragBox(const CSelectionItem& entry) {
    for (int k = 0; k < 5; ++k)
        if (std::fabs(entry.m_dragX[k]) >= 2 || std::fabs(entry.m_dragY[k]) >= 2)
            return true;
    return false;
}

// The five drag points (stage pixels) as model units relative to the position, y upwards; the centre
// entry is a movement and is only scaled.
void DragPointsToModel(const ViewTransform& view, double positionX, double positionY, const double xs[5],
                       const double ys[5], double mx[5], double my[5]) {
    // A zoom of 0 is taken as 1 to keep the divisions for the centre entry defined.
    const double zoom = view.zoom != 0.0 ? view.zoom : 1.0;
    for (int k = 0; k < 4; ++k) {
        mx[k] = view.ToModelX(xs[k]) - positionX;
        // The position is subtracted first and the sign turned afterwards, because
        // ComputeTransformFromBox expects y growing upwards relative to the instance.
        my[k] = -(view.ToModelY(ys[k]) - positionY);
    }
    // No view origin or position is taken off here, as this entry is a distance and not a place.
    // At zoom 2 a movement of (10, 6) pixels becomes (5, -3).
    mx[4] = xs[4] / zoom;
    my[4] = -ys[4] / zoom;
}

// Where the drag's points put the item's box: through the transform they give, back to stage pixels.
void DraggedCorners(const CContourSet& item, int handleType, const double xs[5], const double ys[5], double cx[4],
                    double cy[4]) {
    const double* v = item.m_values;
    const ViewTransform view = item.LastView();
    // The transform is worked out on a temporary instance, so previewing or constraining a drag
    // leaves the real one alone. It starts at the item's position because ComputeTransformFromBox
    // adds the origin's shift to it, and the corners below are placed from the shifted value.
    CInstance scratch;
    scratch.m_positionX = v[CContourSet::kPositionX];
    scratch.m_positionY = v[CContourSet::kPositionY];
    double mx[5], my[5];
    DragPointsToModel(view, scratch.m_positionX, scratch.m_positionY, xs, ys, mx, my);
    ComputeTransformFromBox(handleType, mx, my, v[CContourSet::kBoxWidth], v[CContourSet::kBoxHeight], scratch);
    // The bounds grow on each side by half the stroke width plus 0.1. With a stroke of 2, half is
    // 1.1 and bounds from 0 to 10 become -1.1 to 11.1.
    const double half = v[CContourSet::kStrokeWidth] / 2.0 + 0.1;
    const double left = v[CContourSet::kBoundsMinX] - half, top = v[CContourSet::kBoundsMinY] - half;
    const double right = v[CContourSet::kBoundsMaxX] + half, bottom = v[CContourSet::kBoundsMaxY] + half;
    const double lx[4] = {left, right, right, left}, ly[4] = {top, top, bottom, bottom};
    for (int k = 0; k < 4; ++k) {
        double x = lx[k] * scratch.m_scaleX, y = ly[k] * scratch.m_scaleY;
        // Scaling comes first and the direction entries second; they count only when the transform
        // kind is not 0. The new x waits in tx because the y line still needs the old one. With a
        // = 0, b = 1, c = 1, d = 0 the scaled point (3, 4) becomes (-4, 3).
        if (scratch.m_transformKind != 0) {
            const double tx = scratch.m_a * x - scratch.m_c * y;
            y = scratch.m_b * x + scratch.m_d * y;
            x = tx;
        }
        cx[k] = view.ToViewX(x + scratch.m_positionX);
        cy[k] = view.ToViewY(y + scratch.m_positionY);
    }
}

} // namespace

void ConstrainCornerDrag(const CContourSet& item, int handleType, double xs[5], double ys[5], double& outX,
                         double& outY) {
    // For other handles nothing is written, outX and outY included, so the caller must have given
    // them values beforehand. The same holds for a box without size further down.
    if (handleType < 1 || handleType > 4)
        return;
    // Dragged, opposite and the two other corners of each corner handle.
    static constexpr int kCorners[4][4] = {{0, 2, 1, 3}, {1, 3, 0, 2}, {2, 0, 3, 1}, {3, 1, 2, 0}};
    // Corners run left-top, right-top, right-bottom, left-bottom. Handle 1 drags corner 0 and has
    // 2 opposite; "other" is then 1, joined to the opposite corner by a height edge, and "next" is
    // 3, joined to it by a width edge. The other rows keep this pairing.
    const int* corners = kCorners[handleType - 1];
    const int dragged = corners[0], opposite = corners[1], other = corners[2], next = corners[3];
    const double* ax = item.m_values + CContourSet::kBoxX;
    const double* ay = item.m_values + CContourSet::kBoxY;
    double cx[4], cy[4];
    DraggedCorners(item, handleType, xs, ys, cx, cy);
    auto length = [](double x0, double y0, double x1, double y1) { return std::hypot(x1 - x0, y1 - y0); };
    const double side3 = length(ax[0], ay[0], ax[3], ay[3]);
    const double side1 = length(ax[0], ay[0], ax[1], ay[1]);
    if (side1 == 0.0 && side3 == 0.0)
        return;
    // Each ratio is the dragged side over the original one. A side of length 0 gets ratio 0 and
    // cannot win, since byWidth then picks the remaining side; equal ratios go to the width. A 100
    // by 50 box dragged to 150 by 60 gives 1.5 and 1.2, so the width decides.
    const double r3 = side3 != 0.0 ? length(cx[0], cy[0], cx[3], cy[3]) / side3 : 0.0;
    const double r1 = side1 != 0.0 ? length(cx[0], cy[0], cx[1], cy[1]) / side1 : 0.0;
    const bool byWidth = side1 != 0.0 && (side3 == 0.0 || r1 >= r3);
    const double ratio = byWidth ? r1 : r3;
    // The side with the winning ratio keeps its dragged length, so the corner to correct is the
    // one on the other side's edge. In the 100 by 50 example the height edge is stretched to 75.
    const int adjusted = byWidth ? other : next;
    // The adjusted corner moves along its edge from the opposite corner, on the side the drag put it.
    auto along = [&](const double* a, double* c) {
        // The sign test is made per axis, so a box dragged past its opposite corner stays
        // mirrored. With the opposite corner at 100, this corner at 50 and the drag putting it on
        // the far side, a ratio of 1.5 gives 100 + 75 = 175 instead of 25. A zero distance counts
        // as the same side.
        const double before = a[adjusted] - a[opposite];
        const double now = c[adjusted] - c[opposite];
        const bool sameSide = before == 0.0 || now == 0.0 || (before > 0) == (now > 0);
        c[adjusted] = sameSide ? a[opposite] + ratio * before : a[opposite] - ratio * before;
    };
    along(ax, cx);
    along(ay, cy);
    // In a parallelogram both pairs of opposite corners have the same sum, which gives the last
    // corner from the other three. This must follow the adjustment above. With opposite (100, 50),
    // other (100, -25) and next (-50, 50) the dragged corner lands on (-50, -25).
    cx[dragged] = cx[next] + cx[other] - cx[opposite];
    cy[dragged] = cy[next] + cy[other] - cy[opposite];
    outX = cx[dragged];
    outY = cy[dragged];
    // The inputs are overwritten only now, after DraggedCorners has read them as places. Entries
    // 0-3 leave as offsets from the item's box, and the fifth is not touched.
    for (int k = 0; k < 4; ++k) {
        xs[k] = cx[k] - ax[k];
        ys[k] = cy[k] - ay[k];
    }
}

void DrawHandleDragPreview(const CContourSet& item, int handleType, quarnel::DrawContext& dc, const double xs[5],
                           const double ys[5]) {
    double cx[4], cy[4];
    DraggedCorners(item, handleType, xs, ys, cx, cy);
    dc.Save();
    // Without antialiasing, and with each coordinate cut to a whole number plus 0.5, a line of
    // width 1 runs along pixel centres. 12.7, for example, is drawn at 12.5.
    dc.SetAntialias(quarnel::Antialias::None);
    quarnel::DrawPath box;
    box.MoveTo(std::trunc(cx[0]) + 0.5, std::trunc(cy[0]) + 0.5);
    for (int k = 1; k < 4; ++k)
        box.LineTo(std::trunc(cx[k]) + 0.5, std::trunc(cy[k]) + 0.5);
    box.Close();
    dc.Stroke(box, quarnel::Paint::Solid({0, 0, 0, 255}), quarnel::StrokeStyle(1.0));
    const quarnel::Paint yellow = quarnel::Paint::Solid({255, 255, 0, 255});
    // The centre comes from the item's stored values and not from the drag points, so the mark
    // keeps its place while the box outline follows the pointer.
    const double x = std::trunc(item.m_values[CContourSet::kCentreX]) + 0.5;
    const double y = std::trunc(item.m_values[CContourSet::kCentreY]) + 0.5;
    if (handleType >= 9 && handleType <= 12) {
        if (!PointInBox(cx, cy, x, y)) {
            int nearest = 0;
            double best = std::numeric_limits<double>::max();
            for (int k = 0; k < 4; ++k) {
                // Squared distances are enough, as they are only compared with each other. On a
                // tie the corner with the lower index is kept.
                const double d = (cx[k] - x) * (cx[k] - x) + (cy[k] - y) * (cy[k] - y);
                if (d < best) {
                    best = d;
                    nearest = k;
                }
            }
            quarnel::DrawPath line;
            line.MoveTo(x, y);
            line.LineTo(std::trunc(cx[nearest]) + 0.5, std::trunc(cy[nearest]) + 0.5);
            dc.Stroke(line, quarnel::Paint::Solid({0x80, 0x80, 0x80, 255}),
                      quarnel::StrokeStyle(1.0, quarnel::LineCap::Butt, quarnel::LineJoin::Miter, 10, {1.0, 1.0}));
        }
        quarnel::DrawPath circle;
        circle.AddEllipse(x - 3, y - 3, 6, 6);
        dc.Fill(circle, quarnel::Paint::Solid({0, 0, 0, 255}));
        dc.Stroke(circle, yellow, quarnel::StrokeStyle(1.0));
    } else {
        quarnel::DrawPath cross;
        cross.MoveTo(x, y - 4);
        cross.LineTo(x, y + 5);
        cross.MoveTo(x - 4, y);
        cross.LineTo(x + 5, y);
        dc.Stroke(cross, yellow, quarnel::StrokeStyle(1.0));
    }
    dc.Restore();
}

void GetSelectedLayers(std::vector<CLayer*>& layers) {
    CollectSelectionLayers(true, layers);
}

// The target is the layer just before the topmost selected one. If that is an effect row, its
// owner is used instead, so the moved layers go above the owner and do not split it from its rows.
void BringSelectionForward() {
    const std::vector<CLayer*> layers = SelectedLayersByPosition();
    if (!layers.empty())
        MoveLayersTo(layers, EffectOwner(FindPreviousLayer(layers.front())), true);
}

void SendSelectionBackward() {
    const std::vector<CLayer*> layers = SelectedLayersByPosition();
    if (layers.empty())
        return;
    CLayer* bottom = layers.back();
    CLayer* target = bottom->NextLayer();
    // The bottom layer's own effect rows directly after it are skipped, or the layer would be
    // dropped against its own row. In the list A, A's effect, B, B's effect, sending A backward
    // finds B, and BelowRun then moves on to B's last row. With no layer left the target is null
    // and nothing moves.
    while (target && target->m_kind == LayerKind::Effect && target->m_ownerId == bottom->m_id)
        target = target->NextLayer();
    MoveLayersTo(layers, BelowRun(target), false);
}

void BringSelectionToFront() {
    std::vector<CLayer*> layers;
    GetSelectedLayers(layers);
    if (!layers.empty())
        MoveLayersTo(layers, GetFirstLayerWithElements(), true);
}

void SendSelectionToBack() {
    std::vector<CLayer*> layers;
    GetSelectedLayers(layers);
    // The last layer with elements may own effect rows, so the drop goes below the last of them.
    if (!layers.empty())
        MoveLayersTo(layers, BelowRun(GetLastLayerWithElements()), false);
}

void MoveSelection(double dx, double dy) {
    CTimeline* timeline = GetCurrentTimeline();
    CMovieModel* movie = GetCurrentMovie();
    if (!timeline || !movie)
        return;
    // Read once: the key may change while the entries are moved.
    const IStageView* stage = GetActiveViews().stage;
    const bool copy = stage && stage->IsCopyKeyHeld();
    std::vector<CSelectionItem> copies;
    std::vector<const CLayer*> done;
    // The loop runs over a copy of the selection, so changes to the timeline's own list by the
    // calls inside cannot disturb it.
    const std::vector<CSelectionItem> entries = timeline->m_selection;
    for (const CSelectionItem& entry : entries) {
        CLayer* layer = timeline->FindLayer(entry.m_layerId);
        CFrame* frame = layer ? layer->GetFirstFilledFrame() : nullptr;
        CInstance* instance = frame ? frame->FirstInstance() : nullptr;
        // A layer's element moves once, however many entries stand for it.
        if (!instance || std::find(done.begin(), done.end(), layer) != done.end())
            continue;
        done.push_back(layer);
        const double zoom = ZoomOf(entry);
        // Pixels are divided by the entry's own zoom: a drag of 10 pixels at zoom 2 moves the
        // position by 5 units.
        const double ox = dx / zoom, oy = dy / zoom;
        const bool effectLayer = layer->m_kind == LayerKind::Effect;
        if (!copy) {
            instance->m_positionX += ox;
            instance->m_positionY += oy;
            instance->InvalidateContours();
            if (instance->FirstKind() == ElementKind::EffectShape)
                instance->StoreEffectShape(layer, movie);
            if (!effectLayer)
                MarkKeyframeChanged(*layer, *frame);
        } else if (!effectLayer) {
            // Effect layers are left out of copying: with the key held, an entry on one is neither
            // cloned nor moved. The original instance keeps its position, as the offset goes on
            // the clone.
            std::unique_ptr<CInstance> clone = instance->Clone();
            clone->m_positionX += ox;
            clone->m_positionY += oy;
            clone->InvalidateContours();
            // A cloned instance still names the original's shape, so the shape is cloned too and
            // the reference replaced by the new id. Otherwise both instances would share one
            // shape.
            if (clone->FirstKind() == ElementKind::Shape)
                if (const CShapeElement* shape = movie->FindShape(clone->FirstElementId()))
                    clone->m_refs.front().m_elementId = movie->AddShape(shape->Clone());
            if (const CInstance* placed = PlaceOnNewLayer(std::move(clone))) {
                CSelectionItem made;
                made.m_layerId = placed->m_layerId;
                made.m_frameNumber = placed->m_frameNumber;
                made.m_instanceId = placed->m_instanceId;
                // Each copy goes to the front, so the one placed last heads the list and is made
                // primary by SelectEntries. If no copy could be placed, the existing selection
                // stays.
                copies.insert(copies.begin(), made);
            }
        }
    }
    if (!copies.empty())
        SelectEntries(*timeline, copies);
}

void ApplyHandleDrag(int handleType) {
    CTimeline* timeline = GetCurrentTimeline();
    CMovieModel* movie = GetCurrentMovie();
    if (!timeline || !movie || timeline->m_selection.empty())
        return;
    CLayer* first = nullptr;
    CLayer* effect = nullptr;
    // When the selection resolves to an element with an effect layer, only the first entry is
    // handled, and each path past the transform leaves the function. Otherwise every entry is
    // treated in turn.
    const bool withEffect = GetElementLayers(&timeline->m_selection, first, effect) && effect;
    std::vector<CSelectionItem> entries = timeline->m_selection;
    if (withEffect)
        entries.resize(1);
    for (const CSelectionItem& entry : entries) {
        if (!HasDragBox(entry))
            continue;
        const CContourSet* set = DisplayItemOf(entry);
        CLayer* layer = set ? timeline->FindLayer(set->m_layerId) : nullptr;
        CFrame* frame = layer ? layer->GetFirstFilledFrame() : nullptr;
        CInstance* instance = frame ? frame->FirstInstance() : nullptr;
        // The instance found on the layer must be the one the display item was built from. Without
        // this check the drag box of one element could be applied to another.
        if (!instance || instance->m_instanceId != set->m_instanceId)
            continue;
        // The points are made relative to the instance's position before ComputeTransformFromBox
        // shifts that position, so this order matters.
        double xs[5], ys[5];
        DragPointsToModel(set->LastView(), instance->m_positionX, instance->m_positionY, entry.m_dragX,
                          entry.m_dragY, xs, ys);
        // The box is the stroke-widened one the handles were drawn on, so the element's size is that box's.
        ComputeTransformFromBox(handleType, xs, ys, set->m_values[CContourSet::kBoxWidth],
                                set->m_values[CContourSet::kBoxHeight], *instance);
        const bool effectLayer = layer->m_kind == LayerKind::Effect;
        if (!(withEffect && effectLayer))
            MarkKeyframeChanged(*layer, *frame);
        if (!withEffect)
            continue;
        if (!effectLayer)
            return;
        instance->StoreEffectShape(layer, movie);
        if (instance->FirstKind() == ElementKind::EffectShape) {
            int index = 0;
            // FindOwnerOf also sets index, the place of this effect layer among the owner's
            // effects. It is checked against the size of m_effects before use.
            const CLayer* owner = CTimelineGrid::FindOwnerOf(layer, index);
            const CInstance* ownerElement = owner ? owner->GetFirstElement() : nullptr;
            const CShapeElement* path = movie->FindShape(instance->FirstElementId());
            if (ownerElement && index >= 0 && index < static_cast<int>(ownerElement->m_effects.size()) && path) {
                const EffectEntry& effectEntry = ownerElement->m_effects[static_cast<size_t>(index)];
                if (effectEntry.m_shape && !effectEntry.m_shape->m_regions.empty() && !path->m_regions.empty()) {
                    const CPoint2D start = effectEntry.m_shape->m_regions.front().m_start;
                    // The position is set so that adding the start point of the effect's stored
                    // shape gives the owner's position: with the owner at 200 and a start of 30 it
                    // becomes 170. This replaces the position the box transform gave, so it has to
                    // come after it.
                    instance->m_positionX = ownerElement->m_positionX - start.x;
                    instance->m_positionY = ownerElement->m_positionY - start.y;
                    instance->m_originX = path->m_regions.front().m_start.x;
                    instance->m_originY = path->m_regions.front().m_start.y;
                }
            }
        }
        return;
    }
}

CLayer* InsertEffectLayer(CLayer* owner, const int* index) {
    CTimeline* timeline = GetCurrentTimeline();
    CMovieModel* movie = GetCurrentMovie();
    // The owner must be a non-empty layer that is neither an effect nor a sound layer. The lookup
    // by id confirms that the pointer belongs to the current timeline.
    if (!timeline || !movie || !owner || !index || *index < 0 || owner->m_kind == LayerKind::Effect ||
        owner->IsEmpty() || owner->IsSoundLayer() || timeline->FindLayer(owner->m_id) != owner)
        return nullptr;
    CLayer* after = owner;
    // Walks past up to *index effect rows of this owner. Index 0 inserts directly after the owner,
    // and an index beyond the existing rows, say 3 with only one row, inserts after the last.
    for (int k = 0; k < *index; ++k) {
        CLayer* next = after->NextLayer();
        if (!next || next->m_kind != LayerKind::Effect || next->m_ownerId != owner->m_id)
            break;
        after = next;
    }
    CLayer* layer = timeline->InsertNewLayer(after);
    if (!layer)
        return nullptr;
    layer->m_kind = LayerKind::Effect;
    layer->m_ownerId = owner->m_id;
    layer->m_flags = CLayer::kNewLayerFlags;
    layer->InitFrames(true);
    // Renumbering comes before the grid is updated, because the selected row, the anchor and the
    // copy rows below are taken from the new layer's m_position.
    timeline->RenumberLayers();
    timeline->SetCurrentLayerById(layer->m_id);
    CTimelineGrid& grid = timeline->m_grid;
    grid.ClearCopiedRows();
    grid.ClearSelectedRows(true);
    CSelectedRow row;
    row.m_position = layer->m_position;
    grid.m_selectedRows.push_back(row);
    grid.m_anchorRow = layer->m_position;
    grid.m_copyFirstRow = grid.m_copyFirstRowAgain = layer->m_position;

    const CInstance* element = owner->GetFirstElement();
    uint32_t start = 0, end = 0;
    if (element && element->GetEffectFrameRange(start, end) && start >= 1) {
        // The clone must be taken before the owner's frames are dropped, since they hold the
        // instance; element must not be used after that.
        std::unique_ptr<CInstance> copy = element->Clone();
        owner->TruncateFrames(0);
        owner->m_frames.clear();
        owner->InsertKeyframe(static_cast<int>(start), 1);
        CFrame* keyframe = owner->GetFrame(static_cast<int>(start));
        // The clone carries the frame number it had before, so it is set to that of the keyframe
        // that now holds it.
        copy->m_frameNumber = keyframe->m_frameNumber;
        keyframe->m_instances.insert(keyframe->m_instances.begin(), std::move(copy));
        keyframe->m_changed = 1;
        // Frames are added only when the effects end beyond the layer's last frame; otherwise
        // refreshing the spans is enough.
        if (static_cast<int>(end) > owner->GetFrameCount())
            owner->AddFrame(static_cast<int>(end));
        else
            owner->RefreshSpans();
        if (ILayerView* layers = GetActiveViews().layers) {
            layers->SelectLayerElements(owner);
            SetActionTarget(2);
        }
    }
    return layer;
}

int32_t PlacePastedInstance(std::unique_ptr<CInstance> instance, int32_t& frame, int32_t& instanceId) {
    // Both outputs are cleared before any check, so a return of 0 leaves them at 0.
    frame = 0;
    instanceId = 0;
    CTimeline* timeline = GetCurrentTimeline();
    CMovieModel* movie = GetCurrentMovie();
    if (!timeline || !movie || !instance)
        return 0;
    CLayer* layer = nullptr;
    CLayer* head = timeline->m_layers.empty() ? nullptr : timeline->m_layers.front().get();
    if (!head) {
        layer = timeline->CreateLayer("", 1, false);
    } else if (head->IsEmpty()) {
        // An empty head layer is used itself unless sound layers follow it; then a new layer is
        // inserted after the last of those.
        CLayer* lastSound = timeline->LastSoundLayerAfterEmptyHead();
        layer = lastSound ? timeline->InsertNewLayer(lastSound) : head;
    } else if (head->IsActionLayer()) {
        // The unbroken run of action layers at the head stays above the pasted layer, which goes
        // after the last of them.
        CLayer* last = head;
        for (CLayer* next = head->NextLayer(); next && next->IsActionLayer(); next = next->NextLayer())
            last = next;
        layer = timeline->InsertNewLayer(last);
    } else {
        layer = timeline->InsertNewLayer(nullptr);
    }
    if (!layer)
        return 0;
    uint32_t start = 0, end = 0;
    if (!instance->m_effects.empty()) {
        if (!instance->GetEffectFrameRange(start, end) || start < 1)
            return 0;
        // The count is read before the instance is moved into the frame, because the pointer is
        // null afterwards. The id is likewise taken from the instance AddInstance returns.
        const size_t effects = instance->m_effects.size();
        layer->InsertKeyframe(static_cast<int>(start), 1);
        CInstance* placed = layer->GetFrame(static_cast<int>(start))->AddInstance(std::move(instance), *movie);
        if (static_cast<int>(end) > layer->GetFrameCount())
            layer->AddFrame(static_cast<int>(end));
        else
            layer->RefreshSpans();
        frame = static_cast<int32_t>(start);
        instanceId = placed->m_instanceId;
        CLayer* after = layer;
        for (size_t k = 0; k < effects; ++k) {
            // Inserting each row after the previous one keeps them in a single run below their
            // owner. If an insertion fails the loop stops, but the element and the rows already
            // made remain.
            CLayer* effect = timeline->InsertNewLayer(after);
            if (!effect)
                break;
            effect->m_kind = LayerKind::Effect;
            effect->m_ownerId = layer->m_id;
            after = effect;
        }
    } else {
        // A reused head layer may already have frames; they are set up only when there are none,
        // so that frame 1 exists for the instance.
        if (layer->m_frames.empty())
            layer->InitFrames(false);
        CInstance* placed = layer->GetFrame(1)->AddInstance(std::move(instance), *movie);
        layer->RefreshSpans();
        frame = 1;
        instanceId = placed->m_instanceId;
    }
    timeline->RenumberLayers();
    return layer->m_id;
}

void RefreshCurrentSpan() {
    CLayer* layer = GetCurrentLayer();
    CFrame* current = GetCurrentFrame(true);
    if (!layer || !current)
        return;
    CFrame* lastKeyframe = nullptr;
    for (const auto& frame : layer->m_frames) {
        // The test for the current frame comes before the keyframe test, so lastKeyframe is
        // strictly earlier than it. With tweened keyframes at 1 and 10, displaying frame 5 marks
        // only 1, while displaying 10 marks both, because 10 ends one span and starts the next.
        if (frame.get() == current) {
            if (lastKeyframe && lastKeyframe->m_tweenMark)
                lastKeyframe->m_changed = 1;
            break;
        }
        if (frame->IsKeyframe())
            lastKeyframe = frame.get();
    }
    if (current->IsKeyframe() && current->m_tweenMark)
        current->m_changed = 1;
    layer->RefreshSpans();
}
