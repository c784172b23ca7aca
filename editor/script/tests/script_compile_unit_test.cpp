/*
 * Fills compile units from places in a movie and from a script file's text, then checks the code
 * type, the location text and the temporary source file each one gives. The fixture builds one
 * scene whose first layer carries a frame script, and the tests add instances and movie clip
 * symbols to it as needed. Which of the layer, frame and instance are null decides whose script a
 * unit takes. The last test follows a stored location back into the movie; as that works on the
 * current movie and timeline, which are shared by the whole process, it sets the movie first and
 * puts the previous one back.
 */
#include "editor/script/script_compile_unit.h"

#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/scene_ops.h"
#include "model/current_movie.h"
#include "model/editor_state.h"
#include "model/movie_model.h"
#include "platform/file_io.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// m_movie owns the scene, layer and frame; the three pointers are set in SetUp and are valid only
// as long as the movie keeps those objects.
class CompileUnitTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_root.Path() / "tmp");
        m_scene = m_movie.CreateScene("Intro");
        m_layer = m_scene->m_layers.front().get();
        m_layer->m_name = "Actions";
        m_frame = m_layer->GetFrame(1);
        m_frame->m_script = "stop();";
    }
    // Adds one more instance to frame 1 and returns a pointer that the movie owns. Calls add up:
    // the instances of earlier calls stay on the frame.
    CInstance* Placed(int32_t kind, const char* name, const char* script) {
        auto instance = std::make_unique<CInstance>();
        instance->m_refs.emplace_back(kind, 1);
        instance->SetInstanceName(name);
        instance->m_instanceScript = script;
        return m_frame->AddInstance(std::move(instance), m_movie);
    }

    TempFolderForTest m_root;
    ScopedEnv m_tmp{"TMPDIR", (m_root.Path() / "tmp").string()};
    CMovieModel m_movie;
    CTimeline* m_scene = nullptr;
    CLayer* m_layer = nullptr;
    CFrame* m_frame = nullptr;
};

TEST_F(CompileUnitTest, CodeTypeAndTextComeFromThePlace) {
    struct Case {
        int32_t kind;
        int expected;
    };
    // The instance has the same script in each case, so only its kind decides the result. Kinds 5,
    // 6 and 10 give type 0, and for them the source file is empty although the instance has a
    // script.
    const Case cases[] = {{1, 1}, {2, 1}, {4, 1}, {7, 1}, {8, 1}, {3, 2}, {5, 0}, {6, 0}, {10, 0}};
    for (const Case& c : cases) {
        CInstance* instance = Placed(c.kind, "obj", "on (release) { play(); }");
        CScriptCompileUnit unit;
        unit.SetObjectScript(&m_movie, m_scene, m_layer, m_frame, instance);
        EXPECT_EQ(unit.GetLocationKind(), c.expected) << "kind " << c.kind;
        EXPECT_EQ(quarnel::ReadWholeFile(unit.GetSourceFile()), c.expected ? "on (release) { play(); }" : "")
            << "kind " << c.kind;
    }

    CScriptCompileUnit frameUnit;
    // Without an instance the frame's own script is taken, even though the frame by now holds the
    // instances placed above.
    frameUnit.SetObjectScript(&m_movie, m_scene, m_layer, m_frame, nullptr);
    EXPECT_EQ(frameUnit.GetLocationKind(), 3);
    EXPECT_FALSE(frameUnit.IsClassScript());
    EXPECT_EQ(quarnel::ReadWholeFile(frameUnit.GetSourceFile()), "stop();");

    CTimeline* clip = m_movie.CreateTimeline(TimelineKind::MovieClip, "Ball");
    clip->m_timelineScript = "Object.registerClass(\"ball\", Ball);";
    CScriptCompileUnit classUnit;
    // With layer, frame and instance all null the timeline's own script is taken. Its location
    // kind is 3, the same as a frame script's, so only IsClassScript() tells the two apart.
    classUnit.SetObjectScript(&m_movie, clip, nullptr, nullptr, nullptr);
    EXPECT_EQ(classUnit.GetLocationKind(), 3);
    EXPECT_TRUE(classUnit.IsClassScript());
    EXPECT_EQ(quarnel::ReadWholeFile(classUnit.GetSourceFile()), clip->m_timelineScript);
}

