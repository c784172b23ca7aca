#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

// Runs work(i) for every i in [0, count) on up to `threads` threads (the calling one among them), each
// taking the next index from a shared counter; returns once all are done.
template <class Work> void RunShared(size_t count, int threads, Work work) {
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i; (i = next++) < count;)
            work(i);
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads && size_t(t) < count; ++t)
        pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool)
        t.join();
}

// The threads an interactive draw of one frame takes: the processors, at most 8.
inline int FrameDrawThreads() {
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}
