// The output panel in the main frame under Xvfb: trace appended at the end unless the user has text
// selected, its menu's enabling, and Clear.
#include "editor/shell/command_ids.h"
#include "editor/shell/output_panel.h"
#include "editor/shell/tests/app_test_support.h"

#include <wx/clipbrd.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <map>

namespace {

class OutputPanelTest : public AppTest {
protected:
    void Start() {
        ASSERT_TRUE(App().InitInstance({}));
        guitest::Yield(100);
        Frame().ShowOutputText("");
        guitest::Yield(100);
        m_output = Frame().GetOutputPanel()->GetOutputControl();
    }
    // The menu a right click on the text opens, as id: enabled.
    std::map<int, bool> Menu(wxPoint at = wxPoint(40, 10)) {
        std::map<int, bool> items;
        CMainFrame::SetPopupObserver([&](wxMenu& menu, const wxPoint&) {
            for (wxMenuItem* item : menu.GetMenuItems())
                items[item->GetId()] = item->IsEnabled();
        });
        guitest::ClickAt(m_output->ClientToScreen(at), wxMOUSE_BTN_RIGHT);
        guitest::WaitFor([&] { return !items.empty(); });
        CMainFrame::SetPopupObserver({});
        return items;
    }
    void Command(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        m_output->GetEventHandler()->ProcessEvent(event);
    }

    COutputEditCtr* m_output = nullptr;
};

TEST_F(OutputPanelTest, TraceFollowsTheEndUnlessTextIsSelectedAndClearEmptiesIt) {
    Start();
    std::map<int, bool> empty = Menu();
    ASSERT_FALSE(empty.empty());
    EXPECT_FALSE(empty[CommandIds::kOutputClear]);
    EXPECT_FALSE(empty[CommandIds::kOutputSelectAll]);
    EXPECT_FALSE(empty[CommandIds::kOutputCopy]);

    COutputPanel* panel = Frame().GetOutputPanel();
    for (int i = 1; i <= 60; ++i)
        panel->AppendText("trace " + std::to_string(i) + "\n");
    guitest::Yield(50);
    EXPECT_EQ(m_output->GetCurrentLine(), m_output->GetLineCount() - 1);
    EXPECT_GT(m_output->GetFirstVisibleLine(), 0) << "the end is in view";
    guitest::SaveScreenshot(&Frame(), "following");

    // The user selects a line near the top to copy it: more trace leaves the view and the selection.
    m_output->ScrollToLine(0);
    m_output->SetSelection(m_output->PositionFromLine(2), m_output->GetLineEndPosition(2));
    const int firstVisible = m_output->GetFirstVisibleLine();
    const wxString selected = m_output->GetSelectedText();
    for (int i = 61; i <= 80; ++i)
        panel->AppendText("trace " + std::to_string(i) + "\n");
    guitest::Yield(50);
    EXPECT_EQ(m_output->GetFirstVisibleLine(), firstVisible);
    EXPECT_EQ(m_output->GetSelectedText(), selected);
    // Moving the mouse over the text leaves the selection too.
    wxUIActionSimulator sim;
    for (int step = 0; step < 5; ++step) {
        sim.MouseMove(m_output->GetScreenRect().GetPosition() + wxSize(30 + 20 * step, 10 + 15 * step));
        guitest::Yield(20);
    }
    EXPECT_EQ(m_output->GetSelectedText(), selected);
    // A right click on the selected text keeps it.
    std::map<int, bool> full = Menu(m_output->PointFromPosition(m_output->GetSelectionStart() + 2) + wxSize(2, 4));
    EXPECT_TRUE(full[CommandIds::kOutputCopy]);
    EXPECT_TRUE(full[CommandIds::kOutputClear]);
    guitest::SaveScreenshot(&Frame(), "selection-kept");

    // Text set replaces all; Clear empties it and is off again.
    Frame().ShowOutputText("Line 3: error\n");
    EXPECT_EQ(m_output->GetOutputText(), "Line 3: error\n");
    Command(CommandIds::kOutputClear);
    EXPECT_EQ(m_output->GetOutputText(), "");
    EXPECT_FALSE(Menu()[CommandIds::kOutputClear]);

    // The control offered its selection as the X primary selection; that offer ends with the test.
    wxTheClipboard->UsePrimarySelection(true);
    if (wxTheClipboard->Open()) {
        wxTheClipboard->Clear();
        wxTheClipboard->Close();
    }
    wxTheClipboard->UsePrimarySelection(false);
}

} // namespace
