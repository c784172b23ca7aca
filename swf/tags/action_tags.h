#pragma once

#include "swf/tags/tag_base.h"

#include <string>

// Frame scripts and class code.
//
// | tag (code)        | body                                   | header      |
// |-------------------|----------------------------------------|-------------|
// | DoAction (12)     | ACTIONRECORDs ... ActionEndFlag        | always long |
// | DoInitAction (59) | SpriteId UI16, ACTIONRECORDs ... End   | always long |
// | DoABC (82)        | ActionScript 3 byte code, kept as it is | as read     |

class CActionTagBase : public TagBase {
public:
    using TagBase::TagBase;
    virtual bool IsDoABC() const { return false; }

    // The action bytes inside the body, set when the script is read.
    const uint8_t* m_actions = nullptr;
    uint32_t m_actionLength = 0;
};

class TagDoAction : public CActionTagBase {
public:
    static constexpr uint32_t kCode = 12;
    using CActionTagBase::CActionTagBase;
    TagDoAction() = default;
    const char* GetName() const override { return "DoAction"; }
    void BeginTag(uint32_t code, uint32_t length) override { WriteLongHeader(code, length); }

    // The encoded action records, ending with their ActionEndFlag.
    int Build(const uint8_t* actions, uint32_t length);
    // The text of the whole body (empty for an empty body); remembers the action bytes.
    int GetScript(std::string& text, int version);
};

class TagDoInitAction : public CActionTagBase {
public:
    static constexpr uint32_t kCode = 59;
    using CActionTagBase::CActionTagBase;
    TagDoInitAction() = default;
    const char* GetName() const override { return "DoInitAction"; }
    void BeginTag(uint32_t code, uint32_t length) override { WriteLongHeader(code, length); }

    int Build(const uint8_t* actions, uint32_t length);
    // Reads the sprite id, then the text of the rest; 0 when the body cannot hold the id.
    int GetScript(std::string& text, int version);

    uint16_t m_spriteId = 0;
};

class TagDoABC : public CActionTagBase {
public:
    static constexpr uint32_t kCode = 82;
    using CActionTagBase::CActionTagBase;
    TagDoABC() = default;
    const char* GetName() const override { return "DoABC"; }
    bool IsDoABC() const override { return true; }
    // ActionScript 3 is never decompiled: remembers the body and leaves the text alone.
    int GetScript(std::string& text);
};
