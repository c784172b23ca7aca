/*
 * Asks for files to open or a path to save, through the wxWidgets dialog or through a replacement
 * function set with SetFileChooser. Both choosing functions look for the replacement first and
 * show a dialog only when it is empty. DocumentStartFolder supplies a folder that a caller can put
 * into the request.
 */
#include "editor/shell/file_chooser.h"

#include "editor/shell/shell_strings.h"

#include <wx/filedlg.h>
#include <wx/stdpaths.h>

#include <filesystem>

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
    wxFileDialog dialog(parent, wxString::FromUTF8(request.title), wxString::FromUTF8(request.folder), wxEmptyString,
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

std::string ChooseFileToSave(wxWindow* parent, const FileChooserRequest& request) {
    // The caller's request is constant, so the save flag is set on a copy; it tells a replacement
    // chooser which kind of dialog it stands in for.
    FileChooserRequest save = request;
    save.save = true;
    std::string path;
    if (Chooser()) {
        const std::vector<std::string> chosen = Chooser()(save);
        if (!chosen.empty())
            path = chosen.front();
    } else {
        wxFileDialog dialog(parent, wxString::FromUTF8(request.title), wxString::FromUTF8(request.folder),
                            wxString::FromUTF8(request.defaultName),
                            wxString::FromUTF8(ShellStrings::DialogFilter(request.filter)),
                            request.overwritePrompt ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_SAVE);
        if (dialog.ShowModal() != wxID_OK)
            return {};
        path = dialog.GetPath().utf8_string();
    }
    // Only the part after the last slash is searched for a dot, so a folder name cannot pass for
    // an extension: "/work/v1.2/movie" with ".swf" becomes "/work/v1.2/movie.swf". Without a
    // slash, npos + 1 wraps to 0 and the whole path is the name.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    if (!path.empty() && !request.defaultExtension.empty() && name.find('.') == std::string::npos)
        path += request.defaultExtension;
    return path;
}

// A bare file name has an empty parent path, which is no directory, so it too leads to the
// documents folder.
std::string DocumentStartFolder(const std::string& documentPath) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(documentPath).parent_path();
    if (!documentPath.empty() && std::filesystem::is_directory(folder, ec))
        return folder.string();
    return wxStandardPaths::Get().GetDocumentsDir().utf8_string();
}

// After the swap the parameter holds the previous chooser, which a caller can pass back later to
// restore it.
FileChooser SetFileChooser(FileChooser chooser) {
    std::swap(Chooser(), chooser);
    return chooser;
}
