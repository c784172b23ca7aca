/*
 * Carries a drawing gesture from the first press to a shape placed in the movie, and registers the
 * tool branches with the stage controller. BeginDrag fixes the kind and its settings, TrackMouse
 * collects points, and EndDrag either keeps a Pen or star gesture going or ends it through
 * EndShape, which calls CreateDrawnShape. Points stay in stage pixels until CreateDrawnShape
 * converts them with ToModel. m_pending says that a gesture still has something to preview or
 * create. While Shift is held, m_kind is swapped for a constrained variant, so code that switches
 * on it has to handle both.
 */
#include "editor/stage/controller/draw_tool.h"

#include "editor/stage/controller/paint_tools.h"
#include "editor/stage/controller/reshape_tool.h"
#include "editor/stage/controller/view_tools.h"

#include "editor/stage/operations/active_views.h"
#include "editor/stage/operations/layer_ops.h"
#include "editor/stage/operations/outline_points.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/operations/selection_ops.h"
#include "editor/stage/operations/shape_factory.h"
#include "editor/stage/operations/stage_commands.h"
#include "editor/stage/operations/tools.h"
#include "model/current_movie.h"
#include "model/editor_state.h"
#include "model/instance.h"
#include "model/movie_model.h"
#include "model/timeline.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kTransformButton = 1088;
constexpr int kDrawnUndoStep = 192;
constexpr int kMotionPathOperation = 14;
constexpr uint32_t kPreviewPen = 0xFF00FF; // RGB(255, 0, 255)
// Colours hold red in the lowest byte: 0x0066FF is red 0xFF, green 0x66 and blue 0.
constexpr uint32_t kTangentPen = 0x0066FF; // RGB(255, 102, 0)
// Applied after the path is converted, so it counts pasteboard units: at zoom 2 it spans 8 stage
// pixels.
constexpr double kCloseTolerance = 4.0;
// In stage pixels; the preview and the release both apply it, so the box shown is the box edited.
constexpr int kTextBoxMinimum = 20;

// Exact comparison: even a fraction of a unit makes two points differ.
bool Same(CPoint2D a, CPoint2D b) {
    return a.x == b.x && a.y == b.y;
}

CPoint2D Snapped(StageController& stage, const StagePointer& p) {
    int32_t x = p.x, y = p.y;
    stage.Snap(x, y);
    return {double(x), double(y)};
}

// Stage pixels to pasteboard units through the current view.
CPoint2D ToModel(const StageController& stage, CPoint2D p) {
    // Takes off the ruler, undoes the zoom and adds the scroll position. With a ruler of 20, zoom
    // 2 and scroll 100, pixel 120 becomes (120 - 20) / 2 + 100 = 150. A zoom of zero is taken as 1
    // to keep the division defined.
    double ox = 0, oy = 0, sx = 0, sy = 0, zoom = 1;
    int32_t border = 0;
    GetCurrentViewTransform(ox, oy, sx, sy, zoom, border);
    if (zoom == 0.0)
        zoom = 1.0;
    const double ruler = const_cast<StageController&>(stage).Surface().RulerSize();
    return {(p.x - ruler) / zoom + sx, (p.y - ruler) / zoom + sy};
}

// xs and ys run in parallel. A polyline takes its points in order; a rectangle or ellipse takes
// two opposite corners of its box.
OverlayShape Figure(OverlayShape::Kind kind, std::vector<double> xs, std::vector<double> ys, uint32_t pen,
                    bool dotted = false) {
    OverlayShape s;
    s.kind = kind;
    s.xs = std::move(xs);
    s.ys = std::move(ys);
    s.pen = pen;
    s.dotted = dotted;
    return s;
}

OverlayShape PolyOf(const std::vector<CPoint2D>& points, bool closed, uint32_t pen) {
    OverlayShape s;
    s.kind = closed ? OverlayShape::Kind::Polygon : OverlayShape::Kind::Polyline;
    for (const CPoint2D& q : points) {
        s.xs.push_back(q.x);
        s.ys.push_back(q.y);
    }
    s.pen = pen;
    return s;
}

