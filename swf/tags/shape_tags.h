#pragma once

#include "swf/model/shape.h"
#include "swf/records.h"
#include "swf/tags/tag_base.h"

// Shape definitions.
//
// Body: ShapeId UI16, ShapeBounds RECT, [DefineShape4: EdgeBounds RECT, one flag byte (ignored)],
// SHAPEWITHSTYLE of the tag's version (shape_records.h). DefineShape3 is the one the library writes;
// DefineShape and DefineShape2 share its writer, DefineShape4 is read only.

class CShapeTagBase : public CDefinitionTag {
public:
    using CDefinitionTag::CDefinitionTag;
    // Read ones lie beside their shapes in the movie's record arena.
    static void* operator new(size_t bytes) {
        return SWFMovieData::RecordArena::Allocate(bytes, SWFMovieData::RecordLane::kShapes);
    }
    // The shape version of the body: 1 to 4.
    virtual int ShapeVersion() const = 0;
    // Decodes the body into the shape and attaches the tag to it: 1, or 0 when the content is refused
    // (the shape keeps what was read).
    virtual int Parse(SWFMovieData::CShape& shape);
    // Encodes the shape under the tag's character id: 1 with a finished record, 0 without one.
    virtual int Build(const SWFMovieData::CShape& shape);
    // The record of a packed shape (PackShape) under the tag's character id: 1, or 0 for a shape not packed.
    int BuildPacked(const SWFMovieData::CShape& shape);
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
    int ShapeVersion() const override { return 1; }
};

class TagDefineShape2 : public CShapeTagBase {
public:
    static constexpr uint32_t kCode = 22;
    using CShapeTagBase::CShapeTagBase;
    TagDefineShape2() = default;
    const char* GetName() const override { return "DefineShape2"; }
    bool IsDefineShape2() const override { return true; }
    int ShapeVersion() const override { return 2; }
};

class TagDefineShape3 : public CShapeTagBase {
public:
    static constexpr uint32_t kCode = 32;
    using CShapeTagBase::CShapeTagBase;
    TagDefineShape3() = default;
    const char* GetName() const override { return "DefineShape3"; }
    bool IsDefineShape3() const override { return true; }
    int ShapeVersion() const override { return 3; }
};

// Encodes the DefineShape3 body of a shape without bitmap fills now, its character id left to the writer,
// and lets go of the shape's points and styles: for a builder that holds many shapes until the file is
// written. False (the shape unchanged) for a shape with a bitmap fill, whose fills name the ids written,
// or one that does not encode.
bool PackShape(SWFMovieData::CShape& shape);

class TagDefineShape4 : public CShapeTagBase {
public:
    static constexpr uint32_t kCode = 83;
    using CShapeTagBase::CShapeTagBase;
    TagDefineShape4() = default;
    const char* GetName() const override { return "DefineShape4"; }
    bool IsDefineShape4() const override { return true; }
    int ShapeVersion() const override { return 4; }
    // Never written: refuses.
    int Build(const SWFMovieData::CShape&) override { return 0; }
};
