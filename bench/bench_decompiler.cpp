// Throughput of the ActionScript decompiler: every action block of the movies of a folder (by default the
// player-test corpus of the source tree) decompiled again and again through ReadAS, as the SWF import
// calls it, in MB of action bytecode per second of CPU time, for each output mode.
#include "swf/action_block_walker.h"
#include "decompiler/scriptlens.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Block {
    std::vector<uint8_t> bytes;
    uint32_t kind;
    uint32_t version;
};

// CPU time of this process: on a machine shared with other work, wall time would measure the others.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

} // namespace

int main(int argc, char** argv) {
    const fs::path root = argc > 1 ? fs::path(argv[1]) : fs::path(QUARNEL_SOURCE_DIR) / "tests/corpus/player-tests";
    if (!fs::is_directory(root)) {
        std::fprintf(stderr, "usage: bench_decompiler [FOLDER]  (FOLDER holds .swf files; default %s)\n", root.c_str());
        return 2;
    }
    std::vector<Block> blocks;
    size_t total = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".swf")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        scriptlens::CActionBlockWalker walker;
        if (!walker.Open(file))
            continue;
        for (const auto& b : walker.Blocks()) {
            blocks.push_back(
                {std::vector<uint8_t>(walker.Bytes(b), walker.Bytes(b) + b.length), b.kind, walker.Version()});
            total += b.length;
        }
    }
    if (blocks.empty()) {
        std::fprintf(stderr, "bench_decompiler: no action blocks under %s\n", root.c_str());
        return 1;
    }
    std::printf("%zu action blocks, %zu bytes of bytecode\n", blocks.size(), total);

    for (const auto& [mode, name] : {std::pair{kActionTextRaw, "decompiled text"},
                                     std::pair{kActionTextFormatted, "formatted text (the import's mode)"},
                                     std::pair{kActionTextListing, "action listing"}}) {
        size_t bytes = 0;
        size_t text = 0;
        const double start = CpuSeconds();
        do {
            for (const auto& b : blocks) {
                char* out = ReadAS(b.bytes.data(), static_cast<uint32_t>(b.bytes.size()), b.kind, b.version, mode);
                if (out)
                    text += std::char_traits<char>::length(out);
                FreeAS(out);
                bytes += b.bytes.size();
            }
        } while (CpuSeconds() - start < 3.0);
        const double seconds = CpuSeconds() - start;
        std::printf("%-36s %8.1f MB/s  (%zu bytes in %.2f s of CPU time, %zu bytes of text)\n", name,
                    bytes / seconds / 1e6, bytes, seconds, text);
    }
    return 0;
}
