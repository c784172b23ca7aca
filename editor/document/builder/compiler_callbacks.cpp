/*
 * Answers what the compiler asks during a build: where a scene or label lies, and which file holds
 * a class or an include. Plain search functions do the work on strings, and thin callbacks around
 * them check for null and copy the result into the compiler's buffer. InitCompilerCallbacks
 * registers the callbacks and returns a snapshot of the class folders. The class-file callback
 * receives no context, so the snapshot reaches it through a thread-local pointer that
 * CClassPathScope sets and puts back.
 */
#include "editor/document/builder/compiler_callbacks.h"

#include "compiler/swf_compiler.h"
#include "editor/shell/class_path.h"
#include "model/movie_model.h"
#include "platform/text.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Does not own the list; the scope that set it keeps the snapshot alive. Null means that no class
// path is bound to this thread.
thread_local const std::vector<std::string>* t_boundClassPath = nullptr;

// Paths may be written the Windows way in settings and scripts.
std::string WithSlashes(std::string text) {
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

// Works on the text alone: a/b/../c.as becomes a/c.as without asking the disk.
std::string Canonical(const std::string& text) {
    return fs::path(text).lexically_normal().string();
}

std::string FolderOf(std::string_view file) {
    const std::string path = WithSlashes(std::string(file));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Device names are refused before the disk is asked, as Windows may open a device for such a name
// in any folder. The error_code form turns a failed query into "not found" instead of an
// exception.
bool Acceptable(const std::string& candidate) {
    if (candidate.empty() || IsReservedDeviceName(candidate))
        return false;
    std::error_code ec;
    return fs::is_regular_file(candidate, ec);
}

// The terminator needs a place too: a buffer of 260 takes a path of 259 characters but not one of
// 260. On failure the buffer is left untouched.
bool CopyOut(const std::string& path, char* out, int outLen) {
    if (path.empty() || !out || outLen <= 0 || path.size() >= static_cast<size_t>(outLen))
        return false;
    path.copy(out, path.size());
    out[path.size()] = '\0';
    return true;
}

} // namespace

int SceneStartByName(void* context, const char* sceneName) {
    if (!context || !sceneName)
        return -1;
    // The cast holds because InitCompilerCallbacks registers the movie model itself as the
    // context.
    return static_cast<CMovieModel*>(context)->GetSceneStartFrameByName(sceneName);
}

int SceneStartByIndex(void* context, int sceneIndex) {
    if (!context)
        return -1;
    return static_cast<CMovieModel*>(context)->GetSceneStartFrame(sceneIndex);
}

int LabelFrameInScene(void* context, int sceneNumber, const char* label) {
    if (!context || !label)
        return -1;
    const int frame = static_cast<CMovieModel*>(context)->FindLabelInScene(sceneNumber, label);
    return frame > 0 ? frame : -1;
}

bool IsReservedDeviceName(std::string_view path) {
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
        // With the current file /src/main/App.as, the entry ../lib and the class a.b.C, this
        // becomes /src/lib/a/b/C.as. A relative entry without a current folder leaves it empty,
        // which Acceptable refuses, so the search moves on.
        std::string candidate;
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
    // The default file counts only when no including file is named; it is not a second place to
    // search.
    const std::string_view base = !includingFile.empty() ? includingFile : defaultFile;
    if (base.empty())
        return {};
    const std::string candidate = Canonical(FolderOf(base) + "/" + file);
    return Acceptable(candidate) ? candidate : std::string();
}

bool ClassFileCallback(const char* className, char* out, const char* currentFile, int outLen) {
    if (!className || !*className)
        return false;
    // A string cannot be built from a null pointer, so null becomes empty.
    const std::string current = currentFile ? currentFile : "";
    const std::string found = t_boundClassPath ? FindClassFile(className, current, *t_boundClassPath)
                                               : FindClassFile(className, current, GetClassPath());
    return CopyOut(found, out, outLen);
}

bool IncludeFileCallback(const char* path, const char* includingFile, char* out, const char* defaultFile,
                         int outLen) {
    if (!path)
        return false;
    return CopyOut(ResolveIncludeFile(path, includingFile ? includingFile : "", defaultFile ? defaultFile : ""), out,
                   outLen);
}

// The previous binding is saved before the body replaces it. A null snapshot leaves an outer
// scope's class path in force.
CClassPathScope::CClassPathScope(ClassPathSnapshot snapshot)
    : m_snapshot(std::move(snapshot)), m_previous(t_boundClassPath) {
    if (m_snapshot)
        t_boundClassPath = m_snapshot.get();
}

// Restoring the saved pointer is right only when scopes end in reverse order on the thread that
// opened them, as local variables do.
CClassPathScope::~CClassPathScope() {
    t_boundClassPath = m_previous;
}

ClassPathSnapshot InitCompilerCallbacks(SWFCompiler& compiler, CMovieModel* movie,
                                        const std::vector<std::string>& extraFolders) {
    // Must come before the list is copied, or the snapshot would hold the folders of an earlier
    // rebuild.
    BuildClassPath();
    std::vector<std::string> folders = GetClassPath();
    // The program's own class folder always stays first.
    folders.insert(folders.begin() + (folders.empty() ? 0 : 1), extraFolders.begin(), extraFolders.end());
    // Extra folders E1 and E2 turn the list P, U into P, E1, E2, U. The caller has to keep the
    // returned pointer, since the compiler is not given the list.
    auto snapshot = std::make_shared<const std::vector<std::string>>(std::move(folders));
    compiler.initialize(SceneStartByName, SceneStartByIndex, LabelFrameInScene, ClassFileCallback,
                        IncludeFileCallback, movie);
    return snapshot;
}
