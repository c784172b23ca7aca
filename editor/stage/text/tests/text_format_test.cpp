// The character and paragraph setters with their clamps, and the exchange with the text pane.
#include "editor/stage/text/text_editor.h"

#include "editor/stage/text/tests/text_test_support.h"
#include "model/text_element.h"
#include "platform/draw_context.h"
#include "platform/pixel_buffer.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using text_test::Characters;
using text_test::FakeTextPane;
using text_test::Fill;
using text_test::RecordingView;

// Typed in the pane's format into an attached element.
class TextSetters : public ::testing::Test {
protected:
    // Element and editor get the same 300 by 60 box. The pane's size is set before anything is
    // typed, so the runs come out at size 20, which the tests count on.
    void SetUp() override {
        pane.controls.size = 20;
        element.m_right = 300;
        element.m_bottom = 60;
        editor.SetBox(0, 0, 300, 60);
        editor.Attach(&element, nullptr);
    }
    // Goes through OnChar as key presses do, one UTF-16 unit at a time, so a "\r" in the text
    // becomes a line-break run of its own.
    void Type(std::string_view text) {
        for (char16_t c : quarnel::Utf8ToUtf16(text))
            editor.OnChar(c);
    }
    // The order of the members matters: the editor is destroyed first, while the element it is
    // attached to and the pane still exist.
    FakeTextPane pane;
    CTextElement element;
    CTextEditor editor;
};

// The five runs are a, b, the break, c and d. The first three are typed in one format and the last
// two in another, so SetTextType(1) has real differences to level out.
TEST_F(TextSetters, MakingATextDynamicGivesEveryCharacterTheFirstOnesFormat) {
    // Spacing and position are non-zero even in the first character. The zeros expected later in
    // m_runOption and m_charPosition therefore show that a Dynamic text clears them instead of
    // copying them from the first run.
    pane.controls.charSpacing = 3;
    pane.controls.charPositionIndex = 1;
    pane.controls.alignmentFlag = 2;
    Type("ab\r");
    // What the user picks in the pane after the pane showed the caret's format.
    pane.controls.fontName = "DejaVu Serif";
    pane.controls.size = 31;
    pane.controls.bold = true;
    pane.controls.colour = 0xFF;
    // Flag 3 is read as alignment 4, so the 2 expected in each run afterwards can only come from
    // the first paragraph. The indent of 5 gives way to the first run's 0 in the same way.
    pane.controls.alignmentFlag = 3;
    pane.controls.indent = 5;
    Type("cd");
    ASSERT_EQ(element.m_runs.size(), 5u) << "the editor works on the element's own runs";
    EXPECT_EQ(element.m_runs[4]->GetFontName(), "DejaVu Serif");

    editor.SetTextType(1);
    EXPECT_EQ(element.m_textType, 1);
    EXPECT_EQ(element.m_fontName, "DejaVu Sans");
    const CTextRun& first = *element.m_runs[0];
    // The loop takes in the break at index 2 as well: it carries a format like the other runs and
    // has to be changed with them.
    for (const auto& run : element.m_runs) {
        EXPECT_EQ(run->m_wholeText, 1);
        EXPECT_EQ(run->m_runOption, 0);
        EXPECT_EQ(run->m_charPosition, 0);
        EXPECT_EQ(run->GetFontName(), "DejaVu Sans");
        EXPECT_EQ(run->m_fontSize, 20);
        EXPECT_EQ(run->m_fontWeight, first.m_fontWeight);
        EXPECT_EQ(run->m_colour, first.m_colour);
        EXPECT_EQ(run->m_alignment, 2);
        EXPECT_EQ(run->m_indent, 0);
    }
    // Re-measured in the first character's font.
    CTextRun probe(text_test::kSans, 20);
    // Run 3 is the 'c' that was typed in DejaVu Serif at 31. A separate run measured at size 20 in
    // the first character's font gives the advance it must have now; a stale advance would leave
    // the layout spaced for the old font.
    probe.SetCharacter(u'c');
    probe.m_fontWeight = first.m_fontWeight;
    probe.m_italic = first.m_italic;
    CFontFace face;
    std::string lastFont;
    ASSERT_TRUE(probe.ApplyFont(face, lastFont));
    EXPECT_EQ(element.m_runs[3]->m_advance, probe.m_advance);

    // Back to static: the type changes, nothing else.
    editor.SetTextType(0);
    // Only m_wholeText goes back to 0. The formats that were levelled are gone for good: 'd' stays
    // at 20 and does not return to the 31 it was typed in.
    for (const auto& run : element.m_runs)
        EXPECT_EQ(run->m_wholeText, 0);
    EXPECT_EQ(element.m_runs[4]->m_fontSize, 20);
}

