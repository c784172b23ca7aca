// The stage's right button: what the press selects for the context menu, and that a Draw gesture in
// progress keeps its tool, its selection and its mouse, and opens no menu.
#include "editor/stage/controller/tests/controller_fixture.h"
#include "editor/stage/controller/tests/two_click_tool.h"

#include "editor/stage/operations/tools.h"

namespace {

using RightButtonTest = ControllerTest;

TEST_F(RightButtonTest, APressSelectsWhatItHitsAndKeepsTheSelectionOnEmptyStage) {
    CInstance* a = Rect(50, 50, 40, 40);
    CInstance* b = Rect(150, 50, 40, 40);
    struct Case {
        const char* what;
        std::vector<CInstance*> selected;
        double x, y;
        std::vector<int32_t> after;
    } cases[] = {
        {"an unselected element alone", {a}, 150, 50, {b->m_instanceId}},
        {"a selected element keeps the rest", {a, b}, 150, 50, {a->m_instanceId, b->m_instanceId}},
        {"empty stage keeps the selection", {a}, 100, 130, {a->m_instanceId}},
        {"empty stage with nothing selected", {}, 100, 130, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Select(c.selected);
        surface.m_clicks.clear();
        stage.OnRButtonDown(At(c.x, c.y));
        EXPECT_EQ(SelectedIds(), c.after);
        // The Transform tool's button, the menu cursor.
        EXPECT_EQ(surface.m_clicks, std::vector<int>{1088});
        EXPECT_EQ(surface.m_cursor, 377);
        EXPECT_TRUE(stage.OnRButtonUp(At(c.x, c.y)));
        EXPECT_TRUE(surface.m_tipActive);
    }
}

TEST_F(RightButtonTest, ARightClickBetweenAGesturesClicksLeavesItRunning) {
    TwoClickTool star;
    StageController::SetToolBranch(kToolDraw, &star);
    CInstance* a = Rect(50, 50, 40, 40);
    Rect(150, 50, 40, 40); // where the right click lands
    Select({a});
    SelectTool(kToolDraw, kDrawStar, false, false);
    Press(100, 100);
    Up(100, 100);
    ASSERT_TRUE(stage.IsDrawGestureRunning());
    surface.m_clicks.clear();
    stage.OnRButtonDown(At(150, 50));
    EXPECT_FALSE(stage.OnRButtonUp(At(150, 50)));
    // No tool change, the selection and the capture kept, the branch told of the release.
    EXPECT_TRUE(surface.m_clicks.empty());
    EXPECT_EQ(SelectedIds(), std::vector<int32_t>{a->m_instanceId});
    EXPECT_TRUE(surface.m_captured);
    EXPECT_EQ(star.rightReleases, 1);
    EXPECT_EQ(stage.Tool(), kToolDraw);
    // The second click still finishes it.
    Press(120, 120);
    Up(120, 120);
    EXPECT_EQ(star.finished, 1);
    EXPECT_FALSE(surface.m_captured);
    StageController::SetToolBranch(kToolDraw, nullptr);
}

} // namespace
