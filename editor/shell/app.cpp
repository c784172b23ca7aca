/*
 * Carries the application through its life: start-up steps, documents, commands, and files handed
 * over by a second start. InitInstance and ExitInstance delegate the sequence to m_startup. The
 * step methods near the end depend on order: LoadProfileSettings makes the document manager that
 * the template and frame steps dereference, and OpenHandedOverFiles needs the main window. Paths
 * from the open dialog, the recent list and other starts meet in OpenDocumentFile, which reuses an
 * open document or lets OpenByExtension choose by route. The hand-over callbacks share
 * m_frameReady and m_handedOver with the main thread under m_handOverMutex.
 */
#include "editor/shell/app.h"

#include "editor/document/builder/effect_wizard_host.h"
#include "editor/document/import/swf_importer.h"
#include "editor/document/path_utils.h"
#include "editor/document/plugin_checks.h"
#include "editor/frames/movie_document.h"
#include "editor/frames/movie_frame.h"
#include "editor/frames/movie_view.h"
#include "editor/library/player_view_install.h"
#include "editor/playback/player_view.h"
#include "editor/script/action_menu.h"
#include "editor/script/windows/script_doc.h"
#include "editor/shell/command_ids.h"
#include "editor/shell/control_undo.h"
#include "editor/shell/document_router.h"
#include "editor/shell/drawing_tools.h"
#include "editor/shell/file_chooser.h"
#include "editor/shell/hand_over_channel.h"
#include "editor/shell/main_frame.h"
#include "editor/shell/option_settings.h"
#include "editor/shell/panel_seams.h"
#include "editor/shell/player_files.h"
#include "editor/shell/preview_dlg.h"
#include "editor/shell/recent_file_list.h"
#include "editor/shell/shell_strings.h"
#include "editor/shell/splash_screen.h"
#include "editor/shell/template_wizard.h"
#include "editor/playback/web_view_language.h"
#include "editor/stage/operations/active_views.h"
#include "editor/stage/operations/editing_seams.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/operations/tools.h"
#include "model/fonts/font_objects.h"
#include "model/model_object.h"
#include "model/movie_model.h"
#include "platform/paths.h"
#include "swf/swf_strings.h"

#include <wx/aui/auibar.h>
#include <wx/config.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/modalhook.h>
#include <wx/docview.h>
#include <wx/log.h>
#include <wx/snglinst.h>
#include <wx/utils.h>

#include <unistd.h>
#include <wx/webview.h>

#include <chrono>
#include <cstdio>
#include <future>

