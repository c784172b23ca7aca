#pragma once

#include "model/text_run.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The kind of a text: the Text pane's "Static", "Dynamic", "HTML".
namespace TextType {
constexpr int32_t Static = 0;
constexpr int32_t Dynamic = 1;
constexpr int32_t Html = 2;
} // namespace TextType

// The character ranges of the Embed Font dialog, in its table order: the name stored for the range and
// the number of characters the dialog shows.
struct EmbeddedRange {
    const char* name;
    int count;
};
inline constexpr size_t kEmbeddedRangeCount = 25;
extern const std::array<EmbeddedRange, kEmbeddedRangeCount> kEmbeddedRanges;

// A text of the movie: a box holding one run per character, each with its own format and glyph, and the
// field settings that dynamic and HTML texts publish with.
class CTextElement : public CElement {
public:
    bool IsText() const override { return true; }

    // Every stored field and a clone of each run.
    std::unique_ptr<CTextElement> Clone() const;

    void SetOption1(uint8_t on) { m_option1 = on; }
    void SetOption2(uint8_t on) { m_option2 = on; }
    void SetOption3(uint8_t on) { m_option3 = on; }
    void SetLineType(uint8_t lineType) { m_lineType = lineType; }
    void SetMaxChars(int32_t maxChars) { m_maxChars = maxChars; }
    void SetVariableName(const std::string& name) { m_variableName = name; }

    // Places the runs in a box whose left and top become x and y. Width 0: one line, the box as wide as
    // the runs and as high as the tallest (at least minHeight). Otherwise runs wrap where they would pass
    // the box's right edge (x + width), each line lower by the tallest run met so far; the box is that
    // wide and reaches the bottom of the last line, at least minHeight high.
    void LayoutRuns(int32_t x, int32_t y, int32_t width, int32_t minHeight);
    // One run per character of the UTF-8 text, in the font and size, with glyphs built: ASCII characters
    // as single-byte runs, every other one as a double-byte run holding its UTF-16 code unit; characters
    // beyond the Basic Multilingual Plane and malformed bytes become U+FFFD.
    void RebuildRuns(std::string_view text, std::string_view fontName, int32_t fontSize);
    // RebuildRuns, then LayoutRuns.
    void SetPlainText(std::string_view text, std::string_view fontName, int32_t fontSize, int32_t x, int32_t y,
                      int32_t width, int32_t minHeight);

    // Equal type, box, options, line type, max chars, variable name, tab stops and runs; for a dynamic
    // text also its own format (font name, weight, italic, colour, size, alignment, paragraph settings,
    // spare string 2 and word 2). Pasting into another movie reuses an equal text.
    bool IsEqual(const CTextElement& other) const;

    // Archive record: see the layout above the reader.
    void Serialize(CArchive& ar, int schema) override;

    int32_t m_id = -1;
    int32_t m_textType = TextType::Static;
    std::vector<std::unique_ptr<CTextRun>> m_runs; // reading order
    int32_t m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
    uint8_t m_option1 = 0;  // selectable
    uint8_t m_option2 = 0;  // border
    uint8_t m_option3 = 0;  // editable
    uint8_t m_lineType = 1; // "Single Line", "Multiline", "Multiline no wrap", "Password"
    int32_t m_maxChars = 0;
    std::string m_variableName;
    std::string m_spareString;
    std::string m_embeddedChars; // the Embed Font dialog's additional characters
    std::vector<std::string> m_embeddedRangeNames;
    std::array<uint8_t, kEmbeddedRangeCount> m_embeddedRangeFlags{};
    int32_t m_spareWord = 0;
    // The whole field's format (dynamic and HTML texts); each run carries its own copy for drawing.
    std::string m_fontName;
    int32_t m_fontWeight = 0; // 700 bold, 400 regular
    int32_t m_italic = 0;
    int32_t m_colour = 0; // 0x00BBGGRR
    int32_t m_fontSize = 0;
    int32_t m_alignment = 0; // 1 left, 2 centre, 4 right; 0 counts as left
    int32_t m_indent = 0, m_leftMargin = 0, m_rightMargin = 0, m_lineSpacing = 0;
    std::vector<int32_t> m_tabStops; // pixels from the box's left edge (HTML texts); stored from schema 1 on
    std::string m_spareString2;
    int32_t m_spareWord2 = 0;
    std::array<int32_t, 2> m_workWords{}; // scratch of the editing code; neither stored nor copied
};
