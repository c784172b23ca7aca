/*
 * Builds DefineFont2 bodies from font records, checks their bytes, then parses them back and
 * compares names, codes, metrics and glyph outlines. Outlines reach the builder either from a
 * table held in the test or from an installed font. The remaining tests feed hand-written hex
 * bodies to the parsers: older files whose codes depend on a legacy code page, bodies that end too
 * soon, and the older pair of tags in which a font tag carries the outlines and a separate info
 * tag later supplies name, style and codes.
 */
#include "model/fonts/font_face.h"
#include "swf/font_glyph_source.h"
#include "swf/installed_font_glyphs.h"
#include "swf/swf_strings.h"
#include "swf/tags/font_tags.h"
#include "swf/tags/tag_catalogue.h"
#include "test_util.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using SWFMovieData::CShape;
using SWFMovieData::FontRecord;
using SWFMovieData::ShapePoint;
using swftest::Bytes;
using swftest::Hex;
using swftest::Pt;
using swftest::ShapeText;

// Outlines given as data: the family "Test" only.
struct DataGlyphs : FontGlyphSource {
    // Outline and advance for each character code. A code left out still builds: GetGlyph then
    // reports advance 0 and adds no points, as happens in the first two cases of FlagsAndTables.
    std::map<char16_t, std::pair<std::vector<ShapePoint>, float>> glyphs;
    // Starts at 0xFF, which no font here has as its style, so a later match with m_style shows
    // that Select was called and with which style.
    uint8_t selectedStyle = 0xFF;

    // The style is noted before the family is judged, so a refused name records it too. An empty
    // name is refused here, which is why the unnamed font below builds nothing from this source.
    bool Select(const std::string& family, uint8_t style) override {
        selectedStyle = style;
        return family == "Test";
    }
    int16_t Ascent() const override { return 900; }
    int16_t Descent() const override { return 124; }
    int16_t Leading() const override { return 0; }
    uint8_t LanguageCode(const std::string&) const override { return 1; }
    float GetGlyph(std::vector<ShapePoint>& outline, char16_t code) override {
        const auto it = glyphs.find(code);
        if (it == glyphs.end())
            return 0;
        outline = it->second.first;
        return it->second.second;
    }
};

// The codes are copied because SetGlyphCodes is given uint16_t units and char16_t is a distinct
// type in C++. A literal such as u"A\x80" gives the two units 0x0041 and 0x0080.
void SetCodes(FontRecord& font, std::u16string codes) {
    const std::vector<uint16_t> units(codes.begin(), codes.end());
    font.SetGlyphCodes(units.data(), uint32_t(units.size()));
}

TEST(FontTags, DefineFont2BodyBothWays) {
    DataGlyphs source;
    // The fraction shows how advances are narrowed: 700.9 is stored as 700, where rounding would
    // give 701.
    source.glyphs[u'H'] = {{Pt(0, 0, ShapePoint::kMoveTo), Pt(100, 0)}, 700.9f};
    // A glyph without points still takes 3 bytes (10 0A 00) in the shape table, so that offsets,
    // codes and advances stay in step by index.
    source.glyphs[u'i'] = {{}, 300};
    FontRecord font;
    font.m_fontName = "Test";
    font.m_layout = 1;
    SetCodes(font, u"Hi");
    TagDefineFont2 tag;
    tag.SetCharacterId(1);
    ASSERT_EQ(tag.BuildDefineFont2(font, source), 1);
    // The offsets count from the start of the offset table. Three 2-byte entries put the first
    // glyph at 6; its 7 bytes put the second at 13 (0D), and that one's 3 bytes put the code table
    // at 16 (10). After the codes 48 69 come ascent 0384 = 900, descent 007C = 124, leading 0, the
    // advances, two 6-byte bounds and a zero kerning count.
    const char* body =
        "01 00 80 01 04 54 65 73 74 02 00 06 00 0D 00 10 00 10 0A 08 83 61 90 00 10 0A 00 48 69 84 03 7C "
        "00 00 00 BC 02 2C 01 48 28 C8 14 64 00 48 28 C8 14 64 00 00 00";
    EXPECT_EQ(swftest::BodyHex(tag), body);
    EXPECT_EQ(font.m_advances, (std::vector<int16_t>{700, 300})); // truncated
    EXPECT_EQ(font.m_ascent, 900);

    auto read = swftest::TagOf<TagDefineFont2>(48, Hex(body));
    FontRecord back;
    ASSERT_EQ(read->Parse(back, 7), 1);
    EXPECT_EQ(back.m_id, 1);
    EXPECT_EQ(back.m_fontName, "Test");
    EXPECT_EQ(back.m_style, 0);
    EXPECT_EQ(back.m_characters, font.m_characters);
    EXPECT_EQ(back.m_advances, font.m_advances);
    EXPECT_EQ(back.m_ascent, 900);
    EXPECT_EQ(back.m_descent, 124);
    EXPECT_EQ(read->m_languageCode, 1);
    std::vector<std::unique_ptr<CShape>> shapes;
    ASSERT_EQ(read->ParseGlyphs(shapes), 1);
    ASSERT_EQ(shapes.size(), 2u);
    // The first M0,0 comes from the fill record that opens each glyph and the second from the
    // outline's own move. The empty glyph has just the first.
    EXPECT_EQ(ShapeText(*shapes[0]), "fills:; lines:; sets: 0/0/0; points: M0,0 M0,0 P100,0");
    EXPECT_EQ(ShapeText(*shapes[1]), "fills:; lines:; sets: 0/0/0; points: M0,0");
}

