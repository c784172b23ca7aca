#pragma once

#include "swf/tags/tag_base.h"

// DefineSprite; its body (sprite id, frame count, the sprite's tags) comes with the sound tags.

class CSpriteTagBase : public CDefinitionTag {
public:
    using CDefinitionTag::CDefinitionTag;

    uint16_t m_frameCount = 0;
};

class TagDefineSprite : public CSpriteTagBase {
public:
    static constexpr uint32_t kCode = 39;
    using CSpriteTagBase::CSpriteTagBase;
    TagDefineSprite() = default;
    const char* GetName() const override { return "DefineSprite"; }
};
