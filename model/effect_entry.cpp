/*
 * Copies, compares and stores one effect entry, which solely owns its optional shape. Copy
 * construction goes through assignment, so the cloning rule stands in one place.
 */
#include "model/effect_entry.h"

EffectEntry::EffectEntry(const EffectEntry& other) {
    *this = other;
}

EffectEntry& EffectEntry::operator=(const EffectEntry& other) {
    if (this == &other)
        return *this;
    m_startFrame = other.m_startFrame;
    m_endFrame = other.m_endFrame;
    m_params = other.m_params;
    m_shape = other.m_shape ? other.m_shape->Clone() : nullptr;
    m_name = other.m_name;
    return *this;
}

bool EffectEntry::IsEqual(const EffectEntry& other) const {
    return m_startFrame == other.m_startFrame && m_endFrame == other.m_endFrame && m_name == other.m_name &&
           m_params.IsEqual(other.m_params) && m_shape.get() == other.m_shape.get();
}

void EffectEntry::Serialize(CArchive& ar, int schema) {
    ar.Field(m_startFrame);
    ar.Field(m_endFrame);
    ar.Field(m_name);
    m_params.Serialize(ar, schema);
    // When loading, the stored byte replaces this value: 1 makes a new shape for Serialize to
    // fill, 0 drops a shape held before.
    bool hasShape = m_shape != nullptr;
    ar.Field(hasShape);
    if (ar.IsLoading())
        m_shape = hasShape ? std::make_unique<CShapeElement>() : nullptr;
    if (m_shape)
        m_shape->Serialize(ar, schema);
}
