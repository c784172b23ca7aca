// The stage controller's figures with 1,000 shapes selected, each on a layer of its own (as the editor
// places them), in a 1920 × 1080 stage at 100 %: the hover hit test, a move-preview frame and a
// handle-preview frame (the drag step and the overlay it draws), and the move's commit; and how many times
// the drags asked the stage to render (never: previews only present the back buffer again).
#include "bench/bench_scene.h"
#include "bench/bench_stage_fakes.h"
#include "bench/bench_timing.h"
#include "editor/stage/controller/stage_controller.h"
#include "editor/stage/operations/active_views.h"
#include "model/contour_set.h"
#include "model/current_movie.h"
#include "model/editor_state.h"
#include "model/geometry.h"
#include "model/movie_model.h"

#include <cstdio>

using bench::BenchSurface;
using bench::CountingStage;

int main() {
    const int width = 1920, height = 1080, count = 1000;
    CMovieModel movie;
    CTimeline* scene = bench::MakeBlobScene(movie, width, height, 0, 5.0, 40.0);
    bench::PlaceBlobsOnLayers(movie, *scene, count, width, height);
    CountingStage stage;
    SetActiveViews({&stage, nullptr, nullptr, nullptr});
    ShowFrame(1, false, nullptr);
    scene->SelectAll();
    scene->ResolveSelection();
    BenchSurface surface;
    StageController controller(surface);
    std::printf("%d shapes of 20 curves, each on its own layer, all selected, in a %d x %d stage\n", count, width,
                height);

    int k = 0;
    std::printf("  hover hit test (cursor and tip):                 %8.3f ms\n", bench::MedianMs(201, [&] {
                    controller.OnMouseMove({int32_t(100 + k % 1700), int32_t(100 + (k * 7) % 900), false, false});
                    ++k;
                }));

    // A move: pressed inside the current item's box, then frames of one pointer step and the overlay.
    const CSelectionItem& head = scene->m_selection.front();
    const CContourSet* set = head.GetResolvedItem();
    const int32_t px = int32_t(set->m_values[CContourSet::kBoxX] + 3), py = int32_t(set->m_values[CContourSet::kBoxY] + 3);
    const int rendersBefore = stage.renders;
    controller.OnLButtonDown({px, py, false, false});
    const int pressRenders = stage.renders - rendersBefore;
    controller.OnMouseMove({px + 1, py, false, false});
    int step = 2;
    size_t shapes = 0;
    std::printf("  move-preview frame (step and overlay):           %8.3f ms\n", bench::MedianMs(51, [&] {
                    controller.OnMouseMove({px + step, py + step / 2, false, false});
                    shapes = controller.BuildOverlay().size();
                    ++step;
                }));
    const int moveRenders = stage.renders - rendersBefore - pressRenders;
    std::printf("  move commit (1,000 instances):                   %8.3f ms\n", bench::MedianMs(1, [&] {
                    controller.OnLButtonUp({px + step, py + step / 2, false, false});
                }));
    ShowFrame(1, false, nullptr);
    scene->ResolveSelection();

    // A handle drag on the current item's right side midpoint.
    set = scene->m_selection.front().GetResolvedItem();
    const int32_t hx = int32_t(set->m_values[CContourSet::kBoxX + 5]), hy = int32_t(set->m_values[CContourSet::kBoxY + 5]);
    const int handleBefore = stage.renders;
    controller.OnLButtonDown({hx, hy, false, false});
    controller.OnMouseMove({hx + 1, hy, false, false});
    step = 2;
    std::printf("  handle-preview frame (1,000 boxes and overlay):  %8.3f ms\n", bench::MedianMs(51, [&] {
                    controller.OnMouseMove({hx + step, hy, false, false});
                    controller.BuildOverlay();
                    ++step;
                }));
    const int handleRenders = stage.renders - handleBefore;
    controller.CancelDrag();
    std::printf("  overlay shapes in a move frame: %zu; renders: press %d, move drag %d, handle drag %d; "
                "presents %d\n",
                shapes, pressRenders, moveRenders, handleRenders, surface.presents);
    SetActiveViews({});
    GetEditorState().Clear();
    return 0;
}
