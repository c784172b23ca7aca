// The projector launcher quarnel-player under Xvfb: a projector copied to a fresh folder plays its movie
// from a private temporary copy that is gone after it ends, links none of our libraries, and the launcher
// alone plays a named SWF file or says that it holds none.
#include "platform/image.h"
#include "platform/image_codec.h"
#include "platform/tests/temp_folder.h"
#include "swf/projector.h"
#include "tests/player/tests/swf_bytes.h"
#include "tests/support/child_process.h"
#include "tests/support/gui_test.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace swf_bytes;
using quarnel::test::Child;

const fs::path kLauncher = fs::path(QUARNEL_PROGRAM_DIR) / kProjectorPlayerName;

class QuarnelPlayerTest : public ::testing::Test {
protected:
    // A 200 × 100 red movie that traces "hello" in its first frame, as a release build writes a trace.
    fs::path RedMovie() {
        return Write(m_root.Path() / "movie.swf",
                     Movie(7, 200, 100, 12, 1,
                           {SetBackgroundColor(0xFF, 0, 0), DoAction(Concat({TraceText("hello"), Stop()})),
                            ShowFrame()}));
    }
    bool PrivateTempIsEmpty() const { return fs::is_empty(m_tmp); }

    TempFolderForTest m_root;
    fs::path m_tmp = m_root.Path() / "tmp";
    ScopedEnv m_tmpEnv{"TMPDIR", (fs::create_directories(m_root.Path() / "tmp"), m_tmp.string())};
};

TEST_F(QuarnelPlayerTest, AProjectorInAFreshFolderPlaysItsMovieAndLeavesNothingBehind) {
    const fs::path built = m_root.Path() / "intro.exe";
    ASSERT_EQ(PackSWF2EXE(RedMovie().c_str(), built.c_str()), 1);
    const fs::path fresh = m_root.Path() / "fresh" / "intro.exe";
    fs::create_directories(fresh.parent_path());
    fs::copy_file(built, fresh);

    Child projector({fresh.string()});
    EXPECT_NE(projector.ReadUntil("hello\n", 60000).find("hello\n"), std::string::npos) << projector.ReadUntil("", 0);
    EXPECT_FALSE(PrivateTempIsEmpty()); // the movie's copy, while it plays
    // The window, 200 × 100, is in the middle of the 1280 × 1024 screen. The trace can come before the
    // first paint, so the screen is looked at until the movie shows (a loaded machine paints late).
    auto red = [](const wxImage& image, const wxPoint& p) {
        return image.GetRed(p.x, p.y) > 200 && image.GetGreen(p.x, p.y) < 60;
    };
    wxImage shot;
    guitest::WaitFor([&] {
        shot = guitest::GrabScreen(wxRect(540, 462, 200, 100));
        return red(shot, wxPoint(20, 20)) && red(shot, wxPoint(100, 50)) && red(shot, wxPoint(180, 80));
    });
    shot.SaveFile((guitest::OutputFolder() / "projector.png").string(), wxBITMAP_TYPE_PNG);
    for (const wxPoint p : {wxPoint(20, 20), wxPoint(100, 50), wxPoint(180, 80)}) {
        EXPECT_GT(shot.GetRed(p.x, p.y), 200) << p.x << "," << p.y;
        EXPECT_LT(shot.GetGreen(p.x, p.y), 60) << p.x << "," << p.y;
    }
    projector.Terminate();
    EXPECT_EQ(projector.Wait(), 0);
    EXPECT_TRUE(PrivateTempIsEmpty());

    Child ldd({"/usr/bin/ldd", fresh.string()});
    const std::string libraries = ldd.ReadUntil("\x01", 60000);
    EXPECT_EQ(ldd.Wait(), 0) << libraries;
    EXPECT_NE(libraries.find("libwx_"), std::string::npos) << libraries;
    for (const char* ours : {"libQuarnel", "libReelwright", "libScriptloom", "libScriptlens", "libChronotip",
                             "not found"})
        EXPECT_EQ(libraries.find(ours), std::string::npos) << ours << "\n" << libraries;
}

// A projector's movie loads by relative names what lies beside the projector, never what lies beside its
// private copy in the temporary folder: the green photo beside the projector shows over the left half, the
// blue picture of the same kind in the temporary folder nowhere.
TEST_F(QuarnelPlayerTest, AProjectorsMovieLoadsWhatLiesBesideTheProjector) {
    const fs::path fresh = m_root.Path() / "fresh";
    fs::create_directories(fresh);
    const auto jpeg = [](const fs::path& file, int width, uint32_t argb) {
        const std::vector<uint8_t> bytes = quarnel::EncodeJpeg(quarnel::Image(width, 100, argb), 95);
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    };
    jpeg(fresh / "photo.jpg", 100, 0xFF00FF00);
    jpeg(m_tmp / "cover.jpg", 200, 0xFF0000FF);
    const fs::path movie = Write(m_root.Path() / "album.swf",
                                 Movie(7, 200, 100, 12, 1,
                                       {SetBackgroundColor(0xFF, 0, 0),
                                        DoAction(Concat({GetUrl("cover.jpg", "_level1"), GetUrl("photo.jpg", "_level2"),
                                                         TraceText("asked"), Stop()})),
                                        ShowFrame()}));
    ASSERT_EQ(PackSWF2EXE(movie.c_str(), (fresh / "album").c_str()), 1);

    Child projector({(fresh / "album").string()});
    EXPECT_NE(projector.ReadUntil("asked\n", 60000).find("asked\n"), std::string::npos) << projector.ReadUntil("", 0);
    const auto colour = [](const wxImage& image, int x, int y, int r, int g, int b) {
        const auto near = [](int value, int want) { return want ? value > 200 : value < 60; };
        return near(image.GetRed(x, y), r) && near(image.GetGreen(x, y), g) && near(image.GetBlue(x, y), b);
    };
    // The window, 200 x 100, in the middle of the 1280 x 1024 screen.
    wxImage shot;
    EXPECT_TRUE(guitest::WaitFor([&] {
        shot = guitest::GrabScreen(wxRect(540, 462, 200, 100));
        return colour(shot, 50, 50, 0, 1, 0);
    }));
    guitest::Yield(1000); // the cover was asked for first: time to show, if it could
    shot = guitest::GrabScreen(wxRect(540, 462, 200, 100));
    shot.SaveFile((guitest::OutputFolder() / "projector-photo.png").string(), wxBITMAP_TYPE_PNG);
    EXPECT_TRUE(colour(shot, 50, 50, 0, 1, 0));
    EXPECT_TRUE(colour(shot, 150, 50, 1, 0, 0));
    projector.Terminate();
    EXPECT_EQ(projector.Wait(), 0);
}

TEST_F(QuarnelPlayerTest, TheLauncherPlaysANamedMovieAndSaysSoWhenItHoldsNone) {
    {
        Child player({kLauncher.string(), RedMovie().string()});
        EXPECT_NE(player.ReadUntil("hello\n", 60000).find("hello\n"), std::string::npos);
        player.Terminate();
        EXPECT_EQ(player.Wait(), 0);
    }
    Child alone({kLauncher.string()});
    const std::string said = alone.ReadUntil("\x01", 60000);
    EXPECT_NE(alone.Wait(), 0);
    EXPECT_NE(said.find("This program holds no movie."), std::string::npos) << said;
    EXPECT_TRUE(PrivateTempIsEmpty());
}

} // namespace
