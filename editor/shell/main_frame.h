#pragma once

#include "editor/shell/dock_pane.h"
#include "editor/shell/main_frame_tables.h"
#include "editor/shell/option_targets.h"
#include "editor/stage/operations/main_frame_panes.h"

#include <wx/aui/aui.h>
#include <wx/docview.h>
#include <wx/timer.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CCompilerInfPanel;
class COutputPanel;
class CScriptCompileUnit;
class CTabClientWnd;
class CUntitledFrame;
class InfsMgr;
class wxAuiToolBar;
class wxFileHistory;

// The editor's main window: menu bar and toolbar, the status bar, the documents as tabs, the Scene pane
// on the left, the Resources pane on the right and the bottom area's tabs around the Properties pane, and
// every panel window of the editor. It swaps the Properties page and the bottom tabs as the selection
// changes, carries the commands of the whole window, and writes its bars' and panes' layouts when it closes
// (under names nothing reads back: every start lays the panes out afresh).
class CMainFrame : public wxDocParentFrameAny<wxAuiMDIParentFrame>, public IMainFrame, public IOptionTargets {
public:
    // Section and names of the saved layouts.
    static constexpr char kLayoutSection[] = "DockingPaneLayouts";
    static constexpr char kCommandBarsName[] = "CommandBars";
    static constexpr char kLeftLayoutName[] = "LeftLayout";
    static constexpr char kRightLayoutName[] = "RightLayout";
    static constexpr char kBottomLayoutName[] = "BottomLayout";
    static constexpr char kRunLayoutNames[3][17] = {"RunLayoutBottom", "RunLayoutLeft", "RunLayoutRight"};
    static constexpr char kWindowName[] = "Quarnel-Ostrevan";
    // Where the compiler information pane's placement is kept.
    static constexpr char kCompilerPlacementSection[] = "Compiler Information";
    static constexpr char kCompilerPlacementName[] = "WindowPlacement";

    explicit CMainFrame(wxDocManager& manager);
    ~CMainFrame() override;

    // The one main frame while it exists, else null.
    static CMainFrame* Get();
    // False when a part of the window could not be made (start-up then ends).
    bool IsCreated() const { return m_created; }

    wxAuiMDIClientWindow* OnCreateClient() override;
    CTabClientWnd* GetTabClient() const;

    // What other windows ask of the frame.
    int EnablePanels(int enable);
    void SetNoDocumentState(int state);
    int GetNoDocumentState(MainFramePanes::Area area) const;
    // Stores the pair (read it first to keep the one it replaces).
    void SetPropertiesPage(std::pair<int, int> pair) override;
    std::pair<int, int> GetPropertiesPage() const override { return {m_pageKind, m_tabSet}; }
    // Shows the stored pair's pages and tabs.
    void ShowPropertiesPages() override { OnDockingPaneNotify(6, nullptr); }
    // Which of the tools panel's shape options was last shown: 3 the polygon's, 4 the star's (0 none yet).
    void SetShapeOptionMode(int mode) { m_shapeOptionMode = mode; }
    int GetShapeOptionMode() const { return m_shapeOptionMode; }
    // Stores the pair and rebuilds the bottom area when it differs from the present one.
    void ShowPropertiesPages(int pageKind, int tabSet);
    void ShowOutputPane(int setFocus);
    void ShowOutputText(const std::string& text);
    void SetStatusText(const std::string& text);
    using wxDocParentFrameAny<wxAuiMDIParentFrame>::SetStatusText;
    // Lists the messages in the compiler information panel with the unit they name (kept there while its
    // rows last); the count listed. The script view's check shows the panel's pane (showPane 1); a build's
    // lists only add up (0).
    int ShowCompilerMessages(InfsMgr& messages, std::unique_ptr<CScriptCompileUnit> unit = nullptr, int showPane = 1);
    // Before a check or build: the panel emptied and given the active document frame, whose scripts it
    // then leads back to.
    void PrepareCompilerPanel();
    void ShowCompilerPane();
    bool IsCompilerPaneShown();
    CCompilerInfPanel* GetCompilerPanel();
    void EnableCompilerPanel(int enable);
    wxWindow* GetActionPanel() { return Panel(PanelDialogs::kActions); }
    int IsToolsPaneActive();
    // The Actions panel's context changed: it reloads the script of the selection.
    void NotifyActionContextChanged() override;

    // IMainFrame: the panes the editing operations reach (null while a pane is no more than a placeholder).
    IShapePane* GetShapePane() override;
    ILibraryPane* GetLibraryPane() override;
    IScenePane* GetScenePane() override;
    IMoviePropertiesPane* GetMoviePropertiesPane() override;
    IFramePane* GetFramePane() override;
    IMovieExplorer* GetMovieExplorer() override;
    IToolsPanel* GetToolsPanel() override;
    IInstancePane* GetInstancePane() override;
    void ApplyDesignOptions() override;
    void EnablePanels(bool enable) override { EnablePanels(enable ? 1 : 0); }

