/*
 * Checks that the recent file list keeps the four newest files, writes itself to the settings at
 * each change and can be loaded from them again.
 */
#include "editor/shell/recent_file_list.h"
#include "editor/shell/tests/shell_test_support.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

namespace {

TEST(RecentFileList, FourEntriesNewestFirstWrittenAtEveryChange) {
    ShellTestFolders folders;
    {
        CRecentFileList list;
        for (const char* file : {"/p/1.qnp", "/p/2.qnp", "/p/3.qnp", "/p/4.qnp", "/p/5.qnp"})
            list.AddFileToHistory(file);
        // The list object is still alive here, so the write cannot have come from its destructor.
        // The oldest of the five files has dropped out.
        EXPECT_EQ(ReadRecentFileList(), (std::vector<std::string>{"/p/5.qnp", "/p/4.qnp", "/p/3.qnp", "/p/2.qnp"}));
        list.RemoveFileFromHistory(0);
        EXPECT_EQ(ReadRecentFileList(), (std::vector<std::string>{"/p/4.qnp", "/p/3.qnp", "/p/2.qnp"}));
    }
    quarnel::Settings settings;
    EXPECT_EQ(settings.GetProfileString(kRecentFileSection, "File1"), "/p/4.qnp");
    // Three files remain after the removal. Had the fourth slot kept its old value, "/p/2.qnp"
    // would be listed twice.
    EXPECT_EQ(settings.GetProfileString(kRecentFileSection, "File4"), "");

    CRecentFileList again;
    again.LoadFromSettings();
    ASSERT_EQ(again.GetCount(), 3u);
    EXPECT_EQ(again.GetHistoryFile(0), "/p/4.qnp");
    EXPECT_EQ(again.GetHistoryFile(2), "/p/2.qnp");
}

} // namespace
