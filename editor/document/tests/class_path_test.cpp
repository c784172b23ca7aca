/*
 * Checks how the stored class path setting is split and joined, and how the search list is built
 * from it. The second test writes the setting, rebuilds the list and compares its entries in
 * order, with the folders redirected into a temporary one.
 */
#include "editor/shell/class_path.h"

#include "platform/settings.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

namespace {

using Entries = std::vector<std::string>;

// A final semicolon ends the last entry and adds none, so "a;b;" and "a;b" split alike, while an
// empty entry in front or in between is kept.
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
    for (const Case& c : cases)
        EXPECT_EQ(SplitClassPathSetting(c.stored), c.entries) << c.stored;
    EXPECT_EQ(JoinClassPathSetting({"a", "b"}), "a;b;");
    EXPECT_EQ(JoinClassPathSetting({}), "");
    EXPECT_EQ(SplitClassPathSetting(JoinClassPathSetting({"a", "", "b"})), (Entries{"a", "", "b"}));
}

// m_root must stay the first member: the two variables below take their paths from it, and it is
// destroyed after them.
class ClassPathTest : public ::testing::Test {
protected:
    TempFolderForTest m_root;
    ScopedEnv m_config{"XDG_CONFIG_HOME", (m_root.Path() / "config").string()};
    ScopedEnv m_program{"QUARNEL_PROGRAM_DIR", (m_root.Path() / "program").string()};
    std::string ProgramClasses() const { return (m_root.Path() / "program" / "Classes/FP7").string(); }
};

TEST_F(ClassPathTest, ProgramClassFolderComesFirstThenTheStoredEntries) {
    BuildClassPath();
    EXPECT_EQ(GetClassPath(), (Entries{ProgramClasses(), "."})); // a fresh profile

    ASSERT_TRUE(quarnel::Settings().WriteProfileString(quarnel::kOptionSection, kClassPathKey, "/opt/as;lib;"));
    BuildClassPath();
    EXPECT_EQ(GetClassPath(), (Entries{ProgramClasses(), "/opt/as", "lib"}));

    // Every entry deleted: only the program's own folder is searched.
    ASSERT_TRUE(quarnel::Settings().WriteProfileString(quarnel::kOptionSection, kClassPathKey, ""));
    BuildClassPath();
    // The "." of a fresh profile does not come back once the entries have been deleted.
    EXPECT_EQ(GetClassPath(), (Entries{ProgramClasses()}));
}

} // namespace
