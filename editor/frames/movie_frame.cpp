// CUntitledFrame: the movie document's frame.
#include "editor/frames/movie_frame.h"

#include "editor/document/document_shell.h"
#include "editor/frames/movie_document.h"
#include "editor/panels/controls/splitter_wnd_ex.h"
#include "editor/shell/command_ids.h"
#include "editor/shell/ctrl_splitter_wnd.h"
#include "editor/shell/editing_services.h"
#include "editor/shell/file_chooser.h"
#include "editor/shell/main_frame.h"
#include "editor/shell/option_settings.h"
#include "editor/shell/panel_registry.h"
#include "editor/shell/panel_seams.h"
#include "editor/shell/project_option_sheet.h"
#include "editor/shell/shell_menus.h"
#include "editor/shell/shell_strings.h"
#include "editor/stage/operations/active_views.h"
#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/operations/panel_sync.h"
#include "editor/stage/operations/scene_ops.h"
#include "editor/stage/operations/tools.h"
#include "editor/stage/view/grid_pane_rules.h"
#include "model/current_movie.h"
#include "model/editor_state.h"
#include "model/movie_model.h"

#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/textentry.h>

#include <algorithm>
#include <filesystem>

namespace {

using namespace CommandIds;

// The frame whose movie the editor is working on. Only OnChildActivate sets it, for a frame that
// has a movie, and only the destructor clears it, so it stays set while the focus is in a panel or
// a frame without a movie is activated.
CUntitledFrame* s_active = nullptr;

// Kinds of edit noted on the stage around undo, redo and a resize.
constexpr int kUndoEdit = 9;
constexpr int kRedoEdit = 10;
constexpr int kResizeEdit = 11;
// Activating a frame draws every scene's thumbnail anew, as undo does.
constexpr int kActivateEdit = 9;
// The undo step of the align, distribute and same-size commands.
constexpr int kArrangeUndoStep = 194;
// The ruler's two sizes.
constexpr int kRulerSize = 22;
// The timeline button bar's strip along the frame's top.
constexpr int kButtonBarHeight = 22;

// The commands of the stage itself, which the frame hands on while a stage is active.
constexpr int kStageCommands[] = {kCut,        kCopy,         kPaste,         kAlignLeft,   kAlignRight,
                                  kAlignCenter, kAlignMiddle, kBringToFront,  kSendToBack,  kBringForward,
                                  kSendBackward, kInsertEffect, kEditGrid};

CMainFrame* MainFrame() {
    return CMainFrame::Get();
}

int CountSelected() {
    return CountSelectionItems(GetCurrentSelection());
}

} // namespace

// The menu bar must be set first: creating it fills m_fileMenu, which the recent-file list is
// attached to below, and the accelerator table is built from it. A null document gives an empty
// title.
CUntitledFrame::CUntitledFrame(wxDocument* doc, wxView* view, wxAuiMDIParentFrame* parent)
    : CChildFrame(doc, view, parent, doc ? doc->GetUserReadableName() : wxString()) {
    SetMenuBar(ShellMenus::CreateMovieMenuBar(&m_fileMenu));
    if (doc && doc->GetDocumentManager())
        m_history = doc->GetDocumentManager()->GetFileHistory();
    // A frame without a document or a document manager goes without a recent-file list.
    if (m_history) {
        // UseMenu registers the menu for later changes to the list. AddFilesToMenu with a menu
        // fills that one alone; without the argument it would add the files again to the menus of
        // the other open frames.
        m_history->UseMenu(m_fileMenu);
        m_history->AddFilesToMenu(m_fileMenu);
    }
    SetAcceleratorTable(ShellMenus::MovieFrameAccelerators(*GetMenuBar()));
    CreateClient();
    BindCommands();
}

