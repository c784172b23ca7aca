/*
 * Checks a text element from plain characters to stored bytes. Plain text becomes runs, one for
 * each character, each with its glyph outline and advance; the layout then places the runs on
 * lines and sizes the element's box. The store and load tests spell out the record byte by byte,
 * including the tab stops that depend on the schema. Equality is tested field by field, because
 * static and dynamic texts do not compare the same fields.
 */
#include "model/text_element.h"

#include "model_test_util.h"

#include <set>

namespace {

struct RunSize {
    int32_t advance;
    int32_t lineHeight;
};

// Only the two sizes the layout reads are set, so the expected positions follow from the numbers
// in the test and not from any font.
CTextElement TextOf(std::initializer_list<RunSize> sizes) {
    CTextElement text;
    for (const RunSize& s : sizes) {
        auto run = std::make_unique<CTextRun>();
        run->m_advance = s.advance;
        run->m_lineHeight = s.lineHeight;
        text.m_runs.push_back(std::move(run));
    }
    return text;
}

std::u16string Characters(const CTextElement& text) {
    std::u16string chars;
    for (const auto& run : text.m_runs)
        chars += run->GetCharacter();
    return chars;
}

// A text with every stored field set and runs of several kinds.
std::unique_ptr<CTextElement> FullText() {
    auto text = std::make_unique<CTextElement>();
    // This call makes the runs, so it has to come before the changes to m_runs[1]. The text gives
    // five runs: H, é, the space, Ж and 中, so run 1 is the é.
    text->SetPlainText("Hé Ж中", "DejaVu Sans", 20, 0, 0, 0, 0);
    text->m_id = 12;
    text->m_textType = TextType::Dynamic;
    text->SetOption1(1);
    text->SetOption3(1);
    text->SetLineType(3);
    text->SetMaxChars(40);
    text->SetVariableName("score");
    text->m_spareString = "spare";
    text->m_embeddedChars = "0123";
    text->m_embeddedRangeNames = {"Uppercase", "Cyrillic"};
    text->m_embeddedRangeFlags[0] = 1;
    text->m_embeddedRangeFlags[21] = 1;
    text->m_spareWord = 5;
    text->m_fontName = "DejaVu Sans";
    text->m_fontWeight = 700;
    text->m_italic = 1;
    text->m_colour = 0x00FF00;
    text->m_fontSize = 20;
    text->m_alignment = 2;
    text->m_indent = 1;
    text->m_leftMargin = 2;
    text->m_rightMargin = 3;
    text->m_lineSpacing = 4;
    text->m_spareString2 = "two";
    text->m_spareWord2 = 6;
    text->m_runs[1]->SetUrl("http://example.org/é");
    text->m_runs[1]->SetTarget(0);
    return text;
}

} // namespace

