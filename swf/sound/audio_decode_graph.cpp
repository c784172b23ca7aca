/*
 * Builds a decoding pipeline over a file or a block of memory, reads its format and duration, and
 * for a run plays it into a sink. Probes and runs share Build, which prerolls the pipeline; a run
 * then goes on to Run, where the calling thread polls for the end, an error or a cancel. Decoded
 * blocks reach the sink through the CGrabberCB object, which also notes the time reached for the
 * progress display. The pipeline's callback uses that object, so the pipeline is released before
 * it.
 */
#include "swf/sound/audio_decode_graph.h"

#include "swf/sound/audio_mem_filter.h"
#include "swf/sound/audio_splitter.h"
#include "swf/sound/gst_decode_pipeline.h"

#include "platform/progress_job.h"

#include <algorithm>

namespace {
// The calling thread looks at the pipeline, the progress and the cancel this often.
constexpr int kPollMilliseconds = 20;
} // namespace

int CGrabberCB::SampleCB(double sampleTime, const uint8_t* data, size_t length) {
    // A negative time means the block has none; the last known time then stands, so progress does
    // not jump back.
    if (sampleTime >= 0)
        m_currentTime = int32_t(sampleTime * 1000);
    m_block.m_data = data;
    m_block.m_length = uint32_t(length);
    if (m_bitsPerSample == 8) {
        if (m_conversion.size() < length)
            m_conversion.resize(length);
        // Byte 0 gives -32766, so only the top needs a limit: 255 would give 33024.
        for (size_t i = 0; i < length; ++i)
            m_conversion[i] = int16_t(std::min((int32_t(data[i]) - 127) * 258, 32767));
        m_block.m_data = m_conversion.data();
        // The length is in bytes, and each input byte has become a 16-bit sample.
        m_block.m_length = uint32_t(length * 2);
    }
    // A probe has no sink; its blocks are dropped.
    if (m_sink)
        m_sink->Process(m_block);
    return 0;
}

CAudioDecodeGraph::CAudioDecodeGraph(std::atomic<int>* ok) : m_ok(ok) {}

CAudioDecodeGraph::~CAudioDecodeGraph() {
    // Members are destroyed in reverse order, which would take m_callback away before the pipeline
    // that calls it, so the pipeline goes first here.
    ReleaseFilters();
}

void CAudioDecodeGraph::ReleaseFilters() {
    m_graph.reset();
}

int32_t CAudioDecodeGraph::ProbeFile(const std::filesystem::path& path) {
    if (m_job)
        m_job->CancelIfRequested();
    return Build(Kind::File, path, nullptr, 0, nullptr, true);
}

int32_t CAudioDecodeGraph::ProbeMemory(const uint8_t* data, int64_t length) {
    if (m_job)
        m_job->CancelIfRequested();
    return Build(Kind::Memory, {}, data, length, nullptr, true);
}

int32_t CAudioDecodeGraph::RunFile(const std::filesystem::path& path, CFilterBase* sink) {
    if (Build(Kind::File, path, nullptr, 0, sink, false) != 1 || !m_hasAudio) {
        ReleaseFilters();
        *m_ok = 0;
        return 0;
    }
    return Run(true);
}

int32_t CAudioDecodeGraph::RunMemory(const uint8_t* data, int64_t length, CFilterBase* sink) {
    if (Build(Kind::Memory, {}, data, length, sink, false) != 1 || !m_hasAudio) {
        ReleaseFilters();
        *m_ok = 0;
        return 0;
    }
    // Passes false, so no progress steps are made, though a cancel is still watched for.
    return Run(false);
}

