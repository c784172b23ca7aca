// Frame drawing figures for the cairo drawing layer: 1,000 filled and stroked shapes of 20 curves each at
// 1920 × 1080, drawn by one context and by tile contexts on several threads; plus the cost of making a
// context and of building regions from the same shapes.
#include "bench/bench_timing.h"
#include "platform/draw_context.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

using namespace quarnel;
using Clock = std::chrono::steady_clock;

namespace {

struct Shape {
    DrawPath path;
    Paint fill;
    Paint line;
    Region region; // the filled pixels, for frames drawn as the renderer does: region fill, then stroke
};

// Scatters closed, wobbly outlines over the frame. The fixed seed gives the same shapes on each
// run, so figures from different runs compare; adding or reordering a draw from rng changes every
// shape after it.
std::vector<Shape> MakeShapes(int count, int width, int height, double minRadius, double maxRadius) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<double> ux(0, width), uy(0, height), ur(minRadius, maxRadius), unit(0, 1);
    std::vector<Shape> shapes;
    for (int i = 0; i < count; ++i) {
        const double cx = ux(rng), cy = uy(rng), r = ur(rng);
        Shape s;
        // Turns an angle and a distance from the shape's centre into a point.
        auto at = [&](double a, double rr) { return PathPoint{cx + rr * std::cos(a), cy + rr * std::sin(a)}; };
        const int n = 20;
        PathPoint p = at(0, r);
        s.path.MoveTo(p.x, p.y);
        // Each curve spans 360 / 20 = 18 degrees, with its control points 6 and 12 degrees in.
        // Their distances vary from 0.7 to 1.3 times r, the end points' from 0.8 to 1.2.
        for (int k = 0; k < n; ++k) {
            const double a0 = 2 * M_PI * k / n, a1 = 2 * M_PI * (k + 1) / n;
            const PathPoint c1 = at(a0 + (a1 - a0) / 3, r * (0.7 + 0.6 * unit(rng)));
            const PathPoint c2 = at(a0 + 2 * (a1 - a0) / 3, r * (0.7 + 0.6 * unit(rng)));
            p = at(a1, r * (0.8 + 0.4 * unit(rng)));
            s.path.CubicTo(c1.x, c1.y, c2.x, c2.y, p.x, p.y);
        }
        // The last curve ends at the starting angle but at a random distance, so closing adds the
        // short line back to the first point.
        s.path.Close();
        // Alpha lies between 128 and 255, so most fills have to be blended with what is below
        // them.
        s.fill = Paint::Solid({uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), uint8_t(128 + rng() % 128)});
        s.line = Paint::Solid({uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), 255});
        // Prepared here, outside the timed frames; the cost of building regions is measured
        // separately at the end of main.
        s.region = Region::FromPath(s.path);
        shapes.push_back(std::move(s));
    }
    return shapes;
}

const StrokeStyle kStroke(2, LineCap::Round, LineJoin::Round);

// One way of drawing the frame, so that the same shapes can be timed at several trade-offs of
// looks against speed.
struct Quality {
    const char* name;
    Antialias antialias;
    double tolerance;
    bool regionFills; // fill the prepared regions (whole pixels) instead of the anti-aliased paths
};

// Sets the quality on the context it is given, since each tile makes a context of its own. Shapes
// go in list order, each stroke over its own fill, because translucent fills make the order
// visible.
void DrawAll(DrawContext& dc, const std::vector<Shape>& shapes, const Quality& q) {
    dc.SetAntialias(q.antialias);
    dc.SetTolerance(q.tolerance);
    for (const Shape& s : shapes) {
        if (q.regionFills)
            dc.FillRegion(s.region, s.fill);
        else
            dc.Fill(s.path, s.fill);
        dc.Stroke(s.path, s.line, kStroke);
    }
}

