/*
 * Checks CFontFace against the DejaVu fonts installed on the machine: choice of face, metrics,
 * outlines, synthetic styles, fallback for missing characters and use from several threads. Many
 * tests build a small CSystemFontList whose file paths come from the process-wide list, which lets
 * them set family names, styles and face indices of their own over real font files. Select comes
 * before GetGlyph and hands back the style bits that still have to be synthesised. Outlines are in
 * 1/1024 em with y down, so points above the baseline have negative y.
 */
#include "model/fonts/font_face.h"

#include "model/fonts/font_objects.h"
#include "model/fonts/ft_library.h"
#include "model/fonts/system_font_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The file of a family's regular face in the installed list; the tests build small lists around it.
std::string InstalledRegularFile(const char* family) {
    const FontFamilyEntry* entry = GetSystemFontList()->FindFamily(family);
    // An unlisted family gives an empty string, so a test can stop with a plain failure instead of
    // reading through a null entry.
    return entry && !entry->styles.empty() ? entry->styles[0].path : std::string();
}

// The weight follows the bold bit, and width and language are fixed, so families made here differ
// in name, path, index and style alone.
InstalledFace Face(const char* family, const std::string& path, int32_t index = 0, uint8_t style = 0) {
    return {{family}, path, index, style, (style & kFontStyleBold) ? 700 : 400, 100, {"en"}};
}

