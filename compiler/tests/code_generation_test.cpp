// The action bytes of Build, by code type and player version.
#include "compiler/scriptloom.h"
#include "compiler/tests/test_movie.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using scriptloom::test::Hex;

namespace fs = std::filesystem;

// The movie of the scene tests: scene 1 is frames 1 to 10, scene 2 starts at frame 11 and has the
// label "menu" on its frame 3.
int SceneByName(void*, const char* name) {
    std::string n = name;
    return n == "Scene 1" ? 1 : n == "Scene 2" ? 11 : -1;
}
int SceneByIndex(void*, int index) { return index == 0 ? 1 : index == 1 ? 11 : -1; }
int LabelInScene(void*, int scene, const char* label) { return scene == 2 && std::string(label) == "menu" ? 3 : -1; }

struct Result {
    int code = 0;
    std::vector<unsigned char> bytes;
    std::vector<std::string> messages; // "line: text"
};

struct Options {
    int version = 7;
    _CODE_TYPE type = CODE_FRAME_ACTIONS;
    int scene = 1;
    bool test = false;
    bool omitTrace = false;
};

Result Compile(const std::string& source, const Options& o = {}) {
    fs::path path = fs::temp_directory_path() / ("scriptloom-codegen-" + std::to_string(::getpid()) + ".as");
    std::ofstream(path, std::ios::binary) << source;
    SWFCompiler compiler(o.version, 2, o.omitTrace, o.test, "");
    compiler.initialize(SceneByName, SceneByIndex, LabelInScene, nullptr, nullptr, nullptr);
    BinCode bin;
    InfsMgr infs;
    Result r;
    r.code = compiler.Build(o.type, path.c_str(), bin, infs, o.scene, nullptr);
    r.bytes = bin.bytes();
    for (CompilationInf* m = infs.begin(); m != infs.end(); m = m->next)
        r.messages.push_back(std::to_string(m->line) + ": " + m->description);
    fs::remove(path);
    return r;
}

std::string Messages(const Result& r) {
    std::string s;
    for (const auto& m : r.messages)
        s += m + "\n";
    return s;
}

struct Case {
    const char* source;
    const char* bytes;
    Options options = {};
};

void ExpectBytes(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        Result r = Compile(c.source, c.options);
        EXPECT_EQ(r.code, 0) << c.source << "\n" << Messages(r);
        EXPECT_EQ(Hex(r.bytes), c.bytes) << c.source;
    }
}

TEST(CodeGeneration, FrameActions) {
    ExpectBytes({
        {"stop();", "07 00"},
        {"play(); nextFrame(); prevFrame(); stopAllSounds(); toggleHighQuality(); stopDrag();",
         "06 04 05 09 08 28 00"},
        // The pool holds the pushed strings, the most used first.
        {"x = 1;", "88 04 00 01 00 78 00 96 07 00 08 00 07 01 00 00 00 1D 00"},
        {"y = y + y;", "88 04 00 01 00 79 00 96 04 00 08 00 08 00 1C 96 02 00 08 00 1C 47 1D 00"},
        // && keeps the left value when it decides, else drops it for the right one.
        {"a = b && c;",
         "88 08 00 03 00 61 00 62 00 63 00 96 04 00 08 00 08 01 1C 4C 12 9D 02 00 07 00 17 96 02 00 08 02 1C 1D 00"},
        {"getURL(\"a.html\", \"_blank\");", "83 0E 00 61 2E 68 74 6D 6C 00 5F 62 6C 61 6E 6B 00 00"},
        {"fscommand(\"quit\");", "83 10 00 46 53 43 6F 6D 6D 61 6E 64 3A 71 75 69 74 00 00 00"},
        // Numbers: int32 where they are whole, else a double with its high word first.
        {"trace(-0.5);", "96 09 00 06 00 00 E0 BF 00 00 00 00 26 00"},
        {"trace(-2147483648); trace(268435456); trace(268435455); trace(-268435456); trace(-268435457);",
         "96 05 00 07 00 00 00 80 26 96 05 00 07 00 00 00 10 26 96 05 00 07 FF FF FF 0F 26 "
         "96 05 00 07 00 00 00 F0 26 96 05 00 07 FF FF FF EF 26 00"},
        {"trace(null); trace(undefined); trace(true);", "96 01 00 02 26 96 01 00 03 26 96 02 00 05 01 26 00"},
        // Bare properties are the current timeline's.
        {"trace(_alpha);", "88 03 00 01 00 00 96 07 00 08 00 07 06 00 00 00 22 26 00"},
        {"duplicateMovieClip(\"a\", \"b\", 2);",
         "88 06 00 02 00 61 00 62 00 96 09 00 08 00 08 01 07 02 40 00 00 24 00"},
        {"ifFrameLoaded (5) { play(); stop(); }", "8A 03 00 04 00 02 06 07 00"},
        {"tellTarget (\"/a\") { stop(); }", "8B 03 00 2F 61 00 07 8B 01 00 00 00"},
        {"call(\"f\");", "88 04 00 01 00 66 00 96 02 00 08 00 9E 00 00 00"},
    });
}

