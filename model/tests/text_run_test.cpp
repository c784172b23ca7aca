/*
 * Checks CTextRun, one styled character with its glyph geometry, from font lookup through metrics,
 * storage and comparison to drawing. Most tests make a run, let BuildGlyphs or ApplyFont fill its
 * points, types and metrics, and compare these with known figures of DejaVu Sans, so that font
 * must be installed with the same outlines. Path and outline are parallel pairs of arrays: a type
 * byte at an index belongs to the point at that index. The storage tests compare whole byte
 * records, so a change to the order or width of a field shows there first. The drawing test fills
 * its arrays by hand and needs no font.
 */
#include "model/text_run.h"

#include "model/fonts/font_face.h"
#include "model_test_util.h"
#include "platform/draw_context.h"

#include <chrono>
#include <cstring>

namespace {

constexpr const char* kSans = "DejaVu Sans";
// DejaVu Sans scaled to an em of 1024: ascent, descent and internal leading.
constexpr int kAscent = 816, kDescent = 207, kLeading = 144;

// Weight and slant are written straight to the fields, and the result has no glyph yet: the caller
// still has to run BuildGlyphs or ApplyFont before reading points or metrics.
CTextRun MakeRun(char16_t c, int32_t size, int32_t weight = 0, uint8_t italic = 0, const char* font = kSans) {
    CTextRun run(font, size);
    run.SetCharacter(c);
    run.m_fontWeight = weight;
    run.m_italic = italic;
    return run;
}

std::vector<CPoint2D> Points(std::initializer_list<std::pair<double, double>> xy) {
    std::vector<CPoint2D> points;
    for (auto [x, y] : xy)
        points.emplace_back(x, y);
    return points;
}

// Compares coordinates with ==, without the tolerance of IsSamePoint and IsEqual. Lists of
// different length are unequal, so callers need no size check first.
bool Exact(const std::vector<CPoint2D>& a, const std::vector<CPoint2D>& b) {
    return std::ranges::equal(a, b, [](const CPoint2D& p, const CPoint2D& q) { return p.x == q.x && p.y == q.y; });
}

} // namespace

// 'A' of DejaVu Sans (two contours of straight lines): at size 1024 the outline is the font's own
// (1/1024 em) one em lower; every figure's last path point closes it, only the very last outline point.
TEST(TextRun, GlyphOfStraightLinesKeepsTheFontsPointsAndTypes) {
    CTextRun run = MakeRun(u'A', 1024);
    ASSERT_TRUE(run.BuildGlyphs());
    // In these arrays 6 starts a figure, 2 ends a straight line and 3 closes. The first figure has
    // 4 points and the second 9; at index 3 the path has a 3 where the outline has a plain 2.
    const std::vector<uint8_t> pathTypes = {6, 2, 2, 3, 6, 2, 2, 2, 2, 2, 2, 2, 3};
    const std::vector<uint8_t> outlineTypes = {6, 2, 2, 2, 6, 2, 2, 2, 2, 2, 2, 2, 3};
    EXPECT_EQ(run.m_pathTypes, pathTypes);
    EXPECT_EQ(run.m_outlineTypes, outlineTypes);
    // y grows downwards and the baseline lies at 1024, one em below the top, so the feet of the
    // letter have y = 1024 and its top edge 278. Each figure repeats its first point as its last.
    const auto expected = Points({{350, 377},
                                  {213, 749},
                                  {487, 749},
                                  {350, 377},
                                  {293, 278},
                                  {407, 278},
                                  {692, 1024},
                                  {587, 1024},
                                  {519, 833},
                                  {182, 833},
                                  {114, 1024},
                                  {8, 1024},
                                  {293, 278}});
    // Stops the test on a mismatch, since the loop below indexes the run's arrays by the expected
    // size.
    ASSERT_EQ(run.m_outlinePoints.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(run.m_outlinePoints[i].IsSamePoint(expected[i])) << i;
        EXPECT_TRUE(run.m_pathPoints[i].IsSamePoint(expected[i])) << i;
    }
    // The advance is the truncated scaled width plus 1: 1024 × 700 / 1024 + 1 = 701.
    EXPECT_EQ(run.m_advance, 701);
    EXPECT_DOUBLE_EQ(run.m_ascent, kAscent);
    EXPECT_DOUBLE_EQ(run.m_descent, kDescent);
    EXPECT_DOUBLE_EQ(run.m_leading, kLeading);
    EXPECT_EQ(run.m_lineHeight, kAscent + kDescent + kLeading);
}

