#include "swf/sound/audio_mem_filter.h"

#include <algorithm>
#include <cstring>

namespace {

uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

} // namespace

bool CMemStream::Length(int64_t& length) {
    length = m_length;
    return true;
}

bool CMemStream::SyncRead(int64_t position, int32_t count, uint8_t* out) {
    if (position < 0 || count < 0 || position > m_length || count > m_length - position)
        return false;
    std::memcpy(out, m_data + position, size_t(count));
    return true;
}

// WAVE file: "RIFF", UI32 size, "WAVE", then chunks of a 4-byte id and a UI32 size. The "fmt " chunk:
// UI16 format tag (1 PCM, 0x55 MP3), UI16 channels, UI32 sample rate, UI32 byte rate, UI16 block
// align, UI16 bits per sample.
bool CAudioMemFilter::SetSourceData(const uint8_t* data, int64_t length) {
    m_data = data;
    m_length = length;
    m_isWave = false;
    m_mp3InWave = true;
    m_channels = 0;
    m_sampleRate = 0;
    m_bitRate = 0;
    m_dataSize = -1;
    if (!data || length <= 32 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return true;
    for (int64_t offset = 12; offset + 8 <= length;) {
        const uint32_t size = Le32(data + offset + 4);
        if (std::memcmp(data + offset, "fmt ", 4) == 0 && !m_isWave) {
            if (offset + 8 + 16 > length || size < 16)
                break;
            const uint8_t* fmt = data + offset + 8;
            m_isWave = true;
            m_mp3InWave = Le16(fmt) == 0x55;
            m_channels = Le16(fmt + 2);
            m_sampleRate = int32_t(Le32(fmt + 4));
            m_bitRate = int32_t(Le32(fmt + 8) * 8);
        } else if (std::memcmp(data + offset, "data", 4) == 0 && m_isWave) {
            m_dataSize = std::min<int64_t>(size, length - offset - 8);
            break;
        }
        offset += int64_t(size) + 8 + (size & 1); // chunks are padded to even lengths
    }
    return true;
}

int64_t CAudioMemFilter::WaveDuration() const {
    if (!m_isWave || m_dataSize < 0 || m_bitRate <= 0)
        return 0;
    return m_dataSize * 8 * 10000000 / m_bitRate;
}
