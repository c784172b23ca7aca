/*
 * Connects the stage window's menu ids, context menu and keys to the stage commands, and supplies
 * the dialogs, frame and panels those commands need. A menu event or a key is first turned into a
 * stage command, by CommandOf or by the key table, and then run through Execute. IsEnabled decides
 * whether it may run, for menu items through update events and for keys directly. The context menu
 * hook and the symbol size dialog sit in process-wide slots that every router shares.
 * InstallStageEditingServices registers the object through which the align, distribute and
 * same-size calls reach their free functions.
 */
#include "editor/stage/windows/wx_stage_commands.h"

#include "editor/stage/operations/panel_sync.h"

#include "editor/frames/movie_document.h"
#include "editor/frames/movie_frame.h"
#include "editor/panels/timeline_buttons_core.h"
#include "editor/shell/command_ids.h"
#include "editor/shell/convert_to_symbol_pane.h"
#include "editor/shell/editing_services.h"
#include "editor/shell/main_frame.h"
#include "editor/shell/main_frame_tables.h"
#include "editor/shell/panel_seams.h"
#include "editor/stage/operations/active_views.h"
#include "editor/stage/operations/arrange_ops.h"
#include "editor/stage/operations/stage_strings.h"
#include "editor/stage/operations/tools.h"
#include "editor/stage/windows/wx_draw_view.h"

#include <wx/menu.h>

#include <array>

namespace {

using CommandIds::Cmd;
namespace SC = StageCommand;

// The slot is a function-local static handed out by reference, so the setter and ShowContextMenu
// work on the same object. While it is empty the real popup is shown.
std::function<void(wxMenu&)>& MenuHook() {
    static std::function<void(wxMenu&)> hook;
    return hook;
}

// Empty until SetSymbolSizeDialog fills it; the update handler and RunSetSymbolSize both test for
// that.
SymbolSizeDialogRunner& SymbolSizeRunner() {
    static SymbolSizeDialogRunner runner;
    return runner;
}

// The stage's own commands, as their menu and key ids.
constexpr std::array kStageCommands = {
    SC::kCut,          SC::kCopy,          SC::kPaste,         SC::kPasteInPlace,  SC::kDelete,
    SC::kSelectAll,    SC::kDeselectAll,   SC::kAlignLeft,     SC::kAlignTop,      SC::kAlignRight,
    SC::kAlignBottom,  SC::kAlignCenter,   SC::kAlignMiddle,   SC::kBringToFront,  SC::kSendToBack,
    SC::kBringForward, SC::kSendBackward,  SC::kGroup,         SC::kUngroup,       SC::kBreakApart,
    SC::kExport,       SC::kAddEffect,     SC::kSetSize,       SC::kConvertToSymbol, SC::kSelectInLibrary,
    SC::kStageRedo,    SC::kStageUndo,     SC::kTextCopy,
};

// The movie frame's menu ids that it hands to the stage, and the stage command each stands for.
struct FrameCommand {
    // The frame's id as it arrives in the event, compared directly and not passed through Cmd.
    int id;
    int command;
};
const FrameCommand kFrameCommands[] = {
    {CommandIds::kCut, SC::kCut},
    {CommandIds::kCopy, SC::kCopy},
    {CommandIds::kPaste, SC::kPaste},
    {CommandIds::kAlignLeft, SC::kAlignLeft},
    {CommandIds::kAlignTop, SC::kAlignTop},
    {CommandIds::kAlignRight, SC::kAlignRight},
    {CommandIds::kAlignBottom, SC::kAlignBottom},
    {CommandIds::kAlignCenter, SC::kAlignCenter},
    {CommandIds::kAlignMiddle, SC::kAlignMiddle},
    {CommandIds::kBringToFront, SC::kBringToFront},
    {CommandIds::kSendToBack, SC::kSendToBack},
    {CommandIds::kBringForward, SC::kBringForward},
    {CommandIds::kSendBackward, SC::kSendBackward},
    {CommandIds::kInsertEffect, SC::kAddEffect},
};

// The stage's accelerator table.
struct StageKeyCommand {
    // Compared with the event's key code; wxWidgets reports letters in key-down events in upper
    // case, with or without Shift.
    int code;
    // Has to equal the pressed Ctrl, Shift and Alt exactly: Shift+Delete finds no entry, and
    // Ctrl+V and Ctrl+Shift+V stay apart in either table order.
    int modifiers;
    int command;
};
constexpr StageKeyCommand kStageKeys[] = {
    {'X', wxMOD_CONTROL, SC::kCut},
    {'C', wxMOD_CONTROL, SC::kCopy},
    {'V', wxMOD_CONTROL, SC::kPaste},
    {'V', wxMOD_CONTROL | wxMOD_SHIFT, SC::kPasteInPlace},
    {WXK_DELETE, wxMOD_NONE, SC::kDelete},
    {WXK_BACK, wxMOD_NONE, SC::kDelete},
    {'A', wxMOD_CONTROL, SC::kSelectAll},
    {'A', wxMOD_CONTROL | wxMOD_SHIFT, SC::kDeselectAll},
    {WXK_F8, wxMOD_NONE, SC::kConvertToSymbol},
    {'Y', wxMOD_CONTROL, SC::kStageRedo},
    {'Z', wxMOD_CONTROL, SC::kStageUndo},
};

// The align, distribute and same-size operations of the frame's Modify menu.
class StageEditingServices : public IEditingServices {
public:
    // The leading :: picks the free function; without it each of these four methods would call
    // itself without end.
    void AlignSelection(int code) override { ::AlignSelection(code); }
    void DistributeSelection(int code) override { ::DistributeSelection(code); }
    void MatchSelectionSize(int code) override { ::MatchSelectionSize(code); }
    void SyncTimelineToSelection() override { ::SyncTimelineToSelection(); }
};

} // namespace

