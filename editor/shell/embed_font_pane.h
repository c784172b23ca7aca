#pragma once

#include "model/text_element.h"

#include <wx/dialog.h>

#include <array>
#include <cstdint>
#include <string>

class wxListCtrl;
class wxListEvent;
class wxStaticText;
class wxTextCtrl;

// The rules of the Embed Font dialog without a window.
namespace EmbedFont {
// "Uppercase(26 characters)": the list text of range i of kEmbeddedRanges.
std::string RangeListText(size_t index);
// The plain sum of the checked ranges' counts (overlapping ranges count twice).
int SelectedTotal(const std::array<uint8_t, kEmbeddedRangeCount>& flags);
// "%d characters were selected".
std::string TotalText(int total);
// The text's characters appended to used, each once, leaving out line breaks and spaces (UTF-8).
std::string CollectUsedCharacters(const CTextElement& text, std::string used);
// What the text pane stores on OK: the additional characters, the names of the checked ranges in table
// order, and the flags.
void StoreInText(CTextElement& text, const std::string& additional,
                 const std::array<uint8_t, kEmbeddedRangeCount>& flags);
} // namespace EmbedFont

// The modal "Embed Font" dialog: which of the 25 character ranges of a text's font, and which additional
// characters, go into the SWF file. The caller reads the results after wxID_OK.
class CEmbedFontPane : public wxDialog {
public:
    // The flags are copied; the caller's array is not written.
    CEmbedFontPane(const std::string& additional, const uint8_t* rangeFlags, wxWindow* parent);

    const std::string& GetAdditionalCharacters() const { return m_resultChars; }
    const std::array<uint8_t, kEmbeddedRangeCount>& GetRangeFlags() const { return m_rangeFlags; }
    const std::array<std::string, kEmbeddedRangeCount>& GetRangeNames() const { return m_rangeNames; }
    int GetTotal() const { return m_total; }

    wxListCtrl* GetList() const { return m_list; }
    wxTextCtrl* GetEdit() const { return m_edit; }
    wxStaticText* GetCountStatic() const { return m_count; }

    // Insert Used (button 2033): the characters of the selected text instance appended to the edit.
    void OnInsertUsed();

private:
    void OnItemChecked(wxListEvent& event, bool checked);
    void OnOk(wxCommandEvent& event);
    void ShowTotal();

    wxListCtrl* m_list = nullptr;
    wxStaticText* m_count = nullptr;
    wxTextCtrl* m_edit = nullptr;
    int m_total = 0;
    std::string m_usedChars;
    std::string m_initialChars;
    std::string m_resultChars;
    std::array<std::string, kEmbeddedRangeCount> m_rangeNames;
    std::array<uint8_t, kEmbeddedRangeCount> m_rangeFlags{};
};
