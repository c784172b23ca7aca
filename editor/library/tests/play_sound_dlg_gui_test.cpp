// The sound player dialog under Xvfb with the fake sink: it plays a sound to its end, following it on the
// slider, and closes by itself; Stop ends it at once. A library sound opens it titled by its name.
#include "editor/library/play_sound_dlg.h"
#include "model/sound_element.h"
#include "swf/sound/sound_impl.h"
#include "platform/tests/temp_folder.h"
#include "swf/sound/tests/sound_test_util.h"
#include "tests/support/gui_test.h"

#include <wx/button.h>
#include <wx/slider.h>

namespace {

class PlaySoundDialog : public ::testing::Test {
protected:
    ScopedEnv m_sink{"QUARNEL_AUDIO_SINK", "fake"};
    std::vector<int16_t> m_tone = soundtest::Tone(22050, 2, 0.5);
    soundtest::Bytes m_wav = soundtest::Wav16(m_tone, 22050, 2);
};

TEST_F(PlaySoundDialog, PlaysToTheEndAndClosesByItself) {
    CPlaySoundDlg dialog(nullptr, "tone");
    ASSERT_TRUE(dialog.SetSound(m_wav.data(), m_wav.size(), m_tone.size() / 2, 2, true));
    EXPECT_EQ(dialog.GetTitle(), "tone");
    int seen = 0;
    const int result = guitest::RunModal(dialog, [&] {
        guitest::SaveScreenshot(&dialog, "playing");
        EXPECT_TRUE(guitest::WaitFor([&] { return !dialog.IsModal(); }));
        seen = dialog.GetSlider()->GetValue();
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog.GetPlayer(), nullptr);
    EXPECT_EQ(dialog.GetPosition().Position(), m_tone.size() / 2);
    EXPECT_EQ(seen, 1000);
}

TEST_F(PlaySoundDialog, StopEndsItAndDataThatCannotPlayIsRefused) {
    CPlaySoundDlg dialog(nullptr, "tone");
    ASSERT_TRUE(dialog.SetSound(m_wav.data(), m_wav.size(), m_tone.size() / 2, 2, true));
    const int result = guitest::RunModal(dialog, [&] { guitest::Click(dialog.GetStopButton()); });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog.GetPlayer(), nullptr);

    const soundtest::Bytes junk(2048, 0x11);
    CPlaySoundDlg refused(nullptr, "junk");
    EXPECT_FALSE(refused.SetSound(junk.data(), junk.size(), 1000, 1, true));
}

TEST_F(PlaySoundDialog, ALibrarySoundOpensItUnderItsNameAndNoSoundOpensNothing) {
    CSoundElement sound;
    sound.SetNames("tone.wav", "/nowhere/tone.wav");
    CSoundImpl* impl = CreateSoundIns();
    impl->m_data.assign(m_wav.begin(), m_wav.end());
    impl->m_sampleCount = static_cast<uint32_t>(m_tone.size() / 2);
    impl->m_isStereo = 1;
    impl->m_is16Bit = 1;
    sound.SetSoundInstance(impl);

    // The dialog is the function's own and modal: found among the top-level windows, then stopped.
    std::string title;
    bool playing = false;
    wxTheApp->CallAfter([&] {
        CPlaySoundDlg* shown = nullptr;
        EXPECT_TRUE(guitest::WaitFor([&] {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* d = dynamic_cast<CPlaySoundDlg*>(w); d && d->IsModal())
                    shown = d;
            return shown != nullptr;
        }));
        if (!shown)
            return;
        title = shown->GetTitle().utf8_string();
        playing = shown->GetPlayer() != nullptr;
        guitest::Click(shown->GetStopButton());
    });
    PlaySoundElement(&sound);
    EXPECT_EQ(title, "tone.wav");
    EXPECT_TRUE(playing);

    // Nothing to play: no dialog, no wait.
    PlaySoundElement(nullptr);
    CSoundElement empty;
    PlaySoundElement(&empty);
    for (wxWindow* w : wxTopLevelWindows)
        EXPECT_EQ(dynamic_cast<CPlaySoundDlg*>(w), nullptr);
}

} // namespace
