#pragma once

#include "bench/bench_timing.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// What the benches that run quarnel-tool share: one run of the tool in a process of its own, its output
// thrown away, and the peak resident size and processor time of that process.
namespace bench {

struct ChildFigures {
    bool ok = false; // it exited with 0
    long peakKiB = 0;
    double cpuSeconds = 0;
};

inline ChildFigures RunProgram(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> copies = args;
    std::string path = program;
    std::vector<char*> argv{path.data()};
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child < 0)
        return {};
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
        ::execv(argv[0], argv.data());
        std::_Exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child)
        return {};
    ChildFigures figures;
    figures.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    figures.peakKiB = usage.ru_maxrss;
    figures.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                         usage.ru_stime.tv_usec / 1e6;
    return figures;
}

// The medians of `runs` runs; not ok when any run failed (a run meant to fail, such as printing the usage,
// counts as ok with expectFailure).
inline ChildFigures MedianRun(const std::string& program, int runs, const std::vector<std::string>& args,
                              bool expectFailure = false) {
    std::vector<double> peaks, cpu;
    ChildFigures result;
    result.ok = true;
    for (int run = 0; run < runs; ++run) {
        const ChildFigures f = RunProgram(program, args);
        result.ok = result.ok && (f.ok != expectFailure) && f.peakKiB > 0;
        peaks.push_back(double(f.peakKiB));
        cpu.push_back(f.cpuSeconds);
    }
    result.peakKiB = long(Median(peaks));
    result.cpuSeconds = Median(cpu);
    return result;
}

} // namespace bench