// A quadratic segment flattened for the preview.
void AppendQuad(OverlayShape& s, CPoint2D a, CPoint2D c, CPoint2D b) {
    // Starts at step 1 because the segment's start is already the last point in s.
    constexpr int kSteps = 16;
    for (int k = 1; k <= kSteps; ++k) {
        const double t = double(k) / kSteps, u = 1.0 - t;
        s.xs.push_back(u * u * a.x + 2 * u * t * c.x + t * t * b.x);
        s.ys.push_back(u * u * a.y + 2 * u * t * c.y + t * t * b.y);
    }
}

// The open movie's own setting goes first; the editor-wide one applies when no movie is open.
// CurrentDrawAs chooses the same way.
bool ToolLocked() {
    if (const CMovieModel* movie = GetCurrentMovie())
        return movie->m_lockCurrentTool;
    return GetEditorState().m_lockCurrentTool != 0;
}

int32_t CurrentDrawAs() {
    if (const CMovieModel* movie = GetCurrentMovie())
        return movie->m_toolOptions[2];
    return GetEditorState().m_drawAsMode;
}

// Null when there is no active stage view, so callers treat that like having no motion path to
// draw.
CInstance* MotionPathTarget() {
    IStageView* view = GetActiveViews().stage;
    return view ? view->GetMotionPathTarget() : nullptr;
}

} // namespace

// ---- Press ----

void DrawToolBranch::BeginDrag(StageController& stage, const StagePointer& p) {
    // A press during a running drag belongs to a gesture of several clicks. For the Pen it marks
    // where the next anchor may go. For a star whose outer tip is fixed it finishes the shape, and
    // the release that follows finds no drag and does nothing.
    if (stage.IsDragging()) {
        if (m_kind == kDrawPen) {
            m_start = m_floating = Snapped(stage, p);
            stage.SetDragState(kPenPressed);
            stage.Surface().OverlayChanged();
        } else if (m_kind == kDrawStar && m_outerFixed) {
            Snapped(stage, p);
            EndDrag(stage, p);
        }
        return;
    }
    int32_t tool = 0, subTool = 0;
    // Read once per gesture, so changing the radius, sides or points midway does not alter the
    // shape being drawn.
    GetToolSettings(tool, subTool, m_cornerRadius, m_polygonSides, m_starPoints);
    m_kind = subTool;
    const CPoint2D point = Snapped(stage, p);
    if (m_kind == kDrawText)
        BeginTextBox(stage, point);
    else
        BeginShape(stage, point);
}

void DrawToolBranch::BeginShape(StageController& stage, CPoint2D p) {
    m_points.clear();
    m_anchors.clear();
    m_outerFixed = false;
    m_rawDx = m_rawDy = 0.0;
    if (m_kind == kDrawPencil) {
        m_points.push_back(p);
    } else if (m_kind == kDrawPen) {
        // The first anchor is stored on the press, and the state becomes kPenBetween rather than
        // kPenPressed. The release of this same press therefore adds no second anchor.
        m_anchors.push_back({p, false, p});
        m_floating = p;
        stage.SetDragState(kPenBetween);
    }
    m_start = m_current = p;
    stage.SetDragPoints(int32_t(p.x), int32_t(p.y), int32_t(p.x), int32_t(p.y));
    stage.SetDragging(true);
    stage.Capture();
    m_pending = true;
    ClearTimelineSelection();
    stage.Surface().OverlayChanged();
}

// The text box only marks an area for the text editor: it creates no shape, and unlike BeginShape
// it leaves the timeline selection alone.
void DrawToolBranch::BeginTextBox(StageController& stage, CPoint2D p) {
    m_points.clear();
    m_start = m_current = p;
    stage.SetDragging(true);
    stage.Capture();
    m_pending = true;
    stage.Surface().OverlayChanged();
}

