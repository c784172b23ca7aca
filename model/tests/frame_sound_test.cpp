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
