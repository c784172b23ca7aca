/*
 * Edits one edge of a shape's outline with the pointer. A press finds the edge, records it by ids
 * and indices and keeps its points in stage pixels; the moves that follow change just m_start,
 * m_current and m_curveParam, from which the overlay is drawn. The model is written on release:
 * Resolve looks the edge up again, then ApplyReshape moves or bends it after a drag, or
 * AddOutlinePoint splits it after a click. The pressed points stay in pixels throughout, so each
 * value is converted through Local just before it is stored in the shape.
 */
#include "editor/stage/controller/reshape_tool.h"

#include "editor/stage/operations/layer_ops.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/operations/selection_ops.h"
#include "editor/stage/operations/tools.h"
#include "model/contour_set.h"
#include "model/current_movie.h"
#include "model/instance.h"
#include "model/shape_element.h"
#include "model/timeline.h"

#include <cmath>

namespace {

constexpr int kReshapedUndoStep = 196;
constexpr int kPointAddedUndoStep = 195;
constexpr uint32_t kReshapePen = 0x3C00FF; // RGB(255, 0, 60)

CPoint2D Of(const StagePoint& p) {
    return {p.x, p.y};
}

// The point is taken by value because StageToModel converts in place; the caller's pixel point
// stays as it was.
CPoint2D Local(const CContourSet& set, CPoint2D p) {
    set.StageToModel(p.x, p.y);
    return p;
}

// The end must be in place first, since the control is copied from it and the flags compare it
// with the start. From (0, 0) to (10, 0) gives axis-aligned 1 and not-horizontal 0; from (0, 0) to
// (0, 10) gives 1 and 1.
void SetStraight(CPathPoint& point, CPoint2D start) {
    point.m_straight = 1;
    point.m_control = point.m_end;
    point.m_axisAligned = start.x == point.m_end.x || start.y == point.m_end.y;
    point.m_notHorizontal = start.y != point.m_end.y;
}

void SetCurve(CPathPoint& point, CPoint2D control) {
    point.m_straight = 0;
    point.m_axisAligned = 0;
    point.m_notHorizontal = 1;
    point.m_control = control;
}

// The start of the region's point: the end of the point before, or the region's start.
CPoint2D StartOf(const CFillRegion& region, size_t index) {
    return index == 0 ? region.m_start : region.m_points[index - 1].m_end;
}

} // namespace

// Every failure returns before a member is written, so a miss leaves the last recorded edge
// untouched.
bool ReshapeToolBranch::HitSet(CContourSet& set, int32_t x, int32_t y) {
    if (set.m_elementKind != 1)
        return false;
    EdgeHit hit;
    if (!set.HitEdge(x, y, hit) || !hit.edge || !hit.edge->m_sourcePoint || !hit.edge->m_sourceShape)
        return false;
    // The edge by its shape and indices: the display items may be built again before the release.
    const CShapeElement& shape = *hit.edge->m_sourceShape;
    bool found = false;
    // The hit names its path point by address; the search turns that address into a region and
    // point index, which Resolve can check later.
    for (size_t r = 0; r < shape.m_regions.size() && !found; ++r)
        for (size_t k = 0; k < shape.m_regions[r].m_points.size() && !found; ++k)
            if (&shape.m_regions[r].m_points[k] == hit.edge->m_sourcePoint) {
                m_region = r, m_point = k;
                found = true;
            }
    if (!found)
        return false;
    m_shapeId = shape.m_id;
    m_layerId = set.m_layerId, m_frame = set.m_frameNumber, m_instanceId = set.m_instanceId;
    // 0 is the control point, 1 the edge's end, -1 the outline's start and 2 the edge itself;
    // ApplyReshape and AppendOverlay switch on it.
    m_part = hit.part;
    m_p0 = Of(hit.edge->m_stage.start);
    m_p1 = Of(hit.edge->m_stage.control);
    m_p2 = Of(hit.edge->m_stage.end);
    m_straight = !hit.edge->IsCurve();
    return true;
}

