// The folder checks and the documents folder.
#include "platform/folders.h"

#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using quarnel::EnsureFolder;
using quarnel::IsValidPath;

namespace {

// The temporary stream is closed at the end of the statement, so the file is complete when this
// returns. An existing file is replaced.
void Touch(const fs::path& p) {
    std::ofstream(p) << "x";
}

TEST(Folders, IsValidPath) {
    struct Case {
        const char* path;
        bool valid;
    } cases[] = {
        {"/work", true}, {"/work/a?b*c", true}, {"/work/", true},     {"/", false},        {"work", false},
        {"", false},     {"/a//b", false},      {"/a/\x01/b", false}, {"C:\\work", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidPath(c.path), c.valid) << c.path;
    // 5001 characters are more than the 4096 that Linux allows for a path, though each character
    // is valid.
    EXPECT_FALSE(IsValidPath("/" + std::string(5000, 'a')));
}

TEST(Folders, EnsureFolderMakesMissingLevelsButNeverCallsAFileAFolder) {
    TempFolderForTest t;
    const fs::path deep = t.Path() / "a" / "b" / "c";
    EXPECT_TRUE(EnsureFolder(deep.string()));
    EXPECT_TRUE(fs::is_directory(deep));
    // A folder that already exists counts as success, so callers may repeat the call.
    EXPECT_TRUE(EnsureFolder(deep.string()));
    Touch(t.Path() / "file");
    EXPECT_FALSE(EnsureFolder((t.Path() / "file").string()));
    EXPECT_FALSE(EnsureFolder((t.Path() / "file" / "below").string()));
    // A relative path is refused before anything is made, as the next check on the working
    // directory shows.
    EXPECT_FALSE(EnsureFolder("relative/folder"));
    EXPECT_FALSE(fs::exists("relative"));
}

TEST(Folders, DocumentsFolderFollowsTheUserDirsFile) {
    TempFolderForTest t;
    const fs::path home = t.Path() / "home";
    fs::create_directories(home / ".config");
    ScopedEnv homeEnv("HOME", home.string());
    // With the variable unset, the file is looked for in .config below HOME.
    ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    struct Case {
        const char* file; // the user-dirs.dirs text, null for no file
        fs::path expected;
    } cases[] = {
        {nullptr, home / "Documents"},
        {"# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n", home / "Papers"},
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_DOCUMENTS_DIR=\"/srv/docs/\"\n", "/srv/docs/"},
        // A relative or unquoted value is no documents folder.
        {"XDG_DOCUMENTS_DIR=\"Papers\"\n", home / "Documents"},
        {"XDG_DOCUMENTS_DIR=$HOME/Papers\n", home / "Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOMEWORK\"\n", home / "Documents"},
    };
    // In the last case the name only begins with HOME. Replacing that prefix would give a path
    // ending in homeWORK, so the variable must end before the slash.
    for (const Case& c : cases) {
        // The file of the previous case has to go, or the case without a file would read it.
        fs::remove(home / ".config/user-dirs.dirs");
        if (c.file)
            std::ofstream(home / ".config/user-dirs.dirs") << c.file;
        EXPECT_EQ(quarnel::DocumentsFolder(), c.expected) << (c.file ? c.file : "no file");
    }
    // XDG_CONFIG_HOME names where the file lies.
    fs::create_directories(t.Path() / "cfg");
    std::ofstream(t.Path() / "cfg/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Elsewhere\"\n";
    ScopedEnv other("XDG_CONFIG_HOME", (t.Path() / "cfg").string());
    EXPECT_EQ(quarnel::DocumentsFolder(), home / "Elsewhere");
    ScopedEnv noHome("HOME", std::nullopt);
    // The file is still found through XDG_CONFIG_HOME, but neither its $HOME nor the default can
    // be resolved, so the result is empty.
    EXPECT_EQ(quarnel::DocumentsFolder(), fs::path());
}

} // namespace