// "Hi" from the installed DejaVu Sans: the flags, offsets, codes and metrics of the font, and outlines that
// read back as the font library gives them.
TEST(FontTags, HiFromInstalledDejaVuSans) {
    for (const int32_t layout : {0, 1}) {
        FontRecord font;
        font.m_fontName = "DejaVu Sans";
        font.m_layout = layout;
        SetCodes(font, u"Hi");
        TagDefineFont2 tag;
        tag.SetCharacterId(7);
        ASSERT_EQ(tag.BuildDefineFont2(font), 1) << "DejaVu Sans is installed (fonts-dejavu-core)";

        CFontFace face;
        uint8_t style = 0;
        ASSERT_TRUE(face.Select("DejaVu Sans", style));
        std::vector<GlyphOutlinePoint> outlines[2];
        // The expected advances and outlines are fetched straight from the font library, so no
        // measurements of a particular font release are written into the test.
        const float advances[2] = {face.GetGlyph(outlines[0], u'H', 0), face.GetGlyph(outlines[1], u'i', 0)};

        const Bytes body = swftest::BodyOf(tag);
        EXPECT_EQ(swftest::ToHex(body.data(), 4), layout ? "07 00 80 01" : "07 00 00 01"); // flags, Latin
        EXPECT_EQ(swftest::ToHex(body.data() + 4, 12), "0B 44 65 6A 61 56 75 20 53 61 6E 73");
        // The glyph count sits at 16: 4 bytes of id, flags and language, then a length byte and
        // the 11 characters of the name.
        const size_t at = 16;
        EXPECT_EQ(body[at] | body[at + 1] << 8, 2);
        // Two glyphs need three entries, since the last one is the offset of the code table. They
        // are 2 bytes wide because flag 0x08 is clear, so the table takes 6 bytes and the first
        // glyph starts at 6.
        const uint32_t offsets[3] = {uint32_t(body[at + 2] | body[at + 3] << 8),
                                     uint32_t(body[at + 4] | body[at + 5] << 8),
                                     uint32_t(body[at + 6] | body[at + 7] << 8)};
        EXPECT_EQ(offsets[0], 6u);
        EXPECT_LT(offsets[0], offsets[1]);
        EXPECT_LT(offsets[1], offsets[2]);
        const size_t codes = at + 2 + offsets[2];
        EXPECT_EQ(swftest::ToHex(body.data() + codes, 2), "48 69");
        EXPECT_EQ(font.m_advances, (std::vector<int16_t>{int16_t(advances[0]), int16_t(advances[1])}));
        EXPECT_EQ(font.m_ascent, face.GetAscent());
        EXPECT_EQ(font.m_descent, face.GetDescent());
        // The layout block is 6 bytes of ascent, descent and leading, 4 of advances, 12 of bounds
        // and 2 of kerning count. Without layout the body ends after the two 1-byte codes.
        EXPECT_EQ(body.size(), codes + 2 + (layout ? 6 + 4 + 12 + 2 : 0));

        auto read = swftest::TagOf<TagDefineFont2>(48, body);
        FontRecord back;
        ASSERT_EQ(read->Parse(back, 7), 1);
        EXPECT_EQ(back.m_fontName, "DejaVu Sans");
        std::vector<std::unique_ptr<CShape>> shapes;
        ASSERT_EQ(read->ParseGlyphs(shapes), 1);
        ASSERT_EQ(shapes.size(), 2u);
        for (int g = 0; g < 2; ++g) {
            // An empty outline would let the loop below pass without comparing a point.
            ASSERT_FALSE(outlines[g].empty());
            const std::vector<ShapePoint>& points = shapes[g]->m_points;
            ASSERT_EQ(points.size(), outlines[g].size() + 1) << g; // after the fill's move to the origin
            for (size_t i = 0; i < outlines[g].size(); ++i) {
                EXPECT_EQ(points[i + 1].x, outlines[g][i].x) << g << "/" << i;
                EXPECT_EQ(points[i + 1].y, outlines[g][i].y) << g << "/" << i;
                EXPECT_EQ(points[i + 1].flags, outlines[g][i].flags) << g << "/" << i;
            }
        }
    }
    // A family that is not installed writes nothing.
    FontRecord missing;
    missing.m_fontName = "No Such Family";
    SetCodes(missing, u"A");
    TagDefineFont2 none;
    EXPECT_EQ(none.BuildDefineFont2(missing), 0);
}

