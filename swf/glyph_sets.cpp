/*
 * Gathers the character codes a font has to carry for the text fields that use it. Named glyph
 * sets are looked up in a table of code ranges and expanded into single codes, while literal text
 * is collected as UTF-8 in the font and converted once all fields have been seen. Both join the
 * characters the font already has, and the font receives the whole as one ascending list without
 * duplicates.
 */
#include "swf/glyph_sets.h"

#include "platform/text.h"
#include "swf/model/text_field.h"

#include <algorithm>

namespace {

// Both ends of a range belong to it. An initializer_list only refers to its elements, which suits
// a static table such as kSets, whose arrays live as long as it does.
struct NamedSet {
    const char* name;
    std::initializer_list<GlyphRange> ranges;
};

// clang-format off
const NamedSet kSets[] = {
    {"Uppercase", {{0x41, 0x5A}}},
    {"Lowercase", {{0x61, 0x7A}}},
    {"Numerals", {{0x30, 0x39}}},
    {"Punctuation", {{0x20, 0x2F}, {0x3A, 0x40}, {0x5B, 0x60}, {0x7B, 0x7E}, {0x2C6, 0x2C6}, {0x2DC, 0x2DC},
                     {0x2013, 0x2014}, {0x2018, 0x201A}, {0x201C, 0x201E}, {0x2020, 0x2022}, {0x2026, 0x2026},
                     {0x2030, 0x2030}, {0x2039, 0x203A}, {0x20AC, 0x20AC}, {0x2122, 0x2122}}},
    {"BasicLatin", {{0x20, 0x7E}}},
    {"ChineseAll", {{0xB7, 0xB7}, {0x2014, 0x2014}, {0x2018, 0x2019}, {0x201C, 0x201D}, {0x2026, 0x2026},
                    {0x3000, 0x303F}, {0x3105, 0x312C}, {0x31A0, 0x31BF}, {0x4E00, 0x9FAF}, {0xF900, 0xFAFF},
                    {0xFF01, 0xFF60}, {0xFFE5, 0xFFE5}}},
    {"HangulAll", {{0x20, 0x7E}, {0x1100, 0x11F9}, {0x3000, 0x303F}, {0x3131, 0x318E}, {0x327F, 0x327F},
                   {0xAC00, 0xD7A3}, {0xFF01, 0xFF60}}},
    {"JapaneseKana", {{0x3000, 0x303F}, {0x3041, 0x30FF}, {0xFF61, 0xFF9F}}},
    {"Japanese", {{0xFF62, 0xFF9F}}},
    {"Thai", {{0x0E01, 0x0E5B}}},
    {"Devanagari", {{0x0900, 0x097F}}},
    // The sets of Latin, Greek, Cyrillic and Hebrew letters carry general punctuation, currency and
    // letterlike symbols along.
    {"LatinI", {{0x20, 0x20}, {0xA1, 0xFF}, {0x2000, 0x206F}, {0x20A0, 0x20CF}, {0x2100, 0x2183}}},
    {"LatinExtendedA", {{0x100, 0x1FF}, {0x2000, 0x206F}, {0x20A0, 0x20CF}, {0x2100, 0x2183}}},
    {"LatinExtendedB", {{0x180, 0x24F}, {0x2000, 0x206F}, {0x20A0, 0x20CF}, {0x2100, 0x2183}}},
    {"LatinExtendedAdd'I", {{0x1E00, 0x1EFF}, {0x2000, 0x206F}, {0x20A0, 0x20CF}, {0x2100, 0x2183}}},
    {"Greek", {{0x374, 0x3F2}, {0x1F00, 0x1FFE}, {0x2000, 0x206F}, {0x20A0, 0x20CF}, {0x2100, 0x2183}}},
    {"Cyrillic", {{0x400, 0x4CE}, {0x2000, 0x206F}, {0x20A0, 0x20CF}, {0x2100, 0x2183}}},
    {"Armenian", {{0x530, 0x58F}}},
    {"Arabic", {{0x600, 0x6FF}, {0xFB50, 0xFDFF}, {0xFE70, 0xFEFF}}},
    {"Hebrew", {{0x5B0, 0x5FF}, {0x2000, 0x206F}, {0x20A0, 0x20CF}, {0x2100, 0x2183}, {0xFB1D, 0xFB4F}}},
};
// clang-format on

void AppendExpandedSets(const SWFMovieData::CTextField& field, std::vector<uint16_t>& chars) {
    // The order in which sets are added does not affect the font, since CollectFontChars sorts the
    // codes afterwards; overlapping sets are fine for the same reason.
    for (auto it = field.m_glyphSets.rbegin(); it != field.m_glyphSets.rend(); ++it) {
        GlyphSet set(*it);
        set.Expand();
        chars.insert(chars.end(), set.m_characters.begin(), set.m_characters.end());
    }
}

} // namespace

