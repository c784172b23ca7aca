// The run paths of the program folder, installed and in the build tree. An empty entry (a path ending in
// ':', or one of colons alone) makes the loader look in the current folder: a library planted where the user
// starts the editor, or beside a downloaded projector, would be loaded. Every entry must be relative to the
// module itself, and the projector launcher, which is copied anywhere, has none at all.
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& path) {
    std::string q = "'";
    for (char c : path.string())
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// What a shell command prints (both streams), and its exit status.
std::pair<int, std::string> RunShell(const std::string& command) {
    std::string out;
    std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return {-1, out};
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    return {::pclose(pipe), out};
}

bool IsElf(const fs::path& file) {
    char magic[4] = {};
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f)
        return false;
    const bool elf = std::fread(magic, 1, 4, f) == 4 && magic[0] == 0x7F && magic[1] == 'E' && magic[2] == 'L' &&
                     magic[3] == 'F';
    std::fclose(f);
    return elf;
}

// Every ELF file below the folder (links not followed).
std::vector<fs::path> ElfFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && !entry.is_symlink() && IsElf(entry.path()))
            files.push_back(entry.path());
    return files;
}

// The entries of the file's run path (RUNPATH or RPATH), as readelf shows them; none without one.
std::vector<std::string> RunPathEntries(const fs::path& file, std::string& raw) {
    const auto [status, out] = RunShell("readelf -d " + Quoted(file));
    EXPECT_EQ(status, 0) << out;
    std::vector<std::string> entries;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("(RUNPATH)") == std::string::npos && line.find("(RPATH)") == std::string::npos)
            continue;
        const size_t open = line.find('['), close = line.rfind(']');
        raw = line.substr(open + 1, close - open - 1);
        std::string entry;
        for (std::istringstream parts(raw + ":"); std::getline(parts, entry, ':');)
            entries.push_back(entry);
        if (!raw.empty() && raw.back() == ':')
            entries.push_back("");
    }
    return entries;
}

void ExpectOnlyEntriesBesideTheModule(const fs::path& folder) {
    const std::vector<fs::path> files = ElfFiles(folder);
    ASSERT_GE(files.size(), 10u) << folder;
    bool sawLauncher = false;
    for (const fs::path& file : files) {
        std::string raw;
        const std::vector<std::string> entries = RunPathEntries(file, raw);
        if (file.filename() == "quarnel-player") {
            sawLauncher = true;
            EXPECT_TRUE(entries.empty()) << file << ": " << raw;
            continue;
        }
        const bool beside = std::all_of(entries.begin(), entries.end(),
                                        [](const std::string& entry) { return entry.rfind("$ORIGIN", 0) == 0; });
        EXPECT_TRUE(beside) << file << ": '" << raw << "'";
    }
    EXPECT_TRUE(sawLauncher);
}

// What the loader would load for the file, run from the folder: each needed library's name and the file it
// resolves to ("" when the name itself is opened, relative to the current folder).
std::map<std::string, std::string> Resolved(const fs::path& file, const fs::path& from) {
    const auto [status, out] = RunShell("cd " + Quoted(from) + " && ldd " + Quoted(file));
    EXPECT_EQ(status, 0) << file << "\n" << out;
    std::map<std::string, std::string> libraries;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string name, arrow, path;
        words >> name >> arrow >> path;
        // The kernel's own object and the loader named by its path are no file a folder could plant.
        if (name.empty() || name.find(".so") == std::string::npos || name.front() == '/' ||
            name.rfind("linux-vdso", 0) == 0)
            continue;
        libraries[name] = arrow == "=>" ? path : "";
    }
    return libraries;
}

class InstalledProgram : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_prefix = new TempFolderForTest;
        const auto [status, out] = RunShell(std::string(QUARNEL_CMAKE_COMMAND) + " --install " +
                                       Quoted(QUARNEL_BINARY_DIR) + " --prefix " + Quoted(s_prefix->Path()));
        ASSERT_EQ(status, 0) << out.substr(out.size() > 2000 ? out.size() - 2000 : 0);
    }
    static void TearDownTestSuite() {
        delete s_prefix;
        s_prefix = nullptr;
    }
    static fs::path Installed() { return s_prefix->Path() / "lib" / "quarnel"; }

    static TempFolderForTest* s_prefix;
};
TempFolderForTest* InstalledProgram::s_prefix = nullptr;

TEST_F(InstalledProgram, EveryRunPathEntryIsBesideTheModule) {
    ExpectOnlyEntriesBesideTheModule(Installed());
    ExpectOnlyEntriesBesideTheModule(QUARNEL_PROGRAM_DIR);
}

// A folder holding a copy of every library the modules need, as one a user starts from or a downloaded
// projector lies in: the editor, its libraries and plug-ins, the player and a projector made from it load
// none of them, installed or from the build tree.
TEST_F(InstalledProgram, NoLibraryIsLoadedFromTheCurrentFolderOrBesideAProjector) {
    TempFolderForTest planted;
    std::vector<fs::path> modules = ElfFiles(Installed());
    for (const fs::path& file : ElfFiles(QUARNEL_PROGRAM_DIR))
        if (file.filename() != "quarnel-tool") // a developer's program, not installed
            modules.push_back(file);
    const fs::path projector = planted.Path() / "intro";
    fs::copy_file(Installed() / "quarnel-player", projector);
    modules.push_back(projector);
    for (const fs::path& module : modules)
        for (const auto& [name, path] : Resolved(module, "/"))
            if (!path.empty() && !fs::exists(planted.Path() / name))
                fs::copy_file(path, planted.Path() / name);
    for (const fs::path& module : modules) {
        SCOPED_TRACE(module.string());
        const std::map<std::string, std::string> libraries = Resolved(module, planted.Path());
        EXPECT_FALSE(libraries.empty());
        for (const auto& [name, path] : libraries) {
            EXPECT_FALSE(path.empty()) << name << " is opened from the current folder";
            EXPECT_NE(fs::path(path).lexically_normal().parent_path(), planted.Path()) << name << " => " << path;
        }
    }
}

} // namespace
