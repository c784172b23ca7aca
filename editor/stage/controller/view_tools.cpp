/*
 * Runs the stage tools that change or sample the view instead of editing elements: zooming, hand
 * scrolling and colour picking, plus the mouse wheel. The controller hands each branch its press,
 * moves and release, and the branch keeps its phase as a number in the controller's drag state, so
 * a phase must be tested before it is reset. Zooming and hand scrolling start from the current
 * view transform and end in a full repaint. The Eyedropper ends by clicking tool buttons, which
 * leaves the Paint Bucket chosen.
 */
#include "editor/stage/controller/view_tools.h"

#include "editor/stage/operations/active_views.h"
#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/operations/style_ops.h"
#include "editor/stage/operations/tools.h"
#include "model/current_movie.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kCursorHand = 361;
constexpr int kPaintBucketButton = 1097;
constexpr double kCanvas = 4000.0;

struct View {
    double originX = 0, originY = 0, scrollX = 0, scrollY = 0, zoom = 1;
    int32_t border = 0;
};

// A zoom of 0 becomes 1 even when no view could be read, because the Hand tool stores this zoom
// and divides by it.
bool CurrentView(View& v) {
    const bool ok = GetCurrentViewTransform(v.originX, v.originY, v.scrollX, v.scrollY, v.zoom, v.border);
    if (v.zoom == 0.0)
        v.zoom = 1.0;
    return ok;
}

} // namespace

void ZoomAtPoint(StageController& stage, int32_t x, int32_t y, double factor) {
    View v;
    if (!CurrentView(v))
        return;
    // The product is clamped, not the factor: at zoom 8 a factor of 2 asks for 16 and gets 10, and
    // at 0.15 a factor of 0.5 gets 0.1.
    stage.Surface().ZoomAt(x, y, std::clamp(v.zoom * factor, 0.1, 10.0));
    RedrawStageFull(true);
}

int ToolButtonOf(int32_t tool, int32_t subTool) {
    // Every tool other than Draw shares one button, whatever its sub-tool; a Draw sub-tool without
    // a case falls to 1090.
    if (tool != kToolDraw)
        return 1088;
    switch (subTool) {
    case kDrawRectangle:
    case kDrawRoundRectangle:
    case kDrawPolygon:
    case kDrawStar:
        return 1093;
    case kDrawPencil:
        return 1091;
    case kDrawPen:
        return 1094;
    case kDrawOval:
    case 9:
        return 1092;
    case kDrawText:
        return 1095;
    default:
        return 1090;
    }
}

// ---- Zoom ----

void ZoomToolBranch::BeginDrag(StageController& stage, const StagePointer& p) {
    stage.SetDragPoints(p.x, p.y, p.x, p.y);
    stage.SetDragState(kPressed);
    stage.SetDragging(true);
}

void ZoomToolBranch::TrackMouse(StageController& stage, const StagePointer& p) {
    // The mouse is captured on a move, not at the press; EndDrag releases it whether or not a move
    // came.
    stage.Capture();
    stage.SetDragPoints(stage.DragStartX(), stage.DragStartY(), p.x, p.y);
}

void ZoomToolBranch::EndDrag(StageController& stage, const StagePointer& p) {
    if (!stage.IsDragging())
        return;
    // The phase is read before the reset below, which would otherwise hide that a press was
    // pending. The drag is fully closed before the zoom repaints the stage.
    const bool zoom = stage.GetDragState() == kPressed;
    stage.SetDragging(false);
    stage.SetDragState(StageController::kIdle);
    stage.Release();
    if (zoom)
        ZoomAtPoint(stage, p.x, p.y, m_factor);
}

void ZoomToolBranch::CancelDrag(StageController& stage) {
    if (stage.GetDragState() != kPressed)
        stage.SetDragState(kCancelled);
    EndDrag(stage, {stage.DragPointX(), stage.DragPointY()});
}

// ---- Hand ----

void HandToolBranch::BeginDrag(StageController& stage, const StagePointer&) {
    if (stage.IsDragging())
        return;
    stage.SetDragging(true);
    stage.SetDragState(kPressed);
    stage.SetCursorId(kCursorHand);
}

