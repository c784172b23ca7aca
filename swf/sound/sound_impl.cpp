/*
 * Keeps a sound's encoded bytes with their format and loads, analyses, converts and saves them.
 * LoadFile fills the bytes and has Analyze derive the format, length and waveform from them. Both
 * MP3 conversions go through EncodeThroughGraph, one from a file and one from the held bytes.
 * ConvertTo uses the latter with a temporary file, or copies the frames when the format already
 * fits. Failures are mostly reported as negative codes or false, while a cancelled job may leave
 * through an exception.
 */
#include "swf/sound/sound_impl.h"

#include "swf/bit_stream.h"
#include "swf/sound/adpcm_decoder.h"
#include "swf/sound/audio_decode_graph.h"
#include "swf/sound/mp3_encoder.h"
#include "swf/sound/mp3_stream.h"
#include "swf/sound/sound_analysis_graph.h"
#include "swf/sound/temp_file_path.h"
#include "swf/sound/wave_file_writer.h"

#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/progress_job.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <new>
#include <system_error>

namespace {

constexpr int kStereoMode = 0;
constexpr int kMonoMode = 3;

// Deletes a temporary file when the scope ends, however it ends.
class TempFile {
public:
    explicit TempFile(std::filesystem::path path) : m_path(std::move(path)) {}
    ~TempFile() {
        // The error_code overload reports a failed removal instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

bool WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is closed first, even after a short write. Buffered data may reach the disk only at
    // the close, so its result counts as well.
    return std::fclose(file) == 0 && written;
}

} // namespace

CSoundImpl::CSoundImpl() = default;
CSoundImpl::~CSoundImpl() = default;

int32_t CSoundImpl::RateOfCode(uint8_t rateCode) {
    static constexpr int32_t kRates[4] = {5512, 11025, 22050, 44100};
    // The mask keeps any code inside the table.
    return kRates[rateCode & 3];
}

void CSoundImpl::CheckCancel() {
    if (m_progress)
        m_progress->CancelIfRequested();
}

bool CSoundImpl::Allocate(uint32_t n) {
    try {
        // The new zeroed buffer is built aside and swapped in, so when memory runs out the old
        // data stays.
        std::vector<uint8_t> buffer(n);
        m_data.swap(buffer);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// The bytes must not lie inside m_data, which may move when it grows. Returns 0 and changes
// nothing when the total would pass 32 bits.
int CSoundImpl::AppendData(const uint8_t* bytes, uint32_t length, uint32_t samples) {
    const uint64_t size = m_data.size();
    if (size + length > std::numeric_limits<uint32_t>::max())
        return 0;
    if (m_capacity < size + length) {
        // Growing ahead spares a reallocation per append: the first 1000 bytes reserve 1000 * 1.5
        // + 65536 = 67036. The arithmetic is done in double so it can be capped before it is cut
        // to 32 bits.
        const double grown = double(size + length) * 1.5 + 65536;
        m_capacity = grown > double(std::numeric_limits<uint32_t>::max()) ? std::numeric_limits<uint32_t>::max()
                                                                          : uint32_t(grown);
        m_data.reserve(m_capacity);
    }
    m_data.insert(m_data.end(), bytes, bytes + length);
    m_sampleCount += samples;
    return 1;
}

// The progress job and the waveform summary are not carried over to the copy.
std::unique_ptr<CSoundImpl> CSoundImpl::Clone() const {
    auto copy = std::make_unique<CSoundImpl>();
    copy->m_formatCode = m_formatCode;
    copy->m_rateCode = m_rateCode;
    copy->m_is16Bit = m_is16Bit;
    copy->m_isStereo = m_isStereo;
    copy->m_sampleCount = m_sampleCount;
    copy->m_seekSamples = m_seekSamples;
    copy->m_data = m_data;
    copy->m_capacity = m_capacity;
    copy->m_rate = m_rate;
    copy->m_bitRate = m_bitRate;
    return copy;
}

int CSoundImpl::LoadFile(const std::filesystem::path& path, const SoundFormat*) {
    std::string bytes;
    try {
        bytes = quarnel::ReadWholeFile(path);
    } catch (const quarnel::FileError&) {
        return -1;
    }
    if (bytes.size() > std::numeric_limits<uint32_t>::max())
        return -1;
    // From here the old data is gone: a result of -5 leaves the new bytes in place with the
    // previous format fields, whereas -1 leaves the sound as it was.
    m_data.assign(bytes.begin(), bytes.end());
    m_capacity = uint32_t(m_data.size());
    return Analyze() ? 1 : -5;
}

bool CSoundImpl::Analyze() {
    if (m_data.empty())
        return false;
    CSoundAnalysisGraph graph;
    if (!graph.Create())
        return false;
    graph.SetProgress(m_progress);
    if (graph.BuildFromMemory(m_data.data(), int64_t(m_data.size())) != 0) {
        graph.Teardown();
        // A build broken off by a cancel looks like any other failure, so the job is asked before
        // false is returned.
        CheckCancel();
        return false;
    }
    CheckCancel();
    std::unique_ptr<WaveData> summary;
    if (!graph.Run(summary))
        return false;
    // Tested before the first field is written, so a refused sound keeps its former format.
    if (graph.Channels() > 2 || graph.Channels() < 1)
        return false;
    m_formatCode = uint8_t(graph.FormatCode());
    // Whole kHz pick the code: 22050 / 1000 is 22, code 2. Other rates such as 48000 get code 0,
    // while m_rate below keeps the real figure.
    switch (graph.SampleRate() / 1000) {
    case 11:
        m_rateCode = 1;
        break;
    case 22:
        m_rateCode = 2;
        break;
    case 44:
        m_rateCode = 3;
        break;
    default:
        m_rateCode = 0;
        break;
    }
    m_is16Bit = graph.BitsPerSample() != 8;
    m_isStereo = graph.Channels() != 1;
    m_rate = graph.SampleRate();
    // The count is capped, not wrapped, when it does not fit 32 bits.
    m_sampleCount = uint32_t(std::min<int64_t>(graph.SampleCount(), std::numeric_limits<uint32_t>::max()));
    m_bitRate = graph.BitRate();
    m_waveData = std::move(summary);
    return true;
}

namespace {

// Both conversions: the graph probes the source, the encoder takes the format, the run feeds the encoder
// and its writer on the output path (created at once), the flush ends the file. The codes of
// ConvertFileToMp3; the encoder's start delay goes to delay.
int EncodeThroughGraph(const std::filesystem::path& output, const SoundFormat& format, CProgressJob* progress,
                       int& delay, const std::function<int32_t(CAudioDecodeGraph&)>& probe,
                       const std::function<int32_t(CAudioDecodeGraph&, CFilterBase*)>& run) {
    // Graph, encoder and writer share this flag. It is declared first and therefore destroyed
    // last, after the three that point to it.
    std::atomic<int> ok{1};
    CAudioDecodeGraph graph(&ok);
    CMP3Encoder encoder(&ok);
    CMP3Writer writer(&ok, output);
    encoder.SetNext(&writer);
    graph.SetProgress(progress);
    // The probe comes first because the encoder's Init needs the channels and rate it finds.
    if (probe(graph) <= 0)
        return -2;
    if (!graph.HasAudio())
        return -3;
    if (!format.IsValid())
        return -4;
    // The format decides the channels of the MP3, whatever the source has.
    if (encoder.Init(graph.Channels(), graph.SampleRate(), format.m_sampleRate, format.m_bitRate,
                     format.m_channels == 2 ? kStereoMode : kMonoMode) != 0)
        return -4;
    // Set once Init has succeeded, so a delay still at 0 tells the callers that no encoder start
    // is known.
    delay = encoder.GetEncoderDelay();
    if (run(graph, &encoder) == 0)
        return -5;
    // The encoder is flushed before the writer, so that its last frames still get into the file.
    // The flag is read after both, which lets a late failure turn the result into -5.
    const int samples = encoder.Flush();
    writer.Flush();
    return ok ? samples : -5;
}

} // namespace

int CSoundImpl::ConvertFileToMp3(const std::filesystem::path& source, const std::filesystem::path& output,
                                 const SoundFormat& format) {
    CheckCancel();
    // With an error_code a path that cannot be examined counts as missing instead of throwing.
    std::error_code error;
    if (!std::filesystem::exists(source, error))
        return -1;
    int delay = 0;
    const int result = EncodeThroughGraph(
        output, format, m_progress, delay, [&](CAudioDecodeGraph& graph) { return graph.ProbeFile(source); },
        [&](CAudioDecodeGraph& graph, CFilterBase* sink) { return graph.RunFile(source, sink); });
    if (delay) // the encoder took the settings
        m_seekSamples = int16_t(delay);
    return result;
}

// The graph reads m_data in place, so the data must not change until this returns. The delay
// pointer may be null; otherwise it receives 0 when the encoder did not start.
int CSoundImpl::EncodeBufferToMp3(const std::filesystem::path& output, const SoundFormat& format,
                                  CProgressJob* progress, int* delay) {
    if (m_data.empty())
        return -1;
    const uint8_t* data = m_data.data();
    const int64_t length = int64_t(m_data.size());
    int startDelay = 0;
    const int result = EncodeThroughGraph(
        output, format, progress, startDelay, [&](CAudioDecodeGraph& graph) { return graph.ProbeMemory(data, length); },
        [&](CAudioDecodeGraph& graph, CFilterBase* sink) { return graph.RunMemory(data, length, sink); });
    if (delay)
        *delay = startDelay;
    return result;
}

bool CSoundImpl::ConvertTo(CSoundImpl& target, const SoundFormat& format) {
    // The target's format is written before the conversion, so after false it already shows the
    // new settings.
    target.m_formatCode = 2;
    // SoundFormat holds kbit/s and the sound bit/s: 96 becomes 96000.
    target.m_bitRate = format.m_bitRate * 1000;
    target.m_rate = format.m_sampleRate;
    if (format.m_sampleRate == 11025)
        target.m_rateCode = 1;
    else if (format.m_sampleRate == 22050)
        target.m_rateCode = 2;
    else if (format.m_sampleRate == 44100)
        target.m_rateCode = 3;
    target.m_is16Bit = 1;
    target.m_isStereo = uint8_t(format.m_channels - 1);

    if (m_formatCode == 2 && m_isStereo == format.m_channels - 1 && m_is16Bit == 1 && m_rate == target.m_rate &&
        m_bitRate == target.m_bitRate) {
        // Already what is wanted: the frames are copied as they are.
        CMp3Stream stream;
        stream.OpenBuffer(m_data.data(), int64_t(m_data.size()));
        if (!stream.Found())
            return false;
        // Copies from the first audio frame to the limit, which leaves out a leading ID3v2 tag, an
        // information frame and an ID3v1 trailer.
        target.m_data.assign(m_data.begin() + int64_t(stream.FirstFramePosition()),
                             m_data.begin() + int64_t(stream.Limit()));
        target.m_capacity = uint32_t(target.m_data.size());
        target.m_sampleCount = m_sampleCount;
        return true;
    }

    std::filesystem::path path;
    try {
        path = GetTempFilePath("sound");
    } catch (const quarnel::PathError&) {
        return false;
    }
    // Declared before the encoding, so the file is removed on each way out from here, whether by
    // return or exception.
    const TempFile file(path);
    int delay = 0;
    // Progress and cancelling go through the target's job, not this sound's.
    const int samples = EncodeBufferToMp3(file.Path(), format, target.m_progress, &delay);
    if (samples < 0)
        return false;
    std::string bytes;
    try {
        bytes = quarnel::ReadWholeFile(file.Path());
    } catch (const quarnel::FileError&) {
        return false;
    }
    target.m_data.assign(bytes.begin(), bytes.end());
    target.m_capacity = uint32_t(target.m_data.size());
    target.m_sampleCount = uint32_t(samples);
    target.m_seekSamples = int16_t(delay);
    target.m_progress = nullptr;
    return true;
}

int CSoundImpl::SaveAs(const std::filesystem::path& path) {
    if (m_data.empty())
        return -1;
    if (m_formatCode > 3)
        return -2;
    // Every code but 1 is written exactly as held; code 1 is decoded to 16-bit PCM and stored as
    // WAVE.
    if (m_formatCode != 1)
        return WriteBytes(path, m_data) ? 1 : -3;

    const int channels = m_isStereo ? 2 : 1;
    CWaveFileWriter writer;
    if (!writer.Open(path, WaveFormatRecord::Pcm(channels, RateOfCode(m_rateCode), 16)))
        return -3;
    // The callback gets n samples per channel, so 100 stereo frames are 100 * 2 * 2 = 400 bytes.
    // Success is judged by the close.
    DecodeAdpcmData(m_data.data(), m_data.size(), channels, m_sampleCount,
                    [&](const int16_t* samples, size_t n) { return writer.Write(samples, n * size_t(channels) * 2); });
    return writer.Close() ? 1 : -3;
}

extern "C" CSoundImpl* CreateSoundIns() {
    // Gives null instead of throwing when the object's memory cannot be had.
    return new (std::nothrow) CSoundImpl();
}

// Objects from CreateSoundIns are released here, by the matching delete; null does nothing.
extern "C" void DeleteSoundIns(CSoundImpl* sound) {
    delete sound;
}
