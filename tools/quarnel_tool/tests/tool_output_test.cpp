// What the writing commands leave at their output: a failed build or rebuild keeps an earlier movie byte
// for byte, a class the movie would lack fails the rebuild, an output that is no regular file is refused,
// and a file size limit is a failed write with its reason, not a kill.
#include "editor/document/builder/tests/fixture_projects.h"
#include "platform/file_io.h"
#include "platform/tests/temp_folder.h"
#include "swf/tags/control_tags.h"
#include "swf/tags/tag_catalogue.h"
#include "tests/support/tool_run.h"
#include "tools/quarnel_tool/tests/swf_test_bytes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using quarnel::test::Quoted;
using quarnel::test::RunTool;
using quarnel::test::RunToolMeasured;
using namespace tool_test;

// Not an SWF at all: the tests only compare it byte for byte, so that even a partial overwrite
// shows.
const std::string kOldMovie = "the movie of an earlier build";

std::string Text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

class ToolOutput : public ::testing::Test {
protected:
    // Files go into a folder owned by the fixture, and GoogleTest builds a new fixture for each
    // test, so names such as out.swf do not clash between tests.
    fs::path Path(const std::string& name) const { return m_folder.Path() / name; }

    // A project of one rectangle, with the frame 1 script given.
    fs::path Project(const std::string& script = "") const {
        build_fixtures::FixtureMovie fixture;
        CFrame* frame = build_fixtures::FixtureMovie::Layer(fixture.Scene())->GetFrame(1);
        fixture.Place(fixture.Scene(), frame, 1, fixture.RectShape(40, 30, fixture.SolidFill(0xFF)), 50, 50);
        frame->m_script = script;
        const fs::path path = Path("movie.qnp");
        fixture.Save(path);
        return path;
    }

    // A movie of class Greeter (its frame 1 calls Greeter["main"], which names no class to the compiler)
    // whose class sprite is exported under the name given.
    fs::path ClassMovie(const std::string& exportedClass) const {
        // Compiles a real class movie first and then patches its export name, since the names
        // wanted by the tests could not be written as a class in source.
        quarnel::WriteFileAtomically(Path("Greeter.as"),
                                     "class Greeter {\n    static function main(mc) { trace(\"hi\"); }\n}\n");
        const auto made = RunTool("as2swf " + Quoted(Path("Greeter.as")) + " " + Quoted(Path("class.swf")));
        EXPECT_EQ(made.exitCode, 0) << made.output;
        const std::string file = quarnel::ReadWholeFile(Path("class.swf"));
        // The tags again, with the ExportAssets of the class sprite naming the class given.
        const auto* d = reinterpret_cast<const uint8_t*>(file.data());
        // The top five bits of byte 8 give the width of the four RECT fields. A width of 15 makes
        // 5 + 60 = 65 bits, rounded up to 9 bytes, so the copied start is 8 + 9 + 4 = 21 bytes.
        Bytes out(d, d + 8 + (5 + 4 * size_t(d[8] >> 3) + 7) / 8 + 4); // header, RECT, rate, count
        TagRecord r;
        // The position starts at the first tag and then follows the source file only; out grows at
        // its own pace once a name of another length goes in.
        for (size_t at = out.size(); ReadTagRecord(d, file.size(), at, r); at += r.headerSize + r.length) {
            if (r.code != TagExportAssets::kCode) {
                // Copied with its header, so the tag keeps its short or long form.
                out.insert(out.end(), d + at, d + at + r.headerSize + r.length);
                continue;
            }
            Bytes body(r.Body(), r.Body() + 4); // count 1, the sprite's id
            const std::string name = "__Packages." + exportedClass;
            body.insert(body.end(), name.begin(), name.end());
            body.push_back(0);
            // Tag picks the header form from the new size: with 300 letters the body is 4 + 11 +
            // 300 + 1 = 316 bytes and needs the long one.
            out = Cat({out, Tag(TagExportAssets::kCode, body)});
        }
        // Bytes 4 to 7 hold the file length, low byte first, and have to follow the changed size
        // of the name.
        for (int i = 0; i < 4; ++i)
            out[4 + size_t(i)] = uint8_t(out.size() >> (8 * i));
        const fs::path path = Path("exported.swf");
        quarnel::WriteFileAtomically(path, Text(out));
        return path;
    }

    TempFolderForTest m_folder;
};

