// Texts and buttons of saved projects, built by the movie builder and played in the real player: the
// glyphs at chosen pixels, a button's Over state under the pointer and its release handler's trace.
#include "editor/document/builder/movie_builder.h"

#include "editor/document/builder/tests/fixture_projects.h"
#include "editor/document/project_header.h"
#include "model/text_element.h"
#include "platform/tests/temp_folder.h"
#include "tests/player/player_harness.h"

#include <gtest/gtest.h>

namespace {

using build_fixtures::FixtureMovie;
using build_fixtures::Rgb;
using quarnel::player::Color;
using quarnel::player::PlayRequest;
using quarnel::player::PlayResult;
using quarnel::player::PointerEvent;

// Full blocks fill their cell, so a pixel inside the text's cells is the text's colour.
constexpr const char* kBlocks = "\u2588\u2588";
constexpr const char* kFont = "DejaVu Sans";

// A text of two blocks at 30 pixels in the colour, regular.
int32_t BlockText(FixtureMovie& f, int32_t type, uint32_t rgb) {
    return f.Text(type, kBlocks, 30, rgb, 80, 50, kFont);
}

// The project goes to disk and is loaded again before the build, so the builder sees what a saved
// file holds and not the fixture's own movie. Both files are named after the name, so two builds
// in one folder need different names.
std::filesystem::path BuildProject(FixtureMovie& f, const std::filesystem::path& folder, const std::string& name) {
    const std::filesystem::path project = folder / (name + ".qnp"), swf = folder / (name + ".swf");
    f.Save(project);
    auto movie = LoadProjectFile(project);
    // The builder works on the loaded movie through a plain pointer, so the movie is declared
    // first and outlives it.
    CMovieBuilder builder(movie.get(), nullptr);
    builder.BuildMovie();
    EXPECT_EQ(builder.WriteSwf(swf.string()), 1) << name;
    return swf;
}

// The fatal check leaves only this helper: after a failed play the caller goes on, and each later
// pixel check reports the same error instead of reading a screenshot.
void ExpectColor(const PlayResult& result, int x, int y, Color want, const std::string& what) {
    ASSERT_TRUE(result.Played()) << what << ": " << result.error;
    const Color got = result.screenshot.At(x, y);
    // Smoothed edges and rounding may shift a channel by up to 40, so 215 still passes for 255.
    // Red, blue and white stay apart, as any two of them differ by 255 in some channel.
    const int tolerance = 40;
    EXPECT_TRUE(std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
                std::abs(got.b - want.b) <= tolerance)
        << what << " at " << x << "," << y << ": got " << int(got.r) << "," << int(got.g) << "," << int(got.b);
}

const Color kWhite{255, 255, 255, 255}, kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

TEST(TextsAndButtonsInThePlayer, StaticAndDynamicTextsShowTheirGlyphs) {
    TempFolderForTest folder;
    // Only the path leaves the inner block. The fixture is gone before the player starts, so the
    // picture can come from nothing but the written file.
    std::filesystem::path swf;
    {
        FixtureMovie f(200, 100);
        CTimeline* scene = f.Scene();
        CFrame* frame = FixtureMovie::Layer(scene)->GetFrame(1);
        // Both texts have the same blocks and height and stand 100 pixels apart, so each pixel
        // checked in one has its twin in the other at x + 100.
        f.Place(scene, frame, ElementKind::Text, BlockText(f, TextType::Static, Rgb(255, 0, 0)), 10, 10);
        f.Place(scene, frame, ElementKind::Text, BlockText(f, TextType::Dynamic, Rgb(0, 0, 255)), 110, 10);
        swf = BuildProject(f, folder.Path(), "texts");
    }
    PlayRequest request;
    request.swf = swf;
    const PlayResult result = quarnel::player::Play(request);
    for (const std::string& problem : result.problems)
        ADD_FAILURE() << problem;
    // Two 30-pixel blocks are about 40 pixels wide and 30 high, a few pixels in from the box's corner.
    ExpectColor(result, 30, 28, kRed, "static text");
    ExpectColor(result, 130, 28, kBlue, "dynamic text");
    ExpectColor(result, 30, 80, kWhite, "below the static text");
    ExpectColor(result, 130, 80, kWhite, "below the dynamic text");
    // The static blocks end near x = 55 and the dynamic ones start after 110, so 80 lies in the
    // gap.
    ExpectColor(result, 80, 28, kWhite, "between the texts");
}

TEST(TextsAndButtonsInThePlayer, AButtonShowsItsOverStateAndRunsItsReleaseHandler) {
    TempFolderForTest folder;
    std::filesystem::path swf;
    {
        FixtureMovie f(100, 100);
        CTimeline* button = f.Symbol(TimelineKind::Button, "Button");
        CLayer* layer = FixtureMovie::Layer(button);
        const int32_t up = f.RectShape(40, 40, f.SolidFill(Rgb(255, 0, 0)));
        const int32_t over = f.RectShape(40, 40, f.SolidFill(Rgb(0, 0, 255)));
        // A button's frames 1 to 4 are its Up, Over, Down and Hit states. Down reuses the Over
        // shape, so blue is expected whether or not the button is held, and the Hit shape is never
        // drawn but sets the area that answers the pointer.
        f.Place(button, layer->GetFrame(1), ElementKind::Shape, up, 0, 0);
        f.Place(button, f.Keyframe(layer, 2), ElementKind::Shape, over, 0, 0);
        f.Place(button, f.Keyframe(layer, 3), ElementKind::Shape, over, 0, 0);
        f.Place(button, f.Keyframe(layer, 4), ElementKind::Shape, up, 0, 0);
        CTimeline* scene = f.Scene();
        CLayer* sceneLayer = FixtureMovie::Layer(scene);
        // The layer must reach past the three frames played below, or the button would not be
        // there throughout.
        FixtureMovie::Extend(sceneLayer, 4);
        f.Place(scene, sceneLayer->GetFrame(1), ElementKind::Button, button->m_id, 50, 50)->m_instanceScript =
            "on (release) {\n    trace(\"released\");\n}\n";
        FixtureMovie::Refresh(sceneLayer);
        swf = BuildProject(f, folder.Path(), "button");
    }
    PlayRequest untouched;
    untouched.swf = swf;
    untouched.frames = 3;
    // Copied after the file and frame count are set, so the two plays differ in their pointer
    // events alone.
    PlayRequest pointed = untouched;
    pointed.events = {{PointerEvent::Kind::Move, 50, 50, 1}, {PointerEvent::Kind::Click, 50, 50, 2}};
    const std::vector<PlayResult> results = quarnel::player::PlayAll({untouched, pointed}, 2);
    ASSERT_EQ(results.size(), 2u);
    for (const PlayResult& result : results)
        for (const std::string& problem : result.problems)
            ADD_FAILURE() << problem;
    ExpectColor(results[0], 50, 50, kRed, "the Up state");
    ExpectColor(results[0], 10, 10, kWhite, "outside the button");
    ExpectColor(results[1], 50, 50, kBlue, "the Over state under the pointer");
    // The play without a pointer guards against a handler that runs on loading; the other must
    // trace exactly once.
    EXPECT_EQ(results[0].traces, std::vector<std::string>{});
    EXPECT_EQ(results[1].traces, std::vector<std::string>{"released"});
}

} // namespace
