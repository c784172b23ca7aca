#pragma once

#include "swf/model/sound.h"
#include "swf/sound/sound_format.h"
#include "swf/sound/wave_data.h"

#include <cstdint>
#include <filesystem>
#include <memory>

class CProgressJob;

// The sound of the SWF library: its audio kept encoded exactly as it came (a whole WAV or MP3 file
// after an import, raw SWF sound data after a SWF import, MP3 frames after a conversion), with the
// SWF sound fields, the real rate and bit rate and a waveform summary. Callers outside the library
// make it with CreateSoundIns and give it back with DeleteSoundIns.
//
// The data length is the size of m_data; the recorded capacity is kept apart, because the model's
// files store it and the appends grow by it.
class CSoundImpl : public SWFMovieData::CSound {
public:
    CSoundImpl();
    ~CSoundImpl() override;

    // 1 written; -1 no data; -2 a format code above 3; -3 the file cannot be written. ADPCM is decoded
    // into a 16-bit PCM WAV file; every other format is written as it is held.
    virtual int SaveAs(const std::filesystem::path& path);
    // Decodes any file the platform decodes and encodes it as MP3 in the format: the samples the MP3
    // frames hold (>= 0); -1 the source does not exist; -2 it cannot be opened; -3 it holds no audio;
    // -4 the format is invalid or the encoder refuses it; -5 the run, the encoder or the output failed.
    // The encoder's start delay goes into this sound's seek samples. Throws CWorkCancel.
    virtual int ConvertFileToMp3(const std::filesystem::path& source, const std::filesystem::path& output,
                                 const SoundFormat& format);
    // Reads the whole file as the sound's data and analyses it: 1; -1 the file cannot be read; -5 it
    // cannot be decoded. The format is not used. Throws CWorkCancel.
    virtual int LoadFile(const std::filesystem::path& path, const SoundFormat* format);
    // Appends stream data and its sample count, growing the buffer by half again and 64 KiB when the
    // recorded capacity is short; 1, or 0 when the data would pass 4 GiB.
    virtual int AppendData(const uint8_t* bytes, uint32_t length, uint32_t samples);
    // Throws CWorkCancel (through the job) when a job is set and cancelled.
    virtual void CheckCancel();
    // A buffer of n zero bytes in place of the data (the data length becomes n); false when the memory
    // is short. The recorded capacity stays.
    virtual bool Allocate(uint32_t n);
    // A copy of the fields and the data, without definition tag, job or summary.
    virtual std::unique_ptr<CSoundImpl> Clone() const;
    // Decodes the data once: format code, rate code, sample size and type, rate, bit rate, sample count
    // and the summary; false when it cannot be decoded or has more than two channels. Throws CWorkCancel.
    virtual bool Analyze();
    // Makes the target MP3 data in the format: the frames are copied when this sound is MP3 of that
    // rate, bit rate and channels, else it is decoded and encoded through a temporary file. True when
    // the target holds MP3 data. Throws CWorkCancel.
    virtual bool ConvertTo(CSoundImpl& target, const SoundFormat& format);

    // The encoding half of ConvertTo, into a file; the codes of ConvertFileToMp3 (-1: no data). The
    // encoder's start delay goes to *delay when given.
    int EncodeBufferToMp3(const std::filesystem::path& output, const SoundFormat& format, CProgressJob* progress,
                          int* delay = nullptr);

    uint8_t* GetData() { return m_data.data(); }
    const uint8_t* GetData() const { return m_data.data(); }
    uint32_t GetDataLength() const { return uint32_t(m_data.size()); }
    uint32_t GetCapacity() const { return m_capacity; }
    void SetCapacity(uint32_t capacity) { m_capacity = capacity; }
    // The job of one long operation (not owned); the caller clears it before the job goes.
    void SetProgress(CProgressJob* job) { m_progress = job; }
    CProgressJob* GetProgress() const { return m_progress; }
    const WaveData* GetWaveData() const { return m_waveData.get(); }

    // Hz of a SWF rate code: 5512, 11025, 22050, 44100.
    static int32_t RateOfCode(uint8_t rateCode);

private:
    uint32_t m_capacity = 0;
    CProgressJob* m_progress = nullptr;
    std::unique_ptr<WaveData> m_waveData;
};

extern "C" {
// A new, empty sound (kind 4, no data, every format field 0), or null when memory is short; freed with
// DeleteSoundIns, inside this library.
CSoundImpl* CreateSoundIns();
// Null is ignored.
void DeleteSoundIns(CSoundImpl* sound);
}