TEST(TextRun, MetricsAndPointsScaleWithTheSize) {
    CTextRun run = MakeRun(u'A', 12);
    ASSERT_TRUE(run.BuildGlyphs());
    // Points are scaled without rounding to whole pixels: 350 × 12 / 1024 = 4.1015625. The ascent
    // stays fractional too (9.5625), while advance and line height are whole numbers.
    EXPECT_DOUBLE_EQ(run.m_outlinePoints[0].x, 350 * 12 / 1024.0);
    EXPECT_DOUBLE_EQ(run.m_outlinePoints[0].y, 377 * 12 / 1024.0);
    EXPECT_EQ(run.m_advance, 9); // trunc(12 × 700 / 1024) + 1
    EXPECT_DOUBLE_EQ(run.m_ascent, 12.0 * kAscent / 1024);
    EXPECT_EQ(run.m_lineHeight, 13); // trunc(12 × 1167 / 1024)
    EXPECT_EQ(run.GetAdvance(1.0), 9);
}

// 'g' begins with a quadratic segment: on the path it becomes a cubic with controls at a third and two
// thirds; the outline keeps the quadratic control.
TEST(TextRun, QuadraticSegmentsBecomeCubicOnThePath) {
    CTextRun run = MakeRun(u'g', 1024);
    ASSERT_TRUE(run.BuildGlyphs());
    ASSERT_EQ(run.m_outlinePoints.size(), 55u);
    EXPECT_EQ(std::vector<uint8_t>(run.m_outlineTypes.begin(), run.m_outlineTypes.begin() + 3),
              (std::vector<uint8_t>{6, 4, 2}));
    EXPECT_TRUE(run.m_outlinePoints[1].IsSamePoint(CPoint2D(465, 638)));
    EXPECT_EQ(std::vector<uint8_t>(run.m_pathTypes.begin(), run.m_pathTypes.begin() + 4),
              (std::vector<uint8_t>{6, 4, 4, 2}));
    // The quadratic runs from (465, 738) over the control (465, 638) to (423, 583). Each cubic
    // control lies two thirds of the way from its end point to that control: 738 − 2/3 × 100 =
    // 2014/3 for the first, and 423 + 2/3 × 42 = 451, 583 + 2/3 × 55 = 1859/3 for the second.
    const auto expected = Points({{465, 738}, {465, 2014 / 3.0}, {451, 1859 / 3.0}, {423, 583}});
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(run.m_pathPoints[i].IsSamePoint(expected[i])) << i;
    // A type 4 entry in the outline is one quadratic control, which the path replaces by two cubic
    // ones, so the path is longer by exactly this count.
    const auto controls = std::ranges::count(run.m_outlineTypes, 4);
    EXPECT_EQ(run.m_pathPoints.size(), run.m_outlinePoints.size() + size_t(controls));
    EXPECT_EQ(run.m_pathTypes.size(), run.m_pathPoints.size());
    EXPECT_EQ(run.m_pathTypes.back(), 3);
    EXPECT_EQ(run.m_outlineTypes.back(), 3);
}

