// How the movie roads grow with the movie: generated movies of 1,000, 5,000 and 20,000 symbols (half of
// them graphics, each wrapping its own rectangle, the other half; ten graphics placed a keyframe) and of
// 1,000, 8,000 and 32,000 frames (one layer, a keyframe a frame placing one shape), each made through the
// model's operations, built, written as a SWF file and that file rebuilt (imported and built again, as
// `quarnel-tool rebuild` does). Prints the median processor time (all threads) per symbol or per frame of each road: a column that
// stays flat as the movie grows is a road without a quadratic term.
//
//   bench_movie_growth [RUNS [LARGEST [symbols|frames]]]   RUNS timed runs a figure (3); sizes above LARGEST
//   left out; one series only when named
#include "bench/bench_timing.h"
#include "editor/document/builder/movie_builder.h"
#include "editor/document/builder/tests/fixture_projects.h"
#include "editor/document/import/swf_rebuild.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using build_fixtures::FixtureMovie;
using build_fixtures::Rgb;

constexpr int kPerFrame = 10;

// Symbols: graphics of one rectangle each (a graphic and its shape are two symbols of the SWF file); the
// scene places ten graphics a keyframe. The symbols are made before the scene is filled: a new timeline's
// first layer consults the grid of the current one, whose cost follows that timeline's frames, not the
// number of symbols.
void MakeSymbols(FixtureMovie& f, int count) {
    const int32_t fill = f.SolidFill(Rgb(200, 40, 40));
    const int32_t line = f.LineStyle(1, Rgb(0, 0, 0));
    std::vector<int32_t> graphics;
    for (int s = 0; s < count / 2; ++s) {
        CTimeline* graphic = f.Symbol(TimelineKind::Graphic);
        const int32_t shape = f.RectShape(10 + s % 17, 10 + s % 13, fill, line);
        f.Place(graphic, FixtureMovie::Layer(graphic)->GetFrame(1), ElementKind::Shape, shape, 0, 0);
        graphics.push_back(graphic->m_id);
    }
    CTimeline* scene = f.Scene();
    CLayer* layer = FixtureMovie::Layer(scene);
    FixtureMovie::Extend(layer, int(graphics.size() + kPerFrame - 1) / kPerFrame);
    for (size_t s = 0; s < graphics.size(); ++s) {
        CFrame* frame = layer->GetFrame(1 + int(s) / kPerFrame);
        frame->m_keyWord = 1;
        f.Place(scene, frame, ElementKind::Graphic, graphics[s], 40 * (s % kPerFrame), s % 300);
    }
    FixtureMovie::Refresh(layer);
}

// Frames: one layer with a keyframe a frame, each placing the same shape a little further on.
void MakeFrames(FixtureMovie& f, int count) {
    const int32_t shape = f.RectShape(20, 20, f.SolidFill(Rgb(40, 40, 200)));
    CTimeline* scene = f.Scene();
    CLayer* layer = FixtureMovie::Layer(scene);
    FixtureMovie::Extend(layer, count);
    for (int n = 1; n <= count; ++n) {
        CFrame* frame = layer->GetFrame(n);
        frame->m_keyWord = 1;
        f.Place(scene, frame, ElementKind::Shape, shape, n % 400, n % 300);
    }
    FixtureMovie::Refresh(layer);
}

struct Figures {
    double make = 0, build = 0, write = 0, rebuild = 0;
};

template <class Make> Figures Measure(Make make, int count, int runs, const std::filesystem::path& folder) {
    const auto built = folder / "bench_movie_growth_built.swf";
    const auto rebuilt = folder / "bench_movie_growth_rebuilt.swf";
    Figures ms;
    ms.make = bench::MedianCpuMs(runs, [&] {
        FixtureMovie f(550, 400);
        make(f, count);
    });
    {
        FixtureMovie f(550, 400);
        make(f, count);
        ms.build = bench::MedianCpuMs(runs, [&] { CMovieBuilder(&f.Movie(), nullptr).BuildMovie(); });
        ms.write = bench::MedianMsOfPrepared(
            runs, bench::CpuNowMs,
            [&] {
                auto builder = std::make_unique<CMovieBuilder>(&f.Movie(), nullptr);
                builder->BuildMovie();
                return builder;
            },
            [&](auto& builder) {
                if (builder->WriteSwf(built.string()) != 1)
                    std::printf("  %s was not written\n", built.c_str());
            });
    }
    // As `quarnel-tool rebuild`: no movie is the editor's current one.
    ms.rebuild = bench::MedianCpuMs(runs, [&] {
        std::string problem;
        if (RebuildSwfFile(built.string(), rebuilt.string(), problem) != 1)
            std::printf("  rebuild: %s\n", problem.c_str());
    });
    std::error_code ec;
    std::filesystem::remove(built, ec);
    std::filesystem::remove(rebuilt, ec);
    return ms;
}

template <class Make>
void Series(const char* title, const char* unit, std::initializer_list<int> sizes, Make make, int runs, int largest,
            const std::filesystem::path& folder) {
    std::printf("%s (median of %d runs; processor microseconds per %s)\n", title, runs, unit);
    std::printf("  %8s %12s %12s %12s %12s\n", unit, "make", "build", "write", "rebuild");
    for (int count : sizes) {
        if (count > largest)
            continue;
        const Figures ms = Measure(make, count, runs, folder);
        const double per = 1000.0 / count;
        std::printf("  %8d %12.2f %12.2f %12.2f %12.2f\n", count, ms.make * per, ms.build * per, ms.write * per,
                    ms.rebuild * per);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int largest = argc > 2 ? std::atoi(argv[2]) : 1 << 30;
    const std::string only = argc > 3 ? argv[3] : "";
    // A memory-backed folder where there is one, so that the disk does not enter the figures.
    const std::filesystem::path folder =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    if (only != "frames")
        Series("symbols: graphics of one rectangle, ten placed a keyframe", "symbol", {1000, 5000, 20000}, MakeSymbols,
           runs, largest, folder);
    if (only != "symbols")
        Series("frames: one layer, a keyframe a frame placing one shape", "frame", {1000, 8000, 32000}, MakeFrames, runs,
           largest, folder);
    return 0;
}
