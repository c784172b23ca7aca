#include "editor/library/player_view.h"

#include "editor/library/player_page.h"

#include <wx/filesys.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/webview.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

class CFolderPlayerFiles : public IPlayerFiles {
public:
    explicit CFolderPlayerFiles(std::filesystem::path folder) : m_folder(std::move(folder)) {}
    wxInputStream* Open(const std::string& name) const override {
        std::error_code ec;
        const std::filesystem::path file = m_folder / name;
        if (!std::filesystem::is_regular_file(file, ec))
            return nullptr;
        auto* stream = new wxFileInputStream(wxString::FromUTF8(file.string()));
        if (!stream->IsOk()) {
            delete stream;
            return nullptr;
        }
        return stream;
    }

private:
    std::filesystem::path m_folder;
};

class CMemoryPlayerFiles : public IPlayerFiles {
public:
    explicit CMemoryPlayerFiles(std::map<std::string, std::string_view> files) : m_files(std::move(files)) {}
    wxInputStream* Open(const std::string& name) const override {
        const auto it = m_files.find(name);
        return it == m_files.end() ? nullptr : new wxMemoryInputStream(it->second.data(), it->second.size());
    }

private:
    std::map<std::string, std::string_view> m_files;
};

// Every live view by id, the latest first to answer.
struct ViewEntry {
    CMoviePlayerView* view;
    wxWebView* web;
};
std::vector<ViewEntry>& Views() {
    static std::vector<ViewEntry> views;
    return views;
}
int s_nextId = 1;

CMoviePlayerView* FindView(int id) {
    for (const ViewEntry& e : Views())
        if (e.view->Id() == id)
            return e.view;
    return nullptr;
}

wxFSFile* MakeFile(wxInputStream* stream, const std::string& uri, const std::string& name) {
    if (!stream)
        return nullptr;
    return new wxFSFile(stream, wxString::FromUTF8(uri), wxString::FromUTF8(player_page::ContentType(name)),
                        wxString(), wxDateTime::Now());
}

class CPlayerSchemeHandler : public wxWebViewHandler {
public:
    CPlayerSchemeHandler() : wxWebViewHandler(player_page::kScheme) {}

    wxFSFile* GetFile(const wxString& uri) override {
        const std::string address = uri.utf8_string();
        const std::optional<player_page::Request> request = player_page::ParseRequest(address);
        if (!request)
            return nullptr;
        using Kind = player_page::Request::Kind;
        if (request->kind == Kind::PlayerFile) {
            if (Views().empty())
                return nullptr;
            return MakeFile(Views().back().view->Files().Open(request->file), address, request->file);
        }
        CMoviePlayerView* view = FindView(request->view);
        if (!view)
            return nullptr;
        if (request->kind == Kind::Page) {
            static const std::string page = player_page::PageHtml();
            return MakeFile(new wxMemoryInputStream(page.data(), page.size()), address, "index.html");
        }
        // Only the current load's movie and the regular files inside its folder.
        if (request->load != view->LoadNumber() || view->MoviePath().empty())
            return nullptr;
        std::filesystem::path file = view->MoviePath();
        if (request->file != file.filename().string()) {
            const std::optional<std::filesystem::path> inside =
                player_page::MovieFolderFile(view->MovieFolder(), request->file);
            if (!inside)
                return nullptr;
            file = *inside;
        }
        auto* stream = new wxFileInputStream(wxString::FromUTF8(file.string()));
        if (!stream->IsOk()) {
            delete stream;
            return nullptr;
        }
        return MakeFile(stream, address, request->file);
    }
};

// Runs a script in the page without asking for its result. The web view's own asynchronous call reports
// the result to the window later, which may be gone by then (a preview closed right after a command); the
// engine's call without a callback leaves nothing behind. Looked up in the process, as the engine comes
// with the web view library and no development files of it are installed.
void RunScriptWithoutResult(wxWebView* web, const std::string& script) {
    using RunJavascript = void (*)(void*, const char*, void*, void*, void*);
    static const auto run = reinterpret_cast<RunJavascript>(::dlsym(RTLD_DEFAULT, "webkit_web_view_run_javascript"));
    void* native = web->GetNativeBackend();
    if (run && native)
        run(native, script.c_str(), nullptr, nullptr, nullptr);
    else
        web->RunScriptAsync(wxString::FromUTF8(script));
}

