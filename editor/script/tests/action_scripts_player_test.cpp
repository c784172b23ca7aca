// A button's handlers edited the way the Actions panel edits them, in the real player: a button imported
// from a built movie keeps the handlers the panel does not show, and the one it adds runs when clicked.
#include "editor/script/event_scripts.h"

#include "editor/document/builder/tests/fixture_projects.h"
#include "editor/document/project_header.h"
#include "model/movie_model.h"
#include "platform/archive.h"
#include "platform/tests/temp_folder.h"
#include "tests/player/player_harness.h"
#include "tests/support/tool_run.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using build_fixtures::FixtureMovie;
using build_fixtures::Rgb;
using quarnel::player::PlayRequest;
using quarnel::player::PlayResult;
using quarnel::player::PointerEvent;

// An ASSERT here leaves only this helper, not the test that called it, so callers wrap the call in
// ASSERT_NO_FATAL_FAILURE to stop when the build fails.
void Build(const fs::path& project, const fs::path& swf) {
    const auto run = quarnel::test::RunTool("build " + quarnel::test::Quoted(project) + " " + quarnel::test::Quoted(swf));
    ASSERT_EQ(run.exitCode, 0) << run.output;
}

// The first button placed in the movie's first scene.
CInstance* PlacedButton(CMovieModel& movie) {
    // Searches layer by layer and, within a layer, frame by frame from 1, so "first" follows the
    // layer order before the time line. Null when the scene has no button.
    for (const auto& layer : movie.m_scenes.front()->m_layers)
        for (int n = 1; n <= layer->GetFrameCount(); ++n)
            for (const auto& instance : layer->GetFrame(n)->m_instances)
                if (instance->FirstKind() == ElementKind::Button)
                    return instance.get();
    return nullptr;
}

// The script makes a full round: project to movie, import back to a project, edit, build again,
// play. The edit goes through ParseEventScripts and BuildEventScript, so a handler lost or garbled
// by either shows up as a missing trace at the end.
TEST(ActionScriptsInThePlayer, AnImportedButtonKeepsItsOtherHandlersAndRunsTheEditedOne) {
    TempFolderForTest folder;
    const fs::path original = folder.Path() / "original.qnp", first = folder.Path() / "first.swf";
    {
        FixtureMovie f(100, 100);
        CTimeline* button = f.Symbol(TimelineKind::Button, "Button");
        CLayer* layer = FixtureMovie::Layer(button);
        const int32_t square = f.RectShape(40, 40, f.SolidFill(Rgb(255, 0, 0)));
        f.Place(button, layer->GetFrame(1), ElementKind::Shape, square, 0, 0);
        // Frames 2 to 4 are the button's over, down and hit states; the square in the hit state is
        // what the pointer has to meet.
        for (int n = 2; n <= 4; ++n)
            f.Place(button, f.Keyframe(layer, n), ElementKind::Shape, square, 0, 0);
        CTimeline* scene = f.Scene();
        CLayer* sceneLayer = FixtureMovie::Layer(scene);
        f.Place(scene, sceneLayer->GetFrame(1), ElementKind::Button, button->m_id, 50, 50)->m_instanceScript =
            "on(press){trace(\"pressed\");}\non(rollOver, dragOver){trace(\"over\");}";
        FixtureMovie::Refresh(sceneLayer);
        f.Save(original);
    }
    ASSERT_NO_FATAL_FAILURE(Build(original, first));

    const fs::path imported = folder.Path() / "imported.qnp";
    const auto run = quarnel::test::RunTool("import " + quarnel::test::Quoted(first) + " " + quarnel::test::Quoted(imported));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto movie = LoadProjectFile(imported);
    CInstance* button = PlacedButton(*movie);
    ASSERT_NE(button, nullptr);
    // A copy, because the button's script is replaced further down while the checks still compare
    // with the imported text.
    const std::string decompiled = *button->m_instanceScript;

    EventTable table = MakeEventTable();
    KeptScriptText kept;
    // Sorts the script in two: the press handler's body goes into the table under its event,
    // without the "on(press)" around it, while the handler that serves rollOver and dragOver
    // together goes to kept as written. The checks below make sure that neither part holds the
    // other's text.
    ParseEventScripts(decompiled, table, kept);
    // The decompiler writes blanks between the parts of a handler and its statements.
    EXPECT_EQ(table.at("press").rfind("trace", 0), 0u) << decompiled;
    EXPECT_NE(table.at("press").find("\"pressed\""), std::string::npos) << decompiled;
    ASSERT_FALSE(kept.empty()) << decompiled;
    EXPECT_NE(decompiled.find(kept), std::string::npos) << kept;
    EXPECT_EQ(kept.find("pressed"), std::string::npos) << kept;

    table["release"] = "trace(\"released\");";
    button->m_instanceScript = BuildEventScript(table, kept);
    const fs::path edited = folder.Path() / "edited.qnp", second = folder.Path() / "second.swf";
    {
        // The archive must be closed before the build tool, a separate run, reads the project from
        // disk.
        quarnel::Archive ar(quarnel::Archive::Mode::Store, edited);
        WriteProject(ar, *movie);
        ar.Close();
    }
    ASSERT_NO_FATAL_FAILURE(Build(edited, second));

    PlayRequest request;
    request.swf = second;
    request.frames = 3;
    // Moving onto the button fires the kept handler ("over"); the click then fires the imported
    // press handler and the added release handler, which gives the three traces in that order.
    request.events = {{PointerEvent::Kind::Move, 50, 50, 1}, {PointerEvent::Kind::Click, 50, 50, 2}};
    const PlayResult result = quarnel::player::Play(request);
    for (const std::string& problem : result.problems)
        ADD_FAILURE() << problem;
    ASSERT_TRUE(result.Played()) << result.error;
    EXPECT_EQ(result.traces, (std::vector<std::string>{"over", "pressed", "released"})) << *button->m_instanceScript;
}

} // namespace