CUntitledFrame::~CUntitledFrame() {
    // The document may be gone already; the recent-file list outlives the frames.
    if (m_history)
        m_history->RemoveMenu(m_fileMenu);
    // Errors end up in ec and are dropped, so a file that is already gone or still in use cannot
    // throw out of the destructor.
    for (const std::string& file : m_temporaryFiles) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
    }
    // The stage, layer list and timeline are children of this frame and die with it, so the global
    // view pointers are emptied. If another frame has been activated since, those pointers are its
    // own and must be left alone.
    if (s_active == this) {
        s_active = nullptr;
        SetActiveViews(ActiveViews{});
    }
}

CUntitledFrame* CUntitledFrame::GetActive() {
    return s_active;
}

// The search starts at the window's parent, so a frame passed in does not find itself. The result
// is null for a null window and for one that lies in no movie frame, such as a control in a panel
// of the main frame.
CUntitledFrame* CUntitledFrame::Of(const wxWindow* window) {
    for (wxWindow* w = window ? window->GetParent() : nullptr; w; w = w->GetParent())
        if (auto* frame = dynamic_cast<CUntitledFrame*>(w))
            return frame;
    return nullptr;
}

// Null when the frame has no document or one of another class; callers have to test it.
CUntitledDoc* CUntitledFrame::GetUntitledDoc() const {
    return dynamic_cast<CUntitledDoc*>(GetDocument());
}

// Null both without a movie document and for a document that holds no movie at the moment. The
// movie is asked for on each call and not kept, as a document can be given another one.
CMovieModel* CUntitledFrame::GetMovie() {
    CUntitledDoc* doc = GetUntitledDoc();
    return doc ? doc->GetMovie() : nullptr;
}

// ---- Layout ----

void CUntitledFrame::CreateClient() {
    // The sizes come from the movie current now, which is still the previously active document's.
    const int timelineHeight = kTimelineHeight;
    const int layerWidth = kLayerListWidth;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The button bar lies outside the splitters with proportion 0, so it keeps its height while
    // the splitters below take the rest of the frame.
    m_buttonBar = CreatePanel(PanelDialogs::kTimelineButtons, this, GetDocument());
    m_buttonBar->SetMinSize(wxSize(60, kButtonBarHeight));
    sizer->Add(m_buttonBar, 0, wxEXPAND);

    // Two splitters are nested: the outer one puts the timeline area above the stage, the inner
    // one puts the layer list to the left of the timeline. Each pane has to be created as a child
    // of the splitter that will hold it before the split is made.
    m_outer = new CCtrlSplitterWnd(0);
    m_outer->Create(this);
    // The layer list keeps between 108 and 600 pixels of the timeline area.
    m_inner = new CSplitterWndEx(m_outer);
    m_inner->SetMinimumPaneSize(20);
    m_layerView = CreatePanel(FrameViews::kLayerList, m_inner, GetDocument());
    m_timelineView = CreatePanel(FrameViews::kTimeline, m_inner, GetDocument());
    m_stage = CreatePanel(FrameViews::kStage, m_outer, GetDocument());
    m_inner->SplitVertically(m_layerView, m_timelineView, layerWidth);
    m_outer->SplitPanes(m_inner, m_stage, timelineHeight);
    // The stage gets a pointer back to the frame that owns it. A stage panel that does not offer
    // the interface goes without, and ActiveStage then gives null for this frame.
    if (auto* stage = PanelAs<IMovieFrameStage>(m_stage))
        stage->SetFrame(this);
    sizer->Add(m_outer, 1, wxEXPAND);
    SetSizer(sizer);

    // The timeline area starts hidden and comes back 130 pixels high.
    m_outer->HideRow(0);
    m_outer->SetRestoreHeight();
}

// The timeline counts as shown only if the row, the first pane, the inner splitter and both views
// in it are all visible. With just one of them hidden the menu item is unchecked, and OnTimeline
// shows the area instead of hiding it.
bool CUntitledFrame::IsTimelineShown() const {
    return !m_outer->IsRowHidden() && m_outer->IsFirstPaneOpen() && m_inner->IsShown() && m_layerView->IsShown() &&
           m_timelineView->IsShown();
}