TEST_F(TextSetters, CharacterSettersChangeTheSelectedRunsAndGrowTheBox) {
    Type("abc");
    // A box of 40 leaves 34 pixels for a character once the 6 pixels of inset are taken off, so
    // enlarging one character puts the growth of the box to the test.
    editor.SetBox(0, 0, 40, 60);
    editor.LayoutLines();
    const int32_t before = element.m_runs[1]->m_advance;
    // Takes a run's index in the element and selects just that run. Line and index are looked up
    // anew each time because a setter can change widths, and in so narrow a box that can move the
    // run to another line.
    auto selectRun = [&](size_t k) {
        int32_t line = 0, index = 0;
        ASSERT_TRUE(editor.FindRunPosition(element.m_runs[k].get(), line, index));
        // The end of a selection is exclusive, so index to index + 1 covers one character.
        editor.SetSelection(line, index, line, index + 1);
    };
    selectRun(1);
    editor.SetFontSize(60);
    // The element's own font size follows the setter too, although only one of its three runs was
    // selected.
    EXPECT_EQ(element.m_fontSize, 60);
    EXPECT_EQ(element.m_runs[1]->m_fontSize, 60);
    EXPECT_GT(element.m_runs[1]->m_advance, before);
    EXPECT_EQ(element.m_runs[0]->m_fontSize, 20);
    EXPECT_GE(editor.BoxRight(), element.m_runs[1]->m_advance + 6) << "the box grows to the widest character";
    selectRun(1);

    selectRun(1);
    editor.SetFontWeight(700);
    selectRun(1);
    editor.SetItalic(1);
    selectRun(1);
    editor.SetCharPosition(2);
    selectRun(1);
    editor.SetRunOption(4);
    selectRun(1);
    editor.SetFontName("dejavu sans mono");
    // All five values are checked together at the end, which also shows that no setter undid what
    // an earlier one had done to the run.
    const CTextRun& b = *element.m_runs[1];
    EXPECT_EQ(std::tuple(b.m_fontWeight, b.m_italic, b.m_charPosition, b.m_runOption, b.GetFontName()),
              std::tuple(700, 1, 2, 4, std::string("dejavu sans mono")));
    EXPECT_EQ(element.m_runs[2]->m_fontWeight, 400);
    // A name that differs only in case changes nothing.
    selectRun(1);
    editor.SetFontName("DEJAVU SANS MONO");
    EXPECT_EQ(b.GetFontName(), "dejavu sans mono");

    // Dynamic and HTML texts have no character spacing; a Dynamic text of double-byte characters no
    // raised ones.
    element.m_runs[0]->m_wholeText = 2;
    editor.SetRunOption(9);
    for (const auto& run : element.m_runs)
        EXPECT_EQ(run->m_runOption, 0);
    Fill(editor, u"\u6f22\u5b57", 100);
    editor.Runs()[0]->m_wholeText = 1;
    // The second character starts out with position 1, so the final 0 shows both that the
    // requested 2 is refused and that a position already there is cleared.
    editor.Runs()[1]->m_charPosition = 1;
    editor.SetCharPosition(2);
    EXPECT_EQ(editor.Runs()[1]->m_charPosition, 0);
}

