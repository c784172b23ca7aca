/*
 * Finds class and include files for the compiler and prints its messages. SetClassPath must run
 * before the class look-ups, which read the process-wide list; both look-ups hand the path back
 * through a caller's buffer.
 */
#include "tools/quarnel_tool/class_path.h"

#include <cstdio>

namespace quarnel::tool {

namespace {

namespace fs = std::filesystem;

// Order is priority: the first folder with the file wins.
std::vector<fs::path> g_classPath;

bool CopyPath(const fs::path& path, char* out, int outLen) {
    const std::string s = path.string();
    // The terminator needs a byte too: a path of 10 bytes needs outLen 11. On failure the buffer
    // is left untouched.
    if (outLen <= 0 || s.size() >= static_cast<size_t>(outLen))
        return false;
    s.copy(out, s.size());
    out[s.size()] = '\0';
    return true;
}

} // namespace

void SetClassPath(std::vector<fs::path> folders) {
    g_classPath = std::move(folders);
}

bool FindClassFile(const char* className, char* out, const char* currentFile, int outLen) {
    std::string relative = className;
    for (char& c : relative)
        if (c == '.')
            c = '/';
    relative += ".as";
    // Without a current file, relative folders are skipped.
    const fs::path current = currentFile && *currentFile ? fs::path(currentFile).parent_path() : fs::path();
    for (const fs::path& folder : g_classPath) {
        fs::path candidate;
        if (folder.is_absolute())
            candidate = folder / relative;
        else if (!current.empty())
            candidate = (current / folder / relative).lexically_normal();
        else
            continue;
        std::error_code error;
        // The first match ends the search, even when its path does not fit the buffer.
        if (fs::is_regular_file(candidate, error))
            return CopyPath(candidate, out, outLen);
    }
    return false;
}

bool FindIncludeFile(const char* path, const char* includingFile, char* out, const char* defaultFile, int outLen) {
    fs::path p = path;
    if (p.is_relative()) {
        const char* base = includingFile && *includingFile ? includingFile : defaultFile;
        if (!base || !*base)
            return false;
        // From /p/src/Main.as, "../inc/x.as" becomes /p/inc/x.as.
        p = (fs::path(base).parent_path() / p).lexically_normal();
    }
    // With an error code, a path that cannot be examined counts as not found instead of throwing.
    std::error_code error;
    return fs::is_regular_file(p, error) && CopyPath(p, out, outLen);
}

void PrintMessages(const InfsMgr& infs, const std::string& shownPath) {
    for (CompilationInf* m = infs.begin(); m != infs.end(); m = m->next)
        std::fprintf(stderr, "%s:%d: %s: %s\n", m->includedFile ? m->file.c_str() : shownPath.c_str(), m->line,
                     m->kind == CompilationInf::KIND_WARNING ? "warning" : "error", m->description.c_str());
}

} // namespace quarnel::tool
