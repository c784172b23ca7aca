// Button and clip handlers in movies assembled with the SWF library: the bytes the compiler gives for
// them and their place in the movie.
#include "compiler/tests/test_movies.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using scriptloom::test::Hex;

bool Contains(const std::vector<unsigned char>& hay, const std::vector<unsigned char>& needle) {
    return std::search(hay.begin(), hay.end(), needle.begin(), needle.end()) != hay.end();
}

TEST(HandlerMovies, ButtonReleaseGoesToTheSceneFrameOfTheCallbacks) {
    auto movie = scriptloom::test::MakeButtonMovie();
    ASSERT_EQ(movie.messages, "");
    // One record, the last (size 0), on OverDownToOverUp: GotoFrame 4 (frame 5), End.
    EXPECT_EQ(Hex(movie.buttonActions), "00 00 08 00 81 02 00 04 00 00");
    EXPECT_TRUE(Contains(movie.swf, movie.buttonActions));
}

TEST(HandlerMovies, ClipEnterFrameHandlerIsACompleteClipActionsRecord) {
    auto movie = scriptloom::test::MakeClipMovie();
    ASSERT_EQ(movie.messages, "");
    const auto& clip = movie.clipActions;
    ASSERT_GE(clip.size(), 18u);
    // Reserved, AllEventFlags (enterFrame), the record's flags, ...
    EXPECT_EQ(Hex({clip.begin(), clip.begin() + 10}), "00 00 02 00 00 00 02 00 00 00");
    // ... its size, which covers exactly the actions up to the end flag of the record list.
    uint32_t size = clip[10] | clip[11] << 8 | clip[12] << 16 | clip[13] << 24;
    EXPECT_EQ(size + 14 + 4, clip.size());
    EXPECT_EQ(clip[14 + size - 1], 0x00);
    EXPECT_EQ(Hex({clip.end() - 4, clip.end()}), "00 00 00 00");
    EXPECT_TRUE(Contains(movie.swf, clip));
}

} // namespace
