// The line layout over runs whose metrics the tests set: paragraphs, breaking, alignment, vertical
// placement, box growth, and the positions the caret and the selection work with.
#include "editor/stage/text/text_editor.h"

#include "editor/stage/text/tests/text_test_support.h"

#include <gtest/gtest.h>

namespace {

using text_test::Characters;
using text_test::Fill;
using text_test::MetricRun;
using text_test::MetricRuns;

std::vector<double> Xs(const CTextEditor& editor) {
    std::vector<double> xs;
    for (const auto& run : editor.Runs())
        xs.push_back(run->m_x);
    return xs;
}

TEST(TextLayout, ALineFeedAfterACarriageReturnIsDroppedAndBreaksEndParagraphs) {
    CTextEditor editor;
    editor.SetBox(0, 0, 200, 50);
    editor.Runs() = MetricRuns(u"ab\r\ncd");
    editor.LayoutLines();
    EXPECT_EQ(Characters(editor.Runs()), "ab|cd");
    ASSERT_EQ(editor.Paragraphs().size(), 2u);
    EXPECT_EQ(editor.Paragraphs()[0].m_runCount, 3);
    EXPECT_TRUE(editor.Runs()[2]->IsLineBreak());
    EXPECT_EQ(editor.Paragraphs()[1].m_firstRun, 3u);
    EXPECT_EQ(editor.GetLineCount(), 2);

    // A lone break is a paragraph of its own; a line feed not after a break stays a character.
    Fill(editor, u"\r\ra\nb", 200);
    EXPECT_EQ(editor.Paragraphs().size(), 3u);
    EXPECT_EQ(editor.Runs().size(), 5u);
}

TEST(TextLayout, ParagraphsTakeTheirFirstRunsSettings) {
    CTextEditor editor;
    editor.SetBox(0, 0, 200, 50);
    editor.Runs() = MetricRuns(u"ab\rcd");
    editor.Runs()[0]->m_alignment = 2;
    editor.Runs()[0]->m_indent = 7;
    editor.Runs()[0]->m_lineSpacing = 4;
    editor.Runs()[0]->m_layoutWords[0] = 5;
    editor.Runs()[3]->m_alignment = 4;
    editor.LayoutLines();
    for (size_t k : {0u, 1u, 2u}) {
        EXPECT_EQ(editor.Runs()[k]->m_alignment, 2) << k;
        EXPECT_EQ(editor.Runs()[k]->m_indent, 7) << k;
        EXPECT_EQ(editor.Runs()[k]->m_lineSpacing, 4) << k;
        EXPECT_EQ(editor.Runs()[k]->m_layoutWords[0], 5) << k;
    }
    EXPECT_EQ(editor.Runs()[4]->m_alignment, 4);
}

TEST(TextLayout, ACharacterThatDoesNotFitStandsAloneAsFarRightAsItCan) {
    // max(3, w - right - advance), each character on its own line.
    struct Case {
        int32_t width, leftMargin, advance;
        double x;
    };
    const Case cases[] = {{26, 5, 15, 8}, {26, 5, 18, 5}, {26, 5, 22, 3}, {16, 0, 10, 3}, {12, 0, 10, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " " << c.leftMargin << " " << c.advance);
        CTextEditor editor;
        editor.SetBox(0, 0, c.width, 100);
        editor.Runs() = MetricRuns(u"abc", c.advance);
        for (auto& run : editor.Runs())
            run->m_leftMargin = c.leftMargin;
        editor.LayoutLines();
        ASSERT_EQ(editor.GetLineCount(), 3);
        for (int32_t l = 0; l < 3; ++l)
            EXPECT_EQ(editor.GetLine(l)->m_runCount, 1);
        for (double x : Xs(editor))
            EXPECT_EQ(x, c.x);
    }
}

TEST(TextLayout, LinesBreakBetweenAnyTwoCharactersWhereTheNextWouldPassTheRightMargin) {
    CTextEditor editor;
    // Box 40: three 10-pixel characters from x 3 end at 33, a fourth would pass 37.
    Fill(editor, u"abcd efg", 40);
    ASSERT_EQ(editor.GetLineCount(), 3);
    EXPECT_EQ(editor.GetLine(0)->m_runCount, 3);
    EXPECT_EQ(editor.GetLine(1)->m_runCount, 3); // "d e": the space counts as a character
    EXPECT_EQ(Xs(editor), (std::vector<double>{3, 13, 23, 3, 13, 23, 3, 13}));
    // An indent moves the first line only.
    editor.Runs()[0]->m_indent = 10;
    editor.LayoutLines();
    EXPECT_EQ(editor.GetLine(0)->m_runCount, 2);
    EXPECT_EQ(editor.Runs()[0]->m_x, 13);
    EXPECT_EQ(editor.Runs()[2]->m_x, 3);
}

TEST(TextLayout, CentredAndRightLinesShareTheirSlack) {
    struct Case {
        uint8_t alignment;
        std::vector<double> xs;
    };
    // Box 100: from 3 to 97, three characters of 10 leave 64.
    const Case cases[] = {{1, {3, 13, 23}},
                          {2, {35, 45, 55}},
                          {4, {67, 77, 87}},
                          // Alignments only foreign files hold are laid out left, every character placed.
                          {0, {3, 13, 23}},
                          {3, {3, 13, 23}},
                          {255, {3, 13, 23}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.alignment));
        CTextEditor editor;
        editor.SetBox(0, 0, 100, 50);
        editor.Runs() = MetricRuns(u"abc");
        editor.Runs()[0]->m_alignment = c.alignment;
        editor.LayoutLines();
        EXPECT_EQ(Xs(editor), c.xs);
        EXPECT_EQ(editor.GetLineCount(), 1);
    }
}

