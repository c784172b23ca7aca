// The comment routines and character tests the script editor, the script view and auto-format share.
#include "editor/script/script_text_routines.h"

#include <gtest/gtest.h>

namespace {

TEST(ScriptTextRoutines, CommentMarkersAreRemovedOutsideQuotes) {
    // `opened` is the number of comments whose markers were removed, which the function returns.
    struct Case {
        const char* text;
        const char* expected;
        int opened;
    };
    const Case cases[] = {
        // A block comment inside a line comment belongs to it.
        {"a(); // b /* c */", "a();  b /* c */", 1},
        {"/* a */ b(); // c", " a  b();  c", 2},
        {"s = \"http://x\"; // d", "s = \"http://x\";  d", 1},
        {"s = 'a//b';", "s = 'a//b';", 0},
        {"s = \"q\\\"//\";", "s = \"q\\\"//\";", 0},
        {"a(); /* open", "a(); /* open", 0},
        {"// one\n// two\nx();", " one\n two\nx();", 2},
        {"/* a\nb */ // c\nd(); /*e*/", " a\nb   c\nd(); e", 3},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(RemoveCommentMarkers(text), c.opened) << c.text;
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

TEST(ScriptTextRoutines, FindersGiveTheOffsetsOfTheFirstComment) {
    // Started at 7 so that the -1 of a failed search is seen to be written.
    int start = 7, end = 7, lineEnd = 7;
    EXPECT_FALSE(FindBlockComment("x = 1; /* never closed", start, end));
    EXPECT_EQ(start, -1);
    EXPECT_EQ(end, -1);
    EXPECT_FALSE(FindBlockComment("// /* a */", start, end)); // inside a line comment without a line feed
    EXPECT_TRUE(FindBlockComment("// x\n\"/*\" /* y */", start, end));
    EXPECT_EQ(start, 10);
    EXPECT_EQ(end, 15);

    EXPECT_TRUE(FindLineComment("/* // */ a // b\nc", start, &lineEnd));
    EXPECT_EQ(start, 11);
    // The offset of the line feed itself, or -1 when the comment runs to the end of the text, as
    // in the next case.
    EXPECT_EQ(lineEnd, 15);
    EXPECT_TRUE(FindLineComment("a // b", start, &lineEnd));
    EXPECT_EQ(lineEnd, -1);
    EXPECT_FALSE(FindLineComment("'//' \"//\"", start, &lineEnd));
}

TEST(ScriptTextRoutines, CharacterTests) {
    for (const char* text : {"a!b", "\"", "x&y", "'", "f(", ")", "*", "+", ",", "-", "/", ":", ";", "<", "=", ">",
                             "?", "^", "|", "~"})
        EXPECT_TRUE(HasOperatorChar(text)) << text;
    // Dots, square brackets and braces do not count as operators, though round brackets do.
    for (const char* text : {"abc 123", "a.b", "_x$", "@#%[]{}\\`", ""})
        EXPECT_FALSE(HasOperatorChar(text)) << text;
    EXPECT_TRUE(ContainsChar("a@b", '@'));
    EXPECT_FALSE(ContainsChar("ab", '@'));
}

TEST(ScriptTextRoutines, MemberListAndFindHelpers) {
    const std::string tags = AutoCompleteCloseTags();
    EXPECT_EQ(tags.substr(0, 20), "0~1~2~3~4~5~6~7~8~9~");
    EXPECT_EQ(tags.size(), 40u * 2 - 1); // forty one-character tags
    EXPECT_NE(tags.find("~.~"), std::string::npos);
    EXPECT_EQ(tags.back(), '/');

    // Column 15 is the end of the text; the word reaches back to the dot. Right after a dot it is
    // empty, and a column past the end counts as the end.
    EXPECT_EQ(WordBeforeColumn("_root.clip.goto", 15), "goto");
    EXPECT_EQ(WordBeforeColumn("_root.clip.", 11), "");
    EXPECT_EQ(WordBeforeColumn("abc2 def", 4), "abc2");
    EXPECT_EQ(WordBeforeColumn("abc", 99), "abc");

    // Takes the first line only, with a tab turned into four spaces; a selection that starts with
    // a line break gives "".
    EXPECT_EQ(FindTextFromSelection("a\tb\r\nsecond"), "a    b");
    EXPECT_EQ(FindTextFromSelection("\nx"), "");
}

} // namespace
