/*
 * Shows output text in a read-only styled text control and fits that control and two side strips
 * into a panel. Each text change lifts the read-only flag just for the write, because the flag
 * blocks the program's own edits as well as the user's. Menu commands, whether from the context
 * menu or from the panel's ClearCommand, reach the control as wxEVT_MENU events and end in
 * OnCommand.
 */
#include "editor/shell/output_panel.h"

#include "editor/shell/command_ids.h"
#include "editor/shell/main_frame.h"

#include <wx/menu.h>

namespace {

constexpr int kInsetX = 7;
constexpr int kInsetY = 3;
constexpr int kStripWidth = 2;

} // namespace

COutputEditCtr::COutputEditCtr(wxWindow* parent)
    : wxStyledTextCtrl(parent, kControlId, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL) {
    // White even though the text cannot be edited, as a log should look.
    StyleSetBackground(wxSTC_STYLE_DEFAULT, *wxWHITE);
    // Copies the default style to the other styles, so the white ground has to be set before this
    // call.
    StyleClearAll();
    for (int margin = 0; margin < 5; ++margin)
        SetMarginWidth(margin, 0);
    SetReadOnly(true);
    // Turns off the control's built-in menu, which would otherwise compete with the one from
    // CreateContextMenu.
    UsePopUp(wxSTC_POPUP_NEVER);
    Bind(wxEVT_CONTEXT_MENU, &COutputEditCtr::OnContextMenu, this);
    // Binds a range of ids: the Copy id must lie between these two for its command to arrive.
    Bind(wxEVT_MENU, &COutputEditCtr::OnCommand, this, CommandIds::kOutputSelectAll, CommandIds::kOutputClear);
    Bind(wxEVT_MOTION, &COutputEditCtr::OnMouseMove, this);
}

void COutputEditCtr::AppendText(const std::string& text) {
    // Read before the write: with a selection present the user may be about to copy, so the caret
    // and the view are then left alone.
    const bool selected = CanCopyText();
    SetReadOnly(false);
    wxStyledTextCtrl::AppendText(wxString::FromUTF8(text));
    SetReadOnly(true);
    if (!selected) {
        const int last = GetLineCount() - 1;
        GotoLine(last);
        EnsureVisible(last);
    }
    Refresh();
}

void COutputEditCtr::SetOutputText(const std::string& text) {
    SetReadOnly(false);
    SetText(wxString::FromUTF8(text));
    SetReadOnly(true);
}

std::string COutputEditCtr::GetOutputText() const {
    return GetText().utf8_string();
}

void COutputEditCtr::ClearText() {
    SetReadOnly(false);
    ClearAll();
    SetReadOnly(true);
}

std::unique_ptr<wxMenu> COutputEditCtr::CreateContextMenu() const {
    auto menu = std::make_unique<wxMenu>();
    menu->Append(CommandIds::kOutputSelectAll, "Select All")->Enable(CanSelectAllText());
    menu->Append(CommandIds::kOutputCopy, "Copy")->Enable(CanCopyText());
    menu->Append(CommandIds::kOutputClear, "Clear")->Enable(CanClearText());
    return menu;
}

void COutputEditCtr::OnContextMenu(wxContextMenuEvent& event) {
    std::unique_ptr<wxMenu> menu = CreateContextMenu();
    // A menu opened from the keyboard carries no position, so the mouse's place serves instead.
    // Both are screen coordinates, while PopupMenu wants client ones.
    const wxPoint point = event.GetPosition() == wxDefaultPosition ? wxGetMousePosition() : event.GetPosition();
    if (const CMainFrame::PopupObserver& observer = CMainFrame::GetPopupObserver())
        observer(*menu, point);
    else
        PopupMenu(menu.get(), ScreenToClient(point));
}

void COutputEditCtr::OnCommand(wxCommandEvent& event) {
    switch (event.GetId()) {
    case CommandIds::kOutputSelectAll:
        SelectAll();
        break;
    case CommandIds::kOutputCopy:
        Copy();
        break;
    case CommandIds::kOutputClear:
        ClearText();
        break;
    default:
        event.Skip();
    }
}

// Moving over read-only text would let the control change a selection the user made to copy it; a drag
// with the button down still selects.
void COutputEditCtr::OnMouseMove(wxMouseEvent& event) {
    if (GetReadOnly() && CanCopyText() && !event.ButtonIsDown(wxMOUSE_BTN_ANY))
        return;
    event.Skip();
}

COutputPanel::COutputPanel(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
    m_output = new COutputEditCtr(this);
    m_leftStrip = new wxWindow(this, kLeftStripId);
    m_rightStrip = new wxWindow(this, kRightStripId);
    Bind(wxEVT_SIZE, &COutputPanel::OnSize, this);
    // A Clear command sent to the panel itself is passed down to the control. OnCommand does not
    // skip it, so it cannot climb back here and loop.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ClearCommand(); }, CommandIds::kOutputClear);
}

void COutputPanel::ClearCommand() {
    wxCommandEvent clear(wxEVT_MENU, CommandIds::kOutputClear);
    clear.SetEventObject(this);
    m_output->GetEventHandler()->ProcessEvent(clear);
}

void COutputPanel::OnSize(wxSizeEvent& event) {
    const wxSize size = GetClientSize();
    // A client area of 200 by 100 gives a control of 186 by 94 at (7, 3). Below 14 pixels of width
    // the result is held at 0, since wx gives -1 a meaning of its own.
    m_output->SetSize(kInsetX, kInsetY, std::max(0, size.x - 2 * kInsetX), std::max(0, size.y - 2 * kInsetY));
    m_leftStrip->SetSize(0, 0, kStripWidth, size.y);
    m_rightStrip->SetSize(std::max(0, size.x - kStripWidth), 0, kStripWidth, size.y);
    m_leftStrip->Refresh();
    m_rightStrip->Refresh();
    event.Skip();
}
