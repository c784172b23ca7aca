/*
 * The editor's main window: docking panes, toolbar, menu and status bar around the tabbed
 * documents, and the place where other code reaches the panels. Panel windows are made once per
 * dialog id, kept in a map and moved into panes by OnDockingPaneNotify; the interface getters look
 * them up there. CreateParts depends on its order: panels exist before their panes are added, and
 * panes before windows are attached. Menu commands are offered first to the focused window of the
 * bottom area, then take the usual way. The layouts are written as text when the window is asked
 * to close.
 */
#include "editor/shell/main_frame.h"

#include "editor/frames/movie_frame.h"
#include "editor/script/windows/as_edit.h"
#include "editor/script/windows/as_view.h"
#include "editor/script/windows/compiler_inf_panel.h"
#include "editor/shell/app.h"
#include "editor/shell/child_frame.h"
#include "editor/shell/shared_dialogs.h"
#include "editor/shell/command_ids.h"
#include "editor/shell/help_topics.h"
#include "editor/shell/output_panel.h"
#include "editor/shell/panel_registry.h"
#include "editor/shell/panel_seams.h"
#include "editor/shell/registered_messages.h"
#include "editor/shell/shell_menus.h"
#include "editor/shell/shell_strings.h"
#include "editor/shell/tab_client_wnd.h"
#include "editor/shell/toolbar_icons.h"
#include "editor/stage/operations/active_views.h"
#include "editor/stage/operations/redraw.h"
#include "model/current_movie.h"
#include "platform/settings.h"

#include <wx/aui/auibar.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

namespace {

using namespace MainFramePanes;

// Set at the very start of the constructor, so Get already answers while the parts are being made.
CMainFrame* s_mainFrame = nullptr;
// While set, it receives menus in place of the screen; see PopupMenuAt.
CMainFrame::PopupObserver s_popupObserver;

// wxAUI identifies panes by these names and writes them into the saved layout text, so they are
// more than captions.
constexpr char kToolbarPaneName[] = "Toolbar";
constexpr char kBottomPaneName[] = "Bottom";
constexpr char kCompilerPaneName[] = "CompilerInformation";
constexpr char kLibraryPaneName[] = "Library";
constexpr int kToolIconSize = 24;

// Where the saved address of the maker's web page is kept.
constexpr char kWebPageSection[] = "Main Frame";
constexpr char kWebPageKey[] = "Web Page";


// Passes the length along, since a string_view need not end in a zero.
wxString Text(std::string_view text) {
    return wxString::FromUTF8(text.data(), text.size());
}

// The side panes are known to wxAUI by their number as text, not by their title.
std::string PaneName(int id) {
    return std::to_string(id);
}

// The screen's size, for the frame's first place (300 pixels smaller, at 100, 100).
wxSize ScreenSize() {
    // Display 0 alone is measured. At 1920 × 1080 the frame starts as 1620 × 780; the constructor
    // keeps it at 400 × 300 or more on small screens.
    const wxRect screen = wxDisplay(0u).GetGeometry();
    return screen.GetSize();
}

} // namespace

// Registers the frame with the outside only at the end, when the panels and panes that callers
// reach through it are there. If Create fails it returns early and neither registration happens.
CMainFrame::CMainFrame(wxDocManager& manager) {
    s_mainFrame = this;
    const wxSize screen = ScreenSize();
    // Made here rather than in the base's constructor, so that the frame's own document area is the one made.
    if (!Create(&manager, nullptr, wxID_ANY, Text(ShellStrings::kProductName), wxPoint(100, 100),
                wxSize(std::max(400, screen.x - 300), std::max(300, screen.y - 300)),
                wxDEFAULT_FRAME_STYLE | wxCLIP_CHILDREN | wxFRAME_NO_WINDOW_MENU, kWindowName))
        return;
    SetIcon(ProgramIcon());
    m_created = CreateParts();
    SetOptionTargets(this);
    SetMainFrame(this);
}

// The timer stops first so it cannot fire into a half-destroyed frame, and the file history lets
// go of the menu before the menu is destroyed. UnInit must run while the frame still exists,
// because the manager has hooked into its events. The comparisons leave another frame's
// registration alone if one has taken over.
CMainFrame::~CMainFrame() {
    m_lockTimer.Stop();
    if (m_history)
        m_history->RemoveMenu(m_fileMenu);
    if (&GetOptionTargets() == this)
        SetOptionTargets(nullptr);
    if (GetMainFrame() == this)
        SetMainFrame(nullptr);
    m_manager.UnInit();
    if (s_mainFrame == this)
        s_mainFrame = nullptr;
}

CMainFrame* CMainFrame::Get() {
    // A frame that is going (destroyed at the next idle time) is no main frame any more.
    if (s_mainFrame && wxTheApp && wxTheApp->IsScheduledForDestruction(s_mainFrame))
        return nullptr;
    return s_mainFrame;
}

// Called by the base during Create. It is what makes the static cast in GetTabClient valid.
wxAuiMDIClientWindow* CMainFrame::OnCreateClient() {
    m_pClientWindow = new CTabClientWnd(this);
    return m_pClientWindow;
}

CTabClientWnd* CMainFrame::GetTabClient() const {
    return static_cast<CTabClientWnd*>(GetClientWindow());
}

// ---- Creation ----

