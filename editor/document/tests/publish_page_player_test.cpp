// A published page played in a web browser: the page of a saved project, with the web player's polyfill
// added the way a site adds it, shows the movie at its size and the movie's traces.
#include "editor/document/builder/movie_builder.h"
#include "editor/document/builder/tests/fixture_projects.h"
#include "editor/document/path_utils.h"
#include "editor/document/publish_page.h"
#include "editor/document/test_movie.h"
#include "platform/file_io.h"
#include "platform/tests/temp_folder.h"
#include "tests/player/player_harness.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

namespace fs = std::filesystem;
using build_fixtures::FixtureMovie;
using build_fixtures::Rgb;

TEST(PublishedPage, PlaysInABrowserWithThePlayersPolyfill) {
    TempFolderForTest root;
    ScopedEnv tmp("TMPDIR", root.Path().string());
    ScopedEnv config("XDG_CONFIG_HOME", (root.Path() / "config").string());
    FixtureMovie fixture(200, 100, Rgb(0x99, 0x66, 0x33));
    FixtureMovie::Layer(fixture.Scene())->GetFrame(1)->m_script = "trace(\"hello\");\nstop();";
    std::string swf, html;
    GetPublishFileNamesOfProject((root.Path() / "intro.qnp").string(), swf, html);

    // Built as Publish builds, with trace kept ("Omit Trace While Release" 0).
    std::unique_ptr<CMovieModel> copy = fixture.Movie().Clone();
    PrepareBuildCopy(*copy);
    MovieBuildOptions options;
    CMovieBuilder builder(copy.get(), nullptr, options);
    builder.BuildMovie();
    ASSERT_EQ(builder.WriteSwf(swf), 1);
    std::string page = WriteHtmlPage(swf, 200, 100, fixture.Movie().m_background, ReadPublishServers());
    quarnel::WriteFileAtomically(html, page);

    // The site's copy of the page with the player's script in its head.
    const std::string polyfill = "<script>window.RufflePlayer = { config: { publicPath: \"/ruffle/\", autoplay: "
                                 "\"on\", unmuteOverlay: \"hidden\", splashScreen: false, logLevel: \"info\" } };"
                                 "</script><script src=\"/ruffle/ruffle.js\"></script>\r\n</head>";
    page.replace(page.find("</head>"), 7, polyfill);
    quarnel::WriteFileAtomically(root.Path() / "site.html", page);

    const fs::path shot = root.Path() / "page.png";
    const std::string command = std::string("node '") + QUARNEL_SOURCE_DIR + "/editor/document/tests/play_page.mjs' '" +
                                QUARNEL_BINARY_DIR + "/player/node_modules' '" + root.Path().string() +
                                "' site.html '" + shot.string() + "' 2>&1";
    std::FILE* run = ::popen(command.c_str(), "r");
    ASSERT_NE(run, nullptr);
    std::string output;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, run)) > 0;)
        output.append(buffer, n);
    EXPECT_EQ(::pclose(run), 0) << output;
    EXPECT_EQ(output, "trace hello\nshot " + shot.string() + "\n");

    const quarnel::player::Image image = quarnel::player::ReadPng(shot);
    ASSERT_EQ(image.width, 200);
    ASSERT_EQ(image.height, 100);
    for (const auto& [x, y] : {std::pair{5, 5}, {100, 50}, {195, 95}}) {
        const auto c = image.At(x, y);
        EXPECT_EQ(int(c.r), 0x99) << x << "," << y;
        EXPECT_EQ(int(c.g), 0x66) << x << "," << y;
        EXPECT_EQ(int(c.b), 0x33) << x << "," << y;
    }
}

} // namespace
