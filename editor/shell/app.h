#pragma once

#include "editor/shell/shell_document_services.h"
#include "editor/shell/startup_sequence.h"
#include "editor/shell/wx_message_sink.h"
#include "editor/stage/text/text_engine_layout.h"

#include <wx/app.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CHandOverServer;
class CSplashScreen;
class IMainFrame;
class wxDocManager;
class wxDocTemplate;
class wxDocument;
class wxFrame;
class wxSingleInstanceChecker;

// The editor's application object: starts the program as a single instance with its splash screen, owns
// the document manager with its templates and the main frame, routes the files that reach the editor, and
// shuts the program down.
class CApp : public wxApp, private IStartupHost {
public:
    CApp();
    ~CApp() override;

    bool OnInit() override;
    int OnExit() override;

    // Start-up with the command line's arguments (every one a path); false ends the program. On a failure
    // after the main frame was made, the frame goes again.
    bool InitInstance(const std::vector<std::string>& args);
    // Shut-down after the main frame has closed.
    int ExitInstance();

    // 1 in the first start; 0 in a second one, which has handed its arguments to the running editor.
    int CheckSingleInstance(const std::vector<std::string>& args);
    // Opens a movie project ("qnp", "jwp"; already open: that document); any other extension gives
    // message 131 and null.
    wxDocument* OpenDocumentFile(const std::string& path);
    // A new untitled movie, as New Project makes it.
    wxDocument* NewMovieDocument();

    wxDocManager* GetDocManager() const { return m_docManager.get(); }
    wxFrame* GetMainFrame() const;
    const std::vector<std::string>& GetArguments() const { return m_arguments; }

    // The program's exit code: 0 after a second start handed its arguments over, else wx's.
    static int ProcessExitCode(int result);

    // Set by New Project; the framework's New acts only while it is 1.
    int m_newProjectFlag = 1;
    // The drawing tool last chosen on the main toolbar, 0 before any.
    int m_currentTool = 0;

private:
    // IStartupHost
    bool IsFirstInstance(const std::vector<std::string>& args) override;
    void PrepareWebViews() override;
    bool IsWebViewAvailable() override;
    void StartSplash() override;
    void SetSplashProgress(int position, int stringId) override;
    void PostSplashAutoProgress(int low, int high, int steps) override;
    void StopSplash() override;
    void LoadProfileSettings() override;
    void RegisterMovieTemplate() override;
    void RegisterScriptTemplate() override;
    bool CreateMainFrame() override;
    bool OpenFile(const std::string& path) override;
    bool NewProject() override;
    int CountOpenDocuments() override;
    void LoadSystemFonts() override;
    void ShowMainWindow() override;
    bool HasResourceGallery() override;
    void LoadResources() override;
    int RunStartupWizard() override;
    void DestroyActionMenu() override;
    void DestroyPreviewWindow() override;

    void StartHandOverServer();
    void StopHandOverServer();
    void RaiseMainWindow();
    // Runs the work on the main thread and waits for its result (0 when the hand-over stops meanwhile).
    int CallOnMainThread(std::function<int()> work);
    void DestroyMainFrame();

    std::vector<std::string> m_arguments;
    std::unique_ptr<wxSingleInstanceChecker> m_instance;
    std::unique_ptr<CHandOverServer> m_handOver;
    std::atomic<bool> m_handOverStopping{false};
    std::unique_ptr<CSplashScreen> m_splash;
    std::unique_ptr<wxDocManager> m_docManager;
    wxDocTemplate* m_movieTemplate = nullptr;  // owned by the document manager
    wxDocTemplate* m_scriptTemplate = nullptr; // none until the script documents come
    IMainFrame* m_mainFrame = nullptr;         // a window: wx deletes it
    CStartupSequence m_startup{*this};
    CWxMessageSink m_messageSink;
    quarnel::IMessageSink* m_previousSink = nullptr;
    CShellDocumentServices m_documentServices;
    IDocumentShell* m_previousShell = nullptr;
    // Imported texts and texts with substituted fonts are laid out by the stage's text engine.
    CTextEngineInstaller m_textEngine;
};

wxDECLARE_APP(CApp);