bool CMainFrame::CreateParts() {
    // The status bar: the message pane, then Caps Lock, Num Lock and Scroll Lock.
    wxStatusBar* status = CreateStatusBar(4);
    if (!status)
        return false;
    // The -1 field takes whatever width the three lock fields leave; UpdateLockIndicators writes
    // to those as fields 1 to 3.
    const int widths[] = {-1, 40, 40, 40};
    status->SetStatusWidths(4, widths);

    // The menu bar of the main frame alone (a movie document frame brings its own) and the toolbar.
    wxMenuBar* menu = ShellMenus::CreateMainMenuBar(&m_fileMenu);
    if (!menu)
        return false;
    SetMenuBar(menu);
    // UseMenu alone would list only files opened from now on; AddFilesToMenu puts in the names
    // already loaded. The destructor undoes the link.
    m_history = GetDocumentManager()->GetFileHistory();
    if (m_history) {
        m_history->UseMenu(m_fileMenu);
        m_history->AddFilesToMenu(m_fileMenu);
    }
    // The manager needs its frame before it can take panes, and CreateToolbar adds the first one.
    m_manager.SetManagedWindow(this);
    CreateToolbar();
    if (!m_toolbar)
        return false;

    // The side panes, then the bottom area with Properties and Output as tabs.
    m_leftPane = new CDockPane(this, kScene, std::string(ShellStrings::kScenePaneTitle), kSidePaneOptions);
    AddSidePane(m_leftPane, wxAUI_DOCK_LEFT, kScenePaneSize);
    m_rightPane = new CDockPane(this, kResources, std::string(ShellStrings::kResourcesPaneTitle), kSidePaneOptions);
    AddSidePane(m_rightPane, wxAUI_DOCK_RIGHT, kResourcesPaneSize);
    m_bottom = new CBottomArea(this);
    m_bottom->AddPane(kProperties, std::string(ShellStrings::kPropertiesPaneTitle), kBottomPaneOptions);
    m_bottom->AddPane(kOutput, std::string(ShellStrings::kOutputPaneTitle), kBottomPaneOptions);
    m_bottom->SelectPane(kProperties);
    // Auto-hidden is the opposite of m_outputShown, here as in RebuildBottomPanes.
    m_bottom->SetAutoHidden(m_outputShown == 0);
    // The area cannot change its dock's size itself, so it asks the frame, which docks it again.
    m_bottom->SetHeightRequest([this](int height) { SetBottomHeight(height); });
    // Layer 0 lies nearer the centre than the side panes' layer 1, so the side panes keep the full
    // height and this area fits between them. It has no caption, close button or grip to drag;
    // only its own strip and the frame change it.
    m_manager.AddPane(m_bottom, wxAuiPaneInfo()
                                    .Name(kBottomPaneName)
                                    .Bottom()
                                    .Layer(0)
                                    .CaptionVisible(false)
                                    .CloseButton(false)
                                    .Floatable(false)
                                    .Movable(false)
                                    .MinSize(-1, CBottomArea::kStripHeight)
                                    .BestSize(kBottomPaneSize.width, m_bottom->GetRequestedHeight()));
    // The document tabs are the centre: the manager took them as its own when it was given the frame.

    // The panel windows, each a hidden child until a pane shows it.
    for (int dialog : PanelDialogs::kCreationOrder)
        Panel(dialog);
    // These three look panels up without making them, so they have to follow the loop above; a
    // panel it did not make gets no pane.
    AddCompilerPane();
    AddLibraryPane();
    AddPanelPanes();

    // Follows the panes because a layout that is not stored is captured from them.
    ReadRunLayouts();
    // The panels start disabled, since no document is open yet.
    EnablePanels(0);
    DragAcceptFiles(true);

    // The panes show their windows.
    OnDockingPaneNotify(1, m_leftPane);
    OnDockingPaneNotify(1, m_rightPane);
    for (CDockPane* pane : m_bottom->GetPanes())
        OnDockingPaneNotify(1, pane);
    m_manager.Update();

    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_MENU, &CMainFrame::OnTogglePane, this, CommandIds::kToggleScene);
    Bind(wxEVT_MENU, &CMainFrame::OnTogglePane, this, CommandIds::kToggleResource);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateTogglePane, this, CommandIds::kToggleScene);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateTogglePane, this, CommandIds::kToggleResource);
    for (const PanelPane& pane : PanelPanes()) {
        Bind(wxEVT_MENU, &CMainFrame::OnTogglePanelPane, this, pane.command);
        // The dialog id is copied into the handler, which outlives the loop variable.
        Bind(
            wxEVT_UPDATE_UI,
            [this, dialog = pane.panelDialog](wxUpdateUIEvent& event) { event.Check(IsPanelPaneShown(dialog)); },
            pane.command);
    }
    Bind(wxEVT_MENU, &CMainFrame::OnHidePanels, this, CommandIds::kHidePanels);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateHidePanels, this, CommandIds::kHidePanels);
    Bind(wxEVT_MENU, &CMainFrame::OnHelp, this, CommandIds::kHelp);
    Bind(wxEVT_MENU, &CMainFrame::OnWebPage, this, CommandIds::kWebPage);
    Bind(wxEVT_MENU, &CMainFrame::OnToggleToolbar, this, CommandIds::kToggleToolbar);
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Check(IsToolbarShown()); }, CommandIds::kToggleToolbar);
    for (int id : {CommandIds::kTabNew, CommandIds::kTabClose, CommandIds::kTabSave})
        Bind(wxEVT_MENU, &CMainFrame::OnTabCommand, this, id);
    Bind(wxEVT_DROP_FILES, &CMainFrame::OnDropFiles, this);
    // What only a movie document frame answers is off while none is active (an active one sees the
    // update first and decides).
    for (int id : ShellMenus::MovieFrameCommands())
        Bind(
            wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(false); }, id);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            CAboutDlg dialog(this);
            dialog.ShowModal();
        },
        CommandIds::kAbout);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            CThirdPartyInfDlg dialog(this);
            dialog.ShowModal();
        },
        CommandIds::kAboutComponents);
    // Off without a stored address, the same test OnWebPage makes before it opens anything.
    Bind(
        wxEVT_UPDATE_UI,
        [](wxUpdateUIEvent& event) {
            event.Enable(!quarnel::Settings().GetProfileString(kWebPageSection, kWebPageKey).empty());
        },
        CommandIds::kWebPage);
    // The lock keys are polled twice a second instead of being followed through key events.
    m_lockTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { UpdateLockIndicators(); });
    m_lockTimer.Start(500);
    // Remembers which window had the focus while this key is being handled. CallAfter clears it
    // once the current handlers have returned, and Skip lets the key go on as usual.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        m_keyFocus = wxWindow::FindFocus();
        CallAfter([this] { m_keyFocus = nullptr; });
        event.Skip();
    });
    return true;
}

