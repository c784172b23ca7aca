// The compiler on large scripts: a generated frame script of 100,000 lines (5.1 MiB), the same text on
// one line, and 2.2 times as much on one line (11 MiB), each built from its file. Prints the median
// processor time of a build, lines (or MiB) per second, and the peak memory of a process that does
// nothing but that build, less the peak of one that only makes the text, against the size of the source.
//
//   bench_compiler_scale [RUNS [LINES]]   timed runs a figure (3); lines of the script (100,000)
#include "compiler/swf_compiler.h"
#include "bench/bench_timing.h"
#include "bench/generated_script.h"

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

int BuildFile(const std::filesystem::path& path, int& bytes) {
    SWFCompiler compiler(7, 2, false, false, "");
    InfsMgr infs;
    BinCode bin;
    const int result = compiler.Build(CODE_FRAME_ACTIONS, path.c_str(), bin, infs, 1, nullptr);
    bytes = bin.binSize();
    return result;
}

// The peak resident size in KiB of a child that runs f, or -1.
template <class F> long ChildPeakKiB(F&& f) {
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        f();
        std::_Exit(0);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status))
        return -1;
    return usage.ru_maxrss;
}

void Measure(const char* title, const std::string& text, int lines, int runs, const std::filesystem::path& path) {
    std::ofstream(path, std::ios::binary) << text;
    // The children are forked with the text already made, before any build has left freed memory
    // behind: a child's peak above an idle one's is the build's.
    ::malloc_trim(0);
    const long idle = ChildPeakKiB([] {});
    const long peak = ChildPeakKiB([&] {
        int unused = 0;
        BuildFile(path, unused);
    });
    int result = 0, bytes = 0;
    const double ms = bench::MedianCpuMs(runs, [&] { result = BuildFile(path, bytes); });
    std::filesystem::remove(path);
    const double mib = text.size() / 1048576.0;
    const double peakMiB = (peak - idle) / 1024.0;
    std::printf("%s: %d lines, %.2f MiB of source, %d bytes of actions, result %d (median of %d runs)\n", title, lines,
                mib, bytes, result, runs);
    std::printf("  build %9.1f ms CPU  %7.2f MiB/s", ms, mib / (ms / 1e3));
    if (lines > 1)
        std::printf("  %10.0f lines/s", lines / (ms / 1e3));
    std::printf("\n");
    std::printf("  peak memory of the build %8.1f MiB  (%.1f x the source; the process %.1f MiB)\n", peakMiB,
                peakMiB / mib, peak / 1024.0);
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int lines = argc > 2 ? std::max(10, std::atoi(argv[2])) : 100000;
    const std::filesystem::path path =
        (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                   : std::filesystem::temp_directory_path()) /
        ("bench-compiler-scale-" + std::to_string(::getpid()) + ".as");
    std::string text = bench::GeneratedScript(lines);
    Measure("many lines", text, lines, runs, path);
    // The same statements on one line: a line break ends no statement of the generated script.
    std::replace(text.begin(), text.end(), '\n', ' ');
    Measure("one line", text, 1, runs, path);
    text = bench::GeneratedScript(lines * 11 / 5);
    std::replace(text.begin(), text.end(), '\n', ' ');
    Measure("one line, 2.2 times as long", text, 1, runs, path);
    return 0;
}
