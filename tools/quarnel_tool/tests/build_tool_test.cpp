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

} // namespace
