// Keys, typed characters, deletion and the clipboard.
#include "editor/stage/text/text_editor.h"

#include "editor/stage/text/tests/text_test_support.h"

#include <gtest/gtest.h>

namespace {

using text_test::Characters;
using text_test::FakeClipboard;
using text_test::FakeTextPane;
using text_test::Fill;

using Position = std::pair<int32_t, int32_t>;

Position Caret(const CTextEditor& editor) {
    return {editor.CaretLine(), editor.CaretColumn()};
}

Position Anchor(const CTextEditor& editor) {
    return {editor.AnchorLine(), editor.AnchorColumn()};
}

void PlaceAt(CTextEditor& editor, Position p) {
    editor.SetCaret(p.first, p.second);
    editor.CollapseSelection();
}

TEST(TextKeys, ArrowsHomeAndEndOverAWrappedLineAndAFinalBreak) {
    // "abcde|fg|" in a box of 40: lines "abc", "de|", "fg|", then the position (3, 0) after the final break.
    struct Case {
        Position from;
        TextKey key;
        bool shift;
        Position caret, anchor;
        bool handled = true;
    };
    const Case cases[] = {
        {{0, 3}, TextKey::Right, false, {0, 3}, {0, 3}}, // the end of a wrapped line: no move
        {{0, 3}, TextKey::Right, true, {1, 1}, {0, 3}},  // with Shift: after the next line's first character
        {{0, 2}, TextKey::Right, false, {0, 3}, {0, 3}},
        {{1, 2}, TextKey::Right, false, {2, 0}, {2, 0}}, // at the break: the next line
        {{1, 2}, TextKey::Right, true, {2, 1}, {1, 2}},
        {{2, 2}, TextKey::Right, false, {3, 0}, {3, 0}}, // after the final break
        {{3, 0}, TextKey::Right, false, {3, 0}, {3, 0}},
        {{1, 0}, TextKey::Left, false, {0, 3}, {0, 3}},
        {{2, 0}, TextKey::Left, false, {1, 2}, {1, 2}}, // before the break, never after it
        {{3, 0}, TextKey::Left, false, {2, 2}, {2, 2}},
        {{0, 0}, TextKey::Left, false, {0, 0}, {0, 0}},
        {{0, 1}, TextKey::Left, true, {0, 0}, {0, 1}},
        {{1, 2}, TextKey::Home, false, {1, 0}, {1, 0}},
        {{1, 2}, TextKey::Home, true, {1, 0}, {1, 2}},
        {{0, 1}, TextKey::End, false, {0, 3}, {0, 3}},
        {{1, 0}, TextKey::End, false, {1, 2}, {1, 2}},
        {{3, 0}, TextKey::End, false, {3, 0}, {3, 0}},
        {{0, 3}, TextKey::Down, false, {1, 2}, {1, 2}},
        {{1, 2}, TextKey::Down, false, {2, 2}, {2, 2}},
        {{2, 1}, TextKey::Down, false, {3, 0}, {3, 0}}, // from the last line to after the final break
        {{2, 1}, TextKey::Down, true, {2, 3}, {2, 1}},
        {{3, 0}, TextKey::Down, false, {3, 0}, {3, 0}, false}, // no line below
        {{2, 2}, TextKey::Up, false, {1, 2}, {1, 2}},
        {{1, 1}, TextKey::Up, false, {0, 1}, {0, 1}},
        {{0, 1}, TextKey::Up, false, {0, 1}, {0, 1}},
        {{0, 2}, TextKey::Up, true, {0, 0}, {0, 2}},
        {{0, 1}, TextKey::Other, false, {0, 1}, {0, 1}, false},
    };
    FakeTextPane pane;
    CTextClipboardStore store;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.first << "," << c.from.second << " key " << int(c.key)
                                        << (c.shift ? " shift" : ""));
        CTextEditor editor;
        Fill(editor, u"abcde\rfg\r", 40);
        ASSERT_EQ(editor.GetLineCount(), 3);
        PlaceAt(editor, c.from);
        EXPECT_EQ(editor.OnKeyDown(c.key, c.shift, false, store), c.handled);
        EXPECT_EQ(Caret(editor), c.caret);
        EXPECT_EQ(Anchor(editor), c.anchor);
        if (c.handled) {
            EXPECT_EQ(Position(editor.OtherLine(), editor.OtherColumn()), c.caret);
        }
    }
}

