/*
 * Shows the start-up picture and status text in a borderless window whose content is decided by a
 * CSplashState. CSplashScreen keeps the settings and the window pointer, and Start copies the
 * settings into a new window, so image, bar and text origin must be set before it. A stage goes
 * from SetProgress through ApplyProgress into the state, which tells whether a repaint is needed,
 * and is then reported to the observer. The automatic advance instead runs on the window's timer
 * and reports nothing.
 */
#include "editor/shell/splash_screen.h"

#include "editor/shell/event_pump.h"
#include "editor/shell/shell_strings.h"

#include <wx/dcbuffer.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/timer.h>

namespace {

// One observer serves every splash screen; the static is made at first use, so it exists whenever
// it is set or read.
CSplashScreen::StageObserver& Observer() {
    static CSplashScreen::StageObserver observer;
    return observer;
}

constexpr size_t kMaxTextLength = 255;

} // namespace

// The splash window: the picture, the status text and, when switched on, the bar.
class CSplashWnd : public wxFrame {
public:
    CSplashWnd(CSplashScreen& owner, wxWindow* parent, const wxImage& image, bool showBar, wxPoint textOrigin)
        : wxFrame(parent, wxID_ANY, wxString(), wxDefaultPosition, wxSize(image.GetWidth(), image.GetHeight()),
                  wxBORDER_NONE | wxFRAME_NO_TASKBAR | wxFRAME_TOOL_WINDOW | wxCLIP_CHILDREN),
          m_owner(owner), m_picture(image), m_state(showBar), m_textOrigin(textOrigin), m_timer(this) {
        // wxAutoBufferedPaintDC needs this style: OnPaint draws the whole background itself and
        // nothing erases it beforehand.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        SetCursor(wxCursor(wxCURSOR_ARROWWAIT));
        // Italic Tahoma, 8 points; where the face is missing the font system takes its sans-serif family.
        m_font = wxFont(wxFontInfo(8).FaceName("Tahoma").Italic());
        Bind(wxEVT_PAINT, &CSplashWnd::OnPaint, this);
        Bind(wxEVT_TIMER, &CSplashWnd::OnTimer, this);
    }

    void ApplyProgress(int position, const std::optional<std::string>& text) {
        m_timer.Stop();
        const bool repaint = m_state.SetProgress(position, text);
        UpdateBar();
        if (repaint) {
            // Refresh only marks the window as dirty; Update paints it now, since start-up may not
            // return to the event loop for a while.
            Refresh();
            Update();
        }
        m_owner.Report(m_state);
    }

    // Puts the bar at low at once; the first step follows a second later. The text stays as it
    // was, so no repaint of the picture is asked for.
    void StartAdvance(int low, int high, int steps) {
        m_state.StartAutoProgress(low, high, steps);
        UpdateBar();
        m_timer.Start(1000);
    }

    const CSplashState& State() const { return m_state; }

private:
    // The gauge is made at the first stage after which the state has a bar, and later calls only
    // move it. Its range of 100 matches the state's clamped position.
    void UpdateBar() {
        if (!m_state.HasBar())
            return;
        if (!m_bar) {
            const wxSize client = GetClientSize();
            const CSplashState::Rect r = CSplashState::BarRect(client.x, client.y);
            m_bar = new wxGauge(this, wxID_ANY, 100, wxPoint(r.x, r.y), wxSize(r.width, r.height));
        }
        m_bar->SetValue(m_state.Position());
    }

    void OnTimer(wxTimerEvent&) {
        // The last Tick moves the position and still returns false, so the bar must be updated
        // after the timer stops too.
        if (!m_state.Tick())
            m_timer.Stop();
        UpdateBar();
    }

    void OnPaint(wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        dc.DrawBitmap(m_picture, 0, 0);
        if (!m_state.Text().empty()) {
            dc.SetFont(m_font);
            dc.SetTextForeground(*wxBLACK);
            dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
            dc.DrawText(wxString::FromUTF8(m_state.Text()), m_textOrigin);
        }
    }

    // Used only by ApplyProgress, which the owner itself calls, so a window waiting for deletion
    // does not reach back to it.
    CSplashScreen& m_owner;
    wxBitmap m_picture;
    CSplashState m_state;
    wxPoint m_textOrigin;
    wxFont m_font;
    wxTimer m_timer;
    // A child of this window, which deletes it; null until UpdateBar first needs it.
    wxGauge* m_bar = nullptr;
};

void CSplashScreen::SetStageObserver(StageObserver observer) {
    Observer() = std::move(observer);
}

CSplashScreen::CSplashScreen() {
    Init(nullptr);
}

CSplashScreen::~CSplashScreen() {
    Stop();
}

void CSplashScreen::Init(wxWindow* parent) {
    // The window goes first because it was built from the settings that are reset below.
    Stop();
    m_parent = parent;
    m_image = wxImage();
    m_showProgressBar = true;
    m_textX = m_textY = 0;
}

void CSplashScreen::SetImage(const wxImage& image) {
    // wxImage copies share their pixels, so Copy is what detaches this one from the caller's. A
    // later image is ignored until Init clears the field.
    if (!m_image.IsOk() && image.IsOk())
        m_image = image.Copy();
}

void CSplashScreen::SetTextOrigin(int x, int y) {
    m_textX = x;
    m_textY = y;
}

void CSplashScreen::Start() {
    if (m_window || !m_image.IsOk())
        return;
    m_window = new CSplashWnd(*this, m_parent, m_image, m_showProgressBar, wxPoint(m_textX, m_textY));
    // The monitor under the mouse, else the desktop's work area.
    wxRect area = wxGetClientDisplayRect();
    const int display = wxDisplay::GetFromPoint(wxGetMousePosition());
    if (display != wxNOT_FOUND)
        area = wxDisplay(static_cast<unsigned>(display)).GetGeometry();
    int x, y;
    CSplashState::CentreIn({area.x, area.y, area.width, area.height}, m_image.GetWidth(), m_image.GetHeight(), x, y);
    m_window->Move(x, y);
    m_window->ShowWithoutActivating();
    PumpWindowEvents();
}

// An unknown id gives an empty text, which still counts as a given text and so wipes the line
// instead of keeping the previous one.
bool CSplashScreen::SetProgress(int position, int stringId) {
    if (!m_window)
        return false;
    std::string text(ShellStrings::Text(stringId));
    if (text.size() > kMaxTextLength)
        text.resize(kMaxTextLength);
    m_window->ApplyProgress(position, text);
    PumpWindowEvents();
    return true;
}

bool CSplashScreen::PostAutoProgress(int low, int high, int steps) {
    if (!m_window)
        return false;
    m_window->StartAdvance(low, high, steps);
    return true;
}

void CSplashScreen::Stop() {
    if (!m_window)
        return;
    // Destroy may delete the frame only later, from the event loop. Clearing the pointer at once
    // makes later stages return false and a second Stop do nothing.
    m_window->Destroy();
    m_window = nullptr;
}

wxWindow* CSplashScreen::GetWindow() const {
    return m_window;
}

// The pointer leads into the window, so it must not be kept beyond Stop or Init.
const CSplashState* CSplashScreen::GetState() const {
    return m_window ? &m_window->State() : nullptr;
}

void CSplashScreen::Report(const CSplashState& state) {
    if (Observer())
        Observer()(*this, {state.Position(), state.Text(), wxIsMainThread()});
}
