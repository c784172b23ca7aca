// The stage's context menu and clipboard keys on the real stage under Xvfb, driven by the simulated mouse
// and keys: a right-click selects what it hits and opens menu 309 with its items enabled by the update
// rules, a right-click on empty stage keeps the selection, a right-click between the clicks of a two-click
// Draw gesture opens nothing and the gesture still finishes, Ctrl+C and Ctrl+V paste a centred copy, and
// do nothing while the focus is in another pane.
#include "editor/frames/movie_document.h"
#include "editor/frames/movie_frame.h"
#include "editor/shell/panel_registry.h"
#include "editor/shell/tests/app_test_support.h"
#include "editor/stage/controller/stage_controller.h"
#include "editor/stage/controller/tests/two_click_tool.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/operations/shape_factory.h"
#include "editor/stage/operations/stage_commands.h"
#include "editor/stage/operations/tools.h"
#include "editor/stage/windows/wx_graphics_tool_dlg.h"
#include "editor/stage/view/tests/stage_gui_fixture.h"
#include "editor/stage/view/tests/stage_pixels.h"
#include "editor/stage/windows/wx_draw_view.h"
#include "editor/stage/windows/wx_stage_commands.h"
#include "model/current_movie.h"
#include "model/editor_state.h"
#include "model/instance.h"
#include "model/movie_model.h"
#include "model/timeline.h"

#include <wx/menu.h>
#include <wx/uiaction.h>

// The program's application and X server come with draw_view_gui_test.cpp, in the same test program.

namespace {

namespace SC = StageCommand;

class StageCommandsGuiTest : public StageGuiTest {
protected:
    void SetUp() override {
        CStageCommandRouter::SetContextMenuHook([this](wxMenu& menu) {
            ++m_menus;
            m_enabled.clear();
            Collect(menu);
        });
    }
    void TearDown() override { CStageCommandRouter::SetContextMenuHook({}); }
    void Collect(wxMenu& menu) {
        for (wxMenuItem* item : menu.GetMenuItems()) {
            if (item->IsSubMenu())
                Collect(*item->GetSubMenu());
            else if (!item->IsSeparator())
                m_enabled[CStageCommandRouter::CommandOf(item->GetId())] = item->IsEnabled();
        }
    }

    void Click(const wxPoint& p, int button) {
        Through(p);
        m_sim.MouseDown(button);
        guitest::Yield(60);
        m_sim.MouseUp(button);
        guitest::Yield(100);
    }
    std::vector<int32_t> SelectedIds() {
        std::vector<int32_t> ids;
        for (const CSelectionItem& e : GetCurrentTimeline()->m_selection)
            ids.push_back(e.m_instanceId);
        return ids;
    }
    void SelectOnly(const CInstance* instance) {
        CTimeline* timeline = GetCurrentTimeline();
        timeline->ClearSelection();
        CSelectionItem entry;
        entry.m_layerId = instance->m_layerId;
        entry.m_frameNumber = instance->m_frameNumber;
        entry.m_instanceId = instance->m_instanceId;
        entry.m_primary = true;
        timeline->m_selection.push_back(entry);
        RedrawStageFull(true);
        guitest::Yield(50);
    }

