#include "editor/shell/app.h"

#include "editor/document/untitled_view.h"
#include "editor/shell/hand_over_channel.h"
#include "editor/shell/plain_main_frame.h"
#include "editor/shell/recent_file_list.h"
#include "editor/shell/shell_strings.h"
#include "editor/shell/splash_screen.h"
#include "editor/shell/web_view_language.h"
#include "model/fonts/font_objects.h"
#include "platform/paths.h"

#include <wx/config.h>
#include <wx/docview.h>
#include <wx/log.h>
#include <wx/snglinst.h>
#include <wx/webview.h>

#include <chrono>
#include <cstdio>
#include <future>

namespace {

// Set when a second start has handed its arguments over: it then ends with success.
int s_exitCode = -1;

constexpr char kSocketName[] = "Quarnel-Ostrevan.socket";
constexpr int kSplashTextX = 18;
constexpr int kSplashTextY = 327;

// The document manager with the recent-file list on the settings.
class CDocManager : public wxDocManager {
public:
    CDocManager() : wxDocManager(0, false) { Initialize(); }
    wxFileHistory* OnCreateFileHistory() override { return new CRecentFileList; }
};

// The text after the last dot of the path, in lower case; empty when there is no dot.
std::string LowerExtension(const std::string& path) {
    const size_t dot = path.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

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
    wxDocument* doc = tmpl.CreateDocument(file, flags);
    if (!doc)
        return nullptr;
    doc->SetDocumentName(tmpl.GetDocumentName());
    doc->SetDocumentTemplate(&tmpl);
    const bool ok = (flags & wxDOC_NEW) ? doc->OnNewDocument() : doc->OnOpenDocument(file);
    if (!ok) {
        doc->DeleteAllViews();
        return nullptr;
    }
    if (!(flags & wxDOC_NEW))
        manager.AddFileToHistory(file);
    doc->Activate();
    return doc;
}

} // namespace

CApp::CApp() {
    SetAppName(wxString::FromUTF8(std::string(ShellStrings::kProductName)));
    SetVendorName(quarnel::kMakerName);
    // The settings are quarnel::Settings alone: no wx configuration object may appear and write its copy.
    wxConfigBase::DontCreateOnDemand();
    m_previousSink = quarnel::SetMessageSink(&m_messageSink);
    m_previousShell = SetDocumentShell(&m_documentServices);
}

CApp::~CApp() {
    StopHandOverServer();
    m_docManager.reset();
    SetDocumentShell(m_previousShell);
    quarnel::SetMessageSink(m_previousSink);
}

bool CApp::OnInit() {
    std::vector<std::string> args;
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
    StopHandOverServer();
    DestroyMainFrame();
    return false;
}

int CApp::ExitInstance() {
    StopHandOverServer();
    m_instance.reset(); // nothing is handed over any more: a new start may run on its own
    if (m_docManager)
        m_docManager->Clear(true);
    return m_startup.ExitInstance();
}

int CApp::ProcessExitCode(int result) {
    return s_exitCode >= 0 ? s_exitCode : result;
}

wxFrame* CApp::GetMainFrame() const {
    return m_mainFrame ? m_mainFrame->GetFrame() : nullptr;
}

// ---- Single instance and hand-over ----

int CApp::CheckSingleInstance(const std::vector<std::string>& args) {
    std::filesystem::path folder;
    try {
        folder = quarnel::TempFolder();
    } catch (const quarnel::PathError& e) {
        std::fprintf(stderr, "Quarnel: %s Another start will start another editor.\n", e.what());
        return 1;
    }
    wxLogNull quiet;
    m_instance = std::make_unique<wxSingleInstanceChecker>();
    if (!m_instance->Create(kInstanceName, wxString::FromUTF8(folder.string())) || !m_instance->IsAnotherRunning())
        return 1;
    m_instance.reset();
    std::vector<HandOverRecord> records;
    for (const std::string& arg : args)
        records.push_back({kHandOverPathRecord, arg});
    HandOverToRunningInstance(folder / kSocketName, records);
    s_exitCode = 0;
    return 0;
}

bool CApp::IsFirstInstance(const std::vector<std::string>& args) {
    return CheckSingleInstance(args) != 0;
}