// The indices are compared with the shape's present sizes before use, because regions or points
// may have gone since the press. On false the target may be half filled and must not be used.
bool ReshapeToolBranch::Resolve(Target& t) const {
    t.set = FindDisplayItem(m_layerId, m_frame, m_instanceId);
    t.shape = FindMovieShape(m_shapeId);
    if (!t.set || !t.shape || m_region >= t.shape->m_regions.size() ||
        m_point >= t.shape->m_regions[m_region].m_points.size())
        return false;
    t.region = m_region, t.point = m_point;
    return true;
}

void ReshapeToolBranch::BeginDrag(StageController& stage, const StagePointer& p) {
    DropHiddenSelectionItems();
    bool hit = false;
    // The loop runs on after a hit so that the other entries lose their mark, while the test of
    // hit first keeps a later item from replacing the recorded edge.
    if (std::vector<CSelectionItem>* entries = GetCurrentSelection())
        for (CSelectionItem& entry : *entries) {
            entry.m_primary = false;
            CContourSet* set = FindDisplayItem(entry.m_layerId, entry.m_frameNumber, entry.m_instanceId);
            if (!hit && set && HitSet(*set, p.x, p.y))
                hit = entry.m_primary = true;
        }
    // Off the outlines, a selected shape's body moves the selection as the Transform tool moves it.
    CTimeline* timeline = GetCurrentTimeline();
    CContourSet* under = !hit && timeline ? timeline->HitTestDisplay(p.x, p.y) : nullptr;
    // BeginSelectionMove puts the controller in kPressedInBox, a state in which RunsTransformDrag
    // is true for this tool, so the controller handles the moves and the release itself.
    if (under && !under->m_locked && timeline->IsDisplayItemSelected(under)) {
        stage.BeginSelectionMove(p.x, p.y);
        return;
    }
    if (!hit) {
        int part = 0, orientation = 0;
        CSelectionItem* head = HitTestAndSelect(p.x, p.y, part, orientation, false);
        CContourSet* set = head ? FindDisplayItem(head->m_layerId, head->m_frameNumber, head->m_instanceId) : nullptr;
        stage.Surface().OverlayChanged();
        // Nothing, or an item whose outline cannot be edited (which leaves the selection again): a band.
        if (!set || set->m_locked) {
            DropHiddenSelectionItems();
            stage.BeginBand(p.x, p.y);
            return;
        }
        // A shape selected by this very press can be reshaped without a second click; if its edges
        // are missed, the press moves it instead.
        hit = HitSet(*set, p.x, p.y);
        if (!hit) {
            stage.BeginSelectionMove(p.x, p.y);
            return;
        }
    }
    m_start = m_current = {double(p.x), double(p.y)};
    stage.SetDragPoints(p.x, p.y, p.x, p.y);
    stage.SetDragState(kPressedOnEdge);
    stage.SetDragging(true);
}

void ReshapeToolBranch::TrackMouse(StageController& stage, const StagePointer& p) {
    int32_t x = p.x, y = p.y;
    if (stage.GetDragState() == kPressedOnEdge) {
        // The parameter must be taken before m_start is replaced, as it belongs to the pressed
        // spot on the edge. From here on the drag is measured from this first snapped move, not
        // from the press.
        m_curveParam = ReshapeParameter(m_start, m_p0, m_p1, m_p2, m_straight);
        stage.Snap(x, y);
        m_start = m_current = {double(x), double(y)};
        stage.SetDragState(kDragging);
        stage.Capture();
        stage.Surface().OverlayChanged();
        return;
    }
    if (stage.GetDragState() != kDragging)
        return;
    stage.Snap(x, y);
    if (x == m_current.x && y == m_current.y)
        return;
    m_current = {double(x), double(y)};
    stage.SetDragPoints(int32_t(m_start.x), int32_t(m_start.y), x, y);
    stage.Surface().OverlayChanged();
}

void ReshapeToolBranch::EndDrag(StageController& stage, const StagePointer& p) {
    // The state is copied because it is reset before it decides between a drag and a click. A drag
    // ends at m_current from the last tracked move; the release point p is read for a click alone.
    const int state = stage.GetDragState();
    if (!stage.IsDragging() || (state != kPressedOnEdge && state != kDragging))
        return;
    stage.SetDragging(false);
    stage.SetDragState(StageController::kIdle);
    stage.Release();
    stage.Surface().OverlayChanged();
    if (state == kDragging) {
        ApplyReshape(stage);
        Finish(kReshapedUndoStep);
        return;
    }
    int32_t x = p.x, y = p.y;
    stage.Snap(x, y);
    m_start = m_current = {double(x), double(y)};
    if (m_part == 2)
        AddOutlinePoint(stage);
    Finish(kPointAddedUndoStep);
}

