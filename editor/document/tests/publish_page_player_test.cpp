// A published page played in a web browser as a visitor gets it, from a web server and from a local folder
// (the page with the player beside it), and the browser preview's page (with the program's player): each
// shows the movie's first frame at its size and passes on its traces.
#include "editor/document/builder/movie_builder.h"
#include "editor/document/builder/tests/fixture_projects.h"
#include "editor/document/path_utils.h"
#include "editor/document/publish_page.h"
#include "editor/document/test_movie.h"
#include "platform/tests/temp_folder.h"
#include "tests/player/picture_match.h"
#include "tests/player/player_harness.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

namespace fs = std::filesystem;
using build_fixtures::FixtureMovie;
using build_fixtures::Rgb;

std::string RunForOutput(const std::string& command, int& status) {
    std::FILE* run = ::popen(command.c_str(), "r");
    if (!run)
        return {};
    std::string output;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, run)) > 0;)
        output.append(buffer, n);
    status = ::pclose(run);
    return output;
}

// Opens the page in the browser the ways asked ("http,file"); its report (play_page.mjs).
std::string PlayPage(const fs::path& folder, const std::string& page, const fs::path& shots, const std::string& ways,
                     int& status) {
    const std::string command = std::string("node '") + QUARNEL_SOURCE_DIR + "/editor/document/tests/play_page.mjs' '" +
                                QUARNEL_BINARY_DIR + "/player/node_modules' '" + folder.string() + "' '" + page +
                                "' '" + shots.string() + "' " + ways + " 2>&1";
    return RunForOutput(command, status);
}

double DifferingShare(const quarnel::player::Image& a, const quarnel::player::Image& b) {
    int differing = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            differing += quarnel::player::NearColor(a.At(x, y), b.At(x, y)) ? 0 : 1;
    return double(differing) / (double(a.width) * a.height);
}

TEST(PublishedPage, ThePublishedAndThePreviewPagePlayTheFirstFrameAndTraceFromAServerAndALocalFolder) {
    TempFolderForTest root;
    ScopedEnv tmp("TMPDIR", root.Path().string());
    ScopedEnv config("XDG_CONFIG_HOME", (root.Path() / "config").string());
    FixtureMovie fixture(200, 100, Rgb(0x99, 0x66, 0x33));
    CTimeline* scene = fixture.Scene();
    fixture.Place(scene, FixtureMovie::Layer(scene)->GetFrame(1), ElementKind::Shape,
                  fixture.RectShape(40, 40, fixture.SolidFill(Rgb(255, 0, 0))), 50, 50);
    FixtureMovie::Layer(scene)->GetFrame(1)->m_script = "trace(\"hello\");\nstop();";
    // A name that an address would misread unless it is encoded.
    const fs::path site = root.Path() / "site";
    fs::create_directories(site);
    std::string swf, html;
    GetPublishFileNamesOfProject((site / "my intro#1.qnp").string(), swf, html);

    // Built as Publish builds, with trace kept ("Omit Trace While Release" 0).
    std::unique_ptr<CMovieModel> copy = fixture.Movie().Clone();
    PrepareBuildCopy(*copy);
    MovieBuildOptions options;
    CMovieBuilder builder(copy.get(), nullptr, options);
    builder.BuildMovie();
    ASSERT_EQ(builder.WriteSwf(swf), 1);
    SavePageFiles(swf, html, WriteHtmlPage(swf, 200, 100, fixture.Movie().m_background, ReadPublishServers()),
                  fs::path(QUARNEL_PROGRAM_DIR) / "Ruffle");
    ASSERT_TRUE(fs::exists(site / "ruffle" / "ruffle.js"));
    ASSERT_TRUE(fs::exists(site / "ruffle" / kPageScriptName));

    const fs::path httpShot = root.Path() / "http.png", fileShot = root.Path() / "file.png";
    int status = -1;
    std::string output = PlayPage(site, fs::path(html).filename().string(), root.Path(), "http,file", status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(output, "http trace hello\nhttp shot " + httpShot.string() + "\nfile trace hello\nfile shot " +
                          fileShot.string() + "\n");

    // The browser preview's page, in the project's folder, plays with the program's own player.
    const fs::path project = root.Path() / "project";
    const fs::path previewShots = root.Path() / "preview";
    fs::create_directories(project);
    fs::create_directories(previewShots);
    const fs::path previewSwf = project / "~intro.swf", previewHtml = project / "~intro.html";
    fs::copy_file(swf, previewSwf);
    SavePageFiles(previewSwf, previewHtml,
                  WriteHtmlPage(previewSwf, 200, 100, fixture.Movie().m_background, ReadPublishServers(),
                                FileAddress(fs::path(QUARNEL_PROGRAM_DIR) / "Ruffle")),
                  {});
    EXPECT_FALSE(fs::exists(project / "ruffle"));
    output = PlayPage(project, "~intro.html", previewShots, "file", status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(output, "file trace hello\nfile shot " + (previewShots / "file.png").string() + "\n");

    // The movie's first frame as the player shows it on its own.
    quarnel::player::PlayRequest request;
    request.swf = swf;
    const quarnel::player::PlayResult played = quarnel::player::Play(request);
    ASSERT_TRUE(played.Played()) << played.error;
    ASSERT_EQ(played.screenshot.width, 200);
    ASSERT_EQ(played.screenshot.height, 100);
    EXPECT_EQ(played.screenshot.At(50, 50), (quarnel::player::Color{255, 0, 0, 255}));
    for (const fs::path& shot : {httpShot, fileShot, previewShots / "file.png"}) {
        const quarnel::player::Image image = quarnel::player::ReadPng(shot);
        ASSERT_EQ(image.width, 200) << shot;
        ASSERT_EQ(image.height, 100) << shot;
        EXPECT_LE(DifferingShare(image, played.screenshot), quarnel::player::kPictureShare) << shot;
    }
}

} // namespace
