// Frame rendering figures for the movie model: a scene of 1,000 shapes (20 curved edges each, a translucent
// fill and a 2-pixel stroke) drawn by CTimeline::Draw into a 1920 × 1080 stage view, on one thread and in
// tiles on several; plus what building the frame's display costs. Beside it, plain cairo fills and strokes
// the same outlines in the same tiles: the renderer's scaling over threads (one thread's time over the
// tiles') against cairo's, whose ratio should be at least 0.9.
#include "bench/bench_scene.h"
#include "bench/bench_timing.h"
#include "model/editor_state.h"
#include "model/geometry.h"
#include "model/movie_model.h"
#include "model/shared_work.h"
#include "model/timeline.h"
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

// One display item as plain cairo draws it: its outline at the stage points, fill and stroke colours.
struct PlainShape {
    quarnel::DrawPath path;
    quarnel::Paint fill, line;
};

std::vector<PlainShape> PlainShapes(const CTimeline& scene) {
    std::vector<PlainShape> shapes;
    for (const auto& record : scene.GetDisplayList())
        for (const DisplayRun& run : record->m_runs)
            for (const CContour* item = run.m_first; item; item = item->m_next) {
                PlainShape s;
                for (const CEdge& edge : item->m_edges) {
                    const EdgePoints& e = edge.m_stage;
                    if (&edge == &item->m_edges.front())
                        s.path.MoveTo(e.start.x, e.start.y);
                    if (edge.IsCurve())
                        s.path.CubicTo(e.cubic1.x, e.cubic1.y, e.cubic2.x, e.cubic2.y, e.end.x, e.end.y);
                    else
                        s.path.LineTo(e.end.x, e.end.y);
                }
                s.path.Close();
                const uint32_t f = item->m_fillStyle.m_colour, l = item->m_lineStyle.m_colour;
                auto rgba = [](uint32_t w) {
                    return quarnel::Rgba{uint8_t(w), uint8_t(w >> 8), uint8_t(w >> 16),
                                         uint8_t(std::min(w >> 24, 100u) * 255 / 100)};
                };
                s.fill = quarnel::Paint::Solid(rgba(f));
                s.line = quarnel::Paint::Solid(rgba(l));
                shapes.push_back(std::move(s));
                if (item == run.m_last)
                    break;
            }
    return shapes;
}

void DrawPlain(quarnel::DrawContext& dc, const std::vector<PlainShape>& shapes) {
    dc.SetAntialias(quarnel::Antialias::Fast);
    dc.SetTolerance(0.25);
    const quarnel::StrokeStyle stroke(2, quarnel::LineCap::Round, quarnel::LineJoin::Round);
    for (const PlainShape& s : shapes) {
        dc.Fill(s.path, s.fill);
        dc.Stroke(s.path, s.line, stroke);
    }
}

// The frame in tiles of 240 × 270 taken from a shared counter by `threads` workers, as DrawInTiles cuts it.
void DrawPlainTiles(quarnel::PixelBuffer& buffer, const std::vector<PlainShape>& shapes, int threads) {
    std::vector<quarnel::IntRect> tiles;
    for (int y = 0; y < buffer.Height(); y += 270)
        for (int x = 0; x < buffer.Width(); x += 240)
            tiles.push_back({x, y, 240, 270});
    RunShared(tiles.size(), threads, [&](size_t i) {
        quarnel::DrawContext dc(buffer, tiles[i]);
        DrawPlain(dc, shapes);
    });
}

} // namespace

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
        const std::vector<PlainShape> plain = PlainShapes(*scene);
        auto plainOn = [&](int threads) {
            back.Fill(0xFFFFFFFF);
            if (threads == 1) {
                quarnel::DrawContext one(back);
                DrawPlain(one, plain);
            } else {
                DrawPlainTiles(back, plain, threads);
            }
        };
        const double one = bench::MedianMs(7, [&] { frameOn(1); });
        const double plainOne = bench::MedianMs(7, [&] { plainOn(1); });
        std::printf("  draw, one thread:                         %7.1f ms a frame (plain cairo %.1f ms: %.2f of it)\n",
                    one, plainOne, one / plainOne);
        for (unsigned threads : {2u, 4u, 8u, cores})
            if (threads <= cores) {
                const double tiles = bench::MedianMs(15, [&] { frameOn(int(threads)); });
                const double plainTiles = bench::MedianMs(15, [&] { plainOn(int(threads)); });
                std::printf("  draw, tiles on %2u threads:                %7.1f ms a frame, %.2fx one thread; plain "
                            "cairo %.1f ms, %.2fx; scaling ratio %.2f (at least 0.9)\n",
                            threads, tiles, one / tiles, plainTiles, plainOne / plainTiles,
                            (one / tiles) / (plainOne / plainTiles));
            }
        GetEditorState().Clear();
    }
    return 0;
}
