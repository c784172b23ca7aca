#pragma once

#include "editor/stage/controller/stage_controller.h"
#include "model/point_2d.h"

// Ink Bottle: a click on an outline gives the clicked element the current stroke.
class InkBottleBranch : public IStageToolBranch {
public:
    void BeginDrag(StageController& stage, const StagePointer& p) override;
    void TrackMouse(StageController&, const StagePointer&) override {}
    void EndDrag(StageController&, const StagePointer&) override {}
    void CancelDrag(StageController&) override {}
};

// Paint Bucket: a click on a fill gives the clicked element the current fill; a drag places a gradient
// (linear: along the drag; radial: about the press, the drag's length its radius).
class PaintBucketBranch : public IStageToolBranch {
public:
    static constexpr int kPressed = 5, kDragging = 50, kCancelled = 51;
    void BeginDrag(StageController& stage, const StagePointer& p) override;
    void TrackMouse(StageController& stage, const StagePointer& p) override;
    void EndDrag(StageController& stage, const StagePointer& p) override;
    void CancelDrag(StageController& stage) override;
    void AppendOverlay(const StageController& stage, std::vector<OverlayShape>& out) const override;

private:
    void EndBucketDrag(StageController& stage);
    void ApplyBucketFill(StageController& stage, bool undo);
};

// A linear gradient's scale and angle from the offset of its start handle from its centre (model units):
// within half a unit of the centre scale and angle 0; straight above or below angle code -1 or 1, left or
// right -3 or 3; otherwise the angle in ten-thousandths of a radian. The scale is the offset's length over
// the fill's reference width, times 20000.
void EncodeLinearFill(double dx, double dy, double referenceWidth, int32_t& scale, int32_t& angle);

// Fill Transform: the handles of a gradient or bitmap fill dragged on the stage. A linear gradient's ends
// and centre, a radial gradient's centre and its four turn-and-scale handles, a bitmap's centre and the
// handles of its box (stretched, turned and skewed as a selection box is).
class CContourSet;
class CFillRegion;
class CShapeElement;

class FillTransformBranch : public IStageToolBranch {
public:
    static constexpr int kPressedOnHandle = 8, kDragging = 80, kPressedOnBox = 88, kBoxDragging = 880,
                         kCancelled = 81;
    void BeginDrag(StageController& stage, const StagePointer& p) override;
    void TrackMouse(StageController& stage, const StagePointer& p) override;
    void EndDrag(StageController& stage, const StagePointer& p) override;
    void CancelDrag(StageController& stage) override;
    void AppendOverlay(const StageController& stage, std::vector<OverlayShape>& out) const override;

    bool HasTarget() const { return m_hasTarget; }
    void ClearTarget() { m_hasTarget = false; }
    int Handle() const { return m_handle; }
    const std::vector<CPoint2D>& HandlePoints() const { return m_points; }

private:
    bool PickFillForTransform(int32_t x, int32_t y);
    int HitTestFillHandles(int32_t x, int32_t y) const;
    // A bitmap fill's box handle (1-16, as a selection box's) under the point; 0 for none.
    int HitTestBitmapFillBox(int32_t x, int32_t y) const;
    void ApplyBitmapFillBox(CShapeElement& shape, CFillRegion& region, const CContourSet& set);
    void TrackFillTransform(CPoint2D p);
    void ApplyFillTransform();

    bool m_hasTarget = false;
    int32_t m_layerId = 0, m_frame = 0, m_instanceId = 0, m_shapeId = 0;
    size_t m_region = 0;
    int32_t m_kind = 0;
    int m_handle = -1;
    int m_boxHandle = 0; // the bitmap box's pressed handle
    // Linear: start, centre, end; radial: centre, four handles, the sixteen outline points; bitmap: centre,
    // four corners, four midpoints. Stage pixels.
    std::vector<CPoint2D> m_points, m_pressed;
    CPoint2D m_start, m_current;
    double m_angle = 0.0, m_scale = 1.0;
};
