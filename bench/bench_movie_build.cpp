// The movie build of a generated project: 2,000 shapes over 500 frames (four layers of keyframes, each
// placing its own shape), with a frame script on every tenth frame. Prints the build time split into
// the model walk, conversion, compilation and writing.
//
// The builder walks and converts in one pass, so the split is measured by difference: the walk alone
// (every scene, layer, frame and instance visited as the builder visits them), the build of the movie
// without its scripts (walk and conversion), the build with them (adding compilation), and BuildSWF.
#include "bench/bench_timing.h"
#include "bench/generated_script.h"
#include "editor/document/build/movie_builder.h"
#include "editor/document/build/tests/fixture_projects.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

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
double WalkOnly(const CMovieModel& movie) {
    const auto start = std::chrono::steady_clock::now();
    double sum = 0;
    for (const auto& scene : movie.m_scenes)
        for (const auto& layer : scene->m_layers)
            for (const auto& frame : layer->m_frames)
                for (const auto& instance : frame->m_instances)
                    sum += CMovieBuilder::InstanceMatrix(*instance, 0, 0).translateX;
    const double seconds = bench::Seconds(start);
    std::printf("(walk checksum %.0f)\n", sum);
    return seconds;
}

double Build(CMovieModel& movie, const std::filesystem::path* out, double* writing) {
    const auto start = std::chrono::steady_clock::now();
    CMovieBuilder builder(&movie, nullptr);
    builder.BuildMovie();
    const double seconds = bench::Seconds(start);
    if (out) {
        const auto written = std::chrono::steady_clock::now();
        if (builder.WriteSwf(out->string()) != 1)
            std::printf("the movie was not written\n");
        *writing = bench::Seconds(written);
    }
    return seconds;
}

} // namespace

int main() {
    FixtureMovie fixture(550, 400);
    Generate(fixture);
    CMovieModel& movie = fixture.Movie();
    const auto out = std::filesystem::temp_directory_path() / "bench_movie_build.swf";

    const double walk = WalkOnly(movie);
    double writing = 0;
    const double withScripts = Build(movie, &out, &writing);
    for (auto& frame : FixtureMovie::Layer(fixture.Scene())->m_frames)
        frame->m_script.clear();
    const double withoutScripts = Build(movie, nullptr, nullptr);
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(out, ec);
    std::filesystem::remove(out, ec);

    std::printf("movie build: %d shapes, %d frames, %d scripts, %ju bytes written\n", kLayers * kFrames, kFrames,
                kFrames / kScriptEvery, uintmax_t(ec ? 0 : bytes));
    std::printf("  model walk   %8.3f s\n", walk);
    std::printf("  conversion   %8.3f s\n", withoutScripts - walk);
    std::printf("  compilation  %8.3f s\n", withScripts - withoutScripts);
    std::printf("  writing      %8.3f s\n", writing);
    std::printf("  total        %8.3f s\n", withScripts + writing);
    return 0;
}
