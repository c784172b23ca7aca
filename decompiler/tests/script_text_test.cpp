/*
 * Checks helpers that judge and edit expression texts by their characters alone, without a
 * precedence beside them, and the decoding and escaping of string constants. Many of the helpers
 * return a bool and write their result through an argument. Whether that argument is touched on
 * failure differs from one to the next, which is why the tests preset it to "kept" or 99 and look
 * at it again after the call.
 */
#include "decompiler/action_string.h"
#include "decompiler/script_text.h"

#include <gtest/gtest.h>

using namespace scriptlens;

// The decision goes by shape, not grammar: (a)+(b) opens and closes with a parenthesis and is left
// alone, while f() and a quoted string count as compound.
TEST(ScriptTextTest, ParenthesesOnlyForCompoundExpressions) {
    struct Case {
        const char* text;
        bool needs;
    } cases[] = {{"", false},     {"x", false},     {"_root.clip_1", false}, {"$a.b", false},
                 {"12.5", false}, {"(a+b)", false}, {"(a)+(b)", false},      {"a+b", true},
                 {"a b", true},   {"\"s\"", true},  {"f()", true},           {"caf\xC3\xA9", true}};
    for (const auto& c : cases) {
        EXPECT_EQ(NeedsParens(c.text), c.needs) << c.text;
        EXPECT_EQ(Parenthesize(c.text), c.needs ? "(" + std::string(c.text) + ")" : std::string(c.text));
    }
}

// UnquoteSimple drops the quotes only where the content can stand without them: name and _x.y lose
// them, "a b" and a text with an escaped quote do not. A lone quote is first and last character at
// once and must come back unchanged.
TEST(ScriptTextTest, UnquotingRules) {
    struct Case {
        const char* text;
        const char* simple;
    } cases[] = {{"\"name\"", "name"}, {"\"\"", ""}, {"\"a b\"", "\"a b\""},      {"\"_x.y\"", "_x.y"},
                 {"name", "name"},     {"\"", "\""}, {"\"a\\\"b\"", "\"a\\\"b\""}};
    for (const auto& c : cases)
        EXPECT_EQ(UnquoteSimple(c.text), c.simple) << c.text;

    std::string out = "kept";
    EXPECT_FALSE(UnquoteString("\"\"", out));
    EXPECT_EQ(out, "kept");
    // UnquoteString accepts the blank that UnquoteSimple refuses.
    EXPECT_TRUE(UnquoteString("\"a b\"", out));
    EXPECT_EQ(out, "a b");
    EXPECT_TRUE(StripParens("(a+b)", out));
    EXPECT_EQ(out, "a+b");
    EXPECT_FALSE(StripParens("a+b", out));
}

TEST(ScriptTextTest, NameAndNumberTests) {
    EXPECT_TRUE(IsZero("0"));
    EXPECT_TRUE(IsZero("0."));
    EXPECT_FALSE(IsZero("0.0"));
    EXPECT_EQ(TrimZero("0."), "0");
    EXPECT_EQ(TrimZero("10."), "10.");
    EXPECT_TRUE(IsNumeric(""));
    EXPECT_TRUE(IsNumeric("1.5"));
    EXPECT_FALSE(IsNumeric("-1"));
    EXPECT_TRUE(IsEmptyText("\"\""));
    for (const char* unusable : {"", "\"\"", "null", "\"undefined\"", "undefined"})
        EXPECT_FALSE(IsUsableName(unusable)) << unusable;
    for (const char* usable : {"x", "\"x\"", "\"a b\""})
        EXPECT_TRUE(IsUsableName(usable)) << usable;
    // 1.#INF is how older Microsoft C runtimes print an infinity.
    EXPECT_EQ(MapInfinity("1.#INF"), "Number.POSITIVE_INFINITY");
    EXPECT_EQ(MapInfinity("-1.#INF"), "Number.NEGATIVE_INFINITY");
    EXPECT_TRUE(HasTab("a\tb"));
}

