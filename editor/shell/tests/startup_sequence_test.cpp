/*
 * Drives CStartupSequence against a fake host that logs the steps as lines of text, so that the
 * order of start-up can be compared as a list. What the sequence does depends on the host's
 * answers, the stored options and the files in the program folder, and the tests set up all three
 * before they call it. Messages land in a recording sink, and an answer queued there beforehand
 * plays the user's click. Table tests build new folders, a new host and a new sink for each row,
 * so no row sees the options or calls of another.
 */
#include "editor/document/program_launcher.h"
#include "editor/shell/option_settings.h"
#include "editor/shell/recent_file_list.h"
#include "editor/shell/shell_strings.h"
#include "editor/shell/startup_sequence.h"
#include "editor/shell/tests/shell_test_support.h"
#include "model/editor_state.h"
#include "model/movie_model.h"
#include "platform/message_sink.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdio>

namespace {

using Lines = std::vector<std::string>;

// Records each step the sequence asks of the windows; documents are paths in a list.
class FakeHost : public IStartupHost {
public:
    bool IsFirstInstance(const std::vector<std::string>&) override { return Log("IsFirstInstance", m_first); }
    void PrepareWebViews() override { Log("PrepareWebViews"); }
    bool IsWebViewAvailable() override { return Log("IsWebViewAvailable", m_webView); }
    void StartSplash() override { Log("StartSplash"); }
    void SetSplashProgress(int position, int id) override {
        Log("Splash " + std::to_string(position) + " " + std::string(ShellStrings::Text(id)));
    }
    void PostSplashAutoProgress(int low, int high, int steps) override {
        Log("AutoProgress " + std::to_string(low) + " " + std::to_string(high) + " " + std::to_string(steps));
    }
    void StopSplash() override { Log("StopSplash"); }
    void LoadProfileSettings() override { Log("LoadProfileSettings"); }
    void RegisterMovieTemplate() override { Log("RegisterMovieTemplate"); }
    void RegisterScriptTemplate() override { Log("RegisterScriptTemplate"); }
    bool CreateMainFrame() override { return Log("CreateMainFrame", m_frame); }
    // A path with "broken" in it fails: the attempt is still logged, but nothing joins the open
    // documents. "broken.qnp" gives the line "Open broken.qnp" and the result false.
    bool OpenFile(const std::string& path) override {
        const bool ok = path.find("broken") == std::string::npos;
        if (ok)
            m_documents.push_back(path);
        return Log("Open " + path, ok);
    }
    bool NewProject() override {
        m_documents.push_back("untitled");
        return Log("NewProject", true);
    }
    // Left out of the log, as is HasResourceGallery, so the expected lists hold no line for these
    // two queries.
    int CountOpenDocuments() override { return static_cast<int>(m_documents.size()); }
    void LoadSystemFonts() override { Log("LoadSystemFonts"); }
    void ShowMainWindow() override { Log("ShowMainWindow"); }
    bool HasResourceGallery() override { return m_gallery; }
    void LoadResources() override { Log("LoadResources"); }
    // The number returned tells the caller whether the wizard made a movie. Zero adds no document,
    // so the sequence has to provide one itself.
    int RunStartupWizard() override {
        Log("RunStartupWizard");
        if (m_wizardMakesMovie)
            m_documents.push_back("from wizard");
        return m_wizardMakesMovie;
    }
    void DestroyActionMenu() override { Log("DestroyActionMenu"); }
    void DestroyPreviewWindow() override { Log("DestroyPreviewWindow"); }

    // The answers are set by a test before it starts the sequence. The defaults describe a first
    // instance where the web view, frame and gallery are there and the wizard makes nothing.
    bool m_first = true;
    bool m_webView = true;
    bool m_frame = true;
    bool m_gallery = true;
    int m_wizardMakesMovie = 0;
    Lines m_calls;
    Lines m_documents;

private:
    // Hands the result back, so an override can record the call and answer it in one expression.
    bool Log(const std::string& call, bool result = true) {
        m_calls.push_back(call);
        return result;
    }
};

class StartupTest : public ::testing::Test {
protected:
    // The body runs after the members are built, so the program folder and its variable are in
    // place. Version 0.6.0 passes the player check, so tests that do not look at the player get
    // past it.
    StartupTest() { InstallPlayer("0.6.0"); }

