#include "editor/shell/file_chooser.h"

#include "editor/shell/shell_strings.h"

#include <wx/filedlg.h>

namespace {

FileChooser& Chooser() {
    static FileChooser chooser;
    return chooser;
}

} // namespace

std::vector<std::string> ChooseFilesToOpen(wxWindow* parent, const FileChooserRequest& request) {
    if (Chooser())
        return Chooser()(request);
    long style = wxFD_OPEN | wxFD_FILE_MUST_EXIST;
    if (request.multiple)
        style |= wxFD_MULTIPLE;
    wxFileDialog dialog(parent, wxString::FromUTF8(request.title), wxEmptyString, wxEmptyString,
                        wxString::FromUTF8(ShellStrings::DialogFilter(request.filter)), style);
    std::vector<std::string> files;
    if (dialog.ShowModal() != wxID_OK)
        return files;
    wxArrayString paths;
    dialog.GetPaths(paths);
    for (const wxString& path : paths)
        files.push_back(path.utf8_string());
    return files;
}

FileChooser SetFileChooser(FileChooser chooser) {
    std::swap(Chooser(), chooser);
    return chooser;
}
