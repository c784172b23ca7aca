// The Library panel's preview under Xvfb: a symbol in the panel's player view on the chosen background,
// waiting for Play and held by Stop, and a sound played to its end on the fake sink.
#include "editor/document/builder/tests/fixture_projects.h"
#include "editor/library/library_panel.h"
#include "editor/library/player_view_install.h"
#include "editor/playback/player_view.h"
#include "editor/playback/web_view_language.h"
#include "platform/tests/temp_folder.h"
#include "tests/support/gui_test.h"

#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/webview.h>

namespace {

namespace fs = std::filesystem;
using namespace build_fixtures;

class LibraryPreviewGuiTest : public ::testing::Test {
protected:
    LibraryPreviewGuiTest() {
        ApplyWebViewLanguage(ProcessLanguageTag());
        InstallMoviePlayerView(FolderPlayerFiles(fs::path(QUARNEL_PROGRAM_DIR) / "Ruffle"));
        m_frame = new wxFrame(nullptr, wxID_ANY, "library", wxPoint(0, 0), wxSize(320, 400));
        m_library = new CLibrary(m_frame);
        m_frame->Show();
        guitest::Yield(50);
    }
    ~LibraryPreviewGuiTest() override {
        // The page's last scripts and messages finish before the web view goes.
        guitest::Yield(300);
        m_frame->Destroy();
        guitest::Yield(300);
        SetMoviePlayerFactory({});
    }

    // A movie clip of two keyframes: two 20 × 20 squares 20 apart, red in frame 1 and blue in frame 2, the
    // gap between them showing the background; frame 2 stops the clip when asked.
    int32_t TwoFrameClip(const std::string& name, bool stopAtTheEnd) {
        CTimeline* clip = m_fixture.Symbol(TimelineKind::MovieClip, name);
        CLayer* layer = FixtureMovie::Layer(clip);
        const int32_t red = m_fixture.RectShape(20, 20, m_fixture.SolidFill(Rgb(255, 0, 0)));
        const int32_t blue = m_fixture.RectShape(20, 20, m_fixture.SolidFill(Rgb(0, 0, 255)));
        for (const double x : {-20.0, 20.0})
            m_fixture.Place(clip, layer->GetFrame(1), ElementKind::Shape, red, x, 0);
        CFrame* second = m_fixture.Keyframe(layer, 2);
        for (const double x : {-20.0, 20.0})
            m_fixture.Place(clip, second, ElementKind::Shape, blue, x, 0);
        if (stopAtTheEnd)
            second->m_script = "stop();";
        FixtureMovie::Refresh(layer);
        int32_t itemId = 0;
        EXPECT_TRUE(m_fixture.Movie().GetLibraryItemId(ElementKind::MovieClip, clip->m_id, itemId));
        return itemId;
    }
    CMoviePlayerView* View() { return dynamic_cast<CMoviePlayerView*>(m_library->GetPlayer().GetView()); }
    // The colour of the web view at a point of the movie's 60 × 20 stage, shown all in the view.
    wxColour StagePixel(const wxImage& shot, double sx, double sy) {
        const wxSize size = View()->GetWindow()->GetClientSize();
        const double scale = std::min(size.x / 60.0, size.y / 20.0);
        const int x = int(size.x / 2.0 + (sx - 30) * scale), y = int(size.y / 2.0 + (sy - 10) * scale);
        return wxColour(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y));
    }
    wxImage Shot(const char* name) {
        const wxImage shot = guitest::GrabWindow(View()->GetWindow());
        guitest::SaveScreenshot(View()->GetWindow(), name);
        return shot;
    }
    void Preview(int32_t itemId) {
        ASSERT_EQ(m_library->Core().SelectItem(ElementKind::MovieClip, itemId), 1);
        ASSERT_NE(View(), nullptr);
        ASSERT_TRUE(View()->GetWindow()->IsShown());
        ASSERT_TRUE(guitest::WaitFor([&] { return View()->MovieWidth() == 60; }, 30000));
        guitest::Yield(600);
    }

    FixtureMovie m_fixture{100, 100};
    wxFrame* m_frame;
    CLibrary* m_library;
};

bool IsRed(const wxColour& c) {
    return c.Red() > 200 && c.Green() < 60 && c.Blue() < 60;
}
bool IsBlue(const wxColour& c) {
    return c.Blue() > 200 && c.Red() < 60 && c.Green() < 60;
}
bool IsGreen(const wxColour& c) {
    return c.Green() > 200 && c.Red() < 60 && c.Blue() < 60;
}

