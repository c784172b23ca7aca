/*
 * Aligns, spaces out and resizes the selected elements. Each operation first takes a snapshot of
 * the selected items with their boxes, then works out every change from that snapshot while
 * writing to the instances. Boxes are not updated by those writes, so the result does not depend
 * on elements already moved. Only after the walk are the frames marked as changed, because that
 * step can alter the frames that own the instances.
 */
#include "editor/stage/operations/arrange_ops.h"

#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/layer_ops.h"
#include "editor/stage/operations/selection_geometry.h"
#include "model/contour_set.h"
#include "model/current_movie.h"
#include "model/movie_model.h"

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {

struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
    double CentreX() const { return (left + right) * 0.5; }
    double CentreY() const { return (top + bottom) * 0.5; }
};

// What the element shows, in model units: a text its turned box, anything else its outline's points.
std::optional<Box> BoxOf(const CContourSet& set) {
    Box box;
    bool any = false;
    auto take = [&](double x, double y) {
        // The first point replaces the initial zeros, which would otherwise pull the box towards
        // the origin.
        if (!any) {
            box = {x, y, x, y};
            any = true;
            return;
        }
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
    };
    if (set.m_elementKind == ElementKind::Text) {
        for (int k = 0; k < 4; ++k)
            take(set.m_values[CContourSet::kModelBoxX + k], set.m_values[CContourSet::kModelBoxY + k]);
    } else {
        for (const auto& contour : set.Contours())
            for (const CEdge& edge : contour->m_edges)
                for (const StagePoint& p : edge.m_model.polyline)
                    take(p.x, p.y);
    }
    // An outline without points has no box, and a box of zeros would be mistaken for a real place
    // on the stage.
    if (!any)
        return std::nullopt;
    return box;
}

// The selected entries with their display items and instances, in order, up to the first without one.
struct Item {
    const CSelectionItem* entry;
    const CContourSet* set;
    CInstance* instance;
    Box box;
};
std::vector<Item> SelectedItems() {
    std::vector<Item> items;
    std::vector<CSelectionItem>* selection = GetSelectionEntries();
    if (!selection)
        return items;
    for (const CSelectionItem& entry : *selection) {
        const CContourSet* set = DisplayItemOf(entry);
        CInstance* instance = entry.GetInstance();
        const std::optional<Box> box = set ? BoxOf(*set) : std::nullopt;
        // An element without a box ends the walk as well, and entries after it are left out even
        // if they are usable.
        if (!set || !instance || !box)
            break;
        items.push_back({&entry, set, instance, *box});
    }
    return items;
}

// The item that carries the current-item mark.
const Item* Reference(const std::vector<Item>& items) {
    for (const Item& item : items)
        if (item.entry->m_primary)
            return &item;
    return nullptr;
}

// The changed elements' frames keep the change: a frame of a keyframe's span becomes a keyframe, and the
// span after it is refilled from it. Done after the walk, which holds the frames' instances.
void KeepChanges(const std::vector<const Item*>& changed) {
    // The ids are copied out first, so that no item is read once MarkFrameContentChanged has begun
    // to change frames.
    std::vector<std::pair<int32_t, int32_t>> frames;
    for (const Item* item : changed) {
        item->instance->InvalidateContours();
        frames.emplace_back(item->entry->m_layerId, item->entry->m_frameNumber);
    }
    for (const auto& [layerId, frameNumber] : frames)
        MarkFrameContentChanged(layerId, frameNumber);
}

bool IsOneElement() {
    CLayer *layer = nullptr, *effectLayer = nullptr;
    return GetElementLayers(GetSelectionEntries(), layer, effectLayer);
}

} // namespace

void AlignSelection(int32_t code) {
    if (!GetCurrentTimeline() || !GetSelectionEntries() || IsOneElement())
        return;
    const std::vector<Item> items = SelectedItems();
    const Item* reference = Reference(items);
    if (!reference)
        return;
    const Box ref = reference->box;
    std::vector<const Item*> changed;
    for (const Item& item : items) {
        const Box& b = item.box;
        CInstance& i = *item.instance;
        switch (code) {
        case kAlignLeft:
            // With the reference's left edge at 100 and this box's at 130, the position changes by
            // -30. The difference between boxes is added to the position, so the position itself
            // need not be a corner of the box. The reference item gets 0 but is still marked as
            // changed.
            i.m_positionX += ref.left - b.left;
            break;
        case kAlignHorizontalCentre:
            i.m_positionX += ref.CentreX() - b.CentreX();
            break;
        case kAlignRight:
            i.m_positionX += ref.right - b.right;
            break;
        case kAlignTop:
            i.m_positionY += ref.top - b.top;
            break;
        case kAlignVerticalCentre:
            i.m_positionY += ref.CentreY() - b.CentreY();
            break;
        case kAlignBottom:
            i.m_positionY += ref.bottom - b.bottom;
            break;
        default:
            // The code is the same for all items, so an unknown one leaves at the first item,
            // before anything has moved.
            return;
        }
        changed.push_back(&item);
    }
    KeepChanges(changed);
}