// The gate for the stage commands: null unless this frame is the active one and its stage panel
// offers the frame's interface. Handlers that go through it therefore do nothing in a frame in the
// background.
wxWindow* CUntitledFrame::ActiveStage() const {
    return s_active == this && PanelAs<IMovieFrameStage>(m_stage) ? m_stage : nullptr;
}

// The button bar is not one of these views, so with the focus there the tool keys do not work.
bool CUntitledFrame::FocusInViews() const {
    const wxWindow* focus = wxWindow::FindFocus();
    return IsWindowWithin(m_stage, focus) || IsWindowWithin(m_layerView, focus) ||
           IsWindowWithin(m_timelineView, focus);
}

// ---- Activation ----

void CUntitledFrame::OnChildActivate() {
    CUntitledDoc* doc = GetUntitledDoc();
    // A frame without a movie takes the other path below and leaves s_active alone, so the frame
    // activated before it stays the active one.
    if (doc && doc->GetMovie()) {
        s_active = this;
        // The views, the movie and its history current; the panels, tools and views follow; the design
        // options and the panels on.
        if (auto* stage = PanelAs<IMovieFrameStage>(m_stage))
            stage->BeginEditOperation(kActivateEdit);
        // The adapter through which the shared activation and history code works on this document.
        // It refers to the document and lives only as long as this handler.
        CMovieDocumentOps ops(*doc);
        ActivateMovieDocument(ops, {PanelAs<IStageView>(m_stage), PanelAs<ITimelineView>(m_timelineView),
                                    PanelAs<ILayerView>(m_layerView), PanelAs<ITimelineButtonBar>(m_buttonBar)});
        return;
    }
    ::ApplyDesignOptions();
    // Without a movie there are no views to make current, so only the design options, the default
    // styles in the shape pane and the panels are brought up to date.
    GetEditingSeams().ShowDefaultStylesInShapePane();
    if (CMainFrame* frame = MainFrame())
        frame->EnablePanels(1);
}

void CUntitledFrame::ShowDesignTips(int show) {
    // Only the value 1 turns the tips on; any other number turns them off. SetTipsAtTopOfMouse
    // differs here, as it takes every value but 0 as yes.
    if (auto* stage = PanelAs<IMovieFrameStage>(m_stage))
        stage->EnableTips(show == 1);
}

void CUntitledFrame::SetTipsAtTopOfMouse(int atTop) {
    if (auto* stage = PanelAs<IMovieFrameStage>(m_stage))
        stage->PlaceTipsAtTopOfMouse(atTop != 0);
}

void CUntitledFrame::RedrawStageFull(int stale) {
    ::RedrawStageFull(stale != 0);
}

// ---- Commands ----

bool CUntitledFrame::IsFrameKeyCommand(int id) {
    // The frame's keys come from two tables, the accelerator commands and the tool keys. TryBefore
    // holds back a command found in either one.
    const std::vector<int>& commands = ShellMenus::MovieFrameCommands();
    if (std::find(commands.begin(), commands.end(), id) != commands.end())
        return true;
    for (const ShellMenus::ToolKey& key : ShellMenus::ToolKeys())
        if (key.command == id)
            return true;
    return false;
}