// ---- Moves ----

void DrawToolBranch::ApplyShift(bool held) {
    // Runs on each move as well as on key changes, so a repeated call must change nothing: an
    // already swapped kind falls through to default.
    if (held) {
        switch (m_kind) {
        case kDrawOval:
            m_kind = kCircle;
            break;
        case kDrawRectangle:
            m_kind = kSquare;
            break;
        case kDrawLine:
            m_kind = kConstrainedLine;
            break;
        case kDrawPencil: {
            const size_t n = m_points.size();
            bool horizontal = true;
            // The last two points choose the axis: a step of 6 by 2 gives a horizontal run. An
            // exact diagonal step is settled with the point before them, and a stroke of one point
            // runs horizontally.
            if (n >= 2) {
                const double w = std::fabs(m_points[n - 1].x - m_points[n - 2].x);
                const double h = std::fabs(m_points[n - 1].y - m_points[n - 2].y);
                if (w != h)
                    horizontal = w > h;
                else if (n >= 3)
                    horizontal = std::fabs(m_points[n - 1].x - m_points[n - 3].x) ==
                                 std::fabs(m_points[n - 1].y - m_points[n - 3].y);
            }
            m_kind = horizontal ? kHorizontalRun : kVerticalRun;
            // The run moves only this copy of the last point, so the place where Shift went down
            // stays in the stroke.
            m_points.push_back(m_points.back());
            break;
        }
        default:
            break;
        }
        return;
    }
    switch (m_kind) {
    case kCircle:
        m_kind = kDrawOval;
        break;
    case kSquare:
        m_kind = kDrawRectangle;
        break;
    case kConstrainedLine:
        m_kind = kDrawLine;
        break;
    case kHorizontalRun:
    case kVerticalRun:
        // During a run the stored point keeps one coordinate fixed while m_current follows the
        // pointer; adding m_current lets the free stroke resume under the pointer.
        m_points.push_back(m_current);
        m_kind = kDrawPencil;
        break;
    default:
        break;
    }
}

void DrawToolBranch::OnShiftChanged(StageController& stage, bool held) {
    // Without a gesture under way m_points may be empty, and ApplyShift reads its last element for
    // the pencil.
    if (!m_pending)
        return;
    ApplyShift(held);
    stage.Surface().OverlayChanged();
}

void DrawToolBranch::TrackMouse(StageController& stage, const StagePointer& p) {
    if (!stage.IsDragging())
        return;
    // Has to come before TrackShape, so that this move is already handled by the constrained or
    // the free kind.
    ApplyShift(p.shift);
    // Kept unsnapped, because ConstrainedEnd judges the angle by where the pointer really is and
    // not by the snapped point.
    m_rawDx = p.x - m_start.x;
    m_rawDy = p.y - m_start.y;
    const CPoint2D point = Snapped(stage, p);
    TrackShape(point);
    if (m_kind == kDrawPen && stage.GetDragState() == kPenPressed && m_anchors.size() > 0) {
        // Dragged more than a pixel both ways from the press: the new point is a curve with its tangent.
        if (std::fabs(point.x - m_start.x) > 1 && std::fabs(point.y - m_start.y) > 1) {
            // The anchor sits where the button went down and the pointer becomes its handle. Later
            // moves in the kPenTangent state change just that handle, and the release adds no
            // further anchor.
            m_anchors.push_back({m_start, true, point});
            m_floating = m_start;
            stage.SetDragState(kPenTangent);
        } else {
            m_floating = point;
        }
    } else if (m_kind == kDrawPen && stage.GetDragState() == kPenTangent) {
        m_anchors.back().handle = point;
    } else if (m_kind == kDrawPen) {
        m_floating = point;
    }
    stage.SetDragPoints(int32_t(m_start.x), int32_t(m_start.y), int32_t(m_current.x), int32_t(m_current.y));
    stage.Surface().OverlayChanged();
}