TEST_F(TextSetters, AColourChangeWithOnlyACaretChangesAndRedrawsNothing) {
    RecordingView view;
    quarnel::PixelBuffer pixels(400, 200);
    quarnel::DrawContext dc(pixels);
    editor.SetViewHost(&view);
    editor.SetDevice(&dc);
    Type("abc");
    // Typing may have asked for redraws already. Emptying the list leaves only what SetTextColor
    // causes.
    view.refreshed.clear();
    // Without a selection the colour goes to the element's and the editor's defaults, while the
    // three typed runs keep 0.
    editor.SetTextColor(0xFF);
    EXPECT_EQ(element.m_colour, 0xFF);
    EXPECT_EQ(editor.m_colour, 0xFF);
    for (const auto& run : element.m_runs)
        EXPECT_EQ(run->m_colour, 0);
    EXPECT_TRUE(view.refreshed.empty());
    // The next typed character takes the pane's colour anyway; a selection changes.
    editor.SetSelection(0, 0, 0, 1);
    editor.SetTextColor(0xFF00);
    EXPECT_EQ(element.m_runs[0]->m_colour, 0xFF00);
    EXPECT_EQ(element.m_runs[1]->m_colour, 0);
    EXPECT_FALSE(view.refreshed.empty());
}

// Paragraphs "ab|", "cd|", "ef" of 10-pixel characters in a box of 100; 'b' is 20 wide.
void ThreeParagraphs(CTextEditor& editor) {
    Fill(editor, u"ab\rcd\ref", 100);
    editor.Runs()[1]->m_advance = 20;
    editor.LayoutLines();
}

// Reads one integer field from every run in order, so a test can compare a whole text with one
// vector and also notice runs that should not have changed.
std::vector<int32_t> Field(const CTextEditor& editor, int32_t CTextRun::*field) {
    std::vector<int32_t> values;
    for (const auto& run : editor.Runs())
        values.push_back(run.get()->*field);
    return values;
}

class TextParagraphSetters : public ::testing::Test {
protected:
    void SetUp() override { ThreeParagraphs(editor); }
    FakeTextPane pane;
    CTextEditor editor;
};

