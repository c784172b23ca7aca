/*
 * Exercises the class path from the stored setting to the compiler callbacks. The look-ups accept
 * only regular files that exist, so the tests create small sources in a temporary folder and
 * compare the resulting paths as text. The tests that build the process-wide list also point the
 * configuration and program folders into that temporary folder. That list outlives a test, so each
 * test that reads it calls BuildClassPath first.
 */
#include "editor/class_path/class_path.h"

#include "platform/settings.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

using Entries = std::vector<std::string>;

// Empty pieces before a semicolon are kept, while nothing is added after a closing one, so "a;b;"
// and "a;b" give the same entries.
TEST(ClassPathSetting, SplitsAtEverySemicolonAndJoinsWithOneAfterEachEntry) {
    struct Case {
        const char* stored;
        Entries entries;
    };
    const Case cases[] = {
        {"", {}},
        {".", {"."}},
        {"a;b;", {"a", "b"}},
        {"a;b", {"a", "b"}},
        {"a;;b", {"a", "", "b"}},
        {";a;", {"", "a"}},
        {"/home/me/classes;", {"/home/me/classes"}},
    };
    // The stored text is added to the message to show which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(SplitClassPathSetting(c.stored), c.entries) << c.stored;
    EXPECT_EQ(JoinClassPathSetting({"a", "b"}), "a;b;");
    EXPECT_EQ(JoinClassPathSetting({}), "");
    // The joined form here is "a;;b;", so the empty middle entry has to survive both directions.
    EXPECT_EQ(SplitClassPathSetting(JoinClassPathSetting({"a", "", "b"})), (Entries{"a", "", "b"}));
}

class ClassPathTest : public ::testing::Test {
protected:
    // Must stay the first member: the two below build their values from its path, and it is
    // destroyed after them.
    TempFolderForTest m_root;
    ScopedEnv m_config{"XDG_CONFIG_HOME", (m_root.Path() / "config").string()};
    ScopedEnv m_program{"QUARNEL_PROGRAM_DIR", (m_root.Path() / "program").string()};
    std::string ProgramClasses() const { return (m_root.Path() / "program" / "Classes/FP7").string(); }
};

TEST_F(ClassPathTest, ProgramClassFolderComesFirstThenTheStoredEntries) {
    BuildClassPath();
    EXPECT_EQ(GetClassPath(), (Entries{ProgramClasses(), "."})); // a fresh profile

    // Writing the setting does not touch the list in memory; the new entries show only after the
    // next BuildClassPath.
    ASSERT_TRUE(quarnel::Settings().WriteProfileString(quarnel::kOptionSection, kClassPathKey, "/opt/as;lib;"));
    BuildClassPath();
    EXPECT_EQ(GetClassPath(), (Entries{ProgramClasses(), "/opt/as", "lib"}));

    // Every entry deleted: only the program's own folder is searched.
    ASSERT_TRUE(quarnel::Settings().WriteProfileString(quarnel::kOptionSection, kClassPathKey, ""));
    BuildClassPath();
    EXPECT_EQ(GetClassPath(), (Entries{ProgramClasses()}));
}

// The folders are made first because an output stream does not create them. The temporary stream
// closes at the end of its statement, so the file is complete on return. Its content does not
// matter to the look-ups.
void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "class X {}\n";
}

class ClassFileTest : public ::testing::Test {
protected:
    fs::path Root() const { return m_root.Path(); }
    TempFolderForTest m_root;
};

TEST_F(ClassFileTest, FoldersAreTriedInOrderRelativeOnesFromTheCurrentFile) {
    const fs::path program = Root() / "program/Classes/FP7";
    const fs::path work = Root() / "work";
    Touch(work / "com/site/Ball.as");
    // This file is never created: only the folder part of its name is used.
    const std::string current = (work / "movie.qnp").string();

    // "." counts from the current file's folder, and the dot segment goes away.
    EXPECT_EQ(FindClassFile("com.site.Ball", current, {program.string(), "."}), (work / "com/site/Ball.as").string());
    // The program's folder is tried first.
    Touch(program / "com/site/Ball.as");
    // The class now exists in both folders, so only the order of the list decides.
    EXPECT_EQ(FindClassFile("com.site.Ball", current, {program.string(), "."}),
              (program / "com/site/Ball.as").string());
    // A relative folder needs a current file; an absolute one does not.
    EXPECT_EQ(FindClassFile("com.site.Ball", "", {"."}), "");
    EXPECT_EQ(FindClassFile("com.site.Ball", "", {work.string()}), (work / "com/site/Ball.as").string());
    // Entries written the Windows way, relative with "..".
    Touch(Root() / "shared/lib/Util.as");
    // From "work" this is "work/../shared/lib/Util.as"; the texts match only because the dot
    // segments are removed.
    EXPECT_EQ(FindClassFile("Util", current, {"..\\shared\\lib"}), (Root() / "shared/lib/Util.as").string());
    EXPECT_EQ(FindClassFile("Missing", current, {program.string(), "."}), "");
}

