/*
 * Checks and creates folders given as text paths, and works out the documents folder from the
 * environment and the user-dirs.dirs file. The folder functions refuse an invalid path before
 * touching the disk and report failures as false through error codes. DocumentsFolder reads just
 * the environment and that file, and doesn't check that its result exists.
 */
#include "platform/folders.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace quarnel {

bool IsValidPath(std::string_view path) {
    // The minimum of two characters also refuses the root "/" itself.
    if (path.size() < 2 || path.size() >= PATH_MAX || path.front() != '/')
        return false;
    for (size_t k = 0; k < path.size(); ++k) {
        // Without the cast, UTF-8 bytes from 0x80 up could be negative and count as control
        // characters.
        if (static_cast<unsigned char>(path[k]) < 0x20)
            return false;
        if (path[k] == '/' && k + 1 < path.size() && path[k + 1] == '/')
            return false;
    }
    return true;
}

bool CreateFolderTree(std::string_view path) {
    if (!IsValidPath(path))
        return false;
    const fs::path folder{std::string(path)};
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The end state decides, because create_directories also returns false when the folder was
    // already there.
    return fs::is_directory(folder, ec);
}

bool EnsureFolder(std::string_view path) {
    if (!IsValidPath(path))
        return false;
    std::error_code ec;
    return fs::is_directory(fs::path(std::string(path)), ec) || CreateFolderTree(path);
}

namespace {

// The value of XDG_DOCUMENTS_DIR in a user-dirs.dirs file: a shell assignment of a double-quoted text that
// is either absolute or starts with "$HOME/" (the only forms the file may hold). Empty when absent.
std::string ReadDocumentsEntry(const fs::path& file, const std::string& home) {
    std::ifstream in(file);
    std::string line;
    constexpr std::string_view key = "XDG_DOCUMENTS_DIR=";
    // Unusable entries are skipped and the first usable one wins; a file that can't be opened
    // yields no lines and so an empty result.
    while (std::getline(in, line)) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0)
            continue;
        std::string value = line.substr(start + key.size());
        if (value.size() < 2 || value.front() != '"')
            continue;
        const size_t end = value.find('"', 1);
        if (end == std::string::npos)
            continue;
        value = value.substr(1, end - 1);
        // With home "/home/u", "$HOME/Docs" gives "/home/u/Docs", while "$HOMEX/Docs" fails the
        // test on the sixth character and is passed over.
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/'))
            return home + value.substr(5);
        if (!value.empty() && value.front() == '/')
            return value;
    }
    return {};
}

} // namespace

fs::path DocumentsFolder() {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/')
        return {};
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is treated as if it were unset.
    const fs::path configFolder = config && config[0] == '/' ? fs::path(config) : fs::path(home) / ".config";
    const std::string named = ReadDocumentsEntry(configFolder / "user-dirs.dirs", home);
    if (!named.empty())
        return fs::path(named).lexically_normal();
    return fs::path(home) / "Documents";
}

} // namespace quarnel
