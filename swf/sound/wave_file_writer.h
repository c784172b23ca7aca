#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>

// The 18-byte WAVEFORMATEX record of a WAV file's "fmt " chunk.
struct WaveFormatRecord {
    uint16_t m_formatTag = 1; // PCM
    uint16_t m_channels = 0;
    uint32_t m_samplesPerSecond = 0;
    uint32_t m_bytesPerSecond = 0; // channels x bits x rate / 8
    uint16_t m_blockAlign = 0;     // channels x bits / 8
    uint16_t m_bitsPerSample = 0;
    uint16_t m_extraSize = 0;

    // A PCM record with the byte rate and block align that match.
    static WaveFormatRecord Pcm(int channels, int samplesPerSecond, int bitsPerSample);
};

// Writes a WAV file: the header with both lengths open, the caller's sample bytes, and on closing the
// lengths patched in.
//
// File (little-endian): "RIFF", UI32 file length - 8, "WAVE", "fmt ", UI32 18, the 18-byte format
// record, "data", UI32 data length, the samples.
class CWaveFileWriter {
public:
    CWaveFileWriter() = default;
    ~CWaveFileWriter();
    CWaveFileWriter(const CWaveFileWriter&) = delete;
    CWaveFileWriter& operator=(const CWaveFileWriter&) = delete;

    // False when the file cannot be created or the header not written.
    bool Open(const std::filesystem::path& path, const WaveFormatRecord& format);
    bool IsOpen() const { return m_file != nullptr; }
    // Appends sample bytes and counts them; false when they could not all be written.
    bool Write(const void* data, size_t n);
    // Patches the lengths and closes; false when that failed or a write had failed. Nothing (true) when
    // not open.
    bool Close();
    uint32_t DataCount() const { return m_dataCount; }

private:
    std::FILE* m_file = nullptr;
    uint32_t m_dataCount = 0;
    long m_dataLengthPosition = 0;
    bool m_failed = false;
};
