/*
 * Tests the sound output side: which formats are accepted, the LAME-based encoder, the MP3 file
 * writer and the WAV writer. Encoder and writer are chain links joined by SetNext that share one
 * atomic flag, non-zero while all is well; a link that fails clears it, and the others then return
 * 0. PCM tones go in through Process, Flush ends the stream, and the output is read back from a
 * Recorder or from disk.
 */
#include "swf/sound/mp3_encoder.h"
#include "swf/sound/mp3_stream.h"
#include "swf/sound/sound_format.h"
#include "swf/sound/tests/sound_test_util.h"
#include "swf/sound/wave_file_writer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using soundtest::Bytes;

TEST(SoundFormatTest, ValidFormats) {
    // Bit rates are in kbit/s and must belong to the table of their sample rate: 24 is too low for
    // 44100 Hz and 192 too high for 22050 Hz. 48000 Hz is refused although MPEG-1 knows it.
    const struct {
        SoundFormat format;
        bool valid;
    } cases[] = {
        {{44100, 96, 2}, true},  {{44100, 32, 1}, true},  {{44100, 24, 2}, false},  {{22050, 192, 2}, false},
        {{22050, 160, 2}, true}, {{11025, 8, 1}, true},   {{48000, 128, 2}, false}, {{44100, 100, 2}, false},
        {{44100, 96, 3}, false}, {{44100, 96, 0}, false}, {{44100, 320, 2}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.format.IsValid(), c.valid)
            << c.format.m_sampleRate << " " << c.format.m_bitRate << " " << c.format.m_channels;
}

TEST(Mp3EncoderTest, EncodesInPiecesOfAtMost1152Frames) {
    std::atomic<int> ok{1};
    CMP3Encoder encoder(&ok);
    soundtest::Recorder recorder(&ok);
    encoder.SetNext(&recorder);
    ASSERT_EQ(encoder.Init(1, 44100, 44100, 64, 3), 0);
    const auto pcm = soundtest::Tone(44100, 1, 3000.0 / 44100);
    // The length counts bytes, two for each 16-bit sample.
    PcmBlock block{pcm.data(), uint32_t(pcm.size() * 2), 0};
    EXPECT_EQ(encoder.Process(block), 1);
    // 1152, 1152 and 696 frames: 26 + 26 + 15 ms (one piece of 3000 would give 68).
    EXPECT_EQ(block.m_time, 67);
}

TEST(Mp3EncoderTest, MonoAt64KbitReadsBackAsConstant64KbitMono) {
    std::atomic<int> ok{1};
    CMP3Encoder encoder(&ok);
    soundtest::Recorder recorder(&ok);
    encoder.SetNext(&recorder);
    // Two channels go in, and the stream read back below is mono.
    ASSERT_EQ(encoder.Init(2, 44100, 44100, 64, 3), 0);
    EXPECT_GT(encoder.GetEncoderDelay(), 0);
    const auto pcm = soundtest::Tone(44100, 2, 1.0);
    PcmBlock block{pcm.data(), uint32_t(pcm.size() * 2), 0};
    ASSERT_EQ(encoder.Process(block), 1);
    // Flush returns the sample count of the whole stream, not just of the frames it pushed out, as
    // the comparison with the walked frames shows.
    const int samples = encoder.Flush();
    ASSERT_EQ(ok, 1);

    const soundtest::FrameWalk walk = soundtest::WalkFrames(recorder.m_bytes);
    // One second is 44100 / 1152 = 38.3 frames, so the bound leaves some room.
    ASSERT_GT(walk.frames, 30);
    EXPECT_EQ(samples, walk.frames * 1152) << "frames x samples per frame";
    EXPECT_EQ(walk.channels, 1);
    EXPECT_EQ(walk.rate, 44100);
    for (int kbps : walk.bitRates)
        ASSERT_EQ(kbps, 64) << "constant bit rate";
    CMp3Stream stream;
    stream.OpenBuffer(recorder.m_bytes.data(), int64_t(recorder.m_bytes.size()));
    ASSERT_TRUE(stream.Found());
    EXPECT_FALSE(stream.InfoFrameSeen()) << "no VBR information frame";
    EXPECT_EQ(stream.BitRate(), 64000);
    EXPECT_EQ(stream.Channels(), 1);
}

TEST(Mp3EncoderTest, AFailedWriterStopsTheChain) {
    soundtest::ScratchFolder folder;
    std::atomic<int> ok{1};
    CMP3Encoder encoder(&ok);
    // The folder is never created, so opening fails in the constructor, which can report it only
    // by clearing the shared flag.
    CMP3Writer writer(&ok, folder / "missing-folder/out.mp3");
    encoder.SetNext(&writer);
    EXPECT_EQ(ok, 0);
    const auto pcm = soundtest::Tone(44100, 2, 0.1);
    PcmBlock block{pcm.data(), uint32_t(pcm.size() * 2), 0};
    EXPECT_EQ(encoder.Process(block), 0);
    EXPECT_EQ(encoder.Flush(), 0);
    EXPECT_EQ(writer.Flush(), 0);
}

TEST(Mp3EncoderTest, WriterAppendsToItsFile) {
    soundtest::ScratchFolder folder;
    std::atomic<int> ok{1};
    {
        // The inner scope destroys the writer before its file is read back.
        CMP3Writer writer(&ok, folder / "out.mp3");
        const uint8_t bytes[] = {1, 2, 3};
        PcmBlock block{bytes, 3, 0};
        EXPECT_EQ(writer.Process(block), 1);
        EXPECT_EQ(writer.Process(block), 1);
        EXPECT_EQ(writer.Flush(), 1);
    }
    EXPECT_EQ(soundtest::ReadFile(folder / "out.mp3"), (Bytes{1, 2, 3, 1, 2, 3}));
}

TEST(WaveFileWriterTest, WritesTheHeaderAndPatchesTheLengths) {
    soundtest::ScratchFolder folder;
    CWaveFileWriter writer;
    ASSERT_TRUE(writer.Open(folder / "a.wav", WaveFormatRecord::Pcm(1, 22050, 16)));
    const uint8_t samples[6] = {1, 0, 2, 0, 3, 0};
    ASSERT_TRUE(writer.Write(samples, 4));
    ASSERT_TRUE(writer.Write(samples + 4, 2));
    EXPECT_EQ(writer.DataCount(), 6u);
    ASSERT_TRUE(writer.Close());
    // The RIFF length is the 52-byte file less 8, so 44. The fmt chunk has 18 bytes, the last two
    // an extension size of 0, which makes the header 46 bytes long. 0x5622 is 22050 Hz and 0xAC44
    // the 44100 bytes per second.
    const Bytes expected = {'R', 'I', 'F', 'F', 44,  0,   0,    0,    'W', 'A', 'V',  'E',  'f', 'm', 't', ' ', 18, 0,
                            0,   0,   1,   0,   1,   0,   0x22, 0x56, 0,   0,   0x44, 0xAC, 0,   0,   2,   0,   16, 0,
                            0,   0,   'd', 'a', 't', 'a', 6,    0,    0,   0,   1,    0,    2,   0,   3,   0};
    EXPECT_EQ(soundtest::ReadFile(folder / "a.wav"), expected);

    CWaveFileWriter failed;
    EXPECT_FALSE(failed.Open(folder / "no/such/folder.wav", WaveFormatRecord::Pcm(2, 44100, 16)));
    EXPECT_FALSE(failed.Write(samples, 2));
    // Closing a writer that never opened a file counts as success, while writing to it fails.
    EXPECT_TRUE(failed.Close());
}

} // namespace