TEST(FontTags, FlagsAndTables) {
    struct Case {
        const char* name;
        std::function<void(FontRecord&, DataGlyphs&)> make;
        uint8_t flags;
        size_t firstOffsetAt;
        uint32_t firstOffset;
    };
    const auto square =
        std::vector<ShapePoint>{Pt(0, 0, ShapePoint::kMoveTo), Pt(500, 0), Pt(500, 500), Pt(0, 500), Pt(0, 0)};
    // The first offset equals the size of the offset table, which has one entry more than there
    // are glyphs: 3 x 2 = 6 for two glyphs, 2 x 2 = 4 for one, and 301 x 4 = 1204 for 300 glyphs
    // with wide offsets.
    const Case cases[] = {
        {"code 128 needs wide codes", [&](FontRecord& f, DataGlyphs&) { SetCodes(f, u"A\x80"); }, 0x04, 6, 6},
        {"bold italic, no layout",
         [&](FontRecord& f, DataGlyphs&) {
             f.m_style = 3;
             SetCodes(f, u"A");
         },
         0x03, 6, 4},
        // 300 glyphs of 221 bytes: 66,300 bytes of outlines need 4-byte offsets, from 1204.
        {"wide offsets",
         [&](FontRecord& f, DataGlyphs& g) {
             std::u16string codes;
             for (char16_t c = 0x100; c < 0x100 + 300; ++c) {
                 codes.push_back(c);
                 std::vector<ShapePoint> outline;
                 // Twenty squares of five points make 100 points a glyph, enough for 300 glyphs to
                 // pass the 65,535 that a 2-byte offset can hold.
                 for (int k = 0; k < 20; ++k)
                     outline.insert(outline.end(), square.begin(), square.end());
                 g.glyphs[c] = {outline, 500};
             }
             SetCodes(f, codes);
         },
         0x0C, 6, 1204},
    };
    for (const Case& c : cases) {
        DataGlyphs source;
        FontRecord font;
        font.m_fontName = "Test";
        c.make(font, source);
        TagDefineFont2 tag;
        ASSERT_EQ(tag.BuildDefineFont2(font, source), 1) << c.name;
        const uint8_t* body = tag.GetBody();
        EXPECT_EQ(body[2], c.flags) << c.name;
        const uint8_t* at = body + 4 + 1 + 4 + 2; // id, flags, language, name "Test", count
        const uint32_t first =
            (c.flags & 0x08) ? uint32_t(at[0] | at[1] << 8 | at[2] << 16 | at[3] << 24) : uint32_t(at[0] | at[1] << 8);
        EXPECT_EQ(first, c.firstOffset) << c.name;
        EXPECT_EQ(source.selectedStyle, font.m_style) << c.name;

        auto read = swftest::TagOf<TagDefineFont2>(48, swftest::BodyOf(tag));
        FontRecord back;
        ASSERT_EQ(read->Parse(back, 8), 1) << c.name;
        EXPECT_EQ(back.m_characters, font.m_characters) << c.name;
        EXPECT_EQ(back.m_style, font.m_style) << c.name;
        EXPECT_TRUE(back.m_advances.empty()) << c.name; // no layout block
        std::vector<std::unique_ptr<CShape>> shapes;
        ASSERT_EQ(read->ParseGlyphs(shapes), 1);
        ASSERT_EQ(shapes.size(), font.CharacterCount()) << c.name;
        if (c.flags & 0x08) {
            EXPECT_GT(tag.GetLength(), 65000u);
            // The last glyph comes back whole: its 20 squares.
            EXPECT_EQ(shapes.back()->m_points.size(), 1 + 20 * 5u);
        }
    }

    // An empty name writes FontNameLen 0; a font that cannot be selected writes nothing.
    DataGlyphs source;
    FontRecord unnamed;
    SetCodes(unnamed, u"A");
    TagDefineFont2 none;
    EXPECT_EQ(none.BuildDefineFont2(unnamed, source), 0);
    EXPECT_EQ(none.GetBuffer(), nullptr);
    // Accepts every family, so the unnamed font gets past selection and its name is really
    // written. Byte 4 of the body, after id, flags and language, is the name length.
    struct AnyGlyphs : DataGlyphs {
        bool Select(const std::string&, uint8_t) override { return true; }
    } any;
    TagDefineFont2 empty;
    ASSERT_EQ(empty.BuildDefineFont2(unnamed, any), 1);
    EXPECT_EQ(empty.GetBody()[4], 0);
}