void HandToolBranch::TrackMouse(StageController& stage, const StagePointer& p) {
    // The first move scrolls nothing. It records the pointer, scroll and zoom as a baseline, and
    // later moves are measured from that baseline, not from the move before, so rounding does not
    // build up over a long drag.
    if (stage.GetDragState() == kPressed) {
        View v;
        CurrentView(v);
        m_scrollX = v.scrollX, m_scrollY = v.scrollY, m_zoom = v.zoom;
        m_startX = p.x, m_startY = p.y;
        stage.SetDragState(kScrolling);
        stage.SetDragPoints(p.x, p.y, p.x, p.y);
        stage.Capture();
        return;
    }
    if (stage.GetDragState() != kScrolling)
        return;
    stage.SetCursorId(kCursorHand);
    if (IStageView* view = GetActiveViews().stage)
        view->SetDisplayStale();
    stage.SetDragPoints(m_startX, m_startY, p.x, p.y);
    View v;
    if (!CurrentView(v))
        return;
    const int32_t ruler = stage.Surface().RulerSize();
    // The scroll stays inside the canvas: from 0 to the canvas less the part the window shows.
    auto scroll = [&](double captured, int32_t moved, int32_t client, double current) {
        // With a client width of 840, rulers of 20 and zoom 2, the window shows (840 - 40) / 2 =
        // 400 units, so the limit is 3600. Moving the pointer 50 pixels right from a scroll of 100
        // gives 100 - 50 / 2 = 75. An axis keeps its scroll when the whole canvas fits or when the
        // scroll already lies outside the range.
        const double limit = kCanvas - (client - 2.0 * ruler) / m_zoom;
        if (limit <= 0 || current < 0 || current > limit)
            return current;
        return std::clamp(captured - moved / m_zoom, 0.0, limit);
    };
    const double sx = scroll(m_scrollX, p.x - m_startX, stage.Surface().ClientWidth(), v.scrollX);
    const double sy = scroll(m_scrollY, p.y - m_startY, stage.Surface().ClientHeight(), v.scrollY);
    SetStageView(v.originX, v.originY, sx, sy, v.zoom, v.border);
    RedrawStageFull(true);
}

void HandToolBranch::EndDrag(StageController& stage, const StagePointer&) {
    stage.CancelDrag();
    stage.SetCursorId(kCursorHand);
}

void HandToolBranch::CancelDrag(StageController& stage) {
    EndDrag(stage, {});
}

// ---- Eyedropper ----

void EyedropperBranch::EndDrag(StageController& stage, const StagePointer& p) {
    stage.SetDragPoints(p.x, p.y, p.x, p.y);
    EndEyedropper(stage, p.x, p.y);
}

bool EyedropperBranch::OnEscapeIdle(StageController& stage) {
    // The cancelled phase makes EndEyedropper skip the pixel, yet the tool change still runs, so
    // Escape also ends on the Paint Bucket.
    stage.SetDragState(kCancelled);
    EndEyedropper(stage, stage.DragPointX(), stage.DragPointY());
    return true;
}

void EyedropperBranch::EndEyedropper(StageController& stage, int32_t x, int32_t y) {
    uint32_t colour = 0;
    // A cancelled pick or a failed read leaves the pane's colour as it was.
    if (stage.GetDragState() != kCancelled && stage.Surface().ReadStagePixel(x, y, colour))
        SetShapePaneColor(colour);
    stage.SetDragState(StageController::kIdle);
    // The tool used before, then the Paint Bucket for painting with the colour picked.
    stage.Surface().ClickToolButton(ToolButtonOf(stage.PreviousTool(), stage.PreviousSubTool()));
    stage.Release();
    stage.Surface().ClickToolButton(kPaintBucketButton);
}

// ---- The wheel ----

void StageController::OnMouseWheel(int delta, int lines, const StagePointer& p) {
    ReadTool();
    IStageToolBranch* branch = BranchOf(m_tool);
    // During a drag the wheel is ignored unless the active branch asks for it, so the view does
    // not move under a gesture that does not expect it.
    if (m_dragging && !(branch && branch->TakesWheelWhileDragging()))
        return;
    if (delta == 0)
        return;
    if (p.shift) {
        ZoomAtPoint(*this, m_surface.ClientWidth() / 2, m_surface.ClientHeight() / 2, delta < 0 ? 2.0 : 0.5);
        return;
    }
    const int axis = p.ctrl ? 0 : 1;
    const int direction = delta > 0 ? -1 : 1;
    // A negative line count sends a single step with the last argument true. Otherwise the delta
    // is scaled in units of 120: delta 120 with 3 lines scrolls by -3, while delta 30 with 3 lines
    // gives 90 / 120 = 0 and does not scroll.
    if (lines < 0)
        m_surface.ScrollStage(axis, direction, true);
    else if (const int count = std::abs(delta) * lines / 120; count > 0)
        m_surface.ScrollStage(axis, direction * count, false);
    m_surface.OverlayChanged();
}
