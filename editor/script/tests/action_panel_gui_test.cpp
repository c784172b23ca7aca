// The Actions panel in the main frame under Xvfb, on a button placed on the stage: typed code becomes the
// button's handler at once, the document is marked and one undo step closes the run, undo in the editor
// reaches the script, and a check lists its errors in the output panel.
#include "editor/script/action_panel.h"

#include "editor/script/action_menu.h"
#include "editor/script/action_menu_popup.h"

#include "editor/document/untitled_doc.h"
#include "editor/shell/output_panel.h"
#include "editor/shell/tests/app_test_support.h"
#include "model/current_movie.h"
#include "model/movie_model.h"
#include "platform/message_sink.h"

#include <wx/combobox.h>
#include <wx/menu.h>

#include <functional>

// The program's application (QUARNEL_GUI_TEST_APP) is declared once, in compiler_inf_panel_gui_test.cpp.

namespace {

class ActionPanelTest : public AppTest {
protected:
    // A new movie whose first layer holds one button with that script, selected; the Actions pane shown.
    void Start(const std::string& script) {
        ASSERT_TRUE(App().InitInstance({}));
        guitest::Yield(100);
        m_doc = dynamic_cast<CUntitledDoc*>(App().NewMovieDocument());
        ASSERT_NE(m_doc, nullptr);
        CMovieModel* movie = m_doc->GetMovie();
        CTimeline* scene = movie->m_scenes.front().get();
        CLayer* layer = scene->m_layers.front().get();
        auto instance = std::make_unique<CInstance>();
        instance->m_refs.emplace_back(ElementKind::Button, 1);
        instance->m_instanceId = 77;
        instance->m_instanceScript = script;
        m_button = layer->GetFrame(1)->AddInstance(std::move(instance), *movie);
        CSelectionItem item;
        item.m_layerId = layer->m_id;
        item.m_frameNumber = 1;
        item.m_instanceId = m_button->m_instanceId; // the id the frame gave it
        scene->m_selection = {item};
        m_doc->Modify(false);
        Frame().ShowPropertiesPages(5, 5); // an instance's pages: Properties, Action, Output
        guitest::Yield(100);
        // Its tab opens the area, the pin keeps it open.
        CPaneTabStrip* strip = Frame().GetBottomArea()->GetStrip();
        const wxRect tab = strip->GetTabRect(MainFramePanes::kAction);
        guitest::ClickAt(strip->ClientToScreen(tab.GetPosition() + wxPoint(tab.width / 2, tab.height / 2)));
        const wxRect pin = strip->GetPinRect();
        guitest::ClickAt(strip->ClientToScreen(pin.GetPosition() + wxPoint(pin.width / 2, pin.height / 2)));
        guitest::Yield(100);
        ASSERT_TRUE(Frame().GetBottomArea()->IsExpanded());
        m_panel = dynamic_cast<CActionPanel*>(Frame().GetActionPanel());
        ASSERT_NE(m_panel, nullptr);
        Frame().NotifyActionContextChanged();
        guitest::Yield(200);
    }
    std::string Script() const { return *m_button->m_instanceScript; }
    CASEdit& Editor() { return *m_panel->GetEditor(); }
    void FocusEditor() { ASSERT_TRUE(guitest::FocusOn(&Editor())); }
    void ClickRow(int row) {
        CEventListBox* list = m_panel->GetEventList();
        const wxRect rect = list->GetItemRect(static_cast<size_t>(row));
        guitest::ClickAt(list->ClientToScreen(rect.GetPosition() + wxSize(40, rect.height / 2)));
        guitest::Yield(100);
    }