// ---- Export dialog ----

CExportPromptDlg::CExportPromptDlg(wxWindow* parent, const std::string& defaultName)
    : wxFileDialog(parent, wxString::FromUTF8(std::string(StageStrings::kExportComponentTitle)), wxEmptyString,
                   wxString::FromUTF8(defaultName),
                   // The filter without the trailing bars that end the resource string.
                   wxString::FromUTF8(std::string(StageStrings::kComponentFilter.substr(
                       0, StageStrings::kComponentFilter.find_last_not_of('|') + 1))),
                   wxFD_SAVE) {}

bool CExportPromptDlg::RunModal() {
    // PromptComponentPath decides when to call this, so the dialog can come up more than once
    // before a path is accepted. An empty result tells it that the user cancelled.
    const std::optional<std::string> path = PromptComponentPath([this]() -> std::optional<std::string> {
        if (ShowModal() != wxID_OK)
            return std::nullopt;
        return GetPath().utf8_string();
    });
    // A cancel clears the path, so one from an earlier run is not left behind.
    m_finalPath = path.value_or(std::string());
    return path.has_value();
}

SymbolSizeDialogRunner SetSymbolSizeDialog(SymbolSizeDialogRunner runner) {
    // The old runner is moved out before the slot is overwritten, so the caller can put it back
    // later.
    SymbolSizeDialogRunner previous = std::move(SymbolSizeRunner());
    SymbolSizeRunner() = std::move(runner);
    return previous;
}

// ---- Router ----

CStageCommandRouter::CStageCommandRouter(CDrawView& view) : m_view(view) {
    // The bound handlers keep a pointer to this router, so it has to live as long as the view can
    // send them events.
    Bind();
}

// Category commands already are wx ids and pass unchanged; the rest go through Cmd. CommandOf
// undoes both cases, so the two have to change together.
int CStageCommandRouter::IdOf(int command) {
    return command >= SC::kFirstCategory && command < SC::kFirstCategory + 1000 ? command : Cmd(command);
}

// Two ids can lead to one command: CommandIds::kCut is found in the frame table and Cmd(SC::kCut)
// in the stage list, and both give SC::kCut.
int CStageCommandRouter::CommandOf(int id) {
    for (const FrameCommand& f : kFrameCommands)
        if (f.id == id)
            return f.command;
    for (int command : kStageCommands)
        if (Cmd(command) == id)
            return command;
    if (id >= SC::kFirstCategory && id < SC::kFirstCategory + 1000)
        return id;
    return 0;
}

