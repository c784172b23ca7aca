#pragma once

#include "swf/bit_stream.h"
#include "swf/model/font_record.h"
#include "swf/model/shape.h"
#include "swf/tags/tag_base.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

class FontGlyphSource;
class CFontInfTagBase;

// Font definitions and font infos.
//
// DefineFont2 (48) and DefineFont3 (75, read only): FontID UI16, flags UI8 (HasLayout 0x80, ShiftJIS,
//   SmallText, ANSI, WideOffsets 0x08, WideCodes 0x04, Italic 0x02, Bold 0x01), LanguageCode UI8,
//   FontNameLen UI8, FontName, NumGlyphs UI16, OffsetTable (UI32 with WideOffsets, else UI16, from the
//   table's start), CodeTableOffset (same width), the glyph SHAPEs, CodeTable (UI16 with WideCodes,
//   else UI8), [HasLayout: FontAscent, FontDescent, FontLeading SI16, advances SI16, bounds RECTs,
//   KerningCount UI16, kerning records].
// DefineFont (10, read only): FontID UI16, OffsetTable UI16 (from its start), the glyph SHAPEs; the
//   glyph count and codes come with the font's DefineFontInfo.
// DefineFontInfo (13): FontID UI16, FontNameLen UI8, FontName, flags UI8 (SmallText 0x20, ShiftJIS
//   0x10, ANSI 0x08, Italic 0x04, Bold 0x02, WideCodes 0x01), the codes (UI16 with WideCodes) to the end.
// DefineFontInfo2 (62): the same with a LanguageCode UI8 after the flags and 16-bit codes.

class CFontTagBase : public CDefinitionTag {
public:
    using CDefinitionTag::CDefinitionTag;
    virtual bool IsDefineFont() const { return false; }
    virtual bool IsDefineFont2() const { return false; }
    virtual bool IsDefineFont3() const { return false; }

    enum Flags : uint8_t {
        kHasLayout = 0x80,
        kShiftJis = 0x40,
        kSmallText = 0x20,
        kAnsi = 0x10,
        kWideOffsets = 0x08,
        kWideCodes = 0x04,
        kItalic = 0x02,
        kBold = 0x01,
    };

    // Decodes the body into the record (a file of that SWF version) and attaches the tag: 1, or 0 when
    // the body ends early or its glyph table points outside it (the record keeps what was read).
    virtual int Parse(SWFMovieData::FontRecord& record, int version);
    // Appends one new shape per glyph (the caller owns them): 1, or 0 when the font has no glyph table.
    virtual int ParseGlyphs(std::vector<std::unique_ptr<SWFMovieData::CShape>>& shapes) const;
    // A font kept from a file: a record of its code (DefineFont2 or DefineFont3) made of the body after the
    // character id, which stays 0 until the font is written; decoded as Parse does into the record, which
    // the tag is attached to. Parse's result.
    int LoadKept(uint32_t code, const uint8_t* body, uint32_t length, SWFMovieData::FontRecord& record,
                 int version);
    // Makes a copy of another font tag's record under a new character id (a writer that numbers the
    // characters afresh writes a kept font so).
    void CopyRecordWithId(const CFontTagBase& stored, uint16_t id);

    std::string m_fontName;
    uint8_t m_flags = 0;
    uint8_t m_languageCode = 0;
    uint16_t m_glyphCount = 0;
    int16_t m_ascent = 0;
    int16_t m_descent = 0;
    int16_t m_leading = 0;
    // Inside the body, once read.
    const uint8_t* m_codeTable = nullptr;
    const uint8_t* m_advanceTable = nullptr;
    const uint8_t* m_offsetTable = nullptr;
    const uint8_t* m_glyphShapes = nullptr;
    uint32_t m_glyphShapesLength = 0;
    // The DefineFontInfo read for a DefineFont (the reader keeps it).
    const CFontInfTagBase* m_fontInfo = nullptr;
};

class TagDefineFont : public CFontTagBase {
public:
    static constexpr uint32_t kCode = 10;
    using CFontTagBase::CFontTagBase;
    TagDefineFont() = default;
    const char* GetName() const override { return "DefineFont"; }
    bool IsDefineFont() const override { return true; }
    // The id and the offset table; the glyphs are known once the font info is read.
    int Parse(SWFMovieData::FontRecord& record, int version) override;
};

class TagDefineFont2 : public CFontTagBase {
public:
    static constexpr uint32_t kCode = 48;
    using CFontTagBase::CFontTagBase;
    TagDefineFont2() = default;
    const char* GetName() const override { return "DefineFont2"; }
    bool IsDefineFont2() const override { return true; }

    // Writes the record's characters with outlines and advances from the source (the advances also
    // into the record), under the tag's character id, with the layout block when the record asks for
    // it. 1, or 0 without a record when the font cannot be selected or has more than 65535 glyphs.
    int BuildDefineFont2(SWFMovieData::FontRecord& record, FontGlyphSource& glyphs);
    // The same with the glyphs of the installed fonts (InstalledFontGlyphs).
    int BuildDefineFont2(SWFMovieData::FontRecord& record);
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

    enum Flags : uint8_t {
        kSmallText = 0x20,
        kShiftJis = 0x10,
        kAnsi = 0x08,
        kItalic = 0x04,
        kBold = 0x02,
        kWideCodes = 0x01,
    };

    // Fills the font record of its font id among the reader's symbols and links itself to the record's
    // font tag: 1; 0 when that symbol is no font or the body ends early. An id no symbol holds throws
    // std::out_of_range, the reader's failure for a missing character.
    int Parse(std::span<const std::unique_ptr<SWFMovieData::CSymbol>> symbols, int version);

    uint16_t m_fontId = 0;
    std::string m_fontName;
    uint8_t m_flags = 0;
    uint8_t m_languageCode = 0;
    uint32_t m_codeCount = 0;
    const uint8_t* m_codes = nullptr;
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

// FontNameLen UI8 and the name's UTF-8 bytes without terminator (cut at a character boundary to 255
// bytes); returns the position after them.
uint8_t* WriteLengthPrefixedUtf8(const std::string& name, uint8_t* destination);
// A length-prefixed name at the stream's byte position: UTF-8 for SWF 6 and later, else the legacy code
// page; cut at a zero byte. False when the body ends inside it.
bool ReadFontName(BitStream& stream, int version, std::string& name);
