// The stage view's paint figures: a scene of 1,000 shapes (20 curved edges each, a translucent fill and a
// 2-pixel stroke) in a 1920 × 1080 stage, painted by StageViewState and StageRenderer into a back buffer of
// the stage's size plus rulers and bars: a full render (display rebuilt, background, frame, rulers), a
// render over the saved background, a background repaint alone (with and without the grid) and the
// present-only path. Then a project of 10,000 such shapes on a 1920 × 1080 stage in a 1280 × 800 view:
// the repaint of a zoom step (in and out about the view's centre, 100 % to 800 %), against the goal of
// 100 ms and against the same frames drawn on one thread alone in the same run, and the repaint of an
// unchanged view.
#include "bench/bench_scene.h"
#include "bench/bench_stage_window.h"
#include "bench/bench_timing.h"
#include "editor/stage/view/stage_view_state.h"
#include "model/editor_state.h"
#include "model/draw_target.h"
#include "model/movie_model.h"
#include "model/timeline.h"
#include "platform/draw_context.h"

#include <cstdio>
#include <vector>

namespace {

// The repaints of zoom steps over a project of 10,000 shapes, as the zoom box gives them.
void ZoomRepaints() {
    const int width = 1920, height = 1080, count = 10000;
    CMovieModel movie;
    CTimeline* scene = bench::MakeBlobScene(movie, width, height, count, 5.0, 40.0);
    movie.m_canvasBorder = 1;
    bench::BenchWindow window(1280, 800);
    StageViewState state(window);
    StageRenderer renderer;
    auto repaint = [&] {
        state.RequestRender();
        scene->m_stagePainted = false;
        const StageViewState::PaintStep step = state.BeginPaint();
        if (step == StageViewState::PaintStep::Render)
            state.Render(renderer);
        return step;
    };
    // The first view fit, then the first render (outlines built).
    state.SetDisplayStale();
    if (repaint() == StageViewState::PaintStep::Fitted) {
        state.SetDisplayStale();
        repaint();
    }
    std::printf("%d shapes of 20 curves, radius 5-40, in a %d x %d stage; client %d x %d\n", count, width, height,
                window.ClientWidth(), window.ClientHeight());
    const int steps[] = {200, 400, 800, 400, 200, 100};
    std::vector<double> times, cpuTimes, baseTimes;
    for (int round = 0; round < 3; ++round)
        for (int percent : steps) {
            const double start = bench::WallNowMs(), cpuStart = bench::CpuNowMs();
            state.ZoomAt(window.ClientWidth() / 2, window.ClientHeight() / 2, percent * 0.01);
            repaint();
            times.push_back(bench::WallNowMs() - start);
            cpuTimes.push_back(bench::CpuNowMs() - cpuStart);
            // The baseline in the same conditions: the frame of this view drawn over the whole buffer on the
            // calling thread alone, as a draw with no tiles does it.
            quarnel::PixelBuffer& buffer = renderer.BackBuffer();
            quarnel::DrawContext dc(buffer);
            DrawTarget target;
            target.dc = &dc;
            target.pixels = &buffer;
            target.zoom = percent * 0.01;
            const double baseStart = bench::WallNowMs();
            scene->Draw(target, 0);
            baseTimes.push_back(bench::WallNowMs() - baseStart);
        }
    const double zoomMs = bench::Median(times), baseMs = bench::Median(baseTimes);
    std::printf("  zoom step repaint (100-800 %%, median of %zu):  %7.1f ms  (goal at most 100 ms: %.2f of it)\n",
                times.size(), zoomMs, zoomMs / 100);
    std::printf("    its processor time (every thread):           %7.1f ms\n", bench::Median(cpuTimes));
    std::printf("    baseline, the same frames drawn on one thread: %5.1f ms  (the repaint takes %.2f of it)\n", baseMs,
                zoomMs / baseMs);
    std::printf("  repaint of the unchanged view at 100 %%:          %7.1f ms\n", bench::MedianMs(7, [&] {
                    state.SetDisplayStale();
                    repaint();
                }));
    GetEditorState().Clear();
}

} // namespace

int main() {
    const int width = 1920, height = 1080, count = 1000;
    CMovieModel movie;
    CTimeline* scene = bench::MakeBlobScene(movie, width, height, count, 5.0, 40.0);
    movie.m_canvasBorder = 1;
    // The stage just inside the rulers, at 100 %.
    scene->SetView(0, 0, 0, 0, 1.0, kStageRulerSize);
    bench::BenchWindow window(1920 + 2 * kStageRulerSize, 1080 + 2 * kStageRulerSize);
    StageViewState state(window);
    StageRenderer renderer;
    std::printf("%d shapes of 20 curves, radius 5-40, in a %d x %d stage; client %d x %d\n", count, width, height,
                window.ClientWidth(), window.ClientHeight());

    auto render = [&](bool stale, int mode) {
        state.RequestRender();
        if (stale)
            state.SetDisplayStale();
        state.SetRepaintMode(mode);
        scene->m_stagePainted = false;
        if (state.BeginPaint() == StageViewState::PaintStep::Render)
            state.Render(renderer);
    };
    render(true, 3); // the first view fit
    render(true, 3); // outlines and regions cached
    std::printf("  full render (display rebuilt, background, frame, rulers): %7.1f ms\n",
                bench::MedianMs(7, [&] { render(true, 3); }));
    std::printf("  render over the saved background:                         %7.1f ms\n",
                bench::MedianMs(7, [&] { render(false, 0); }));
    const StageBackground background = CurrentStageBackground();
    std::printf("  background repaint:                                       %7.2f ms\n",
                bench::MedianMs(21, [&] { renderer.PrepareBackBuffer(window.ClientWidth(), window.ClientHeight(), 3,
                                                                     background); }));
    StageBackground grid = background;
    grid.showGrid = true;
    grid.gridWidth = grid.gridHeight = 4;
    std::printf("  background repaint with a 4-pixel grid:                   %7.2f ms\n",
                bench::MedianMs(21, [&] { renderer.PrepareBackBuffer(window.ClientWidth(), window.ClientHeight(), 3,
                                                                     grid); }));
    render(false, 3);
    std::printf("  present only (rulers redrawn over the back buffer):       %7.2f ms\n",
                bench::MedianMs(21, [&] { state.Present(renderer); }));
    GetEditorState().Clear();
    ZoomRepaints();
    return 0;
}