TEST(TextLayout, NegativeSpacingNeverMovesACharacterBeforeItsPredecessor) {
    for (uint8_t alignment : {1, 2, 4}) {
        for (int32_t spacing : {-50, -12, -5}) {
            SCOPED_TRACE(testing::Message() << int(alignment) << " " << spacing);
            CTextEditor editor;
            editor.SetBox(0, 0, 200, 50);
            editor.Runs() = MetricRuns(u"abcdef\rgh");
            for (auto& run : editor.Runs()) {
                run->m_alignment = alignment;
                run->m_runOption = spacing;
            }
            editor.Runs()[3]->m_runOption = 0; // a character with room after a squeezed one
            editor.LayoutLines();
            const std::vector<double> xs = Xs(editor);
            for (size_t k = 1; k < 6; ++k)
                EXPECT_GE(xs[k], xs[k - 1]) << k;
            for (double x : xs) {
                EXPECT_GE(x, 3);
                EXPECT_LE(x, 203);
            }
        }
    }
}

TEST(TextLayout, RaisedAndLoweredCharactersSitOnTheLinesSnappedMetrics) {
    CTextEditor editor;
    editor.SetBox(0, 0, 200, 100);
    editor.Runs() = MetricRuns(u"aAbc");
    // A tall character sets the line: ascent 16 snaps to 16.5, descent 2 to 2.5, gap 0 to 0.5.
    editor.Runs()[1]->m_ascent = 16;
    editor.Runs()[1]->m_lineHeight = 18;
    editor.Runs()[2]->m_charPosition = 2; // superscript
    editor.Runs()[3]->m_charPosition = 1; // subscript
    editor.LayoutLines();
    const CTextLine& line = *editor.GetLine(0);
    EXPECT_EQ(line.m_ascent, 16.5);
    EXPECT_EQ(line.m_height, 16.5 + 2.5 + 0.5);
    EXPECT_EQ(editor.Runs()[0]->m_y, 2 + 0.5 + 16.5 - 8.5);
    EXPECT_EQ(editor.Runs()[1]->m_y, 2 + 0.5);
    EXPECT_EQ(editor.Runs()[2]->m_y, 2 + 0.5);
    EXPECT_EQ(editor.Runs()[3]->m_y, 2 + 2.5 + 0.5 + 16.5 - (8.5 + 2.5 + 0.5) / 2);
    // Raised and lowered characters advance half their width.
    EXPECT_EQ(editor.Runs()[3]->m_x, editor.Runs()[2]->m_x + 5);
    // The next line starts below descent, ascent, the line's spacing and gap.
    editor.Runs()[0]->m_lineSpacing = 3;
    editor.Runs().push_back(MetricRun(u'\r'));
    editor.Runs().push_back(MetricRun(u'z'));
    editor.LayoutLines();
    EXPECT_EQ(editor.Runs()[5]->m_y, 2 + (2.5 + 16.5 + 3 + 0.5) + 0.5 + 8.5 - 8.5);
}

