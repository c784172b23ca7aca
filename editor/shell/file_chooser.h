#pragma once

#include <functional>
#include <string>
#include <vector>

class wxWindow;

// The file dialogs of the Open, Decompiling SWF and Insert Image commands: an open dialog with the title,
// the filter (as the resources write it) and single or multiple selection, resizable and without a
// read-only box.
struct FileChooserRequest {
    std::string title;
    std::string filter;
    bool multiple = false;
    // A save dialog (with the overwrite prompt) offering the name; the extension (with its dot) is added to
    // a chosen name that has none.
    bool save = false;
    std::string defaultName{};
    std::string defaultExtension{};
    // A save dialog that asks before an existing file is replaced; off where the caller asks itself.
    bool overwritePrompt = true;
    // The folder the dialog starts in; empty: the desktop's choice.
    std::string folder{};
};

// Where a file dialog about a document starts: the folder of its file, or the user's documents folder for a
// document without one (or whose folder is gone).
std::string DocumentStartFolder(const std::string& documentPath);

// The chosen paths in the dialog's order; none after Cancel.
std::vector<std::string> ChooseFilesToOpen(wxWindow* parent, const FileChooserRequest& request);

// The chosen path of a save dialog; empty after Cancel.
std::string ChooseFileToSave(wxWindow* parent, const FileChooserRequest& request);

// Tests answer in the dialog's place; returns the previous answerer (empty: the dialog).
using FileChooser = std::function<std::vector<std::string>(const FileChooserRequest&)>;
FileChooser SetFileChooser(FileChooser chooser);