TEST(FontTags, CodesOfOlderFiles) {
    // The code page is a setting shared beyond this test, so the earlier value is kept and put
    // back at the end.
    const std::string saved = LegacyCodePage();
    SetLegacyCodePage("SHIFT_JIS");
    // SWF 5, wide codes: the byte pair 82 A0 in the legacy code page; narrow codes likewise.
    const char* wide = "01 00 04 00 01 41 01 00 04 00 04 00 A0 82";
    FontRecord a;
    ASSERT_EQ(swftest::TagOf<TagDefineFont2>(48, Hex(wide))->Parse(a, 5), 1);
    // For version 5 the code 0x82A0 is taken as a Shift-JIS byte pair, which is U+3042; for
    // version 6 the same bytes stay 0x82A0. The body has one glyph, and the 0 after its code ends
    // the list.
    EXPECT_EQ(a.m_characters, (std::vector<uint16_t>{0x3042, 0}));
    FontRecord b;
    ASSERT_EQ(swftest::TagOf<TagDefineFont2>(48, Hex(wide))->Parse(b, 6), 1);
    EXPECT_EQ(b.m_characters, (std::vector<uint16_t>{0x82A0, 0}));
    SetLegacyCodePage("WINDOWS-1252");
    FontRecord c;
    ASSERT_EQ(swftest::TagOf<TagDefineFont2>(48, Hex("01 00 00 00 01 41 01 00 04 00 04 00 80"))->Parse(c, 5), 1);
    // The narrow code 0x80 is the euro sign, U+20AC, in Windows-1252.
    EXPECT_EQ(c.m_characters, (std::vector<uint16_t>{0x20AC, 0}));
    SetLegacyCodePage(saved);
}

