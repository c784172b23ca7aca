/*
 * Checks how class names and include paths become files on disk, and how scene names, scene
 * indexes and labels become frame numbers. The file lookups run on small trees made in a temporary
 * folder and compare whole path strings, with an empty string meaning not found. The callback
 * forms write the path into a caller's buffer and tell by their return value whether it was found.
 * The class callback also depends on the class path bound at that moment, so the order of
 * building, binding and leaving the scope matters there.
 */
#include "editor/document/builder/compiler_callbacks.h"

#include "editor/shell/class_path.h"
#include "model/movie_model.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

// Every file gets the same text, so the tests can tell files apart by path alone.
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
    // Only the second folder of the list holds the class at first: a miss in an earlier folder
    // must not end the search.
    Touch(work / "com/site/Ball.as");
    const std::string current = (work / "movie.qnp").string();

    // "." counts from the current file's folder, and the dot segment goes away.
    EXPECT_EQ(FindClassFile("com.site.Ball", current, {program.string(), "."}), (work / "com/site/Ball.as").string());
    // The program's folder is tried first.
    Touch(program / "com/site/Ball.as");
    // The arguments are those of the first lookup; the new file alone changes the answer.
    EXPECT_EQ(FindClassFile("com.site.Ball", current, {program.string(), "."}),
              (program / "com/site/Ball.as").string());
    // A relative folder needs a current file; an absolute one does not.
    EXPECT_EQ(FindClassFile("com.site.Ball", "", {"."}), "");
    EXPECT_EQ(FindClassFile("com.site.Ball", "", {work.string()}), (work / "com/site/Ball.as").string());
    // Entries written the Windows way, relative with "..".
    Touch(Root() / "shared/lib/Util.as");
    // From work/, one step up and down again gives shared/lib. The result has forward slashes and
    // no dot segments.
    EXPECT_EQ(FindClassFile("Util", current, {"..\\shared\\lib"}), (Root() / "shared/lib/Util.as").string());
    EXPECT_EQ(FindClassFile("Missing", current, {program.string(), "."}), "");
}

TEST_F(ClassFileTest, DeviceNamesAreNeverFound) {
    // The files exist, so an empty result comes from the name check and not from a missing file.
    Touch(Root() / "con.as");
    Touch(Root() / "Nul.as");
    // Begins with a device name but is not one: the whole name has to match.
    Touch(Root() / "console.as");
    EXPECT_EQ(FindClassFile("con", "", {Root().string()}), "");
    EXPECT_EQ(FindClassFile("Nul", "", {Root().string()}), "");
    EXPECT_EQ(FindClassFile("console", "", {Root().string()}), (Root() / "console.as").string());
    // The last path component counts, without its extension and in either case; a folder called
    // con does not matter.
    EXPECT_TRUE(IsReservedDeviceName("/a/b/AUX.txt"));
    EXPECT_TRUE(IsReservedDeviceName("prn"));
    EXPECT_FALSE(IsReservedDeviceName("/a/con/b.as"));
    EXPECT_FALSE(IsReservedDeviceName("COM1.as")); // only the four names
}

TEST_F(ClassFileTest, IncludesResolveFromTheIncludingFileElseTheDefaultFile) {
    Touch(Root() / "a/inc/one.as");
    Touch(Root() / "b/two.as");
    const std::string including = (Root() / "a/main.as").string();
    const std::string fallback = (Root() / "b/doc.qnp").string();
    // inc/one.as exists only beside the including file and two.as only beside the default one, so
    // each result shows which folder was used.
    EXPECT_EQ(ResolveIncludeFile("inc/one.as", including, fallback), (Root() / "a/inc/one.as").string());
    EXPECT_EQ(ResolveIncludeFile("inc\\one.as", including, fallback), (Root() / "a/inc/one.as").string());
    EXPECT_EQ(ResolveIncludeFile("two.as", "", fallback), (Root() / "b/two.as").string());
    EXPECT_EQ(ResolveIncludeFile("two.as", "", ""), "");
    EXPECT_EQ(ResolveIncludeFile((Root() / "b/two.as").string(), "", ""), (Root() / "b/two.as").string());
    EXPECT_EQ(ResolveIncludeFile("missing.as", including, fallback), "");
}

TEST_F(ClassFileTest, CallbackSearchesTheBoundSnapshotAndRefusesTooSmallBuffers) {
    Touch(Root() / "one/A.as");
    Touch(Root() / "two/A.as");
    // Both variables are set before the class path is built, so that the folders they name lie
    // inside the temporary folder.
    ScopedEnv config("XDG_CONFIG_HOME", (Root() / "config").string());
    ScopedEnv program("QUARNEL_PROGRAM_DIR", (Root() / "program").string());
    BuildClassPath(); // program folder and "."; no current file, so nothing is found through it
    char out[512];
    EXPECT_FALSE(ClassFileCallback("A", out, "", sizeof out));
    {
        CClassPathScope scope(std::make_shared<const std::vector<std::string>>(
            std::vector<std::string>{(Root() / "one").string(), (Root() / "two").string()}));
        ASSERT_TRUE(ClassFileCallback("A", out, "", sizeof out));
        EXPECT_EQ(std::string(out), (Root() / "one/A.as").string());
        // A path that does not fit is not found, rather than cut into another path.
        char small[8];
        // "/one/A.as" alone is nine characters, so no root folder could make the path fit eight
        // bytes.
        EXPECT_FALSE(ClassFileCallback("A", small, "", sizeof small));
    }
    // The same call that succeeded inside the block fails again: the binding ends with the scope.
    EXPECT_FALSE(ClassFileCallback("A", out, "", sizeof out));
    // Works with no class path bound. Only the folder of the including file is used; two/x.as
    // itself was not created.
    ASSERT_TRUE(IncludeFileCallback("A.as", (Root() / "two/x.as").string().c_str(), out, "", sizeof out));
    EXPECT_EQ(std::string(out), (Root() / "two/A.as").string());
}

TEST(SceneCallbacks, FramesCountOverEarlierScenesAndNamesIgnoreCase) {
    CMovieModel movie;
    for (const char* name : {"Scene 1", "Scene 2"}) {
        CTimeline* scene = movie.CreateScene(name);
        scene->m_layers.front()->AddFrame(3);
    }
    movie.m_scenes[1]->m_layers.front()->InsertKeyframe(2, 0);
    movie.m_scenes[1]->m_layers.front()->GetFrame(2)->m_label = "middle";
    ASSERT_EQ(movie.m_scenes[0]->GetFrameCount(), 3);

    // Three frames in the first scene put the start of the second at 3 + 1 = 4.
    EXPECT_EQ(SceneStartByName(&movie, "scene 2"), 4);
    EXPECT_EQ(SceneStartByName(&movie, "Scene 1"), 1);
    EXPECT_EQ(SceneStartByName(&movie, "Scene 3"), -1);
    // The index counts from 0 here, while the scene number given to LabelFrameInScene counts from
    // 1.
    EXPECT_EQ(SceneStartByIndex(&movie, 1), 4);
    EXPECT_EQ(SceneStartByIndex(&movie, 2), -1);
    // The frame is counted within its scene: 2, not 3 + 2 = 5.
    EXPECT_EQ(LabelFrameInScene(&movie, 2, "middle"), 2);
    EXPECT_EQ(LabelFrameInScene(&movie, 1, "middle"), -1);
    EXPECT_EQ(SceneStartByName(nullptr, "Scene 1"), -1);
    EXPECT_EQ(SceneStartByIndex(nullptr, 0), -1);
    EXPECT_EQ(LabelFrameInScene(nullptr, 2, "middle"), -1);
}

} // namespace
