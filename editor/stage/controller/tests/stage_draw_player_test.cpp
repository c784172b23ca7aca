// Shapes drawn through the stage's pointer pipelines (a rectangle, a Shift square, an oval, a polygon, a
// star, a closed Pencil loop and a Pen path with a curve), saved as a project, built with quarnel-tool and
// played in the real player: at the chosen pixels the player shows the fill inside each shape and the
// stroke on its edge, as the stage draws them.
#include "editor/document/project_header.h"
#include "editor/stage/controller/draw_tool.h"
#include "editor/stage/controller/tests/controller_fixture.h"
#include "editor/stage/operations/tools.h"
#include "model/scene_render.h"
#include "platform/tests/temp_folder.h"
#include "tests/player/picture_match.h"
#include "tests/support/tool_run.h"

namespace {

namespace fs = std::filesystem;
using quarnel::player::Color;

// The base fixture's pointer helpers do the drawing; this class adds the drawing tools, a stage
// size and one stroke shared by the shapes.
class StageDrawPlayerTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        // GTEST_SKIP returns from SetUp and the test body does not run, but TearDown still does,
        // so the base SetUp has to come first.
        if (!fs::exists(fs::path(QUARNEL_PROGRAM_DIR) / "quarnel-tool"))
            GTEST_SKIP() << "quarnel-tool is not built";
        InstallDrawingTools();
        M().m_stageWidth = 400;
        M().m_stageHeight = 300;
        // The 4-pixel black stroke reaches about 2 pixels to either side of an outline, so a check
        // placed right on an edge expects black.
        GetEditorState().SetStroke(1, 4.0f, 0x000000, 100, false);
    }
    void TearDown() override {
        // The tool branch is registered statically and would outlast this fixture, so it is taken
        // out again for the tests that follow.
        StageController::SetToolBranch(kToolDraw, nullptr);
        ControllerTest::TearDown();
    }
    void Use(int32_t subTool, uint32_t fill) {
        // Cleared first, so that no shape drawn earlier is still selected when the fill and the
        // tool change.
        ClearTimelineSelection();
        GetEditorState().SetFill(1, fill, 100, 0, nullptr, nullptr, 0, false);
        GetEditorState().SetTool(kToolDraw, subTool);
    }

    TempFolderForTest folder;
};

TEST_F(StageDrawPlayerTest, DrawnShapesPlayAsTheStageShowsThem) {
    struct Check {
        const char* what;
        int x, y;
        uint32_t colour; // COLORREF
    };
    std::vector<Check> checks;
    const uint32_t red = 0x0000FF, green = 0x00C000, blue = 0xFF0000, yellow = 0x00FFFF, black = 0;

    Use(kDrawRectangle, red);
    Drag(20, 20, {{60, 40}, {100, 80}}, false, false);
    checks.insert(checks.end(), {{"rectangle", 60, 50, red}, {"rectangle's edge", 20, 50, black}});
    Use(kDrawRectangle, green);
    // Shift makes both sides as long as the wider extent: 60 across and 20 down give a square from
    // (120, 20) to (180, 80). The check at y 70 would miss an unconstrained rectangle, which ends
    // at y 40.
    Drag(120, 20, {{140, 30}, {180, 40}}, true, false);
    checks.insert(checks.end(), {{"square", 150, 70, green}, {"square's bottom", 150, 80, black}});
    Use(kDrawOval, blue);
    Drag(200, 20, {{250, 50}, {300, 80}}, false, false);
    checks.insert(checks.end(), {{"oval", 250, 50, blue}, {"oval's left", 200, 50, black}});
    Use(kDrawPolygon, yellow);
    Drag(60, 160, {{80, 160}, {100, 160}}, false, false);
    // For a hexagon of radius 40 about (60, 160) with a corner at (100, 160), the middle of the
    // next side is (90, 142.7).
    checks.insert(checks.end(), {{"polygon", 60, 160, yellow}, {"polygon's side", 90, 143, black}});

    SetStarPoints(5);
    Use(kDrawStar, red);
    // The star takes two gestures: a drag 50 pixels out from its centre, then a move with the
    // button up and a click about 21 pixels from the centre.
    Press(180, 170);
    MoveTo(180, 120);
    Up(180, 120);
    MoveTo(185, 150);
    Press(185, 150);
    Up(185, 150);
    checks.push_back({"star", 180, 170, red});

    Use(kDrawPencil, green);
    // The last point lies about 2 pixels from the first, so the loop counts as closed and gets the
    // fill checked at its middle.
    Drag(240, 130, {{280, 130}, {320, 130}, {320, 170}, {320, 210}, {280, 210}, {240, 210}, {240, 170}, {241, 132}},
         false, false);
    checks.insert(checks.end(), {{"pencil loop", 280, 170, green}, {"pencil's right side", 320, 170, black}});

    Use(kDrawPen, blue);
    Click(20, 230);
    Click(120, 230);
    Press(120, 280);
    MoveTo(140, 290);
    Up(140, 290);
    // The right button ends the path, which has to happen before the recorded steps are compared.
    stage.OnRButtonUp(At(0, 0));
    checks.push_back({"pen path's straight side", 70, 230, black});
    ASSERT_EQ(document.m_ids, (std::vector<int>{192, 192, 192, 192, 192, 192, 192, 192}));

    ShowFrame(1, false, nullptr);
    const quarnel::PixelBuffer stagePicture = RenderSceneFrame(M(), 0, 1);
    for (const Check& c : checks) {
        // COLORREF keeps red in the lowest byte: yellow 0x00FFFF becomes r 255, g 255, b 0.
        const Color want{uint8_t(c.colour), uint8_t(c.colour >> 8), uint8_t(c.colour >> 16), 255};
        EXPECT_TRUE(quarnel::player::NearColor(quarnel::player::DrawnAt(stagePicture, c.x, c.y), want, 8))
            << "the stage at " << c.what;
    }

    const fs::path project = folder.Path() / "drawn.qnp", swf = folder.Path() / "drawn.swf";
    {
        // The archive is closed before the tool, a separate process, opens the project.
        quarnel::Archive ar(quarnel::Archive::Mode::Store, project);
        WriteProject(ar, M());
        ar.Close();
    }
    const quarnel::test::ToolRun run =
        quarnel::test::RunTool("build " + quarnel::test::Quoted(project) + " " + quarnel::test::Quoted(swf));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<quarnel::player::PlayRequest> requests(1);
    requests[0].swf = swf;
    const std::vector<quarnel::player::PlayResult> results = quarnel::player::PlayAll(requests, 1);
    ASSERT_EQ(results.size(), 1u);
    const quarnel::player::PlayResult& result = results[0];
    ASSERT_TRUE(result.Played()) << result.error;
    for (const std::string& problem : result.problems)
        ADD_FAILURE() << problem;
    for (const Check& c : checks) {
        const Color got = result.screenshot.At(c.x, c.y);
        // The player is compared with the stage's own pixel, not the nominal colour, which the
        // loop above has already checked within 8.
        const Color want = quarnel::player::DrawnAt(stagePicture, c.x, c.y);
        EXPECT_TRUE(quarnel::player::NearColor(got, want)) << c.what << ": the player shows " << int(got.r) << ","
                                                           << int(got.g) << "," << int(got.b);
    }
}

} // namespace
