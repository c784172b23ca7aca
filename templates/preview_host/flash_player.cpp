/*
 * Stretches a player view over a plain panel and passes movie commands on to it, turning Windows
 * colours into the player's byte order and refitting the view whenever the panel changes size.
 */
#include "templates/preview_host/flash_player.h"

bool CFlashPlayer::Create(wxWindow* parent, wxWindowID id, const wxRect& rect, const wxString& name) {
    if (!wxPanel::Create(parent, id, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE, name))
        return false;
    m_player.Create("CFlashPlayer", name.utf8_string(), 0, wxRect(wxPoint(0, 0), GetClientSize()), this, wxID_ANY);
    Bind(wxEVT_SIZE, &CFlashPlayer::OnSize, this);
    return true;
}

void CFlashPlayer::SetMovie(const std::string& path) {
    m_path = path;
    m_player.SetMovie(path);
}

void CFlashPlayer::Play() {
    m_player.Play();
}

void CFlashPlayer::Stop() {
    m_player.Stop();
}

void CFlashPlayer::SetBackgroundColor(uint32_t windowsColour) {
    m_player.SetBackgroundColor(PlayerColourFromWindows(windowsColour));
}

void CFlashPlayer::PlaceInFrame(const wxRect& frame) {
    SetSize(PreviewRectInFrame(frame));
}

void CFlashPlayer::OnSize(wxSizeEvent& event) {
    if (wxWindow* view = m_player.GetWindow())
        view->SetSize(wxRect(wxPoint(0, 0), GetClientSize()));
    event.Skip();
}

uint32_t PlayerColourFromWindows(uint32_t windowsColour) {
    // Red and blue change places, green stays and the top byte is dropped: 0x00112233 gives
    // 0x332211.
    return ((windowsColour & 0xFF) << 16) | (windowsColour & 0xFF00) | ((windowsColour >> 16) & 0xFF);
}

wxRect PreviewRectInFrame(const wxRect& frame) {
    // A 340 × 250 frame at (10, 10) gives 336 × 246 at (12, 12).
    return frame.Deflate(2, 2);
}
