// CDlgMissingFonts: the missing-fonts dialog.
#include "editor/shell/missing_fonts_dialog.h"

#include "editor/document/font_substituter.h"
#include "editor/panels/controls/font_combo.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace MissingFonts {

std::string DefaultFace(const std::vector<std::string>& faces) {
    // The empty test comes first because front() below needs at least one face. The search is an
    // exact, case-sensitive match.
    if (faces.empty() || std::find(faces.begin(), faces.end(), kPreferredFace) != faces.end())
        return kPreferredFace;
    return faces.front();
}

std::vector<std::pair<std::string, std::string>> Rows(const std::vector<MissingFontRecord>& records,
                                                      const std::string& defaultFace) {
    std::vector<std::pair<std::string, std::string>> rows;
    // An empty substitute means none has been set yet. The default shown in its place is ordinary
    // row text, so OK stores it in the record like a face the user picked.
    for (const MissingFontRecord& record : records)
        rows.emplace_back(record.m_fontName, record.m_substitute.empty() ? defaultFace : record.m_substitute);
    return rows;
}

// Rows are matched to records by font name, not by index, because the list is sorted and its order
// can differ from the records'. A row whose font has no record is skipped.
void WriteSubstitutes(CFontSubstituter& substituter, const std::vector<std::pair<std::string, std::string>>& rows) {
    for (const auto& [font, substitute] : rows)
        if (MissingFontRecord* record = substituter.FindFont(font))
            record->m_substitute = substitute;
}

} // namespace MissingFonts

CDlgMissingFonts::CDlgMissingFonts(CFontSubstituter& substituter, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Substitute Missing Fonts"), m_substituter(substituter) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* text = new wxStaticText(this, wxID_ANY,
                                  "Some text uses fonts not installed on your system. This text will display and "
                                  "publish using the font &mapping bellow:");
    text->Wrap(480);
    sizer->Add(text, 0, wxALL, 8);
    // The sort style orders rows by the missing font's name, so a row's index says nothing about
    // its record's place.
    m_list = new wxListCtrl(this, 2041, wxDefaultPosition, wxSize(490, 170),
                            wxLC_REPORT | wxLC_SORT_ASCENDING | wxLC_HRULES | wxLC_VRULES);
    sizer->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* systemDefault = new wxButton(this, 2103, "&System Default");
    row->Add(systemDefault, 0, wxRIGHT, 12);
    row->Add(new wxStaticText(this, wxID_ANY, "Substitute &font:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_combo = new CFontComboEx(this, 2045, wxDefaultPosition, wxSize(200, -1));
    row->Add(m_combo, 1);
    sizer->Add(row, 0, wxEXPAND | wxALL, 8);
    auto* buttons = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->Realize();
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(sizer);

    // FillList reads the combo's entries and the list's client width, so the combo's set-up and
    // the sizer fit both come before it.
    m_combo->InitControl(m_chosenFace);
    FillList();
    m_combo->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { ApplySubstitute(); });
    systemDefault->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSystemDefault(); });
    // This handler does not skip the event, so the dialog's own OK handling does not run and OnOK
    // has to end the modal loop itself.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
}

// Call it once per dialog: it appends columns and rows without clearing what is there.
void CDlgMissingFonts::FillList() {
    const int half = m_list->GetClientSize().x / 2;
    m_list->AppendColumn(MissingFonts::kFontColumn, wxLIST_FORMAT_LEFT, half);
    m_list->AppendColumn(MissingFonts::kSubstituteColumn, wxLIST_FORMAT_LEFT, half);
    std::vector<std::string> faces;
    for (unsigned i = 0; i < m_combo->GetCount(); ++i)
        faces.push_back(m_combo->GetString(i).utf8_string());
    // The default is picked from the faces the combo offers, so it has to be known before the rows
    // are built, as records without a substitute show it.
    m_defaultFace = MissingFonts::DefaultFace(faces);
    m_combo->SetStringSelection(wxString::FromUTF8(m_defaultFace));
    for (const auto& [font, substitute] : MissingFonts::Rows(m_substituter.GetRecords(), m_defaultFace)) {
        // The sorted list may put the row somewhere other than the index asked for, so the
        // substitute is set through the index InsertItem returns.
        const long item = m_list->InsertItem(m_list->GetItemCount(), wxString::FromUTF8(font));
        m_list->SetItem(item, 1, wxString::FromUTF8(substitute));
    }
}

void CDlgMissingFonts::ApplySubstitute() {
    m_chosenFace = m_combo->GetValue().utf8_string();
    // Starting from -1 includes row 0. Only the second column's text changes, so the selection the
    // loop walks stays intact. With nothing selected no row changes, but the face is still
    // remembered.
    for (long item = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item != -1;
         item = m_list->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        m_list->SetItem(item, 1, wxString::FromUTF8(m_chosenFace));
}

void CDlgMissingFonts::OnSystemDefault() {
    // SetStringSelection sends no combo box event, so the handler bound in the constructor does
    // not run and the rows must be updated by the direct call below.
    m_combo->SetStringSelection(wxString::FromUTF8(m_defaultFace));
    ApplySubstitute();
}

std::vector<std::pair<std::string, std::string>> CDlgMissingFonts::GetRows() const {
    std::vector<std::pair<std::string, std::string>> rows;
    for (long item = 0; item < m_list->GetItemCount(); ++item)
        rows.emplace_back(m_list->GetItemText(item, 0).utf8_string(), m_list->GetItemText(item, 1).utf8_string());
    return rows;
}

// The substituter is written only here; until then the choices live as text in the list. For
// example, a font with no substitute and a default of Arial gets Arial in its record, even if its
// row was never touched.
void CDlgMissingFonts::OnOK() {
    MissingFonts::WriteSubstitutes(m_substituter, GetRows());
    EndModal(wxID_OK);
}
