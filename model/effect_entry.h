#pragma once

#include "model/effect_inf.h"
#include "model/shape_element.h"

// One effect applied to a placed instance: the frames it covers, its parameters, a shape of its own and
// its name. Held by value in the instance; copying clones the shape.
class EffectEntry {
public:
    EffectEntry() = default;
    EffectEntry(const EffectEntry& other);
    EffectEntry& operator=(const EffectEntry& other);
    EffectEntry(EffectEntry&&) = default;
    EffectEntry& operator=(EffectEntry&&) = default;

    // Equal frames, equal names (exactly), equal parameters and the same shape object: two entries that each
    // own a shape are never equal.
    bool IsEqual(const EffectEntry& other) const;

    // int32 start frame; int32 end frame; string name; the parameters; byte 1 when a shape follows; the shape.
    void Serialize(CArchive& ar, int schema);

    int32_t m_startFrame = 0;
    int32_t m_endFrame = 0;
    CEffectInf m_params;
    std::unique_ptr<CShapeElement> m_shape;
    std::string m_name;
};
