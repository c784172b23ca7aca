#pragma once

#include "platform/folders.h"

#include <filesystem>
#include <string>
#include <string_view>

// Path, folder and temporary-name helpers shared by the document, library, publishing and shell code.
// Paths are UTF-8 text with '/' between folders. None of them shows a message.

// Path parts. Only the last path component (after the last '/') counts for dots: a dot in a folder name
// never starts an extension.
// The text after the last '/'; the whole text when there is none.
std::string GetFileNameOf(std::string_view path);
// The name between the last '/' and its last dot; empty when the name has no dot or starts with it.
std::string GetFileBaseName(std::string_view path);
// The name without its extension when it has a dot (the text between the last '/' and the last dot);
// without any dot in the path, the whole text.
std::string GetFileTitleOf(std::string_view path);
// The text after the name's last dot, empty when the name has none; ASCII lower-cased when asked.
std::string GetFileExtension(std::string_view path, bool lower);
// The text before the last '/'; "/" for a path directly under the root; the whole text without any '/'.
std::string GetParentDirectory(std::string_view path);
// With a dot in the name that is not the name's first character: the text up to and including that dot,
// then the extension. Otherwise the whole text followed by the extension (no dot is added).
std::string ChangeExtension(std::string_view path, std::string_view extension);

// A path as it may stand in an address: each byte but ASCII letters, digits, "-_.~" and '/' percent-encoded.
std::string EscapeForAddress(std::string_view path);
// A file path as a file:// address.
std::string FileAddress(const std::filesystem::path& path);

// The program folder, where the program, its plug-ins and its read-only data lie.
std::filesystem::path GetAppDirectory();
// The file under the folder (the program folder when empty); '\\' in the file counts as '/', and an
// absolute file is returned as it is.
std::filesystem::path CombineWithAppDirectory(std::string_view file, const std::filesystem::path& folder = {});
// folder/prefix + n + "." + extension for the first n from 0 under which nothing exists (not even a
// dangling link). The folder defaults to the program's temporary folder, or the program folder when that
// cannot be made. A name only: another process may take it before it is created.
std::filesystem::path MakeUniqueFileName(const std::filesystem::path& folder = {}, std::string_view prefix = "~",
                                         std::string_view extension = "tmp");
// The same names, but the file is created (empty, for the user alone) and the next number tried when a
// name is taken, so that two processes never get one name. Throws std::filesystem::filesystem_error.
std::filesystem::path CreateUniqueFile(const std::filesystem::path& folder, std::string_view prefix,
                                       std::string_view extension);

// Folders and files. The folder checks live in the platform library, which the plug-ins link too.
using quarnel::CreateFolderTree;
using quarnel::EnsureFolder;
using quarnel::IsValidPath;
// Deletes a file, or a folder with everything in it. Entries whose names begin with a dot are kept (and
// so keep their folder). A symbolic link is removed itself, never followed; folders without write
// permission for the owner get it first. Failures are ignored.
void DeletePathRecursive(const std::filesystem::path& path);
// Deletes every file lying directly in the folder, and with withSubfolders every sub-folder with its
// contents too. Always true.
bool ClearFolder(const std::filesystem::path& folder, bool withSubfolders);
// Opens the folder that holds the file in the desktop's file manager (a symbolic link: the folder of the
// file it leads to).
void ShowInExplorer(const std::filesystem::path& path);
// The launching step of ShowInExplorer: the file manager opened on the folder; false when it could not
// be started.
bool OpenFolderAndSelect(const std::filesystem::path& file);
