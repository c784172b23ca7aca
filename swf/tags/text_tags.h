#pragma once

#include "swf/tags/tag_base.h"

// Static and edit texts; their members and bodies come with the text codecs.

class CTextTagBase : public CDefinitionTag {
public:
    using CDefinitionTag::CDefinitionTag;
    virtual bool IsStaticText() const { return false; }
    virtual bool IsDynamicText() const { return false; }
};

class CStaticTextTagBase : public CTextTagBase {
public:
    using CTextTagBase::CTextTagBase;
    bool IsStaticText() const override { return true; }
    virtual bool IsDefineText() const { return false; }
    virtual bool IsDefineText2() const { return false; }
};

class CDynamicTextTagBase : public CTextTagBase {
public:
    using CTextTagBase::CTextTagBase;
    bool IsDynamicText() const override { return true; }
    virtual bool IsDefineEditText() const { return false; }
};

class TagDefineText : public CStaticTextTagBase {
public:
    static constexpr uint32_t kCode = 11;
    using CStaticTextTagBase::CStaticTextTagBase;
    TagDefineText() = default;
    const char* GetName() const override { return "DefineText"; }
    bool IsDefineText() const override { return true; }
};

class TagDefineText2 : public CStaticTextTagBase {
public:
    static constexpr uint32_t kCode = 33;
    using CStaticTextTagBase::CStaticTextTagBase;
    TagDefineText2() = default;
    const char* GetName() const override { return "DefineText2"; }
    bool IsDefineText2() const override { return true; }
};

class TagDefineEditText : public CDynamicTextTagBase {
public:
    static constexpr uint32_t kCode = 37;
    using CDynamicTextTagBase::CDynamicTextTagBase;
    TagDefineEditText() = default;
    const char* GetName() const override { return "DefineEditText"; }
    bool IsDefineEditText() const override { return true; }
};