wxSharedPtr<wxWebViewHandler>& Handler() {
    static wxSharedPtr<wxWebViewHandler> handler(new CPlayerSchemeHandler);
    return handler;
}

// The scheme with the web engine itself, once per web context. The web view's own registration binds the
// scheme to the view that registers first, for the whole process, and the engine refuses every later one
// ("Cannot register URI scheme ... more than once"): a preview made after that view went would be served
// by a window that is gone. Registered here, the scheme answers from the list of live views, whatever view
// opened first. The engine comes with the web view library, without development files: its calls are
// looked up in the process.
namespace engine {

using GetDefaultContext = void* (*)();
using GetViewContext = void* (*)(void*);
using RegisterScheme = void (*)(void*, const char*, void (*)(void*, void*), void*, void (*)(void*));
using GetUri = const char* (*)(void*);
using Finish = void (*)(void*, void*, int64_t, const char*);
using FinishError = void (*)(void*, void*);
using NewMemoryStream = void* (*)(const void*, ssize_t, void (*)(void*));
using Unref = void (*)(void*);
using QuarkFromString = uint32_t (*)(const char*);
using NewError = void* (*)(uint32_t, int, const char*);
using FreeError = void (*)(void*);
using GetSecurityManager = void* (*)(void*);
using MarkScheme = void (*)(void*, const char*);

template <typename Function> Function Find(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_DEFAULT, name));
}

// Serves one request of the scheme through the handler; an address it does not serve is answered as a file
// not found.
void OnRequest(void* request, void*) {
    static const auto uri = Find<GetUri>("webkit_uri_scheme_request_get_uri");
    static const auto finish = Find<Finish>("webkit_uri_scheme_request_finish");
    static const auto finishError = Find<FinishError>("webkit_uri_scheme_request_finish_error");
    static const auto newStream = Find<NewMemoryStream>("g_memory_input_stream_new_from_data");
    static const auto unref = Find<Unref>("g_object_unref");
    static const auto quark = Find<QuarkFromString>("g_quark_from_static_string");
    static const auto newError = Find<NewError>("g_error_new_literal");
    static const auto freeError = Find<FreeError>("g_error_free");
    if (!uri || !finish || !finishError || !newStream || !unref || !quark || !newError || !freeError)
        return;
    const char* address = uri(request);
    std::unique_ptr<wxFSFile> file(address ? Handler()->GetFile(wxString::FromUTF8(address)) : nullptr);
    wxInputStream* stream = file ? file->GetStream() : nullptr;
    if (!stream) {
        void* error = newError(quark("quarnel-preview"), 1, "no such file");
        finishError(request, error);
        freeError(error);
        return;
    }
    std::vector<char> bytes;
    char chunk[65536];
    while (!stream->Eof()) {
        stream->Read(chunk, sizeof chunk);
        const size_t n = stream->LastRead();
        if (n == 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    const int64_t length = int64_t(bytes.size());
    void* data = std::malloc(std::max<size_t>(bytes.size(), 1));
    if (!data)
        return;
    std::copy(bytes.begin(), bytes.end(), static_cast<char*>(data));
    void* input = newStream(data, ssize_t(length), std::free);
    finish(request, input, length, file->GetMimeType().utf8_string().c_str());
    unref(input);
}

enum class Registration { Failed, Before, Now };

// The scheme registered on the context (null: the engine's default one) when it is not yet.
Registration RegisterOn(void* context) {
    static std::vector<void*> registered;
    static const auto defaultContext = Find<GetDefaultContext>("webkit_web_context_get_default");
    static const auto registerScheme = Find<RegisterScheme>("webkit_web_context_register_uri_scheme");
    static const auto securityManager = Find<GetSecurityManager>("webkit_web_context_get_security_manager");
    static const auto secure = Find<MarkScheme>("webkit_security_manager_register_uri_scheme_as_secure");
    static const auto cors = Find<MarkScheme>("webkit_security_manager_register_uri_scheme_as_cors_enabled");
    if (!context && defaultContext)
        context = defaultContext();
    if (!context || !registerScheme)
        return Registration::Failed;
    if (std::find(registered.begin(), registered.end(), context) != registered.end())
        return Registration::Before;
    registerScheme(context, player_page::kScheme, OnRequest, nullptr, nullptr);
    if (void* manager = securityManager ? securityManager(context) : nullptr) {
        if (secure)
            secure(manager, player_page::kScheme);
        if (cors)
            cors(manager, player_page::kScheme);
    }
    registered.push_back(context);
    return Registration::Now;
}

// The context of a made web view; null when it cannot be told.
void* ContextOf(wxWebView* web) {
    static const auto viewContext = Find<GetViewContext>("webkit_web_view_get_context");
    void* native = web ? web->GetNativeBackend() : nullptr;
    return native && viewContext ? viewContext(native) : nullptr;
}

} // namespace engine

} // namespace

