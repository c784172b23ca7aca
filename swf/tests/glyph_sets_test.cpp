/*
 * Checks which characters a font record gets for the text fields of a symbol list, and when a
 * field sets the record's layout value. Small builders make one text symbol each, Collected runs
 * CollectFontChars over the list for one font and style, and the tests compare the outcome with
 * exact UTF-16 strings. The named-range test works on GlyphSet directly instead. Each collection
 * starts from a new record, so a list can grow between two calls without the first result leaking
 * into the second.
 */
#include "swf/glyph_sets.h"
#include "swf/model/text_field.h"

#include <gtest/gtest.h>

namespace {

using namespace SWFMovieData;

std::unique_ptr<CSymbol> EditText(std::string font, uint8_t style, std::vector<std::string> sets, std::string chars,
                                  std::string initialText = {}) {
    auto field = std::make_unique<CTextField>();
    field->m_textKind = CTextField::kEdit;
    field->m_fontName = std::move(font);
    field->m_fontStyle = style;
    field->m_glyphSets = std::move(sets);
    field->m_embeddedChars = std::move(chars);
    field->m_initialText = std::move(initialText);
    return field;
}

// Font and style sit on the run, not on the field, so this text is found only by walking
// paragraphs and runs. m_textKind keeps its default.
std::unique_ptr<CSymbol> StaticText(std::string font, uint8_t style, std::string text) {
    auto field = std::make_unique<CTextField>();
    TextRun run;
    run.fontName = std::move(font);
    run.style = style;
    run.text = std::move(text);
    field->m_paragraphs.push_back({});
    field->m_paragraphs.back().runs.push_back(run);
    return field;
}

// Relies on a closing 0 in m_characters even when nothing matches, since back() and end() - 1 need
// an element. The 0 is cut off, so a font without characters compares equal to an empty string.
std::u16string Collected(const std::string& font, uint8_t style, const std::vector<std::unique_ptr<CSymbol>>& symbols,
                         int32_t* layout = nullptr) {
    FontRecord record;
    record.m_fontName = font;
    record.m_style = style;
    CollectFontChars(record, symbols);
    if (layout)
        *layout = record.m_layout;
    EXPECT_EQ(record.m_characters.back(), 0);
    return std::u16string(record.m_characters.begin(), record.m_characters.end() - 1);
}

TEST(GlyphSets, ExpandsNamedRangesIgnoringCase) {
    struct Case {
        const char* name;
        size_t count;
        char16_t first, last;
    } cases[] = {
        {"Uppercase", 26, u'A', u'Z'},
        {"lowercase", 26, u'a', u'z'},
        {"NUMERALS", 10, u'0', u'9'},
        {"BasicLatin", 95, u' ', u'~'},
        {"Japanese", 0xFF9F - 0xFF62 + 1, 0xFF62, 0xFF9F},
        {"JapaneseKana", 0x40 + 0xBF + 0x3F, 0x3000, 0xFF9F},
        {"Armenian", 0x60, 0x530, 0x58F},
    };
    // Count, first and last together also catch gaps: JapaneseKana has 64 + 191 + 63 = 318
    // characters, far fewer than the span from 0x3000 to 0xFF9F. The count is asserted first so
    // that front() and back() never meet an empty list.
    for (const Case& c : cases) {
        GlyphSet set(c.name);
        set.Expand();
        ASSERT_EQ(set.m_characters.size(), c.count) << c.name;
        EXPECT_EQ(set.m_characters.front(), c.first) << c.name;
        EXPECT_EQ(set.m_characters.back(), c.last) << c.name;
    }
    GlyphSet unknown("Klingon");
    unknown.Expand();
    EXPECT_TRUE(unknown.m_characters.empty() && unknown.m_ranges.empty());
}

TEST(GlyphSets, EditTextEmbedsItsSetsAndCharactersOnceAscending) {
    std::vector<std::unique_ptr<CSymbol>> symbols;
    symbols.push_back(EditText("Arial", 0, {"numerals"}, "A1"));
    symbols.push_back(nullptr); // an empty position of the symbol list
    int32_t layout = 0;
    // The 1 comes from both the set and the extra characters but appears once, and A (0x41) sorts
    // behind 9 (0x39). The lower-case font name must still match.
    EXPECT_EQ(Collected("arial", 0, symbols, &layout), u"0123456789A");
    EXPECT_EQ(layout, 1);
}

TEST(GlyphSets, FontsMatchByNameAndStyleAndOnlyEditTextsSetTheLayout) {
    std::vector<std::unique_ptr<CSymbol>> symbols;
    symbols.push_back(StaticText("Arial", 1, "Hi Hi"));
    symbols.push_back(EditText("Arial", 0, {}, "xy"));
    symbols.push_back(EditText("Verdana", 0, {"Uppercase"}, "q"));
    int32_t layout = 0;
    EXPECT_EQ(Collected("Arial", 1, symbols, &layout), u" Hi");
    EXPECT_EQ(layout, 0);
    EXPECT_EQ(Collected("Arial", 0, symbols, &layout), u"xy");
    EXPECT_EQ(layout, 1);
}

TEST(GlyphSets, FieldsWithNothingToEmbedAddNothing) {
    std::vector<std::unique_ptr<CSymbol>> symbols;
    symbols.push_back(EditText("Arial", 0, {}, "", "initial text is not embedded"));
    int32_t layout = 0;
    EXPECT_EQ(Collected("Arial", 0, symbols, &layout), u"");
    EXPECT_EQ(layout, 0);

    symbols.push_back(EditText("Arial", 0, {"NoSuchSet"}, ""));
    EXPECT_EQ(Collected("Arial", 0, symbols, &layout), u"");
    EXPECT_EQ(layout, 1); // the field asked for outlines
}

TEST(GlyphSets, SpacesAndRepeatsAreEmbeddedOnce) {
    std::vector<std::unique_ptr<CSymbol>> symbols;
    symbols.push_back(EditText("Arial", 0, {"LatinI"}, "    "));
    const std::u16string chars = Collected("Arial", 0, symbols);
    EXPECT_EQ(std::count(chars.begin(), chars.end(), u' '), 1);
    EXPECT_TRUE(std::is_sorted(chars.begin(), chars.end()));
    // The four spaces count as one, so the sum is 1 + 95 + 112 + 48 + 132 = 388.
    EXPECT_EQ(chars.size(), 1u + (0xFF - 0xA1 + 1) + 0x70 + 0x30 + 0x84);
}

TEST(GlyphSets, HtmlTextsEmbedOncePerMatchingFontAndTextGoesThroughUtf16) {
    auto html = std::make_unique<CTextField>();
    html->m_textKind = CTextField::kHtmlEdit;
    html->m_htmlFonts = {{"Arial", 0}, {"Times", 0}};
    html->m_embeddedChars = "\xC3\xA9\xE4\xB8\xAD"; // é and a CJK character
    std::vector<std::unique_ptr<CSymbol>> symbols;
    symbols.push_back(std::move(html));
    int32_t layout = 0;
    // Five UTF-8 bytes become two UTF-16 units; taking the bytes one by one would give five
    // characters.
    EXPECT_EQ(Collected("Arial", 0, symbols, &layout), u"\u00E9\u4E2D");
    EXPECT_EQ(layout, 1);
    EXPECT_EQ(Collected("Courier", 0, symbols, &layout), u"");
    EXPECT_EQ(layout, 0);
}

} // namespace
