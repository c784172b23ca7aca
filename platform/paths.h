#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

// Where things are: the program folder with its read-only data, the folder of any module, the
// per-user folders the program writes to, temporary files, and joins that keep names read from files
// or typed by a user inside the folder they are meant for.
namespace quarnel {

inline constexpr char kMakerName[] = "Dornwick";
inline constexpr char kProductName[] = "Quarnel";

// A path that is refused or a folder that cannot be made; the message says which and why.
class PathError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The folder of the library or program that holds the given code or data address: the file the
// dynamic loader mapped it from (/proc/self/exe for the program itself). Throws PathError when no
// module holds it.
std::filesystem::path ModuleFolder(const void* address);

namespace {
// The folder of the module that includes this header and calls it (each module has its own copy):
// what a library or plug-in uses to find the files beside itself.
[[maybe_unused]] inline std::filesystem::path ThisModuleFolder() {
    static const char anchor = 0;
    return ModuleFolder(&anchor);
}
} // namespace

// The program folder: the program, its libraries, plug-ins and read-only data (build/program in the
// build tree, lib/quarnel when installed), found as the folder of this platform library, which lies
// there. The environment variable QUARNEL_PROGRAM_DIR, when set, names it instead (tests).
std::filesystem::path ProgramFolder();

// The per-user folders: $XDG_CONFIG_HOME/Dornwick/Quarnel, $XDG_DATA_HOME/Quarnel and
// $XDG_CACHE_HOME/Quarnel, with ~/.config, ~/.local/share and ~/.cache when a variable is unset or not
// an absolute path. Nothing is created.
std::filesystem::path ConfigFolder();
std::filesystem::path DataFolder();
std::filesystem::path CacheFolder();

// The user's writable copy of a program data file (a relative path such as "Templates/Wizard.ini"):
// the same path under ConfigFolder(), first copied from the program folder when it does not exist
// there yet and the program folder has it. Throws PathError for an unsafe path, FileError when the
// copy fails.
std::filesystem::path UserConfigFile(std::string_view relative);

// The program's own temporary folder, $TMPDIR (or /tmp)/Quarnel-<user id>, created on first use for the
// user alone. When that name is taken by anything but a folder that only this user may use (another user
// made it first), a private folder serves instead, $XDG_RUNTIME_DIR/Quarnel or else CacheFolder()/Temporary,
// and a warning says so once. Throws PathError when the folder cannot be made, or neither can serve.
std::filesystem::path TempFolder();

// Creates a new empty file named prefix + random characters + "." + extension (no dot when the
// extension is empty) in the folder (TempFolder() when empty), never reusing an existing name, readable
// by the user alone; returns its path. The prefix and extension must be safe names' parts. Throws
// PathError.
std::filesystem::path CreateTempFile(std::string_view prefix, std::string_view extension = "tmp",
                                     const std::filesystem::path& folder = {});

// Creates a new empty folder named prefix + random characters in the folder (TempFolder() when empty), open
// to the user alone; returns its path. The prefix must be a safe name's part. Throws PathError.
std::filesystem::path CreateTempFolder(std::string_view prefix, const std::filesystem::path& folder = {});

// A folder made by CreateTempFolder, removed with everything in it when this goes. Throws PathError.
class ScopedTempFolder {
public:
    explicit ScopedTempFolder(std::string_view prefix) : m_path(CreateTempFolder(prefix)) {}
    ~ScopedTempFolder();
    ScopedTempFolder(const ScopedTempFolder&) = delete;
    ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// A single file or folder name: not empty, not "." or "..", and without '/', '\\' or NUL.
bool IsSafeName(std::string_view name);
// folder / name for a single name; throws PathError when IsSafeName fails.
std::filesystem::path JoinName(const std::filesystem::path& folder, std::string_view name);
// folder / relative for a relative path whose parts are separated by '/' or '\\' (as in files written
// on Windows); throws PathError for an empty or absolute path, a drive prefix, a ".." part or NUL.
std::filesystem::path JoinRelative(const std::filesystem::path& folder, std::string_view relative);

} // namespace quarnel
