/*
 * Checks how the movie builder turns a text element into an SWF text field, without playing the
 * result. Most tests fill the fixture's text with one run per character, change single runs by
 * index, convert it as an HTML, dynamic or static text and compare the field's values. HTML texts
 * are judged by their markup and font list, dynamic texts by the settings of the whole text, and
 * static texts by their paragraphs and the runs merged within them. The last test instead builds a
 * whole movie, to see that two placements share one symbol. Lengths are given in pixels and
 * expected in twips, 20 to the pixel.
 */
#include "editor/document/builder/movie_builder.h"

#include "editor/document/builder/tests/fixture_projects.h"
#include "model/text_element.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using build_fixtures::FixtureMovie;
using build_fixtures::Rgb;
using SWFMovieData::CTextField;
using SWFMovieData::TextRun;

// One run per character of an ASCII text ('\r' a paragraph break), regular Arial 12 in black, left-aligned.
std::vector<std::unique_ptr<CTextRun>> Runs(const std::string& text) {
    std::vector<std::unique_ptr<CTextRun>> runs;
    for (char c : text) {
        auto run = std::make_unique<CTextRun>("Arial", 12);
        run->SetCharacter(char16_t(c));
        // Italic 0 and weight 400 give style 0, the plain state from which the tests change single
        // runs.
        run->m_italic = 0;
        run->m_fontWeight = 400;
        runs.push_back(std::move(run));
    }
    return runs;
}

// The builder points at the fixture's movie, so the fixture must stay declared before it. The text
// is not in that movie's library: it is handed to the conversion directly, and no symbol is
// recorded for it.
class TextConversionTest : public ::testing::Test {
public:
    std::unique_ptr<CTextField> Convert(int32_t type) {
        // Each call returns a new field and leaves the runs alone, so a test may change one
        // setting and convert again.
        text.m_textType = type;
        return builder.BuildTextField(&text);
    }
    // Indexes count paragraph breaks too, and the runs must be set first: an index past the end
    // throws.
    CTextRun& RunAt(size_t i) { return *text.m_runs.at(i); }

    FixtureMovie fixture;
    CMovieBuilder builder{&fixture.Movie(), nullptr};
    CTextElement text;
};

