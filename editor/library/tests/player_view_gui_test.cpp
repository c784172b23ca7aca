// The movie player view under Xvfb: a web view that serves the staged player and a movie through its own
// scheme, shows the movie at the window's size and hands its traces and FSCommands to the host.
#include "editor/library/player_view.h"
#include "editor/shell/web_view_language.h"
#include "platform/image.h"
#include "platform/image_codec.h"
#include "platform/tests/temp_folder.h"
#include "tests/player/tests/swf_bytes.h"
#include "tests/support/gui_test.h"

#include <wx/frame.h>
#include <wx/webview.h>

#include <gmock/gmock.h>

#include <fstream>
#include <functional>

QUARNEL_GUI_TEST_APP(wxApp);

namespace {

namespace fs = std::filesystem;
using namespace swf_bytes;
using ::testing::Contains;
using ::testing::Pair;

class PlayerViewTest : public ::testing::Test {
protected:
    PlayerViewTest() {
        ApplyWebViewLanguage(ProcessLanguageTag());
        m_frame = new wxFrame(nullptr, wxID_ANY, "player", wxPoint(0, 0), wxSize(400, 200));
        m_frame->Show();
        m_view = std::make_unique<CMoviePlayerView>(m_frame, wxRect(0, 0, 400, 200), 1266,
                                                    FolderPlayerFiles(fs::path(QUARNEL_PROGRAM_DIR) / "Ruffle"));
        m_view->SetFSCommandHandler([this](const std::string& c, const std::string& a) { m_commands.push_back({c, a}); });
        m_view->SetTraceHandler([this](const std::string& line) { m_traces.push_back(line); });
    }
    ~PlayerViewTest() override {
        m_view.reset();
        m_frame->Destroy();
        guitest::Yield(20);
    }

    // A 200 × 100 red movie that traces and calls an FSCommand in its first frame.
    fs::path RedMovie() {
        return Write(m_root.Path() / "red movie.swf",
                     Movie(7, 200, 100, 12, 1,
                           {SetBackgroundColor(0xFF, 0, 0),
                            DoAction(Concat({TraceText("hello"), GetUrl("FSCommand:allowscale", "false"), Stop()})),
                            ShowFrame()}));
    }

    static bool IsRed(const wxImage& shot, int x, int y) {
        return shot.GetRed(x, y) > 200 && shot.GetGreen(x, y) < 60;
    }
    // Waits until the view's picture satisfies `shown` (the checks that follow then look at it).
    void WaitForPicture(const std::function<bool(const wxImage&)>& shown) {
        EXPECT_TRUE(guitest::WaitFor([&] { return shown(guitest::GrabWindow(m_view->GetWindow())); }));
    }

