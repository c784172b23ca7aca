// The compiler information panel in the main frame under Xvfb: a check's messages listed and a double click
// leading back to the script, the list's menu (columns, copy, clear) and a build's reports arriving as events.
#include "editor/script/build_messages.h"
#include "editor/document/progress_job_runner.h"
#include "editor/frames/movie_document.h"
#include "editor/script/windows/compiler_inf_panel.h"
#include "editor/script/script_check.h"
#include "editor/script/script_windows.h"
#include "editor/shell/command_ids.h"
#include "editor/shell/panel_registry.h"
#include "editor/shell/tests/app_test_support.h"
#include "model/current_movie.h"
#include "model/movie_model.h"
#include "platform/settings.h"

#include <wx/clipbrd.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <fstream>
#include <map>

QUARNEL_GUI_TEST_APP(CApp);

namespace {

namespace fs = std::filesystem;

// The Actions panel as far as the list reaches it: where its caret was put.
class FakeActionsPanel : public wxPanel, public IActionLineTarget {
public:
    explicit FakeActionsPanel(wxWindow* parent) : wxPanel(parent) {}
    void GoToActionLine(int line, int column) override {
        lines.push_back(std::to_string(line) + ":" + std::to_string(column));
    }
    std::vector<std::string> lines;
};

// A script document for the "txt" route that answers go-to-line.
class CLineScriptDoc : public wxDocument, public IScriptLineTarget {
public:
    void GoToLine(int line, int column) override {
        s_lines.push_back(std::to_string(line) + ":" + std::to_string(column));
    }
    // Static because the framework creates the document from its class info, so a test holds no
    // pointer to it, and the record has to outlive the document. The fixture's constructor empties
    // it for the next test.
    static std::vector<std::string> s_lines;
    wxDECLARE_DYNAMIC_CLASS(CLineScriptDoc);
};
std::vector<std::string> CLineScriptDoc::s_lines;
wxIMPLEMENT_DYNAMIC_CLASS(CLineScriptDoc, wxDocument);

// The least the template needs as a view. It sets no frame, so activating such a document leaves
// the main window's frames as they are.
class CLineScriptView : public wxView {
public:
    void OnDraw(wxDC*) override {}
    wxDECLARE_DYNAMIC_CLASS(CLineScriptView);
};
wxIMPLEMENT_DYNAMIC_CLASS(CLineScriptView, wxView);

class CompilerInfPanelTest : public AppTest {
protected:
    // The factory has to be exchanged before Start(), because the application reads it while
    // registering its script template. The previous one is kept for the destructor.
    CompilerInfPanelTest()
        : m_previousTemplate(CApp::SetScriptTemplateFactory([](wxDocManager& manager) {
              // The template attaches itself to the manager, which also deletes it, so the plain
              // new needs no matching delete here.
              return new wxDocTemplate(&manager, "Script", "*.txt", "", "txt", "Script Document", "Script",
                                       wxCLASSINFO(CLineScriptDoc), wxCLASSINFO(CLineScriptView));
          })) {
        CLineScriptDoc::s_lines.clear();
    }
    // Undoes what outlives a test: the popup observer and the template factory are both static
    // state of their classes.
    ~CompilerInfPanelTest() override {
        CMainFrame::SetPopupObserver({});
        CApp::SetScriptTemplateFactory(m_previousTemplate);
    }

    // Returns nothing because the ASSERT macros need a void function. The document is left in
    // m_doc instead.
    void Start() {
        ASSERT_TRUE(App().InitInstance({}));
        guitest::Yield(100);
        m_doc = dynamic_cast<CUntitledDoc*>(App().NewMovieDocument());
        ASSERT_NE(m_doc, nullptr);
        guitest::Yield(100);
    }
    CCompilerInfPanel& Panel() { return *Frame().GetCompilerPanel(); }
    CCompilerInfReportCtr& List() { return *Panel().GetReportControl(); }
    // The cast holds because m_actions registered the fake's factory before Start() built the main
    // frame.
    FakeActionsPanel& Actions() { return *dynamic_cast<FakeActionsPanel*>(Frame().GetActionPanel()); }

