/*
 * Applies the current stroke or fill to a clicked shape, and lets a gradient or bitmap fill be
 * moved, turned and scaled by handles on the stage. The Ink Bottle does its whole job at the
 * press. The other two tools go from pressed to dragging on the first mouse move, draw their
 * feedback through AppendOverlay, and change the model at release. The Paint Bucket finds its
 * shape again through the selection, while Fill Transform keeps ids and a region index from its
 * pick. Gestures are tracked in stage coordinates and pass through the display item's StageToModel
 * before they are stored in a shape.
 */
#include "editor/stage/controller/paint_tools.h"

#include "editor/stage/operations/layer_ops.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/operations/selection_geometry.h"
#include "editor/stage/operations/selection_ops.h"
#include "editor/stage/operations/shape_factory.h"
#include "editor/stage/operations/style_ops.h"
#include "model/contour_set.h"
#include "model/current_movie.h"
#include "model/editor_state.h"
#include "model/fill_style.h"
#include "model/geometry.h"
#include "model/instance.h"
#include "model/movie_model.h"
#include "model/shape_element.h"
#include "model/timeline.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Ink Bottle step, kept apart from the fill step below.
constexpr int kStrokeUndoStep = 235;
// Shared by the Paint Bucket and the Fill Transform tool.
constexpr int kFillUndoStep = 198;
// Colours keep red in the low byte: 0x3C32C8 is C8 = 200 red, 32 = 50 green and 3C = 60 blue.
constexpr uint32_t kBucketPen = 0x3C32C8;   // RGB(200, 50, 60)
constexpr uint32_t kBucketBrush = 0x3C96FF; // RGB(255, 150, 60)

// Values that HitTestAndSelect puts in its part argument. The callers start part at 0, which
// matches neither.
enum : int { kFillPart = 1, kOutlinePart = 2 };

// The shape the selection's head shows, with its display item.
CShapeElement* HeadShape(const CContourSet*& set) {
    // Callers must test the returned shape, not set: set can already be filled when a later check
    // returns null. A non-null shape does guarantee a non-null set, and ApplyBucketFill relies on
    // that when it converts its points.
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
    // This comes before the hit test, so the timeline selection is dropped even when the press
    // hits nothing.
    ClearTimelineSelection();
    int part = 0, orientation = 0;
    // A press on a fill is ignored here, just as the Paint Bucket ignores one on an outline.
    if (!HitTestAndSelect(p.x, p.y, part, orientation, false) || part != kOutlinePart)
        return;
    // The stroke goes on at once and no drag state is set, so this tool has nothing to do on move
    // or release.
    ApplyCurrentStroke();
    // The stroke change is one undo step, so that the next undo does not take it with the step before.
    AddUndoStep(kStrokeUndoStep);
}

// ---- Paint Bucket ----

void PaintBucketBranch::BeginDrag(StageController& stage, const StagePointer& p) {
    ClearTimelineSelection();
    int part = 0, orientation = 0;
    // Nothing about the hit shape is remembered in the branch. ApplyBucketFill takes the head of
    // the selection at release, so the selection has to stay in place during the drag.
    if (!HitTestAndSelect(p.x, p.y, part, orientation, false) || part != kFillPart)
        return;
    // Start and end are set to the same point, so a release without movement reads as a click
    // rather than as a drag from an older position.
    stage.SetDragPoints(p.x, p.y, p.x, p.y);
    stage.SetDragState(kPressed);
    stage.SetDragging(true);
}

void PaintBucketBranch::TrackMouse(StageController& stage, const StagePointer& p) {
    // The first move turns the press into a drag and takes the mouse capture; EndBucketDrag
    // releases it.
    if (stage.GetDragState() == kPressed) {
        stage.SetDragState(kDragging);
        stage.Capture();
    }
    if (stage.GetDragState() != kDragging)
        return;
    stage.SetDragPoints(stage.DragStartX(), stage.DragStartY(), p.x, p.y);
    stage.Surface().OverlayChanged();
}

