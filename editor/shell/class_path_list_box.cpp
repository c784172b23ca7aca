/*
 * Lets the user edit an ordered list of folder paths in place. The model holds the entries and the
 * selection, and the visible list is rebuilt from it after a change. A single editor panel is laid
 * over the row being edited, and m_editing tells whether it is open. Enter, Escape, a lost focus
 * and the bar's buttons end the edit through EndEditing, which passes the text to OnEndLabelEdit;
 * there the model judges it, and a refused text opens the editor again under a balloon.
 */
#include "editor/shell/class_path_list_box.h"

#include "editor/shell/balloon_tip.h"
#include "editor/shell/shell_strings.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

constexpr int kBalloonDelayMs = 1000;

wxBitmapButton* BarButton(wxWindow* parent, const wxArtID& art, const wxString& tip) {
    auto* button = new wxBitmapButton(parent, wxID_ANY, wxArtProvider::GetBitmap(art, wxART_BUTTON, wxSize(16, 16)),
                                      wxDefaultPosition, wxDefaultSize);
    button->SetToolTip(tip);
    return button;
}

} // namespace

CClassPathListBox::CClassPathListBox(wxWindow* parent, wxWindowID id, const wxString& title) : wxPanel(parent, id) {
    auto* bar = new wxBoxSizer(wxHORIZONTAL);
    bar->Add(new wxStaticText(this, wxID_ANY, title), 1, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
    m_newButton = BarButton(this, wxART_NEW, "New");
    m_deleteButton = BarButton(this, wxART_DELETE, "Delete");
    m_upButton = BarButton(this, wxART_GO_UP, "Move Item Up");
    m_downButton = BarButton(this, wxART_GO_DOWN, "Move Item Down");
    for (wxWindow* button : {m_newButton, m_deleteButton, m_upButton, m_downButton})
        bar->Add(button, 0, wxLEFT, 2);

    m_list = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL | wxBORDER_SIMPLE);
    m_list->AppendColumn(wxString());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(bar, 0, wxEXPAND | wxBOTTOM, 2);
    sizer->Add(m_list, 1, wxEXPAND);
    SetSizer(sizer);

    // The only column has no header to drag, so it follows the list's client width. Skipping the
    // event leaves the list's own size handling in place.
    m_list->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        m_list->SetColumnWidth(0, m_list->GetClientSize().x);
        event.Skip();
    });
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &CClassPathListBox::OnActivated, this);
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, &CClassPathListBox::OnSelected, this);
    m_list->Bind(wxEVT_LIST_KEY_DOWN, [this](wxListEvent& event) {
        // A negative selection means no row is selected; F2 is then passed on like other keys,
        // which the list needs for its own navigation.
        if (event.GetKeyCode() == WXK_F2 && m_model.Selection() >= 0)
            BeginEditing(m_model.Selection());
        else
            event.Skip();
    });
    m_newButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { BeginNewItem(); });
    m_deleteButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        EndEditing();
        m_model.DeleteSelected();
        Refill();
    });
    m_upButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        EndEditing();
        m_model.MoveSelectedUp();
        Refill();
    });
    m_downButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        EndEditing();
        m_model.MoveSelectedDown();
        Refill();
    });

    // The in-place editor, shown over the item being edited.
    m_editPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(300, 40));
    m_editText =
        new wxTextCtrl(m_editPanel, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    m_browse = new wxButton(m_editPanel, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    // Room for the theme's padding around the dots.
    m_browse->SetMinSize(wxSize(m_browse->GetBestSize().x + 36, -1));
    m_browse->SetSize(m_browse->GetMinSize().x, m_browse->GetBestSize().y);
    m_browse->SetToolTip("Browse for a folder");
    auto* editSizer = new wxBoxSizer(wxHORIZONTAL);
    editSizer->Add(m_editText, 1, wxEXPAND);
    editSizer->Add(m_browse, 0, wxEXPAND);
    m_editPanel->SetSizer(editSizer);
    // The panel is in no sizer of this control, so a layout pass leaves it where OpenEditor puts
    // it.
    m_editPanel->Hide();
    m_editText->Bind(wxEVT_CHAR_HOOK, &CClassPathListBox::OnEditorKey, this);
    m_editText->Bind(wxEVT_KILL_FOCUS, &CClassPathListBox::OnEditorFocusLost, this);
    m_browse->Bind(wxEVT_BUTTON, &CClassPathListBox::OnBrowse, this);
}

void CClassPathListBox::SetEntries(const std::vector<std::string>& entries) {
    // The editor is closed without EndEditing: its text belongs to the model about to be replaced
    // and is dropped.
    CloseEditor();
    m_model = CClassPathListModel(entries);
    Refill();
}

void CClassPathListBox::SelectItem(int index) {
    m_model.Select(index);
    Refill();
}

// Row numbers equal the model's entry indexes, which is why event indexes can go to the model
// unconverted. Deleting the rows also loses the list's selection, so it is set again from the
// model.
void CClassPathListBox::Refill() {
    m_list->DeleteAllItems();
    const auto& entries = m_model.Entries();
    for (size_t i = 0; i < entries.size(); ++i)
        m_list->InsertItem(static_cast<long>(i), wxString::FromUTF8(entries[i]));
    if (m_model.Selection() >= 0) {
        // This can raise the selected event, and OnSelected then hands the model the index it
        // already holds.
        m_list->SetItemState(m_model.Selection(), wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                             wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        m_list->EnsureVisible(m_model.Selection());
    }
}

// Does nothing while another edit is open or when the model refuses the index; the model is not
// asked in the first case.
void CClassPathListBox::BeginEditing(int index) {
    if (m_editing || !m_model.BeginEdit(index))
        return;
    OpenEditor(index);
}

void CClassPathListBox::BeginNewItem() {
    EndEditing();
    if (m_editing)
        return; // the edit reopened on a name to correct
    OpenEditor(m_model.BeginNew());
}

// The edit may still be open afterwards, because a refused text reopens the editor. A caller that
// needs it closed has to test m_editing again, as BeginNewItem does.
void CClassPathListBox::EndEditing() {
    if (m_editing)
        OnEndLabelEdit(m_editText->GetValue().utf8_string());
}

void CClassPathListBox::OpenEditor(int index) {
    // The row must exist in the list before its rectangle is asked for, and one from BeginNew is
    // only in the model so far.
    Refill();
    wxRect item;
    if (!m_list->GetItemRect(index, item, wxLIST_RECT_LABEL))
        item = wxRect(0, 0, m_list->GetClientSize().x, 20);
    // The rectangle is in the list's coordinates while the panel is a child of this control, so
    // the point is converted by way of the screen.
    const wxPoint topLeft = ScreenToClient(m_list->ClientToScreen(item.GetTopLeft()));
    // Kept for Escape, which puts this text back.
    m_textBefore = m_model.Entries()[index];
    m_editText->ChangeValue(wxString::FromUTF8(m_textBefore));
    const int height = std::max(item.height, m_editPanel->GetSizer()->GetMinSize().y);
    // To the list's right edge.
    const int width = ScreenToClient(m_list->ClientToScreen(wxPoint(m_list->GetClientSize().x, 0))).x - topLeft.x;
    // Centres a panel taller than its row: with a row of 20 and a panel of 28, the top moves up by
    // 4.
    m_editPanel->SetSize(topLeft.x, topLeft.y - (height - item.height) / 2, width, height);
    m_editPanel->Layout();
    m_editPanel->Show();
    m_editPanel->Raise();
    m_editing = true;
    m_editText->SetFocus();
    m_editText->SelectAll();
}

void CClassPathListBox::CloseEditor() {
    // The edit may end inside the editor's own key or focus handling: the editor is kept and only hidden.
    m_editing = false;
    m_editPanel->Hide();
}

void CClassPathListBox::OnEndLabelEdit(const std::string& text) {
    if (!m_editing)
        return;
    // The balloon's bottom edge goes to the editor's top left corner, so it does not cover the
    // text to be corrected.
    const wxPoint corner = m_editPanel->GetScreenPosition();
    const CClassPathListModel::EditEnd end = m_model.EndEdit(text);
    CloseEditor();
    Refill();
    m_list->SetFocus();
    if (end.invalid) {
        // Made at the first refusal and reused later; as a child window it is destroyed with this
        // control.
        if (!m_balloon)
            m_balloon = new CBalloonTip(this, wxString::FromUTF8(std::string(ShellStrings::kPleaseSelectFolder)),
                                        kBalloonDelayMs);
        m_balloon->ShowAt(corner);
        // The model has reopened editing on the item: so does the window, for the user to correct it.
        OpenEditor(end.item);
    } else if (m_balloon) {
        // An accepted text takes the balloon away before its delay has run out.
        m_balloon->HideTip();
    }
}

CBalloonTip* CClassPathListBox::GetShownBalloon() const {
    return m_balloon && m_balloon->IsShown() ? m_balloon : nullptr;
}

// The key hook comes before a surrounding dialog's own handling. Enter and Escape are not skipped,
// so they end the edit without also closing the dialog.
void CClassPathListBox::OnEditorKey(wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        EndEditing();
        break;
    case WXK_ESCAPE:
        // There is no separate way to cancel: the earlier text is put back and then passes through
        // the model's check like a typed one.
        m_editText->ChangeValue(wxString::FromUTF8(m_textBefore));
        EndEditing();
        break;
    default:
        event.Skip();
    }
}

void CClassPathListBox::OnEditorFocusLost(wxFocusEvent& event) {
    event.Skip();
    // Moving to the browse button or into the folder dialog is still part of the edit.
    if (m_browsing || (event.GetWindow() && event.GetWindow() == m_browse))
        return;
    // Not inside the editor's own focus handling: the editor goes away with the edit.
    CallAfter([this] {
        // The state is read again because it may have changed since the event was queued: Enter
        // may have ended the edit already, or a refusal may have returned the focus to the editor.
        if (m_editing && !m_browsing && wxWindow::FindFocus() != m_editText && wxWindow::FindFocus() != m_browse)
            EndEditing();
    });
}

void CClassPathListBox::OnBrowse(wxCommandEvent&) {
    if (!m_editing)
        return;
    // Set while the dialog is open, since queued focus checks can run inside its modal loop and
    // would otherwise end the edit.
    m_browsing = true;
    wxDirDialog dialog(this, "Choose a folder", m_editText->GetValue(), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    // The chosen folder only replaces the editor's text; the model gets it when the edit ends.
    // Cancelling leaves the text as it was.
    if (dialog.ShowModal() == wxID_OK)
        m_editText->ChangeValue(dialog.GetPath());
    m_browsing = false;
    m_editText->SetFocus();
}

void CClassPathListBox::OnActivated(wxListEvent& event) {
    BeginEditing(static_cast<int>(event.GetIndex()));
}

void CClassPathListBox::OnSelected(wxListEvent& event) {
    m_model.Select(static_cast<int>(event.GetIndex()));
}
