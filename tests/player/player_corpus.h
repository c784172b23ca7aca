#pragma once

// The player-test corpus of the source tree (tests/corpus/player-tests/README.md), for the tests that play
// its movies: the lines each must print and how many frames it plays.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quarnel::player::corpus {

inline std::filesystem::path Folder() {
    return std::filesystem::path(QUARNEL_SOURCE_DIR) / "tests/corpus/player-tests";
}

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// output.txt: one line per trace line, each ending in LF.
inline std::vector<std::string> ExpectedLines(const std::string& movie) {
    const std::string text = ReadFile(Folder() / movie / "output.txt");
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// test.toml: "num_frames = N" or "num_ticks = N" (a tick is one frame's time for these movies); 0 when it
// gives neither.
inline int FrameCount(const std::string& movie) {
    std::istringstream in(ReadFile(Folder() / movie / "test.toml"));
    std::string line;
    while (std::getline(in, line)) {
        for (const char* key : {"num_frames", "num_ticks"}) {
            if (line.rfind(key, 0) == 0) {
                std::size_t eq = line.find('=');
                if (eq != std::string::npos)
                    return std::atoi(line.c_str() + eq + 1);
            }
        }
    }
    return 0;
}

// The names listed in a file of the corpus folder (reproduced.txt), one a line.
inline std::vector<std::string> Listed(const std::string& file) {
    std::vector<std::string> names;
    std::istringstream in(ReadFile(Folder() / file));
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            names.push_back(line);
    return names;
}

} // namespace quarnel::player::corpus
