// An ActionScript file in its script frame under Xvfb: the comment commands on the real control, the
// member list's word, the syntax check with its rows in the compiler information panel, the undo
// drop-down, Auto Format, activation and saving.
#include "editor/script/as_view.h"

#include "editor/script/as_edit.h"
#include "editor/script/compiler_inf_panel.h"
#include "editor/script/script_doc.h"
#include "editor/script/script_frame.h"
#include "editor/shell/command_ids.h"
#include "editor/shell/panel_registry.h"
#include "editor/shell/panel_seams.h"
#include "editor/shell/shell_menus.h"
#include "editor/shell/tests/app_test_support.h"
#include "platform/file_io.h"
#include "platform/message_sink.h"

#include <wx/bmpbuttn.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

// The program's application (QUARNEL_GUI_TEST_APP) is declared once, in compiler_inf_panel_gui_test.cpp.

namespace {

namespace fs = std::filesystem;

// A movie panel that tells whether the main frame switched it off.
class FakeLibraryPanel : public wxPanel, public IPanelControls {
public:
    explicit FakeLibraryPanel(wxWindow* parent) : wxPanel(parent) {}
    int EnableControls(int enable) override {
        enabled = enable;
        return 1;
    }
    int enabled = -1;
};

class ScriptViewTest : public AppTest {
protected:
    // The editor started, and the fixture file with that text opened in its frame.
    void Open(const std::string& text) {
        if (!CMainFrame::Get()) {
            ASSERT_TRUE(App().InitInstance({}));
            guitest::Yield(100);
        }
        m_path = Root() / "fixture.as";
        quarnel::WriteFileAtomically(m_path, text);
        wxDocument* doc = App().GetDocManager()->CreateDocument(wxString::FromUTF8(m_path.string()), wxDOC_SILENT);
        m_doc = dynamic_cast<CScriptDoc*>(doc);
        ASSERT_NE(m_doc, nullptr);
        m_view = m_doc->GetScriptView();
        ASSERT_NE(m_view, nullptr);
        m_frame = dynamic_cast<CScriptFrame*>(m_view->GetFrame());
        ASSERT_NE(m_frame, nullptr);
        m_frame->Activate();
        guitest::Yield(150);
    }
    CASEdit& Edit() { return *m_view->GetEditCtrl(); }
    std::string Text() { return m_view->GetText(); }
    // The text, with the selection from one row and column to another (rows from 0).
    void Select(int row1, int column1, int row2, int column2) {
        Edit().SetSelection(Edit().PositionFromLine(row1) + column1, Edit().PositionFromLine(row2) + column2);
    }
    void Command(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        Frame().GetEventHandler()->ProcessEvent(event);
        guitest::Yield(30);
    }
    // The screen point in the middle of a row of the compiler information list.
    wxPoint RowPoint(int row) {
        CCompilerInfReportCtr& list = *Frame().GetCompilerPanel()->GetReportControl();
        wxRect rect = list.GetItemRect(list.RowToItem(row), list.GetColumn(0));
        return list.GetMainWindow()->ClientToScreen(rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2));
    }

    ScopedPanelFactory m_library{PanelDialogs::kLibrary,
                                 [](wxWindow* parent, wxDocument*) { return new FakeLibraryPanel(parent); }};
    fs::path m_path;
    CScriptDoc* m_doc = nullptr;
    CASView* m_view = nullptr;
    CScriptFrame* m_frame = nullptr;
};