TEST_F(TextConversionTest, HtmlTextsWriteParagraphFontStyleAndLinkTags) {
    // The format step may be null for runs left as they are. Fonts are pairs of face and style,
    // where 0 is plain, 1 bold and 3 bold italic, in the order the writer meets them.
    struct Case {
        const char* name;
        std::string text;
        std::function<void(TextConversionTest&)> format;
        std::string html;
        std::vector<std::pair<std::string, int>> fonts;
    };
    const std::string font = R"(<font face="Arial" size="12" color="#000000">)";
    // Fonts are listed once for each tag that names a face and once more for a change of weight or
    // italic, without merging: "a\rb" lists Arial twice. Of two blanks in a row the first stays a
    // space and the second becomes &nbsp;, since HTML would fold them. No textformat tag is
    // expected, because the runs' margins, indent and spacing equal the text's.
    const std::vector<Case> cases{
        {"one run", "A", nullptr, R"(<p align="left">)" + font + "A</font></p>", {{"Arial", 0}}},
        {"an unknown alignment opens a left paragraph",
         "A",
         [](auto& t) { t.RunAt(0).m_alignment = 0; },
         R"(<p align="left">)" + font + "A</font></p>",
         {{"Arial", 0}}},
        {"a bold run after it",
         "AB",
         [](auto& t) { t.RunAt(1).m_fontWeight = 700; },
         R"(<p align="left">)" + font + "A<b>B</b></font></p>",
         {{"Arial", 0}, {"Arial", 1}}},
        {"a second paragraph repeats every tag",
         "a\rb",
         nullptr,
         R"(<p align="left">)" + font + R"(a</font></p><p align="left">)" + font + "b</font></p>",
         {{"Arial", 0}, {"Arial", 0}}},
        {"blanks and markup characters",
         "a  <>&\"'",
         nullptr,
         R"(<p align="left">)" + font + "a &nbsp;&lt;&gt;&amp;&quot;&apos;</font></p>",
         {{"Arial", 0}}},
        {"a link ends where the link changes",
         "xy",
         [](auto& t) {
             // Only the first run has a link, so it closes before "y" and none opens after it.
             t.RunAt(0).m_url = "http://q";
             t.RunAt(0).m_target = 3;
         },
         R"(<p align="left">)" + font + R"(<a href="http://q" target="_top">x</a>y</font></p>)",
         {{"Arial", 0}}},
        {"a colour change closes the link and opens a font tag",
         "xy",
         [](auto& t) {
             // The link is the same on both runs, yet it must close before the new font tag and
             // open again inside it to keep the tags nested. Both font tags stay open until the
             // paragraph ends.
             for (size_t i = 0; i < 2; ++i)
                 t.RunAt(i).m_url = "u", t.RunAt(i).m_target = 0;
             t.RunAt(1).m_colour = int32_t(Rgb(255, 0, 16));
         },
         R"(<p align="left">)" + font + R"(<a href="u" target="_blank">x</a><font color="#FF0010">)" +
             R"(<a href="u" target="_blank">y</a></font></font></p>)",
         {{"Arial", 0}}},
        {"bold italic, centred, another face and size",
         "Z",
         [](auto& t) {
             CTextRun& r = t.RunAt(0);
             r.SetFontName("Verdana");
             r.m_fontSize = 20;
             r.m_colour = int32_t(Rgb(10, 20, 30));
             r.m_fontWeight = 700;
             r.m_italic = 1;
             r.m_alignment = 2;
         },
         R"(<p align="center"><font face="Verdana" size="20" color="#0A141E"><b><i>Z</i></b></font></p>)",
         {{"Verdana", 3}}},
    };
    for (const Case& c : cases) {
        // New runs for each case keep one case's formatting out of the next. They must be in place
        // before the format step, which indexes them.
        text.m_runs = Runs(c.text);
        if (c.format)
            c.format(*this);
        const auto field = Convert(TextType::Html);
        EXPECT_EQ(field->m_initialText, c.html) << c.name;
        std::vector<std::pair<std::string, int>> fonts;
        for (const auto& use : field->m_htmlFonts)
            fonts.emplace_back(use.fontName, use.style);
        EXPECT_EQ(fonts, c.fonts) << c.name;
        // An HTML field has one font of its own, taken from the first font tag and not from the
        // text's settings.
        EXPECT_EQ(field->m_fontName, c.fonts.front().first) << c.name;
        EXPECT_EQ(field->m_fontStyle, c.fonts.front().second) << c.name;
        EXPECT_EQ(field->m_textKind, CTextField::kHtmlEdit);
    }
}

