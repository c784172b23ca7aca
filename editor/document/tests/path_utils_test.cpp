/*
 * Tests the helpers that split, join and invent paths, delete folders, start programs and follow
 * links. The path-splitting tests work on strings alone, while the others build real files in a
 * temporary folder of their own and look at the disk afterwards. Tests that replace the program
 * launcher or an environment variable put the old value back, since those are shared by the whole
 * test program.
 */
#include "editor/document/path_utils.h"

#include "editor/document/program_launcher.h"
#include "editor/document/shortcut.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// The temporary stream closes at the end of the statement, so the file is complete on disk when
// Touch returns.
void Touch(const fs::path& p) {
    std::ofstream(p) << "x";
}

TEST(PathParts, OfAPath) {
    struct Case {
        const char* path;
        const char* name;
        const char* base;
        const char* title;
        const char* extension;
        const char* parent;
    } cases[] = {
        {"/dir/name.ext", "name.ext", "name", "name", "ext", "/dir"},
        {"/dir/name", "name", "", "/dir/name", "", "/dir"},
        {"/dir/archive.tar.gz", "archive.tar.gz", "archive.tar", "archive.tar", "gz", "/dir"},
        // A dot in a folder name is no extension.
        {"/a.b/name", "name", "", "name", "", "/a.b"},
        // A hidden file's leading dot starts no base name.
        {"/dir/.profile", ".profile", "", "", "profile", "/dir"},
        {"name.ext", "name.ext", "name", "name", "ext", "name.ext"},
        {"/name", "name", "", "/name", "", "/"},
        {"/dir/", "", "", "/dir/", "", "/dir"},
    };
    // The base name ends at the last dot: "archive.tar.gz" gives "archive.tar" and the extension
    // "gz". A path without a folder, "name.ext", is given back as its own parent.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GetFileNameOf(c.path), c.name);
        EXPECT_EQ(GetFileBaseName(c.path), c.base);
        EXPECT_EQ(GetFileTitleOf(c.path), c.title);
        EXPECT_EQ(GetFileExtension(c.path, false), c.extension);
        EXPECT_EQ(GetParentDirectory(c.path), c.parent);
    }
    // The second argument asks for lower case; without it the extension keeps its spelling.
    EXPECT_EQ(GetFileExtension("/dir/Movie.QNP", true), "qnp");
    EXPECT_EQ(GetFileExtension("/dir/Movie.QNP", false), "QNP");
}

TEST(PathParts, ChangeExtension) {
    struct Case {
        const char* path;
        const char* extension;
        const char* result;
    } cases[] = {
        {"/dir/movie.qnp", "exe", "/dir/movie.exe"},
        {"/dir/movie", ".exe", "/dir/movie.exe"},
        {".profile", "txt", ".profiletxt"},
        {"/dir/.profile", "txt", "/dir/.profiletxt"},
        // Never into a dotted folder: the projector lands beside the movie, not in the folder above.
        {"/home/u/my.projects/movie", ".exe", "/home/u/my.projects/movie.exe"},
    };
    // An existing extension is replaced from its dot on, so "movie.qnp" with "exe" becomes
    // "movie.exe". A leading dot does not count as the start of an extension, so ".profile" keeps
    // its whole name and "txt" is put behind it.
    for (const auto& c : cases)
        EXPECT_EQ(ChangeExtension(c.path, c.extension), c.result) << c.path;
}

TEST(PathParts, CombineWithAppDirectory) {
    // Backslashes are taken as folder separators.
    EXPECT_EQ(CombineWithAppDirectory("Templates\\Wizard.ini", "/opt/q"), fs::path("/opt/q/Templates/Wizard.ini"));
    // Paths compare by their text, not by the folder they lead to, so the ".." must really have
    // been folded away: /opt/q/bin/../lib/x becomes /opt/q/lib/x.
    EXPECT_EQ(CombineWithAppDirectory("../lib/x", "/opt/q/bin"), fs::path("/opt/q/lib/x"));
    // An absolute path ignores the base folder.
    EXPECT_EQ(CombineWithAppDirectory("/abs/file", "/opt/q"), fs::path("/abs/file"));
    EXPECT_EQ(CombineWithAppDirectory("Effects"), GetAppDirectory() / "Effects");
}

