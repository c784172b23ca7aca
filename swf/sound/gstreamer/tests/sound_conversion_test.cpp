/*
 * Converts WAVE and MP3 input to MP3 and walks the resulting frames to check rate, channels, bit
 * rate and sample count; it also runs CAudioDecodeGraph alone into a recording sink. The graph and
 * the recorder share an ok flag that the test owns, and a run may follow a probe on the same
 * graph. The cancel test runs the graph on a worker thread and measures how long the cancel takes
 * to surface there as CWorkCancel.
 */
#include "swf/sound/audio_decode_graph.h"
#include "swf/sound/sound_impl.h"
#include "swf/sound/tests/sound_test_util.h"

#include "platform/progress_job.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using soundtest::Bytes;

// Loads the bytes through a file that the next call overwrites. EXPECT is used because ASSERT
// cannot return from a function with a result, so a failed load still hands back the sound.
std::unique_ptr<CSoundImpl> Loaded(const soundtest::ScratchFolder& folder, const Bytes& file) {
    soundtest::WriteFile(folder / "source", file);
    auto sound = std::make_unique<CSoundImpl>();
    EXPECT_EQ(sound->LoadFile(folder / "source", nullptr), 1);
    return sound;
}

TEST(SoundConversionTest, ReencodesToTheWantedFormatThroughATemporaryFile) {
    soundtest::ScratchFolder folder;
    soundtest::TempDirScope temp;
    const Bytes mp3 = soundtest::EncodeMp3(soundtest::Tone(44100, 2, 1.0), 44100, 2, {96});
    // The formats read rate in Hz, bit rate in kbit/s, channels. The sources cover down-mixing,
    // resampling and 8-bit input, each of which needs a real re-encode.
    const struct {
        const char* name;
        Bytes file;
        SoundFormat format;
    } cases[] = {
        {"MP3 to 22050 Hz, 64 kbit/s, mono", mp3, {22050, 64, 1}},
        // The rate and bit rate match, the channels do not: no frame copy.
        {"MP3 to the same rate and bit rate, mono", mp3, {44100, 96, 1}},
        {"48 kHz WAV to 44100 Hz, 96 kbit/s, stereo",
         soundtest::Wav16(soundtest::Tone(48000, 2, 0.5), 48000, 2),
         {44100, 96, 2}},
        {"8-bit mono WAV to 11025 Hz, 16 kbit/s, mono", soundtest::Wav(Bytes(11025, 200), 11025, 1, 8), {11025, 16, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CSoundImpl> source = Loaded(folder, c.file);
        CProgressJob job(0, 100);
        CSoundImpl target;
        target.SetProgress(&job);
        ASSERT_TRUE(source->ConvertTo(target, c.format));
        const soundtest::FrameWalk walk = soundtest::WalkFrames(target.m_data);
        // Half a second at 44100 Hz already needs 20 frames of 1152, so 5 is a low bar; it also
        // keeps the bit rate loop from passing over an empty list.
        ASSERT_GT(walk.frames, 5);
        EXPECT_EQ(walk.rate, c.format.m_sampleRate);
        EXPECT_EQ(walk.channels, c.format.m_channels);
        for (int kbps : walk.bitRates)
            ASSERT_EQ(kbps, c.format.m_bitRate);
        EXPECT_EQ(target.m_sampleCount, uint32_t(walk.frames * walk.samplesPerFrame));
        EXPECT_EQ(target.GetCapacity(), target.GetDataLength());
        EXPECT_EQ(target.m_formatCode, 2);
        EXPECT_EQ(target.m_rate, c.format.m_sampleRate);
        // The format holds kbit/s and the sound holds bit/s: 64 becomes 64000.
        EXPECT_EQ(target.m_bitRate, c.format.m_bitRate * 1000);
        EXPECT_EQ(target.m_isStereo, c.format.m_channels - 1);
        EXPECT_EQ(target.m_is16Bit, 1);
        EXPECT_GT(target.m_seekSamples, 0) << "the encoder's start delay";
        // The job lives for one iteration only, so the target must not keep pointing at it after
        // the conversion.
        EXPECT_EQ(target.GetProgress(), nullptr);
        EXPECT_TRUE(temp.Files().empty()) << "the temporary file is gone";
    }
}

TEST(SoundConversionTest, AnAnalysedMp3OfTheWantedFormatIsCopied) {
    soundtest::ScratchFolder folder;
    soundtest::TempDirScope temp;
    const Bytes mp3 = soundtest::EncodeMp3(soundtest::Tone(44100, 2, 1.0), 44100, 2, {96});
    std::unique_ptr<CSoundImpl> source = Loaded(folder, mp3);
    CSoundImpl target;
    ASSERT_TRUE(source->ConvertTo(target, SoundFormat{44100, 96, 2}));
    // Rate, bit rate and channels all match, so the bytes must be the source's own; a second
    // encoding would change them.
    EXPECT_EQ(target.m_data, mp3);
    EXPECT_EQ(target.m_sampleCount, source->m_sampleCount);
    EXPECT_TRUE(temp.Files().empty()) << "no temporary file was made";
}

TEST(SoundConversionTest, ConvertFileToMp3Codes) {
    soundtest::ScratchFolder folder;
    const Bytes wav = soundtest::Wav16(soundtest::Tone(44100, 2, 0.5), 44100, 2);
    soundtest::WriteFile(folder / "tone.wav", wav);
    soundtest::WriteFile(folder / "text.wav", Bytes(3000, 'x'));
    // 24 kbit/s is not a Layer III bit rate at 44100 Hz, where the lowest is 32. The last output
    // path lies in folders that do not exist, so the file cannot be created.
    const struct {
        const char* name;
        std::filesystem::path source, output;
        SoundFormat format;
        int result;
    } cases[] = {
        {"missing source", folder / "missing.wav", folder / "a.mp3", {44100, 64, 1}, -1},
        {"no audio in it", folder / "text.wav", folder / "b.mp3", {44100, 64, 1}, -3},
        {"invalid format", folder / "tone.wav", folder / "c.mp3", {44100, 24, 2}, -4},
        {"output cannot be written", folder / "tone.wav", folder / "no/folder/d.mp3", {44100, 64, 1}, -5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSoundImpl sound;
        EXPECT_EQ(sound.ConvertFileToMp3(c.source, c.output, c.format), c.result);
    }

    CSoundImpl sound;
    // The return value carries either a negative code or the sample count of the frames written:
    // 22050 source samples need at least 20 frames, so 23040 or more.
    const int samples = sound.ConvertFileToMp3(folder / "tone.wav", folder / "tone.mp3", {44100, 64, 1});
    const soundtest::FrameWalk walk = soundtest::WalkFrames(soundtest::ReadFile(folder / "tone.mp3"));
    EXPECT_EQ(samples, walk.frames * 1152);
    EXPECT_EQ(walk.channels, 1);
    for (int kbps : walk.bitRates)
        ASSERT_EQ(kbps, 64) << "the format's bit rate";
    EXPECT_GT(sound.m_seekSamples, 0);

    CSoundImpl empty;
    EXPECT_EQ(empty.EncodeBufferToMp3(folder / "e.mp3", {44100, 64, 1}, nullptr), -1);
}

TEST(SoundConversionTest, EightBitSamplesAreWidenedAndSaturated) {
    soundtest::ScratchFolder folder;
    Bytes samples;
    // Five values repeated 2000 times give 10000 samples, so the duration checked below is 10000 x
    // 1000 / 22050 = 453 ms, cut to whole milliseconds.
    for (int i = 0; i < 2000; ++i)
        samples.insert(samples.end(), {0, 127, 128, 254, 255});
    soundtest::WriteFile(folder / "eight.wav", soundtest::Wav(samples, 22050, 1, 8));
    std::atomic<int> ok{1};
    CAudioDecodeGraph graph(&ok);
    ASSERT_EQ(graph.ProbeFile(folder / "eight.wav"), 1);
    EXPECT_EQ(graph.HasAudio(), 1);
    EXPECT_EQ(graph.SampleRate(), 22050);
    EXPECT_EQ(graph.Channels(), 1);
    EXPECT_EQ(graph.Duration(), 10000 * 1000 / 22050);
    soundtest::Recorder recorder(&ok);
    ASSERT_EQ(graph.RunFile(folder / "eight.wav", &recorder), 1);
    ASSERT_EQ(recorder.m_bytes.size(), samples.size() * 2);
    std::vector<int16_t> pcm(samples.size());
    std::memcpy(pcm.data(), recorder.m_bytes.data(), recorder.m_bytes.size());
    // The expected values follow (x - 127) x 258: 0 gives -32766, 127 gives 0, 128 gives 258 and
    // 254 gives 32766; 255 would give 33024 and is held at 32767.
    EXPECT_EQ(std::vector<int16_t>(pcm.begin(), pcm.begin() + 5), (std::vector<int16_t>{-32766, 0, 258, 32766, 32767}));
}

TEST(SoundConversionTest, ProbesTellWhatASourceHolds) {
    soundtest::ScratchFolder folder;
    soundtest::WriteFile(folder / "text.mp3", Bytes(3000, 'x'));
    std::atomic<int> ok{1};
    CAudioDecodeGraph graph(&ok);
    // A readable file without audio is still a successful probe, told apart by HasAudio 0; a
    // missing file gives 0 from the probe itself.
    EXPECT_EQ(graph.ProbeFile(folder / "text.mp3"), 1);
    EXPECT_EQ(graph.HasAudio(), 0);
    EXPECT_EQ(graph.ProbeFile(folder / "missing.mp3"), 0);
    const Bytes mp3 = soundtest::EncodeMp3(soundtest::Tone(22050, 1, 1.0), 22050, 1, {32});
    EXPECT_EQ(graph.ProbeMemory(mp3.data(), int64_t(mp3.size())), 1);
    EXPECT_EQ(graph.HasAudio(), 1);
    EXPECT_EQ(graph.SampleRate(), 22050);
    EXPECT_EQ(graph.Channels(), 1);
    // The encoder's delay and padding lengthen the sound by frames of 576 samples, about 26 ms
    // each at 22050 Hz, hence the margin of 100 ms.
    EXPECT_NEAR(graph.Duration(), 1000, 100);
    const Bytes text(3000, 'x');
    EXPECT_EQ(graph.ProbeMemory(text.data(), int64_t(text.size())), -2) << "no MPEG frames to split";
}

TEST(SoundConversionTest, RunFileReportsProgress) {
    soundtest::ScratchFolder folder;
    soundtest::WriteFile(folder / "tone.wav", soundtest::Wav16(soundtest::Tone(44100, 2, 2.0), 44100, 2));
    std::atomic<int> ok{1};
    CAudioDecodeGraph graph(&ok);
    CProgressJob job(0, 1000);
    graph.SetProgress(&job);
    ASSERT_EQ(graph.ProbeFile(folder / "tone.wav"), 1);
    ASSERT_EQ(graph.Duration(), 2000);
    soundtest::Recorder recorder(&ok);
    recorder.m_delayMilliseconds = 2; // slow enough for the waiting thread to look in
    ASSERT_EQ(graph.RunFile(folder / "tone.wav", &recorder), 1);
    EXPECT_GT(job.GetPos(), 0) << "steps by the decoded time";
    // 2 s x 44100 frames x 4 bytes = 352800: the slow sink holds the run back but must lose
    // nothing.
    EXPECT_EQ(recorder.m_bytes.size(), 88200u * 4);
}

// The time from the cancel to the CWorkCancel on the worker, a run into a slow sink under way.
int64_t CancelRunMilliseconds(const Bytes& wav) {
    std::atomic<int> ok{1};
    CAudioDecodeGraph graph(&ok);
    CProgressJob job(0, 1000);
    graph.SetProgress(&job);
    soundtest::Recorder recorder(&ok);
    recorder.m_delayMilliseconds = 5;
    std::atomic<bool> cancelled{false};
    std::atomic<int64_t> thrownAt{0};
    std::thread worker([&] {
        try {
            graph.RunMemory(wav.data(), int64_t(wav.size()), &recorder);
        } catch (const CWorkCancel&) {
            thrownAt = std::chrono::steady_clock::now().time_since_epoch().count();
            cancelled = true;
        }
    });
    const auto began = std::chrono::steady_clock::now();
    while (recorder.m_times.size() < 3 && std::chrono::steady_clock::now() - began < std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto cancelAt = std::chrono::steady_clock::now();
    job.RequestCancel();
    worker.join();
    EXPECT_TRUE(cancelled);
    // The cancel also clears the shared flag, which tells the stages of the chain to do nothing
    // more.
    EXPECT_EQ(ok, 0);
    // The 30 s input holds 5292000 bytes of PCM, and the recorder must have received less than
    // half of that.
    EXPECT_LT(recorder.m_bytes.size(), wav.size() / 2) << "abandoned, not decoded to the end";
    const auto thrown = std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(thrownAt.load()));
    return std::chrono::duration_cast<std::chrono::milliseconds>(thrown - cancelAt).count();
}

TEST(SoundConversionTest, CancelStopsARunWithin100Milliseconds) {
    const Bytes wav = soundtest::Wav16(soundtest::Tone(44100, 2, 30.0), 44100, 2);
    // A machine busy with other work may delay one attempt, not three.
    int64_t best = INT64_MAX;
    // An attempt under 100 ms ends the loop, so another run is made only after a slow one.
    for (int attempt = 0; attempt < 3 && best >= 100; ++attempt)
        best = std::min(best, CancelRunMilliseconds(wav));
    EXPECT_LT(best, 100);
}

} // namespace