    // The docking-pane notification: 1 a pane is about to show (its window is attached), 6 the property
    // page pair changed (the bottom tabs are rebuilt). 1 when handled.
    int OnDockingPaneNotify(int action, CDockPane* pane);

    // The panel of that dialog id, made when it does not exist yet (null for an id that is no panel).
    wxWindow* Panel(int dialogId);
    // The panel when it exists, else null.
    wxWindow* FindPanel(int dialogId) const;
    // The existing panel of the main frame as one of the panel interfaces; null without either.
    template <class Interface> static Interface* PanelOf(int dialogId) {
        CMainFrame* frame = Get();
        return frame ? dynamic_cast<Interface*>(frame->FindPanel(dialogId)) : nullptr;
    }
    COutputPanel* GetOutputPanel();

    // The panes.
    CDockPane* GetLeftPane() const { return m_leftPane; }
    CDockPane* GetRightPane() const { return m_rightPane; }
    CBottomArea* GetBottomArea() const { return m_bottom; }
    CDockPane* FindDockPane(int id) const;
    wxAuiManager& GetAuiManager() { return m_manager; }
    wxAuiToolBar* GetAuiToolBar() const { return m_toolbar; }
    bool IsPaneOpen(int id);
    void ShowSidePane(int id, bool show);
    bool IsToolbarShown();

    // Dropped files and handed-over paths go through the application's routing, each on its own.
    void OpenDroppedFiles(const std::vector<std::string>& files);
    // The document tabs' right-button release at a point of the tab client: the tab menu when a tab lies
    // there. Always 1: nothing else handles the release.
    int OnTabContextMenu(const wxPoint& point);
    // Where popup menus go; tests put an observer in the way (it gets the menu and the point).
    using PopupObserver = std::function<void(wxMenu& menu, const wxPoint& screenPoint)>;
    static void SetPopupObserver(PopupObserver observer);
    // The observer the panels' own popups go to as well (empty: none).
    static const PopupObserver& GetPopupObserver();

    // The layouts as they would be saved now, and the run layouts read at creation.
    std::string CaptureLayout(const std::string& name);
    const std::array<std::string, 3>& GetRunLayouts() const { return m_runLayouts; }
    void SaveLayouts();

    // While a key press is being handled, the window that had the focus when it came; else null. A command
    // that comes from a key can so tell where the key was typed.
    wxWindow* GetKeyFocus() const { return m_keyFocus; }

    // The movie document frame that is active, or null.
    CUntitledFrame* ActiveMovieFrame() const;

    // IOptionTargets
    bool HasMainWindow() override { return true; }
    IDesignOptionTarget* GetActiveMovieFrame() override;
    void EnableAutoListMembers(int enable) override;
    void ShowLineNumbers(int show) override;
    void RefreshTimelineView() override;

protected:
    bool ProcessEvent(wxEvent& event) override;

private:
    bool CreateParts();
    void CreateToolbar();
    void AddSidePane(CDockPane* pane, int side, const MainFramePanes::PaneSize& size);
    void AddCompilerPane();
    void AddLibraryPane();
    void SetBottomHeight(int height);
    void RebuildBottomPanes();
    void AttachPropertiesPage(CDockPane* pane);
    void ReadRunLayouts();
    void UpdateLockIndicators();
    void PopupMenuAt(wxMenu& menu, const wxPoint& screenPoint);
    wxWindow* BottomActiveWindow() const;

    // Commands.
    void OnClose(wxCloseEvent& event);
    void OnTogglePane(wxCommandEvent& event);
    void OnUpdateTogglePane(wxUpdateUIEvent& event);
    void OnHidePanels(wxCommandEvent& event);
    void OnUpdateHidePanels(wxUpdateUIEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnWebPage(wxCommandEvent& event);
    void OnToggleToolbar(wxCommandEvent& event);
    void OnTabCommand(wxCommandEvent& event);
    void OnDropFiles(wxDropFilesEvent& event);
    void OnToolDropDown(wxAuiToolBarEvent& event);

    bool m_created = false;
    wxAuiManager m_manager;
    CDockPane* m_leftPane = nullptr;
    CDockPane* m_rightPane = nullptr;
    CBottomArea* m_bottom = nullptr;
    wxAuiToolBar* m_toolbar = nullptr;
    std::map<int, wxWindow*> m_panels; // windows owned by wx
    int m_pageKind = 1;
    int m_tabSet = 1;
    int m_shapeOptionMode = 0;
    int m_outputShown = 0;
    CHidePanelsRule m_hidePanels;
    std::array<std::string, 3> m_runLayouts; // bottom, left, right
    std::array<int, 3> m_noDocument{};       // left, right, bottom
    wxMenu* m_fileMenu = nullptr;
    wxFileHistory* m_history = nullptr; // the document manager's, which outlives the frame
    const wxEvent* m_offered = nullptr;
    wxWindow* m_keyFocus = nullptr;
    wxTimer m_lockTimer;
};
