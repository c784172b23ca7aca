/*
 * Lets the user choose which character ranges and extra characters of a text are embedded, and
 * writes such a choice into a text element. The constructor fills the list and checks the rows of
 * the flags it was given; from then on the check events alone keep the running total. Insert Used
 * draws characters from the text selected on the stage. The results are gathered from the controls
 * on OK, while StoreInText is a separate step that works without the dialog.
 */
#include "editor/shell/embed_font_pane.h"

#include "editor/stage/operations/active_views.h"
#include "editor/stage/operations/current_objects.h"
#include "model/current_movie.h"
#include "model/instance.h"
#include "model/text_run.h"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace EmbedFont {

// The index must be below kEmbeddedRangeCount, as the table is read without a check.
std::string RangeListText(size_t index) {
    const EmbeddedRange& range = kEmbeddedRanges[index];
    return std::string(range.name) + "(" + std::to_string(range.count) + " characters)";
}

int SelectedTotal(const std::array<uint8_t, kEmbeddedRangeCount>& flags) {
    int total = 0;
    for (size_t i = 0; i < kEmbeddedRangeCount; ++i)
        if (flags[i])
            total += kEmbeddedRanges[i].count;
    return total;
}

std::string TotalText(int total) {
    return std::to_string(total) + " characters were selected"; // 3088
}

// Characters already in used keep their place and new ones follow in text order: used "ab" and a
// text "b ca" give "abc". Each character is searched for as a whole UTF-8 string, so one of
// several bytes is added or skipped as a unit.
std::string CollectUsedCharacters(const CTextElement& text, std::string used) {
    for (const auto& run : text.m_runs) {
        if (run->m_charKind == RunCharKind::LineBreak || run->GetCharacter() == u' ')
            continue;
        const std::string character = run->GetCharacterText();
        if (used.find(character) == std::string::npos)
            used += character;
    }
    return used;
}

void StoreInText(CTextElement& text, const std::string& additional,
                 const std::array<uint8_t, kEmbeddedRangeCount>& flags) {
    text.m_embeddedChars = additional;
    // Clearing first keeps the names in step with the flags when a text is stored a second time;
    // otherwise the old names would remain in front of the new ones.
    text.m_embeddedRangeNames.clear();
    for (size_t i = 0; i < kEmbeddedRangeCount; ++i)
        if (flags[i])
            text.m_embeddedRangeNames.emplace_back(kEmbeddedRanges[i].name);
    text.m_embeddedRangeFlags = flags;
}

} // namespace EmbedFont

namespace {
constexpr int kListId = 2031;
constexpr int kInsertUsedId = 2033;
constexpr int kEditId = 1102;
constexpr int kCountId = 2034;
constexpr int kFocusList = 33235; // Alt+S
constexpr int kFocusEdit = 33236; // Alt+A
} // namespace