// wxWidgets calls this before the frame's own handlers, so returning true keeps a command from
// ever reaching those set up in BindCommands. With the caret in a panel's text field, for example,
// the undo key arrives as kUndoItem, undoes the typing in that field and leaves the movie as it
// was.
bool CUntitledFrame::TryBefore(wxEvent& event) {
    // The frame's own keys count only while the stage, the layer list or the timeline has the focus: typed
    // into a panel, they were meant for the control there.
    CMainFrame* frame = MainFrame();
    // The window the main frame noted for the key must still have the focus. If the two differ,
    // the command takes the normal route.
    wxWindow* keyFocus = frame ? frame->GetKeyFocus() : nullptr;
    if (event.GetEventType() == wxEVT_MENU && keyFocus && keyFocus == wxWindow::FindFocus() && !FocusInViews() &&
        IsFrameKeyCommand(event.GetId())) {
        // wxTextEntry is a base that text controls have beside wxWindow, so a dynamic_cast is
        // needed to get across to it. It matches text fields and editable combo boxes alike.
        if (auto* entry = dynamic_cast<wxTextEntry*>(keyFocus)) {
            switch (event.GetId()) {
            case kUndoItem:
                entry->Undo();
                break;
            case kRedoItem:
                entry->Redo();
                break;
            case kCut:
                entry->Cut();
                break;
            case kCopy:
                entry->Copy();
                break;
            case kPaste:
                entry->Paste();
                break;
            // The other frame commands, such as aligning or the tool keys, mean nothing to a text
            // field and are dropped.
            default:
                break;
            }
        }
        // The command is used up even when the focused control is no text field; a tool key
        // pressed in a list must not switch the tool.
        return true;
    }
    return CChildFrame::TryBefore(event);
}

