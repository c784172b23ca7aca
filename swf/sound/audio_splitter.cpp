/*
 * Cuts an MP3 stream into time-stamped frames and feeds them to a sink from one worker thread.
 * CompleteConnect builds the parser and takes the offered format from the first frame; Start
 * launches the worker, which sleeps until the request number changes and then makes one run. A new
 * position or Stop ends a run through the same check between frames. Positions and rate are shared
 * under the mutex.
 */
#include "swf/sound/audio_splitter.h"

#include "swf/sound/media_result.h"

#include <algorithm>
#include <chrono>

namespace {
constexpr int64_t kFrameScanLimit = 8192;
constexpr int64_t kSmallestFrameData = 9;
} // namespace

CAudioSplitter::~CAudioSplitter() {
    Stop();
}

int32_t CAudioSplitter::CompleteConnect(std::shared_ptr<IAudioByteReader> reader) {
    if (!reader)
        return media_result::kNoInterface;
    // The worker reads through the old parser, so it has to be joined before that parser is
    // replaced or dropped.
    Stop();
    int32_t result = media_result::kOk;
    auto parser = std::make_unique<CAudioStreamParser>(std::move(reader), &result);
    if (result != media_result::kOk) {
        m_parser.reset();
        return result;
    }
    m_parser = std::move(parser);
    const Mp3FrameHeader& first = m_parser->FirstFrame();
    m_vbr = m_parser->HasVbrHeader();
    m_bitRate = first.m_bitRate;
    m_sampleRate = first.m_sampleRate;
    m_channels = first.Channels();
    m_vbrDuration = m_parser->VbrDuration();
    m_format = {};
    m_format.m_mpegVersion = first.IsMpeg1() ? 1 : first.m_versionCode == 2 ? 2 : 3;
    m_format.m_layer = first.m_layer;
    m_format.m_channels = m_channels;
    m_format.m_sampleRate = m_sampleRate;
    m_format.m_averageBytesPerSecond = m_bitRate / 8;
    m_format.m_blockAlign = int32_t(first.m_frameSize);
    std::lock_guard lock(m_mutex);
    m_start = 0;
    m_stop = m_parser->Duration();
    return media_result::kOk;
}

int32_t CAudioSplitter::Start(IAudioPacketSink* sink) {
    if (!m_parser)
        return media_result::kNotConnected;
    if (!sink)
        return media_result::kInvalidArg;
    if (m_worker.joinable())
        return media_result::kOk;
    m_sink = sink;
    m_exit = false;
    // A new worker begins with served at 0, so raising the number (0 to 1 on the first Start)
    // makes it run at once.
    ++m_request;
    m_worker = std::thread(&CAudioSplitter::Worker, this);
    return media_result::kOk;
}

void CAudioSplitter::Stop() {
    if (!m_worker.joinable())
        return;
    {
        // Set under the mutex, the flag cannot change between the worker's test of it and its
        // sleep, where the wake-up would be lost.
        std::lock_guard lock(m_mutex);
        m_exit = true;
    }
    m_wake.notify_all();
    m_worker.join();
    m_sink = nullptr;
}

void CAudioSplitter::Worker() {
    uint64_t served = 0;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_exit || m_request != served; });
        if (m_exit)
            return;
        served = m_request;
        const int64_t start = m_start, stop = m_stop;
        const double rate = m_rate;
        // Unlocked for the whole run, since Deliver may block for long and SetPositions needs the
        // mutex to raise the request.
        lock.unlock();
        RunOnce(start, stop, rate, served);
        lock.lock();
    }
}

// One run: from the start position to the end of the data, or until a new request comes.
void CAudioSplitter::RunOnce(int64_t start, int64_t stop, double rate, uint64_t request) {
    CAudioStreamParser& parser = *m_parser;
    const int64_t duration = parser.Duration();
    int64_t time = 0;
    if (start > 0 && duration > 0) {
        const int64_t span = parser.DataEnd() - parser.DataStart();
        // The share of the time gives the same share of the bytes: 2 s into 10 s over 160,000
        // bytes lands 32,000 bytes in. The spot may fall inside a frame; NextFrame then looks for
        // the next header, while the stamps still count from start.
        parser.Seek(parser.DataStart() + int64_t(double(start) / double(duration) * double(span)));
        time = start;
    } else {
        parser.Seek(parser.DataStart());
    }
    m_sink->NewSegment(start, stop, rate);
    while (!Superseded(request) && parser.DataEnd() - parser.Position() >= kSmallestFrameData) {
        uint32_t length = 0;
        int64_t frameDuration = 0;
        if (!parser.NextFrame(&length, &frameDuration, kFrameScanLimit)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        AudioPacket packet;
        // A last frame that claims more bytes than are left is cut at the data end, which keeps an
        // ID3v1 trailer out; the second resize shortens it to what was really read.
        packet.m_data.resize(size_t(std::min<int64_t>(length, parser.DataEnd() - parser.Position())));
        packet.m_data.resize(size_t(parser.Read(packet.m_data.data(), int64_t(packet.m_data.size()))));
        if (packet.m_data.empty())
            break;
        packet.m_syncPoint = true;
        packet.m_start = time;
        packet.m_stop = time + frameDuration;
        time = packet.m_stop;
        if (!m_sink->Deliver(std::move(packet)))
            return;
    }
    if (!Superseded(request))
        m_sink->EndOfStream();
}

int32_t CAudioSplitter::GetDuration(int64_t* duration) const {
    if (!m_parser)
        return media_result::kNotConnected;
    if (duration)
        *duration = m_parser->Duration();
    return media_result::kOk;
}

int32_t CAudioSplitter::GetAvailable(int64_t* earliest, int64_t* latest) const {
    if (earliest)
        *earliest = 0;
    return GetDuration(latest);
}

int32_t CAudioSplitter::SetRate(double rate) {
    // Written this way round, the test refuses NaN too. A run works on its own copy of the rate,
    // so a change shows from the next run on.
    if (!(rate > 0))
        return media_result::kInvalidArg;
    std::lock_guard lock(m_mutex);
    m_rate = rate;
    return media_result::kOk;
}

double CAudioSplitter::GetRate() const {
    std::lock_guard lock(m_mutex);
    return m_rate;
}

int32_t CAudioSplitter::SetPositions(int64_t start, int64_t stop) {
    if (!m_parser)
        return media_result::kNotConnected;
    {
        std::lock_guard lock(m_mutex);
        if (start == m_start && stop == m_stop)
            return media_result::kOk;
        m_start = start;
        m_stop = stop;
        if (!m_worker.joinable())
            return media_result::kOk;
        // Raised before the flush, so that the old run stops at its next check instead of
        // refilling the sink with frames from the old position.
        ++m_request;
    }
    m_sink->Flush();
    m_wake.notify_all();
    return media_result::kOk;
}

void CAudioSplitter::GetPositions(int64_t* start, int64_t* stop) const {
    std::lock_guard lock(m_mutex);
    if (start)
        *start = m_start;
    if (stop)
        *stop = m_stop;
}
