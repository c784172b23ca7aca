#pragma once

#include "swf/records.h"
#include "swf/tags/tag_base.h"

// Morph shape definitions; their bodies come with the morph shape codecs.

class CMorphShapeTagBase : public CDefinitionTag {
public:
    using CDefinitionTag::CDefinitionTag;
    virtual bool IsDefineMorphShape() const { return false; }
    virtual bool IsDefineMorphShape2() const { return false; }

    RectRecord m_startBounds;
    RectRecord m_endBounds;
    RectRecord m_startEdgeBounds;
    RectRecord m_endEdgeBounds;
};

class TagDefineMorphShape : public CMorphShapeTagBase {
public:
    static constexpr uint32_t kCode = 46;
    using CMorphShapeTagBase::CMorphShapeTagBase;
    TagDefineMorphShape() = default;
    const char* GetName() const override { return "DefineMorphShape"; }
    bool IsDefineMorphShape() const override { return true; }
};

class TagDefineMorphShape2 : public CMorphShapeTagBase {
public:
    static constexpr uint32_t kCode = 84;
    using CMorphShapeTagBase::CMorphShapeTagBase;
    TagDefineMorphShape2() = default;
    const char* GetName() const override { return "DefineMorphShape2"; }
    bool IsDefineMorphShape2() const override { return true; }
};