TEST(TextKeys, UpToAShorterLineStandsBeforeItsLastCharacterOrWithShiftAfterIt) {
    FakeTextPane pane;
    CTextClipboardStore store;
    for (bool shift : {false, true}) {
        CTextEditor editor;
        // An indent of 50 leaves room for 5 characters on the first line, 10 on the next.
        Fill(editor, u"abcdefghijklmno", 106);
        editor.Runs()[0]->m_indent = 50;
        editor.LayoutLines();
        ASSERT_EQ(editor.GetLine(0)->m_runCount, 5);
        PlaceAt(editor, {1, 9});
        EXPECT_TRUE(editor.OnKeyDown(TextKey::Up, shift, false, store));
        EXPECT_EQ(Caret(editor), Position(0, shift ? 5 : 4)) << shift;
    }
}

TEST(TextKeys, ShiftExtendsTheSelectionItStartedAndRestartsAMouseSelection) {
    FakeTextPane pane;
    CTextClipboardStore store;
    CTextEditor editor;
    Fill(editor, u"abcde\rfg\r", 40);
    PlaceAt(editor, {0, 0});
    editor.OnKeyDown(TextKey::Right, true, false, store);
    editor.OnKeyDown(TextKey::Right, true, false, store);
    EXPECT_EQ(Caret(editor), Position(0, 2));
    EXPECT_EQ(Anchor(editor), Position(0, 0));
    // A selection made with the mouse: Shift+Down starts again at the caret, Shift+Left extends it.
    editor.OnKeyDown(TextKey::Home, false, false, store);
    editor.SetSelection(0, 0, 0, 2);
    editor.SetCaret(0, 2);
    editor.OnKeyDown(TextKey::Left, true, false, store);
    EXPECT_EQ(Anchor(editor), Position(0, 0));
    editor.OnKeyDown(TextKey::Home, false, false, store);
    editor.SetSelection(0, 0, 0, 2);
    editor.SetCaret(0, 2);
    editor.OnKeyDown(TextKey::Down, true, false, store);
    EXPECT_EQ(Anchor(editor), Position(0, 2));
    EXPECT_EQ(Caret(editor), Position(1, 2));
    // Without Shift the selection collapses at the caret.
    editor.OnKeyDown(TextKey::Right, false, false, store);
    EXPECT_TRUE(editor.IsSelectionEmpty());
}

TEST(TextDeletion, KeysAndBackspaceDeleteOneCharacterOrTheHighlightedOnes) {
    struct Case {
        std::u16string text;
        Position anchor, caret;
        bool backspace; // else Delete
        std::string after;
        Position caretAfter;
    };
    const Case cases[] = {
        {u"abcde\rfg\r", {1, 2}, {1, 2}, false, "abcdefg|", {1, 2}}, // joins the paragraphs
        {u"abcde\rfg\r", {3, 0}, {3, 0}, true, "abcde|fg", {2, 2}},  // the final break goes
        {u"abcde\rfg\r", {2, 0}, {2, 0}, true, "abcdefg|", {1, 2}},
        {u"abcde\rfg\r", {0, 0}, {0, 0}, true, "abcde|fg|", {0, 0}}, // the start: nothing
        {u"abcde\rfg\r", {3, 0}, {3, 0}, false, "abcde|fg|", {3, 0}},
        {u"abcde\rfg\r", {0, 3}, {0, 3}, false, "abce|fg|", {0, 3}}, // the next line's first character
        {u"ab", {0, 1}, {0, 2}, false, "a", {0, 1}},
        {u"ab", {0, 1}, {0, 1}, false, "a", {0, 1}},       // the last run: after its predecessor
        {u"ab\rcd", {1, 0}, {1, 2}, false, "ab|", {1, 0}}, // after a break the caret starts the next line
        // A column beyond a line (as Shift+Down leaves it) deletes only what the highlight shows.
        {u"ab\rcd\ref", {0, 0}, {1, 9}, false, "ef", {0, 0}},
        {u"ab\rcd\ref", {0, 1}, {2, 1}, true, "af", {0, 1}},
    };
    FakeTextPane pane;
    CTextClipboardStore store;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << quarnel::Utf16ToUtf8(c.text) << " " << c.caret.first << "," << c.caret.second
                                        << (c.backspace ? " backspace" : " delete"));
        CTextEditor editor;
        Fill(editor, c.text, 40);
        editor.SetSelection(c.anchor.first, c.anchor.second, c.caret.first, c.caret.second);
        editor.SetCaret(c.caret.first, c.caret.second);
        if (c.backspace)
            EXPECT_TRUE(editor.OnChar(8));
        else
            EXPECT_TRUE(editor.OnKeyDown(TextKey::Delete, false, false, store));
        EXPECT_EQ(Characters(editor.Runs()), c.after);
        EXPECT_EQ(Caret(editor), c.caretAfter);
        EXPECT_TRUE(editor.IsSelectionEmpty());
    }
}

