/*
 * Replaces, extends and queries the selection of the current timeline, which is looked up afresh
 * on every call, so no state is kept here. Functions that select from ids fill the timeline's
 * m_selection through MakeEntry, while clicks and bands are handed on to the timeline itself. The
 * walk in id order and the count read the display results of the layers instead, so they see just
 * what those results hold at that moment. SnapToGuidePath joins the two sides: the head of the
 * selection names a layer, and that layer's guide supplies the outlines to snap to.
 */
#include "editor/stage/operations/selection_ops.h"

#include "model/current_movie.h"
#include "model/geometry.h"
#include "model/movie_model.h"

#include <algorithm>

namespace {

// A new entry for the object with the three ids; the content bits as its frame gives them.
CSelectionItem MakeEntry(int32_t layerId, int32_t frameNumber, int32_t instanceId, bool primary) {
    // The ids are taken as given: a missing frame is no error and leaves the content bits 0. The
    // m_resolved field is not set here; SelectDisplayItem fills it in afterwards.
    CSelectionItem entry;
    entry.m_layerId = layerId;
    entry.m_frameNumber = frameNumber;
    entry.m_instanceId = instanceId;
    const CFrame* frame = FindCurrentTimelineFrame(layerId, frameNumber);
    entry.m_contentBits = frame ? frame->ContentBits(instanceId) : 0;
    entry.m_primary = primary;
    return entry;
}

// The pointer leads into the selection itself, so it must not be kept across a later clearing or
// refilling of the list.
CSelectionItem* Head(CTimeline& timeline) {
    return timeline.m_selection.empty() ? nullptr : &timeline.m_selection.front();
}

// Visits every display item of the shown and editable layers, layer by layer, in display order.
template <typename Visit> void ForEachEditableItem(const CTimeline& timeline, Visit visit) {
    // The visiting order matters to callers: FindItemBy settles equal ids by which item came
    // first.
    for (const auto& layer : timeline.m_layers) {
        if (!layer->IsShownAndEditable())
            continue;
        for (const auto& set : layer->m_displayResult)
            visit(*set);
    }
}

// Instance ids come from the movie's unsigned counter.
uint32_t IdOrder(int32_t id) {
    // Compared as signed numbers, ids from 2147483648 up would be negative and sort before 1; the
    // cast keeps them in counting order.
    return static_cast<uint32_t>(id);
}

void WriteIds(const CContourSet& set, int32_t& layerId, int32_t& frameNumber, int32_t& instanceId) {
    layerId = set.m_layerId;
    frameNumber = set.m_frameNumber;
    instanceId = set.m_instanceId;
}

// The display item whose id is best by the order (first met on equal ids), among those the filter accepts.
template <typename Filter, typename Better>
bool FindItemBy(int32_t& layerId, int32_t& frameNumber, int32_t& instanceId, Filter accept, Better better) {
    // The ids are written after the search has ended, and only on success, so a caller's values
    // survive a false result.
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline)
        return false;
    const CContourSet* found = nullptr;
    ForEachEditableItem(*timeline, [&](const CContourSet& set) {
        // The comparisons passed in are strict, so an item with an id equal to the best one does
        // not replace it.
        if (accept(IdOrder(set.m_instanceId)) &&
            (!found || better(IdOrder(set.m_instanceId), IdOrder(found->m_instanceId))))
            found = &set;
    });
    if (!found)
        return false;
    WriteIds(*found, layerId, frameNumber, instanceId);
    return true;
}

// The distance from the point to the segment, kept with its nearest point when it is the best so far.
void TestSegment(double x, double y, const StagePoint& a, const StagePoint& b, double& best, double& outX, double& outY,
                 bool& found) {
    // best is both the limit and the result: a caller presets it to the largest distance it
    // accepts, and a point exactly that far away is refused. The outputs and found stay untouched
    // unless the segment beats it.
    double footX = 0.0, footY = 0.0;
    const double d = PointSegmentDistance(a.x, a.y, b.x, b.y, x, y, footX, footY);
    if (d < best) {
        best = d;
        outX = footX;
        outY = footY;
        found = true;
    }
}

// The point lies in the box of the points widened by 3 on every side.
bool NearBox(double x, double y, std::initializer_list<const StagePoint*> points) {
    // A cheap rejection before the distance is computed. The list must hold at least one point,
    // since the first seeds the box. For x from 10 to 20, points with x from 7 to 23 pass.
    double left = points.begin()[0]->x, right = left, top = points.begin()[0]->y, bottom = top;
    for (const StagePoint* p : points) {
        left = std::min(left, p->x);
        right = std::max(right, p->x);
        top = std::min(top, p->y);
        bottom = std::max(bottom, p->y);
    }
    return left <= x + 3 && right >= x - 3 && top <= y + 3 && bottom >= y - 3;
}

} // namespace