namespace {

// Set when a second start has handed its arguments over: it then ends with success.
int s_exitCode = -1;

constexpr int kSplashTextX = 18;
constexpr int kSplashTextY = 327;

// The document manager with the recent-file list on the settings.
class CDocManager : public wxDocManager {
public:
    // The base class is told not to initialize itself, because a virtual call from its constructor
    // would not reach OnCreateFileHistory below. Calling Initialize here creates the
    // CRecentFileList that LoadProfileSettings casts to.
    CDocManager() : wxDocManager(0, false) { Initialize(); }
    wxFileHistory* OnCreateFileHistory() override { return new CRecentFileList; }
};

// The main frame while it exists (it may be destroyed behind the application's back, as tests do).
CMainFrame* EditorFrame() {
    return CMainFrame::Get();
}

// The frame of the document's first view becomes the active one, and with it the main window.
void ActivateFrameOf(wxDocument& doc) {
    // A document without a view, or a view without a frame, passes through with nothing activated.
    wxView* view = doc.GetFirstView();
    wxWindow* frame = view ? view->GetFrame() : nullptr;
    if (auto* child = dynamic_cast<wxAuiMDIChildFrame*>(frame)) {
        child->Activate();
        if (wxWindow* main = child->GetMDIParentFrame())
            if (main->IsShown()) // start-up shows the main window itself, maximised
                main->Raise();
    }
    // Called directly, so the movie frame sets up its panels even if it was the active frame
    // already and Activate changed nothing.
    if (auto* movie = dynamic_cast<CUntitledFrame*>(frame))
        movie->OnChildActivate();
}

// Equal text is enough, even for a file that is gone. Otherwise the file system decides, so a link
// and its target count as one file. A failed lookup, such as a missing file, counts as different.
bool SameFile(const wxString& a, const std::string& b) {
    const std::string first = a.utf8_string();
    if (first == b)
        return true;
    std::error_code ec;
    return std::filesystem::equivalent(first, b, ec);
}

// What the document manager does for a chosen template: the document, its view, then new or open; a
// document that fails goes again.
wxDocument* CreateWithTemplate(wxDocManager& manager, wxDocTemplate& tmpl, const std::string& path, long flags) {
    const wxString file = wxString::FromUTF8(path);
    // Null means that the document or its view could not be created. There is nothing to clean up
    // in that case.
    wxDocument* doc = tmpl.CreateDocument(file, flags);
    if (!doc)
        return nullptr;
    doc->SetDocumentName(tmpl.GetDocumentName());
    doc->SetDocumentTemplate(&tmpl);
    const bool ok = (flags & wxDOC_NEW) ? doc->OnNewDocument() : doc->OnOpenDocument(file);
    if (!ok) {
        // Deleting the last view deletes the document with it, so doc must not be touched after
        // this call.
        doc->DeleteAllViews();
        return nullptr;
    }
    // Reached after a successful open, so a file that fails to load does not enter the recent
    // list. A new document has no path to record.
    if (!(flags & wxDOC_NEW))
        manager.AddFileToHistory(file);
    doc->Activate();
    ActivateFrameOf(*doc);
    return doc;
}

// Every modal dialog that its opener did not place shows centred on its owner's window (the main window
// when it has none), on that window's display; the desktop's own placement may put it anywhere.
class CDialogPlacement : public wxModalDialogHook {
protected:
    // Returning wxID_NONE lets the dialog run as usual. Any other value would be taken as its
    // result and the dialog would not be shown, so the early exits return it too.
    int Enter(wxDialog* dialog) override {
        // A dialog of the desktop's own (a message box) has no window before it runs; it places itself.
        if (!dialog || !dialog->GetHandle())
            return wxID_NONE;
        // A dialog its opener placed (a popup at its button) stays there.
        if (dialog->GetPosition() != wxPoint(0, 0))
            return wxID_NONE;
        wxWindow* owner = dialog->GetParent() ? wxGetTopLevelParent(dialog->GetParent()) : CMainFrame::Get();
        if (!owner || owner == dialog || !owner->IsShown())
            return wxID_NONE;
        const wxRect outer = owner->GetScreenRect();
        // The desktop shows a dialog no smaller than its content asks, which may be more than it was sized.
        wxSize size = dialog->GetSize();
        size.IncTo(dialog->GetBestSize());
        // With an owner 1000 wide at x = 100 and a dialog 400 wide, x becomes 100 + (1000 - 400) /
        // 2 = 400. The height works the same way.
        wxPoint at(outer.x + (outer.width - size.x) / 2, outer.y + (outer.height - size.y) / 2);
        const int display = wxDisplay::GetFromWindow(owner);
        if (display != wxNOT_FOUND) {
            const wxRect area = wxDisplay(static_cast<unsigned>(display)).GetClientArea();
            // Keeps the dialog within the display's usable area: on one from 0 to 1279, a dialog
            // 400 wide starts at 880 at the latest. The outer max wins for a dialog larger than
            // the area, so its top left corner stays visible.
            at.x = std::max(area.x, std::min(at.x, area.GetRight() + 1 - size.x));
            at.y = std::max(area.y, std::min(at.y, area.GetBottom() + 1 - size.y));
        }
        dialog->Move(at);
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

CApp::TemplateFactory& ScriptTemplateFactory() {
    // A local static is built on first use, so the factory can be set before the application
    // object exists.
    static CApp::TemplateFactory factory;
    return factory;
}

} // namespace

CApp::CApp() {
    BindCommands();
    SetAppName(wxString::FromUTF8(std::string(ShellStrings::kProductName)));
    SetVendorName(quarnel::kMakerName);
    // The settings are quarnel::Settings alone: no wx configuration object may appear and write its copy.
    wxConfigBase::DontCreateOnDemand();
    // This setter and the two below return what was installed before. The destructor puts those
    // back.
    m_previousSink = quarnel::SetMessageSink(&m_messageSink);
    m_previousShell = SetDocumentShell(&m_documentServices);
    m_previousFolderPrompt = SetFolderPrompt(&m_folderPrompt);
    InstallUndoListControls();
    m_dialogPlacement = std::make_unique<CDialogPlacement>();
    m_dialogPlacement->Register();
}

// The server is stopped before the document manager goes, because its callbacks open documents
// through that manager. The previous prompt, shell and message sink return last, in the reverse
// order of their installation.
CApp::~CApp() {
    m_dialogPlacement->Unregister();
    StopHandOverServer();
    m_docManager.reset();
    SetFolderPrompt(m_previousFolderPrompt);
    SetDocumentShell(m_previousShell);
    quarnel::SetMessageSink(m_previousSink);
}

bool CApp::OnInit() {
    std::vector<std::string> args;
    // Starts at 1 to leave out the program's own name.
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i].utf8_string());
    if (InitInstance(args))
        return true;
    ExitInstance(); // wx runs OnExit only after a start-up that succeeded
    return false;
}