// 1 built (the pipeline paused with its streams found), 0 when the source cannot be opened, -2 when
// MPEG data cannot be split. A probe releases the pipeline again; a run keeps it for Run.
int32_t CAudioDecodeGraph::Build(Kind kind, const std::filesystem::path& path, const uint8_t* data, int64_t length,
                                 CFilterBase* sink, bool probing) {
    ReleaseFilters();
    m_callback.reset();
    m_graph = std::make_unique<sound_gst::SourcedPipeline>();
    sound_gst::DecodePipeline& pipeline = m_graph->Pipeline();
    // Only a probe clears the format fields; a run keeps the duration of an earlier probe and can
    // scale its progress by it.
    if (probing) {
        m_duration = 0;
        m_hasAudio = 0;
        m_bitRate = 0;
        m_sampleRate = 0;
        m_channels = 0;
    }
    int32_t built = 1;
    if (kind == Kind::File) {
        if (!pipeline.SetFileSource(path))
            built = 0;
    } else {
        switch (m_graph->BuildFromMemory(data, length)) {
        case sound_gst::SourcedPipeline::BuildResult::Ok:
            break;
        case sound_gst::SourcedPipeline::BuildResult::NotSplit:
            built = -2;
            break;
        case sound_gst::SourcedPipeline::BuildResult::Failed:
            built = 0;
            break;
        }
    }
    if (built == 1) {
        m_callback = std::make_unique<CGrabberCB>();
        pipeline.SetSampleCallback([this](const uint8_t* pcm, size_t size, int64_t timeNs) {
            // Nanoseconds become seconds; -1.0 tells SampleCB that the block has no time.
            m_callback->SampleCB(timeNs >= 0 ? double(timeNs) * 1e-9 : -1.0, pcm, size);
        });
        CProgressJob* job = m_job;
        using Preroll = sound_gst::DecodePipeline::PrerollResult;
        // The job is polled during the preroll too, so a cancel need not wait for it to end.
        // Without a job the answer is always false.
        switch (pipeline.Preroll([job] { return job && job->IsCancelled(); })) {
        case Preroll::Ready:
            SetupGrabber(sink);
            break;
        case Preroll::SourceFailed:
            built = 0;
            break;
        default: // no audio, or nothing the platform decodes: the format stays empty
            break;
        }
        // A run asks for the duration only when no earlier probe found one.
        if (m_hasAudio && (probing || m_duration == 0)) {
            const int64_t ns = pipeline.DurationNs();
            if (ns > 0)
                m_duration = int32_t(std::min<int64_t>(ns / 1000000, INT32_MAX));
            else if (m_graph->Splitter()) {
                int64_t duration = 0;
                m_graph->Splitter()->GetDuration(&duration);
                // The splitter counts in units of 100 ns, so 25000000 becomes 2500 ms. If neither
                // source knows the duration it stays 0, and Run then reports no progress.
                m_duration = int32_t(std::min<int64_t>(duration / 10000, INT32_MAX));
            }
        }
    }
    if (probing || built != 1)
        ReleaseFilters();
    // Checked however the preroll ended. Cancel throws, so the pipeline has to be released before
    // it.
    if (m_job && m_job->IsCancelled()) {
        ReleaseFilters();
        m_job->Cancel();
    }
    return built;
}

void CAudioDecodeGraph::SetupGrabber(CFilterBase* sink) {
    const sound_gst::PcmFormat pcm = m_graph->Pipeline().Format();
    // Without a usable rate and channel count the sink is not connected and m_hasAudio is not set.
    if (pcm.m_sampleRate <= 0 || pcm.m_channels <= 0) {
        m_callback->m_bitsPerSample = 0;
        return;
    }
    m_hasAudio = 1;
    // Bits per second of uncompressed PCM: 44100 Hz, 2 channels and 16 bits give 1411200.
    m_bitRate = pcm.m_sampleRate * pcm.m_channels * pcm.m_bitsPerSample;
    m_sampleRate = pcm.m_sampleRate;
    m_channels = pcm.m_channels;
    m_callback->m_bitsPerSample = pcm.m_bitsPerSample;
    m_callback->m_sink = sink;
}

int32_t CAudioDecodeGraph::Run(bool withProgress) {
    CProgressJob* job = m_job;
    double ratio = 0;
    // Progress units per millisecond of sound. A job range of 0 to 100 over 200000 ms gives
    // 0.0005, so 50000 ms decoded shows as 25.
    if (job && withProgress && m_duration > 0)
        ratio = double(job->GetMax() - job->GetMin()) / double(m_duration);
    bool cancelled = false;
    if (!m_graph->Pipeline().Play())
        *m_ok = 0;
    // The sink's stages share this flag, so a failure there ends the loop as well, at the latest
    // after the current wait.
    while (*m_ok) {
        const auto state = m_graph->Pipeline().Wait(kPollMilliseconds);
        if (state == sound_gst::DecodePipeline::WaitResult::Completed)
            break;
        if (state == sound_gst::DecodePipeline::WaitResult::Failed) {
            *m_ok = 0;
            break;
        }
        if (!job)
            continue;
        if (ratio > 0)
            job->Step(job->GetMin() + int(double(m_callback->m_currentTime) * ratio), true);
        if (job->IsCancelled()) {
            cancelled = true;
            *m_ok = 0;
        }
    }
    // Reached on completion, failure and cancel alike; the pipeline goes before the callback
    // object it calls.
    ReleaseFilters();
    m_callback.reset();
    // Comes last because it throws; by now both the pipeline and the callback object are gone.
    if (cancelled)
        job->Cancel();
    return *m_ok;
}