// The text editor's face gives the same glyphs as a run's own face, whatever styles follow each other,
// only placed with the ascent (not one em) above the baseline.
TEST(TextRun, ApplyFontMatchesBuildGlyphsAcrossStyleChanges) {
    // The face and the current name live across all steps, so a style left over from the step
    // before would show up as a wrong glyph.
    CFontFace face;
    std::string current;
    struct Step {
        int32_t weight;
        uint8_t italic;
    };
    // The order matters: it repeats a style, drops bold, sets both styles at once, drops bold
    // while italic stays, and then turns italic off and on again.
    for (const Step& s : {Step{700, 0}, Step{700, 0}, Step{0, 0}, Step{700, 1}, Step{0, 1}, Step{0, 0}, Step{0, 1}}) {
        SCOPED_TRACE(testing::Message() << s.weight << " " << int(s.italic));
        CTextRun built = MakeRun(u'R', 40, s.weight, s.italic);
        ASSERT_TRUE(built.BuildGlyphs());
        CTextRun applied = MakeRun(u'R', 40, s.weight, s.italic);
        ASSERT_TRUE(applied.ApplyFont(face, current));
        EXPECT_EQ(current, kSans);
        EXPECT_EQ(applied.m_advance, built.m_advance);
        EXPECT_EQ(applied.m_lineHeight, built.m_lineHeight);
        EXPECT_EQ(applied.m_outlineTypes, built.m_outlineTypes);
        ASSERT_EQ(applied.m_outlinePoints.size(), built.m_outlinePoints.size());
        // For size 40 this is 208 × 40 / 1024 = 8.125: the glyph from ApplyFont sits that much
        // higher than the one from BuildGlyphs.
        const double shift = (1024 - kAscent) * 40 / 1024.0;
        for (size_t i = 0; i < built.m_outlinePoints.size(); ++i) {
            EXPECT_DOUBLE_EQ(applied.m_outlinePoints[i].x, built.m_outlinePoints[i].x) << i;
            // A tolerance is needed for y because adding the shift can round differently from
            // scaling with the em; x takes no shift and is compared more tightly.
            EXPECT_NEAR(applied.m_outlinePoints[i].y + shift, built.m_outlinePoints[i].y, 1e-9) << i;
        }
    }
    // Bold and italic really change the glyph.
    CTextRun regular = MakeRun(u'R', 40), bold = MakeRun(u'R', 40, 700), italic = MakeRun(u'R', 40, 0, 1);
    ASSERT_TRUE(regular.BuildGlyphs() && bold.BuildGlyphs() && italic.BuildGlyphs());
    EXPECT_GT(bold.m_advance, regular.m_advance);
    EXPECT_FALSE(Exact(italic.m_outlinePoints, regular.m_outlinePoints));
}

TEST(TextRun, UnknownFontKeepsTheEarlierGlyph) {
    CTextRun run = MakeRun(u'A', 12);
    ASSERT_TRUE(run.BuildGlyphs());
    const CTextRun before = run;
    run.SetFontName("No Such Family");
    EXPECT_FALSE(run.BuildGlyphs());
    // The name takes part in IsEqual, so it is put back first; what is then compared is whether
    // the failed build left the glyph and metrics alone.
    run.SetFontName(kSans);
    EXPECT_TRUE(run.IsEqual(before));

    // The editor's face tries again for a while, then gives up; the current name is the run's.
    CFontFace face;
    // Starts with a name other than the run's, so ApplyFont has to look for the new family and the
    // change of the name can be seen even though the call fails.
    std::string current = kSans;
    run.SetFontName("No Such Family");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(run.ApplyFont(face, current));
    // Only a lower bound on the retries is checked, so a slow machine cannot make this fail; the
    // steady clock is not affected by changes to the system time.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_EQ(current, "No Such Family");
    EXPECT_TRUE(Exact(run.m_pathPoints, before.m_pathPoints));
    EXPECT_EQ(run.m_advance, before.m_advance);
}

TEST(TextRun, AdvanceOfLineBreaksAndRaisedCharacters) {
    CTextRun lineBreak = MakeRun(u'\r', 30);
    EXPECT_EQ(lineBreak.m_charKind, RunCharKind::LineBreak);
    ASSERT_TRUE(lineBreak.BuildGlyphs());
    EXPECT_EQ(lineBreak.GetAdvance(1.0), 0);
    // A line break takes no width but still gets a height from its font.
    EXPECT_GT(lineBreak.m_lineHeight, 0);

    CTextRun run;
    run.m_advance = 10;
    struct Case {
        int32_t position;
        double factor;
        int32_t advance;
    };
    // For a position other than 0 the advance is divided by the factor and cut to a whole number:
    // 10 / 0.75 gives 13 and 10 / 2 gives 5. Position 0 ignores the factor, and a factor of 0
    // leaves the advance as it is instead of dividing.
    for (const Case& c : {Case{0, 0.5, 10}, Case{1, 0.75, 13}, Case{2, 2.0, 5}, Case{1, 0.0, 10}}) {
        run.m_charPosition = c.position;
        EXPECT_EQ(run.GetAdvance(c.factor), c.advance) << c.position << " " << c.factor;
    }
}