    CUntitledDoc* m_doc = nullptr;
    CInstance* m_button = nullptr;
    CActionPanel* m_panel = nullptr;
};

TEST_F(ActionPanelTest, TypedCodeBecomesTheHandlerAndEndsInOneUndoStep) {
    Start("");
    EXPECT_EQ(m_panel->SelectedKey(), "release");
    EXPECT_EQ(m_panel->GetEventList()->RowIcon(0), 1);
    FocusEditor();
    guitest::TypeText("stop();");
    ASSERT_TRUE(guitest::WaitFor([&] { return Script() == "on(release){stop();}"; })) << Script();
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_EQ(m_panel->GetEventList()->RowIcon(0), 0);
    EXPECT_EQ(m_panel->GetEventList()->RowIcon(1), 1);
    guitest::SaveScreenshot(m_panel, "typed-under-release");

    // Undo in the editor reaches the script before another event is shown, and stays there.
    guitest::PressKey('Z', wxMOD_CONTROL);
    guitest::Yield(100);
    const std::string undone = Editor().GetScriptText();
    EXPECT_NE(undone, "stop();");
    EXPECT_EQ(Script(), undone.empty() ? "" : "on(release){" + undone + "}");
    ClickRow(1);
    EXPECT_EQ(m_panel->SelectedKey(), "press");
    EXPECT_EQ(Editor().GetScriptText(), "");
    EXPECT_EQ(Script(), undone.empty() ? "" : "on(release){" + undone + "}");
    ClickRow(0);
    EXPECT_EQ(Editor().GetScriptText(), undone);

    // A run that changed the script ends in one step when another event is picked.
    const size_t steps = m_doc->GetHistory().size();
    ASSERT_TRUE(guitest::FocusOn(&Editor()));
    Editor().SelectAll();
    guitest::TypeText("play();");
    ASSERT_TRUE(guitest::WaitFor([&] { return Script() == "on(release){play();}"; })) << Script();
    EXPECT_EQ(m_doc->GetHistory().size(), steps);
    ClickRow(1);
    ASSERT_EQ(m_doc->GetHistory().size(), steps + 1);
    EXPECT_EQ(m_doc->GetHistory().back()->GetCaption(), "Edit Actions");
    // Showing another event changed nothing: no further step.
    ClickRow(2);
    EXPECT_EQ(m_doc->GetHistory().size(), steps + 1);
}

// Return and Enter break the line in the editor as in any text: a handler of two lines.
TEST_F(ActionPanelTest, ReturnBreaksTheLineOfTheHandler) {
    Start("");
    FocusEditor();
    guitest::TypeText("a();");
    guitest::PressKey(WXK_RETURN);
    guitest::TypeText("b();");
    guitest::PressKey(WXK_NUMPAD_ENTER);
    guitest::TypeText("c();");
    guitest::Yield(100);
    EXPECT_EQ(Editor().GetScriptText(), "a();\nb();\nc();");
    ASSERT_TRUE(guitest::WaitFor([&] { return Script() == "on(release){a();\nb();\nc();}"; })) << Script();
}

// Find opened from the editor of a panel that hides itself when left: the dialog over it keeps the panel
// open, so that the match it finds is seen.
TEST_F(ActionPanelTest, FindKeepsTheHidingPanelOpen) {
    Start("");
    CPaneTabStrip* strip = Frame().GetBottomArea()->GetStrip();
    const wxRect pin = strip->GetPinRect();
    guitest::ClickAt(strip->ClientToScreen(pin.GetPosition() + wxPoint(pin.width / 2, pin.height / 2)));
    guitest::Yield(100);
    ASSERT_TRUE(Frame().GetBottomArea()->IsAutoHidden());
    const wxRect tab = strip->GetTabRect(MainFramePanes::kAction);
    guitest::ClickAt(strip->ClientToScreen(tab.GetPosition() + wxPoint(tab.width / 2, tab.height / 2)));
    guitest::Yield(100);
    FocusEditor();
    guitest::TypeText("go();");
    Editor().SetSelection(0, 2);
    guitest::PressKey('F', wxMOD_CONTROL);
    wxWindow* find = nullptr;
    ASSERT_TRUE(guitest::WaitFor([&] {
        find = wxWindow::FindWindowByLabel("Find");
        return find && find->IsShownOnScreen();
    }));
    guitest::Yield(300);
    EXPECT_TRUE(Frame().GetBottomArea()->IsExpanded()) << "the panel stays open under its Find";
    EXPECT_TRUE(m_panel->IsShownOnScreen());
    find->Close();
    guitest::Yield(100);
}

TEST_F(ActionPanelTest, AHandlerWrittenElsewhereIsShownAndWhatItCannotShowIsKept) {
    Start("on (press) {\r\n\tplay();\r\n}\r\nonClipEvent (load) {\r\n\tx = 1;\r\n}\r\n");
    EXPECT_EQ(m_panel->SelectedKey(), "press");
    EXPECT_EQ(Editor().GetScriptText(), "play();");
    FocusEditor();
    Editor().GotoPos(Editor().GetLength());
    guitest::TypeText("stop();");
    ASSERT_TRUE(guitest::WaitFor([&] { return Script() == "on(press){play();stop();}\nonClipEvent (load) {\r\n\tx = 1;\r\n}"; }))
        << Script();
}

TEST_F(ActionPanelTest, ACheckListsItsErrorsInTheOutputPanel) {
    Start("");
    quarnel::RecordingMessageSink sink; // after the start, which installs the editor's own
    FocusEditor();
    guitest::TypeText("stop(");
    ASSERT_TRUE(guitest::WaitFor([&] { return Script() == "on(release){stop(}"; })) << Script();
    guitest::Click(Frame().GetActionPanel()->FindWindow(CActionPanel::kCheckSyntaxButton));
    ASSERT_TRUE(guitest::WaitFor([&] { return !sink.Texts().empty(); }));
    EXPECT_EQ(sink.Texts().back(),
              "This script contains errors.The errors encountered are listed in the Output Panel.");
    const std::string output = Frame().GetOutputPanel()->GetOutputControl()->GetOutputText();
    EXPECT_EQ(output.rfind("release\t\tLine 1\t\t", 0), 0u) << output;
    EXPECT_EQ(Script(), "on(release){stop(}");
    guitest::SaveScreenshot(&Frame(), "checked");

    sink.Clear();
    ASSERT_TRUE(guitest::FocusOn(&Editor()));
    Editor().SelectAll();
    guitest::TypeText("stop();");
    m_panel->OnCheckSyntax();
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{"This script contains no errors."});
    sink.Clear();
    m_panel->OnClearAll();
    EXPECT_EQ(Script(), "");
    m_panel->OnCheckSyntax();
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{"Nothing to do!"});
}