// The release point is stored before the fill is applied, because ApplyBucketFill reads the
// gesture from the stage's drag points and takes no coordinates of its own.
void PaintBucketBranch::EndDrag(StageController& stage, const StagePointer& p) {
    const int state = stage.GetDragState();
    if (!stage.IsDragging() || (state != kPressed && state != kDragging))
        return;
    stage.SetDragPoints(stage.DragStartX(), stage.DragStartY(), p.x, p.y);
    EndBucketDrag(stage);
    ApplyBucketFill(stage, true);
}

void PaintBucketBranch::CancelDrag(StageController& stage) {
    // A cancelled drag ends without touching the fill.
    if (stage.GetDragState() == kDragging) {
        stage.SetDragState(kCancelled);
        EndBucketDrag(stage);
        return;
    }
    // Not moved yet: the fill still goes on, and is one undo step like a release.
    EndBucketDrag(stage);
    ApplyBucketFill(stage, true);
}

// Shared ending for release and cancel. Going back to idle before the overlay notice makes
// AppendOverlay draw nothing, which takes the drag line off the stage.
void PaintBucketBranch::EndBucketDrag(StageController& stage) {
    stage.SetDragging(false);
    stage.SetDragState(StageController::kIdle);
    stage.Release();
    stage.Surface().OverlayChanged();
}

