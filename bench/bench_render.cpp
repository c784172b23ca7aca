// Frame rendering figures for the movie model: a scene of 1,000 shapes (20 curved edges each, a translucent
// fill and a 2-pixel stroke) drawn by CTimeline::Draw into a 1920 × 1080 stage view, on one thread and in
// tiles on several; plus what building the frame's display costs.
#include "bench/bench_scene.h"
#include "bench/bench_timing.h"
#include "model/editor_state.h"
#include "model/geometry.h"
#include "model/movie_model.h"
#include "platform/draw_context.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <thread>
#include <vector>

using Clock = std::chrono::steady_clock;

int main() {
    const int width = 1920, height = 1080, count = 1000;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (auto [minR, maxR] : {std::pair{5.0, 40.0}, std::pair{20.0, 120.0}}) {
        CMovieModel movie;
        CTimeline* scene = bench::MakeBlobScene(movie, width, height, count, minR, maxR);
        std::printf("%d shapes of 20 curves, radius %.0f-%.0f, translucent fills and 2 px strokes, %d x %d\n", count,
                    minR, maxR, width, height);

        const auto built = Clock::now();
        ShowFrame(1, false, nullptr);
        std::printf("  first display build (outlines, regions):  %7.1f ms\n", bench::Ms(Clock::now() - built));
        std::printf("  display rebuild with cached outlines:     %7.1f ms\n",
                    bench::MedianMs(5, [&] { ShowFrame(1, false, nullptr); }));

        quarnel::PixelBuffer back(width, height);
        quarnel::DrawContext dc(back);
        const DrawTarget target = MakeStageViewTarget(dc, back);
        auto frameOn = [&](int threads) {
            back.Fill(0xFFFFFFFF);
            if (threads == 1)
                scene->Draw(target, 0);
            else
                DrawInTiles(*scene, target, 0, threads);
        };
        std::printf("  draw, one thread:                         %7.1f ms a frame\n", bench::MedianMs(7, [&] { frameOn(1); }));
        for (unsigned threads : {2u, 4u, 8u, cores})
            if (threads <= cores)
                std::printf("  draw, tiles on %2u threads:                %7.1f ms a frame\n", threads,
                            bench::MedianMs(15, [&] { frameOn(int(threads)); }));
        GetEditorState().Clear();
    }
    return 0;
}
