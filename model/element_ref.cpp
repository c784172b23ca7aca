/*
 * Copies and stores a reference together with the shape it owns.
 */
#include "model/element_ref.h"

CElementRef CElementRef::Clone() const {
    CElementRef copy(m_kindIndex, m_elementId);
    if (m_shape)
        copy.m_shape = m_shape->Clone();
    return copy;
}

void CElementRef::Serialize(CArchive& ar, int schema) {
    ar.Field(m_kindIndex);
    ar.Field(m_elementId);
    int32_t present = m_shape ? 1 : 0;
    ar.Field(present);
    // Loading has overwritten the flag by now, so the shape is made or dropped before its own
    // fields are read.
    if (ar.IsLoading())
        m_shape = present != 0 ? std::make_unique<CShapeElement>() : nullptr;
    if (m_shape)
        m_shape->Serialize(ar, schema);
}