// Builds the buttons from a table in which id 0 stands for a separator. The toolbar is a fixed
// pane, so only the toggle command hides it.
void CMainFrame::CreateToolbar() {
    m_toolbar = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxAUI_TB_HORZ_TEXT | wxAUI_TB_PLAIN_BACKGROUND);
    m_toolbar->SetName(Text(ShellStrings::kToolbarName));
    m_toolbar->SetToolBitmapSize(wxSize(kToolIconSize, kToolIconSize));
    for (const ShellMenus::ToolbarButton& button : ShellMenus::ToolbarButtons()) {
        if (button.id == 0) {
            m_toolbar->AddSeparator();
            continue;
        }
        using Kind = ShellMenus::ButtonKind;
        // Only the caption kinds show text, and they reuse the tooltip for it; the others are
        // icons alone.
        const bool caption = button.kind == Kind::Caption || button.kind == Kind::SplitCaption;
        m_toolbar->AddTool(button.id, caption ? Text(button.tooltip) : wxString(), ToolbarIcon(button.id),
                           Text(button.tooltip), wxITEM_NORMAL);
        if (button.kind == Kind::SplitButton || button.kind == Kind::SplitCaption) {
            // A split button gets its arrow only when its list is there.
            wxMenu* probe = ShellMenus::CreateDropDownMenu(button.id);
            // The menu was made just to learn whether there is one. It belongs to nobody, so it is
            // deleted here, and OnToolDropDown makes a fresh one for each click.
            m_toolbar->SetToolDropDown(button.id, probe != nullptr);
            delete probe;
        }
    }
    // Measures and places the tools, so it has to follow the last AddTool and precede the docking,
    // which asks for the size.
    m_toolbar->Realize();
    m_toolbar->Bind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, &CMainFrame::OnToolDropDown, this);
    m_manager.AddPane(m_toolbar, wxAuiPaneInfo()
                                     .Name(kToolbarPaneName)
                                     .Caption(Text(ShellStrings::kToolbarName))
                                     .ToolbarPane()
                                     .Top()
                                     .Gripper(false)
                                     .Floatable(false)
                                     .Movable(false));
}

// The user can resize such a pane but not close, float or move it; showing and hiding goes through
// ShowSidePane.
void CMainFrame::AddSidePane(CDockPane* pane, int side, const PaneSize& size) {
    wxAuiPaneInfo info;
    info.Name(PaneName(pane->GetPaneId()))
        .Caption(Text(ShellStrings::PaneCaption(pane->GetTitle())))
        .Direction(side)
        .Layer(1)
        .BestSize(size.width, size.height)
        .MinSize(CDockManager::kSashSize, 60)
        .CloseButton(false)
        .Floatable(false)
        .Movable(false);
    m_manager.AddPane(pane, info);
}

// Hidden unless a stored placement says otherwise. Unlike the side panes it keeps wxAUI's default
// freedom to be closed, floated and moved, which is why its placement is stored by itself.
void CMainFrame::AddCompilerPane() {
    wxWindow* panel = FindPanel(PanelDialogs::kCompilerInf);
    if (!panel)
        return;
    wxAuiPaneInfo info;
    info.Name(kCompilerPaneName)
        .Caption(Text(PanelTitle(PanelDialogs::kCompilerInf)))
        .Bottom()
        .Layer(1)
        .BestSize(kBottomPaneSize.width, kBottomPaneSize.height)
        .MinSize(120, 60)
        .Hide();
    // The placement it had when the editor last closed.
    const std::string stored =
        quarnel::Settings().GetProfileString(kCompilerPlacementSection, kCompilerPlacementName);
    // Replaces what was set above with the stored values, including whether the pane is shown.
    if (!stored.empty())
        m_manager.LoadPaneInfo(wxString::FromUTF8(stored), info);
    // The stored text carries a name as well, so the fixed one is set again.
    info.Name(kCompilerPaneName);
    m_manager.AddPane(panel, info);
}

// The library panel stands under the resource gallery at the right.
void CMainFrame::AddLibraryPane() {
    wxWindow* panel = FindPanel(PanelDialogs::kLibrary);
    if (!panel)
        return;
    wxAuiPaneInfo info;
    // Position 1 puts it below the resources pane, which has the default position 0 in the same
    // dock and layer.
    info.Name(kLibraryPaneName)
        .Caption(Text(PanelTitle(PanelDialogs::kLibrary)))
        .Right()
        .Layer(1)
        .Position(1)
        .BestSize(kResourcesPaneSize.width, kResourcesPaneSize.height)
        .MinSize(CDockManager::kSashSize, 120)
        .CloseButton(false)
        .Floatable(false)
        .Movable(false);
    m_manager.AddPane(panel, info);
}

// Driven by a table, so a new entry there gets its pane, menu command and saved layout from the
// loops in this class. An entry whose panel was not made is skipped.
void CMainFrame::AddPanelPanes() {
    for (const PanelPane& pane : PanelPanes()) {
        wxWindow* panel = FindPanel(pane.panelDialog);
        if (!panel)
            continue;
        wxAuiPaneInfo info;
        info.Name(std::string(pane.name))
            .Caption(Text(PanelTitle(pane.panelDialog)))
            .Direction(pane.area == Area::Left ? wxAUI_DOCK_LEFT : wxAUI_DOCK_RIGHT)
            .Layer(pane.layer)
            .Position(pane.position)
            .BestSize(pane.size.width, pane.size.height)
            .MinSize(CDockManager::kSashSize, 60)
            .CloseButton(false)
            .Floatable(false)
            .Movable(false)
            .Show(pane.shownAtStart);
        m_manager.AddPane(panel, info);
    }
}

