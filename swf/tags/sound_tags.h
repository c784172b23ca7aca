#pragma once

#include "swf/model/timeline_records.h"
#include "swf/tags/tag_base.h"

class CSoundImpl;
class CStreamSoundMixer;
namespace SWFMovieData {
class CSound;
}

// Sound definitions, stream heads and blocks, and StartSound.
//
// DefineSound (14): SoundId UI16, flags UI8 (SoundFormat UB[4], SoundRate UB[2], SoundSize UB[1],
//   SoundType UB[1]), SoundSampleCount UI32, [SeekSamples SI16 for MP3, always written], the data.
// StartSound (15): SoundId UI16, SOUNDINFO (record_codecs.h).
// SoundStreamHead (18) and SoundStreamHead2 (45): playback flags UI8 (rate UB[2] << 2, 16-bit, stereo),
//   stream flags UI8 (format UB[4], rate, 16-bit, stereo), SampleCount UI16 per frame, [LatencySeek
//   SI16 for MP3].
// SoundStreamBlock (19): MP3: SampleCount UI16, SeekSamples SI16, the MP3 frames; other formats: the
//   sound data alone (ADPCM: a code size of its own, then packets).

class CSoundTagBase : public CDefinitionTag {
public:
    using CDefinitionTag::CDefinitionTag;
    // The editor's sound elements take over the sounds read, with their tags: never in the movie's arena.
    static void* operator new(size_t bytes) { return SWFMovieData::RecordArena::AllocateFromHeap(bytes); }
    virtual bool IsEventSound() const { return false; }
    virtual bool IsStreamSound() const { return false; }

    uint32_t m_value = 0;
    // The stream-block reader adds each block's samples here.
    uint32_t m_sampleCount = 0;
};

class CEventSoundTagBase : public CSoundTagBase {
public:
    using CSoundTagBase::CSoundTagBase;
    bool IsEventSound() const override { return true; }
};

class CStreamSoundTagBase : public CSoundTagBase {
public:
    using CSoundTagBase::CSoundTagBase;
    bool IsStreamSound() const override { return true; }

    // The stream's format into the sound (sample count 0) and attaches the tag: 1, or 0 for a body
    // shorter than its 4 fixed bytes.
    int Parse(CSoundImpl& sound);
    // Makes what the blocks of a stream collected a sound the model keeps, as DefineSound does: PCM
    // samples (ADPCM ones were decoded block by block) become a WAV file, MP3 frames stay as they are.
    // Then analyses it: true when it can be decoded.
    static bool FinishSound(CSoundImpl& sound);

    // The samples per block the head announces.
    uint16_t m_blockSamples = 0;
};

class TagDefineSound : public CEventSoundTagBase {
public:
    static constexpr uint32_t kCode = 14;
    using CEventSoundTagBase::CEventSoundTagBase;
    TagDefineSound() = default;
    const char* GetName() const override { return "DefineSound"; }

    // Writes the sound's format fields and data under the tag's character id: 1.
    int Build(const SWFMovieData::CSound& sound);
    // Reads the body into the sound (PCM and ADPCM data become a WAV file, ADPCM decoded to 16-bit PCM;
    // other formats are kept as they are), attaches the tag and analyses the sound: true when it can be
    // decoded. False without analysis for a body shorter than its 7 fixed bytes.
    bool Parse(CSoundImpl& sound);
};

class TagSoundStreamHead : public CStreamSoundTagBase {
public:
    static constexpr uint32_t kCode = 18;
    using CStreamSoundTagBase::CStreamSoundTagBase;
    TagSoundStreamHead() = default;
    const char* GetName() const override { return "SoundStreamHead"; }

    // The head of the mixer's MP3 stream: 1.
    int Build(const CStreamSoundMixer& mixer);
};

class TagSoundStreamHead2 : public CStreamSoundTagBase {
public:
    static constexpr uint32_t kCode = 45;
    using CStreamSoundTagBase::CStreamSoundTagBase;
    TagSoundStreamHead2() = default;
    const char* GetName() const override { return "SoundStreamHead2"; }
};

class TagStartSound : public TagBase {
public:
    static constexpr uint32_t kCode = 15;
    using TagBase::TagBase;
    TagStartSound() = default;
    const char* GetName() const override { return "StartSound"; }

    // The settings for the sound written under soundId: 1, or 0 without a record.
    int Build(const SWFMovieData::SoundInfo& info, uint16_t soundId);
    // The sound id and the settings: 1, or 0 when the body ends early (the info keeps what was read).
    int Parse(SWFMovieData::SoundInfo& info);
};

class TagSoundStreamBlock : public TagBase {
public:
    static constexpr uint32_t kCode = 19;
    using TagBase::TagBase;
    TagSoundStreamBlock() = default;
    const char* GetName() const override { return "SoundStreamBlock"; }

    // The mixer's next block: 1.
    int Build(CStreamSoundMixer& mixer);
    // Appends the block to the stream's sound: 1, or 0 when the body is too short or the sound is full.
    // ADPCM blocks are appended decoded, as 16-bit samples; `blockSamples` is the head's count (0 when
    // not known).
    int Parse(CSoundImpl& sound, uint32_t blockSamples = 0);
};
