/*
 * Builds the Options sheet and moves values between its controls and the stored settings. The
 * constructor creates four empty pages and initialises only the one it selects; a page change
 * initialises the page it opens. Each page loads its settings into its own m_values object, fills
 * its controls from it, and on OK hands the values back through that object. Since the control
 * pointers stay null until a page is initialised, OnOK may run only on initialised pages.
 */
#include "editor/shell/project_option_sheet.h"

#include "editor/shell/class_path_list_box.h"
#include "editor/shell/help_topics.h"
#include "editor/shell/shell_strings.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

// Every page takes the size of the largest of them, in dialog units.
const wxSize kPageSize(220, 150);
constexpr int kMargin = 7;

} // namespace

// The minimum size is set here, while the page is still empty, so the sheet can be laid out for
// pages whose controls do not exist yet.
COptionPage::COptionPage(wxWindow* parent, const wxString& title) : wxPanel(parent), m_title(title) {
    SetMinSize(ConvertDialogToPixels(kPageSize));
}

void COptionPage::EnsureInitialised() {
    if (m_initialised)
        return;
    // Set before OnInitPage, so that a call made while the controls are being created returns at
    // once instead of creating them twice.
    m_initialised = true;
    OnInitPage();
    // A page made before the sheet has its size is laid out when it gets it.
    if (GetSize().x >= GetMinSize().x)
        Layout();
}

// The indent is in dialog units and is added to the page margin: an indent of 10 puts the box 7 +
// 10 = 17 units from the left edge. The box belongs to the page, the row to the sizer passed in.
wxCheckBox* COptionPage::AddCheckBox(wxSizer* sizer, int id, const wxString& text, bool checked, int indent) {
    auto* box = new wxCheckBox(this, id, text);
    box->SetValue(checked);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddSpacer(ConvertDialogToPixels(wxSize(kMargin + indent, 0)).x);
    row->Add(box);
    sizer->Add(row, 0, wxTOP, ConvertDialogToPixels(wxSize(0, 3)).y);
    return box;
}

// ---- General ----

void CGeneralOptionPage::OnInitPage() {
    m_values.Load();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Default SWF &Version:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_version = new wxChoice(this, 2018);
    m_version->Append("Flash Player 6");
    m_version->Append("Flash Player 7");
    // The stored value is the position in this list, 0 for Flash Player 6 and 1 for Flash Player
    // 7, so the order of the Append calls is part of the setting's meaning.
    m_version->SetSelection(m_values.m_versionIndex);
    row->Add(m_version, 0);
    sizer->Add(row, 0, wxALL, ConvertDialogToPixels(wxSize(kMargin, 0)).x);
    m_reload = AddCheckBox(sizer, 1161, "&Reload last document at startup", m_values.m_reloadLastDocument);
    m_promptFonts = AddCheckBox(sizer, 1162, "Prompt to substitute &missing fonts when open a document",
                                m_values.m_promptToSubstituteFonts);
    m_contextTips = AddCheckBox(sizer, 1163, "&Show context sensitive tips", m_values.m_showContextTips);
    // The two hidden boxes are still made and filled, because OnOK reads them: their loaded values
    // then go back unchanged.
    m_promptFonts->Hide();
    m_contextTips->Hide();
    SetSizer(sizer);
}

void CGeneralOptionPage::OnOK() {
    m_values.m_versionIndex = m_version->GetSelection();
    m_values.m_reloadLastDocument = m_reload->GetValue();
    m_values.m_promptToSubstituteFonts = m_promptFonts->GetValue();
    m_values.m_showContextTips = m_contextTips->GetValue();
    m_values.Save();
}

// ---- Timeline ----

void CTimelineOptionPage::OnInitPage() {
    m_values.Load();
    // Indexed by CTimelineOptionValues::Box, so the rows must stay in the order of that enum.
    static const struct {
        int id;
        const char* text;
    } kBoxes[CTimelineOptionValues::kBoxCount] = {
        {2052, "Show effect and sound &name in timeline"},
        {2053, "Show &tips for timeline items"},
        {2054, "Show all &elements in timeline"},
    };
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    for (int box = 0; box < CTimelineOptionValues::kBoxCount; ++box) {
        const auto which = static_cast<CTimelineOptionValues::Box>(box);
        m_boxes[box] = AddCheckBox(sizer, kBoxes[box].id, kBoxes[box].text, m_values.Get(which));
        // Each click goes straight into m_values, which is why OnOK has no boxes to read. The
        // page's index is captured by value, as the loop variable is gone when the handler runs.
        m_boxes[box]->Bind(wxEVT_CHECKBOX,
                           [this, which](wxCommandEvent& event) { m_values.Set(which, event.IsChecked()); });
    }
    SetSizer(sizer);
}

void CTimelineOptionPage::OnOK() {
    m_values.Apply();
}

// ---- Design ----

