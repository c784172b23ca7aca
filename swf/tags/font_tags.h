#pragma once

#include "swf/tags/tag_base.h"

// Font definitions and font infos; their members and bodies come with the font codecs.

class CFontTagBase : public CDefinitionTag {
public:
    using CDefinitionTag::CDefinitionTag;
    virtual bool IsDefineFont() const { return false; }
    virtual bool IsDefineFont2() const { return false; }
    virtual bool IsDefineFont3() const { return false; }
};

class TagDefineFont : public CFontTagBase {
public:
    static constexpr uint32_t kCode = 10;
    using CFontTagBase::CFontTagBase;
    TagDefineFont() = default;
    const char* GetName() const override { return "DefineFont"; }
    bool IsDefineFont() const override { return true; }
};

class TagDefineFont2 : public CFontTagBase {
public:
    static constexpr uint32_t kCode = 48;
    using CFontTagBase::CFontTagBase;
    TagDefineFont2() = default;
    const char* GetName() const override { return "DefineFont2"; }
    bool IsDefineFont2() const override { return true; }
};

class TagDefineFont3 : public CFontTagBase {
public:
    static constexpr uint32_t kCode = 75;
    using CFontTagBase::CFontTagBase;
    TagDefineFont3() = default;
    const char* GetName() const override { return "DefineFont3"; }
    bool IsDefineFont3() const override { return true; }
};

// Not a definition: it adds names and codes to the font of its font id.
class CFontInfTagBase : public TagBase {
public:
    using TagBase::TagBase;
    virtual bool IsDefineFontInfo() const { return false; }
    virtual bool IsDefineFontInfo2() const { return false; }
};

class TagDefineFontInfo : public CFontInfTagBase {
public:
    static constexpr uint32_t kCode = 13;
    using CFontInfTagBase::CFontInfTagBase;
    TagDefineFontInfo() = default;
    const char* GetName() const override { return "DefineFontInfo"; }
    bool IsDefineFontInfo() const override { return true; }
};

class TagDefineFontInfo2 : public CFontInfTagBase {
public:
    static constexpr uint32_t kCode = 62;
    using CFontInfTagBase::CFontInfTagBase;
    TagDefineFontInfo2() = default;
    const char* GetName() const override { return "DefineFontInfo2"; }
    bool IsDefineFontInfo2() const override { return true; }
};
