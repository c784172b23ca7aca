// The movie document frame under Xvfb, inside the editor's main frame: its timeline area and splitter, its
// undo and redo, the keys that are its own only while its views have the focus, its grid switches and
// activation.
#include "editor/frames/movie_document.h"
#include "editor/frames/movie_frame.h"
#include "editor/shell/command_ids.h"
#include "editor/shell/ctrl_splitter_wnd.h"
#include "editor/shell/panel_registry.h"
#include "editor/shell/panel_seams.h"
#include "editor/shell/tab_client_wnd.h"
#include "editor/shell/tests/app_test_support.h"
#include "model/current_movie.h"
#include "model/editor_state.h"
#include "model/movie_model.h"
#include "platform/archive.h"

#include <wx/aui/auibar.h>
#include <wx/sizer.h>
#include <wx/stc/stc.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

QUARNEL_GUI_TEST_APP(CApp);

namespace {

namespace fs = std::filesystem;
using namespace CommandIds;

std::vector<uint8_t> StoredBytes(CMovieModel& movie) {
    std::vector<uint8_t> bytes;
    quarnel::Archive ar(quarnel::Archive::Mode::Store, bytes);
    movie.Serialize(ar, 0);
    ar.Close();
    return bytes;
}

// A scene panel with two edits, standing in for a panel the user types into.
class EditPanel : public wxPanel {
public:
    explicit EditPanel(wxWindow* parent) : wxPanel(parent) {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        m_script = new wxStyledTextCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(140, 80));
        m_number = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(140, -1));
        m_number->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
            m_numberKeys.push_back(event.GetKeyCode());
            event.Skip();
        });
        sizer->Add(m_script, 0, wxALL, 4);
        sizer->Add(m_number, 0, wxALL, 4);
        SetSizer(sizer);
    }
    wxStyledTextCtrl* m_script;
    wxTextCtrl* m_number;
    std::vector<int> m_numberKeys;
};

class FakeToolsPanel : public wxPanel, public IToolButtons {
public:
    explicit FakeToolsPanel(wxWindow* parent) : wxPanel(parent) {}
    bool IsToolButtonEnabled(int) const override { return true; }
    void PressButton(int id) override { m_pressed.push_back(id); }
    void OnTransform() override {}
    void OnReshape() override {}
    void OnLockCurrentTool() override { m_pressed.push_back(-1); }
    void ShowShapeOptions() override {}
    void ShowPolygonOptions() override {}
    std::vector<int> m_pressed;
};

class MovieFrameTest : public AppTest {
protected:
    void Start() {
        ASSERT_TRUE(App().InitInstance({}));
        guitest::Yield(100);
    }
    CUntitledFrame* MovieFrame(size_t index = 0) {
        return dynamic_cast<CUntitledFrame*>(Documents()[index]->GetFirstView()->GetFrame());
    }
    CUntitledDoc& Doc(size_t index = 0) { return *static_cast<CUntitledDoc*>(Documents()[index]); }
    void Send(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        Frame().GetEventHandler()->ProcessEvent(event);
        guitest::Yield(30);
    }
    wxUpdateUIEvent Update(int id) {
        wxUpdateUIEvent event(id);
        Frame().GetEventHandler()->ProcessEvent(event);
        return event;
    }
    void ClickTool(int id) {
        wxAuiToolBar* bar = Frame().GetAuiToolBar();
        bar->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        guitest::Yield(30);
        const wxRect rect = bar->GetToolRect(id);
        guitest::ClickAt(bar->ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2)));
    }
    // An edit of the movie recorded as one history step.
    void Edit(const std::string& sceneName) {
        GetCurrentMovie()->CreateScene(sceneName);
        ASSERT_EQ(AddUndoStep(1), 1);
    }
    void FocusAndWait(wxWindow* window) {
        window->SetFocus();
        ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == window; }));
    }
};