TEST_F(CompileUnitTest, TheTemporaryFileLivesAsLongAsTheUnit) {
    // Declared outside the block so that the paths can still be tested after the unit is gone.
    std::string first, second;
    {
        CScriptCompileUnit unit;
        m_frame->m_script.clear(); // an empty script still gets its (empty) file
        unit.SetObjectScript(&m_movie, m_scene, m_layer, m_frame, nullptr);
        first = unit.GetSourceFile();
        EXPECT_EQ(fs::path(first).filename().string().rfind("~as", 0), 0u);
        EXPECT_EQ(fs::file_size(first), 0u);
        // The path given here is only the script's name and need not exist; the text goes to a new
        // temporary file.
        unit.SetFileScript("/home/me/a.as", "trace(1);");
        second = unit.GetSourceFile();
        EXPECT_FALSE(fs::exists(first)); // a unit filled again keeps only its newest file
        EXPECT_TRUE(fs::exists(second));
    }
    // The unit's destructor removes its file, so a path from GetSourceFile() must not be used
    // after the unit ends.
    EXPECT_FALSE(fs::exists(second));
}

TEST_F(CompileUnitTest, LocationTextNamesScenesSymbolsLayersFramesAndInstances) {
    CInstance* button = Placed(3, "go", "on (press) {}");
    CScriptCompileUnit frameUnit, instanceUnit, symbolUnit, classUnit, fileUnit;
    frameUnit.SetObjectScript(&m_movie, m_scene, m_layer, m_frame, nullptr);
    // The comma and space after the last part belong to the text. A part appears only for what was
    // passed: the instance adds "Instance = go, " below, and the class script's null layer and
    // frame leave just the symbol. A file gives its path and " ,".
    EXPECT_EQ(frameUnit.GetLocationText(), "Scene = Intro, Layer = Actions, Frame = 1, ");
    instanceUnit.SetObjectScript(&m_movie, m_scene, m_layer, m_frame, button);
    EXPECT_EQ(instanceUnit.GetLocationText(), "Scene = Intro, Layer = Actions, Frame = 1, Instance = go, ");

    CTimeline* clip = m_movie.CreateTimeline(TimelineKind::MovieClip, "Spinner");
    clip->InitAsNew(true);
    CLayer* clipLayer = clip->m_layers.front().get();
    symbolUnit.SetObjectScript(&m_movie, clip, clipLayer, clipLayer->GetFrame(1), nullptr);
    // The new symbol's layer name is read from the model, so the test does not depend on which
    // name InitAsNew picks.
    EXPECT_EQ(symbolUnit.GetLocationText(), "Symbol = Spinner, Layer = " + clipLayer->m_name + ", Frame = 1, ");
    classUnit.SetObjectScript(&m_movie, clip, nullptr, nullptr, nullptr);
    EXPECT_EQ(classUnit.GetLocationText(), "Symbol = Spinner, ");
    fileUnit.SetFileScript("/home/me/Ball.as", "class Ball {}");
    EXPECT_EQ(fileUnit.GetLocationText(), "/home/me/Ball.as ,");
}

// A location made from a found instance, as the library's and the document's searches make one.
TEST_F(CompileUnitTest, ALocationGoesToItsPlaceInTheCurrentMovieWhileItsTimelineExists) {
    CTimeline* clip = m_movie.CreateTimeline(TimelineKind::MovieClip, "Spinner");
    clip->InitAsNew(true);
    CLayer* clipLayer = clip->m_layers.front().get();
    CFrame* clipFrame = clipLayer->GetFrame(1);
    auto made = std::make_unique<CInstance>();
    made->m_refs.emplace_back(ElementKind::Shape, 1);
    CInstance* wheel = clipFrame->AddInstance(std::move(made), m_movie);
    CElementLocation found;
    // Fills `found` with the place of the wheel, the one shape instance in this movie.
    ASSERT_TRUE(m_movie.FindFirstInstance(ElementKind::Shape, 1, &found));
    CScriptLocation location(found);
    location.m_movie = nullptr; // never read: a kept place may outlive its movie
    // Must come before GoToLocation(): the location's own movie pointer is null by now, so the
    // place is looked up in the current movie.
    CMovieModel* previous = SetCurrentMovie(&m_movie);

    EXPECT_EQ(location.GoToLocation(), 1);
    EXPECT_EQ(GetCurrentTimeline(), clip);
    EXPECT_EQ(GetCurrentLayer(), clipLayer);
    ASSERT_EQ(clip->m_selection.size(), 1u);
    // The selection refers to the instance by its id, so that is compared, not a pointer.
    EXPECT_EQ(clip->m_selection.front().m_instanceId, wheel->m_instanceId);

    // Leaves the clip before it is deleted, so the current timeline is not the one that goes. It
    // also gives the failed call below a known place to leave unchanged.
    ASSERT_EQ(GoToElementLocation(0, m_scene->m_id, 0, 0, 0), true);
    m_movie.DeleteSymbolOfKind(ElementKind::MovieClip, clip->m_id);
    EXPECT_EQ(location.GoToLocation(), 0);
    EXPECT_EQ(GetCurrentTimeline(), m_scene);
    // m_movie ends with the fixture, so the editor state must not go on pointing to it.
    GetEditorState().SetMovie(previous);
}

} // namespace