void CDesignOptionPage::OnInitPage() {
    m_values.Load();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_border = AddCheckBox(sizer, 2021, "Show &border around the canvas", m_values.m_showCanvasBorder);
    m_tips = AddCheckBox(sizer, 2022, "Show &tips in design window", m_values.m_showDesignTips);
    m_tipsAtTop = AddCheckBox(sizer, 2023, "&Always show tips at top of the mouse ", m_values.m_tipsAtTopOfMouse, 10);
    m_animated = AddCheckBox(sizer, 2024, "Show &animated rectangles", m_values.m_showAnimatedRects);
    m_animated->Hide();
    // Sets the state for the loaded values; SetValue sends no checkbox event, so the handler below
    // would not do it until the first click.
    m_tipsAtTop->Enable(m_values.IsTipsAtTopEnabled());
    m_tips->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
        // Stored first, because IsTipsAtTopEnabled is asked of m_values and not of the box.
        m_values.m_showDesignTips = event.IsChecked();
        m_tipsAtTop->Enable(m_values.IsTipsAtTopEnabled());
    });
    SetSizer(sizer);
}

void CDesignOptionPage::OnOK() {
    m_values.m_showCanvasBorder = m_border->GetValue();
    m_values.m_showDesignTips = m_tips->GetValue();
    m_values.m_tipsAtTopOfMouse = m_tipsAtTop->GetValue(); // saved even while disabled
    m_values.Save();
    m_values.Apply();
}

// ---- ActionScript ----

void CActionScriptOptionPage::OnInitPage() {
    m_values.Load();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The Design page uses id 2022 too. The pages reach their boxes through pointers, so the ids
    // do not clash, but a search of the whole sheet by id would be ambiguous.
    m_autoList = AddCheckBox(sizer, 2022, "Auto list &members", m_values.m_autoListMembers);
    m_lineNumbers = AddCheckBox(sizer, 2026, "Show line &numbers", m_values.m_showLineNumbers);
    m_omitTrace = AddCheckBox(sizer, 2027, "&Omit trace() while exporting movie ", m_values.m_omitTrace);
    m_classPath = new CClassPathListBox(this, 2028, "Class path");
    m_classPath->SetEntries(m_values.m_classPath);
    m_classPath->SelectItem(0);
    // The list keeps its top-left corner and follows the page with its bottom-right corner.
    sizer->Add(m_classPath, 1, wxEXPAND | wxALL, ConvertDialogToPixels(wxSize(kMargin, 0)).x);
    SetSizer(sizer);
}

void CActionScriptOptionPage::OnOK() {
    // Must come before GetEntries below, so that the list is read with no entry still being
    // edited.
    m_classPath->EndEditing();
    m_values.m_autoListMembers = m_autoList->GetValue();
    m_values.m_showLineNumbers = m_lineNumbers->GetValue();
    m_values.m_omitTrace = m_omitTrace->GetValue();
    m_values.m_classPath = m_classPath->GetEntries();
    m_values.Save();
    m_values.Apply();
}

// ---- The sheet ----

CProjectOptionSheet::CProjectOptionSheet(int captionId, wxWindow* parent, int selectPage) {
    Create(parent, wxID_ANY, wxString::FromUTF8(std::string(ShellStrings::Text(captionId))));
    CreateButtons(wxOK | wxCANCEL | wxHELP);
    wxBookCtrlBase* book = GetBookCtrl();
    m_general = new CGeneralOptionPage(book);
    m_timeline = new CTimelineOptionPage(book);
    m_design = new CDesignOptionPage(book);
    m_actionScript = new CActionScriptOptionPage(book);
    for (COptionPage* page : Pages())
        book->AddPage(page, page->GetTitle());
    const int count = static_cast<int>(Pages().size());
    // An index outside the pages falls back to General: with four pages, 3 selects ActionScript,
    // while -1 and 4 both give 0.
    const int first = selectPage >= 0 && selectPage < count ? selectPage : 0;
    book->ChangeSelection(first);
    // ChangeSelection sends no page-changed event, and the handler is bound only further down, so
    // the first page has to be initialised by hand.
    Pages()[first]->EnsureInitialised();
    LayoutDialog();

    book->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, &CProjectOptionSheet::OnPageChanged, this);
    Bind(wxEVT_BUTTON, &CProjectOptionSheet::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CProjectOptionSheet::OnHelp, this, wxID_HELP);
    Bind(wxEVT_CHAR_HOOK, &CProjectOptionSheet::OnCharHook, this);
}

// The order here is the order of the tabs, and the book's page numbers are used as indexes into
// it.
std::vector<COptionPage*> CProjectOptionSheet::Pages() const {
    return {m_general, m_timeline, m_design, m_actionScript};
}

void CProjectOptionSheet::OnPageChanged(wxBookCtrlEvent& event) {
    const int page = event.GetSelection();
    // The book reports -1 when no page is selected, which must not be used as an index.
    if (page >= 0 && page < static_cast<int>(Pages().size()))
        Pages()[page]->EnsureInitialised();
    event.Skip();
}

void CProjectOptionSheet::OnOK(wxCommandEvent&) {
    // A page that was never opened has null control pointers and nothing to save, so it is passed
    // over.
    for (COptionPage* page : Pages())
        if (page->IsInitialised())
            page->OnOK();
    EndModal(wxID_OK);
}

void CProjectOptionSheet::OnHelp(wxCommandEvent&) {
    OpenHelpTopic(kOptionsHelpTopic);
}

void CProjectOptionSheet::OnCharHook(wxKeyEvent& event) {
    // Only plain F1 is taken; F1 with a modifier and all other keys go on to the controls.
    if (event.GetKeyCode() == WXK_F1 && event.GetModifiers() == wxMOD_NONE) {
        OpenHelpTopic(kOptionsHelpTopic);
        return;
    }
    event.Skip();
}
