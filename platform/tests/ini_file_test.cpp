/*
 * Checks the layer that ties INI text to a file on disk, and the Settings class that keeps its
 * values in such a file. The tests work in a temporary folder and compare the file's full text
 * after writes, so they cover what other programs would see. Reads must pick up outside changes,
 * writes must merge with them, and a failed write must leave the old file as it was. IniFile
 * reports a failure by throwing, Settings by returning false and showing a message.
 */
#include "platform/file_io.h"
#include "platform/ini_file.h"
#include "platform/message_sink.h"
#include "platform/settings.h"
#include "temp_folder.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace quarnel {

namespace {

// Overwrites the file in place, unlike a replacement through a temporary file. The stream is a
// temporary object, so it is flushed and closed by the end of the statement and the text can be
// read right after.
void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const std::filesystem::path& path) {
    return ReadWholeFile(path);
}

// Counts the entries directly in the folder, subfolders included but not entered.
size_t CountFiles(const std::filesystem::path& folder) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder))
        ++n;
    return n;
}

// Limits the size of files this process may write, as a full disk would; restored afterwards.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
        // write fail with EFBIG, which the code under test can report. This has to be in place
        // before the limit drops.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without special rights.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        // The old handler returns only after the limit is lifted, so no write can meet the low
        // limit with the default action active.
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int);
};

} // namespace

TEST(IniFile, MissingFileReadsDefaultsAndTheFirstWriteCreatesIt) {
    TempFolderForTest temp;
    // The test does not make the Templates folder, so the first write has to create it along with
    // the file. Until then, reads give the fallback and no error.
    IniFile ini(temp.Path() / "Templates" / "Wizard.ini");
    EXPECT_EQ(ini.GetString("Wizard", "Auto Show Wizard At Startup", "1"), "1");
    EXPECT_TRUE(ini.Sections().empty());
    ini.WriteInt("Wizard", "Auto Show Wizard At Startup", 0);
    EXPECT_EQ(ReadText(ini.Path()), "[Wizard]\nAuto Show Wizard At Startup=0\n");
    EXPECT_EQ(ini.GetInt("wizard", "auto show wizard at startup", 1), 0);
}

TEST(IniFile, ReadsSeeChangesMadeByOthersAndWritesKeepTheirs) {
    TempFolderForTest temp;
    const auto path = temp.Path() / "Entrance.ini";
    WriteText(path, "; effects\n[12]\nFileCount=1\n");
    IniFile ini(path);
    EXPECT_EQ(ini.GetInt("12", "FileCount", 0), 1);
    WriteText(path, "; effects\n[12]\nFileCount=2\nRadius=30\n"); // another writer, in place
    EXPECT_EQ(ini.GetInt("12", "FileCount", 0), 2);
    IniFile other(path);
    // This write happens after ini last read the file. When ini then sets FileCount, it must start
    // from the current text, or Interval would be lost.
    other.WriteString("12", "Interval", "3");
    ini.WriteInt("12", "FileCount", 5);
    EXPECT_EQ(ReadText(path), "; effects\n[12]\nFileCount=5\nRadius=30\nInterval=3\n");
    EXPECT_TRUE(ini.RemoveSection("12"));
    EXPECT_FALSE(ini.RemoveKey("12", "Radius"));
    // The comment sits above the header and so is not part of the removed section.
    EXPECT_EQ(ReadText(path), "; effects\n");
}

TEST(IniFile, AFailedWriteLeavesTheOldFileWhole) {
    TempFolderForTest temp;
    const auto path = temp.Path() / "settings.ini";
    const std::string old = "[Option]\nClass Path=.\n";
    WriteText(path, old);
    ::chmod(path.c_str(), 0640);
    IniFile ini(path);
    {
        // The old text is 22 bytes, so the limit is 30. The new text needs 221 bytes and fails
        // partway, which would damage the file if it were written in place.
        FileSizeLimit full(static_cast<rlim_t>(old.size() + 8));
        EXPECT_THROW(ini.WriteString("Option", "Class Path", std::string(200, 'x')), FileError);
    }
    EXPECT_EQ(ReadText(path), old);
    EXPECT_EQ(CountFiles(temp.Path()), 1u); // no temporary file left behind
    // The failed value must not linger in the object either: a read still gives what is on disk.
    EXPECT_EQ(ini.GetString("Option", "Class Path"), ".");
    ini.WriteString("Option", "Class Path", "./classes");
    struct stat st {};
    ::stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u); // the replaced file keeps its permissions
}

