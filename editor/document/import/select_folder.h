#pragma once

#include <optional>
#include <string>
#include <string_view>

// The Select Folder dialog: where the files that a task must save go (the ActionScript classes of an
// imported SWF). The shell installs the dialog; without one no folder is chosen.
namespace SelectFolderStrings {
inline constexpr std::string_view kTitle = "Select Folder"; // dialog 399
inline constexpr std::string_view kExplanation =
    "This swf file contain one or more action class scriptes and they must be saved as seprated scipt "
    "files.Please select a folder for these files.";
inline constexpr std::string_view kBrowseTitle = "Select Your Directory";                                     // 152
inline constexpr std::string_view kSelectFolder = "Please select a folder.";                                  // 170
inline constexpr std::string_view kCannotCreate = "Failed in creating directory, please select a valid directory."; // 202
} // namespace SelectFolderStrings

class IFolderPrompt {
public:
    virtual ~IFolderPrompt() = default;
    // Runs the dialog starting at the base folder ("." shown at first); the chosen folder, absolute, or
    // nothing when the user cancelled.
    virtual std::optional<std::string> SelectFolder(const std::string& baseFolder) = 0;
};

// The installed prompt; null when none is installed.
IFolderPrompt* GetFolderPrompt();
// Installs a prompt (null: none). Returns the previous one.
IFolderPrompt* SetFolderPrompt(IFolderPrompt* prompt);

// The dialog's OK: the typed text trimmed; empty gives message 170; a relative folder is taken under the
// base folder; a missing folder is created, and when that fails message 202 is shown. The absolute
// folder, or nothing when the dialog must stay open.
std::optional<std::string> AcceptSelectedFolder(std::string_view typed, const std::string& baseFolder);
