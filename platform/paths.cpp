/*
 * Works out the folders the program reads and writes, makes private temporary files and folders,
 * and joins outside names onto a folder without letting them lead elsewhere. UserConfigFile
 * combines the parts: it joins a relative path under the per-user folder and, when nothing is
 * there, fills it from the program folder. Temporary names default to TempFolder, which insists on
 * a folder owned by the effective user. Environment variables are read on each call, so a change
 * takes effect at once; only the module's own folder is cached.
 */
#include "platform/paths.h"

#include "platform/file_io.h"
#include "platform/message_sink.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <mutex>
#include <pwd.h>
#include <random>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace quarnel {

namespace {

std::string Quoted(std::string_view s) {
    return "'" + std::string(s) + "'";
}

std::filesystem::path HomeFolder() {
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset, and the user database is asked next.
    if (home && *home)
        return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    throw PathError("The home folder is unknown: HOME is not set.");
}

// An XDG base folder: the variable when it holds an absolute path, else the fallback under the home.
std::filesystem::path XdgFolder(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
        return value;
    return HomeFolder() / fallback;
}

bool IsSafePart(std::string_view part) {
    // The explicit length 3 is needed because a view built from the bare literal would end before
    // the NUL and never search for it. An empty part passes, which lets callers leave out a prefix
    // or extension.
    return part.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string RandomPart() {
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // An engine for each thread needs no lock. The process id goes into the upper half of the
    // seed, so two processes that draw the same random number still start differently.
    thread_local std::mt19937_64 engine{std::random_device{}() ^ (static_cast<unsigned long long>(::getpid()) << 32)};
    // sizeof counts the closing NUL: 36 characters give 37, so the highest index is 35, and both
    // bounds are inclusive.
    std::uniform_int_distribution<int> pick(0, sizeof kChars - 2);
    std::string s(8, ' ');
    for (char& c : s)
        c = kChars[pick(engine)];
    return s;
}

} // namespace

std::filesystem::path ModuleFolder(const void* address) {
    Dl_info info{};
    link_map* map = nullptr;
    if (::dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 || !map)
        throw PathError("No loaded module holds the given address.");
    std::error_code ec;
    std::filesystem::path file;
    // The loader leaves the main program's name empty, hence the separate way to its file.
    if (map->l_name == nullptr || map->l_name[0] == '\0') {
        file = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec)
            throw PathError("The program's own file cannot be found: " + ec.message() + ".");
    } else {
        // Links are resolved, so a library loaded through a link reports the folder of the real
        // file. If that fails, the unresolved absolute path serves.
        file = std::filesystem::weakly_canonical(std::filesystem::absolute(map->l_name), ec);
        if (ec)
            file = std::filesystem::absolute(map->l_name);
    }
    return file.parent_path();
}

std::filesystem::path ProgramFolder() {
    // Tested ahead of the static, so that the variable still wins after the folder has been
    // cached.
    if (const char* dir = std::getenv("QUARNEL_PROGRAM_DIR"); dir && *dir)
        return dir;
    static const std::filesystem::path folder = ThisModuleFolder();
    return folder;
}

std::filesystem::path ConfigFolder() {
    return XdgFolder("XDG_CONFIG_HOME", ".config") / kMakerName / kProductName;
}

std::filesystem::path DataFolder() {
    return XdgFolder("XDG_DATA_HOME", ".local/share") / kProductName;
}

std::filesystem::path CacheFolder() {
    return XdgFolder("XDG_CACHE_HOME", ".cache") / kProductName;
}

std::filesystem::path UserConfigFile(std::string_view relative) {
    std::filesystem::path user = JoinRelative(ConfigFolder(), relative);
    std::error_code ec;
    if (std::filesystem::exists(user, ec))
        return user;
    std::filesystem::path seed = JoinRelative(ProgramFolder(), relative);
    // With nothing to copy, the path is returned although no file is there, so a caller must be
    // ready for a missing file.
    if (!std::filesystem::is_regular_file(seed, ec))
        return user;
    WriteFileAtomically(user, ReadWholeFile(seed));
    return user;
}

