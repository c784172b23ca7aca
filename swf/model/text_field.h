#pragma once

#include "swf/model/symbol.h"
#include "swf/records.h"

#include <string>
#include <vector>

namespace SWFMovieData {

struct TextRun {
    enum VerticalPosition : uint8_t { kNormal = 0, kSuperscript = 1, kSubscript = 2 };

    std::string fontName;
    uint8_t style = 0; // bit 0 bold, bit 1 italic
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 255;
    uint16_t height = 0;     // twips
    uint16_t lineHeight = 0; // twips
    uint8_t verticalPosition = kNormal;
    int32_t letterSpacing = 0; // twips, added to every advance
    uint16_t glyphCount = 0;
    std::string text;
};

struct TextParagraph {
    int32_t indent = 0;    // twips, first line only
    uint8_t alignment = 0; // 0 left, 1 centre, 2 right
    uint16_t leading = 0;
    uint16_t leftMargin = 0;
    uint16_t rightMargin = 0;
    std::vector<TextRun> runs;
};

// A font that an HTML text uses.
struct TextFontUse {
    std::string fontName;
    uint8_t style = 0;
};

// A static text or an edit text.
class CTextField : public CSymbol {
public:
    enum TextKind : uint8_t { kStatic = 0, kEdit = 1, kHtmlEdit = 2 };
    enum LineMode : uint8_t { kSingleLine = 0, kMultilineWrap = 1, kMultiline = 2, kPassword = 3 };

    explicit CTextField(std::unique_ptr<TagBase> definition = nullptr) : CSymbol(kTextField, std::move(definition)) {}
    int32_t GetKind() const override { return kTextField; }

    RectRecord m_bounds;
    uint8_t m_textKind = kStatic;
    std::vector<TextParagraph> m_paragraphs; // a static text's lines and runs
    // The writer reads this as "selectable"; the edit-text reader stores the SWF NoSelect bit here.
    uint8_t m_selectable = 1;
    uint8_t m_border = 1;
    uint8_t m_editable = 1;
    uint8_t m_lineMode = kSingleLine;
    uint16_t m_maxLength = 0; // 0: none
    std::string m_variableName;
    std::string m_initialText;
    std::vector<std::string> m_glyphSets; // names of the embedded character ranges
    std::string m_embeddedChars;          // further characters whose outlines are embedded
    std::string m_fontName;
    uint8_t m_fontStyle = 0;
    std::vector<TextFontUse> m_htmlFonts;
    uint16_t m_fontHeight = 600; // twips
    uint8_t m_red = 0;
    uint8_t m_green = 0;
    uint8_t m_blue = 0;
    uint8_t m_alpha = 255;
    // 0 left, 1 centre, 2 right, 3 justify for the writer; the SWF code as read for the reader.
    uint8_t m_alignment = 0;
    int16_t m_leading = 0;
    uint16_t m_indent = 0;
    uint16_t m_leftMargin = 0;
    uint16_t m_rightMargin = 0;
};

} // namespace SWFMovieData
