// A movie with effects on one instance, built with the effect library and played in the real player.
#include "editor/document/builder/movie_builder.h"
#include "editor/document/builder/tests/effects_fixture.h"
#include "editor/document/builder/tests/fixture_projects.h"

#include "platform/tests/temp_folder.h"
#include "tests/player/player_harness.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using build_fixtures::FixtureMovie;
using quarnel::player::Color;
using quarnel::player::Image;

bool IsWhite(Color c) {
    return c.r > 245 && c.g > 245 && c.b > 245;
}
bool IsRed(Color c) {
    return c.r > 200 && c.g < 60 && c.b < 60;
}
// Leftmost and rightmost pixel of the row that the object tints (-1 when none).
std::pair<int, int> TintedSpan(const Image& image, int y) {
    int left = -1, right = -1;
    for (int x = 0; x < image.width; ++x)
        if (!IsWhite(image.At(x, y))) {
            if (left < 0)
                left = x;
            right = x;
        }
    return {left, right};
}

TEST(EffectsInThePlayer, TheObjectIsWhereItsEntranceShowingAndExitEffectsPutIt) {
    TempFolderForTest folder;
    FixtureMovie fixture{400, 100};
    CTimeline* scene = fixture.Scene();
    CLayer* layer = fixture.Layer(scene);
    const int32_t box = fixture.RectShape(40, 40, fixture.SolidFill(build_fixtures::Rgb(255, 0, 0)));
    CInstance* instance = fixture.Place(scene, layer->GetFrame(1), ElementKind::Shape, box, 200, 50);
    // Fly in from the left, pulse, fly out to the right.
    const int last = build_fixtures::ApplyEffects(fixture.Movie(), *instance,
                                                  {{CEffectInf::Entrance, 2}, {CEffectInf::Showing, 1},
                                                   {CEffectInf::Exit, 3}});
    fixture.Extend(layer, last);
    fixture.Refresh(layer);
    const int entranceEnd = instance->m_effects[0].m_endFrame;
    const int showingEnd = instance->m_effects[1].m_endFrame;
    const int exitStart = instance->m_effects[2].m_startFrame;

    const fs::path swf = folder.Path() / "effects.swf";
    CMovieBuilder builder(&fixture.Movie(), nullptr);
    builder.BuildMovie();
    ASSERT_EQ(builder.WriteSwf(swf.string()), 1);

    // Where the effect library puts the object on a frame of an effect, relative to where it rests (the
    // entrance's last frame, the exit's first), and how visible it is.
    struct Expected {
        int frame;
        double centreX;  // stage pixels
        double width;    // stage pixels
        bool visible;
    };
    std::vector<Expected> expected;
    auto add = [&](size_t effect, int frame, const CInstance& rest) {
        const auto states = build_fixtures::EffectFrames(fixture.Movie(), *instance, effect);
        const size_t local = size_t(frame - instance->m_effects[effect].m_startFrame);
        ASSERT_LT(local, states.size());
        const CInstance& state = *states[local];
        const double alpha =
            state.m_colourOn ? state.m_colour->m_alphaMultiply + state.m_colour->m_alphaAdd / 2.55 : 100.0;
        expected.push_back({frame, 200.0 + state.m_positionX - rest.m_positionX,
                            40.0 * (state.m_scaleX * state.m_a) / (rest.m_scaleX * rest.m_a), alpha > 0.5});
    };
    const auto entrance = build_fixtures::EffectFrames(fixture.Movie(), *instance, 0);
    const auto exit = build_fixtures::EffectFrames(fixture.Movie(), *instance, 2);
    ASSERT_FALSE(entrance.empty());
    ASSERT_FALSE(exit.empty());
    const CInstance& entranceRest = *entrance.back();
    const CInstance& exitRest = *exit.front();
    add(0, 1, entranceRest);
    add(0, entranceEnd / 3, entranceRest);
    add(0, entranceEnd, entranceRest);
    add(1, (entranceEnd + showingEnd) / 2, entranceRest);
    add(2, exitStart + (last - exitStart) / 3, exitRest);
    add(2, last, exitRest);
    // The chosen frames show the motion: off, moving in, at rest, pulsing, moving out, gone.
    EXPECT_FALSE(expected[0].visible);
    EXPECT_LT(expected[1].centreX, 150.0);
    EXPECT_GT(expected[3].width, 42.0);
    EXPECT_GT(expected[4].centreX, 210.0);
    EXPECT_FALSE(expected[5].visible);

    std::vector<quarnel::player::PlayRequest> requests;
    for (const Expected& e : expected) {
        quarnel::player::PlayRequest request;
        request.swf = swf;
        request.frames = e.frame;
        requests.push_back(request);
    }
    const auto results = quarnel::player::PlayAll(requests);
    ASSERT_EQ(results.size(), expected.size());
    for (size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(expected[i].frame));
        ASSERT_TRUE(results[i].Played()) << results[i].error;
        const auto [left, right] = TintedSpan(results[i].screenshot, 50);
        if (!expected[i].visible) {
            EXPECT_EQ(left, -1);
            continue;
        }
        ASSERT_GE(left, 0);
        EXPECT_NEAR((left + right + 1) / 2.0, expected[i].centreX, 2.0);
        EXPECT_NEAR(right - left + 1, expected[i].width, 2.0);
    }
    // At rest the object is fully there.
    EXPECT_TRUE(IsRed(results[2].screenshot.At(200, 50)));
}

} // namespace
