// quarnel-tool swf-info on a written movie, and on files it cannot read.
#include "swf/tests/demo_movie.h"
#include "swf/swf_file_writer.h"
#include "tests/support/tool_run.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using namespace swftest;

// The arguments are appended to the command line as they stand, so an empty string runs swf-info
// with no file at all, which is how the usage case below is reached.
quarnel::test::ToolRun Tool(const std::string& arguments) {
    return quarnel::test::RunTool("swf-info " + arguments);
}

TEST(SwfInfoTool, PrintsTheHeaderSymbolsAndEveryFrame) {
    TempDir dir;
    DemoMovie demo;
    ASSERT_EQ(BuildSWF(demo.t.movie.get(), dir.File("demo.swf").c_str(), nullptr, 0), 1);
    const quarnel::test::ToolRun run = Tool(dir.File("demo.swf"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Each piece ends in the newline, so text added to the end of one of these lines fails the
    // test too.
    for (const char* line : {"version 7, compressed (CWS), frame size 400 x 300 px, rate 12 fps, frame count 12\n",
                             "symbols: movie clip 1; shape 4; sound 2;\n", "frame 2; sound 6 (event)\n"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
    // The line of frame 1 is matched in two pieces, this start and the tail from "spinner" on;
    // what Layer 4 prints between them is left open.
    EXPECT_NE(run.output.find("frame 1; Layer 1: place 1 (shape) at 20,20; Layer 2: place 2 (shape); "
                              "Layer 3: place 3 (shape) at 150,150; Layer 4: place"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("\"spinner\" at 300,50 with colour transform; sound 7 (stream); label \"start\"\n"),
              std::string::npos);
    // The newline straight after the number shows a frame with nothing to list.
    EXPECT_NE(run.output.find("frame 12\n"), std::string::npos);
}

TEST(SwfInfoTool, FailsWithTheReason) {
    TempDir dir;
    // These bytes can be opened and read but carry no SWF signature, so the failure differs from
    // that of the missing file.
    WriteBytes(dir.File("text.swf"), {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'});
    struct Case {
        std::string arguments;
        const char* reason;
    } cases[] = {
        {dir.File("missing.swf"), "cannot open"},
        {dir.File("text.swf"), "is no SWF or projector file"},
        {"", "usage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const quarnel::test::ToolRun run = Tool(c.arguments);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.output.find(c.reason), std::string::npos) << run.output;
    }
}

} // namespace
