/*
 * Builds small movies with scripts in them and checks the result without playing it: which errors
 * are reported and for which place, which class sprites enter the symbol list, and that no
 * temporary script file stays behind. Job makes a build job whose callback appends to a list of
 * reports; a CMovieBuilder then gets that job with its options, and BuildMovie is called directly
 * from the test. Temporary files and settings are redirected into a folder of the test's own. The
 * class path is read when Job is called, so a test has to store its setting before that.
 */
#include "editor/document/builder/build_job.h"
#include "editor/script/build_messages.h"
#include "editor/document/builder/movie_builder.h"
#include "editor/document/builder/tests/fixture_projects.h"
#include "editor/class_path/class_path.h"

#include "platform/settings.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;

namespace {

using build_fixtures::FixtureMovie;

class BuildScriptsTest : public ::testing::Test {
protected:
    // TMPDIR already names this folder by now, since members are initialized before SetUp runs,
    // but the folder itself still has to be created.
    void SetUp() override { fs::create_directories(m_root.Path() / "tmp"); }

    // The temporary script files left in the program's temporary folder.
    int LeftoverScripts() const {
        int count = 0;
        // With an error code the iterator does not throw when the folder cannot be opened; the
        // loop then has no entries and the count stays 0.
        std::error_code ec;
        // Searching backwards from position 0 can match only at the start of the name, so this is
        // a prefix test: "~as12" counts, "x~as" does not.
        for (const auto& entry : fs::recursive_directory_iterator(m_root.Path() / "tmp", ec))
            count += entry.path().filename().string().rfind("~as", 0) == 0;
        return count;
    }

    // A build job as the editor starts one: with the user's class path as the settings hold it now.
    CMovieBuildJob& Job(const std::vector<std::string>& extraClassFolders = {}) {
        // The fixture keeps ownership and the caller gets a reference. A second call destroys the
        // earlier job, so a reference from the first must not be used afterwards.
        m_job = std::make_unique<CMovieBuildJob>(0, 200, &fixture.Movie(), "", 0, 1);
        m_job->m_options.classPath = MakeClassPath(extraClassFolders, ReadClassPathSetting());
        // Messages are kept by shared pointer, so a test can still inspect them, and the compile
        // unit they hold, once BuildMovie has returned.
        m_job->m_reportTarget = [this](int result, std::shared_ptr<InfsMgr> messages) {
            reports.emplace_back(result, std::move(messages));
        };
        return *m_job;
    }

