// Every action block of the movies of the player-test corpus decompiles whole: the sanitizer build runs
// this too, so a read outside a block or an overflow shows here.
#include "swf/action_block_walker.h"
#include "decompiler/decompile_block.h"
#include "decompiler/scriptlens.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> CorpusMovies() {
    std::vector<fs::path> movies;
    const fs::path root = fs::path(QUARNEL_SOURCE_DIR) / "tests/corpus/player-tests";
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == ".swf")
            movies.push_back(entry.path());
    std::sort(movies.begin(), movies.end());
    return movies;
}

std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Braces of the text outside string literals and comments: every block that opens also closes.
int BraceBalance(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n')
                ++i;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth < 0)
                return -1;
        }
    }
    return depth;
}

} // namespace

TEST(CorpusTest, EveryActionBlockDecompilesWhole) {
    const auto movies = CorpusMovies();
    ASSERT_GE(movies.size(), 100u);
    size_t blocks = 0;
    for (const auto& movie : movies) {
        scriptlens::CActionBlockWalker walker;
        ASSERT_TRUE(walker.Open(ReadFile(movie))) << movie << ": " << walker.Error();
        EXPECT_TRUE(walker.Skipped().empty()) << movie;
        for (const auto& block : walker.Blocks()) {
            ++blocks;
            const std::string where = movie.parent_path().filename().string() + ", " + block.timeline + ", frame " +
                                      std::to_string(block.frame) + ", " + block.owner;
            // A copy of exactly the block's bytes, so that a read past its end is caught.
            const std::vector<uint8_t> bytes(walker.Bytes(block), walker.Bytes(block) + block.length);
            const std::string raw =
                scriptlens::DecompileBlock(bytes.data(), block.length, block.kind, walker.Version(), kActionTextRaw);
            EXPECT_EQ(raw.find("// Malformed"), std::string::npos) << where << "\n" << raw;
            EXPECT_EQ(BraceBalance(raw), 0) << where << "\n" << raw;
            scriptlens::DecompileBlock(bytes.data(), block.length, block.kind, walker.Version(), kActionTextFormatted);
            scriptlens::DecompileBlock(bytes.data(), block.length, block.kind, walker.Version(), kActionTextListing);
        }
    }
    EXPECT_GT(blocks, 100u);
}
