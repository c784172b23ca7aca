#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The ActionScript class path: the folders the compiler searches for class files, and the compiler's
// class-file and include look-ups over it. One rule for every compiler of the program (builds, syntax
// checks, quarnel-tool): entries and scripts may write paths the Windows way, a relative folder counts from
// the folder of the file being compiled, and the device names are never found.
//
// The user's entries are the setting "Class Path" of section "Option" (default "."); the program's own
// class folder always comes first.

inline constexpr char kClassPathKey[] = "Class Path";
inline constexpr char kClassPathDefault[] = ".";
// Under the program folder.
inline constexpr char kProgramClassFolder[] = "Classes/FP7";

// The stored value's entries: each piece before a ';' is one entry (empty pieces too), and a non-empty
// rest after the last ';' is one more.
std::vector<std::string> SplitClassPathSetting(std::string_view stored);
// The stored form: every entry followed by ';' ("a;b;"; an empty list gives "").
std::string JoinClassPathSetting(const std::vector<std::string>& entries);
// The user's entries as the settings hold them now.
std::vector<std::string> ReadClassPathSetting();

// The list one compiler searches: the program folder's "Classes/FP7", then the extra folders (a task's own,
// searched before the user's), then the entries.
std::vector<std::string> MakeClassPath(const std::vector<std::string>& extraFolders,
                                       const std::vector<std::string>& entries);

// The process-wide list, which the class-file callback searches when no list is bound to the thread.
// BuildClassPath makes it of the program folder and the user's entries as the settings hold them. Safe to
// call from any thread.
void BuildClassPath();
void SetClassPath(std::vector<std::string> folders);
// A copy of the process-wide list as it is now.
std::vector<std::string> GetClassPath();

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

// The class path one compiler searches, taken when it is set up: a later change of the process-wide list
// (a syntax check on another thread) never changes what a running build finds.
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
