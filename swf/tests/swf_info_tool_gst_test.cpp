// quarnel-tool swf-info on a written movie, and on files it cannot read.
#include "demo_movie.h"
#include "swf/swf_file_writer.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using namespace swftest;

// The exit code stays -1 when the command can't be started or doesn't end by a normal exit, so a
// test expecting 0 fails then too.
struct ToolRun {
    int exitCode = -1;
    std::string output;
};

// The arguments go to the shell unquoted, so a path with a space would split in two. Error output
// is merged into the captured text, because the tests look there for the reason of a failure.
ToolRun Tool(const std::string& arguments) {
    const std::string command = std::string(QUARNEL_PROGRAM_DIR) + "/quarnel-tool swf-info " + arguments + " 2>&1";
    ToolRun run;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.output.append(buffer, n);
    // The pipe has been read to its end by now, so the tool can't be stuck writing to a full pipe
    // while this waits for it. The result is a wait status that must be unpacked to get the exit
    // code.
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(SwfInfoTool, PrintsTheHeaderSymbolsAndEveryFrame) {
    TempDir dir;
    DemoMovie demo;
    ASSERT_EQ(BuildSWF(demo.t.movie.get(), dir.File("demo.swf").c_str(), nullptr, 0), 1);
    const ToolRun run = Tool(dir.File("demo.swf"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const char* line : {"version 7, compressed (CWS), frame size 400 x 300 px, rate 12 fps, frame count 12\n",
                             "symbols: movie clip 1; shape 4; sound 2;\n", "frame 2; sound 6 (event)\n"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
    // The line of frame 1 is checked in two pieces, leaving what stands between "Layer 4: place"
    // and the instance name open.
    EXPECT_NE(run.output.find("frame 1; Layer 1: place 1 (shape) at 20,20; Layer 2: place 2 (shape); "
                              "Layer 3: place 3 (shape) at 150,150; Layer 4: place"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("\"spinner\" at 300,50 with colour transform; sound 7 (stream); label \"start\"\n"),
              std::string::npos);
    EXPECT_NE(run.output.find("frame 12\n"), std::string::npos);
}

TEST(SwfInfoTool, FailsWithTheReason) {
    TempDir dir;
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
        const ToolRun run = Tool(c.arguments);
        // The -1 of a run that never started would pass here as well; the search for the reason
        // catches that, as the output would be empty.
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.output.find(c.reason), std::string::npos) << run.output;
    }
}

} // namespace