void CMainFrame::SetBottomHeight(int height) {
    // A dock keeps the size it was once given; the area is docked afresh to take the new one.
    wxAuiPaneInfo info = m_manager.GetPane(m_bottom);
    if (!info.IsOk())
        return;
    // Before the first layout the area may have no width yet, and the default stands in.
    const int width = m_bottom->GetSize().x > 0 ? m_bottom->GetSize().x : kBottomPaneSize.width;
    // The settings were copied first because detaching drops the manager's own entry. The window
    // itself survives, and the Update in between lets the old dock go so that the new size counts.
    m_manager.DetachPane(m_bottom);
    m_manager.Update();
    info.BestSize(width, height).MinSize(-1, CBottomArea::kStripHeight);
    m_manager.AddPane(m_bottom, info);
    m_manager.Update();
}

void CMainFrame::ReadRunLayouts() {
    // Read, or taken from the panes as they are; kept, and applied to nothing.
    const char* names[] = {kBottomLayoutName, kLeftLayoutName, kRightLayoutName};
    quarnel::Settings settings;
    // One index runs over both name lists, so the lists must keep the same order.
    for (size_t i = 0; i < 3; ++i) {
        std::string stored = settings.GetProfileString(kLayoutSection, kRunLayoutNames[i]);
        m_runLayouts[i] = stored.empty() ? CaptureLayout(names[i]) : stored;
    }
}

// ---- Layouts ----

std::string CMainFrame::CaptureLayout(const std::string& name) {
    // Turns a layout name into text: a pane's wxAUI description, with additions for the bottom
    // area. An unknown name, or a panel that was not made, gives an empty string.
    if (name == kCommandBarsName)
        return m_manager.SavePaneInfo(m_manager.GetPane(m_toolbar)).utf8_string();
    if (name == kLeftLayoutName)
        return m_manager.SavePaneInfo(m_manager.GetPane(m_leftPane)).utf8_string();
    if (name == kRightLayoutName)
        return m_manager.SavePaneInfo(m_manager.GetPane(m_rightPane)).utf8_string();
    // A table pane's layout is its name with "Layout" added; SaveLayouts builds the same string,
    // so the two must change together.
    for (const PanelPane& pane : PanelPanes())
        if (name == std::string(pane.name) + "Layout")
            if (wxWindow* panel = FindPanel(pane.panelDialog))
                return m_manager.SavePaneInfo(m_manager.GetPane(panel)).utf8_string();
    if (name == kBottomLayoutName) {
        std::string layout = m_manager.SavePaneInfo(m_manager.GetPane(m_bottom)).utf8_string();
        // wxAUI sees the bottom area as one pane, so its tabs are added by hand. Panes 3 and 4
        // with 3 in front would give ";tabs=3,4,;front=3;autohidden=0"; front is 0 when no pane is
        // selected.
        layout += ";tabs=";
        for (const CDockPane* pane : m_bottom->GetPanes())
            layout += std::to_string(pane->GetPaneId()) + ",";
        const CDockPane* front = m_bottom->GetSelectedPane();
        layout += ";front=" + std::to_string(front ? front->GetPaneId() : 0);
        layout += std::string(";autohidden=") + (m_bottom->IsAutoHidden() ? "1" : "0");
        return layout;
    }
    return {};
}

// Runs while the panes still exist; OnClose calls it before the frame goes.
void CMainFrame::SaveLayouts() {
    quarnel::Settings settings;
    for (const char* name : {kCommandBarsName, kLeftLayoutName, kRightLayoutName, kBottomLayoutName})
        settings.WriteProfileString(kLayoutSection, name, CaptureLayout(name));
    for (const PanelPane& pane : PanelPanes()) {
        const std::string name = std::string(pane.name) + "Layout";
        settings.WriteProfileString(kLayoutSection, name, CaptureLayout(name));
    }
    if (wxWindow* compiler = FindPanel(PanelDialogs::kCompilerInf))
        if (const wxAuiPaneInfo& pane = m_manager.GetPane(compiler); pane.IsOk())
            settings.WriteProfileString(kCompilerPlacementSection, kCompilerPlacementName,
                                        m_manager.SavePaneInfo(pane).utf8_string());
}

// ---- Panels ----

wxWindow* CMainFrame::Panel(int dialogId) {
    // Makes the panel on first request and returns the same window from then on. An id without a
    // title is unknown and gives null, so callers have to check.
    if (wxWindow* window = FindPanel(dialogId))
        return window;
    if (PanelTitle(dialogId).empty())
        return nullptr;
    wxWindow* window = CreatePanel(dialogId, this);
    // Hidden until a pane attaches it. The frame is its parent and destroys it; the map only
    // points to it.
    window->Hide();
    m_panels[dialogId] = window;
    return window;
}

// Never makes a panel, unlike Panel. Callers that merely want to tell an existing panel something
// use this one.
wxWindow* CMainFrame::FindPanel(int dialogId) const {
    auto it = m_panels.find(dialogId);
    return it == m_panels.end() ? nullptr : it->second;
}

COutputPanel* CMainFrame::GetOutputPanel() {
    return dynamic_cast<COutputPanel*>(Panel(PanelDialogs::kOutput));
}

