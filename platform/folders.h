#pragma once

#include <filesystem>
#include <string_view>

// Folder checks and the user's documents folder, for the editor and every plug-in (one copy, in the
// platform library). Paths are UTF-8 text with '/' between folders. None of them shows a message.
namespace quarnel {

// An absolute path without control characters, without empty components ("//") and shorter than the
// system's path limit.
bool IsValidPath(std::string_view path);
// Creates every missing folder of a valid path; true when the path is a folder afterwards.
bool CreateFolderTree(std::string_view path);
// A valid path that is a folder, or could be made one.
bool EnsureFolder(std::string_view path);

// The user's documents folder: XDG_DOCUMENTS_DIR of $XDG_CONFIG_HOME/user-dirs.dirs (~/.config when unset),
// where "$HOME" stands for the home folder; $HOME/Documents when the file does not name one. Empty when the
// home folder is unknown. Nothing is created.
std::filesystem::path DocumentsFolder();

} // namespace quarnel