TEST_F(ActionPanelTest, TheWizardsCommandsNeedAnEventAndInsertAtTheCaret) {
    Start("");
    std::unique_ptr<wxMenu> menu = m_panel->CreateActionWizardMenu();
    for (int id : {CActionPanel::kStopCommand, CActionPanel::kGoToSceneCommand, CActionPanel::kOpenUrlCommand})
        EXPECT_TRUE(menu->IsEnabled(id)) << id;
    m_panel->RunSnippetCommand(CActionPanel::kStopCommand);
    EXPECT_EQ(Script(), "on(release){_root.stop();}");

    // The editor's own keys and menu.
    EXPECT_EQ(CASEdit::AcceleratorCommand('z', wxMOD_CONTROL), CASEdit::kUndo);
    EXPECT_EQ(CASEdit::AcceleratorCommand(WXK_BACK, wxMOD_ALT), CASEdit::kUndo);
    EXPECT_EQ(CASEdit::AcceleratorCommand('U', wxMOD_CONTROL | wxMOD_SHIFT), CASEdit::kUpperCase);
    EXPECT_EQ(CASEdit::AcceleratorCommand(WXK_INSERT, wxMOD_SHIFT), CASEdit::kPaste);
    EXPECT_EQ(CASEdit::AcceleratorCommand('Q', wxMOD_CONTROL), 0);
    Editor().SetSelection(0, 0);
    std::unique_ptr<wxMenu> context(Editor().CreateContextMenu());
    EXPECT_FALSE(context->IsEnabled(CASEdit::kCut));
    EXPECT_TRUE(context->IsEnabled(CASEdit::kFind));
    Editor().SelectAll();
    context.reset(Editor().CreateContextMenu());
    EXPECT_TRUE(context->IsEnabled(CASEdit::kCut));
    // Delete from the menu reaches the script too.
    Editor().RunCommand(CASEdit::kDelete);
    EXPECT_EQ(Script(), "");

    // Options: line numbers and the member list follow the option targets.
    Frame().ShowLineNumbers(0);
    EXPECT_FALSE(Editor().AreLineNumbersShown());
    Frame().ShowLineNumbers(1);
    EXPECT_TRUE(Editor().AreLineNumbersShown());
    Frame().EnableAutoListMembers(0);
    EXPECT_FALSE(Editor().IsAutoListMembers());
    EXPECT_FALSE(Editor().GetMemberWords().empty());
}

TEST_F(ActionPanelTest, TheSceneDialogOffersTheNamedScenesSorted) {
    Start("");
    CMovieModel* movie = m_doc->GetMovie();
    movie->m_scenes.front()->m_name = "Zebra";
    movie->CreateScene("Apple");
    movie->CreateScene("")->m_name.clear();
    CGotoSceneDlg dialog(m_panel);
    wxComboBox* list = dialog.GetSceneList();
    ASSERT_EQ(list->GetCount(), 2u);
    EXPECT_EQ(list->GetString(0), "Apple");
    EXPECT_EQ(list->GetString(1), "Zebra");
    EXPECT_EQ(dialog.GetSceneName(), "Apple");
}

TEST_F(ActionPanelTest, TheShippedActionMenuBecomesAPopupOfItsCommands) {
    Start("");
    CActionMenu* actions = GetActionMenu();
    ASSERT_FALSE(actions->GetItems().empty()) << "EditConfig/ActionMenu.xml is read";
    std::unique_ptr<wxMenu> popup = CreateActionMenuPopup(*actions);
    int commands = 0;
    std::function<void(wxMenu&)> walk = [&](wxMenu& menu) {
        for (wxMenuItem* item : menu.GetMenuItems()) {
            if (wxMenu* sub = item->GetSubMenu()) {
                walk(*sub);
            } else {
                ++commands;
                EXPECT_FALSE(actions->GetActionText(item->GetId()).empty()) << item->GetItemLabelText();
            }
        }
    };
    walk(*popup);
    EXPECT_EQ(commands, static_cast<int>(actions->GetItems().size()));
}

} // namespace
