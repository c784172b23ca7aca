// quarnel-tool build reads the user's settings only when asked to: a class on the user's class path is
// found with --user-settings and not without.
#include "editor/document/builder/tests/fixture_projects.h"
#include "editor/document/class_path.h"
#include "platform/settings.h"
#include "platform/tests/temp_folder.h"
#include "tests/support/tool_run.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using quarnel::test::Quoted;
using quarnel::test::RunTool;

TEST(BuildToolSettings, TheUsersClassPathOnlyWithTheFlag) {
    TempFolderForTest folder;
    ScopedEnv config("XDG_CONFIG_HOME", (folder.Path() / "config").string());
    const fs::path classes = folder.Path() / "classes";
    fs::create_directories(classes);
    std::ofstream(classes / "Greeter.as") << "class Greeter {\n    function hello() { trace(\"hello\"); }\n}\n";
    ASSERT_TRUE(quarnel::Settings().WriteProfileString(quarnel::kOptionSection, kClassPathKey, classes.string() + ";"));

    const fs::path project = folder.Path() / "greeter.qnp";
    {
        build_fixtures::FixtureMovie fixture;
        build_fixtures::FixtureMovie::Layer(fixture.Scene())->GetFrame(1)->m_script =
            "var g:Greeter = new Greeter();\ng.hello();";
        fixture.Save(project);
    }
    const auto without = RunTool("build " + Quoted(project) + " " + Quoted(folder.Path() / "without.swf"));
    EXPECT_NE(without.exitCode, 0) << without.output;
    EXPECT_NE(without.output.find("Greeter"), std::string::npos) << without.output;
    const auto with = RunTool("build --user-settings " + Quoted(project) + " " + Quoted(folder.Path() / "with.swf"));
    EXPECT_EQ(with.exitCode, 0) << with.output;
    EXPECT_TRUE(fs::exists(folder.Path() / "with.swf"));
}

// Projects whose symbols contain themselves end the build with the message naming the symbol, exit 1
// and leave no file: a clip placing itself, two clips placing each other, a button holding itself.
TEST(BuildTool, ASymbolThatContainsItselfIsNamedAndNothingIsWritten) {
    using build_fixtures::FixtureMovie;
    TempFolderForTest folder;
    const auto placeIn = [](FixtureMovie& f, CTimeline* timeline, int32_t kind, int32_t id) {
        f.Place(timeline, FixtureMovie::Layer(timeline)->GetFrame(1), kind, id, 0, 0);
    };
    for (const char* name : {"self", "pair", "button"}) {
        SCOPED_TRACE(name);
        const fs::path project = folder.Path() / (std::string(name) + ".qnp");
        std::string symbol = "First";
        {
            FixtureMovie f;
            if (std::string(name) == "button") {
                CTimeline* button = f.Symbol(TimelineKind::Button, symbol);
                placeIn(f, button, ElementKind::Button, button->m_id);
                placeIn(f, f.Scene(), ElementKind::Button, button->m_id);
            } else {
                CTimeline* first = f.Symbol(TimelineKind::MovieClip, symbol);
                CTimeline* second = std::string(name) == "pair" ? f.Symbol(TimelineKind::MovieClip, "Second") : first;
                placeIn(f, first, ElementKind::MovieClip, second->m_id);
                if (second != first)
                    placeIn(f, second, ElementKind::MovieClip, first->m_id);
                placeIn(f, f.Scene(), ElementKind::MovieClip, first->m_id);
            }
            f.Save(project);
        }
        const fs::path out = folder.Path() / "out.swf";
        const auto run = RunTool("build " + Quoted(project) + " " + Quoted(out));
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find("The symbol \"First\" contains itself"), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(out));
    }
}

// A project whose clips nest deeper than any movie may (only a crafted file has such a chain) is refused
// when it is read, naming its outermost clip; nothing is written.
TEST(BuildTool, AProjectNestedTooDeeplyIsRefusedAndNothingIsWritten) {
    using build_fixtures::FixtureMovie;
    TempFolderForTest folder;
    const fs::path project = folder.Path() / "deep.qnp";
    {
        FixtureMovie f;
        CTimeline* inner = nullptr;
        for (size_t k = 0; k <= kMaxSymbolNesting; ++k) {
            CTimeline* clip = f.Symbol(TimelineKind::MovieClip, k == kMaxSymbolNesting ? "Top" : "");
            if (inner)
                f.Place(clip, FixtureMovie::Layer(clip)->GetFrame(1), ElementKind::MovieClip, inner->m_id, 0, 0);
            inner = clip;
        }
        f.Place(f.Scene(), FixtureMovie::Layer(f.Scene())->GetFrame(1), ElementKind::MovieClip, inner->m_id, 0, 0);
        f.Save(project);
    }
    const fs::path out = folder.Path() / "out.swf";
    const auto run = RunTool("build " + Quoted(project) + " " + Quoted(out));
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("The symbol \"Top\" holds symbols nested more than 256 deep."), std::string::npos)
        << run.output;
    EXPECT_FALSE(fs::exists(out));
}

// The tool builds the copy every build of the editor prepares: a scene of one drawn frame plays out in
// two, as Export Movie writes it.
TEST(BuildTool, BuildsTheMovieAsExportMovieDoes) {
    using build_fixtures::FixtureMovie;
    TempFolderForTest folder;
    const fs::path project = folder.Path() / "one.qnp";
    {
        FixtureMovie f;
        const int32_t box = f.RectShape(20, 20, f.SolidFill(build_fixtures::Rgb(0, 0, 255)));
        f.Place(f.Scene(), FixtureMovie::Layer(f.Scene())->GetFrame(1), ElementKind::Shape, box, 10, 10);
        ASSERT_EQ(FixtureMovie::Layer(f.Scene())->GetFrameCount(), 1);
        f.Save(project);
    }
    const fs::path out = folder.Path() / "one.swf";
    const auto run = RunTool("build " + Quoted(project) + " " + Quoted(out));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto info = RunTool("swf-info " + Quoted(out));
    EXPECT_NE(info.output.find("frame count 2\n"), std::string::npos) << info.output;
}

} // namespace
