// Sound tag bodies as written, and the stream sound mixer's blocks.
#include "../sound/tests/sound_test_util.h"
#include "platform/progress_job.h"
#include "swf/model/movie_property.h"
#include "swf/model/sound.h"
#include "swf/sound/stream_sound_mixer.h"
#include "swf/tags/sound_tags.h"
#include "test_util.h"

#include <gtest/gtest.h>
#include <lame/lame.h>

#include <cmath>
#include <cstdlib>
#include <numeric>

namespace {

using SWFMovieData::SoundInfo;
using swftest::ToHex;

// A sound made from its data bytes alone: the other fields keep the defaults of CSound unless a
// test sets them. Without an argument the data is empty, which the decoder test uses as a sound
// that cannot be opened.
struct TestSound : SWFMovieData::CSound {
    explicit TestSound(std::vector<uint8_t> data = {}) { m_data = std::move(data); }
};

// Each case is built for sound 5, compared byte for byte, then parsed back from the built record.
// The loop count is not compared after parsing, because a count of 1 is written as no count at
// all.
TEST(SoundTags, StartSoundFlagsFollowTheSettings) {
    struct Case {
        const char* name;
        SoundInfo info;
        const char* body;
    } cases[] = {
        {"one loop is no loop",
         [] {
             SoundInfo i;
             i.loopCount = 1;
             return i;
         }(),
         "05 00 00"},
        {"three loops",
         [] {
             SoundInfo i;
             i.loopCount = 3;
             return i;
         }(),
         "05 00 04 03 00"},
        {"stop",
         [] {
             SoundInfo i;
             i.sync = SoundInfo::kStop;
             return i;
         }(),
         "05 00 20"},
        {"no multiple, in and out points",
         [] {
             // Flag byte 13 is 10 for no multiple, 02 for the out point and 01 for the in point.
             // The in point comes first in the body, whatever the order of the assignments here.
             SoundInfo i;
             i.noMultiple = 1;
             i.inPoint = 1;
             i.outPoint = 2;
             return i;
         }(),
         "05 00 13 01 00 00 00 02 00 00 00"},
        {"an envelope point",
         [] {
             SoundInfo i;
             // 08 flags the envelope, 01 counts its points, then come the position in four bytes
             // (44100 is AC44, low byte first) and two bytes for each channel's level.
             i.envelope.push_back({44100, 32768, 0});
             return i;
         }(),
         "05 00 08 01 44 AC 00 00 00 80 00 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TagStartSound tag;
        ASSERT_EQ(tag.Build(c.info, 5), 1);
        EXPECT_EQ(swftest::BodyHex(tag), c.body);
        SoundInfo back;
        TagStartSound read(tag.Record());
        ASSERT_EQ(read.Parse(back), 1);
        EXPECT_EQ(back.soundIndex, 5);
        EXPECT_EQ(back.sync, c.info.sync);
        EXPECT_EQ(back.envelope, c.info.envelope);
    }
}

// The format byte packs four fields: 2 << 4 | 3 << 2 | 1 << 1 | 1 = 2F. After the sample count
// (1152 = 0480) the seek value 576 = 0240 takes two bytes, and only then the sound data begins.
TEST(SoundTags, DefineSoundAlwaysCarriesItsSeekField) {
    TestSound sound({0xAA, 0xBB, 0xCC});
    sound.m_formatCode = 2;
    sound.m_rateCode = 3;
    sound.m_is16Bit = 1;
    sound.m_isStereo = 1;
    sound.m_sampleCount = 1152;
    sound.m_seekSamples = 576;
    TagDefineSound tag;
    tag.SetCharacterId(9);
    ASSERT_EQ(tag.Build(sound), 1);
    EXPECT_EQ(swftest::BodyHex(tag), "09 00 2F 80 04 00 00 40 02 AA BB CC");
}

// The last four bytes hold samples per frame and a latency of zero. A fraction goes up in these
// cases: 22050 / 12 = 1837.5 gives 1838 = 072E, and 11025 / 12 = 918.75 gives 919 = 0397. The
// frame rate loses its fraction first, so 29.97 divides by 29.
TEST(SoundTags, StreamHeadsTakeTheMixersRateChannelsAndWholeFramesPerSecond) {
    struct Case {
        float fps;
        int rate;
        int channels;
        const char* body;
    } cases[] = {
        {12, 44100, 2, "0F 2F 5B 0E 00 00"},     // 3675 samples a frame
        {29.97f, 44100, 2, "0F 2F F1 05 00 00"}, // 29 frames a second: 1521
        {12, 22050, 1, "0A 2A 2E 07 00 00"},
        {12, 11025, 2, "07 27 97 03 00 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        SWFMovieData::CMovieProperty property;
        property.m_frameRate = c.fps;
        property.m_soundRate = c.rate;
        property.m_soundChannels = c.channels;
        property.m_soundBitRate = c.rate < 22050 ? 32 : 64;
        bool started = false;
        CStreamSoundMixer mixer(property, 10, started);
        ASSERT_TRUE(started);
        TagSoundStreamHead head;
        head.Build(mixer);
        EXPECT_EQ(swftest::BodyHex(head), c.body);
    }
}

// --- the mixer

std::vector<uint8_t> Mp3Tone(double seconds, double amplitude, int rate = 44100, int channels = 2) {
    return soundtest::EncodeMp3(soundtest::Tone(rate, channels, seconds, 440, amplitude), rate, channels);
}

// The left channel of MP3 bytes, decoded: fed in small pieces, each call giving at most one frame.
std::vector<int16_t> DecodeLeft(const std::vector<uint8_t>& mp3) {
    // hip_decode1 keeps undecoded bytes between calls. After each piece it is called again without
    // input until it answers 0 (needs more data) or a negative error, since one call gives at most
    // one frame, which the 1152 samples of each array can hold.
    hip_t hip = hip_decode_init();
    std::vector<int16_t> out;
    short left[1152], right[1152];
    std::vector<uint8_t> data = mp3;
    for (size_t at = 0; at < data.size(); at += 256) {
        const size_t n = std::min<size_t>(256, data.size() - at);
        for (int got = hip_decode1(hip, data.data() + at, n, left, right); got > 0;
             got = hip_decode1(hip, nullptr, 0, left, right))
            out.insert(out.end(), left, left + got);
    }
    hip_decode_exit(hip);
    return out;
}

struct Blocks {
    std::vector<int> samples;
    std::vector<int> seeks;
    std::vector<uint8_t> mp3;
};

// Runs the mixer as a frame writer does. For each frame the order is fixed: DropFinished, whose
// false answer ends the stream, then EncodeBlock, which tells the body length, then WriteBlockBody
// into a buffer of that length. The body is a sample count, a seek value and the MP3 bytes, which
// are joined over all blocks so that they can be decoded as one stream.
Blocks Mix(CStreamSoundMixer& mixer, int frames) {
    Blocks b;
    for (int k = 0; k < frames; ++k) {
        if (!mixer.DropFinished(k))
            break;
        const uint32_t length = mixer.EncodeBlock();
        std::vector<uint8_t> body(length);
        mixer.WriteBlockBody(body.data());
        b.samples.push_back(body[0] | body[1] << 8);
        // The seek value is a signed 16-bit number, so the two bytes pass through int16_t before
        // they widen to int.
        b.seeks.push_back(int16_t(body[2] | body[3] << 8));
        b.mp3.insert(b.mp3.end(), body.begin() + 4, body.end());
    }
    return b;
}

// The default sound settings (44100 Hz stereo, 96 kbit/s) at a frame rate.
std::unique_ptr<SWFMovieData::CMovieProperty> Settings(float fps) {
    auto property = std::make_unique<SWFMovieData::CMovieProperty>();
    property->m_frameRate = fps;
    return property;
}

TEST(StreamSoundMixer, BlocksCarryWholeMp3FramesPacedToTheFrameRate) {
    const TestSound sound(Mp3Tone(2, 8000));
    const auto property = Settings(12);
    bool started = false;
    CStreamSoundMixer mixer(*property, 100, started);
    ASSERT_TRUE(started);
    ASSERT_TRUE(mixer.AddSound(sound, nullptr, 100));
    const Blocks b = Mix(mixer, 6);
    // A frame needs 44100 / 12 = 3675 samples, and MP3 frames hold 1152. Four of them (4608) cover
    // the first frame and leave 933 over; three more then suffice for the second. In the sixth, 57
    // are left and 3618 are missing, more than three frames' 3456, so four go out again.
    EXPECT_EQ(b.samples, (std::vector<int>{4608, 3456, 3456, 3456, 3456, 4608}));
    // The seek value is the surplus carried into the block: 4608 - 3675 = 933, then 8064 - 7350 =
    // 714, and so on down to 57.
    EXPECT_EQ(b.seeks, (std::vector<int>{0, 933, 714, 495, 276, 57}));
    EXPECT_GT(DecodeLeft(b.mp3).size(), 0u);

    // At 60 frames a second a frame needs 735 samples: some blocks stay empty and the stream goes on.
    CStreamSoundMixer fast(*Settings(60), 100, started);
    ASSERT_TRUE(fast.AddSound(sound, nullptr, 100));
    const Blocks f = Mix(fast, 12);
    // Twelve frames need 8820 samples, and eight MP3 frames give 9216 where seven would give 8064.
    // The other four blocks carry a count of zero.
    EXPECT_EQ(std::count(f.samples.begin(), f.samples.end(), 0), 4);
    EXPECT_EQ(std::accumulate(f.samples.begin(), f.samples.end(), 0), 8 * 1152);
}

// The largest magnitude in [from, to), cut to the samples there are; an empty range gives 0.
// Samples widen to int first, so -32768 has a magnitude too.
int Peak(const std::vector<int16_t>& samples, size_t from = 0, size_t to = SIZE_MAX) {
    int peak = 0;
    for (size_t i = from; i < std::min(to, samples.size()); ++i)
        peak = std::max(peak, std::abs(int(samples[i])));
    return peak;
}

TEST(StreamSoundMixer, StreamsAreSummedWithSaturationAndEndInSilence) {
    const TestSound quiet(Mp3Tone(1, 5000)), loud(Mp3Tone(1, 20000));
    const auto property = Settings(12);
    bool started = false;
    const auto mixed = [&](std::initializer_list<const TestSound*> sounds, int end = 12) {
        CStreamSoundMixer mixer(*property, 24, started);
        for (const TestSound* s : sounds)
            mixer.AddSound(*s, nullptr, end);
        return DecodeLeft(Mix(mixer, 12).mp3);
    };
    // The window leaves out the start and the end of the second of sound, where the encoder's
    // delay and padding would blur the level. The tolerances allow for two lossy encodings.
    const int one = Peak(mixed({&quiet}), 5000, 30000);
    const int two = Peak(mixed({&quiet, &quiet}), 5000, 30000);
    EXPECT_NEAR(one, 5000, 700);
    EXPECT_NEAR(two, 10000, 1400);

    // Two loud tones clip instead of wrapping round: no jump steeper than the tone itself.
    const std::vector<int16_t> clipped = mixed({&loud, &loud});
    int steepest = 0;
    // Two tones of 20000 sum to a 440 Hz sine of 40000, which moves by at most about 2500 from one
    // sample to the next. A wrap would jump by tens of thousands, so 8000 tells the two apart with
    // room for coding noise.
    for (size_t i = 5000; i + 1 < std::min<size_t>(clipped.size(), 30000); ++i)
        steepest = std::max(steepest, std::abs(clipped[i + 1] - clipped[i]));
    EXPECT_GT(Peak(clipped, 5000, 30000), 30000);
    EXPECT_LT(steepest, 8000);

    // A sound of a quarter second in a span of a second: silence after it, until the span ends.
    const TestSound shortTone(Mp3Tone(0.25, 8000));
    // The mixer has 24 frames but the sound's span ends at 12, so DropFinished stops the mix after
    // 12 blocks. The tone fills about 11025 samples: the first window below lies inside it, the
    // second well after it.
    CStreamSoundMixer mixer(*property, 24, started);
    mixer.AddSound(shortTone, nullptr, 12);
    const Blocks b = Mix(mixer, 24);
    EXPECT_EQ(b.samples.size(), 12u);
    const std::vector<int16_t> decoded = DecodeLeft(b.mp3);
    EXPECT_GT(Peak(decoded, 2000, 8000), 6000);
    EXPECT_LT(Peak(decoded, 20000, 40000), 100);
}

TEST(Mp3DecodeStream, LoopsAndEnvelopesShapeTheOutput) {
    const TestSound tone(Mp3Tone(0.2, 10000));
    const auto total = [&](const SoundInfo* info, int* peak = nullptr) {
        CMp3DecodeStream stream;
        EXPECT_TRUE(stream.InitDecoder(tone, info, 100));
        int samples = 0, loudest = 0;
        // DecodeNext answers 0 at the end, a negative number when it has nothing to hand out yet,
        // and a positive one when a chunk is ready. Each ready chunk must be consumed, and it
        // counts in full, so the totals are multiples of kChunk.
        for (int answer; (answer = stream.DecodeNext()) != 0;) {
            if (answer < 0)
                continue;
            for (int i = stream.ReadPosition(); i < std::min(stream.Available(), stream.ReadPosition() + 1152); ++i)
                loudest = std::max(loudest, std::abs(int(stream.Left()[i])));
            samples += CMp3DecodeStream::kChunk;
            stream.Consume(CMp3DecodeStream::kChunk);
        }
        if (peak)
            *peak = loudest;
        return samples;
    };
    SoundInfo once, zero, thrice, half;
    once.loopCount = 1;
    thrice.loopCount = 3;
    // Level 32768 is full volume, so 16384 halves the tone. The loudest sample is taken over the
    // whole output, hence the level of this one point has to hold to the end.
    half.envelope.push_back({1000, 16384, 16384});
    const int plain = total(&zero);
    EXPECT_EQ(total(&once), plain);
    // Each play may be padded or cut at chunk bounds, so three plays need not give exactly three
    // times the samples.
    EXPECT_NEAR(total(&thrice), 3 * plain, 2 * 1152);
    int full = 0, halved = 0;
    total(nullptr, &full);
    total(&half, &halved);
    EXPECT_NEAR(halved, full / 2, full / 20);

    // Not MPEG audio: nothing to mix.
    const TestSound noise(std::vector<uint8_t>(4000, 0x55));
    CMp3DecodeStream stream;
    EXPECT_FALSE(stream.InitDecoder(noise, nullptr, 10));
    EXPECT_FALSE(stream.InitDecoder(TestSound(), nullptr, 10));
}

// Bytes without frames behind the audio (zeros, a tag) are passed over once per play: a megabyte of them
// would take the decoder hours if every failed search began again one byte further on. A cancelled job
// stops the decoding at once, so that the frame writer can raise the cancel.
TEST(Mp3DecodeStream, JunkIsPassedOverOnceAndACancelStopsTheDecoding) {
    const std::vector<uint8_t> mp3 = Mp3Tone(0.2, 10000);
    TestSound junk(mp3);
    junk.m_data.resize(mp3.size() + (1 << 20), 0);
    const auto played = [](const TestSound& sound, const SoundInfo* info, CProgressJob* job = nullptr) {
        CMp3DecodeStream stream;
        EXPECT_TRUE(stream.InitDecoder(sound, info, 100));
        // The job is set after the decoder is opened and before the first DecodeNext; null means
        // no job to ask about a cancel.
        stream.SetProgress(job);
        int loud = 0;
        for (int answer; (answer = stream.DecodeNext()) != 0;) {
            if (answer < 0)
                continue;
            int peak = 0;
            for (int i = stream.ReadPosition(); i < stream.ReadPosition() + CMp3DecodeStream::kChunk; ++i)
                peak = std::max(peak, std::abs(int(stream.Left()[i])));
            // Counts chunks with a loud sample instead of all chunks, so silence around the tone
            // does not disturb the comparison of plays.
            loud += peak > 5000;
            stream.Consume(CMp3DecodeStream::kChunk);
        }
        return loud;
    };
    SoundInfo thrice;
    thrice.loopCount = 3;
    const int once = played(TestSound(mp3), nullptr);
    // Makes sure the tone was heard, or the equalities below could hold with zero on both sides.
    EXPECT_GT(once, 4);
    EXPECT_EQ(played(junk, nullptr), once);
    EXPECT_EQ(played(junk, &thrice), played(TestSound(mp3), &thrice)); // each play passes over the junk again

    CProgressJob job(0, 10);
    job.RequestCancel();
    EXPECT_EQ(played(junk, &thrice, &job), 0);
}

TEST(StreamSoundMixer, SoundsAtOtherRatesAreBroughtTo44100) {
    for (int rate : {22050, 11025, 48000}) {
        SCOPED_TRACE(rate);
        const TestSound tone(Mp3Tone(1, 8000, rate, 1));
        CMp3DecodeStream stream;
        ASSERT_TRUE(stream.InitDecoder(tone, nullptr, 100));
        int samples = 0;
        for (int answer; (answer = stream.DecodeNext()) != 0;) {
            if (answer < 0)
                continue;
            samples += CMp3DecodeStream::kChunk;
            stream.Consume(CMp3DecodeStream::kChunk);
        }
        // One second of sound (and the encoder's padding) at 44100 Hz.
        EXPECT_NEAR(samples, 44100, 3 * 1152 * 44100 / rate);
    }
}

} // namespace