TEST_F(ToolOutput, AFailedBuildOrRebuildKeepsTheEarlierMovie) {
    const fs::path out = Path("out.swf");
    quarnel::WriteFileAtomically(out, kOldMovie);
    const auto build = RunTool("build " + Quoted(Project("var broken = ;")) + " " + Quoted(out));
    EXPECT_EQ(build.exitCode, 1);
    EXPECT_NE(build.output.find("nothing was written to"), std::string::npos) << build.output;
    EXPECT_EQ(quarnel::ReadWholeFile(out), kOldMovie);

    // A function named "a b" decompiles to text that does not compile again.
    const Bytes define = {0x9B, 7, 0, 'a', ' ', 'b', 0, 0, 0, 0, 0};
    const fs::path in = Path("in.swf");
    quarnel::WriteFileAtomically(in, Text(PlainMovie(Cat({Tag(12, define, true), Tag(1, {}), Tag(0, {})}))));
    const auto rebuild = RunTool("rebuild " + Quoted(in) + " " + Quoted(out));
    EXPECT_EQ(rebuild.exitCode, 1);
    EXPECT_NE(rebuild.output.find("nothing was written to"), std::string::npos) << rebuild.output;
    // The file was not seeded again after the failed build, so this covers both failures in a row.
    EXPECT_EQ(quarnel::ReadWholeFile(out), kOldMovie);

    // What compiles is written.
    ASSERT_EQ(RunTool("rebuild " + Quoted(ClassMovie("Greeter")) + " " + Quoted(out)).exitCode, 0);
    // The counterpart to the failures above: the same output path does get replaced when the
    // rebuild succeeds, so the old bytes were kept because of the errors.
    EXPECT_NE(quarnel::ReadWholeFile(out), kOldMovie);
}

TEST_F(ToolOutput, AClassTheRebuiltMovieWouldLackFailsTheRebuild) {
    // The trace shows the label in "what", because the class names themselves hold a control
    // character or 300 letters.
    struct Case {
        const char* what;
        std::string exportedClass;
        const char* message;
    } cases[] = {
        {"a name that steers the terminal", "Gre\x1b[2Jeter", "The class 'Gre\\x1B[2Jeter' was not saved: its name"},
        {"a file name too long for the file system", std::string(300, 'G'), "File name too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path out = Path("out.swf");
        quarnel::WriteFileAtomically(out, kOldMovie);
        // ClassMovie succeeds for both names, since it writes them only inside the movie; the
        // failure comes when rebuild has to save the class as a file.
        const auto run = RunTool("rebuild " + Quoted(ClassMovie(c.exportedClass)) + " " + Quoted(out));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("1 class file was not written"), std::string::npos) << run.output;
        // The message has to show the escape character as the four characters \x1B; the raw byte
        // must not reach the terminal anywhere in the output.
        EXPECT_EQ(run.output.find('\x1b'), std::string::npos);
        EXPECT_EQ(quarnel::ReadWholeFile(out), kOldMovie);
    }
}

TEST_F(ToolOutput, AnOutputThatIsNoRegularFileIsRefusedByEveryWriter) {
    const fs::path fifo = Path("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // This movie is the input of the rebuild, recompile and import commands below, so the test
    // stops here if it cannot be built.
    ASSERT_EQ(RunTool("build " + Quoted(Project()) + " " + Quoted(Path("movie.swf"))).exitCode, 0);
    quarnel::WriteFileAtomically(Path("script.as"), "trace(\"hi\");\n");
    const std::string commands[] = {
        "build " + Quoted(Project()),
        "rebuild " + Quoted(Path("movie.swf")),
        "recompile " + Quoted(Path("movie.swf")),
        "as2swf " + Quoted(Path("script.as")),
        "import " + Quoted(Path("movie.swf")),
    };
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        const auto run = RunTool(command + " " + Quoted(fifo));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.output.find("it is not a regular file"), std::string::npos) << run.output;
        struct stat st {};
        // lstat looks at the entry itself. A writer that renamed a finished file over the path
        // would have turned the pipe into a regular file, and the later commands would then no
        // longer meet a pipe.
        ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
    }
}

TEST_F(ToolOutput, AFileSizeLimitIsAFailedWriteThatKeepsTheEarlierMovie) {
    const fs::path project = Project();
    ASSERT_EQ(RunTool("build " + Quoted(project) + " " + Quoted(Path("movie.swf"))).exitCode, 0);
    const fs::path out = Path("out.swf");
    const std::vector<std::vector<std::string>> commands = {
        {"build", project, out},
        {"recompile", Path("movie.swf"), out},
        {"import", Path("movie.swf"), out},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command[0]);
        // Seeded again for each command, by the test's own process, so that one command's result
        // cannot hide that of the next.
        quarnel::WriteFileAtomically(out, kOldMovie);
        // 40 bytes is too little for what these commands write, so the limit is hit during the
        // write itself.
        const auto run = RunToolMeasured(command, {.fileBytes = 40});
        // Signal 0 means the tool ended by itself; the default action of SIGXFSZ would have killed
        // it before it could report or clean up.
        EXPECT_EQ(run.signal, 0) << run.output;
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.output.find("File too large"), std::string::npos) << run.output;
        EXPECT_EQ(quarnel::ReadWholeFile(out), kOldMovie);
        // No temporary file is left beside it.
        size_t files = 0;
        // Counts names that begin with a dot and the output's name; out.swf itself has no leading
        // dot and is not counted.
        for (const auto& entry : fs::directory_iterator(m_folder.Path()))
            files += entry.path().filename().string().starts_with(".out.swf");
        EXPECT_EQ(files, 0u);
    }
}

} // namespace
