#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>

// What the benchmark programs share: the time since a start and a throughput line.
namespace bench {

inline double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

inline void Report(const char* what, size_t bytes, double seconds) {
    std::printf("%-46s %8.1f MB/s  (%zu bytes in %.3f s)\n", what, bytes / seconds / 1e6, bytes, seconds);
}

} // namespace bench
