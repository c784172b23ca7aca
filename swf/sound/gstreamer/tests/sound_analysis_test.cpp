/*
 * Runs synthesised tones, encoded as MP3 or wrapped as WAVE, through the sound analysis and
 * compares the format, sample count and waveform peaks with numbers worked out from the input.
 * Data reaches CSoundImpl by LoadFile, or by setting m_data and calling Analyze; the last test
 * drives CSoundAnalysisGraph directly in the order Create, BuildFromMemory, Run. The cancel and
 * progress tests share a CProgressJob between two threads, one analysing and one watching or
 * cancelling.
 */
#include "swf/sound/sound_analysis_graph.h"
#include "swf/sound/sound_impl.h"
#include "swf/sound/tests/sound_test_util.h"

#include "platform/progress_job.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using soundtest::Bytes;

using soundtest::Join;

// Maps 16-bit samples to unsigned 8-bit around 128. The division cuts toward zero, so a peak of
// 12000 gives 128 + 46 = 174 and -12000 gives 82; hence the peak of 46 in the 8-bit case.
Bytes Wav8(int rate, int channels, double seconds) {
    const auto pcm = soundtest::Tone(rate, channels, seconds);
    Bytes samples(pcm.size());
    std::transform(pcm.begin(), pcm.end(), samples.begin(), [](int16_t s) { return uint8_t(128 + s / 256); });
    return soundtest::Wav(samples, rate, channels, 8);
}

int16_t LargestPeak(const WaveData& w, int array) {
    const auto& peaks = w.m_peaks[array];
    return peaks.empty() ? 0 : *std::max_element(peaks.begin(), peaks.end());
}

// One input and what its analysis must find. formatCode is 2 for MP3 data, inside a WAVE file too,
// and 0 for PCM; rateCode is 1, 2 and 3 for 11025, 22050 and 44100 Hz and 0 for 48000 Hz.
struct AnalysisCase {
    const char* name;
    Bytes file;
    int formatCode;
    int rate;
    int rateCode;
    int channels;
    int bits;
    int64_t samples; // sample frames per channel
    int peak;        // of the tone, in the decoded unit
};

TEST(SoundAnalysisTest, AnalysesTheFormatRateChannelsAndLength) {
    const Bytes tone = soundtest::EncodeMp3(soundtest::Tone(44100, 2, 1.0), 44100, 2, {128});
    const Bytes tagged =
        Join({soundtest::Id3v2(300), soundtest::EncodeMp3(soundtest::Tone(22050, 1, 1.0), 22050, 1, {64, true, true}),
              soundtest::Id3v1()});
    const Bytes wavMp3 = soundtest::Wav(tone, 44100, 2, 0, 0x55, 16000, 1);
    const soundtest::FrameWalk toneFrames = soundtest::WalkFrames(tone);
    const soundtest::FrameWalk taggedFrames = soundtest::WalkFrames(tagged);
    ASSERT_EQ(toneFrames.samplesPerFrame, 1152);
    ASSERT_EQ(taggedFrames.samplesPerFrame, 576);

    // WAVE counts are rate x seconds, cut to whole samples: 11025 x 0.5 = 5512.5 gives 5512. MP3
    // counts come from the frames found, since the encoder's delay and padding make them more than
    // rate x seconds.
    const std::vector<AnalysisCase> cases = {
        {"LAME tone, 44.1 kHz stereo", tone, 2, 44100, 3, 2, 16, toneFrames.frames * 1152LL, 12000},
        {"ID3 tag, Xing header, ID3v1 trailer", tagged, 2, 22050, 2, 1, 16, taggedFrames.frames * 576LL, 12000},
        {"16-bit WAV", soundtest::Wav16(soundtest::Tone(44100, 2, 0.5), 44100, 2), 0, 44100, 3, 2, 16, 22050, 12000},
        {"8-bit mono WAV", Wav8(11025, 1, 0.5), 0, 11025, 1, 1, 8, 5512, 46},
        {"48 kHz WAV", soundtest::Wav16(soundtest::Tone(48000, 1, 0.25), 48000, 1), 0, 48000, 0, 1, 16, 12000, 12000},
        {"MP3 inside WAV", wavMp3, 2, 44100, 3, 2, 16, toneFrames.frames * 1152LL, 12000},
    };
    soundtest::ScratchFolder folder;
    for (const AnalysisCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = folder / "sound";
        soundtest::WriteFile(path, c.file);
        CSoundImpl sound;
        ASSERT_EQ(sound.LoadFile(path, nullptr), 1);
        EXPECT_EQ(sound.m_data, c.file) << "the file's bytes are the sound's data";
        EXPECT_EQ(sound.GetCapacity(), c.file.size());
        EXPECT_EQ(sound.m_formatCode, c.formatCode);
        EXPECT_EQ(sound.m_rate, c.rate);
        EXPECT_EQ(sound.m_rateCode, c.rateCode);
        EXPECT_EQ(sound.m_isStereo, c.channels == 2);
        EXPECT_EQ(sound.m_is16Bit, c.bits == 16);
        EXPECT_EQ(int64_t(sound.m_sampleCount), c.samples);

        const WaveData* summary = sound.GetWaveData();
        ASSERT_NE(summary, nullptr);
        const int perPoint = WaveData::SamplesPerPointForRate(c.rate);
        EXPECT_EQ(summary->m_samplesPerPoint, perPoint);
        EXPECT_EQ(summary->m_channels, c.channels);
        EXPECT_EQ(summary->m_bytesPerSample, c.bits / 8);
        // The range allows for points cut short at buffer ends: 12000 samples may give up to 12000
        // / 256 + 2 = 48 points beyond the whole ones.
        EXPECT_GE(summary->m_count, c.samples / perPoint);
        EXPECT_LE(summary->m_count, c.samples / perPoint + c.samples / 256 + 2) << "a partial point per buffer at most";
        // Two arrays per channel: a mono sound fills 0 and 1 and leaves 2 and 3 empty.
        for (int a = 0; a < 4; ++a)
            EXPECT_EQ(summary->m_peaks[a].size(), a < 2 * c.channels ? size_t(summary->m_count) : 0u);
        for (int a = 0; a < 2 * c.channels; ++a) {
            // MP3 is lossy, so the peak gets a margin: 12000 must come out between 9600 and 14400,
            // and 46 between 36 and 57.
            EXPECT_GT(LargestPeak(*summary, a), c.peak * 8 / 10) << "array " << a;
            EXPECT_LT(LargestPeak(*summary, a), c.peak * 12 / 10 + 2) << "array " << a;
        }
    }
    // The bit rates: the first frame's, and the WAVE byte rate x 8.
    CSoundImpl sound;
    soundtest::WriteFile(folder / "tone.mp3", tone);
    ASSERT_EQ(sound.LoadFile(folder / "tone.mp3", nullptr), 1);
    EXPECT_EQ(sound.m_bitRate, 128000);
    soundtest::WriteFile(folder / "tone.wav", soundtest::Wav16(soundtest::Tone(44100, 2, 0.1), 44100, 2));
    ASSERT_EQ(sound.LoadFile(folder / "tone.wav", nullptr), 1);
    EXPECT_EQ(sound.m_bitRate, 44100 * 4 * 8);
}

