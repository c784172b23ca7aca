#pragma once

#include "editor/stage/controller/draw_geometry.h"
#include "editor/stage/controller/stage_controller.h"
#include "editor/stage/operations/tools.h"

#include <vector>

class CInstance;

// The Draw tool's share of the stage pipelines: lines, rectangles, round rectangles, ovals, polygons,
// stars, Pencil strokes and Pen paths turned from gestures into new shapes of the current frame, with the
// previews, the Shift constraints and the Text tool's box.
class DrawToolBranch : public IStageToolBranch {
public:
    // Pen drag states: a tangent being dragged, between clicks, button down on a new point.
    enum : int { kPenTangent = 70, kPenBetween = 71, kPenPressed = 72 };
    // The constrained kinds while Shift is held.
    enum : int { kCircle = 9, kSquare = 11, kConstrainedLine = 12, kHorizontalRun = 13, kVerticalRun = 14 };

    void BeginDrag(StageController& stage, const StagePointer& p) override;
    void TrackMouse(StageController& stage, const StagePointer& p) override;
    void EndDrag(StageController& stage, const StagePointer& p) override;
    void CancelDrag(StageController& stage) override;
    void OnDoubleClick(StageController& stage, const StagePointer& p) override;
    void OnShiftChanged(StageController& stage, bool held) override;
    void OnRButtonUp(StageController& stage, const StagePointer& p) override;
    bool TakesWheelWhileDragging() const override { return m_kind == kDrawPen; }
    void AppendOverlay(const StageController& stage, std::vector<OverlayShape>& out) const override;

    int ShapeKind() const { return m_kind; }
    const std::vector<CPoint2D>& Points() const { return m_points; }
    const std::vector<PenAnchor>& Anchors() const { return m_anchors; }
    bool ShapePending() const { return m_pending; }
    bool OuterFixed() const { return m_outerFixed; }

private:
    void BeginShape(StageController& stage, CPoint2D p);
    void BeginTextBox(StageController& stage, CPoint2D p);
    void TrackShape(CPoint2D p);
    void ApplyShift(bool held);
    // The gesture ends; the shape is made when one is pending. Whether one was made.
    bool EndShape(StageController& stage);
    CInstance* CreateDrawnShape(StageController& stage);
    // A Pen path ended by a double click or the right button.
    void FinishPenPath(StageController& stage);
    void PressTransformUnlessLocked(StageController& stage);
    CPoint2D ConstrainedEnd() const;
    void AppendPenOverlay(std::vector<OverlayShape>& out) const;

    int m_kind = 0;
    int m_cornerRadius = 0, m_polygonSides = 6, m_starPoints = 5;
    CPoint2D m_start, m_current;
    // The pointer's unsnapped offset from the start (the constrained line's angle).
    double m_rawDx = 0.0, m_rawDy = 0.0;
    // Pencil: the stroke; Polygon and Star: the vertices.
    std::vector<CPoint2D> m_points;
    // Pen: the anchors so far and the point following the pointer.
    std::vector<PenAnchor> m_anchors;
    CPoint2D m_floating;
    CPoint2D m_outer;
    bool m_outerFixed = false;
    bool m_pending = false;
};

// The stage's drawing, painting and view tools installed as the controller's branches (once).
void InstallDrawingTools();
DrawToolBranch& GetDrawToolBranch();
class FillTransformBranch;
const FillTransformBranch& GetFillTransformBranch();
// Any other tool selected: the Fill Transform tool forgets the fill it was showing.
void ClearFillTransformTarget();
