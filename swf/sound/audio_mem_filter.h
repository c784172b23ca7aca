#pragma once

#include "swf/sound/audio_stream_parser.h"

#include <cstdint>
#include <memory>

// A byte reader over a block of memory that the caller keeps alive.
class CMemStream : public IAudioByteReader {
public:
    CMemStream(const uint8_t* data, int64_t length) : m_data(data), m_length(length) {}
    bool Length(int64_t& length) override;
    bool SyncRead(int64_t position, int32_t count, uint8_t* out) override;

private:
    const uint8_t* m_data;
    int64_t m_length;
};

// The memory source: serves a sound's bytes to a decoding graph and tells what they hold. A WAVE file
// (RIFF, WAVE and a "fmt " chunk) is handed to the platform's parser whole; anything else is taken for
// an MPEG audio stream, which the caller cuts into frames with the splitter.
class CAudioMemFilter {
public:
    // Examines the data (not copied; it must outlive the filter); always true.
    bool SetSourceData(const uint8_t* data, int64_t length);

    const uint8_t* Data() const { return m_data; }
    int64_t Length() const { return m_length; }
    bool IsWave() const { return m_isWave; }
    // MP3 inside a WAVE file (format tag 0x55), and every stream that is not WAVE.
    bool IsMp3InWave() const { return m_mp3InWave; }
    uint16_t WaveChannels() const { return m_channels; }
    int32_t WaveSampleRate() const { return m_sampleRate; }
    int32_t WaveBitRate() const { return m_bitRate; } // byte rate x 8
    // The playing time of a WAVE file's "data" chunk by its byte rate, in 100 ns; 0 when not known.
    int64_t WaveDuration() const;
    // A reader over the data, for the splitter.
    std::shared_ptr<IAudioByteReader> Reader() const { return std::make_shared<CMemStream>(m_data, m_length); }

private:
    const uint8_t* m_data = nullptr;
    int64_t m_length = 0;
    bool m_isWave = false;
    bool m_mp3InWave = false;
    uint16_t m_channels = 0;
    int32_t m_sampleRate = 0;
    int32_t m_bitRate = 0;
    int64_t m_dataSize = -1; // of the "data" chunk, within the bytes there are
};
