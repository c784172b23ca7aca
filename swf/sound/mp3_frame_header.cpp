/*
 * Splits a 32-bit MPEG audio header word into its fields and derives rates, frame size and sample
 * count from them. IsMp3HeaderWord is the cheap mask test; Decode checks more and fills the
 * struct, which SideInfoSize then reads.
 */
#include "swf/sound/mp3_frame_header.h"

namespace {

// kbit/s by [MPEG-1 or not][layer - 1][index]; index 0 (free format) and 15 are never looked up.
constexpr int16_t kBitRates[2][3][15] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
};

// Hz by version code (0 MPEG-2.5, 2 MPEG-2, 3 MPEG-1) and index.
constexpr int32_t kSampleRates[4][3] = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};

} // namespace

bool IsMp3HeaderWord(uint32_t word) {
    return (word & 0xFFE00000) == 0xFFE00000 && (word & 0x60000) != 0 && (word & 0xF000) != 0 &&
           (word & 0xF000) != 0xF000 && (word & 0xC00) != 0xC00;
}

// Needs a decoded header and does not check the layer. For MPEG-1 stereo the result of 32 puts the
// tag at byte 4 + 32 = 36 of the frame.
uint32_t Mp3FrameHeader::SideInfoSize() const {
    if (IsMpeg1())
        return IsMono() ? 17 : 32;
    return IsMono() ? 9 : 17;
}

bool Mp3FrameHeader::Decode(uint32_t word) {
    *this = {};
    if ((word & 0xFFE00000) != 0xFFE00000)
        return false;
    const int32_t version = int32_t(word >> 19 & 3);
    const int32_t layerCode = int32_t(word >> 17 & 3);
    const int32_t bitRateIndex = int32_t(word >> 12 & 15);
    const int32_t sampleRateIndex = int32_t(word >> 10 & 3);
    const int32_t emphasis = int32_t(word & 3);
    if (version == 1 || layerCode == 0 || sampleRateIndex == 3 || bitRateIndex == 0 || bitRateIndex == 15 ||
        emphasis == 2)
        return false;
    // Nothing is stored before the checks pass, so a rejected word leaves the struct zeroed.
    m_word = word;
    m_versionCode = version;
    // The code counts backwards: 1 is Layer III, 3 is Layer I.
    m_layer = 4 - layerCode;
    m_bitRateIndex = bitRateIndex;
    m_sampleRateIndex = sampleRateIndex;
    m_padding = int32_t(word >> 9 & 1);
    m_channelMode = int32_t(word >> 6 & 3);
    m_emphasis = emphasis;
    m_sampleRate = kSampleRates[version][sampleRateIndex];
    // IsMpeg1() and m_layer pick the table row, so both fields must be set by now.
    m_bitRate = kBitRates[IsMpeg1() ? 0 : 1][m_layer - 1][bitRateIndex] * 1000;
    m_bytesPerSecond = m_bitRate / 8;
    if (m_layer == 1) {
        m_frameSize = uint32_t((12 * m_bitRate / m_sampleRate + m_padding) * 4);
        m_samplesPerFrame = 384;
    } else if (m_layer == 3 && !IsMpeg1()) {
        m_frameSize = uint32_t(72 * m_bitRate / m_sampleRate + m_padding);
        m_samplesPerFrame = 576;
    } else {
        // 128000 bit/s at 44100 Hz gives 417 bytes, or 418 with padding.
        m_frameSize = uint32_t(144 * m_bitRate / m_sampleRate + m_padding);
        m_samplesPerFrame = 1152;
    }
    return true;
}
