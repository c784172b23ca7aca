/*
 * Holds the text element's work: turning a string into one run per character, placing those runs
 * in a box, copying, comparing and archiving. SetPlainText is the usual path, building the runs
 * first because the layout reads each run's advance and line height. The layout writes positions
 * into the runs and the resulting box into the element. Clone, IsEqual and Serialize each list the
 * fields by hand, so a new field has to be considered in all three.
 */
#include "model/text_element.h"

#include "platform/text.h"

#include <algorithm>
#include <limits>

// The names are what gets stored for a range, so their spelling is part of the file format, odd
// forms included.
const std::array<EmbeddedRange, kEmbeddedRangeCount> kEmbeddedRanges = {{
    {"Uppercase", 26},
    {"Lowercase", 26},
    {"Numerals", 11},
    {"Punctuation", 52},
    {"BasicLatin", 95},
    {"SimplifiedChinese", 13746},
    {"TraditionChineseLevel1", 5609},
    {"TraditionChineseAll", 18409},
    {"ChineseAll", 21664},
    {"BasicHangul", 3454},
    {"HangulAll", 11772},
    {"JapaneseKana", 318},
    {"JapaneseKanjiLevel1", 3174},
    {"JapaneseAll", 7517},
    {"Thai", 91},
    {"Devanagari", 128},
    {"LatinI", 387},
    {"LatinExtendedA", 548},
    {"LatinExtendedB", 500},
    {"LatinExtendedAdd'I", 548},
    {"Greek", 674},
    {"Cyrillic", 499},
    {"Armenian", 101},
    {"Arabic", 1088},
    {"Hebrew", 423},
}};

