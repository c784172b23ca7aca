#pragma once

#include "editor/script/windows/editor_script_windows.h"
#include "editor/shell/shared_dialogs.h"
#include "editor/shell/shell_document_services.h"
#include "editor/shell/startup_sequence.h"
#include "editor/shell/wx_message_sink.h"
#include "editor/stage/text/text_engine_layout.h"

#include <wx/app.h>
#include <wx/modalhook.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CHandOverServer;
class CMainFrame;
class CSplashScreen;
class CUntitledDoc;
class wxCommandEvent;
class wxUpdateUIEvent;
class wxDocManager;
class wxDocTemplate;
class wxDocument;
class wxFrame;
class wxModalDialogHook;
class wxSingleInstanceChecker;

// The editor's application object: starts the program as a single instance with its splash screen, owns
// the document manager with its templates and the main frame, routes the files that reach the editor to
// their documents, carries the document commands and the toolbar's drawing tools, and shuts the program
// down.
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
    // Every file that reaches the editor: the path cleaned of its quotes, a shortcut followed to its target;
    // a document that has it open is only activated; otherwise OpenByExtension. Null after its message.
    wxDocument* OpenDocumentFile(const std::string& path);
    // A project ("qnp", "jwp"), a script text ("txt"), an imported SWF ("swf"); anything else message 131.
    wxDocument* OpenByExtension(const std::string& path);
    // A new movie document titled "~" and the file's base name, filled by the SWF import; null (and no
    // document) when the file is missing or the import fails.
    wxDocument* OpenSwfAsDocument(const std::string& path);
    // A new untitled movie document.
    wxDocument* NewMovieDocument();
    // New Project: the new document, then the tools and the property pages of an empty selection.
    wxDocument* NewProjectDocument();
    // Saves the document to its path, or asks for one when it has none or the file is read-only (also when
    // it is not modified).
    static bool SaveDocument(wxDocument& doc);

    // The template used for script texts ("txt"); the script editor installs its maker (without one,
    // script texts are refused like any unknown file). Returns the previous maker.
    using TemplateFactory = std::function<wxDocTemplate*(wxDocManager&)>;
    static TemplateFactory SetScriptTemplateFactory(TemplateFactory factory);

    wxDocManager* GetDocManager() const { return m_docManager.get(); }
    wxDocTemplate* GetMovieTemplate() const { return m_movieTemplate; }
    wxDocTemplate* GetScriptTemplate() const { return m_scriptTemplate; }
    wxFrame* GetMainFrame() const;
    CMainFrame* GetEditorFrame() const;
    const std::vector<std::string>& GetArguments() const { return m_arguments; }

    // The program's exit code: 0 after a second start handed its arguments over, else wx's.
    static int ProcessExitCode(int result);

    // Set by New Project; the framework's New acts only while it is 1.
    int m_newProjectFlag = 1;
    // The toolbar button of the tool in use (the drawing tools' current-tool value), 0 for none.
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
    void OpenHandedOverFiles() override;
    void DestroyActionMenu() override;
    void DestroyPreviewWindow() override;

    void BindCommands();
    void OnNewProject(wxCommandEvent& event);
    void OnNew(wxCommandEvent& event);
    void OnNewFromTemplate(wxCommandEvent& event);
    void OnOpen(wxCommandEvent& event);
    void OnOpenRecent(wxCommandEvent& event);
    void OnCloseAll(wxCommandEvent& event);
    void OnSaveAll(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnDrawingTool(wxCommandEvent& event);
    void OnUpdateDrawingTool(wxUpdateUIEvent& event);
    // After Open, a recent file or Close All: the panels on when the active frame is a movie document's.
    void EnablePanelsForActiveFrame();
    std::vector<wxDocument*> DocumentsOf(wxDocTemplate* tmpl) const;

    void StartHandOverServer();
    void StopHandOverServer();
    void RaiseMainWindow();
    // Runs the work on the main thread and waits for its result (0 when the hand-over stops meanwhile).
    int CallOnMainThread(std::function<int()> work);
    void DestroyMainFrame();

    std::vector<std::string> m_arguments;
    std::unique_ptr<wxModalDialogHook> m_dialogPlacement;
    std::unique_ptr<wxSingleInstanceChecker> m_instance;
    std::unique_ptr<CHandOverServer> m_handOver;
    std::atomic<bool> m_handOverStopping{false};
    // The paths handed over while the main window was not ready yet, opened once it is.
    std::mutex m_handOverMutex;
    bool m_frameReady = false;
    std::vector<std::string> m_handedOver;
    std::unique_ptr<CSplashScreen> m_splash;
    std::unique_ptr<wxDocManager> m_docManager;
    wxDocTemplate* m_movieTemplate = nullptr;  // owned by the document manager
    wxDocTemplate* m_scriptTemplate = nullptr; // owned by the document manager
    CStartupSequence m_startup{*this};
    CWxMessageSink m_messageSink;
    quarnel::IMessageSink* m_previousSink = nullptr;
    CShellDocumentServices m_documentServices;
    IDocumentShell* m_previousShell = nullptr;
    CSelectFolderPrompt m_folderPrompt;
    IFolderPrompt* m_previousFolderPrompt = nullptr;
    // Imported texts and texts with substituted fonts are laid out by the stage's text engine.
    CTextEngineInstaller m_textEngine;
    // Compiler messages lead back to their scripts through the editor's windows.
    CScriptWindowsInstaller m_scriptWindows;
};

wxDECLARE_APP(CApp);
