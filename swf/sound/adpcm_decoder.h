#pragma once

#include <cstdint>

class BitStream;

// The SWF ADPCM decoder: IMA-style steps with the SWF index tables for codes of 2 to 5 bits.
//
// Sound data: UI2 code size (bits per code - 2), then packets bit after bit, each of up to 4096 samples
// per channel: per channel SI16 initial sample and UI6 initial step index, then for each further
// sample time one code per channel in turn.
class AdpcmDecoder {
public:
    static constexpr int kPacketSamples = 4096;

    // Code bits outside 2 to 5 leave the decoder without an index table; it then decodes nothing.
    void Init(int codeBits, int channels);
    bool IsValid() const { return m_indexTable != nullptr; }
    // Decodes one packet of n samples per channel from the reader into out (n x channels 16-bit
    // samples, interleaved).
    void DecodePacket(BitStream& reader, int16_t* out, int n);

private:
    struct ChannelState {
        int32_t sample = 0;
        int32_t step = 0;
        int32_t index = 0;
    };

    int32_t m_channels = 1;
    uint8_t m_codeBits = 0;
    uint8_t m_signBit = 0;
    uint8_t m_topMagnitudeBit = 0;
    const int8_t* m_indexTable = nullptr;
    ChannelState m_state[2];
};
