#pragma once

// CDlgMissingFonts: the missing-fonts dialog.

#include <wx/dialog.h>

#include <string>
#include <utility>
#include <vector>

class CFontComboEx;
class CFontSubstituter;
struct MissingFontRecord;
class wxListCtrl;

// The missing-fonts dialog's rules without a window.
namespace MissingFonts {
inline constexpr char kPreferredFace[] = "Arial";
// The column headers: the missing font and its substitute.
inline constexpr char kFontColumn[] = "Missing Font";
inline constexpr char kSubstituteColumn[] = "Substitute";
// "Arial" when the faces hold it, else the first face ("Arial" when there is none).
std::string DefaultFace(const std::vector<std::string>& faces);
// One row per record, in record order: its font, and its substitute or the default face.
std::vector<std::pair<std::string, std::string>> Rows(const std::vector<MissingFontRecord>& records,
                                                      const std::string& defaultFace);
// OK: the record of each row's font takes the row's substitute.
void WriteSubstitutes(CFontSubstituter& substituter, const std::vector<std::pair<std::string, std::string>>& rows);
} // namespace MissingFonts

// "Substitute Missing Fonts": a substitute for each font the substituter found missing. No Cancel button;
// closing it otherwise changes nothing.
class CDlgMissingFonts : public wxDialog {
public:
    CDlgMissingFonts(CFontSubstituter& substituter, wxWindow* parent);

    void FillList();
    // The combo's choice goes into every selected row.
    void ApplySubstitute();
    // The default face into the combo and the selected rows.
    void OnSystemDefault();
    void OnOK();

    wxListCtrl* GetList() const { return m_list; }
    CFontComboEx* GetCombo() const { return m_combo; }
    const std::string& GetDefaultFace() const { return m_defaultFace; }
    std::vector<std::pair<std::string, std::string>> GetRows() const;

private:
    CFontSubstituter& m_substituter;
    wxListCtrl* m_list = nullptr;
    CFontComboEx* m_combo = nullptr;
    std::string m_defaultFace = MissingFonts::kPreferredFace;
    std::string m_chosenFace;
};
