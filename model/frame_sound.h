#pragma once

#include "model/model_object.h"

#include "swf/model/timeline_records.h"

#include <vector>

// One point of a custom sound envelope: a position in 44.1 kHz samples and two levels (full level 32768).
class CEnvelopePoint : public CModelObject {
public:
    // int32 position; uint16 left; uint16 right.
    void Serialize(CArchive& ar, int schema) override;

    bool operator==(const CEnvelopePoint& o) const {
        return m_position == o.m_position && m_left == o.m_left && m_right == o.m_right;
    }

    int32_t m_position = 0;
    uint16_t m_left = 0;
    uint16_t m_right = 0;
};

// The sound a frame starts: which library sound, how it is synchronised, how often it loops, and its
// stereo effect.
class CFrameSound : public CModelObject {
public:
    enum SyncMode : int32_t { Event = 0, Start = 1, Stop = 2, Stream = 3 };
    // The stereo effects, from which the builder computes the envelope.
    enum EffectKind : int32_t {
        NoEffect = 0,
        LeftChannel = 1,
        RightChannel = 2,
        FadeLeftToRight = 3,
        FadeRightToLeft = 4,
        FadeIn = 5,
        FadeOut = 6,
        CustomEnvelope = 7,
    };

    void Set(int32_t soundId, int32_t syncMode, int32_t loopCount, int32_t effectKind);
    void SetOptions(int32_t syncMode, int32_t loopCount, int32_t effectKind);
    bool IsEmpty() const { return m_soundId <= 0; }
    bool IsLooped() const { return m_loopCount > 1; }
    bool UsesSound(int32_t soundId) const { return m_soundId == soundId; }
    // Sync mode, loop count and effect kind; neither the sound nor the envelope.
    bool SameOptions(const CFrameSound& other) const;

    // Fills the sync, loop and envelope of a StartSound record for a sound of that many samples at that
    // rate; the sound index is the builder's.
    void ToSoundInfo(SWFMovieData::SoundInfo& info, uint32_t sampleCount, uint32_t sampleRate) const;
    // Takes sound, sync and loop count from an imported record and recognises its envelope as one of the
    // stereo effects (custom when none matches); the envelope itself is not kept.
    void FromSoundInfo(const SWFMovieData::SoundInfo& info, uint32_t sampleCount, uint32_t sampleRate);

    // int32 sound id; int32 sync mode; int32 loop count; int32 effect kind; int32 point count; the points.
    void Serialize(CArchive& ar, int schema) override;

    int32_t m_soundId = 0; // 0 or less: no sound
    int32_t m_syncMode = Event;
    int32_t m_loopCount = 1;
    int32_t m_effectKind = 0; // 0 none ... 7 custom envelope
    std::vector<CEnvelopePoint> m_envelope;
};
