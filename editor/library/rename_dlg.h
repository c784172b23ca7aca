#pragma once

#include <wx/dialog.h>

#include <string>

class CMovieModel;
class CTimeline;
class wxTextCtrl;

// The Rename dialog (188): asks for a new name of a gallery file (kind 0), a library item (1), a layer (2),
// a scene (3) or a library folder (4) and checks it against the names of its kind, without regard to case;
// the caller applies the name.
class CRenameDlg : public wxDialog {
public:
    static constexpr int kMaxLength = 50;

    // The caption is the string of the id when it is not 0.
    CRenameDlg(int kind, const std::string& oldName, int captionId, wxWindow* parent);

    // What the checks use (set after construction).
    void SetMovie(const CMovieModel* movie) { m_movie = movie; }
    void SetTimeline(const CTimeline* timeline) { m_timeline = timeline; }

    // True when the dialog ended with OK and the name differs from the old one (bytes compared).
    bool RunModal();
    // The new name as typed, not trimmed (the window's own GetName is wx's).
    const std::string& GetNewName() const { return m_newName; }
    wxTextCtrl* GetEdit() const { return m_edit; }

    // OK's checks on the name: messages for a blank or used name; true when the dialog may close.
    static bool AcceptName(int kind, const std::string& oldName, const std::string& newName, const CMovieModel* movie,
                           const CTimeline* timeline);
    // A name of the kind's table equals the name (any case).
    static bool IsNameUsed(int kind, const std::string& name, const CMovieModel* movie, const CTimeline* timeline);

private:
    void OnOk(wxCommandEvent& event);

    int m_kind;
    std::string m_oldName;
    std::string m_newName;
    const CMovieModel* m_movie = nullptr;
    const CTimeline* m_timeline = nullptr;
    wxTextCtrl* m_edit = nullptr;
};
