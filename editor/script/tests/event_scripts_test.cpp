// An object's script split into the Actions panel's event table and built again: handlers in whatever
// spacing, what the table cannot hold kept verbatim, the snippets' literals, the output text and the check's
// hold on the object's script.
#include "editor/script/event_scripts.h"

#include "compiler/infs_mgr.h"
#include "editor/script/script_check.h"
#include "model/movie_model.h"
#include "platform/tests/temp_folder.h"
#include "platform/file_io.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Holds both results of one parse. The table starts from MakeEventTable(), so its keys are there
// before parsing and a test can read an event without a handler as "" through at().
struct Parsed {
    EventTable table = MakeEventTable();
    KeptScriptText kept;
};

Parsed Parse(std::string_view script) {
    Parsed parsed;
    ParseEventScripts(script, parsed.table, parsed.kept);
    return parsed;
}

TEST(EventScripts, HandlersAreFoundInAnySpacing) {
    struct Case {
        const char* script;
        const char* key;
        const char* code;
        const char* kept;
    };
    // Only the white space around a handler's code is cut: "\r\n\tplay();\r\n" gives "play();",
    // while the line breaks and tabs between statements stay as written. Of the two unclosed
    // cases, "{if(a){b();}" has one "}" for two "{", so that brace ends the handler and the code
    // is "if(a){b();"; "{x();" has none, so the code runs to the end of the text.
    const Case cases[] = {
        {"on(release){stop();}", "release", "stop();", ""},
        {"on (release) {\n\tstop();\n}\n", "release", "stop();", ""},
        {"on\r\n(\r\n  press  \r\n)\r\n{\r\n\tplay();\r\n}\r\n", "press", "play();", ""},
        // The decompiler's shape, braces inside strings and comments do not end the handler.
        {"on(rollOver){\r\n\tt = \"}\";\r\n\t// }\r\n\tif (a) {\r\n\t\tb();\r\n\t}\r\n}\r\n", "rollOver",
         "t = \"}\";\r\n\t// }\r\n\tif (a) {\r\n\t\tb();\r\n\t}", ""},
        // Keys are case-sensitive: "Release" is no event of the table.
        {"on(Release){x();}", "release", "", "on(Release){x();}"},
        {"button(release){x();}", "release", "", "button(release){x();}"},
        // A brace never closed: the handler runs to its last "}".
        {"on(press){if(a){b();}", "press", "if(a){b();", ""},
        {"on(press){x();", "press", "x();", ""},
    };
    for (const Case& c : cases) {
        const Parsed parsed = Parse(c.script);
        EXPECT_EQ(parsed.table.at(c.key), c.code) << c.script;
        EXPECT_EQ(parsed.kept, c.kept) << c.script;
        // The table keeps its seven keys whatever the script holds: an unknown name such as
        // "Release" goes to the kept text and does not become a new key.
        EXPECT_EQ(parsed.table.size(), 7u);
    }
}

TEST(EventScripts, WhatTheTableCannotHoldIsKeptAfterTheHandlers) {
    // Only the first on(press) fills the table. A second handler for the same key, one for two
    // events, a key press and a clip event have no slot there, so they must turn up in the kept
    // text or the user's code would be lost.
    const std::string script = "// made elsewhere\r\n"
                               "on(press){\r\n\ta();\r\n}\r\n"
                               "onClipEvent(load){\r\n\tinit();\r\n}\r\n"
                               "on(press, release){\r\n\tboth();\r\n}\r\n"
                               "on(press){\r\n\tsecond();\r\n}\r\n"
                               "on(keyPress \"<Enter>\"){\r\n\tkey();\r\n}\r\n";
    Parsed parsed = Parse(script);
    EXPECT_EQ(parsed.table.at("press"), "a();");
    // Kept pieces are joined with a single "\n", and the line end after the last one is dropped.
    // Inside a piece nothing changes: onClipEvent and on(press, release) follow each other with no
    // taken handler between them, so the CR LF between them survives.
    EXPECT_EQ(parsed.kept, "// made elsewhere\n"
                           "onClipEvent(load){\r\n\tinit();\r\n}\r\n"
                           "on(press, release){\r\n\tboth();\r\n}\n"
                           "on(press){\r\n\tsecond();\r\n}\n"
                           "on(keyPress \"<Enter>\"){\r\n\tkey();\r\n}");

    parsed.table["release"] = "stop();";
    const std::string built = BuildEventScript(parsed.table, parsed.kept);
    // Handlers come first, one to a line with no spacing added, and the kept text follows them.
    EXPECT_EQ(built, "on(press){a();}\non(release){stop();}\n" + parsed.kept);
    // Built again from what it built, nothing changes.
    const Parsed again = Parse(built);
    // This rests on the kept text being written last. It holds another on(press); were it written
    // first, "second();" would take the press slot on the next parse and "a();" would move to the
    // kept text.
    EXPECT_EQ(again.table, parsed.table);
    EXPECT_EQ(again.kept, parsed.kept);
    EXPECT_EQ(BuildEventScript(again.table, again.kept), built);
}

