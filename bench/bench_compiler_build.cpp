// Build (parse and code generation) of a generated 10,000-line frame script: prints the time of a build,
// the bytes it gave and lines per second.
#include "compiler/swf_compiler.h"
#include "bench/generated_script.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// Builds one script file ten times and reports the fastest round, the one least disturbed by other
// load on the machine.
int main() {
    const int lines = 10000;
    std::string text = bench::GeneratedScript(lines);
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("bench-compiler-build-" + std::to_string(::getpid()) + ".as");
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // first build opens it.
    std::ofstream(path, std::ios::binary) << text;

    double best = 1e9;
    int result = 0;
    int bytes = 0;
    for (int round = 0; round < 10; ++round) {
        auto start = std::chrono::steady_clock::now();
        // New objects each round keep messages and code from piling up; making them counts in the
        // time, destroying them does not.
        SWFCompiler compiler(7, 2, false, false, "");
        InfsMgr infs;
        BinCode bin;
        result = compiler.Build(CODE_FRAME_ACTIONS, path.c_str(), bin, infs, 1, nullptr);
        bytes = bin.binSize();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best = std::min(best, seconds);
    }
    std::filesystem::remove(path);
    if (result != SWFCompiler::RESULT_OK) {
        std::fprintf(stderr, "the generated script did not build clean (result %d)\n", result);
        return 1;
    }
    // best is in seconds: 0.05 would print as 50.00 ms and 200,000 lines per second.
    std::printf("build of %d lines (%zu bytes of source, %d bytes of actions): %.2f ms, %.0f lines per second\n",
                lines, text.size(), bytes, best * 1000, lines / best);
    return 0;
}
