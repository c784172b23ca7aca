// Button and clip handlers in movies assembled with the SWF library: the bytes the compiler gives for
// them and their place in the tags. The movies are written to the build folder for the player tests.
#include "compiler/tests/test_movie.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using scriptloom::test::CompileText;
using scriptloom::test::TestMovie;

// Scene 1 is frames 1 and 2, scene 2 starts at frame 3.
int SceneByName(void*, const char* name) {
    std::string n = name;
    return n == "Scene 1" ? 1 : n == "Scene 2" ? 3 : -1;
}
int SceneByIndex(void*, int index) { return index == 0 ? 1 : index == 1 ? 3 : -1; }
int LabelInScene(void*, int, const char*) { return -1; }

std::string Hex(const std::vector<unsigned char>& bytes) {
    std::string s;
    char b[4];
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, "%02X ", c);
        s += b;
    }
    if (!s.empty())
        s.pop_back();
    return s;
}

void WriteMovie(const std::string& name, const std::vector<unsigned char>& bytes) {
    std::filesystem::path dir = std::filesystem::path(QUARNEL_BINARY_DIR) / "compiler" / "handler_movies";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                      static_cast<std::streamsize>(bytes.size()));
}

// A button at (100, 100) whose release goes to frame 3 of scene 2, which traces where it landed.
TEST(HandlerMovies, ButtonReleaseGoesToTheSceneFrameOfTheCallbacks) {
    SWFCompiler compiler(7, 2, false, false, "");
    compiler.initialize(SceneByName, SceneByIndex, LabelInScene, nullptr, nullptr, nullptr);
    auto button = CompileText(compiler, CODE_BUTTON_ACTIONS, "on (release) { gotoAndStop(\"Scene 2\", 3); }", 1);
    ASSERT_EQ(button.result, 0) << button.messages;
    // One record, the last (size 0), on OverDownToOverUp: GotoFrame 4 (frame 5), End.
    EXPECT_EQ(Hex(button.bytes), "00 00 08 00 81 02 00 04 00 00");
    auto first = CompileText(compiler, CODE_FRAME_ACTIONS, "stop();\ntrace(\"ready\");", 1);
    auto landed = CompileText(compiler, CODE_FRAME_ACTIONS, "trace(\"landed on frame \" + _currentframe);", 2);
    ASSERT_EQ(first.result, 0) << first.messages;
    ASSERT_EQ(landed.result, 0) << landed.messages;

    TestMovie movie(7, 24);
    movie.Square(1, 100);
    movie.Button(2, 1, button.bytes);
    movie.Place(2, 1, 100, 100);
    movie.DoAction(first.bytes);
    for (int frame = 1; frame <= 6; ++frame) {
        if (frame == 5)
            movie.DoAction(landed.bytes);
        movie.ShowFrame();
    }
    WriteMovie("button_release.swf", movie.Bytes());
}

// A clip whose enterFrame handler counts the frames it has seen.
TEST(HandlerMovies, ClipEnterFrameHandlerIsACompleteClipActionsRecord) {
    SWFCompiler compiler(7, 2, false, false, "");
    auto clip = CompileText(compiler, CODE_CLIP_ACTIONS, "onClipEvent (enterFrame) { trace(\"enter \" + (++_root.n)); }", 1);
    ASSERT_EQ(clip.result, 0) << clip.messages;
    ASSERT_GE(clip.bytes.size(), 18u);
    // Reserved, AllEventFlags (enterFrame), the record's flags, ...
    EXPECT_EQ(Hex({clip.bytes.begin(), clip.bytes.begin() + 10}), "00 00 02 00 00 00 02 00 00 00");
    // ... its size, which covers exactly the actions up to the end flag of the record list.
    uint32_t size = clip.bytes[10] | clip.bytes[11] << 8 | clip.bytes[12] << 16 | clip.bytes[13] << 24;
    EXPECT_EQ(size + 14 + 4, clip.bytes.size());
    EXPECT_EQ(clip.bytes[14 + size - 1], 0x00);
    EXPECT_EQ(Hex({clip.bytes.end() - 4, clip.bytes.end()}), "00 00 00 00");
    auto first = CompileText(compiler, CODE_FRAME_ACTIONS, "n = 0;\ntrace(\"start\");", 1);
    ASSERT_EQ(first.result, 0) << first.messages;

    TestMovie movie(7, 24);
    movie.EmptySprite(1);
    movie.DoAction(first.bytes);
    movie.Place(1, 1, 0, 0, clip.bytes);
    movie.ShowFrame();
    WriteMovie("clip_enter_frame.swf", movie.Bytes());
}

} // namespace
