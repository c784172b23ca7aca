// Button and clip handlers compiled by us, played in the real player.
#include "compiler/tests/test_movies.h"
#include "tests/player/player_harness.h"

#include <gtest/gtest.h>

namespace {

// The player is given a path, not bytes, so the movie is stored in the build folder first.
std::filesystem::path Write(const std::string& name, const std::vector<unsigned char>& bytes) {
    auto path = std::filesystem::path(QUARNEL_BINARY_DIR) / "compiler" / "player_handlers" / name;
    scriptloom::test::WriteFile(path, bytes);
    return path;
}

TEST(PlayerHandlers, ButtonReleaseLandsOnTheFrameOfTheSceneCallbacks) {
    auto movie = scriptloom::test::MakeButtonMovie();
    ASSERT_EQ(movie.messages, "");
    quarnel::player::PlayRequest r;
    r.swf = Write("button_release.swf", movie.swf);
    r.frames = 6;
    r.screenshot = false;
    quarnel::player::PointerEvent click;
    click.kind = quarnel::player::PointerEvent::Kind::Click;
    click.x = 150;
    click.y = 150;
    click.frame = 2;
    r.events.push_back(click);
    auto result = quarnel::player::Play(r);
    ASSERT_TRUE(result.Played()) << result.error;
    EXPECT_EQ(result.traces, (std::vector<std::string>{"ready", "landed on frame 5"}));

    r.events.clear(); // without the click the movie stays on frame 1
    // The same file and request are played again without the event, so the jump to frame 5 can
    // only come from the click.
    result = quarnel::player::Play(r);
    ASSERT_TRUE(result.Played()) << result.error;
    EXPECT_EQ(result.traces, (std::vector<std::string>{"ready"}));
}

TEST(PlayerHandlers, ClipEnterFrameRunsEveryFrame) {
    auto movie = scriptloom::test::MakeClipMovie();
    ASSERT_EQ(movie.messages, "");
    quarnel::player::PlayRequest r;
    r.swf = Write("clip_enter_frame.swf", movie.swf);
    r.frames = 5;
    r.screenshot = false;
    auto result = quarnel::player::Play(r);
    ASSERT_TRUE(result.Played()) << result.error;
    // One "start" and at least four "enter" lines are needed; stopping here also keeps the index 0
    // below in range.
    ASSERT_GE(result.traces.size(), 5u);
    EXPECT_EQ(result.traces[0], "start");
    // The number in each trace must equal its index, traces[1] being "enter 1", so a skipped,
    // repeated or reordered call shows up at the first place where the two part.
    for (size_t i = 1; i < result.traces.size(); ++i)
        EXPECT_EQ(result.traces[i], "enter " + std::to_string(i));
}

} // namespace
