/*
 * Tests the MP3 frame header decoder and the stream reader that finds the first audio frame in a
 * buffer. The header tests compare decoded fields with values worked out from the MPEG tables. The
 * stream tests join tags, stray bytes and zero-filled frames, open the result with OpenBuffer, and
 * compare the first frame position and the limit, the offset at which the audio data ends. Reading
 * and seeking are then checked at the edges of the same kind of buffer.
 */
#include "swf/sound/mp3_frame_header.h"
#include "swf/sound/mp3_stream.h"
#include "swf/sound/tests/sound_test_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using soundtest::Bytes;

constexpr uint32_t kMpeg1Layer3 = 0xFFFB9064; // 128 kbit/s, 44100 Hz, joint stereo: 417 bytes
constexpr uint32_t kLayer1 = 0xFFFF1000;      // MPEG-1 Layer I, 32 kbit/s, 44100 Hz: 32 bytes
constexpr uint32_t kLayer2 = 0xFFFD1000;      // MPEG-1 Layer II, 32 kbit/s, 44100 Hz: 104 bytes
// Bit-rate index 0: the header names no bit rate, so no frame size can be worked out from it.
constexpr uint32_t kFreeFormat = 0xFFFB0064;

// One header word and its decoded fields. For an invalid word only the verdict is compared, and
// the other fields stay 0.
struct HeaderCase {
    uint32_t word;
    bool valid;
    uint32_t frameSize;
    uint32_t samplesPerFrame;
    int rate;
    int bitRate;
    int channels;
};

TEST(Mp3FrameHeaderTest, DecodesTheStandardTables) {
    // Layer III of MPEG-2 and 2.5 has 576 samples per frame, so the size factor is 72 instead of
    // 144: 72 * 96000 / 22050 gives 313 and 72 * 32000 / 11025 gives 208.
    const HeaderCase cases[] = {
        {kMpeg1Layer3, true, 417, 1152, 44100, 128000, 2},
        {0xFFFB9264, true, 418, 1152, 44100, 128000, 2}, // padding
        {0xFFF3A0C4, true, 313, 576, 22050, 96000, 1},   // MPEG-2 Layer III mono
        {0xFFE34000, true, 208, 576, 11025, 32000, 2},   // MPEG-2.5 Layer III
        {kLayer1, true, 32, 384, 44100, 32000, 2},
        {kLayer2, true, 104, 1152, 44100, 32000, 2},
        {kFreeFormat, false, 0, 0, 0, 0, 0},
        {0xFFFBF064, false, 0, 0, 0, 0, 0}, // bit-rate index 15
        {0xFFFB9C64, false, 0, 0, 0, 0, 0}, // sample-rate index 3
        {0xFFEB9064, false, 0, 0, 0, 0, 0}, // reserved version
        {0xFFF99064, false, 0, 0, 0, 0, 0}, // reserved layer
        {0xFFFB9066, false, 0, 0, 0, 0, 0}, // emphasis 2
        {0x7FFB9064, false, 0, 0, 0, 0, 0}, // no sync
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.word);
        Mp3FrameHeader h;
        ASSERT_EQ(h.Decode(c.word), c.valid);
        if (!c.valid)
            continue;
        EXPECT_EQ(h.m_frameSize, c.frameSize);
        EXPECT_EQ(h.m_samplesPerFrame, c.samplesPerFrame);
        EXPECT_EQ(h.m_sampleRate, c.rate);
        EXPECT_EQ(h.m_bitRate, c.bitRate);
        EXPECT_EQ(h.Channels(), c.channels);
    }
    // The quick test lets reserved versions and emphasis through and stops free format.
    EXPECT_TRUE(IsMp3HeaderWord(0xFFEB9064));
    EXPECT_TRUE(IsMp3HeaderWord(0xFFFB9066));
    EXPECT_FALSE(IsMp3HeaderWord(kFreeFormat));
    EXPECT_FALSE(IsMp3HeaderWord(0xFFF99064));
}

Bytes Frame(uint32_t word, size_t size) {
    return soundtest::Frames(1, word, size);
}

Bytes Frames(int n, uint32_t word = kMpeg1Layer3, size_t size = 417) {
    return soundtest::Frames(n, word, size);
}

using soundtest::Join;

// Works on its own copy of the frame; the four tag bytes must fit behind at.
Bytes WithTag(Bytes frame, size_t at, const char* tag) {
    std::memcpy(frame.data() + at, tag, 4);
    return frame;
}

// A buffer with its expected outcome. The limit is compared in failing cases too, firstFrame only
// when a frame is found.
struct OpenCase {
    const char* name;
    Bytes data;
    bool found;
    uint64_t firstFrame;
    uint64_t limit;
};