// Typing in DejaVu Sans 20 from the pane.
class TextTyping : public ::testing::Test {
protected:
    void SetUp() override {
        pane.controls.size = 20;
        editor.SetBox(0, 0, 200, 40);
    }
    void Type(std::string_view text) {
        for (char32_t c : quarnel::Utf8ToUtf16(text))
            editor.OnChar(c);
    }
    FakeTextPane pane;
    FakeClipboard clipboard;
    CTextClipboardStore store{&clipboard, {}, {}};
    CTextEditor editor;
};

TEST_F(TextTyping, TypingOverASelectionReplacesItInThePanesFormat) {
    Type("hello");
    EXPECT_EQ(Characters(editor.Runs()), "hello");
    EXPECT_EQ(Caret(editor), Position(0, 5));
    EXPECT_GT(editor.Runs()[0]->m_advance, 1) << "measured in the pane's font";
    editor.SetSelection(0, 1, 0, 4);
    editor.SetCaret(0, 4);
    pane.controls.size = 30;
    pane.controls.colour = 0x0000FF;
    EXPECT_TRUE(editor.OnChar('a'));
    EXPECT_EQ(Characters(editor.Runs()), "hao");
    EXPECT_EQ(editor.Runs()[1]->m_fontSize, 30);
    EXPECT_EQ(editor.Runs()[1]->m_colour, 0x0000FF);
    EXPECT_EQ(editor.Runs()[0]->m_fontSize, 20);
    EXPECT_EQ(Caret(editor), Position(0, 2));
    EXPECT_TRUE(editor.IsSelectionEmpty());
    // The pane now shows the format before the caret.
    EXPECT_EQ(pane.shown.size, 30);

    // Backspace at the start changes nothing; Enter breaks the line whatever the line type.
    PlaceAt(editor, {0, 0});
    EXPECT_TRUE(editor.OnChar(8));
    EXPECT_EQ(Characters(editor.Runs()), "hao");
    editor.SetLineType(0);
    PlaceAt(editor, {0, 2});
    EXPECT_TRUE(editor.OnChar(13));
    EXPECT_EQ(Characters(editor.Runs()), "ha|o");
    EXPECT_EQ(Caret(editor), Position(1, 0));
    // After a final break a typed character starts the last line.
    PlaceAt(editor, {1, 1});
    Type("\r");
    EXPECT_EQ(Caret(editor), Position(2, 0));
    EXPECT_EQ(editor.GetLineCount(), 2);
    Type("x");
    EXPECT_EQ(Characters(editor.Runs()), "ha|o|x");
}

TEST_F(TextTyping, EveryCodePointIsOneRunAndControlsAreRefused) {
    Type("a\u00e9\u6f22");
    EXPECT_TRUE(editor.OnChar(U'\U0001F600'));
    EXPECT_FALSE(editor.OnChar(7));
    EXPECT_FALSE(editor.OnChar(127));
    EXPECT_FALSE(editor.OnChar(10));
    ASSERT_EQ(editor.Runs().size(), 4u);
    EXPECT_EQ(editor.Runs()[0]->m_charKind, RunCharKind::SingleByte);
    const char16_t expected[] = {u'\u00e9', u'\u6f22', u'\uFFFD'};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(editor.Runs()[k + 1]->m_charKind, RunCharKind::DoubleByte) << k;
        EXPECT_EQ(editor.Runs()[k + 1]->GetCharacter(), expected[k]) << k;
    }
    EXPECT_EQ(Caret(editor), Position(0, 4));
}