    int m_menus = 0;
    std::map<int, bool> m_enabled;
};

TEST_F(StageCommandsGuiTest, RightClickSelectsAndOpensTheMenu) {
    Start();
    CInstance* a = AddRect(100, 100, 60, 60);
    CInstance* b = AddRect(300, 100, 60, 60);
    const int32_t idB = b->m_instanceId;
    SelectOnly(a);

    // On the unselected element: it alone, the menu with the rules of one element.
    Click(Window(300, 100), wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(guitest::WaitFor([&] { return m_menus == 1; }));
    EXPECT_EQ(SelectedIds(), std::vector<int32_t>{idB});
    const struct {
        int command;
        bool enabled;
    } one[] = {{SC::kCut, true},        {SC::kCopy, true},     {SC::kDelete, true},    {SC::kPaste, false},
               {SC::kAlignLeft, false}, {SC::kGroup, false},   {SC::kUngroup, false},  {SC::kExport, true},
               {SC::kAddEffect, true},  {SC::kBringToFront, false}, {SC::kSendToBack, true}};
    for (const auto& c : one) {
        ASSERT_TRUE(m_enabled.count(c.command)) << c.command;
        EXPECT_EQ(m_enabled[c.command], c.enabled) << c.command;
    }
    EXPECT_EQ(m_enabled.size(), 21u); // the 21 commands of menu 309, no Save As Resource without a gallery
    guitest::SaveScreenshot(Stage(), "context-menu-selection");

    // On empty stage: the selection stays, the menu still opens.
    Click(Window(200, 300), wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(guitest::WaitFor([&] { return m_menus == 2; }));
    EXPECT_EQ(SelectedIds(), std::vector<int32_t>{idB});
}

TEST_F(StageCommandsGuiTest, ARightClickBetweenAGesturesClicksOpensNothing) {
    Start();
    TwoClickTool star;
    StageController::SetToolBranch(kToolDraw, &star);
    SelectTool(kToolDraw, kDrawStar, true, true);
    guitest::Yield(50);
    Click(Window(100, 100), wxMOUSE_BTN_LEFT);
    ASSERT_TRUE(Stage()->IsDragging());
    Click(Window(150, 150), wxMOUSE_BTN_RIGHT);
    guitest::Yield(200);
    EXPECT_EQ(m_menus, 0);
    EXPECT_TRUE(Stage()->IsDragging());
    int32_t tool = 0, subTool = 0, radius = 0, sides = 0, points = 0;
    GetToolSettings(tool, subTool, radius, sides, points);
    EXPECT_EQ(tool, kToolDraw);
    Click(Window(200, 200), wxMOUSE_BTN_LEFT);
    EXPECT_EQ(star.finished, 1);
    EXPECT_FALSE(Stage()->IsDragging());
    EXPECT_FALSE(Stage()->HasCapture());
    StageController::SetToolBranch(kToolDraw, nullptr);
}

TEST_F(StageCommandsGuiTest, CopyAndPasteKeysWorkOnlyOnTheStage) {
    Start();
    CInstance* a = AddRect(100, 100, 60, 60);
    const int32_t layerA = a->m_layerId;
    SelectOnly(a);
    const size_t layers = GetCurrentTimeline()->m_layers.size();
    const int steps = Doc().GetHistoryIndex();

    // The focus in the layer list: neither key acts on the stage.
    ASSERT_TRUE(guitest::FocusOn(MovieFrame()->GetLayerView()));
    guitest::PressKey('C', wxMOD_CONTROL);
    guitest::PressKey('V', wxMOD_CONTROL);
    EXPECT_FALSE(GetEditorState().GetStageClipboard());
    EXPECT_EQ(GetCurrentTimeline()->m_layers.size(), layers);

    ASSERT_TRUE(guitest::FocusOn(Stage()));
    guitest::PressKey('C', wxMOD_CONTROL);
    ASSERT_TRUE(GetEditorState().GetStageClipboard());
    guitest::PressKey('V', wxMOD_CONTROL);
    ASSERT_TRUE(guitest::WaitFor([&] { return GetCurrentTimeline()->m_layers.size() == layers + 1; }));
    // A centred copy, selected on its own new layer, one step.
    ASSERT_EQ(GetCurrentTimeline()->m_selection.size(), 1u);
    const CInstance* pasted = GetCurrentTimeline()->m_selection.front().GetInstance();
    ASSERT_NE(pasted, nullptr);
    EXPECT_NE(pasted->m_layerId, layerA);
    const ViewTransform v = View();
    CMovieModel* movie = GetCurrentMovie();
    EXPECT_NEAR(pasted->m_positionX, v.originX + movie->m_stageWidth / 2.0, 1.0);
    EXPECT_NEAR(pasted->m_positionY, v.originY + movie->m_stageHeight / 2.0, 1.0);
    EXPECT_EQ(Doc().GetHistoryIndex(), steps + 1);
    RedrawStageFull(true);
    guitest::Yield(100);
    guitest::SaveScreenshot(Stage(), "pasted-centred");

    // Delete takes the copy and its layer away again, one more step; Ctrl+Shift+A leaves nothing selected.
    ASSERT_TRUE(guitest::FocusOn(Stage()));
    guitest::PressKey(WXK_DELETE);
    ASSERT_TRUE(guitest::WaitFor([&] { return GetCurrentTimeline()->m_layers.size() == layers; }));
    EXPECT_EQ(Doc().GetHistoryIndex(), steps + 2);
    SelectOnly(GetCurrentTimeline()->m_layers.front()->GetFirstElement());
    ASSERT_TRUE(guitest::FocusOn(Stage()));
    guitest::PressKey('A', wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_TRUE(GetCurrentTimeline()->m_selection.empty());
}

} // namespace
