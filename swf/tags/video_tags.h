#pragma once

#include "swf/tags/tag_base.h"

// Video streams and their frames; their bodies come with the video codecs.

class CVideoTagBase : public CDefinitionTag {
public:
    using CDefinitionTag::CDefinitionTag;
};

class TagDefineVideoStream : public CVideoTagBase {
public:
    static constexpr uint32_t kCode = 60;
    using CVideoTagBase::CVideoTagBase;
    TagDefineVideoStream() = default;
    const char* GetName() const override { return "DefineVideoStream"; }
};

class TagVideoFrame : public TagBase {
public:
    static constexpr uint32_t kCode = 61;
    using TagBase::TagBase;
    TagVideoFrame() = default;
    const char* GetName() const override { return "VideoFrame"; }
};