// The arguments are checked before clearing, so a bad call leaves the old selection as it was. The
// ids are not looked up among the display items, and a repeated id gives a repeated entry.
CSelectionItem* SetSelection(int32_t layerId, int32_t frameNumber, const int32_t* instanceIds, int count) {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline || count < 1 || !instanceIds)
        return nullptr;
    timeline->ClearSelection();
    for (int k = 0; k < count; ++k)
        timeline->m_selection.push_back(MakeEntry(layerId, frameNumber, instanceIds[k], true));
    return Head(*timeline);
}

CSelectionItem* HitTestAndSelect(double x, double y, int& part, int& orientation, bool keep, bool testFill,
                                 bool testOutline) {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline)
        return nullptr;
    // The clearing comes before the hit test, so without keep the former entries are dropped
    // whatever the test finds.
    if (!keep)
        timeline->ClearSelection();
    return timeline->SelectAt(x, y, part, orientation, testFill, testOutline, false);
}

CSelectionItem* SelectInRect(const CPoint2D& first, const CPoint2D& second, bool keep) {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline)
        return nullptr;
    if (!keep)
        timeline->ClearSelection();
    return timeline->SelectInRect(first.x, first.y, second.x, second.y);
}

CContourSet* FindDisplayItem(int32_t layerId, int32_t frameNumber, int32_t instanceId) {
    CTimeline* timeline = GetCurrentTimeline();
    return timeline ? timeline->FindDisplayItem(layerId, frameNumber, instanceId) : nullptr;
}

CContourSet* FindDisplayItemAt(double x, double y) {
    CTimeline* timeline = GetCurrentTimeline();
    return timeline ? timeline->HitTestShown(x, y) : nullptr;
}

// Only the layer's first element is compared; an instance with this id further along the layer
// still gives null. The second argument takes no part.
CInstance* GetLayerInstanceIfId(int32_t layerId, int32_t, int32_t instanceId) {
    CTimeline* timeline = GetCurrentTimeline();
    CLayer* layer = timeline ? timeline->FindLayer(layerId) : nullptr;
    CInstance* first = layer ? layer->GetFirstElement() : nullptr;
    return first && first->m_instanceId == instanceId ? first : nullptr;
}

// The ids are compared whole: instance ids run past 65535 in any movie edited long enough.
CSelectionItem* SelectDisplayItem(int32_t layerId, int32_t frameNumber, int32_t instanceId) {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline)
        return nullptr;
    timeline->ClearSelection();
    CLayer* layer = timeline->FindLayer(layerId);
    if (!layer || !layer->IsShownAndEditable())
        return nullptr;
    for (const auto& set : layer->m_displayResult) {
        // An id match alone is not enough: the layer and frame stored in the display item must
        // agree too.
        if (set->m_layerId != layerId || set->m_frameNumber != frameNumber || set->m_instanceId != instanceId)
            continue;
        CSelectionItem entry = MakeEntry(set->m_layerId, set->m_frameNumber, set->m_instanceId, true);
        // The entry also holds the display item it was found from, which selections built from
        // bare ids do not get here.
        entry.m_resolved = set;
        timeline->m_selection.push_back(std::move(entry));
        return Head(*timeline);
    }
    return nullptr;
}

bool GetFirstDisplayItem(int32_t& layerId, int32_t& frameNumber, int32_t& instanceId) {
    return FindItemBy(
        layerId, frameNumber, instanceId, [](uint32_t) { return true; }, [](uint32_t a, uint32_t b) { return a < b; });
}

bool GetLastDisplayItem(int32_t& layerId, int32_t& frameNumber, int32_t& instanceId) {
    return FindItemBy(
        layerId, frameNumber, instanceId, [](uint32_t) { return true; }, [](uint32_t a, uint32_t b) { return a > b; });
}

bool GetNextDisplayItem(int32_t& layerId, int32_t& frameNumber, int32_t& instanceId) {
    // The given id need not belong to a display item. With ids 3, 7 and 9, the next after 5 is 7,
    // and after 9 the filter accepts none, so the search restarts at 3. A lone item therefore
    // follows itself. Layer and frame are outputs only; items sharing the given id are passed
    // over.
    const uint32_t after = IdOrder(instanceId);
    if (FindItemBy(
            layerId, frameNumber, instanceId, [&](uint32_t id) { return id > after; },
            [](uint32_t a, uint32_t b) { return a < b; }))
        return true;
    return GetFirstDisplayItem(layerId, frameNumber, instanceId);
}