TEST(TextRun, CharactersAndFontNamesFollowUtf8AndUtf16) {
    struct Case {
        char16_t c;
        uint8_t kind;
        // Two-byte characters are stored low byte first, so U+0416 becomes 0x16, 0x04. U+00E9
        // takes this form as well although its value fits in one byte; unused bytes are 0.
        std::array<uint8_t, 3> bytes;
        const char* text;
    };
    const Case cases[] = {
        {u'A', RunCharKind::SingleByte, {0x41, 0, 0}, "A"},
        {u'\u00E9', RunCharKind::DoubleByte, {0xE9, 0x00, 0}, "\u00E9"},
        {u'\u0416', RunCharKind::DoubleByte, {0x16, 0x04, 0}, "\u0416"},
        {u'\u4E2D', RunCharKind::DoubleByte, {0x2D, 0x4E, 0}, "\u4E2D"},
        {u'\r', RunCharKind::LineBreak, {13, 0, 0}, "\r"},
    };
    for (const Case& c : cases) {
        CTextRun run;
        run.SetCharacter(c.c);
        EXPECT_EQ(run.m_charKind, c.kind) << c.text;
        EXPECT_EQ(run.m_char, c.bytes) << c.text;
        EXPECT_EQ(run.GetCharacter(), c.c) << c.text;
        EXPECT_EQ(run.GetCharacterText(), c.text);
    }
    CTextRun foreign;
    foreign.m_char = {0xE9, 0, 0}; // a code-page byte in a single-byte run
    // A single byte of 0xE9 is not guessed at by some code page but read as the replacement
    // character.
    EXPECT_EQ(foreign.GetCharacter(), u'\uFFFD');

    struct Name {
        std::string given;
        std::string kept;
    };
    std::string accents, cyrillic;
    for (int k = 0; k < 15; ++k)
        accents += "\u00E9";
    for (int k = 0; k < 16; ++k)
        cyrillic += "\u0416";
    // The name field has 32 bytes, the last one a terminating 0, and a cut never splits a UTF-8
    // character. 15 accents and "ab" make 32 bytes, so the "b" goes; 16 Cyrillic letters also make
    // 32, but 31 would halve the last one, so 30 stay. Behind the 6 bytes of two Chinese
    // characters 25 are left, which hold 12 letters, 24 bytes.
    for (const Name& n :
         {Name{"Arial", "Arial"}, Name{accents + "ab", accents + "a"}, Name{cyrillic, cyrillic.substr(0, 30)},
          Name{"\u4E2D\u6587" + cyrillic, "\u4E2D\u6587" + cyrillic.substr(0, 24)}}) {
        CTextRun run(n.given, 10);
        EXPECT_EQ(run.GetFontName(), n.kept);
        EXPECT_LE(n.kept.size(), 31u);
        // The rest of the field must be zeroed, since the record stores all 32 bytes and IsEqual
        // compares them past the end of the name too.
        EXPECT_TRUE(
            std::all_of(run.m_fontName.begin() + n.kept.size(), run.m_fontName.end(), [](char c) { return c == 0; }));
    }
}

// The record's byte layout, from the writer's side and the reader's.
TEST(TextRun, RecordLayout) {
    // Neighbouring fields mostly get different values, so that two swapped in the writer or the
    // reader change the bytes.
    CTextRun run("Ab", 12);
    run.m_charKind = RunCharKind::DoubleByte;
    run.m_char = {0x16, 0x04, 0};
    run.m_stateBytes = {1, 2};
    run.m_charPosition = 3;
    run.m_formatByte = 4;
    run.m_fontWeight = 700;
    run.m_italic = 0;
    run.m_colour = 0x123456;
    run.m_advance = 9;
    run.m_lineHeight = 13;
    run.m_layoutWords = {21, 22, 23, 24};
    run.m_ascent = 1.5;
    run.m_descent = 2.5;
    run.m_leading = 3.5;
    run.m_runOption = 5;
    run.m_x = 6.25;
    run.m_y = 7.75;
    run.m_lineSpacing = 8;
    run.m_indent = 9;
    run.m_leftMargin = 10;
    run.m_rightMargin = 11;
    run.m_alignment = 2;
    run.m_wholeText = 1;
    run.m_spareString = "s";
    run.m_url = "u";
    run.m_target = 2;
    run.m_pathPoints = Points({{1, 2}, {3, 4}});
    run.m_pathTypes = {6, 3};
    run.m_outlinePoints = Points({{5, 6}});
    run.m_outlineTypes = {7};

    ByteWriter w;
    // The point counts stand apart from the points: the path's count (2) follows the size, and the
    // outline's (1) comes between the two strings. The layout words are split as well, two before
    // the three metrics and two after.
    w.U8(1).I32(12).I32(2).Raw({1, 2}).I32(3).U8(4).I32(700).U8(0).I32(0x123456).I32(9).I32(13).I32(21).I32(22);
    w.F64(1.5).F64(2.5).F64(3.5).I32(23).I32(24).I32(5).F64(6.25).F64(7.75).I32(8).I32(9).I32(10).I32(11);
    w.U8(2).U8(1).Str("s").I32(1).Str("u").I32(2).Raw({0x16, 0x04, 0}).Raw({'A', 'b'});
    // Pads the two letters of the font name to its fixed 32 bytes.
    w.b.resize(w.b.size() + 30, 0);
    // The points come last, path before outline, each as its type byte and two doubles, 17 bytes
    // in all.
    w.U8(6).F64(1).F64(2).U8(3).F64(3).F64(4).U8(7).F64(5).F64(6);
    EXPECT_EQ(StoreBytes(run), w.b);

    auto loaded = LoadBytes<CTextRun>(w.b);
    // The record carries no opacity, so the loaded run takes the default of 100, which the
    // original has as well.
    EXPECT_TRUE(loaded->IsEqual(run));
    EXPECT_EQ(CTextRun().m_opacity, 100);
    // The size of a record without points, where each empty string still takes one byte.
    EXPECT_EQ(StoreBytes(*CTextRun().Clone()).size(), 156u);
}

