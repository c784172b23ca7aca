// Frame rendering figures for the movie model: a scene of 1,000 shapes (20 curved edges each, a translucent
// fill and a 2-pixel stroke) drawn by CTimeline::Draw into a 1920 × 1080 stage view, on one thread and in
// tiles on several; plus what building the frame's display costs.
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

namespace {

// A closed outline of 20 quadratic curves around the origin, its radius wobbling between minR and maxR.
std::unique_ptr<CShapeElement> Blob(std::mt19937& rng, double minR, double maxR, int32_t fill, int32_t line) {
    std::uniform_real_distribution<double> ur(minR, maxR), unit(0, 1);
    const double r = ur(rng);
    auto shape = std::make_unique<CShapeElement>();
    shape->m_fillStyleId = fill;
    shape->m_lineStyleId = line;
    CFillRegion region;
    region.m_closed = 1;
    region.m_start = CPoint2D(r, 0);
    const int n = 20;
    for (int k = 0; k < n; ++k) {
        const double a0 = 2 * std::numbers::pi * k / n, a1 = 2 * std::numbers::pi * (k + 1) / n;
        const double rc = r * (0.8 + 0.5 * unit(rng)), re = k + 1 == n ? r : r * (0.85 + 0.3 * unit(rng));
        CPathPoint p;
        p.m_straight = p.m_axisAligned = 0;
        p.m_control = CPoint2D(rc * std::cos((a0 + a1) / 2), rc * std::sin((a0 + a1) / 2));
        p.m_end = CPoint2D(re * std::cos(a1), re * std::sin(a1));
        region.m_points.push_back(std::move(p));
    }
    shape->m_regions.push_back(std::move(region));
    shape->m_left = shape->m_top = -maxR * 1.3;
    shape->m_right = shape->m_bottom = maxR * 1.3;
    return shape;
}

} // namespace

int main() {
    const int width = 1920, height = 1080, count = 1000;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (auto [minR, maxR] : {std::pair{5.0, 40.0}, std::pair{20.0, 120.0}}) {
        GetEditorState().Clear();
        CMovieModel movie;
        movie.m_stageWidth = width;
        movie.m_stageHeight = height;
        GetEditorState().SetMovie(&movie);
        CTimeline* scene = movie.CreateScene("");
        movie.m_currentTimelineId = scene->m_id;
        movie.SetCurrentTimelineRef(scene);
        scene->SetView(0, 0, 0, 0, 1.0, 0);
        std::mt19937 rng(1234);
        std::uniform_real_distribution<double> ux(0, width), uy(0, height);
        CFrame* frame = scene->m_layers.front()->GetFrame(1);
        for (int i = 0; i < count; ++i) {
            const int32_t fill = movie.m_fillStyles.AddSolidFill(rng() & 0xFFFFFF, uint8_t(50 + rng() % 51));
            const int32_t line = movie.m_lineStyles.AddLineStyle(2.0f, rng() & 0xFFFFFF, 100);
            auto inst = std::make_unique<CInstance>();
            inst->m_refs.emplace_back(ElementKind::Shape, movie.AddShape(Blob(rng, minR, maxR, fill, line)));
            inst->m_positionX = ux(rng);
            inst->m_positionY = uy(rng);
            frame->AddInstance(std::move(inst), movie);
        }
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