TEST_F(TextConversionTest, DynamicTextsCarryTheirPlainCharactersAndTheEditSettings) {
    // These runs are regular Arial 12 while the text itself is set to bold italic Verdana 18, so
    // the checks below show that the runs give only their characters.
    text.m_runs = Runs("a<\rb");
    text.m_left = 10, text.m_top = 20, text.m_right = 110, text.m_bottom = 45;
    // Only the middle option is on, and only the border is expected on.
    text.m_option1 = 0, text.m_option2 = 1, text.m_option3 = 0;
    text.m_lineType = 3;
    text.m_maxChars = 40;
    text.m_variableName = "score";
    text.m_embeddedChars = "0123";
    text.m_embeddedRangeNames = {"Uppercase", "Numerals"};
    text.m_fontName = "Verdana";
    text.m_fontWeight = 700;
    text.m_italic = 1;
    text.m_colour = int32_t(Rgb(1, 2, 3));
    text.m_fontSize = 18;
    text.m_alignment = 4;
    // Four different values, so two swapped fields would show: 2, 3, 4 and 5 pixels become 40, 60,
    // 80 and 100 twips.
    text.m_indent = 2, text.m_leftMargin = 3, text.m_rightMargin = 4, text.m_lineSpacing = 5;

    const auto field = Convert(TextType::Dynamic);
    EXPECT_EQ(field->m_textKind, CTextField::kEdit);
    EXPECT_EQ(field->m_initialText, "a<\rb") << "no escapes outside HTML";
    // The order is left, right, top, bottom: 10, 110, 20 and 45 pixels times 20.
    EXPECT_EQ(field->m_bounds, (RectRecord{200, 2200, 400, 900}));
    EXPECT_EQ(field->m_fontName, "Verdana");
    EXPECT_EQ(field->m_fontStyle, 3);
    EXPECT_EQ(field->m_selectable, 0);
    EXPECT_EQ(field->m_border, 1);
    EXPECT_EQ(field->m_editable, 0);
    EXPECT_EQ(field->m_lineMode, CTextField::kPassword);
    EXPECT_EQ(field->m_maxLength, 40);
    EXPECT_EQ(field->m_variableName, "score");
    EXPECT_EQ(field->m_embeddedChars, "0123");
    EXPECT_EQ(field->m_glyphSets, text.m_embeddedRangeNames);
    EXPECT_EQ((std::vector<int>{field->m_red, field->m_green, field->m_blue, field->m_alpha}),
              (std::vector<int>{1, 2, 3, 255}));
    EXPECT_EQ(field->m_fontHeight, 360);
    EXPECT_EQ(field->m_alignment, 2);
    EXPECT_EQ(field->m_indent, 40);
    EXPECT_EQ(field->m_leftMargin, 60);
    EXPECT_EQ(field->m_rightMargin, 80);
    EXPECT_EQ(field->m_leading, 100);
    EXPECT_TRUE(field->m_paragraphs.empty());

    // Alignment 1 and 2 of the model become left and centre.
    for (auto [model, swf] : {std::pair{1, 0}, {2, 1}}) {
        text.m_alignment = model;
        EXPECT_EQ(Convert(TextType::Dynamic)->m_alignment, swf);
    }
}

TEST_F(TextConversionTest, StaticTextsBecomeParagraphsOfFormatRuns) {
    // The break is run 2, so "c" to "f" are runs 3 to 6.
    text.m_runs = Runs("ab\rcdef");
    // Paragraph settings are read from the paragraph's first run alone, so setting them on "a" is
    // enough for "ab".
    RunAt(0).m_indent = 3;
    RunAt(0).m_alignment = 4;
    RunAt(0).m_lineSpacing = 2;
    RunAt(0).m_leftMargin = 1;
    RunAt(0).m_rightMargin = 5;
    RunAt(0).m_opacity = 50;
    RunAt(0).m_lineHeight = 14;
    RunAt(1).m_opacity = 100; // alpha alone does not split a run
    // "d" is raised and "e" lowered, so every neighbour in "cdef" differs and each character gets
    // its own run.
    RunAt(4).m_charPosition = 2;
    RunAt(5).m_charPosition = 1;
    RunAt(6).m_runOption = 3; // character spacing
    RunAt(6).m_fontWeight = 700;
    RunAt(6).m_italic = 1;
    RunAt(6).m_colour = int32_t(Rgb(9, 8, 7));
    text.m_fontSize = 99; // edit settings are not taken

    const auto field = Convert(TextType::Static);
    ASSERT_EQ(field->m_paragraphs.size(), 2u);
    const auto& first = field->m_paragraphs[0];
    EXPECT_EQ(first.indent, 60);
    EXPECT_EQ(first.alignment, 2);
    EXPECT_EQ(first.leading, 40);
    EXPECT_EQ(first.leftMargin, 20);
    EXPECT_EQ(first.rightMargin, 100);
    ASSERT_EQ(first.runs.size(), 1u);
    EXPECT_EQ(first.runs[0].text, "ab");
    EXPECT_EQ(first.runs[0].glyphCount, 2);
    // The merged run keeps the opacity of its first character: 50 percent of 255 is 127.5, cut to
    // 127. The 100 percent of "b" is dropped.
    EXPECT_EQ(first.runs[0].alpha, 127);
    EXPECT_EQ(first.runs[0].height, 240);
    EXPECT_EQ(first.runs[0].lineHeight, 280);
    EXPECT_EQ(first.runs[0].fontName, "Arial");

    const auto& second = field->m_paragraphs[1];
    // The second paragraph takes its settings from "c", which was left alone, and inherits nothing
    // from the first.
    EXPECT_EQ(second.alignment, 0);
    ASSERT_EQ(second.runs.size(), 4u);
    const std::vector<std::string> texts{second.runs[0].text, second.runs[1].text, second.runs[2].text,
                                         second.runs[3].text};
    EXPECT_EQ(texts, (std::vector<std::string>{"c", "d", "e", "f"}));
    EXPECT_EQ(second.runs[1].verticalPosition, TextRun::kSuperscript);
    EXPECT_EQ(second.runs[2].verticalPosition, TextRun::kSubscript);
    EXPECT_EQ(second.runs[0].verticalPosition, TextRun::kNormal);
    const TextRun& f = second.runs[3];
    EXPECT_EQ(f.letterSpacing, 60);
    EXPECT_EQ(f.style, 3);
    EXPECT_EQ((std::vector<int>{f.red, f.green, f.blue, f.alpha}), (std::vector<int>{9, 8, 7, 255}));

    // The edit settings keep the constructor's values.
    const CTextField defaults;
    // A static text skips the edit settings altogether; a size of 99 would otherwise show here as
    // 1980.
    EXPECT_EQ(field->m_fontHeight, defaults.m_fontHeight);
    EXPECT_EQ(field->m_selectable, defaults.m_selectable);
    EXPECT_TRUE(field->m_initialText.empty());
}

