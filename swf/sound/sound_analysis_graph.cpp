/*
 * Decodes a sound once and reduces its PCM to peaks for a waveform. BuildFromMemory sets up the
 * pipeline, learns the format and duration and prepares the summary; Run then plays it to the end,
 * while BufferCB, called from the pipeline, adds points to that summary. The calling thread
 * meanwhile polls, using the shared frame counter for progress. At the end Run stops the pipeline,
 * moves the summary out and releases the graph, so one object serves for one analysis.
 */
#include "swf/sound/sound_analysis_graph.h"

#include "swf/sound/audio_mem_filter.h"
#include "swf/sound/audio_splitter.h"
#include "swf/sound/gst_decode_pipeline.h"

#include "platform/progress_job.h"

#include <algorithm>

namespace {

// Both peaks are magnitudes that start at 0. A sample of -32768 gives 32768, which fits here and
// is capped when stored.
void KeepPeak(const int32_t sample, int32_t& positive, int32_t& negative) {
    if (sample > positive)
        positive = sample;
    else if (-sample > negative)
        negative = -sample;
}

} // namespace

// Each buffer is cut into points of samplesPerPoint frames from its start; a last partial point takes
// the frames there are.
void CSampleGrabberCB::BufferCB(double, const uint8_t* buffer, size_t length) {
    if (m_channels <= 0 || m_bytesPerSample <= 0)
        return;
    const size_t frameBytes = size_t(m_channels) * size_t(m_bytesPerSample);
    const int64_t frames = int64_t(length / frameBytes);
    // Frames are counted even without a summary or beyond its capacity, since progress and the
    // final sample count rest on this total.
    m_totalFrames += frames;
    if (!m_summary)
        return;
    // At least 1, or the loop below would not advance.
    const int64_t perPoint = std::max(m_summary->m_samplesPerPoint, 1);
    const int channels = std::min(m_channels, 2);
    // With 441 frames per point, a buffer of 1000 frames gives three points, of 441, 441 and 118
    // frames.
    for (int64_t first = 0; first < frames && m_bucketCount < m_capacity; first += perPoint) {
        const int64_t last = std::min(frames, first + perPoint);
        for (int c = 0; c < channels; ++c) {
            int32_t positive = 0, negative = 0;
            for (int64_t f = first; f < last; ++f) {
                const uint8_t* p = buffer + size_t(f) * frameBytes + size_t(c) * size_t(m_bytesPerSample);
                // 8-bit samples become -128 to 127 and are not scaled up to the 16-bit range;
                // 16-bit samples are put together low byte first.
                KeepPeak(m_bytesPerSample == 1 ? int32_t(p[0]) - 128 : int32_t(int16_t(p[0] | p[1] << 8)), positive,
                         negative);
            }
            // Even arrays hold the positive peaks, odd ones the negative: 0 and 1 for the first
            // channel, 2 and 3 for the second.
            m_summary->m_peaks[2 * c].push_back(int16_t(positive));
            m_summary->m_peaks[2 * c + 1].push_back(int16_t(std::min(negative, 32767)));
        }
        ++m_bucketCount;
    }
}

CSoundAnalysisGraph::CSoundAnalysisGraph() = default;

CSoundAnalysisGraph::~CSoundAnalysisGraph() {
    Teardown();
}

bool CSoundAnalysisGraph::Create() {
    if (m_graph || !sound_gst::Initialize())
        return false;
    m_graph = std::make_unique<sound_gst::SourcedPipeline>();
    return true;
}

