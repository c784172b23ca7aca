// The safe whole-file write: what earlier writes of the same file left behind when they were killed.
#include "platform/file_io.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <set>

namespace quarnel {
namespace {

namespace fs = std::filesystem;

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A write killed before its rename leaves ".<name>.XXXXXX" beside the file: the next write of that file
// removes it, but not one a write still in progress holds, nor anything else of a like name.
TEST(WriteFileAtomically, TemporariesOfKilledWritesGoWithTheNextWrite) {
    TempFolderForTest folder;
    const fs::path target = folder.Path() / "movie.qnp";
    for (const char* name : {".movie.qnp.Ab3dE9", ".movie.qnp.zzzzzz", ".movie.qnp.live01", ".movie.qnp.toolong1",
                             ".other.qnp.Ab3dE9", "movie.qnp.Ab3dE9"})
        std::ofstream(folder.Path() / name) << std::string(1000, 'x');
    fs::create_directory(folder.Path() / ".movie.qnp.folder");
    const int live = ::open((folder.Path() / ".movie.qnp.live01").c_str(), O_RDONLY);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    WriteFileAtomically(target, "saved");
    EXPECT_EQ(ReadWholeFile(target), "saved");
    EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"movie.qnp", ".movie.qnp.live01", ".movie.qnp.toolong1",
                                                           ".other.qnp.Ab3dE9", "movie.qnp.Ab3dE9",
                                                           ".movie.qnp.folder"}));
    ::close(live);
    WriteFileAtomically(target, "again");
    EXPECT_FALSE(fs::exists(folder.Path() / ".movie.qnp.live01"));
}

} // namespace
} // namespace quarnel
