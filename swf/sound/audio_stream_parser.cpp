#include "swf/sound/audio_stream_parser.h"

#include "swf/sound/media_result.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

constexpr int32_t kReadBufferSize = 2048;
constexpr int64_t kFirstFrameWindow = 65536;
constexpr int64_t kEstimateScanLimit = 8192;
constexpr uint32_t kId3 = 0x494433; // "ID3"
constexpr uint32_t kXing = 0x58696E67;
constexpr uint32_t kInfo = 0x496E666F;
constexpr uint32_t kVbri = 0x56425249;

// units / perSecond in 100 ns, held within the range of the type (a header may claim any count).
int64_t ScaledDuration(double units, int64_t perSecond) {
    const double duration = units * 1e7 / double(perSecond);
    return duration >= 9e18 ? int64_t(9e18) : int64_t(duration);
}

} // namespace

CAudioStreamParser::CAudioStreamParser(std::shared_ptr<IAudioByteReader> reader, int32_t* result)
    : m_reader(std::move(reader)), m_buffer(kReadBufferSize) {
    int32_t r = media_result::kOk;
    if (!m_reader)
        r = media_result::kUnexpected;
    else if (!m_reader->Length(m_length) || m_length < 0)
        r = media_result::kFail;
    else
        r = Open();
    if (result)
        *result = r;
}

// Buffered access: the read buffer holds [m_bufferStart, m_bufferStart + m_bufferLength) of the stream.
bool CAudioStreamParser::BytesAt(int64_t position, uint8_t* out, int32_t count) {
    if (position < 0 || count < 0 || position > m_length - count)
        return false;
    while (count > 0) {
        if (position < m_bufferStart || position >= m_bufferStart + m_bufferLength) {
            const int32_t n = int32_t(std::min<int64_t>(kReadBufferSize, m_length - position));
            if (!m_reader->SyncRead(position, n, m_buffer.data())) {
                m_bufferLength = 0;
                return false;
            }
            m_bufferStart = position;
            m_bufferLength = n;
        }
        const int32_t offset = int32_t(position - m_bufferStart);
        const int32_t n = std::min<int32_t>(count, int32_t(m_bufferLength) - offset);
        std::memcpy(out, m_buffer.data() + offset, size_t(n));
        out += n;
        position += n;
        count -= n;
    }
    return true;
}

bool CAudioStreamParser::WordAt(int64_t position, uint32_t& word) {
    uint8_t b[4];
    if (!BytesAt(position, b, 4))
        return false;
    word = ReadBigEndian32(b);
    return true;
}

int64_t CAudioStreamParser::Seek(int64_t position) {
    m_position = std::clamp<int64_t>(position, 0, m_length);
    return m_position;
}

int64_t CAudioStreamParser::Read(uint8_t* buffer, int64_t count) {
    const int64_t n = std::clamp<int64_t>(count, 0, m_length - m_position);
    for (int64_t done = 0; done < n;) {
        const int32_t piece = int32_t(std::min<int64_t>(n - done, kReadBufferSize));
        if (!BytesAt(m_position, buffer + done, piece))
            return done;
        done += piece;
        m_position += piece;
    }
    return n;
}

int32_t CAudioStreamParser::Open() {
    m_dataStart = 0;
    m_dataEnd = m_length;
    uint8_t head[3];
    // An MPEG system or video start code: not an audio stream.
    if (BytesAt(0, head, 3) && head[0] == 0 && head[1] == 0 && head[2] == 1)
        return media_result::kFail;
    if (m_length > 128 && BytesAt(m_length - 128, head, 3) && std::memcmp(head, "TAG", 3) == 0)
        m_dataEnd = m_length - 128;
    if (!FindFirstFrame() || m_first.m_layer != 3)
        return media_result::kFail;
    EstimateDuration();
    Seek(m_dataStart);
    return media_result::kOk;
}

