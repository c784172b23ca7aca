// One arrow-key nudge as the stage paints it, at 100 % and at 1000 % zoom: the selected shape moved by a
// pixel, the frame's display rebuilt and rendered into a 1280 × 800 client, and the scene's thumbnail
// drawn and written as a render writes it, over a 550 × 400 stage of 300 shapes. The nudge at 1000 % costs
// what it costs at 100 % within 2×; the thumbnail's size is printed beside it.
#include "bench/bench_scene.h"
#include "bench/bench_stage_window.h"
#include "bench/bench_timing.h"
#include "editor/stage/operations/selection_moves.h"
#include "editor/stage/view/scene_thumbnails.h"
#include "editor/stage/view/stage_view_state.h"
#include "model/editor_state.h"
#include "model/movie_model.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

int main() {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "bench_stage_nudge";
    fs::create_directories(folder);
    CMovieModel movie;
    CTimeline* scene = bench::MakeBlobScene(movie, 550, 400, 300, 5.0, 30.0);
    bench::BenchWindow window(1280, 800);
    StageViewState state(window);
    StageRenderer renderer;
    SceneThumbnails thumbnails;
    thumbnails.SetFolder(folder);
    state.SetThumbnailUpdater([&](int operation) { return thumbnails.UpdateSceneThumbnails(operation); });
    auto paint = [&] {
        state.RequestRender();
        state.SetDisplayStale();
        if (state.BeginPaint() == StageViewState::PaintStep::Render)
            state.Render(renderer);
    };
    // The first view fit, then the first render.
    scene->m_viewSet = false;
    paint();
    paint();
    const CInstance& shape = *scene->m_layers.front()->GetFrame(1)->m_instances.front();
    CSelectionItem entry;
    entry.m_layerId = shape.m_layerId;
    entry.m_frameNumber = 1;
    entry.m_instanceId = shape.m_instanceId;
    entry.m_primary = true;
    scene->m_selection = {entry};

    std::printf("300 shapes of 20 curves on a 550 x 400 stage, client 1280 x 800\n");
    double at100 = 0;
    for (int percent : {100, 1000}) {
        state.ZoomAt(window.ClientWidth() / 2, window.ClientHeight() / 2, percent / 100.0);
        paint();
        int direction = 1;
        const double ms = bench::MedianMs(9, [&] {
            MoveSelection(direction, 0);
            direction = -direction;
            paint();
        });
        std::uintmax_t bytes = 0;
        std::error_code ec;
        for (const auto& file : fs::directory_iterator(folder, ec))
            bytes = std::max(bytes, file.file_size(ec));
        if (percent == 100)
            at100 = ms;
        std::printf("  nudge at %4d %%: %7.1f ms  (thumbnail file %7.1f KB)%s\n", percent, ms, bytes / 1024.0,
                    percent == 100 ? "" : "");
        if (percent != 100)
            std::printf("  1000 %% against 100 %%: %.2f x (goal: at most 2 x)\n", ms / at100);
    }
    GetEditorState().Clear();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return 0;
}
