// A syntax check with its own compiler: the callbacks get no movie, and each caller's versions count.
#include "editor/script/script_check.h"

#include "compiler/compiler_messages.h"
#include "editor/script/script_compile_unit.h"
#include "model/movie_model.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class ScriptCheckTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(m_root.Path() / "tmp"); }

    // The messages of a check of the text as a script file with those settings.
    InfsMgr Check(const std::string& text, ScriptCheckSettings settings) {
        settings.classPathEntries = std::vector<std::string>{};
        CScriptCompileUnit unit;
        unit.SetFileScript((m_root.Path() / "a.as").string(), text);
        InfsMgr messages;
        const int result = CheckUnitSyntax(unit, settings, messages, 3);
        EXPECT_EQ(result != 0, !messages.IsEmpty()) << text;
        for (const CompilationInf& message : messages)
            EXPECT_EQ(message.location, &unit) << text;
        return messages;
    }

    TempFolderForTest m_root;
    ScopedEnv m_tmp{"TMPDIR", (m_root.Path() / "tmp").string()};
    ScopedEnv m_config{"XDG_CONFIG_HOME", (m_root.Path() / "config").string()};
};

TEST_F(ScriptCheckTest, SceneAndLabelLookUpsWithoutAMovieAreNoErrors) {
    struct Case {
        const char* script;
        int errors;
    };
    const Case cases[] = {
        {"gotoAndPlay(\"Scene 2\", 1);", 0},
        {"gotoAndStop(\"Scene 2\", \"intro\");", 0},
        {"nextScene();\nprevScene();", 0},
        {"stop();\nvar x = ;", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Check(c.script, ScriptViewCheckSettings("")).ErrorCount(), c.errors) << c.script;
}

TEST_F(ScriptCheckTest, TheActionsPanelsCheckTakesTheMoviesVersions) {
    CMovieModel movie;
    // Types are checked in ActionScript 2 only; the script view always checks as 2.
    const std::string mistyped = "var n:Number = \"one\";";
    movie.m_actionScriptVersion = 1;
    EXPECT_TRUE(Check(mistyped, ActionPanelCheckSettings(movie, "")).IsEmpty());
    movie.m_actionScriptVersion = 2;
    EXPECT_FALSE(Check(mistyped, ActionPanelCheckSettings(movie, "")).IsEmpty());
    EXPECT_FALSE(Check(mistyped, ScriptViewCheckSettings("")).IsEmpty());
}

} // namespace
