// Movies written by BuildSWF, played in the real player: the picture at chosen frames and pixels.
#include "demo_movie.h"
#include "swf/swf_file_writer.h"
#include "tests/player/player_harness.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace swftest;
using quarnel::player::Color;
using quarnel::player::PlayAll;
using quarnel::player::PlayRequest;
using quarnel::player::PlayResult;

struct Expect {
    int x, y;
    Color color;
    const char* what;
};

void CheckPixels(const PlayResult& result, std::initializer_list<Expect> expects, int tolerance = 12) {
    ASSERT_TRUE(result.Played()) << result.error;
    for (const Expect& e : expects) {
        const Color c = result.screenshot.At(e.x, e.y);
        EXPECT_NEAR(c.r, e.color.r, tolerance) << e.what << " at " << e.x << "," << e.y;
        EXPECT_NEAR(c.g, e.color.g, tolerance) << e.what << " at " << e.x << "," << e.y;
        EXPECT_NEAR(c.b, e.color.b, tolerance) << e.what << " at " << e.x << "," << e.y;
    }
}

// Pixels darker than mid grey inside a box.
int DarkPixels(const PlayResult& result, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Color c = result.screenshot.At(x, y);
            if (c.r < 110 && c.g < 110 && c.b < 110)
                ++n;
        }
    return n;
}

const Color kWhite{255, 255, 255, 255}, kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kYellow{255, 255, 0, 255};

TEST(MoviesInThePlayer, TheDemoMovieShowsItsFramesMaskAndSprite) {
    TempDir dir;
    DemoMovie demo;
    ASSERT_EQ(BuildSWF(demo.t.movie.get(), dir.File("demo.swf").c_str(), nullptr, 0), 1);
    // The player keeps a timeline that has a stream sound in step with the sound's playing, and a
    // headless browser plays none: the movie stays at its first frame. The later frames are checked
    // in the same movie without its stream.
    demo.scene->m_layers.back()->frames.back()->sound.reset();
    ASSERT_EQ(BuildSWF(demo.t.movie.get(), dir.File("silent.swf").c_str(), nullptr, 0), 1);
    std::vector<PlayRequest> requests;
    for (const auto& [file, frames] :
         {std::pair{"demo.swf", 1}, {"silent.swf", 2}, {"silent.swf", 5}, {"silent.swf", 9}}) {
        PlayRequest r;
        r.swf = dir.File(file);
        r.frames = frames;
        requests.push_back(r);
    }
    const std::vector<PlayResult> results = PlayAll(requests, 4);
    ASSERT_EQ(results.size(), 4u);
    ASSERT_EQ(results[0].screenshot.width, 400);
    const Color halfRed{128, 0, 0, 255};
    // Frame 1: the red square at the left, the masked square cut at the mask's edge, the sprite in its
    // first frame with its red halved.
    CheckPixels(results[0], {{40, 40, kRed, "red square"},
                             {120, 40, kWhite, "where the square goes later"},
                             {175, 200, kYellow, "masked square inside the mask"},
                             {225, 200, kWhite, "masked square outside the mask"},
                             {320, 70, halfRed, "sprite, first frame, red halved"}});
    EXPECT_TRUE(results[0].problems.empty()) << results[0].problems.front();
    // Frame 2: the sprite in its second frame (blue, untouched by the transform).
    CheckPixels(results[1], {{40, 40, kRed, "red square"}, {320, 70, kBlue, "sprite, second frame"}});
    // Frame 5: the square moved; the sprite back at its first frame.
    CheckPixels(results[2], {{40, 40, kWhite, "where the square was"},
                             {120, 40, kRed, "red square moved"},
                             {175, 200, kYellow, "masked square"},
                             {320, 70, halfRed, "sprite, first frame"}});
    // Frame 9: swapped for the blue square.
    CheckPixels(results[3], {{120, 40, kBlue, "blue square"}, {225, 200, kWhite, "mask still clips"}});
}

TEST(MoviesInThePlayer, DefinitionTagsShowAsTheyShould) {
    TempDir dir;
    TagsMovie tags;
    TestMovie& t = tags.t;
    ASSERT_EQ(BuildSWF(t.movie.get(), dir.File("tags.swf").c_str(), nullptr, 0), 1);
    PlayRequest request;
    request.swf = dir.File("tags.swf");
    request.frames = 3;
    const std::vector<PlayResult> results = PlayAll({request}, 1);
    ASSERT_EQ(results.size(), 1u);
    const PlayResult& r = results[0];
    CheckPixels(r,
                {{13, 30, {245, 0, 10, 255}, "gradient, red end"},
                 {107, 30, {10, 0, 245, 255}, "gradient, blue end"},
                 {60, 30, {128, 0, 127, 255}, "gradient, middle"},
                 {150, 30, {127, 255, 127, 255}, "green JPEG at half opacity on white"},
                 {210, 30, {191, 127, 127, 255}, "palette entry at half opacity on white"},
                 {270, 30, {128, 0, 128, 255}, "morph halfway"},
                 {340, 30, {0, 255, 0, 255}, "button"},
                 {5, 200, kWhite, "background"}},
                20);
    EXPECT_GT(DarkPixels(r, 10, 100, 120, 140), 40) << "Hello";
    EXPECT_GT(DarkPixels(r, 250, 100, 350, 130), 40) << "edit text with border";
}

} // namespace
