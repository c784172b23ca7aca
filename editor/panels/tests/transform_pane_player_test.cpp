// A clip given alpha 50 and then a tint through the Transform pane's rules and the stage's own operations,
// saved as a project, built with quarnel-tool and played in the real player: the clip shows the tinted
// colour half over the white stage.
#include "editor/document/builder/tests/fixture_projects.h"
#include "editor/panels/tests/transform_pane_fakes.h"
#include "editor/stage/operations/current_objects.h"
#include "model/current_movie.h"
#include "model/editor_state.h"
#include "model/geometry.h"
#include "model/instance.h"
#include "model/timeline.h"
#include "platform/tests/temp_folder.h"
#include "tests/player/picture_match.h"
#include "tests/player/player_harness.h"
#include "tests/support/tool_run.h"

#include <gtest/gtest.h>

namespace {

using build_fixtures::FixtureMovie;
using build_fixtures::Rgb;
using namespace TransformPane;

TEST(TransformPaneInThePlayer, AlphaAndTintBlendTheClip) {
    namespace fs = std::filesystem;
    // The tool is a separate program, so a build without it skips the test instead of failing it.
    if (!fs::exists(fs::path(QUARNEL_PROGRAM_DIR) / "quarnel-tool"))
        GTEST_SKIP() << "quarnel-tool is not built";
    TempFolderForTest folder;
    FixtureMovie f{200, 200};
    CTimeline* clip = f.Symbol(TimelineKind::MovieClip);
    f.Place(clip, FixtureMovie::Layer(clip)->GetFrame(1), ElementKind::Shape,
            f.RectShape(100, 100, f.SolidFill(Rgb(255, 0, 0))), 0, 0);
    CTimeline* scene = f.Scene();
    CInstance* placed =
        f.Place(scene, FixtureMovie::Layer(scene)->GetFrame(1), ElementKind::MovieClip, clip->m_id, 100, 100);
    // The selection and the stage operations below work on the current movie, so the fixture has
    // to become current before a frame is shown.
    SetCurrentMovie(&f.Movie());
    ShowFrame(1, false, nullptr);
    CSelectionItem entry;
    entry.m_layerId = placed->m_layerId;
    entry.m_frameNumber = 1;
    entry.m_instanceId = placed->m_instanceId;
    entry.m_primary = true;
    scene->m_selection = {entry};

    FakeControls controls;
    StageTransformOps stage;
    CTransformCore pane(controls, stage);
    pane.Init();
    // The pane is a local object, so the earlier registration is kept and put back before the pane
    // goes away.
    ITransformPanel* previous = SetTransformPanel(&pane);
    UpdateTransformPanel();
    // The fakes send no events: selection and text are set first, then the handler is called as a
    // choice in the list would call it.
    controls.selection = 1;
    controls.texts[kAlpha] = "50";
    pane.OnColorTransformKind();
    // The second kind is applied on top of the first. The checks below expect the alpha of 50 to
    // survive the tint.
    controls.selection = 2;
    controls.texts[kTint] = "50";
    controls.tint = Rgb(0, 0, 255);
    pane.OnColorTransformKind();
    SetTransformPanel(previous);
    EXPECT_EQ(placed->m_colour->m_alphaMultiply, 50);
    EXPECT_EQ(placed->m_colour->m_tintAmount, 50);
    // Half of blue 255 is 127.5, kept as the whole number 127.
    EXPECT_EQ(placed->m_colour->m_blueAdd, 127);

    const fs::path project = folder.Path() / "tinted.qnp", swf = folder.Path() / "tinted.swf";
    f.Save(project);
    // The tool reads the saved project from disk, so the editor can let go of the fixture's movie
    // here.
    GetEditorState().SetMovie(nullptr);
    const quarnel::test::ToolRun run =
        quarnel::test::RunTool("build " + quarnel::test::Quoted(project) + " " + quarnel::test::Quoted(swf));
    ASSERT_EQ(run.exitCode, 0) << run.output;

    std::vector<quarnel::player::PlayRequest> requests(1);
    requests[0].swf = swf;
    const auto results = quarnel::player::PlayAll(requests);
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0].Played()) << results[0].error;
    // Red halved plus half of blue, then half over white: about (191, 128, 191).
    const quarnel::player::Color inside = results[0].screenshot.At(100, 100);
    // Red and blue come to about 127 after the tint, and half of that plus half of white's 255
    // gives 191. Green is 0, so only white's half, 128, remains. The margin of 10 allows for
    // rounding and drawing differences.
    EXPECT_TRUE(quarnel::player::NearColor(inside, {191, 128, 191, 255}, 10))
        << int(inside.r) << "," << int(inside.g) << "," << int(inside.b);
    // This point lies clear of the rectangle and must stay white, which shows that the transform
    // colours the clip and not the stage.
    const quarnel::player::Color outside = results[0].screenshot.At(20, 20);
    EXPECT_TRUE(quarnel::player::NearColor(outside, {255, 255, 255, 255}, 4));
}

} // namespace
