// The main frame under Xvfb: its panes, the property pages and bottom tabs, the saved layouts, the drawing
// tools of the toolbar, the document tabs' menu and the panel toggles.
#include "editor/shell/command_ids.h"
#include "editor/shell/dock_pane.h"
#include "editor/shell/main_frame.h"
#include "editor/shell/output_panel.h"
#include "editor/shell/panel_registry.h"
#include "editor/shell/panel_seams.h"
#include "editor/shell/shell_strings.h"
#include "editor/shell/tab_client_wnd.h"
#include "editor/shell/tests/app_test_support.h"
#include "editor/stage/operations/tools.h"
#include "platform/settings.h"

#include "editor/document/program_launcher.h"

#include <wx/aui/auibar.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

namespace {

using namespace MainFramePanes;

// Tools and stroke-and-fill panels that record what the toolbar asks of them.
class FakeToolsPanel : public wxPanel, public IPanelControls, public IToolButtons {
public:
    explicit FakeToolsPanel(wxWindow* parent) : wxPanel(parent) {}
    // The flag kept here is the answer IsToolButtonEnabled gives for any id, so the fake switches
    // all its tool buttons together.
    int EnableControls(int enable) override {
        m_enabled = enable != 0;
        return 1;
    }
    bool IsToolButtonEnabled(int) const override { return m_enabled; }
    void PressButton(int id) override { m_calls.push_back("press " + std::to_string(id)); }
    void OnTransform() override {
        m_calls.push_back("transform");
        // Recording the call would not be enough: the toolbar's mark follows the selected tool, so
        // the fake has to select it. The global ::kToolTransform is the tool, while
        // CommandIds::kToolTransform is the toolbar's command.
        SelectTool(::kToolTransform, 0, false, false);
    }
    void OnReshape() override { m_calls.push_back("reshape"); }
    void OnLockCurrentTool() override { m_calls.push_back("lock"); }
    void ShowShapeOptions() override {}
    void ShowPolygonOptions() override {}
    bool m_enabled = true;
    std::vector<std::string> m_calls;
};

class FakeStrokeFillPanel : public wxPanel, public IStrokeFillPanel {
public:
    explicit FakeStrokeFillPanel(wxWindow* parent) : wxPanel(parent) {}
    // The Draw tool with the mode's shape, as the real panel selects it.
    void SetToolMode(int mode) override {
        m_modes.push_back(mode);
        // Indexed by mode: mode 1 gives shape kind 1, mode 5 gives 3. Entry 0 only fills the place
        // of a mode that the check below turns away.
        static const int kShapeKinds[] = {0, 1, 6, 8, 2, 3, 4, 5, 7};
        // Keeps the index inside the nine entries; a mode outside 1 to 8 is still recorded but
        // selects no tool.
        if (mode >= 1 && mode <= 8)
            SelectTool(::kToolDraw, kShapeKinds[mode], false, false);
    }
    void ReloadBitmapList(CMovieModel&) override {}
    void OnShownAsPropertiesPage() override {}
    std::vector<int> m_modes;
};

class MainFrameTest : public AppTest {
protected:
    // Panel factories and stored settings that a test wants the frame to use have to be in place
    // before this call. A failed assertion here leaves only this helper, not the test that called
    // it.
    void Start() {
        ASSERT_TRUE(App().InitInstance({}));
        guitest::Yield(100);
    }
    // Gives the ids in the order the bottom area holds its panes, so comparing them checks the
    // order of the tabs too.
    std::vector<int> BottomPanes() {
        std::vector<int> ids;
        for (const CDockPane* pane : Frame().GetBottomArea()->GetPanes())
            ids.push_back(pane->GetPaneId());
        return ids;
    }
    wxWindow* PropertiesPage() { return Frame().FindDockPane(kProperties)->GetChild(); }
    // Lets the toolbar take its buttons' states.
    void UpdateToolbar() {
        // Sends the update events now instead of waiting for idle time; the short yield after it
        // lets the toolbar redraw.
        Frame().GetAuiToolBar()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        guitest::Yield(60);
    }
    wxPoint ToolCentre(int id) {
        wxAuiToolBar* bar = Frame().GetAuiToolBar();
        const wxRect rect = bar->GetToolRect(id);
        // A third of the way across rather than half, to stay clear of the arrow at the right of a
        // drop-down button. A button at x 100 and 30 wide is hit at 110.
        return bar->ClientToScreen(wxPoint(rect.x + rect.width / 3, rect.y + rect.height / 2));
    }
    std::string Stored(const char* name) {
        return quarnel::Settings().GetProfileString(CMainFrame::kLayoutSection, name);
    }
};

TEST_F(MainFrameTest, AFreshStartShowsSceneLeftResourcesRightAndPropertiesAndOutputAsBottomTabs) {
    Start();
    CMainFrame& frame = Frame();
    const wxSize client = frame.GetClientSize();
    const wxRect scene = frame.GetLeftPane()->GetRect();
    const wxRect resources = frame.GetRightPane()->GetRect();
    const wxRect bottom = frame.GetBottomArea()->GetRect();
    const wxRect documents = frame.GetClientWindow()->GetRect();
    // The tools panel at the window's left edge, the Scene pane beside it.
    wxWindow* toolsPanel = frame.FindPanel(PanelDialogs::kTools);
    ASSERT_TRUE(toolsPanel && toolsPanel->IsShown());
    EXPECT_LE(toolsPanel->GetRect().x, 2);
    EXPECT_GE(scene.x, toolsPanel->GetRect().GetRight());
    EXPECT_LE(scene.x, toolsPanel->GetRect().GetRight() + 16); // the panes' borders and a sash between
    // The pane's borders take a few pixels from the wanted size, so the widths are compared with
    // some room.
    EXPECT_NEAR(scene.width, kScenePaneSize.width, 8);
    EXPECT_GE(resources.GetRight(), client.x - 3);
    EXPECT_NEAR(resources.width, kResourcesPaneSize.width, 8);
    // The bottom area lies between the side panes, under the documents: auto-hidden, its strip of tabs.
    EXPECT_GE(bottom.x, scene.GetRight());
    EXPECT_LE(bottom.GetRight(), resources.x);
    // Collapsed, the area is exactly as high as its strip, which also shows that no page is open
    // above the tabs.
    EXPECT_EQ(bottom.height, CBottomArea::kStripHeight);
    EXPECT_GE(bottom.y, documents.GetBottom());
    EXPECT_GE(bottom.GetBottom(), client.y - 3);
    EXPECT_GT(documents.width, 300);
    EXPECT_EQ(BottomPanes(), (std::vector<int>{kProperties, kOutput}));
    EXPECT_EQ(frame.GetBottomArea()->GetSelectedPane()->GetPaneId(), kProperties);
    EXPECT_TRUE(frame.GetBottomArea()->IsAutoHidden());
    EXPECT_FALSE(frame.GetBottomArea()->IsExpanded());
    // The pair (1, 1) is the one a fresh start gives, and it puts the movie properties on the
    // Properties tab.
    EXPECT_EQ(frame.GetPropertiesPage(), std::make_pair(1, 1));
    EXPECT_EQ(PropertiesPage(), frame.FindPanel(PanelDialogs::kMovieProperties));
    EXPECT_EQ(frame.FindDockPane(kOutput)->GetChild(), static_cast<wxWindow*>(frame.GetOutputPanel()));
    EXPECT_EQ(frame.GetAuiManager().GetPane(frame.GetLeftPane()).caption, "Scene");
    EXPECT_EQ(frame.GetAuiManager().GetPane(frame.GetRightPane()).caption, "Resources");
    // The toolbar in its order, separators between the groups.
    std::vector<int> tools;
    wxAuiToolBar* bar = frame.GetAuiToolBar();
    for (size_t i = 0; i < bar->GetToolCount(); ++i)
        tools.push_back(bar->FindToolByIndex(static_cast<int>(i))->GetId());
    using namespace CommandIds;
    const int separator = wxID_SEPARATOR;
    const std::vector<int> expected = {kNew,
                                       kOpen,
                                       kSave,
                                       kSaveAll,
                                       separator,
                                       kImport,
                                       separator,
                                       kCut,
                                       kCopy,
                                       kPaste,
                                       separator,
                                       kUndo,
                                       kRedo,
                                       separator,
                                       CommandIds::kToolTransform,
                                       CommandIds::kToolReshape,
                                       kToolLine,
                                       kToolPencil,
                                       kToolOval,
                                       kToolRectangle,
                                       kToolPen,
                                       kToolText,
                                       separator,
                                       kTestMovie,
                                       kPreview,
                                       kExport,
                                       kPublish,
                                       separator,
                                       kAbout};
    // The toolbar's separators carry the id -1, which is not the value of wxID_SEPARATOR, so they
    // are mapped before the lists are compared.
    for (int& id : tools)
        if (id == -1)
            id = separator;
    EXPECT_EQ(tools, expected);
    EXPECT_EQ(bar->FindTool(kExport)->GetLabel(), "Export");
    EXPECT_TRUE(bar->GetToolDropDown(kNew));
    EXPECT_TRUE(bar->GetToolDropDown(kToolRectangle));
    EXPECT_TRUE(bar->GetToolDropDown(kUndo)); // the undo list
    EXPECT_EQ(frame.GetStatusBar()->GetFieldsCount(), 4);
    guitest::SaveScreenshot(&frame, "fresh-start");
}

TEST_F(MainFrameTest, PropertyPagePairsGiveTheirPagesAndTabsAndAnOpenOutputStaysOpen) {
    Start();
    CMainFrame& frame = Frame();
    // One call of ShowPropertiesPages: the pair passed in, the panel expected on the Properties
    // tab, the tabs in order and the one in front.
    struct Case {
        std::pair<int, int> pair;
        int page;
        std::vector<int> tabs;
        int front;
    };
    // Each case starts from the tabs the one before it left. From (5, 2) to (6, 3) the Transform
    // page stays while Shape takes the place of Format; (4, 1) then has to remove both Shape and
    // Action.
    const Case cases[] = {
        {{5, 2}, PanelDialogs::kTransform, {kProperties, kFormat, kAction, kOutput}, kFormat},
        {{6, 3}, PanelDialogs::kTransform, {kProperties, kShape, kAction, kOutput}, kProperties},
        {{4, 1}, PanelDialogs::kTextProperties, {kProperties, kOutput}, kProperties},
    };
    for (const Case& c : cases) {
        frame.ShowPropertiesPages(c.pair.first, c.pair.second);
        guitest::Yield(30);
        EXPECT_EQ(PropertiesPage(), frame.FindPanel(c.page)) << c.pair.first;
        EXPECT_EQ(BottomPanes(), c.tabs) << c.pair.first;
        EXPECT_EQ(frame.GetBottomArea()->GetSelectedPane()->GetPaneId(), c.front) << c.pair.first;
        // Changing the tabs, and even bringing Format to the front, must not open a collapsed
        // area.
        EXPECT_TRUE(frame.GetBottomArea()->IsAutoHidden());
        EXPECT_FALSE(frame.GetBottomArea()->IsExpanded());
        // Panels move between panes as the pairs change, so this catches a tab left without its
        // content.
        for (const CDockPane* pane : frame.GetBottomArea()->GetPanes())
            EXPECT_NE(pane->GetChild(), nullptr) << pane->GetPaneId();
    }
    // The last case, (4, 1), has no Shape tab, and a pane that was taken away is no longer found.
    EXPECT_EQ(frame.FindDockPane(kShape), nullptr);
    // A click on a tab of the strip opens the area.
    CPaneTabStrip* strip = frame.GetBottomArea()->GetStrip();
    // Tab rectangles are in the strip's own coordinates, so the middle of the tab is converted to
    // the screen before the click.
    const wxRect output = strip->GetTabRect(kOutput);
    guitest::ClickAt(strip->ClientToScreen(output.GetPosition() + wxPoint(output.width / 2, output.height / 2)));
    EXPECT_TRUE(frame.GetBottomArea()->IsExpanded());
    EXPECT_EQ(frame.GetBottomArea()->GetSelectedPane()->GetPaneId(), kOutput);
    // Pinned open, the Output stays open when the tabs are made anew.
    const wxRect pin = strip->GetPinRect();
    guitest::ClickAt(strip->ClientToScreen(pin.GetPosition() + wxPoint(pin.width / 2, pin.height / 2)));
    ASSERT_FALSE(frame.GetBottomArea()->IsAutoHidden());
    // The tabs are still those of (4, 1), so this call really rebuilds them; repeating the current
    // pair would test nothing here.
    frame.ShowPropertiesPages(5, 2);
    guitest::Yield(100);
    EXPECT_FALSE(frame.GetBottomArea()->IsAutoHidden());
    EXPECT_TRUE(frame.GetBottomArea()->IsExpanded());
    // Near the full pane height, not the strip's, so the area is open in size as well as in state.
    EXPECT_NEAR(frame.GetBottomArea()->GetSize().y, kBottomPaneSize.height, 12);
    EXPECT_EQ(frame.GetBottomArea()->GetSelectedPane()->GetPaneId(), kFormat);
    guitest::SaveScreenshot(&frame, "text-selected-open");
    // The text page counts as the tools' pane only while it is the Properties page.
    wxWindow* text = frame.FindPanel(PanelDialogs::kTextProperties);
    text->SetFocus();
    // Focus arrives some time after it was asked for, and may land on a control inside the page,
    // so the test polls for the page or anything within it.
    ASSERT_TRUE(guitest::WaitFor([&] { return IsWindowWithin(text, wxWindow::FindFocus()); }));
    // Under (5, 2) the Properties tab holds the Transform page, so focus in the text page gives 0.
    // Under (4, 1) the text page is the Properties page itself, and the same focus gives 1.
    EXPECT_EQ(frame.IsToolsPaneActive(), 0);
    frame.ShowPropertiesPages(4, 1);
    guitest::Yield(50);
    // Focus is asked for again, since it need not survive the change of pages.
    text->SetFocus();
    ASSERT_TRUE(guitest::WaitFor([&] { return IsWindowWithin(text, wxWindow::FindFocus()); }));
    EXPECT_EQ(frame.IsToolsPaneActive(), 1);
    frame.ShowPropertiesPages(5, 2);
    guitest::Yield(50);
    // The same pair again changes nothing; a tab set outside the table leaves the area as it is.
    CDockPane* format = frame.FindDockPane(kFormat);
    frame.ShowPropertiesPages(5, 2);
    // Compares the pane object, not its id: tabs made anew would show the same ids with different
    // panes behind them.
    EXPECT_EQ(frame.FindDockPane(kFormat), format);
    // Neither the tabs nor the page may move for this pair, so the checks after it expect the
    // state that (5, 2) left.
    frame.ShowPropertiesPages(11, 12);
    EXPECT_EQ(BottomPanes(), (std::vector<int>{kProperties, kFormat, kAction, kOutput}));
    EXPECT_EQ(PropertiesPage(), frame.FindPanel(PanelDialogs::kTransform));
}

TEST_F(MainFrameTest, CloseWritesTheFourLayoutsAndARestartLaysThePanesOutAfresh) {
    // Written before Start, because the frame takes its run layouts from the settings while it
    // starts.
    quarnel::Settings().WriteProfileString(CMainFrame::kLayoutSection, "RunLayoutLeft", "stored left");
    Start();
    // Index 1 is the layout stored as RunLayoutLeft.
    EXPECT_EQ(Frame().GetRunLayouts()[1], "stored left");
    EXPECT_FALSE(Frame().GetRunLayouts()[0].empty()); // nothing stored: the manager's own state
    // Change what can be changed: the Scene pane closed, the bottom area pinned open and taller.
    wxCommandEvent toggle(wxEVT_MENU, CommandIds::kToggleScene);
    Frame().GetEventHandler()->ProcessEvent(toggle);
    Frame().GetBottomArea()->SetAutoHidden(false);
    guitest::Yield(50);
    ASSERT_FALSE(Frame().IsPaneOpen(kScene));
    // Taken after the Scene pane was closed and before the frame closes, so the stored text can be
    // compared with the state it should describe.
    const std::string left = Frame().CaptureLayout(CMainFrame::kLeftLayoutName);
    // A pane of a panel of its own, shown from the View menu, is written like the others.
    wxCommandEvent explorer(wxEVT_MENU, CommandIds::kToggleMovieExplorer);
    Frame().GetEventHandler()->ProcessEvent(explorer);
    guitest::Yield(50);
    const std::string explorerLayout = Frame().CaptureLayout("MovieExplorerLayout");
    // Without this, the comparison after closing would also hold for two empty strings.
    ASSERT_FALSE(explorerLayout.empty());
    // Closing the frame is what writes the layouts; the yield lets the close finish before the
    // settings are read.
    Frame().Close();
    guitest::Yield(100);
    for (const char* name : {CMainFrame::kCommandBarsName, CMainFrame::kLeftLayoutName, CMainFrame::kRightLayoutName,
                             CMainFrame::kBottomLayoutName})
        EXPECT_FALSE(Stored(name).empty()) << name;
    EXPECT_EQ(Stored(CMainFrame::kLeftLayoutName), left);
    EXPECT_EQ(Stored("MovieExplorerLayout"), explorerLayout);
    EXPECT_FALSE(Stored("ToolsLayout").empty());
    // The area was pinned open above, and this is how its layout text records it.
    EXPECT_NE(Stored(CMainFrame::kBottomLayoutName).find("autohidden=0"), std::string::npos);
    // Closing here writes the ordinary layouts only: the run layout that was never stored stays
    // empty, and the stored one keeps its text.
    EXPECT_EQ(Stored("RunLayoutBottom"), "");
    EXPECT_EQ(Stored("RunLayoutLeft"), "stored left");

    // Ends the application and starts it again in the same process, with the settings just written
    // still in place.
    App().ExitInstance();
    Start();
    // The stored left layout has the Scene pane closed, yet it is open again, and the bottom area
    // is collapsed though it was written as pinned: a start does not apply what was stored.
    EXPECT_TRUE(Frame().IsPaneOpen(kScene));
    EXPECT_TRUE(Frame().GetBottomArea()->IsAutoHidden());
    EXPECT_EQ(Frame().GetBottomArea()->GetSize().y, CBottomArea::kStripHeight);
    EXPECT_NEAR(Frame().GetLeftPane()->GetSize().x, kScenePaneSize.width, 8);
}

TEST_F(MainFrameTest, WithoutADocumentTheToolButtonsAreOffAndTheRadioMarkFollowsTheTool) {
    FakeToolsPanel* tools = nullptr;
    FakeStrokeFillPanel* shape = nullptr;
    // The factories must be set up before Start, when the panels are made. Each one also hands the
    // new fake to the test through the captured pointer; the parent window owns it.
    ScopedPanelFactory toolsFactory(PanelDialogs::kTools,
                                    [&](wxWindow* parent, wxDocument*) { return tools = new FakeToolsPanel(parent); });
    ScopedPanelFactory shapeFactory(PanelDialogs::kStrokeFill, [&](wxWindow* parent, wxDocument*) {
        return shape = new FakeStrokeFillPanel(parent);
    });
    Start();
    using namespace CommandIds;
    // The first two are written with their namespace because a global kToolTransform exists too,
    // and the plain name would be ambiguous under the using directive.
    const int eight[] = {CommandIds::kToolTransform,
                         CommandIds::kToolReshape,
                         kToolLine,
                         kToolPencil,
                         kToolOval,
                         kToolRectangle,
                         kToolPen,
                         kToolText};
    wxAuiToolBar* bar = Frame().GetAuiToolBar();
    UpdateToolbar();
    for (int id : eight)
        EXPECT_TRUE(bar->GetToolEnabled(id)) << id;
    // Forced, so that no document can hold up the closing.
    App().GetDocManager()->CloseDocuments(true);
    guitest::Yield(50);
    // Had a document stayed open, the checks for disabled buttons would say nothing.
    ASSERT_TRUE(Documents().empty());
    UpdateToolbar();
    for (int id : eight)
        EXPECT_FALSE(bar->GetToolEnabled(id)) << id;
    EXPECT_FALSE(bar->GetToolEnabled(kUndo));
    guitest::SaveScreenshot(&Frame(), "no-document");

    App().NewProjectDocument();
    UpdateToolbar();
    guitest::ClickAt(ToolCentre(kToolLine));
    UpdateToolbar();
    // The Line button sends mode 1 to the stroke-and-fill panel, which selects the Draw tool with
    // shape kind 1; the application then reports tool 3.
    EXPECT_EQ(App().m_currentTool, 3);
    EXPECT_EQ(Frame().GetPropertiesPage(), std::make_pair(3, 1));
    // Choosing a drawing tool also brings the stroke-and-fill panel to the Properties tab, here
    // the fake one.
    EXPECT_EQ(PropertiesPage(), shape);
    EXPECT_EQ(shape->m_modes, std::vector<int>{1});
    EXPECT_TRUE(bar->GetToolSticky(kToolLine));
    // Round Rectangle from the drop-down: its shape, the mark on the button whose list holds it.
    wxCommandEvent round(wxEVT_MENU, kToolRoundRectangle);
    Frame().GetEventHandler()->ProcessEvent(round);
    UpdateToolbar();
    // Round Rectangle arrives as mode 5, which the fake's table turns into shape kind 3; the
    // current tool becomes 6.
    EXPECT_EQ(shape->m_modes, (std::vector<int>{1, 5}));
    EXPECT_EQ(App().m_currentTool, 6);
    EXPECT_FALSE(bar->GetToolSticky(kToolLine));
    EXPECT_TRUE(bar->GetToolSticky(kToolRectangle));
    guitest::ClickAt(ToolCentre(CommandIds::kToolTransform));
    UpdateToolbar();
    // One call only: Line and Round Rectangle went to the stroke-and-fill panel and never to this
    // one.
    EXPECT_EQ(tools->m_calls, std::vector<std::string>{"transform"});
    EXPECT_TRUE(bar->GetToolSticky(CommandIds::kToolTransform));
    EXPECT_FALSE(bar->GetToolSticky(kToolLine));
    guitest::SaveScreenshot(&Frame(), "transform-chosen");
}

TEST_F(MainFrameTest, TheTabMenuShowsOnATabOnlyAndActsOnTheActiveDocument) {
    Start();
    // The document made at startup. The second one becomes current, so the first tab is the
    // inactive one.
    wxDocument* first = Documents()[0];
    wxDocument* second = App().NewProjectDocument();
    guitest::Yield(50);
    ASSERT_EQ(App().GetDocManager()->GetCurrentDocument(), second);
    std::vector<std::string> shown;
    // The observer is set on the class, not on this frame, and holds a reference to the local
    // list, so it has to be taken off again before the test ends.
    CMainFrame::SetPopupObserver([&](wxMenu& menu, const wxPoint&) {
        for (wxMenuItem* item : menu.GetMenuItems())
            shown.push_back(item->GetItemLabel().utf8_string());
    });
    CTabClientWnd* tabs = Frame().GetTabClient();
    const wxRect firstTab = tabs->GetTabRect(0);
    ASSERT_FALSE(firstTab.IsEmpty());
    guitest::ClickAt(tabs->ClientToScreen(firstTab.GetPosition() + wxPoint(firstTab.width / 3, firstTab.height / 2)),
                     wxMOUSE_BTN_RIGHT);
    // The labels are the raw ones, with the '&' that marks the shortcut letter.
    EXPECT_EQ(shown, (std::vector<std::string>{"&New", "&Close", "&Save"}));
    EXPECT_EQ(App().GetDocManager()->GetCurrentDocument(), second); // the click activates nothing
    // Beside the tabs, nothing.
    shown.clear();
    const wxRect last = tabs->GetTabRect(1);
    // At the height of the tabs but 80 pixels past the right end of the last one, so only the
    // position along the strip differs from a click on a tab.
    guitest::ClickAt(tabs->ClientToScreen(wxPoint(last.GetRight() + 80, last.y + last.height / 2)), wxMOUSE_BTN_RIGHT);
    EXPECT_TRUE(shown.empty());
    CMainFrame::SetPopupObserver({});
    // Close acts on the active document, whichever tab was clicked.
    wxCommandEvent close(wxEVT_MENU, CommandIds::kTabClose);
    // The right click was on the first tab, but the second document is active, so the second one
    // closes and the first remains.
    Frame().GetEventHandler()->ProcessEvent(close);
    guitest::Yield(50);
    // Stops the test before the element is read if the list should be empty.
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(Documents()[0], first);
    wxCommandEvent create(wxEVT_MENU, CommandIds::kTabNew);
    Frame().GetEventHandler()->ProcessEvent(create);
    EXPECT_EQ(Documents().size(), 2u);
}

TEST_F(MainFrameTest, TheSidePanesToggleAndHidePanelsFollowsThem) {
    Start();
    CMainFrame& frame = Frame();
    // Sends the command through the frame's event handler, the way a menu choice arrives, and
    // gives the panes time to follow.
    const auto send = [&](int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        frame.GetEventHandler()->ProcessEvent(event);
        guitest::Yield(20);
    };
    // The menu text is not stored anywhere the test can read; it is what the frame's update
    // handler puts into the event.
    const auto hideText = [&] {
        wxUpdateUIEvent update(CommandIds::kHidePanels);
        frame.GetEventHandler()->ProcessEvent(update);
        return update.GetText().utf8_string();
    };
    EXPECT_EQ(hideText(), "Hide Pa&nels\tF4");
    send(CommandIds::kToggleScene);
    send(CommandIds::kToggleResource);
    // Fails if even one of the two is still open.
    EXPECT_FALSE(frame.IsPaneOpen(kScene) || frame.IsPaneOpen(kResources));
    EXPECT_EQ(hideText(), "Show Pa&nels\tF4");
    // The command follows its text: with both panes closed it opens both, and sent again it closes
    // both.
    send(CommandIds::kHidePanels);
    EXPECT_TRUE(frame.IsPaneOpen(kScene) && frame.IsPaneOpen(kResources));
    send(CommandIds::kHidePanels);
    EXPECT_FALSE(frame.IsPaneOpen(kScene) || frame.IsPaneOpen(kResources));
    wxUpdateUIEvent check(CommandIds::kToggleScene);
    frame.GetEventHandler()->ProcessEvent(check);
    // The menu's check mark follows the pane even when Hide Panels closed it rather than its own
    // command.
    EXPECT_FALSE(check.GetChecked());
    send(CommandIds::kToggleToolbar);
    EXPECT_FALSE(frame.IsToolbarShown());
    send(CommandIds::kToggleToolbar);
    EXPECT_TRUE(frame.IsToolbarShown());
}

// A properties page that answers Cut itself, as a panel with its own editing commands does.
class CuttingPage : public wxPanel {
public:
    explicit CuttingPage(wxWindow* parent) : wxPanel(parent) {
        m_edit = new wxTextCtrl(this, wxID_ANY, "", wxPoint(4, 4), wxSize(120, -1));
        // Both the command and its update event are answered here. The update handler enables Cut
        // in any case, so an enabled Cut shows that the page was asked and not the movie frame.
        Bind(
            wxEVT_MENU, [this](wxCommandEvent&) { ++m_cuts; }, CommandIds::kCut);
        Bind(
            wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(true); }, CommandIds::kCut);
    }
    wxTextCtrl* m_edit;
    int m_cuts = 0;
};

