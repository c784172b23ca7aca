/*
 * Asks for a new name and keeps the dialog open until the name passes the checks or the user gives
 * up. OnOk stores the typed text and passes it to AcceptName, which reports a blank or used name
 * and asks IsNameUsed to search the table of the kind. The movie and timeline have to be set
 * before the dialog runs, since a null one makes its names count as free.
 */
#include "editor/library/rename_dlg.h"

#include "editor/library/library_strings.h"
#include "editor/library/string_table.h"
#include "model/movie_model.h"
#include "platform/message_sink.h"
#include "platform/text.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

std::string Trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    // The last position exists because a first one was found. For two blanks, "a b" and a blank,
    // first is 2 and last is 4, so 3 characters are kept.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool FolderNameUsed(const CMovieModel& movie, const std::string& name) {
    for (const CLibraryFolder* f = movie.NextFolderNode(nullptr); f; f = movie.NextFolderNode(f))
        if (quarnel::EqualsNoCase(f->m_name, name))
            return true;
    return false;
}

} // namespace

CRenameDlg::CRenameDlg(int kind, const std::string& oldName, int captionId, wxWindow* parent)
    : wxDialog(parent, 188, "Rename"), m_kind(kind), m_oldName(oldName) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Enter a new name:"), 0, wxLEFT | wxRIGHT | wxTOP, 8);
    m_edit = new wxTextCtrl(this, 1124, wxString::FromUTF8(oldName), wxDefaultPosition, wxSize(260, -1));
    m_edit->SetMaxLength(kMaxLength);
    sizer->Add(m_edit, 0, wxEXPAND | wxALL, 8);
    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(sizer);
    const std::string caption = captionId ? LoadResourceString(captionId) : std::string();
    if (!caption.empty())
        SetTitle(wxString::FromUTF8(caption));
    m_edit->SetFocus();
    m_edit->SelectAll();
    m_edit->ShowPosition(m_edit->GetLastPosition());
    // OnOk does not skip the event, so wx's own OK handling does not close the dialog when a name
    // is refused.
    Bind(wxEVT_BUTTON, &CRenameDlg::OnOk, this, wxID_OK);
}

bool CRenameDlg::RunModal() {
    // The result is tested first because a refused name followed by Cancel stays in m_newName.
    return ShowModal() == wxID_OK && m_newName != m_oldName;
}

void CRenameDlg::OnOk(wxCommandEvent&) {
    m_newName = m_edit->GetValue().utf8_string();
    if (AcceptName(m_kind, m_oldName, m_newName, m_movie, m_timeline))
        EndModal(wxID_OK);
}

bool CRenameDlg::AcceptName(int kind, const std::string& oldName, const std::string& newName, const CMovieModel* movie,
                            const CTimeline* timeline) {
    // Has to come before the search, where an unchanged name would find its own entry and be
    // refused.
    if (newName == oldName)
        return true;
    if (Trimmed(newName).empty()) {
        quarnel::ShowMessage(std::string(LibraryStrings::Text(LibraryStrings::kEnterName)),
                             quarnel::MessageKind::Warning);
        return false;
    }
    if (IsNameUsed(kind, newName, movie, timeline)) {
        quarnel::ShowMessage(std::string(LibraryStrings::Text(LibraryStrings::kNameUsed)),
                             quarnel::MessageKind::Warning);
        return false;
    }
    return true;
}

bool CRenameDlg::IsNameUsed(int kind, const std::string& name, const CMovieModel* movie, const CTimeline* timeline) {
    // Kind 0 has no case here and falls to the default, so a gallery file's name is not looked up.
    switch (kind) {
    case 1:
        return movie && movie->LibraryNameExists(name);
    case 2:
        if (timeline)
            for (const auto& layer : timeline->m_layers)
                if (quarnel::EqualsNoCase(layer->m_name, name))
                    return true;
        return false;
    case 3:
        return movie && movie->SceneNameExists(name);
    case 4:
        return movie && FolderNameUsed(*movie, name);
    default:
        return false;
    }
}
