#pragma once

#include "swf/sound/mp3_frame_header.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// Random access to the bytes of a stream, as a source hands them to a parser: the memory source
// serves a block of memory through it.
class IAudioByteReader {
public:
    virtual ~IAudioByteReader() = default;
    // False when the length is not known.
    virtual bool Length(int64_t& length) = 0;
    // Reads count bytes at the position; false when not all of them are there.
    virtual bool SyncRead(int64_t position, int32_t count, uint8_t* out) = 0;
};

// Finds the frames of an MPEG audio stream (MPEG-1, 2 or 2.5, Layer III) behind an ID3v2 tag and a
// VBR header, leaves an ID3v1 trailer out and estimates the playing time. The splitter reads its
// frames through it.
class CAudioStreamParser {
public:
    // Opens at once; result: 0, kUnexpected without a reader, kFail when the length is unknown or the
    // stream is no Layer III audio.
    CAudioStreamParser(std::shared_ptr<IAudioByteReader> reader, int32_t* result);

    // Finds the first frame and the duration; kFail when the stream is not MPEG Layer III audio.
    int32_t Open();
    // Finds the next frame header at or after the position, within scanLimit bytes, with the first
    // frame's sample rate and channel mode (mono or not); stands on it and records it. False when there
    // is none within the limit; the position is then where the search stopped.
    bool NextFrame(uint32_t* frameLength, int64_t* frameDuration, int64_t scanLimit);
    // Byte access; the position is clamped to [0, length].
    int64_t Seek(int64_t position);
    int64_t Read(uint8_t* buffer, int64_t count);
    int64_t Position() const { return m_position; }

    int64_t Length() const { return m_length; }
    int64_t DataStart() const { return m_dataStart; }
    // The end of the audio bytes: the length, less an ID3v1 trailer.
    int64_t DataEnd() const { return m_dataEnd; }
    const Mp3FrameHeader& FirstFrame() const { return m_first; }
    bool HasVbrHeader() const { return m_vbr; }
    // 100 ns; 0 when the VBR header gave no frame count (or there was none).
    int64_t VbrDuration() const { return m_vbrDuration; }
    // 100 ns: the VBR header's when it counted the frames, else the estimate from the frames seen.
    int64_t Duration() const { return m_vbrDuration > 0 ? m_vbrDuration : m_estimate.load(); }
    // Frames recorded so far (the duration estimate and the streaming record them).
    size_t FramesSeen() const { return m_frames.size(); }

private:
    bool WordAt(int64_t position, uint32_t& word);
    bool BytesAt(int64_t position, uint8_t* out, int32_t count);
    bool FindFirstFrame();
    bool ReadVbrHeader(int64_t frameStart, const Mp3FrameHeader& header);
    void Record(int64_t position, int32_t bytesPerSecond);
    void EstimateDuration();

    std::shared_ptr<IAudioByteReader> m_reader;
    std::vector<uint8_t> m_buffer;
    int64_t m_bufferStart = 0;
    int64_t m_bufferLength = 0;
    int64_t m_position = 0;
    int64_t m_length = 0;
    int64_t m_dataStart = 0;
    int64_t m_dataEnd = 0;
    Mp3FrameHeader m_first;
    int64_t m_firstPosition = 0;
    bool m_vbr = false;
    int64_t m_vbrDuration = 0;
    std::map<int64_t, int32_t> m_frames; // frame position -> its byte rate
    int64_t m_byteRateSum = 0;
    std::atomic<int64_t> m_estimate{0};
};
