#include "editor/stage/controller/paint_tools.h"

#include "editor/stage/operations/layer_ops.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/operations/selection_ops.h"
#include "editor/stage/operations/shape_factory.h"
#include "editor/stage/operations/style_ops.h"
#include "model/contour_set.h"
#include "model/current_movie.h"
#include "model/editor_state.h"
#include "model/instance.h"
#include "model/movie_model.h"
#include "model/shape_element.h"
#include "model/timeline.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kStrokeUndoStep = 235;
constexpr int kFillUndoStep = 198;
constexpr uint32_t kBucketPen = 0x3C32C8;   // RGB(200, 50, 60)
constexpr uint32_t kBucketBrush = 0x3C96FF; // RGB(255, 150, 60)

enum : int { kFillPart = 1, kOutlinePart = 2 };

// The shape the selection's head shows, with its display item.
CShapeElement* HeadShape(const CContourSet*& set) {
    std::vector<CSelectionItem>* entries = GetCurrentSelection();
    if (!entries || entries->empty())
        return nullptr;
    const CSelectionItem& head = entries->front();
    set = FindDisplayItem(head.m_layerId, head.m_frameNumber, head.m_instanceId);
    CTimeline* timeline = GetCurrentTimeline();
    CLayer* layer = timeline ? timeline->FindLayer(head.m_layerId) : nullptr;
    CInstance* instance = layer ? layer->GetFirstElement() : nullptr;
    if (!set || !instance || instance->m_refs.empty() || instance->m_refs.front().m_kindIndex != ElementKind::Shape)
        return nullptr;
    return FindMovieShape(instance->m_refs.front().m_elementId);
}

} // namespace

// ---- Ink Bottle ----

void InkBottleBranch::BeginDrag(StageController&, const StagePointer& p) {
    ClearTimelineSelection();
    int part = 0, orientation = 0;
    if (!HitTestAndSelect(p.x, p.y, part, orientation, false) || part != kOutlinePart)
        return;
    ApplyCurrentStroke();
    // The stroke change is one undo step, so that the next undo does not take it with the step before.
    AddUndoStep(kStrokeUndoStep);
}

// ---- Paint Bucket ----

void PaintBucketBranch::BeginDrag(StageController& stage, const StagePointer& p) {
    ClearTimelineSelection();
    int part = 0, orientation = 0;
    if (!HitTestAndSelect(p.x, p.y, part, orientation, false) || part != kFillPart)
        return;
    stage.SetDragPoints(p.x, p.y, p.x, p.y);
    stage.SetDragState(kPressed);
    stage.SetDragging(true);
}

void PaintBucketBranch::TrackMouse(StageController& stage, const StagePointer& p) {
    if (stage.GetDragState() == kPressed) {
        stage.SetDragState(kDragging);
        stage.Capture();
    }
    if (stage.GetDragState() != kDragging)
        return;
    stage.SetDragPoints(stage.DragStartX(), stage.DragStartY(), p.x, p.y);
    stage.Surface().OverlayChanged();
}

void PaintBucketBranch::EndDrag(StageController& stage, const StagePointer& p) {
    const int state = stage.GetDragState();
    if (!stage.IsDragging() || (state != kPressed && state != kDragging))
        return;
    stage.SetDragPoints(stage.DragStartX(), stage.DragStartY(), p.x, p.y);
    EndBucketDrag(stage);
    ApplyBucketFill(stage, true);
}

void PaintBucketBranch::CancelDrag(StageController& stage) {
    if (stage.GetDragState() == kDragging) {
        stage.SetDragState(kCancelled);
        EndBucketDrag(stage);
        return;
    }
    // Not moved yet: the fill still goes on, and is one undo step like a release.
    EndBucketDrag(stage);
    ApplyBucketFill(stage, true);
}

void PaintBucketBranch::EndBucketDrag(StageController& stage) {
    stage.SetDragging(false);
    stage.SetDragState(StageController::kIdle);
    stage.Release();
    stage.Surface().OverlayChanged();
}

