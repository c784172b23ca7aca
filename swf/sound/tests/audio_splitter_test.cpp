/*
 * Drives the MP3 splitter over byte streams built in memory, so that each expected offset, time
 * and packet can be worked out by hand. A test builds its bytes, connects them through Connected,
 * checks what the connect found, and where packets matter starts the splitter with a
 * RecordingSink. The sink collects the output until the end of the stream is reported. The order
 * is connect, optional SetPositions, Start, WaitForEnd, Stop, and then reading the sink's lists,
 * which the tests do without its mutex.
 */
#include "swf/sound/audio_mem_filter.h"
#include "swf/sound/audio_splitter.h"
#include "swf/sound/media_result.h"
#include "swf/sound/tests/sound_test_util.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace {

using soundtest::Bytes;

constexpr uint32_t kHeader = 0xFFFB9064; // MPEG-1 Layer III, 128 kbit/s, 44100 Hz, 417 bytes
// 144 * 128000 / 44100 = 417.96, cut to 417 because the padding bit of kHeader is clear.
constexpr size_t kFrameSize = 417;
// One frame in units of 100 ns, cut to 261224. Start times are expected as multiples of this cut
// value, so frame 19 begins at 4963256.
constexpr int64_t kFrameDuration = 1152LL * 10000000 / 44100;

// Asks for indexed bodies: each byte behind the four header bytes holds the frame number modulo
// 200, which lets a test tell which frame a packet came from.
Bytes Frames(int n, uint32_t header = kHeader, size_t size = kFrameSize) {
    return soundtest::Frames(n, header, size, true);
}

using soundtest::Join;

// The first frame turned into an information frame: tag behind the 32 bytes of side information.
Bytes WithInfoFrame(Bytes frames, const char* tag, uint32_t frameCount) {
    // 36 is the 4-byte header plus the side information of an MPEG-1 frame with two channels; a
    // mono frame would have its tag elsewhere.
    std::memcpy(frames.data() + 36, tag, 4);
    // Two big-endian words: flags with only the lowest bit set, announcing a frame count, and then
    // that count. 100 becomes 0, 0, 0, 100.
    const uint8_t fields[8] = {0,
                               0,
                               0,
                               1,
                               uint8_t(frameCount >> 24),
                               uint8_t(frameCount >> 16),
                               uint8_t(frameCount >> 8),
                               uint8_t(frameCount)};
    std::memcpy(frames.data() + 40, fields, 8);
    return frames;
}

// Collects what the splitter sends. Each callback takes the mutex, so deliveries may come from
// another thread than the one waiting in WaitForEnd. m_ended is never reset, so one sink serves
// one run.
class RecordingSink : public IAudioPacketSink {
public:
    bool Deliver(AudioPacket&& packet) override {
        std::lock_guard lock(m_mutex);
        m_packets.push_back(std::move(packet));
        return true;
    }
    void EndOfStream() override {
        std::lock_guard lock(m_mutex);
        m_ended = true;
        // The flag is set under the same mutex the waiter holds while testing it, so the wake-up
        // can't fall between its test and its sleep.
        m_changed.notify_all();
    }
    void NewSegment(int64_t start, int64_t, double) override {
        std::lock_guard lock(m_mutex);
        m_segmentStarts.push_back(start);
    }
    bool WaitForEnd() {
        std::unique_lock lock(m_mutex);
        // The predicate covers spurious wake-ups and an end reported before the wait began. After
        // ten seconds without an end the result is false, so a stuck splitter fails the test
        // instead of hanging it.
        return m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_ended; });
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<AudioPacket> m_packets;
    std::vector<int64_t> m_segmentStarts;
    bool m_ended = false;
};

// Keeps the bytes together with the splitter reading them. The stream gets a raw pointer into
// data, so data is declared before splitter: members are destroyed in reverse order, and the bytes
// outlive their reader. The connect result is stored, not asserted, because some tests expect a
// failure.
struct Connected {
    Bytes data;
    CAudioSplitter splitter;
    int32_t result;
    explicit Connected(Bytes bytes) : data(std::move(bytes)) {
        result = splitter.CompleteConnect(std::make_shared<CMemStream>(data.data(), int64_t(data.size())));
    }
};

