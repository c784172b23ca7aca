// Peak memory of the editor with a large SWF open: the movie of the SWF benches with each shape drawn six
// times over (10,000 gradient shapes of 120 curved edges, about 10 MB uncompressed), opened as the editor opens a
// SWF without its windows: the import into a new movie, the first frame's display, and the scenes merged
// into one clip that takes the movie's place. Each open runs in a process of its own (this program again),
// beside one that makes the same empty movie and opens nothing; prints both peaks and the open's against the
// file's size (medians of the runs).
//
//   bench_editor_memory [RUNS]   runs of each (3)
#include "bench/bench_timing.h"
#include "bench/shape_movie.h"
#include "bench/tool_process.h"
#include "editor/document/import/swf_importer.h"
#include "editor/document/movie_merge.h"
#include "editor/document/progress_job_runner.h"
#include "editor/stage/text/text_engine_layout.h"
#include "model/movie_model.h"
#include "model/timeline.h"
#include "swf/swf_file_writer.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace SWFMovieData;

constexpr int kCopies = 6;

// The shared movie with each shape drawn kCopies times over by as many random outlines, so that the file is
// about six times as large while its shapes stay as many as the editor holds.
std::unique_ptr<CMovie> MakeLargeMovie() {
    std::unique_ptr<CMovie> movie = bench::shape_movie::MakeMovie(bench::shape_movie::Kind::GradientCurves);
    for (int k = 1; k < kCopies; ++k) {
        std::unique_ptr<CMovie> copy = bench::shape_movie::MakeMovie(bench::shape_movie::Kind::GradientCurves);
        auto& to = movie->m_property->m_symbols;
        auto& from = copy->m_property->m_symbols;
        for (size_t s = 0; s < to.size() && s < from.size(); ++s) {
            auto* shape = dynamic_cast<CShape*>(to[s].get());
            const auto* more = dynamic_cast<const CShape*>(from[s].get());
            if (shape && more)
                shape->m_points.insert(shape->m_points.end(), more->m_points.begin(), more->m_points.end());
        }
    }
    movie->m_property->m_compress = 0;
    return movie;
}

// One child: the empty movie a new document holds, then with a path the open; the peak is the process's.
int Child(const char* path, const std::filesystem::path& classes) {
    const CTextEngineInstaller textEngine;
    auto movie = std::make_unique<CMovieModel>();
    if (!path)
        return 0;
    const ClassFolderChoice folder = [&classes](const std::string&) {
        return std::optional<std::string>(classes.string());
    };
    if (ImportSwfToDocument(*movie, path, folder, RunProgressJob, nullptr, kSceneLimit) != 1)
        return 1;
    if (CTimeline* timeline = movie->FindTimeline(movie->m_currentTimelineId))
        timeline->BuildDisplay(1, false, movie.get(), false);
    std::unique_ptr<CMovieModel> merged = MergeScenesIntoSymbol(*movie);
    movie = std::move(merged);
    return movie->m_scenes.size() == 1 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0)
        return Child(argc > 3 ? argv[3] : nullptr, argc > 2 ? argv[2] : "");
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::filesystem::path folder =
        (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                   : std::filesystem::temp_directory_path()) /
        ("bench-editor-memory-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string swf = (folder / "movie.swf").string(), classes = (folder / "classes").string();
    {
        std::unique_ptr<CMovie> movie = MakeLargeMovie();
        if (BuildSWF(movie.get(), swf.c_str(), nullptr, 0) != 1) {
            std::fprintf(stderr, "the movie could not be written to %s\n", swf.c_str());
            return 1;
        }
    }
    std::error_code error;
    const double input = double(std::filesystem::file_size(swf, error));
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
    const bench::ChildFigures empty = bench::MedianRun(self, runs, {"--child", classes});
    const bench::ChildFigures open = bench::MedianRun(self, runs, {"--child", classes, swf});
    std::filesystem::remove_all(folder);
    std::printf("editor open: %d gradient shapes of %d curved edges, movie.swf %.2f MiB (median of %d runs)\n",
                bench::shape_movie::kFrames * bench::shape_movie::kPerFrame, bench::shape_movie::kEdges * kCopies,
                input / 1048576.0, runs);
    if (!empty.ok || !open.ok) {
        std::printf("  the %s failed\n", empty.ok ? "open" : "empty movie");
        return 1;
    }
    const double emptyBytes = double(empty.peakKiB) * 1024.0, openBytes = double(open.peakKiB) * 1024.0;
    std::printf("  empty movie: peak %.1f MiB\n", emptyBytes / 1048576.0);
    std::printf("  movie open:  peak %.1f MiB, %.1f x the file; beyond the empty movie %.1f MiB, %.1f x the file; "
                "%.3f s CPU\n",
                openBytes / 1048576.0, openBytes / input, (openBytes - emptyBytes) / 1048576.0,
                (openBytes - emptyBytes) / input, open.cpuSeconds);
    return 0;
}