struct Box {
    int32_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// Starts from the first point rather than zero, so a glyph on one side of an axis is not stretched
// to the origin; at(0) throws on an empty outline. Control points count too, so the box can reach
// past the curve itself.
Box BoundsOf(const std::vector<GlyphOutlinePoint>& points) {
    Box b{points.at(0).x, points.at(0).y, points.at(0).x, points.at(0).y};
    for (const auto& p : points) {
        b.xMin = std::min(b.xMin, p.x), b.xMax = std::max(b.xMax, p.x);
        b.yMin = std::min(b.yMin, p.y), b.yMax = std::max(b.yMax, p.y);
    }
    return b;
}

// The shape rules every glyph outline keeps: contours start with a move-to and come back to it, a
// control point is followed by the on-curve point that ends its curve, and nothing strays outside a
// generous em box.
void ExpectWellFormed(const std::vector<GlyphOutlinePoint>& points, const std::string& what) {
    ASSERT_FALSE(points.empty()) << what;
    ASSERT_EQ(points.front().flags, kGlyphMoveTo) << what;
    size_t start = 0;
    // The extra turn at i == points.size() closes the last contour through the same branch as the
    // earlier ones. The end test comes first so that points[i] is not read there, and i > start
    // keeps a contour's own move-to from ending it.
    for (size_t i = 0; i <= points.size(); ++i) {
        if (i == points.size() || (i > start && points[i].flags == kGlyphMoveTo)) {
            const auto& first = points[start];
            const auto& last = points[i - 1];
            EXPECT_GT(i - start, 2u) << what << ": contour at " << start;
            EXPECT_EQ(last.flags, kGlyphOnCurve) << what << ": contour at " << start;
            EXPECT_TRUE(last.x == first.x && last.y == first.y) << what << ": contour at " << start << " is open";
            start = i;
            continue;
        }
        const auto& p = points[i];
        EXPECT_TRUE(p.flags == kGlyphMoveTo || p.flags == kGlyphOnCurve || p.flags == kGlyphControl) << what;
        if (p.flags == kGlyphControl) {
            ASSERT_LT(i + 1, points.size()) << what;
            EXPECT_EQ(points[i + 1].flags, kGlyphOnCurve) << what << ": control at " << i;
        }
        EXPECT_EQ(p.styleSet, 0) << what;
        EXPECT_TRUE(p.x > -512 && p.x < 1536 && p.y > -1280 && p.y < 512) << what << ": point " << i;
    }
}

// Writes a header line per character and a line per point, as text that can be stored and compared
// whole. The header opens with seven characters such as "U+4E00 ", which the missing-glyph test
// cuts off with substr(7), so that width must stay.
std::string DumpGlyphs(CFontFace& face, const std::u16string& chars, uint8_t styleBits) {
    std::ostringstream out;
    for (char16_t c : chars) {
        std::vector<GlyphOutlinePoint> points;
        const float advance = face.GetGlyph(points, c, styleBits);
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
        out << code << " advance " << advance << " points " << points.size() << "\n";
        // Without int() a byte-sized flag would be printed as a character, not as a number.
        for (const auto& p : points)
            out << int(p.flags) << " " << p.x << " " << p.y << "\n";
    }
    return out.str();
}

TEST(FontFace, GlyphOutlinesOfDejaVuSansMatchTheCommittedDump) {
    CFontFace face;
    uint8_t bits = 0;
    ASSERT_TRUE(face.Select("DejaVu Sans", bits));
    // The stored dump belongs to this one file, so another regular face fails here by name rather
    // than as a long difference in coordinates.
    ASSERT_EQ(fs::path(InstalledRegularFile("DejaVu Sans")).filename(), "DejaVuSans.ttf");
    EXPECT_EQ(face.GetFamilyName(), "DejaVu Sans");
    // Straight lines, curves, a hole, a composite accent, Cyrillic.
    const std::u16string chars = u"AgO\u00E9\u0416";
    const std::string dump = "# DejaVu Sans, regular: per character its advance, then flags, x, y of each point\n" +
                             DumpGlyphs(face, chars, 0);
    const fs::path expectedFile = fs::path(QUARNEL_TEST_DATA_DIR) / "dejavu_sans_glyphs.txt";
    // Written before the comparison, so a run that fails below still leaves the new outlines to
    // look at.
    if (const char* writeTo = std::getenv("QUARNEL_WRITE_GLYPH_DUMP")) {
        std::ofstream(writeTo) << dump;
    }
    std::ifstream in(expectedFile);
    ASSERT_TRUE(in) << expectedFile;
    const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(dump, expected) << "set QUARNEL_WRITE_GLYPH_DUMP to a file name to see the outlines made now";

    // These checks do not rest on the stored dump, so a dump taken from malformed outlines would
    // still fail here.
    for (char16_t c : chars) {
        std::vector<GlyphOutlinePoint> points;
        const float advance = face.GetGlyph(points, c, 0);
        ExpectWellFormed(points, "U+" + std::to_string(int(c)));
        EXPECT_GT(advance, 0);
        EXPECT_LE(BoundsOf(points).xMax, advance + 50);
    }
}

TEST(FontFace, SelectTakesTheListedStyleOrLeavesTheBitsToSynthesise) {
    const std::string sans = InstalledRegularFile("DejaVu Sans");
    const std::string mono = InstalledRegularFile("DejaVu Sans Mono");
    ASSERT_FALSE(sans.empty());
    ASSERT_FALSE(mono.empty());
    const std::string sansBold = fs::path(sans).replace_filename("DejaVuSans-Bold.ttf");
    CSystemFontList list({Face("Duo", sans), Face("Duo", sansBold, 0, kFontStyleBold), Face("Solo", mono)}, "");
    CFTLibrary library;
    struct Case {
        const char* family;
        uint8_t asked;
        bool selected;
        uint8_t bitsLeft;
        uint8_t faceStyle;
    };
    // bits goes in as the wanted style and comes out as what is left to synthesise. Duo has a
    // regular and a bold file: asked for bold it gives the bold face and 0, asked for italic it
    // falls back to the regular face and leaves the italic bit. Solo has one file, so both bits
    // stay. An unlisted family returns false and leaves bits unchanged.
    const Case cases[] = {
        {"Duo", 0, true, 0, 0},
        {"duo", kFontStyleBold, true, 0, kFontStyleBold},
        {"Duo", kFontStyleItalic, true, kFontStyleItalic, 0},
        {"Solo", kFontStyleBold | kFontStyleItalic, true, kFontStyleBold | kFontStyleItalic, 0},
        {"Missing", kFontStyleBold, false, kFontStyleBold, 0},
    };
    for (const Case& c : cases) {
        // A fresh face per case, since a failed Select keeps an earlier selection and HasFace
        // would then stay true for Missing.
        CFontFace face(list, library);
        uint8_t bits = c.asked;
        EXPECT_EQ(face.Select(c.family, bits), c.selected) << c.family << " " << int(c.asked);
        EXPECT_EQ(bits, c.bitsLeft) << c.family << " " << int(c.asked);
        EXPECT_EQ(face.HasFace(), c.selected) << c.family;
        if (c.selected) {
            EXPECT_EQ(face.GetStyle(), c.faceStyle) << c.family << " " << int(c.asked);
        }
    }

    // A family the list does not know leaves an earlier selection as it was.
    CFontFace face(list, library);
    uint8_t bits = 0;
    ASSERT_TRUE(face.Select("Solo", bits));
    EXPECT_FALSE(face.Select("Missing", bits));
    // This is the name in the font file, not the list's name Solo, so it tells which file is still
    // selected.
    EXPECT_EQ(face.GetFamilyName(), "DejaVu Sans Mono");
}

TEST(FontFace, MetricsAreTheFamilysScaledToAnEmOf1024) {
    CFontFace face;
    uint8_t bits = kFontStyleBold;
    ASSERT_TRUE(face.Select("DejaVu Sans", bits));
    // From the regular face's Windows ascent 1901, descent 483 on a 2048 em: leading 336; also for the
    // bold face, since they are the family's.
    EXPECT_EQ(face.GetAscent(), 1024 * 1901 / 2384);
    // The divisor is ascent plus descent, 1901 + 483 = 2384, not the em of 2048, and the division
    // truncates: ascent 816, descent 207, leading 144.
    EXPECT_EQ(face.GetDescent(), 1024 * 483 / 2384);
    EXPECT_EQ(face.GetLeading(), 1024 * 336 / 2384);
    const FontFamilyEntry* family = GetSystemFontList()->FindFamily("DejaVu Sans");
    EXPECT_TRUE(family->metricsKnown);
    EXPECT_EQ(family->ascent, 1901);
    EXPECT_EQ(family->descent, 483);
    EXPECT_EQ(family->internalLeading, 336);
}

TEST(FontFace, SyntheticBoldWidensAndSyntheticItalicSlantsTheOutline) {
    const std::string sans = InstalledRegularFile("DejaVu Sans");
    ASSERT_FALSE(sans.empty());
    CSystemFontList list({Face("Plain", sans)}, "");
    CFTLibrary library;
    CFontFace face(list, library);
    uint8_t bits = kFontStyleBold | kFontStyleItalic;
    ASSERT_TRUE(face.Select("Plain", bits));
    // With a real bold or italic face selected, the differences measured below would not be those
    // of the synthesis.
    ASSERT_EQ(bits, kFontStyleBold | kFontStyleItalic) << "the family has only a regular face";

    std::vector<GlyphOutlinePoint> regular, bold, italic, both;
    const float advance = face.GetGlyph(regular, u'H', 0);
    EXPECT_EQ(face.GetGlyph(bold, u'H', kFontStyleBold), advance);
    EXPECT_EQ(face.GetGlyph(italic, u'H', kFontStyleItalic), advance);
    EXPECT_EQ(face.GetGlyph(both, u'H', kFontStyleBold | kFontStyleItalic), advance);
    ExpectWellFormed(bold, "bold H");
    ExpectWellFormed(italic, "italic H");
    ExpectWellFormed(both, "bold italic H");

    // Bold: 2048 / 56 = 36 font units wider and taller, 18 in 1/1024 em.
    const Box r = BoundsOf(regular), b = BoundsOf(bold);
    EXPECT_NEAR((b.xMax - b.xMin) - (r.xMax - r.xMin), 18, 1);
    EXPECT_NEAR((b.yMax - b.yMin) - (r.yMax - r.yMin), 18, 1);

    // Italic: the same points, each moved right by 0x4E00 / 0x10000 of its height above the baseline.
    ASSERT_EQ(italic.size(), regular.size());
    for (size_t i = 0; i < regular.size(); ++i) {
        // y is negative above the baseline, so subtracting the shear moves a point right: y = -400
        // adds about 122 to x. The slack covers rounding in the shear and truncation in the
        // scaling.
        EXPECT_NEAR(italic[i].x, regular[i].x - regular[i].y * (0x4E00 / 65536.0), 1.5) << "point " << i;
        EXPECT_NEAR(italic[i].y, regular[i].y, 1) << "point " << i;
        EXPECT_EQ(italic[i].flags, regular[i].flags);
    }
    const Box i = BoundsOf(italic), bi = BoundsOf(both);
    EXPECT_GT(i.xMax, r.xMax + 200); // the top of an H at 729/1024 em moves about 222
    EXPECT_GT(bi.xMax, i.xMax);      // emboldened before the shear
}

TEST(FontFace, AMissingCharacterComesFromTheDefaultFontElseIsTheMissingGlyph) {
    const std::string sans = InstalledRegularFile("DejaVu Sans");
    const std::string mono = InstalledRegularFile("DejaVu Sans Mono");
    ASSERT_FALSE(sans.empty());
    ASSERT_FALSE(mono.empty());
    const char16_t onlyInSans = u'\u01C4'; // in DejaVu Sans, not in DejaVu Sans Mono
    const char16_t inNeither = u'\u4E00';
    CFTLibrary library;
    CSystemFontList withDefault({Face("Mono", mono), Face("Sans", sans)}, "sans");
    CSystemFontList withoutDefault({Face("Mono", mono), Face("Sans", sans)}, "");

    auto glyph = [&](CSystemFontList& list, const char* family, char16_t c, float* advance = nullptr) {
        CFontFace face(list, library);
        uint8_t bits = 0;
        EXPECT_TRUE(face.Select(family, bits));
        std::vector<GlyphOutlinePoint> points;
        const float a = face.GetGlyph(points, c, 0);
        if (advance)
            *advance = a;
        return DumpGlyphs(face, std::u16string(1, c), 0);
    };

    EXPECT_EQ(glyph(withDefault, "Mono", onlyInSans), glyph(withDefault, "Sans", onlyInSans));
    const std::string monoMissing = glyph(withoutDefault, "Mono", onlyInSans);
    EXPECT_NE(monoMissing, glyph(withDefault, "Sans", onlyInSans));
    // Missing from both: the face's own missing glyph, a real outline with an advance.
    float advance = 0;
    // Cutting off the character code leaves advance and points, so the missing glyphs shown for
    // two different characters can be compared.
    EXPECT_EQ(glyph(withDefault, "Mono", inNeither, &advance).substr(7), monoMissing.substr(7));
    EXPECT_GT(advance, 0);
    // The two fonts draw different missing glyphs; otherwise the match above could not tell
    // whether the glyph came from Mono or from the default font.
    EXPECT_NE(glyph(withDefault, "Sans", inNeither).substr(7), monoMissing.substr(7));
}

TEST(FontFace, WithoutAFaceOrAnOutlineTheAnswerIsEmpty) {
    CFTLibrary library;
    CSystemFontList list({Face("Gone", "/nonexistent/font.ttf")}, "");
    CFontFace face(list, library);
    // Stale points go in before the calls, so an outline that was merely left untouched would not
    // pass as empty.
    std::vector<GlyphOutlinePoint> points(4);
    EXPECT_EQ(face.GetGlyph(points, u'A', 0), 0);
    EXPECT_TRUE(points.empty());

    uint8_t bits = 0;
    EXPECT_FALSE(face.Select("Gone", bits)) << "a listed file that cannot be opened";
    EXPECT_FALSE(face.HasFace());
    EXPECT_FALSE(face.HasCharacter(u'A'));
    points.resize(4);
    EXPECT_EQ(face.GetGlyph(points, u'A', kFontStyleBold), 0);
    EXPECT_TRUE(points.empty());

    // A space has no outline but does advance.
    CFontFace sans;
    ASSERT_TRUE(sans.Select("DejaVu Sans", bits));
    points.resize(4);
    // 651 * 1024 / 2048 is 325.5, cut to 325 by the integer division: a whole number is expected
    // although GetGlyph returns a float.
    EXPECT_EQ(sans.GetGlyph(points, u' ', 0), 651 * 1024 / 2048);
    EXPECT_TRUE(points.empty());
}

// A font collection of two TrueType files: each file's table offsets move by where the file now starts.
std::string MakeCollection(const std::vector<std::string>& files) {
    std::vector<std::string> fonts;
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        fonts.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Padding to a multiple of 4 keeps the next font's tables aligned.
        while (fonts.back().size() % 4)
            fonts.back().push_back('\0');
    }
    auto put32 = [](std::string& s, size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k)
            s[at + k] = static_cast<char>(v >> (24 - 8 * k));
    };
    auto get32 = [](const std::string& s, size_t at) {
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k)
            v = (v << 8) | static_cast<unsigned char>(s[at + k]);
        return v;
    };
    // The header is a four-byte tag, version and font count, then one four-byte offset per font.
    // For two fonts it takes 20 bytes, which is where the first font starts.
    std::string out(12 + 4 * fonts.size(), '\0');
    out.replace(0, 4, "ttcf");
    put32(out, 4, 0x00010000);
    put32(out, 8, static_cast<uint32_t>(fonts.size()));
    for (size_t i = 0; i < fonts.size(); ++i) {
        const uint32_t base = static_cast<uint32_t>(out.size());
        std::string& font = fonts[i];
        const unsigned tables = (static_cast<unsigned char>(font[4]) << 8) | static_cast<unsigned char>(font[5]);
        // Table records start at byte 12 and take 16 bytes each, with the table's offset at byte 8
        // of the record. Offsets in a collection count from the start of the whole file, so a
        // table at 300 in a first font based at 20 moves to 320.
        for (unsigned t = 0; t < tables; ++t)
            put32(font, 12 + 16 * t + 8, get32(font, 12 + 16 * t + 8) + base);
        put32(out, 12 + 4 * i, base);
        out += font;
    }
    return out;
}