TEST(AudioSplitterTest, RejectsWhatIsNoLayerThreeStream) {
    // The second and fourth cases hold five good frames behind their prefix and must still be
    // refused. The Layer II frames are well formed too, 104 bytes each, so only their layer rules
    // them out.
    struct Case {
        const char* name;
        Bytes data;
    } cases[] = {
        {"empty", {}},
        {"a system start code", Join({Bytes{0, 0, 1, 0xBA}, Frames(5)})},
        {"Layer II", Frames(5, 0xFFFD1000, 104)},
        {"garbage beyond 64 KiB", Join({Bytes(70000, 0), Frames(5)})},
        {"text", Bytes(5000, 'a')},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Connected connected(c.data);
        EXPECT_EQ(connected.result, media_result::kFail);
        EXPECT_FALSE(connected.splitter.IsConnected());
        int64_t duration = 0;
        // A failed connect leaves the splitter answering as unconnected, not with a duration of 0.
        EXPECT_EQ(connected.splitter.GetDuration(&duration), media_result::kNotConnected);
    }
    CAudioSplitter splitter;
    EXPECT_EQ(splitter.CompleteConnect(nullptr), media_result::kNoInterface);
    int32_t result = 0;
    // The parser's constructor reports through the result pointer, here for a missing reader.
    CAudioStreamParser parser(nullptr, &result);
    EXPECT_EQ(result, media_result::kUnexpected);
}

TEST(AudioSplitterTest, FindsTheAudioBetweenTheTags) {
    Connected connected(Join({soundtest::Id3v2(100), Frames(20), soundtest::Id3v1()}));
    ASSERT_EQ(connected.result, media_result::kOk);
    const CAudioStreamParser& parser = *connected.splitter.Parser();
    // 10 bytes of ID3v2 header plus 100 bytes of body.
    EXPECT_EQ(parser.DataStart(), 110);
    // 110 + 8340 = 8450, which leaves the 128-byte ID3v1 trailer outside the data.
    EXPECT_EQ(parser.DataEnd(), int64_t(110 + 20 * kFrameSize));
    EXPECT_EQ(connected.splitter.SampleRate(), 44100);
    EXPECT_EQ(connected.splitter.Channels(), 2);
    EXPECT_EQ(connected.splitter.BitRate(), 128000);
    EXPECT_FALSE(connected.splitter.HasVbrHeader());
    const MpegAudioFormat& format = connected.splitter.OutputFormat();
    EXPECT_EQ(format.m_formatTag, 0x55);
    EXPECT_EQ(format.m_averageBytesPerSecond, 16000);
    EXPECT_EQ(format.m_blockAlign, int32_t(kFrameSize));
    // Constant bit rate: the estimate holds from the first frame, so ten more frames end the scan.
    EXPECT_EQ(parser.FramesSeen(), 11u);
    // Estimated from bytes, not frames: 8340 * 10000000 / 16000 = 5212500, slightly less than
    // twenty frame durations (5224480).
    EXPECT_EQ(parser.Duration(), int64_t(20 * kFrameSize) * 10000000 / 16000);

    RecordingSink sink;
    ASSERT_EQ(connected.splitter.Start(&sink), media_result::kOk);
    ASSERT_TRUE(sink.WaitForEnd());
    // Stopped before the packets are read, since the reads below take no lock.
    connected.splitter.Stop();
    ASSERT_EQ(sink.m_packets.size(), 20u);
    for (size_t i = 0; i < sink.m_packets.size(); ++i) {
        const AudioPacket& p = sink.m_packets[i];
        ASSERT_EQ(p.m_data.size(), kFrameSize);
        // Byte 10 lies in the indexed body, and with 20 frames the index does not wrap at 200.
        EXPECT_EQ(p.m_data[10], uint8_t(i)) << "frames in order";
        EXPECT_TRUE(p.m_syncPoint);
        EXPECT_EQ(p.m_start, int64_t(i) * kFrameDuration);
        EXPECT_EQ(p.m_stop, p.m_start + kFrameDuration);
    }
}

