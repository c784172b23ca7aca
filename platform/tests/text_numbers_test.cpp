/*
 * Pins text conversion, cutting, case folding and number handling to literal results. Non-ASCII
 * text is spelled as byte escapes, so the expected bytes do not depend on the encoding of the
 * source. The number test switches the process-wide locale and puts it back at the end.
 */
#include "platform/numbers.h"
#include "platform/text.h"

#include <clocale>
#include <gtest/gtest.h>

namespace quarnel {

TEST(Text, Utf8AndUtf16RoundTripIncludingSurrogates) {
    const std::string s = "A\xC3\xA9\xD0\x96\xE4\xB8\xAD\xF0\x9F\x98\x80";  // A é Ж 中 😀
    std::u16string w = Utf8ToUtf16(s);
    EXPECT_EQ(w, (std::u16string{u'A', 0xE9, 0x416, 0x4E2D, 0xD83D, 0xDE00}));
    EXPECT_EQ(Utf16ToUtf8(w), s);
}

TEST(Text, MalformedInputBecomesReplacementCharacter) {
    // The literal is split because a hex escape takes every hex digit that follows, and b is one.
    EXPECT_EQ(Utf8ToUtf16("a\xFF" "b"), (std::u16string{u'a', 0xFFFD, u'b'}));
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD800, u'x'}), "\xEF\xBF\xBDx");
    EXPECT_FALSE(IsValidUtf8("\xC3"));
    EXPECT_TRUE(IsValidUtf8("\xC3\xA9"));
}

TEST(Text, LegacyCodePage) {
    EXPECT_EQ(CodePageToUtf8("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");  // café €
    // The Chinese character has no place in this code page; its three bytes become a single '?'.
    EXPECT_EQ(Utf8ToCodePage("caf\xC3\xA9 \xE4\xB8\xAD"), "caf\xE9 ?");
}

TEST(Text, CutAtCharacterBoundary) {
    const std::string s = "ab\xE4\xB8\xAD";
    // Four bytes would end inside the three-byte character that starts at offset 2, so all of it
    // is dropped.
    EXPECT_EQ(CutUtf8(s, 4), "ab");
    EXPECT_EQ(CutUtf8(s, 5), s);
    EXPECT_EQ(CutUtf8(s, 1), "a");
}

TEST(Text, CaseFoldingCoversAsciiAndSimpleUnicode) {
    EXPECT_TRUE(EqualsNoCase("Scene 1", "SCENE 1"));
    EXPECT_TRUE(EqualsNoCase("\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"));        // ÉTÉ / été
    EXPECT_TRUE(EqualsNoCase("\xD0\x96\xD0\xA3\xD0\x9A", "\xD0\xB6\xD1\x83\xD0\xBA"));  // ЖУК / жук
    EXPECT_LT(CompareNoCase("apple", "Banana"), 0);
}

TEST(Numbers, FormatAndParseInTheCLocaleWhateverTheUserLocale) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    // Copied at once, since a later setlocale call may overwrite the returned string.
    std::string saved = old ? old : "C";
    // A German locale writes a decimal comma through printf; ours must not. The locale may be missing.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    EXPECT_EQ(FormatNumber(0.5), "0.5");
    EXPECT_EQ(FormatNumber(12.0), "12");
    EXPECT_EQ(FormatNumber(-0.0), "0");
    EXPECT_EQ(FormatFixed(0.5, 2), "0.50");
    EXPECT_EQ(ParseDouble(" 0.5 "), 0.5);
    EXPECT_EQ(ParseDouble("0,5"), std::nullopt);
    EXPECT_EQ(ParseInteger("+42"), 42);
    // The Parse functions refuse trailing characters, while the Leading ones take the number at
    // the front and give 0 if there is none.
    EXPECT_EQ(ParseInteger("4x"), std::nullopt);
    EXPECT_EQ(LeadingDouble("3.25px"), 3.25);
    EXPECT_EQ(LeadingInteger("junk"), 0);
    std::setlocale(LC_ALL, saved.c_str());
}

} // namespace quarnel
