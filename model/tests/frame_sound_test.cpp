/*
 * Checks a frame sound's stored bytes and its conversion to and from the movie file's SoundInfo.
 * ToSoundInfo turns the sync mode into two fields and the effect kind into envelope points, with
 * positions counted in 44.1 kHz samples; FromSoundInfo works the kind out again from those points.
 * Both take the sound's sample count and rate, because some effects depend on its length.
 */
#include "model/frame_sound.h"

#include "model_test_util.h"

TEST(FrameSound, DefaultStoresTwentyBytesAndEnvelopeRoundTrips) {
    CFrameSound sound;
    EXPECT_EQ(StoreBytes(sound), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    sound.Set(4, CFrameSound::Start, 3, 7);
    sound.m_envelope.push_back({});
    sound.m_envelope.back().m_position = 44100;
    sound.m_envelope.back().m_left = 32768;
    Bytes bytes = StoreBytes(sound);
    EXPECT_EQ(bytes.size(), 20u + 8u);
    auto loaded = LoadBytes<CFrameSound>(bytes);
    ASSERT_EQ(loaded->m_envelope.size(), 1u);
    EXPECT_TRUE(loaded->m_envelope[0] == sound.m_envelope[0]);
    EXPECT_TRUE(loaded->SameOptions(sound));

    // Assigning a default frame sound drops the envelope.
    sound = CFrameSound();
    EXPECT_TRUE(sound.m_envelope.empty());
    EXPECT_TRUE(sound.IsEmpty());
}

namespace {

using Envelope = std::vector<SWFMovieData::SoundEnvelopePoint>;

} // namespace

TEST(FrameSound, SyncModesAndLoopsMapBothWays) {
    struct Case {
        int32_t mode;
        uint8_t sync, noMultiple;
    };
    // Start differs from Event only in noMultiple, so the way back has to look at both fields.
    const Case cases[] = {
        {CFrameSound::Event, 0, 0}, {CFrameSound::Start, 0, 1}, {CFrameSound::Stop, 1, 0}, {CFrameSound::Stream, 2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        CFrameSound sound;
        sound.Set(3, c.mode, 70000, 0);
        SWFMovieData::SoundInfo info;
        sound.ToSoundInfo(info, 100, 44100);
        EXPECT_EQ(info.sync, c.sync);
        EXPECT_EQ(info.noMultiple, c.noMultiple);
        // The loop count is cut to 16 bits: 70000 becomes 4464.
        EXPECT_EQ(info.loopCount, 70000 & 0xFFFF);
        info.soundIndex = 3;
        CFrameSound back;
        back.FromSoundInfo(info, 100, 44100);
        EXPECT_EQ(back.m_syncMode, c.mode);
        EXPECT_EQ(back.m_soundId, 3);
    }
    CFrameSound odd;
    odd.Set(1, 9, 2, 0);
    SWFMovieData::SoundInfo info;
    // Starts at 2 so that the expected 0 must have been written by ToSoundInfo.
    info.sync = 2;
    odd.ToSoundInfo(info, 100, 44100);
    EXPECT_EQ(info.sync, 0);
    // Combinations the model has no mode for, and a loop count of 0, import as one plain event.
    info.sync = 1;
    info.noMultiple = 1;
    info.loopCount = 0;
    odd.FromSoundInfo(info, 100, 44100);
    EXPECT_EQ(odd.m_syncMode, CFrameSound::Event);
    EXPECT_EQ(odd.m_loopCount, 1);
}

TEST(FrameSound, StereoEffectsBecomeEnvelopesAndAreRecognisedAgain) {
    // A second of sound at 22050 Hz: 44100 samples at 44.1 kHz.
    struct Case {
        int32_t kind;
        Envelope envelope;
    };
    // The pans (3 and 4) run over the whole 44100 samples. The fade in ends after a quarter, 44100
    // / 4 = 11025, and the fade out starts at three quarters, 33075.
    const Case cases[] = {
        {0, {}},
        {1, {{0, 32768, 0}}},
        {2, {{0, 0, 32768}}},
        {3, {{0, 32768, 0}, {44100, 0, 32768}}},
        {4, {{0, 0, 32768}, {44100, 32768, 0}}},
        {5, {{0, 0, 0}, {11025, 32768, 32768}}},
        {6, {{33075, 32768, 32768}, {44100, 0, 0}}},
        {7, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        CFrameSound sound;
        sound.Set(1, 0, 1, c.kind);
        sound.m_envelope.push_back({}); // custom points stay with the model
        SWFMovieData::SoundInfo info;
        // A leftover point shows that ToSoundInfo replaces the envelope, even when the kind has no
        // points to give.
        info.envelope = {{1, 2, 3}};
        sound.ToSoundInfo(info, 22050, 22050);
        EXPECT_EQ(info.envelope, c.envelope);
        // Kind 7 is exported without points, which reads back as kind 0, so it can't make the
        // round trip.
        if (c.kind == 7)
            continue;
        CFrameSound back;
        back.FromSoundInfo(info, 22050, 22050);
        EXPECT_EQ(back.m_effectKind, c.kind);
        EXPECT_TRUE(back.m_envelope.empty());
    }
    // A length that does not fit gives 0.
    CFrameSound fade;
    fade.Set(1, 0, 1, 3);
    SWFMovieData::SoundInfo info;
    // With a rate of 0 no length can be worked out; the pan keeps both points, its end falling to
    // 0.
    fade.ToSoundInfo(info, 100, 0);
    EXPECT_EQ(info.envelope, (Envelope{{0, 32768, 0}, {0, 0, 32768}}));
}

TEST(FrameSound, ImportedEnvelopesThatMatchNoEffectAreCustom) {
    struct Case {
        const char* what;
        Envelope envelope;
        int32_t kind;
    };
    // The sound is 44100 samples long here. A fade in need not end at the quarter, so 123 is
    // accepted, but a fade out has to end with the sound: stopping at 40000 makes it custom.
    const Case cases[] = {
        {"both channels at once", {{0, 32768, 32768}}, 7},
        {"one channel, later", {{5, 32768, 0}}, 7},
        {"fade in ending anywhere", {{0, 0, 0}, {123, 32768, 32768}}, 5},
        {"fade out starting anywhere", {{9, 32768, 32768}, {44100, 0, 0}}, 6},
        {"fade out ending early", {{9, 32768, 32768}, {40000, 0, 0}}, 7},
        {"pan ending early", {{0, 32768, 0}, {100, 0, 32768}}, 7},
        {"half level", {{0, 16384, 16384}, {44100, 0, 0}}, 7},
        {"three points", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SWFMovieData::SoundInfo info;
        info.envelope = c.envelope;
        CFrameSound sound;
        sound.FromSoundInfo(info, 44100, 44100);
        EXPECT_EQ(sound.m_effectKind, c.kind);
    }
}
