#pragma once

#include "swf/sound/audio_stream_parser.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// One MPEG frame on its way to the decoder.
struct AudioPacket {
    static constexpr int64_t kNoTime = std::numeric_limits<int64_t>::min();

    std::vector<uint8_t> m_data;
    bool m_syncPoint = false;
    int64_t m_start = kNoTime; // 100 ns
    int64_t m_stop = kNoTime;
};

// Where the splitter's frames go: the decoding pipeline's source. Called on the splitter's worker
// thread; Deliver may block while the receiver's queue is full, and must return (false) once the
// receiver stops.
class IAudioPacketSink {
public:
    virtual ~IAudioPacketSink() = default;
    virtual void NewSegment(int64_t /*start*/, int64_t /*stop*/, double /*rate*/) {}
    // False: the receiver takes no more; the run ends without an end of stream.
    virtual bool Deliver(AudioPacket&& packet) = 0;
    virtual void EndOfStream() = 0;
    // Drops what is queued but not yet decoded (a seek).
    virtual void Flush() {}
};

// The format the splitter offers downstream: MPEG Layer III in the WAVE format tag 0x55.
struct MpegAudioFormat {
    uint16_t m_formatTag = 0x55;
    int32_t m_mpegVersion = 1; // 1 MPEG-1, 2 MPEG-2, 3 MPEG-2.5
    int32_t m_layer = 3;
    int32_t m_channels = 0;
    int32_t m_sampleRate = 0;
    int32_t m_averageBytesPerSecond = 0;
    int32_t m_blockAlign = 0; // the first frame's length
};

// The MPEG audio splitter: pulls an MP3 stream through a byte reader, cuts it into frames with time
// stamps and hands them to a sink on its own worker thread, from any start time.
//
// Life: CompleteConnect (the parser opens the stream), Start (the worker runs from the current start
// position), SetPositions (flushes the sink and restarts there), Stop (the worker leaves; a Deliver
// blocked in the sink must have been released first, by stopping the receiver).
class CAudioSplitter {
public:
    static constexpr uint32_t kSeekingCapabilities = 0x37; // absolute, forwards, backwards, stop, duration
    // Frames waiting for the decoder: a little ahead keeps it busy; more would only copy the stream and
    // make a stop slower, since everything queued is freed then.
    static constexpr int64_t kMaxQueuedBytes = 1 << 20;

    CAudioSplitter() = default;
    ~CAudioSplitter();
    CAudioSplitter(const CAudioSplitter&) = delete;
    CAudioSplitter& operator=(const CAudioSplitter&) = delete;

    // Makes a new parser over the reader; its failure is the result. Start 0, stop the duration.
    int32_t CompleteConnect(std::shared_ptr<IAudioByteReader> reader);
    bool IsConnected() const { return m_parser != nullptr; }
    const CAudioStreamParser* Parser() const { return m_parser.get(); }

    bool HasVbrHeader() const { return m_vbr; }
    int32_t BitRate() const { return m_bitRate; } // bit/s, the first frame's
    int32_t SampleRate() const { return m_sampleRate; }
    int32_t Channels() const { return m_channels; }
    int64_t VbrDuration() const { return m_vbrDuration; } // 100 ns, 0 when not counted
    const MpegAudioFormat& OutputFormat() const { return m_format; }

    int32_t Start(IAudioPacketSink* sink);
    void Stop();

    // Seeking, in 100 ns units; kNotConnected before a connection.
    uint32_t GetCapabilities() const { return kSeekingCapabilities; }
    int32_t GetDuration(int64_t* duration) const;
    int32_t GetAvailable(int64_t* earliest, int64_t* latest) const;
    int32_t SetRate(double rate); // kInvalidArg unless above 0
    double GetRate() const;
    // Absolute positions; a change flushes the sink and restarts the worker at the new start, the same
    // positions again change nothing.
    int32_t SetPositions(int64_t start, int64_t stop);
    void GetPositions(int64_t* start, int64_t* stop) const;
    int64_t GetPreroll() const { return 0; }

private:
    void Worker();
    void RunOnce(int64_t start, int64_t stop, double rate, uint64_t request);
    bool Superseded(uint64_t request) const { return m_exit || m_request != request; }

    std::unique_ptr<CAudioStreamParser> m_parser;
    bool m_vbr = false;
    int32_t m_bitRate = 0;
    int32_t m_sampleRate = 0;
    int32_t m_channels = 0;
    int64_t m_vbrDuration = 0;
    MpegAudioFormat m_format;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    int64_t m_start = 0;
    int64_t m_stop = 0;
    double m_rate = 1.0;
    std::atomic<uint64_t> m_request{0};
    std::atomic<bool> m_exit{false};
    IAudioPacketSink* m_sink = nullptr;
    std::thread m_worker;
};
