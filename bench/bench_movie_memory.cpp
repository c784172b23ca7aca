// Peak memory of the tool's roads through a large movie: the SWF movie of 10,000 gradient shapes of 20
// curved edges (ten new ones a frame over 1,000 frames, written uncompressed) is rebuilt, imported into a
// project, and that project built and rendered, each by quarnel-tool in a process of its own. Prints each
// road's peak resident size against its input, the same less the peak of a tool that only prints its
// usage, and the processor time of the process (medians of the runs); and the size of the project written
// against the movie's.
//
//   bench_movie_memory [RUNS [TOOL]]   runs a road (3); the tool to run (the one built beside the bench)
#include "bench/bench_timing.h"
#include "bench/shape_movie.h"
#include "bench/tool_process.h"
#include "swf/swf_file_writer.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// The build names the tool; without it every road fails.
#ifndef QUARNEL_TOOL_PATH
#define QUARNEL_TOOL_PATH ""
#endif

namespace {

using bench::ChildFigures;

std::string& ToolPath() {
    static std::string path = QUARNEL_TOOL_PATH;
    return path;
}

ChildFigures MedianRun(int runs, const std::vector<std::string>& args, bool expectFailure = false) {
    return bench::MedianRun(ToolPath(), runs, args, expectFailure);
}

double MiB(double bytes) {
    return bytes / 1048576.0;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    if (argc > 2)
        ToolPath() = argv[2];
    // A memory-backed folder where there is one, so that the disk does not enter the figures.
    const std::filesystem::path folder =
        (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                   : std::filesystem::temp_directory_path()) /
        ("bench-movie-memory-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string swf = (folder / "movie.swf").string(), rebuilt = (folder / "rebuilt.swf").string(),
                      project = (folder / "movie.qnp").string(), built = (folder / "built.swf").string(),
                      frame = (folder / "frame.png").string();
    {
        std::unique_ptr<SWFMovieData::CMovie> movie = bench::shape_movie::MakeMovie(bench::shape_movie::Kind::GradientCurves);
        movie->m_property->m_compress = 0;
        if (BuildSWF(movie.get(), swf.c_str(), nullptr, 0) != 1) {
            std::fprintf(stderr, "the movie could not be written to %s\n", swf.c_str());
            return 1;
        }
    }
    const ChildFigures idle = MedianRun(runs, {}, true);
    std::printf("gradient curves: %d shapes of %d curved edges, %d new a frame over %d frames (median of %d runs)\n",
                bench::shape_movie::kFrames * bench::shape_movie::kPerFrame, bench::shape_movie::kEdges,
                bench::shape_movie::kPerFrame, bench::shape_movie::kFrames, runs);
    std::printf("  %s printing its usage: peak %.1f MiB, %.3f s CPU\n", ToolPath().c_str(), idle.peakKiB / 1024.0,
                idle.cpuSeconds);
    std::printf("  %-8s %-10s %10s %10s %8s %12s %8s %8s\n", "road", "input", "input MiB", "peak MiB", "x input",
                "beyond usage", "x input", "CPU s");
    struct Road {
        const char* name;
        std::vector<std::string> args;
        std::string input;
    };
    // Import before build and render: they read the project it writes.
    const Road roads[] = {
        {"swf-info", {"swf-info", swf}, swf},
        {"rebuild", {"rebuild", swf, rebuilt}, swf},
        {"import", {"import", swf, project}, swf},
        {"build", {"build", project, built}, project},
        {"render", {"render", project, "1", frame}, project},
    };
    bool ok = true;
    for (const Road& road : roads) {
        const ChildFigures f = MedianRun(runs, road.args);
        std::error_code error;
        const double input = double(std::filesystem::file_size(road.input, error));
        if (!f.ok || error) {
            std::printf("  %-8s failed\n", road.name);
            ok = false;
            continue;
        }
        const double peak = f.peakKiB * 1024.0, above = double(f.peakKiB - idle.peakKiB) * 1024.0;
        std::printf("  %-8s %-10s %10.2f %10.1f %8.1f %12.1f %8.1f %8.3f\n", road.name,
                    road.input == swf ? "movie.swf" : "movie.qnp", MiB(input), MiB(peak), peak / input, MiB(above),
                    above / input, f.cpuSeconds);
    }
    std::error_code error;
    const double swfBytes = double(std::filesystem::file_size(swf, error));
    const double projectBytes = double(std::filesystem::file_size(project, error));
    if (!error && swfBytes > 0)
        std::printf("  project written: %.2f MiB, %.1f x the movie\n", MiB(projectBytes), projectBytes / swfBytes);
    std::filesystem::remove_all(folder);
    return ok ? 0 : 1;
}
