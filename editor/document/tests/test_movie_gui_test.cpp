// Test Movie, the default-player preview and the e-mail under Xvfb, in the editor with a saved project.
#include "editor/document/builder/tests/fixture_projects.h"
#include "editor/document/path_utils.h"
#include "editor/document/untitled_doc.h"
#include "editor/document/untitled_frame.h"
#include "editor/shell/command_ids.h"
#include "editor/shell/output_panel.h"
#include "editor/shell/preview_dlg.h"
#include "editor/shell/tests/app_test_support.h"
#include "model/movie_model.h"
#include "editor/shell/file_chooser.h"
#include "editor/shell/option_settings.h"
#include "platform/message_sink.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "tests/support/child_process.h"

#include <wx/stc/stc.h>

#include <array>
#include <fstream>
#include <utility>

namespace {

namespace fs = std::filesystem;
using namespace CommandIds;
using build_fixtures::FixtureMovie;
using build_fixtures::Rgb;

// The tests drive the whole editor from inside the process. A project is built and saved, the
// editor is started on it, menu commands go straight to the main frame, and the results are read
// from the files beside the project, the output panel and a log. That log is filled by small shell
// scripts standing in for the desktop's programs, so a test that compares it must install them
// before it sends the command. Programs run as processes of their own, so their log lines are
// waited for, while files the command writes itself are checked at once.
class TestMovieTest : public AppTest {
protected:
    // A saved 200 × 100 project on red whose first frame traces "hello".
    fs::path SaveProject() {
        // The project's name sets the names the tests look for later: intro.qnp gives ~intro.swf
        // and ~intro.html for previews, intro.swf and intro.html for publishing.
        const fs::path project = Root() / "work" / "intro.qnp";
        fs::create_directories(project.parent_path());
        FixtureMovie fixture(200, 100, Rgb(255, 0, 0));
        // The stop() holds the movie on this frame, so the trace comes once and a test can compare
        // the whole output with a single "hello" line.
        FixtureMovie::Layer(fixture.Scene())->GetFrame(1)->m_script = "trace(\"hello\");\nstop();";
        fixture.Save(project);
        return project;
    }
    // Starts the editor with the project as its argument, so it is called once in a test.
    // MovieFrame and the commands need the document it opens.
    void Open(const fs::path& project) {
        ASSERT_TRUE(App().InitInstance({project.string()}));
        guitest::Yield(100);
        ASSERT_EQ(Documents().size(), 1u);
    }
    // Takes the first view of the first document, so a document must be open. The result is null
    // if that view's frame is of another class.
    CUntitledFrame* MovieFrame() { return dynamic_cast<CUntitledFrame*>(Documents()[0]->GetFirstView()->GetFrame()); }
    // Asks the frame's update handlers directly and hands back the event they filled in, so a
    // command's enabled state is known without waiting for idle time.
    wxUpdateUIEvent Update(int id) {
        wxUpdateUIEvent event(id);
        Frame().GetEventHandler()->ProcessEvent(event);
        return event;
    }
    // The command's handler has returned before the short yield, which lets events it queued run.
    // Answers to questions or file dialogs must therefore be in place before this call.
    void Send(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        Frame().GetEventHandler()->ProcessEvent(event);
        guitest::Yield(30);
    }
    // Gives an empty string while there is no output panel, so a wait can poll it from the start.
    std::string OutputText() {
        COutputPanel* output = Frame().GetOutputPanel();
        return output ? output->GetOutputControl()->GetText().utf8_string() : std::string();
    }
    // Stand-ins for the desktop's programs, first on PATH, each writing its arguments as a line of the log.
    void InstallDesktopStubs(const std::string& mimeAnswer) {
        const fs::path bin = Root() / "bin";
        fs::create_directories(bin);
        // Each script appends its own base name and its arguments joined by spaces, so the log
        // keeps the order of the calls: opening /w/a.html adds the line "xdg-open /w/a.html".
        // Writing a script again replaces it, which lets a second call change the answer.
        const auto stub = [&](const fs::path& file, const std::string& extra) {
            std::ofstream(file) << "#!/bin/sh\necho \"$(basename \"$0\") $*\" >> '" << Log().string() << "'\n"
                                << extra;
            // The stream is a temporary and is closed by now, so the script is complete and can be
            // run once it has the execute permission.
            fs::permissions(file, fs::perms::owner_all);
        };
        // An empty answer prints nothing, which stands for a desktop with no program set for the
        // file type.
        stub(bin / "xdg-mime", mimeAnswer.empty() ? "" : "echo " + mimeAnswer + "\n");
        stub(bin / "xdg-open", "");
        stub(bin / "xdg-email", "");
        // This one lies in the program folder, not in the folder put on PATH.
        stub(Program() / "quarnel-player", "");
        // The new value is built before the old one is replaced, so a second call lists the bin
        // folder twice. The lookup finds the same scripts either way.
        m_path.emplace("PATH", bin.string() + ":" + std::getenv("PATH"));
    }
    fs::path Log() const { return Root() / "desktop.log"; }
    // A log not yet written reads as an empty string, so waiting may begin before the first script
    // has run.
    std::string LogText() const {
        std::ifstream in(Log());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Empty until the stubs are installed, so other tests keep their PATH. It lasts as long as the
    // fixture, which covers programs started late in a test.
    std::optional<ScopedEnv> m_path;
};

TEST_F(TestMovieTest, CtrlEnterPlaysTheMovieTracesToTheOutputAndClosingDeletesTheFile) {
    const fs::path project = SaveProject();
    Open(project);
    // The key press goes to the window with the focus, so the stage must have it first.
    ASSERT_TRUE(guitest::FocusOn(MovieFrame()->GetStage()));
    guitest::PressKey(WXK_RETURN, wxMOD_CONTROL);
    ASSERT_TRUE(guitest::WaitFor([] { return GetPreviewWindow() != nullptr; }, 20000));
    CPreviewDlg* preview = GetPreviewWindow();
    const fs::path testFile = project.parent_path() / "~intro.swf";
    EXPECT_EQ(preview->GetMoviePath(), testFile.string());
    EXPECT_TRUE(fs::exists(testFile));
    // The client area is the stage's size, so window pixels are stage pixels and the points below
    // lie near two opposite corners and at the centre.
    EXPECT_EQ(preview->GetClientSize(), wxSize(200, 100));
    ASSERT_TRUE(guitest::WaitFor([&] { return OutputText().find("hello") != std::string::npos; }, 30000))
        << OutputText();
    // The wait above only looks for the word; this comparison also rules out a repeated trace or
    // other text.
    EXPECT_EQ(OutputText(), "hello\n");
    // A busy machine may paint the picture well after the trace: wait for the red stage.
    const std::array<wxPoint, 3> points{wxPoint(10, 10), wxPoint(100, 50), wxPoint(190, 90)};
    wxImage shot;
    // The wait's result is not used: the last picture stays in shot, and the checks below then
    // name the point that is not red.
    guitest::WaitFor([&] {
        shot = guitest::GrabWindow(preview->GetPlayer().GetWindow());
        for (const wxPoint p : points)
            if (shot.GetRed(p.x, p.y) <= 200 || shot.GetGreen(p.x, p.y) >= 60)
                return false;
        return true;
    });
    guitest::SaveScreenshot(preview, "preview");
    for (const wxPoint p : points) {
        EXPECT_GT(shot.GetRed(p.x, p.y), 200) << p.x << "," << p.y;
        EXPECT_LT(shot.GetGreen(p.x, p.y), 60) << p.x << "," << p.y;
    }

    // The movie asks for the whole screen; Esc gives the window back its place.
    const wxRect before = preview->GetRect();
    preview->SetFullScreen(IsFSCommandArgumentTrue("true"));
    // The expected size is that of the whole test display, so this test needs a display of 1280 ×
    // 1024.
    EXPECT_TRUE(guitest::WaitFor([&] { return preview->GetSize() == wxSize(1280, 1024); }));
    EXPECT_TRUE(preview->IsFullScreenNow());
    // The desktop settles focus and the new size in its own time; a loaded machine needs longer.
    ASSERT_TRUE(guitest::FocusOn(preview->GetPlayer().GetWindow()));
    guitest::PressKey(WXK_ESCAPE);
    EXPECT_TRUE(guitest::WaitFor([&] { return !preview->IsFullScreenNow(); }, 20000));
    EXPECT_TRUE(guitest::WaitFor([&] { return preview->GetRect() == before; }, 20000))
        << preview->GetRect().x << "," << preview->GetRect().y << " " << preview->GetRect().width << "x"
        << preview->GetRect().height;
    guitest::PressKey(WXK_ESCAPE);
    // Nothing is expected to happen, so there is no condition to wait for, and a fixed pause gives
    // a wrong close time to show.
    guitest::Yield(100);
    EXPECT_EQ(GetPreviewWindow(), preview); // outside full screen Esc is the movie's
    EXPECT_TRUE(preview->IsShown());

    // The close box.
    wxCloseEvent close(wxEVT_CLOSE_WINDOW, preview->GetId());
    close.SetEventObject(preview);
    preview->GetEventHandler()->ProcessEvent(close);
    // wxWidgets puts off deleting a top-level window until idle time, so events must run before
    // the window is looked for again.
    guitest::Yield(100);
    EXPECT_EQ(GetPreviewWindow(), nullptr);
    EXPECT_FALSE(fs::exists(testFile));
}

TEST_F(TestMovieTest, WithoutAProgramForSwfFilesF12AsksAndYesPlaysItInOurPlayer) {
    const fs::path project = SaveProject();
    // The editor's own entry opens SWF files to edit them: no player either.
    bool opened = false;
    // An empty answer and the editor's own entry must both lead to the same question and the same
    // player.
    for (const std::string answer : {"", "quarnel.desktop"}) {
        InstallDesktopStubs(answer);
        // False comes back on the first round only, so the editor is opened once and the second
        // round changes just the desktop's answer.
        if (!std::exchange(opened, true))
            Open(project);
        // Each round compares the whole log, so lines of the round before must go. Removing a log
        // that does not exist is no error.
        fs::remove(Log());
        quarnel::RecordingMessageSink messages;
        // The answer is queued first because the question is asked while the command runs.
        messages.QueueAnswer(quarnel::MessageAnswer::Yes);
        Send(kPreviewPlayer);
        ASSERT_EQ(messages.Texts(),
                  std::vector<std::string>{
                      "Program didn't detect the default flash player.Do you want to select a player now?"})
            << answer;
        const std::string swf = (project.parent_path() / "~intro.swf").string();
        ASSERT_TRUE(guitest::WaitFor([&] { return LogText().find("quarnel-player") != std::string::npos; }));
        // The exact text also shows that xdg-open was not called.
        EXPECT_EQ(LogText(), "xdg-mime query default application/x-shockwave-flash\nquarnel-player " + swf + "\n");
        EXPECT_TRUE(fs::exists(swf));
    }
}

TEST_F(TestMovieTest, WithAProgramF12OpensTheMovieAndTheMailedMovieStaysUntilTheFrameCloses) {
    const fs::path project = SaveProject();
    InstallDesktopStubs("swfplayer.desktop");
    Open(project);
    quarnel::RecordingMessageSink messages;
    const std::string swf = (project.parent_path() / "~intro.swf").string();
    Send(kPreviewPlayer);
    ASSERT_TRUE(guitest::WaitFor([&] { return LogText().find("xdg-open") != std::string::npos; }));
    EXPECT_TRUE(messages.Texts().empty());
    Send(kSendEmail);
    ASSERT_TRUE(guitest::WaitFor([&] { return LogText().find("xdg-email") != std::string::npos; }));
    // The single xdg-mime line shows that mailing does not ask for the default program again.
    EXPECT_EQ(LogText(), "xdg-mime query default application/x-shockwave-flash\nxdg-open " + swf +
                             "\nxdg-email --attach " + swf + "\n");
    EXPECT_TRUE(fs::exists(swf));
    // With the modified flag cleared, closing has no changes to ask about.
    Documents()[0]->Modify(false);
    ASSERT_TRUE(App().GetDocManager()->CloseDocuments());
    guitest::Yield(100);
    EXPECT_FALSE(fs::exists(swf));
}

// The save and open dialogs answered in their place: each request is kept, the answers given in turn.
class ChooserAnswers {
public:
    // The chooser set here holds a pointer to this object, so the object must stay in place until
    // its destructor puts the previous chooser back. With one answer given, the first request gets
    // that path and the second an empty list.
    explicit ChooserAnswers(std::vector<std::string> answers) : m_answers(std::move(answers)) {
        m_previous = SetFileChooser([this](const FileChooserRequest& request) {
            m_requests.push_back(request);
            std::vector<std::string> answer;
            if (!m_answers.empty()) {
                answer.push_back(m_answers.front());
                m_answers.erase(m_answers.begin());
            }
            return answer;
        });
    }
    ~ChooserAnswers() { SetFileChooser(m_previous); }
    // A request is kept even when no answer is left, so the size counts the dialogs asked for.
    std::vector<FileChooserRequest> m_requests;

private:
    std::vector<std::string> m_answers;
    FileChooser m_previous;
};

TEST_F(TestMovieTest, PublishWritesTheMovieAndItsPageBesideASavedProject) {
    const fs::path project = SaveProject();
    InstallDesktopStubs("");
    Open(project);
    Send(kPublish);
    const fs::path folder = project.parent_path();
    ASSERT_TRUE(fs::exists(folder / "intro.swf"));
    const std::string page = quarnel::ReadWholeFile(folder / "intro.html");
    EXPECT_NE(page.find("<embed src=\"intro.swf\""), std::string::npos);
    // The page plays with the player beside it, and from a local folder with the movie's script copy.
    EXPECT_NE(page.find("<script src=\"ruffle/ruffle.js\"></script>"), std::string::npos);
    for (const char* file : {"ruffle/ruffle.js", "ruffle/quarnel-page.js", "intro.swf.js"})
        EXPECT_TRUE(fs::exists(folder / file)) << file;
    EXPECT_NE(page.find("width=\"200\" height=\"100\""), std::string::npos);
    EXPECT_NE(page.find("bgcolor=\"#FF0000\""), std::string::npos);
    ASSERT_TRUE(guitest::WaitFor([&] { return LogText().find("xdg-open") != std::string::npos; }));
    // Only the page is opened, and no default program for SWF files is asked for.
    EXPECT_EQ(LogText(), "xdg-open " + (folder / "intro.html").string() + "\n");
}

TEST_F(TestMovieTest, TheBrowserPreviewPlaysWithTheProgramsPlayerAndItsFilesGoWithTheFrame) {
    const fs::path project = SaveProject();
    InstallDesktopStubs("");
    Open(project);
    Send(kPreviewBrowser);
    const fs::path folder = project.parent_path();
    const fs::path html = folder / "~intro.html";
    ASSERT_TRUE(fs::exists(html));
    const std::string page = quarnel::ReadWholeFile(html);
    EXPECT_NE(page.find("<script src=\"" + FileAddress(Program() / "Ruffle") + "/ruffle.js\"></script>"),
              std::string::npos)
        << page;
    // The page names the player by its address in the program folder, so no copy is laid beside
    // the project as publishing does.
    EXPECT_FALSE(fs::exists(folder / "ruffle"));
    ASSERT_TRUE(guitest::WaitFor([&] { return LogText().find("xdg-open") != std::string::npos; }));
    EXPECT_EQ(LogText(), "xdg-open " + html.string() + "\n");
    const std::array<fs::path, 3> files{html, folder / "~intro.swf", folder / "~intro.swf.js"};
    // The same list is checked before and after closing, so the later check cannot pass because a
    // file was never written.
    for (const fs::path& file : files)
        EXPECT_TRUE(fs::exists(file)) << file;
    Documents()[0]->Modify(false);
    ASSERT_TRUE(App().GetDocManager()->CloseDocuments());
    guitest::Yield(100);
    for (const fs::path& file : files)
        EXPECT_FALSE(fs::exists(file)) << file;
}

TEST_F(TestMovieTest, PublishOfAMovieNeverSavedAsksWhereAndTakesPageTxtAsPageHtml) {
    InstallDesktopStubs("");
    ASSERT_TRUE(App().InitInstance({}));
    guitest::Yield(100);
    ASSERT_EQ(Documents().size(), 1u);
    const fs::path chosen = Root() / "out" / "page.txt";
    fs::create_directories(chosen.parent_path());
    ChooserAnswers answers({chosen.string()});
    Send(kPublish);
    ASSERT_EQ(answers.m_requests.size(), 1u);
    EXPECT_EQ(answers.m_requests[0].title, "Publish");
    EXPECT_TRUE(fs::exists(Root() / "out" / "page.html"));
    EXPECT_TRUE(fs::exists(Root() / "out" / "page.swf"));
    // The chosen name only gives the folder and the stem: page.txt becomes page.html and page.swf,
    // and no file is written under the name itself.
    EXPECT_FALSE(fs::exists(chosen));
}

TEST_F(TestMovieTest, ExportsOfferTheProjectsNameAndFastExportRepeatsTheLastOne) {
    const fs::path project = SaveProject();
    Open(project);
    const fs::path swf = Root() / "out" / "movie.swf";
    fs::create_directories(swf.parent_path());
    ChooserAnswers answers({swf.string()});
    EXPECT_FALSE(Update(kFastExport).GetEnabled());
    Send(kExportMovie);
    ASSERT_EQ(answers.m_requests.size(), 1u);
    EXPECT_EQ(answers.m_requests[0].defaultName, "intro");
    EXPECT_TRUE(answers.m_requests[0].save);
    ASSERT_TRUE(fs::exists(swf));
    // The first export's file is removed so that its return can only come from the fast export.
    fs::remove(swf);
    EXPECT_TRUE(Update(kFastExport).GetEnabled());
    Send(kFastExport);
    EXPECT_TRUE(fs::exists(swf));
    EXPECT_EQ(answers.m_requests.size(), 1u); // no dialog the second time
}

TEST_F(TestMovieTest, AnExportedProjectorPlaysFromAFreshFolderWithItsTraces) {
    // The test waits for the movie's trace in the projector's output, so traces must survive the
    // export.
    ASSERT_TRUE(quarnel::Settings().WriteProfileInt(quarnel::kOptionSection, OptionKeys::kOmitTraceWhileRelease, 0));
    // The projector's player comes from the built program folder.
    fs::copy_file(fs::path(QUARNEL_PROGRAM_DIR) / "quarnel-player", Program() / "quarnel-player");
    const fs::path project = SaveProject();
    Open(project);
    // A program of the system: the name given is kept, no extension added.
    const fs::path exe = Root() / "out" / "intro";
    fs::create_directories(exe.parent_path());
    ChooserAnswers answers({exe.string()});
    Send(kExportProjector);
    ASSERT_TRUE(fs::exists(exe));
    EXPECT_EQ(answers.m_requests[0].title, "Export Projector");
    EXPECT_EQ(answers.m_requests[0].defaultName, "intro");
    EXPECT_EQ(answers.m_requests[0].defaultExtension, "");
    // The temporary movie it was built through is gone.
    for (const auto& entry : fs::directory_iterator(quarnel::TempFolder()))
        EXPECT_NE(entry.path().filename().string().rfind("~mo", 0), 0u) << entry.path();

    const fs::path fresh = Root() / "fresh" / "intro";
    fs::create_directories(fresh.parent_path());
    // The projector is copied alone, so it has to play without the project or the movie beside it.
    fs::copy_file(exe, fresh);
    quarnel::test::Child projector({fresh.string()});
    // The projector starts a web view and its player: a machine running the whole test suite takes its while.
    const std::string output = projector.ReadUntil("hello\n", 180000);
    EXPECT_NE(output.find("hello\n"), std::string::npos) << output;
    // The movie has stopped but the projector goes on running, so the test ends it and expects the
    // result 0.
    projector.Terminate();
    EXPECT_EQ(projector.Wait(), 0);
}

} // namespace