    // Declared first because the environment overrides build their paths from it, and so that it
    // is destroyed last.
    TempFolderForTest m_root;
    ScopedEnv m_tmp{"TMPDIR", (m_root.Path() / "tmp").string()};
    ScopedEnv m_config{"XDG_CONFIG_HOME", (m_root.Path() / "config").string()};
    FixtureMovie fixture{200, 100};
    // Declared after the fixture because the job is given a pointer to the fixture's movie; in
    // this order the job is destroyed first.
    std::unique_ptr<CMovieBuildJob> m_job;
    std::vector<std::pair<int, std::shared_ptr<InfsMgr>>> reports;
};

TEST_F(BuildScriptsTest, ASyntaxErrorIsReportedWithItsSceneLayerAndFrameAndTheBuildGoesOn) {
    CLayer* layer = fixture.Layer(fixture.Scene());
    layer->GetFrame(1)->m_script = "var fine = 1;";
    // The broken script sits between two good ones, so the test shows both that the error is tied
    // to frame 2 and that frame 3 is still compiled after it.
    fixture.Keyframe(layer, 2)->m_script = "var x = ;";
    fixture.Keyframe(layer, 3)->m_script = "stop();";
    CMovieBuildJob& job = Job();
    CMovieBuilder builder(&fixture.Movie(), &job, job.m_options);
    SWFMovieData::CMovie* movie = builder.BuildMovie();

    // One bad script makes one report; the two good scripts add none.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, -1);
    auto* messages = dynamic_cast<CBuildMessages*>(reports[0].second.get());
    ASSERT_NE(messages, nullptr);
    EXPECT_EQ(messages->m_placeText, "Scene = Scene 1, Layer = " + layer->m_name + ", Frame = 2, ");
    ASSERT_NE(messages->begin(), messages->end());
    const CompilationInf& message = *messages->begin();
    EXPECT_EQ(message.kind, CompilationInf::KIND_ERROR);
    EXPECT_EQ(message.line, 1);
    EXPECT_FALSE(message.description.empty());
    // Compared by address: the message points at the very unit that the report carries, which is
    // how an error leads back to its script.
    EXPECT_EQ(message.location, messages->m_unit.get());
    EXPECT_EQ(messages->m_unit->GetLocationKind(), 3);

    // Every frame still has its record, the good scripts their actions, and no script file is left.
    const auto& frames = movie->m_scenes.at(0)->m_layers.at(0)->frames;
    // Three keyframes give three records, the failed one included. Were it dropped, frames[2]
    // would no longer be the record of frame 3.
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_FALSE(frames[0]->actions.Empty());
    EXPECT_FALSE(frames[2]->actions.Empty());
    EXPECT_EQ(LeftoverScripts(), 0);
}

// An error in a placed button's handler names the place of the instance that holds it: the scene, the
// layer and frame placing it and the instance, never the button's own timeline.
TEST_F(BuildScriptsTest, AnErrorInAButtonsHandlerNamesThePlacedInstance) {
    CTimeline* button = fixture.Symbol(TimelineKind::Button, "Knob");
    fixture.Place(button, FixtureMovie::Layer(button)->GetFrame(1), ElementKind::Shape,
                  fixture.RectShape(10, 10, fixture.SolidFill(0xFF)), 0, 0);
    CLayer* layer = fixture.Layer(fixture.Scene());
    CInstance* knob = fixture.Place(fixture.Scene(), layer->GetFrame(1), ElementKind::Button, button->m_id, 40, 40);
    knob->SetInstanceName("knob");
    knob->m_instanceScript = "on (release) {\n    trace(\"oops\";\n}";
    CMovieBuildJob& job = Job();
    CMovieBuilder builder(&fixture.Movie(), &job, job.m_options);
    builder.BuildMovie();
    ASSERT_EQ(reports.size(), 1u);
    auto* messages = dynamic_cast<CBuildMessages*>(reports[0].second.get());
    ASSERT_NE(messages, nullptr);
    EXPECT_EQ(messages->m_placeText, "Scene = Scene 1, Layer = " + layer->m_name + ", Frame = 1, Instance = knob, ");
    const CScriptCompileUnit& unit = *messages->m_unit;
    // The ids have to lead to the scene that places the button. The text checked above could be
    // right while these pointed into the button's timeline.
    EXPECT_EQ(unit.m_timelineId, fixture.Scene()->m_id);
    EXPECT_EQ(unit.m_timelineKind, int32_t(TimelineKind::Scene));
    EXPECT_EQ(unit.m_layerId, layer->m_id);
    EXPECT_EQ(unit.m_frameNumber, 1);
    EXPECT_EQ(unit.m_instanceId, knob->m_instanceId);
    EXPECT_EQ(messages->begin()->line, 2);
}

TEST_F(BuildScriptsTest, WithoutAJobNothingIsReportedAndNoScriptFileIsLeft) {
    CTimeline* scene = fixture.Scene();
    CLayer* layer = fixture.Layer(scene);
    // Two scripts of different kinds are broken, one on a frame and one in a clip event handler,
    // so cleaning up is tested on failed compiles of both.
    layer->GetFrame(1)->m_script = "if (";
    CInstance* box = fixture.Place(scene, layer->GetFrame(1), ElementKind::Shape,
                                   fixture.RectShape(10, 10, fixture.SolidFill(0xFF)), 50, 50);
    box->m_instanceScript = "onClipEvent (load) { x = ; }";
    CMovieBuilder builder(&fixture.Movie(), nullptr);
    builder.BuildMovie();
    // A preview of a single instance starts from another entry point than a whole movie, so it
    // gets a builder of its own; the leftover files are counted after both builds.
    CMovieBuilder preview(&fixture.Movie(), nullptr);
    preview.BuildPreview(box, 10, 10);
    EXPECT_EQ(LeftoverScripts(), 0);
}

TEST_F(BuildScriptsTest, ClassesOnTheClassPathBecomeExportedSpritesBeforeTheClipsThatRegisterThem) {
    const fs::path classes = m_root.Path() / "classes";
    fs::create_directories(classes / "toys");
    std::ofstream(classes / "toys" / "Ball.as") << "class toys.Ball extends MovieClip {\n"
                                                   "    function onLoad() { trace(\"Ball \" + _name); }\n}\n";
    ASSERT_TRUE(quarnel::Settings().WriteProfileString(quarnel::kOptionSection, kClassPathKey,
                                                       classes.string() + ";"));
    CTimeline* clip = fixture.Symbol(TimelineKind::MovieClip, "BallClip");
    clip->m_timelineScript = "// the clip's own script ends in a comment";
    // The linkage is the only mention of toys.Ball in this movie, so the class has to be picked up
    // from here and not from a script.
    fixture.Movie().FindLibraryItemOf(ElementKind::MovieClip, clip->m_id)->m_linkage.Edit().Set(CLinkage::Export, "ball",
                                                                                         "", "toys.Ball", 1);
    CMovieBuildJob& job = Job();
    CMovieBuilder builder(&fixture.Movie(), &job, job.m_options);
    builder.BuildMovie();
    EXPECT_TRUE(reports.empty()) << (reports.empty() ? "" : reports[0].second->begin()->description);

    const auto& symbols = builder.GetResult()->m_property->m_symbols;
    // Symbol ids are the list position plus one, so symbols[0] has id 1, and 0 is free to mean
    // that the name was not found.
    int classSprite = 0, linked = 0;
    for (size_t i = 0; i < symbols.size(); ++i) {
        if (symbols[i]->m_exportName == "1__Packages.toys.Ball")
            classSprite = int(i + 1);
        if (symbols[i]->m_exportName == "1ball")
            linked = int(i + 1);
    }
    // These two stop the test on failure because the ids are used as indexes below, where an id of
    // 0 would reach outside the list.
    ASSERT_GT(classSprite, 0);
    ASSERT_GT(linked, classSprite);
    auto& sprite = dynamic_cast<SWFMovieData::CMovieClip&>(*symbols[size_t(classSprite - 1)]);
    EXPECT_EQ(sprite.m_name, "Symbol " + std::to_string(classSprite) + " MovieClip");
    EXPECT_TRUE(sprite.IsExported());
    EXPECT_FALSE(sprite.m_initAction.Empty());
    // The registerClass line compiled after the comment, not into it.
    EXPECT_GT(dynamic_cast<SWFMovieData::CMovieClip&>(*symbols[size_t(linked - 1)]).m_initAction.Length(), 1u);
    // The registration is compiled together with the clip's script, but the document must come out
    // of the build with its own text unchanged.
    EXPECT_EQ(clip->m_timelineScript, "// the clip's own script ends in a comment");
}

TEST_F(BuildScriptsTest, AClassThatFailsIsReportedAndGetsNoSprite) {
    const fs::path classes = m_root.Path() / "classes";
    fs::create_directories(classes);
    std::ofstream(classes / "Broken.as") << "class Broken {\n    function f( { }\n}\n";
    ASSERT_TRUE(quarnel::Settings().WriteProfileString(quarnel::kOptionSection, kClassPathKey,
                                                       classes.string() + ";"));
    // Naming the class in a frame script is what makes the build look for Broken.as.
    fixture.Layer(fixture.Scene())->GetFrame(1)->m_script = "var b:Broken = new Broken();";
    CMovieBuildJob& job = Job();
    CMovieBuilder builder(&fixture.Movie(), &job, job.m_options);
    builder.BuildMovie();
    bool classReported = false;
    // All reports are searched, since the test does not fix how many there are or their order. An
    // error in a class file is known by its path and has no location, unlike a frame script's
    // error, which points at its compile unit.
    for (const auto& [result, messages] : reports)
        for (const CompilationInf& m : *messages)
            classReported |= result == -1 && m.file == (classes / "Broken.as").string() && m.location == nullptr;
    EXPECT_TRUE(classReported);
    for (const auto& symbol : builder.GetResult()->m_property->m_symbols)
        EXPECT_EQ(symbol->m_exportName.str().find("__Packages"), std::string::npos);
}

TEST_F(BuildScriptsTest, AJobsExtraClassFolderIsSearchedBeforeTheUsersEntriesAndLeavesTheSettingsAlone) {
    // The user's folder has a class of the same name that does not compile: finding it first fails.
    const fs::path user = m_root.Path() / "user", extra = m_root.Path() / "extra";
    fs::create_directories(user);
    fs::create_directories(extra);
    std::ofstream(user / "Ball.as") << "class Ball {\n    function f( { }\n}\n";
    std::ofstream(extra / "Ball.as") << "class Ball {\n    function f() { trace(\"extra\"); }\n}\n";
    const std::string stored = user.string() + ";";
    ASSERT_TRUE(quarnel::Settings().WriteProfileString(quarnel::kOptionSection, kClassPathKey, stored));
    fixture.Layer(fixture.Scene())->GetFrame(1)->m_script = "var b:Ball = new Ball();";
    // The extra folder is handed to this job only, and the path is put together from it and the
    // stored setting at this moment.
    CMovieBuildJob& job = Job({extra.string()});
    CMovieBuilder builder(&fixture.Movie(), &job, job.m_options);
    builder.BuildMovie();

    // On failure this prints the file of the first error, which tells which of the two Ball.as
    // files was picked.
    EXPECT_TRUE(reports.empty()) << (reports.empty() ? "" : reports[0].second->begin()->file);
    bool exported = false;
    for (const auto& symbol : builder.GetResult()->m_property->m_symbols)
        exported |= symbol->m_exportName == "1__Packages.Ball";
    // The absence of errors is not enough, as it would also hold if the class had never been
    // looked up; its sprite has to exist too.
    EXPECT_TRUE(exported);
    EXPECT_EQ(quarnel::Settings().GetProfileString(quarnel::kOptionSection, kClassPathKey, ""), stored);
    // The stored setting and the shared class path are checked separately, because the extra
    // folder could leak into either one.
    const std::vector<std::string> shared = GetClassPath();
    EXPECT_EQ(std::find(shared.begin(), shared.end(), extra.string()), shared.end());
}

} // namespace