TEST_F(TextConversionTest, LeadingAndDoubledBreaksGiveEmptyRunsInTheBreaksFormat) {
    // Run 0 makes an empty paragraph, run 2 ends the one with "a", and run 3 makes another empty
    // one. Nothing follows the last break, so there is no fourth paragraph.
    text.m_runs = Runs("\ra\r\r");
    RunAt(0).m_fontSize = 30;
    RunAt(3).m_fontSize = 40;
    const auto field = Convert(TextType::Static);
    ASSERT_EQ(field->m_paragraphs.size(), 3u);
    for (size_t i : {size_t(0), size_t(2)}) {
        ASSERT_EQ(field->m_paragraphs[i].runs.size(), 1u) << i;
        EXPECT_EQ(field->m_paragraphs[i].runs[0].glyphCount, 0) << i;
        EXPECT_TRUE(field->m_paragraphs[i].runs[0].text.empty()) << i;
    }
    // An empty paragraph still needs a run, as its height comes from the break's own font size: 30
    // and 40 pixels give 600 and 800 twips.
    EXPECT_EQ(field->m_paragraphs[0].runs[0].height, 600);
    EXPECT_EQ(field->m_paragraphs[2].runs[0].height, 800);
    EXPECT_EQ(field->m_paragraphs[1].runs[0].text, "a");
}

TEST_F(TextConversionTest, ATextIsBuiltOnceForAllItsPlacements) {
    auto owned = std::make_unique<CTextElement>();
    owned->m_runs = Runs("hi");
    owned->m_textType = TextType::Dynamic;
    owned->m_fontName = "Arial";
    // The library takes ownership here, so the text must be complete before this and is known by
    // its id afterwards.
    const int32_t id = fixture.Movie().AddLibraryObject(std::move(owned));
    CTimeline* scene = fixture.Scene();
    CFrame* frame = FixtureMovie::Layer(scene)->GetFrame(1);
    fixture.Place(scene, frame, ElementKind::Text, id, 10, 10);
    fixture.Place(scene, frame, ElementKind::Text, id, 50, 50);
    builder.BuildMovie();
    const auto& placements = builder.GetResult()->m_scenes.at(0)->m_layers.at(0)->frames.at(0)->placements;
    ASSERT_EQ(placements.size(), 2u);
    EXPECT_EQ(placements[0]->symbolIndex, placements[1]->symbolIndex);
    EXPECT_EQ(builder.GetResult()->m_property->m_symbols.size(), 1u);
    // Without leave to create, the call only looks up what the build recorded, so a match proves
    // that the placements used that record.
    EXPECT_EQ(builder.SymbolIdForText(id, false), placements[0]->symbolIndex);
    // Even with leave to create, an id that the library does not hold gives 0.
    EXPECT_EQ(builder.SymbolIdForText(id + 100, true), 0) << "a missing text";
}

} // namespace
