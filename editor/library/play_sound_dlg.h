#pragma once

#include "editor/library/sound_player.h"

#include <wx/dialog.h>
#include <wx/timer.h>

#include <memory>
#include <string>

class CSoundElement;
class wxButton;
class wxSlider;

// The sound player dialog: plays a library sound, follows its position on a slider (0 to 1000) from the
// bytes that pass the grabber, lets the user seek and stop, and closes by itself when playing ends.
class CPlaySoundDlg : public wxDialog {
public:
    static constexpr int kSliderId = 2125;

    CPlaySoundDlg(wxWindow* parent, const std::string& title);
    ~CPlaySoundDlg() override;

    // The bytes stay the caller's while the dialog lives; false when they cannot be played (the dialog is
    // then not to be shown).
    bool SetSound(const uint8_t* data, size_t length, uint64_t totalSamples, int channels, bool is16Bit);

    wxSlider* GetSlider() const { return m_slider; }
    wxButton* GetStopButton() const { return m_stop; }
    const CPlaySoundPosition& GetPosition() const { return m_position; }
    CSoundPlayer* GetPlayer() const { return m_player.get(); }
    // The slider moved to p by the user: the player seeks there.
    void SeekTo(int p);

private:
    bool TransferDataToWindow() override;
    void OnGrabberBuffer(size_t bytes);
    void OnPoll(wxTimerEvent& event);
    void OnScroll(wxScrollEvent& event);
    void EndPlaying();

    std::unique_ptr<CSoundPlayer> m_player;
    CPlaySoundPosition m_position;
    wxSlider* m_slider;
    wxButton* m_stop;
    wxTimer m_poll;
    // Bytes the grabber counted on its thread, taken up on the dialog's.
    std::atomic<size_t> m_grabbed{0};
};

// Plays one library sound in the sound player dialog, modal, titled by the sound's name: its encoded bytes,
// sample count, channels and sample size. Nothing happens without a sound or with bytes that cannot play.
void PlaySoundElement(CSoundElement* sound);
