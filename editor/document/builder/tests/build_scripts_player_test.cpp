// Scripts built into movies and run in the real player.
#include "editor/document/builder/movie_builder.h"
#include "editor/document/builder/tests/fixture_projects.h"
#include "editor/class_path/class_path.h"

#include "platform/settings.h"
#include "platform/tests/temp_folder.h"
#include "tests/player/player_harness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

using build_fixtures::FixtureMovie;
using ::testing::ElementsAre;

// Each test fills the fixture movie with scripts, then Play writes it as a SWF and runs it. The
// assertions look only at the trace lines that come back, so compiling, writing and running are
// checked together.
class ScriptsInThePlayer : public ::testing::Test {
protected:
    // Builds the movie as Export Movie does with trace kept (with the user's class path), and plays it.
    quarnel::player::PlayResult Play(int frames) {
        const fs::path swf = m_root.Path() / "movie.swf";
        MovieBuildOptions options;
        // The class path setting is read here, on each call, so a test that needs its own class
        // folder must store the setting before it calls Play.
        options.classPath = MakeClassPath({}, ReadClassPathSetting());
        // Without a job there is nobody to report script errors to; a script that fails to compile
        // shows up as missing trace lines.
        CMovieBuilder builder(&fixture.Movie(), nullptr, options);
        builder.BuildMovie();
        // EXPECT is used here, and for the result below, because the ASSERT macros return without
        // a value and cannot stand in a function that returns one.
        EXPECT_EQ(builder.WriteSwf(swf.string()), 1);
        quarnel::player::PlayRequest request;
        request.swf = swf;
        request.frames = frames;
        request.screenshot = false;
        auto result = quarnel::player::Play(request);
        EXPECT_TRUE(result.Played()) << result.error;
        return result;
    }

    // Must stay the first member: the two environment overrides below take their paths from it
    // while they are constructed, and they are destroyed before the folder is.
    TempFolderForTest m_root;
    ScopedEnv m_tmp{"TMPDIR", m_root.Path().string()};
    ScopedEnv m_config{"XDG_CONFIG_HOME", (m_root.Path() / "config").string()};
    FixtureMovie fixture{100, 100};
};

TEST_F(ScriptsInThePlayer, FrameScriptsRunOnTheirFrames) {
    CLayer* layer = fixture.Layer(fixture.Scene());
    // The three scripts are identical, so the numbers in the traces come from the playhead.
    // ElementsAre also fixes order and count, so a frame run twice would fail.
    for (int n = 1; n <= 3; ++n)
        fixture.Keyframe(layer, n)->m_script = "trace(\"frame \" + _currentframe);";
    EXPECT_THAT(Play(3).traces, ElementsAre("frame 1", "frame 2", "frame 3"));
}

TEST_F(ScriptsInThePlayer, GotoASceneLandsOnItsFrame) {
    fixture.Layer(fixture.Scene())->GetFrame(1)->m_script = "trace(\"scene 1\");\ngotoAndStop(\"Scene 2\", 3);";
    CTimeline* second = fixture.AddScene("Scene 2");
    // The number n is written into the text at build time while _currentframe is read as the movie
    // plays, so a trace pairs the scene's count with the movie's.
    for (int n = 1; n <= 5; ++n)
        fixture.Keyframe(fixture.Layer(second), n)->m_script =
            "trace(\"scene 2 frame " + std::to_string(n) + " is movie frame \" + _currentframe);";
    // A plain frame number in a scene's script counts from that scene's first frame.
    fixture.Layer(second)->GetFrame(3)->m_script += "\ngotoAndStop(5);";
    // Scene 1 takes one movie frame, so frame 3 of Scene 2 is movie frame 4 and frame 5 is movie
    // frame 6. Frames 1, 2 and 4 leave no trace because the jumps pass over them.
    EXPECT_THAT(Play(5).traces, ElementsAre("scene 1", "scene 2 frame 3 is movie frame 4",
                                            "scene 2 frame 5 is movie frame 6"));
}

TEST_F(ScriptsInThePlayer, ClassesComeFromTheClassPath) {
    const fs::path classes = m_root.Path() / "classes";
    fs::create_directories(classes / "toys");
    std::ofstream(classes / "Greeter.as") << "class Greeter {\n"
                                             "    static function hello(who:String):String { return \"hello \" + who; }\n"
                                             "}\n";
    std::ofstream(classes / "toys" / "Ball.as") << "class toys.Ball extends MovieClip {\n"
                                                   "    function onLoad() { trace(\"Ball \" + _name); }\n}\n";
    ASSERT_TRUE(quarnel::Settings().WriteProfileString(quarnel::kOptionSection, kClassPathKey,
                                                       classes.string() + ";"));
    CTimeline* scene = fixture.Scene();
    CFrame* frame = fixture.Layer(scene)->GetFrame(1);
    frame->m_script = "trace(Greeter.hello(\"class path\"));\nstop();";
    CTimeline* clip = fixture.Symbol(TimelineKind::MovieClip, "BallClip");
    fixture.Place(clip, fixture.Layer(clip)->GetFrame(1), ElementKind::Shape,
                  fixture.RectShape(10, 10, fixture.SolidFill(build_fixtures::Rgb(0, 0, 255))), 0, 0);
    // No script names toys.Ball; it is reached only through this linkage, while Greeter is reached
    // through the frame script. Both ways of finding a class are covered.
    fixture.Movie().FindLibraryItemOf(ElementKind::MovieClip, clip->m_id)->m_linkage.Edit().Set(CLinkage::Export, "ball",
                                                                                         "", "toys.Ball", 1);
    fixture.Place(scene, frame, ElementKind::MovieClip, clip->m_id, 50, 50)->m_instanceName = "b1";
    // The order is left open: the test does not fix whether the frame script or the clip's onLoad
    // traces first.
    EXPECT_THAT(Play(2).traces, ::testing::UnorderedElementsAre("hello class path", "Ball b1"));
}

} // namespace