// Draws one frame as tiles taken from a shared counter by `threads` workers.
void DrawTiled(PixelBuffer& buf, const std::vector<Shape>& shapes, const Quality& q, int threads, int tileW,
               int tileH) {
    // At 1920 x 1080, tiles of 240 x 270 make 8 columns by 4 rows, 32 tiles that do not overlap.
    std::vector<IntRect> tiles;
    for (int y = 0; y < buf.Height(); y += tileH)
        for (int x = 0; x < buf.Width(); x += tileW)
            tiles.push_back({x, y, tileW, tileH});
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic increment hands each index to one worker, and a worker stops at the first
        // index past the end. Quick tiles thus leave their worker free to take more.
        for (size_t i; (i = next++) < tiles.size();) {
            DrawContext dc(buf, tiles[i]);
            dc.ClearTile(0xFFFFFFFF);
            // Each tile goes through the whole shape list, so a shape across a border is drawn for
            // both sides.
            DrawAll(dc, shapes, q);
        }
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too: four threads means three started here.
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    // The workers use tiles, next and the caller's data by reference, so they must end before this
    // function returns.
    for (std::thread& t : pool)
        t.join();
}

} // namespace

int main() {
    const int w = 1920, h = 1080, count = 1000;
    PixelBuffer buf(w, h);
    // hardware_concurrency may return 0 when the count is unknown; it then counts as one core and
    // the tiled runs are skipped.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // Declared outside the loop because the region timing below reuses the last set, radius 5 to
    // 40.
    std::vector<Shape> shapes;
    for (auto [minR, maxR] : {std::pair{20.0, 120.0}, std::pair{5.0, 40.0}}) {
        shapes = MakeShapes(count, w, h, minR, maxR);
        std::printf("%d shapes of 20 cubics, radius %.0f-%.0f, filled (translucent) and stroked (2 px, round "
                    "joins), %d x %d\n",
                    count, minR, maxR, w, h);
        for (const Quality& q :
             {Quality{"path fills and strokes, good anti-aliasing, tolerance 0.1", Antialias::Good, 0.1, false},
              Quality{"path fills and strokes, fast anti-aliasing, tolerance 0.25", Antialias::Fast, 0.25, false},
              Quality{"region fills, strokes with fast anti-aliasing, tolerance 0.25", Antialias::Fast, 0.25, true}}) {
            std::printf(" %s\n", q.name);
            const double one = bench::MedianMs(5, [&] {
                // Made inside the timed part, as the tiled frames also pay for their contexts.
                DrawContext dc(buf);
                dc.ClearTile(0xFFFFFFFF);
                DrawAll(dc, shapes, q);
            });
            std::printf("  one context, one thread:        %6.1f ms a frame\n", one);
            for (int threads : {2, 4, 8, 12}) {
                // The thread counts rise, so the first one above the core count ends the list.
                if (unsigned(threads) > cores)
                    break;
                const double ms = bench::MedianMs(5, [&] { DrawTiled(buf, shapes, q, threads, 240, 270); });
                std::printf("  tiles 240 x 270 on %2d threads:  %6.1f ms a frame\n", threads, ms);
            }
        }
    }

    const int contexts = 10000;
    const auto start = Clock::now();
    // The left edge runs from 0 to 1799, so the tile's right edge reaches at most 1919 and stays
    // inside the buffer. Each context is also destroyed within the timed loop.
    for (int i = 0; i < contexts; ++i)
        DrawContext dc(buf, {i % 1800, 0, 120, 120});
    // Total milliseconds times 1000, shared among the contexts: 50 ms for 10,000 would print as
    // 5.00 us.
    std::printf(" making a tile context: %.2f us\n", bench::Ms(Clock::now() - start) * 1000 / contexts);

    const double regions = bench::MedianMs(5, [&] {
        for (const Shape& s : shapes)
            (void)Region::FromPath(s.path);
    });
    std::printf(" regions from the %d shapes: %.1f ms\n", count, regions);
    return 0;
}