// The shape is not written before the release, so dropping the drag state is enough and there is
// nothing to restore in the model.
void ReshapeToolBranch::CancelDrag(StageController& stage) {
    stage.SetDragging(false);
    stage.SetDragState(StageController::kIdle);
    stage.Release();
    stage.Surface().OverlayChanged();
}

void ReshapeToolBranch::Finish(int undoStep) {
    MarkCurrentFrameChanged();
    AddUndoStep(undoStep);
    RedrawStageFull(true);
}

void ReshapeToolBranch::ApplyReshape(StageController&) {
    Target t;
    if (!Resolve(t))
        return;
    CFillRegion& region = t.shape->m_regions[t.region];
    CPathPoint& point = region.m_points[t.point];
    const CPoint2D pointer = Local(*t.set, m_current);
    switch (m_part) {
    case 0:
        point.m_control = pointer;
        // A straight edge keeps its control equal to its end, so dragging one moves both.
        if (point.m_straight)
            point.m_end = pointer;
        break;
    case 1: {
        const bool straight = point.m_straight != 0;
        // Kept because the next line overwrites the end, and the closing test below has to compare
        // the region's start with where the end was. The following edge needs no change: its start
        // is this point's end, as StartOf shows.
        const CPoint2D old = point.m_end;
        point.m_end = pointer;
        if (straight)
            point.m_control = pointer;
        // A closed outline's start is the same node as its last end.
        if (t.point + 1 == region.m_points.size() && region.m_closed && std::fabs(old.x - region.m_start.x) < 1e-6 &&
            std::fabs(old.y - region.m_start.y) < 1e-6)
            region.m_start = pointer;
        break;
    }
    case -1:
        region.m_start = pointer;
        if (region.m_closed && !region.m_points.empty())
            region.m_points.back().m_end = pointer;
        break;
    case 2: {
        const CPoint2D a = Local(*t.set, m_start);
        const double dx = pointer.x - a.x, dy = pointer.y - a.y;
        // Pulling a vertical edge up or down, or a horizontal one sideways, does not bend it: with
        // a vertical edge a drag of (0, 40) returns here. The same holds for any edge when the
        // drag is at most one model unit both ways.
        const bool vertical = m_straight && m_p0.x == m_p2.x, horizontal = m_straight && m_p0.y == m_p2.y;
        if ((std::fabs(dx) <= 1 && std::fabs(dy) <= 1) || (vertical && std::fabs(dx) <= 1) ||
            (horizontal && std::fabs(dy) <= 1))
            return;
        // The same call with the same parameter as in AppendOverlay, so the result follows the
        // preview; the control is then rounded to a whole pixel, 10.6 becoming 11.
        const CPoint2D c = BendControl(m_current, m_p0, m_p2, m_curveParam);
        const CPoint2D whole{std::trunc(c.x + 0.5), std::trunc(c.y + 0.5)};
        // Equal cross products mean that the control lies on the line through both ends. With ends
        // (0, 0) and (100, 50) a control at (40, 20) gives 100 * 20 = 50 * 40, so the edge becomes
        // straight.
        const bool onChord = (m_p2.x - m_p0.x) * std::trunc(whole.y - m_p0.y) ==
                             (m_p2.y - m_p0.y) * std::trunc(whole.x - m_p0.x);
        if (onChord)
            SetStraight(point, StartOf(region, t.point));
        else
            SetCurve(point, Local(*t.set, whole));
        break;
    }
    default:
        return;
    }
    t.shape->m_flattened = false;
    InvalidateShapeUsers(t.shape->m_id);
    InvalidateCurrentContours();
}