bool GetPreviousDisplayItem(int32_t& layerId, int32_t& frameNumber, int32_t& instanceId) {
    // The mirror of GetNextDisplayItem: with ids 3, 7 and 9, before 7 comes 3 and before 3 comes
    // 9. As the ids are unsigned, nothing lies before 0 and the search wraps at once.
    const uint32_t before = IdOrder(instanceId);
    if (FindItemBy(
            layerId, frameNumber, instanceId, [&](uint32_t id) { return id < before; },
            [](uint32_t a, uint32_t b) { return a > b; }))
        return true;
    return GetLastDisplayItem(layerId, frameNumber, instanceId);
}

int CountEditableDisplayItems() {
    CTimeline* timeline = GetCurrentTimeline();
    int count = 0;
    if (timeline)
        ForEachEditableItem(*timeline, [&](const CContourSet&) { ++count; });
    return count;
}

bool IsSelectionOnOneLayer(const std::vector<CSelectionItem>* selection) {
    if (!selection || selection->empty())
        return false;
    // Works on the list passed in, not on the current selection. A single entry is trivially on
    // one layer.
    const int32_t layerId = selection->front().m_layerId;
    return std::all_of(selection->begin(), selection->end(),
                       [&](const CSelectionItem& entry) { return entry.m_layerId == layerId; });
}

bool SnapToGuidePath(int32_t x, int32_t y, double& outX, double& outY, int32_t& layerId, int32_t& frameNumber,
                     int32_t& instanceId) {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline || timeline->m_selection.empty())
        return false;
    const CLayer* layer = timeline->FindLayer(timeline->m_selection.front().m_layerId);
    const CLayer* guide = layer ? timeline->FindLayer(layer->m_guideId) : nullptr;
    if (!guide)
        return false;
    const double px = x, py = y;
    // Starting at 11 means that a distance of 11 or more never counts. The outputs are written
    // only on the way to a true result.
    double best = 11.0;
    for (const auto& set : guide->m_displayResult) {
        // Kept per display item: the first item with an outline point in range gives the answer,
        // and the later ones are not tried.
        bool found = false;
        for (const auto& contour : set->Contours()) {
            for (const CEdge& edge : contour->m_edges) {
                const EdgePoints& e = edge.m_stage;
                if (edge.m_straight == 1) {
                    if (NearBox(px, py, {&e.start, &e.end}))
                        TestSegment(px, py, e.start, e.end, best, outX, outY, found);
                } else if (NearBox(px, py, {&e.start, &e.end, &e.control})) {
                    // Curves are tested along their polyline, one chord at a time; with fewer than
                    // two points there is no chord and the loop does not run. Under one pixel is
                    // near enough to stop early.
                    for (size_t k = 1; k < e.polyline.size() && best >= 1.0; ++k)
                        TestSegment(px, py, e.polyline[k - 1], e.polyline[k], best, outX, outY, found);
                }
                if (best < 1.0)
                    break;
            }
            // The break above leaves only the loop over edges; this one leaves the loop over
            // contours.
            if (best < 1.0)
                break;
        }
        if (found) {
            WriteIds(*set, layerId, frameNumber, instanceId);
            return true;
        }
    }
    return false;
}

void AddOrMoveGuide(int32_t oldH, int32_t oldV, int32_t newH, int32_t newV) {
    if (CTimeline* timeline = GetCurrentTimeline())
        timeline->MoveGuideLine(oldH, oldV, newH, newV);
}

CSelectionItem* SelectElements(const std::vector<int32_t>& layerIds, const std::vector<int32_t>& frames,
                               const std::vector<int32_t>& instanceIds) {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline)
        return nullptr;
    timeline->ClearSelection();
    // The shortest list decides: sizes 3, 2 and 3 give two entries. With an empty list the
    // selection ends up empty and the result is null, as the clearing has already happened.
    const size_t n = std::min({layerIds.size(), frames.size(), instanceIds.size()});
    for (size_t k = 0; k < n; ++k)
        timeline->m_selection.push_back(MakeEntry(layerIds[k], frames[k], instanceIds[k], true));
    return Head(*timeline);
}

CSelectionItem* SelectElementsOfLayers(int32_t layerId, int32_t frameNumber, std::vector<int32_t> instanceIds) {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline)
        return nullptr;
    timeline->ClearSelection();
    // Only the first entry gets the primary mark here, whereas SetSelection and SelectElements
    // mark every entry.
    for (size_t k = 0; k < instanceIds.size(); ++k)
        timeline->m_selection.push_back(MakeEntry(layerId, frameNumber, instanceIds[k], k == 0));
    return Head(*timeline);
}