TEST_F(MainFrameTest, CommandsGoFirstToTheBottomPaneThatHasTheFocusAndOutputTextShowsItsPane) {
    CuttingPage* page = nullptr;
    // Replaces the panel that a fresh start puts on the Properties tab, so the page is in the
    // bottom area without further steps.
    ScopedPanelFactory factory(PanelDialogs::kMovieProperties,
                               [&](wxWindow* parent, wxDocument*) { return page = new CuttingPage(parent); });
    Start();
    CMainFrame& frame = Frame();
    // An update event starts out disabled, so false means that nobody enabled the command, whether
    // or not a handler saw it.
    const auto cutEnabled = [&] {
        wxUpdateUIEvent update(CommandIds::kCut);
        frame.GetEventHandler()->ProcessEvent(update);
        return update.GetEnabled();
    };
    const auto cut = [&] {
        wxCommandEvent event(wxEVT_MENU, CommandIds::kCut);
        frame.GetEventHandler()->ProcessEvent(event);
    };
    // With the focus elsewhere the movie frame answers: without a stage, Cut is off.
    EXPECT_FALSE(cutEnabled());
    cut();
    // The command was sent, but must not reach a page that lacks the focus.
    EXPECT_EQ(page->m_cuts, 0);
    // The page has to be visible before its text field can take the focus.
    frame.GetBottomArea()->SetAutoHidden(false);
    guitest::Yield(50);
    page->m_edit->SetFocus();
    // Where a command goes depends on the focus at that moment, so the test waits until it has
    // really arrived.
    ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == page->m_edit; }));
    EXPECT_TRUE(cutEnabled());
    cut();
    EXPECT_EQ(page->m_cuts, 1);

    // Output text replaces what was there and brings its pane to the front, open.
    frame.GetBottomArea()->SetAutoHidden(true);
    COutputPanel* output = frame.GetOutputPanel();
    // Gives the panel text that ShowOutputText then has to replace; appending would leave "trace
    // 1" in front.
    output->AppendText("trace 1\n");
    frame.ShowOutputText("Line 3: error\n");
    EXPECT_EQ(output->GetOutputControl()->GetOutputText(), "Line 3: error\n");
    EXPECT_EQ(frame.GetBottomArea()->GetSelectedPane()->GetPaneId(), kOutput);
    // The area was set to hide itself just above, so showing the text has to open it as well as
    // select the tab.
    EXPECT_TRUE(frame.GetBottomArea()->IsExpanded());
    // Clearing is possible only while there is text, which the check after ClearCommand confirms
    // from the other side.
    EXPECT_TRUE(output->GetOutputControl()->CanClearText());
    output->ClearCommand();
    EXPECT_FALSE(output->GetOutputControl()->CanClearText());
    // Help opens the introduction in the browser.
    std::vector<std::vector<std::string>> launched;
    // Stands in for starting a program: it records the arguments and reports success, so no
    // browser opens during the test.
    SetProgramLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    wxCommandEvent help(wxEVT_MENU, CommandIds::kHelp);
    frame.GetEventHandler()->ProcessEvent(help);
    // The launcher refers to the local list, so it is removed before anything else can call it.
    SetProgramLauncher({});
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0][0], "xdg-open");
    // Only the end of the path is looked for, since what comes before it depends on where the
    // program lies.
    EXPECT_NE(launched[0][1].find("/Help/introduction.htm"), std::string::npos);
}

} // namespace
