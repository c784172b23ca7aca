#include "editor/document/project_header.h"
#include "editor/shell/app.h"
#include "editor/shell/hand_over_channel.h"
#include "editor/shell/shell_strings.h"
#include "editor/shell/splash_screen.h"
#include "editor/shell/tests/app_test_support.h"
#include "editor/shell/web_view_language.h"
#include "model/movie_model.h"
#include "platform/archive.h"
#include "platform/file_io.h"
#include "platform/message_sink.h"
#include "platform/paths.h"
#include "platform/tests/temp_folder.h"
#include "tests/support/gui_test.h"

#include <wx/docview.h>
#include <wx/frame.h>
#include <wx/snglinst.h>
#include <wx/webview.h>

#include <chrono>
#include <clocale>
#include <future>

// The window tests of the shell run with the editor's own application object, started but not initialised:
// each test calls what it needs of it.
QUARNEL_GUI_TEST_APP(CApp);

namespace {

namespace fs = std::filesystem;

TEST_F(AppTest, StartUpShowsEachStageOnTheSplashThenOneUntitledMovieInAMaximisedWindow) {
    ScopedEnv lang("LANG", "de_DE.UTF-8");
    ScopedEnv all("LC_ALL", std::nullopt);
    struct Seen {
        int position;
        std::string text;
        bool mainThread;
        wxSize size;
    };
    std::vector<Seen> stages;
    wxImage splash;
    CSplashScreen::SetStageObserver([&](CSplashScreen& screen, const CSplashScreen::Stage& stage) {
        stages.push_back({stage.position, stage.text, stage.mainThread, screen.GetWindow()->GetSize()});
        if (stage.position == 80) {
            splash = guitest::GrabWindow(screen.GetWindow());
            guitest::SaveScreenshot(screen.GetWindow(), "splash");
        }
    });
    ASSERT_TRUE(App().InitInstance({}));
    CSplashScreen::SetStageObserver({});

    const std::vector<std::pair<int, std::string>> expected = {
        {0, "Loading... "},
        {55, "Loading script document template..."},
        {60, "Loading movie document template..."},
        {70, "Loading script document template..."},
        {80, "Build working space..."},
        {90, "Load system fonts..."},
        {100, "Show main window..."},
    };
    ASSERT_EQ(stages.size(), expected.size());
    for (size_t i = 0; i < stages.size(); ++i) {
        EXPECT_EQ(stages[i].position, expected[i].first);
        EXPECT_EQ(stages[i].text, expected[i].second);
        EXPECT_TRUE(stages[i].mainThread);
        EXPECT_EQ(stages[i].size, wxSize(510, 360));
    }
    // The picture, and the stage's text drawn dark on its light band at (18, 327).
    ASSERT_TRUE(splash.IsOk());
    int dark = 0;
    for (int y = 327; y < 342; ++y)
        for (int x = 18; x < 160; ++x)
            dark += splash.GetRed(x, y) < 100 && splash.GetGreen(x, y) < 100;
    EXPECT_GT(dark, 40);
    EXPECT_LT(splash.GetRed(480, 20), 80); // the picture's dark ground above

    wxFrame* frame = App().GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsShown());
    const std::vector<std::string> state = guitest::NetWmState(frame);
    EXPECT_NE(std::find(state.begin(), state.end(), "_NET_WM_STATE_MAXIMIZED_VERT"), state.end());
    EXPECT_NE(std::find(state.begin(), state.end(), "_NET_WM_STATE_MAXIMIZED_HORZ"), state.end());
    ASSERT_EQ(App().GetDocManager()->GetDocumentsVector().size(), 1u);
    EXPECT_EQ(App().GetDocManager()->GetDocumentsVector()[0]->GetTitle().utf8_string().rfind("Movie ", 0), 0u);
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_STREQ(std::setlocale(LC_MESSAGES, nullptr), "de_DE.UTF-8");
    guitest::SaveScreenshot(frame, "main-window");
}