// Gives the head shape the current fill, then lays out the gradient from the drag. The style is
// looked up again after ApplyCurrentFill because the shape may by then have another style id.
// Styles other than gradients and bitmaps leave the fill geometry as it was.
void PaintBucketBranch::ApplyBucketFill(StageController& stage, bool undo) {
    const CContourSet* set = nullptr;
    CShapeElement* shape = HeadShape(set);
    if (shape) {
        const CFillStyle* before = GetMovieFillStyle(shape->m_fillStyleId);
        // Noted before the new fill goes on: a plain click that puts a linear gradient over a
        // linear gradient keeps the existing direction and length.
        const bool wasLinear = before && before->m_type == FillType::LinearGradient;
        ApplyCurrentFill();
        const CFillStyle* style = GetMovieFillStyle(shape->m_fillStyleId);
        double x0 = stage.DragStartX(), y0 = stage.DragStartY();
        double x1 = stage.DragPointX(), y1 = stage.DragPointY();
        // Both tests use stage coordinates, so they must run before StageToModel overwrites the
        // four values. Any movement counts for a linear gradient; a radial one needs more than 1
        // unit on either axis, otherwise it would shrink to almost nothing.
        const bool moved = x0 != x1 || y0 != y1;
        const bool movedMore = std::fabs(x1 - x0) > 1 || std::fabs(y1 - y0) > 1;
        set->StageToModel(x0, y0);
        set->StageToModel(x1, y1);
        FillGeometry& g = shape->m_fill;
        if (style && style->m_type == FillType::LinearGradient) {
            if (moved) {
                // The centre is halfway along the drag, the X handle is at the release point and
                // the Y handle is the X handle turned a quarter about the centre. In model units a
                // drag from (0,0) to (0,100) gives centre (0,50), X handle (0,100), Y handle
                // (-50,50) and rotation 15707, which is radians times 10000, truncated.
                const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
                g.m_fillCentre = CPoint2D(cx, cy);
                g.m_fillXHandle = CPoint2D(x1, y1);
                g.m_fillYHandle = CPoint2D(cx - (y1 - cy), cy + (x1 - cx));
                const double dx = x1 - cx, dy = y1 - cy;
                g.m_fillRotation = static_cast<int32_t>(std::atan2(dy, dx) * 10000);
            } else if (!wasLinear) {
                // A click with no earlier linear gradient spreads the fill over the shape's width
                // about the model origin: a width of 200 gives handles at (100,0) and (0,100).
                const double half = (shape->m_right - shape->m_left) / 2;
                g.m_fillCentre = CPoint2D(0, 0);
                g.m_fillXHandle = CPoint2D(half, 0);
                g.m_fillYHandle = CPoint2D(0, half);
                g.m_fillRotation = 0;
            }
        } else if (style && style->m_type == FillType::RadialGradient) {
            // The press point is the centre and the drag length the radius. In model units,
            // (20,10) to (50,50) gives radius 50 and handles at (70,10) and (20,60). A click uses
            // half the shape's width and height instead, which makes an ellipse.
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
            // The outline is built about (0,0), unlike the two handles, which include the centre's
            // position.
            BuildEllipseOutline(0, 0, rx, ry, g.m_radial);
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
    // A press that has not moved shows nothing. During a drag there is a line from press to
    // pointer, with a filled dot at the press and a square at the pointer, each 6 units across.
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

// ---- Fill Transform ----

namespace {

constexpr uint32_t kFillHandlePen = 0xFF8000;  // RGB(0, 128, 255)
constexpr uint32_t kFillPreviewPen = 0x3C00FF; // RGB(255, 0, 60)
// Reach in stage units on each axis, so the sensitive area is a square, not a circle.
constexpr int kHandleReach = 4;

// half is half the mark's side or diameter: (10,20) with half 4 spans x 6 to 14 and y 16 to 24.
OverlayShape MarkAt(CPoint2D p, bool circle, double half, uint32_t pen) {
    OverlayShape s;
    s.kind = circle ? OverlayShape::Kind::Ellipse : OverlayShape::Kind::Rect;
    s.xs = {p.x - half, p.x + half};
    s.ys = {p.y - half, p.y + half};
    s.pen = pen;
    return s;
}

// Point reflection through the centre: (10,20) about (50,50) gives (90,80).
CPoint2D Mirror(CPoint2D p, CPoint2D centre) {
    return {2 * centre.x - p.x, 2 * centre.y - p.y};
}

} // namespace

// Turns the vector from a gradient's centre to its start into two integers. Scale is the length
// relative to half the reference width, times 10000: with width 100, dx 50 and dy 0 give 10000.
// Along an axis, angle is a direction marker: 1 or -1 for vertical, 3 or -3 for horizontal.
// Otherwise it is the arctangent of the slope times 10000, so (3,4) gives scale 1000 and angle
// 9272.
void EncodeLinearFill(double dx, double dy, double referenceWidth, int32_t& scale, int32_t& angle) {
    // A width of zero counts as 1, which keeps the divisions below defined.
    const double width = referenceWidth != 0.0 ? std::fabs(referenceWidth) : 1.0;
    // Components within half a unit count as zero, so the last branch does not divide by a dx near
    // zero.
    const bool noX = std::fabs(dx) <= 0.5, noY = std::fabs(dy) <= 0.5;
    if (noX && noY) {
        scale = angle = 0;
    } else if (noX) {
        scale = static_cast<int32_t>(std::fabs(dy) / width * 20000);
        angle = dy < 0 ? -1 : 1;
    } else if (noY) {
        scale = static_cast<int32_t>(std::fabs(dx) / width * 20000);
        angle = dx < 0 ? -3 : 3;
    } else {
        scale = static_cast<int32_t>(std::hypot(dx, dy) / width * 20000);
        angle = static_cast<int32_t>(std::atan(dy / dx) * 10000);
    }
}

// Finds the first gradient or bitmap fill under the point and copies its stage geometry into
// m_points, in an order the other methods rely on. Linear: start, centre, end. Radial: centre, X
// and Y handles, their mirrored partners, then 16 outline points. Bitmap: centre, four corners,
// four side midpoints. The target is dropped first, so a miss leaves none.
bool FillTransformBranch::PickFillForTransform(int32_t x, int32_t y) {
    m_hasTarget = false;
    int part = 0, orientation = 0;
    CSelectionItem* head = HitTestAndSelect(x, y, part, orientation, false);
    const CContourSet* set = head ? FindDisplayItem(head->m_layerId, head->m_frameNumber, head->m_instanceId) : nullptr;
    // A locked item gives no target, nor does a hit on an outline.
    if (set && part == kFillPart && !set->m_locked) {
        const int px = static_cast<int>(std::floor(double(x))), py = static_cast<int>(std::floor(double(y)));
        for (const auto& contour : set->Contours()) {
            const int32_t kind = contour->m_fillStyle.m_type;
            // Solid fills have no geometry to drag, and a contour without edges cannot be traced
            // back to its shape.
            if (!contour->HasRegion() || !contour->FilledRegion().Contains(px, py) || contour->m_edges.empty() ||
                (kind != FillType::LinearGradient && kind != FillType::RadialGradient && kind != FillType::Bitmap))
                continue;
            const CEdge& edge = contour->m_edges.front();
            if (!edge.m_sourceShape || !edge.m_sourceRegion)
                continue;
            const CShapeElement& shape = *edge.m_sourceShape;
            // The region is kept as an index found by address, not as a pointer.
            // ApplyFillTransform checks the index against the region count before using it.
            for (size_t r = 0; r < shape.m_regions.size(); ++r)
                if (&shape.m_regions[r] == edge.m_sourceRegion)
                    m_region = r;
            m_shapeId = shape.m_id;
            m_layerId = set->m_layerId, m_frame = set->m_frameNumber, m_instanceId = set->m_instanceId;
            m_kind = kind;
            const ContourPoints& c = contour->m_stage;
            const CPoint2D centre{c.fillCentre.x, c.fillCentre.y};
            m_points.clear();
            if (kind == FillType::LinearGradient) {
                const CPoint2D start{c.fillXHandle.x, c.fillXHandle.y};
                // The end point is derived by mirroring, so the centre stays midway between the
                // ends.
                m_points = {start, centre, Mirror(start, centre)};
            } else if (kind == FillType::RadialGradient) {
                const CPoint2D xh{c.fillXHandle.x, c.fillXHandle.y}, yh{c.fillYHandle.x, c.fillYHandle.y};
                m_points = {centre, xh, yh, Mirror(xh, centre), Mirror(yh, centre)};
                for (size_t k = 0; k < 16; ++k)
                    m_points.emplace_back(c.radialX[k], c.radialY[k]);
            } else {
                m_points.push_back(centre);
                for (size_t k = 0; k < 4; ++k)
                    m_points.emplace_back(c.cornerX[k], c.cornerY[k]);
                // Midpoint k lies between corners k and k + 1, wrapping round: index 5 is between
                // points 1 and 2, index 8 between points 4 and 1.
                for (size_t k = 0; k < 4; ++k)
                    m_points.emplace_back((c.cornerX[k] + c.cornerX[(k + 1) % 4]) / 2,
                                          (c.cornerY[k] + c.cornerY[(k + 1) % 4]) / 2);
            }
            m_hasTarget = true;
            break;
        }
    }
    // The ids stored above identify the target from here on, so clearing the selection does not
    // lose it.
    ClearTimelineSelection();
    RedrawStageFull(false);
    return m_hasTarget;
}

int FillTransformBranch::HitTestFillHandles(int32_t x, int32_t y) const {
    // Points past these counts are outline points or box handles. Where handles overlap the lowest
    // index wins, so a tiny radial fill is moved by its centre.
    const size_t handles = m_kind == FillType::LinearGradient ? 3 : m_kind == FillType::RadialGradient ? 5 : 1;
    for (size_t k = 0; k < handles && k < m_points.size(); ++k)
        if (std::fabs(m_points[k].x - x) <= kHandleReach && std::fabs(m_points[k].y - y) <= kHandleReach)
            return static_cast<int>(k);
    return -1;
}

// Returns 0 for no hit, whereas HitTestFillHandles returns -1; BeginDrag depends on both. The box
// arrays leave out the centre, so entry k is m_points[k + 1].
int FillTransformBranch::HitTestBitmapFillBox(int32_t x, int32_t y) const {
    if (m_kind != FillType::Bitmap || m_points.size() < 9)
        return 0;
    double xs[8], ys[8];
    for (size_t k = 0; k < 8; ++k)
        xs[k] = m_points[k + 1].x, ys[k] = m_points[k + 1].y;
    BoxHandleHit hit;
    HitTestBoxHandles(xs, ys, x, y, hit);
    return hit.handle;
}

void FillTransformBranch::BeginDrag(StageController& stage, const StagePointer& p) {
    // With no target yet, the press just picks one, and a further press is needed to drag.
    if (!m_hasTarget) {
        ClearTimelineSelection();
        PickFillForTransform(p.x, p.y);
        stage.Surface().OverlayChanged();
        return;
    }
    m_handle = HitTestFillHandles(p.x, p.y);
    // A miss may pick another fill and grab its handle in the same press. Bitmaps skip this,
    // because the press may still be on a box handle, and picking would replace the points tested
    // next.
    if (m_handle < 0 && m_kind != FillType::Bitmap && PickFillForTransform(p.x, p.y))
        m_handle = HitTestFillHandles(p.x, p.y);
    m_boxHandle = m_handle < 0 ? HitTestBitmapFillBox(p.x, p.y) : 0;
    stage.Surface().OverlayChanged();
    if (m_handle < 0 && m_boxHandle == 0)
        return;
    // Each move is computed from this snapshot, and CancelDrag restores it.
    m_pressed = m_points;
    m_angle = 0.0, m_scale = 1.0;
    stage.SetDragState(m_boxHandle ? kPressedOnBox : kPressedOnHandle);
    stage.SetDragging(true);
}

void FillTransformBranch::TrackMouse(StageController& stage, const StagePointer& p) {
    const CPoint2D point{double(p.x), double(p.y)};
    if (stage.GetDragState() == kPressedOnHandle || stage.GetDragState() == kPressedOnBox) {
        stage.SetDragState(stage.GetDragState() == kPressedOnBox ? kBoxDragging : kDragging);
        // Offsets count from the first move, not from the press.
        m_start = m_current = point;
        stage.SetDragPoints(p.x, p.y, p.x, p.y);
        stage.Capture();
    }
    if (stage.GetDragState() != kDragging && stage.GetDragState() != kBoxDragging)
        return;
    TrackFillTransform(point);
    stage.Surface().OverlayChanged();
}

// Starts again from the pressed points on each move, so rounding does not build up and going back
// to the start restores the shape. Nothing is written to the model here.
void FillTransformBranch::TrackFillTransform(CPoint2D p) {
    m_current = p;
    const double dx = p.x - m_start.x, dy = p.y - m_start.y;
    m_points = m_pressed;
    if (m_boxHandle != 0 && m_points.size() >= 9) {
        // The box as a selection box takes a handle drag; its midpoints and centre follow its corners.
        double xs[8], ys[8], moveX[8], moveY[8];
        for (size_t k = 0; k < 8; ++k)
            xs[k] = m_pressed[k + 1].x, ys[k] = m_pressed[k + 1].y;
        DragBoxHandle(xs, ys, m_boxHandle, dx, dy, m_pressed[0].x, m_pressed[0].y, p.x, p.y, moveX, moveY);
        CPoint2D centre;
        for (size_t k = 0; k < 4; ++k) {
            m_points[k + 1] = {xs[k] + moveX[k], ys[k] + moveY[k]};
            centre = {centre.x + m_points[k + 1].x / 4, centre.y + m_points[k + 1].y / 4};
        }
        for (size_t k = 0; k < 4; ++k)
            m_points[k + 5] = {(m_points[k + 1].x + m_points[(k + 1) % 4 + 1].x) / 2,
                               (m_points[k + 1].y + m_points[(k + 1) % 4 + 1].y) / 2};
        m_points[0] = centre;
        return;
    }
    if (m_kind == FillType::LinearGradient) {
        if (m_handle == 1) {
            for (CPoint2D& q : m_points)
                q = {q.x + dx, q.y + dy};
        } else {
            // The centre stays put and the opposite end mirrors the pointer: with centre (50,50),
            // an end dragged to (80,40) puts the other at (20,60).
            const CPoint2D centre = m_points[1];
            m_points[size_t(m_handle)] = p;
            m_points[m_handle == 0 ? 2 : 0] = Mirror(p, centre);
        }
    } else if (m_kind == FillType::RadialGradient && m_handle > 0) {
        // The handle's base direction: 1 and 3 horizontal, 2 and 4 vertical, each pointing away.
        const CPoint2D centre = m_points[0], base = m_pressed[size_t(m_handle)];
        const double baseAngle = std::atan2(base.y - centre.y, base.x - centre.x);
        const double baseLength = std::hypot(base.x - centre.x, base.y - centre.y);
        const double angle = std::atan2(p.y - centre.y, p.x - centre.x) - baseAngle;
        // A handle lying on the centre has no length to compare with, so the scale stays at 1.
        const double scale = baseLength > 0 ? std::hypot(p.x - centre.x, p.y - centre.y) / baseLength : 1.0;
        m_angle = angle, m_scale = scale;
        // Rotation and scale in one step. A handle 10 to the right of the centre, dragged to 20
        // below it, gives c = 0 and s = 2, so the point at offset (0,10) goes to (-20,0).
        const double c = std::cos(angle) * scale, s = std::sin(angle) * scale;
        for (size_t k = 1; k < m_points.size(); ++k) {
            const double ox = m_pressed[k].x - centre.x, oy = m_pressed[k].y - centre.y;
            m_points[k] = {centre.x + c * ox - s * oy, centre.y + s * ox + c * oy};
        }
    } else {
        for (CPoint2D& q : m_points)
            q = {q.x + dx, q.y + dy};
    }
}

void FillTransformBranch::EndDrag(StageController& stage, const StagePointer&) {
    const int state = stage.GetDragState();
    if (!stage.IsDragging() ||
        (state != kPressedOnHandle && state != kDragging && state != kPressedOnBox && state != kBoxDragging))
        return;
    stage.SetDragging(false);
    stage.SetDragState(StageController::kIdle);
    stage.Release();
    // A press without movement has no new geometry to write. m_boxHandle is cleared after this
    // call because ApplyFillTransform uses it to tell a box drag from a centre drag.
    if (state == kDragging || state == kBoxDragging)
        ApplyFillTransform();
    m_boxHandle = 0;
    MarkCurrentFrameChanged();
    AddUndoStep(kFillUndoStep);
    RedrawStageFull(true);
    stage.Surface().OverlayChanged();
}

void FillTransformBranch::CancelDrag(StageController& stage) {
    stage.SetDragState(kCancelled);
    // The model was not touched during the drag, so putting the points back is all the undoing
    // needed.
    m_points = m_pressed;
    m_boxHandle = 0;
    stage.SetDragging(false);
    stage.SetDragState(StageController::kIdle);
    stage.Release();
    stage.Surface().OverlayChanged();
}

// Writes the dragged points into the model. The item and shape are looked up again by id, and
// nothing is written if either is gone or the region index no longer fits.
void FillTransformBranch::ApplyFillTransform() {
    const CContourSet* set = FindDisplayItem(m_layerId, m_frame, m_instanceId);
    CShapeElement* shape = FindMovieShape(m_shapeId);
    if (!set || !shape || m_region >= shape->m_regions.size())
        return;
    CFillRegion& region = shape->m_regions[m_region];
    // A region with its own frame is changed alone; otherwise the shape's shared geometry changes.
    FillGeometry& g = region.m_ownFillFrame ? region.m_fill.Edit() : shape->m_fill;
    auto local = [&](CPoint2D p) {
        set->StageToModel(p.x, p.y);
        return p;
    };
    if (m_kind == FillType::LinearGradient) {
        const CPoint2D start = local(m_points[0]), centre = local(m_points[1]);
        g.m_fillXHandle = start;
        g.m_fillCentre = centre;
        // Moving the centre carries the start along, so length and direction keep their stored
        // values. Dragging the far end needs no case of its own, since the start was mirrored with
        // it.
        if (m_handle != 1) {
            int32_t scale = 0, angle = 0;
            EncodeLinearFill(start.x - centre.x, start.y - centre.y, shape->m_right - shape->m_left, scale, angle);
            g.m_fillScale = scale;
            g.m_fillRotation = angle;
        }
    } else if (m_kind == FillType::RadialGradient) {
        if (m_handle == 0) {
            const CPoint2D centre = local(m_points[0]);
            // The shift must be taken before the stored centre is overwritten; the two handles
            // then move by the same amount.
            const double dx = centre.x - g.m_fillCentre.x, dy = centre.y - g.m_fillCentre.y;
            g.m_fillCentre = centre;
            g.m_fillXHandle = CPoint2D(g.m_fillXHandle.x + dx, g.m_fillXHandle.y + dy);
            g.m_fillYHandle = CPoint2D(g.m_fillYHandle.x + dx, g.m_fillYHandle.y + dy);
        } else {
            // Turned and scaled on top of what the fill had.
            g.m_fillScale = static_cast<int32_t>(g.m_fillScale / 10000.0 * m_scale * 10000);
            // The turn is added in radians times 10000: a quarter turn on a rotation of 0 stores
            // 15707.
            g.m_fillRotation = static_cast<int32_t>(g.m_fillRotation + m_angle * 10000);
            g.m_fillXHandle = local(m_points[1]);
            g.m_fillYHandle = local(m_points[2]);
        }
    } else if (m_boxHandle != 0) {
        ApplyBitmapFillBox(*shape, region, *set);
    } else {
        // The corners are stored relative to the centre, so moving the bitmap changes the centre
        // alone.
        g.m_fillCentre = local(m_points[0]);
    }
    InvalidateShapeUsers(shape->m_id);
    InvalidateCurrentContours();
}

// The box's corners, in model units about their centre, become the bitmap's frame: a region with a frame
// of its own keeps them as its corners (under the shape's scale and skew, which it shares); the shape's frame
// takes the scale and skew that carry its reference box (the shape's box, a tiled image's own size) onto
// them. A mirrored bitmap gets a negative scale.
void FillTransformBranch::ApplyBitmapFillBox(CShapeElement& shape, CFillRegion& region, const CContourSet& set) {
    CPoint2D corners[4], centre;
    for (size_t k = 0; k < 4; ++k) {
        double x = m_points[k + 1].x, y = m_points[k + 1].y;
        set.StageToModel(x, y);
        corners[k] = {x, y};
        centre = {centre.x + x / 4, centre.y + y / 4};
    }
    FillGeometry& g = region.m_ownFillFrame ? region.m_fill.Edit() : shape.m_fill;
    g.m_fillCentre = centre;
    for (size_t k = 0; k < 4; ++k) {
        // These are plain offsets from the centre; a region with its own frame converts them
        // further below.
        g.m_cornerX[k] = corners[k].x - centre.x;
        g.m_cornerY[k] = corners[k].y - centre.y;
    }
    const BitmapFrame frame = *shape.m_bitmap;
    if (region.m_ownFillFrame) {
        // The shape's frame maps (x, y) to (m0 sx x - m1 sy y, m2 sx x + m3 sy y): its inverse gives corners
        // that come out where the box was left.
        const double a = frame.m_matrix[0] * frame.m_scaleX, b = -frame.m_matrix[1] * frame.m_scaleY;
        const double c = frame.m_matrix[2] * frame.m_scaleX, d = frame.m_matrix[3] * frame.m_scaleY;
        // Without the matrix flag the skew entries are ignored and the frame is two scales, so its
        // determinant is their product.
        const double det = shape.m_bitmapMatrixFlag ? a * d - b * c : frame.m_scaleX * frame.m_scaleY;
        // A frame of zero area has no inverse; the corners then stay as plain offsets.
        if (std::fabs(det) < 1e-12)
            return;
        for (size_t k = 0; k < 4; ++k) {
            const double x = g.m_cornerX[k], y = g.m_cornerY[k];
            if (shape.m_bitmapMatrixFlag) {
                g.m_cornerX[k] = (d * x - b * y) / det;
                g.m_cornerY[k] = (-c * x + a * y) / det;
            } else {
                g.m_cornerX[k] = x / frame.m_scaleX;
                g.m_cornerY[k] = y / frame.m_scaleY;
            }
        }
        return;
    }
    double w = std::fabs(shape.m_right - shape.m_left), h = std::fabs(shape.m_bottom - shape.m_top);
    const CFillStyle* style = GetMovieFillStyle(shape.m_fillStyleId);
    int imageWidth = 0, imageHeight = 0;
    if (style && style->m_bitmapRef < 0 && GetMovieImageSize(style->m_bitmapRef, imageWidth, imageHeight))
        w = imageWidth, h = imageHeight;
    // The top side carries the box's width, the left side its height.
    const double ux = corners[1].x - corners[0].x, uy = corners[1].y - corners[0].y;
    const double vx = corners[3].x - corners[0].x, vy = corners[3].y - corners[0].y;
    // The scales and skews below divide by these four values. If one is too small, the shape keeps
    // its former scale and skew.
    if (w <= 0 || h <= 0 || std::fabs(ux) < 1e-9 || std::fabs(vy) < 1e-9)
        return;
    BitmapFrame made;
    // With matrix entries 0 and 3 at 1, the reference width maps to (ux, uy) and the height to
    // (vx, vy). For a 100 by 50 reference, a top side of (200,20) and a left side of (-10,50) give
    // scales 2 and 1, entry 2 = 0.1 and entry 1 = 0.2.
    made.m_scaleX = ux / w;
    made.m_scaleY = vy / h;
    made.m_matrix[2] = uy / ux;
    made.m_matrix[1] = -vx / vy;
    shape.m_bitmapMatrixFlag = made.m_matrix[1] != 0.0 || made.m_matrix[2] != 0.0 ? 1 : 0;
    shape.m_bitmap.KeepUnlessDefaults(made);
}

void FillTransformBranch::AppendOverlay(const StageController& stage, std::vector<OverlayShape>& out) const {
    if (!m_hasTarget || m_points.empty())
        return;
    // A drag changes the colour and makes the marks smaller, 6 units across instead of 8.
    const bool dragging = stage.GetDragState() == kDragging || stage.GetDragState() == kBoxDragging;
    const uint32_t pen = dragging ? kFillPreviewPen : kFillHandlePen;
    const double half = dragging ? 3 : 4;
    OverlayShape line;
    line.pen = pen;
    if (m_kind == FillType::LinearGradient) {
        line.kind = OverlayShape::Kind::Polyline;
        line.xs = {m_points[0].x, m_points[2].x};
        line.ys = {m_points[0].y, m_points[2].y};
        out.push_back(line);
        out.push_back(MarkAt(m_points[1], true, half, pen));
        out.push_back(MarkAt(m_points[0], false, half, pen));
        out.push_back(MarkAt(m_points[2], false, half, pen));
        return;
    }
    line.kind = OverlayShape::Kind::Polygon;
    // The polygon is the 16 outline points of a radial fill or the four corners of a bitmap. Side
    // midpoints are left out of the line but still get marks below.
    const size_t from = m_kind == FillType::RadialGradient ? 5 : 1;
    const size_t to = m_kind == FillType::RadialGradient ? m_points.size() : 5;
    for (size_t k = from; k < to; ++k) {
        line.xs.push_back(m_points[k].x);
        line.ys.push_back(m_points[k].y);
    }
    out.push_back(line);
    out.push_back(MarkAt(m_points[0], true, half, pen));
    const size_t marks = m_kind == FillType::RadialGradient ? 5 : m_points.size();
    for (size_t k = 1; k < marks; ++k)
        out.push_back(MarkAt(m_points[k], false, half, pen));
}
