// SWF static, plain edit and HTML edit texts into text elements with one formatted run per character.
#include "editor/document/import/swf_importer.h"
#include "editor/document/swf_mapping/text_mapping.h"
#include "model/movie_model.h"
#include "swf/model/text_field.h"

#include <gtest/gtest.h>

namespace {

using SWFMovieData::CTextField;

// The characters of the runs: a paragraph break as "|", a character 0 as "0".
std::string Characters(const CTextElement& text) {
    std::string s;
    for (const auto& run : text.m_runs) {
        if (run->IsLineBreak())
            s += '|';
        else if (run->m_charKind == RunCharKind::SingleByte && run->m_char[0] == 0)
            s += '0';
        else
            s += run->GetCharacterText();
    }
    return s;
}

// Runs markup or hand-filled fields through the importer's BuildText and reads the result back
// from the movie by id. GoogleTest makes a fresh fixture for each test, so ids and texts don't
// carry over from one test to another.
class TextImportTest : public ::testing::Test {
protected:
    // The id must be unused within the test: BuildText returns early for an id the movie already
    // holds, and the older text would come back. The default 4 therefore serves one call per test.
    const CTextElement& Build(const CTextField& field, int32_t id = 4) {
        importer.BuildText(field, id, 10);
        const CTextElement* text = movie.FindLibraryObject(id);
        EXPECT_NE(text, nullptr);
        return *text;
    }
    // Each call takes a new id, so one test can build several texts. References from earlier calls
    // stay valid, because the movie holds its texts by unique_ptr and a later insertion moves just
    // the pointers.
    const CTextElement& Html(const std::string& html) {
        CTextField field;
        field.m_textKind = CTextField::kHtmlEdit;
        field.m_initialText = html;
        // In twips, 20 to the pixel: runs outside a textformat tag get an indent of 2.
        field.m_indent = 40;
        return Build(field, ++nextId);
    }