int DistributeSelection(int32_t code) {
    if (code != kDistributeHorizontally && code != kDistributeVertically)
        return 0;
    const bool horizontal = code == kDistributeHorizontally;
    const std::vector<Item> items = SelectedItems();
    const size_t n = items.size();
    // The outermost centres stay in place, so with two items there is nothing between them to
    // space.
    if (n < 3)
        return 0;
    // Every centre compared is the centre before the operation.
    auto centre = [&](const Item& item) { return horizontal ? item.box.CentreX() : item.box.CentreY(); };
    double smallest = 999999, largest = -999999;
    for (const Item& item : items) {
        smallest = std::min(smallest, centre(item));
        largest = std::max(largest, centre(item));
    }
    // Centres 0, 10 and 100 give a step of 50. Round 1 picks the item at 10 and moves it by 1 * 50
    // + 0 - 10 = 40; round 2 picks the one at 100 and moves it by 0.
    const double step = (largest - smallest) / double(n - 1);
    double previous = smallest;
    int steps = 0;
    std::vector<const Item*> moved;
    for (size_t j = 1; j < n; ++j) {
        // Starts one unit beyond the distance to the largest centre, so that the outermost item
        // can itself be picked under the strict comparison.
        double best = largest - previous + 1;
        const Item* candidate = nullptr;
        for (const Item& item : items) {
            const double distance = centre(item) - previous;
            // The lower bound keeps the item just placed, at distance 0, from being picked again.
            if (distance > 0.001 && distance < best) {
                best = distance;
                candidate = &item;
            }
        }
        // Counted before the candidate is known, so the result is the number of rounds run, not of
        // items moved.
        ++steps;
        if (!candidate)
            continue;
        const CLayer* layer = FindCurrentLayer(candidate->entry->m_layerId);
        // Stops the spacing, but items moved in earlier rounds still reach KeepChanges below.
        if (!layer || !layer->GetFrame(candidate->entry->m_frameNumber))
            break;
        const double move = double(j) * step + smallest - centre(*candidate);
        (horizontal ? candidate->instance->m_positionX : candidate->instance->m_positionY) += move;
        moved.push_back(candidate);
        // This is the centre from the snapshot, not the new position, so the next search follows
        // the original order of the items.
        previous = centre(*candidate);
    }
    // Each placed item's frame becomes a keyframe once it is moved, so that the frames after it show the
    // move too.
    KeepChanges(moved);
    return steps;
}

void MatchSelectionSize(int32_t code) {
    if (code != kMatchWidth && code != kMatchHeight && code != kMatchBoth)
        return;
    const std::vector<Item> items = SelectedItems();
    const Item* reference = items.size() >= 2 ? Reference(items) : nullptr;
    if (!reference)
        return;
    const double refWidth = reference->box.right - reference->box.left;
    const double refHeight = reference->box.bottom - reference->box.top;
    std::vector<const Item*> changed;
    for (const Item& item : items) {
        const double w = item.box.right - item.box.left, h = item.box.bottom - item.box.top;
        double xs[5], ys[5];
        TransformedCorners(*item.set, xs, ys);
        // Each axis only when the ratio can be taken and changes something.
        const bool width = std::fabs(w * (refWidth - w) * 0.25) > 0.000001;
        // The product is 0 both for a box without height and for one that already matches. This
        // keeps the division in scale away from zero and skips needless work; the width test does
        // the same.
        const bool height = std::fabs(h * (refHeight - h) * 0.25) > 0.000001;
        auto scale = [](double* values, double to, double from) {
            // Reduces to to / from: bringing 40 to 100 gives 30 / 20 + 1 = 2.5.
            const double ratio = ((to - from) * 0.5) / (from * 0.5) + 1;
            for (int k = 0; k < 5; ++k)
                values[k] *= ratio;
        };
        if ((code == kMatchHeight || code == kMatchBoth) && height)
            scale(ys, refHeight, h);
        if ((code == kMatchWidth || code == kMatchBoth) && width)
            scale(xs, refWidth, w);
        // Only the single-axis codes skip an unchanged item. With kMatchBoth each item is
        // decomposed again and marked, even when neither axis was scaled.
        if ((code == kMatchWidth && !width) || (code == kMatchHeight && !height))
            continue;
        // The scaled corners are turned back into the instance's own transform, using the
        // element's unscaled local size.
        DecomposeBoxCorners(xs, ys, LocalWidth(*item.set), LocalHeight(*item.set), *item.instance);
        changed.push_back(&item);
    }
    KeepChanges(changed);
}
