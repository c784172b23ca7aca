#pragma once

#include <wx/dialog.h>

#include <cstdint>
#include <string>

class CMovieModel;
class wxRadioButton;
class wxTextCtrl;

// The New Symbol dialog (234): an empty movie clip, button or graphic symbol of the current movie under a
// name that no library item has; movie clips and buttons go into the given folder, graphics never do.
class CNewSymbol : public wxDialog {
public:
    enum Type { kMovieClip = 1, kButton = 2, kGraphic = 3 };
    static constexpr int kCreateStep = 223;

    explicit CNewSymbol(wxWindow* parent);
    void SetFolder(int32_t folderId) { m_folderId = folderId; }

    wxTextCtrl* GetNameEdit() const { return m_edit; }
    wxRadioButton* GetTypeButton(Type type) const;
    int GetType() const { return m_type; }

    // OK's rules without the window: the trimmed name checked (the questions asked through the message
    // sink), then the symbol made with its undo step. False when the dialog stays open.
    static bool CreateSymbol(const std::string& typed, int type, int32_t folderId);

private:
    void OnOk(wxCommandEvent& event);
    void FocusName();

    wxTextCtrl* m_edit = nullptr;
    wxRadioButton* m_buttons[3] = {};
    int m_type = kMovieClip;
    int32_t m_folderId = 0;
};