void CApp::StartHandOverServer() {
    m_handOverStopping = false;
    m_handOver = std::make_unique<CHandOverServer>(
        [this] {
            CallOnMainThread([this] {
                RaiseMainWindow();
                return 0;
            });
        },
        [this](const HandOverRecord& record) {
            if (record.kind != kHandOverPathRecord)
                return 0;
            // The path as zero-terminated text.
            std::string path = record.data.substr(0, record.data.find('\0'));
            return CallOnMainThread([this, path] { return OpenDocumentFile(path) ? 1 : 0; });
        });
    try {
        m_handOver->Listen(quarnel::TempFolder() / kSocketName);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Quarnel: another start cannot hand its files to this editor: %s\n", e.what());
        m_handOver.reset();
    }
}

void CApp::StopHandOverServer() {
    m_handOverStopping = true;
    if (m_handOver)
        m_handOver->Stop();
    m_handOver.reset();
}

int CApp::CallOnMainThread(std::function<int()> work) {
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

wxDocument* CApp::OpenDocumentFile(const std::string& path) {
    if (!m_docManager)
        return nullptr;
    for (wxDocument* doc : m_docManager->GetDocumentsVector()) {
        if (SameFile(doc->GetFilename(), path)) {
            doc->Activate();
            return doc;
        }
    }
    const std::string extension = LowerExtension(path);
    if ((extension == "qnp" || extension == "jwp") && m_movieTemplate)
        return CreateWithTemplate(*m_docManager, *m_movieTemplate, path, wxDOC_SILENT);
    quarnel::ShowMessage(std::string(ShellStrings::kUnknownExtension), quarnel::MessageKind::Warning);
    return nullptr;
}

wxDocument* CApp::NewMovieDocument() {
    if (!m_docManager || !m_movieTemplate)
        return nullptr;
    return CreateWithTemplate(*m_docManager, *m_movieTemplate, {}, wxDOC_NEW);
}

bool CApp::OpenFile(const std::string& path) {
    return OpenDocumentFile(path) != nullptr;
}

bool CApp::NewProject() {
    m_newProjectFlag = 1;
    wxDocument* doc = NewMovieDocument();
    GetDocumentShell().ShowPropertiesPages(1, 1);
    return doc != nullptr;
}

int CApp::CountOpenDocuments() {
    return m_docManager ? static_cast<int>(m_docManager->GetDocumentsVector().size()) : 0;
}

// ---- Start-up steps ----

void CApp::PrepareWebViews() {
    ApplyWebViewLanguage(ProcessLanguageTag());
}

bool CApp::IsWebViewAvailable() {
    return wxWebView::IsBackendAvailable(wxWebViewBackendDefault);
}

void CApp::StartSplash() {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxImage picture;
    {
        wxLogNull quiet; // a missing picture only means no splash screen
        picture.LoadFile(wxString::FromUTF8((quarnel::ProgramFolder() / "Images" / "Splash.png").string()),
                         wxBITMAP_TYPE_PNG);
    }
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
    m_docManager = std::make_unique<CDocManager>();
    static_cast<CRecentFileList*>(m_docManager->GetFileHistory())->LoadFromSettings();
}

void CApp::RegisterMovieTemplate() {
    m_movieTemplate = CreateMovieDocTemplate(*m_docManager);
}

void CApp::RegisterScriptTemplate() {
    // The script documents' template comes with the script editor; until then no template is registered
    // and script files are refused like any unknown extension.
}

bool CApp::CreateMainFrame() {
    auto* frame = new CPlainMainFrame(*m_docManager);
    m_mainFrame = frame;
    SetTopWindow(frame);
    StartHandOverServer();
    return true;
}

void CApp::DestroyMainFrame() {
    if (wxFrame* frame = GetMainFrame())
        frame->Destroy();
    m_mainFrame = nullptr;
}

void CApp::LoadSystemFonts() {
    GetSystemFontList();
}

void CApp::ShowMainWindow() {
    wxFrame* frame = GetMainFrame();
    frame->Maximize(true);
    frame->Show(true);
    frame->Raise();
}

bool CApp::HasResourceGallery() {
    return m_mainFrame && m_mainFrame->HasResourceGallery();
}

void CApp::LoadResources() {
    if (m_mainFrame)
        m_mainFrame->LoadResources();
}

int CApp::RunStartupWizard() {
    // The template wizard comes with the document routing of the main frame; until then start-up opens a
    // new untitled movie in its place.
    return 0;
}

void CApp::DestroyActionMenu() {
    // The Actions panel's snippet menu comes with the panel.
}

void CApp::DestroyPreviewWindow() {
    // The test-movie preview window comes with Test Movie.
}