TEST(FontTags, BadFontBodiesAreRefused) {
    // Each body breaks one length. The second claims 5 glyphs, which need 6 offsets or 12 bytes,
    // and has 2 bytes left. The third puts its code table at 0x40 = 64, far past its end. The
    // fourth puts it exactly at the end, with no room for a 2-byte code.
    const char* bodies[] = {
        "01 00 00 00 09 41",                   // name longer than the body
        "01 00 00 00 01 41 05 00 0C 00",       // offset table beyond the body
        "01 00 00 00 01 41 01 00 04 00 40 00", // glyph shapes beyond the body
        "01 00 04 00 01 41 01 00 04 00 04 00", // code table beyond the body
    };
    for (const char* body : bodies) {
        FontRecord record;
        EXPECT_EQ(swftest::TagOf<TagDefineFont2>(48, Hex(body))->Parse(record, 7), 0) << body;
    }
    // A font without glyphs may end after its glyph count.
    FontRecord device;
    EXPECT_EQ(swftest::TagOf<TagDefineFont2>(48, Hex("01 00 00 00 01 41 00 00"))->Parse(device, 7), 1);
    EXPECT_EQ(device.m_fontName, "A");
}

TEST(FontTags, DefineFontWithItsInfo) {
    std::vector<std::unique_ptr<SWFMovieData::CSymbol>> symbols;
    // DefineFont 3: two glyphs (offsets 4 and 7 from the table), each a fill record and the end.
    auto font = swftest::TagOf<TagDefineFont>(10, Hex("03 00 04 00 07 00 10 0A 00 10 0A 00"));
    auto record = std::make_unique<FontRecord>();
    // DefineFont stores no glyph count: the first offset, 4, divided by the 2 bytes of an entry
    // gives the two glyphs.
    ASSERT_EQ(font->Parse(*record, 5), 1);
    EXPECT_EQ(record->m_id, 3);
    // Ownership of the tag moves into the record, and the record's into symbols. The plain pointer
    // keeps the tag within reach and stays valid as long as they hold it.
    TagDefineFont* fontTag = font.get();
    record->SetDefinition(std::move(font));
    // A symbol is found at its id minus one: a plain symbol for id 1, an empty slot for id 2, and
    // the font with id 3 at index 2.
    symbols.push_back(std::make_unique<SWFMovieData::CSymbol>());
    symbols.back()->m_id = 1;
    symbols.push_back(nullptr);
    symbols.push_back(std::move(record));

    // Info: name "Ab", flags bold and wide codes, two codes.
    auto info = swftest::TagOf<TagDefineFontInfo>(13, Hex("03 00 02 41 62 03 48 00 69 00"));
    ASSERT_EQ(info->Parse(symbols, 5), 1);
    const auto& back = static_cast<FontRecord&>(*symbols[2]);
    EXPECT_EQ(back.m_fontName, "Ab");
    // The info's flag bits differ from the style's. Here 03 is bold (02) with wide codes (01) and
    // gives style 1; in the second info 05 is italic (04) with wide codes and gives style 2.
    EXPECT_EQ(back.m_style, 1);
    EXPECT_EQ(back.m_characters, (std::vector<uint16_t>{'H', 'i', 0}));
    EXPECT_EQ(fontTag->m_fontInfo, info.get());
    std::vector<std::unique_ptr<CShape>> shapes;
    ASSERT_EQ(fontTag->ParseGlyphs(shapes), 1);
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(ShapeText(*shapes[1]), "fills:; lines:; sets: 0/0/0; points: M0,0");

    // DefineFontInfo2: language code, 16-bit codes, the name in UTF-8 whatever the version.
    auto info2 = swftest::TagOf<TagDefineFontInfo2>(62, Hex("03 00 02 C3 A9 05 02 E9 00"));
    // A second info replaces the name, style and codes left by the first instead of adding to
    // them.
    ASSERT_EQ(info2->Parse(symbols, 5), 1);
    EXPECT_EQ(back.m_fontName, "\xC3\xA9");
    EXPECT_EQ(back.m_style, 2);
    EXPECT_EQ(info2->m_languageCode, 2);
    EXPECT_EQ(back.m_characters, (std::vector<uint16_t>{0xE9, 0}));

    // An info for a symbol that is not a font changes nothing; one for a missing id is the reader's
    // failure.
    EXPECT_EQ(swftest::TagOf<TagDefineFontInfo>(13, Hex("01 00 01 41 00 41"))->Parse(symbols, 5), 0);
    // Id 9 asks for index 8 of a vector of three, and the exception is left for the caller to
    // handle.
    EXPECT_THROW(swftest::TagOf<TagDefineFontInfo>(13, Hex("09 00 01 41 00 41"))->Parse(symbols, 5), std::out_of_range);
}

} // namespace
