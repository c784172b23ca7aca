#pragma once

// The stage's window and view as the stage benchmarks stand them in: a 1960 x 1120 client area that counts
// its presents, and a stage view that counts the renders the operations ask of it.
#include "editor/stage/controller/stage_controller.h"
#include "bench/bench_scene.h"
#include "editor/stage/operations/active_views.h"
#include "model/movie_model.h"

#include <random>

namespace bench {

class BenchSurface : public IStageSurface {
public:
    int32_t ClientWidth() const override { return 1920 + 40; }
    int32_t ClientHeight() const override { return 1080 + 40; }
    int32_t RulerSize() const override { return 0; }
    void CaptureMouse() override {}
    void ReleaseMouse() override {}
    void ShowCursor(int) override {}
    void OverlayChanged() override { ++presents; }
    void TakeFocus() override {}
    void ClickToolButton(int) override {}
    bool SnapPoint(int32_t&, int32_t&) const override { return false; }
    void SetTipActive(bool) override {}
    void BeginEditOperation(int) override {}
    void EndEditOperation() override {}
    int presents = 0;
};

// Counts the renders the operations ask of the stage.
class CountingStage : public IStageView {
public:
    int RedrawNow() override { return ++renders; }
    void SetDisplayStale() override {}
    void SetRepaintMode(int) override {}
    void ClearViewFitted() override {}
    void SetFocus() override {}
    bool HasTextEditor() const override { return false; }
    void CommitTextEditor() override {}
    void ResetDragState() override {}
    void UpdateToolCursor() override {}
    void ClearFillTransformTarget() override {}
    void SetLockTool(bool) override {}
    void SetDrawAsMode(int32_t) override {}
    CInstance* GetMotionPathTarget() const override { return nullptr; }
    void ClearMotionPathTarget() override {}
    int32_t GetShapeKind() const override { return 0; }
    bool IsCopyKeyHeld() const override { return false; }
    int renders = 0;
};

// Shapes of 20 curves at random points of a width x height stage, each on a layer of its own (as the editor
// places them).
inline void PlaceBlobsOnLayers(CMovieModel& movie, CTimeline& scene, int count, int width, int height) {
    std::mt19937 rng(99);
    std::uniform_real_distribution<double> ux(50, width - 50), uy(50, height - 50);
    for (int i = 0; i < count; ++i) {
        CLayer* layer = i == 0 ? scene.m_layers.front().get() : scene.CreateLayer("", 1, false);
        const int32_t fill = movie.m_fillStyles.AddSolidFill(rng() & 0xFFFFFF, 80);
        const int32_t line = movie.m_lineStyles.AddLineStyle(2.0f, rng() & 0xFFFFFF, 100);
        auto inst = std::make_unique<CInstance>();
        inst->m_refs.emplace_back(ElementKind::Shape, movie.AddShape(Blob(rng, 5.0, 40.0, fill, line)));
        inst->m_positionX = ux(rng);
        inst->m_positionY = uy(rng);
        layer->GetFrame(1)->AddInstance(std::move(inst), movie);
    }
}

} // namespace bench
