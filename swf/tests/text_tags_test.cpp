/*
 * Checks that text fields become tag bodies and come back: static text through TagDefineText and
 * TagDefineText2, edit text through TagDefineEditText. Each test makes a Movie, whose symbol list
 * serves both directions: Build reaches the font through the builder, while Parse is handed the
 * list itself. Fields are filled by small helpers or by hand, built into a tag, and then compared
 * as a hex dump, as flags, or as the list that Records decodes from the body. Build has to succeed
 * before a tag's body is looked at, so its result is asserted first. Distances are in twips, 20 to
 * the pixel.
 */
#include "swf/character_builder.h"
#include "swf/model/font_record.h"
#include "swf/record_codecs.h"
#include "swf/tags/tag_catalogue.h"
#include "swf/tags/text_tags.h"
#include "test_util.h"

#include <gtest/gtest.h>

namespace {

using SWFMovieData::CTextField;
using SWFMovieData::FontRecord;
using SWFMovieData::TextParagraph;
using SWFMovieData::TextRun;
using swftest::Bytes;
using swftest::Hex;

// A movie with the font "Arial" (id 1) holding H (advance 739) and i (228), ascent 800, descent 224.
struct Movie {
    // Declared before the builder because members are constructed in declaration order and the
    // builder is initialised from this list. The font is added only afterwards, in the constructor
    // body, and Build still finds it by name.
    CCharacterBuilder::SymbolList symbols;
    CCharacterBuilder builder{symbols};

