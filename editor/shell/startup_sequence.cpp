/*
 * Runs start-up and shut-down as a fixed order of calls on the host and takes the decisions
 * between them. InitInstance first settles whether to run at all, then loads settings, registers
 * the templates, makes the main frame and opens documents under the splash screen, and finally
 * shows the window. ProcessCommandLine may succeed with no document open when the wizard is
 * expected to supply one; the end of InitInstance completes that arrangement, so the two wizard
 * conditions must stay in step.
 */
#include "editor/shell/startup_sequence.h"

#include "editor/document/plugin_checks.h"
#include "editor/shell/help_topics.h"
#include "editor/shell/option_settings.h"
#include "editor/shell/player_files.h"
#include "editor/shell/recent_file_list.h"
#include "editor/shell/shell_strings.h"
#include "model/editor_state.h"
#include "platform/ini_file.h"
#include "platform/message_sink.h"
#include "platform/paths.h"

#include <clocale>
#include <cstdlib>

namespace {

// The splash screen closes on every way out of start-up once it has started.
class SplashCloser {
public:
    explicit SplashCloser(IStartupHost& host) : m_host(host) {}
    ~SplashCloser() { m_host.StopSplash(); }
    SplashCloser(const SplashCloser&) = delete;
    SplashCloser& operator=(const SplashCloser&) = delete;

private:
    IStartupHost& m_host;
};

} // namespace

bool CStartupSequence::InitInstance(const std::vector<std::string>& args) {
    if (!m_host.IsFirstInstance(args))
        return false;
    SetProgramLocale();
    m_host.PrepareWebViews();
    if (!CheckFlashPlayer())
        return false;

    m_host.StartSplash();
    // Made only after StartSplash, so the early returns above never stop a splash that was not
    // started. On the normal path StopSplash runs twice, explicitly below and again here at
    // return.
    SplashCloser closer(m_host);
    m_host.SetSplashProgress(0, ShellStrings::kSplashLoading);
    // In CSplashState this is 10 a tick; the stage at 55 cancels whatever steps are left.
    m_host.PostSplashAutoProgress(0, 50, 5);

    m_host.LoadProfileSettings();
    m_host.SetSplashProgress(55, ShellStrings::kSplashScriptTemplate);
    m_host.SetSplashProgress(60, ShellStrings::kSplashMovieTemplate);
    m_host.RegisterMovieTemplate();
    m_host.SetSplashProgress(70, ShellStrings::kSplashScriptTemplate2);
    m_host.RegisterScriptTemplate();

    m_host.SetSplashProgress(80, ShellStrings::kSplashWorkingSpace);
    if (!m_host.CreateMainFrame())
        return false;
    // Opening files comes after the main frame, and a failure here still closes the splash through
    // the closer.
    if (!ProcessCommandLine(args))
        return false;
    ReadTimelineOptions();

    m_host.SetSplashProgress(90, ShellStrings::kSplashSystemFonts);
    m_host.LoadSystemFonts();
    m_host.SetSplashProgress(100, ShellStrings::kSplashShowWindow);
    // Closed here rather than at return, because the wizard further down would otherwise run with
    // the splash still up.
    m_host.StopSplash();

    m_host.ShowMainWindow();
    // The gallery is loaded at the first start only, until the option is set again; a panel without a
    // window leaves the option for the next start.
    if (GetLoadResourcesOption() && m_host.HasResourceGallery()) {
        m_host.LoadResources();
        SetLoadResourcesOption(0);
    }
    // The wizard runs only with no document open and its switch on; if it makes none, an untitled
    // project takes its place. With the switch off, ProcessCommandLine has already made that
    // project or ended start-up.
    if (m_host.CountOpenDocuments() == 0 && IsWizardAutoShown() && !m_host.RunStartupWizard())
        m_host.NewProject();
    return true;
}

int CStartupSequence::ExitInstance() {
    GetEditorState().Clear();
    m_host.DestroyActionMenu();
    m_host.DestroyPreviewWindow();
    return 0;
}

int CStartupSequence::ProcessCommandLine(const std::vector<std::string>& args) {
    // A copy, so that the last document can join the list and be opened like an argument.
    std::vector<std::string> files = args;
    if (files.empty() && IsReloadLastDocument()) {
        const std::vector<std::string> recent = ReadRecentFileList();
        // With an error code, a path that cannot be examined counts as missing instead of
        // throwing.
        std::error_code ec;
        if (!recent.empty() && std::filesystem::is_regular_file(recent.front(), ec))
            files.push_back(recent.front());
    }
    // Every file that opens is open; the user hears which did not, and with none open start-up goes on as
    // without files.
    std::string failed;
    for (const std::string& file : files)
        if (!m_host.OpenFile(file))
            failed += "\n" + file;
    if (!failed.empty())
        quarnel::ShowMessage(std::string(ShellStrings::kFilesNotOpened) + failed, quarnel::MessageKind::Warning);
    // Asks the host rather than counting successes: with two files and one failing, the warning
    // names that one and start-up still goes on.
    if (m_host.CountOpenDocuments() > 0)
        return 1;
    if (CheckTemplatesInstalled(false) && IsWizardAutoShown())
        return 1; // the start-up wizard makes the document
    return m_host.NewProject() ? 1 : 0;
}

int CStartupSequence::CheckFlashPlayer() {
    // The web view is asked for only when the player's files are present.
    if (PlayerFilesPresent(quarnel::ProgramFolder()) && m_host.IsWebViewAvailable())
        return 1;
    const quarnel::MessageAnswer answer =
        quarnel::ShowMessage(std::string(ShellStrings::kNoFlashPlayer), quarnel::MessageKind::Question,
                             quarnel::MessageButtons::YesNo, std::string(ShellStrings::kProductName));
    if (answer == quarnel::MessageAnswer::Yes)
        OpenInBrowser(PlayerSetupAddress());
    // Both answers give 0, so InitInstance ends the program even after the instructions have been
    // opened.
    return 0;
}

void CStartupSequence::ReadTimelineOptions() {
    CEditorState& state = GetEditorState();
    // Comparing with 0 turns any non-zero setting into a plain true.
    state.m_showEffectAndSoundNames = GetOptionShowEffectAndSoundNames() != 0;
    state.m_showTips = GetOptionShowTimelineTips() != 0;
    state.m_showAllElements = GetOptionShowAllElementsInTimeline() != 0;
}

int IsWizardAutoShown(const std::filesystem::path& programFolder) {
    const std::filesystem::path folder = programFolder.empty() ? quarnel::ProgramFolder() : programFolder;
    // The user's copy holds the changes the wizard made; without one the program's file counts.
    std::filesystem::path file = quarnel::ConfigFolder() / "Templates" / "Wizard.ini";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        file = folder / "Templates" / "Wizard.ini";
    std::string value = quarnel::IniFile(file).GetString("Wizard", "Auto Show Wizard At Startup", "1");
    // Nine digits at most keep atoi within an int: the largest value is 999999999. An empty value
    // or one like "yes" reads as 0 and switches the wizard off.
    value.resize(std::min<size_t>(value.size(), 9));
    return std::atoi(value.c_str());
}

void SetProgramLocale() {
    // The order matters: LC_ALL sets the numeric category too, so the "C" setting has to come
    // after it.
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
}
