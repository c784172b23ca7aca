#pragma once

#include "swf/sound/audio_mem_filter.h"
#include "swf/sound/audio_splitter.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

// The decoding half that both sound graphs share, on GStreamer: a source (a file, a whole WAVE file in
// memory, or MPEG frames that the splitter pushes) into decodebin, which inserts whatever parsers and
// decoders the system has; the first raw audio stream goes through audioconvert into an appsink (the
// grabber) as interleaved PCM, 8-bit when the decoder gives 8-bit samples and 16-bit otherwise; every
// other stream ends in a fakesink. Used only inside the sound folder.
namespace sound_gst {

// Initialises GStreamer once for the process; false when it cannot be used.
bool Initialize();

struct PcmFormat {
    int32_t m_sampleRate = 0;
    int32_t m_channels = 0;
    int32_t m_bitsPerSample = 0; // 8 or 16
};

class DecodePipeline {
public:
    // Called on a streaming thread for each block of PCM, with its time stamp in ns (-1 unknown).
    using SampleCallback = std::function<void(const uint8_t* data, size_t size, int64_t timeNs)>;
    enum class PrerollResult { Ready, NoAudio, SourceFailed, Failed, Cancelled };
    enum class WaitResult { Running, Completed, Failed };

    DecodePipeline();
    ~DecodePipeline();
    DecodePipeline(const DecodePipeline&) = delete;
    DecodePipeline& operator=(const DecodePipeline&) = delete;

    // One source per pipeline; false when GStreamer or one of its elements is missing.
    bool SetFileSource(const std::filesystem::path& path);
    // The bytes are not copied: they must outlive the pipeline.
    bool SetWaveSource(const uint8_t* data, int64_t length);
    // The sink the splitter delivers its frames to; null on failure. It lives as long as the pipeline.
    IAudioPacketSink* SetFrameSource(const MpegAudioFormat& format);

    void SetSampleCallback(SampleCallback callback) { m_callback = std::move(callback); }

    // Brings the pipeline to pause, so that the streams are found and the first samples wait in the
    // sinks; then the PCM format and the duration can be read. Polls every 5 ms; cancelled() true
    // ends the wait with Cancelled.
    PrerollResult Preroll(const std::function<bool()>& cancelled);
    bool HasAudio() const { return m_audioLinked; }
    PcmFormat Format() const;
    // ns; -1 when the pipeline does not know it.
    int64_t DurationNs() const;

    bool Play();
    // Waits up to the time for the end of the stream or an error.
    WaitResult Wait(int milliseconds);
    // Back to nothing running: every streaming thread has left, a blocked frame push has returned.
    void Stop();

private:
    class FrameSink;
    static void OnPadAdded(GstElement* decoder, GstPad* pad, gpointer self);
    static void OnNoMorePads(GstElement* decoder, gpointer self);
    static GstFlowReturn OnNewSample(GstAppSink* sink, gpointer self);
    bool AddSource(GstElement* source);
    void LinkAudio(GstPad* pad, bool eightBit);
    void LinkNull(GstPad* pad);

    GstElement* m_pipeline = nullptr;
    GstElement* m_source = nullptr;
    GstElement* m_decoder = nullptr;
    GstElement* m_grabber = nullptr;
    std::unique_ptr<FrameSink> m_frameSink;
    SampleCallback m_callback;
    std::mutex m_linkMutex;
    std::atomic<bool> m_audioLinked{false};
    std::atomic<bool> m_noMorePads{false};
    const uint8_t* m_waveData = nullptr;
    int64_t m_waveLength = 0;
    std::atomic<bool> m_wavePushed{false};
};

// A pipeline with its own parts for bytes in memory: the memory source that tells WAVE from MPEG data and,
// for MPEG data, the splitter that cuts it into frames (started, so that the pipeline can pause).
class SourcedPipeline {
public:
    enum class BuildResult { Ok, NotSplit, Failed };

    SourcedPipeline();
    ~SourcedPipeline();
    SourcedPipeline(const SourcedPipeline&) = delete;
    SourcedPipeline& operator=(const SourcedPipeline&) = delete;

    // The bytes must outlive the pipeline.
    BuildResult BuildFromMemory(const uint8_t* data, int64_t length);
    // Stops the pipeline first (that releases a frame push the splitter may be blocked in), then the
    // splitter.
    void Stop();

    DecodePipeline& Pipeline() { return *m_pipeline; }
    const CAudioMemFilter* Source() const { return m_source.get(); }
    CAudioSplitter* Splitter() const { return m_splitter.get(); }

private:
    std::unique_ptr<DecodePipeline> m_pipeline;
    std::unique_ptr<CAudioMemFilter> m_source;
    std::unique_ptr<CAudioSplitter> m_splitter;
};

} // namespace sound_gst