TEST(EventScripts, HandlersAreWrittenInKeyOrderAndBlankCodeIsDropped) {
    EventTable table = MakeEventTable();
    // Each event's code is its own key as a call, so the expected text shows both the order of the
    // handlers and that no code went to another event.
    for (const EventRow& row : kEventRows)
        table[std::string(row.key)] = std::string(row.key) + "();";
    // Code of nothing but white space counts as no code, so rollOut is missing below and six of
    // the seven handlers are written. The code for press loses its outer white space only.
    table["rollOut"] = " \r\n\t ";
    table["press"] = "\n  p();  \n";
    EXPECT_EQ(BuildEventScript(table, ""), "on(dragOut){dragOut();}\n"
                                           "on(dragOver){dragOver();}\n"
                                           "on(press){p();}\n"
                                           "on(release){release();}\n"
                                           "on(releaseOutside){releaseOutside();}\n"
                                           "on(rollOver){rollOver();}");
    // With no handlers there is no separator either: an empty table gives "" or the kept text
    // alone, without a leading line break.
    EXPECT_EQ(BuildEventScript(MakeEventTable(), ""), "");
    EXPECT_EQ(BuildEventScript(MakeEventTable(), "onClipEvent(load){}"), "onClipEvent(load){}");
}

// A line of the whole script leads to the event whose handler holds it and to that line of its code as
// the panel shows it; lines outside the loaded handlers lead nowhere.
TEST(EventScripts, AScriptLineLeadsToItsEventAndCodeLine) {
    const std::string script = "// top\non (release) {\n\n    a();\n    b(;\n}\non(press){c();}\non (release) {d();}";
    // No code is loaded into this table, yet the lines are found: the code line is worked out from
    // the script, not from the table's text.
    const EventTable table = MakeEventTable();
    const struct {
        int line;
        bool found;
        const char* key;
        int codeLine;
    } cases[] = {{1, false, "", 0},       {2, true, "release", 1}, {4, true, "release", 1}, {5, true, "release", 2},
                 {6, true, "release", 3}, {7, true, "press", 1},   {8, false, "", 0},       {99, false, "", 0}};
    for (const auto& c : cases) {
        std::string key;
        int codeLine = 0;
        EXPECT_EQ(FindEventLine(script, c.line, table, key, codeLine), c.found) << c.line;
        // The key and code line are compared only for a line that was found; what they hold after
        // a failed search is not part of the contract tested here.
        if (c.found) {
            EXPECT_EQ(key, c.key) << c.line;
            EXPECT_EQ(codeLine, c.codeLine) << c.line;
        }
    }
}