namespace {

// Makes the folder for this user alone when it is missing; why it cannot serve as one (empty when it can): a
// name made by someone else, a link, or a folder open to others that cannot be closed.
std::string PrivateFolderProblem(const std::filesystem::path& folder) {
    const uid_t uid = ::geteuid();
    // The folder is made first and examined afterwards, so an existing name is no failure here.
    // Looking before making would leave a gap in which someone else could take the name.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return std::string("cannot be made: ") + std::strerror(errno);
    struct stat st {};
    // lstat does not follow links, so a link fails the folder test even when its target belongs to
    // the user.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid)
        return "is not a folder of this user";
    // A folder with mode 0755 gives 055 here and is closed to 0700; one with mode 0700 gives 0 and
    // is left as it is.
    if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
        return "is open to other users";
    return {};
}

// The private folder taken when the shared name is not ours: under the user's runtime folder when there is
// one, else under the cache folder; each is the user's own, where no one else can take a name first.
std::filesystem::path FallbackTempFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    // The runtime folder must not be writable by group or others: 0700 passes, while 0775 leaves
    // 020 and is passed over.
    if (runtime && runtime[0] == '/' && ::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
        (st.st_mode & 022) == 0)
        return std::filesystem::path(runtime) / kProductName;
    std::error_code ec;
    // An error is not examined here; if the cache folder is still missing, making the folder below
    // it fails in TempFolder, which reports it.
    std::filesystem::create_directories(CacheFolder(), ec);
    return CacheFolder() / "Temporary";
}

// Says once for each shared name that another folder stands in for it.
void TellFallback(const std::filesystem::path& shared, const std::string& problem,
                  const std::filesystem::path& fallback) {
    static std::mutex mutex;
    static std::set<std::filesystem::path> told;
    {
        // The lock covers only the set and is released before ShowMessage, since a sink may wait
        // for the user or ask for the temporary folder itself.
        const std::lock_guard<std::mutex> lock(mutex);
        if (!told.insert(shared).second)
            return;
    }
    ShowMessage("The temporary folder " + Quoted(shared.string()) + " " + problem + ". The private folder " +
                    Quoted(fallback.string()) + " is used instead.",
                MessageKind::Warning);
}

} // namespace

std::filesystem::path TempFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::filesystem::path base = (tmp && tmp[0] == '/') ? tmp : "/tmp";
    // The user id keeps users of one /tmp apart: user 1000 gets /tmp/Quarnel-1000.
    const std::filesystem::path folder = base / (std::string(kProductName) + "-" + std::to_string(::geteuid()));
    // A shared /tmp may hold the name made by someone else first: then a private folder of our own serves.
    // A folder that cannot be made at all (no such place, no room) has no stand-in.
    const std::string problem = PrivateFolderProblem(folder);
    if (problem.empty())
        return folder;
    // This depends on the wording in PrivateFolderProblem: its message for a failed mkdir must
    // keep this beginning, or such a failure would lead to the fallback instead of the exception.
    if (problem.rfind("cannot be made", 0) == 0)
        throw PathError("The temporary folder " + Quoted(folder.string()) + " " + problem + ".");
    const std::filesystem::path fallback = FallbackTempFolder();
    // The fallback passes the same test before the warning is shown, so the user is never told of
    // a folder that cannot serve.
    if (const std::string other = PrivateFolderProblem(fallback); !other.empty())
        throw PathError("The temporary folder " + Quoted(folder.string()) + " " + problem + ", and the folder " +
                        Quoted(fallback.string()) + " " + other + ".");
    TellFallback(folder, problem, fallback);
    return fallback;
}