// A panel that offers IPanelControls switches its own controls; any other is enabled or disabled
// as a whole window. Each panel found overwrites the result, so the last one decides it, and an
// existing compiler panel makes it 1.
int CMainFrame::EnablePanels(int enable) {
    int result = 0;
    const auto enablePanel = [&](int dialogId) {
        wxWindow* window = FindPanel(dialogId);
        if (!window)
            return;
        if (auto* controls = PanelAs<IPanelControls>(window))
            result = controls->EnableControls(enable);
        else
            result = window->Enable(enable != 0) ? 1 : 0;
    };
    enablePanel(PanelDialogs::kScene);
    enablePanel(PanelDialogs::kResourceGallery);
    for (int dialog : {PanelDialogs::kLayout, PanelDialogs::kTransform, PanelDialogs::kMovieExplorer,
                       PanelDialogs::kLibrary, PanelDialogs::kOutput, PanelDialogs::kMovieProperties,
                       PanelDialogs::kInstanceProperties, PanelDialogs::kFrameProperties, PanelDialogs::kTextProperties,
                       PanelDialogs::kStrokeFill, PanelDialogs::kTools})
        enablePanel(dialog);
    if (auto* compiler = PanelAs<ICompilerInfPanel>(FindPanel(PanelDialogs::kCompilerInf))) {
        compiler->EnableList(enable);
        result = 1;
    }
    return result;
}

void CMainFrame::SetNoDocumentState(int state) {
    for (int& areaState : m_noDocument)
        if (areaState != state)
            areaState = state;
}

// The slots are 0 for left, 1 for right and 2 for all other areas.
int CMainFrame::GetNoDocumentState(Area area) const {
    switch (area) {
    case Area::Left:
        return m_noDocument[0];
    case Area::Right:
        return m_noDocument[1];
    default:
        return m_noDocument[2];
    }
}

// Only records the page; ShowPropertiesPages also makes the panes follow.
void CMainFrame::SetPropertiesPage(std::pair<int, int> pair) {
    m_pageKind = pair.first;
    m_tabSet = pair.second;
}

// Asking again for the same page and tab set does nothing, which spares a rebuild of the whole
// bottom area. The values are stored before the notification because the rebuild reads them.
void CMainFrame::ShowPropertiesPages(int pageKind, int tabSet) {
    if (GetPropertiesPage() == std::make_pair(pageKind, tabSet))
        return;
    SetPropertiesPage({pageKind, tabSet});
    OnDockingPaneNotify(6, nullptr);
}

// Does nothing when the current tab set has no Output tab. The pane is selected before the area
// expands, so the right tab comes up.
void CMainFrame::ShowOutputPane(int setFocus) {
    if (!m_bottom->FindPane(kOutput))
        return;
    m_bottom->SelectPane(kOutput);
    m_bottom->Expand();
    if (setFocus)
        if (COutputPanel* output = GetOutputPanel())
            output->GetOutputControl()->SetFocus();
}

// The text is set even if no Output tab is there to show it, because the panel exists apart from
// its pane.
void CMainFrame::ShowOutputText(const std::string& text) {
    if (COutputPanel* output = GetOutputPanel()) {
        output->ClearCommand();
        output->SetText(text);
    }
    ShowOutputPane(1);
}

// This name hides the base's version, hence the qualified call. Field 0 is the message pane, so
// the lock fields are not touched.
void CMainFrame::SetStatusText(const std::string& text) {
    wxDocParentFrameAny::SetStatusText(wxString::FromUTF8(text), 0);
}

// The compile unit passes to the panel; without a panel it is destroyed on return. A result of 0
// can therefore also mean that there is no panel.
int CMainFrame::ShowCompilerMessages(InfsMgr& messages, std::unique_ptr<CScriptCompileUnit> unit, int showPane) {
    auto* compiler = PanelAs<ICompilerInfPanel>(Panel(PanelDialogs::kCompilerInf));
    if (!compiler)
        return 0;
    const int count = compiler->ShowMessages(messages, std::move(unit));
    if (showPane)
        ShowCompilerPane();
    return count;
}

void CMainFrame::PrepareCompilerPanel() {
    if (auto* compiler = PanelAs<ICompilerInfPanel>(Panel(PanelDialogs::kCompilerInf))) {
        compiler->AttachToFrame(GetActiveChild());
        compiler->Clear();
    }
}

CCompilerInfPanel* CMainFrame::GetCompilerPanel() {
    return dynamic_cast<CCompilerInfPanel*>(Panel(PanelDialogs::kCompilerInf));
}

// Only ever shows the pane. GetPane returns a reference, so Show changes the manager's own entry,
// and Update makes it visible.
void CMainFrame::ShowCompilerPane() {
    wxWindow* panel = FindPanel(PanelDialogs::kCompilerInf);
    if (!panel)
        return;
    wxAuiPaneInfo& pane = m_manager.GetPane(panel);
    if (!pane.IsOk() || pane.IsShown())
        return;
    pane.Show();
    m_manager.Update();
}

bool CMainFrame::IsCompilerPaneShown() {
    wxWindow* panel = FindPanel(PanelDialogs::kCompilerInf);
    return panel && m_manager.GetPane(panel).IsOk() && m_manager.GetPane(panel).IsShown();
}

void CMainFrame::EnableCompilerPanel(int enable) {
    if (auto* compiler = PanelAs<ICompilerInfPanel>(FindPanel(PanelDialogs::kCompilerInf)))
        compiler->EnableList(enable);
}

// Gives 1 only when the Properties tab currently holds the text properties panel and the keyboard
// focus lies inside it.
int CMainFrame::IsToolsPaneActive() {
    CDockPane* properties = m_bottom->FindPane(kProperties);
    wxWindow* page = properties ? properties->GetChild() : nullptr;
    if (!page || page != FindPanel(PanelDialogs::kTextProperties))
        return 0;
    return IsWindowWithin(page, wxWindow::FindFocus()) ? 1 : 0;
}

// This and the getters below look the panel up with FindPanel, so asking for an interface never
// makes a panel.
IShapePane* CMainFrame::GetShapePane() {
    return PanelAs<IShapePane>(FindPanel(PanelDialogs::kStrokeFill));
}

ILibraryPane* CMainFrame::GetLibraryPane() {
    return PanelAs<ILibraryPane>(FindPanel(PanelDialogs::kLibrary));
}

