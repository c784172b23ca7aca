// The movie build of a generated project: 2,000 shapes over 500 frames (four layers of keyframes, each
// placing its own shape), with a frame script on every tenth frame. Prints the build time split into
// the model walk, conversion, compilation and writing.
//
// The builder walks and converts in one pass, so the split is measured by difference: the walk alone
// (every scene, layer, frame and instance visited as the builder visits them), the build of the movie
// without its scripts (walk and conversion), the build with them (adding compilation), and BuildSWF.
#include "bench/bench_timing.h"
#include "bench/generated_script.h"
#include "editor/document/builder/movie_builder.h"
#include "editor/document/builder/tests/fixture_projects.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

using build_fixtures::FixtureMovie;
using build_fixtures::Rgb;

constexpr int kFrames = 500;
constexpr int kLayers = 4;
constexpr int kScriptEvery = 10;

void Generate(FixtureMovie& f) {
    CTimeline* scene = f.Scene();
    for (int l = 1; l < kLayers; ++l)
        f.AddLayer(scene);
    const int32_t fill = f.SolidFill(Rgb(200, 40, 40));
    const int32_t line = f.LineStyle(1, Rgb(0, 0, 0));
    const std::string script = bench::GeneratedScript(10);
    for (int l = 0; l < kLayers; ++l) {
        CLayer* layer = FixtureMovie::Layer(scene, size_t(l));
        FixtureMovie::Extend(layer, kFrames);
        for (int n = 1; n <= kFrames; ++n) {
            CFrame* frame = layer->GetFrame(n);
            frame->m_keyWord = 1;
            const int32_t shape = f.RectShape(10 + n % 7, 10 + l, fill, line);
            f.Place(scene, frame, ElementKind::Shape, shape, n % 100, l * 20);
            if (l == 0 && n % kScriptEvery == 1)
                frame->m_script = script;
        }
        FixtureMovie::Refresh(layer);
    }
}

// The builder's traversal without any conversion: what the walk itself costs.
double WalkOnly(const CMovieModel& movie, double& checksum) {
    checksum = 0;
    for (const auto& scene : movie.m_scenes)
        for (const auto& layer : scene->m_layers)
            for (const auto& frame : layer->m_frames)
                for (const auto& instance : frame->m_instances)
                    checksum += CMovieBuilder::InstanceMatrix(*instance, 0, 0).translateX;
    return checksum;
}

} // namespace

int main() {
    FixtureMovie fixture(550, 400);
    Generate(fixture);
    CMovieModel& movie = fixture.Movie();
    const auto out = std::filesystem::temp_directory_path() / "bench_movie_build.swf";
    constexpr int kRuns = 5;

    double checksum = 0;
    const double walk = bench::MedianMs(kRuns, [&] { WalkOnly(movie, checksum); });
    const double withScripts = bench::MedianMs(kRuns, [&] { CMovieBuilder(&movie, nullptr).BuildMovie(); });
    int written = 1;
    const double writing = bench::MedianMsOfPrepared(
        kRuns, bench::WallNowMs,
        [&] {
            auto built = std::make_unique<CMovieBuilder>(&movie, nullptr);
            built->BuildMovie();
            return built;
        },
        [&](auto& built) { written = std::min(written, built->WriteSwf(out.string())); });
    for (auto& frame : FixtureMovie::Layer(fixture.Scene())->m_frames)
        frame->m_script.clear();
    const double withoutScripts = bench::MedianMs(kRuns, [&] { CMovieBuilder(&movie, nullptr).BuildMovie(); });
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(out, ec);
    std::filesystem::remove(out, ec);
    if (written != 1)
        std::printf("the movie was not written\n");

    std::printf("movie build: %d shapes, %d frames, %d scripts, %ju bytes written (median of %d runs; walk "
                "checksum %.0f)\n",
                kLayers * kFrames, kFrames, kFrames / kScriptEvery, uintmax_t(ec ? 0 : bytes), kRuns, checksum);
    std::printf("  model walk   %9.2f ms\n", walk);
    std::printf("  conversion   %9.2f ms\n", withoutScripts - walk);
    std::printf("  compilation  %9.2f ms\n", withScripts - withoutScripts);
    std::printf("  writing      %9.2f ms\n", writing);
    std::printf("  total        %9.2f ms\n", withScripts + writing);
    return 0;
}
