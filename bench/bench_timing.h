#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <ctime>
#include <vector>

// What the benchmark programs share: the time since a start and a throughput line.
namespace bench {

inline double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

inline void Report(const char* what, size_t bytes, double seconds) {
    std::printf("%-46s %8.1f MB/s  (%zu bytes in %.3f s)\n", what, bytes / seconds / 1e6, bytes, seconds);
}

inline double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The median of `runs` timed calls of f, in milliseconds: steadier than the mean on a busy machine.
template <class F> double MedianMs(int runs, F&& f) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        f();
        t.push_back(Ms(std::chrono::steady_clock::now() - start));
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// The processor time of the whole process (every thread) so far, in milliseconds: a busy machine disturbs
// it far less than the clock on the wall.
inline double CpuNowMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The median of `runs` timed calls of f in processor time.
template <class F> double MedianCpuMs(int runs, F&& f) {
    auto now = CpuNowMs;
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        const double start = now();
        f();
        t.push_back(now() - start);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// The same for work that can run only once on what it is given (a built movie is written once): each call
// f(prepare()) is timed without its preparation. `clock` gives the time in milliseconds.
template <class Clock, class P, class F> double MedianMsOfPrepared(int runs, Clock clock, P&& prepare, F&& f) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        auto prepared = prepare();
        const double start = clock();
        f(prepared);
        t.push_back(clock() - start);
    }
    return Median(std::move(t));
}

inline double WallNowMs() {
    return Ms(std::chrono::steady_clock::now().time_since_epoch());
}

} // namespace bench
