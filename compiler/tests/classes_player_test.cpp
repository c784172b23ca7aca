// Classes from the class path, compiled by the class walk into "__Packages." sprites, in the real player.
#include "compiler/tests/test_movies.h"
#include "tests/player/player_harness.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

Lines Play(const std::string& name, const std::vector<unsigned char>& swf, int frames) {
    auto path = std::filesystem::path(QUARNEL_BINARY_DIR) / "compiler" / "player_classes" / name;
    scriptloom::test::WriteFile(path, swf);
    quarnel::player::PlayRequest r;
    r.swf = path;
    r.frames = frames;
    r.screenshot = false;
    auto result = quarnel::player::Play(r);
    EXPECT_TRUE(result.Played()) << result.error;
    return result.traces;
}

TEST(PlayerClasses, AClipLinkedToAClassIsConstructedAndRunsTheOverridingMethod) {
    auto movie = scriptloom::test::MakeBallMovie();
    ASSERT_EQ(movie.messages, "");
    EXPECT_EQ(movie.classes, (Lines{"com.site.Base", "com.site.Ball"}));
    EXPECT_EQ(Play("ball.swf", movie.swf, 2),
              (Lines{"Base constructor for ball1", "Ball constructor for ball1", "loaded: a ball, not a base clip",
                     "frame 1: a ball, not a base clip"}));
}

TEST(PlayerClasses, FixturesRunWithTheirInterfacesStaticsAccessorsAndSuperCalls) {
    for (int version : {7, 6}) {
        auto movie = scriptloom::test::MakeFixtureMovie(version);
        ASSERT_EQ(movie.messages, "") << version;
        // Players before 7 have no interfaces and no casts at run time, and no Extends: there a subclass's
        // prototype is made by its superclass's constructor, which counts the prototypes of Rect and Square.
        const std::string seven = version >= 7 ? "true" : "false";
        EXPECT_EQ(Play("fixtures" + std::to_string(version) + ".swf", movie.swf, 1),
                  (Lines{"hello fixtures", "rect of area 6", "[SQUARE of area 16]", version >= 7 ? "2 shapes" : "4 shapes",
                         seven, seven, "16", seven, "BOX"}))
            << version;
    }
}

} // namespace
