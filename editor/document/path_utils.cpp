/*
 * Turns path text into its parts, builds numbered file names, deletes files and folders, and asks
 * the desktop to open a folder. The text functions that look at a name's dot share SplitName, so
 * they agree on where the name starts and which dot counts; they never touch the disk. The
 * deleting functions take error codes and carry on after a failure, while CreateUniqueFile throws.
 * ShowInExplorer first makes the path absolute and follows a link, then hands the result to
 * OpenFolderAndSelect.
 */
#include "editor/document/path_utils.h"

#include "editor/document/program_launcher.h"
#include "platform/paths.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr size_t npos = std::string_view::npos;

// Position where the last component starts, and the position of its last dot (npos when none).
struct NameParts {
    size_t nameStart;
    size_t dot;
};

NameParts SplitName(std::string_view path) {
    size_t slash = path.rfind('/');
    size_t start = slash == npos ? 0 : slash + 1;
    size_t dot = path.rfind('.');
    // A dot before the name belongs to a folder: in "a.b/c" the last dot is at 1 but the name
    // starts at 4, so the name has no dot.
    if (dot != npos && dot < start)
        dot = npos;
    return {start, dot};
}

std::string NumberedName(std::string_view prefix, long long n, std::string_view extension) {
    std::string name(prefix);
    name += std::to_string(n);
    name += '.';
    name.append(extension);
    return name;
}

bool NothingThere(const fs::path& p) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link counts as something there. An
    // error other than "not found" gives another type, so a name that cannot be examined counts as
    // taken.
    return fs::symlink_status(p, ec).type() == fs::file_type::not_found;
}

fs::path DefaultFolder() {
    try {
        return quarnel::TempFolder();
    } catch (const std::exception&) {
        return GetAppDirectory();
    }
}

void AllowOwnerWrite(const fs::path& folder) {
    std::error_code ec;
    // Removing an entry needs write permission on the folder that holds it, not on the entry. The
    // bit is added to the present mode, so the other permissions stay.
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add, ec);
}

} // namespace

std::string GetFileNameOf(std::string_view path) {
    return std::string(path.substr(SplitName(path).nameStart));
}

std::string GetFileBaseName(std::string_view path) {
    auto [start, dot] = SplitName(path);
    // "a/b.tar.gz" gives "b.tar"; ".profile" gives an empty text because its dot is at the start.
    if (dot == npos || dot == start)
        return {};
    return std::string(path.substr(start, dot - start));
}

std::string GetFileTitleOf(std::string_view path) {
    auto [start, dot] = SplitName(path);
    if (dot != npos)
        return std::string(path.substr(start, dot - start));
    // With no dot anywhere the folders stay in the result: "a/c" gives "a/c", while "a.b/c" gives
    // "c". A caller that wants just the name passes the path through GetFileNameOf first.
    if (path.find('.') == npos)
        return std::string(path);
    return std::string(path.substr(start));
}