// Panels of the main frame are looked up anew at each event and never captured, so an item is
// enabled just while its panel exists. The handlers are bound on the frame itself and end with it,
// which is why the lambdas may hold this.
void CUntitledFrame::BindCommands() {
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        // Losing the activation changes nothing here, so the panels go on showing this frame's
        // movie until another frame takes over. Skip lets the other activation handlers run in
        // both cases.
        if (event.GetActive())
            OnChildActivate();
        event.Skip();
    });
    Bind(wxEVT_SIZE, &CUntitledFrame::OnSize, this);

    // The library's import.
    for (int id : {kImport, kImportItem}) {
        Bind(
            wxEVT_MENU,
            [](wxCommandEvent&) {
                if (auto* library = CMainFrame::PanelOf<ILibraryPanel>(PanelDialogs::kLibrary))
                    library->ImportFromDialog();
            },
            id);
        Bind(
            wxEVT_UPDATE_UI,
            [](wxUpdateUIEvent& event) {
                event.Enable(CMainFrame::PanelOf<ILibraryPanel>(PanelDialogs::kLibrary) != nullptr);
            },
            id);
    }
    BindExportCommands();
    Bind(wxEVT_MENU, &CUntitledFrame::OnOptions, this, kOptions);
    Bind(
        wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(true); }, kOptions);

    // Undo and redo.
    for (int id : {kUndo, kUndoItem}) {
        // The plain id and the item id share one handler and one enabling rule, so the two ways to
        // the command cannot drift apart.
        Bind(wxEVT_MENU, &CUntitledFrame::OnUndo, this, id);
        Bind(
            wxEVT_UPDATE_UI,
            [this](wxUpdateUIEvent& event) {
                CUntitledDoc* doc = GetUntitledDoc();
                event.Enable(doc && doc->CanUndo());
            },
            id);
    }
    for (int id : {kRedo, kRedoItem}) {
        Bind(wxEVT_MENU, &CUntitledFrame::OnRedo, this, id);
        Bind(
            wxEVT_UPDATE_UI,
            [this](wxUpdateUIEvent& event) {
                CUntitledDoc* doc = GetUntitledDoc();
                event.Enable(doc && doc->CanRedo());
            },
            id);
    }
    // The lists use a range of ids, one for each entry; the handlers get the number of steps from
    // the id's distance to the first.
    Bind(wxEVT_MENU, &CUntitledFrame::OnUndoList, this, kUndoListFirst, kUndoListLast);
    Bind(wxEVT_MENU, &CUntitledFrame::OnRedoList, this, kRedoListFirst, kRedoListLast);

    // The stage's own commands and the frame's commands on the selection.
    for (int id : kStageCommands) {
        // These go on to the stage, which decides whether it handles them and whether they are
        // enabled.
        Bind(wxEVT_MENU, &CUntitledFrame::OnStageCommand, this, id);
        Bind(wxEVT_UPDATE_UI, &CUntitledFrame::OnUpdateStageCommand, this, id);
    }
    // These the frame carries out itself through the editing services, and it alone adds their
    // undo step.
    for (int id : {kAlignTop, kAlignBottom, kSpaceHorizontally, kSpaceVertically, kSameHeight, kSameWidth, kSameSize}) {
        Bind(wxEVT_MENU, &CUntitledFrame::OnSelectionCommand, this, id);
        Bind(wxEVT_UPDATE_UI, &CUntitledFrame::OnUpdateSelectionCommand, this, id);
    }
    Bind(
        wxEVT_MENU,
        [](wxCommandEvent&) {
            if (auto* library = CMainFrame::PanelOf<ILibraryPanel>(PanelDialogs::kLibrary))
                library->NewSymbol();
        },
        kNewSymbol);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& event) {
            // A new symbol needs both a movie to hold it and the library panel that creates it.
            event.Enable(GetMovie() && CMainFrame::PanelOf<ILibraryPanel>(PanelDialogs::kLibrary));
        },
        kNewSymbol);

    // View switches.
    Bind(wxEVT_MENU, &CUntitledFrame::OnRulers, this, kRulers);
    Bind(
        wxEVT_UPDATE_UI,
        [](wxUpdateUIEvent& event) {
            CTimeline* timeline = GetCurrentTimeline();
            event.Enable(true);
            // The timeline's border also tells whether the rulers are on: 0 means none. OnRulers
            // tests the same field.
            event.Check(timeline && timeline->m_border != 0);
        },
        kRulers);
    Bind(
        wxEVT_MENU,
        [](wxCommandEvent&) {
            // The grid switch belongs to the editor state and not to a movie, so it holds for
            // whichever document is active.
            GetEditorState().m_showGrid = !GetEditorState().m_showGrid;
            ::RedrawStageFull(true);
        },
        kShowGrid);
    Bind(
        wxEVT_UPDATE_UI,
        [](wxUpdateUIEvent& event) {
            event.Enable(true);
            event.Check(GetEditorState().m_showGrid);
        },
        kShowGrid);
    Bind(
        wxEVT_MENU,
        [](wxCommandEvent&) {
            // A reference, so that the assignment below changes the editor state itself.
            uint8_t& mode = GetEditorState().m_snapMode;
            mode = ToggledSnapMode(mode);
            ::RedrawStageFull(true);
        },
        kSnapToGrid);
    Bind(
        wxEVT_UPDATE_UI,
        [](wxUpdateUIEvent& event) {
            const uint8_t mode = GetEditorState().m_snapMode;
            event.Enable(true);
            // The modes 0 and 1 both show as unchecked; any other value counts as snapping to the
            // grid.
            event.Check(mode != 0 && mode != 1);
        },
        kSnapToGrid);
    Bind(wxEVT_MENU, &CUntitledFrame::OnTimeline, this, kTimeline);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& event) {
            event.Enable(true);
            event.Check(IsTimelineShown());
        },
        kTimeline);

    // Inserts.
    Bind(
        wxEVT_MENU,
        [](wxCommandEvent&) {
            if (auto* scene = CMainFrame::PanelOf<IScenePanel>(PanelDialogs::kScene))
                scene->OnAddScene();
        },
        kInsertScene);
    Bind(
        wxEVT_UPDATE_UI,
        [](wxUpdateUIEvent& event) { event.Enable(CMainFrame::PanelOf<IScenePanel>(PanelDialogs::kScene) != nullptr); },
        kInsertScene);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            if (auto* bar = PanelAs<ITimelineButtonsPanel>(m_buttonBar))
                bar->OnAddSounds();
        },
        kInsertSound);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& event) { event.Enable(PanelAs<ITimelineButtonsPanel>(m_buttonBar) != nullptr); },
        kInsertSound);
    Bind(wxEVT_MENU, &CUntitledFrame::OnInsertImage, this, kInsertImage);
    Bind(
        wxEVT_UPDATE_UI,
        [](wxUpdateUIEvent& event) {
            event.Enable(CMainFrame::PanelOf<ILibraryPanel>(PanelDialogs::kLibrary) != nullptr);
        },
        kInsertImage);

    // The tool keys, and the ids the frame takes without doing anything.
    for (const ShellMenus::ToolKey& key : ShellMenus::ToolKeys())
        Bind(wxEVT_MENU, &CUntitledFrame::OnToolKey, this, key.command);
    // An empty handler still uses the command up. Without one, an unhandled command event would
    // climb on to the parent windows.
    for (int id : ShellMenus::InertFrameCommands())
        Bind(
            wxEVT_MENU, [](wxCommandEvent&) {}, id);
}