TEST(AudioSplitterTest, StartsAtASeekPositionInTheMiddleOfTheData) {
    Connected connected(Frames(20));
    ASSERT_EQ(connected.result, media_result::kOk);
    int64_t duration = 0;
    ASSERT_EQ(connected.splitter.GetDuration(&duration), media_result::kOk);
    // Half of the 8340 bytes is 4170, exactly ten frames of 417, so frames 10 to 19 remain to be
    // delivered.
    ASSERT_EQ(connected.splitter.SetPositions(duration / 2, duration), media_result::kOk);
    RecordingSink sink;
    ASSERT_EQ(connected.splitter.Start(&sink), media_result::kOk);
    ASSERT_TRUE(sink.WaitForEnd());
    connected.splitter.Stop();
    ASSERT_EQ(sink.m_packets.size(), 10u);
    EXPECT_EQ(sink.m_packets.front().m_data[10], 10) << "the frame in the middle of the bytes";
    // The first packet carries the requested position itself as its start time.
    EXPECT_EQ(sink.m_packets.front().m_start, duration / 2);
    ASSERT_EQ(sink.m_segmentStarts.size(), 1u);
    EXPECT_EQ(sink.m_segmentStarts[0], duration / 2);
}

TEST(AudioSplitterTest, ReadsTheDurationOfAVbrHeader) {
    struct Case {
        const char* name;
        Bytes data;
    } cases[] = {
        {"Xing", WithInfoFrame(Frames(6), "Xing", 100)},
        {"Info", WithInfoFrame(Frames(6), "Info", 100)},
        {"VBRI",
         [] {
             Bytes b = Frames(6);
             // The frame count is the big-endian word at offset 14 of the tag, here 100; the bytes
             // between the version and the count stay 0.
             const uint8_t vbri[] = {'V', 'B', 'R', 'I', 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100};
             std::memcpy(b.data() + 36, vbri, sizeof vbri);
             return b;
         }()},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Connected connected(c.data);
        ASSERT_EQ(connected.result, media_result::kOk);
        EXPECT_TRUE(connected.splitter.HasVbrHeader());
        // The product is divided once, giving 26122448; a hundred cut frame durations would give
        // 26122400. The data holds only six frames, so the value must come from the header.
        EXPECT_EQ(connected.splitter.VbrDuration(), 100LL * 1152 * 10000000 / 44100);
        EXPECT_EQ(connected.splitter.Parser()->DataStart(), int64_t(kFrameSize)) << "the tag frame is no audio";
        int64_t duration = 0;
        connected.splitter.GetDuration(&duration);
        EXPECT_EQ(duration, connected.splitter.VbrDuration());
    }
}

TEST(AudioSplitterTest, SeekingInterface) {
    Connected connected(Frames(4));
    ASSERT_EQ(connected.result, media_result::kOk);
    CAudioSplitter& s = connected.splitter;
    EXPECT_EQ(s.GetCapabilities(), 0x37u);
    EXPECT_EQ(s.SetRate(0), media_result::kInvalidArg);
    EXPECT_EQ(s.SetRate(-1), media_result::kInvalidArg);
    EXPECT_EQ(s.SetRate(2), media_result::kOk);
    EXPECT_EQ(s.GetRate(), 2);
    // Starting at -1 shows that the calls below really write their results, since 0 is an expected
    // value.
    int64_t earliest = -1, latest = -1, start = -1, stop = -1;
    EXPECT_EQ(s.GetAvailable(&earliest, &latest), media_result::kOk);
    EXPECT_EQ(earliest, 0);
    s.GetPositions(&start, &stop);
    EXPECT_EQ(start, 0);
    // Without SetPositions the range runs from 0 to the latest available position.
    EXPECT_EQ(stop, latest);
    EXPECT_EQ(s.GetPreroll(), 0);
}

} // namespace