    // The screen point in the middle of the row's first cell.
    wxPoint RowPoint(int row) {
        wxRect rect = List().GetItemRect(List().RowToItem(row), List().GetColumn(0));
        // Half the cell's size is added to its corner: a cell of 200 by 20 at (0, 40) is hit at
        // (100, 50) and then turned into screen coordinates.
        return List().GetMainWindow()->ClientToScreen(rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2));
    }
    // The double click lands wherever the pointer is, so the move is given time to be processed
    // first. The longer wait after it lets the list's reaction finish.
    void DoubleClickRow(int row) {
        wxUIActionSimulator sim;
        sim.MouseMove(RowPoint(row));
        guitest::Yield(30);
        sim.MouseDblClick();
        guitest::Yield(150);
    }
    // Opens the list's menu with a right click on the row and hands back the menu it would show (the
    // items' states as they were).
    std::map<int, std::pair<bool, bool>> MenuAt(int row) {
        std::map<int, std::pair<bool, bool>> items; // id: enabled, checked
        // The states are copied out inside the observer, while the menu is certain to exist, and
        // no pointer to the menu or its items is kept.
        CMainFrame::SetPopupObserver([&](wxMenu& menu, const wxPoint&) {
            for (wxMenuItem* item : menu.GetMenuItems()) {
                // Submenu entries go into the same flat map as the top level, so a test can look a
                // command up by id wherever the menu places it.
                if (wxMenu* sub = item->GetSubMenu())
                    for (wxMenuItem* inner : sub->GetMenuItems())
                        items[inner->GetId()] = {inner->IsEnabled(), inner->IsChecked()};
                // IsChecked is asked of checkable items alone. A plain item is recorded as
                // unchecked.
                items[item->GetId()] = {item->IsEnabled(), item->IsCheckable() && item->IsChecked()};
            }
        });
        // A negative row stands for the empty area: the click goes 10 pixels in from the bottom
        // right corner, which lies below the rows while the list is short.
        guitest::ClickAt(row >= 0 ? RowPoint(row)
                                  : List().GetMainWindow()->GetScreenRect().GetBottomRight() - wxSize(10, 10),
                         wxMOUSE_BTN_RIGHT);
        guitest::WaitFor([&] { return !items.empty(); });
        // The observer refers to the local map, so it has to be removed before this function
        // returns.
        CMainFrame::SetPopupObserver({});
        return items;
    }
    // Sends the command straight to the list's handler without opening the menu, so the effect of
    // a command is tested apart from the menu's look.
    void Command(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        List().GetEventHandler()->ProcessEvent(event);
        guitest::Yield(30);
    }
    int LeftoverScripts() const {
        int count = 0;
        // The comparison adds 1 for a file whose name starts with "~as" and 0 for another, at any
        // depth below the folder.
        for (const auto& entry : fs::recursive_directory_iterator(Root() / "tmp"))
            count += entry.path().filename().string().rfind("~as", 0) == 0;
        return count;
    }

    // Being a member, it is in place before the test body runs Start(), which is when the main
    // frame builds its panels.
    ScopedPanelFactory m_actions{PanelDialogs::kActions,
                                 [](wxWindow* parent, wxDocument*) { return new FakeActionsPanel(parent); }};
    CApp::TemplateFactory m_previousTemplate;
    CUntitledDoc* m_doc = nullptr;
};

