/*
 * Runs the two-page wizard that collects the buttons and their layout for the builder.
 * CNavigatorBuilder::RunWizard hands the style's text limit and the history path to the first
 * page, shows the sheet and, if it was finished, takes the results from both pages. On the first
 * page the model in list is authoritative: handlers change it and ShowRows redraws the control
 * from it, while the user's selections flow back through OnSelection. Each page stores its result
 * in OnWizardNext, where RunWizard later finds it.
 */
#include "templates/navigator/plugin/navigator_sheet.h"

#include "templates/navigator/navigator_strings.h"

#include "platform/message_sink.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

namespace Ids = NavigatorWizardIds;
namespace Text = NavigatorStrings;

namespace {

wxString Wx(const std::string& text) {
    return wxString::FromUTF8(text);
}

constexpr long kMarked = wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED | wxLIST_STATE_DROPHILITED;

} // namespace

// ---- the button list

CProp1::CProp1(CPropSheet* sheet) : TemplateWizardPage(sheet, wxSize(337, 209)), m_sheet(sheet) {
    SetLabel(Text::kPageCaption);
    m_list = new wxListCtrl(this, Ids::kList, At(8, 8), Size(263, 188),
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES | wxBORDER_SUNKEN);
    auto* add = new wxButton(this, Ids::kAddInfo, "&Add Info", At(281, 34), Size(48, 13));
    m_editInfo = new wxButton(this, Ids::kEditInfo, "&Edit Info", At(281, 50), Size(48, 13));
    m_delete = new wxButton(this, Ids::kDelete, "&Delete", At(281, 74), Size(48, 13));
    m_deleteAll = new wxButton(this, Ids::kDeleteAll, "Delete A&ll", At(281, 90), Size(48, 13));
    m_moveUp = new wxButton(this, Ids::kMoveUp, "Move &Up", At(281, 114), Size(48, 13));
    m_moveDown = new wxButton(this, Ids::kMoveDown, "Move Do&wn", At(281, 130), Size(48, 13));

    add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAddInfo(); });
    m_editInfo->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnEditInfo(); });
    m_delete->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); });
    m_deleteAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDeleteAll(); });
    m_moveUp->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMoveUp(); });
    m_moveDown->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMoveDown(); });
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) { OnSelection(event, true); });
    m_list->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent& event) { OnSelection(event, false); });
    // Activation is a double click or Enter on a row and acts like Edit Info; the index test drops
    // an event that names no row.
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& event) {
        if (event.GetIndex() >= 0 && event.GetIndex() < list.Count())
            OnEditInfo();
    });
}

// Looked up at call time because the sheet creates this page first, when prop2 does not exist yet.
wxWizardPage* CProp1::GetNext() const {
    return m_sheet->prop2;
}

// Call once per page, as a second call would insert the columns again. The widths are whole-number
// fifths: a list 500 pixels wide gets 200, 200 and 100.
void CProp1::InitPage() {
    const int w = m_list->GetSize().GetWidth();
    m_list->InsertColumn(0, Text::kColumnText, wxLIST_FORMAT_LEFT, 2 * w / 5);
    m_list->InsertColumn(1, Text::kColumnLink, wxLIST_FORMAT_LEFT, 2 * w / 5);
    m_list->InsertColumn(2, Text::kColumnTarget, wxLIST_FORMAT_LEFT, w / 5);
    ShowRows();
}

void CProp1::ShowRows() {
    // Emptying the list and setting item states can raise selection events. While this flag is set
    // OnSelection ignores them; otherwise the redraw itself would alter the model's mark.
    m_showing = true;
    m_list->Freeze();
    m_list->DeleteAllItems();
    for (int row = 0; row < list.Count(); ++row) {
        const NavigatorButton& button = list.rows[size_t(row)];
        // InsertItem creates the row with its first column; only then can SetItem fill columns 1
        // and 2.
        m_list->InsertItem(row, Wx(button.text));
        m_list->SetItem(row, 1, Wx(button.link));
        m_list->SetItem(row, 2, Wx(button.target));
    }
    if (list.Selected() >= 0) {
        // The same bits serve as state and as mask, so all three are switched on together.
        m_list->SetItemState(list.Selected(), kMarked, kMarked);
        m_list->EnsureVisible(list.Selected());
    }
    m_list->Thaw();
    m_list->Refresh();
    m_list->Update();
    m_showing = false;
    UpdateButtons();
}

// Moving from row 1 to row 3 raises two events, and their order does not matter: Unmark(1) has no
// effect once row 3 is marked.
void CProp1::OnSelection(const wxListEvent& event, bool selected) {
    if (m_showing)
        return;
    // A click marks the row it hit and unmarks every other one.
    if (selected)
        list.Mark(int(event.GetIndex()));
    else
        list.Unmark(int(event.GetIndex()));
    UpdateButtons();
}

void CProp1::UpdateButtons() {
    const ButtonListStates states = list.UpdateButtons();
    m_deleteAll->Enable(states.removeAll);
    m_delete->Enable(states.remove);
    m_editInfo->Enable(states.editInfo);
    m_moveUp->Enable(states.moveUp);
    m_moveDown->Enable(states.moveDown);
}