int CApp::OnExit() {
    return ExitInstance();
}


bool CApp::InitInstance(const std::vector<std::string>& args) {
    m_arguments = args;
    if (m_startup.InitInstance(args))
        return true;
    // A start that failed part way may already have a server and a main frame. Both are taken down
    // here, and either may be missing.
    StopHandOverServer();
    DestroyMainFrame();
    return false;
}

// Hand-over ends first, so no file arrives while documents are being closed. The forced Clear
// closes them without letting one refuse.
int CApp::ExitInstance() {
    StopHandOverServer();
    m_instance.reset(); // nothing is handed over any more: a new start may run on its own
    if (m_docManager)
        m_docManager->Clear(true);
    DestroyActionMenu();
    return m_startup.ExitInstance();
}

int CApp::ProcessExitCode(int result) {
    // A negative s_exitCode means that nothing was handed over, and the framework's own result
    // stands.
    return s_exitCode >= 0 ? s_exitCode : result;
}

wxFrame* CApp::GetMainFrame() const {
    return CMainFrame::Get();
}

// ---- Single instance and hand-over ----

int CApp::CheckSingleInstance(const std::vector<std::string>& args) {
    // Returns 1 when this process should go on as an editor and 0 when a running one was given the
    // arguments. Without a temporary folder there is no place for the lock or the socket, so the
    // start goes on alone.
    std::filesystem::path folder;
    try {
        folder = quarnel::TempFolder();
    } catch (const quarnel::PathError& e) {
        std::fprintf(stderr, "Quarnel: %s Another start will start another editor.\n", e.what());
        return 1;
    }
    // Keeps log messages of the instance check, for example about a stale lock file, away from the
    // user.
    wxLogNull quiet;
    const std::string display = CurrentDisplayName();
    // A member and not a local, because the lock is held for as long as the checker exists.
    // ExitInstance releases it.
    m_instance = std::make_unique<wxSingleInstanceChecker>();
    if (!m_instance->Create(wxString::FromUTF8(InstanceNameFor(display)), wxString::FromUTF8(folder.string())) ||
        !m_instance->IsAnotherRunning()) {
        // From now on another start hands its files here: they wait until the main window is ready.
        StartHandOverServer();
        return 1;
    }
    // This process is not the owner, so it gives up its checker before passing its arguments on.
    m_instance.reset();
    // Relative paths are this start's: the running editor gets them absolute, its own folder being another.
    std::vector<HandOverRecord> records;
    for (const std::string& arg : args) {
        const std::string cleaned = CleanDocumentPath(arg);
        std::error_code ec;
        const std::filesystem::path path = std::filesystem::absolute(cleaned, ec);
        // An argument that is empty after cleaning, or that cannot be made absolute, is passed on
        // as it was given. For example, "a.swf" started in /work is sent as /work/a.swf.
        records.push_back({kHandOverPathRecord, ec || cleaned.empty() ? arg : path.string()});
    }
    HandOverToRunningInstance(folder / HandOverSocketNameFor(display), records);
    s_exitCode = 0;
    return 0;
}

bool CApp::IsFirstInstance(const std::vector<std::string>& args) {
    return CheckSingleInstance(args) != 0;
}

