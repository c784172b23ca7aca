#pragma once

#include <wx/dialog.h>

#include <cstdint>
#include <string>

class CLinkage;
class CMovieModel;
class wxCheckBox;
class wxRadioButton;
class wxTextCtrl;

// Which controls of the Linkage dialog a linkage type leaves enabled.
struct LinkageControls {
    bool firstFrame, identifier, url, className;
};
LinkageControls LinkageControlsFor(int32_t type);

// "Export for runtime sharing" (347): edits one library item's linkage and writes it only when OK succeeds.
class CLinkagePane : public wxDialog {
public:
    CLinkagePane(CMovieModel* movie, CLinkage* linkage, wxWindow* parent);

    // The identifier may be used: not empty, and the edited linkage's own or one that no item, picture or
    // sound of the movie exports or imports (compared with case).
    bool IsIdentifierUnique(const std::string& identifier) const;
    static bool IsIdentifierUnique(const CMovieModel* movie, const CLinkage& edited, const std::string& identifier);

    // OK: the linkage written from the controls, or message 141 and the dialog stays open; true when
    // written.
    bool Apply();

    wxRadioButton* GetTypeButton(int32_t type) const { return m_types[type < 0 || type > 2 ? 0 : type]; }
    wxCheckBox* GetFirstFrameBox() const { return m_firstFrame; }
    wxTextCtrl* GetIdentifierEdit() const { return m_identifier; }
    wxTextCtrl* GetUrlEdit() const { return m_url; }
    wxTextCtrl* GetClassEdit() const { return m_className; }

private:
    void OnType(int32_t type);
    void OnOk(wxCommandEvent& event);

    CMovieModel* m_movie;
    CLinkage* m_linkage;
    wxRadioButton* m_types[3] = {};
    wxCheckBox* m_firstFrame = nullptr;
    wxTextCtrl* m_identifier = nullptr;
    wxTextCtrl* m_url = nullptr;
    wxTextCtrl* m_className = nullptr;
};
