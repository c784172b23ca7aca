#include "model/frame_sound.h"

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

void CFrameSound::Serialize(CArchive& ar, int schema) {
    ar.Field(m_soundId);
    ar.Field(m_syncMode);
    ar.Field(m_loopCount);
    ar.Field(m_effectKind);
    if (ar.IsLoading())
        m_envelope.clear();
    SerializeChain(ar, schema, m_envelope);
}