CEmbedFontPane::CEmbedFontPane(const std::string& additional, const uint8_t* rangeFlags, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Embed Font"), m_initialChars(additional) {
    // A null pointer leaves all flags at 0, so no row starts checked; any other must point to at
    // least kEmbeddedRangeCount bytes.
    if (rangeFlags)
        std::copy(rangeFlags, rangeFlags + kEmbeddedRangeCount, m_rangeFlags.begin());

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, "&Select character ranges:"), 0, wxALL, 6);
    m_list = new wxListCtrl(this, kListId, wxDefaultPosition, wxSize(340, 220), wxLC_REPORT | wxLC_SINGLE_SEL);
    sizer->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT, 6);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "&Additional character:"), 1, wxALIGN_CENTER_VERTICAL);
    auto* insertUsed = new wxButton(this, kInsertUsedId, "Insert &Used");
    row->Add(insertUsed, 0);
    sizer->Add(row, 0, wxEXPAND | wxALL, 6);
    m_edit = new wxTextCtrl(this, kEditId, wxString(), wxDefaultPosition, wxSize(-1, 60), wxTE_MULTILINE);
    sizer->Add(m_edit, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
    m_count = new wxStaticText(this, kCountId, "0 characters were selected");
    sizer->Add(m_count, 0, wxEXPAND | wxALL, 6);
    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(sizer);

    // Initialisation: the rows, the edit, the names, then the checks; each check that turns on counts.
    m_list->EnableCheckBoxes(true);
    m_list->AppendColumn("Character Ranges", wxLIST_FORMAT_LEFT, 315);
    // Row i stands for range i of the table. The initial checks and OnOk rely on this, so the rows
    // must not be sorted or filtered.
    for (size_t i = 0; i < kEmbeddedRangeCount; ++i) {
        const long item = m_list->InsertItem(static_cast<long>(i), wxString::FromUTF8(EmbedFont::RangeListText(i)));
        // The row carries its character count, which OnItemChecked adds or subtracts.
        m_list->SetItemData(item, kEmbeddedRanges[i].count);
    }
    m_list->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_edit->SetValue(wxString::FromUTF8(m_initialChars));
    for (size_t i = 0; i < kEmbeddedRangeCount; ++i)
        m_rangeNames[i] = kEmbeddedRanges[i].name;
    // Both handlers are bound before the stored flags are checked below, because m_total starts at
    // 0 and changes only through these events. Bound later, the total would miss the ranges that
    // start checked.
    m_list->Bind(wxEVT_LIST_ITEM_CHECKED, [this](wxListEvent& e) { OnItemChecked(e, true); });
    m_list->Bind(wxEVT_LIST_ITEM_UNCHECKED, [this](wxListEvent& e) { OnItemChecked(e, false); });
    for (size_t i = 0; i < kEmbeddedRangeCount; ++i)
        if (m_rangeFlags[i])
            m_list->CheckItem(static_cast<long>(i), true);

    insertUsed->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnInsertUsed(); });
    Bind(wxEVT_BUTTON, &CEmbedFontPane::OnOk, this, wxID_OK);
    wxAcceleratorEntry keys[] = {{wxACCEL_ALT, 'S', kFocusList}, {wxACCEL_ALT, 'A', kFocusEdit}};
    SetAcceleratorTable(wxAcceleratorTable(2, keys));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { m_list->SetFocus(); }, kFocusList);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { m_edit->SetFocus(); }, kFocusEdit);
}

// Checking a range of 26 characters raises the total by 26 and unchecking it takes the same 26
// off, so the total needs no new pass over the list.
void CEmbedFontPane::OnItemChecked(wxListEvent& event, bool checked) {
    const int count = static_cast<int>(m_list->GetItemData(event.GetIndex()));
    m_total += checked ? count : -count;
    ShowTotal();
}

void CEmbedFontPane::ShowTotal() {
    m_count->SetLabel(wxString::FromUTF8(EmbedFont::TotalText(m_total)));
}

// Nothing is inserted without an active stage and a selected text instance, nor while the stage
// has a text editor open.
void CEmbedFontPane::OnInsertUsed() {
    IStageView* stage = GetActiveViews().stage;
    if (!stage || !GetSelection())
        return;
    stage->SetDisplayStale();
    CInstance* instance = GetSelectedTextInstance();
    if (!instance || stage->HasTextEditor())
        return;
    const CTextElement* text = FindMovieLibraryObject(instance->FirstElementId());
    if (!text)
        return;
    m_usedChars = EmbedFont::CollectUsedCharacters(*text, m_usedChars);
    m_edit->SetValue(m_edit->GetValue() + wxString::FromUTF8(m_usedChars));
}

// The flags and the additional characters are taken over only here. After Cancel, GetRangeFlags
// still gives the flags passed in and GetAdditionalCharacters an empty string.
void CEmbedFontPane::OnOk(wxCommandEvent&) {
    for (size_t i = 0; i < kEmbeddedRangeCount; ++i)
        m_rangeFlags[i] = m_list->IsItemChecked(static_cast<long>(i)) ? 1 : 0;
    m_resultChars = m_edit->GetValue().utf8_string();
    EndModal(wxID_OK);
}
