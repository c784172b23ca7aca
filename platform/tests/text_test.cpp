#include "platform/text.h"

#include <gtest/gtest.h>

namespace quarnel {

TEST(Text, Utf8AndUtf16RoundTripIncludingSurrogates) {
    const std::string s = "A\xC3\xA9\xD0\x96\xE4\xB8\xAD\xF0\x9F\x98\x80"; // A é Ж 中 😀
    std::u16string w = Utf8ToUtf16(s);
    EXPECT_EQ(w, (std::u16string{u'A', 0xE9, 0x416, 0x4E2D, 0xD83D, 0xDE00}));
    EXPECT_EQ(Utf16ToUtf8(w), s);
    // As text runs hold them: one unit per character, none beyond the Basic Multilingual Plane.
    EXPECT_EQ(Utf8ToBmpUnits(s + "\xED\xA0\x80"),
              (std::u16string{u'A', 0xE9, 0x416, 0x4E2D, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}));
}

TEST(Text, EachMalformedSequenceBecomesOneReplacementCharacter) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"a\xFF"
         "b",
         {u'a', 0xFFFD, u'b'}},
        {"\xE4\xB8"
         "x",
         {0xFFFD, u'x'}},                                       // a cut-off three-byte character is one replacement
        {"\xF0\x9F\x98", {0xFFFD}},                             // cut off at the end
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},                         // over-long form: neither byte starts a character
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},             // an encoded surrogate
        {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}}, // above U+10FFFF
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD800, u'x'}), "\xEF\xBF\xBDx");
    EXPECT_FALSE(IsValidUtf8("\xC3"));
    EXPECT_TRUE(IsValidUtf8("\xC3\xA9\xEF\xBF\xBD"));
}

TEST(Text, LegacyCodePage) {
    EXPECT_EQ(CodePageToUtf8("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC"); // café €
    EXPECT_EQ(Utf8ToCodePage("caf\xC3\xA9 \xE4\xB8\xAD"), "caf\xE9 ?");
    EXPECT_EQ(CodePageToUtf8("\x93\xfa\x96\x7b", "SHIFT_JIS"), "\xE6\x97\xA5\xE6\x9C\xAC"); // 日本
    // A stateful encoding must end back in its initial state.
    EXPECT_EQ(Utf8ToCodePage("\xE6\x97\xA5", "ISO-2022-JP"), "\x1B$BF|\x1B(B");
    // An unknown code page still gives valid text.
    EXPECT_EQ(CodePageToUtf8("ab\xE9", "NO-SUCH-PAGE"), "ab\xEF\xBF\xBD");
    EXPECT_EQ(Utf8ToCodePage("a\xC3\xA9", "NO-SUCH-PAGE"), "a?");
}

TEST(Text, CutAtCharacterBoundary) {
    const std::string s = "ab\xE4\xB8\xAD";
    EXPECT_EQ(CutUtf8(s, 4), "ab");
    EXPECT_EQ(CutUtf8(s, 5), s);
    EXPECT_EQ(CutUtf8(s, 1), "a");
    EXPECT_EQ(CutUtf8(s, 0), "");
}

TEST(Text, CaseFoldingFollowsTheSimpleUnicodePairs) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"Scene 1", "SCENE 1", true},
        {"\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9", true},               // ÉTÉ / été
        {"\xD0\x96\xD0\xA3\xD0\x9A", "\xD0\xB6\xD1\x83\xD0\xBA", true}, // ЖУК / жук
        {"\xC5\xB8", "\xC3\xBF", true},                                 // Ÿ / ÿ
        {"\xD3\x81", "\xD3\x82", true},                                 // Ӂ / ӂ
        {"\xCE\x86", "\xCE\xAC", true},                                 // Ά / ά
        {"\xE1\xBA\x80", "\xE1\xBA\x81", true},                         // Ẁ / ẁ
        {"\xCF\x82", "\xCF\x83", true},                                 // final ς / σ
        {"\xE2\x84\xAA", "k", true},                                    // Kelvin sign / k
        {"\xC3\x9F", "ss", false},                                      // ß only folds one-to-one
        {"\xC5\xB9", "\xC5\xB8", false},                                // Ź is not Ÿ
        {"i", "\xC4\xB0", false},                                       // İ has no simple folding
    };
    for (const Case& c : cases)
        EXPECT_EQ(EqualsNoCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    EXPECT_LT(CompareNoCase("apple", "Banana"), 0);
    EXPECT_EQ(FoldCase("A\xE4\xB8"
                       "B"),
              "a\xE4\xB8"
              "b"); // malformed bytes kept as they are
}

} // namespace quarnel