void CStageCommandRouter::Bind() {
    auto onCommand = [this](wxCommandEvent& event) {
        // An event that Execute did not take is skipped, which lets wxWidgets offer it to further
        // handlers.
        if (!Execute(CommandOf(event.GetId())))
            event.Skip();
    };
    auto onUpdate = [this](wxUpdateUIEvent& event) {
        const int command = CommandOf(event.GetId());
        // No value means there is no rule for the command here; the event is then skipped so that
        // another handler can decide.
        std::optional<bool> enabled = IsEnabled(command);
        // Set Size needs an installed dialog on top of its rule, and a missing rule counts as
        // disabled.
        if (command == SC::kSetSize)
            enabled = enabled.value_or(false) && static_cast<bool>(SymbolSizeRunner());
        // Replaces the answer of IsEnabled: text copy depends on an open text editor alone.
        if (command == SC::kTextCopy)
            enabled = HasTextEditor();
        if (enabled)
            event.Enable(*enabled);
        else
            event.Skip();
    };
    std::vector<int> ids;
    for (int command : kStageCommands)
        ids.push_back(Cmd(command));
    for (const FrameCommand& f : kFrameCommands)
        ids.push_back(f.id);
    for (int id : ids) {
        m_view.Bind(wxEVT_MENU, onCommand, id);
        m_view.Bind(wxEVT_UPDATE_UI, onUpdate, id);
    }
    // The category ids are bound as one range, the same 1000 ids that IdOf and CommandOf accept.
    // They get no update handler.
    m_view.Bind(wxEVT_MENU, onCommand, SC::kFirstCategory, SC::kFirstCategory + 999);
}

std::unique_ptr<wxMenu> CStageCommandRouter::BuildContextMenu() {
    auto menu = std::make_unique<wxMenu>();
    auto add = [](wxMenu* m, int command, const char* text) { m->Append(IdOf(command), wxString::FromUTF8(text)); };
    add(menu.get(), SC::kCut, "Cu&t\tCtrl+X");
    add(menu.get(), SC::kCopy, "&Copy\tCtrl+C");
    add(menu.get(), SC::kPaste, "&Paste\tCtrl+V");
    add(menu.get(), SC::kPasteInPlace, "Paste &in Place ");
    add(menu.get(), SC::kDelete, "&Delete\tDel");
    menu->AppendSeparator();
    // AppendSubMenu hands a submenu over to its parent menu, which deletes it, so the submenus are
    // plain pointers.
    auto* align = new wxMenu;
    add(align, SC::kAlignLeft, "Align &Left");
    add(align, SC::kAlignTop, "Align &Top");
    add(align, SC::kAlignRight, "Align &Right");
    add(align, SC::kAlignBottom, "Align &Bottom");
    add(align, SC::kAlignCenter, "Align &Center");
    add(align, SC::kAlignMiddle, "Align &Middle");
    menu->AppendSubMenu(align, "&Align");
    auto* order = new wxMenu;
    add(order, SC::kBringToFront, "Bring to &Front");
    add(order, SC::kSendToBack, "Send to B&ack");
    add(order, SC::kBringForward, "Brin&g Forward");
    add(order, SC::kSendBackward, "Send Backwar&d");
    menu->AppendSubMenu(order, "&Z-Order");
    menu->AppendSeparator();
    add(menu.get(), SC::kGroup, "Gr&oup");
    add(menu.get(), SC::kUngroup, "&UnGroup");
    add(menu.get(), SC::kBreakApart, "&Break Apart");
    menu->AppendSeparator();
    add(menu.get(), SC::kExport, "E&xport...");
    menu->AppendSeparator();
    add(menu.get(), SC::kAddEffect, "Add &Effect...");
    menu->AppendSeparator();
    add(menu.get(), SC::kSetSize, "&Set Size...");
    const std::vector<std::string> categories = BuildSaveAsResourceMenu();
    if (!categories.empty()) {
        menu->AppendSeparator();
        auto* resources = new wxMenu;
        // An item's position gives its command: the third category, n = 2, gets kFirstCategory +
        // 2. The limit of 1000 keeps the ids inside the range that Bind listens to; categories
        // beyond it are left out.
        for (size_t n = 0; n < categories.size() && n < 1000; ++n)
            resources->Append(SC::kFirstCategory + static_cast<int>(n), wxString::FromUTF8(categories[n]));
        menu->AppendSubMenu(resources, wxString::FromUTF8(std::string(StageStrings::kSaveAsResourceMenu)));
    }
    return menu;
}

void CStageCommandRouter::ShowContextMenu(const wxPoint& point) {
    std::unique_ptr<wxMenu> menu = BuildContextMenu();
    if (MenuHook()) {
        // Sends the update events without a popup, so the hook sees the enabled states. The menu
        // is destroyed on return, so the hook must not keep a pointer to it.
        menu->UpdateUI(&m_view);
        MenuHook()(*menu);
        return;
    }
    // PopupMenu returns once the menu is dismissed, so the local owner can free it afterwards.
    m_view.PopupMenu(menu.get(), point);
}

void CStageCommandRouter::SetContextMenuHook(std::function<void(wxMenu&)> hook) {
    MenuHook() = std::move(hook);
}