// The case of the name does not matter, and the ranges are added behind those already there. An
// unknown name adds nothing and is not reported.
void GlyphSet::CollectRanges() {
    for (const NamedSet& set : kSets) {
        if (quarnel::EqualsNoCase(m_name, set.name)) {
            m_ranges.insert(m_ranges.end(), set.ranges.begin(), set.ranges.end());
            return;
        }
    }
}

void GlyphSet::Expand() {
    // Only ranges added by this call are expanded; earlier ones stay in m_ranges without giving
    // characters. Numerals, 0x30 to 0x39, adds ten codes.
    const size_t firstNew = m_ranges.size();
    CollectRanges();
    for (size_t i = firstNew; i < m_ranges.size(); ++i)
        for (int32_t c = m_ranges[i].first; c <= m_ranges[i].last; ++c)
            m_characters.push_back(uint16_t(c));
}

void CollectFontChars(SWFMovieData::FontRecord& font, std::span<const std::unique_ptr<SWFMovieData::CSymbol>> symbols) {
    using SWFMovieData::CTextField;
    // Starts from the characters the font has, taking the first CharacterCount() entries rather
    // than the whole vector.
    std::vector<uint16_t> chars(font.m_characters.begin(),
                                font.m_characters.begin() + std::ptrdiff_t(font.CharacterCount()));
    // The style has to match exactly, so a bold run does not add to the regular font of the same
    // family.
    const auto uses = [&](const std::string& name, uint8_t style) {
        return style == font.m_style && quarnel::EqualsNoCase(name, font.m_fontName);
    };
    // A field that asks for no embedding leaves the font untouched, m_layout included. The
    // embedded text is added to what m_collectedText already holds, so text from an earlier call
    // is counted again.
    const auto embed = [&](const CTextField& field) {
        if (field.m_glyphSets.empty() && field.m_embeddedChars.empty())
            return;
        font.m_layout = 1;
        AppendExpandedSets(field, chars);
        font.m_collectedText += field.m_embeddedChars;
    };

    for (const auto& symbol : symbols) {
        if (!symbol || symbol->GetKind() != SWFMovieData::kTextField)
            continue;
        const auto& field = static_cast<const CTextField&>(*symbol);
        switch (field.m_textKind) {
        case CTextField::kEdit:
            if (uses(field.m_fontName, field.m_fontStyle))
                embed(field);
            break;
        case CTextField::kHtmlEdit:
            // Several matching runs embed the same field several times; the repeats vanish when
            // duplicates are dropped at the end.
            for (const auto& run : field.m_htmlFonts)
                if (uses(run.fontName, run.style))
                    embed(field);
            break;
        case CTextField::kStatic:
            // Fonts can change within a static field, so only the text of matching runs is taken.
            // This case leaves m_layout as it is.
            for (const auto& paragraph : field.m_paragraphs)
                for (const auto& run : paragraph.runs)
                    if (uses(run.fontName, run.style))
                        font.m_collectedText += run.text;
            break;
        }
    }
    const std::u16string text = quarnel::Utf8ToUtf16(font.m_collectedText);
    chars.insert(chars.end(), text.begin(), text.end());
    // unique drops only neighbouring repeats, so the codes have to be sorted first: "abca" becomes
    // a, a, b, c and then a, b, c.
    std::sort(chars.begin(), chars.end());
    chars.erase(std::unique(chars.begin(), chars.end()), chars.end());
    font.SetGlyphCodes(chars.data(), uint32_t(chars.size()));
}