TEST_F(ScriptViewTest, CommentCommandsMarkTheRowsAndMoveTheSelection) {
    Open("abc def\n");
    quarnel::RecordingMessageSink sink;
    // A block comment inside one row: both markers, and the end 4 further.
    Select(0, 4, 0, 7);
    guitest::Click(m_frame->GetScriptBar()->GetButton(1247));
    EXPECT_EQ(Text(), "abc /*def*/\n");
    EXPECT_EQ(Edit().GetSelectionStart(), 4);
    EXPECT_EQ(Edit().GetSelectionEnd(), 11);
    EXPECT_TRUE(m_doc->IsModified());
    guitest::SaveScreenshot(m_frame, "block-comment");

    // A line comment from the middle of row 2 to the start of row 5 marks rows 2 to 5.
    m_view->SetFileText("r1\nrow2 x\nr3\nr4\nr5\nr6\n");
    Select(1, 3, 4, 0);
    m_view->RunCommand(CASView::kLineComment);
    EXPECT_EQ(Text(), "r1\nrow//2 x\n//r3\n//r4\n//r5\nr6\n");
    EXPECT_EQ(Edit().GetSelectionEnd(), Edit().PositionFromLine(4) + 2);

    // A block comment over several rows: "*/" after the end, which moves 2.
    m_view->SetFileText("one\ntwo\n");
    Select(0, 1, 1, 2);
    m_view->ApplyBlockComment();
    EXPECT_EQ(Text(), "o/*ne\ntw*/o\n");
    EXPECT_EQ(Edit().GetSelectionEnd(), Edit().PositionFromLine(1) + 4);

    // In column mode each row of the block gets its markers.
    m_view->SetFileText("abc\ndef\n");
    Edit().SetRectangularSelectionAnchor(1);
    Edit().SetRectangularSelectionCaret(Edit().PositionFromLine(1) + 2);
    ASSERT_TRUE(Edit().SelectionIsRectangle());
    m_view->ApplyBlockComment();
    EXPECT_EQ(Text(), "a/*b*/c\nd/*e*/f\n");
    m_view->SetFileText("abc\ndef\n");
    Edit().SetRectangularSelectionAnchor(1);
    Edit().SetRectangularSelectionCaret(Edit().PositionFromLine(1) + 2);
    m_view->ApplyLineComment();
    EXPECT_EQ(Text(), "a//bc\nd//ef\n");
    EXPECT_FALSE(m_view->RemoveComment()) << "nothing is removed in column mode";

    // Remove without a selection: the first comment of the row decides.
    struct RemoveCase {
        const char* row;
        const char* after;
    };
    const RemoveCase removals[] = {
        {"a(); /* b */ // c", "a();  b  // c"},
        {"a(); // b /* c */", "a();  b /* c */"},
        {"a();", "a();"},
    };
    for (const RemoveCase& c : removals) {
        m_view->SetFileText(c.row);
        Edit().GotoPos(2);
        const bool changed = m_view->RemoveComment();
        EXPECT_EQ(Text(), c.after) << c.row;
        EXPECT_EQ(changed, std::string(c.row) != c.after) << c.row;
    }
    // With a selection, the markers of every comment in it.
    m_view->SetFileText("x; // a\n/* b */ y;\n");
    Edit().SelectAll();
    EXPECT_TRUE(m_view->RemoveComment());
    EXPECT_EQ(Text(), "x;  a\n b  y;\n");
    EXPECT_EQ(Edit().GetSelectionEnd(), static_cast<int>(Text().size()));

    // Case commands only with a selection.
    m_view->SetFileText("abc");
    EXPECT_FALSE(m_view->IsCommandEnabled(CASView::kUpperCase));
    Edit().SelectAll();
    EXPECT_TRUE(m_view->IsCommandEnabled(CASView::kUpperCase));
    Command(CASView::kUpperCase);
    EXPECT_EQ(Text(), "ABC");

    // The member list starts from the word before the caret: none of its words begins with "bar", two
    // with "getByte".
    m_view->SetFileText("foo.bar");
    Edit().GotoPos(7);
    m_view->AutoCompleteWord();
    EXPECT_FALSE(Edit().AutoCompActive());
    m_view->SetFileText("foo.getByte");
    Edit().GotoPos(11);
    m_view->AutoCompleteWord();
    ASSERT_TRUE(Edit().AutoCompActive());
    EXPECT_EQ(Edit().AutoCompGetCurrentText().utf8_string().rfind("getBytes", 0), 0u);
    Edit().AutoCompCancel();
    EXPECT_TRUE(sink.Texts().empty());
}

TEST_F(ScriptViewTest, SnippetsAndFolding) {
    Open("function f() {\n\ta();\n}\nb();\n");
    // A snippet goes in at the caret and marks the document; none changes nothing but the focus.
    Edit().GotoPos(Edit().PositionFromLine(3));
    m_frame->GetScriptBar()->InsertSnippet("stop();\n");
    EXPECT_EQ(Text(), "function f() {\n\ta();\n}\nstop();\nb();\n");
    EXPECT_TRUE(m_doc->IsModified());
    m_frame->GetScriptBar()->GetButton(1249)->SetFocus();
    m_frame->GetScriptBar()->InsertSnippet("");
    EXPECT_EQ(Text(), "function f() {\n\ta();\n}\nstop();\nb();\n");
    EXPECT_EQ(wxWindow::FindFocus(), &Edit());
    EXPECT_EQ(m_frame->GetScriptBar()->GetToolTipText(1242), "Add a new item to the script");

    // Collapse All folds the block, Expand All opens it again.
    guitest::Click(m_frame->GetScriptBar()->GetButton(1252));
    EXPECT_FALSE(Edit().GetFoldExpanded(0));
    EXPECT_FALSE(Edit().GetLineVisible(1));
    EXPECT_TRUE(Edit().GetLineVisible(3));
    guitest::SaveScreenshot(m_frame, "collapsed");
    guitest::Click(m_frame->GetScriptBar()->GetButton(1253));
    EXPECT_TRUE(Edit().GetFoldExpanded(0));
    EXPECT_TRUE(Edit().GetLineVisible(1));
}