    // The advances pair up with the codes by index, so a test that passes its own codes has to
    // pass as many advances. At height 240 the default pair comes out as 180 twips for H and 60
    // for i, the figures behind most expected positions below.
    explicit Movie(std::u16string codes = u"Hi", std::vector<int16_t> advances = {739, 228}) {
        auto font = std::make_unique<FontRecord>();
        font->m_id = 1;
        font->m_fontName = "Arial";
        const std::vector<uint16_t> units(codes.begin(), codes.end());
        font->SetGlyphCodes(units.data(), uint32_t(units.size()));
        font->m_advances = advances;
        font->m_ascent = 800;
        font->m_descent = 224;
        symbols.push_back(std::move(font));
    }
};

// Counts one glyph per byte of text, which holds for the plain ASCII strings used here. The font
// name matches the one in Movie, so a run is found unless a test renames its font.
TextRun MakeRun(const char* text, uint16_t height = 240) {
    TextRun r;
    r.fontName = "Arial";
    r.height = height;
    r.text = text;
    r.glyphCount = uint16_t(std::string(text).size());
    return r;
}

// The bounds run left, right, top, bottom, so the width goes into the second place. The height
// stays at 400, and the other members keep their defaults.
void StaticField(CTextField& f, int32_t width, std::vector<TextParagraph> paragraphs) {
    f.m_bounds = {0, width, 0, 400};
    f.m_paragraphs = std::move(paragraphs);
}

// The records of a written body, decoded independently of the reader.
struct Record {
    // Offsets and height stay 0 when the record leaves them out, so a 0 means something only
    // together with its flag.
    uint32_t flags = 0;
    int x = 0, y = 0, height = 0, glyphs = 0;
    std::vector<int> advances;
};
// Walks the body in stream order: character id, bounds, matrix, the two bit widths, then the
// records. The fields before the records are read just to move the position on. One alpha byte
// suits the RGBA colours of TagDefineText2; RGB colours would need 0, or everything after the
// first colour would be read one byte off.
std::vector<Record> Records(const TagBase& tag, int alphaBytes = 1) {
    BitStream s(tag.GetBody(), tag.GetLength());
    s.ReadUI16();
    RectRecord r;
    ReadRect(r, s);
    MatrixRecord m;
    ReadMatrix(m, s);
    s.AlignRead();
    // These widths hold for every record in the body, so they are read once, ahead of the loop.
    const int glyphBits = int(s.ReadUI8()), advanceBits = int(s.ReadUI8());
    std::vector<Record> out;
    for (;;) {
        // Glyph entries are packed in bits and may end inside a byte, while a record starts on a
        // whole one. Two entries of 2 + 9 bits take 22 bits and leave 2 to skip.
        s.AlignRead();
        Record rec;
        rec.flags = s.ReadUI8();
        // The closing zero byte lacks the top bit and ends the list. The failure test stops the
        // loop on a body that ends without one.
        if (!(rec.flags & 0x80) || s.Failed())
            break;
        if (rec.flags & 0x08)
            s.ReadUI16();
        if (rec.flags & 0x04)
            s.SkipBits(8 * (3 + alphaBytes));
        if (rec.flags & 0x01)
            rec.x = int16_t(s.ReadUI16());
        if (rec.flags & 0x02)
            rec.y = int16_t(s.ReadUI16());
        // The height shares its flag with the font id but is stored after the offsets, so the same
        // bit is tested a second time here.
        if (rec.flags & 0x08)
            rec.height = int(s.ReadUI16());
        rec.glyphs = int(s.ReadUI8());
        for (int i = 0; i < rec.glyphs; ++i) {
            s.ReadBits(glyphBits);
            // Advances are read as signed values, which is why 180 needs 9 bits and not 8.
            rec.advances.push_back(s.ReadSignedBits(advanceBits));
        }
        out.push_back(rec);
    }
    return out;
}

// Pins the exact bytes for one short run, then reads the same bytes into a new field, so an error
// that writer and reader share can't hide.
TEST(StaticTextTags, HiBodyBothWays) {
    Movie movie;
    TextParagraph p;
    p.runs = {MakeRun("Hi")};
    CTextField field;
    StaticField(field, 2000, {p});
    TagDefineText2 tag;
    tag.SetCharacterId(2);
    ASSERT_EQ(tag.Build(field, movie.builder), 1);
    // The record opens with 8F, so it carries font, colour and both offsets. Its x is 60, the left
    // padding, and its baseline is 220; LayoutOfRecords starts from the same two numbers.
    const char* body = "02 00 60 00 3A C7 EC 0C 80 04 00 02 09 8F 01 00 00 00 00 FF 3C 00 DC 00 F0 00 02 16 88 F0 00";
    EXPECT_EQ(swftest::BodyHex(tag), body);
    EXPECT_EQ(tag.GetCode(), 33u);

    // Read from the literal and not from the tag just built, which keeps this half independent of
    // the writer.
    auto read = swftest::TagOf<TagDefineText2>(33, Hex(body));
    CTextField back;
    ASSERT_EQ(read->Parse(back, movie.symbols, 7), 1);
    EXPECT_EQ(back.m_id, 2);
    // The stored rectangle isn't the field's own: its right edge is 1880, which is 2000 less 60 of
    // padding on each side. Parse has to undo that for the bounds to match.
    EXPECT_EQ(back.m_bounds, field.m_bounds);
    ASSERT_EQ(back.m_paragraphs.size(), 1u);
    const TextParagraph& q = back.m_paragraphs[0];
    EXPECT_EQ(q.indent, 60); // the 60-twip padding comes back as indent
    EXPECT_EQ(q.alignment, 0);
    ASSERT_EQ(q.runs.size(), 1u);
    EXPECT_EQ(q.runs[0].text, "Hi");
    EXPECT_EQ(q.runs[0].fontName, "Arial");
    EXPECT_EQ(q.runs[0].height, 240);
    EXPECT_EQ(q.runs[0].alpha, 255);
    EXPECT_EQ(q.runs[0].verticalPosition, TextRun::kNormal);
}

// Shows when the writer starts a new record and which parts it repeats. Font, colour and offsets
// appear only when they change, so the flags tell what the writer believed was still in force.
TEST(StaticTextTags, LayoutOfRecords) {
    struct Case {
        const char* name;
        int32_t width;
        std::vector<TextParagraph> paragraphs;
        // One entry per expected record, as in the lists below. An x or y is compared only if its
        // flag is set, so the zeros beside records without that offset are fillers.
        std::vector<uint32_t> flags;
        std::vector<int> x, y, glyphs;
    };
    TextParagraph twoColours;
    twoColours.runs = {MakeRun("H"), MakeRun("i")};
    // Only the colour differs from the first run, so the second record carries nothing but a
    // colour (0x84) and goes on where H ended.
    twoColours.runs[1].red = 200;
    TextParagraph one;
    one.runs = {MakeRun("Hi")};
    TextParagraph empty;
    empty.leading = 30;
    // The text is empty but the height still counts: it adds 300 to the baseline, next to the
    // paragraph's leading of 30.
    empty.runs = {MakeRun("", 300)};
    TextParagraph super;
    super.runs = {MakeRun("H"), MakeRun("i"), MakeRun("H")};
    super.runs[1].verticalPosition = TextRun::kSuperscript;
    TextParagraph centred;
    centred.alignment = 1;
    centred.runs = {MakeRun("Hi")};
    TextParagraph right;
    right.alignment = 2;
    // The margin is taken off the free space: 2000 - 240 - 120 - 100 = 1540, and the 60 of padding
    // brings x to 1600.
    right.rightMargin = 100;
    right.runs = {MakeRun("Hi")};
    const Case cases[] = {
        {"colour change", 2000, {twoColours}, {0x8F, 0x84}, {60, 0}, {220, 0}, {1, 1}},
        // 120 + 180 does not fit 200: H goes alone and widens the limit to 300; i moves to a new line
        // whose baseline drops by the line's metrics (239 - 240 + 20 + 240).
        {"narrow box", 200, {one}, {0x8F, 0x83}, {60, 60}, {220, 479}, {1, 1}},
        // The empty paragraph moves the baseline by 30 + 300.
        {"empty paragraph", 2000, {empty, one}, {0x8F}, {60}, {550}, {2}},
        // Half height, shifted up by it; the next normal run sets its Y offset again.
        {"superscript", 2000, {super}, {0x8F, 0x8A, 0x8A}, {60, 0, 0}, {220, 100, 220}, {1, 1, 1}},
        // (2000 - 240 - 120) / 2 = 820 on top of the 60-twip padding
        {"centred", 2000, {centred}, {0x8F}, {880}, {220}, {2}},
        {"right", 2000, {right}, {0x8F}, {1600}, {220}, {2}},
    };
    for (const Case& c : cases) {
        Movie movie;
        CTextField field;
        StaticField(field, c.width, c.paragraphs);
        TagDefineText2 tag;
        ASSERT_EQ(tag.Build(field, movie.builder), 1) << c.name;
        const std::vector<Record> records = Records(tag);
        // Asserted before the loop because the expected lists are indexed by record number.
        ASSERT_EQ(records.size(), c.flags.size()) << c.name;
        for (size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].flags, c.flags[i]) << c.name << " record " << i;
            if (records[i].flags & 0x01) {
                EXPECT_EQ(records[i].x, c.x[i]) << c.name << " record " << i;
            }
            if (records[i].flags & 0x02) {
                EXPECT_EQ(records[i].y, c.y[i]) << c.name << " record " << i;
            }
            EXPECT_EQ(records[i].glyphs, c.glyphs[i]) << c.name << " record " << i;
        }
    }
}

