#pragma once

#include "swf/model/text_field.h"
#include "swf/records.h"
#include "swf/tags/tag_base.h"

#include <memory>
#include <span>
#include <string>

class CCharacterBuilder;

// Static and edit texts.
//
// DefineText (11, read only) and DefineText2 (33): CharacterID UI16, TextBounds RECT, TextMatrix MATRIX,
//   GlyphBits UI8, AdvanceBits UI8, TEXTRECORDs, UI8 0.
// TEXTRECORD: flags UI8 (0x80 always; 0x08 font, 0x04 colour, 0x02 Y offset, 0x01 X offset),
//   [FontID UI16], [R, G, B, A (no A in DefineText)], [XOffset SI16], [YOffset SI16], [TextHeight UI16
//   with the font], GlyphCount UI8, per glyph GlyphIndex UB[GlyphBits] and GlyphAdvance SB[AdvanceBits],
//   then aligned.
// DefineEditText (37): CharacterID UI16, Bounds RECT, two flag bytes (HasText, WordWrap, Multiline,
//   Password, ReadOnly, HasTextColor, HasMaxLength, HasFont; HasFontClass, AutoSize, HasLayout, NoSelect,
//   Border, WasStatic, HTML, UseOutlines), [FontID UI16], [FontClass STRING], [FontHeight UI16],
//   [R, G, B, A], [MaxLength UI16], [Align UI8, LeftMargin, RightMargin, Indent, Leading UI16],
//   VariableName STRING, [InitialText STRING].

class CTextTagBase : public CDefinitionTag {
public:
    using CDefinitionTag::CDefinitionTag;
    virtual bool IsStaticText() const { return false; }
    virtual bool IsDynamicText() const { return false; }
    // Encodes the field under the tag's character id, with the fonts the builder wrote for it: 1, or 0
    // without a record.
    virtual int Build(SWFMovieData::CTextField& field, const CCharacterBuilder& builder) = 0;
    // Decodes the body into the field, finding fonts among the reader's symbols, and attaches the tag:
    // 1, or 0 when the body ends early (the field keeps what was read).
    virtual int Parse(SWFMovieData::CTextField& field, std::span<const std::unique_ptr<SWFMovieData::CSymbol>> symbols,
                      int version) = 0;
};

class CStaticTextTagBase : public CTextTagBase {
public:
    using CTextTagBase::CTextTagBase;
    bool IsStaticText() const override { return true; }
    virtual bool IsDefineText() const { return false; }
    virtual bool IsDefineText2() const { return false; }

    // Lays the paragraphs out into lines within the field's bounds and writes them as TEXTRECORDs.
    int Build(SWFMovieData::CTextField& field, const CCharacterBuilder& builder) override;
    int Parse(SWFMovieData::CTextField& field, std::span<const std::unique_ptr<SWFMovieData::CSymbol>> symbols,
              int version) override;

    RectRecord m_textBounds;
    MatrixRecord m_textMatrix;
    uint8_t m_glyphBits = 0;
    uint8_t m_advanceBits = 0;

protected:
    // 1 for DefineText (colours without alpha), 2 for DefineText2.
    virtual int TextVersion() const = 0;
};

class CDynamicTextTagBase : public CTextTagBase {
public:
    using CTextTagBase::CTextTagBase;
    bool IsDynamicText() const override { return true; }
    virtual bool IsDefineEditText() const { return false; }

    // The two flag bytes: the first in the upper half.
    enum Flags : uint16_t {
        kHasText = 0x8000,
        kWordWrap = 0x4000,
        kMultiline = 0x2000,
        kPassword = 0x1000,
        kReadOnly = 0x0800,
        kHasTextColor = 0x0400,
        kHasMaxLength = 0x0200,
        kHasFont = 0x0100,
        kHasFontClass = 0x0080,
        kAutoSize = 0x0040,
        kHasLayout = 0x0020,
        kNoSelect = 0x0010,
        kBorder = 0x0008,
        kWasStatic = 0x0004,
        kHtml = 0x0002,
        kUseOutlines = 0x0001,
    };

    uint16_t m_flags = 0;
    uint16_t m_fontId = 0;
    uint16_t m_fontHeight = 0;
    uint8_t m_red = 0;
    uint8_t m_green = 0;
    uint8_t m_blue = 0;
    uint8_t m_alpha = 255;
    uint16_t m_maxLength = 0xFFFF;
    uint8_t m_alignment = 0;
    uint16_t m_leftMargin = 0;
    uint16_t m_rightMargin = 0;
    uint16_t m_indent = 0;
    int16_t m_leading = 0;
    std::string m_fontClass;
    std::string m_variableName;
    std::string m_initialText;
};

class TagDefineText : public CStaticTextTagBase {
public:
    static constexpr uint32_t kCode = 11;
    using CStaticTextTagBase::CStaticTextTagBase;
    TagDefineText() = default;
    const char* GetName() const override { return "DefineText"; }
    bool IsDefineText() const override { return true; }

protected:
    int TextVersion() const override { return 1; }
};

class TagDefineText2 : public CStaticTextTagBase {
public:
    static constexpr uint32_t kCode = 33;
    using CStaticTextTagBase::CStaticTextTagBase;
    TagDefineText2() = default;
    const char* GetName() const override { return "DefineText2"; }
    bool IsDefineText2() const override { return true; }

protected:
    int TextVersion() const override { return 2; }
};

class TagDefineEditText : public CDynamicTextTagBase {
public:
    static constexpr uint32_t kCode = 37;
    using CDynamicTextTagBase::CDynamicTextTagBase;
    TagDefineEditText() = default;
    const char* GetName() const override { return "DefineEditText"; }
    bool IsDefineEditText() const override { return true; }

    // 0 without a record when no font record of the field's font was written (the builder writes one
    // before the field).
    int Build(SWFMovieData::CTextField& field, const CCharacterBuilder& builder) override;
    int Parse(SWFMovieData::CTextField& field, std::span<const std::unique_ptr<SWFMovieData::CSymbol>> symbols,
              int version) override;
};

// The font name an imported edit text gets when its font is not among the file's fonts: SimSun.
inline constexpr const char* kDefaultEditTextFont = "\xE5\xAE\x8B\xE4\xBD\x93";