std::string GetFileExtension(std::string_view path, bool lower) {
    size_t dot = SplitName(path).dot;
    std::string ext = dot == npos ? std::string() : std::string(path.substr(dot + 1));
    if (lower)
        for (char& c : ext)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

std::string GetParentDirectory(std::string_view path) {
    size_t slash = path.rfind('/');
    if (slash == npos)
        return std::string(path);
    if (slash == 0)
        return "/";
    return std::string(path.substr(0, slash));
}

std::string ChangeExtension(std::string_view path, std::string_view extension) {
    auto [start, dot] = SplitName(path);
    // "a/b.txt" with "swf" gives "a/b.swf", but "a/b" gives "a/bswf", so a caller with a name
    // without a dot must supply the dot itself.
    std::string out(dot != npos && dot != start ? path.substr(0, dot + 1) : path);
    out.append(extension);
    return out;
}

std::string EscapeForAddress(std::string_view path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned: a negative char would give a negative index into kHex. The two
    // UTF-8 bytes C3 A9 become "%C3%A9".
    for (const unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string FileAddress(const fs::path& path) {
    return "file://" + EscapeForAddress(path.string());
}

fs::path GetAppDirectory() {
    return quarnel::ProgramFolder();
}

fs::path CombineWithAppDirectory(std::string_view file, const fs::path& folder) {
    std::string relative(file);
    for (char& c : relative)
        if (c == '\\')
            c = '/';
    fs::path name(relative);
    // An absolute name wins over the folder. Both results are normalised by text alone, without a
    // look at the disk: "..\x.dat" under "/a/b" gives "/a/x.dat".
    if (name.is_absolute())
        return name.lexically_normal();
    return ((folder.empty() ? GetAppDirectory() : folder) / name).lexically_normal();
}

fs::path MakeUniqueFileName(const fs::path& folder, std::string_view prefix, std::string_view extension) {
    const fs::path base = folder.empty() ? DefaultFolder() : folder;
    fs::path candidate;
    // The counter is wider than int so that it can step past INT_MAX and end the loop instead of
    // overflowing.
    for (long long n = 0; n <= INT_MAX; ++n) {
        candidate = base / NumberedName(prefix, n, extension);
        if (NothingThere(candidate))
            break;
    }
    return candidate;
}

fs::path CreateUniqueFile(const fs::path& folder, std::string_view prefix, std::string_view extension) {
    for (long long n = 0; n <= INT_MAX; ++n) {
        fs::path candidate = folder / NumberedName(prefix, n, extension);
        // O_EXCL makes the test for the name and its creation one step, and it also fails on an
        // existing link. O_CLOEXEC keeps the descriptor out of programs started meanwhile by other
        // threads.
        int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            ::close(fd);
            return candidate;
        }
        // Only EEXIST means that the next number may help. A missing folder or a lack of
        // permission would fail for every number, so it is thrown at once.
        if (errno != EEXIST)
            throw fs::filesystem_error("cannot create a file", candidate,
                                       std::error_code(errno, std::generic_category()));
    }
    throw fs::filesystem_error("no free file name", folder, std::make_error_code(std::errc::file_exists));
}

void DeletePathRecursive(const fs::path& path) {
    std::error_code ec;
    // A link to a folder is not of type directory here, so it is removed like a file. A missing
    // path takes this branch too, and remove then does nothing.
    if (fs::symlink_status(path, ec).type() != fs::file_type::directory) {
        fs::remove(path, ec);
        return;
    }
    AllowOwnerWrite(path);
    // This ec covers only opening and stepping through the folder. Each nested call has its own,
    // so an entry that cannot be deleted does not stop the others.
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path entry = it->path();
        if (entry.filename().string().starts_with('.'))
            continue;
        DeletePathRecursive(entry);
    }
    // Fails on a folder that still holds something, which is how the folder of a kept dot entry
    // survives.
    fs::remove(path, ec);
}

bool ClearFolder(const fs::path& folder, bool withSubfolders) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Kept apart from the loop's ec, so one failed removal does not end the loop. Unlike
        // DeletePathRecursive, this function spares no dot names. A link to a folder counts as a
        // file and goes even without withSubfolders.
        std::error_code entryError;
        const fs::path entry = it->path();
        if (fs::symlink_status(entry, entryError).type() != fs::file_type::directory)
            fs::remove(entry, entryError);
        else if (withSubfolders)
            fs::remove_all(entry, entryError);
    }
    return true;
}

void ShowInExplorer(const fs::path& path) {
    std::error_code ec;
    fs::path file = fs::absolute(path, ec);
    if (ec)
        return;
    if (fs::is_symlink(file, ec)) {
        // canonical fails for a dangling link; the link's own path is then kept and the folder
        // holding the link is opened.
        fs::path target = fs::canonical(file, ec);
        if (!ec)
            file = target;
    }
    OpenFolderAndSelect(file);
}

bool OpenFolderAndSelect(const fs::path& file) {
    // The opener has no common way to select a file, so the folder is opened. Its path is absolute, so it
    // can never be read as an option.
    fs::path folder = file.parent_path();
    if (folder.empty() || !folder.is_absolute())
        return false;
    return LaunchProgram({"xdg-open", folder.string()});
}