// Covers how glyph advances are computed and what happens when a line holds more glyphs than one
// record can, or a box is too narrow for even one.
TEST(StaticTextTags, AdvancesAndLongLines) {
    // Letter spacing joins every advance; a negative one larger than the advance gives 0.
    {
        Movie movie;
        TextParagraph p;
        p.runs = {MakeRun("Hi")};
        // Added to both advances: H gives 180 - 100 = 80, while i would give 60 - 100 = -40 and is
        // held at 0.
        p.runs[0].letterSpacing = -100;
        CTextField field;
        StaticField(field, 2000, {p});
        TagDefineText2 tag;
        ASSERT_EQ(tag.Build(field, movie.builder), 1);
        const auto records = Records(tag);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].advances, (std::vector<int>{80, 0}));
    }
    // 600 glyphs on one line go as records of 255, 255 and 90 glyphs, only the first with offsets.
    {
        // A zero advance keeps all 600 glyphs on a single line, so the splitting seen below comes
        // from the glyph count and not from wrapping.
        Movie movie(u"i", {0});
        TextParagraph p;
        p.runs = {MakeRun(std::string(600, 'i').c_str(), 20)};
        CTextField field;
        StaticField(field, 30000, {p});
        TagDefineText2 tag;
        ASSERT_EQ(tag.Build(field, movie.builder), 1);
        const auto records = Records(tag);
        ASSERT_EQ(records.size(), 3u);
        EXPECT_EQ(records[0].flags, 0x8Fu);
        // Font, colour and position carry over from the first record, so a continuation needs none
        // of them and has just the record bit.
        EXPECT_EQ(records[1].flags, 0x80u);
        EXPECT_EQ(records[0].glyphs + records[1].glyphs + records[2].glyphs, 600);
        // The glyph count is a single byte, so 255 is the most a record can hold: 600 - 255 - 255
        // = 90.
        EXPECT_EQ(records[2].glyphs, 90);
        CTextField back;
        auto read = swftest::TagOf<TagDefineText2>(33, swftest::BodyOf(tag));
        ASSERT_EQ(read->Parse(back, movie.symbols, 7), 1);
        ASSERT_EQ(back.m_paragraphs.size(), 1u);
        std::string text;
        // Joined over the runs, so the check holds however many runs the three records are read
        // back into.
        for (const TextRun& r : back.m_paragraphs[0].runs)
            text += r.text;
        EXPECT_EQ(text, std::string(600, 'i'));
    }
    // Positive letter spacing on a glyph wider than the box: each glyph still takes a line of its own.
    {
        Movie movie;
        TextParagraph p;
        p.runs = {MakeRun("HHH")};
        // Each H now takes 180 + 40 = 220 against a box of 100. If the layout waited for a glyph
        // that fits, it would never move on.
        p.runs[0].letterSpacing = 40;
        CTextField field;
        StaticField(field, 100, {p});
        TagDefineText2 tag;
        ASSERT_EQ(tag.Build(field, movie.builder), 1);
        EXPECT_EQ(Records(tag).size(), 3u);
    }
}