TEST(CodeGeneration, FunctionsUseRegistersWhereNothingCanSeeThem) {
    ExpectBytes({
        // f(a, b): this, arguments and super are not made (flags 2A); a, b and c live in registers 1-3.
        {"function f(a, b) { var c = a; return c + b; }",
         "8E 0F 00 66 00 02 00 04 2A 00 01 61 00 02 62 00 13 00 "
         "96 02 00 04 01 87 01 00 03 17 96 04 00 04 03 04 02 47 3E 00"},
        // A parameter that a nested function uses stays a named variable (register 0).
        {"function f(a) { return function () { return a; }; }",
         "88 04 00 01 00 61 00 8E 0C 00 66 00 01 00 01 2A 00 00 61 00 13 00 8E 08 00 00 00 00 01 2A 00 07 00 "
         "96 02 00 08 00 1C 3E 3E 00"},
        // this and arguments are preloaded into the first registers when used.
        {"function g() { return this[arguments.length]; }",
         "88 09 00 01 00 6C 65 6E 67 74 68 00 8E 09 00 67 00 00 00 03 25 00 0C 00 "
         "96 06 00 04 01 04 02 08 00 4E 4E 3E 00"},
        // Before SWF 7: DefineFunction with named parameters.
        {"function f(a) { return a; }", "88 04 00 01 00 61 00 9B 08 00 66 00 01 00 61 00 07 00 96 02 00 08 00 1C 3E 00",
         {6}},
    });
}

TEST(CodeGeneration, TraceFollowsTheBuildKind) {
    Options test;
    test.test = true;
    Options omit;
    omit.omitTrace = true;
    ExpectBytes({
        {"trace(1);", "96 05 00 07 01 00 00 00 26 00"},
        {"trace(1);",
         "88 12 00 01 00 46 53 43 6F 6D 6D 61 6E 64 3A 74 72 61 63 65 00 96 07 00 08 00 07 01 00 00 00 9A 01 00 00 00",
         test},
        {"trace(f()); stop();", "07 00", omit},
    });
}

TEST(CodeGeneration, FramesCountFromTheSceneThroughTheCallbacks) {
    Options scene2;
    scene2.scene = 2;
    Options clip;
    clip.scene = 2;
    clip.type = CODE_CLIP_ACTIONS;
    ExpectBytes({
        {"gotoAndStop(3);", "81 02 00 02 00 00"},
        {"gotoAndStop(3);", "81 02 00 0C 00 00", scene2},
        {"gotoAndPlay(\"Scene 2\", 3);", "81 02 00 0C 00 06 00"},
        {"gotoAndStop(\"Scene 2\", \"menu\");", "81 02 00 0C 00 00"},
        {"gotoAndStop(\"Scene 2\");", "81 02 00 0A 00 00"},
        {"gotoAndStop(\"nowhere\");", "8C 08 00 6E 6F 77 68 65 72 65 00 00"},
        {"nextScene();", "81 02 00 0A 00 00"},
        {"prevScene();", "81 02 00 00 00 00"}, // none before scene 1: its own first frame
        {"prevScene();", "81 02 00 00 00 00", scene2},
        {"gotoAndStop(n);", "88 04 00 01 00 6E 00 96 02 00 08 00 1C 9F 03 00 02 0A 00 00", scene2},
        // A scene given by its first frame, as decompiled text gives a scene bias: any frame counts from it.
        {"gotoAndStop(14, n);", "88 04 00 01 00 6E 00 96 02 00 08 00 1C 9F 03 00 02 0D 00 00"},
        {"gotoAndPlay(14, \"L\");", "88 04 00 01 00 4C 00 96 02 00 08 00 9F 03 00 03 0D 00 00"},
        {"gotoAndStop(14, 2);", "81 02 00 0E 00 00"},
        {"gotoAndStop(14, 2.5);", "96 09 00 06 00 00 04 40 00 00 00 00 9F 03 00 02 0D 00 00"},
        // In clip events the clip's own timeline is meant.
        {"onClipEvent (load) { gotoAndStop(3); }", "00 00 01 00 00 00 01 00 00 00 06 00 00 00 81 02 00 02 00 00 00 00 00 00",
         clip},
    });
    Result r = Compile("gotoAndStop(\"Scene 9\", 2);");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(Messages(r), "1: Scene 'Scene 9' was not found; the frame is taken in the current scene\n");
    EXPECT_EQ(Hex(r.bytes), "81 02 00 01 00 00");
}