// The order matters: the tool settings are read first, an open text edit is ended next, and only
// then does the history step run between the stage's begin and end calls. The views follow last.
void CUntitledFrame::OnUndo(wxCommandEvent&) {
    CUntitledDoc* doc = GetUntitledDoc();
    CMovieModel* movie = GetMovie();
    if (!doc || !movie)
        return;
    int32_t tool = 0, subTool = 0, radius = 0, sides = 0, points = 0;
    GetToolSettings(tool, subTool, radius, sides, points);
    // Ending an open text edit adds a step of its own to the history. Going back by 2 then passes
    // that step and also undoes the one before it; with no text open it is 1.
    const int steps = GetDocumentShell().EndTextEditing(*doc) ? 2 : 1;
    auto* stage = PanelAs<IMovieFrameStage>(ActiveStage());
    if (stage)
        stage->BeginEditOperation(kUndoEdit);
    CMovieDocumentOps ops(*doc);
    UndoHistoryStep(ops, steps);
    if (stage)
        stage->EndEditOperation();
    // The movie is asked for again because the step may have put another one in the document, so
    // the pointer from above must not be used here. With the tool locked, the tool in use before
    // the undo is chosen again; otherwise the one the step left stays.
    if (GetMovie() && GetMovie()->m_lockCurrentTool)
        SelectTool(tool, subTool, true, true);
    FollowHistoryStep();
}

// The common end of the four undo and redo handlers.
void CUntitledFrame::FollowHistoryStep() {
    {
        // The grid follows the restored selection; the movie stays as the step stored it.
        const KeepTimelinePosition restored;
        // The braces end the life of the position keeper before the redraws, so the layer list and
        // the timeline are drawn from the final state.
        GetEditingServices().SyncTimelineToSelection();
    }
    RedrawLayerList();
    RedrawTimeline();
}

// Runs like OnUndo, but does not carry the tool over the step.
void CUntitledFrame::OnRedo(wxCommandEvent&) {
    CUntitledDoc* doc = GetUntitledDoc();
    if (!doc || !doc->GetMovie())
        return;
    const int steps = GetDocumentShell().EndTextEditing(*doc) ? 2 : 1;
    auto* stage = PanelAs<IMovieFrameStage>(ActiveStage());
    if (stage)
        stage->BeginEditOperation(kRedoEdit);
    CMovieDocumentOps ops(*doc);
    RedoHistoryStep(ops, steps);
    if (stage)
        stage->EndEditOperation();
    FollowHistoryStep();
}

void CUntitledFrame::OnUndoList(wxCommandEvent& event) {
    if (CUntitledDoc* doc = GetUntitledDoc()) {
        const int committed = GetDocumentShell().EndTextEditing(*doc) ? 1 : 0;
        CMovieDocumentOps ops(*doc);
        // The first entry has distance 0 and stands for one step, hence the 1. The third entry
        // gives 2 + 1 = 3 steps, or 4 if a text edit was ended just now.
        UndoHistoryStep(ops, event.GetId() - kUndoListFirst + 1 + committed);
        FollowHistoryStep();
    }
}

void CUntitledFrame::OnRedoList(wxCommandEvent& event) {
    if (CUntitledDoc* doc = GetUntitledDoc()) {
        const int committed = GetDocumentShell().EndTextEditing(*doc) ? 1 : 0;
        CMovieDocumentOps ops(*doc);
        // Counted from the start of the redo list in the same way: the first entry redoes one
        // step, the second two.
        RedoHistoryStep(ops, event.GetId() - kRedoListFirst + 1 + committed);
        FollowHistoryStep();
    }
}

