/*
 * Turns ActionScript class names and include paths into files on disk, and holds the folder list
 * that class names are searched in. That list runs from the stored setting through splitting and
 * MakeClassPath into a mutex-guarded global, which readers copy out whole. The two callbacks wrap
 * the look-ups in a C-style interface: null arguments become a refusal or an empty text, and the
 * answer is copied into the caller's buffer. A CClassPathScope binds a fixed list to its thread,
 * and ClassFileCallback prefers that list to the global one.
 */
#include "editor/class_path/class_path.h"

#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/text.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

namespace fs = std::filesystem;

namespace {

// The list is rebuilt by a build on its worker thread and by syntax checks on the user-interface thread.
std::mutex g_classPathMutex;
std::vector<std::string> g_classPath;

// Null means the process-wide list applies. Otherwise it points into a list that a live
// CClassPathScope on this thread owns, so it is read without the mutex.
thread_local const std::vector<std::string>* t_boundClassPath = nullptr;

// Paths may be written the Windows way in settings and scripts.
std::string WithSlashes(std::string text) {
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

// Works on the text alone: "/w/./a/../B.as" becomes "/w/B.as" without looking at the disk, so
// symbolic links are not followed and the file need not exist.
std::string Canonical(const std::string& text) {
    return fs::path(text).lexically_normal().string();
}

// Gives an empty text for a name without a slash. The callers differ on that: FindClassFile then
// skips relative folders, ResolveIncludeFile uses the include path as it stands.
std::string FolderOf(std::string_view file) {
    const std::string path = WithSlashes(std::string(file));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool Acceptable(const std::string& candidate) {
    if (candidate.empty() || IsReservedDeviceName(candidate))
        return false;
    // With an error code, a folder that cannot be read counts as "not found" instead of throwing
    // through the compiler's callback.
    std::error_code ec;
    return fs::is_regular_file(candidate, ec);
}

bool CopyOut(const std::string& path, char* out, int outLen) {
    // The size test is >= to leave room for the terminator: 7 characters need a buffer of 8. On
    // refusal the buffer is left untouched.
    if (path.empty() || !out || outLen <= 0 || path.size() >= static_cast<size_t>(outLen))
        return false;
    path.copy(out, path.size());
    // std::string::copy writes no terminator of its own.
    out[path.size()] = '\0';
    return true;
}

} // namespace

std::vector<std::string> SplitClassPathSetting(std::string_view stored) {
    std::vector<std::string> entries;
    size_t start = 0;
    for (size_t semicolon = stored.find(';'); semicolon != std::string_view::npos;
         semicolon = stored.find(';', start)) {
        entries.emplace_back(stored.substr(start, semicolon - start));
        start = semicolon + 1;
    }
    // For "a;b;" start is now 4, the size of the text, so the closing ';' adds no empty entry; for
    // "a;b" start is 2 and "b" is still to be taken.
    if (start < stored.size())
        entries.emplace_back(stored.substr(start));
    return entries;
}

// The ';' after the last entry lets an empty last entry survive: {"a", ""} becomes "a;;", which
// splits back into the same two. An entry must not contain ';' itself.
std::string JoinClassPathSetting(const std::vector<std::string>& entries) {
    std::string stored;
    for (const std::string& entry : entries) {
        stored += entry;
        stored += ';';
    }
    return stored;
}

std::vector<std::string> ReadClassPathSetting() {
    return SplitClassPathSetting(
        quarnel::Settings().GetProfileString(quarnel::kOptionSection, kClassPathKey, kClassPathDefault));
}

std::vector<std::string> MakeClassPath(const std::vector<std::string>& extraFolders,
                                       const std::vector<std::string>& entries) {
    std::vector<std::string> list;
    list.push_back((quarnel::ProgramFolder() / kProgramClassFolder).string());
    list.insert(list.end(), extraFolders.begin(), extraFolders.end());
    list.insert(list.end(), entries.begin(), entries.end());
    return list;
}

void BuildClassPath() {
    SetClassPath(MakeClassPath({}, ReadClassPathSetting()));
}

// Taken by value, so the list is complete before the lock is taken and readers see either the old
// list or the new one.
void SetClassPath(std::vector<std::string> folders) {
    std::lock_guard lock(g_classPathMutex);
    g_classPath = std::move(folders);
}

std::vector<std::string> GetClassPath() {
    std::lock_guard lock(g_classPathMutex);
    // The copy is made before the lock is released; a reference would let another thread replace
    // the list during a search.
    return g_classPath;
}

bool IsReservedDeviceName(std::string_view path) {
    // Only the file name counts: "/a/b/AUX.txt" is reduced to "AUX", while a folder named "con"
    // does not matter.
    const std::string stem = fs::path(WithSlashes(std::string(path))).stem().string();
    for (const char* device : {"AUX", "CON", "PRN", "NUL"})
        if (quarnel::EqualsNoCase(stem, device))
            return true;
    return false;
}

std::string FindClassFile(std::string_view className, std::string_view currentFile,
                          const std::vector<std::string>& folders) {
    std::string relative(className);
    std::replace(relative.begin(), relative.end(), '.', '/');
    const std::string currentFolder = FolderOf(currentFile);
    for (const std::string& entry : folders) {
        const std::string folder = WithSlashes(entry);
        std::string candidate;
        // With current file "/w/m.qnp", entry "lib" and class "a.B", the candidate is
        // "/w/lib/a/B.as". A relative entry without a current folder leaves the candidate empty,
        // which Acceptable turns down, and the search goes on.
        if (fs::path(folder).is_absolute())
            candidate = folder + "/" + relative + ".as";
        else if (!currentFolder.empty())
            candidate = Canonical(currentFolder + "/" + folder + "/" + relative + ".as");
        if (Acceptable(candidate))
            return candidate;
    }
    return {};
}

std::string ResolveIncludeFile(std::string_view path, std::string_view includingFile, std::string_view defaultFile) {
    const std::string file = WithSlashes(std::string(path));
    if (file.empty())
        return {};
    if (fs::path(file).is_absolute()) {
        std::error_code ec;
        return fs::is_regular_file(file, ec) ? file : std::string();
    }
    const std::string_view base = !includingFile.empty() ? includingFile : defaultFile;
    if (base.empty())
        return {};
    // A base without a folder is a file of the working folder, and so are its includes.
    const std::string folder = FolderOf(base);
    const std::string candidate = Canonical(folder.empty() ? file : folder + "/" + file);
    return Acceptable(candidate) ? candidate : std::string();
}

bool ClassFileCallback(const char* className, char* out, const char* currentFile, int outLen) {
    if (!className || !*className)
        return false;
    const std::string current = currentFile ? currentFile : "";
    // The copy from GetClassPath lives until the whole expression is done, so the search may hold
    // it by reference.
    const std::string found = t_boundClassPath ? FindClassFile(className, current, *t_boundClassPath)
                                               : FindClassFile(className, current, GetClassPath());
    return CopyOut(found, out, outLen);
}

bool IncludeFileCallback(const char* path, const char* includingFile, char* out, const char* defaultFile, int outLen) {
    if (!path)
        return false;
    return CopyOut(ResolveIncludeFile(path, includingFile ? includingFile : "", defaultFile ? defaultFile : ""), out,
                   outLen);
}

CClassPathScope::CClassPathScope(ClassPathSnapshot snapshot)
    : m_snapshot(std::move(snapshot)), m_previous(t_boundClassPath) {
    // The pointer is taken from the member, which keeps the list alive as long as the scope. A
    // null snapshot leaves an outer binding in force.
    if (m_snapshot)
        t_boundClassPath = m_snapshot.get();
}

CClassPathScope::~CClassPathScope() {
    // Putting back the earlier pointer rather than null is what lets scopes nest; they must end in
    // reverse order on the thread that opened them. This runs before m_snapshot is released, so
    // the pointer does not outlive its list.
    t_boundClassPath = m_previous;
}