// For static text an unknown font isn't an error in either direction: Build and Parse both return
// 1 and just stop early. Only a truncated body makes Parse return 0.
TEST(StaticTextTags, MissingFontsEndTheLayoutAndTheReading) {
    Movie movie;
    TextParagraph p;
    p.runs = {MakeRun("Hi"), MakeRun("i")};
    p.runs[1].fontName = "Nowhere";
    CTextField field;
    StaticField(field, 2000, {p});
    TagDefineText2 tag;
    ASSERT_EQ(tag.Build(field, movie.builder), 1);
    // Even "Hi", whose font exists, is gone: the layout stopped at the second run before the line
    // was written out. What remains is a valid body with the closing zero byte and no records.
    EXPECT_TRUE(Records(tag).empty());
    EXPECT_EQ(tag.GetBody()[tag.GetLength() - 1], 0);

    // A record naming a font id the file does not have ends the reading; a glyph index beyond the
    // font empties its run.
    const char* body = "02 00 60 00 3A C7 EC 0C 80 04 00 02 09 8F 01 00 00 00 00 FF 3C 00 DC 00 F0 00 02 D6 88 F0 00";
    auto read = swftest::TagOf<TagDefineText2>(33, Hex(body));
    CTextField back;
    ASSERT_EQ(read->Parse(back, movie.symbols, 7), 1);
    ASSERT_EQ(back.m_paragraphs.size(), 1u);
    EXPECT_TRUE(back.m_paragraphs[0].runs.empty());
    // With no symbols at all, font id 1 can't be resolved. Reading ends before a paragraph is
    // made, unlike above, where the paragraph stays and only its run is missing.
    CCharacterBuilder::SymbolList none;
    CTextField nothing;
    auto again = swftest::TagOf<TagDefineText2>(33, Hex(body));
    ASSERT_EQ(again->Parse(nothing, none, 7), 1);
    EXPECT_TRUE(nothing.m_paragraphs.empty());
    // A body cut inside a record is refused.
    auto cut = swftest::TagOf<TagDefineText2>(33, Hex("02 00 60 00 3A C7 EC 0C 80 04 00 02 09 8F 01 00 00"));
    EXPECT_EQ(cut->Parse(nothing, movie.symbols, 7), 0);
}

