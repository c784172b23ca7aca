#pragma once

#include "swf/sound/mp3_encoder.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

class CProgressJob;
namespace sound_gst {
class SourcedPipeline;
}

class CAudioDecodeGraph;

// Hands each block of decoded PCM to the sink, as 16-bit samples: 8-bit PCM is widened to
// (u - 127) x 258, saturated at 32767.
class CGrabberCB {
public:
    int SampleCB(double sampleTime, const uint8_t* data, size_t length);

    std::atomic<int32_t> m_currentTime{0}; // ms; read by the waiting thread
    int32_t m_bitsPerSample = 0;
    CFilterBase* m_sink = nullptr;
    PcmBlock m_block;
    std::vector<int16_t> m_conversion;
};

// Turns a sound that the platform can decode, a file or bytes in memory, into 16-bit PCM for a sink
// (the MP3 encoder), while the calling thread waits, moves the job's progress on and watches for its
// cancel. Each operation builds its pipeline afresh: a probe learns the format and the duration, a run
// decodes everything into the sink.
class CAudioDecodeGraph {
public:
    // The ok flag is shared with the sink and its writer: the caller sets it to 1, the stages clear it
    // on failure, the run clears it on an error or a cancel.
    explicit CAudioDecodeGraph(std::atomic<int>* ok);
    ~CAudioDecodeGraph();
    CAudioDecodeGraph(const CAudioDecodeGraph&) = delete;
    CAudioDecodeGraph& operator=(const CAudioDecodeGraph&) = delete;

    void SetProgress(CProgressJob* job) { m_job = job; }
    // 1 when the source could be opened (the format fields then tell what it holds; HasAudio 0 when it
    // holds no audio); 0 when it cannot be opened. A cancelled job throws CWorkCancel first.
    int32_t ProbeFile(const std::filesystem::path& path);
    // The ok flag after the run: 1 complete, 0 failed or cancelled; a cancelled job throws CWorkCancel
    // once the pipeline is released.
    int32_t RunFile(const std::filesystem::path& path, CFilterBase* sink);
    // As the file operations, over bytes that must outlive the call; ProbeMemory gives -2 when MPEG data
    // cannot be split into frames.
    int32_t ProbeMemory(const uint8_t* data, int64_t length);
    int32_t RunMemory(const uint8_t* data, int64_t length, CFilterBase* sink);
    void ReleaseFilters();

    int32_t Duration() const { return m_duration; } // ms
    int32_t HasAudio() const { return m_hasAudio; }
    int32_t BitRate() const { return m_bitRate; } // of the PCM the sink receives
    int32_t SampleRate() const { return m_sampleRate; }
    int32_t Channels() const { return m_channels; }

private:
    enum class Kind { File, Memory };
    int32_t Build(Kind kind, const std::filesystem::path& path, const uint8_t* data, int64_t length, CFilterBase* sink,
                  bool probing);
    void SetupGrabber(CFilterBase* sink);
    int32_t Run(bool withProgress);

    int32_t m_duration = 0;
    int32_t m_hasAudio = 0;
    int32_t m_bitRate = 0;
    int32_t m_sampleRate = 0;
    int32_t m_channels = 0;
    CProgressJob* m_job = nullptr;
    std::unique_ptr<sound_gst::SourcedPipeline> m_graph;
    std::unique_ptr<CGrabberCB> m_callback;
    std::atomic<int>* m_ok;
};
