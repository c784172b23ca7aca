// Sound playback from a sound's bytes, with the fake sink: a WAV and an MP3 play to their end, the
// dialog's position follows the grabber's bytes and seeks go to whole seconds.
#include "editor/library/play_sound_dlg.h"
#include "editor/library/sound_player.h"
#include "platform/tests/temp_folder.h"
#include "swf/sound/tests/sound_test_util.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using soundtest::Bytes;

class SoundPlayback : public ::testing::Test {
protected:
    ScopedEnv m_sink{"QUARNEL_AUDIO_SINK", "fake"};
};

// Plays to the end (or the time): the event that ended it and the bytes the grabber saw.
std::pair<CSoundPlayer::Event, size_t> PlayToEnd(const Bytes& bytes, int channels) {
    CSoundPlayer player;
    EXPECT_TRUE(player.CreateGraph());
    EXPECT_FALSE(player.CreateGraph()); // one graph
    std::atomic<size_t> grabbed{0};
    if (!player.OpenMemoryWithGrabber(
            bytes.data(), bytes.size(), [&](size_t n) { grabbed += n; }, channels, 2))
        return {CSoundPlayer::kErrorAbort, 0};
    EXPECT_FALSE(player.PlaysToDevice());
    EXPECT_TRUE(player.Play());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    CSoundPlayer::Event event = CSoundPlayer::kNone;
    while (event == CSoundPlayer::kNone && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        event = player.PollEvents();
    }
    EXPECT_TRUE(player.Stop());
    EXPECT_TRUE(player.IsStopped());
    return {event, grabbed.load()};
}

TEST_F(SoundPlayback, AWavAndAnMp3PlayToTheirEnd) {
    const auto tone = soundtest::Tone(22050, 2, 0.4);
    const Bytes wav = soundtest::Wav16(tone, 22050, 2);
    const auto [wavEnd, wavBytes] = PlayToEnd(wav, 2);
    EXPECT_EQ(wavEnd, CSoundPlayer::kComplete);
    EXPECT_EQ(wavBytes, tone.size() * 2); // every sample passed the grabber once
    const Bytes mp3 = soundtest::EncodeMp3(soundtest::Tone(22050, 1, 0.4), 22050, 1);
    const auto [mp3End, mp3Bytes] = PlayToEnd(mp3, 1);
    EXPECT_EQ(mp3End, CSoundPlayer::kComplete);
    EXPECT_GE(mp3Bytes, size_t(0.4 * 22050) * 2);
}

TEST_F(SoundPlayback, BytesThatAreNoSoundDoNotOpen) {
    const Bytes junk(4096, 0x5A);
    CSoundPlayer player;
    ASSERT_TRUE(player.CreateGraph());
    EXPECT_FALSE(player.OpenMemory(junk.data(), junk.size()));
    CSoundPlayer empty;
    ASSERT_TRUE(empty.CreateGraph());
    EXPECT_FALSE(empty.OpenMemory(junk.data(), 0));
}

TEST(SoundPosition, TheGrabbersBytesMoveThePositionBySamplesPerChannel) {
    CPlaySoundPosition position;
    position.SetSound(1000, 2, 2);
    EXPECT_EQ(position.OnGrabberBuffer(4), 1); // one stereo 16-bit sample: 1 of 1000
    EXPECT_EQ(position.Position(), 1u);
    EXPECT_EQ(position.OnGrabberBuffer(3), 1); // a part of a sample moves nothing
    EXPECT_EQ(position.OnGrabberBuffer(4 * 499), 500);
    EXPECT_DOUBLE_EQ(position.SeekTo(250), 0.25);
    EXPECT_EQ(position.Position(), 250u);
    EXPECT_EQ(position.OnGrabberBuffer(4 * 5000), CPlaySoundPosition::kRange); // never past the end
    // A sound without samples stays at the start.
    position.SetSound(0, 1, 2);
    EXPECT_EQ(position.OnGrabberBuffer(200), 0);
}

TEST(SoundPosition, SeeksGoToWholeSeconds) {
    for (const double f : {0.0, 0.25, 0.5, 0.99, 1.0})
        EXPECT_EQ(CSoundPlayer::SeekTarget(0.5, f), 0.0) << f;
    EXPECT_EQ(CSoundPlayer::SeekTarget(10.0, 0.55), 5.0);
    EXPECT_EQ(CSoundPlayer::SeekTarget(1.0, 1.0), 1.0);
}

} // namespace
