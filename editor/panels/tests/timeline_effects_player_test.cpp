// An effect added the way the timeline's button bar adds it, built into a movie and played in the real
// player.
#include "editor/document/builder/movie_builder.h"
#include "editor/document/builder/tests/fixture_projects.h"
#include "editor/panels/timeline_buttons_core.h"
#include "editor/stage/operations/current_objects.h"
#include "model/editor_state.h"
#include "model/undo_history.h"
#include "platform/tests/temp_folder.h"
#include "tests/player/player_harness.h"

#include <gtest/gtest.h>

namespace {

using quarnel::player::Color;

bool IsRed(Color c) {
    return c.r > 200 && c.g < 60 && c.b < 60;
}

TEST(TimelineEffectsInThePlayer, AnEffectFromTheButtonBarFliesTheObjectIn) {
    TempFolderForTest folder;
    build_fixtures::FixtureMovie fixture{400, 100};
    CTimeline* scene = fixture.Scene();
    CLayer* layer = fixture.Layer(scene);
    const int32_t box = fixture.RectShape(40, 40, fixture.SolidFill(build_fixtures::Rgb(255, 0, 0)));
    CInstance* instance = fixture.Place(scene, layer->GetFrame(1), ElementKind::Shape, box, 200, 50);
    fixture.Refresh(layer);
    SetCurrentMovie(&fixture.Movie());
    RecordingUndoHistory history;

    // "Fly In from Left", applied through the program's effect plug-in.
    TimelineButtonBarCore bar;
    EffectEntry entry;
    entry.m_params.SetEffect(CEffectInf::Entrance, 2);
    entry.m_name = "Fly In from Left";
    ASSERT_TRUE(bar.ApplyEffect(*instance, *layer, std::move(entry))) << bar.EffectLibraryPath() << " " << std::filesystem::exists(bar.EffectLibraryPath());
    EXPECT_EQ(history.m_steps, std::vector<int>{247});
    CInstance* placed = layer->GetFirstElement();
    ASSERT_NE(placed, nullptr);
    ASSERT_EQ(placed->m_effects.size(), 1u);
    const int last = placed->m_effects[0].m_endFrame;
    ASSERT_GT(last, 1);
    EXPECT_GE(layer->GetFrameCount(), last);

    const std::filesystem::path swf = folder.Path() / "fly-in.swf";
    CMovieBuilder builder(&fixture.Movie(), nullptr);
    builder.BuildMovie();
    ASSERT_EQ(builder.WriteSwf(swf.string()), 1);
    GetEditorState().SetMovie(nullptr);

    // Frame 1: the object is still off to the left; the effect's last frame: at rest where it was placed.
    std::vector<quarnel::player::PlayRequest> requests(2);
    requests[0].swf = requests[1].swf = swf;
    requests[0].frames = 1;
    requests[1].frames = last;
    const auto results = quarnel::player::PlayAll(requests);
    ASSERT_EQ(results.size(), 2u);
    ASSERT_TRUE(results[0].Played()) << results[0].error;
    ASSERT_TRUE(results[1].Played()) << results[1].error;
    EXPECT_FALSE(IsRed(results[0].screenshot.At(200, 50)));
    EXPECT_TRUE(IsRed(results[1].screenshot.At(200, 50)));
}

} // namespace