TEST_F(ScriptViewTest, CheckSyntaxListsTheErrorsThatLeadBackToTheirLine) {
    Open("");
    quarnel::RecordingMessageSink sink;
    guitest::Click(m_frame->GetScriptBar()->GetButton(1249));
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{"Nothing to do!"});
    sink.Clear();

    m_view->SetFileText("stop();\n");
    EXPECT_TRUE(m_view->OnCheckSyntax());
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{"This script contains no errors."});
    sink.Clear();

    m_view->SetFileText("stop();\nplay();\nvar x = ;\n");
    EXPECT_FALSE(m_view->OnCheckSyntax());
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{"This script contains errors.The errors encountered are "
                                                     "listed in the Output Panel."});
    guitest::Yield(150);
    CCompilerInfReportCtr& list = *Frame().GetCompilerPanel()->GetReportControl();
    ASSERT_GE(list.GetItemCount(), 1);
    const std::string place = list.GetTextValue(0, 0).utf8_string();
    EXPECT_NE(place.find(m_path.string()), std::string::npos) << place;
    EXPECT_NE(place.find("Line 3"), std::string::npos) << place;
    guitest::SaveScreenshot(&Frame(), "check-syntax");

    Edit().GotoPos(0);
    wxUIActionSimulator sim;
    sim.MouseMove(RowPoint(0));
    guitest::Yield(30);
    sim.MouseDblClick();
    guitest::Yield(150);
    EXPECT_EQ(Edit().GetCurrentLine(), 2);
    EXPECT_EQ(wxWindow::FindFocus(), &Edit());
}

TEST_F(ScriptViewTest, TheUndoDropDownGoesBackThatManySteps) {
    Open("x");
    EXPECT_EQ(m_doc->GetText(), "x");
    for (const char* text : {"a", "b", "c", "d"})
        Edit().InsertText(0, text); // each in front of the last: four steps
    EXPECT_EQ(Text(), "dcbax");
    EXPECT_TRUE(m_doc->IsModified());
    std::unique_ptr<wxMenu> menu(ShellMenus::CreateDropDownMenu(CommandIds::kUndo));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetMenuItemCount(), 4u);
    Command(CommandIds::kUndoListFirst + 2); // the third entry
    EXPECT_EQ(Text(), "ax");
    menu.reset(ShellMenus::CreateDropDownMenu(CommandIds::kRedo));
    EXPECT_EQ(menu->GetMenuItemCount(), 3u);
    Command(CommandIds::kRedoListFirst + 1);
    EXPECT_EQ(Text(), "cbax");
    Command(CommandIds::kUndo);
    EXPECT_EQ(Text(), "bax");
    Command(CommandIds::kUndoListFirst + 1);
    EXPECT_EQ(Text(), "x");
    EXPECT_FALSE(m_doc->IsModified()) << "back at the text as it was opened";
}

TEST_F(ScriptViewTest, AutoFormatLaysOutACompilingScriptAsOneStep) {
    Open("stop();\r\n");
    quarnel::RecordingMessageSink sink;
    guitest::Click(m_frame->GetScriptBar()->GetButton(1250));
    EXPECT_EQ(Text().rfind("stop ( ) ;\r\n", 0), 0u) << Text();
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_TRUE(sink.Texts().empty());
    ASSERT_TRUE(guitest::FocusOn(&Edit()));
    guitest::PressKey('Z', wxMOD_CONTROL);
    EXPECT_EQ(Text(), "stop();\r\n");

    // Marked modified even when the layout is already the formatter's.
    m_view->SetFileText("stop ( ) ;\r\n");
    m_doc->Modify(false);
    EXPECT_TRUE(m_view->OnAutoFormat());
    EXPECT_EQ(Text(), "stop ( ) ;\r\n");
    EXPECT_TRUE(m_doc->IsModified());

    // A syntax error keeps the text.
    m_view->SetFileText("stop(;\r\n");
    EXPECT_FALSE(m_view->OnAutoFormat());
    EXPECT_EQ(Text(), "stop(;\r\n");
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{"This script contains syntax errors, so it cannot be Auto "
                                                     "Formatted. Fix the errors and try again."});
    EXPECT_GE(Frame().GetCompilerPanel()->GetReportControl()->GetItemCount(), 1);

    // A statement without its semicolon would run into the next one: the text stays as it was.
    sink.Clear();
    m_view->SetFileText("a = 0\nvar b;\n");
    EXPECT_FALSE(m_view->OnAutoFormat());
    EXPECT_EQ(Text(), "a = 0\nvar b;\n");
    ASSERT_EQ(sink.Texts().size(), 1u);
    EXPECT_EQ(sink.Texts()[0].rfind("Auto Format would join statements", 0), 0u) << sink.Texts()[0];
}

