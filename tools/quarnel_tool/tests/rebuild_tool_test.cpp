// quarnel-tool rebuild: a movie with ActionScript classes is imported and built again, its classes found
// through the class folder of the rebuild; a file that is no movie gives the import's message.
#include "platform/file_io.h"
#include "platform/tests/temp_folder.h"
#include "tests/player/tests/swf_bytes.h"
#include "tests/support/tool_run.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using quarnel::test::Quoted;
using quarnel::test::RunTool;

const fs::path kCorpus = fs::path(QUARNEL_SOURCE_DIR) / "tests/corpus/player-tests";

TEST(RebuildTool, AMovieWithClassesIsBuiltAgainWithItsClasses) {
    TempFolderForTest folder;
    const fs::path out = folder.Path() / "out.swf";
    const auto run = RunTool("rebuild " + Quoted(kCorpus / "movieclip_init_object" / "test.swf") + " " + Quoted(out));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto decompiled = RunTool("decompile " + Quoted(out));
    ASSERT_EQ(decompiled.exitCode, 0) << decompiled.output;
    // The class compiled from its class file is in the movie again, and reads back as that class.
    EXPECT_NE(decompiled.output.find("class CustomClass"), std::string::npos) << decompiled.output;
    EXPECT_NE(decompiled.output.find("attachMovie"), std::string::npos);
}

TEST(RebuildTool, WhatIsNoMovieIsRefused) {
    TempFolderForTest folder;
    const fs::path text = folder.Path() / "notes.swf";
    quarnel::WriteFileAtomically(text, "just some words");
    const fs::path out = folder.Path() / "out.swf";
    const auto run = RunTool("rebuild " + Quoted(text) + " " + Quoted(out));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("is not a valid flash movie"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(RunTool("rebuild " + Quoted(text)).exitCode, 1);
}

// Crafted files whose symbols place themselves: a sprite placing itself, two sprites placing each
// other, a button holding itself. The import refuses each with its message; nothing is written.
TEST(RebuildTool, SymbolsThatPlaceThemselvesAreRefused) {
    using namespace swf_bytes;
    TempFolderForTest folder;
    const struct {
        const char* name;
        Bytes movie;
    } cases[] = {
        {"self.swf", Movie(6, 100, 100, 12, 1,
                           {DefineSprite(1, 1, {PlaceObject2(1, 1), ShowFrame()}), PlaceObject2(1, 1), ShowFrame()})},
        {"pair.swf", Movie(6, 100, 100, 12, 1,
                           {DefineSprite(1, 1, {PlaceObject2(1, 2), ShowFrame()}),
                            DefineSprite(2, 1, {PlaceObject2(1, 1), ShowFrame()}), PlaceObject2(1, 2), ShowFrame()})},
        {"button.swf", Movie(6, 100, 100, 12, 1, {DefineButton2(1, {1}), PlaceObject2(1, 1), ShowFrame()})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path in = Write(folder.Path() / c.name, c.movie);
        const fs::path out = folder.Path() / "out.swf";
        const auto run = RunTool("rebuild " + Quoted(in) + " " + Quoted(out));
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find("is not a valid flash movie"), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(out));
    }
}

} // namespace
