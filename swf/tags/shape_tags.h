#pragma once

#include "swf/records.h"
#include "swf/tags/tag_base.h"

// Shape definitions. Their bodies (the shape writer and readers) are added with the shape records.

class CShapeTagBase : public CDefinitionTag {
public:
    using CDefinitionTag::CDefinitionTag;
    virtual bool IsDefineShape() const { return false; }
    virtual bool IsDefineShape2() const { return false; }
    virtual bool IsDefineShape3() const { return false; }
    virtual bool IsDefineShape4() const { return false; }

    RectRecord m_shapeBounds;
    RectRecord m_edgeBounds;
};

class TagDefineShape : public CShapeTagBase {
public:
    static constexpr uint32_t kCode = 2;
    using CShapeTagBase::CShapeTagBase;
    TagDefineShape() = default;
    const char* GetName() const override { return "DefineShape"; }
    bool IsDefineShape() const override { return true; }
};

class TagDefineShape2 : public CShapeTagBase {
public:
    static constexpr uint32_t kCode = 22;
    using CShapeTagBase::CShapeTagBase;
    TagDefineShape2() = default;
    const char* GetName() const override { return "DefineShape2"; }
    bool IsDefineShape2() const override { return true; }
};

class TagDefineShape3 : public CShapeTagBase {
public:
    static constexpr uint32_t kCode = 32;
    using CShapeTagBase::CShapeTagBase;
    TagDefineShape3() = default;
    const char* GetName() const override { return "DefineShape3"; }
    bool IsDefineShape3() const override { return true; }
};

class TagDefineShape4 : public CShapeTagBase {
public:
    static constexpr uint32_t kCode = 83;
    using CShapeTagBase::CShapeTagBase;
    TagDefineShape4() = default;
    const char* GetName() const override { return "DefineShape4"; }
    bool IsDefineShape4() const override { return true; }
};