// Called by the dialog while it is still open, so the new row shows up in the list behind it.
int CProp1::AddButton(const NavigatorButton& button) {
    list.AddButton(button);
    ShowRows();
    return 1;
}

int CProp1::EditButton(const NavigatorButton& button) {
    list.EditButton(button);
    ShowRows();
    return 1;
}

void CProp1::OnAddInfo() {
    const int sel = list.Selected(), count = list.Count();
    // The dialog adds its rows through AddButton, several of them with Continue adding, so they
    // are in the model before ShowModal returns.
    CAddButtonDlg dialog(this);
    if (dialog.ShowModal() == wxID_OK && sel != -1 && sel < count) {
        list.Unmark(sel);
        ShowRows();
    }
}

void CProp1::OnEditInfo() {
    const int sel = list.Selected();
    // Also guards the path from a double click, which does not depend on the Edit Info button
    // being enabled.
    if (sel < 0 || sel >= list.Count())
        return;
    CEditButtonDlg dialog(this, list.rows[size_t(sel)]);
    // The result is not needed: on OK the dialog has already called EditButton.
    dialog.ShowModal();
}

void CProp1::OnDelete() {
    list.DeleteSelected();
    ShowRows();
}

void CProp1::OnDeleteAll() {
    if (quarnel::ShowMessage(Text::kConfirmDeleteAll, quarnel::MessageKind::Question,
                             quarnel::MessageButtons::OkCancel, Text::kCaption) == quarnel::MessageAnswer::Cancel)
        return;
    list.DeleteAll();
    ShowRows();
}

void CProp1::OnMoveUp() {
    list.MoveUp();
    ShowRows();
}

void CProp1::OnMoveDown() {
    list.MoveDown();
    ShowRows();
}

bool CProp1::OnWizardNext() {
    if (!list.Next())
        return false;
    // A copy for RunWizard to read once the sheet has closed. Rows changed after coming back to
    // this page reach it when Next is pressed again.
    buttons = list.rows;
    return true;
}

// ---- the layout

CProp2::CProp2(CPropSheet* sheet) : TemplateWizardPage(sheet, wxSize(331, 62)), m_sheet(sheet) {
    SetLabel(Text::kPageCaption);
    new wxStaticBox(this, wxID_ANY, "Layout", At(37, 9), Size(255, 38));
    // wxRB_GROUP opens a group that the next radio button joins, so choosing one clears the other.
    m_horizontal = new wxRadioButton(this, Ids::kHorizontal, "&Horizontal", At(71, 23), Size(53, 14), wxRB_GROUP);
    m_vertical = new wxRadioButton(this, Ids::kVertical, "&Vertical", At(196, 22), Size(61, 16));
}

wxWizardPage* CProp2::GetPrev() const {
    return m_sheet->prop1;
}

void CProp2::InitPage() {
    // Set once before the sheet opens rather than on every visit, so a choice of Vertical survives
    // going back and forth.
    m_horizontal->SetValue(true);
}

bool CProp2::OnWizardNext() {
    if (m_horizontal->GetValue())
        layout = CNavigatorBuilder::kHorizontal;
    else if (m_vertical->GetValue())
        layout = CNavigatorBuilder::kVertical;
    return true;
}

// ---- the sheet

CPropSheet::CPropSheet() : wxWizard(nullptr, wxID_ANY, Text::kSheetCaption) {
    // The pages are child windows of the wizard, which destroys them with itself, so nothing
    // deletes them here.
    prop1 = new CProp1(this);
    prop2 = new CProp2(this);
    // With both pages in this sizer the wizard makes its page area large enough for either.
    GetPageAreaSizer()->Add(prop1);
    GetPageAreaSizer()->Add(prop2);
    // The veto keeps the wizard open, with its rows intact, unless the question is answered with
    // OK.
    Bind(wxEVT_WIZARD_CANCEL, [this](wxWizardEvent& event) {
        if (!ConfirmQuit(GetCurrentPage()))
            event.Veto();
    });
}

bool CPropSheet::ConfirmQuit(wxWindow*) {
    return quarnel::ShowMessage(Text::kConfirmQuit, quarnel::MessageKind::Question, quarnel::MessageButtons::OkCancel,
                                Text::kQuitCaption) == quarnel::MessageAnswer::Ok;
}

// The pages must be initialised first, since the list has no columns until InitPage has run. False
// means the wizard was cancelled.
bool CPropSheet::RunSheet() {
    prop1->InitPage();
    prop2->InitPage();
    return RunWizard(prop1);
}

// ---- the builder's wizard step

int CNavigatorBuilder::RunWizard() {
    CPropSheet sheet;
    // Both values must be set before the sheet runs, because the button dialogs read them from the
    // page.
    sheet.prop1->maxTextLength = m_maxTextLength;
    sheet.prop1->historyPath = GetHistoryPath();
    if (!sheet.RunSheet())
        return 0;
    SetButtons(sheet.prop1->buttons, sheet.prop2->layout);
    return 1;
}

// A cancelled wizard gives null, and nothing is built.
CMovieModel* CNavigatorBuilder::BuildMovie() {
    return RunWizard() ? BuildFromButtons() : nullptr;
}