// A text of blanks fails and leaves 99 in place, whereas x succeeds with 0. Too large a number
// stops at 2147483647 (2^31 - 1) instead of wrapping.
TEST(ScriptTextTest, ParseIntReadsLikePercentD) {
    struct Case {
        const char* text;
        bool result;
        int32_t value;
    } cases[] = {{"12", true, 12},
                 {"  -7x", true, -7},
                 {"x", true, 0},
                 {"", false, 99},
                 {"   ", false, 99},
                 {"+3", true, 3},
                 {"99999999999", true, 2147483647}};
    for (const auto& c : cases) {
        int32_t out = 99;
        EXPECT_EQ(ParseInt(c.text, out), c.result) << c.text;
        EXPECT_EQ(out, c.value) << c.text;
    }
}

TEST(ScriptTextTest, SearchAndEditOperations) {
    // The removed text takes the opening quote with it, yet the result starts with a quote again,
    // so it is still a string literal. StartsWith edits the url below in the same way when its
    // last argument is true.
    std::string level = "\"_level5\"";
    EXPECT_TRUE(RemoveText(level, "\"_level"));
    EXPECT_EQ(level, "\"5\"");
    std::string none = "abc";
    EXPECT_FALSE(RemoveText(none, "x"));
    EXPECT_EQ(none, "abc");

    std::string url = "\"fscommand:quit\"";
    EXPECT_TRUE(StartsWith(url, "\"fscommand:", true));
    EXPECT_EQ(url, "\"quit\"");
    std::string plain = "abc";
    EXPECT_FALSE(StartsWith(plain, "abcd", true));

    std::string out;
    EXPECT_TRUE(TextAfterLast("com.foo.Bar", ".", out));
    EXPECT_EQ(out, "Bar");
    // Result and output have to be read separately here: "." gives true but writes nothing, the
    // single character "x" gives false and is still copied out, and "abc" gives false with the
    // output untouched.
    out = "kept";
    EXPECT_FALSE(TextAfterLast("", ".", out));
    EXPECT_TRUE(TextAfterLast(".", ".", out));
    EXPECT_EQ(out, "kept");
    EXPECT_FALSE(TextAfterLast("x", ".", out));
    EXPECT_EQ(out, "x");
    out = "kept";
    EXPECT_FALSE(TextAfterLast("abc", ".", out));
    EXPECT_EQ(out, "kept");

    EXPECT_TRUE(TextBefore("new Foo(1)", '(', out));
    EXPECT_EQ(out, "new Foo");
    EXPECT_FALSE(ContainsText("ab", "abc"));
    EXPECT_TRUE(FindText("a.prototype", "prototype"));
}

// The single quote is escaped although the literal uses double quotes; the vertical tab (0x0B)
// passes through as it is.
TEST(ActionStringTest, EscapesForADoubleQuotedLiteral) {
    EXPECT_EQ(EscapeActionString("a\tb\"c\\d'e\r\n\b\f\x0B"), "a\\tb\\\"c\\\\d\\'e\\r\\n\\b\\f\x0B");
}

// Up to version 5 each byte is one character, so E9 becomes the two UTF-8 bytes C3 A9. From
// version 6 the bytes are UTF-8 already, and each byte that cannot be decoded gives one question
// mark: E2 82 gives two.
TEST(ActionStringTest, LegacyCodePageBeforeVersionSixUtf8After) {
    CActionStringDecoder decoder;
    EXPECT_EQ(decoder.Decode("caf\xE9", 5), "caf\xC3\xA9");
    EXPECT_EQ(decoder.Decode("\x80", 4), "\xE2\x82\xAC"); // the euro sign of the legacy code page
    EXPECT_EQ(decoder.Decode("a\x81z", 5), "a?z");        // a byte the code page leaves undefined
    EXPECT_EQ(decoder.Decode("caf\xC3\xA9", 6), "caf\xC3\xA9");
    // The literal is split because a hex escape takes in every hex digit after it, and b is one.
    EXPECT_EQ(decoder.Decode("a\xFF"
                             "b",
                             7),
              "a?b");
    EXPECT_EQ(decoder.Decode("\xE2\x82", 7), "??"); // a cut sequence
    EXPECT_EQ(decoder.Decode("plain", 5), "plain");
}