TEST(SoundAnalysisTest, UndecodableDataFailsCleanly) {
    const Bytes tone = soundtest::EncodeMp3(soundtest::Tone(44100, 2, 0.5), 44100, 2, {128});
    const Bytes wav = soundtest::Wav16(soundtest::Tone(44100, 2, 0.1), 44100, 2);
    Bytes garbage(20000);
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = uint8_t(i * 2654435761u >> 13);
    Bytes noFmt = wav;
    // Offset 12, after the RIFF header, holds the id of the format chunk; renaming it keeps the
    // chunk sizes valid but leaves no format to read.
    std::copy_n("junk", 4, noFmt.begin() + 12);
    // A 128 kbit/s frame at 44100 Hz takes 144 x 128000 / 44100 = 417 bytes, so 300 bytes hold no
    // whole frame. 30 bytes end inside the format chunk, whose fields start at byte 20. The last
    // case puts an MPEG pack start code before intact MP3 data.
    const struct {
        const char* name;
        Bytes data;
    } cases[] = {
        {"empty", {}},
        {"text", Bytes(2000, 'x')},
        {"garbage", garbage},
        {"MP3 cut inside its first frame", Bytes(tone.begin(), tone.begin() + 300)},
        {"WAV cut inside its header", Bytes(wav.begin(), wav.begin() + 30)},
        {"WAV without a format chunk", noFmt},
        {"a system stream", Join({Bytes{0, 0, 1, 0xBA}, tone})},
    };
    soundtest::ScratchFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        soundtest::WriteFile(folder / "bad", c.data);
        CSoundImpl sound;
        EXPECT_EQ(sound.LoadFile(folder / "bad", nullptr), -5);
        EXPECT_EQ(sound.GetWaveData(), nullptr);
    }
    CSoundImpl sound;
    // A missing file gives -1, distinct from the -5 for contents that cannot be decoded.
    EXPECT_EQ(sound.LoadFile(folder / "does-not-exist.mp3", nullptr), -1);
    EXPECT_FALSE(sound.Analyze()) << "no data";
}

TEST(SoundAnalysisTest, ATruncatedStreamGivesTheAudioItHolds) {
    const Bytes tone = soundtest::EncodeMp3(soundtest::Tone(44100, 2, 1.0), 44100, 2, {128});
    const Bytes half(tone.begin(), tone.begin() + int64_t(tone.size() / 2));
    CSoundImpl sound;
    sound.m_data = half;
    ASSERT_TRUE(sound.Analyze());
    // One second is about 38 frames of 1152 samples, so half the bytes hold about 19; the bounds
    // leave room for frames lost or gained around the cut.
    EXPECT_GT(sound.m_sampleCount, 15u * 1152);
    EXPECT_LE(sound.m_sampleCount, uint32_t(soundtest::WalkFrames(tone).frames * 1152 / 2 + 1152));
}

