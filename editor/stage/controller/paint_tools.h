#pragma once

#include "editor/stage/controller/stage_controller.h"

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