TEST(TextElement, LayoutPlacesRunsOnLinesAndSizesTheBox) {
    struct Case {
        const char* what;
        int32_t x, y, width, minHeight;
        std::vector<std::pair<double, double>> positions;
        int32_t right, bottom;
    };
    // Advances 10, 12, 8, 15 and line heights 5, 7, 6, 9.
    const Case cases[] = {
        {"one line", 0, 0, 0, 0, {{0, 0}, {10, 0}, {22, 0}, {30, 0}}, 45, 9},
        {"one line, taller box", 3, 4, 0, 20, {{3, 4}, {13, 4}, {25, 4}, {33, 4}}, 48, 24},
        {"wrapped", 0, 0, 25, 0, {{0, 0}, {10, 0}, {0, 7}, {8, 7}}, 25, 16},
        {"wrapped, taller box", 0, 0, 25, 30, {{0, 0}, {10, 0}, {0, 7}, {8, 7}}, 25, 30},
        {"wrapped in a box away from the origin",
         100,
         50,
         25,
         0,
         {{100, 50}, {110, 50}, {100, 57}, {108, 57}},
         125,
         66},
        {"every run wider than the box", 0, 0, 9, 0, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, 9, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTextElement text = TextOf({{10, 5}, {12, 7}, {8, 6}, {15, 9}});
        // A width of 0 means no wrapping, and the right edge is then the sum of the advances, 45.
        // With a width of 25, 10 + 12 = 22 fits but 8 more makes 30, so the third run starts a new
        // line. That line lies at 7, the tallest run above it, and its own tallest run, 9, puts
        // the bottom at 16. minHeight can only push the bottom further down.
        text.LayoutRuns(c.x, c.y, c.width, c.minHeight);
        for (size_t i = 0; i < c.positions.size(); ++i) {
            EXPECT_EQ(text.m_runs[i]->m_x, c.positions[i].first) << i;
            EXPECT_EQ(text.m_runs[i]->m_y, c.positions[i].second) << i;
        }
        EXPECT_EQ(text.m_left, c.x);
        EXPECT_EQ(text.m_top, c.y);
        EXPECT_EQ(text.m_right, c.right);
        EXPECT_EQ(text.m_bottom, c.bottom);
    }

    CTextElement three = TextOf({{10, 4}, {12, 4}, {8, 4}});
    three.LayoutRuns(0, 0, 0, 0);
    EXPECT_EQ(three.m_runs[2]->m_x, 22);
    EXPECT_EQ(three.m_right, 30);

    CTextElement empty;
    // Without runs the box has no width, so its right edge equals x, while the minimum height
    // still counts: 6 + 10 = 16.
    empty.LayoutRuns(5, 6, 0, 10);
    EXPECT_EQ(empty.m_right, 5);
    EXPECT_EQ(empty.m_bottom, 16);
}

// Plain text becomes one run per character: ASCII in single-byte runs, the rest as UTF-16 code units.
TEST(TextElement, PlainTextMakesOneRunPerCharacterWithItsGlyph) {
    CTextElement text;
    text.SetPlainText("Aé Ж中\xF0\x9F\x98\x80!\xFF", "DejaVu Sans", 24, 0, 0, 0, 0);
    // A character beyond U+FFFF would need two UTF-16 units, but a run holds one, so the four
    // bytes of the emoji become a single U+FFFD. The stray byte 0xFF, which is not valid UTF-8,
    // becomes one too. That makes eight runs.
    EXPECT_EQ(Characters(text), u"A\u00E9 \u0416\u4E2D\uFFFD!\uFFFD");
    const uint8_t kinds[] = {0, 1, 0, 1, 1, 1, 0, 1};
    ASSERT_EQ(text.m_runs.size(), std::size(kinds));
    for (size_t i = 0; i < text.m_runs.size(); ++i) {
        const CTextRun& run = *text.m_runs[i];
        EXPECT_EQ(run.m_charKind, kinds[i]) << i;
        EXPECT_EQ(run.GetFontName(), "DejaVu Sans");
        EXPECT_EQ(run.m_fontSize, 24);
        EXPECT_GT(run.m_advance, 1) << i;
        // The line height comes from the font and not from the glyph, so even the space, which has
        // no outline, has the same height as the letters.
        EXPECT_EQ(run.m_lineHeight, text.m_runs[0]->m_lineHeight);
    }
    for (size_t i : {0, 1, 3}) // A, é, Ж have outlines; the space has none
        EXPECT_GT(text.m_runs[i]->m_outlinePoints.size(), 3u) << i;
    EXPECT_TRUE(text.m_runs[2]->m_outlinePoints.empty());
    // Laid out on one line, each run after the one before.
    for (size_t i = 1; i < text.m_runs.size(); ++i)
        EXPECT_EQ(text.m_runs[i]->m_x, text.m_runs[i - 1]->m_x + text.m_runs[i - 1]->m_advance);
    EXPECT_EQ(text.m_bottom, text.m_runs[0]->m_lineHeight);

    text.RebuildRuns("", "DejaVu Sans", 24);
    EXPECT_TRUE(text.m_runs.empty());
}

TEST(TextElement, NonAsciiTextSurvivesStoreAndLoad) {
    auto text = FullText();
    const Bytes stored = StoreBytes(*text);
    auto loaded = LoadBytes<CTextElement>(stored);
    EXPECT_EQ(Characters(*loaded), u"H\u00E9 \u0416\u4E2D");
    EXPECT_EQ(loaded->m_runs[1]->m_url, "http://example.org/é");
    EXPECT_EQ(loaded->m_embeddedRangeNames, text->m_embeddedRangeNames);
    EXPECT_TRUE(loaded->IsEqual(*text));
    for (size_t i = 0; i < text->m_runs.size(); ++i)
        EXPECT_TRUE(loaded->m_runs[i]->IsEqual(*text->m_runs[i])) << i;
    // Comparing the bytes also covers what IsEqual leaves out, such as the id and the embedded
    // characters.
    EXPECT_EQ(StoreBytes(*loaded), stored);
    // A clone stores the same record.
    EXPECT_EQ(StoreBytes(*text->Clone()), stored);
}

TEST(TextElement, RecordLayout) {
    CTextElement text;
    text.m_id = 2;
    text.m_textType = TextType::Html;
    // Setting the first and last of the four box values, to 1 and -1, shows their order in the
    // record as well as how a negative number is stored.
    text.m_left = 1;
    text.m_bottom = -1;
    text.m_option2 = 1;
    text.m_variableName = "v";
    text.m_fontName = "F";
    text.m_embeddedRangeFlags[24] = 1;
    text.m_embeddedRangeNames = {"Hebrew"};
    text.m_runs.push_back(std::make_unique<CTextRun>("R", 9));
    Bytes expected = {
        2, 0, 0, 0, 2, 0,   0, 0,                                     // id, type
        1, 0, 0, 0, 0, 0,   0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, // box
        0, 1, 0, 1,                                                   // options, line type
        0, 0, 0, 0, 1, 'v', 0, 0,                                     // max chars, variable, spare, embedded
        0, 0, 0, 0, 1, 'F',                                           // spare word, font name
    };
    // The zeros stand for nine four-byte format values, an empty string, a four-byte word and the
    // first 24 range flags, 65 bytes in all. The insert after this adds the last flag, the list of
    // range names and the number of runs.
    expected.resize(expected.size() + 9 * 4 + 1 + 4 + 24, 0); // format, spare 2, word 2, flags 0-23
    expected.insert(expected.end(), {1, 1, 0, 0, 0, 6, 'H', 'e', 'b', 'r', 'e', 'w', 1, 0, 0, 0});
    const Bytes run = StoreBytes(*text.m_runs[0]);
    expected.insert(expected.end(), run.begin(), run.end());
    EXPECT_EQ(StoreBytes(text), expected);
    CTextElement blank;
    // The record above takes 42 bytes up to the font name, two of them the letters v and F.
    // Without those it is 40, then 65 for the zeros, one for the last flag and four each for the
    // two empty lists: 114.
    EXPECT_EQ(StoreBytes(blank).size(), 114u);

    // Runs load over the defaults, Arial 31, and take every stored field.
    auto loaded = LoadBytes<CTextElement>(expected);
    ASSERT_EQ(loaded->m_runs.size(), 1u);
    EXPECT_EQ(loaded->m_runs[0]->GetFontName(), "R");
    EXPECT_EQ(loaded->m_runs[0]->m_fontSize, 9);
    EXPECT_EQ(loaded->m_embeddedRangeFlags[24], 1);
    EXPECT_EQ(loaded->m_bottom, -1);
    EXPECT_TRUE(loaded->IsEqual(text));

    // Loading replaces what an element held.
    CArchive ar(CArchive::Mode::Load, expected);
    // The element already holds a run and a range name; a load that appended would leave two of
    // each.
    loaded->Serialize(ar, 0);
    EXPECT_EQ(loaded->m_runs.size(), 1u);
    EXPECT_EQ(loaded->m_embeddedRangeNames.size(), 1u);

    // The cuts fall inside the box, inside the range flags and on the last byte of the run. A
    // record that ends early must throw and not load as a shorter text.
    for (size_t cut : {size_t(10), size_t(100), expected.size() - 1}) {
        Bytes part(expected.begin(), expected.begin() + cut);
        CArchive in(CArchive::Mode::Load, part);
        CTextElement partial;
        EXPECT_THROW(partial.Serialize(in, 0), quarnel::ArchiveError) << cut;
    }
}

// The tab stops (from an imported HTML text) follow the runs from schema 1 on; a record of schema 0 or
// of the older component formats has none, and a count beyond the record fails.
TEST(TextElement, TabStopsAreStoredFromSchemaOne) {
    CTextElement text;
    text.m_tabStops = {40, -3};
    const Bytes before = StoreBytes(text, 0);
    Bytes now = before;
    // A four-byte count comes first, then the stops as signed little-endian values: -3 is FD FF FF
    // FF.
    now.insert(now.end(), {2, 0, 0, 0, 40, 0, 0, 0, 0xFD, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(StoreBytes(text, kModelSchema), now);
    EXPECT_EQ(LoadBytes<CTextElement>(now, kModelSchema)->m_tabStops, text.m_tabStops);
    EXPECT_TRUE(LoadBytes<CTextElement>(before, 0)->m_tabStops.empty());
    EXPECT_TRUE(text.Clone()->IsEqual(text));
    // The two elements differ in nothing but the tab stops, so this shows that equality takes them
    // into account.
    CTextElement other;
    EXPECT_FALSE(other.IsEqual(text));

    Bytes beyond = before;
    // The count promises three stops, but only one follows.
    beyond.insert(beyond.end(), {3, 0, 0, 0, 40, 0, 0, 0});
    CArchive in(CArchive::Mode::Load, beyond);
    EXPECT_THROW(other.Serialize(in, kModelSchema), quarnel::ArchiveError);
    {
        // Schema 3 would normally bring tab stops with it. Within this scope the number belongs to
        // the older component formats, so the loader must not look for any.
        OldFormatScope old;
        EXPECT_TRUE(LoadBytes<CTextElement>(before, 3)->m_tabStops.empty());
    }
}

TEST(TextElement, EqualityComparesWhatAPastedTextMustMatch) {
    struct Change {
        const char* what;
        void (*apply)(CTextElement&);
        // A static text leaves its own colour, font and spacing out of the comparison and relies
        // on those of its runs. A dynamic text compares them as well.
        bool equalStatic, equalDynamic;
    };
    const Change changes[] = {
        {"id", [](CTextElement& t) { t.m_id = 99; }, true, true},
        {"embedded characters", [](CTextElement& t) { t.m_embeddedChars = "x"; }, true, true},
        {"box", [](CTextElement& t) { t.m_right += 1; }, false, false},
        {"option 2", [](CTextElement& t) { t.m_option2 = 1; }, false, false},
        {"line type", [](CTextElement& t) { t.m_lineType = 0; }, false, false},
        {"variable", [](CTextElement& t) { t.m_variableName = "w"; }, false, false},
        {"a run's colour", [](CTextElement& t) { t.m_runs[2]->m_colour = 1; }, false, false},
        {"one run fewer", [](CTextElement& t) { t.m_runs.pop_back(); }, false, false},
        {"own colour", [](CTextElement& t) { t.m_colour = 1; }, true, false},
        {"own font", [](CTextElement& t) { t.m_fontName = "Other"; }, true, false},
        {"own line spacing", [](CTextElement& t) { t.m_lineSpacing = 9; }, true, false},
        {"spare word 2", [](CTextElement& t) { t.m_spareWord2 = 9; }, true, false},
    };
    for (int32_t type : {TextType::Static, TextType::Dynamic}) {
        auto base = FullText();
        base->m_textType = type;
        for (const Change& c : changes) {
            auto changed = base->Clone();
            // The clone is checked before the change, so a difference found afterwards can only
            // come from that change.
            EXPECT_TRUE(changed->IsEqual(*base));
            c.apply(*changed);
            EXPECT_EQ(changed->IsEqual(*base), type == TextType::Static ? c.equalStatic : c.equalDynamic)
                << c.what << ", type " << type;
        }
    }
}

TEST(TextElement, EmbeddedRangeTableNamesEveryRangeOnce) {
    std::set<std::string> names;
    for (const EmbeddedRange& r : kEmbeddedRanges) {
        EXPECT_GT(r.count, 0) << r.name;
        names.insert(r.name);
    }
    // The set drops duplicates, so its size matches the table's only if no name occurs twice.
    EXPECT_EQ(names.size(), kEmbeddedRangeCount);
    // Range names are stored in the records as text, like Hebrew in RecordLayout, so this odd
    // spelling has to stay exactly as it is.
    EXPECT_STREQ(kEmbeddedRanges[19].name, "LatinExtendedAdd'I");
    EXPECT_EQ(kEmbeddedRanges[2].count, 11);
}