// Builds the same field with both static text tags and compares the sizes.
TEST(StaticTextTags, DefineTextWritesColoursWithoutAlpha) {
    Movie movie;
    TextParagraph p;
    p.runs = {MakeRun("Hi")};
    CTextField field;
    StaticField(field, 2000, {p});
    TagDefineText one;
    ASSERT_EQ(one.Build(field, movie.builder), 1);
    TagDefineText2 two;
    ASSERT_EQ(two.Build(field, movie.builder), 1);
    EXPECT_EQ(one.GetCode(), 11u);
    // The difference is exactly one byte because the field has a single run and so a single
    // colour. Each further colour record would add another.
    EXPECT_EQ(one.GetLength() + 1, two.GetLength());
    auto read = swftest::TagOf<TagDefineText>(11, Bytes(one.GetBody(), one.GetBody() + one.GetLength()));
    CTextField back;
    ASSERT_EQ(read->Parse(back, movie.symbols, 5), 1);
    ASSERT_EQ(back.m_paragraphs.size(), 1u);
    EXPECT_EQ(back.m_paragraphs[0].runs[0].text, "Hi");
}

// --- edit text

void EditField(CTextField& f) {
    // The kind is set by hand, since these fields go to TagDefineEditText and not to the static
    // text tags.
    f.m_textKind = CTextField::kEdit;
    f.m_bounds = {0, 2000, 0, 400};
    f.m_fontName = "arial"; // found ignoring case
    f.m_fontHeight = 320;
    f.m_lineMode = CTextField::kMultilineWrap;
    f.m_alignment = 1; // centre
    f.m_leading = 40;
    f.m_variableName = "v";
    f.m_initialText = "abc";
}

// The counterpart of EditField: no font and no text, but a colour, a length limit and the HTML
// kind, so the two together reach different optional parts of the body.
void HtmlField(CTextField& f) {
    f.m_textKind = CTextField::kHtmlEdit;
    f.m_bounds = {0, 100, 0, 100};
    f.m_editable = 0;
    f.m_border = 0;
    f.m_alpha = 0; // transparent black needs its colour field
    f.m_maxLength = 10;
    f.m_glyphSets = {"Numerals"};
}

// Each field is built and compared with its literal body, then that literal is parsed and compared
// with the field. Optional parts have no marker of their own in the body, so a wrong flag would
// shift everything read after it.
TEST(EditTextTag, BodiesBothWays) {
    struct Case {
        const char* name;
        void (*make)(CTextField&);
        const char* body;
    } cases[] = {
        {"wrapping, centred, with font and text", EditField,
         "01 00 60 00 3E 80 00 0C 80 E1 28 01 00 40 01 02 00 00 00 00 00 00 28 00 76 00 61 62 63 00"},
        {"read-only selectable HTML without font", HtmlField, "01 00 40 03 20 03 20 0E 03 00 00 00 00 0A 00 00"},
    };
    for (const Case& c : cases) {
        Movie movie;
        CTextField field;
        c.make(field);
        TagDefineEditText tag;
        tag.SetCharacterId(1);
        ASSERT_EQ(tag.Build(field, movie.builder), 1) << c.name;
        EXPECT_EQ(swftest::BodyHex(tag), c.body) << c.name;

        auto read = swftest::TagOf<TagDefineEditText>(37, Hex(c.body));
        CTextField back;
        ASSERT_EQ(read->Parse(back, movie.symbols, 7), 1) << c.name;
        EXPECT_EQ(back.m_bounds, field.m_bounds);
        EXPECT_EQ(back.m_textKind, field.m_textKind) << c.name;
        EXPECT_EQ(back.m_lineMode, field.m_lineMode) << c.name;
        EXPECT_EQ(back.m_editable, field.m_editable) << c.name;
        EXPECT_EQ(back.m_selectable, 0) << c.name; // the NoSelect bit
        EXPECT_EQ(back.m_border, field.m_border) << c.name;
        EXPECT_EQ(back.m_alpha, field.m_alpha) << c.name;
        EXPECT_EQ(back.m_maxLength, field.m_maxLength) << c.name;
        EXPECT_EQ(back.m_leading, field.m_leading) << c.name;
        EXPECT_EQ(back.m_variableName, field.m_variableName) << c.name;
        EXPECT_EQ(back.m_initialText, field.m_initialText) << c.name;
    }
}

