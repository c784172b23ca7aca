/*
 * Writes a WAV file in one pass: Open puts down a 46-byte header with both lengths zero, Write
 * appends bytes and counts them, and Close seeks back to fill the lengths in. A short write sets a
 * flag that makes Close report failure. The destructor closes too but drops the result, so a
 * caller who needs it calls Close first.
 */
#include "swf/sound/wave_file_writer.h"

namespace {

void Put16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    Put16(p, v);
    Put16(p + 2, v >> 16);
}

} // namespace

WaveFormatRecord WaveFormatRecord::Pcm(int channels, int samplesPerSecond, int bitsPerSample) {
    WaveFormatRecord r;
    r.m_channels = uint16_t(channels);
    r.m_samplesPerSecond = uint32_t(samplesPerSecond);
    r.m_bitsPerSample = uint16_t(bitsPerSample);
    // 16-bit stereo gives 2 * 16 / 8 = 4 bytes per sample frame, and at 44100 Hz the next line
    // gives 176400 bytes per second.
    r.m_blockAlign = uint16_t(channels * bitsPerSample / 8);
    r.m_bytesPerSecond = uint32_t(channels) * uint32_t(bitsPerSample) * uint32_t(samplesPerSecond) / 8;
    return r;
}

CWaveFileWriter::~CWaveFileWriter() {
    Close();
}

bool CWaveFileWriter::Open(const std::filesystem::path& path, const WaveFormatRecord& format) {
    Close();
    m_dataCount = 0;
    m_failed = false;
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file)
        return false;
    uint8_t header[46] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    Put32(header + 16, 18);
    Put16(header + 20, format.m_formatTag);
    Put16(header + 22, format.m_channels);
    Put32(header + 24, format.m_samplesPerSecond);
    Put32(header + 28, format.m_bytesPerSecond);
    Put16(header + 32, format.m_blockAlign);
    Put16(header + 34, format.m_bitsPerSample);
    Put16(header + 36, format.m_extraSize);
    header[38] = 'd';
    header[39] = 'a';
    header[40] = 't';
    header[41] = 'a';
    m_dataLengthPosition = 42;
    if (std::fwrite(header, 1, sizeof header, m_file) != sizeof header) {
        std::fclose(m_file);
        m_file = nullptr;
        return false;
    }
    return true;
}

bool CWaveFileWriter::Write(const void* data, size_t n) {
    if (!m_file)
        return false;
    if (std::fwrite(data, 1, n, m_file) != n) {
        m_failed = true;
        return false;
    }
    m_dataCount += uint32_t(n);
    return true;
}

bool CWaveFileWriter::Close() {
    if (!m_file)
        return true;
    bool ok = !m_failed;
    const long length = std::ftell(m_file);
    uint8_t field[4];
    // The first 8 bytes of the file are not counted: 46 header bytes and 100 data bytes give 138.
    Put32(field, uint32_t(length - 8));
    ok = ok && length >= 46 && std::fseek(m_file, 4, SEEK_SET) == 0 && std::fwrite(field, 1, 4, m_file) == 4;
    Put32(field, m_dataCount);
    ok = ok && std::fseek(m_file, m_dataLengthPosition, SEEK_SET) == 0 && std::fwrite(field, 1, 4, m_file) == 4;
    // fclose stands first in the expression so that the file is closed even after an earlier step
    // failed.
    ok = std::fclose(m_file) == 0 && ok;
    m_file = nullptr;
    return ok;
}