TEST(FontFace, AnUnknownFaceIndexIsFoundByTheFamilyNameAndRemembered) {
    const std::string sans = InstalledRegularFile("DejaVu Sans");
    const std::string mono = InstalledRegularFile("DejaVu Sans Mono");
    ASSERT_FALSE(sans.empty());
    ASSERT_FALSE(mono.empty());
    const fs::path ttc = fs::temp_directory_path() / ("font_face_test_" + std::to_string(::getpid()) + ".ttc");
    // The temporary stream closes at the end of this statement, so the file is fully written
    // before a face opens it.
    std::ofstream(ttc, std::ios::binary) << MakeCollection({sans, mono});

    CFTLibrary library;
    // Index -1 marks the face as unknown, so Select has to search the collection for the family
    // name.
    CSystemFontList list(
        {Face("dejavu sans mono", ttc, -1), Face("DejaVuSansMono", ttc, -1), Face("Carried Nowhere", ttc, -1)}, "");
    struct Case {
        const char* family;
        int32_t index;          // the index it learns
        const char* faceFamily; // the family of the face it selects
    };
    const Case cases[] = {
        {"dejavu sans mono", 1, "DejaVu Sans Mono"}, // FreeType's family name of the second face
        {"DejaVuSansMono", 1, "DejaVu Sans Mono"},   // only in the second face's name table
        {"Carried Nowhere", 0, "DejaVu Sans"},       // no face carries it: the first face
    };
    for (const Case& c : cases) {
        CFontFace face(list, library);
        uint8_t bits = 0;
        ASSERT_TRUE(face.Select(c.family, bits)) << c.family;
        // Read back from the list, not from face: Select stores the index it learned in the shared
        // family entry.
        EXPECT_EQ(list.FindFamily(c.family)->styles[0].faceIndex, c.index) << c.family;
        EXPECT_EQ(face.GetFamilyName(), c.faceFamily) << c.family;
    }
    // Each face of the file was opened once and is shared by every later selection.
    EXPECT_EQ(library.CachedFaceCount(), 2u);
    CFontFace again(list, library);
    uint8_t bits = 0;
    ASSERT_TRUE(again.Select("DejaVu Sans Mono", bits));
    EXPECT_EQ(library.CachedFaceCount(), 2u);
    fs::remove(ttc);
}

