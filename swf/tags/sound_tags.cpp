/*
 * Converts sounds between SWF tags and the sound model. Uncompressed and ADPCM data end up as a
 * WAV file's bytes in the sound, made through a temporary file, while MP3 and other formats keep
 * their own bytes. A streamed sound needs its calls in order: the head's Parse sets the format and
 * attaches the tag, each block's Parse appends data by that format, and FinishSound then converts
 * what was collected and analyses it.
 */
#include "swf/tags/sound_tags.h"

#include "platform/file_io.h"
#include "platform/paths.h"
#include "swf/model/sound.h"
#include "swf/record_codecs.h"
#include "swf/sound/adpcm_decoder.h"
#include "swf/sound/sound_impl.h"
#include "swf/sound/stream_sound_mixer.h"
#include "swf/sound/temp_file_path.h"
#include "swf/sound/wave_file_writer.h"
#include "swf/swf_file_bytes.h"
#include "swf/tags/global_temp_buffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <system_error>

using SWFMovieData::SoundInfo;

namespace {

constexpr uint8_t kFormatAdpcm = 1;
constexpr uint8_t kFormatMp3 = 2;
constexpr uint8_t kFormatPcmLittleEndian = 3;

void PutUI16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// Low half first, each half low byte first: 0x00010203 becomes 03 02 01 00.
void PutUI32(uint8_t* p, uint32_t v) {
    PutUI16(p, v & 0xFFFF);
    PutUI16(p + 2, v >> 16);
}

// The temporary WAV file a PCM or ADPCM sound of a SWF becomes; removed when the scope ends.
class TemporaryWave {
public:
    TemporaryWave() {
        // On failure the path stays empty, which ToWaveData takes as a reason to stop and the
        // destructor as nothing to remove.
        try {
            m_path = GetTempFilePath("sound");
        } catch (const quarnel::PathError&) {
        }
    }
    ~TemporaryWave() {
        // The overload with an error code reports a failed removal without throwing, which a
        // destructor must not do.
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove(m_path, ignored);
    }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Writes the samples through `fill` into a WAV file and takes the file as the sound's data. Without a
// file the sound keeps what it held.
template <class Fill> void ToWaveData(CSoundImpl& sound, const WaveFormatRecord& format, Fill fill) {
    // Declared before the writer and so destroyed after it: the file is removed only once the
    // writer is gone.
    TemporaryWave temp;
    if (temp.Path().empty())
        return;
    CWaveFileWriter writer;
    if (writer.Open(temp.Path(), format))
        fill(writer);
    // The file is read back whole below, so the writer has to finish with it first.
    writer.Close();
    try {
        const std::string bytes = quarnel::ReadWholeFile(temp.Path());
        // The old data is replaced only here, after the read succeeded. FinishSound depends on
        // this, because its fill writes from the same m_data.
        sound.m_data.assign(bytes.begin(), bytes.end());
        sound.SetCapacity(uint32_t(sound.m_data.size()));
    } catch (const quarnel::FileError&) {
    }
}

} // namespace

// --- DefineSound

int TagDefineSound::Build(const SWFMovieData::CSound& sound) {
    // The 9 bytes before the data are the id (2), flags (1), sample count (4) and seek samples
    // (2). The sum is made in 64 bits so that it can't wrap before the check.
    const uint64_t size = uint64_t(sound.m_data.size()) + 9;
    if (size > 0xFFFFFFFFu - 6)
        return 0;
    BeginTag(kCode, uint32_t(size));
    uint8_t* body = MutableBody();
    PutUI16(body, m_characterId);
    // A 16-bit stereo MP3 sound with rate code 3 gives 0x20 + 0x0C + 0x02 + 0x01 = 0x2F.
    body[2] = uint8_t((sound.m_formatCode & 15) << 4 | (sound.m_rateCode & 3) << 2 | (sound.m_is16Bit ? 2 : 0) |
                      (sound.m_isStereo ? 1 : 0));
    PutUI32(body + 3, sound.m_sampleCount);
    PutUI16(body + 7, uint16_t(sound.m_seekSamples));
    if (!sound.m_data.empty())
        std::memcpy(body + 9, sound.m_data.data(), sound.m_data.size());
    m_sampleCount = sound.m_sampleCount;
    return 1;
}

bool TagDefineSound::Parse(CSoundImpl& sound) {
    if (m_length < 7)
        return false;
    const uint8_t* body = GetBody();
    m_characterId = uint16_t(body[0] | body[1] << 8);
    const uint8_t flags = body[2];
    sound.m_formatCode = flags >> 4;
    sound.m_rateCode = (flags >> 2) & 3;
    sound.m_is16Bit = (flags >> 1) & 1;
    sound.m_isStereo = flags & 1;
    // The top byte is made unsigned before its shift, since a value of 0x80 or more would not fit
    // a signed int.
    m_sampleCount = uint32_t(body[3] | body[4] << 8 | body[5] << 16) | uint32_t(body[6]) << 24;
    sound.m_sampleCount = m_sampleCount;
    uint32_t dataStart = 7;
    // An MP3 body of 7 or 8 bytes has no room for the seek samples; its data is then taken to
    // start at 7.
    if (sound.m_formatCode == kFormatMp3 && m_length >= 9) {
        sound.m_seekSamples = int16_t(body[7] | body[8] << 8);
        dataStart = 9;
    }
    const uint8_t* data = body + dataStart;
    const uint32_t dataLength = m_length - dataStart;
    const int channels = sound.m_isStereo ? 2 : 1;
    const int rate = CSoundImpl::RateOfCode(sound.m_rateCode);
    // What the sound makes counts to the file's total: the samples the data holds, or those it declares
    // where it is decoded later.
    if (sound.m_formatCode == 0 || sound.m_formatCode == kFormatPcmLittleEndian)
        SwfFileBudget::ChargeSamples(dataLength / ((sound.m_is16Bit ? 2u : 1u) * uint32_t(channels)));
    else if (sound.m_formatCode == kFormatAdpcm)
        SwfFileBudget::ChargeSamples(AdpcmSampleCount(data, dataLength, channels, 0));
    else
        SwfFileBudget::ChargeSamples(m_sampleCount);
    switch (sound.m_formatCode) {
    case 0:
    case kFormatPcmLittleEndian:
        ToWaveData(sound, WaveFormatRecord::Pcm(channels, rate, sound.m_is16Bit ? 16 : 8),
                   [&](CWaveFileWriter& writer) { writer.Write(data, dataLength); });
        break;
    case kFormatAdpcm:
        ToWaveData(sound, WaveFormatRecord::Pcm(channels, rate, 16), [&](CWaveFileWriter& writer) {
            // n counts samples per channel: 100 stereo samples are 100 * 2 * 2 = 400 bytes.
            DecodeAdpcmData(data, dataLength, channels, sound.m_sampleCount, [&](const int16_t* samples, size_t n) {
                return writer.Write(samples, n * size_t(channels) * 2);
            });
        });
        // The data is now 16-bit PCM whatever the tag said, and the format fields have to agree
        // with it.
        sound.m_formatCode = kFormatPcmLittleEndian;
        sound.m_is16Bit = 1;
        break;
    default:
        sound.m_data.assign(data, data + dataLength);
        sound.SetCapacity(dataLength);
        break;
    }
    AttachTo(sound);
    return sound.Analyze();
}

// --- StartSound

int TagStartSound::Build(const SoundInfo& info, uint16_t soundId) {
    // One loop and none are the same: the loop count is written from two on.
    SoundInfo written = info;
    if (written.loopCount < 2)
        written.loopCount = 0;
    auto body = WriteToScratch(2 + SoundInfoSize(written), [&](BitStream& s) {
        s.WriteUI16(soundId);
        WriteSoundInfo(written, s);
    });
    if (!body)
        return 0;
    WriteRecord(kCode, body->data(), uint32_t(body->size()));
    return 1;
}

int TagStartSound::Parse(SoundInfo& info) {
    BitStream s = BodyStream();
    // Build takes the id as an argument of its own, while here the id read from the file lands in
    // soundIndex.
    info.soundIndex = uint16_t(s.ReadUI16());
    if (s.Failed())
        return 0;
    return ReadSoundInfo(info, s) ? 1 : 0;
}

// --- SoundStreamHead, SoundStreamHead2

int TagSoundStreamHead::Build(const CStreamSoundMixer& mixer) {
    const int rate = mixer.Rate();
    // A rate other than these three gets code 0.
    const uint8_t rateCode = rate == 11025 ? 1 : rate == 22050 ? 2 : rate == 44100 ? 3 : 0;
    const uint8_t playback = uint8_t(rateCode << 2 | 0x02 | (mixer.Channels() == 2 ? 1 : 0));
    // At least 1, as the rate is divided by it below.
    const int fps = std::max(1, mixer.FramesPerSecond());
    // Rounded to the nearest whole sample: 44100 at 24 frames per second is 1837.5 and gives 1838.
    const auto perFrame = uint16_t(std::trunc(double(rate) / fps + 0.5));
    BeginTag(kCode, 6);
    uint8_t* body = MutableBody();
    body[0] = playback;
    // The same rate, size and channel bits with format 2 (MP3) in the upper half: 44100 stereo
    // gives 0x0F above and 0x2F here.
    body[1] = playback | 0x20;
    PutUI16(body + 2, perFrame);
    PutUI16(body + 4, 0);
    return 1;
}

int CStreamSoundTagBase::Parse(CSoundImpl& sound) {
    if (m_length < 4)
        return 0;
    const uint8_t* body = GetBody();
    // The second byte describes the stream data; the playback flags in the first are not used.
    const uint8_t flags = body[1];
    sound.m_formatCode = flags >> 4;
    sound.m_rateCode = (flags >> 2) & 3;
    sound.m_is16Bit = (flags >> 1) & 1;
    sound.m_isStereo = flags & 1;
    sound.m_sampleCount = 0;
    // Starts from zero because each block parsed later adds its samples to this tag.
    m_sampleCount = 0;
    m_blockSamples = uint16_t(body[2] | body[3] << 8);
    if (sound.m_formatCode == kFormatMp3 && m_length >= 6)
        sound.m_seekSamples = int16_t(body[4] | body[5] << 8);
    // Must come before the blocks are parsed: they find this tag through the sound's definition to
    // count their samples.
    AttachTo(sound);
    return 1;
}

bool CStreamSoundTagBase::FinishSound(CSoundImpl& sound) {
    const int channels = sound.m_isStereo ? 2 : 1;
    const int rate = CSoundImpl::RateOfCode(sound.m_rateCode);
    switch (sound.m_formatCode) {
    case 0:
    case kFormatPcmLittleEndian:
        ToWaveData(sound, WaveFormatRecord::Pcm(channels, rate, sound.m_is16Bit ? 16 : 8),
                   [&](CWaveFileWriter& writer) { writer.Write(sound.m_data.data(), sound.m_data.size()); });
        break;
    case kFormatAdpcm:
        // The blocks were decoded as they came.
        ToWaveData(sound, WaveFormatRecord::Pcm(channels, rate, 16),
                   [&](CWaveFileWriter& writer) { writer.Write(sound.m_data.data(), sound.m_data.size()); });
        // Without this the sound would still be marked as ADPCM although its data is decoded.
        sound.m_formatCode = kFormatPcmLittleEndian;
        sound.m_is16Bit = 1;
        break;
    default:
        break;
    }
    return sound.Analyze();
}

// --- SoundStreamBlock

int TagSoundStreamBlock::Build(CStreamSoundMixer& mixer) {
    // Encoding comes first because it yields the length that BeginTag needs to size the body.
    const uint32_t length = mixer.EncodeBlock();
    BeginTag(kCode, length);
    mixer.WriteBlockBody(MutableBody());
    return 1;
}

int TagSoundStreamBlock::Parse(CSoundImpl& sound, uint32_t blockSamples) {
    const uint8_t* body = GetBody();
    uint32_t samples = 0;
    const uint8_t* data = body;
    uint32_t length = m_length;
    bool append = true; // the bytes from data on are still to be appended
    if (sound.m_formatCode == kFormatMp3) {
        // MP3 blocks carry their sample count and seek samples before the frames.
        if (m_length < 4)
            return 0;
        samples = uint32_t(body[0] | body[1] << 8);
        // Steps over the sample count and also the seek samples in bytes 2 and 3, which are not
        // used.
        data = body + 4;
        length = m_length - 4;
    } else if (sound.m_formatCode == kFormatAdpcm) {
        // Every block is ADPCM data of its own (its code size, then its packets): decoded here, packet
        // by packet, since the blocks' bounds are gone once their bytes are joined.
        const int channels = sound.m_isStereo ? 2 : 1;
        bool appended = true;
        const uint32_t count = AdpcmSampleCount(body, m_length, channels, blockSamples);
        SwfFileBudget::ChargeSamples(count);
        DecodeAdpcmData(body, m_length, channels, count, [&](const int16_t* pcm, size_t n) {
            appended = sound.AppendData(reinterpret_cast<const uint8_t*>(pcm), uint32_t(n * size_t(channels) * 2),
                                        uint32_t(n)) != 0;
            // Only samples the sound accepted are counted.
            samples += appended ? uint32_t(n) : 0;
            return appended;
        });
        if (!appended)
            return 0;
        // The decoded samples are already charged and appended; the shared path below would add
        // the raw ADPCM bytes as well.
        append = false;
    } else if (length) {
        // The whole body is sound data; its samples follow from the sample size.
        const uint32_t frame = (sound.m_is16Bit ? 2u : 1u) * (sound.m_isStereo ? 2u : 1u);
        // A 4096-byte block of 16-bit stereo holds 4096 / 4 = 1024 samples. An empty block skips
        // this and counts 0.
        samples = length / frame;
    }
    if (append)
        SwfFileBudget::ChargeSamples(samples);
    if (append && !sound.AppendData(data, length, samples))
        return 0;
    // The cast gives null when the definition is missing or is not a sound tag, and the count is
    // then skipped.
    if (auto* head = dynamic_cast<CSoundTagBase*>(sound.GetDefinition()))
        head->m_sampleCount += samples;
    return 1;
}
