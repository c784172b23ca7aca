/*
 * Decides whether channels, bit rate and sample rate go together: the sample rate picks the bound,
 * so at 22050 Hz 160 kbit/s passes and 192 does not.
 */
#include "swf/sound/sound_format.h"

#include <algorithm>
#include <iterator>

namespace {
constexpr int32_t kBitRates[] = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 192, 224, 256, 320};
}

bool SoundFormat::IsValid() const {
    if (m_channels != 1 && m_channels != 2)
        return false;
    if (std::find(std::begin(kBitRates), std::end(kBitRates), m_bitRate) == std::end(kBitRates))
        return false;
    if (m_sampleRate == 11025 || m_sampleRate == 22050)
        return m_bitRate < 192;
    if (m_sampleRate == 44100)
        return m_bitRate > 24;
    return false;
}