// The player sets the lines of a dynamic or HTML text without the font's line gap; a static text's lines
// keep it below their top, as the movie's records of the text do.
TEST(TextLayout, OnlyStaticTextsSetTheirLinesBelowTheFontsLineGap) {
    const struct {
        int32_t type;
        double gap;
    } cases[] = {{0, 3.5}, {1, 0.0}, {2, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        CTextEditor editor;
        editor.SetTextType(c.type);
        editor.SetBox(0, 0, 200, 100);
        editor.Runs() = MetricRuns(u"a\rb");
        for (auto& run : editor.Runs())
            run->m_leading = 3; // snaps to 3.5; ascent 8 to 8.5, descent 2 to 2.5
        editor.LayoutLines();
        EXPECT_EQ(editor.Runs()[0]->m_y, 2 + c.gap);
        EXPECT_EQ(editor.GetLine(0)->m_height, 2.5 + 8.5 + c.gap);
        EXPECT_EQ(editor.Runs()[2]->m_y, 2 + (2.5 + 8.5 + c.gap) + c.gap);
    }
}

TEST(TextLayout, TheBoxGrowsToFitTheTextAndNeverShrinks) {
    CTextEditor editor;
    // Three lines of 11.5 end at 36.5: the box reaches 36 + 4.
    Fill(editor, u"a\rb\rc", 100, 10);
    EXPECT_EQ(editor.BoxBottom(), 40);
    EXPECT_EQ(editor.TextRect(), (std::array<int32_t, 4>{0, 0, 100, 40}));
    editor.LayoutLines();
    EXPECT_EQ(editor.BoxBottom(), 40);
    Fill(editor, u"a", 100, 90);
    EXPECT_EQ(editor.BoxBottom(), 90);
    // An empty text keeps the box.
    Fill(editor, u"", 100, 5);
    EXPECT_EQ(editor.BoxBottom(), 5);
    EXPECT_EQ(editor.GetLineCount(), 0);
}

TEST(TextLayout, GrowBoxToFitMeasuresTheWidestCharacterWithItsMargins) {
    CTextEditor editor;
    Fill(editor, u"ab\rc", 10);
    editor.Runs()[1]->m_advance = 30;
    editor.Runs()[1]->m_leftMargin = 4;
    editor.Runs()[1]->m_rightMargin = 2;
    editor.Runs()[3]->m_indent = 50; // the first run of its paragraph: its indent counts
    editor.LayoutLines();
    EXPECT_EQ(editor.GrowBoxToFit(), 10);
    EXPECT_EQ(editor.BoxRight(), 50 + 10 + 6);
    EXPECT_EQ(editor.GrowBoxToFit(), 66);
    EXPECT_EQ(editor.BoxRight(), 66);
}

// "abcd|ef" in a box of 40: lines "abc", "d|", "ef".
class TextPositions : public ::testing::Test {
protected:
    void SetUp() override { Fill(editor, u"abcd\ref", 40); }
    std::string Name(const CTextRun* run) const {
        return run ? (run->IsLineBreak() ? std::string("|") : run->GetCharacterText()) : std::string("-");
    }
    std::string Selected() const {
        std::string s;
        for (const auto& run : editor.Runs())
            if (editor.IsRunSelected(run.get()))
                s += Name(run.get());
        return s;
    }
    CTextEditor editor;
};

TEST_F(TextPositions, TheRunsBeforeAndAtTheCaret) {
    struct Case {
        std::u16string text;
        int32_t line, column;
        std::string before, at;
    };
    const Case cases[] = {
        {u"abcd\ref", 0, 0, "-", "a"}, {u"abcd\ref", 0, 2, "b", "c"},
        {u"abcd\ref", 0, 3, "c", "d"}, // the end of a wrapped line: the next line's first character
        {u"abcd\ref", 1, 0, "c", "d"}, {u"abcd\ref", 1, 1, "d", "|"},
        {u"abcd\ref", 1, 2, "|", "-"}, // after a break: nothing from the next paragraph
        {u"abcd\ref", 2, 0, "|", "e"}, {u"abcd\ref", 2, 2, "f", "-"},
        {u"abcd\ref", 5, 0, "-", "-"}, // no such line
        {u"ab\r", 1, 0, "b", "-"},     // after a final break: the run before it
        {u"\r", 1, 0, "|", "-"},       // or the break when it stands alone
        {u"", 0, 0, "-", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << quarnel::Utf16ToUtf8(c.text) << " " << c.line << "," << c.column);
        Fill(editor, c.text, 40);
        editor.SetCaret(c.line, c.column);
        EXPECT_EQ(Name(editor.GetRunBeforeCaret()), c.before);
        EXPECT_EQ(Name(editor.GetRunAtCaret()), c.at);
    }
}

TEST_F(TextPositions, SelectedRunsLieBetweenTheOrderedEnds) {
    struct Case {
        int32_t anchorLine, anchorColumn, otherLine, otherColumn;
        std::string selected;
    };
    const Case cases[] = {
        {0, 1, 2, 1, "bcd|e"}, {2, 1, 0, 1, "bcd|e"}, {0, 1, 0, 2, "b"},    {0, -1, 0, 1, "a"},
        {0, 2, 0, 2, ""},      {1, 0, 3, 0, "d|ef"},  {-1, 0, 0, 9, "abc"}, {0, 3, 1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.anchorLine << "," << c.anchorColumn << " " << c.otherLine << ","
                                        << c.otherColumn);
        editor.SetSelection(c.anchorLine, c.anchorColumn, c.otherLine, c.otherColumn);
        EXPECT_EQ(Selected(), c.selected);
    }
    CTextRun stranger;
    editor.SetSelection(0, 0, 3, 0);
    EXPECT_FALSE(editor.IsRunSelected(&stranger));
}

TEST_F(TextPositions, FindingRunsAndPuttingTheCaretAfterThem) {
    int32_t line = -7, index = -7;
    EXPECT_EQ(editor.FindRunPosition(editor.Runs()[3].get(), line, index), editor.Runs()[3].get());
    EXPECT_EQ(line, 1);
    EXPECT_EQ(index, 0);
    CTextRun stranger;
    line = index = -7;
    EXPECT_EQ(editor.FindRunPosition(&stranger, line, index), nullptr);
    EXPECT_EQ(editor.FindRunPosition(nullptr, line, index), nullptr);
    EXPECT_EQ(line, -7);

    editor.SetCaretAfterRun(editor.Runs()[6].get());
    EXPECT_EQ(std::pair(editor.CaretLine(), editor.CaretColumn()), std::pair(2, 2));
    editor.SetCaretAfterRun(nullptr);
    EXPECT_EQ(std::pair(editor.CaretLine(), editor.CaretColumn()), std::pair(2, 2));
    editor.SetCaretAfterRun(&stranger);
    EXPECT_EQ(std::pair(editor.CaretLine(), editor.CaretColumn()), std::pair(0, 0));
}

TEST_F(TextPositions, InsertedRunsReplaceTheSelectionOrGoInAtTheCaret) {
    editor.SetSelection(0, 1, 1, 0); // "bc"
    editor.InsertRuns(MetricRuns(u"XY"));
    EXPECT_EQ(Characters(editor.Runs()), "aXYd|ef");
    EXPECT_EQ(editor.GetLineCount(), 0); // not laid out yet: no stale places
    editor.LayoutLines();
    editor.CollapseSelection();
    editor.SetCaret(2, 1);
    editor.InsertRuns(MetricRuns(u"Z"));
    EXPECT_EQ(Characters(editor.Runs()), "aXYd|eZf");
    editor.LayoutLines();
    editor.SetCaret(0, 0);
    editor.InsertRuns(MetricRuns(u"<"));
    EXPECT_EQ(Characters(editor.Runs()), "<aXYd|eZf");

    // A selection that holds no run still takes the chain at its place, not at the end of the text.
    editor.LayoutLines();
    editor.SetSelection(1, 0, 0, 3);
    editor.InsertRuns(MetricRuns(u"!"));
    EXPECT_EQ(Characters(editor.Runs()), "<aX!Yd|eZf");

    // After a final break the chain goes at the very end; an empty chain only removes the selection.
    Fill(editor, u"ab\r", 40);
    editor.SetCaret(1, 0);
    editor.CollapseSelection();
    editor.InsertRuns(MetricRuns(u"c"));
    EXPECT_EQ(Characters(editor.Runs()), "ab|c");
    editor.LayoutLines();
    editor.SetSelection(0, 0, 0, 2);
    editor.InsertRuns({});
    EXPECT_EQ(Characters(editor.Runs()), "|c");
}

} // namespace
