#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The file and folder pickers of every module's windows ask here first, so that a test answers in the
// dialog's place; the platform library holds the one answerer for the editor and the plug-ins alike.
namespace quarnel {

struct PickerRequest {
    enum class Kind { OpenFiles, Folder };
    Kind kind = Kind::OpenFiles;
    std::string title;
    std::string filter; // open dialogs: "Text|patterns|..." as the string tables write it
    bool multiple = false;
};

// The chosen paths, none for Cancel.
using PickerAnswer = std::function<std::vector<std::string>(const PickerRequest&)>;

// Installs an answerer (empty: the dialogs show again); returns the previous one.
PickerAnswer SetPickerAnswer(PickerAnswer answer);
// The installed answerer's reply, or nothing when none is installed and the dialog must show.
std::optional<std::vector<std::string>> AnswerPicker(const PickerRequest& request);

} // namespace quarnel
