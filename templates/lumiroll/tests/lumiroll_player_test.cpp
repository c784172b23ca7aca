// Slide shows of the shipped template, built as the wizard builds them, played in the real player as built
// and merged into one clip as the editor opens them: photos inside the movie and beside it.
#include "lumiroll_fixture.h"

#include "editor/document/builder/movie_builder.h"
#include "editor/document/movie_merge.h"
#include "tests/player/player_harness.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace lumiroll_fixture;
using quarnel::player::PointerEvent;

// Allows 40 per channel, since photos written as JPEG do not come back with exact colours. No two
// of the first four photo colours can both match one pixel: 0xE02020 and 0x20C020, for instance,
// are 192 apart in red.
bool Near(quarnel::player::Color c, uint32_t rgb) {
    auto close = [](int a, int b) { return std::abs(a - b) <= 40; };
    return close(c.r, int(rgb >> 16 & 0xFF)) && close(c.g, int(rgb >> 8 & 0xFF)) && close(c.b, int(rgb & 0xFF));
}

PointerEvent ClickAt(double x, double y, int frame) {
    PointerEvent e;
    e.kind = PointerEvent::Kind::Click;
    e.x = x;
    e.y = y;
    e.frame = frame;
    return e;
}

// One way of playing the show. The click scenarios turn autoPlay off, so that the clicks alone
// move it on.
struct Scenario {
    const char* name;
    int autoPlay;
    std::vector<PointerEvent> events;
    // How long the movie plays before the screenshot. At 12 frames a second and a one-second
    // interval, 20 frames end between the first change, due near frame 12, and the second, due
    // near frame 24.
    int frames;
    int photo; // the photo expected in the middle of the stage at the end
};

TEST(LumirollInThePlayer, TheFirstPhotoShowsTheNextFollowsByTimeAndByClick) {
    TempFolderForTest root;
    const auto photos = WritePhotos(root.Path() / "photos", 4);
    // 12 frames a second, one second between photos.
    const Scenario scenarios[] = {
        {"first photo", 1, {}, 4, 0},
        {"after the interval", 1, {}, 12 + 8, 1},
        // A published photo is loaded from beside the movie after the click: a busy machine needs the while.
        {"a click", 0, {ClickAt(200, 150, 4)}, 16, 1},
        {"two clicks", 0, {ClickAt(200, 150, 4), ClickAt(200, 150, 8)}, 20, 2},
    };
    // These three lists grow together, so one index names a movie's request, its label and its
    // expected photo.
    std::vector<quarnel::player::PlayRequest> requests;
    std::vector<std::string> labels;
    std::vector<int> expected;
    // Two ways of storing photos, merged or not, and four scenarios make 16 movies.
    for (int embedded : {1, 0})
        for (bool merged : {false, true})
            for (const Scenario& scenario : scenarios) {
                const std::string name = std::string(embedded ? "embedded" : "published") +
                                         (merged ? " merged" : "") + ": " + scenario.name;
                // The number of requests so far names the folder, so it runs from 0 to 15 and no
                // movie shares published photos with another.
                const fs::path folder = root.Path() / std::to_string(requests.size());
                lumiroll::LumirollSettings s;
                s.photos = photos;
                s.width = 400;
                s.height = 300;
                s.interval = 1;
                s.autoPlay = scenario.autoPlay;
                s.embedded = embedded;
                s.publishFolder = folder.string();
                Built built = BuildShow(s, ShippedFolder());
                ASSERT_TRUE(built.movie) << name;
                ASSERT_TRUE(built.messages.empty()) << name << ": " << built.messages.front();
                std::unique_ptr<CMovieModel> movie = std::move(built.movie);
                // The merged movie is made while the old one still exists; the assignment then
                // destroys the old one.
                if (merged)
                    movie = MergeScenesIntoSymbol(*movie);
                fs::create_directories(folder);
                // The movie goes into its own publish folder, because in the published scenarios
                // it loads the photos from beside itself.
                const fs::path swf = folder / "show.swf";
                {
                    // Declared before the builder and so destroyed after it: the previous current
                    // movie comes back once the builder is gone.
                    CurrentMovieScope scope;
                    CMovieBuilder builder(movie.get());
                    ASSERT_TRUE(builder.BuildMovie()) << name;
                    ASSERT_EQ(builder.WriteSwf(swf.string()), 1) << name;
                }
                quarnel::player::PlayRequest play;
                play.swf = swf;
                play.frames = scenario.frames;
                play.events = scenario.events;
                requests.push_back(play);
                labels.push_back(name);
                expected.push_back(scenario.photo);
            }
    const auto results = quarnel::player::PlayAll(requests, 4);
    ASSERT_EQ(results.size(), requests.size());
    for (size_t n = 0; n < results.size(); ++n) {
        SCOPED_TRACE(labels[n]);
        const auto& result = results[n];
        ASSERT_TRUE(result.Played()) << result.error;
        // The middle of the 400 × 300 stage.
        const auto pixel = result.screenshot.At(200, 150);
        EXPECT_TRUE(Near(pixel, PhotoColour(expected[n])))
            << "photo " << expected[n] << " expected, the stage shows " << int(pixel.r) << "," << int(pixel.g) << ","
            << int(pixel.b);
        // The background around the photo.
        const auto corner = result.screenshot.At(5, 5);
        // The tolerance cannot let a photo pass for the background, since every photo colour has a
        // channel of at least 0xC0.
        EXPECT_TRUE(Near(corner, 0x000000)) << int(corner.r) << "," << int(corner.g) << "," << int(corner.b);
        // With start position 0, rfind looks at the beginning of the line alone, so a line that
        // mentions the word further on is accepted.
        for (const std::string& line : result.traces)
            EXPECT_EQ(line.rfind("Warning", 0), std::string::npos) << line;
    }
}

} // namespace