TEST(Mp3StreamTest, FindsTheFirstAudioFrame) {
    // Built with 110 body bytes, then relabelled: the size byte is set to 100 and the footer flag
    // to 0x10, so the last ten bytes take the footer's place. A reader that ignored the flag would
    // stop at 110 instead of 120.
    Bytes footerTag = soundtest::Id3v2(110); // v2.4 with a footer: 10 + 100 + 10 bytes
    footerTag[3] = 4;
    footerTag[5] = 0x10;
    footerTag[9] = 100;
    Bytes tagAtStart(128, 0); // "TAG" at 0 of a 128-byte buffer is no trailer
    std::memcpy(tagAtStart.data(), "TAG", 3);
    for (int i = 0; i < 3; ++i)
        std::memcpy(tagAtStart.data() + 3 + 32 * i, Frame(kLayer1, 32).data(), 4);
    Bytes tagAtStart129 = tagAtStart;
    // One byte in front moves "TAG" to offset 1, exactly 128 bytes before the end of 129. It now
    // counts as a trailer, and one byte of data is left to search.
    tagAtStart129.insert(tagAtStart129.begin(), 0);
    const Bytes vbri = WithTag(Frame(kMpeg1Layer3, 417), 36, "VBRI");

    // Three frames make 1251 bytes, and what precedes them is added to the limit. The ID3v2 tag of
    // 100010 bytes is stepped over by its stated size, while 70000 zero bytes without a tag
    // exhaust the search. In the false sync case 421 is 4 + 417, the second real frame.
    const std::vector<OpenCase> cases = {
        {"five bytes", Bytes{0xFF, 0xFB, 0x90, 0x64, 0}, false, 0, 5},
        {"plain frames", Frames(3), true, 0, 1251},
        {"stray bytes before the first frame", Join({Bytes{'A', 'B', 'C'}, Frames(3)}), true, 3, 1254},
        {"ID3v2 tag", Join({soundtest::Id3v2(100), Frames(3)}), true, 110, 1361},
        {"ID3v2.4 tag with a footer", Join({footerTag, Frames(3)}), true, 120, 1371},
        {"ID3v2 tag larger than 64 KiB", Join({soundtest::Id3v2(100000), Frames(3)}), true, 100010, 101261},
        {"garbage beyond 64 KiB", Join({Bytes(70000, 0), Frames(3)}), false, 0, 71251},
        {"ID3v1 trailer", Join({Frames(3), soundtest::Id3v1()}), true, 0, 1251},
        {"128 bytes are not tested for a trailer", tagAtStart, true, 3, 128},
        {"129 bytes are", tagAtStart129, false, 0, 1},
        // A sync at 0 announces a frame whose end holds no header: the search goes on one byte behind
        // that end, past the real frame at 4.
        {"false sync", Join({Bytes{0xFF, 0xFB, 0x90, 0x64}, Frames(3)}), true, 421, 1255},
        {"Info frame", Join({WithTag(Frame(kMpeg1Layer3, 417), 36, "Info"), Frames(2)}), true, 417, 1251},
        {"Xing frame", Join({WithTag(Frame(kMpeg1Layer3, 417), 36, "Xing"), Frames(2)}), true, 417, 1251},
        {"VBRI frame", Join({vbri, Frames(2)}), true, 417, 1251},
        {"a single frame", Frames(1), true, 0, 417},
        {"Layer I", Frames(3, kLayer1, 32), true, 0, 96},
        {"Layer II", Frames(3, kLayer2, 104), true, 0, 312},
        {"free format", Frames(3, kFreeFormat, 417), false, 0, 1251},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        CMp3Stream stream;
        stream.OpenBuffer(c.data.data(), int64_t(c.data.size()));
        ASSERT_EQ(stream.Found(), c.found);
        EXPECT_EQ(stream.Limit(), c.limit);
        if (c.found) {
            EXPECT_EQ(stream.FirstFramePosition(), c.firstFrame);
            // Holds for each found case, as the Layer I, II and III headers used there all say
            // 44100 Hz.
            EXPECT_EQ(stream.SampleRate(), 44100);
        }
    }
}

TEST(Mp3StreamTest, TakesTheStreamFactsFromTheFirstFrame) {
    // The information frame says 44100 Hz, 128 kbit/s and two channels, the frames behind it 22050
    // Hz, 96 kbit/s and mono, so the values show which frame was used.
    const Bytes data = Join({WithTag(Frame(kMpeg1Layer3, 417), 36, "Info"), Frames(2, 0xFFF3A0C4, 313)});
    CMp3Stream stream;
    stream.OpenBuffer(data.data(), int64_t(data.size()));
    ASSERT_TRUE(stream.Found());
    EXPECT_TRUE(stream.InfoFrameSeen());
    EXPECT_EQ(stream.SampleRate(), 22050);
    EXPECT_EQ(stream.BitRate(), 96000);
    EXPECT_EQ(stream.Channels(), 1);
}

TEST(Mp3StreamTest, ReadsBitsAndBytesWithinTheData) {
    const Bytes data = Join({Frames(2), soundtest::Id3v1()});
    CMp3Stream stream;
    stream.OpenBuffer(data.data(), int64_t(data.size()));
    ASSERT_TRUE(stream.Found());
    stream.Seek(0);
    // A peek: the next read returns the full header word from the same position.
    EXPECT_EQ(stream.ReadBits(12, true), 0xFFFu);
    EXPECT_EQ(stream.ReadBits(32), kMpeg1Layer3);
    EXPECT_EQ(stream.Position(), 4u);
    // No bytes of the trailer come out.
    Bytes out(1000);
    stream.Seek(800);
    // The audio ends at 2 * 417 = 834, so a request for 1000 bytes from 800 yields 34.
    EXPECT_EQ(stream.ReadBytes(out.data(), out.size()), 834u - 800u);
    EXPECT_EQ(stream.Position(), 834u);
    // Past the end: 0, nothing consumed.
    stream.Seek(int64_t(data.size()) - 2);
    EXPECT_EQ(stream.ReadBits(32), 0u);
    EXPECT_EQ(stream.Position(), data.size() - 2);
    EXPECT_EQ(stream.Seek(-5), 0u);
    // Seek is bounded by the whole buffer, 962 bytes, not by the end of the audio at 834.
    EXPECT_EQ(stream.Seek(1 << 30), data.size());
}

} // namespace
