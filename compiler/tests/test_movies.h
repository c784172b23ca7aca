#pragma once

#include "compiler/tests/test_movie.h"

#include <filesystem>
#include <memory>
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

// The folder of the class and include fixtures, and the compiler of a movie saved beside them, with the
// program's declarations and the fixtures' classes on its class path.
std::filesystem::path FixtureFolder();
std::unique_ptr<SWFCompiler> FixtureCompiler(int version = 7);

// A clip symbol exported as "ball", linked to com.site.Ball (which extends com.site.Base, a MovieClip, and
// overrides its describe()) by `Object.registerClass` in its init actions, placed on frame 1 as "ball1";
// frame 1 then traces "frame 1: " + ball1.describe(). The classes come from the class walk, as the
// init actions of "__Packages." sprites.
struct ClassMovie {
    std::vector<unsigned char> swf;
    std::vector<std::string> classes; // the class sprites, in the movie's order
    std::string messages;
};
ClassMovie MakeBallMovie(int version = 7);
// Frame 1 includes includes/greet.as, traces greet("fixtures") and calls org.fixtures.Main.main(), which
// uses the interface, static members, accessors, super calls and casts of the org.fixtures classes.
ClassMovie MakeFixtureMovie(int version = 7);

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
