/*
 * Plays one sound in a dialog and moves a slider along with it. SetSound opens the bytes in a
 * player, showing the dialog starts it, and a timer then carries the progress over. The player's
 * grabber callback only adds to m_grabbed, which OnPoll empties into m_position to get the next
 * slider value, so the callback itself touches no control. The Stop button and an event reported
 * by the player both leave through EndPlaying.
 */
#include "editor/library/play_sound_dlg.h"

#include "model/sound_element.h"
#include "swf/sound/sound_impl.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/slider.h>

namespace {

// How often the dialog takes up the grabber's count and the graph's events.
constexpr int kPollMs = 20;

} // namespace

CPlaySoundDlg::CPlaySoundDlg(wxWindow* parent, const std::string& title)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(title)) {
    m_slider = new wxSlider(this, kSliderId, 0, 0, CPlaySoundPosition::kRange, wxDefaultPosition,
                            wxDLG_UNIT(this, wxSize(254, 13)));
    m_slider->SetPageSize(CPlaySoundPosition::kStep);
    m_slider->SetLineSize(CPlaySoundPosition::kStep);
    m_stop = new wxButton(this, wxID_STOP, "&Stop", wxDefaultPosition, wxDLG_UNIT(this, wxSize(50, 14)));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_slider, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, wxDLG_UNIT(this, wxSize(7, 0)).x);
    sizer->Add(m_stop, 0, wxALIGN_CENTER | wxALL, wxDLG_UNIT(this, wxSize(7, 0)).x);
    SetSizerAndFit(sizer);
    m_stop->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndPlaying(); });
    m_slider->Bind(wxEVT_SCROLL_CHANGED, &CPlaySoundDlg::OnScroll, this);
    // Dragging seeks on each move of the thumb, not just when it is let go.
    m_slider->Bind(wxEVT_SCROLL_THUMBTRACK, &CPlaySoundDlg::OnScroll, this);
    m_slider->Bind(wxEVT_SCROLL_LINEUP, &CPlaySoundDlg::OnScroll, this);
    m_slider->Bind(wxEVT_SCROLL_LINEDOWN, &CPlaySoundDlg::OnScroll, this);
    m_slider->Bind(wxEVT_SCROLL_PAGEUP, &CPlaySoundDlg::OnScroll, this);
    m_slider->Bind(wxEVT_SCROLL_PAGEDOWN, &CPlaySoundDlg::OnScroll, this);
    m_poll.Bind(wxEVT_TIMER, &CPlaySoundDlg::OnPoll, this);
}

// The player is released here by hand because its callback adds to m_grabbed, which is declared
// after m_player and would otherwise be destroyed before it.
CPlaySoundDlg::~CPlaySoundDlg() {
    m_poll.Stop();
    m_player.reset();
}

bool CPlaySoundDlg::SetSound(const uint8_t* data, size_t length, uint64_t totalSamples, int channels, bool is16Bit) {
    // The old player goes first, so a failed open leaves none, and the later checks of m_player
    // then skip playing and seeking.
    m_player.reset();
    auto player = std::make_unique<CSoundPlayer>();
    const int bytesPerSample = is16Bit ? 2 : 1;
    if (!player->CreateGraph() ||
        !player->OpenMemoryWithGrabber(
            data, length, [this](size_t bytes) { m_grabbed += bytes; }, channels, bytesPerSample))
        return false;
    m_player = std::move(player);
    m_position.SetSound(totalSamples, channels, bytesPerSample);
    return true;
}

// wxWidgets calls this while the dialog is being shown, so the sound starts with the window and
// not already in SetSound.
bool CPlaySoundDlg::TransferDataToWindow() {
    m_slider->SetValue(0);
    if (m_player) {
        m_player->Play();
        m_poll.Start(kPollMs);
    }
    return wxDialog::TransferDataToWindow();
}

void CPlaySoundDlg::OnGrabberBuffer(size_t bytes) {
    m_slider->SetValue(m_position.OnGrabberBuffer(bytes));
}

void CPlaySoundDlg::OnPoll(wxTimerEvent&) {
    // Reading and clearing are one atomic step, so bytes added meanwhile are kept for the next
    // tick.
    if (const size_t bytes = m_grabbed.exchange(0))
        OnGrabberBuffer(bytes);
    // The end of the sound, and a graph that gave up, end the dialog.
    if (m_player && m_player->PollEvents() != CSoundPlayer::kNone)
        EndPlaying();
}

void CPlaySoundDlg::SeekTo(int p) {
    m_slider->SetValue(p);
    if (m_player)
        m_player->SeekToFraction(m_position.SeekTo(p));
}

void CPlaySoundDlg::OnScroll(wxScrollEvent& event) {
    // The slider never keeps the keyboard focus.
    m_stop->SetFocus();
    SeekTo(event.GetPosition());
}

void CPlaySoundDlg::EndPlaying() {
    m_poll.Stop();
    if (m_player) {
        m_player->Stop();
        m_player.reset();
    }
    // EndModal is only valid for a dialog run by ShowModal; one shown otherwise is hidden.
    if (IsModal())
        EndModal(wxID_OK);
    else
        Hide();
}

void PlaySoundElement(CSoundElement* sound) {
    const CSoundImpl* impl = sound ? sound->GetSound() : nullptr;
    if (!impl)
        return;
    CPlaySoundDlg dialog(nullptr, sound->m_name);
    // An m_isStereo of 0 gives one channel and 1 gives two.
    if (dialog.SetSound(impl->GetData(), impl->GetDataLength(), impl->m_sampleCount, impl->m_isStereo + 1,
                        impl->m_is16Bit != 0))
        dialog.ShowModal();
}
