// The button dialogs of the list page: Add Button and Edit Button, with the typing history in their text
// and link boxes.
#include "templates/navigator/plugin/navigator_sheet.h"

#include "templates/navigator/navigator_strings.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/statline.h>
#include <wx/stattext.h>

namespace Ids = NavigatorWizardIds;
namespace Text = NavigatorStrings;

namespace {

// The rules and the history work on UTF-8 in std::string, the controls on wxString; these two
// helpers convert wherever a value crosses over.
wxString Wx(const std::string& text) {
    return wxString::FromUTF8(text);
}

std::string Utf8(const wxString& text) {
    return text.utf8_string();
}

// A box's new entry, unless it holds one of that text already.
void AppendOnce(wxComboBox* box, const std::string& value) {
    // The second argument makes the search respect case, so "Home" and "home" both get an entry,
    // in line with FindListEntry's exact comparison.
    if (!value.empty() && box->FindString(Wx(value), true) == wxNOT_FOUND)
        box->Append(Wx(value));
}

} // namespace

ButtonDialogBase::ButtonDialogBase(CProp1* page, const char* caption, const wxSize& sizeDu)
    : wxDialog(page, wxID_ANY, caption), m_page(page) {
    // Dialog units scale with the dialog's font, so the size can be converted only once the window
    // exists.
    SetClientSize(ConvertDialogToPixels(sizeDu));
}

// Both dialogs must call this before they touch m_text, m_link or m_target. The rectangles are in
// dialog units, and only their position and width are used.
void ButtonDialogBase::MakeBoxes(int textId, const wxRect& text, int linkId, const wxRect& link, int targetId,
                                 const wxRect& target) {
    auto at = [this](const wxRect& r) { return ConvertDialogToPixels(r.GetPosition()); };
    // Drop-down heights in the dialog template include the open list; the closed box takes its own.
    m_text = new wxComboBox(this, textId, wxEmptyString, at(text), wxSize(ConvertDialogToPixels(text.GetSize()).x, -1),
                            0, nullptr, wxCB_DROPDOWN | wxCB_SORT);
    m_link = new wxComboBox(this, linkId, wxEmptyString, at(link), wxSize(ConvertDialogToPixels(link.GetSize()).x, -1),
                            0, nullptr, wxCB_DROPDOWN | wxCB_SORT);
    // Being read-only, the box can yield nothing but one of its choices, or an empty text while
    // none is selected.
    m_target = new wxComboBox(this, targetId, wxEmptyString, at(target),
                              wxSize(ConvertDialogToPixels(target.GetSize()).x, -1), 0, nullptr,
                              wxCB_READONLY | wxCB_SORT);
    for (const char* choice : Text::kTargets)
        m_target->Append(choice);
    // If the history does not load, the user has seen the message, the lists stay empty and the
    // dialog still works with what is typed.
    if (const auto document = LoadHistoryDocument(m_page->historyPath))
        FillHistoryLists(*document, m_lists);
    for (const std::string& value : m_lists.texts)
        AppendOnce(m_text, value);
    for (const std::string& value : m_lists.links)
        AppendOnce(m_link, value);
}

void ButtonDialogBase::MakeButtons(int y, int okX, int cancelX, int lineY, int lineWidth) {
    new wxStaticLine(this, wxID_ANY, ConvertDialogToPixels(wxPoint(7, lineY)),
                     ConvertDialogToPixels(wxSize(lineWidth, 1)));
    auto* ok = new wxButton(this, wxID_OK, "OK", ConvertDialogToPixels(wxPoint(okX, y)),
                            ConvertDialogToPixels(wxSize(50, 14)));
    new wxButton(this, wxID_CANCEL, "Cancel", ConvertDialogToPixels(wxPoint(cancelX, y)),
                 ConvertDialogToPixels(wxSize(50, 14)));
    ok->SetDefault();
    // The event is not skipped, so wxDialog's own OK handling, which would close the dialog, does
    // not run; OnOK decides when to close. Cancel has no handler here and closes through wxDialog
    // without reaching Accept.
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); });
}