    void InstallPlayer(const std::string& version) {
        m_folders.WriteProgramFile("Ruffle/ruffle.js", "// player");
        m_folders.WriteProgramFile("Ruffle/826bb0938097485a2c9d.wasm", "wasm");
        m_folders.WriteProgramFile("Ruffle/package.json",
                                   "{\"name\": \"@ruffle-rs/ruffle\", \"version\": \"" + version + "\"}");
    }
    // Passing nullptr leaves out Wizard.ini but still installs Wizard.so and the Templates folder,
    // and a missing Wizard.ini counts as 1.
    void InstallTemplates(const char* wizardIni) {
        m_folders.WriteProgramFile("Wizard.so", "");
        std::filesystem::create_directories(m_folders.Program() / "Templates");
        if (wizardIni)
            m_folders.WriteProgramFile("Templates/Wizard.ini",
                                       std::string("[Wizard]\nAuto Show Wizard At Startup=") + wizardIni + "\n");
    }
    // The file only has to exist: the fake host looks at the path and does not read the content.
    std::string ExistingProject(const std::string& name) {
        const auto path = m_folders.Root() / name;
        quarnel::WriteFileAtomically(path, "QNP");
        return path.string();
    }

    // The folders come first, so the environment is set before the other members are built and
    // until they are gone. m_startup is built from m_host and therefore has to follow it.
    ShellTestFolders m_folders;
    quarnel::RecordingMessageSink m_messages;
    FakeHost m_host;
    CStartupSequence m_startup{m_host};
};

TEST_F(StartupTest, StartsInOrderWithAnUntitledMovieWhenNoTemplatesAreInstalled) {
    EXPECT_TRUE(m_startup.InitInstance({}));
    // The automatic advance covers 0 to 50 while the settings load, and the named stages take over
    // from 55. RunStartupWizard is absent because no templates are installed.
    const Lines expected = {
        "IsFirstInstance",
        "PrepareWebViews",
        "IsWebViewAvailable",
        "StartSplash",
        "Splash 0 Loading... ",
        "AutoProgress 0 50 5",
        "LoadProfileSettings",
        "Splash 55 Loading script document template...",
        "Splash 60 Loading movie document template...",
        "RegisterMovieTemplate",
        "Splash 70 Loading script document template...",
        "RegisterScriptTemplate",
        "Splash 80 Build working space...",
        "CreateMainFrame",
        "NewProject",
        "Splash 90 Load system fonts...",
        "LoadSystemFonts",
        "Splash 100 Show main window...",
        "StopSplash",
        "ShowMainWindow",
        "LoadResources",
        "StopSplash", // the splash object goes with start-up
    };
    EXPECT_EQ(m_host.m_calls, expected);
    EXPECT_EQ(m_host.m_documents, Lines{"untitled"});
    EXPECT_TRUE(m_messages.Texts().empty());
}

TEST_F(StartupTest, TheGalleryLoadsAtTheFirstStartOnlyAndWaitsForAPanelWithAWindow) {
    m_host.m_gallery = false;
    ASSERT_TRUE(m_startup.InitInstance({}));
    EXPECT_EQ(std::count(m_host.m_calls.begin(), m_host.m_calls.end(), "LoadResources"), 0);
    // With no gallery to fill, the option keeps its 1, so the load is still due at the next start.
    EXPECT_EQ(GetLoadResourcesOption(), 1);
    // Both rounds share the fixture's settings file. The first finds 1, loads and stores 0; the
    // second finds 0 and skips the load. A new host each time starts the count at zero.
    for (int start = 0; start < 2; ++start) {
        FakeHost host;
        CStartupSequence startup(host);
        ASSERT_TRUE(startup.InitInstance({}));
        EXPECT_EQ(std::count(host.m_calls.begin(), host.m_calls.end(), "LoadResources"), start == 0 ? 1 : 0);
        EXPECT_EQ(GetLoadResourcesOption(), 0);
    }
}

TEST_F(StartupTest, TheTimelineOptionsReachTheEditorStateAsZeroOrOne) {
    SetOption(OptionKeys::kShowTimelineTips, 0);
    SetOption(OptionKeys::kShowAllElementsInTimeline, 5);
    CEditorState& state = GetEditorState();
    // m_showTips and m_showEffectAndSoundNames start as the opposite of what is expected, so a
    // read that changed nothing would fail. No option is stored for the names, so their true is
    // the default. The stored 5 counts as on.
    state.m_showTips = state.m_showAllElements = true;
    state.m_showEffectAndSoundNames = false;
    CStartupSequence::ReadTimelineOptions();
    EXPECT_TRUE(state.m_showEffectAndSoundNames);
    EXPECT_FALSE(state.m_showTips);
    EXPECT_TRUE(state.m_showAllElements);
}

TEST_F(StartupTest, TheStartUpDocument) {
    const std::string last = ExistingProject("last.qnp");
    const std::string gone = (m_folders.Root() / "gone.qnp").string();
    struct Case {
        const char* name;
        bool reload;
        std::string firstRecent;
        const char* templates; // Wizard.ini's value; "" for a missing file, nullptr for no templates
        std::vector<std::string> args;
        int result;
        Lines documents;
    };
    // An empty document list means that neither a file nor an untitled movie was opened, because
    // the choice is left to the wizard. The result is 1 even when every argument fails.
    const Case cases[] = {
        {"arguments in order", true, last, "1", {"a.qnp", "b.qnp"}, 1, {"a.qnp", "b.qnp"}},
        {"an argument that fails", false, {}, nullptr, {"broken.qnp", "b.qnp"}, 1, {"b.qnp"}},
        {"every argument fails", false, {}, nullptr, {"broken.qnp", "broken.swf"}, 1, {"untitled"}},
        {"every argument fails, wizard waits", false, {}, "1", {"broken.qnp"}, 1, {}},
        {"reload off", false, last, nullptr, {}, 1, {"untitled"}},
        {"reload on", true, last, nullptr, {}, 1, {last}},
        {"reload on, file missing", true, gone, nullptr, {}, 1, {"untitled"}},
        {"reload on, no recent file", true, {}, nullptr, {}, 1, {"untitled"}},
        {"reload beats the wizard", true, last, "1", {}, 1, {last}},
        {"templates, wizard allowed", false, {}, "1", {}, 1, {}},
        {"templates, no Wizard.ini", false, {}, "", {}, 1, {}},
        {"templates, Wizard.ini 0", false, {}, "0", {}, 1, {"untitled"}},
        {"file missing, wizard waits", true, gone, "1", {}, 1, {}},
    };
    for (const Case& c : cases) {
        // These folders hold no player. That does not matter here, because ProcessCommandLine is
        // called directly and the player check is not part of it. The project files lie in the
        // fixture's folders and so outlast each round.
        ShellTestFolders folders;
        SetOption(OptionKeys::kReloadLastDocument, c.reload);
        // The existing project stands second in the list. The rows whose first entry is missing
        // still expect no reload, which shows that only the first entry is tried.
        WriteRecentFileList(c.firstRecent.empty() ? Lines{} : Lines{c.firstRecent, last});
        if (c.templates) {
            quarnel::WriteFileAtomically(folders.Program() / "Wizard.so", "");
            std::filesystem::create_directories(folders.Program() / "Templates");
            if (*c.templates)
                quarnel::WriteFileAtomically(folders.Program() / "Templates/Wizard.ini",
                                             std::string("[Wizard]\nAuto Show Wizard At Startup=") + c.templates);
        }
        FakeHost host;
        CStartupSequence startup(host);
        // The sink is not passed to the sequence: creating it is enough to catch the messages, so
        // it has to exist before the call.
        quarnel::RecordingMessageSink messages;
        EXPECT_EQ(startup.ProcessCommandLine(c.args), c.result) << c.name;
        EXPECT_EQ(host.m_documents, c.documents) << c.name;
        // The files that did not open, named in one message.
        std::string failed;
        // For "broken.qnp" and "broken.swf" the text ends in "\nbroken.qnp\nbroken.swf": one
        // message with a line for each path, in argument order.
        for (const std::string& arg : c.args)
            if (arg.find("broken") != std::string::npos)
                failed += "\n" + arg;
        EXPECT_EQ(messages.Texts(), failed.empty() ? Lines{} : Lines{"These files could not be opened:" + failed})
            << c.name;
    }
}

TEST_F(StartupTest, TheWizardRunsWhenStartUpLeftTheDocumentToIt) {
    InstallTemplates("1");
    ASSERT_TRUE(m_startup.InitInstance({}));
    const auto wizard = std::find(m_host.m_calls.begin(), m_host.m_calls.end(), "RunStartupWizard");
    ASSERT_NE(wizard, m_host.m_calls.end());
    EXPECT_EQ(*std::next(wizard), "NewProject"); // the wizard made no movie
    EXPECT_EQ(m_host.m_documents, Lines{"untitled"});

    // The templates are still installed, so the wizard runs again. This time it makes a movie, and
    // no untitled one may be added after it.
    FakeHost host;
    host.m_wizardMakesMovie = 1;
    CStartupSequence startup(host);
    ASSERT_TRUE(startup.InitInstance({}));
    EXPECT_EQ(host.m_documents, Lines{"from wizard"});
}

TEST_F(StartupTest, AFileThatDoesNotOpenLeavesStartUpGoingAndNoFrameEndsItWithTheSplashClosed) {
    // The open a.qnp already counts as the start-up document, so the failed second file does not
    // bring an untitled movie.
    EXPECT_TRUE(m_startup.InitInstance({"a.qnp", "broken.xyz"}));
    EXPECT_NE(std::find(m_host.m_calls.begin(), m_host.m_calls.end(), "ShowMainWindow"), m_host.m_calls.end());
    EXPECT_EQ(m_host.m_documents, Lines{"a.qnp"});

    // Without a frame InitInstance returns false before it opens a document, but it still has to
    // take down the splash it had started.
    FakeHost host;
    host.m_frame = false;
    CStartupSequence startup(host);
    EXPECT_FALSE(startup.InitInstance({}));
    EXPECT_EQ(host.m_calls.back(), "StopSplash");
    EXPECT_TRUE(host.m_documents.empty());
}

TEST_F(StartupTest, ASecondStartEndsAtOnce) {
    m_host.m_first = false;
    EXPECT_FALSE(m_startup.InitInstance({"a.qnp"}));
    // A list of one line shows that neither the web views nor the splash were touched and that
    // a.qnp was not opened here.
    EXPECT_EQ(m_host.m_calls, Lines{"IsFirstInstance"});
}

TEST_F(StartupTest, WithoutThePlayerMessage379OffersTheSetUpPageAndStartUpEnds) {
    std::vector<std::vector<std::string>> launched;
    // The replacement records the command lines and starts nothing. It returns true, as a launch
    // that worked would.
    const ProgramLauncher previous = SetProgramLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    struct Case {
        const char* name;
        const char* version; // nullptr: no player files
        bool webView;
        quarnel::MessageAnswer answer;
    };
    // Each row fails the check in its own way: files missing, 0.5.9 too old, or a good 0.6.0 with
    // no web view. All of them must end in the same single question.
    const Case cases[] = {
        {"no files, Yes", nullptr, true, quarnel::MessageAnswer::Yes},
        {"no files, No", nullptr, true, quarnel::MessageAnswer::No},
        {"too old", "0.5.9", true, quarnel::MessageAnswer::No},
        {"no web view", "0.6.0", false, quarnel::MessageAnswer::No},
    };
    for (const Case& c : cases) {
        // New folders hide the player that the fixture installed, so a row with nullptr really has
        // none.
        ShellTestFolders folders;
        if (c.version) {
            quarnel::WriteFileAtomically(folders.Program() / "Ruffle/ruffle.js", "");
            quarnel::WriteFileAtomically(folders.Program() / "Ruffle/a.wasm", "");
            quarnel::WriteFileAtomically(folders.Program() / "Ruffle/package.json",
                                         std::string("{\"version\":\"") + c.version + "\"}");
        }
        quarnel::RecordingMessageSink messages;
        // Queued before InitInstance, because the question is asked and answered within that call.
        messages.QueueAnswer(c.answer);
        launched.clear();
        FakeHost host;
        host.m_webView = c.webView;
        CStartupSequence startup(host);
        EXPECT_FALSE(startup.InitInstance({})) << c.name;
        ASSERT_EQ(messages.Messages().size(), 1u) << c.name;
        const auto message = messages.Messages()[0];
        EXPECT_EQ(message.text, ShellStrings::kNoFlashPlayer);
        EXPECT_EQ(message.buttons, quarnel::MessageButtons::YesNo);
        EXPECT_EQ(message.kind, quarnel::MessageKind::Question);
        // The player check comes before the splash, so a failed check leaves no splash to close.
        EXPECT_EQ(std::find(host.m_calls.begin(), host.m_calls.end(), "StartSplash"), host.m_calls.end()) << c.name;
        if (c.answer == quarnel::MessageAnswer::Yes) {
            // Yes opens the help page from the program folder as a file address. Start-up still
            // ends, since InitInstance returned false above for either answer.
            const std::string page = "file://" + (folders.Program() / "Help/player_setup.htm").string();
            EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-open", page}})) << c.name;
        } else {
            EXPECT_TRUE(launched.empty()) << c.name;
        }
    }
    // The address is a setting.
    quarnel::Settings().WriteProfileString("Links", "Player Setup", "https://example.org/player");
    // The row's own folders and sink are gone by now, so the fixture's are used again, and its
    // player has to be removed for the check to fail.
    m_messages.QueueAnswer(quarnel::MessageAnswer::Yes);
    std::filesystem::remove_all(m_folders.Program() / "Ruffle");
    EXPECT_EQ(m_startup.CheckFlashPlayer(), 0);
    // The last row answered No and left the list empty, so the one entry here comes from this
    // call.
    EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-open", "https://example.org/player"}}));
    // The replacement refers to the local list, so the earlier launcher goes back before that list
    // goes out of scope.
    SetProgramLauncher(previous);
}

TEST_F(StartupTest, ShutDownEmptiesTheEditorStateThenTheMenuThenThePreview) {
    CEditorState& state = GetEditorState();
    CMovieModel movie;
    // The editor state holds a pointer to this local movie, so ExitInstance has to drop it, both
    // as a registered movie and as the current one.
    state.RegisterMovie(&movie);
    EXPECT_EQ(m_startup.ExitInstance(), 0);
    EXPECT_TRUE(state.GetRegisteredMovies().empty());
    EXPECT_EQ(state.GetMovie(), nullptr);
    EXPECT_EQ(m_host.m_calls, (Lines{"DestroyActionMenu", "DestroyPreviewWindow"}));
}

TEST_F(StartupTest, TheWizardSwitchIsReadAsANumberOfAtMostNineCharacters) {
    struct Case {
        const char* ini; // nullptr: no file
        int value;
    };
    // A missing file counts as 1, and text that is no number as 0. "12345678901" is cut to its
    // first nine characters and gives 123456789.
    const Case cases[] = {{nullptr, 1}, {"1", 1}, {"0", 0}, {"no", 0}, {"2", 2}, {"12345678901", 123456789}};
    for (const Case& c : cases) {
        std::filesystem::remove(m_folders.Program() / "Templates/Wizard.ini");
        // The section and key are in lower case here and capitalised elsewhere; both must be
        // found, so the lookup ignores case.
        if (c.ini)
            m_folders.WriteProgramFile("Templates/Wizard.ini",
                                       std::string("[wizard]\nauto show wizard at startup=") + c.ini);
        EXPECT_EQ(IsWizardAutoShown(), c.value) << (c.ini ? c.ini : "no file");
    }
    // The user's copy, where the wizard writes its changes, is read first.
    m_folders.WriteProgramFile("Templates/Wizard.ini", "[Wizard]\nAuto Show Wizard At Startup=1\n");
    // The program's copy says 1, so the 0 can only come from the user's copy.
    quarnel::WriteFileAtomically(m_folders.Root() / "config/Dornwick/Quarnel/Templates/Wizard.ini",
                                 "[Wizard]\nAuto Show Wizard At Startup=0\n");
    EXPECT_EQ(IsWizardAutoShown(), 0);
}

TEST(ProgramLocale, NumbersStayInTheCLocaleWhateverTheUsersLocale) {
    // LC_ALL outranks LANG, so it has to be unset for the German locale to take effect. The
    // machine needs de_DE.UTF-8 installed: setlocale changes nothing when it fails, and the
    // LC_CTYPE check would not hold.
    ScopedEnv all("LC_ALL", std::nullopt);
    ScopedEnv lang("LANG", "de_DE.UTF-8");
    SetProgramLocale();
    // A null locale name only asks for the current setting and changes nothing.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "de_DE.UTF-8");
    char text[16];
    // With German number rules this would print "1,5", and numbers written as text would change
    // with the user's language.
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    EXPECT_STREQ(text, "1.5");
    // The locale belongs to the whole process, so it is set back for the tests that run later.
    std::setlocale(LC_ALL, "C");
}

} // namespace