TEST(Folders, DeletePathRecursive) {
    TempFolderForTest t;
    const fs::path root = t.Path() / "tree";
    fs::create_directories(root / "sub");
    Touch(root / "sub" / "file");
    Touch(root / "read-only");
    fs::permissions(root / "read-only", fs::perms::owner_read);
    // A folder the owner may not write to is emptied all the same.
    fs::create_directories(root / "locked");
    Touch(root / "locked" / "inside");
    // Removing an entry needs write permission on its folder, not on the file. The read-only file
    // above is therefore no obstacle, while this folder must first be given back its write
    // permission.
    fs::permissions(root / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    // A link to a folder outside is removed, never followed.
    const fs::path outside = t.Path() / "outside";
    fs::create_directories(outside);
    Touch(outside / "keep");
    fs::create_directory_symlink(outside, root / "link");

    DeletePathRecursive(root);
    EXPECT_FALSE(fs::exists(root));
    // If the link had been followed, this file outside the tree would be gone.
    EXPECT_TRUE(fs::exists(outside / "keep"));

    // A name beginning with a dot stays, and keeps its folder.
    fs::create_directories(root);
    Touch(root / ".hidden");
    Touch(root / "shown");
    DeletePathRecursive(root);
    EXPECT_TRUE(fs::exists(root / ".hidden"));
    EXPECT_FALSE(fs::exists(root / "shown"));

    DeletePathRecursive(root / ".hidden"); // a file by its own path goes
    EXPECT_FALSE(fs::exists(root / ".hidden"));
}

TEST(Folders, ClearFolder) {
    TempFolderForTest t;
    for (bool withSubfolders : {false, true}) {
        fs::create_directories(t.Path() / "sub");
        Touch(t.Path() / "sub" / "inner");
        Touch(t.Path() / "file");
        Touch(t.Path() / ".hidden");
        // Unlike DeletePathRecursive, this removes names beginning with a dot too, and the folder
        // itself stays. The first round leaves the subfolder and its file; the second takes them
        // as well.
        EXPECT_TRUE(ClearFolder(t.Path(), withSubfolders));
        EXPECT_FALSE(fs::exists(t.Path() / "file"));
        EXPECT_FALSE(fs::exists(t.Path() / ".hidden"));
        EXPECT_EQ(fs::exists(t.Path() / "sub" / "inner"), !withSubfolders);
    }
}

TEST(UniqueNames, MakeUniqueFileNameTakesTheFirstFreeNumber) {
    TempFolderForTest t;
    // The name is only proposed, not created: further down a link can still be made under the
    // proposed "~1.tmp".
    EXPECT_EQ(MakeUniqueFileName(t.Path()), t.Path() / "~0.tmp");
    Touch(t.Path() / "~0.tmp");
    EXPECT_EQ(MakeUniqueFileName(t.Path()), t.Path() / "~1.tmp");
    // A dangling link counts as taken: writing there would follow it.
    fs::create_symlink(t.Path() / "nowhere", t.Path() / "~1.tmp");
    EXPECT_EQ(MakeUniqueFileName(t.Path()), t.Path() / "~2.tmp");
    EXPECT_EQ(MakeUniqueFileName(t.Path(), "~preview", "swf"), t.Path() / "~preview0.swf");
    ScopedEnv tmp("TMPDIR", t.Path().string());
    // The parent's parent is compared because the default place is a folder inside the temporary
    // folder, not that folder itself.
    EXPECT_EQ(MakeUniqueFileName().parent_path().parent_path(), t.Path());
}

TEST(UniqueNames, CreateUniqueFileNeverSharesAName) {
    TempFolderForTest t;
    const fs::path first = CreateUniqueFile(t.Path(), "~Movie", "qnp");
    // The first call has already created its file, so the same arguments now give number 1.
    const fs::path second = CreateUniqueFile(t.Path(), "~Movie", "qnp");
    EXPECT_EQ(first, t.Path() / "~Movie0.qnp");
    EXPECT_EQ(second, t.Path() / "~Movie1.qnp");
    EXPECT_TRUE(fs::exists(second));
    struct stat st {};
    ASSERT_EQ(::stat(second.c_str(), &st), 0);
    // The mask drops the file type bits; what remains lets only the owner read and write.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    fs::remove(first);
    // A number is free again once its file is removed.
    EXPECT_EQ(CreateUniqueFile(t.Path(), "~Movie", "qnp"), first);
    // A missing folder is an error; it is not created on the way.
    EXPECT_THROW(CreateUniqueFile(t.Path() / "missing", "~Movie", "qnp"), fs::filesystem_error);
}

TEST(ShowInExplorer, OpensTheFolderOfTheFileOrOfALinksTarget) {
    TempFolderForTest t;
    std::vector<std::vector<std::string>> launched;
    // The launcher is replaced by one that records the arguments and starts nothing.
    auto previous = SetProgramLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    // Spaces and shell characters reach the opener as one argument.
    const fs::path folder = t.Path() / "my movies; $(rm -rf x)";
    fs::create_directories(folder / "real");
    Touch(folder / "real" / "a.qnp");
    fs::create_symlink(folder / "real" / "a.qnp", folder / "link.qnp");
    ShowInExplorer(folder / "real" / "a.qnp");
    ShowInExplorer(folder / "link.qnp");
    // Restored before the first ASSERT, which would leave the test early on failure and keep a
    // launcher that refers to the local list.
    SetProgramLauncher(previous);
    ASSERT_EQ(launched.size(), 2u);
    const std::vector<std::string> expected{"xdg-open", (folder / "real").string()};
    EXPECT_EQ(launched[0], expected);
    EXPECT_EQ(launched[1], expected);
}

TEST(ProgramLauncher, StartsAProgramWithoutAShell) {
    // The program is found by name through PATH. One that does not exist, or an empty argument
    // list, gives false.
    EXPECT_TRUE(LaunchProgram({"true"}));
    EXPECT_FALSE(LaunchProgram({"/nonexistent/program"}));
    EXPECT_FALSE(LaunchProgram({}));
}

} // namespace