int32_t CSoundAnalysisGraph::BuildFromMemory(const uint8_t* data, int64_t length) {
    if (!m_graph || m_built)
        return -3;
    // Set before the work starts, so a failed build cannot be repeated on this object.
    m_built = true;
    if (m_graph->BuildFromMemory(data, length) != sound_gst::SourcedPipeline::BuildResult::Ok)
        return -2;
    const CAudioMemFilter& source = *m_graph->Source();
    // A splitter exists for a bare MPEG stream; without one the figures come from the WAVE header.
    if (const CAudioSplitter* splitter = m_graph->Splitter()) {
        m_formatCode = 2;
        m_bitRate = splitter->BitRate();
        m_sampleRate = splitter->SampleRate();
        m_channels = splitter->Channels();
        if (splitter->VbrDuration() > 0) {
            m_duration = splitter->VbrDuration();
            m_durationKnown = true;
        }
    } else {
        m_formatCode = source.IsMp3InWave() ? 2 : 0;
        m_channels = source.WaveChannels();
        m_sampleRate = source.WaveSampleRate();
        m_bitRate = source.WaveBitRate();
    }
    sound_gst::DecodePipeline& pipeline = m_graph->Pipeline();
    // The callback holds this object's address, so the object must outlive the pipeline's run.
    pipeline.SetSampleCallback([this](const uint8_t* pcm, size_t size, int64_t timeNs) {
        m_callback.BufferCB(double(timeNs) * 1e-9, pcm, size);
    });
    using Preroll = sound_gst::DecodePipeline::PrerollResult;
    CProgressJob* job = m_job;
    switch (pipeline.Preroll([job] { return job && job->IsCancelled(); })) {
    case Preroll::Ready:
        break;
    case Preroll::NoAudio:
        return -3;
    default:
        return -2;
    }
    const sound_gst::PcmFormat pcm = pipeline.Format();
    if (pcm.m_bitsPerSample != 8 && pcm.m_bitsPerSample != 16)
        return -3;
    m_bitsPerSample = pcm.m_bitsPerSample;
    // The decoder's channel count replaces the header's because BufferCB steps through the decoded
    // PCM; the sample rate is replaced just where the header gave none.
    m_channels = pcm.m_channels;
    if (m_sampleRate <= 0)
        m_sampleRate = pcm.m_sampleRate;
    m_callback.m_channels = m_channels;
    m_callback.m_bytesPerSample = m_bitsPerSample == 8 ? 1 : 2;
    if (!m_durationKnown) {
        if (m_graph->Splitter()) {
            m_graph->Splitter()->GetDuration(&m_duration);
        } else {
            // The platform's parser knows it; for compressed audio in WAVE it may not before it has read
            // on, and then the data chunk and the byte rate tell.
            const int64_t ns = pipeline.DurationNs();
            m_duration = ns > 0 ? ns / 100 : source.WaveDuration();
        }
        if (m_duration <= 0)
            return -5;
    }
    // Room for twice the points the duration promises; the arrays grow as points arrive.
    const int32_t perPoint = WaveData::SamplesPerPointForRate(m_sampleRate);
    // The duration counts 100 ns units, hence 1e7. Ten seconds at 44100 Hz with 441 frames per
    // point give 1000 points and a capacity of 2000.
    const double points = double(m_duration) * pcm.m_sampleRate / (double(perPoint) * 1e7);
    // Clamped while still a double, because converting a value outside the int32_t range is
    // undefined.
    m_callback.m_capacity = int32_t(std::clamp(2 * points, 0.0, double(INT32_MAX)));
    // Run takes the presence of the summary as the sign that the build succeeded.
    m_callback.m_summary = std::make_unique<WaveData>();
    WaveData& summary = *m_callback.m_summary;
    summary.m_channels = m_channels;
    summary.m_sampleRate = m_sampleRate;
    summary.m_bytesPerSample = m_callback.m_bytesPerSample;
    summary.m_samplesPerPoint = perPoint;
    m_callback.m_bucketCount = 0;
    return 0;
}

bool CSoundAnalysisGraph::Run(std::unique_ptr<WaveData>& summary) {
    if (!m_graph || !m_callback.m_summary || !m_graph->Pipeline().Play())
        return false;
    CProgressJob* job = m_job;
    const int startPosition = job ? job->GetPos() : 0;
    double unitsPerSample = 0;
    if (job && m_duration > 0 && m_sampleRate > 0)
        unitsPerSample = double(job->GetMax() - startPosition) * 1e7 / double(m_duration) / double(m_sampleRate);
    bool completed = false, cancelled = false;
    for (;;) {
        const auto state = m_graph->Pipeline().Wait(5);
        if (state != sound_gst::DecodePipeline::WaitResult::Running) {
            completed = state == sound_gst::DecodePipeline::WaitResult::Completed;
            break;
        }
        if (job) {
            job->Step(startPosition + int(double(m_callback.m_totalFrames) * unitsPerSample), true);
            if (job->IsCancelled()) {
                cancelled = true;
                break;
            }
        }
    }
    // BufferCB writes into the summary from a streaming thread, so the pipeline is stopped before
    // the summary is moved out.
    m_graph->Stop();
    m_samples = m_callback.m_totalFrames;
    std::unique_ptr<WaveData> result = std::move(m_callback.m_summary);
    result->m_count = m_callback.m_bucketCount;
    for (auto& peaks : result->m_peaks)
        peaks.shrink_to_fit();
    // The summary is handed out even when the run failed; the return value tells whether it is
    // whole.
    summary = std::move(result);
    Teardown();
    // Cancel throws, so the graph is released and the summary handed over first. The flag can be
    // set just with a job present, so job is not null here.
    if (cancelled)
        job->Cancel();
    return completed;
}

void CSoundAnalysisGraph::Teardown() {
    m_graph.reset();
}
