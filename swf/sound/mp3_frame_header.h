#pragma once

#include <cstdint>

// MPEG audio frame headers (MPEG-1, MPEG-2 and the MPEG-2.5 extension, Layers I to III): the standard
// bit-rate and sample-rate tables and frame sizes, shared by the splitter's stream parser and the MP3
// stream reader.
//
// Header word, four bytes read big-endian (bit 31 first):
//   31-21 sync (all ones)   20-19 version (00 MPEG-2.5, 01 reserved, 10 MPEG-2, 11 MPEG-1)
//   18-17 layer (01 III, 10 II, 11 I, 00 reserved)   16 protection
//   15-12 bit-rate index   11-10 sample-rate index   9 padding   8 private
//   7-6 channel mode (3 mono)   5-4 mode extension   3 copyright   2 original   1-0 emphasis
struct Mp3FrameHeader {
    uint32_t m_word = 0;
    int32_t m_versionCode = 0; // 0 MPEG-2.5, 2 MPEG-2, 3 MPEG-1
    int32_t m_layer = 0;       // 1, 2 or 3
    int32_t m_bitRateIndex = 0;
    int32_t m_sampleRateIndex = 0;
    int32_t m_padding = 0;
    int32_t m_channelMode = 0;
    int32_t m_emphasis = 0;
    int32_t m_sampleRate = 0;       // Hz
    int32_t m_bitRate = 0;          // bits per second
    int32_t m_bytesPerSecond = 0;   // bit rate / 8
    uint32_t m_frameSize = 0;       // bytes, header included
    uint32_t m_samplesPerFrame = 0; // 384, 576 or 1152

    bool IsMpeg1() const { return m_versionCode == 3; }
    bool IsMono() const { return m_channelMode == 3; }
    int32_t Channels() const { return IsMono() ? 1 : 2; }
    // Bytes of Layer III side information after the four header bytes, behind which an information
    // frame keeps its tag.
    uint32_t SideInfoSize() const;
    // The frame's playing time in 100 ns units.
    int64_t Duration() const { return int64_t(m_samplesPerFrame) * 10000000 / m_sampleRate; }

    // Decodes a header word: false for a word without sync, a reserved version or layer, a sample-rate
    // index of 3, a bit-rate index of 0 (free format) or 15, or emphasis 2.
    bool Decode(uint32_t word);
};

// The quick test of a header word: sync bits set, a layer, a bit-rate index neither 0 nor 15 and a
// sample-rate index other than 3. Reserved versions pass; Mp3FrameHeader::Decode rejects them.
bool IsMp3HeaderWord(uint32_t word);

// Bits two frames of one stream share: sync, version, layer, protection, sample rate and channel mode.
inline constexpr uint32_t kMpegStreamBits = 0xFFFF0CC0;

inline uint32_t ReadBigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