namespace {

TEST(Shortcut, ResolvesALinkToItsTargetOrGivesNothing) {
    TempFolderForTest t;
    const fs::path file = t.Path() / "movie.qnp";
    Touch(file);
    fs::create_symlink(file, t.Path() / "first.lnk");
    fs::create_symlink(t.Path() / "first.lnk", t.Path() / "second.lnk");
    fs::create_symlink(t.Path() / "gone.qnp", t.Path() / "dangling.lnk");
    struct Case {
        const char* name;
        bool resolved;
    } cases[] = {
        {"first.lnk", true}, {"second.lnk", true}, {"dangling.lnk", false}, {"movie.qnp", false}, {"absent", false}};
    for (const auto& c : cases) {
        // Filled beforehand to prove that a failure empties the target and does not leave the old
        // value.
        fs::path target = "left over";
        EXPECT_EQ(ResolveShortcut(t.Path() / c.name, target), c.resolved) << c.name;
        // A chain is followed to its end: second.lnk leads through first.lnk to the movie. The
        // expected path is made canonical because the temporary folder may itself lie behind a
        // link. An ordinary file is no shortcut and gives nothing.
        EXPECT_EQ(target, c.resolved ? fs::canonical(file) : fs::path()) << c.name;
    }
}

} // namespace
