// Throughput of the SWF file writer and reader on two movies of 10,000 shapes of 20 curved edges, ten
// new ones a frame over 1,000 frames: random curves with a gradient fill and a line, and circles of one
// solid fill: written uncompressed and compressed by BuildSWF, compared with zlib alone on the same
// bytes at the same level, and read back by ParseSWF. Medians of processor time (a busy machine
// disturbs it far less than the clock on the wall).
//
//   bench_swf_file [RUNS]   timed runs a figure (5)
#include "swf/swf_file_reader.h"
#include "swf/swf_file_writer.h"
#include "bench/bench_timing.h"
#include "bench/shape_movie.h"

#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using namespace SWFMovieData;
using namespace bench::shape_movie;

std::vector<uint8_t> Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Writes and reads one movie, printing its figures.
bool Measure(const char* title, Kind kind, int runs, const std::filesystem::path& folder) {
    const std::filesystem::path plainPath = folder / "bench_swf_file_plain.swf";
    const std::filesystem::path packedPath = folder / "bench_swf_file_packed.swf";
    std::unique_ptr<CMovie> movie = MakeMovie(kind);
    bool ok = true;
    auto write = [&](int compress, const std::filesystem::path& path) {
        movie->m_property->m_compress = compress;
        return bench::MedianCpuMs(runs, [&] { ok = ok && BuildSWF(movie.get(), path.c_str(), nullptr, 0) == 1; });
    };
    const double plainMs = write(0, plainPath), packedMs = write(1, packedPath);
    if (!ok)
        return false;
    const std::vector<uint8_t> plain = Read(plainPath);
    uLongf packedLength = 0;
    const double zlibMs = bench::MedianCpuMs(runs, [&] {
        packedLength = compressBound(uLong(plain.size()));
        std::vector<uint8_t> out(packedLength);
        compress2(out.data(), &packedLength, plain.data() + 8, uLong(plain.size() - 8), Z_DEFAULT_COMPRESSION);
    });
    // ParseSWF alone: the movie it gave is deleted outside the timed call, and that is timed apart.
    size_t symbols = 0;
    std::vector<double> readTimes, deleteTimes;
    for (int run = 0; run < runs; ++run) {
        CMovie* read = nullptr;
        double start = bench::CpuNowMs();
        const int result = ParseSWF(&read, plainPath.c_str(), nullptr, 1);
        readTimes.push_back(bench::CpuNowMs() - start);
        symbols = result == 1 ? read->m_property->m_symbols.size() : 0;
        start = bench::CpuNowMs();
        DeleteMovie(read);
        deleteTimes.push_back(bench::CpuNowMs() - start);
    }
    const double readMs = bench::Median(readTimes), deleteMs = bench::Median(deleteTimes);
    std::printf("%s: %d shapes of %d curved edges, %d new a frame over %d frames (median of %d runs)\n", title,
                kFrames * kPerFrame, kEdges, kPerFrame, kFrames, runs);
    std::printf("  %zu bytes; %zu bytes compressed by BuildSWF, %lu by zlib alone\n", plain.size(),
                size_t(std::filesystem::file_size(packedPath)), static_cast<unsigned long>(packedLength + 8));
    bench::Report("  BuildSWF uncompressed (FWS)", plain.size(), plainMs / 1e3);
    bench::Report("  BuildSWF compressed (CWS)", plain.size(), packedMs / 1e3);
    bench::Report("  zlib alone on the same bytes, same level", plain.size(), zlibMs / 1e3);
    std::printf("  %-44s %8.2f  (at most 0.25)\n", "writer's own work / zlib time (FWS)", plainMs / zlibMs);
    std::printf("  %-44s %8.2f  (at most 1.0)\n", "CWS time / zlib time", packedMs / zlibMs);
    bench::Report("  ParseSWF uncompressed", plain.size(), readMs / 1e3);
    std::printf("  %-44s %8.1f ms\n", "DeleteMovie of the movie read", deleteMs);
    std::printf("  %-44s %8zu\n", "symbols read", symbols);
    std::filesystem::remove(plainPath);
    std::filesystem::remove(packedPath);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // A memory-backed folder where there is one, so that the disk does not enter the figures.
    const std::filesystem::path folder =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    if (!Measure("gradient curves", Kind::GradientCurves, runs, folder) ||
        !Measure("solid circles", Kind::SolidCircles, runs, folder))
        return 1;
    return 0;
}