TEST(CodeGeneration, ClipActionRecords) {
    Options v6;
    v6.type = CODE_CLIP_ACTIONS;
    v6.version = 6;
    Options v5 = v6;
    v5.version = 5;
    ExpectBytes({
        // Reserved, all flags, records (flags, size, actions), end; 32-bit flags from SWF 6.
        {"onClipEvent (enterFrame) { stop(); }", "00 00 02 00 00 00 02 00 00 00 02 00 00 00 07 00 00 00 00 00", v6},
        {"onClipEvent (enterFrame) { stop(); }", "00 00 02 00 02 00 02 00 00 00 07 00 00 00", v5},
        // A key press carries its key code before the actions, counted in the size.
        {"on (keyPress \"a\") { play(); }", "00 00 00 00 02 00 00 00 02 00 03 00 00 00 61 06 00 00 00 00 00", v6},
        {"onClipEvent (load) { stop(); } on (release, rollOver) { play(); }",
         "00 00 01 28 00 00 01 00 00 00 02 00 00 00 07 00 00 28 00 00 02 00 00 00 06 00 00 00 00 00", v6},
    });
    Result r = Compile("on (release) { play(); }", v5);
    EXPECT_EQ(r.code, -1);
    EXPECT_EQ(Messages(r), "1: This needs Flash Player 6 or later; the movie is published for Flash Player 5\n");
}

TEST(CodeGeneration, ButtonConditionRecords) {
    Options button;
    button.type = CODE_BUTTON_ACTIONS;
    ExpectBytes({
        // Each record: its size (0 for the last), the conditions, the actions.
        {"on (release) { stop(); }", "00 00 08 00 07 00", button},
        // Key codes sit in the upper seven bits of the second byte, one key per record.
        {"on (release) { stop(); } on (keyPress \"<Left>\", rollOver) { play(); }\n"
         "on (keyPress \"a\", keyPress \"b\") { stop(); }",
         "06 00 08 00 07 00 06 00 01 02 06 00 06 00 00 C2 07 00 00 00 00 C4 07 00", button},
    });
}

} // namespace

