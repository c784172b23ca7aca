/*
 * Turns packed ADPCM codes of 2 to 5 bits into 16-bit samples and works out how many samples a
 * block of such data holds. Init must come first, as it picks the index table and bit masks that
 * DecodePacket uses. Each packet header sets the channel state anew, so packets do not depend on
 * one another; only the reader's position carries on between them.
 */
#include "swf/sound/adpcm_decoder.h"

#include "swf/bit_stream.h"

#include <algorithm>

namespace {

// Index adjustment by the magnitude bits of a code, per code size.
constexpr int8_t kIndex2[] = {-1, 2};
constexpr int8_t kIndex3[] = {-1, -1, 2, 4};
constexpr int8_t kIndex4[] = {-1, -1, -1, -1, 2, 4, 6, 8};
constexpr int8_t kIndex5[] = {-1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 4, 6, 8, 10, 13, 16};
// Indexed by code size minus 2. Each table covers the magnitude bits only, so the sign bit must be
// masked off before a lookup.
constexpr const int8_t* kIndexTables[] = {kIndex2, kIndex3, kIndex4, kIndex5};

// The IMA ADPCM step sizes.
constexpr int32_t kSteps[89] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

} // namespace

void AdpcmDecoder::Init(int codeBits, int channels) {
    m_channels = channels == 2 ? 2 : 1;
    m_codeBits = uint8_t(codeBits);
    m_indexTable = codeBits >= 2 && codeBits <= 5 ? kIndexTables[codeBits - 2] : nullptr;
    // For 4-bit codes the sign bit is 8 and the top magnitude bit 4, so a code masked with 8 - 1
    // leaves its magnitude.
    m_signBit = m_indexTable ? uint8_t(1u << (codeBits - 1)) : 0;
    m_topMagnitudeBit = m_indexTable ? uint8_t(1u << (codeBits - 2)) : 0;
    m_state[0] = m_state[1] = {};
}

void AdpcmDecoder::DecodePacket(BitStream& reader, int16_t* out, int n) {
    if (!m_indexTable || n <= 0)
        return;
    for (int c = 0; c < m_channels; ++c) {
        ChannelState& s = m_state[c];
        s.sample = reader.ReadSignedBits(16);
        s.index = std::min<int32_t>(int32_t(reader.ReadBits(6)), 88);
        s.step = kSteps[s.index];
        *out++ = int16_t(s.sample);
    }
    for (int i = 1; i < n; ++i) {
        for (int c = 0; c < m_channels; ++c) {
            ChannelState& s = m_state[c];
            const uint32_t code = reader.ReadBits(m_codeBits);
            // The old step still applies to this code; the new index counts from the channel's
            // next one.
            const int32_t index = std::clamp(s.index + m_indexTable[code & (m_signBit - 1u)], 0, 88);
            // Starts at half the weight of the lowest magnitude bit; the set bits then add step,
            // step / 2, step / 4 and so on. With 4-bit codes and step 16, code 5 gives 2 + 16 + 4
            // = 22 and code 13 gives -22.
            int32_t difference = s.step >> (m_codeBits - 1);
            for (uint32_t bit = m_topMagnitudeBit, part = uint32_t(s.step); bit; bit >>= 1, part >>= 1)
                if (code & bit)
                    difference += int32_t(part);
            s.sample = std::clamp(code & m_signBit ? s.sample - difference : s.sample + difference, -32768, 32767);
            s.index = index;
            s.step = kSteps[index];
            *out++ = int16_t(s.sample);
        }
    }
}

uint32_t AdpcmSampleCount(const uint8_t* data, size_t length, int channels, uint32_t expected) {
    if (length == 0)
        return 0;
    const uint64_t codeBits = (data[0] >> 6) + 2;
    const uint64_t header = 22 * uint64_t(channels == 2 ? 2 : 1); // per channel SI16 sample, UI6 step index
    const uint64_t perSample = codeBits * uint64_t(channels == 2 ? 2 : 1);
    const uint64_t packet = header + (AdpcmDecoder::kPacketSamples - 1) * perSample;
    uint64_t bits = uint64_t(length) * 8 - 2;
    uint64_t samples = bits / packet * AdpcmDecoder::kPacketSamples;
    bits %= packet;
    // The first sample comes from the header itself. Five bytes of 4-bit mono leave 38 bits after
    // the code size: 22 of header and 16 for four codes, so 5 samples.
    if (bits >= header)
        samples += 1 + (bits - header) / perSample;
    // Up to 7 bits may be padding: 3 samples of 2-bit mono, but none of 4-bit stereo, where the
    // computed count stands.
    if (expected > 0 && expected < samples && samples - expected <= 7 / perSample)
        samples = expected;
    return uint32_t(std::min<uint64_t>(samples, 0xFFFFFFFFu));
}
