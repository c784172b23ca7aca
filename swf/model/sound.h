#pragma once

#include "swf/model/symbol.h"

#include <cstdint>
#include <vector>

namespace SWFMovieData {

// The sound symbol: its audio kept encoded as it came, with the SWF sound format fields a DefineSound
// needs. The library's sound object derives from it and does the decoding and converting.
class CSound : public CSymbol {
public:
    int32_t GetKind() const override { return kSound; }

    uint8_t m_formatCode = 0; // SWF SoundFormat: 0 raw, 1 ADPCM, 2 MP3, 3 raw little-endian
    uint8_t m_rateCode = 0;   // 0 5512, 1 11025, 2 22050, 3 44100 Hz
    uint8_t m_is16Bit = 0;
    uint8_t m_isStereo = 0;
    uint32_t m_sampleCount = 0; // per channel
    int16_t m_seekSamples = 0;
    std::vector<uint8_t> m_data;
    int32_t m_rate = 0;    // Hz
    int32_t m_bitRate = 0; // bits per second

protected:
    explicit CSound(std::unique_ptr<TagBase> definition = nullptr) : CSymbol(kSound, std::move(definition)) {}
};

} // namespace SWFMovieData