TEST_F(MovieFrameTest, TheTimelineAreaStartsHiddenAndComesBack130PixelsHigh) {
    Start();
    CUntitledFrame* frame = MovieFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->GetOuterSplitter()->IsRowHidden());
    EXPECT_FALSE(frame->GetInnerSplitter()->IsShown());
    EXPECT_FALSE(Update(kTimeline).GetChecked());
    Send(kTimeline);
    EXPECT_TRUE(frame->IsTimelineShown());
    EXPECT_EQ(frame->GetOuterSplitter()->GetFirstPaneSize(), 130);
    EXPECT_TRUE(Update(kTimeline).GetChecked());
    guitest::SaveScreenshot(&Frame(), "timeline-shown");

    // The bar's button folds the area away and brings it back at its height.
    CSplitterBarButton* button = frame->GetOuterSplitter()->GetBarButton();
    ASSERT_TRUE(button->IsShownOnScreen());
    EXPECT_EQ(button->GetSize().x, CCtrlSplitterWnd::kButtonLength);
    guitest::Click(button);
    EXPECT_EQ(frame->GetOuterSplitter()->GetFirstPaneSize(), 0);
    EXPECT_EQ(button->GetPicture(), CSplitterCollapse::kCollapsed); // the button went up with the bar
    guitest::SaveScreenshot(&Frame(), "timeline-collapsed");
    guitest::Click(button);
    EXPECT_EQ(frame->GetOuterSplitter()->GetFirstPaneSize(), 130);
    EXPECT_EQ(button->GetPicture(), CSplitterCollapse::kOpen);
    // Dragged from the button, the bar follows the pointer.
    wxUIActionSimulator simulator;
    const wxPoint from = button->GetScreenRect().GetPosition() + wxPoint(15, button->GetSize().y / 2);
    simulator.MouseMove(from);
    guitest::Yield(30);
    simulator.MouseDown();
    guitest::Yield(30);
    for (int step = 1; step <= 5; ++step) {
        simulator.MouseMove(from + wxPoint(0, 8 * step));
        guitest::Yield(20);
    }
    simulator.MouseUp();
    guitest::Yield(50);
    EXPECT_NEAR(frame->GetOuterSplitter()->GetFirstPaneSize(), 170, 3);
    // The command hides the area again, and the stage takes the focus the timeline had; shown, the area
    // has its last height.
    FocusAndWait(frame->GetTimelineView());
    Send(kTimeline);
    EXPECT_FALSE(frame->IsTimelineShown());
    EXPECT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == frame->GetStage(); }));
    Send(kTimeline);
    EXPECT_NEAR(frame->GetOuterSplitter()->GetFirstPaneSize(), 170, 3);
}

TEST_F(MovieFrameTest, ToolbarUndoAndRedoMoveTheHistoryByTheirStepsByteForByte) {
    Start();
    std::vector<std::vector<uint8_t>> after;
    for (const char* name : {"first", "second", "third"}) {
        Edit(name);
        after.push_back(StoredBytes(*Doc().GetMovie()));
    }
    ClickTool(kUndo);
    ClickTool(kUndo);
    EXPECT_EQ(Doc().GetHistoryIndex(), 1);
    EXPECT_EQ(StoredBytes(*Doc().GetMovie()), after[0]);
    ClickTool(kRedo);
    EXPECT_EQ(StoredBytes(*Doc().GetMovie()), after[1]);
    // The list items undo k + 1 steps, redo likewise.
    Send(kRedoListFirst);
    EXPECT_EQ(StoredBytes(*Doc().GetMovie()), after[2]);
    Send(kUndoListFirst + 2);
    EXPECT_EQ(Doc().GetHistoryIndex(), 0);
    EXPECT_FALSE(Update(kUndoItem).GetEnabled());
    EXPECT_TRUE(Update(kRedoItem).GetEnabled());
}