IScenePane* CMainFrame::GetScenePane() {
    return PanelAs<IScenePane>(FindPanel(PanelDialogs::kScene));
}

IMoviePropertiesPane* CMainFrame::GetMoviePropertiesPane() {
    return PanelAs<IMoviePropertiesPane>(FindPanel(PanelDialogs::kMovieProperties));
}

IFramePane* CMainFrame::GetFramePane() {
    return PanelAs<IFramePane>(FindPanel(PanelDialogs::kFrameProperties));
}

IMovieExplorer* CMainFrame::GetMovieExplorer() {
    return PanelAs<IMovieExplorer>(FindPanel(PanelDialogs::kMovieExplorer));
}

IToolsPanel* CMainFrame::GetToolsPanel() {
    return PanelAs<IToolsPanel>(FindPanel(PanelDialogs::kTools));
}

IInstancePane* CMainFrame::GetInstancePane() {
    return PanelAs<IInstancePane>(FindPanel(PanelDialogs::kInstanceProperties));
}

// The leading :: picks the free function; without it the method would call itself without end.
void CMainFrame::ApplyDesignOptions() {
    ::ApplyDesignOptions();
}

// ProcessEvent runs the panel's handler at once, so the panel has reacted when this returns.
void CMainFrame::NotifyActionContextChanged() {
    if (wxWindow* actions = FindPanel(PanelDialogs::kActions)) {
        wxCommandEvent event(EVT_ACTION_CONTEXT_CHANGED);
        event.SetEventObject(this);
        actions->GetEventHandler()->ProcessEvent(event);
    }
}

// ---- Panes ----

CDockPane* CMainFrame::FindDockPane(int id) const {
    // The null tests allow a lookup while the frame is still being built.
    if (m_leftPane && m_leftPane->GetPaneId() == id)
        return m_leftPane;
    if (m_rightPane && m_rightPane->GetPaneId() == id)
        return m_rightPane;
    return m_bottom ? m_bottom->FindPane(id) : nullptr;
}

// Knows the two side panes alone; any other id counts as not open.
bool CMainFrame::IsPaneOpen(int id) {
    CDockPane* pane = id == kScene ? m_leftPane : id == kResources ? m_rightPane : nullptr;
    return pane && m_manager.GetPane(pane).IsShown();
}

void CMainFrame::ShowSidePane(int id, bool show) {
    CDockPane* pane = id == kScene ? m_leftPane : id == kResources ? m_rightPane : nullptr;
    if (!pane)
        return;
    m_manager.GetPane(pane).Show(show);
    m_manager.Update();
}

// IsOk is false for a panel that was made but never given to the manager as a pane.
bool CMainFrame::IsPanelPaneShown(int dialogId) {
    wxWindow* panel = FindPanel(dialogId);
    return panel && m_manager.GetPane(panel).IsOk() && m_manager.GetPane(panel).IsShown();
}

void CMainFrame::ShowPanelPane(int dialogId, bool show) {
    wxWindow* panel = FindPanel(dialogId);
    if (!panel || !m_manager.GetPane(panel).IsOk())
        return;
    m_manager.GetPane(panel).Show(show);
    m_manager.Update();
}

bool CMainFrame::IsToolbarShown() {
    return m_manager.GetPane(m_toolbar).IsShown();
}

// Action 1 has a pane take its window; action 6 rebuilds the bottom area for the current tab set
// and in turn sends action 1 for each new pane. Other actions, and action 1 without a pane, return
// 0 as not handled.
int CMainFrame::OnDockingPaneNotify(int action, CDockPane* pane) {
    if (action == 1 && pane) {
        const auto attach = [&](int dialogId) {
            wxWindow* window = Panel(dialogId);
            if (!window)
                return;
            // A window shows in one pane at a time: the pane that had it gives it up.
            for (CDockPane* other : {m_leftPane, m_rightPane})
                if (other && other != pane && other->GetChild() == window)
                    other->Detach(this);
            for (CDockPane* other : m_bottom->GetPanes())
                if (other != pane && other->GetChild() == window)
                    other->Detach(this);
            pane->Attach(window);
        };
        // Panes other than Properties have one fixed panel from the table and keep it once
        // attached.
        if (!pane->GetChild() && pane->GetPaneId() != kProperties)
            if (const PaneInfo* info = FindPane(pane->GetPaneId()))
                attach(info->panelDialog);
        if (pane->GetPaneId() == kProperties) {
            // Properties is emptied each time, as its page depends on m_pageKind and may have
            // changed since the last call.
            pane->Detach(this);
            const int page = PropertiesPageForKind(m_pageKind);
            if (page == PanelDialogs::kSceneProperties)
                if (auto* scene = PanelAs<IScenePropertiesPanel>(Panel(page)))
                    scene->ShowSceneName();
            if (page)
                attach(page);
            // The list is filled from the current movie, so without one it is left alone.
            if (page == PanelDialogs::kMovieProperties && GetCurrentMovie())
                if (auto* movie = PanelAs<IMoviePropertiesPane>(FindPanel(page)))
                    movie->FillSoundList();
            if (page == PanelDialogs::kSceneProperties)
                if (auto* scene = PanelAs<IScenePropertiesPanel>(FindPanel(page)))
                    scene->ShowSceneName();
            if (page == PanelDialogs::kStrokeFill)
                if (auto* shape = PanelAs<IStrokeFillPanel>(FindPanel(page)))
                    shape->OnShownAsPropertiesPage();
        }
        return 1;
    }
    if (action == 6) {
        CDockPane* output = m_bottom->FindPane(kOutput);
        // Taken before the rebuild, which removes these panes and then gives the new ones their
        // auto-hidden state from this value.
        m_outputShown = output && !output->IsAutoHidden() ? 1 : 0;
        // Outside 1 to 9 the panes stay as they are, yet the notification still counts as handled.
        if (m_tabSet >= 1 && m_tabSet <= 9)
            RebuildBottomPanes();
        return 1;
    }
    return 0;
}

