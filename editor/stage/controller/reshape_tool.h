#pragma once

#include "editor/stage/controller/draw_geometry.h"
#include "editor/stage/controller/stage_controller.h"

class CContourSet;
class CShapeElement;

// Reshape: a shape's outline edited on the stage. Dragging an end point, a control point or an open
// outline's start moves it; dragging the edge itself bends it through the release point (or straightens
// it when the release lies on its chord); a click on the edge adds an outline point there.
class ReshapeToolBranch : public IStageToolBranch {
public:
    static constexpr int kPressedOnEdge = 4, kDragging = 40;
    void BeginDrag(StageController& stage, const StagePointer& p) override;
    void TrackMouse(StageController& stage, const StagePointer& p) override;
    void EndDrag(StageController& stage, const StagePointer& p) override;
    void CancelDrag(StageController& stage) override;
    void AppendOverlay(const StageController& stage, std::vector<OverlayShape>& out) const override;

    int EdgePart() const { return m_part; }

private:
    // The edited edge as it stands: its set, shape, region and point indices; false when it is gone.
    struct Target {
        CContourSet* set = nullptr;
        CShapeElement* shape = nullptr;
        size_t region = 0, point = 0;
    };
    bool Resolve(Target& target) const;
    bool HitSet(CContourSet& set, int32_t x, int32_t y);
    void ApplyReshape(StageController& stage);
    void AddOutlinePoint(StageController& stage);
    void Finish(int undoStep);

    int32_t m_layerId = 0, m_frame = 0, m_instanceId = 0;
    int m_part = 0;
    int32_t m_shapeId = 0;
    size_t m_region = 0, m_point = 0;
    // The edge in stage pixels as pressed.
    CPoint2D m_p0, m_p1, m_p2;
    bool m_straight = true;
    double m_curveParam = 0.5;
    CPoint2D m_start, m_current;
};
