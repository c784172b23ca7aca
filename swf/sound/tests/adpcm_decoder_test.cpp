#include "swf/sound/adpcm_decoder.h"

#include "swf/bit_stream.h"
#include "swf/sound/sound_impl.h"
#include "swf/sound/tests/sound_test_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using soundtest::Bytes;

struct Field {
    uint32_t value;
    int bits;
};

// A packet written field by field.
Bytes Packet(const std::vector<Field>& fields) {
    StreamBuffer buffer = AllocStreamBuffer(64);
    BitStream writer(buffer.get(), 64);
    for (const Field& f : fields)
        writer.WriteBits(f.value, f.bits);
    return Bytes(buffer.get(), buffer.get() + writer.ByteLength());
}

struct PacketCase {
    const char* name;
    int codeBits;
    int channels;
    std::vector<Field> fields; // per channel initial sample and index, then the codes
    std::vector<int16_t> expected;
};

TEST(AdpcmDecoderTest, DecodesPacketsByTheStepRules) {
    const std::vector<PacketCase> cases = {
        {"one sample is the initial sample", 4, 1, {{1234, 16}, {10, 6}}, {1234}},
        // step 19: code 0 adds 19 >> 1 and lowers the index to 9 (step 17); code 1 adds 17 + 8 and raises
        // it to 11 (step 21); code 3 subtracts 21 + 10.
        {"two-bit codes", 2, 1, {{0, 16}, {10, 6}, {0, 2}, {1, 2}, {3, 2}}, {0, 9, 34, 3}},
        // code 7 raises the index by 8 from 63 to 88, where it stays; the samples saturate; at 88 (step
        // 32767) code 8 subtracts 32767 >> 3 and lowers the index to 87 (step 29794)
        {"step index and samples at their limits",
         4,
         1,
         {{0, 16}, {63, 6}, {7, 4}, {7, 4}, {7, 4}, {7, 4}, {7, 4}, {8, 4}, {8, 4}},
         {0, 5670, 17827, 32767, 32767, 32767, 28672, 24948}},
        {"negative saturation", 4, 1, {{uint32_t(-32000) & 0xFFFF, 16}, {63, 6}, {15, 4}}, {-32000, -32768}},
        // per channel initial values, then the codes of each sample time in channel order
        {"stereo interleaves",
         3,
         2,
         {{100, 16}, {0, 6}, {uint32_t(-100) & 0xFFFF, 16}, {0, 6}, {1, 3}, {5, 3}},
         {100, -100, 104, -104}},
    };
    for (const PacketCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes data = Packet(c.fields);
        BitStream reader(data.data(), data.size());
        AdpcmDecoder decoder;
        decoder.Init(c.codeBits, c.channels);
        ASSERT_TRUE(decoder.IsValid());
        std::vector<int16_t> out(c.expected.size(), 0x5555);
        decoder.DecodePacket(reader, out.data(), int(c.expected.size()) / c.channels);
        EXPECT_EQ(out, c.expected);
        EXPECT_FALSE(reader.Failed());
    }
}

TEST(AdpcmDecoderTest, CodeSizesOutsideTwoToFiveDecodeNothing) {
    for (int bits : {0, 1, 6}) {
        AdpcmDecoder decoder;
        decoder.Init(bits, 1);
        EXPECT_FALSE(decoder.IsValid());
        const Bytes data(16, 0xFF);
        BitStream reader(data.data(), data.size());
        int16_t out[2] = {7, 7};
        decoder.DecodePacket(reader, out, 2);
        EXPECT_EQ(out[0], 7);
        EXPECT_EQ(out[1], 7);
    }
}

// Committed SWF ADPCM sounds, saved as WAV files, give the samples that an independent decoder gave.
struct ReferenceCase {
    const char* name;
    int channels;
    uint8_t rateCode;
    uint32_t samples;
};

TEST(AdpcmDecoderTest, SavedAdpcmSoundsMatchTheReferenceDecoder) {
    const ReferenceCase cases[] = {
        {"adpcm_mono_4bit", 1, 2, 4600},
        {"adpcm_stereo_3bit", 2, 1, 4400},
        {"adpcm_stereo_5bit_random", 2, 3, 4300},
        {"adpcm_mono_2bit_random", 1, 1, 4500},
    };
    soundtest::ScratchFolder folder;
    const std::string data = QUARNEL_TEST_DATA_DIR;
    for (const ReferenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSoundImpl sound;
        sound.m_formatCode = 1;
        sound.m_rateCode = c.rateCode;
        sound.m_is16Bit = 1;
        sound.m_isStereo = c.channels == 2;
        sound.m_sampleCount = c.samples;
        sound.m_data = soundtest::ReadFile(data + "/" + c.name + ".swfsound");
        ASSERT_FALSE(sound.m_data.empty());
        const auto wavPath = folder / (std::string(c.name) + ".wav");
        ASSERT_EQ(sound.SaveAs(wavPath), 1);

        const Bytes wav = soundtest::ReadFile(wavPath);
        const Bytes reference = soundtest::ReadFile(data + "/" + c.name + ".s16");
        const size_t bytes = size_t(c.samples) * size_t(c.channels) * 2;
        ASSERT_GE(reference.size(), bytes);
        ASSERT_EQ(wav.size(), 46 + bytes);
        const int rate = CSoundImpl::RateOfCode(c.rateCode);
        const Bytes expectedHeader = soundtest::Wav(Bytes(bytes), rate, c.channels, 16);
        EXPECT_EQ(wav[22], c.channels);
        EXPECT_EQ(std::memcmp(wav.data() + 24, expectedHeader.data() + 24, 12), 0) << "rate, byte rate, align, bits";
        EXPECT_TRUE(std::equal(wav.begin() + 46, wav.end(), reference.begin())) << "samples differ";
    }
}

} // namespace