void DrawToolBranch::TrackShape(CPoint2D p) {
    switch (m_kind) {
    case kDrawPencil: {
        m_current = p;
        // The new point is in line when the cross product of the two steps is zero. With (0,0) and
        // (2,1) stored, (4,2) gives 2 * 2 == 1 * 4, so it replaces (2,1) instead of adding a
        // point.
        const size_t n = m_points.size();
        if (n > 1) {
            const CPoint2D a = m_points[n - 2], b = m_points[n - 1];
            // A straight run stays one segment.
            if ((b.x - a.x) * (p.y - a.y) == (b.y - a.y) * (p.x - a.x) && !Same(a, b)) {
                m_points.back() = p;
                return;
            }
        }
        if (!Same(m_points.back(), p))
            m_points.push_back(p);
        return;
    }
    case kHorizontalRun:
        // Only x follows the pointer; y keeps the value copied when Shift went down. The vertical
        // run does the reverse.
        m_current = p;
        m_points.back().x = p.x;
        return;
    case kVerticalRun:
        m_current = p;
        m_points.back().y = p.y;
        return;
    case kDrawPen:
        m_current = p;
        return;
    case kDrawPolygon:
        m_current = p;
        // A polygon of zero radius has no vertices; the empty list makes both the preview and
        // CreateDrawnShape skip it.
        if (Same(p, m_start))
            m_points.clear();
        else
            BuildPolygonPoints(m_points, m_start, p, m_polygonSides);
        return;
    case kDrawStar:
        m_current = p;
        // The first drag fixes the outer tip and the moves after it set the inner distance. While
        // both distances are equal nothing is rebuilt, so the last star stays in m_points.
        if (m_outerFixed &&
            std::hypot(p.x - m_start.x, p.y - m_start.y) != std::hypot(m_outer.x - m_start.x, m_outer.y - m_start.y))
            BuildStarPoints(m_points, m_start, m_outer, p, m_starPoints);
        return;
    default:
        m_current = p;
        return;
    }
}

// ---- Release and endings ----

void DrawToolBranch::EndDrag(StageController& stage, const StagePointer& p) {
    if (!stage.IsDragging())
        return;
    switch (m_kind) {
    case kDrawStar:
        // The first release away from the centre fixes the outer tip and returns with the drag
        // still on. Moves without a button then shape the inner points until the next press ends
        // the star.
        if (!m_outerFixed && !Same(Snapped(stage, p), m_start)) {
            m_outer = Snapped(stage, p);
            m_outerFixed = true;
            m_points.clear();
            AddUndoStep(kDrawnUndoStep);
            return;
        }
        // Equal inner and outer distances give no star.
        if (m_outerFixed && m_points.empty())
            m_pending = false;
        EndShape(stage);
        PressTransformUnlessLocked(stage);
        AddUndoStep(kDrawnUndoStep);
        return;
    case kDrawText: {
        m_current = Snapped(stage, p);
        // The box reaches at least 20 px right of and below its start, whichever way the drag
        // went: from (100,100) to (90,150) it ends at (120,150).
        m_current.x = std::max(m_current.x, m_start.x + kTextBoxMinimum);
        m_current.y = std::max(m_current.y, m_start.y + kTextBoxMinimum);
        // The drag is closed and m_pending cleared before text editing begins, so no gesture or
        // preview is left running beneath the editor.
        stage.Release();
        stage.SetDragging(false);
        m_pending = false;
        stage.Surface().OverlayChanged();
        stage.Surface().BeginTextEditing(int32_t(std::min(m_start.x, m_current.x)),
                                         int32_t(std::min(m_start.y, m_current.y)),
                                         int32_t(std::max(m_start.x, m_current.x)),
                                         int32_t(std::max(m_start.y, m_current.y)));
        return;
    }
    case kDrawPen: {
        const CPoint2D point = Snapped(stage, p);
        // A plain click adds a corner anchor where the button came up. After a tangent drag the
        // anchor already exists, so only the floating end moves. The drag itself stays on until a
        // double click, the right button or a cancel ends the path.
        if (stage.GetDragState() == kPenPressed) {
            m_anchors.push_back({point, false, point});
            m_floating = m_start = point;
        } else if (stage.GetDragState() == kPenTangent) {
            m_floating = point;
        }
        stage.SetDragState(kPenBetween);
        stage.Surface().OverlayChanged();
        return;
    }
    default:
        EndShape(stage);
        PressTransformUnlessLocked(stage);
        AddUndoStep(kDrawnUndoStep);
        return;
    }
}