TEST(EventScripts, SnippetsWriteNamesAndAddressesAsLiterals) {
    EXPECT_EQ(StopSnippet(), "_root.stop();");
    // White space around a scene name is cut before it is quoted, so "  Scene 2 " still names
    // "Scene 2". In the next case each quote and backslash inside the name gets a backslash, which
    // keeps the name one literal.
    EXPECT_EQ(GoToSceneSnippet("  Scene 2 "), "_root.gotoAndPlay(\"Scene 2\");");
    EXPECT_EQ(GoToSceneSnippet("say \"hi\"\\now"), "_root.gotoAndPlay(\"say \\\"hi\\\"\\\\now\");");
    // An address with "@" gets "mailto:" in front, and an empty one still gives a complete call.
    // In the last case the quotes are escaped, so the text `");trace("` stays inside the first
    // argument and does not end the call.
    const struct {
        const char* url;
        const char* target;
        const char* expected;
    } cases[] = {
        {" http://example.org/ ", "_blank", "_root.getURL(\"http://example.org/\", \"_blank\");"},
        {"me@example.org", "_self", "_root.getURL(\"mailto:me@example.org\", \"_self\");"},
        {"mailto:me@example.org", "_top", "_root.getURL(\"mailto:mailto:me@example.org\", \"_top\");"},
        {"", "_parent", "_root.getURL(\"\", \"_parent\");"},
        {"a\");trace(\"x", "_blank", "_root.getURL(\"a\\\");trace(\\\"x\", \"_blank\");"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OpenUrlSnippet(c.url, c.target), c.expected) << c.url;
}

TEST(EventScripts, OutputTextListsEveryMessageUnderTheEvent) {
    InfsMgr messages;
    CompilationInf first;
    first.line = 1;
    first.description = "')' expected";
    messages.Add(first);
    CompilationInf second;
    second.line = 12;
    second.description = "Unknown name";
    messages.Add(second);
    // The event's key is written once. Later messages start with two tabs in its place, and each
    // message ends with a line feed; with no messages the key stands alone, without one.
    EXPECT_EQ(EventErrorsOutputText("release", messages),
              "release\t\tLine 1\t\t')' expected\n\t\tLine 12\t\tUnknown name\n");
    EXPECT_EQ(EventErrorsOutputText("press", InfsMgr()), "press");
}

// Puts one button with an on(press) script on frame 1 of a scene and points m_object at it. The
// tests check code for "release", so any change to the object's own script would show.
class EventCheckTest : public ::testing::Test {
protected:
    // TMPDIR is already set when this runs, as the ScopedEnv members are built before SetUp; the
    // folder it names is made here.
    void SetUp() override {
        fs::create_directories(m_root.Path() / "tmp");
        m_object.movie = &m_movie;
        m_object.timeline = m_movie.CreateScene("Scene 1");
        m_object.layer = m_object.timeline->m_layers.front().get();
        m_object.frame = m_object.layer->GetFrame(1);
        auto instance = std::make_unique<CInstance>();
        instance->m_refs.emplace_back(ElementKind::Button, 1);
        instance->m_instanceScript = "on(press){play();}";
        // The movie takes over the instance; m_object keeps only the plain pointer that
        // AddInstance returns.
        m_object.instance = m_object.frame->AddInstance(std::move(instance), m_movie);
        m_settings.classPathEntries = std::vector<std::string>{};
    }
    int TempScripts() const {
        // Searches all of m_root, so a script left outside "tmp" is counted too. rfind with
        // position 0 matches only at the start of the name, which makes it a prefix test.
        int count = 0;
        for (const auto& entry : fs::recursive_directory_iterator(m_root.Path()))
            count += entry.path().filename().string().rfind("~as", 0) == 0;
        return count;
    }

    // Must stay above m_tmp and m_config: members are built in the order of declaration, and both
    // of those read m_root.Path().
    TempFolderForTest m_root;
    ScopedEnv m_tmp{"TMPDIR", (m_root.Path() / "tmp").string()};
    ScopedEnv m_config{"XDG_CONFIG_HOME", (m_root.Path() / "config").string()};
    CMovieModel m_movie;
    EditedObject m_object;
    ScriptCheckSettings m_settings;
};

TEST_F(EventCheckTest, TheHandlerIsCheckedAsTheObjectsCodeAndTheScriptStays) {
    InfsMgr messages;
    EXPECT_EQ(CheckEventScript(m_object, "release", "stop();", m_settings, messages), 0);
    EXPECT_TRUE(messages.IsEmpty());
    // A syntax error is reported through the result and the messages, not by an exception, unlike
    // the failed write in the next test.
    EXPECT_NE(CheckEventScript(m_object, "release", "stop(", m_settings, messages), 0);
    ASSERT_FALSE(messages.IsEmpty());
    EXPECT_EQ(messages.begin()->line, 1);
    EXPECT_EQ(*m_object.instance->m_instanceScript, "on(press){play();}");
    // Counted after a passing and a failing check, so neither may leave its temporary script
    // behind.
    EXPECT_EQ(TempScripts(), 0);
}

TEST_F(EventCheckTest, AFailingWriteLeavesTheScriptAsItWas) {
    // The temporary folder cannot be made where a file stands.
    quarnel::WriteFileAtomically(m_root.Path() / "blocked", "");
    // Replaces the fixture's TMPDIR with the path of an existing file until the end of this test.
    ScopedEnv blocked{"TMPDIR", (m_root.Path() / "blocked").string()};
    InfsMgr messages;
    // The exception reaches the caller, so the object's script has to be as it was on this way out
    // too, not only after a normal return.
    EXPECT_ANY_THROW(CheckEventScript(m_object, "release", "stop();", m_settings, messages));
    EXPECT_EQ(*m_object.instance->m_instanceScript, "on(press){play();}");
    EXPECT_EQ(TempScripts(), 0);
}

} // namespace
