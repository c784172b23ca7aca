#pragma once

// For the plug-ins' wizard pages (header-only, wx): the file and folder choices, answered by a test's picker
// when one is installed, else by the toolkit's dialogs.
#include "templates/common/photo_pages.h"

#include "platform/picker_answers.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>

#include <optional>
#include <string>
#include <vector>

// The photos chosen (several at once) for a photo page; none when cancelled.
inline std::vector<std::string> ChoosePhotoFiles(wxWindow* parent, const char* filter) {
    quarnel::PickerRequest request;
    request.kind = quarnel::PickerRequest::Kind::OpenFiles;
    request.filter = filter;
    request.multiple = true;
    if (std::optional<std::vector<std::string>> answered = quarnel::AnswerPicker(request))
        return std::move(*answered);
    std::vector<std::string> paths;
    wxFileDialog dialog(parent, wxFileSelectorPromptStr, wxEmptyString, wxEmptyString,
                        wxString::FromUTF8(DialogFilter(filter)), wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK) {
        wxArrayString chosen;
        dialog.GetPaths(chosen);
        for (const wxString& path : chosen)
            paths.push_back(path.utf8_string());
    }
    return paths;
}

// An existing folder chosen, starting at `start`; nothing when cancelled.
inline std::optional<std::string> ChooseFolder(wxWindow* parent, const char* title, const std::string& start) {
    quarnel::PickerRequest request;
    request.kind = quarnel::PickerRequest::Kind::Folder;
    request.title = title;
    if (std::optional<std::vector<std::string>> answered = quarnel::AnswerPicker(request)) {
        if (answered->empty())
            return std::nullopt;
        return answered->front();
    }
    wxDirDialog dialog(parent, title, wxString::FromUTF8(start), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    return dialog.GetPath().utf8_string();
}