bool CAudioStreamParser::FindFirstFrame() {
    bool vbrChecked = false;
    Mp3FrameHeader header, following;
    // The first frame lies within 64 KiB of the start, or of the end of a leading ID3v2 tag (which may
    // well be larger, holding cover pictures).
    int64_t windowStart = 0;
    for (int64_t pos = 0; pos <= windowStart + kFirstFrameWindow;) {
        uint32_t word;
        if (!WordAt(pos, word) || pos + 4 > m_dataEnd)
            return false;
        if ((word >> 8) == kId3) {
            uint8_t id3[10];
            if (BytesAt(pos, id3, 10) && id3[3] != 0xFF && id3[4] != 0xFF &&
                (id3[6] | id3[7] | id3[8] | id3[9]) < 0x80) {
                const int64_t size = int64_t(id3[6]) << 21 | int64_t(id3[7]) << 14 | int64_t(id3[8]) << 7 | id3[9];
                pos += 10 + size + ((id3[5] & 0x10) ? 10 : 0);
                windowStart = pos;
                continue;
            }
        }
        if (header.Decode(word)) {
            // A candidate counts when the frame behind it belongs to the same stream, or when it ends
            // exactly at the end of the data (a sound of one frame).
            const int64_t next = pos + header.m_frameSize;
            uint32_t nextWord;
            const bool confirmed =
                next == m_dataEnd || (next + 4 <= m_dataEnd && WordAt(next, nextWord) && following.Decode(nextWord) &&
                                      ((nextWord ^ word) & kMpegStreamBits) == 0);
            if (confirmed) {
                if (header.m_layer == 3 && !vbrChecked) {
                    vbrChecked = true;
                    if (ReadVbrHeader(pos, header)) {
                        pos = next;
                        continue;
                    }
                }
                // The data starts at the first audio frame, so that no byte of a tag is ever taken
                // for a frame.
                m_first = header;
                m_firstPosition = pos;
                m_dataStart = pos;
                return true;
            }
        }
        ++pos;
    }
    return false;
}

// A Xing or Info tag behind the side information, or a VBRI tag at byte 36; sets the VBR facts.
bool CAudioStreamParser::ReadVbrHeader(int64_t frameStart, const Mp3FrameHeader& header) {
    uint32_t tag = 0, flags = 0, frames = 0;
    bool found = false, counted = false;
    const int64_t xing = frameStart + 4 + header.SideInfoSize();
    if (WordAt(xing, tag) && (tag == kXing || tag == kInfo) && WordAt(xing + 4, flags)) {
        found = true;
        counted = (flags & 1) && WordAt(xing + 8, frames);
    } else if (WordAt(frameStart + 36, tag) && tag == kVbri) {
        uint8_t version[2];
        if (BytesAt(frameStart + 40, version, 2) && (version[0] << 8 | version[1]) == 1) {
            found = true;
            counted = WordAt(frameStart + 50, frames);
        }
    }
    if (!found)
        return false;
    m_vbr = true;
    if (counted)
        m_vbrDuration = ScaledDuration(double(frames) * header.m_samplesPerFrame, header.m_sampleRate);
    return true;
}

bool CAudioStreamParser::NextFrame(uint32_t* frameLength, int64_t* frameDuration, int64_t scanLimit) {
    Mp3FrameHeader header;
    const int64_t end = std::min(m_dataEnd, m_position + scanLimit);
    int64_t pos = m_position;
    for (; pos < end && pos + 4 <= m_dataEnd; ++pos) {
        uint32_t word;
        if (!WordAt(pos, word))
            break;
        if (!header.Decode(word) || header.m_sampleRate != m_first.m_sampleRate || header.IsMono() != m_first.IsMono())
            continue;
        m_position = pos;
        if (frameLength)
            *frameLength = header.m_frameSize;
        if (frameDuration)
            *frameDuration = header.Duration();
        Record(pos, header.m_bytesPerSecond);
        return true;
    }
    m_position = std::min(std::max(pos, m_position), m_dataEnd);
    return false;
}

void CAudioStreamParser::Record(int64_t position, int32_t bytesPerSecond) {
    if (!m_frames.emplace(position, bytesPerSecond).second)
        return;
    m_byteRateSum += bytesPerSecond;
    const int64_t average = m_byteRateSum / int64_t(m_frames.size());
    if (average > 0)
        m_estimate = ScaledDuration(double(m_dataEnd - m_dataStart), average);
}

// Averages the byte rates of the frames from the first on, until the estimate has held for ten frames,
// the data ends or a second has passed.
void CAudioStreamParser::EstimateDuration() {
    const auto began = std::chrono::steady_clock::now();
    Seek(m_firstPosition);
    int64_t last = -1;
    int unchanged = 0;
    uint32_t length = 0;
    while (m_position < m_dataEnd && NextFrame(&length, nullptr, kEstimateScanLimit)) {
        const int64_t estimate = m_estimate;
        if (estimate == last) {
            if (++unchanged >= 10)
                break;
        } else {
            last = estimate;
            unchanged = 0;
        }
        Seek(m_position + std::max<uint32_t>(length, 1));
        if (std::chrono::steady_clock::now() - began > std::chrono::milliseconds(1000))
            break;
    }
}