// The opacity follows the record from schema 1 on; a record of schema 0 (the files written before) and
// one of the older component formats have none and read as fully opaque.
TEST(TextRun, OpacityIsStoredFromSchemaOneAndOlderRecordsReadOpaque) {
    CTextRun run("Ab", 12);
    run.m_opacity = 40;
    const Bytes before = StoreBytes(run, 0);
    Bytes now = before;
    // The opacity is a single byte after everything else, points included, so the rest of the
    // record is the same in both schemas.
    now.push_back(40);
    EXPECT_EQ(StoreBytes(run, kModelSchema), now);
    EXPECT_EQ(LoadBytes<CTextRun>(now, kModelSchema)->m_opacity, 40);
    EXPECT_EQ(LoadBytes<CTextRun>(before, 0)->m_opacity, 100);
    // Stays in force until the end of the test, so the loads of the current format have to come
    // before it. Under it even the number 3 does not make the reader expect an opacity.
    OldFormatScope old;
    EXPECT_EQ(LoadBytes<CTextRun>(before, 3)->m_opacity, 100);
}

TEST(TextRun, PointCountsBeyondTheRecordFailAndNegativeOnesReadNothing) {
    CTextRun run;
    Bytes bytes = StoreBytes(run);
    struct Case {
        size_t offset; // of the count
        int32_t count;
        bool fails;
    };
    // In a record without points the path's count lies at byte 5 and the outline's at byte 112.
    // Even a count of 1 fails, as its 17 bytes are not there. 0x10000000 points of two doubles
    // make 2^32 bytes, which would wrap to 0 in 32 bits.
    for (const Case& c : {Case{5, 0x7FFFFFFF, true}, Case{5, 1, true}, Case{112, 0x10000000, true}, Case{5, -4, false},
                          Case{112, -1, false}}) {
        Bytes b = bytes;
        // The count is not aligned within the record, so its bytes are copied rather than written
        // through an int pointer.
        std::memcpy(&b[c.offset], &c.count, 4);
        CArchive ar(CArchive::Mode::Load, b);
        CTextRun loaded;
        if (c.fails) {
            EXPECT_THROW(loaded.Serialize(ar, 0), quarnel::ArchiveError) << c.offset << " " << c.count;
        } else {
            loaded.Serialize(ar, 0);
            EXPECT_TRUE(loaded.m_pathPoints.empty() && loaded.m_outlinePoints.empty());
            // A negative count acts like 0, and the fields after it are still read from their
            // right places up to the end.
            EXPECT_TRUE(ar.AtEnd());
        }
    }
}

