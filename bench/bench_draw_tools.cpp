// The drawing tools' figures over a scene of 1,000 shapes, each on a layer of its own, in a 1920 x 1080
// stage at 100 %: a rectangle's preview frame (the pointer step and the overlay it draws) and its commit
// (the shape made, placed on a new layer and selected), and the same for a Pencil stroke of 5,000 points
// (the last preview frame, with the whole stroke in the overlay, and the commit with the smoothing).
#include "bench/bench_stage_fakes.h"
#include "bench/bench_timing.h"
#include "editor/stage/controller/draw_tool.h"
#include "editor/stage/operations/tools.h"
#include "model/current_movie.h"
#include "model/geometry.h"
#include "model/editor_state.h"
#include "model/movie_model.h"

#include <cmath>
#include <cstdio>

int main() {
    const int width = 1920, height = 1080, count = 1000;
    CMovieModel movie;
    CTimeline* scene = bench::MakeBlobScene(movie, width, height, 0, 5.0, 40.0);
    bench::PlaceBlobsOnLayers(movie, *scene, count, width, height);
    bench::CountingStage stage;
    SetActiveViews({&stage, nullptr, nullptr, nullptr});
    GetEditorState().SetLockCurrentTool(1);
    ShowFrame(1, false, nullptr);
    InstallDrawingTools();
    bench::BenchSurface surface;
    StageController controller(surface);
    std::printf("%d shapes of 20 curves, each on its own layer, in a %d x %d stage\n", count, width, height);

    // Rectangles: frames of a drag, then the release that makes the shape (a fresh drag for each run).
    GetEditorState().SetTool(kToolDraw, kDrawRectangle);
    controller.OnLButtonDown({100, 100, false, false});
    int step = 1;
    std::printf("  rectangle preview frame (step and overlay):  %8.3f ms\n", bench::MedianMs(201, [&] {
                    controller.OnMouseMove({100 + step % 800, 100 + step % 500, false, false});
                    controller.BuildOverlay();
                    ++step;
                }));
    controller.OnLButtonUp({300, 250, false, false});
    int k = 0;
    std::printf("  rectangle commit:                            %8.3f ms\n", bench::MedianMs(11, [&] {
                    controller.OnLButtonDown({200 + k, 200, false, false});
                    controller.OnMouseMove({260 + k, 240, false, false});
                    controller.OnLButtonUp({260 + k, 240, false, false});
                    ++k;
                }));

    // A Pencil stroke of 5,000 points: a spiral, no three points in line.
    GetEditorState().SetTool(kToolDraw, kDrawPencil);
    const int points = 5000;
    auto spiral = [&](int i) {
        const double a = i * 0.02, r = 20 + i * 0.08;
        return StagePointer{int32_t(960 + r * std::cos(a)), int32_t(540 + r * std::sin(a)), false, false};
    };
    double preview = 0, commit = 0;
    for (int run = 0; run < 3; ++run) {
        controller.OnLButtonDown(spiral(0));
        for (int i = 1; i < points - 1; ++i)
            controller.OnMouseMove(spiral(i));
        preview += bench::MedianMs(1, [&] {
            controller.OnMouseMove(spiral(points - 1));
            controller.BuildOverlay();
        });
        commit += bench::MedianMs(1, [&] { controller.OnLButtonUp(spiral(points - 1)); });
    }
    std::printf("  pencil points kept in the buffer:            %8zu\n", GetDrawToolBranch().Points().size());
    std::printf("  5,000-point pencil preview frame:            %8.3f ms\n", preview / 3);
    std::printf("  5,000-point pencil commit (smoothing, shape): %7.3f ms\n", commit / 3);
    std::printf("  renders asked by the previews: none; presents %d\n", surface.presents);
    SetActiveViews({});
    GetEditorState().Clear();
    return 0;
}
