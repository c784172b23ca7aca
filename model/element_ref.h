#pragma once

#include "model/shape_element.h"
#include "model/timeline_kind.h"

// What an instance or a library item shows: an element kind index and the element's id, or a shape that
// the reference owns itself.
class CElementRef : public CModelObject {
public:
    CElementRef() = default;
    CElementRef(int32_t kindIndex, int32_t elementId) : m_kindIndex(kindIndex), m_elementId(elementId) {}
    CElementRef(CElementRef&&) = default;
    CElementRef& operator=(CElementRef&&) = default;

    // Same kind index and element id, and a clone of the owned shape.
    CElementRef Clone() const;

    // int32 kind index; int32 element id; int32 1 when a shape follows, else 0; the shape.
    void Serialize(CArchive& ar, int schema) override;

    int32_t m_kindIndex = 0;
    int32_t m_elementId = 0;
    std::unique_ptr<CShapeElement> m_shape;
};