void DrawToolBranch::OnDoubleClick(StageController& stage, const StagePointer&) {
    if (m_kind == kDrawPen && stage.IsDragging())
        FinishPenPath(stage);
}

void DrawToolBranch::OnRButtonUp(StageController& stage, const StagePointer&) {
    if (m_kind == kDrawPen && stage.IsDragging())
        FinishPenPath(stage);
}

// Ends the path with the anchors placed so far; the floating end that the preview shows is not
// part of it.
void DrawToolBranch::FinishPenPath(StageController& stage) {
    EndShape(stage);
    PressTransformUnlessLocked(stage);
    MarkCurrentFrameChanged();
    AddUndoStep(kDrawnUndoStep);
}

void DrawToolBranch::CancelDrag(StageController& stage) {
    if (m_kind == kDrawPen) {
        // The path drawn so far is kept, and undone as one step like the other endings.
        MarkCurrentFrameChanged();
        EndShape(stage);
        AddUndoStep(kDrawnUndoStep);
        return;
    }
    // Cleared before EndShape, which then ends the drag without creating anything. No undo step is
    // added, as there is nothing to undo.
    m_pending = false;
    EndShape(stage);
    // Repeated here because EndShape returns early, leaving the state as it is, when no drag is
    // running.
    stage.SetDragState(StageController::kIdle);
}

// Clicks the transform button after a drawing, unless the tool is locked, in which case the
// drawing tool stays chosen for the next shape.
void DrawToolBranch::PressTransformUnlessLocked(StageController& stage) {
    if (!ToolLocked())
        stage.ClickToolButton(kTransformButton);
}

// Returns true only if a shape was placed. The drag is switched off before the shape is created,
// so the redraw inside CreateDrawnShape no longer finds a preview to paint.
bool DrawToolBranch::EndShape(StageController& stage) {
    if (!stage.IsDragging())
        return false;
    stage.Release();
    stage.SetDragging(false);
    stage.SetDragState(StageController::kIdle);
    stage.Surface().OverlayChanged();
    // Remembered up front, while the view's own target stays set until the end because
    // CreateDrawnShape asks for it again.
    CInstance* target = MotionPathTarget();
    CInstance* made = nullptr;
    if (m_pending) {
        made = CreateDrawnShape(stage);
        // Every drawn kind lands on a layer of its own, which the layer list and the timeline show at once.
        if (made) {
            RedrawLayerList();
            RedrawTimeline();
        }
    }
    // Drawing a motion path always returns to the transform tool, even if nothing came of the
    // stroke, and the remove button is told whether a path now exists.
    if (target) {
        SelectTool(kToolTransform, 0, false, true);
        if (ITimelineButtonBar* bar = GetActiveViews().buttonBar)
            bar->UpdateRemoveButton(made != nullptr);
    }
    // Can be cleared only now, since CreateDrawnShape refuses to work without it.
    m_pending = false;
    if (IStageView* view = GetActiveViews().stage; view && view->GetMotionPathTarget())
        view->ClearMotionPathTarget();
    return made != nullptr;
}

// Used by both the preview and the final shape, so the line placed is the line that was shown.
CPoint2D DrawToolBranch::ConstrainedEnd() const {
    return ConstrainLineEnd(m_start, m_current, m_rawDx, m_rawDy);
}