namespace {

// Clamps instead of wrapping round: 2147483647 + 10 stays 2147483647, where a plain cast would
// give a negative edge.
int32_t SaturatedInt32(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Covers both halves of a pair: the first lies in D800 to DBFF, the second in DC00 to DFFF.
bool IsSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

} // namespace

// The runs are held by unique_ptr, which rules out a default copy, so a field missing from this
// list would silently keep its default. The id is copied as well, so the clone shares it with its
// source.
std::unique_ptr<CTextElement> CTextElement::Clone() const {
    auto copy = std::make_unique<CTextElement>();
    copy->m_id = m_id;
    copy->m_textType = m_textType;
    copy->m_left = m_left;
    copy->m_top = m_top;
    copy->m_right = m_right;
    copy->m_bottom = m_bottom;
    copy->m_option1 = m_option1;
    copy->m_option2 = m_option2;
    copy->m_option3 = m_option3;
    copy->m_lineType = m_lineType;
    copy->m_maxChars = m_maxChars;
    copy->m_variableName = m_variableName;
    copy->m_spareString = m_spareString;
    copy->m_embeddedChars = m_embeddedChars;
    copy->m_embeddedRangeNames = m_embeddedRangeNames;
    copy->m_embeddedRangeFlags = m_embeddedRangeFlags;
    copy->m_spareWord = m_spareWord;
    copy->m_fontName = m_fontName;
    copy->m_fontWeight = m_fontWeight;
    copy->m_italic = m_italic;
    copy->m_colour = m_colour;
    copy->m_fontSize = m_fontSize;
    copy->m_alignment = m_alignment;
    copy->m_indent = m_indent;
    copy->m_leftMargin = m_leftMargin;
    copy->m_rightMargin = m_rightMargin;
    copy->m_lineSpacing = m_lineSpacing;
    copy->m_tabStops = m_tabStops;
    copy->m_spareString2 = m_spareString2;
    copy->m_spareWord2 = m_spareWord2;
    copy->m_runs.reserve(m_runs.size());
    // Each run is cloned rather than shared, so changing the copy's text leaves the source alone.
    for (const auto& run : m_runs)
        copy->m_runs.push_back(run->Clone());
    return copy;
}

void CTextElement::LayoutRuns(int32_t x, int32_t y, int32_t width, int32_t minHeight) {
    m_left = x;
    m_top = y;
    // Summed in 64 bits, because many advances can pass the int32 range; only the final edges are
    // clamped.
    int64_t cx = x;
    if (width == 0) {
        // Without runs the box is x to x wide and minHeight high.
        int32_t tallest = 0;
        for (auto& run : m_runs) {
            run->m_x = double(cx);
            run->m_y = y;
            cx += run->m_advance;
            tallest = std::max(tallest, run->m_lineHeight);
        }
        m_right = SaturatedInt32(cx);
        m_bottom = SaturatedInt32(int64_t(y) + std::max(tallest, minHeight));
        return;
    }
    // Lines step down by the tallest run met so far (never reset); the run that opens a line does not
    // count towards that step.
    const int64_t right = int64_t(x) + width;
    // Example with x and y 0, width 100 and two runs of advance 60, heights 20 and 30: the first
    // sits at 0,0 and sets pitch to 20. The second would reach 120, so it goes to 0,20, and the
    // bottom becomes 20 + 30 = 50.
    int64_t cy = y;
    int32_t pitch = 0;
    int32_t lastLineHeight = 0;
    for (auto& run : m_runs) {
        // A run ending exactly on the right edge still fits. If the very first run is too wide,
        // pitch is still 0, so it stays on the top line.
        if (cx + run->m_advance > right) {
            cx = x;
            cy += pitch;
            lastLineHeight = 0;
        } else {
            pitch = std::max(pitch, run->m_lineHeight);
        }
        // Includes the run that opened the line, which pitch leaves out, so that the box reaches
        // below a tall run on the last line.
        lastLineHeight = std::max(lastLineHeight, run->m_lineHeight);
        run->m_x = double(cx);
        run->m_y = double(cy);
        cx += run->m_advance;
    }
    m_right = SaturatedInt32(right);
    // Without runs both heights are 0, and minHeight alone sets the bottom.
    m_bottom = SaturatedInt32(std::max(cy + std::max(pitch, lastLineHeight), int64_t(y) + minHeight));
}

void CTextElement::RebuildRuns(std::string_view text, std::string_view fontName, int32_t fontSize) {
    m_runs.clear();
    const std::u16string units = quarnel::Utf8ToUtf16(text);
    for (size_t i = 0; i < units.size(); ++i) {
        char16_t c = units[i];
        // A first half followed by a second half is skipped as one, giving a single U+FFFD; a lone
        // half gives one of its own.
        if (IsSurrogate(c)) {
            // A pair is one character that a run cannot hold.
            if (c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
                ++i;
            c = u'\uFFFD';
        }
        auto run = std::make_unique<CTextRun>(fontName, fontSize);
        if (c < 0x80) {
            run->m_charKind = RunCharKind::SingleByte;
            run->m_char = {uint8_t(c), 0, 0};
        } else {
            run->m_charKind = RunCharKind::DoubleByte;
            // Low byte first: U+4E2D is held as 2D, 4E, 0, and the replacement character as FD,
            // FF, 0.
            run->m_char = {uint8_t(c & 0xFF), uint8_t(c >> 8), 0};
        }
        // Has to follow the character and its kind, since the glyph is built for them.
        run->BuildGlyphs();
        m_runs.push_back(std::move(run));
    }
}

// The font and size go to the runs only; the format of the field as a whole, such as m_fontName,
// stays as it was.
void CTextElement::SetPlainText(std::string_view text, std::string_view fontName, int32_t fontSize, int32_t x,
                                int32_t y, int32_t width, int32_t minHeight) {
    RebuildRuns(text, fontName, fontSize);
    LayoutRuns(x, y, width, minHeight);
}

// The ids are not compared, so equal texts from two movies can match.
bool CTextElement::IsEqual(const CTextElement& o) const {
    if (m_textType != o.m_textType || m_left != o.m_left || m_top != o.m_top || m_right != o.m_right ||
        m_bottom != o.m_bottom || m_option1 != o.m_option1 || m_option2 != o.m_option2 || m_option3 != o.m_option3 ||
        m_lineType != o.m_lineType || m_maxChars != o.m_maxChars || m_variableName != o.m_variableName ||
        m_tabStops != o.m_tabStops)
        return false;
    // A dynamic text publishes in its own format, the font included.
    if (m_textType == TextType::Dynamic &&
        (m_fontName != o.m_fontName || m_fontWeight != o.m_fontWeight || m_italic != o.m_italic ||
         m_colour != o.m_colour || m_fontSize != o.m_fontSize || m_alignment != o.m_alignment ||
         m_indent != o.m_indent || m_leftMargin != o.m_leftMargin || m_rightMargin != o.m_rightMargin ||
         m_lineSpacing != o.m_lineSpacing || m_spareString2 != o.m_spareString2 || m_spareWord2 != o.m_spareWord2))
        return false;
    // Compares the runs themselves and not their pointers; a different number of runs is already
    // unequal.
    return std::ranges::equal(m_runs, o.m_runs, [](const auto& a, const auto& b) { return a->IsEqual(*b); });
}

// Archive record:
//   int32 id; int32 text type; int32 left, top, right, bottom; byte option 1, 2, 3; byte line type;
//   int32 max chars; string variable name; string spare; string embedded characters; int32 spare word;
//   string font name; int32 font weight, italic, colour, font size, alignment, indent, left margin,
//   right margin, line spacing; string spare 2; int32 spare word 2; 25 bytes embedded range flags;
//   int32 n, n strings embedded range names; int32 n, n run records;
//   from schema 1 on (not in the older component formats): int32 n, n int32 tab stops.
void CTextElement::Serialize(CArchive& ar, int schema) {
    // Field reads or writes depending on the archive's direction, so this one sequence fixes the
    // layout for both. Moving a line would make existing files unreadable.
    ar.Field(m_id);
    ar.Field(m_textType);
    ar.Field(m_left);
    ar.Field(m_top);
    ar.Field(m_right);
    ar.Field(m_bottom);
    ar.Field(m_option1);
    ar.Field(m_option2);
    ar.Field(m_option3);
    ar.Field(m_lineType);
    ar.Field(m_maxChars);
    ar.Field(m_variableName);
    ar.Field(m_spareString);
    ar.Field(m_embeddedChars);
    ar.Field(m_spareWord);
    ar.Field(m_fontName);
    ar.Field(m_fontWeight);
    ar.Field(m_italic);
    ar.Field(m_colour);
    ar.Field(m_fontSize);
    ar.Field(m_alignment);
    ar.Field(m_indent);
    ar.Field(m_leftMargin);
    ar.Field(m_rightMargin);
    ar.Field(m_lineSpacing);
    ar.Field(m_spareString2);
    ar.Field(m_spareWord2);
    for (uint8_t& flag : m_embeddedRangeFlags)
        ar.Field(flag);

    // When loading, the stored count replaces this one; a negative count just skips the loop.
    int32_t names = int32_t(m_embeddedRangeNames.size());
    ar.Field(names);
    if (ar.IsLoading())
        m_embeddedRangeNames.clear();
    for (int32_t k = 0; k < names; ++k) {
        if (ar.IsStoring())
            ar.WriteString(m_embeddedRangeNames[size_t(k)]);
        else
            m_embeddedRangeNames.push_back(ar.ReadString());
    }

    // Runs load into runs made with the defaults ("Arial", 31).
    if (ar.IsLoading())
        m_runs.clear();
    SerializeChain(ar, schema, m_runs);

    // Done before the early return, so that loading an older record into a used element leaves no
    // tab stops from before.
    if (ar.IsLoading())
        m_tabStops.clear();
    // The old format flag matters only when loading; storing leaves the stops out only for schema
    // 0.
    if (schema < 1 || (ar.IsLoading() && GetOldFormatFlag()))
        return;
    int32_t stops = int32_t(m_tabStops.size());
    ar.Field(stops);
    // Checked before anything is allocated: a count of 1000000 with 40 bytes left needs 4000000
    // and throws. The product is taken in 64 bits so that a large count cannot wrap to a small
    // one.
    if (ar.IsLoading() && stops > 0 && uint64_t(stops) * 4 > ar.Remaining())
        throw quarnel::ArchiveError(quarnel::ArchiveError::EndOfFile, "tab stops beyond the end");
    // Sizes the list for the loop below, which then fills it; a negative count is treated as none.
    if (ar.IsLoading())
        m_tabStops.assign(size_t(std::max(stops, 0)), 0);
    for (int32_t& stop : m_tabStops)
        ar.Field(stop);
}
