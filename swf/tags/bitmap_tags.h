#pragma once

#include "swf/model/picture.h"
#include "swf/tags/tag_base.h"

// Bitmap definitions and the JPEG tables.
//
// DefineBits (6, read only): CharacterID UI16, a JPEG stream whose tables are in the file's JPEGTables.
// JPEGTables (8): the tables, as a JPEG stream without image.
// DefineBitsJPEG2 (21): CharacterID UI16, a complete JPEG stream.
// DefineBitsJPEG3 (35): CharacterID UI16, AlphaDataOffset UI32 (the JPEG length), the JPEG stream, the
//   zlib-compressed alpha plane (one byte per pixel); the JPEG colours are premultiplied by alpha.
// DefineBitsLossless (20) and DefineBitsLossless2 (36), always with the long header: CharacterID UI16,
//   BitmapFormat UI8 (3 colour-mapped, 4 15-bit (Lossless only), 5 32-bit), BitmapWidth UI16,
//   BitmapHeight UI16, [BitmapColorTableSize UI8: entries - 1, format 3], zlib data: the colour table
//   (RGB, or RGBA in Lossless2), then the rows (bitmap_pixels.h). Lossless2 colours are premultiplied.
//
// Encoders return 1 with a record, 0 without (no bitmap, a size beyond 65535, a failing codec);
// decoders fill the picture (without bitmap when the data cannot give one) and attach the tag: 1, or 0
// when the body is too short for its fixed fields. A bitmap larger than a SWF file shows (kMaxBitmapSide,
// kMaxBitmapPixels) throws SwfLimitError before its pixels are decoded.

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

protected:
    // The two tags differ in their code and in carrying alpha (premultiplied).
    int EncodeLossless(const SWFMovieData::CPicture& picture, uint32_t code, bool withAlpha);
    int DecodeLossless(SWFMovieData::CPicture& picture, bool withAlpha);
};

class TagJpegTables;

class TagDefBits : public CBitsJPEGTagBase {
public:
    static constexpr uint32_t kCode = 6;
    using CBitsJPEGTagBase::CBitsJPEGTagBase;
    TagDefBits() = default;
    const char* GetName() const override { return "DefBits"; }
    bool IsDefineBits() const override { return true; }
    // With the JPEGTables tag last seen in the file, or none.
    int Decode(SWFMovieData::CPicture& picture, const TagJpegTables* tables);
};

class TagDefBitsJpeg2 : public CBitsJPEGTagBase {
public:
    static constexpr uint32_t kCode = 21;
    using CBitsJPEGTagBase::CBitsJPEGTagBase;
    TagDefBitsJpeg2() = default;
    const char* GetName() const override { return "DefBitsJpeg2"; }
    bool IsDefineBitsJPEG2() const override { return true; }
    int Encode(const SWFMovieData::CPicture& picture);
    int Decode(SWFMovieData::CPicture& picture);
};

class TagDefBitsJpeg3 : public CBitsJPEGTagBase {
public:
    static constexpr uint32_t kCode = 35;
    using CBitsJPEGTagBase::CBitsJPEGTagBase;
    TagDefBitsJpeg3() = default;
    const char* GetName() const override { return "DefBitsJpeg3"; }
    bool IsDefineBitsJPEG3() const override { return true; }
    int Encode(const SWFMovieData::CPicture& picture);
    int Decode(SWFMovieData::CPicture& picture);
};

class TagDefBitsLossless : public CBitsLossLessTagBase {
public:
    static constexpr uint32_t kCode = 20;
    using CBitsLossLessTagBase::CBitsLossLessTagBase;
    TagDefBitsLossless() = default;
    const char* GetName() const override { return "DefBitsLossless"; }
    bool IsDefineBitsLossless() const override { return true; }
    int Encode(const SWFMovieData::CPicture& picture);
    int Decode(SWFMovieData::CPicture& picture);
};

class TagDefBitsLossLess2 : public CBitsLossLessTagBase {
public:
    static constexpr uint32_t kCode = 36;
    using CBitsLossLessTagBase::CBitsLossLessTagBase;
    TagDefBitsLossLess2() = default;
    const char* GetName() const override { return "DefBitsLossLess2"; }
    bool IsDefineBitsLossless2() const override { return true; }
    int Encode(const SWFMovieData::CPicture& picture);
    int Decode(SWFMovieData::CPicture& picture);
};

class TagJpegTables : public TagBase {
public:
    static constexpr uint32_t kCode = 8;
    using TagBase::TagBase;
    TagJpegTables() = default;
    const char* GetName() const override { return "JpegTables"; }
};