CInstance* DrawToolBranch::CreateDrawnShape(StageController& stage) {
    if (!m_pending)
        return nullptr;
    const bool freehand = m_kind == kDrawPencil || m_kind == kHorizontalRun || m_kind == kVerticalRun;
    std::vector<CPoint2D> path;
    // Strokes and Pen paths are judged by their points and not by comparing the end with the
    // start, since a closed outline properly ends where it began. For the other kinds, equal ends
    // mean a click without a drag, which makes nothing.
    if (freehand) {
        path = SmoothPencilStroke(m_points);
    } else if (m_kind == kDrawPen) {
        path = PenPathPoints(m_anchors);
    } else if (Same(m_current, m_start)) {
        return nullptr;
    }
    if ((freehand || m_kind == kDrawPen) && (path.size() < 2 || (path.size() == 2 && path[0].IsSamePoint(path[1]))))
        return nullptr;

    const CPoint2D a = ToModel(stage, m_start);
    CPoint2D b = ToModel(stage, m_current);
    const int32_t mode = CurrentDrawAs();
    // Sorts the corners, so that dragging up or to the left gives the same box as dragging down or
    // to the right.
    auto boxOf = [&](CPoint2D corner, auto create) {
        return create(std::min(a.x, corner.x), std::min(a.y, corner.y), std::max(a.x, corner.x),
                      std::max(a.y, corner.y), mode);
    };
    auto toModel = [&](std::vector<CPoint2D>& points) {
        for (CPoint2D& q : points)
            q = ToModel(stage, q);
    };
    CInstance* placed = nullptr;
    switch (m_kind) {
    case kDrawLine:
        placed = CreateLineShape(a.x, a.y, b.x, b.y, mode);
        break;
    case kConstrainedLine:
        // The constraint is worked out in stage pixels, where the offsets were measured, and only
        // its result is converted.
        b = ToModel(stage, ConstrainedEnd());
        placed = CreateLineShape(a.x, a.y, b.x, b.y, mode);
        break;
    case kDrawRectangle:
        placed = boxOf(b, CreateRectangleShape);
        break;
    case kSquare:
        placed = boxOf(ToModel(stage, SquareCorner(m_start, m_current)), CreateRectangleShape);
        break;
    case kDrawOval:
        placed = boxOf(b, CreateOvalShape);
        break;
    case kCircle:
        placed = boxOf(ToModel(stage, SquareCorner(m_start, m_current)), CreateOvalShape);
        break;
    case kDrawRoundRectangle: {
        std::array<CPoint2D, 24> outline;
        BuildRoundRectOutline(outline, {std::min(a.x, b.x), std::min(a.y, b.y)},
                              {std::max(a.x, b.x), std::max(a.y, b.y)}, m_cornerRadius);
        std::vector<CPoint2D> points(outline.begin(), outline.end());
        // The outline's 24 points do not repeat the start; adding it makes the path end where it
        // began.
        points.push_back(outline.front());
        placed = CreateClosedShape(points, mode);
        break;
    }
    case kDrawPolygon:
    case kDrawStar: {
        if (m_points.size() < 2)
            return nullptr;
        // A copy is converted, so m_points stays in stage pixels, the unit the preview draws in.
        std::vector<CPoint2D> vertices = m_points;
        toModel(vertices);
        placed = CreatePolygonShape(vertices, mode);
        break;
    }
    case kDrawPen:
    case kDrawPencil:
    case kHorizontalRun:
    case kVerticalRun: {
        // Converting first gives CloseWithin both the path and its tolerance in pasteboard units.
        // A path that ends near its start is then closed exactly and passed on as closed.
        toModel(path);
        const bool closed = CloseWithin(path, kCloseTolerance);
        placed = CreateFreehandShape(path, closed, mode);
        break;
    }
    default:
        return nullptr;
    }

    if (placed) {
        if (IStageView* view = GetActiveViews().stage)
            view->SetDisplayStale();
        CInstance* target = MotionPathTarget();
        // The target and its new path are selected together, and the target's layer runs on to the end of
        // its effects, the path's among them.
        if (target &&
            SelectElements({target->m_layerId, placed->m_layerId}, {target->m_frameNumber, placed->m_frameNumber},
                           {target->m_instanceId, placed->m_instanceId})) {
            // Opened here and closed after the redraw below, so extending the layer and repainting
            // both fall inside one operation.
            stage.Surface().BeginEditOperation(kMotionPathOperation);
            if (CTimeline* timeline = GetCurrentTimeline())
                ExtendLayerToEffect(timeline->FindLayer(target->m_layerId), target);
        } else {
            const int32_t id = placed->m_instanceId;
            SetSelection(placed->m_layerId, placed->m_frameNumber, &id, 1);
            // Also reached when selecting the pair fails. Clearing target keeps EndEditOperation
            // from running without its Begin.
            target = nullptr;
        }
        RedrawStageFull(true);
        if (target)
            stage.Surface().EndEditOperation();
        return placed;
    }
    RedrawStageFull(true);
    return nullptr;
}