std::shared_ptr<const IPlayerFiles> FolderPlayerFiles(const std::filesystem::path& folder) {
    return std::make_shared<CFolderPlayerFiles>(folder);
}

std::shared_ptr<const IPlayerFiles> MemoryPlayerFiles(std::map<std::string, std::string_view> files) {
    return std::make_shared<CMemoryPlayerFiles>(std::move(files));
}

CMoviePlayerView::CMoviePlayerView(wxWindow* parent, const wxRect& rect, int controlId,
                                   std::shared_ptr<const IPlayerFiles> files)
    : m_id(s_nextId++), m_files(std::move(files)) {
    m_web = wxWebView::New(wxWebViewBackendDefault);
    if (!m_web)
        return;
    // The engine's own registration where the engine offers one; else the web view's (one view at a time).
    const bool onEngine = engine::RegisterOn(nullptr) != engine::Registration::Failed;
    if (!onEngine)
        m_web->RegisterHandler(Handler());
    Views().push_back({this, m_web});
    m_web->Create(parent, controlId, wxString::FromUTF8(player_page::PageAddress(m_id)), rect.GetPosition(),
                  rect.GetSize());
    // A view of a context of its own: the scheme there too, and the page asked for again.
    if (void* context = onEngine ? engine::ContextOf(m_web) : nullptr;
        context && engine::RegisterOn(context) == engine::Registration::Now)
        m_web->LoadURL(wxString::FromUTF8(player_page::PageAddress(m_id)));
    m_web->EnableContextMenu(false);
    m_web->AddScriptMessageHandler(player_page::kMessageHandler);
    m_web->Bind(wxEVT_WEBVIEW_SCRIPT_MESSAGE_RECEIVED, &CMoviePlayerView::OnMessage, this);
    m_web->Bind(wxEVT_DESTROY, &CMoviePlayerView::OnDestroy, this);
}

CMoviePlayerView::~CMoviePlayerView() {
    wxWebView* web = m_web;
    Forget();
    if (web)
        web->Destroy();
}

void CMoviePlayerView::Forget() {
    auto& views = Views();
    views.erase(std::remove_if(views.begin(), views.end(), [this](const ViewEntry& e) { return e.view == this; }),
                views.end());
    if (m_web) {
        m_web->Unbind(wxEVT_WEBVIEW_SCRIPT_MESSAGE_RECEIVED, &CMoviePlayerView::OnMessage, this);
        m_web->Unbind(wxEVT_DESTROY, &CMoviePlayerView::OnDestroy, this);
    }
    m_web = nullptr;
}

void CMoviePlayerView::OnDestroy(wxWindowDestroyEvent& event) {
    // The parent went first and took the web view with it.
    if (event.GetEventObject() == m_web)
        Forget();
    event.Skip();
}