    TempFolderForTest m_root;
    wxFrame* m_frame;
    std::unique_ptr<CMoviePlayerView> m_view;
    std::vector<std::pair<std::string, std::string>> m_commands;
    std::vector<std::string> m_traces;
};

TEST_F(PlayerViewTest, PlaysTheMovieAtTheWindowsSizeAndPassesOnTracesAndCommands) {
    m_view->LoadMovie(RedMovie().string());
    ASSERT_TRUE(guitest::WaitFor([&] { return !m_traces.empty() && !m_commands.empty(); }, 30000));
    EXPECT_EQ(m_traces, std::vector<std::string>{"hello"});
    EXPECT_THAT(m_commands, Contains(Pair("allowscale", "false")));
    EXPECT_EQ(m_view->MovieWidth(), 200);
    EXPECT_EQ(m_view->MovieHeight(), 100);
    // Shown all: the 2:1 stage fills the 400 × 200 window. The player paints some time after its first
    // frame's scripts ran; a busy machine delays it.
    WaitForPicture([](const wxImage& shot) { return IsRed(shot, 20, 20) && IsRed(shot, 380, 180); });
    const wxImage shot = guitest::GrabWindow(m_view->GetWindow());
    guitest::SaveScreenshot(m_view->GetWindow(), "shown-all");
    for (const wxPoint p : {wxPoint(20, 20), wxPoint(200, 100), wxPoint(380, 180)}) {
        EXPECT_GT(shot.GetRed(p.x, p.y), 200) << p.x << "," << p.y;
        EXPECT_LT(shot.GetGreen(p.x, p.y), 60) << p.x << "," << p.y;
    }

    // At its own size the stage stands in the middle of the page's white.
    m_view->SetScaleMode(3);
    WaitForPicture([](const wxImage& shot) { return shot.GetGreen(20, 20) > 200; });
    const wxImage native = guitest::GrabWindow(m_view->GetWindow());
    guitest::SaveScreenshot(m_view->GetWindow(), "no-scale");
    EXPECT_GT(native.GetRed(200, 100), 200);
    EXPECT_LT(native.GetGreen(200, 100), 60);
    EXPECT_GT(native.GetGreen(20, 20), 200);
}

TEST_F(PlayerViewTest, APathOfNoFileEmptiesTheView) {
    m_view->LoadMovie(RedMovie().string());
    ASSERT_TRUE(guitest::WaitFor([&] { return m_view->MovieWidth() == 200; }, 30000));
    // Until the movie is painted the view is white already: wait for the red, so that the white below is
    // the emptied view's.
    WaitForPicture([](const wxImage& shot) { return IsRed(shot, 200, 100); });
    m_view->LoadMovie("not preview");
    EXPECT_TRUE(m_view->MoviePath().empty());
    WaitForPicture([](const wxImage& shot) { return shot.GetGreen(200, 100) > 200; });
    const wxImage shot = guitest::GrabWindow(m_view->GetWindow());
    EXPECT_GT(shot.GetGreen(200, 100), 200);
}

// A movie loads the photos beside it by their relative names, as it does on a web server, and nothing outside
// its folder: not through "..", not through a link that leads out. Levels 1 and 2 would show a blue picture
// over the whole stage, level 3 the green photo over its left half.
TEST_F(PlayerViewTest, AMovieLoadsThePhotosBesideItAndNothingOutsideItsFolder) {
    const fs::path folder = m_root.Path() / "album";
    fs::create_directories(folder);
    const auto jpeg = [](const fs::path& file, int width, uint32_t argb) {
        const std::vector<uint8_t> bytes = quarnel::EncodeJpeg(quarnel::Image(width, 100, argb), 95);
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    };
    jpeg(folder / "photo.jpg", 100, 0xFF00FF00);
    jpeg(m_root.Path() / "outside.jpg", 200, 0xFF0000FF);
    fs::create_symlink(m_root.Path() / "outside.jpg", folder / "link.jpg");
    const fs::path movie =
        Write(folder / "album.swf",
              Movie(7, 200, 100, 12, 1,
                    {SetBackgroundColor(0xFF, 0, 0),
                     DoAction(Concat({GetUrl("link.jpg", "_level1"), GetUrl("../outside.jpg", "_level2"),
                                      GetUrl("photo.jpg", "_level3"), Stop()})),
                     ShowFrame()}));
    m_view->LoadMovie(movie.string());
    const auto green = [](const wxImage& shot, int x, int y) {
        return shot.GetGreen(x, y) > 200 && shot.GetRed(x, y) < 60 && shot.GetBlue(x, y) < 60;
    };
    // The stage fills the 400 x 200 window twice over: the photo covers its left half.
    WaitForPicture([&](const wxImage& shot) { return green(shot, 100, 100); });
    guitest::Yield(1000); // the refused loads were asked for first; give them time to show, if they could
    const wxImage shot = guitest::GrabWindow(m_view->GetWindow());
    guitest::SaveScreenshot(m_view->GetWindow(), "photo-beside");
    EXPECT_TRUE(green(shot, 100, 100));
    EXPECT_TRUE(IsRed(shot, 300, 100)) << "only the photo beside the movie shows";
}

// The web engine may fault in the player's own code while it starts: the view starts the page again and
// plays the movie with the settings it had.
TEST_F(PlayerViewTest, APlayerThatFailsWhileStartingIsStartedAgainWithTheMovie) {
    auto* web = dynamic_cast<wxWebView*>(m_view->GetWindow());
    ASSERT_NE(web, nullptr);
    ASSERT_TRUE(guitest::WaitFor([&] { return m_view->IsPageReady(); }, 30000));
    m_view->SetScaleMode(3);
    // A mark of this page, then a fault reported by the page right after the player was made.
    web->RunScriptAsync("window.firstPage = true;");
    m_view->LoadMovie(RedMovie().string());
    web->RunScriptAsync("window.dispatchEvent(new ErrorEvent('error', { message: 'Out of bounds memory access' }));");
    ASSERT_TRUE(guitest::WaitFor([&] { return m_view->MovieWidth() == 200; }, 30000));
    wxString mark;
    ASSERT_TRUE(web->RunScript("String(window.firstPage)", &mark));
    EXPECT_EQ(mark, "undefined"); // a new page
    // At its own size, as asked before the fault: the stage in the middle of the page's white.
    WaitForPicture([](const wxImage& shot) { return IsRed(shot, 200, 100) && shot.GetGreen(20, 20) > 200; });
    EXPECT_THAT(m_traces, Contains("hello"));
}

} // namespace
