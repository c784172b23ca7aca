#pragma once

#include "swf/sound/wave_data.h"

#include <atomic>
#include <cstdint>
#include <memory>

class CProgressJob;
namespace sound_gst {
class SourcedPipeline;
}

// Receives the decoded PCM of an analysis (on a streaming thread): counts the sample frames and keeps,
// per point of the summary, the largest positive sample and the largest negative magnitude of each of
// the first two channels.
class CSampleGrabberCB {
public:
    // Interleaved PCM: 16-bit signed, or 8-bit unsigned with 128 as silence.
    void BufferCB(double sampleTime, const uint8_t* buffer, size_t length);

    std::atomic<int64_t> m_totalFrames{0};
    int32_t m_channels = 2;
    int32_t m_bytesPerSample = 2;
    int32_t m_bucketCount = 0;
    int32_t m_capacity = 0; // points beyond it are dropped
    std::unique_ptr<WaveData> m_summary;
};

// Decodes a sound's bytes once to learn its format and length and to build its waveform summary.
// WAVE data goes to the platform's parser and decoders whole; anything else is cut into frames by the
// MPEG splitter first. The calling thread waits in steps of 5 ms, moving the job's progress on and
// watching for its cancel.
//
// Life: Create, SetProgress, BuildFromMemory, Run; the destructor releases everything.
class CSoundAnalysisGraph {
public:
    CSoundAnalysisGraph();
    ~CSoundAnalysisGraph();
    CSoundAnalysisGraph(const CSoundAnalysisGraph&) = delete;
    CSoundAnalysisGraph& operator=(const CSoundAnalysisGraph&) = delete;

    // False when a graph exists already or GStreamer cannot be used.
    bool Create();
    // The bytes must outlive the graph. 0 built; -2 a part cannot be made or the data is neither WAVE
    // nor an MPEG audio stream (or the job was cancelled meanwhile); -3 no graph, or no PCM audio comes
    // out of the decoders; -5 the duration is not known.
    int32_t BuildFromMemory(const uint8_t* data, int64_t length);
    // Progress and cancel target (may be null; not owned).
    void SetProgress(CProgressJob* job) { m_job = job; }
    // Runs the graph to its end; true when it completed, and the summary is handed out. A cancelled job
    // stops the graph, releases it and then throws CWorkCancel (through the job).
    bool Run(std::unique_ptr<WaveData>& summary);
    // Stops a running graph and releases every part.
    void Teardown();

    int32_t FormatCode() const { return m_formatCode; } // 2 MPEG audio (also inside WAVE), 0 WAVE PCM
    int32_t SampleRate() const { return m_sampleRate; }
    int32_t BitRate() const { return m_bitRate; } // bit/s
    int32_t BitsPerSample() const { return m_bitsPerSample; }
    int32_t Channels() const { return m_channels; }
    int64_t SampleCount() const { return m_samples; } // decoded sample frames
    bool DurationKnown() const { return m_durationKnown; }
    int64_t Duration() const { return m_duration; } // 100 ns

private:
    std::unique_ptr<sound_gst::SourcedPipeline> m_graph;
    CSampleGrabberCB m_callback;
    int32_t m_formatCode = 0;
    int32_t m_sampleRate = 0;
    int32_t m_bitRate = 0;
    int32_t m_bitsPerSample = 0;
    int32_t m_channels = 0;
    bool m_durationKnown = false;
    int64_t m_duration = 0;
    int64_t m_samples = 0;
    CProgressJob* m_job = nullptr;
    bool m_built = false;
};