// ---- Preview ----

void DrawToolBranch::AppendOverlay(const StageController& stage, std::vector<OverlayShape>& out) const {
    // Both are needed: the drag says that a gesture is running, m_pending that it still has a
    // shape to show.
    if (!stage.IsDragging() || !m_pending)
        return;
    using Kind = OverlayShape::Kind;
    const CPoint2D s = m_start, c = m_current;
    switch (m_kind) {
    case kDrawLine:
        out.push_back(Figure(Kind::Polyline, {s.x, c.x}, {s.y, c.y}, kPreviewPen));
        break;
    case kConstrainedLine: {
        const CPoint2D e = ConstrainedEnd();
        out.push_back(Figure(Kind::Polyline, {s.x, e.x}, {s.y, e.y}, kPreviewPen));
        break;
    }
    case kDrawRectangle:
    case kDrawRoundRectangle:
        // A rounded rectangle is previewed with square corners; its radius is applied only when
        // the shape is created.
        out.push_back(Figure(Kind::Rect, {std::min(s.x, c.x), std::max(s.x, c.x)},
                             {std::min(s.y, c.y), std::max(s.y, c.y)}, kPreviewPen));
        break;
    case kSquare:
    case kCircle: {
        const CPoint2D e = SquareCorner(s, c);
        out.push_back(Figure(m_kind == kSquare ? Kind::Rect : Kind::Ellipse, {std::min(s.x, e.x), std::max(s.x, e.x)},
                             {std::min(s.y, e.y), std::max(s.y, e.y)}, kPreviewPen));
        break;
    }
    case kDrawOval:
        out.push_back(Figure(Kind::Ellipse, {std::min(s.x, c.x), std::max(s.x, c.x)},
                             {std::min(s.y, c.y), std::max(s.y, c.y)}, kPreviewPen));
        break;
    case kDrawPolygon:
        if (m_points.size() >= 2)
            out.push_back(PolyOf(m_points, true, kPreviewPen));
        break;
    case kDrawStar:
        if (m_outerFixed) {
            if (m_points.size() >= 2)
                out.push_back(PolyOf(m_points, true, kPreviewPen));
        } else {
            // Until the outer tip is fixed, a dotted circle through the pointer shows the star's
            // reach. With the centre at (50,50) and the pointer at (53,54) the radius is 5 and the
            // box runs from 45 to 55 each way.
            const double r = std::hypot(c.x - s.x, c.y - s.y);
            out.push_back(Figure(Kind::Ellipse, {s.x - r, s.x + r}, {s.y - r, s.y + r}, kPreviewPen, true));
        }
        break;
    case kDrawText:
        out.push_back(Figure(Kind::Rect, {s.x, std::max(c.x, s.x + kTextBoxMinimum)},
                             {s.y, std::max(c.y, s.y + kTextBoxMinimum)}, 0x000000, true));
        break;
    case kDrawPencil:
    case kHorizontalRun:
    case kVerticalRun:
        // Shows the points as collected; smoothing happens only on release, so the placed stroke
        // can differ slightly from this line.
        out.push_back(PolyOf(m_points, false, kPreviewPen));
        break;
    case kDrawPen:
        AppendPenOverlay(out);
        break;
    default:
        break;
    }
}