wxWindow* CMoviePlayerView::GetWindow() {
    return m_web;
}

void CMoviePlayerView::Run(const std::string& script) {
    if (!m_web)
        return;
    if (m_ready)
        RunScriptWithoutResult(m_web, script);
    else
        m_pending.push_back(script);
}

void CMoviePlayerView::LoadMovie(const std::string& path) {
    std::error_code ec;
    LoadMovie(path, std::filesystem::absolute(path, ec).parent_path());
}

void CMoviePlayerView::LoadMovie(const std::string& path, const std::filesystem::path& folder) {
    m_restarts = 0;
    m_moviePath = path;
    m_movieFolder = folder;
    m_stopped = false;
    ++m_load;
    m_movieWidth = m_movieHeight = 0;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        // No such file: the view shows nothing.
        m_moviePath.clear();
        Run("quarnel.unload();");
        return;
    }
    const std::string name = std::filesystem::path(path).filename().string();
    Run(player_page::LoadScript(player_page::MovieAddress(m_id, m_load, name), m_background, m_hasBackground));
}

void CMoviePlayerView::StopMovie() {
    m_stopped = true;
    Run("quarnel.stop();");
}

void CMoviePlayerView::PlayMovie() {
    m_stopped = false;
    Run("quarnel.play();");
}

void CMoviePlayerView::SetScaleMode(int mode) {
    m_scaleMode = mode;
    Run("quarnel.scale(" + std::to_string(mode) + ");");
}

void CMoviePlayerView::SetMenu(bool on) {
    m_menu = on ? 1 : 0;
    Run(std::string("quarnel.menu(") + (on ? "true" : "false") + ");");
}

void CMoviePlayerView::Restart() {
    if (!m_web)
        return;
    ++m_restarts;
    m_ready = false;
    m_pending.clear();
    if (m_scaleMode >= 0)
        SetScaleMode(m_scaleMode);
    if (m_menu >= 0)
        SetMenu(m_menu == 1);
    const bool stopped = m_stopped;
    const int restarts = m_restarts;
    LoadMovie(std::string(m_moviePath), std::filesystem::path(m_movieFolder));
    m_restarts = restarts;
    if (stopped)
        StopMovie();
    m_web->LoadURL(wxString::FromUTF8(player_page::PageAddress(m_id)));
}

void CMoviePlayerView::SetBackgroundColour(uint32_t rgb) {
    m_background = rgb & 0xFFFFFF;
    m_hasBackground = true;
    // The web player takes its colour when it loads a movie: a movie already shown is loaded again with it,
    // so that the colour shows at once.
    if (!m_moviePath.empty()) {
        const bool stopped = m_stopped;
        LoadMovie(std::string(m_moviePath), std::filesystem::path(m_movieFolder));
        if (stopped)
            StopMovie();
    }
}

void CMoviePlayerView::OnMessage(wxWebViewEvent& event) {
    const std::vector<std::string> fields = player_page::DecodeMessage(event.GetString().utf8_string());
    if (fields.empty())
        return;
    const std::string& kind = fields[0];
    if (kind == "ready") {
        m_ready = true;
        std::vector<std::string> pending;
        pending.swap(m_pending);
        for (const std::string& script : pending)
            RunScriptWithoutResult(m_web, script);
    } else if (kind == "trace" && fields.size() == 2) {
        if (m_onTrace)
            m_onTrace(fields[1]);
    } else if (kind == "fscommand" && fields.size() == 3) {
        if (m_onFSCommand)
            m_onFSCommand(fields[1], fields[2]);
    } else if (kind == "failed") {
        // Twice at most for one movie: a movie the player cannot start stays as the player left it.
        if (m_restarts < 2 && !m_moviePath.empty())
            Restart();
    } else if (kind == "meta" && fields.size() == 3) {
        m_movieWidth = std::atoi(fields[1].c_str());
        m_movieHeight = std::atoi(fields[2].c_str());
    }
}