TEST_F(CompilerInfPanelTest, ACheckIsListedAndADoubleClickLeadsBackToItsScript) {
    Start();
    CMovieModel* movie = m_doc->GetMovie();
    CTimeline* scene = movie->m_scenes.front().get();
    CLayer* layer = scene->m_layers.front().get();
    layer->GetFrame(1)->m_script = "stop();\nvar x = ;\n";
    const fs::path included = Root() / "shapes.txt";
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before the double click opens it.
    std::ofstream(included) << "function area(w) {\n  return w * ;\n}\n";
    CInstance* any = nullptr;

    Frame().PrepareCompilerPanel();
    auto unit = std::make_unique<CScriptCompileUnit>();
    unit->SetObjectScript(movie, scene, layer, layer->GetFrame(1), any);
    InfsMgr messages;
    ScriptCheckSettings settings = ActionPanelCheckSettings(*movie, "");
    settings.classPathEntries = std::vector<std::string>{};
    ASSERT_NE(CheckUnitSyntax(*unit, settings, messages), 0);
    // And a message about another file, as an included file gives one.
    CompilationInf other;
    other.line = 2;
    other.file = included.string();
    other.description = "Unexpected ';'";
    other.includedFile = true;
    // The raw pointer is taken before the unit is moved into the panel. Moving the unique_ptr
    // changes the owner but not the object's address, so the message still points to its unit.
    other.location = unit.get();
    messages.Add(other);
    EXPECT_EQ(Frame().ShowCompilerMessages(messages, std::move(unit)), messages.Count());
    guitest::Yield(100);
    ASSERT_TRUE(Frame().IsCompilerPaneShown());
    ASSERT_EQ(List().GetItemCount(), 2);
    EXPECT_EQ(List().GetTextValue(0, 0).utf8_string(),
              "Scene = Scene 1, Layer = " + layer->m_name + ", Frame = 1, Line 2");
    EXPECT_EQ(List().GetTextValue(1, 0).utf8_string(), included.string() + " 2 ");
    EXPECT_EQ(Panel().GetSummaryText(), "ActionScript: 2 error(s), 0 warnings(s)");
    guitest::SaveScreenshot(&Frame(), "listed");

    // Elsewhere in the movie, then the double click: the frame script's place is current again and the
    // Actions panel's caret is on the line.
    CTimeline* clip = movie->CreateTimeline(TimelineKind::MovieClip, "Wheel");
    movie->SetCurrentTimelineRef(clip);
    DoubleClickRow(0);
    EXPECT_EQ(GetCurrentTimeline(), scene);
    EXPECT_EQ(GetCurrentLayer(), layer);
    EXPECT_EQ(Actions().lines, std::vector<std::string>{"2:0"});
    // The included file's row opens that file through the application, at its line.
    DoubleClickRow(1);
    // The .txt path goes through the application's routing to the fixture's template, so the jump
    // is recorded by a CLineScriptDoc and not by the Actions panel.
    EXPECT_EQ(CLineScriptDoc::s_lines, std::vector<std::string>{"2:0"});
    guitest::SaveScreenshot(&Frame(), "went-to");

    // The frame closed: its row leads nowhere and nothing breaks.
    for (wxDocument* doc : Documents())
        if (doc != m_doc)
            App().GetDocManager()->CloseDocument(doc, true);
    // With the modified mark cleared and the close forced, no question about saving can stop the
    // test.
    m_doc->Modify(false);
    App().GetDocManager()->CloseDocument(m_doc, true);
    guitest::Yield(100);
    EXPECT_EQ(List().GetFrame(), nullptr);
    DoubleClickRow(0);
    // Still the single entry from the first double click: the row of the closed document added no
    // jump.
    EXPECT_EQ(Actions().lines, std::vector<std::string>{"2:0"});

    // Where the pane is stays for the next start.
    Frame().SaveLayouts();
    EXPECT_NE(quarnel::Settings()
                  .GetProfileString(CMainFrame::kCompilerPlacementSection, CMainFrame::kCompilerPlacementName)
                  .find("name=CompilerInformation"),
              std::string::npos);

    Frame().PrepareCompilerPanel();
    EXPECT_EQ(List().GetItemCount(), 0);
    // Emptying the list must also release the compile units it took over, not just its rows. The
    // check for leftover script files comes after that.
    EXPECT_EQ(List().GetList().GetUnitCount(), 0u);
    EXPECT_EQ(LeftoverScripts(), 0);
}