// Minutes of MP3 made by repeating the frames of a short tone.
Bytes LongMp3(int copies) {
    // Each MPEG frame has its own header, so copies joined end to end still read as one stream,
    // and only two seconds have to be encoded: 1800 copies make an hour.
    const Bytes frames = soundtest::EncodeMp3(soundtest::Tone(22050, 1, 2.0), 22050, 1, {32});
    Bytes b;
    b.reserve(frames.size() * size_t(copies));
    for (int i = 0; i < copies; ++i)
        b.insert(b.end(), frames.begin(), frames.end());
    return b;
}

// The time from the cancel to the CWorkCancel on the worker, the decode of an hour of MP3 under way.
int64_t CancelAnalysisMilliseconds(const Bytes& data) {
    CSoundImpl sound;
    sound.m_data = data;
    CProgressJob job(0, 10000);
    sound.SetProgress(&job);
    std::atomic<bool> cancelled{false}, returned{false};
    std::atomic<int64_t> thrownAt{0};
    std::thread worker([&] {
        // CWorkCancel has to be caught inside the thread function; an exception that left it would
        // end the process through std::terminate.
        try {
            sound.Analyze();
            returned = true;
        } catch (const CWorkCancel&) {
            thrownAt = std::chrono::steady_clock::now().time_since_epoch().count();
            cancelled = true;
        }
    });
    const auto began = std::chrono::steady_clock::now();
    // Waits until the decode has begun, so that the cancel meets a running one, but for 20 s at
    // most.
    while (job.GetPos() == 0 && std::chrono::steady_clock::now() - began < std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GT(job.GetPos(), 0) << "the decode reports progress";
    EXPECT_LT(job.GetPos(), 10000) << "the decode must still be running to be cancelled";
    const auto cancelAt = std::chrono::steady_clock::now();
    job.RequestCancel();
    worker.join();
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(returned);
    EXPECT_TRUE(job.HasEnded()) << "the cancelled message went out";
    // The atomic holds raw steady_clock ticks, turned back into a time point here; both threads
    // read the same clock, so the difference is meaningful.
    const auto thrown = std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(thrownAt.load()));
    return std::chrono::duration_cast<std::chrono::milliseconds>(thrown - cancelAt).count();
}

TEST(SoundAnalysisTest, CancelStopsADecodeWithin100Milliseconds) {
    const Bytes hour = LongMp3(1800);
    // It takes a few milliseconds; a machine busy with other work may delay one attempt, not three.
    int64_t best = INT64_MAX;
    // Stops at the first attempt under 100 ms: 140 and then 30 ends after two with best = 30. The
    // checks inside the helper still count for each attempt made.
    for (int attempt = 0; attempt < 3 && best >= 100; ++attempt)
        best = std::min(best, CancelAnalysisMilliseconds(hour));
    EXPECT_LT(best, 100);
}

TEST(SoundAnalysisTest, ProgressRisesWithTheDecodedSamples) {
    CSoundImpl sound;
    sound.m_data = LongMp3(300); // ten minutes
    CProgressJob job(0, 10000);
    sound.SetProgress(&job);
    std::vector<int> positions;
    std::atomic<bool> done{false};
    std::thread watcher([&] {
        while (!done) {
            positions.push_back(job.GetPos());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    const bool analysed = sound.Analyze();
    // The watcher is stopped and joined before the ASSERT, which returns on failure; destroying a
    // thread still joinable would call std::terminate.
    done = true;
    watcher.join();
    ASSERT_TRUE(analysed);
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_TRUE(std::any_of(positions.begin(), positions.end(), [](int p) { return p > 0 && p < 10000; }))
        << "steps while decoding";
    EXPECT_LE(job.GetPos(), 10000);
}

TEST(SoundAnalysisTest, GraphRefusesASecondBuild) {
    CSoundAnalysisGraph graph;
    ASSERT_TRUE(graph.Create());
    EXPECT_FALSE(graph.Create()) << "a graph exists";
    const Bytes wav = soundtest::Wav16(soundtest::Tone(22050, 1, 0.1), 22050, 1);
    EXPECT_EQ(graph.BuildFromMemory(wav.data(), int64_t(wav.size())), 0);
    EXPECT_EQ(graph.FormatCode(), 0);
    // The refused build must leave the first one intact: Run still works and counts 22050 x 0.1 =
    // 2205 samples.
    EXPECT_EQ(graph.BuildFromMemory(wav.data(), int64_t(wav.size())), -3);
    std::unique_ptr<WaveData> summary;
    EXPECT_TRUE(graph.Run(summary));
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(graph.SampleCount(), 2205);
}

} // namespace
