// quarnel-tool build on fixture projects: trace is kept, compiler errors and unwritable files fail the
// command with their messages, and what it writes plays in the real player.
#include "editor/document/builder/tests/fixture_projects.h"
#include "platform/tests/temp_folder.h"
#include "tests/player/player_harness.h"
#include "tests/support/tool_run.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using build_fixtures::FixtureMovie;
using quarnel::test::Quoted;
using quarnel::test::RunTool;
using quarnel::test::ToolRun;

// Three keyframes on one layer, each with the script given for it.
void SaveScripted(const fs::path& project, const std::vector<std::string>& scripts) {
    FixtureMovie fixture;
    CLayer* layer = FixtureMovie::Layer(fixture.Scene());
    // Frames count from 1, so scripts[0] goes to frame 1.
    for (size_t i = 0; i < scripts.size(); ++i)
        fixture.Keyframe(layer, int(i + 1))->m_script = scripts[i];
    FixtureMovie::Refresh(layer);
    fixture.Save(project);
}

// Each test runs on a fixture object of its own, and so with its own temporary folder.
class BuildTool : public ::testing::Test {
protected:
    TempFolderForTest folder;
};

TEST_F(BuildTool, TracesOfFrameScriptsAreKept) {
    // All three frames carry the same text, so only _currentframe tells the traces apart: the
    // expected list shows that each frame's script ran, once and in order.
    const std::string script = "trace(\"frame \" + _currentframe);";
    const fs::path project = folder.Path() / "traces.qnp", swf = folder.Path() / "traces.swf";
    SaveScripted(project, {script, script, script});
    const ToolRun run = RunTool("build " + Quoted(project) + " " + Quoted(swf));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    quarnel::player::PlayRequest request;
    request.swf = swf;
    request.frames = 3;
    request.screenshot = false;
    const auto result = quarnel::player::Play(request);
    // Stops here with the player's error, since the traces mean nothing if the movie did not play.
    ASSERT_TRUE(result.Played()) << result.error;
    EXPECT_EQ(result.traces, (std::vector<std::string>{"frame 1", "frame 2", "frame 3"}));
}

TEST_F(BuildTool, CompilerErrorsAndUnwritableFilesFailWithTheirMessages) {
    const fs::path project = folder.Path() / "broken.qnp";
    // The first script is sound and the second is not, so the message has to name frame 2 and
    // cannot pass by naming the first frame.
    SaveScripted(project, {"stop();", "trace(;"});
    const ToolRun broken = RunTool("build " + Quoted(project) + " " + Quoted(folder.Path() / "broken.swf"));
    EXPECT_NE(broken.exitCode, 0);
    EXPECT_NE(broken.output.find("Scene = Scene 1"), std::string::npos) << broken.output;
    EXPECT_NE(broken.output.find("Frame = 2"), std::string::npos) << broken.output;
    EXPECT_NE(broken.output.find("error"), std::string::npos) << broken.output;

    // This project's only script is a plain stop, so the failure comes from the output path, whose
    // folder does not exist.
    const fs::path fine = folder.Path() / "fine.qnp";
    SaveScripted(fine, {"stop();"});
    const ToolRun unwritable = RunTool("build " + Quoted(fine) + " " + Quoted(folder.Path() / "missing" / "out.swf"));
    EXPECT_NE(unwritable.exitCode, 0);
    EXPECT_NE(unwritable.output.find("out.swf"), std::string::npos) << unwritable.output;
    // The failed build must not have created the folder either.
    EXPECT_FALSE(fs::exists(folder.Path() / "missing"));

    // No project was saved under this name; the command has to fail without leaving an output
    // file.
    const ToolRun noProject =
        RunTool("build " + Quoted(folder.Path() / "none.qnp") + " " + Quoted(folder.Path() / "x.swf"));
    EXPECT_NE(noProject.exitCode, 0);
    EXPECT_FALSE(fs::exists(folder.Path() / "x.swf"));
}

} // namespace
