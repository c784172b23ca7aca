// quarnel-tool import: a SWF saved as a project, its classes in a folder beside it, and drawn by render where
// the SWF puts its content; a file that is no movie is refused.
#include "editor/document/builder/movie_builder.h"
#include "editor/document/builder/tests/fixture_projects.h"
#include "platform/file_io.h"
#include "platform/image_codec.h"
#include "platform/tests/temp_folder.h"
#include "tests/support/tool_run.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using build_fixtures::FixtureMovie;
using build_fixtures::Rgb;
using quarnel::test::Quoted;
using quarnel::test::RunTool;

const fs::path kCorpus = fs::path(QUARNEL_SOURCE_DIR) / "tests/corpus/player-tests";

TEST(ImportTool, AnImportedMovieDrawsWhereTheSwfPutsIt) {
    TempFolderForTest folder;
    const fs::path swf = folder.Path() / "square.swf", project = folder.Path() / "square.qnp";
    {
        // A 40-pixel red square at (120, 80) inside a clip, on a 550 × 400 stage.
        FixtureMovie f(550, 400);
        CTimeline* clip = f.Symbol(TimelineKind::MovieClip, "Clip");
        f.Place(clip, FixtureMovie::Layer(clip)->GetFrame(1), ElementKind::Shape,
                f.RectShape(40, 40, f.SolidFill(Rgb(255, 0, 0))), 20, 30);
        f.Place(f.Scene(), FixtureMovie::Layer(f.Scene())->GetFrame(1), ElementKind::MovieClip, clip->m_id, 100, 50);
        CMovieBuilder builder(&f.Movie(), nullptr);
        builder.BuildMovie();
        ASSERT_EQ(builder.WriteSwf(swf.string()), 1);
    }
    const auto imported = RunTool("import " + Quoted(swf) + " " + Quoted(project));
    ASSERT_EQ(imported.exitCode, 0) << imported.output;
    const fs::path png = folder.Path() / "square.png";
    const auto rendered = RunTool("render " + Quoted(project) + " 1 " + Quoted(png));
    ASSERT_EQ(rendered.exitCode, 0) << rendered.output;
    const quarnel::Image image = quarnel::DecodeImageFile(png).First();
    ASSERT_EQ(image.Width(), 550);
    const auto at = [&](int x, int y) { return image.PixelRgba(x, y); };
    EXPECT_EQ(at(120, 80).r, 255);
    EXPECT_EQ(at(120, 80).g, 0);
    EXPECT_EQ(at(95, 80).g, 255);              // left of the square: background
    EXPECT_EQ(at(120 + 275, 80 + 200).g, 255); // not half a stage away
}

TEST(ImportTool, ClassesGoBesideTheProjectAndWhatIsNoMovieIsRefused) {
    TempFolderForTest folder;
    const fs::path project = folder.Path() / "init.qnp";
    const auto run =
        RunTool("import " + Quoted(kCorpus / "movieclip_init_object" / "test.swf") + " " + Quoted(project));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(fs::exists(project));
    EXPECT_TRUE(fs::exists(folder.Path() / "init classes" / "CustomClass.as"));

    const fs::path text = folder.Path() / "notes.swf";
    quarnel::WriteFileAtomically(text, "just some words");
    const fs::path out = folder.Path() / "notes.qnp";
    const auto refused = RunTool("import " + Quoted(text) + " " + Quoted(out));
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.output.find("is not a valid flash movie"), std::string::npos) << refused.output;
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(RunTool("import " + Quoted(text)).exitCode, 1);
}

} // namespace