    // Must stay declared before the importer, which is constructed with it; members are
    // initialised in declaration order.
    CMovieModel movie;
    CSwfImporter importer{movie, nullptr, "test.swf"};
    int32_t nextId = 100;
};

TEST_F(TextImportTest, HtmlTagsSetTheFormatOfTheCharactersThatFollow) {
    struct Case {
        std::string html;
        std::string characters;
    };
    // A closing p tag at the very end adds no break, while one followed by more markup or text
    // does. Blanks around the source are trimmed first, so they don't count as following text. An
    // unknown entity such as &zz; still yields one run, holding character 0, and entity names
    // match in either case.
    const Case cases[] = {
        {R"(<P ALIGN="CENTER"><FONT FACE="Verdana" SIZE="14" COLOR="#FF0000">Hi</FONT></P>)", "Hi"},
        {"<P>A</P><P>B</P>", "A|B"},
        {"<P>&lt;&zz;&AMP;</P>", "<0&"},
        {"<FONT>ab</FONT>", "ab"},
        {"<P>ab</P>cd", "ab|cd"},
        {"  <P>caf\xc3\xa9</P>  ", "caf\xc3\xa9"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(Characters(Html(c.html)), c.characters);
    }

    const CTextElement& hi = Html(cases[0].html);
    // For HTML the alignment sits on the runs; the element itself keeps -1.
    EXPECT_EQ(hi.m_alignment, -1);
    for (const auto& run : hi.m_runs) {
        EXPECT_EQ(run->GetFontName(), "Verdana");
        EXPECT_EQ(run->m_fontSize, 14);
        // Red goes in the low byte: #FF0000 is read as 0xFF0000 and stored as 0x0000FF, which is
        // 255.
        EXPECT_EQ(run->m_colour, 255);
        EXPECT_EQ(run->m_alignment, 2);
        EXPECT_EQ(run->m_indent, 2);
    }
    const CTextElement& accent = Html(cases[5].html);
    // U+00E9 would fit in one byte, yet it is held as a double-byte character.
    EXPECT_EQ(accent.m_runs[3]->m_charKind, RunCharKind::DoubleByte);
    EXPECT_EQ(accent.m_runs[3]->GetCharacter(), u'\u00e9');
}

TEST_F(TextImportTest, HtmlBoldItalicAndLinksCoverOnlyTheirText) {
    const CTextElement& styled = Html("<P><B>x</B>y<I>z</I></P>");
    ASSERT_EQ(Characters(styled), "xyz");
    EXPECT_EQ(styled.m_runs[0]->m_fontWeight, 700);
    EXPECT_EQ(styled.m_runs[1]->m_fontWeight, 400);
    EXPECT_EQ(styled.m_runs[1]->m_italic, 0);
    EXPECT_EQ(styled.m_runs[2]->m_italic, 1);

    const CTextElement& linked = Html(R"(<P><A HREF="u" TARGET="_top">link</A>more</P>)");
    ASSERT_EQ(Characters(linked), "linkmore");
    // The link is dropped after the first stretch of text behind its tag, so characters 0 to 3
    // carry it and "more" has an empty URL and target -1.
    for (size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(linked.m_runs[k]->m_url, k < 4 ? "u" : "");
        EXPECT_EQ(linked.m_runs[k]->m_target, k < 4 ? 3 : -1);
    }
}

// A closing font tag gives the characters after it the face, size and colour of the font tag around it.
TEST_F(TextImportTest, HtmlFontTagsCloseBackToTheOuterFormat) {
    const CTextElement& text = Html(R"(<P><FONT FACE="A" SIZE="12" COLOR="#0000FF">a<FONT FACE="B" SIZE="25" )"
                                    R"(COLOR="#FF0000">b</FONT>c</FONT>d</P>)");
    ASSERT_EQ(Characters(text), "abcd");
    // Colours are written with blue in the high byte, so #0000FF appears as 0xFF0000. The last
    // row, for "d", is the importer's default format, restored once both font tags have closed.
    const struct {
        const char* face;
        int32_t size;
        int32_t colour;
    } expected[] = {{"A", 12, 0xFF0000}, {"B", 25, 0x0000FF}, {"A", 12, 0xFF0000}, {"Arial", 31, 0}};
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(text.m_runs[k]->GetFontName(), expected[k].face);
        EXPECT_EQ(text.m_runs[k]->m_fontSize, expected[k].size);
        EXPECT_EQ(text.m_runs[k]->m_colour, expected[k].colour);
    }
}

// A textformat tag sets the margins, indent and leading of the paragraphs inside it (the field's own
// apply again after it closes) and the text's tab stops.
TEST_F(TextImportTest, HtmlTextformatSetsTheLayoutOfItsParagraphsAndTheTabStops) {
    const CTextElement& text = Html(R"(<TEXTFORMAT LEFTMARGIN="5" INDENT="-1" LEADING="3" TABSTOPS="40, 80">)"
                                    R"(<P>a</P></TEXTFORMAT><P>b</P>)");
    ASSERT_EQ(Characters(text), "a|b");
    struct Layout {
        int32_t left, right, indent, leading;
        bool operator==(const Layout&) const = default;
    };
    const Layout inside{5, 0, -1, 3}, field{0, 0, 2, 0};
    // Run 1 is the break. It is made at the closing p tag, while the textformat is still open, so
    // it has the inside layout; "b" is back to the field's.
    for (size_t k = 0; k < 3; ++k) {
        const CTextRun& r = *text.m_runs[k];
        EXPECT_TRUE((Layout{r.m_leftMargin, r.m_rightMargin, r.m_indent, r.m_lineSpacing} == (k < 2 ? inside : field)))
            << k << ": " << r.m_leftMargin << " " << r.m_rightMargin << " " << r.m_indent << " " << r.m_lineSpacing;
    }
    // Closing the textformat restores margins, indent and leading but leaves the tab stops, which
    // belong to the whole text.
    EXPECT_EQ(text.m_tabStops, (std::vector<int32_t>{40, 80}));
    EXPECT_TRUE(Html("<P>a</P>").m_tabStops.empty());
}

TEST_F(TextImportTest, AttributeAndNameTables) {
    struct Case {
        std::string_view name;
        int32_t align, target;
    };
    // Names match in any case. "justify" gives the same index as "left", and a name foreign to a
    // table gives -1, as does "_Self" for targets.
    for (const Case c : {Case{"left", 1, -1}, Case{"CENTER", 2, -1}, Case{"Right", 4, -1}, Case{"justify", 1, -1},
                         Case{"_top", -1, 3}, Case{"_blank", -1, 0}, Case{"_Self", -1, -1}}) {
        EXPECT_EQ(AlignIndexFromName(c.name), c.align) << c.name;
        EXPECT_EQ(TargetIndexFromName(c.name), c.target) << c.name;
    }
    struct Mapping {
        int32_t kind, code, value;
    };
    // Codes 1 and 2 swap meaning between kinds: code 1 maps to 2 for kind 0 but to 4 for kind 1.
    for (const Mapping m : {Mapping{0, 0, 1}, Mapping{0, 1, 2}, Mapping{0, 2, 4}, Mapping{0, 7, 1}, Mapping{1, 0, 1},
                            Mapping{1, 1, 4}, Mapping{1, 2, 2}, Mapping{1, 3, 1}, Mapping{1, 4, -1}, Mapping{2, 0, -1}})
        EXPECT_EQ(MapTextAlignment(m.kind, m.code), m.value) << m.kind << "/" << m.code;

    CTextRun format;
    importer.ParseFontAttributes(format,
                                 R"( face = " A very long font family name beyond 31 " color="#123456" size="9")");
    // Blanks around the name and inside the quotes are removed first, then the face is cut to 31
    // characters.
    EXPECT_EQ(format.GetFontName(), "A very long font family name be");
    EXPECT_EQ(format.m_colour, 0x563412);
    EXPECT_EQ(format.m_fontSize, 9);
    importer.ParseParagraphAttributes(format, R"(ALIGN="nowhere")");
    // The -1 of an unknown name, stored in an unsigned byte.
    EXPECT_EQ(format.m_alignment, 255);
}

TEST_F(TextImportTest, PlainEditTextTakesTheFieldFormatForEveryCharacter) {
    CTextField field;
    field.m_textKind = CTextField::kEdit;
    // The NUL is added as a char because a literal containing it would be cut there on conversion
    // to std::string. Import stops at it, so "cd" yields no runs.
    field.m_initialText = std::string("ab\r") + '\0' + "cd";
    field.m_fontName = "Courier";
    // Bit 1 is bold and bit 2 italic, so 3 sets both.
    field.m_fontStyle = 3;
    field.m_fontHeight = 250;
    field.m_red = 1;
    field.m_blue = 2;
    field.m_alpha = 128;
    field.m_alignment = 1;
    field.m_selectable = 1; // the SWF NoSelect bit
    field.m_border = 1;
    field.m_lineMode = CTextField::kPassword;
    field.m_maxLength = 12;
    field.m_variableName = "v";
    field.m_leading = 45;
    field.m_bounds = {100, 2100, -300, 500};
    const CTextElement& text = Build(field);
    EXPECT_EQ(Characters(text), "ab|");
    EXPECT_EQ(text.m_textType, 1);
    EXPECT_EQ(text.m_left, 5);
    EXPECT_EQ(text.m_right, 105);
    EXPECT_EQ(text.m_top, -15);
    EXPECT_EQ(text.m_option1, 0);
    EXPECT_EQ(text.m_option2, 1);
    EXPECT_EQ(text.m_lineType, 3);
    EXPECT_EQ(text.m_maxChars, 12);
    EXPECT_EQ(text.m_variableName, "v");
    // 250 twips are 12.5 pixels; the fraction is dropped.
    EXPECT_EQ(text.m_fontSize, 12);
    EXPECT_EQ(text.m_alignment, 4);
    EXPECT_EQ(text.m_lineSpacing, 2);
    // BuildText marks the first run with the text kind before any characters are added, and
    // filling in the format must leave that mark alone.
    EXPECT_EQ(text.m_runs.front()->m_wholeText, 1);
    for (const auto& run : text.m_runs) {
        EXPECT_EQ(run->GetFontName(), "Courier");
        EXPECT_EQ(run->m_fontSize, 12);
        EXPECT_EQ(run->m_colour, 0x020001);
        // Alpha 0 to 255 becomes a percentage: 128 gives 50.
        EXPECT_EQ(run->m_opacity, 50);
        EXPECT_EQ(run->m_fontWeight, 700);
        EXPECT_EQ(run->m_italic, 1);
        EXPECT_EQ(run->m_alignment, 4);
    }

    // A text whose id the movie already holds is not made again.
    field.m_initialText = "other";
    importer.BuildText(field, 4, 10);
    EXPECT_EQ(movie.m_texts.size(), 1u);
    EXPECT_EQ(Characters(*movie.FindLibraryObject(4)), "ab|");
}

TEST_F(TextImportTest, StaticTextLinesAreSeparatedByParagraphBreaks) {
    CTextField field;
    field.m_textKind = CTextField::kStatic;
    SWFMovieData::TextParagraph first, second;
    first.alignment = 1;
    first.indent = 60;
    SWFMovieData::TextRun run;
    run.fontName = "Times";
    run.height = 399;
    run.style = 2;
    run.red = 255;
    run.verticalPosition = SWFMovieData::TextRun::kSuperscript;
    run.text = "ab";
    // Stores a copy, so changing run below doesn't affect the first paragraph.
    first.runs = {run};
    run.style = 1;
    run.verticalPosition = SWFMovieData::TextRun::kSubscript;
    run.text = "c";
    // Two runs in one paragraph follow each other without a break, giving "cc".
    second.runs = {run, run};
    second.alignment = 2;
    field.m_paragraphs = {first, second};
    const CTextElement& text = Build(field);
    ASSERT_EQ(Characters(text), "ab|cc");
    const CTextRun& a = *text.m_runs[0];
    EXPECT_EQ(a.m_fontSize, 19);
    EXPECT_EQ(a.GetFontName(), "Times");
    EXPECT_EQ(a.m_alignment, 2);
    EXPECT_EQ(a.m_charPosition, 2);
    EXPECT_EQ(a.m_italic, 1);
    EXPECT_EQ(a.m_fontWeight, 400);
    EXPECT_EQ(a.m_colour, 255);
    // A static paragraph's indent becomes the x position of its characters: 60 twips are 3 pixels.
    EXPECT_EQ(a.m_x, 3);
    const CTextRun& c = *text.m_runs[3];
    EXPECT_EQ(c.m_alignment, 4);
    EXPECT_EQ(c.m_charPosition, 1);
    EXPECT_EQ(c.m_fontWeight, 700);
    // The break keeps the size of the line it ends.
    EXPECT_EQ(text.m_runs[2]->m_fontSize, 19);

    // With no characters, the one spare run the chain starts with is dropped, leaving none.
    CTextField empty;
    EXPECT_TRUE(Build(empty, 9).m_runs.empty());
}

} // namespace