bool CStageCommandRouter::HandleKey(const wxKeyEvent& event) {
    // Modifiers other than these three are dropped and cannot prevent a match. Alt is kept, so
    // Ctrl+Alt+X is not a cut.
    const int modifiers = event.GetModifiers() & (wxMOD_CONTROL | wxMOD_SHIFT | wxMOD_ALT);
    for (const StageKeyCommand& key : kStageKeys) {
        if (key.code != event.GetKeyCode() || key.modifiers != modifiers)
            continue;
        // The update rule holds for keys as for the menu.
        const std::optional<bool> enabled = IsEnabled(key.command);
        // A command without a rule runs; only an explicit false holds it back.
        if (!enabled || *enabled)
            Execute(key.command);
        // A key found in the table counts as handled even when its command is disabled.
        return true;
    }
    return false;
}

bool CStageCommandRouter::StageHasFocus() const {
    // Only the view itself counts; a child window with the focus gives false.
    return wxWindow::FindFocus() == &m_view;
}

bool CStageCommandRouter::HasTextEditor() const {
    return m_view.HasTextEditor();
}

void CStageCommandRouter::EndTextEditing() {
    // The stage's own end first: the Transform tool and the text's undo step.
    m_view.EndTextEditing();
    ::EndTextEditing();
}

void CStageCommandRouter::SyncTimelineToSelection() {
    GetEditingServices().SyncTimelineToSelection();
}

// Any command other than kFrameUndo is sent as Redo. ProcessEvent is synchronous, so the frame's
// handlers have run by the time this returns; without a frame nothing is sent.
void CStageCommandRouter::SendFrameCommand(int command) {
    CUntitledFrame* frame = m_view.GetFrame();
    if (!frame)
        return;
    wxCommandEvent event(wxEVT_MENU, command == SC::kFrameUndo ? CommandIds::kUndo : CommandIds::kRedo);
    event.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(event);
}

void CStageCommandRouter::CopyTextSelection() {
    m_view.TextEditing().OnTextCopy();
}

void CStageCommandRouter::StepTextHistory(int direction) {
    // A negative direction undoes; zero and positive ones redo.
    m_view.OnTextCommand(direction < 0 ? StageTextCommand::kUndo : StageTextCommand::kRedo);
}

// An open text editor answers from its own history and the document is not asked, even if the text
// has nothing to undo. Without a frame or a document the answer is false. CanRedo follows the same
// order.
bool CStageCommandRouter::CanUndo() const {
    if (m_view.HasTextEditor())
        return m_view.TextEditing().CanTextUndo();
    CUntitledDoc* doc = m_view.GetFrame() ? m_view.GetFrame()->GetUntitledDoc() : nullptr;
    return doc && doc->CanUndo();
}

bool CStageCommandRouter::CanRedo() const {
    if (m_view.HasTextEditor())
        return m_view.TextEditing().CanTextRedo();
    CUntitledDoc* doc = m_view.GetFrame() ? m_view.GetFrame()->GetUntitledDoc() : nullptr;
    return doc && doc->CanRedo();
}

void CStageCommandRouter::RunConvertToSymbol() {
    CConvertToSymbolPane pane(&m_view);
    pane.ShowModal();
}

void CStageCommandRouter::RunSetSymbolSize() {
    // The menu item is disabled without a runner, but a call from elsewhere then simply does
    // nothing.
    if (SymbolSizeRunner())
        SymbolSizeRunner()(&m_view);
}

void CStageCommandRouter::SelectInLibrary(int32_t kindIndex, int32_t elementId) {
    // Without a library panel the request is dropped.
    if (auto* library = CMainFrame::PanelOf<ILibraryPanel>(PanelDialogs::kLibrary))
        library->SelectItem(kindIndex, elementId);
}

std::optional<std::string> CStageCommandRouter::ChooseExportPath(const std::string& defaultName) {
    CExportPromptDlg dialog(&m_view, defaultName);
    if (!dialog.RunModal())
        return std::nullopt;
    return dialog.GetFinalPath();
}

IResourceGallery* CStageCommandRouter::Gallery() {
    return CMainFrame::PanelOf<IResourceGallery>(PanelDialogs::kResourceGallery);
}

void CStageCommandRouter::UpdateRemoveButton() {
    if (ITimelineButtonBar* bar = GetActiveViews().buttonBar)
        bar->UpdateRemoveButton(CanRemoveFirstSelectedLayer());
}

void InstallStageEditingServices() {
    // Static because SetEditingServices is given a bare pointer, which has to stay valid after
    // this returns. A second call registers the same object again.
    static StageEditingServices services;
    SetEditingServices(&services);
}