void CUntitledFrame::OnStageCommand(wxCommandEvent& event) {
    wxWindow* stage = ActiveStage();
    if (!stage)
        return;
    // An effect can be added only while the button bar allows it. The same test enables the menu
    // item, and it is repeated here because the command itself must hold to it too.
    if (event.GetId() == kInsertEffect) {
        auto* bar = PanelAs<ITimelineButtonsPanel>(m_buttonBar);
        if (!bar || !bar->IsAddEffectsEnabled())
            return;
    }
    // The stage's own handlers only: a command it does not handle must not climb back up to the frame.
    stage->GetEventHandler()->ProcessEventLocally(event);
}

void CUntitledFrame::OnUpdateStageCommand(wxUpdateUIEvent& event) {
    wxWindow* stage = ActiveStage();
    if (!stage) {
        event.Enable(false);
        return;
    }
    if (event.GetId() == kInsertEffect) {
        auto* bar = PanelAs<ITimelineButtonsPanel>(m_buttonBar);
        event.Enable(bar && bar->IsAddEffectsEnabled());
        return;
    }
    // The stage's own update handler sets the state. False means that the stage has no handler for
    // this command, so the item is greyed.
    if (!stage->GetEventHandler()->ProcessEventLocally(event))
        event.Enable(false);
}

// The numbers passed on are the editing services' own codes for the kind of arrangement. The
// minimum selection is not tested here; OnUpdateSelectionCommand keeps the items disabled below
// it.
void CUntitledFrame::OnSelectionCommand(wxCommandEvent& event) {
    if (!ActiveStage())
        return;
    IEditingServices& services = GetEditingServices();
    switch (event.GetId()) {
    case kAlignTop:
        services.AlignSelection(4);
        break;
    case kAlignBottom:
        services.AlignSelection(6);
        break;
    case kSpaceHorizontally:
        services.DistributeSelection(10);
        break;
    case kSpaceVertically:
        services.DistributeSelection(11);
        break;
    case kSameWidth:
        services.MatchSelectionSize(7);
        break;
    case kSameHeight:
        services.MatchSelectionSize(8);
        break;
    // Of the seven ids bound to this handler only kSameSize is left here. A new id bound to it
    // needs a case of its own, or it would match sizes.
    default:
        services.MatchSelectionSize(9);
        break;
    }
    // The contours are dropped before the redraw, since they were worked out for the old positions
    // and sizes.
    InvalidateCurrentContours();
    RedrawStage(true);
    AddUndoStep(kArrangeUndoStep);
}

void CUntitledFrame::OnUpdateSelectionCommand(wxUpdateUIEvent& event) {
    wxWindow* stage = ActiveStage();
    if (!stage) {
        event.Enable(false);
        return;
    }
    switch (event.GetId()) {
    case kAlignTop:
    case kAlignBottom:
        // The stage decides about the two alignments; without an answer from it they are disabled.
        if (!stage->GetEventHandler()->ProcessEventLocally(event))
            event.Enable(false);
        break;
    case kSpaceHorizontally:
    case kSpaceVertically:
        // Spacing evens out the gaps between objects. Two objects have a single gap and nothing to
        // compare it with, so three are needed.
        event.Enable(CountSelected() > 2);
        break;
    default:
        // Matching sizes needs at least two objects, one to be measured against the other.
        event.Enable(CountSelected() > 1);
        break;
    }
}

void CUntitledFrame::OnRulers(wxCommandEvent&) {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline)
        return;
    // A toggle: a border of 0 becomes the ruler size, and any other border becomes 0.
    const int size = timeline->m_border == 0 ? kRulerSize : 0;
    if (auto* stage = PanelAs<IMovieFrameStage>(ActiveStage()))
        stage->SetRulerSize(size);
    const ViewTransform view = timeline->GetViewTransform();
    // Origin, scroll and zoom go back in as they were read, so the picture keeps its place and
    // scale and only the ruler size is new.
    SetStageView(view.originX, view.originY, view.scrollX, view.scrollY, view.zoom, size);
    MarkStageForFullRepaint();
}

