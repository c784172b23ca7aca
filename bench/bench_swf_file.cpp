// Throughput of the SWF file writer and reader: a movie of 10,000 shapes of 20 curved edges with a
// gradient fill and a line, ten new ones a frame over 1,000 frames, written uncompressed and
// compressed by BuildSWF, compared with zlib alone on the same bytes at the same level, and read back
// by ParseSWF.
#include "swf/model/movie.h"
#include "swf/model/shape.h"
#include "swf/swf_file_reader.h"
#include "swf/swf_file_writer.h"
#include "bench/bench_timing.h"

#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

namespace {

using namespace SWFMovieData;

constexpr int kFrames = 1000;
constexpr int kPerFrame = 10;
constexpr int kEdges = 20;

std::unique_ptr<CMovie> MakeMovie() {
    auto movie = std::make_unique<CMovie>();
    movie->m_property = std::make_unique<CMovieProperty>();
    CMovieProperty& property = *movie->m_property;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int32_t> coordinate(-4000, 4000);
    movie->m_scenes.push_back(std::make_unique<CMovieClip>());
    CMovieClip& scene = *movie->m_scenes.back();
    auto layer = std::make_unique<LayerRecord>();
    layer->frameCount = kFrames;
    for (int f = 0; f < kFrames; ++f) {
        auto frame = std::make_unique<FrameRecord>();
        frame->startFrame = f + 1;
        for (int i = 0; i < kPerFrame; ++i) {
            auto shape = std::make_unique<CShape>();
            FillStyleRecord fill;
            fill.type = FillStyleRecord::kLinearGradient;
            fill.matrix.scaleX = fill.matrix.scaleY = 0.05f;
            fill.gradient.stops = {{0, 255, 0, 0, 255}, {255, 0, 0, 255, 128}};
            shape->m_fillStyles = {fill};
            shape->m_lineStyles = {{40, 0, 0, 0, 255}};
            shape->m_styleSets = {{1, 0, 1}};
            ShapePoint start;
            start.flags = ShapePoint::kMoveTo;
            start.styleSet = 1;
            shape->m_points.push_back(start);
            for (int e = 0; e < kEdges; ++e) {
                ShapePoint control, anchor;
                control.x = coordinate(rng), control.y = coordinate(rng);
                control.flags = ShapePoint::kControl;
                anchor.x = coordinate(rng), anchor.y = coordinate(rng);
                shape->m_points.push_back(control);
                shape->m_points.push_back(anchor);
            }
            auto placement = std::make_unique<PlaceRecord>();
            placement->symbolIndex = int32_t(property.AddSymbol(std::move(shape)));
            MatrixRecord m;
            m.translateX = float(100 * i);
            m.translateY = float(f % 300);
            placement->matrix = m;
            frame->placements.push_back(std::move(placement));
        }
        layer->frames.push_back(std::move(frame));
    }
    scene.m_layers.push_back(std::move(layer));
    return movie;
}

std::vector<uint8_t> Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

} // namespace

int main() {
    // A memory-backed folder where there is one, so that the disk does not enter the figures.
    const std::filesystem::path folder =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    const std::filesystem::path plainPath = folder / "bench_swf_file_plain.swf";
    const std::filesystem::path packedPath = folder / "bench_swf_file_packed.swf";
    std::unique_ptr<CMovie> movie = MakeMovie();

    double best[3] = {1e9, 1e9, 1e9};
    for (int round = 0; round < 3; ++round) {
        movie->m_property->m_compress = 0;
        auto t = std::chrono::steady_clock::now();
        if (BuildSWF(movie.get(), plainPath.c_str(), nullptr, 0) != 1)
            return 1;
        best[0] = std::min(best[0], bench::Seconds(t));
        movie->m_property->m_compress = 1;
        t = std::chrono::steady_clock::now();
        if (BuildSWF(movie.get(), packedPath.c_str(), nullptr, 0) != 1)
            return 1;
        best[1] = std::min(best[1], bench::Seconds(t));
    }
    const std::vector<uint8_t> plain = Read(plainPath);
    for (int round = 0; round < 3; ++round) {
        auto t = std::chrono::steady_clock::now();
        uLongf packed = compressBound(uLong(plain.size()));
        std::vector<uint8_t> out(packed);
        compress2(out.data(), &packed, plain.data() + 8, uLong(plain.size() - 8), Z_DEFAULT_COMPRESSION);
        best[2] = std::min(best[2], bench::Seconds(t));
    }
    double readBest = 1e9;
    size_t symbols = 0;
    for (int round = 0; round < 3; ++round) {
        auto t = std::chrono::steady_clock::now();
        CMovie* read = nullptr;
        const int result = ParseSWF(&read, plainPath.c_str(), nullptr, 1);
        readBest = std::min(readBest, bench::Seconds(t));
        symbols = result == 1 ? read->m_property->m_symbols.size() : 0;
        DeleteMovie(read);
    }

    std::printf("%d shapes of %d curved edges, %d new a frame over %d frames: %zu bytes, %zu bytes compressed\n",
                kFrames * kPerFrame, kEdges, kPerFrame, kFrames, plain.size(),
                size_t(std::filesystem::file_size(packedPath)));
    bench::Report("BuildSWF uncompressed (FWS)", plain.size(), best[0]);
    bench::Report("BuildSWF compressed (CWS)", plain.size(), best[1]);
    bench::Report("zlib alone on the same bytes, same level", plain.size(), best[2]);
    std::printf("%-46s %8.2f  (at most 0.25)\n", "writer's own work / zlib time (FWS)", best[0] / best[2]);
    std::printf("%-46s %8.2f\n", "(CWS time - zlib time) / zlib time", (best[1] - best[2]) / best[2]);
    bench::Report("ParseSWF uncompressed", plain.size(), readBest);
    std::printf("%-46s %8zu\n", "symbols read", symbols);
    std::filesystem::remove(plainPath);
    std::filesystem::remove(packedPath);
    return 0;
}
