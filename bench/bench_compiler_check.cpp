// Syntax check of a generated 10,000-line frame script: prints the time of a check and lines per second.
#include "compiler/swf_compiler.h"
#include "bench/generated_script.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// Times the check alone: unlike a build, it is given no BinCode to fill. The fastest of ten rounds
// is reported.
int main() {
    const int lines = 10000;
    std::string text = bench::GeneratedScript(lines);
    // The process id in the name keeps runs going on at the same time from sharing a file.
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("bench-compiler-check-" + std::to_string(::getpid()) + ".as");
    std::ofstream(path, std::ios::binary) << text;

    // Larger than a round could plausibly take, so the first measured time replaces it.
    double best = 1e9;
    int result = 0;
    for (int round = 0; round < 10; ++round) {
        auto start = std::chrono::steady_clock::now();
        SWFCompiler compiler(7, 2, false, false, "");
        InfsMgr infs;
        result = compiler.CheckSyntax(CODE_FRAME_ACTIONS, path.c_str(), infs, -1, nullptr);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best = std::min(best, seconds);
    }
    // Removed before the result is looked at, so a failed check leaves no script behind either.
    // The result tested is that of the last round.
    std::filesystem::remove(path);
    if (result != SWFCompiler::RESULT_OK) {
        std::fprintf(stderr, "the generated script did not check clean (result %d)\n", result);
        return 1;
    }
    std::printf("syntax check of %d lines (%zu bytes): %.2f ms, %.0f lines per second\n", lines, text.size(),
                best * 1000, lines / best);
    return 0;
}