TEST(IniFile, WriteThroughALinkReplacesItsTarget) {
    TempFolderForTest temp;
    const auto real = temp.Path() / "real.ini";
    const auto link = temp.Path() / "link.ini";
    WriteText(real, "[A]\nx=1\n");
    // Renaming a new file onto the link's own path would turn the link into a plain file and leave
    // the target stale, so the write has to resolve the link first.
    std::filesystem::create_symlink(real, link);
    IniFile(link).WriteInt("A", "x", 2);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadText(real), "[A]\nx=2\n");
}

TEST(Settings, LivesUnderTheMakerAndProductFolderOfTheConfigHome) {
    TempFolderForTest temp;
    // Set before the first Settings is made, so the test uses the temporary folder and not the
    // user's own configuration.
    ScopedEnv config("XDG_CONFIG_HOME", temp.Path().string());
    Settings settings;
    EXPECT_EQ(settings.Path(), temp.Path() / "Dornwick" / "Quarnel" / "settings.ini");
    EXPECT_EQ(settings.GetProfileInt(kOptionSection, "Default SWF Version", 7), 7);
    EXPECT_EQ(settings.GetProfileString(kOptionSection, "Class Path", "."), ".");
    EXPECT_TRUE(settings.WriteProfileInt(kOptionSection, "Load Resources at start up", 0));
    EXPECT_TRUE(settings.WriteProfileString("Recent File List", "File1", "/home/me/a.qnp"));
    // A second object has to find the values through the file, again without regard to case.
    Settings again;
    EXPECT_EQ(again.GetProfileInt("option", "load resources at start up", 1), 0);
    EXPECT_EQ(again.Sections(), (std::vector<std::string>{"Option", "Recent File List"}));
    EXPECT_EQ(again.Keys("Recent File List"), (std::vector<std::string>{"File1"}));
    EXPECT_TRUE(again.RemoveKey("Recent File List", "File1"));
    EXPECT_FALSE(again.RemoveKey("Recent File List", "File1"));
}

TEST(Settings, AFailedWriteIsReportedOnceUntilAWriteSucceeds) {
    TempFolderForTest temp;
    const auto blocker = temp.Path() / "not-a-folder";
    WriteText(blocker, "");
    // Has to exist before the failing writes so that it receives their message.
    RecordingMessageSink sink;
    Settings broken(blocker / "settings.ini"); // its folder cannot be made
    EXPECT_FALSE(broken.WriteProfileInt(kOptionSection, "Show Line Number", 0));
    EXPECT_FALSE(broken.WriteProfileInt(kOptionSection, "Auto List Members", 0));
    // Two failed writes give one message, so a lasting fault does not bother the user at every
    // change. ASSERT stops the test here because the next lines index the first message.
    ASSERT_EQ(sink.Messages().size(), 1u);
    EXPECT_EQ(sink.Messages()[0].kind, MessageKind::Error);
    EXPECT_NE(sink.Texts()[0].find("not-a-folder"), std::string::npos) << sink.Texts()[0];
    EXPECT_FALSE(broken.LastError().empty());
    // With the plain file gone, a folder of that name can be made, and the same object recovers
    // without being rebuilt.
    std::filesystem::remove(blocker);
    EXPECT_TRUE(broken.WriteProfileInt(kOptionSection, "Show Line Number", 0));
    EXPECT_TRUE(broken.LastError().empty());
    EXPECT_EQ(broken.GetProfileInt(kOptionSection, "Show Line Number", 1), 0);
}

} // namespace quarnel
