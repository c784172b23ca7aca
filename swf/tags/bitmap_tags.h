#pragma once

#include "swf/tags/tag_base.h"

// Bitmap definitions and the JPEG tables; their encoders and decoders come with the bitmap codecs.

class CBitsTagBase : public CDefinitionTag {
public:
    using CDefinitionTag::CDefinitionTag;
    virtual bool IsJpeg() const = 0;
    virtual bool IsLossless() const = 0;
};

class CBitsJPEGTagBase : public CBitsTagBase {
public:
    using CBitsTagBase::CBitsTagBase;
    bool IsJpeg() const override { return true; }
    bool IsLossless() const override { return false; }
    virtual bool IsDefineBits() const { return false; }
    virtual bool IsDefineBitsJPEG2() const { return false; }
    virtual bool IsDefineBitsJPEG3() const { return false; }
};

class CBitsLossLessTagBase : public CBitsTagBase {
public:
    using CBitsTagBase::CBitsTagBase;
    bool IsJpeg() const override { return false; }
    bool IsLossless() const override { return true; }
    virtual bool IsDefineBitsLossless() const { return false; }
    virtual bool IsDefineBitsLossless2() const { return false; }
    // Lossless bitmaps always carry the long header.
    void BeginTag(uint32_t code, uint32_t length) override { WriteLongHeader(code, length); }
};

class TagDefBits : public CBitsJPEGTagBase {
public:
    static constexpr uint32_t kCode = 6;
    using CBitsJPEGTagBase::CBitsJPEGTagBase;
    TagDefBits() = default;
    const char* GetName() const override { return "DefBits"; }
    bool IsDefineBits() const override { return true; }
};

class TagDefBitsJpeg2 : public CBitsJPEGTagBase {
public:
    static constexpr uint32_t kCode = 21;
    using CBitsJPEGTagBase::CBitsJPEGTagBase;
    TagDefBitsJpeg2() = default;
    const char* GetName() const override { return "DefBitsJpeg2"; }
    bool IsDefineBitsJPEG2() const override { return true; }
};

class TagDefBitsJpeg3 : public CBitsJPEGTagBase {
public:
    static constexpr uint32_t kCode = 35;
    using CBitsJPEGTagBase::CBitsJPEGTagBase;
    TagDefBitsJpeg3() = default;
    const char* GetName() const override { return "DefBitsJpeg3"; }
    bool IsDefineBitsJPEG3() const override { return true; }
};

class TagDefBitsLossless : public CBitsLossLessTagBase {
public:
    static constexpr uint32_t kCode = 20;
    using CBitsLossLessTagBase::CBitsLossLessTagBase;
    TagDefBitsLossless() = default;
    const char* GetName() const override { return "DefBitsLossless"; }
    bool IsDefineBitsLossless() const override { return true; }
};

class TagDefBitsLossLess2 : public CBitsLossLessTagBase {
public:
    static constexpr uint32_t kCode = 36;
    using CBitsLossLessTagBase::CBitsLossLessTagBase;
    TagDefBitsLossLess2() = default;
    const char* GetName() const override { return "DefBitsLossLess2"; }
    bool IsDefineBitsLossless2() const override { return true; }
};

class TagJpegTables : public TagBase {
public:
    static constexpr uint32_t kCode = 8;
    using TagBase::TagBase;
    TagJpegTables() = default;
    const char* GetName() const override { return "JpegTables"; }
};
