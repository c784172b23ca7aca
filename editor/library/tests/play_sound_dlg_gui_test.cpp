// The sound player dialog under Xvfb with the fake sink: it plays a sound to its end, following it on the
// slider, and closes by itself; Stop ends it at once.
#include "editor/library/play_sound_dlg.h"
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
        EXPECT_TRUE(guitest::WaitFor([&] { return !dialog.IsModal(); }, 8000));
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

} // namespace