// Return typed by the user ends the line as the file's lines end; a Latin-1 file shows its letters and
// goes back to disk byte for byte, and edited in its own code page.
TEST_F(ScriptViewTest, TypedLinesKeepTheFilesLineEndingAndEncoding) {
    const struct {
        const char* name;
        std::string bytes, typed, saved;
    } cases[] = {
        {"CR LF", "a();\r\n", "a();\r\nb();\r\n", "a();\r\nb();\r\n"},
        {"LF", "a();\n", "a();\nb();\n", "a();\nb();\n"},
        {"Latin-1", "s = \"caf\xE9\";\r\n", "s = \"caf\xC3\xA9\";\r\nb();\r\n", "s = \"caf\xE9\";\r\nb();\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.bytes);
        ASSERT_TRUE(m_doc->Save());
        EXPECT_EQ(quarnel::ReadWholeFile(m_path), c.bytes) << "saved unchanged";
        Edit().SetFocus();
        Edit().DocumentEnd();
        guitest::Yield(30);
        guitest::TypeText("b();");
        guitest::PressKey(WXK_RETURN);
        guitest::Yield(50);
        EXPECT_EQ(Text(), c.typed);
        ASSERT_TRUE(m_doc->Save());
        EXPECT_EQ(quarnel::ReadWholeFile(m_path), c.saved);
        m_doc->Modify(false);
        m_doc->Close();
        m_doc->DeleteAllViews();
        guitest::Yield(50);
    }
}

TEST_F(ScriptViewTest, ActivationSwitchesThePanelsAndSavingKeepsTheEncoding) {
    const std::string marked = "\xEF\xBB\xBF"
                               "a\r\nb";
    ASSERT_TRUE(App().InitInstance({}));
    guitest::Yield(100);
    ASSERT_NE(App().NewMovieDocument(), nullptr);
    guitest::Yield(100);
    auto* library = dynamic_cast<FakeLibraryPanel*>(Frame().FindPanel(PanelDialogs::kLibrary));
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->enabled, 1) << "a movie's frame";
    Open(marked);
    EXPECT_EQ(library->enabled, 0);
    EXPECT_TRUE(Frame().GetCompilerPanel()->GetReportControl()->IsEnabled());
    EXPECT_EQ(m_doc->m_bUtf8, 1);
    EXPECT_EQ(Text(), "a\r\nb");
    guitest::SaveScreenshot(m_frame, "opened");

    // Saved as it came; an edit is saved with the mark again.
    ASSERT_TRUE(m_doc->Save());
    EXPECT_EQ(quarnel::ReadWholeFile(m_path), marked);
    Edit().AppendText("c");
    ASSERT_TRUE(m_doc->Save());
    EXPECT_EQ(quarnel::ReadWholeFile(m_path), marked + "c");
    EXPECT_FALSE(m_doc->IsModified());

    // A path that cannot be written: the failure is told and the file there stays as it was.
    quarnel::RecordingMessageSink sink;
    // (The tests run with every right: a folder where the file would be is what cannot be written.)
    const fs::path blocked = Root() / "blocked.as";
    fs::create_directory(blocked);
    Edit().AppendText("d");
    EXPECT_FALSE(m_doc->OnSaveDocument(wxString::FromUTF8(blocked.string())));
    ASSERT_EQ(sink.Texts().size(), 1u);
    EXPECT_EQ(sink.Texts()[0].rfind("Failed to save document.", 0), 0u) << sink.Texts()[0];
    EXPECT_TRUE(fs::is_directory(blocked));
    EXPECT_EQ(quarnel::ReadWholeFile(m_path), marked + "c");
    EXPECT_TRUE(m_doc->IsModified());

    // A new script is saved without the mark.
    wxDocument* created = App().GetScriptTemplate()->CreateDocument(wxString(), wxDOC_NEW);
    auto* fresh = dynamic_cast<CScriptDoc*>(created);
    ASSERT_NE(fresh, nullptr);
    ASSERT_TRUE(fresh->OnNewDocument());
    fresh->SetText("trace(1);");
    const fs::path newPath = Root() / "new.as";
    ASSERT_TRUE(fresh->OnSaveDocument(wxString::FromUTF8(newPath.string())));
    EXPECT_EQ(quarnel::ReadWholeFile(newPath), "trace(1);");
}

} // namespace