namespace {

TEST(CodeGeneration, OlderPlayersGetTheirOwnActionsOrAMessage) {
    Options v5;
    v5.version = 5;
    Options v6;
    v6.version = 6;
    ExpectBytes({
        // a > b without Greater: swapped after both are computed, in order.
        {"trace(a > b);", "88 06 00 02 00 61 00 62 00 96 02 00 08 00 1C 96 02 00 08 01 1C 4D 48 26 00", v5},
        {"trace(a > b);", "88 06 00 02 00 61 00 62 00 96 02 00 08 00 1C 96 02 00 08 01 1C 67 26 00", v6},
        // Before SWF 6 strings are in the code page.
        {"trace(\"\xC3\xA9\xE2\x82\xAC\");", "88 05 00 01 00 E9 3F 00 96 02 00 08 00 26 00", v5},
    });
    struct Bad {
        const char* source;
        Options options;
        const char* message;
    };
    for (const Bad& b : std::vector<Bad>{
             {"x = 1;\ntrace(a === b);", v5, "2: This needs Flash Player 6 or later; the movie is published for Flash Player 5\n"},
             {"try { x(); } catch (e) { }", v6, "1: This needs Flash Player 7 or later; the movie is published for Flash Player 6\n"},
             {"\n\nthrow 1;", v6, "3: This needs Flash Player 7 or later; the movie is published for Flash Player 6\n"},
         }) {
        Result r = Compile(b.source, b.options);
        EXPECT_EQ(r.code, -1) << b.source;
        EXPECT_EQ(Messages(r), b.message) << b.source;
        EXPECT_TRUE(r.bytes.empty());
    }
}

TEST(CodeGeneration, MisusedGlobalFunctionsAreErrorsOnTheirLine) {
    struct Bad {
        const char* source;
        const char* message;
    };
    for (const Bad& b : std::vector<Bad>{
             {"stop();\ngotoAndPlay();", "2: 'gotoAndPlay' takes 1 or 2 arguments\n"},
             {"getProperty(a, foo);", "1: Property name expected, such as _x or _alpha\n"},
             {"gotoAndStop(s, 1);", "1: The scene must be a name in quotes\n"},
             {"gotoAndStop(0);", "1: Frame 0 is out of range\n"},
             {"getURL(\"a\", \"b\", \"PUT\");", "1: The method must be \"GET\" or \"POST\"\n"},
             {"print(a, \"all\");", "1: The bounding box must be \"bmovie\", \"bmax\" or \"bframe\"\n"},
             {"#include \"other.as\"", "1: The included file 'other.as' was not found\n"},
         }) {
        Result r = Compile(b.source);
        EXPECT_EQ(r.code, -1) << b.source;
        EXPECT_EQ(Messages(r), b.message) << b.source;
    }
    // A script's own function of such a name is called as written.
    ExpectBytes({{"function random(n) { return 4; } x = random(2);",
                  "88 0B 00 02 00 78 00 72 61 6E 64 6F 6D 00 8E 11 00 72 61 6E 64 6F 6D 00 01 00 02 2A 00 01 6E 00 "
                  "09 00 96 05 00 07 04 00 00 00 3E 96 0E 00 08 00 07 02 00 00 00 07 01 00 00 00 08 01 3D 1D 00"}});
}

TEST(CodeGeneration, ScriptsTooLargeToEncodeOrNotTextFailOnTheirLine) {
    std::string body;
    for (int i = 0; i < 4000; ++i)
        body += "a" + std::to_string(i) + " = b" + std::to_string(i) + ";\n";
    const std::string jump = "1: The script cannot be encoded: a jump is too long: the block it leaves or goes back "
                             "over is larger than 32 KB";
    struct Bad {
        std::string source;
        std::string message;
    };
    for (const Bad& b : std::vector<Bad>{
             // A loop body beyond a jump's reach; an if body.
             {"\nwhile (x) {\n" + body + "}\n", "2:" + jump.substr(2)},
             {"x = 1;\n\nif (x) {\n" + body + "}\n", "3:" + jump.substr(2)},
             {"a = 1;\ns = \"" + std::string(70000, 'w') + "\";\n",
              "2: The script cannot be encoded: a value is too large to push (a string of more than 64 KB?)"},
             // Bytes that are no UTF-8 text would go into the movie as they are.
             {"a = 1;\ns = \"caf\xE9\";\n", "2: This text is not valid UTF-8: save the file as UTF-8"},
             {"a\xFF = 1;\n", "1: This text is not valid UTF-8: save the file as UTF-8"},
         }) {
        Result r = Compile(b.source);
        EXPECT_EQ(r.code, -1);
        ASSERT_EQ(r.messages.size(), 1u);
        EXPECT_EQ(r.messages[0], b.message);
        EXPECT_TRUE(r.bytes.empty());
    }
    // Text in UTF-8 passes as it is.
    Result ok = Compile("s = \"caf\xC3\xA9 \xF0\x9F\x98\x80\";");
    EXPECT_EQ(ok.code, 0) << Messages(ok);
}

TEST(CodeGeneration, ClassFilesGiveTheirClassDefinition) {
    Options file;
    file.type = CODE_SCRIPT_FILE;
    Result r = Compile("class a.b.Ball extends Base {\n"
                       "  static var count = 0;\n"
                       "  var r = 1;\n"
                       "  function Ball() { count++; }\n"
                       "  function grow() { r++; this.fromBase = r; }\n" // Base is not known: anything goes
                       "  function get size() { return r; }\n"
                       "}\n",
                       file);
    ASSERT_EQ(r.code, 0) << Messages(r);
    std::string hex = Hex(r.bytes);
    auto has = [&](const std::string& text) {
        std::string h;
        for (unsigned char c : text)
            h += (h.empty() ? "" : " ") + Hex({c});
        return hex.find(h) != std::string::npos;
    };
    for (const char* name : {"_global", "Ball", "prototype", "grow", "__get__size", "addProperty", "ASSetPropFlags", "count"})
        EXPECT_TRUE(has(name)) << name;
    EXPECT_NE(hex.find(" 69 "), std::string::npos) << "ActionExtends";
    EXPECT_EQ(hex.substr(hex.size() - 2), "00");

    Result intrinsic = Compile("intrinsic class Foo { function f():Void; }", file);
    EXPECT_EQ(intrinsic.code, 0);
    EXPECT_EQ(Hex(intrinsic.bytes), "00");
}

} // namespace