std::filesystem::path CreateTempFile(std::string_view prefix, std::string_view extension,
                                     const std::filesystem::path& folder) {
    if (!IsSafePart(prefix) || !IsSafePart(extension))
        throw PathError("The temporary file name " + Quoted(std::string(prefix) + "*." + std::string(extension)) +
                        " may not contain a folder separator.");
    const std::filesystem::path dir = folder.empty() ? TempFolder() : folder;
    // Eight places of 36 characters give about 2.8 trillion names, so a clash is rare. Only a
    // clash is worth another try; any other error ends the loop at once.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::string name = std::string(prefix) + RandomPart();
        if (!extension.empty())
            name += "." + std::string(extension);
        std::filesystem::path path = dir / name;
        // O_EXCL makes the test for the name and its creation one step, and refuses an existing
        // link too. The file stays behind closed and empty, and removing it is up to the caller.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST)
            throw PathError("A temporary file cannot be made in " + Quoted(dir.string()) + ": " + std::strerror(errno) +
                            ".");
    }
    throw PathError("No unused temporary file name was found in " + Quoted(dir.string()) + ".");
}

std::filesystem::path CreateTempFolder(std::string_view prefix, const std::filesystem::path& folder) {
    if (!IsSafePart(prefix))
        throw PathError("The temporary folder name " + Quoted(std::string(prefix) + "*") +
                        " may not contain a folder separator.");
    const std::filesystem::path dir = folder.empty() ? TempFolder() : folder;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::filesystem::path path = dir / (std::string(prefix) + RandomPart());
        // mkdir fails on any existing name, so it needs no counterpart to O_EXCL.
        if (::mkdir(path.c_str(), 0700) == 0)
            return path;
        if (errno != EEXIST)
            throw PathError("A temporary folder cannot be made in " + Quoted(dir.string()) + ": " +
                            std::strerror(errno) + ".");
    }
    throw PathError("No unused temporary folder name was found in " + Quoted(dir.string()) + ".");
}

ScopedTempFolder::~ScopedTempFolder() {
    std::error_code ec;
    // The error code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, ec);
}

// JoinName repeats these conditions one by one to give each its own message, so the two must
// change together.
bool IsSafeName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && IsSafePart(name);
}

std::filesystem::path JoinName(const std::filesystem::path& folder, std::string_view name) {
    if (name.empty())
        throw PathError("The name is empty.");
    if (name == "." || name == "..")
        throw PathError("The name " + Quoted(name) + " is not allowed.");
    if (name.find('\0') != std::string_view::npos)
        throw PathError("The name contains a NUL character.");
    if (!IsSafePart(name))
        throw PathError("The name " + Quoted(name) + " may not contain a folder separator ('/' or '\\').");
    return folder / std::string(name);
}

std::filesystem::path JoinRelative(const std::filesystem::path& folder, std::string_view relative) {
    if (relative.empty())
        throw PathError("The path is empty.");
    if (relative.find('\0') != std::string_view::npos)
        throw PathError("The path contains a NUL character.");
    // "C:x" is refused as a drive, while "ab:c" passes. The cast is needed because isalpha is
    // undefined for negative char values.
    if (relative.front() == '/' || relative.front() == '\\' ||
        (relative.size() >= 2 && relative[1] == ':' && std::isalpha(static_cast<unsigned char>(relative[0]))))
        throw PathError("The path " + Quoted(relative) + " is absolute; only a path inside " + Quoted(folder.string()) +
                        " is allowed.");
    std::filesystem::path result = folder;
    size_t pos = 0;
    // For "a/b" the parts start at 0 and 2, then pos becomes 4, beyond the size 3, and the loop
    // ends. Empty and "." parts are skipped, so "a//./b" gives the same result.
    while (pos <= relative.size()) {
        size_t end = relative.find_first_of("/\\", pos);
        if (end == std::string_view::npos)
            end = relative.size();
        std::string_view part = relative.substr(pos, end - pos);
        // Refused wherever it stands, even in "a/../b", which would end inside the folder.
        if (part == "..")
            throw PathError("The path " + Quoted(relative) + " leaves the folder " + Quoted(folder.string()) + ".");
        if (!part.empty() && part != ".")
            result /= std::string(part);
        pos = end + 1;
    }
    // A text such as "./" passes the earlier tests but appends nothing.
    if (result == folder)
        throw PathError("The path " + Quoted(relative) + " names no file.");
    return result;
}

} // namespace quarnel