// Starts from a default edit field with a font, which gives 0x0108, and changes one thing per
// case. The first hex pair is the first flag byte in the body.
TEST(EditTextTag, FlagChoices) {
    struct Case {
        const char* name;
        void (*change)(CTextField&);
        uint16_t flags;
    } cases[] = {
        {"editable field never gets NoSelect", [](CTextField& f) { f.m_selectable = 0; }, 0x0108},
        {"neither editable nor selectable", [](CTextField& f) { f.m_editable = f.m_selectable = 0; }, 0x0918},
        {"only a leading", [](CTextField& f) { f.m_leading = 10; }, 0x0128},
        {"password, line mode reduced to two bits", [](CTextField& f) { f.m_lineMode = 7; }, 0x1108},
        {"multiline without wrap", [](CTextField& f) { f.m_lineMode = 2; }, 0x2108},
        {"opaque black has no colour field", [](CTextField& f) { f.m_red = 0; }, 0x0108},
        {"embedded characters", [](CTextField& f) { f.m_embeddedChars = "abc"; }, 0x0109},
        {"HTML text", [](CTextField& f) { f.m_textKind = 2, f.m_initialText = "<b>x</b>"; }, 0x810A},
    };
    for (const Case& c : cases) {
        Movie movie;
        CTextField field;
        field.m_textKind = CTextField::kEdit;
        // The font has to be one that Movie holds; with an unknown name Build returns 0, as the
        // last test shows.
        field.m_fontName = "Arial";
        c.change(field);
        TagDefineEditText tag;
        ASSERT_EQ(tag.Build(field, movie.builder), 1) << c.name;
        EXPECT_EQ(tag.m_flags, c.flags) << c.name;
        // Build also changes the field it is given: the 7 set in the password case has become 3 by
        // now.
        EXPECT_LE(field.m_lineMode, 3) << c.name;
    }
}

// Covers how a font id is resolved on reading and how a font name is resolved on writing.
TEST(EditTextTag, FontsOfTheFileAndTheDefault) {
    Movie movie;
    movie.symbols[0]->m_id = 9;
    // The cast holds because Movie puts a FontRecord first in the list. The style is set so that a
    // found font can be told from the fallback, which has style 0.
    static_cast<FontRecord&>(*movie.symbols[0]).m_style = 2;
    // With HasFont for font 9, and for font 4 which the file does not have; drawn with the font's outlines
    // or not (then the characters of the font are none of the field's).
    for (const char* outlines : {"01", "00"})
        for (const char* id : {"09 00", "04 00"}) {
            // The second flag byte is the outlines choice and the font id follows it, so the two
            // loops give four bodies that differ in nothing else.
            const std::string body = std::string("01 00 10 00 01 ") + outlines + " " + id + " F0 00 00";
            auto read = swftest::TagOf<TagDefineEditText>(37, Hex(body));
            CTextField back;
            ASSERT_EQ(read->Parse(back, movie.symbols, 7), 1) << id;
            const bool found = std::string(id) == "09 00";
            EXPECT_EQ(back.m_fontName, found ? "Arial" : kDefaultEditTextFont) << id;
            EXPECT_EQ(back.m_fontStyle, found ? 2 : 0) << id;
            EXPECT_EQ(back.m_embeddedChars, found && std::string(outlines) == "01" ? "Hi" : "") << id << outlines;
            EXPECT_EQ(back.m_fontHeight, 240);
            // One dependency is recorded in all four cases, also for font 4, which can't be
            // resolved.
            EXPECT_EQ(back.m_dependencies.size(), 1u);
        }
    // A font class is read and dropped; a body without the variable name's terminator is refused.
    auto withClass = swftest::TagOf<TagDefineEditText>(37, Hex("01 00 10 00 01 80 09 00 41 00 F0 00 76 00"));
    CTextField back;
    ASSERT_EQ(withClass->Parse(back, movie.symbols, 7), 1);
    EXPECT_EQ(back.m_variableName, "v");
    auto cut = swftest::TagOf<TagDefineEditText>(37, Hex("01 00 10 00 00 00 76"));
    EXPECT_EQ(cut->Parse(back, movie.symbols, 7), 0);
    // A field whose font was not written is not written either.
    CTextField lost;
    // Unlike static text, which is still built with an unknown font, an edit field needs the
    // font's id and is refused.
    lost.m_fontName = "Nowhere";
    TagDefineEditText tag;
    EXPECT_EQ(tag.Build(lost, movie.builder), 0);
}

} // namespace
