#pragma once

#include "swf/records.h"
#include "swf/tags/control_tags.h"

#include <string>

// Placements on the display list.
//
// PlaceObject (4), read only:
//   CharacterId UI16, Depth UI16, Matrix MATRIX, [ColorTransform CXFORM when bytes remain]
// PlaceObject2 (26):
//   flags UB[1] each: HasClipActions, HasClipDepth, HasName, HasRatio, HasColorTransform, HasMatrix,
//   HasCharacter, Move; Depth UI16; [CharacterId UI16]; [Matrix MATRIX]; [ColorTransform CXFORMWITHALPHA];
//   [Ratio UI16]; [Name STRING]; [ClipDepth UI16]; [ClipActions CLIPACTIONS, to the end of the body]
// PlaceObject3 (70), read only: the PlaceObject2 flags, 3 reserved bits, HasImage, HasClassName,
//   HasCacheAsBitmap, HasBlendMode, HasFilterList; Depth UI16; [ClassName STRING]; then as PlaceObject2
//   up to ClipDepth; [BlendMode UI8]; [ClipActions]. Filter lists are not read.
//
// The clip actions are a complete CLIPACTIONS record carried unchanged: ready-made by the caller when
// writing, pointing into the file bytes when read.

class CPlaceObjectTagBase : public CDisplayListTag {
public:
    using CDisplayListTag::CDisplayListTag;
    CPlaceObjectTagBase() = default;

    bool IsPlaceObjectTag() const override { return true; }
    virtual bool IsPlaceObject() const { return false; }
    virtual bool IsPlaceObject2() const { return false; }
    virtual bool IsPlaceObject3() const { return false; }
    // Decodes the body for a file of that SWF version: 1 done, 0 refused.
    virtual int Read(int version) = 0;

    struct ClipActions {
        const uint8_t* data = nullptr;
        uint32_t length = 0;
    };
    ClipActions GetClipActions() const { return {m_clipActions, m_clipActionLength}; }
    bool HasClipActions() const { return m_hasClipActions; }

    // The texts first, beside the tag's record fields: destroying a tag then reads little of it.
    std::string m_name;
    std::string m_clipActionText; // filled on import

    bool m_hasColorTransform = false;
    uint16_t m_depth = 0;
    uint16_t m_characterId = 0;
    MatrixRecord m_matrix;
    ColorTransformRecord m_colorTransform;

    // PlaceObject2 and PlaceObject3 (a PlaceObject always has a character and a matrix).
    bool m_hasClipActions = false;
    bool m_hasClipDepth = false;
    bool m_hasName = false;
    bool m_hasRatio = false;
    bool m_hasMatrix = false;
    bool m_hasCharacter = false;
    bool m_move = false;
    uint16_t m_ratio = 0;
    uint16_t m_clipDepth = 0;
    const uint8_t* m_clipActions = nullptr;
    uint32_t m_clipActionLength = 0;

protected:
    void ClearPlacementFlags();
    // The eight flags of PlaceObject2, in their order.
    void ReadPlacementFlags(BitStream& s);
    // The fields shared by PlaceObject2 and PlaceObject3 after the flags (and, for PlaceObject3,
    // the class name), up to the clip depth.
    int ReadPlacementFields(BitStream& s, int version);
    void ReadClipActions(BitStream& s, int version);
};

class TagPlaceObject : public CPlaceObjectTagBase {
public:
    static constexpr uint32_t kCode = 4;
    using CPlaceObjectTagBase::CPlaceObjectTagBase;
    TagPlaceObject() = default;
    const char* GetName() const override { return "PlaceObject"; }
    bool IsPlaceObject() const override { return true; }
    int ReadBody() override;
    int Read(int) override { return ReadBody(); }
};

class TagPlaceObject2 : public CPlaceObjectTagBase {
public:
    static constexpr uint32_t kCode = 26;
    using CPlaceObjectTagBase::CPlaceObjectTagBase;
    TagPlaceObject2() = default;
    const char* GetName() const override { return "PlaceObject2"; }
    bool IsPlaceObject2() const override { return true; }
    void Reset() override;
    int Read(int version) override;
    // Encodes the tag from its fields; the name is written in the form the SWF version calls for. The
    // option byte is not used. The clip-actions flag is written only with clip action bytes to carry.
    int Build(int version, int option = 0);
};

class TagPlaceObject3 : public CPlaceObjectTagBase {
public:
    static constexpr uint32_t kCode = 70;
    using CPlaceObjectTagBase::CPlaceObjectTagBase;
    TagPlaceObject3() = default;
    const char* GetName() const override { return "PlaceObject3"; }
    bool IsPlaceObject3() const override { return true; }
    void Reset() override;
    // 0 also for a tag with a filter list, which is not read.
    int Read(int version) override;

    bool m_hasImage = false;
    bool m_hasClassName = false;
    bool m_hasCacheAsBitmap = false;
    bool m_hasBlendMode = false;
    bool m_hasFilterList = false;
    std::string m_className;
    uint8_t m_blendMode = 0;
};