void CApp::StartHandOverServer() {
    // The flag and the waiting list are reset before the server exists, so its callbacks cannot
    // see values from an earlier start.
    m_handOverStopping = false;
    {
        std::lock_guard<std::mutex> lock(m_handOverMutex);
        m_frameReady = false;
        m_handedOver.clear();
    }
    m_handOver = std::make_unique<CHandOverServer>(
        [this] {
            {
                std::lock_guard<std::mutex> lock(m_handOverMutex);
                // Before the main window is ready there is nothing to raise. OpenHandedOverFiles
                // raises it later if paths have come in.
                if (!m_frameReady)
                    return;
            }
            CallOnMainThread([this] {
                RaiseMainWindow();
                return 0;
            });
        },
        [this](const HandOverRecord& record) {
            // Records of another kind are answered with 0, as not taken.
            if (record.kind != kHandOverPathRecord)
                return 0;
            // The path as zero-terminated text.
            std::string path = record.data.substr(0, record.data.find('\0'));
            {
                // Start-up is still going: the path waits for the main window (taken, so answered 1).
                std::lock_guard<std::mutex> lock(m_handOverMutex);
                // Checked under the same lock in which OpenHandedOverFiles sets the flag and takes
                // the list. A path is therefore either in that list or opened directly below, and
                // cannot fall between the two.
                if (!m_frameReady) {
                    m_handedOver.push_back(std::move(path));
                    return 1;
                }
            }
            // The document classes belong to the main thread, so the opening is done there and the
            // answer waits for its result. The mutex is already released, which lets the main
            // thread take it meanwhile.
            return CallOnMainThread([this, path] { return OpenDocumentFile(path) ? 1 : 0; });
        });
    try {
        m_handOver->Listen(quarnel::TempFolder() / HandOverSocketNameFor(CurrentDisplayName()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Quarnel: another start cannot hand its files to this editor: %s\n", e.what());
        // Failing to listen is not fatal: the editor runs on without a server, and
        // StopHandOverServer copes with the null pointer.
        m_handOver.reset();
    }
}

void CApp::StopHandOverServer() {
    // Set before Stop, so a callback waiting in CallOnMainThread gives up within about 50 ms.
    // Otherwise it could wait for work that the main thread, busy stopping the server, cannot run.
    m_handOverStopping = true;
    if (m_handOver)
        m_handOver->Stop();
    m_handOver.reset();
}

int CApp::CallOnMainThread(std::function<int()> work) {
    // Shared between this function and the queued work, because the wait may be given up first and
    // the work must then still have a valid promise to fulfil. Must not be called on the main
    // thread, whose event loop has to run the work.
    auto result = std::make_shared<std::promise<int>>();
    std::future<int> done = result->get_future();
    CallAfter([result, work = std::move(work)] { result->set_value(work()); });
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
        if (m_handOverStopping)
            return 0;
    return done.get();
}

void CApp::RaiseMainWindow() {
    if (wxFrame* frame = GetMainFrame()) {
        frame->Restore();
        frame->Raise();
    }
}

// ---- Documents ----

CApp::TemplateFactory CApp::SetScriptTemplateFactory(TemplateFactory factory) {
    // After the swap the parameter holds the former factory. The caller gets it back and can
    // restore it by passing it in again.
    std::swap(ScriptTemplateFactory(), factory);
    return factory;
}

wxDocument* CApp::OpenDocumentFile(const std::string& given) {
    if (!m_docManager)
        return nullptr;
    // The path is cleaned and resolved before the comparison below, so that comparison and the
    // routing work on the same text.
    const std::string path = ResolveRoutePath(CleanDocumentPath(given));
    for (wxDocument* doc : m_docManager->GetDocumentsVector()) {
        // A document without a saved file carries just a provisional name, so it is left out. A
        // match brings the existing document forward, which avoids two documents writing to one
        // file.
        if (doc->GetDocumentSaved() && SameFile(doc->GetFilename(), path)) {
            ActivateFrameOf(*doc);
            return doc;
        }
    }
    return OpenByExtension(path);
}

wxDocument* CApp::OpenByExtension(const std::string& path) {
    // Leaving the switch with break leads to the warning about the extension. A route whose
    // template is not registered ends there too, while a document that fails to open returns null
    // without this warning.
    switch (RouteForPath(path)) {
    case DocumentRoute::Script:
        if (m_scriptTemplate)
            return CreateWithTemplate(*m_docManager, *m_scriptTemplate, path, wxDOC_SILENT);
        break;
    case DocumentRoute::Project: {
        if (!m_movieTemplate)
            break;
        wxDocument* opened = CreateWithTemplate(*m_docManager, *m_movieTemplate, path, wxDOC_SILENT);
        // The cast also covers a failed open: on null the follow-up steps are skipped and null is
        // returned.
        if (auto* doc = dynamic_cast<CUntitledDoc*>(opened)) {
            CheckMissingFonts(*doc);
            // Scenes are merged here only if both the schema and the old-format flag call for it.
            // An imported SWF is merged regardless, in OpenSwfAsDocument.
            if (doc->GetSchema() < 4 && GetOldFormatFlag())
                MergeScenesAfterOpen(*doc);
            doc->ResetHistory();
        }
        return opened;
    }
    case DocumentRoute::Swf: {
        auto* doc = dynamic_cast<CUntitledDoc*>(OpenSwfAsDocument(path));
        if (!doc)
            return nullptr;
        // OpenSwfAsDocument fills a document whose frame is already on screen, so layers,
        // timeline, stage, library and scenes are brought up to date afterwards.
        CheckMissingFonts(*doc);
        RedrawLayerList();
        RedrawTimeline();
        CMovieModel* movie = doc->GetMovie();
        // The movie's current timeline id may match no timeline, in which case no display is
        // built.
        if (CTimeline* timeline = movie->FindTimeline(movie->m_currentTimelineId))
            timeline->BuildDisplay(1, false, movie, false);
        RedrawStage(true);
        RefreshLibraryPanel();
        if (EditorFrame())
            if (auto* shape = PanelAs<IStrokeFillPanel>(EditorFrame()->Panel(PanelDialogs::kStrokeFill)))
                shape->ReloadBitmapList(*movie);
        RefreshScenePanel();
        // Comes last, after the import and the steps above have finished with the document.
        doc->ResetHistory();
        return doc;
    }
    case DocumentRoute::Refused:
        break;
    }
    quarnel::ShowMessage(std::string(ShellStrings::kUnknownExtension), quarnel::MessageKind::Warning);
    return nullptr;
}

wxDocument* CApp::OpenSwfAsDocument(const std::string& path) {
    std::error_code ec;
    // Tested before a document is made, so a wrong path does not leave an empty movie behind.
    if (!std::filesystem::is_regular_file(path, ec))
        return nullptr;
    auto* doc = dynamic_cast<CUntitledDoc*>(NewMovieDocument());
    if (!doc)
        return nullptr;
    // The name as the title and as the name Save As offers; the frame's tab follows it.
    const wxString name = wxString::FromUTF8("~" + GetFileBaseName(path));
    doc->SetTitle(name);
    doc->SetFilename(name, true);
    if (!ImportSwfToDocument(*doc->GetMovie(), path)) {
        // The half-filled document must go without a question: the modified mark is cleared and
        // the close is forced.
        doc->Modify(false);
        m_docManager->CloseDocument(doc, true);
        return nullptr;
    }
    MergeScenesAfterOpen(*doc);
    if (EditorFrame())
        EditorFrame()->NotifyActionContextChanged();
    GetEditingSeams().ShowDefaultStylesInShapePane();
    return doc;
}

wxDocument* CApp::NewMovieDocument() {
    if (!m_docManager || !m_movieTemplate)
        return nullptr;
    // An empty path with wxDOC_NEW makes CreateWithTemplate call OnNewDocument and leave the
    // recent list alone.
    return CreateWithTemplate(*m_docManager, *m_movieTemplate, {}, wxDOC_NEW);
}

wxDocument* CApp::NewProjectDocument() {
    // OnNew checks this flag, and the New command acts while it is 1.
    m_newProjectFlag = 1;
    wxDocument* doc = NewMovieDocument();
    ResetToolsForNewMovie();
    GetDocumentShell().ShowPropertiesPages(1, 1);
    if (auto* scene = CMainFrame::PanelOf<IScenePanel>(PanelDialogs::kScene))
        scene->UpdateButtons();
    return doc;
}

bool CApp::SaveDocument(wxDocument& doc) {
    const std::string file = doc.GetFilename().utf8_string();
    std::error_code ec;
    const bool hasPath = doc.GetDocumentSaved() && !file.empty();
    // A file that was deleted meanwhile is not read-only: it is written again under its name. One
    // that exists without write permission goes to Save As, as does a document without a path.
    const bool readOnly = hasPath && std::filesystem::exists(file, ec) && ::access(file.c_str(), W_OK) != 0;
    if (!hasPath || readOnly)
        return doc.SaveAs();
    return doc.OnSaveDocument(doc.GetFilename());
}

bool CApp::OpenFile(const std::string& path) {
    return OpenDocumentFile(path) != nullptr;
}

bool CApp::NewProject() {
    return NewProjectDocument() != nullptr;
}

int CApp::CountOpenDocuments() {
    return m_docManager ? static_cast<int>(m_docManager->GetDocumentsVector().size()) : 0;
}

// Returns a copy of the list, so a caller may close the documents while going through it. A null
// template gives an empty list.
std::vector<wxDocument*> CApp::DocumentsOf(wxDocTemplate* tmpl) const {
    std::vector<wxDocument*> docs;
    if (!m_docManager || !tmpl)
        return docs;
    for (wxDocument* doc : m_docManager->GetDocumentsVector())
        if (doc->GetDocumentTemplate() == tmpl)
            docs.push_back(doc);
    return docs;
}

void CApp::EnablePanelsForActiveFrame() {
    if (EditorFrame() && EditorFrame()->ActiveMovieFrame())
        EditorFrame()->EnablePanels(1);
}

// ---- Document commands ----

void CApp::BindCommands() {
    using namespace CommandIds;
    Bind(wxEVT_MENU, &CApp::OnNewProject, this, kNewProject);
    Bind(wxEVT_MENU, &CApp::OnNew, this, kNew);
    Bind(wxEVT_MENU, &CApp::OnNewFromTemplate, this, kNewFromTemplate);
    Bind(wxEVT_MENU, &CApp::OnOpen, this, kOpen);
    // Both commands share one handler, which tells them apart by id and changes just the file
    // filter. Save and Save As below are handled alike.
    Bind(wxEVT_MENU, &CApp::OnOpen, this, kDecompileSwf);
    // Bound for the whole id range, so the id minus kRecentFirst is the entry's index and cannot
    // be negative.
    Bind(wxEVT_MENU, &CApp::OnOpenRecent, this, kRecentFirst, kRecentLast);
    Bind(wxEVT_MENU, &CApp::OnCloseAll, this, kCloseAll);
    Bind(wxEVT_MENU, &CApp::OnSaveAll, this, kSaveAll);
    Bind(wxEVT_MENU, &CApp::OnSave, this, kSave);
    Bind(wxEVT_MENU, &CApp::OnSave, this, kSaveAs);
    Bind(wxEVT_MENU, &CApp::OnExit, this, kExit);
    for (int id : {kSave, kSaveAs})
        Bind(
            wxEVT_UPDATE_UI,
            [this](wxUpdateUIEvent& event) { event.Enable(m_docManager && m_docManager->GetCurrentDocument()); }, id);
    for (const DrawingToolCommand& tool : DrawingToolCommands()) {
        Bind(wxEVT_MENU, &CApp::OnDrawingTool, this, tool.command);
        // The update handler asks the tools panel about the twin button, so a tool without one
        // gets no handler.
        if (tool.twinButton)
            Bind(wxEVT_UPDATE_UI, &CApp::OnUpdateDrawingTool, this, tool.command);
    }
}

void CApp::OnNewProject(wxCommandEvent&) {
    NewProjectDocument();
}

void CApp::OnNew(wxCommandEvent&) {
    if (m_newProjectFlag == 1)
        NewProjectDocument();
}

void CApp::OnNewFromTemplate(wxCommandEvent&) {
    // The wizard runs only once the template check has succeeded.
    if (CheckTemplatesInstalled(true))
        RunStartupWizard();
}

void CApp::OnOpen(wxCommandEvent& event) {
    const bool swf = event.GetId() == CommandIds::kDecompileSwf;
    // The folder of the active document's file, else the user's documents folder.
    wxDocument* active = m_docManager ? m_docManager->GetCurrentDocument() : nullptr;
    FileChooserRequest request{{}, std::string(swf ? ShellStrings::kSwfFilter : ShellStrings::kProjectFilter), true};
    request.folder =
        DocumentStartFolder(active && active->GetDocumentSaved() ? active->GetFilename().utf8_string() : std::string());
    const std::vector<std::string> files = ChooseFilesToOpen(GetMainFrame(), request);
    if (files.empty())
        return;
    {
        wxBusyCursor wait;
        // An empty choice has returned above. With several files a failure does not stop the loop,
        // and the panels are enabled once at the end.
        for (const std::string& file : files)
            OpenDocumentFile(file);
    }
    EnablePanelsForActiveFrame();
}

void CApp::OnOpenRecent(wxCommandEvent& event) {
    wxFileHistory* history = m_docManager ? m_docManager->GetFileHistory() : nullptr;
    // The third entry has the id kRecentFirst + 2 and so the index 2. The bounds check covers a
    // menu that shows more entries than the list now has.
    const size_t entry = static_cast<size_t>(event.GetId() - CommandIds::kRecentFirst);
    if (!history || entry >= history->GetCount())
        return;
    // Copied before opening, because a successful open puts the file into the history and can
    // reorder it. An index taken earlier might then name another file.
    const std::string file = history->GetHistoryFile(entry).utf8_string();
    if (!OpenDocumentFile(file)) {
        // The list may have changed meanwhile: the entry that failed is the one removed.
        for (size_t i = 0; i < history->GetCount(); ++i)
            if (history->GetHistoryFile(i).utf8_string() == file) {
                history->RemoveFileFromHistory(i);
                // The removal shifts the later entries, so the loop must not go on after it.
                break;
            }
    }
    EnablePanelsForActiveFrame();
}

void CApp::OnCloseAll(wxCommandEvent&) {
    // The close is not forced, so a document may stay open when the user declines. That is why the
    // active frame is looked up again below before the active views are cleared.
    for (wxDocTemplate* tmpl : {m_movieTemplate, m_scriptTemplate})
        for (wxDocument* doc : DocumentsOf(tmpl))
            m_docManager->CloseDocument(doc);
    if (EditorFrame() && EditorFrame()->ActiveMovieFrame())
        EditorFrame()->EnablePanels(1);
    else
        SetActiveViews(ActiveViews{});
}

void CApp::OnSaveAll(wxCommandEvent&) {
    // Each document is saved by the rules of SaveDocument, so a Save As dialog can appear for some
    // of them. One that is not saved does not keep the rest from being tried.
    for (wxDocTemplate* tmpl : {m_movieTemplate, m_scriptTemplate})
        for (wxDocument* doc : DocumentsOf(tmpl))
            SaveDocument(*doc);
}

void CApp::OnSave(wxCommandEvent& event) {
    wxDocument* doc = m_docManager ? m_docManager->GetCurrentDocument() : nullptr;
    if (!doc)
        return;
    if (event.GetId() == CommandIds::kSaveAs)
        doc->SaveAs();
    else
        SaveDocument(*doc);
}

void CApp::OnExit(wxCommandEvent&) {
    if (wxFrame* frame = GetMainFrame())
        frame->Close();
}

// ---- Drawing tools of the toolbar ----

void CApp::OnDrawingTool(wxCommandEvent& event) {
    const DrawingToolCommand* tool = FindDrawingTool(event.GetId());
    if (!tool)
        return;
    // May be null when the tools panel does not exist. Transform and Reshape then do nothing, but
    // the current tool is still noted at the end.
    IToolButtons* tools = CMainFrame::PanelOf<IToolButtons>(PanelDialogs::kTools);
    switch (tool->action) {
    case DrawingToolCommand::Action::Transform:
        if (tools)
            tools->OnTransform();
        break;
    case DrawingToolCommand::Action::Reshape:
        if (tools)
            tools->OnReshape();
        break;
    case DrawingToolCommand::Action::ShapeMode:
        // The pages are switched first, because the pane's child is then looked up and must be the
        // stroke and fill panel to receive the mode.
        GetDocumentShell().ShowPropertiesPages(3, 1);
        if (EditorFrame())
            if (CDockPane* pane = EditorFrame()->FindDockPane(MainFramePanes::kProperties))
                if (auto* shape = PanelAs<IStrokeFillPanel>(pane->GetChild()))
                    shape->SetToolMode(tool->mode);
        break;
    case DrawingToolCommand::Action::Text:
        GetDocumentShell().ShowPropertiesPages(4, 1);
        SelectTool(kTextToolKind, kTextSubTool, true, true);
        break;
    }
    // A tool value of 0 leaves the current tool as it is.
    if (tool->toolValue)
        m_currentTool = tool->toolValue;
}

void CApp::OnUpdateDrawingTool(wxUpdateUIEvent& event) {
    const DrawingToolCommand* tool = FindDrawingTool(event.GetId());
    // The mark follows the tool in use, chosen here, on the tools panel, by a key or by the stage itself.
    int32_t kind = 0, subTool = 0, radius = 0, sides = 0, points = 0;
    GetToolSettings(kind, subTool, radius, sides, points);
    // Worked out afresh at every update, so a value set by OnDrawingTool lasts only until the
    // stage's own settings say otherwise.
    m_currentTool = ToolbarToolValue(kind, subTool);
    IToolButtons* tools = CMainFrame::PanelOf<IToolButtons>(PanelDialogs::kTools);
    // Without a tools panel the twin button counts as disabled.
    const ToolButtonState state =
        DrawingToolButtonState(*tool, tools && tools->IsToolButtonEnabled(tool->twinButton), m_currentTool);
    event.Enable(state.enabled);
    event.Check(state.checked);
    // On the toolbar the radio mark shows as a button held down (the Rectangle button's drop-down leaves it
    // a plain button, which cannot be checked).
    if (auto* bar = wxDynamicCast(event.GetEventObject(), wxAuiToolBar))
        if (bar->GetToolSticky(event.GetId()) != state.checked)
            bar->SetToolSticky(event.GetId(), state.checked);
}

// ---- Start-up steps ----

void CApp::PrepareWebViews() {
    ApplyWebViewLanguage(ProcessLanguageTag());
    // Every preview made from now on plays in the program's player; the effect wizard's are built by the
    // movie builder.
    InstallMoviePlayerView(FolderPlayerFiles(quarnel::ProgramFolder() / kPlayerFolder));
    InstallEffectWizardHost();
}

bool CApp::IsWebViewAvailable() {
    return wxWebView::IsBackendAvailable(wxWebViewBackendDefault);
}

void CApp::StartSplash() {
    // The handler is added once: a repeated start finds it registered. wxImage takes ownership of
    // it.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxImage picture;
    {
        wxLogNull quiet; // a missing picture only means no splash screen
        picture.LoadFile(wxString::FromUTF8((quarnel::ProgramFolder() / "Images" / "Splash.png").string()),
                         wxBITMAP_TYPE_PNG);
    }
    // The picture, the text origin and the hidden progress bar are all set before Start. From here
    // until StopSplash the progress calls reach the screen, and at other times they do nothing.
    m_splash = std::make_unique<CSplashScreen>();
    m_splash->Init(nullptr);
    m_splash->SetImage(picture);
    m_splash->SetProgressBarVisible(false);
    m_splash->SetTextOrigin(kSplashTextX, kSplashTextY);
    m_splash->Start();
}

void CApp::SetSplashProgress(int position, int stringId) {
    if (m_splash)
        m_splash->SetProgress(position, stringId);
}

void CApp::PostSplashAutoProgress(int low, int high, int steps) {
    if (m_splash)
        m_splash->PostAutoProgress(low, high, steps);
}

void CApp::StopSplash() {
    m_splash.reset();
}

void CApp::LoadProfileSettings() {
    SetLegacyCodePage(GetLegacyCodePageOption());
    m_docManager.reset(); // a manager of an earlier start goes first: the framework knows one at a time
    m_docManager = std::make_unique<CDocManager>();
    // The cast relies on CDocManager creating a CRecentFileList. The list belongs to the manager,
    // so it is read again for every new manager.
    static_cast<CRecentFileList*>(m_docManager->GetFileHistory())->LoadFromSettings();
}

void CApp::RegisterMovieTemplate() {
    // Needs the manager from LoadProfileSettings. The manager owns the template, and
    // m_movieTemplate merely refers to it.
    m_movieTemplate = CreateMovieDocTemplate(*m_docManager);
}

void CApp::RegisterScriptTemplate() {
    // An empty factory, the normal case, gives the editor's own script template. One set through
    // SetScriptTemplateFactory must be in place before this step.
    m_scriptTemplate = ScriptTemplateFactory() ? ScriptTemplateFactory()(*m_docManager)
                                               : CreateScriptDocTemplate(*m_docManager);
}

bool CApp::CreateMainFrame() {
    // Top-level windows are deleted through Destroy and not by a smart pointer, hence the raw
    // pointer. A frame that could not build itself is destroyed at once and does not become the
    // top window.
    auto* frame = new CMainFrame(*m_docManager);
    if (!frame->IsCreated()) {
        frame->Destroy();
        return false;
    }
    SetTopWindow(frame);
    return true;
}

void CApp::OpenHandedOverFiles() {
    std::vector<std::string> paths;
    {
        // The flag and the list change in one locked step. The files are opened after the lock is
        // released, so the server's callbacks are not held up during a long load.
        std::lock_guard<std::mutex> lock(m_handOverMutex);
        m_frameReady = true;
        paths.swap(m_handedOver);
    }
    if (paths.empty())
        return;
    RaiseMainWindow();
    for (const std::string& path : paths)
        OpenDocumentFile(path);
    EnablePanelsForActiveFrame();
}

void CApp::DestroyMainFrame() {
    // Destroy skips the close event, so nothing is asked and nothing can refuse. A main frame that
    // is already gone is accepted.
    if (wxFrame* frame = GetMainFrame())
        frame->Destroy();
}

void CApp::LoadSystemFonts() {
    GetSystemFontList();
}

void CApp::ShowMainWindow() {
    wxFrame* frame = GetMainFrame();
    // The frame is used without a check, so CreateMainFrame must have succeeded before this step.
    frame->Maximize(true);
    frame->Show(true);
    frame->Raise();
}

bool CApp::HasResourceGallery() {
    return CMainFrame::PanelOf<IResourceGalleryPanel>(PanelDialogs::kResourceGallery) != nullptr;
}

void CApp::LoadResources() {
    if (auto* gallery = CMainFrame::PanelOf<IResourceGalleryPanel>(PanelDialogs::kResourceGallery))
        gallery->LoadResources();
}

namespace {

// Lets the template wizard create its movie through the application without knowing CApp. It holds
// a reference, so it must not outlive the application. RunStartupWizard keeps it for just one
// call.
class CAppTemplateHost : public ITemplateDocumentHost {
public:
    explicit CAppTemplateHost(CApp& app) : m_app(app) {}
    CUntitledDoc* NewMovieDocument() override { return dynamic_cast<CUntitledDoc*>(m_app.NewMovieDocument()); }

private:
    CApp& m_app;
};

} // namespace

int CApp::RunStartupWizard() {
    CAppTemplateHost host(*this);
    return RunTemplateWizard(quarnel::ProgramFolder() / kWizardPluginName, host);
}

// The leading colons in the body choose the free function of the same name. Without them the
// method would call itself without end, and the same goes for DestroyPreviewWindow.
void CApp::DestroyActionMenu() {
    ::DestroyActionMenu();
}

void CApp::DestroyPreviewWindow() {
    ::DestroyPreviewWindow();
}

CMainFrame* CApp::GetEditorFrame() const {
    return CMainFrame::Get();
}
