#pragma once

#include "editor/stage/controller/stage_controller.h"

// Zoom In and Zoom Out: a click zooms by 2 or 0.5 about the release point.
class ZoomToolBranch : public IStageToolBranch {
public:
    static constexpr int kPressed = 9, kCancelled = 91;
    explicit ZoomToolBranch(double factor) : m_factor(factor) {}
    void BeginDrag(StageController& stage, const StagePointer& p) override;
    void TrackMouse(StageController& stage, const StagePointer& p) override;
    void EndDrag(StageController& stage, const StagePointer& p) override;
    void CancelDrag(StageController& stage) override;

private:
    double m_factor;
};

// Hand: a drag scrolls the view, held inside the 4000-unit canvas.
class HandToolBranch : public IStageToolBranch {
public:
    static constexpr int kPressed = 101, kScrolling = 110;
    void BeginDrag(StageController& stage, const StagePointer& p) override;
    void TrackMouse(StageController& stage, const StagePointer& p) override;
    void EndDrag(StageController& stage, const StagePointer& p) override;
    void CancelDrag(StageController& stage) override;

private:
    int32_t m_startX = 0, m_startY = 0;
    double m_scrollX = 0.0, m_scrollY = 0.0, m_zoom = 1.0;
};

// Eyedropper: a click hands the stage's pixel under the pointer to the stroke and fill pane, then the Paint
// Bucket becomes the tool.
class EyedropperBranch : public IStageToolBranch {
public:
    static constexpr int kCancelled = 1002;
    void BeginDrag(StageController&, const StagePointer&) override {}
    void TrackMouse(StageController&, const StagePointer&) override {}
    void EndDrag(StageController& stage, const StagePointer& p) override;
    void CancelDrag(StageController&) override {}
    bool OnEscapeIdle(StageController& stage) override;

private:
    void EndEyedropper(StageController& stage, int32_t x, int32_t y);
};

// The zoom multiplied by the factor about the window point, held to 0.1 ... 10, with a full repaint.
void ZoomAtPoint(StageController& stage, int32_t x, int32_t y, double factor);
// The tools panel's button of a tool (Draw: by its sub-tool).
int ToolButtonOf(int32_t tool, int32_t subTool);
