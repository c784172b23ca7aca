// DefineSound bodies of PCM and ADPCM sounds read back as WAV data of their own format and samples. (The
// reader analyses what it made with GStreamer, hence the label.)
#include "swf/bit_stream.h"
#include "swf/sound/sound_impl.h"
#include "swf/tags/sound_tags.h"
#include "test_util.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using swftest::Bytes;

uint32_t Le(const Bytes& b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = v << 8 | b.at(at + size_t(i));
    return v;
}

struct Field {
    uint32_t value;
    int bits;
};

Bytes Bits(const std::vector<Field>& fields) {
    StreamBuffer buffer = AllocStreamBuffer(64);
    BitStream writer(buffer.get(), 64);
    for (const Field& f : fields)
        writer.WriteBits(f.value, f.bits);
    return Bytes(buffer.get(), buffer.get() + writer.ByteLength());
}

Bytes Pcm16(std::initializer_list<int16_t> samples) {
    Bytes b(samples.size() * 2);
    std::memcpy(b.data(), std::data(samples), b.size());
    return b;
}

TEST(SoundTags, PcmAndAdpcmDefineSoundsReadBackAsWaveFilesOfTheirFormat) {
    const struct Case {
        const char* name;
        uint8_t flags; // format << 4 | rate code << 2 | 16-bit << 1 | stereo
        uint32_t sampleCount;
        Bytes data;
        int channels, rate, bits;
        Bytes samples; // the WAV file's data chunk
    } cases[] = {
        {"16-bit mono PCM at 22050 Hz", 3 << 4 | 2 << 2 | 2, 4, Pcm16({1000, -1000, 2000, -2000}), 1, 22050, 16,
         Pcm16({1000, -1000, 2000, -2000})},
        {"8-bit stereo PCM at 11025 Hz",
         0 << 4 | 1 << 2 | 1,
         2,
         {0x80, 0x90, 0x70, 0xFF},
         2,
         11025,
         8,
         {0x80, 0x90, 0x70, 0xFF}},
        // The code size field says 2 bits: code 0 adds step >> 1, code 1 adds step + step >> 1, code 3
        // subtracts it (as the decoder's own cases).
        {"2-bit mono ADPCM at 5512 Hz", 1 << 4 | 0 << 2 | 2, 4,
         Bits({{0, 2}, {0, 16}, {10, 6}, {0, 2}, {1, 2}, {3, 2}}), 1, 5512, 16, Pcm16({0, 9, 34, 3})},
        {"3-bit stereo ADPCM at 44100 Hz", 1 << 4 | 3 << 2 | 2 | 1, 2,
         Bits({{1, 2}, {100, 16}, {0, 6}, {uint32_t(-100) & 0xFFFF, 16}, {0, 6}, {1, 3}, {5, 3}}), 2, 44100, 16,
         Pcm16({100, -100, 104, -104})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes body = {7, 0, c.flags};
        for (int i = 0; i < 4; ++i)
            body.push_back(uint8_t(c.sampleCount >> (8 * i)));
        body.insert(body.end(), c.data.begin(), c.data.end());
        auto tag = swftest::TagOf<TagDefineSound>(14, body);
        CSoundImpl sound;
        tag->Parse(sound);
        EXPECT_EQ(tag->GetCharacterId(), 7);
        const Bytes& wav = sound.m_data;
        ASSERT_EQ(wav.size(), 46 + c.samples.size());
        EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
        EXPECT_EQ(Le(wav, 20, 2), 1u); // PCM
        EXPECT_EQ(Le(wav, 22, 2), uint32_t(c.channels));
        EXPECT_EQ(Le(wav, 24, 4), uint32_t(c.rate));
        EXPECT_EQ(Le(wav, 28, 4), uint32_t(c.rate * c.channels * c.bits / 8));
        EXPECT_EQ(Le(wav, 32, 2), uint32_t(c.channels * c.bits / 8));
        EXPECT_EQ(Le(wav, 34, 2), uint32_t(c.bits));
        EXPECT_EQ(Le(wav, 42, 4), c.samples.size());
        EXPECT_EQ(Bytes(wav.begin() + 46, wav.end()), c.samples);
    }
}

} // namespace
