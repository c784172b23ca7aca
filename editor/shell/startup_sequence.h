#pragma once

#include <filesystem>
#include <string>
#include <vector>

// What start-up and shut-down ask of the windows and of the parts of the editor that come with the main
// frame; the application implements it, tests record the calls.
class IStartupHost {
public:
    virtual ~IStartupHost() = default;

    // The single-instance check: false in a second start, whose arguments have then been handed to the
    // running editor.
    virtual bool IsFirstInstance(const std::vector<std::string>& args) = 0;
    // Gives the web views a language they can report (see web_view_language.h).
    virtual void PrepareWebViews() = 0;
    // Whether a web view can be made in this process (the player runs in one).
    virtual bool IsWebViewAvailable() = 0;

    // The splash screen with its picture, no bar and the text at (18, 327); its stages; its end.
    virtual void StartSplash() = 0;
    virtual void SetSplashProgress(int position, int stringId) = 0;
    virtual void PostSplashAutoProgress(int low, int high, int steps) = 0;
    // Closes the splash screen; called again when start-up returns, so it must allow a second call.
    virtual void StopSplash() = 0;

    // The recent-file list (four entries) from the settings.
    virtual void LoadProfileSettings() = 0;
    virtual void RegisterMovieTemplate() = 0;
    virtual void RegisterScriptTemplate() = 0;
    // Makes the main frame the main window, taking dropped files and handed-over paths; false when it
    // cannot be made.
    virtual bool CreateMainFrame() = 0;

    // Documents: a file through the editor's routing (false after its message), a new untitled movie.
    virtual bool OpenFile(const std::string& path) = 0;
    virtual bool NewProject() = 0;
    virtual int CountOpenDocuments() = 0;

    // The installed-font list, made by its first request.
    virtual void LoadSystemFonts() = 0;
    // The main window maximised, shown, active and in front.
    virtual void ShowMainWindow() = 0;
    // The resource gallery panel: whether it has a window, and loading it.
    virtual bool HasResourceGallery() = 0;
    virtual void LoadResources() = 0;
    // The start-up wizard: 1 when it made a movie and a document shows it.
    virtual int RunStartupWizard() = 0;

    // Shut-down: the Actions panel's snippet menu and the test-movie preview window go.
    virtual void DestroyActionMenu() = 0;
    virtual void DestroyPreviewWindow() = 0;
};

// The order in which the editor starts and ends, and its start-up decisions, on the host's windows.
class CStartupSequence {
public:
    explicit CStartupSequence(IStartupHost& host) : m_host(host) {}

    // Start-up; false ends the program before the event loop (a second start, a missing player, a main
    // frame that cannot be made, no document at all).
    bool InitInstance(const std::vector<std::string>& args);
    // Shut-down, after the main frame has closed.
    int ExitInstance();

    // The start-up document: every argument is a path to open, in order, those that do not open named in
    // one message; without one the last document when "Reload Last Document" is set and it still exists.
    // With none of them open: nothing when the start-up wizard will run (templates installed and
    // allowed), else a new untitled movie (0 when that cannot be made).
    int ProcessCommandLine(const std::vector<std::string>& args);
    // 1 when the player's files and a web view are there; else message 379, whose Yes opens the set-up
    // instructions, and 0.
    int CheckFlashPlayer();
    // The three timeline options into the editor state, each 0 or 1.
    static void ReadTimelineOptions();

private:
    IStartupHost& m_host;
};

// The start-up wizard's switch: "Auto Show Wizard At Startup" of section "Wizard" in "Templates/Wizard.ini",
// the user's copy under the configuration folder when there is one, else the program folder's (the folder
// given, or the program folder); default "1", read as a number (a text that is none gives 0).
int IsWizardAutoShown(const std::filesystem::path& programFolder = {});

// The C library's locale: the user's for everything but numbers, which stay in the C locale so that
// numbers written into files and scripts never take a decimal comma.
void SetProgramLocale();
