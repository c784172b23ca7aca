/*
 * Translates a frame's sound settings to and from the SoundInfo record and stores them.
 * ToSoundInfo turns an effect kind into envelope points, and FromSoundInfo recognises the kind by
 * comparing points with the same levels and end position. Both derive that position from the
 * sample count and rate, so a sound must be described by the same two values in both directions.
 * The m_envelope list takes no part in either conversion; Serialize alone handles it here.
 */
#include "model/frame_sound.h"

#include <cmath>

namespace {

using SWFMovieData::SoundEnvelopePoint;
using SWFMovieData::SoundInfo;

constexpr uint16_t kFullLevel = 32768;

// A length in 44.1 kHz samples, truncated; 0 when it does not fit in 64 bits (or the rate is 0).
uint64_t Samples(double value) {
    // The negated test also catches NaN, which 0 samples at rate 0 produce; the upper bound is
    // 2^64 and catches the infinity from dividing by a zero rate.
    if (!(value >= 0.0) || value >= 18446744073709551616.0)
        return 0;
    return static_cast<uint64_t>(value);
}

} // namespace

void CEnvelopePoint::Serialize(CArchive& ar, int) {
    ar.Field(m_position);
    ar.Field(m_left);
    ar.Field(m_right);
}

void CFrameSound::Set(int32_t soundId, int32_t syncMode, int32_t loopCount, int32_t effectKind) {
    m_soundId = soundId;
    SetOptions(syncMode, loopCount, effectKind);
}

void CFrameSound::SetOptions(int32_t syncMode, int32_t loopCount, int32_t effectKind) {
    m_syncMode = syncMode;
    m_loopCount = loopCount;
    m_effectKind = effectKind;
}

bool CFrameSound::SameOptions(const CFrameSound& other) const {
    return m_syncMode == other.m_syncMode && m_loopCount == other.m_loopCount && m_effectKind == other.m_effectKind;
}

void CFrameSound::ToSoundInfo(SoundInfo& info, uint32_t sampleCount, uint32_t sampleRate) const {
    switch (m_syncMode) {
    // Event and Start share the same sync value and differ only in noMultiple.
    case Event:
        info.sync = SoundInfo::kStart;
        info.noMultiple = 0;
        break;
    case Start:
        info.sync = SoundInfo::kStart;
        info.noMultiple = 1;
        break;
    case Stop:
        info.sync = SoundInfo::kStop;
        info.noMultiple = 0;
        break;
    case Stream:
        info.sync = SoundInfo::kStream;
        info.noMultiple = 0;
        break;
    default:
        info.sync = 0;
        info.noMultiple = 0;
        break;
    }
    info.loopCount = static_cast<uint16_t>(m_loopCount);

    // L is the whole length, Q a quarter and T three quarters of it. For 22050 samples at rate
    // 11025, L is 88200, Q is 22050 and T is 66150.
    const double length = static_cast<double>(sampleCount) * 44100.0 / sampleRate;
    const auto L = static_cast<uint32_t>(Samples(length));
    const auto Q = static_cast<uint32_t>(Samples(length * 0.25));
    const auto T = static_cast<uint32_t>(Samples(static_cast<double>(sampleCount) * 132300.0 / sampleRate * 0.25));
    switch (m_effectKind) {
    case LeftChannel:
        info.envelope = {{0, kFullLevel, 0}};
        break;
    case RightChannel:
        info.envelope = {{0, 0, kFullLevel}};
        break;
    case FadeLeftToRight:
        info.envelope = {{0, kFullLevel, 0}, {L, 0, kFullLevel}};
        break;
    case FadeRightToLeft:
        info.envelope = {{0, 0, kFullLevel}, {L, kFullLevel, 0}};
        break;
    case FadeIn:
        info.envelope = {{0, 0, 0}, {Q, kFullLevel, kFullLevel}};
        break;
    case FadeOut:
        info.envelope = {{T, kFullLevel, kFullLevel}, {L, 0, 0}};
        break;
    default:
        info.envelope.clear();
        break;
    }
}

void CFrameSound::FromSoundInfo(const SoundInfo& info, uint32_t sampleCount, uint32_t sampleRate) {
    m_soundId = info.soundIndex;
    // A stream is accepted whatever noMultiple says. Combinations not listed here, such as a stop
    // with noMultiple set, become Event.
    if (info.sync == SoundInfo::kStream)
        m_syncMode = Stream;
    else if (info.sync == SoundInfo::kStop && info.noMultiple == 0)
        m_syncMode = Stop;
    else if (info.sync == SoundInfo::kStart && info.noMultiple == 1)
        m_syncMode = Start;
    else
        m_syncMode = Event;
    // A count of 0 is taken as a single play, so both 0 and 1 leave IsLooped false.
    m_loopCount = info.loopCount == 0 ? 1 : info.loopCount;

    // Must stay the same calculation as L in ToSoundInfo, since the positions are compared
    // exactly.
    const auto L = static_cast<uint32_t>(Samples(static_cast<double>(sampleCount) * 44100.0 / sampleRate));
    auto is = [](const SoundEnvelopePoint& p, uint32_t position, uint16_t left, uint16_t right) {
        return p.position == position && p.leftLevel == left && p.rightLevel == right;
    };
    const auto& e = info.envelope;
    if (e.empty()) {
        m_effectKind = NoEffect;
    } else if (e.size() == 1) {
        m_effectKind = is(e[0], 0, kFullLevel, 0)   ? LeftChannel
                       : is(e[0], 0, 0, kFullLevel) ? RightChannel
                                                    : CustomEnvelope;
    } else if (e.size() == 2) {
        const auto &e0 = e[0], &e1 = e[1];
        // Unequal levels within a point can only mean a move between channels; points with equal
        // levels are tested as fades below.
        if (e0.leftLevel != e0.rightLevel || e1.leftLevel != e1.rightLevel) {
            m_effectKind = is(e0, 0, kFullLevel, 0) && is(e1, L, 0, kFullLevel)   ? FadeLeftToRight
                           : is(e0, 0, 0, kFullLevel) && is(e1, L, kFullLevel, 0) ? FadeRightToLeft
                                                                                  : CustomEnvelope;
        } else if (e0.position == 0 && e0.leftLevel == 0 && e1.leftLevel == kFullLevel) {
            // The end position of the ramp is not compared, so a fade of another length also
            // counts as FadeIn, and ToSoundInfo then writes it with a quarter of the length.
            m_effectKind = FadeIn;
        } else if (e0.leftLevel == kFullLevel && e1.position == L && e1.leftLevel == 0) {
            // Here the end must be L, but the point where the fade begins may lie anywhere.
            m_effectKind = FadeOut;
        } else {
            m_effectKind = CustomEnvelope;
        }
    } else {
        m_effectKind = CustomEnvelope;
    }
}

void CFrameSound::Serialize(CArchive& ar, int schema) {
    ar.Field(m_soundId);
    ar.Field(m_syncMode);
    ar.Field(m_loopCount);
    ar.Field(m_effectKind);
    // Points held from before must not remain beside the loaded ones.
    if (ar.IsLoading())
        m_envelope.clear();
    SerializeChain(ar, schema, m_envelope);
}
