#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CMovieModel;
class SWFCompiler;

// What the editor answers the ActionScript compiler: scene and label frames of the movie, and the files of
// classes and includes. The movie is the callbacks' context (null for syntax checks, when the frame
// look-ups answer -1).

// The 1-based main-timeline frame where the scene of that name (any case) starts; -1 when none.
int SceneStartByName(void* context, const char* sceneName);
// The same for the scene with that 0-based index; -1 past the last scene.
int SceneStartByIndex(void* context, int sceneIndex);
// The frame of the label in the 1-based scene when it is above 0; else -1.
int LabelFrameInScene(void* context, int sceneNumber, const char* label);

// A path whose file name without folder and extension is AUX, CON, PRN or NUL (any case).
bool IsReservedDeviceName(std::string_view path);

// The class file of "a.b.C" (a/b/C.as) in the first folder of the list that has it: an absolute folder
// directly, a relative one under the current file's folder (nothing without one). Empty when not found.
std::string FindClassFile(std::string_view className, std::string_view currentFile,
                          const std::vector<std::string>& folders);
// An included file: an absolute path as it is, a relative one under the folder of the including file, else
// of the default file. Empty when not found.
std::string ResolveIncludeFile(std::string_view path, std::string_view includingFile, std::string_view defaultFile);

// The compiler's class-file and include callbacks. The class-file callback searches the class path bound
// to this thread by a CClassPathScope, else the process-wide list. A path that does not fit the buffer
// counts as not found rather than being cut.
bool ClassFileCallback(const char* className, char* out, const char* currentFile, int outLen);
bool IncludeFileCallback(const char* path, const char* includingFile, char* out, const char* defaultFile, int outLen);

// The class path one compiler searches, taken when it is set up: a later rebuild (a syntax check on
// another thread) never changes what a running build finds.
using ClassPathSnapshot = std::shared_ptr<const std::vector<std::string>>;

// Binds a compiler's class path to the calling thread while that compiler is called; scopes nest.
class CClassPathScope {
public:
    explicit CClassPathScope(ClassPathSnapshot snapshot);
    ~CClassPathScope();
    CClassPathScope(const CClassPathScope&) = delete;
    CClassPathScope& operator=(const CClassPathScope&) = delete;

private:
    ClassPathSnapshot m_snapshot;
    const std::vector<std::string>* m_previous;
};

// Rebuilds the class path, hands the compiler the five callbacks with the movie as their context, and
// returns the class path this compiler is to search (bind it with CClassPathScope around its calls). The
// extra folders are this compiler's alone: searched after the program's own class folder and before the
// user's entries, without touching the settings or the process-wide list.
ClassPathSnapshot InitCompilerCallbacks(SWFCompiler& compiler, CMovieModel* movie,
                                        const std::vector<std::string>& extraFolders = {});