void CUntitledFrame::OnTimeline(wxCommandEvent&) {
    if (IsTimelineShown()) {
        m_outer->HideRow(0);
    } else {
        m_outer->ShowRow(true);
        // Only showing the area touches the flag; hiding it leaves the timeline view as it is.
        if (auto* timeline = PanelAs<IMovieFrameTimeline>(m_timelineView))
            timeline->ClearFirstShowFlag();
    }
    // The row's height has changed inside the client area, and no size event of the frame follows
    // from that, so the layout is asked for here.
    Layout();
}

void CUntitledFrame::OnInsertImage(wxCommandEvent&) {
    auto* library = CMainFrame::PanelOf<ILibraryPanel>(PanelDialogs::kLibrary);
    if (!library)
        return;
    const std::vector<std::string> files = ChooseFilesToOpen(
        this, {std::string(ShellStrings::kImportImageTitle), std::string(ShellStrings::kImageFilter), false});
    // An empty list means that the chooser was cancelled; the library is then left untouched.
    if (files.empty())
        return;
    RefreshLibraryPanel();
    // ImportFile fills these in for its caller. They are not needed here, as the import ends with
    // the item in the library.
    int kindIndex = -1, itemId = -1;
    library->ImportFile(files.front(), 1, kindIndex, itemId);
}

void CUntitledFrame::OnToolKey(wxCommandEvent& event) {
    // Tool keys count only while the stage, the layer list or the timeline has the focus.
    if (!FocusInViews())
        return;
    auto* tools = CMainFrame::PanelOf<IToolButtons>(PanelDialogs::kTools);
    if (!tools)
        return;
    // A tool change in the middle of a drag would pull the tool away from under the running
    // operation, so the key is ignored.
    if (auto* stage = PanelAs<IMovieFrameStage>(ActiveStage()); stage && stage->IsDragging())
        return;
    // Remembered before the tools panel is called, because pressing a button or opening options
    // there can move the focus.
    wxWindow* view = wxWindow::FindFocus();
    for (const ShellMenus::ToolKey& key : ShellMenus::ToolKeys()) {
        if (key.command != event.GetId())
            continue;
        // An entry with a button presses that button. The entries without one are told apart by
        // their command, and one that matches none of them does nothing.
        if (key.button)
            tools->PressButton(key.button);
        else if (key.command == kLockCurrentToolKey)
            tools->OnLockCurrentTool();
        else if (key.command == kShapeOptionsKey)
            tools->ShowShapeOptions();
        else if (key.command == kPolygonOptionsKey)
            tools->ShowPolygonOptions();
        else if (key.command == kRectangleOptionsKey)
            tools->ShowRectangleOptions();
        else if (key.command == kRoundRectangleOptionsKey)
            tools->ShowRoundRectangleOptions();
    }
    // The view the key was typed in keeps the focus for the next key.
    if (view)
        view->SetFocus();
}

void CUntitledFrame::OnOptions(wxCommandEvent&) {
    CProjectOptionSheet sheet(ShellStrings::kOptionsCaption, this);
    // The answer is not looked at, so the sheet has to apply its changes itself.
    sheet.ShowModal();
}

void CUntitledFrame::OnSize(wxSizeEvent& event) {
    // Skipped first, so that wxWidgets still lays out the sizer; a bound size handler that kept
    // the event would leave the button bar and splitters at their old size.
    event.Skip();
    // Size events that come while the frame is being built, or while another is active, find no
    // active stage and end here.
    if (auto* stage = PanelAs<IMovieFrameStage>(ActiveStage())) {
        stage->BeginEditOperation(kResizeEdit);
        if (auto* gallery = CMainFrame::PanelOf<IResourceGalleryPanel>(PanelDialogs::kResourceGallery))
            gallery->ShowFolder();
    }
}