TEST_F(AppTest, ASecondStartHandsItsPathsToTheFirstAndEndsWithoutAWindow) {
    quarnel::RecordingMessageSink messages;
    ASSERT_TRUE(App().InitInstance({}));
    App().GetDocManager()->CloseDocuments(true);
    const fs::path a = m_root.Path() / "a.qnp";
    const fs::path b = m_root.Path() / "b.qnp";
    const fs::path deep =
        m_root.Path() / std::string(120, 'd') / std::string(120, 'e') / "project with a long name.qnp";
    SaveProject(a);
    SaveProject(b);
    SaveProject(deep);
    const fs::path other = m_root.Path() / "other.qnp";
    SaveProject(other);
    ASSERT_GT(deep.string().size(), 259u);
    App().GetDocManager()->CloseDocuments(true);
    ASSERT_TRUE(OpenFiles().empty());

    EXPECT_EQ(RunSecondStart({a.string(), b.string()}), 0);
    EXPECT_EQ(OpenFiles(), (std::vector<std::string>{a.string(), b.string()}));
    // Again: the open documents are only activated.
    EXPECT_EQ(RunSecondStart({b.string()}), 0);
    EXPECT_EQ(OpenFiles().size(), 2u);
    // A path longer than the old 259 characters arrives whole.
    EXPECT_EQ(RunSecondStart({deep.string()}), 0);
    EXPECT_EQ(OpenFiles().back(), deep.string());
    // A relative path is the second start's: it reaches the first editor, which runs in another folder, whole.
    ASSERT_NE(fs::current_path(), m_root.Path());
    EXPECT_EQ(RunSecondStart({"other.qnp"}, m_root.Path()), 0);
    EXPECT_EQ(OpenFiles().back(), other.string());
    App().GetDocManager()->CloseDocument(Documents().back(), true);
    // A switch is a path like any other: the first editor refuses it.
    EXPECT_EQ(RunSecondStart({"/p"}), 0);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{std::string(ShellStrings::kUnknownExtension)});
    EXPECT_EQ(OpenFiles().size(), 3u);
    // Only a record of kind 1 is a path: another kind opens nothing and is answered 0.
    std::vector<int> replies;
    std::future<HandOverResult> sent = std::async(std::launch::async, [&] {
        return HandOverToRunningInstance(quarnel::TempFolder() / kHandOverSocketName, {{2, other.string()}}, &replies);
    });
    ASSERT_TRUE(guitest::WaitFor([&] { return sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(sent.get(), HandOverResult::HandedOver);
    EXPECT_EQ(replies, std::vector<int>{0});
    EXPECT_EQ(OpenFiles().size(), 3u);
}

TEST_F(AppTest, ASecondStartWithoutArgumentsOnlyBringsTheFirstToTheFront) {
    ASSERT_TRUE(App().InitInstance({}));
    wxFrame* frame = App().GetMainFrame();
    frame->Maximize(false); // no window manager: give the frame a place of its own
    frame->SetSize(100, 100, 400, 300);
    auto* cover = new wxFrame(nullptr, wxID_ANY, "cover", wxPoint(50, 50), wxSize(600, 500));
    cover->Show();
    cover->Raise();
    // The X server restacks the windows once the requests reach it.
    ASSERT_TRUE(guitest::WaitFor([&] { return guitest::IsStackedAbove(cover, frame); }));
    EXPECT_EQ(RunSecondStart({}), 0);
    EXPECT_TRUE(guitest::WaitFor([&] { return guitest::IsStackedAbove(frame, cover); }));
    EXPECT_EQ(OpenFiles().size(), 1u);
    cover->Destroy();
}

TEST_F(AppTest, ASecondStartWhileTheFirstHasNoMainWindowYetEndsWithoutEffect) {
    // The first start holds the instance lock but has not made its frame (nor the channel) yet.
    wxSingleInstanceChecker first(kInstanceName, wxString::FromUTF8(quarnel::TempFolder().string()));
    ASSERT_FALSE(first.IsAnotherRunning());
    EXPECT_EQ(RunSecondStart({(m_root.Path() / "a.qnp").string()}), 0);
}

TEST_F(AppTest, WithoutThePlayerOrWithAnUnknownFileStartUpEndsAfterItsMessage) {
    quarnel::RecordingMessageSink messages;
    messages.QueueAnswer(quarnel::MessageAnswer::No);
    fs::remove(Program() / "Ruffle");
    EXPECT_FALSE(App().InitInstance({}));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{std::string(ShellStrings::kNoFlashPlayer)});
    EXPECT_EQ(App().GetMainFrame(), nullptr);
    EXPECT_NE(CApp::ProcessExitCode(-1), 0);
}

// Files on the command line that do not open are named, and the editor starts with those that do (an
// earlier one open when a later one fails); with none open, with a new movie.
TEST_F(AppTest, FilesOnTheCommandLineThatDoNotOpenAreNamedAndTheEditorStartsWithTheOthers) {
    const fs::path project = m_root.Path() / "a.qnp";
    {
        CMovieModel movie;
        movie.CreateScene("");
        quarnel::Archive ar(quarnel::Archive::Mode::Store, project);
        WriteProject(ar, movie);
        ar.Close();
    }
    quarnel::RecordingMessageSink messages;
    const fs::path unknown = m_root.Path() / "movie.xyz", missing = m_root.Path() / "gone.qnp";
    ASSERT_TRUE(App().InitInstance({project.string(), unknown.string(), missing.string()}));
    ASSERT_NE(App().GetMainFrame(), nullptr);
    EXPECT_EQ(OpenFiles(), std::vector<std::string>{project.string()});
    const std::vector<std::string> texts = messages.Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), std::string(ShellStrings::kUnknownExtension));
    EXPECT_EQ(texts.back(), "These files could not be opened:\n" + unknown.string() + "\n" + missing.string());
}

TEST(WebViewLanguageGui, AWebViewUnderACLocaleReportsARealLanguage) {
    ScopedEnv lang("LANG", "C.UTF-8");
    ScopedEnv all("LC_ALL", std::nullopt);
    std::setlocale(LC_ALL, "");
    ASSERT_EQ(ProcessLanguageTag(), "en-US");
    ASSERT_TRUE(ApplyWebViewLanguage(ProcessLanguageTag()));
    auto* frame = new wxFrame(nullptr, wxID_ANY, "web", wxDefaultPosition, wxSize(300, 200));
    wxWebView* view = wxWebView::New(frame, wxID_ANY);
    frame->Show();
    bool loaded = false;
    view->Bind(wxEVT_WEBVIEW_LOADED, [&](wxWebViewEvent&) { loaded = true; });
    view->SetPage("<html><body>language</body></html>", "about:blank");
    ASSERT_TRUE(guitest::WaitFor([&] { return loaded; }, 20000));
    wxString language;
    ASSERT_TRUE(view->RunScript("navigator.language", &language));
    EXPECT_EQ(language, "en-US");
    frame->Destroy();
    guitest::Yield(50);
}

} // namespace