void PaintBucketBranch::ApplyBucketFill(StageController& stage, bool undo) {
    const CContourSet* set = nullptr;
    CShapeElement* shape = HeadShape(set);
    if (shape) {
        const CFillStyle* before = GetMovieFillStyle(shape->m_fillStyleId);
        const bool wasLinear = before && before->m_type == FillType::LinearGradient;
        ApplyCurrentFill();
        const CFillStyle* style = GetMovieFillStyle(shape->m_fillStyleId);
        double x0 = stage.DragStartX(), y0 = stage.DragStartY();
        double x1 = stage.DragPointX(), y1 = stage.DragPointY();
        const bool moved = x0 != x1 || y0 != y1;
        const bool movedMore = std::fabs(x1 - x0) > 1 || std::fabs(y1 - y0) > 1;
        set->StageToModel(x0, y0);
        set->StageToModel(x1, y1);
        FillGeometry& g = shape->m_fill;
        if (style && style->m_type == FillType::LinearGradient) {
            if (moved) {
                const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
                g.m_fillCentre = CPoint2D(cx, cy);
                g.m_fillXHandle = CPoint2D(x1, y1);
                g.m_fillYHandle = CPoint2D(cx - (y1 - cy), cy + (x1 - cx));
                const double dx = x1 - cx, dy = y1 - cy;
                g.m_fillRotation = static_cast<int32_t>(std::atan2(dy, dx) * 10000);
            } else if (!wasLinear) {
                const double half = (shape->m_right - shape->m_left) / 2;
                g.m_fillCentre = CPoint2D(0, 0);
                g.m_fillXHandle = CPoint2D(half, 0);
                g.m_fillYHandle = CPoint2D(0, half);
                g.m_fillRotation = 0;
            }
        } else if (style && style->m_type == FillType::RadialGradient) {
            g.m_fillCentre = CPoint2D(x0, y0);
            double r = 0.0, rx = 0.0, ry = 0.0;
            if (movedMore) {
                r = std::hypot(x1 - x0, y1 - y0);
                rx = ry = r;
            } else {
                rx = (shape->m_right - shape->m_left) / 2;
                ry = (shape->m_bottom - shape->m_top) / 2;
            }
            g.m_fillXHandle = CPoint2D(x0 + rx, y0);
            g.m_fillYHandle = CPoint2D(x0, y0 + ry);
            BuildEllipseOutline(0, 0, rx, ry, g.m_radialX, g.m_radialY);
        } else if (style && style->m_type == FillType::Bitmap) {
            shape->UpdateBitmapFillOrigin();
        }
        InvalidateShapeUsers(shape->m_id);
        InvalidateCurrentContours();
        ClearTimelineSelection();
    }
    MarkCurrentFrameChanged();
    if (undo)
        AddUndoStep(kFillUndoStep);
    RedrawStageFull(true);
}

void PaintBucketBranch::AppendOverlay(const StageController& stage, std::vector<OverlayShape>& out) const {
    if (stage.GetDragState() != kDragging)
        return;
    const double x0 = stage.DragStartX(), y0 = stage.DragStartY();
    const double x1 = stage.DragPointX(), y1 = stage.DragPointY();
    OverlayShape line;
    line.kind = OverlayShape::Kind::Polyline;
    line.xs = {x0, x1};
    line.ys = {y0, y1};
    line.pen = kBucketPen;
    out.push_back(line);
    OverlayShape dot;
    dot.kind = OverlayShape::Kind::Ellipse;
    dot.xs = {x0 - 3, x0 + 3};
    dot.ys = {y0 - 3, y0 + 3};
    dot.pen = kBucketPen;
    dot.filled = true;
    dot.brush = kBucketBrush;
    out.push_back(dot);
    OverlayShape mark;
    mark.kind = OverlayShape::Kind::Rect;
    mark.xs = {x1 - 3, x1 + 3};
    mark.ys = {y1 - 3, y1 + 3};
    mark.pen = kBucketPen;
    out.push_back(mark);
}
