#pragma once

#include "swf/tags/tag_base.h"

// Button definitions and button sounds; their bodies come with the button codecs.

class CButtonTagBase : public CDefinitionTag {
public:
    using CDefinitionTag::CDefinitionTag;
    virtual bool IsButtonTag() const { return true; }

    bool m_trackAsMenu = false;
};

class TagDefineButton : public CButtonTagBase {
public:
    static constexpr uint32_t kCode = 7;
    using CButtonTagBase::CButtonTagBase;
    TagDefineButton() = default;
    const char* GetName() const override { return "DefineButton"; }
};

class TagDefineButton2 : public CButtonTagBase {
public:
    static constexpr uint32_t kCode = 34;
    using CButtonTagBase::CButtonTagBase;
    TagDefineButton2() = default;
    const char* GetName() const override { return "DefineButton2"; }
};

class TagDefineButtonSound : public TagBase {
public:
    static constexpr uint32_t kCode = 17;
    using TagBase::TagBase;
    TagDefineButtonSound() = default;
    const char* GetName() const override { return "DefineButtonSound"; }
};