void CMainFrame::RebuildBottomPanes() {
    const std::optional<TabSet> set = TabSetPanes(m_tabSet);
    if (!set)
        return;
    // Frozen until the end so that the half-built states in between are not painted; the early
    // return has to stay above this line, or the window would remain frozen.
    Freeze();
    // The panel windows outlive the panes, since the map keeps pointing to them; they are taken
    // out before the old panes go.
    for (CDockPane* pane : m_bottom->GetPanes())
        pane->Detach(this);
    m_bottom->RemoveAllPanes();
    std::vector<CDockPane*> made;
    for (int id : set->panes) {
        const PaneInfo* info = FindPane(id);
        made.push_back(m_bottom->AddPane(id, std::string(info->title), kBottomPaneOptions));
    }
    m_bottom->SelectPane(set->shown);
    // The state is set on all panes before the first window is attached, and the area is collapsed
    // or expanded to match at the end.
    for (CDockPane* pane : made)
        pane->SetAutoHidden(m_outputShown == 0);
    for (CDockPane* pane : made)
        OnDockingPaneNotify(1, pane);
    if (m_outputShown == 0)
        m_bottom->Collapse();
    else
        m_bottom->Expand();
    m_bottom->Layout();
    Thaw();
}

// Null unless the area is expanded and the focus is inside the selected pane's window, so a panel
// that is merely visible does not draw commands to itself.
wxWindow* CMainFrame::BottomActiveWindow() const {
    if (!m_bottom || !m_bottom->IsExpanded())
        return nullptr;
    CDockPane* pane = m_bottom->GetSelectedPane();
    wxWindow* window = pane ? pane->GetChild() : nullptr;
    return window && IsWindowWithin(window, wxWindow::FindFocus()) ? window : nullptr;
}

// ---- Routing ----

bool CMainFrame::ProcessEvent(wxEvent& event) {
    // m_offered marks the event now being routed. If the panel's handling brings the same event
    // back to the frame, it goes straight to the base; without the mark it would be offered to the
    // panel again and again.
    const wxEventType type = event.GetEventType();
    if ((type != wxEVT_MENU && type != wxEVT_UPDATE_UI) || m_offered == &event)
        return wxDocParentFrameAny::ProcessEvent(event);
    // A command goes first to the window of the bottom area's active pane, then the usual way.
    const wxEvent* outer = m_offered;
    m_offered = &event;
    bool handled = false;
    if (wxWindow* window = BottomActiveWindow()) {
        auto* source = wxDynamicCast(event.GetEventObject(), wxWindow);
        // An event that started inside the panel has already passed it on the way up, so it is not
        // offered twice. ProcessEventLocally keeps an unhandled one from climbing back to the
        // frame by itself.
        if (!source || !IsWindowWithin(window, source))
            handled = window->GetEventHandler()->ProcessEventLocally(event);
    }
    if (!handled)
        handled = wxDocParentFrameAny::ProcessEvent(event);
    // Put back, not cleared: a handler may send another command, and the outer event must still be
    // recognised after that one ends.
    m_offered = outer;
    return handled;
}

// ---- Commands ----

void CMainFrame::OnClose(wxCloseEvent& event) {
    // Saved before the documents are asked, so the layouts are written even if the user then
    // cancels the close.
    SaveLayouts();
    event.Skip(); // the framework's close: each document asked to save, then the frame goes
}

void CMainFrame::OnTogglePane(wxCommandEvent& event) {
    const int id = event.GetId() == CommandIds::kToggleScene ? kScene : kResources;
    // Read before the toggle, because afterwards it would give the new state; only a pane that has
    // just opened gets the focus.
    const bool open = IsPaneOpen(id);
    ShowSidePane(id, !open);
    if (!open)
        if (CDockPane* pane = FindDockPane(id))
            pane->SetFocus();
    SetFocus();
}

void CMainFrame::OnUpdateTogglePane(wxUpdateUIEvent& event) {
    event.Check(IsPaneOpen(event.GetId() == CommandIds::kToggleScene ? kScene : kResources));
}

void CMainFrame::OnTogglePanelPane(wxCommandEvent& event) {
    const PanelPane* pane = FindPanelPaneByCommand(event.GetId());
    if (!pane)
        return;
    const bool show = !IsPanelPaneShown(pane->panelDialog);
    ShowPanelPane(pane->panelDialog, show);
    if (show)
        if (wxWindow* panel = FindPanel(pane->panelDialog))
            panel->SetFocus();
    SetFocus();
}

// The rule object decides from the present state of both panes which of them to change and whether
// to show or hide. The frame just carries that out.
void CMainFrame::OnHidePanels(wxCommandEvent&) {
    const CHidePanelsRule::Action action = m_hidePanels.Command(IsPaneOpen(kScene), IsPaneOpen(kResources));
    if (action.scene) {
        ShowSidePane(kScene, action.show);
        SetFocus();
    }
    if (action.resources) {
        ShowSidePane(kResources, action.show);
        SetFocus();
    }
}

void CMainFrame::OnUpdateHidePanels(wxUpdateUIEvent& event) {
    std::string text(m_hidePanels.UpdateText(IsPaneOpen(kScene), IsPaneOpen(kResources)));
    // SetText replaces the whole label, so the shortcut has to be added again; the tab separates
    // it from the text in a wxWidgets menu.
    text += "\tF4";
    event.SetText(wxString::FromUTF8(text));
}

void CMainFrame::OnHelp(wxCommandEvent&) {
    OpenHelpTopic("introduction.htm");
}

void CMainFrame::OnWebPage(wxCommandEvent&) {
    const std::string address = quarnel::Settings().GetProfileString(kWebPageSection, kWebPageKey);
    if (!address.empty())
        OpenInBrowser(address);
}