// The files really exist, so an empty answer comes from the name check and not from a missing
// file. "console" shows that the whole name is compared, not its beginning.
TEST_F(ClassFileTest, DeviceNamesAreNeverFound) {
    Touch(Root() / "con.as");
    Touch(Root() / "Nul.as");
    Touch(Root() / "console.as");
    EXPECT_EQ(FindClassFile("con", "", {Root().string()}), "");
    EXPECT_EQ(FindClassFile("Nul", "", {Root().string()}), "");
    EXPECT_EQ(FindClassFile("console", "", {Root().string()}), (Root() / "console.as").string());
    EXPECT_TRUE(IsReservedDeviceName("/a/b/AUX.txt"));
    EXPECT_TRUE(IsReservedDeviceName("prn"));
    // A device name as a folder is no obstacle; only the last part of the path is checked.
    EXPECT_FALSE(IsReservedDeviceName("/a/con/b.as"));
    EXPECT_FALSE(IsReservedDeviceName("COM1.as")); // only the four names
}

TEST_F(ClassFileTest, IncludesResolveFromTheIncludingFileElseTheDefaultFile) {
    Touch(Root() / "a/inc/one.as");
    Touch(Root() / "b/two.as");
    const std::string including = (Root() / "a/main.as").string();
    const std::string fallback = (Root() / "b/doc.qnp").string();
    // "inc/one.as" exists only beside the including file, and "two.as" below only beside the
    // default file, so each result shows which base was used.
    EXPECT_EQ(ResolveIncludeFile("inc/one.as", including, fallback), (Root() / "a/inc/one.as").string());
    EXPECT_EQ(ResolveIncludeFile("inc\\one.as", including, fallback), (Root() / "a/inc/one.as").string());
    EXPECT_EQ(ResolveIncludeFile("two.as", "", fallback), (Root() / "b/two.as").string());
    EXPECT_EQ(ResolveIncludeFile("two.as", "", ""), "");
    // An absolute path needs neither base file.
    EXPECT_EQ(ResolveIncludeFile((Root() / "b/two.as").string(), "", ""), (Root() / "b/two.as").string());
    EXPECT_EQ(ResolveIncludeFile("missing.as", including, fallback), "");
}

TEST_F(ClassFileTest, CallbackSearchesTheBoundSnapshotAndRefusesTooSmallBuffers) {
    Touch(Root() / "one/A.as");
    Touch(Root() / "two/A.as");
    ScopedEnv config("XDG_CONFIG_HOME", (Root() / "config").string());
    ScopedEnv program("QUARNEL_PROGRAM_DIR", (Root() / "program").string());
    BuildClassPath(); // program folder and "."; no current file, so nothing is found through it
    char out[512];
    EXPECT_FALSE(ClassFileCallback("A", out, "", sizeof out));
    {
        // Both folders hold A.as, so finding the one in "one" shows that the bound list is
        // searched in its own order. The scope shares ownership of the list, which has no other
        // owner here.
        CClassPathScope scope(std::make_shared<const std::vector<std::string>>(
            std::vector<std::string>{(Root() / "one").string(), (Root() / "two").string()}));
        ASSERT_TRUE(ClassFileCallback("A", out, "", sizeof out));
        EXPECT_EQ(std::string(out), (Root() / "one/A.as").string());
        // A path that does not fit is not found, rather than cut into another path.
        char small[8];
        // Eight bytes hold seven characters and the terminator, and "/one/A.as" alone already has
        // nine.
        EXPECT_FALSE(ClassFileCallback("A", small, "", sizeof small));
    }
    // The same call as before the block fails again: the end of the scope took the binding away.
    EXPECT_FALSE(ClassFileCallback("A", out, "", sizeof out));
    // Includes do not use the class path, so this works without a scope, from the folder of the
    // including file alone.
    ASSERT_TRUE(IncludeFileCallback("A.as", (Root() / "two/x.as").string().c_str(), out, "", sizeof out));
    EXPECT_EQ(std::string(out), (Root() / "two/A.as").string());
}

} // namespace
