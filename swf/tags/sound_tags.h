#pragma once

#include "swf/tags/tag_base.h"

// Sound definitions, stream heads and blocks, and StartSound; their bodies come with the sound codecs.

class CSoundTagBase : public CDefinitionTag {
public:
    using CDefinitionTag::CDefinitionTag;
    virtual bool IsEventSound() const { return false; }
    virtual bool IsStreamSound() const { return false; }

    uint32_t m_value = 0;
    // The stream-block reader adds each block's samples here.
    uint32_t m_sampleCount = 0;
};

class CEventSoundTagBase : public CSoundTagBase {
public:
    using CSoundTagBase::CSoundTagBase;
    bool IsEventSound() const override { return true; }
};

class CStreamSoundTagBase : public CSoundTagBase {
public:
    using CSoundTagBase::CSoundTagBase;
    bool IsStreamSound() const override { return true; }
};

class TagDefineSound : public CEventSoundTagBase {
public:
    static constexpr uint32_t kCode = 14;
    using CEventSoundTagBase::CEventSoundTagBase;
    TagDefineSound() = default;
    const char* GetName() const override { return "DefineSound"; }
};

class TagSoundStreamHead : public CStreamSoundTagBase {
public:
    static constexpr uint32_t kCode = 18;
    using CStreamSoundTagBase::CStreamSoundTagBase;
    TagSoundStreamHead() = default;
    const char* GetName() const override { return "SoundStreamHead"; }
};

class TagSoundStreamHead2 : public CStreamSoundTagBase {
public:
    static constexpr uint32_t kCode = 45;
    using CStreamSoundTagBase::CStreamSoundTagBase;
    TagSoundStreamHead2() = default;
    const char* GetName() const override { return "SoundStreamHead2"; }
};

class TagStartSound : public TagBase {
public:
    static constexpr uint32_t kCode = 15;
    using TagBase::TagBase;
    TagStartSound() = default;
    const char* GetName() const override { return "StartSound"; }
};

class TagSoundStreamBlock : public TagBase {
public:
    static constexpr uint32_t kCode = 19;
    using TagBase::TagBase;
    TagSoundStreamBlock() = default;
    const char* GetName() const override { return "SoundStreamBlock"; }
};