TEST(FontFace, FacesOnSeveralThreadsReadTheSameGlyphsAsOneThreadAlone) {
    const std::u16string chars = u"AaBbCcGgOoQqSs&@\u00E9\u0416";
    // Each call makes its own CFontFace, so the threads share the process-wide list and library.
    // Select asks for style 0 throughout and styleBits goes to GetGlyph, so both variants start
    // from the same regular face.
    auto readAll = [&](uint8_t styleBits) {
        CFontFace face;
        uint8_t bits = 0;
        face.Select("DejaVu Sans", bits);
        return DumpGlyphs(face, chars, styleBits);
    };
    const std::string expected[2] = {readAll(0), readAll(kFontStyleBold | kFontStyleItalic)};
    // One slot per thread, sized up front: no thread touches another's slot and the vector does
    // not grow, so the writes need no lock.
    std::vector<std::string> results(6);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < results.size(); ++t) {
        // t is captured by value because the loop goes on changing it; the references hold because
        // the threads are joined in this scope.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                std::string got = readAll(t % 2 ? kFontStyleBold | kFontStyleItalic : 0);
                if (got != expected[t % 2])
                    results[t] = "differs in round " + std::to_string(round);
            }
        });
    }
    for (auto& t : threads)
        t.join();
    for (const auto& r : results)
        EXPECT_EQ(r, "");
}

} // namespace
