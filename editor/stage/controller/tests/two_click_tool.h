#pragma once

// A Draw tool that takes two clicks and holds the mouse between them, as the Star does, for the tests of
// what the stage does meanwhile.
#include "editor/stage/controller/stage_controller.h"

class TwoClickTool : public IStageToolBranch {
public:
    void BeginDrag(StageController& stage, const StagePointer&) override {
        if (!stage.IsDragging()) {
            stage.SetDragging(true);
            stage.Capture();
        } else {
            stage.SetDragging(false);
            stage.Release();
            ++finished;
        }
    }
    void TrackMouse(StageController&, const StagePointer&) override {}
    void EndDrag(StageController&, const StagePointer&) override {}
    void CancelDrag(StageController& stage) override {
        stage.SetDragging(false);
        stage.Release();
    }
    void OnRButtonUp(StageController&, const StagePointer&) override { ++rightReleases; }
    int finished = 0;
    int rightReleases = 0;
};
