#pragma once

#include <cstdint>

// The encoding settings of a sound: what the editor offers and what an MP3 conversion produces.
struct SoundFormat {
    int32_t m_sampleRate = 44100; // Hz
    int32_t m_bitRate = 96;       // kbit/s
    int32_t m_channels = 2;       // 1 or 2

    // One or two channels, a bit rate of the MP3 table, and a rate the encoder takes at that bit rate:
    // 11025 or 22050 Hz below 192 kbit/s, or 44100 Hz above 24 kbit/s.
    bool IsValid() const;

    bool operator==(const SoundFormat&) const = default;
};
