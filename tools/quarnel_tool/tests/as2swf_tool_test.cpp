// quarnel-tool as2swf: a class file becomes a movie that calls its main; a script with errors gives the
// compiler's line and leaves no new file.
#include "platform/file_io.h"
#include "platform/tests/temp_folder.h"
#include "tests/support/tool_run.h"

#include <gtest/gtest.h>

#include <filesystem>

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

} // namespace