TEST(TextRun, CloneCopyFromAndEquality) {
    CTextRun run = MakeRun(u'B', 20);
    ASSERT_TRUE(run.BuildGlyphs());
    run.m_stateBytes = {1, 1};
    run.SetUrl("http://example.org");
    run.SetTarget(3);
    auto clone = run.Clone();
    EXPECT_TRUE(clone->IsEqual(run));
    EXPECT_EQ(StoreBytes(*clone), StoreBytes(run));

    CTextRun copy;
    copy.CopyFrom(run);
    // CopyFrom does not take over the state bytes, unlike Clone; that difference alone is enough
    // to make the copy unequal below.
    EXPECT_EQ(copy.m_stateBytes, (std::array<uint8_t, 2>{0, 0}));
    EXPECT_TRUE(Exact(copy.m_pathPoints, run.m_pathPoints));
    EXPECT_EQ(copy.m_url, "http://example.org");
    EXPECT_FALSE(copy.IsEqual(run));

    // Points compare within 0.00001; every other field exactly.
    struct Change {
        const char* what;
        void (*apply)(CTextRun&);
        bool equal;
    };
    const Change changes[] = {
        {"point by 1e-6", [](CTextRun& r) { r.m_pathPoints[0].x += 1e-6; }, true},
        {"point by 1e-3", [](CTextRun& r) { r.m_outlinePoints[0].y += 1e-3; }, false},
        {"opacity", [](CTextRun& r) { r.m_opacity = 50; }, false},
        {"ascent", [](CTextRun& r) { r.m_ascent += 1e-9; }, false},
        {"font name byte after the end", [](CTextRun& r) { r.m_fontName[31] = 'x'; }, false},
        {"layout word", [](CTextRun& r) { r.m_layoutWords[3] = 1; }, false},
        {"target", [](CTextRun& r) { r.m_target = 0; }, false},
    };
    // Every change is made to a fresh clone, so one difference cannot hide behind an earlier one.
    for (const Change& c : changes) {
        auto changed = run.Clone();
        c.apply(*changed);
        EXPECT_EQ(changed->IsEqual(run), c.equal) << c.what;
    }
}

// A square with a square hole, then a triangle made of one cubic, drawn at the positions given.
TEST(TextRun, DrawOutlineFillsThePathInTheRunsColourInsideTheClip) {
    CTextRun run;
    run.m_pathPoints = Points(
        {{0, 0}, {16, 0}, {16, 16}, {0, 16}, {4, 4}, {12, 4}, {12, 12}, {4, 12}, {20, 0}, {24, 5}, {22, 10}, {20, 16}});
    // The last figure is a single cubic: start, two controls, and a closing point that is also the
    // curve's end. Square and hole run in the same direction, so the hole stays empty only under
    // an even-odd fill, not a winding one.
    run.m_pathTypes = {6, 2, 2, 3, 6, 2, 2, 3, 6, 4, 4, 3};
    std::vector<CPoint2D> positions;
    for (const CPoint2D& p : run.m_pathPoints)
        positions.emplace_back(p.x + 2.7, p.y + 2.7); // truncated to whole pixels: +2

    struct Case {
        int32_t colour;
        quarnel::Rgba shown;
    };
    // Colours hold red in the low byte, so 0x0000FF is pure red. A white run is drawn in a brown
    // instead, which can be told from the white buffer.
    for (const Case& c : {Case{0x0000FF, {255, 0, 0, 255}}, Case{0xFFFFFF, {0x99, 0x33, 0x00, 255}}}) {
        run.m_colour = c.colour;
        quarnel::PixelBuffer pixels(40, 24, 0xFFFFFFFF);
        {
            quarnel::DrawContext dc(pixels);
            // After truncation the square covers 2 to 18 and its hole 6 to 14. The clip ends at x
            // = 14, so the pixel at (16, 3) lies in the square's right side but stays white.
            run.DrawOutline(dc, positions, {0, 0, 14, 24});
        }
        EXPECT_EQ(pixels.PixelRgba(3, 3), c.shown);                               // the square
        EXPECT_EQ(pixels.PixelRgba(10, 10), (quarnel::Rgba{255, 255, 255, 255})); // its hole
        EXPECT_EQ(pixels.PixelRgba(16, 3), (quarnel::Rgba{255, 255, 255, 255}));  // clipped away
        EXPECT_EQ(pixels.PixelRgba(0, 0), (quarnel::Rgba{255, 255, 255, 255}));   // outside
    }
    run.m_colour = 0x0000FF;
    quarnel::PixelBuffer pixels(40, 24, 0xFFFFFFFF);
    {
        quarnel::DrawContext dc(pixels);
        // The wider clip lets the third figure through. Its straight side is at x = 22 and its
        // curve reaches about x = 24 near y = 10, so (23, 10) is filled and (30, 10) is not.
        run.DrawOutline(dc, positions, {0, 0, 40, 24});
    }
    EXPECT_EQ(pixels.PixelRgba(23, 10), (quarnel::Rgba{255, 0, 0, 255})); // inside the curved triangle
    EXPECT_EQ(pixels.PixelRgba(30, 10), (quarnel::Rgba{255, 255, 255, 255}));
}
