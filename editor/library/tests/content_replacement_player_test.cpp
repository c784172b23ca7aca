// A square of the subject replaced by a component's green square and committed with OK, saved, built with
// quarnel-tool and played in the real player: the green square shows where the red one was.
#include "editor/library/content_replacement.h"
#include "editor/library/tests/content_fixture.h"
#include "model/editor_state.h"
#include "model/undo_history.h"
#include "platform/tests/temp_folder.h"
#include "tests/player/picture_match.h"
#include "tests/player/player_harness.h"
#include "tests/support/tool_run.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

TEST(ContentReplacementInThePlayer, TheCommittedReplacementIsWhatPlays) {
    if (!fs::exists(fs::path(QUARNEL_PROGRAM_DIR) / "quarnel-tool"))
        GTEST_SKIP() << "quarnel-tool is not built";
    TempFolderForTest folder;
    ContentFixture f(folder.Path());
    RecordingUndoHistory history;
    {
        ContentReplacementSession session;
        int32_t kind = 0, id = 0;
        ASSERT_TRUE(session.ReplaceShape(f.square, f.component, kind, id));
        ASSERT_TRUE(session.m_lists.ApplyShapeReplaced(f.M(), f.square, id, kind));
        session.Commit();
    }
    EXPECT_EQ(history.m_steps, std::vector<int>{ContentReplacementStrings::kCommitStep});

    const fs::path project = folder.Path() / "replaced.qnp", swf = folder.Path() / "replaced.swf";
    f.fixture.Save(project);
    GetEditorState().SetMovie(nullptr);
    const quarnel::test::ToolRun run =
        quarnel::test::RunTool("build " + quarnel::test::Quoted(project) + " " + quarnel::test::Quoted(swf));
    ASSERT_EQ(run.exitCode, 0) << run.output;

    std::vector<quarnel::player::PlayRequest> requests(1);
    requests[0].swf = swf;
    const auto results = quarnel::player::PlayAll(requests);
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0].Played()) << results[0].error;
    // The subject sits at (50, 50); its green square is 30 wide, the red one was 20.
    for (const auto& [x, y] : {std::pair{50, 50}, {37, 37}, {63, 63}}) {
        const quarnel::player::Color c = results[0].screenshot.At(x, y);
        EXPECT_TRUE(quarnel::player::NearColor(c, {0, 200, 0, 255}, 12))
            << x << "," << y << ": " << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
}

} // namespace
