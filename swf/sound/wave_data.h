#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// The peak summary of a decoded sound, one point per few samples, for drawing its waveform. Per point:
// the largest positive sample and the largest negative magnitude of the left channel, then the same for
// the right channel; a mono summary fills only the first two arrays. Values are in the decoded sample
// unit: up to 32767/32768 for 16-bit PCM, 127/128 for 8-bit PCM (bytesPerSample tells which).
struct WaveData {
    int32_t m_count = 0;
    int32_t m_channels = 0;
    int32_t m_sampleRate = 0;
    int32_t m_bytesPerSample = 0;
    int32_t m_samplesPerPoint = 0;
    std::vector<int16_t> m_peaks[4];

    // Samples per point by rate: 4 at 11025 Hz, 8 at 22050 Hz, 16 at any other rate.
    static int32_t SamplesPerPointForRate(int32_t rate);
};

extern "C" {
// A summary of n points with all four arrays allocated (zero) and every other field 0; null when n is
// negative or the memory is short. The caller frees it with DeleteWaveData.
WaveData* BuildWaveData(int32_t n);
void DeleteWaveData(WaveData* data);
}