TEST_F(CompilerInfPanelTest, TheListsMenuHidesColumnsCopiesRowsAndClears) {
    Start();
    InfsMgr messages;
    for (int line : {3, 7}) {
        CompilationInf message;
        message.kind = line == 7 ? CompilationInf::KIND_WARNING : CompilationInf::KIND_ERROR;
        message.line = line;
        message.file = "/work/lib.as";
        message.description = "said " + std::to_string(line);
        message.source = "x" + std::to_string(line) + ";";
        messages.Add(message);
    }
    Frame().PrepareCompilerPanel();
    Frame().ShowCompilerMessages(messages);
    guitest::Yield(100);
    ASSERT_EQ(List().GetItemCount(), 2);
    EXPECT_EQ(Panel().GetSummaryText(), "ActionScript: 1 error(s), 1 warnings(s)");

    // A left click selects the row first, so the commands that need a selection are expected to be
    // enabled in the menu.
    guitest::ClickAt(RowPoint(0));
    auto items = MenuAt(0);
    ASSERT_FALSE(items.empty()) << "a right click opens the menu";
    EXPECT_TRUE(items[CommandIds::kCompilerGoToMessage].first);
    EXPECT_TRUE(items[CommandIds::kCompilerCopy].first);
    EXPECT_TRUE(items[CommandIds::kCompilerClear].first);
    for (int column : {CommandIds::kCompilerLocationColumn, CommandIds::kCompilerDescriptionColumn,
                       CommandIds::kCompilerSourceColumn})
        EXPECT_TRUE(items[column].second) << column;

    Command(CommandIds::kCompilerSourceColumn);
    EXPECT_FALSE(List().IsColumnShown(2));
    // The menu is opened anew, so this checks that the mark follows the column's present state.
    EXPECT_FALSE(MenuAt(0)[CommandIds::kCompilerSourceColumn].second);
    guitest::SaveScreenshot(&Frame(), "source-hidden");

    Command(CommandIds::kCompilerSelectAll);
    EXPECT_EQ(List().GetSelectedItemsCount(), 2);
    Command(CommandIds::kCompilerCopy);
    std::string copied;
    {
        wxClipboardLocker clipboard;
        // The locker offers just the "not" operator, hence the doubled one. Its scope ends before
        // the next command, which releases the clipboard.
        ASSERT_TRUE(!!clipboard);
        wxTextDataObject data;
        ASSERT_TRUE(wxTheClipboard->GetData(data));
        copied = data.GetText().utf8_string();
    }
    // Two cells for a row, separated by a tab: the source texts "x3;" and "x7;" are absent because
    // that column was hidden above.
    EXPECT_EQ(copied, "/work/lib.as 3 \terror: said 3\n/work/lib.as 7 \twarning : said 7\n");

    Command(CommandIds::kCompilerClear);
    EXPECT_EQ(List().GetItemCount(), 0);
    EXPECT_EQ(Panel().GetSummaryText(), "");
    auto empty = MenuAt(-1);
    EXPECT_FALSE(empty[CommandIds::kCompilerClear].first);
    EXPECT_FALSE(empty[CommandIds::kCompilerSelectAll].first);
}

TEST_F(CompilerInfPanelTest, ABuildsReportsArriveAsEventsAndAreListedUnderTheirPlaces) {
    Start();
    CMovieModel* movie = m_doc->GetMovie();
    CLayer* layer = movie->m_scenes.front()->m_layers.front().get();
    layer->GetFrame(1)->m_script = "gotoAndPlay(;";
    // What an earlier check left goes when the build starts.
    InfsMgr earlier;
    // One leftover message: were it not removed when the build starts, the list would reach two
    // rows and the wait for exactly one could miss.
    earlier.Add(CompilationInf());
    Frame().ShowCompilerMessages(earlier);
    // The editor's builds report to the panel without being told.
    MovieBuildContext context;
    context.classPathEntries = std::vector<std::string>{};
    BuildMovieWithProgress(movie, (Root() / "out.swf").string(), 0, 1, 0, context,
                           [](int, CProgressJob& job, quarnel::JobThread::Work work) {
                               // Runs the build without a dialog: the work gets its own thread
                               // while the headless progress handles the job here, and Join comes
                               // before the result is handed back, so no thread outlives the call.
                               CHeadlessProgress progress;
                               quarnel::JobThread thread(job, std::move(work));
                               const bool ok = progress.Run(job);
                               thread.Join();
                               return ok;
                           });
    // The reports come as events, so they may still be queued when the build call returns. Waiting
    // lets the event loop deliver them.
    ASSERT_TRUE(guitest::WaitFor([&] { return List().GetItemCount() == 1; }));
    EXPECT_EQ(List().GetTextValue(0, 0).utf8_string(),
              "Scene = Scene 1, Layer = " + layer->m_name + ", Frame = 1, Line 1");
    EXPECT_EQ(List().GetList().GetUnitCount(), 1u);
    EXPECT_TRUE(Frame().IsCompilerPaneShown());
    guitest::SaveScreenshot(&Frame(), "build-report");
}

} // namespace