TEST_F(TextTyping, CopiedRunsComeBackWithTheirOwnFormats) {
    Type("ab");
    pane.controls.fontName = "DejaVu Serif";
    pane.controls.size = 40;
    Type("cd\re");
    editor.SetSelection(0, 1, 1, 0);
    EXPECT_TRUE(editor.OnKeyDown(TextKey::C, false, true, store));
    EXPECT_EQ(clipboard.text, "bcd\n");
    EXPECT_EQ(store.keptText, "bcd\n");
    ASSERT_EQ(store.keptRuns.size(), 4u);
    EXPECT_EQ(Caret(editor), Position(1, 0)) << "at the end of the selection";

    auto pasteAtEnd = [&] {
        PlaceAt(editor, {1, 1});
        EXPECT_TRUE(editor.OnKeyDown(TextKey::V, false, true, store));
    };
    pasteAtEnd();
    EXPECT_EQ(Characters(editor.Runs()), "abcd|ebcd|");
    const CTextRun& b = *editor.Runs()[6];
    EXPECT_EQ(b.GetFontName(), "DejaVu Sans");
    EXPECT_EQ(b.m_fontSize, 20);
    EXPECT_EQ(editor.Runs()[7]->GetFontName(), "DejaVu Serif");
    EXPECT_EQ(editor.Runs()[7]->m_fontSize, 40);
    EXPECT_EQ(Caret(editor), Position(2, 0));

    // The same text put on the clipboard by another program still brings the kept runs.
    Fill(editor, u"", 200, 40);
    clipboard.text = "bcd\n";
    pasteAtEnd();
    EXPECT_EQ(editor.Runs()[0]->m_fontSize, 20);
    // Other text comes in the pane's format, and the kept runs go.
    Fill(editor, u"", 200, 40);
    clipboard.text = "xy\r\nz\rw\nv";
    pasteAtEnd();
    EXPECT_EQ(Characters(editor.Runs()), "xy|z|w|v");
    EXPECT_EQ(editor.Runs()[0]->m_fontSize, 40);
    EXPECT_TRUE(store.keptRuns.empty());
    EXPECT_EQ(store.keptText, "bcd\n");
}

TEST_F(TextTyping, CopyingNothingLeavesTheClipboardAndACutThatCannotCopyKeepsTheText) {
    Type("abc");
    clipboard.text = "foreign";
    store.keptText = "old";
    PlaceAt(editor, {0, 1});
    EXPECT_TRUE(editor.OnKeyDown(TextKey::C, false, true, store));
    EXPECT_EQ(clipboard.text, "foreign");
    EXPECT_EQ(clipboard.opened, 0);
    EXPECT_TRUE(store.keptText.empty());

    // C without Ctrl is a typed character to come, not a command.
    editor.SetSelection(0, 0, 0, 2);
    EXPECT_TRUE(editor.OnKeyDown(TextKey::X, false, false, store));
    EXPECT_EQ(Characters(editor.Runs()), "abc");

    for (bool failOpen : {true, false}) {
        clipboard.failOpen = failOpen;
        clipboard.failPut = !failOpen;
        editor.SetSelection(0, 0, 0, 2);
        EXPECT_TRUE(editor.OnKeyDown(TextKey::X, false, true, store));
        EXPECT_EQ(Characters(editor.Runs()), "abc") << failOpen;
        EXPECT_EQ(clipboard.text, "foreign");
    }
    clipboard.failOpen = clipboard.failPut = false;
    editor.SetSelection(0, 0, 0, 2);
    EXPECT_TRUE(editor.OnKeyDown(TextKey::X, false, true, store));
    EXPECT_EQ(Characters(editor.Runs()), "c");
    EXPECT_EQ(clipboard.text, "ab");
    EXPECT_EQ(Caret(editor), Position(0, 0));
}

} // namespace