// Writes the button only when it returns true; on false the dialog has to stay open for another
// try.
bool ButtonDialogBase::Accept(NavigatorButton& button) {
    std::string text = Utf8(m_text->GetValue()), link;
    const bool passed = CheckButtonInput(text, Utf8(m_link->GetValue()), m_page->maxTextLength, link);
    // The check may have emptied the box or put the trimmed text back.
    if (Wx(text) != m_text->GetValue())
        m_text->SetValue(Wx(text));
    // Comes after the box was updated, because cut blanks also count as not passed: without the
    // trimmed text in the box, the next OK would fail the same way.
    if (!passed)
        return false;
    button = AcceptButton(m_page->historyPath, m_lists, text, link, Utf8(m_target->GetStringSelection()));
    // Matters when the dialog stays open for another button: the values just accepted are then
    // offered at once.
    AppendOnce(m_text, button.text);
    AppendOnce(m_link, button.link);
    return true;
}

// ---- Add Button

CAddButtonDlg::CAddButtonDlg(CProp1* page) : ButtonDialogBase(page, Text::kAddCaption, wxSize(232, 137)) {
    auto du = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
    new wxStaticText(this, 21021, "&Text:", du(26, 16));
    new wxStaticText(this, 21024, "&Linkto:", du(26, 41));
    new wxStaticText(this, 21026, "Tar&get:", du(26, 62));
    MakeBoxes(Ids::kAddText, {69, 16, 135, 118}, Ids::kAddLink, {69, 41, 135, 109}, Ids::kAddTarget,
              {69, 62, 99, 81});
    m_continue = new wxCheckBox(this, Ids::kContinue, "&Continue adding", du(28, 83));
    MakeButtons(109, 62, 123, 100, 218);
}

void CAddButtonDlg::OnOK() {
    NavigatorButton button;
    if (!Accept(button))
        return;
    // The row enters the page's list right away, before the dialog closes, so a later Cancel does
    // not take it back.
    m_page->AddButton(button);
    if (m_continue->GetValue()) {
        // Open for the next button, with empty boxes.
        continueFlag = 1;
        // Clears only the edit field; the history entries in the drop-down list stay.
        m_text->SetValue(wxEmptyString);
        m_link->SetValue(wxEmptyString);
        // A read-only box keeps showing its last choice after a cleared selection: its choices are made
        // again instead.
        m_target->Clear();
        for (const char* choice : Text::kTargets)
            m_target->Append(choice);
        m_text->SetFocus();
        return;
    }
    continueFlag = 0;
    // Reached only with the check box off, so a run of added buttons that ends with Cancel does
    // not return wxID_OK.
    EndModal(wxID_OK);
}

// ---- Edit Button

CEditButtonDlg::CEditButtonDlg(CProp1* page, const NavigatorButton& row)
    : ButtonDialogBase(page, Text::kEditCaption, wxSize(221, 129)) {
    auto du = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
    new wxStaticText(this, wxID_ANY, "&Text:", du(20, 23));
    new wxStaticText(this, wxID_ANY, "&LinkTo:", du(20, 46));
    new wxStaticText(this, wxID_ANY, "Tar&get:", du(20, 71));
    MakeBoxes(Ids::kEditText, {58, 21, 138, 121}, Ids::kEditLink, {58, 45, 138, 99}, Ids::kEditTarget,
              {58, 69, 109, 74});
    MakeButtons(99, 62, 125, 92, 207);
    // Set after the history was loaded, and independent of it: a row's text shows even if no list
    // entry matches it.
    m_text->SetValue(Wx(row.text));
    m_link->SetValue(Wx(row.link));
    // Read back from the box because it sorts its entries itself; the index found must count in
    // the box's order, not in that of kTargets.
    std::vector<std::string> targets;
    for (unsigned k = 0; k < m_target->GetCount(); ++k)
        targets.push_back(Utf8(m_target->GetString(k)));
    // An empty target gives -1, which leaves the box without a selection.
    m_target->SetSelection(TargetSelection(targets, row.target));
}

void CEditButtonDlg::OnOK() {
    NavigatorButton button;
    if (!Accept(button))
        return;
    // Replaces whichever row is marked, which is still the one the dialog was opened with, since
    // the page cannot be used while the dialog is modal.
    m_page->EditButton(button);
    EndModal(wxID_OK);
}
