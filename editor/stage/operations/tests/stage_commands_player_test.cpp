// A project made with the stage's commands (a group, a left alignment, a bring-to-front and a centred paste
// of the group), built with quarnel-tool and played in the real player: where elements overlap, the player
// shows the one the commands put in front, as the stage draws it.
#include "editor/document/project_header.h"
#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/shape_factory.h"
#include "editor/stage/operations/stage_commands.h"
#include "editor/stage/operations/tests/transform_fixture.h"
#include "model/geometry.h"
#include "model/scene_render.h"
#include "platform/tests/temp_folder.h"
#include "tests/player/picture_match.h"
#include "tests/support/tool_run.h"

namespace {

namespace fs = std::filesystem;
namespace SC = StageCommand;
using quarnel::player::Color;
using render_fixture::kOriginX;
using render_fixture::kOriginY;

constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00C000, kBlue = 0xFF0000, kMagenta = 0xFF00FF;

Color Shown(uint32_t colour) {
    return {uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16), 255};
}

class StageCommandsPlayerTest : public OpsTest {
protected:
    void SetUp() override {
        OpsTest::SetUp();
        if (!fs::exists(fs::path(QUARNEL_PROGRAM_DIR) / "quarnel-tool"))
            GTEST_SKIP() << "quarnel-tool is not built";
        M().m_stageWidth = 400;
        M().m_stageHeight = 300;
        // The clipboard steps as the editor runs them.
        m_previousSeams = SetEditingSeams(nullptr);
    }
    void TearDown() override {
        SetEditingSeams(m_previousSeams);
        OpsTest::TearDown();
    }
    CInstance* Rect(uint32_t colour, double x0, double y0, double x1, double y1) {
        ClearTimelineSelection();
        GetEditorState().SetFill(1, colour, 100, 0, nullptr, nullptr, 0, false);
        return CreateRectangleShape(kOriginX + x0, kOriginY + y0, kOriginX + x1, kOriginY + y1, kDrawAsShape);
    }
    // The frame shown and the instances selected, the first current.
    void Select(const std::vector<CInstance*>& instances) {
        ShowFrame(1, false, nullptr);
        CTimeline& timeline = *GetCurrentTimeline();
        timeline.m_selection.clear();
        for (const CInstance* i : instances) {
            CSelectionItem entry;
            entry.m_layerId = i->m_layerId;
            entry.m_frameNumber = i->m_frameNumber;
            entry.m_instanceId = i->m_instanceId;
            entry.m_primary = timeline.m_selection.empty();
            timeline.m_selection.push_back(entry);
        }
    }

    TempFolderForTest folder;
    CStageCommands commands;
    IEditingSeams* m_previousSeams = nullptr;
};

TEST_F(StageCommandsPlayerTest, TheCommandsStackingShowsInThePlayer) {
    GetEditorState().SetStroke(0, 0.0f, 0, 100, false);
    CInstance* red = Rect(kRed, 60, 60, 140, 140);
    CInstance* green = Rect(kGreen, 100, 100, 180, 180);
    CInstance* blue = Rect(kBlue, 250, 60, 330, 140);
    CInstance* magenta = Rect(kMagenta, 280, 100, 360, 180);
    ASSERT_TRUE(red && green && blue && magenta);

    // Blue and magenta (magenta in front) become a group.
    Select({blue, magenta});
    commands.Execute(SC::kGroup);
    ASSERT_EQ(GetCurrentTimeline()->m_selection.size(), 1u);
    CInstance* group = GetCurrentTimeline()->m_selection.front().GetInstance();
    ASSERT_TRUE(group);
    ASSERT_EQ(group->FirstKind(), ElementKind::Group);
    // Red comes in front of green, then green's left edge goes to red's.
    Select({red});
    commands.Execute(SC::kBringToFront);
    Select({red, green});
    commands.Execute(SC::kAlignLeft);
    // A copy of the group pasted centred: its box (250..360 × 60..180) moves to the stage's centre.
    Select({group});
    commands.Execute(SC::kCopy);
    commands.Execute(SC::kPaste);
    ASSERT_EQ(GetCurrentTimeline()->m_selection.size(), 1u);

    const struct {
        const char* what;
        int x, y;
        uint32_t colour;
    } checks[] = {
        {"red in front of the aligned green", 100, 120, kRed},
        {"green below red", 100, 160, kGreen},
        {"the group's magenta over its blue", 300, 120, kMagenta},
        {"the group's blue alone", 260, 70, kBlue},
        {"the pasted group's magenta over its blue", 200, 150, kMagenta},
        {"the pasted group's blue alone", 150, 95, kBlue},
        {"background", 200, 30, 0xFFFFFF},
    };
    const quarnel::PixelBuffer stage = RenderSceneFrame(M(), 0, 1);
    for (const auto& c : checks)
        EXPECT_TRUE(quarnel::player::NearColor(quarnel::player::DrawnAt(stage, c.x, c.y), Shown(c.colour), 8))
            << "the stage at " << c.what;

    const fs::path project = folder.Path() / "stacking.qnp", swf = folder.Path() / "stacking.swf";
    {
        quarnel::Archive ar(quarnel::Archive::Mode::Store, project);
        WriteProject(ar, M());
        ar.Close();
    }
    const quarnel::test::ToolRun run =
        quarnel::test::RunTool("build " + quarnel::test::Quoted(project) + " " + quarnel::test::Quoted(swf));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    quarnel::player::PlayRequest request;
    request.swf = swf;
    const quarnel::player::PlayResult result = quarnel::player::Play(request);
    ASSERT_TRUE(result.Played()) << result.error;
    for (const std::string& problem : result.problems)
        ADD_FAILURE() << problem;
    for (const auto& c : checks) {
        const Color got = result.screenshot.At(c.x, c.y);
        EXPECT_TRUE(quarnel::player::NearColor(got, Shown(c.colour), quarnel::player::kPictureTolerance))
            << c.what << ": the player shows " << int(got.r) << "," << int(got.g) << "," << int(got.b);
    }
}

} // namespace
