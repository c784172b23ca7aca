#pragma once

#include "compiler/tests/test_movie.h"

#include <filesystem>
#include <string>
#include <vector>

// The movies that the compiler's movie tests and their player tests share.
namespace scriptloom::test {

// A button at (100, 100), 100 pixels square, whose `on (release) { gotoAndStop("Scene 2", 3); }` was
// compiled as button actions with scenes of two frames each: frame 5 traces "landed on frame 5".
struct ButtonMovie {
    std::vector<unsigned char> buttonActions;
    std::vector<unsigned char> swf;
    std::string messages; // of the compiles, empty when they were clean
};
ButtonMovie MakeButtonMovie();

// One frame holding a clip whose `onClipEvent (enterFrame)` traces "enter 1", "enter 2" ...
struct ClipMovie {
    std::vector<unsigned char> clipActions;
    std::vector<unsigned char> swf;
    std::string messages;
};
ClipMovie MakeClipMovie();

// The reproduced player tests that have a test.as, compiled as frame 1 of a movie at the version of
// their test.toml (8 for none or a later one) with their frame count.
struct CorpusMovie {
    std::string name;
    int frames = 1;
    int version = 8;
    bool needsOriginal = false; // uses the original movie's stage, library or other scripts
    std::filesystem::path swf;  // empty when the script did not compile
    std::string messages;
    std::vector<std::string> expected; // output.txt
};
std::vector<CorpusMovie> MakeCorpusMovies(const std::filesystem::path& outDir);

void WriteFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes);

} // namespace scriptloom::test
