/*
 * Picks the waveform resolution for a sample rate, and allocates and frees zeroed peak summaries
 * through a C interface.
 */
#include "swf/sound/wave_data.h"

#include <new>

int32_t WaveData::SamplesPerPointForRate(int32_t rate) {
    if (rate == 11025)
        return 4;
    if (rate == 22050)
        return 8;
    return 16;
}

extern "C" WaveData* BuildWaveData(int32_t n) {
    if (n < 0)
        return nullptr;
    try {
        auto data = std::make_unique<WaveData>();
        data->m_count = n;
        // If a later array fails to allocate, data still owns the earlier ones and frees them.
        for (auto& peaks : data->m_peaks)
            peaks.assign(size_t(n), 0);
        return data.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

extern "C" void DeleteWaveData(WaveData* data) {
    delete data;
}