// Each case checks two results: the value stored in the runs, clamped paragraph by paragraph, and
// the editor's default. For margins and indents of a static text the default keeps the requested
// value; for a Dynamic text it takes the clamped one.
TEST_F(TextParagraphSetters, MarginsIndentAndLineSpacingAreClampedToTheBox) {
    using Runs = std::vector<int32_t>;
    struct Case {
        const char* what;
        std::function<void(CTextEditor&)> set;
        int32_t CTextRun::*field;
        Runs runs;
        int32_t CTextEditor::*defaultField;
        int32_t defaultValue;
    };
    auto caretIn = [](int32_t line) { return [line](CTextEditor& e) { e.SetCaret(line, 0); }; };
    // Both ends lie after the first character of their lines, yet whole paragraphs are expected to
    // change, including the characters before the start.
    auto selection = [](int32_t fromLine, int32_t toLine) {
        return [=](CTextEditor& e) { e.SetSelection(fromLine, 1, toLine, 1); };
    };
    auto then = [](auto first, auto second) { return [=](CTextEditor& e) { first(e), second(e); }; };
    auto dynamic = [](CTextEditor& e) {
        for (const auto& run : e.Runs())
            run->m_wholeText = 1;
    };
    // With a box of 100, a paragraph whose widest character is 10 allows 100 - 10 - 6 = 84, and
    // the first one, with its 20-wide b, allows 74. A Dynamic text has one margin, so b limits all
    // of it to 74. Over two paragraphs the 80 is cut to 74 in the first, and that 74 goes on to
    // the second, which alone would have allowed 80.
    const Case cases[] = {
        // margin + widest character + 6 reaches the box's right edge at most, per paragraph
        {"left margin, caret paragraph",
         then(caretIn(1), [](CTextEditor& e) { e.SetLeftMargin(90); }),
         &CTextRun::m_leftMargin,
         {0, 0, 0, 84, 84, 84, 0, 0},
         &CTextEditor::m_leftMargin,
         90},
        {"left margin, Dynamic text",
         then(dynamic, [](CTextEditor& e) { e.SetLeftMargin(90); }),
         &CTextRun::m_leftMargin,
         {74, 74, 74, 74, 74, 74, 74, 74},
         &CTextEditor::m_leftMargin,
         74},
        {"right margin over two paragraphs, carried over",
         then(selection(0, 1), [](CTextEditor& e) { e.SetRightMargin(80); }),
         &CTextRun::m_rightMargin,
         {74, 74, 74, 74, 74, 74, 0, 0},
         &CTextEditor::m_rightMargin,
         80},
        {"right margin that fits",
         then(caretIn(2), [](CTextEditor& e) { e.SetRightMargin(30); }),
         &CTextRun::m_rightMargin,
         {0, 0, 0, 0, 0, 0, 30, 30},
         &CTextEditor::m_rightMargin,
         30},
        // a negative indent down to minus the left margin; a wide one up to the box
        {"negative indent",
         then(caretIn(0),
              [](CTextEditor& e) {
                  for (auto& run : e.Runs())
                      run->m_leftMargin = 10;
                  // The margin of 10 set above allows an indent of -10 at the lowest, so -30 is
                  // cut to that in the caret's paragraph; the default still keeps -30.
                  e.SetIndent(-30);
              }),
         &CTextRun::m_indent,
         {-10, -10, -10, 0, 0, 0, 0, 0},
         &CTextEditor::m_indent,
         -30},
        {"wide indent",
         then(caretIn(2), [](CTextEditor& e) { e.SetIndent(90); }),
         &CTextRun::m_indent,
         {0, 0, 0, 0, 0, 0, 84, 84},
         &CTextEditor::m_indent,
         90},
        {"indent of a Dynamic text",
         then(dynamic, [](CTextEditor& e) { e.SetIndent(95); }),
         &CTextRun::m_indent,
         {84, 84, 84, 84, 84, 84, 84, 84},
         &CTextEditor::m_indent,
         84},
        // line spacing down to minus the height of the paragraph's first character
        {"line spacing",
         then(selection(1, 2),
              [](CTextEditor& e) {
                  // Different heights tell the paragraphs apart: the second stops at -20, the
                  // third at -10. The default ends with the last clamped value, -10, and not with
                  // the requested -100.
                  e.Runs()[3]->m_lineHeight = 20;
                  e.SetLineSpacing(-100);
              }),
         &CTextRun::m_lineSpacing,
         {0, 0, 0, -20, -20, -20, -10, -10},
         &CTextEditor::m_lineSpacing,
         -10},
        {"line spacing of a Dynamic text",
         then(dynamic, [](CTextEditor& e) { e.SetLineSpacing(-100); }),
         &CTextRun::m_lineSpacing,
         {-10, -10, -10, -10, -10, -10, -10, -10},
         &CTextEditor::m_lineSpacing,
         -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new editor for each case keeps margins, heights and the Dynamic mark of one case out
        // of the next.
        CTextEditor fresh;
        ThreeParagraphs(fresh);
        c.set(fresh);
        EXPECT_EQ(Field(fresh, c.field), c.runs);
        EXPECT_EQ(fresh.*c.defaultField, c.defaultValue);
    }

    // Without runs only the defaults change, held to the box.
    CTextEditor empty;
    empty.SetBox(0, 0, 100, 50);
    // With no characters to measure, only box and margins count: the left margin stops at 100 - 10
    // = 90, a negative indent at -90, and a positive one at 100 - 90 - 10 = 0. Line spacing is
    // held by the default font size instead, hence -30.
    empty.m_rightMargin = 10;
    empty.SetLeftMargin(95);
    EXPECT_EQ(empty.m_leftMargin, 90);
    empty.SetIndent(-95);
    EXPECT_EQ(empty.m_indent, -90);
    empty.SetIndent(200);
    EXPECT_EQ(empty.m_indent, 0);
    empty.m_fontSize = 30;
    empty.SetLineSpacing(-100);
    EXPECT_EQ(empty.m_lineSpacing, -30);
}

TEST_F(TextParagraphSetters, ASelectionInOneLineAlignsThatLinesParagraph) {
    // Only 'c' is selected, but 'd' and the break take the alignment too, since it belongs to the
    // paragraph.
    editor.SetSelection(1, 0, 1, 1);
    editor.SetAlignment(4);
    EXPECT_EQ(Field(editor, &CTextRun::m_leftMargin), std::vector<int32_t>(8, 0));
    std::vector<int32_t> alignments;
    for (const auto& run : editor.Runs())
        alignments.push_back(run->m_alignment);
    EXPECT_EQ(alignments, (std::vector<int32_t>{1, 1, 1, 4, 4, 4, 1, 1}));
    // Laid out again: "cd|" stands at the right.
    EXPECT_EQ(editor.Runs()[3]->m_x, 77);
    EXPECT_EQ(editor.Runs()[4]->m_x, 87);
    EXPECT_EQ(editor.m_alignment, 4);
    // With only a caret, its paragraph.
    editor.SetSelection(2, 1, 2, 1);
    editor.SetCaret(2, 1);
    editor.SetAlignment(2);
    EXPECT_EQ(editor.Runs()[6]->m_alignment, 2);
    EXPECT_EQ(editor.Runs()[3]->m_alignment, 4);
}

TEST_F(TextParagraphSetters, ThePaneShowsTheFormatAtTheCaretOrWhereTheSelectedRunsDiffer) {
    TextRunList& runs = editor.Runs();
    runs[0]->m_fontSize = 12;
    runs[0]->m_fontWeight = 700;
    runs[1]->m_fontWeight = 400;
    runs[3]->m_colour = 0xFF;
    runs[3]->m_charPosition = 1;
    // A caret at the start of a line shows that line's first character, not the break before it.
    editor.SetCaret(1, 0);
    editor.ShowCaretFormat();
    EXPECT_EQ(pane.controls.colour, 0xFF);
    EXPECT_EQ(pane.controls.charPositionIndex, 2) << "subscript is the box's third entry";
    EXPECT_EQ(pane.shown.charPosition, 2);

    // Covers a and b, which differ in size and weight but share their font and line spacing. The
    // shared values are shown; the size edit is emptied and -1 stands for it in the shown format.
    editor.SetSelection(0, 0, 0, 2);
    editor.ShowCaretFormat();
    EXPECT_EQ(pane.controls.size, std::nullopt);
    EXPECT_EQ(pane.shown.size, -1);
    EXPECT_FALSE(pane.controls.bold) << "mixed weights show Bold released";
    EXPECT_EQ(pane.shown.bold, 0);
    EXPECT_EQ(pane.shown.fontName, "DejaVu Sans");
    EXPECT_EQ(pane.controls.fontName, "DejaVu Sans");
    EXPECT_EQ(pane.controls.lineSpacing, 0);

    // Different fonts leave the font box as it was and show no name.
    runs[1]->SetFontName("DejaVu Serif");
    // A name that neither run uses, so that it can be seen whether the font box was written to.
    pane.controls.fontName = "DejaVu Sans Mono";
    editor.ShowCaretFormat();
    EXPECT_EQ(pane.shown.fontName, "");
    EXPECT_EQ(pane.controls.fontName, "DejaVu Sans Mono");

    // HTML text shows its link too.
    for (auto& run : runs) {
        run->m_wholeText = 2;
        run->SetUrl("http://a.example/");
        run->SetTarget(2);
    }
    // The selection is still a and b. Their address is the same and is shown, while targets 2 and
    // 1 differ and leave the target box without a choice, at -1.
    runs[1]->SetTarget(1);
    editor.ShowCaretFormat();
    EXPECT_EQ(pane.controls.url, "http://a.example/");
    EXPECT_EQ(pane.controls.targetIndex, -1);
}

TEST(TextPaneExchange, ValuesAreCodedAsTheEditorAndThePaneEachCountThem) {
    FakeTextPane pane;
    struct Case {
        int typeIndex, positionIndex, alignmentFlag;
        int32_t position, alignment;
    };
    // The position box lists Normal, Superscript, Subscript; the editor counts 1 subscript, 2 superscript.
    const Case cases[] = {{0, 0, 1, 0, 1}, {0, 1, 2, 2, 2}, {0, 2, 3, 1, 4}, {1, 1, 3, 0, 4}, {2, 2, 1, 0, 1}};
    for (const Case& c : cases) {
        pane.controls.typeIndex = c.typeIndex;
        pane.controls.charPositionIndex = c.positionIndex;
        pane.controls.alignmentFlag = c.alignmentFlag;
        pane.controls.charSpacing = 5;
        const TextFormat f = ReadTextPaneFormat();
        EXPECT_EQ(f.charPosition, c.position) << c.typeIndex << " " << c.positionIndex;
        EXPECT_EQ(f.alignment, c.alignment);
        EXPECT_EQ(f.charSpacing, c.typeIndex == 0 ? 5 : 0) << "Dynamic and HTML read no spacing";

        TextFormat shown;
        shown.charPosition = c.position;
        shown.alignment = c.alignment;
        // An index no entry has, so a correct value afterwards must have been written by
        // SetTextPaneFormat.
        pane.controls.charPositionIndex = -7;
        SetTextPaneFormat(shown);
        // Only static texts give their position back: for the other types it was read as 0, and
        // the index first chosen cannot be recovered from that.
        if (c.typeIndex == 0) {
            EXPECT_EQ(pane.controls.charPositionIndex, c.positionIndex);
            EXPECT_EQ(pane.controls.alignmentFlag, c.alignmentFlag);
        }
    }
    pane.controls.bold = true;
    pane.controls.indent.reset();
    EXPECT_EQ(ReadTextPaneFormat().weight, 700);
    EXPECT_EQ(ReadTextPaneFormat().indent, 0) << "an empty edit reads 0";

    // Values the runs differ in: empty edits, colour 0 without repainting, alignment left alone.
    TextFormat differing;
    differing.size = -1;
    differing.charPosition = -1;
    differing.weight = -1;
    differing.colour = -1;
    differing.alignment = 255;
    // The controls start from values that differ from what a reset would give, so "left alone" (1
    // and 2) can be told from "written" (colour 0). Clearing shownControls makes its bits stand
    // for this one call.
    pane.controls.charPositionIndex = 1;
    pane.controls.alignmentFlag = 2;
    pane.controls.colour = 0x123456;
    pane.shownControls = 0;
    SetTextPaneFormat(differing);
    EXPECT_EQ(pane.controls.size, std::nullopt);
    EXPECT_EQ(pane.controls.charPositionIndex, 1);
    EXPECT_EQ(pane.shown.charPosition, -1);
    EXPECT_FALSE(pane.controls.bold);
    EXPECT_EQ(pane.controls.colour, 0);
    EXPECT_EQ(pane.controls.alignmentFlag, 2);
    EXPECT_EQ(pane.shownControls & (TextPaneControl::Colour | TextPaneControl::Alignment), 0u);

    // Six different settings go into the pane and must come back unchanged, with true returned
    // because there is a pane to read.
    TextPaneOptions options{1, 0, 1, 2, 40, "score"};
    SetTextPaneOptions(options);
    TextPaneOptions back;
    EXPECT_TRUE(ReadTextPaneOptions(back));
    EXPECT_EQ(
        std::tuple(back.selectable, back.showBorder, back.editable, back.lineType, back.maxChars, back.variableName),
        std::tuple(1, 0, 1, 2, 40, std::string("score")));
}

// No FakeTextPane is created here, which is why this test uses neither fixture: both own one.
TEST(TextPaneExchange, WithoutAPaneTheFreshPanesValuesAreRead) {
    const TextFormat f = ReadTextPaneFormat();
    EXPECT_EQ(std::tuple(f.textType, f.size, f.fontName, f.weight, f.alignment),
              std::tuple(0, 30, std::string("Arial"), 400, 1));
    SetTextPaneFormat(f); // nothing to show it in
    CTextEditor editor;
    Fill(editor, u"ab", 100);
    // Nothing is checked after this call; the test only needs it to return when there is no pane
    // to fill in.
    editor.ShowCaretFormat();
}

} // namespace
