// quarnel-tool as2swf on the compiler benches' generated frame script at growing sizes, each run in a
// process of its own: the processor time and the peak resident size of the process against the size of
// the source, and, over the sizes, the exponent with which the time grows (1 is linear; from a fit of
// log time on log lines) and the ratio of the peak to the source at the largest size.
//
//   bench_as2swf_scale [LINES [RUNS [TOOL]]]   the largest script's lines (1,000,000), halved three times
//                                             for the smaller ones; runs a size (1); the tool to run
#include "bench/bench_timing.h"
#include "bench/generated_script.h"
#include "bench/tool_process.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The build names the tool; without it every run fails.
#ifndef QUARNEL_TOOL_PATH
#define QUARNEL_TOOL_PATH ""
#endif

int main(int argc, char** argv) {
    const int lines = argc > 1 ? std::max(80, std::atoi(argv[1])) : 1000000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    const std::string tool = argc > 3 ? argv[3] : QUARNEL_TOOL_PATH;
    // A memory-backed folder where there is one, so that the disk does not enter the figures.
    const std::filesystem::path folder =
        (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                   : std::filesystem::temp_directory_path()) /
        ("bench-as2swf-scale-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string script = (folder / "script.as").string(), movie = (folder / "movie.swf").string();

    const bench::ChildFigures idle = bench::MedianRun(tool, runs, {}, true);
    std::printf("quarnel-tool as2swf of the generated frame script (median of %d runs a size)\n", runs);
    std::printf("  %s printing its usage: peak %.1f MiB\n", tool.c_str(), idle.peakKiB / 1024.0);
    std::printf("  %10s %11s %10s %10s %9s %13s %9s\n", "lines", "source MiB", "CPU s", "peak MiB", "x source",
                "beyond usage", "x source");
    std::vector<double> logLines, logSeconds;
    double lastRatio = 0;
    bool ok = true;
    for (int n = lines / 8; n <= lines; n *= 2) {
        const std::string text = bench::GeneratedScript(n);
        std::ofstream(script, std::ios::binary) << text;
        const bench::ChildFigures f = bench::MedianRun(tool, runs, {"as2swf", script, movie});
        const double source = double(text.size());
        if (!f.ok) {
            std::printf("  %10d failed\n", n);
            ok = false;
            break;
        }
        const double peak = f.peakKiB * 1024.0, above = double(f.peakKiB - idle.peakKiB) * 1024.0;
        std::printf("  %10d %11.2f %10.2f %10.1f %9.2f %13.1f %9.2f\n", n, source / 1048576.0, f.cpuSeconds,
                    peak / 1048576.0, peak / source, above / 1048576.0, above / source);
        lastRatio = peak / source;
        logLines.push_back(std::log(double(n)));
        logSeconds.push_back(std::log(std::max(f.cpuSeconds, 1e-3)));
    }
    std::filesystem::remove_all(folder);
    if (!ok || logLines.size() < 2)
        return 1;
    // Least squares: the slope of log time against log lines.
    const double k = double(logLines.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = 0; i < logLines.size(); ++i) {
        sx += logLines[i];
        sy += logSeconds[i];
        sxx += logLines[i] * logLines[i];
        sxy += logLines[i] * logSeconds[i];
    }
    const double exponent = (k * sxy - sx * sy) / (k * sxx - sx * sx);
    std::printf("  growth exponent of the time %.2f (goal at most 1.1); peak at %d lines %.2f x the source (goal at "
                "most 10)\n",
                exponent, lines / 8 << (logLines.size() - 1), lastRatio);
    return 0;
}
