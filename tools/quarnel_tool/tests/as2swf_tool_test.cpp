// quarnel-tool as2swf: a class file becomes a movie that calls its main; a script with errors gives the
// compiler's line and leaves no new file. quarnel-tool as-check finds classes and includes as as2swf does.
#include "platform/file_io.h"
#include "platform/tests/temp_folder.h"
#include "tests/support/tool_run.h"

#include <gtest/gtest.h>

#include <filesystem>

// The sanitizer build's shadow memory and redzones would count against a bound of memory.
#if defined(__SANITIZE_ADDRESS__)
#define QUARNEL_MEMORY_UNBOUNDED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUARNEL_MEMORY_UNBOUNDED 1
#endif
#endif

namespace {

namespace fs = std::filesystem;
using quarnel::test::Quoted;
using quarnel::test::RunTool;

struct ScratchDir : TempFolderForTest {
    fs::path File(const char* name) const { return Path() / name; }
};

TEST(As2SwfTool, AClassFileBecomesAMovieThatCallsItsMain) {
    ScratchDir dir;
    quarnel::WriteFileAtomically(dir.File("Greeter.as"),
                                 "class Greeter {\n    static function main(mc) { trace(\"hi\"); }\n}\n");
    const auto run = RunTool("as2swf " + Quoted(dir.File("Greeter.as")) + " " + Quoted(dir.File("g.swf")));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string swf = quarnel::ReadWholeFile(dir.File("g.swf"));
    ASSERT_GE(swf.size(), 8u);
    EXPECT_TRUE(swf.starts_with("FWS") || swf.starts_with("CWS"));
    EXPECT_NE(swf.find("__Packages.Greeter"), std::string::npos) << "the class sprite's export name";
}

TEST(As2SwfTool, ErrorsGiveTheLineAndLeaveTheOutputAsItWas) {
    ScratchDir dir;
    quarnel::WriteFileAtomically(dir.File("bad.as"), "var ok = 1;\nvar x = ;\n");
    quarnel::WriteFileAtomically(dir.File("old.swf"), "old");
    for (const char* out : {"new.swf", "old.swf"}) {
        const auto run = RunTool("as2swf " + Quoted(dir.File("bad.as")) + " " + Quoted(dir.File(out)));
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find("bad.as:2: error"), std::string::npos) << run.output;
    }
    EXPECT_FALSE(fs::exists(dir.File("new.swf")));
    EXPECT_EQ(quarnel::ReadWholeFile(dir.File("old.swf")), "old");
}

// The compiler is what parses the script: the tool tells a class file from its tokens alone. So a class
// file with a syntax error is still compiled as its class, and gives that error once; and a large script
// is read by the compiler only, which holds no whole tree of it (a whole tree took 25 times the source).
TEST(As2SwfTool, TheScriptIsParsedOnceByTheCompiler) {
    ScratchDir dir;
    quarnel::WriteFileAtomically(dir.File("Broken.as"), "class Broken {\n    function f() { return 1 +; }\n}\n");
    const auto broken = RunTool("as2swf " + Quoted(dir.File("Broken.as")) + " " + Quoted(dir.File("b.swf")));
    EXPECT_EQ(broken.exitCode, 1) << broken.output;
    EXPECT_NE(broken.output.find("Broken.as:2: error: Unexpected ';'"), std::string::npos) << broken.output;
    EXPECT_EQ(broken.output.find("error", broken.output.find("error") + 1), std::string::npos) << broken.output;

    std::string script;
    for (int i = 0; script.size() < (size_t{8} << 20); ++i) {
        const std::string n = std::to_string(i);
        script += "function step" + n + "(clip, dx) {\n    var o = {name: \"clip" + n +
                  "\", f: function (x) { return x ? x : null; }};\n    clip._x += dx * o.f(" + n + ");\n}\nstep" + n +
                  "(_root, 1);\n";
    }
    quarnel::WriteFileAtomically(dir.File("big.as"), script);
    const auto big = quarnel::test::RunToolMeasured({"as2swf", dir.File("big.as").string(), dir.File("big.swf").string()});
    EXPECT_EQ(big.exitCode, 0) << big.output.substr(0, 400);
#ifndef QUARNEL_MEMORY_UNBOUNDED
    EXPECT_LT(double(big.peakKiB) * 1024, 12.0 * double(script.size()));
#endif
}

TEST(AsCheckTool, ClassesAndIncludesAreFoundAsTheyAreForAMovie) {
    ScratchDir dir;
    fs::create_directories(dir.File("lib/shapes"));
    quarnel::WriteFileAtomically(dir.File("lib/shapes/Sq.as"),
                                 "class shapes.Sq {\n    function area():Number { return 4; }\n}\n");
    quarnel::WriteFileAtomically(dir.File("part.as"), "var fromInclude:Number = 1;\n");
    quarnel::WriteFileAtomically(dir.File("ok.as"), "#include \"part.as\"\nvar n:Number = new shapes.Sq().area();\n");
    quarnel::WriteFileAtomically(dir.File("typo.as"), "var s:String = new shapes.Sq().area();\n");
    const std::string lib = " --classpath " + Quoted(dir.File("lib")) + " ";
    const auto ok = RunTool("as-check" + lib + Quoted(dir.File("ok.as")));
    EXPECT_EQ(ok.exitCode, 0) << ok.output;
    EXPECT_EQ(ok.output, "");
    const auto typo = RunTool("as-check" + lib + Quoted(dir.File("typo.as")));
    EXPECT_EQ(typo.exitCode, 1) << typo.output;
    EXPECT_NE(
        typo.output.find("typo.as:1:16: error: Type mismatch in assignment: found Number where String is required"),
        std::string::npos)
        << typo.output;
}

} // namespace
