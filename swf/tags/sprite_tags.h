#pragma once

#include "swf/tags/tag_base.h"

class BufManager;

// DefineSprite (39): SpriteId UI16, FrameCount UI16, the sprite's control tags up to its End.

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

    // The tag's character id, then the frame writer's bytes for the clip (its frame count and tags): 1,
    // or 0 without a record when they are too long for a tag.
    int Build(const BufManager& frames);
    // The sprite id and frame count; 0 for a body shorter than 4 bytes. The body behind them is the
    // sprite's tag stream (SpriteTags), which the file reader parses into the clip.
    int ReadHeader();
    const uint8_t* SpriteTags() const { return m_length >= 4 ? GetBody() + 4 : nullptr; }
    uint32_t SpriteTagsLength() const { return m_length >= 4 ? m_length - 4 : 0; }
};