TEST_F(LibraryPreviewGuiTest, AClipWaitsForPlayOnTheChosenBackground) {
    const int32_t stops = TwoFrameClip("Stops", true);
    const int32_t loops = TwoFrameClip("Loops", false);
    m_library->SetMovie(&m_fixture.Movie());
    m_library->SetPreviewBackground(0x00FF00);

    Preview(stops);
    // The player paints its first frame some time after the movie is known; a busy machine delays it.
    EXPECT_TRUE(guitest::WaitFor([&] { return IsRed(StagePixel(guitest::GrabWindow(View()->GetWindow()), 10, 10)); }));
    // Still the first frame a while later: the clip waits for Play.
    guitest::Yield(800);
    const wxImage first = Shot("first-frame");
    EXPECT_TRUE(IsRed(StagePixel(first, 10, 10))) << StagePixel(first, 10, 10).GetAsString();
    EXPECT_TRUE(IsGreen(StagePixel(first, 30, 10))) << StagePixel(first, 30, 10).GetAsString();
    EXPECT_EQ(m_library->GetPlayIcon(), 196);

    m_library->PlayStop();
    EXPECT_EQ(m_library->GetPlayIcon(), 507);
    EXPECT_TRUE(guitest::WaitFor([&] { return IsBlue(StagePixel(guitest::GrabWindow(View()->GetWindow()), 10, 10)); }));
    const wxImage second = Shot("second-frame");
    EXPECT_TRUE(IsBlue(StagePixel(second, 10, 10))) << StagePixel(second, 10, 10).GetAsString();
    EXPECT_TRUE(IsBlue(StagePixel(second, 50, 10)));

    // A looping clip held by Stop keeps its picture. Stop comes once the playing clip has been painted; the
    // page runs Stop in its own time, and the paused player's last picture then reaches the screen: the held
    // picture is taken once all of these have happened.
    Preview(loops);
    // The second clip shows its first frame as the first one did, waiting for Play.
    EXPECT_TRUE(guitest::WaitFor([&] { return IsRed(StagePixel(guitest::GrabWindow(View()->GetWindow()), 10, 10)); }))
        << StagePixel(Shot("second-clip"), 10, 10).GetAsString();
    m_library->PlayStop();
    EXPECT_TRUE(guitest::WaitFor([&] {
        const wxColour shown = StagePixel(guitest::GrabWindow(View()->GetWindow()), 10, 10);
        return IsRed(shown) || IsBlue(shown);
    }));
    m_library->PlayStop();
    EXPECT_EQ(m_library->GetPlayIcon(), 196);
    auto* web = dynamic_cast<wxWebView*>(View()->GetWindow());
    ASSERT_NE(web, nullptr);
    ASSERT_TRUE(guitest::WaitFor([&] {
        wxString playing;
        return web->RunScript("String(document.querySelector('ruffle-player').isPlaying)", &playing) &&
               playing == "false";
    }));
    wxImage settled = guitest::GrabWindow(View()->GetWindow());
    EXPECT_TRUE(guitest::WaitFor([&] {
        guitest::Yield(100);
        const wxImage next = guitest::GrabWindow(View()->GetWindow());
        const bool same = StagePixel(next, 10, 10) == StagePixel(settled, 10, 10);
        settled = next;
        return same;
    }));
    const wxColour held = StagePixel(Shot("held"), 10, 10);
    EXPECT_TRUE(IsRed(held) || IsBlue(held)) << held.GetAsString();
    guitest::Yield(700);
    EXPECT_EQ(StagePixel(Shot("held-later"), 10, 10), held);
}

TEST_F(LibraryPreviewGuiTest, ASoundPlaysToItsEndAndTheButtonTurnsBack) {
    ScopedEnv sink{"QUARNEL_AUDIO_SINK", "fake"};
    TempFolderForTest folder;
    const int32_t sound = m_fixture.Sound(folder.Path(), 0.3);
    m_library->SetMovie(&m_fixture.Movie());
    ASSERT_EQ(m_library->Core().SelectItem(ElementKind::Sound, sound), 1);
    ASSERT_TRUE(m_library->Preview().HasSoundPlayer());
    EXPECT_TRUE(m_library->GetNoPreviewLabel()->IsShown());
    m_library->PlayStop();
    EXPECT_EQ(m_library->GetPlayIcon(), 507);
    ASSERT_TRUE(guitest::WaitFor([&] { return m_library->GetPlayIcon() == 196; }));
    EXPECT_FALSE(m_library->Preview().IsPlaying());
}

} // namespace