void DrawToolBranch::AppendPenOverlay(std::vector<OverlayShape>& out) const {
    using Kind = OverlayShape::Kind;
    if (m_anchors.empty())
        return;
    // Gathers the whole path in one polyline and adds it last, after the tangent marks.
    OverlayShape path = Figure(Kind::Polyline, {m_anchors.front().point.x}, {m_anchors.front().point.y}, kPreviewPen);
    for (size_t k = 1; k < m_anchors.size(); ++k) {
        const PenAnchor& a = m_anchors[k];
        const CPoint2D from = m_anchors[k - 1].point;
        if (!a.curve) {
            path.xs.push_back(a.point.x);
            path.ys.push_back(a.point.y);
            continue;
        }
        // The same mirroring as in PenPathPoints, so the previewed curve has the shape that will
        // be created.
        const CPoint2D control{2 * a.point.x - a.handle.x, 2 * a.point.y - a.handle.y};
        AppendQuad(path, from, control, a.point);
        // A dotted line joins the previous anchor, the control point and this anchor; a small
        // circle marks the control point and a small square the anchor.
        out.push_back(Figure(Kind::Polyline, {from.x, control.x, a.point.x}, {from.y, control.y, a.point.y},
                             kTangentPen, true));
        out.push_back(Figure(Kind::Ellipse, {control.x - 3, control.x + 3}, {control.y - 3, control.y + 3}, kTangentPen));
        out.push_back(Figure(Kind::Rect, {a.point.x - 3, a.point.x + 3}, {a.point.y - 3, a.point.y + 3}, kTangentPen));
    }
    // A straight line to the floating end shows where the next segment would go.
    path.xs.push_back(m_floating.x);
    path.ys.push_back(m_floating.y);
    out.push_back(std::move(path));
}

// ---- The branches ----

DrawToolBranch& GetDrawToolBranch() {
    // Built on first use and kept until the program ends; callers share this one object and the
    // gesture state inside it.
    static DrawToolBranch branch;
    return branch;
}

namespace {

// The one object behind the registered tool, GetFillTransformBranch and ClearFillTransformTarget,
// so clearing the target affects the very branch the stage uses.
FillTransformBranch& FillTransform() {
    static FillTransformBranch branch;
    return branch;
}

} // namespace

const FillTransformBranch& GetFillTransformBranch() {
    return FillTransform();
}

void ClearFillTransformTarget() {
    FillTransform().ClearTarget();
}

void InstallDrawingTools() {
    // The controller is handed plain pointers, so the branches are static to outlive this call.
    // Calling it again registers the same objects.
    static InkBottleBranch inkBottle;
    static PaintBucketBranch bucket;
    // Both zoom tools are the same class and differ only in the factor given here.
    static ZoomToolBranch zoomIn(2.0), zoomOut(0.5);
    static HandToolBranch hand;
    static EyedropperBranch eyedropper;
    static ReshapeToolBranch reshape;
    StageController::SetToolBranch(kToolFillTransform, &FillTransform());
    StageController::SetToolBranch(kToolReshape, &reshape);
    StageController::SetToolBranch(kToolDraw, &GetDrawToolBranch());
    StageController::SetToolBranch(kToolInkBottle, &inkBottle);
    StageController::SetToolBranch(kToolPaintBucket, &bucket);
    StageController::SetToolBranch(kToolZoomIn, &zoomIn);
    StageController::SetToolBranch(kToolZoomOut, &zoomOut);
    StageController::SetToolBranch(kToolHand, &hand);
    StageController::SetToolBranch(kToolEyedropper, &eyedropper);
}