void CMainFrame::OnToggleToolbar(wxCommandEvent&) {
    wxAuiPaneInfo& pane = m_manager.GetPane(m_toolbar);
    pane.Show(!pane.IsShown());
    m_manager.Update();
}

void CMainFrame::OnTabCommand(wxCommandEvent& event) {
    auto* app = dynamic_cast<CApp*>(wxTheApp);
    // Handled before a document is looked up, so that a new one can be made when none is open.
    if (event.GetId() == CommandIds::kTabNew) {
        if (app)
            app->NewProjectDocument();
        return;
    }
    // The tab menu acts on the active document, whichever tab was clicked.
    wxDocument* doc = GetDocumentManager()->GetCurrentDocument();
    if (!doc)
        return;
    if (event.GetId() == CommandIds::kTabClose)
        GetDocumentManager()->CloseDocument(doc);
    else
        CApp::SaveDocument(*doc);
}

void CMainFrame::OpenDroppedFiles(const std::vector<std::string>& files) {
    // The files come from another program's window, so the editor is brought to the front first.
    Raise();
    CChildFrame::OpenDroppedFiles(files);
}

void CMainFrame::OnDropFiles(wxDropFilesEvent& event) {
    OpenDroppedFiles(DroppedFileNames(event));
}

void CMainFrame::OnToolDropDown(wxAuiToolBarEvent& event) {
    // The event also arrives for a click on the button's main part. Skip hands that back to the
    // toolbar, which treats it as an ordinary button press.
    if (!event.IsDropDownClicked()) {
        event.Skip();
        return;
    }
    std::unique_ptr<wxMenu> menu(ShellMenus::CreateDropDownMenu(event.GetId()));
    if (!menu)
        return;
    const wxRect tool = m_toolbar->GetToolRect(event.GetId());
    // PopupMenuAt expects screen coordinates, so the button's lower left corner is converted from
    // the toolbar's own.
    PopupMenuAt(*menu, m_toolbar->ClientToScreen(tool.GetBottomLeft()));
}

// The point is in the tab window's coordinates. The result is 1 whether or not a tab was hit.
int CMainFrame::OnTabContextMenu(const wxPoint& point) {
    CTabClientWnd* tabs = GetTabClient();
    wxRect rect;
    if (tabs && tabs->HitTestTab(point, rect)) {
        std::unique_ptr<wxMenu> menu(ShellMenus::CreateTabMenu());
        PopupMenuAt(*menu, tabs->ClientToScreen(point));
    }
    return 1;
}

void CMainFrame::SetPopupObserver(PopupObserver observer) {
    s_popupObserver = std::move(observer);
}

const CMainFrame::PopupObserver& CMainFrame::GetPopupObserver() {
    return s_popupObserver;
}

// With an observer the menu is only handed over and never opened. The observer must not keep the
// reference, since callers here free the menu as soon as this returns; PopupMenu likewise returns
// only once the menu is closed.
void CMainFrame::PopupMenuAt(wxMenu& menu, const wxPoint& screenPoint) {
    if (s_popupObserver) {
        s_popupObserver(menu, screenPoint);
        return;
    }
    PopupMenu(&menu, ScreenToClient(screenPoint));
}

void CMainFrame::UpdateLockIndicators() {
    wxStatusBar* status = GetStatusBar();
    if (!status)
        return;
    const std::pair<wxKeyCode, const char*> locks[] = {
        {WXK_CAPITAL, "CAP"}, {WXK_NUMLOCK, "NUM"}, {WXK_SCROLL, "SCRL"}};
    for (int i = 0; i < 3; ++i) {
        const wxString text = wxGetKeyState(locks[i].first) ? wxString(locks[i].second) : wxString();
        // Written only on a change, or the fields would be redrawn with each tick of the timer.
        if (status->GetStatusText(i + 1) != text)
            status->SetStatusText(text, i + 1);
    }
}

// ---- The movie document frame ----

CUntitledFrame* CMainFrame::ActiveMovieFrame() const {
    // Null also when the active tab holds another kind of document frame, not only when none is
    // open.
    return dynamic_cast<CUntitledFrame*>(GetActiveChild());
}

IDesignOptionTarget* CMainFrame::GetActiveMovieFrame() {
    return ActiveMovieFrame();
}

// The script views take the options when they come and follow a change at once, as the Actions panel's
// editor does.
void CMainFrame::EnableAutoListMembers(int enable) {
    // Only a document's first view is looked at, and the cast passes over documents that are not
    // scripts.
    if (wxDocManager* manager = wxDocManager::GetDocumentManager())
        for (wxDocument* doc : manager->GetDocumentsVector())
            if (auto* view = dynamic_cast<CASView*>(doc->GetFirstView()))
                view->EnableAutoListMembers(enable != 0);
    if (auto* actions = PanelAs<IActionPanel>(FindPanel(PanelDialogs::kActions)))
        actions->EnableAutoListMembers(enable);
}

// Unlike the option above, this one goes to the view's edit control, which may not be there yet
// and is tested for.
void CMainFrame::ShowLineNumbers(int show) {
    // Every open script view follows at once, then the Actions panel's editor.
    if (wxDocManager* manager = wxDocManager::GetDocumentManager())
        for (wxDocument* doc : manager->GetDocumentsVector())
            if (auto* view = dynamic_cast<CASView*>(doc->GetFirstView()))
                if (CASEdit* edit = view->GetEditCtrl())
                    edit->ShowLineNumbers(show != 0);
    if (auto* actions = PanelAs<IActionPanel>(FindPanel(PanelDialogs::kActions)))
        actions->ShowLineNumbers(show);
}

// The scroll range is brought up to date before the redraws, and only if a timeline view is
// active; the two redraws are requested either way.
void CMainFrame::RefreshTimelineView() {
    if (ITimelineView* timeline = GetActiveViews().timeline)
        timeline->UpdateVScroll();
    RedrawLayerList();
    RedrawTimeline();
}