void ReshapeToolBranch::AddOutlinePoint(StageController&) {
    Target t;
    if (!Resolve(t))
        return;
    CFillRegion& region = t.shape->m_regions[t.region];
    // Both halves are worked on as copies: this one keeps the old start and gets a new end, the
    // inserted one keeps the old end.
    CPathPoint point = region.m_points[t.point];
    CPathPoint inserted = point;
    if (m_straight) {
        CPoint2D at;
        // An edge with its ends this close would divide by nearly zero below, so its middle is
        // used. Otherwise the longer axis is followed: on (0, 0) to (100, 50) a click at (40, 23)
        // gives (40, 20).
        if (std::fabs(m_p0.x - m_p2.x) <= 0.01 && std::fabs(m_p0.y - m_p2.y) <= 0.01)
            at = {(m_p0.x + m_p2.x) / 2, (m_p0.y + m_p2.y) / 2};
        else if (std::fabs(m_p2.x - m_p0.x) > std::fabs(m_p2.y - m_p0.y))
            at = {m_start.x, m_p0.y + (m_p2.y - m_p0.y) * (m_start.x - m_p0.x) / (m_p2.x - m_p0.x)};
        else
            at = {m_p0.x + (m_p2.x - m_p0.x) * (m_start.y - m_p0.y) / (m_p2.y - m_p0.y), m_start.y};
        const CPoint2D local = Local(*t.set, at);
        point.m_end = point.m_control = local;
        SetStraight(point, StartOf(region, t.point));
        SetStraight(inserted, local);
    } else {
        // Computed afresh, since m_curveParam is set on the first move of a drag and a click has
        // none.
        const double tp = ReshapeParameter(m_start, m_p0, m_p1, m_p2, false);
        CPoint2D first, second;
        SplitCurveAt(m_p0, m_p1, m_p2, m_start, tp, first, second);
        point.m_end = Local(*t.set, m_start);
        point.m_control = Local(*t.set, first);
        inserted.m_control = Local(*t.set, second);
    }
    // Stored before the insertion, which shifts the later points and may move the whole vector to
    // new memory.
    region.m_points[t.point] = point;
    region.m_points.insert(region.m_points.begin() + std::ptrdiff_t(t.point + 1), inserted);
    t.shape->m_flattened = false;
    InvalidateShapeUsers(t.shape->m_id);
    InvalidateCurrentContours();
}

void ReshapeToolBranch::AppendOverlay(const StageController& stage, std::vector<OverlayShape>& out) const {
    if (stage.GetDragState() != kDragging)
        return;
    OverlayShape s;
    s.kind = OverlayShape::Kind::Polyline;
    s.pen = kReshapePen;
    auto add = [&](CPoint2D q) {
        s.xs.push_back(q.x);
        s.ys.push_back(q.y);
    };
    auto quad = [&](CPoint2D a, CPoint2D c, CPoint2D b) {
        // Seventeen points on the quadratic curve; at k = 8 the weights are 0.25, 0.5 and 0.25 for
        // start, control and end.
        for (int k = 0; k <= 16; ++k) {
            const double u = k / 16.0, v = 1 - u;
            add({v * v * a.x + 2 * u * v * c.x + u * u * b.x, v * v * a.y + 2 * u * v * c.y + u * u * b.y});
        }
    };
    switch (m_part) {
    case 0:
        // Mirrors ApplyReshape: on a straight edge the end goes along with the control, so the
        // preview is a line to the pointer.
        if (m_straight) {
            add(m_p0);
            add(m_current);
        } else {
            quad(m_p0, m_current, m_p2);
        }
        break;
    case 1:
    case -1:
        if (m_part == 1 && !m_straight)
            quad(m_p0, m_p1, m_current);
        else {
            add(m_part == 1 ? m_p0 : m_current);
            add(m_part == 1 ? m_current : m_p2);
        }
        break;
    default: {
        const CPoint2D c = BendControl(m_current, m_p0, m_p2, m_curveParam);
        quad(m_p0, c, m_p2);
        // The dotted line through start, control and end is added to the list ahead of the solid
        // curve.
        OverlayShape t;
        t.kind = OverlayShape::Kind::Polyline;
        t.pen = kReshapePen;
        t.dotted = true;
        t.xs = {m_p0.x, c.x, m_p2.x};
        t.ys = {m_p0.y, c.y, m_p2.y};
        out.push_back(std::move(t));
        break;
    }
    }
    out.push_back(std::move(s));
}