TEST_F(MovieFrameTest, KeysTypedIntoAPanelReachItsControlsAndTheFramesKeysNeedItsViews) {
    EditPanel* panel = nullptr;
    FakeToolsPanel* tools = nullptr;
    ScopedPanelFactory scene(PanelDialogs::kScene,
                             [&](wxWindow* parent, wxDocument*) { return panel = new EditPanel(parent); });
    ScopedPanelFactory toolsFactory(PanelDialogs::kTools,
                                    [&](wxWindow* parent, wxDocument*) { return tools = new FakeToolsPanel(parent); });
    Start();
    Edit("edited");
    const int index = Doc().GetHistoryIndex();
    ASSERT_EQ(index, 1);

    // Ctrl+Z in the script edit undoes its typing, not the movie's step.
    FocusAndWait(panel->m_script);
    guitest::TypeText("abc");
    ASSERT_EQ(panel->m_script->GetText(), "abc");
    guitest::PressKey('z', wxMOD_CONTROL);
    EXPECT_NE(panel->m_script->GetText(), "abc");
    EXPECT_EQ(Doc().GetHistoryIndex(), index);
    // A tool key there is a letter like any other.
    guitest::TypeText("n");
    EXPECT_TRUE(tools->m_pressed.empty());
    // In a plain edit the key reaches the edit and the history stays.
    FocusAndWait(panel->m_number);
    guitest::PressKey('z', wxMOD_CONTROL);
    EXPECT_NE(std::find(panel->m_numberKeys.begin(), panel->m_numberKeys.end(), 'Z'), panel->m_numberKeys.end());
    EXPECT_EQ(Doc().GetHistoryIndex(), index);

    // On the stage the keys are the frame's: N presses Line, R and D press no button, Ctrl+Z undoes.
    FocusAndWait(MovieFrame()->GetStage());
    guitest::PressKey('N');
    guitest::PressKey('R');
    guitest::PressKey('D');
    EXPECT_EQ(tools->m_pressed, std::vector<int>{1090});
    guitest::PressKey('z', wxMOD_CONTROL);
    EXPECT_EQ(Doc().GetHistoryIndex(), index - 1);
}

TEST_F(MovieFrameTest, GridSwitchesAndRulersChangeTheirSettingsAndMarks) {
    Start();
    GetEditorState().m_snapMode = 1;
    Send(kSnapToGrid);
    EXPECT_EQ(GetEditorState().m_snapMode, 2);
    EXPECT_TRUE(Update(kSnapToGrid).GetChecked());
    Send(kSnapToGrid);
    EXPECT_EQ(GetEditorState().m_snapMode, 0);
    EXPECT_FALSE(Update(kSnapToGrid).GetChecked());
    GetEditorState().m_snapMode = 4;
    Send(kSnapToGrid);
    EXPECT_EQ(GetEditorState().m_snapMode, 0);

    const bool grid = GetEditorState().m_showGrid;
    Send(kShowGrid);
    EXPECT_NE(GetEditorState().m_showGrid, grid);
    EXPECT_EQ(Update(kShowGrid).GetChecked(), !grid);

    CTimeline* timeline = GetCurrentTimeline();
    ASSERT_NE(timeline, nullptr);
    const int ruler = timeline->m_border;
    Send(kRulers);
    EXPECT_EQ(timeline->m_border, ruler == 0 ? 22 : 0);
    Send(kRulers);
    EXPECT_EQ(timeline->m_border, ruler == 0 ? 0 : 22);
    // Without a stage the stage's commands are off; the ones of a later window too.
    EXPECT_FALSE(Update(kCut).GetEnabled());
    EXPECT_FALSE(Update(kAlignTop).GetEnabled());
    EXPECT_FALSE(Update(kEditGrid).GetEnabled());
    EXPECT_TRUE(Update(kTestMovie).GetEnabled());
    EXPECT_TRUE(Update(kOptions).GetEnabled());
}

TEST_F(MovieFrameTest, ActivationMakesTheFramesMovieCurrentAndTemporaryFilesGoWithTheFrame) {
    Start();
    CMovieModel* first = Doc(0).GetMovie();
    EXPECT_EQ(GetEditorState().GetMovie(), first);
    App().NewProjectDocument();
    guitest::Yield(50);
    CMovieModel* second = Doc(1).GetMovie();
    EXPECT_EQ(GetEditorState().GetMovie(), second);
    EXPECT_EQ(CUntitledFrame::GetActive(), MovieFrame(1));
    // A click on the first tab brings its movie back.
    CTabClientWnd* tabs = Frame().GetTabClient();
    const wxRect tab = tabs->GetTabRect(0);
    guitest::ClickAt(tabs->ClientToScreen(tab.GetPosition() + wxPoint(tab.width / 3, tab.height / 2)));
    EXPECT_EQ(GetEditorState().GetMovie(), first);
    EXPECT_EQ(CUntitledFrame::GetActive(), MovieFrame(0));

    const fs::path preview = Root() / "tmp" / "~preview0.swf";
    quarnel::WriteFileAtomically(preview, "swf");
    MovieFrame(0)->AddTemporaryFile(preview.string());
    App().GetDocManager()->CloseDocument(Documents()[0], true);
    guitest::Yield(50);
    EXPECT_FALSE(fs::exists(preview));
    EXPECT_EQ(GetEditorState().GetMovie(), second);
}

} // namespace
