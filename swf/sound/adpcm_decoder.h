#pragma once

#include "swf/bit_stream.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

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

// Decodes ADPCM sound data (its code size, then its packets) and hands each packet's interleaved 16-bit
// samples (samples per channel x channels) to `take`, which answers false to stop. A sample count beyond
// the data ends with the last whole packet the data holds.
template <class Take>
void DecodeAdpcmData(const uint8_t* data, size_t length, int channels, uint32_t sampleCount, Take take) {
    BitStream reader(data, length);
    AdpcmDecoder decoder;
    decoder.Init(int(reader.ReadBits(2)) + 2, channels);
    std::vector<int16_t> samples(size_t(AdpcmDecoder::kPacketSamples) * size_t(channels == 2 ? 2 : 1));
    for (uint32_t left = sampleCount; left > 0 && decoder.IsValid();) {
        const int n = int(std::min<uint32_t>(left, AdpcmDecoder::kPacketSamples));
        decoder.DecodePacket(reader, samples.data(), n);
        if (reader.Failed() || !take(samples.data(), size_t(n)))
            break;
        left -= uint32_t(n);
    }
}

// The samples per channel that ADPCM data of `length` bytes holds: its whole packets, then what the
// bits left give. The bits that pad the last byte could pass for a few samples of small codes; the
// count `expected` (0 when not known) settles that.
uint32_t AdpcmSampleCount(const uint8_t* data, size_t length, int channels, uint32_t expected);
