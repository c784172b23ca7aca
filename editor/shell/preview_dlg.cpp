#include "editor/shell/preview_dlg.h"

#include "editor/shell/main_frame.h"
#include "editor/shell/output_panel.h"
#include "editor/stage/operations/current_objects.h"

#include <wx/display.h>

#include <filesystem>

namespace {

CPreviewDlg* s_preview = nullptr;

// What the player is given to empty it: the name of no file.
constexpr char kNoMovie[] = "not preview";
// How long, in ticks of 100 ms, a late full-screen size is watched for after leaving full screen, and how
// often it is undone at most (a window manager may insist on it).
constexpr int kRestoreTicks = 50;
constexpr int kRestoreTries = 3;

} // namespace

CPreviewDlg::CPreviewDlg(wxWindow* parent, const wxSize& stage)
    : wxDialog(parent, wxID_ANY, "Preview", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxCLOSE_BOX) {
    // Esc belongs to the movie unless the window is in full screen.
    SetEscapeId(wxID_NONE);
    SetClientSize(stage);
    m_savedRect = GetRect();
    CentreOnParent();
    m_player.Create("", "", 0, wxRect(wxPoint(0, 0), GetClientSize()), this, kPlayerId);
    m_player.SetFSCommandHandler(
        [this](const std::string& command, const std::string& argument) { DispatchFSCommand(*this, command, argument); });
    m_player.SetTraceHandler([this](const std::string& line) { ShowOutput(line + "\n"); });
    Bind(wxEVT_SIZE, &CPreviewDlg::OnSize, this);
    Bind(wxEVT_CHAR_HOOK, &CPreviewDlg::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { CloseAndDelete(); });
    m_restoreTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnRestoreTick(); });
}

CPreviewDlg::~CPreviewDlg() {
    if (s_preview == this)
        s_preview = nullptr;
}

bool CPreviewDlg::Open(const std::string& path) {
    m_moviePath = path;
    if (!m_player.GetWindow())
        return false;
    m_player.SetMovie(path);
    Show();
    m_player.GetWindow()->SetFocus();
    return true;
}

void CPreviewDlg::StopPlayer() {
    if (m_player.GetWindow()) {
        m_player.Stop();
        m_player.SetMovie(kNoMovie);
    }
}

void CPreviewDlg::CloseAndDelete() {
    const std::string path = m_moviePath;
    StopPreview();
    std::error_code ec;
    if (!path.empty())
        std::filesystem::remove(path, ec); // a file that cannot go stays, without a message
}

void CPreviewDlg::ShowOutput(const std::string& text) {
    CMainFrame* frame = CMainFrame::Get();
    if (!frame)
        return;
    frame->ShowOutputPane(0);
    if (COutputPanel* output = frame->GetOutputPanel())
        output->AppendText(text);
}

void CPreviewDlg::SetFullScreen(bool on) {
    if (on == m_fullScreen)
        return;
    if (on) {
        m_savedRect = GetRect();
        ShowFullScreen(true, wxFULLSCREEN_ALL);
        const wxRect screen = wxDisplay(wxDisplay::GetFromWindow(this) == wxNOT_FOUND
                                            ? 0u
                                            : unsigned(wxDisplay::GetFromWindow(this)))
                                  .GetGeometry();
        SetSize(screen);
        m_screenSize = screen.GetSize();
        m_restoreTimer.Stop();
    } else {
        ShowFullScreen(false);
        SetSize(m_savedRect);
        m_restoreTicks = kRestoreTicks;
        m_restoreTries = kRestoreTries;
        m_nudged = false;
        m_restoreTimer.Start(100);
    }
    m_fullScreen = on;
}

// Without a window manager that keeps full screen itself, the toolkit resizes the window to the screen
// behind its own back, and the X server's answer may come after the window was given its place back; the
// toolkit then takes that size as given and never asks again for a size it asked for last. So when the
// screen's size comes back, ask for another size first and for the saved place on the next tick.
void CPreviewDlg::OnRestoreTick() {
    if (m_fullScreen || --m_restoreTicks < 0) {
        m_restoreTimer.Stop();
        return;
    }
    const wxSize size = GetSize();
    if (size.x >= m_screenSize.x && size.y >= m_screenSize.y && m_restoreTries > 0) {
        SetSize(wxRect(m_savedRect.GetPosition(), m_savedRect.GetSize() + wxSize(1, 0)));
        m_nudged = true;
        --m_restoreTries;
    } else if (m_nudged) {
        SetSize(m_savedRect);
        m_nudged = false;
    }
}

void CPreviewDlg::OnSize(wxSizeEvent& event) {
    event.Skip();
    if (wxWindow* player = m_player.GetWindow()) {
        player->SetSize(wxRect(wxPoint(0, 0), GetClientSize()));
        player->Refresh();
    }
}

void CPreviewDlg::OnCharHook(wxKeyEvent& event) {
    if (m_fullScreen && event.GetKeyCode() == WXK_ESCAPE) {
        SetFullScreen(false);
        return;
    }
    event.Skip();
}

CPreviewDlg* GetPreviewWindow() {
    return s_preview;
}

CPreviewDlg* ShowPreview(const std::string& path) {
    StopPreview();
    // Owned by the active document frame's window: here the document frames are panes of the main frame,
    // so the main frame.
    CMainFrame* main = CMainFrame::Get();
    wxWindow* child = main ? static_cast<wxWindow*>(main->GetActiveChild()) : nullptr;
    wxWindow* owner = child ? wxGetTopLevelParent(child) : main;
    s_preview = new CPreviewDlg(owner, wxSize(GetStageWidth(), GetMovieStageHeight()));
    if (!s_preview->Open(path)) {
        s_preview->Destroy();
        s_preview = nullptr;
    }
    return s_preview;
}

void StopPreview() {
    if (!s_preview)
        return;
    CPreviewDlg* preview = std::exchange(s_preview, nullptr);
    preview->StopPlayer();
    preview->Hide();
    preview->Destroy();
}

void DestroyPreviewWindow() {
    StopPreview();
}
