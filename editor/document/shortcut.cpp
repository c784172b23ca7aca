/*
 * Follows a symbolic link to its final path with the non-throwing filesystem calls, so that any
 * failure comes back as false.
 */
#include "editor/document/shortcut.h"

bool ResolveShortcut(const std::filesystem::path& link, std::filesystem::path& target) {
    target.clear();
    std::error_code ec;
    if (!std::filesystem::is_symlink(link, ec))
        return false;
    std::filesystem::path resolved = std::filesystem::canonical(link, ec);
    if (ec)
        return false;
    target = std::move(resolved);
    return true;
}
