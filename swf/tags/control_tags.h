#pragma once

#include "swf/tags/tag_base.h"

#include <string>
#include <vector>

// The small tags that structure a timeline.
//
// | tag (code)              | body                                                       |
// |-------------------------|------------------------------------------------------------|
// | End (0)                 | empty: the record is 00 00                                 |
// | ShowFrame (1)           | empty: the record is 40 00                                 |
// | FrameLabel (43)         | Name STRING (zero-terminated; no named-anchor byte written) |
// | SetBackgroundColor (9)  | Red UI8, Green UI8, Blue UI8                               |
// | RemoveObject2 (28)      | Depth UI16                                                 |
// | RemoveObject (5)        | CharacterId UI16, Depth UI16 (read only)                   |
// | ExportAssets (56)       | Count UI16, then per entry CharacterId UI16, Name STRING   |

class CControlTag : public TagBase {
public:
    bool IsControlTag() const override { return true; }
    virtual bool IsDisplayListTag() const { return false; }
    using TagBase::TagBase;
};

class CDisplayListTag : public CControlTag {
public:
    bool IsDisplayListTag() const override { return true; }
    virtual bool IsPlaceObjectTag() const { return false; }
    virtual bool IsRemoveObjectTag() const { return false; }
    using CControlTag::CControlTag;
};

class TagEnd : public CControlTag {
public:
    static constexpr uint32_t kCode = 0;
    using CControlTag::CControlTag;
    TagEnd() = default;
    const char* GetName() const override { return "End"; }
    int Build();
};

class TagShowFrame : public CDisplayListTag {
public:
    static constexpr uint32_t kCode = 1;
    using CDisplayListTag::CDisplayListTag;
    TagShowFrame() = default;
    const char* GetName() const override { return "ShowFrame"; }
    int Build();
};

class TagFrameLabel : public CControlTag {
public:
    static constexpr uint32_t kCode = 43;
    using CControlTag::CControlTag;
    TagFrameLabel() = default;
    const char* GetName() const override { return "FrameLabel"; }
    int Build(const std::string& label, int version);
    // The label held in the body; 0 when the body holds no terminated string.
    int GetLabel(std::string& label, int version) const;
};

class TagBackGroundColor : public CControlTag {
public:
    static constexpr uint32_t kCode = 9;
    using CControlTag::CControlTag;
    TagBackGroundColor() = default;
    const char* GetName() const override { return "BackGroundColor"; }
    int ReadBody() override;
    // A colour with red in the low byte, then green, then blue.
    int Build(uint32_t color);

    uint8_t m_red = 0;
    uint8_t m_green = 0;
    uint8_t m_blue = 0;
};

class CRemoveObjectTagBase : public CDisplayListTag {
public:
    bool IsRemoveObjectTag() const override { return true; }

    using CDisplayListTag::CDisplayListTag;

    uint16_t m_depth = 0;
};

class TagRemoveObject : public CRemoveObjectTagBase {
public:
    static constexpr uint32_t kCode = 5;
    using CRemoveObjectTagBase::CRemoveObjectTagBase;
    TagRemoveObject() = default;
    const char* GetName() const override { return "RemoveObject"; }
    int ReadBody() override;

    uint16_t m_characterId = 0;
};

class TagRemoveObject2 : public CRemoveObjectTagBase {
public:
    static constexpr uint32_t kCode = 28;
    using CRemoveObjectTagBase::CRemoveObjectTagBase;
    TagRemoveObject2() = default;
    const char* GetName() const override { return "RemoveObject2"; }
    int ReadBody() override;
    int Build(uint16_t depth);
};

class TagExportAssets : public TagBase {
public:
    static constexpr uint32_t kCode = 56;
    using TagBase::TagBase;
    TagExportAssets() = default;
    const char* GetName() const override { return "ExportAssets"; }

    struct Entry {
        uint16_t characterId;
        std::string name;
        bool operator==(const Entry&) const = default;
    };
    // The name as it is exported (without the export marker character).
    void Add(uint16_t characterId, std::string name);
    int Build(int version);
    // Decodes the entries of the body; 0 when the body ends inside them.
    int Read(int version);

    std::vector<Entry> m_entries;
};
