#include "decompiler/format/source_formatter.h"

#include <gtest/gtest.h>

using scriptlens::CSourceFormatter;

namespace {

// Each text formatted as the first run of a fresh formatter, which appends the trailing whitespace.
std::string Format(const std::string& text) {
    CSourceFormatter formatter;
    return formatter.FormatScript(text);
}

struct Case {
    const char* input;
    const char* output;
};

} // namespace

TEST(SourceFormatterTest, WorkedLayouts) {
    const Case cases[] = {
        {"on (release) {\r\ngotoAndPlay(2);\r\n}\r\n", "on ( release ) \r\n{\r\n\tgotoAndPlay ( 2 ) ;\r\n}\r\n\r\n"},
        {"if (a == 1) {\r\ntrace(\"x\");\r\n} else {\r\nb = 2;\r\n}\r\n",
         "if ( a == 1 ) \r\n{\r\n\ttrace ( \"x\" ) ;\r\n}\r\nelse\r\n{\r\n\tb = 2;\r\n}\r\n\r\n"},
        {"for (i=0;i<10;i++) x+=i;\r\ny=-1;\r\n", "for ( i = 0; i < 10; i++) \r\n\tx += i;\r\ny = - 1;\r\n\r\n"},
        {"switch (n) {\r\ncase 1:\r\nx = 1;\r\nbreak;\r\ndefault:\r\nx = 0;\r\n}\r\n",
         "switch ( n ) \r\n{\r\n\tcase 1 :\r\n\tx = 1;\r\n\tbreak;\r\n\tdefault :\tx = 0;\r\n}\r\n\r\n"},
        {"do {\r\ni--;\r\n} while (i > 0);\r\n", "do\r\n{\r\n\ti--;\r\n}while ( i > 0 );\r\n\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.input), c.output) << c.input;
}

TEST(SourceFormatterTest, CommentsLiteralsAndOperators) {
    const Case cases[] = {
        {"a(); // x\r\nb();", "a ( ) ; // x\r\nb ( ) ;\r\n"},
        {"x=y;//c;\r\nz();", "x = y; \r\n//c;\r\nz ( ) ;\r\n"},
        {"//www;\r\na;", "//www;\r\na;\r\n"},
        {"//ww;\r\na;", "\r\n//ww;\r\na;\r\n"},
        {"x = {a:1};", "x = { a : 1 };\r\n"},
        {"/*a;*/b", "/*a;*/\r\nb "},
        {"/*a*/b", "/*a*/b "},
        {"return a*2;", "return a *2;\r\n"},
        {"f({a:1});", "f ( {a : 1 }) ;\r\n"}, // an inline brace takes no space after it
        {"a,b", "a,b "},
        {"x == y && !z", "x == y &&! z "}, // a token before "!" is written without a space
        {"a::b", "a ::b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.input), c.output) << c.input;
}

TEST(SourceFormatterTest, LiteralsAndNumbersStayWhole) {
    const Case cases[] = {
        // An exponent's sign does not split the number.
        {"x = 5.e-002;", "x = 5.e-002;\r\n"},
        {"x = 4.294967e+009;", "x = 4.294967e+009;\r\n"},
        {"x = a-1;", "x = a - 1;\r\n"},
        {"x = e-1;", "x = e - 1;\r\n"},
        // Single-quoted strings are literals like double-quoted ones.
        {"s = 'a  b+c';", "s = 'a  b+c';\r\n"},
        {"s = 'it\\'s';", "s = 'it\\'s';\r\n"},
        // An escaped backslash before the closing quote ends the literal.
        {"s = \"C:\\\\\"; t = 1;", "s = \"C:\\\\\";\r\nt = 1;\r\n"},
        {"s = \"a\\\"b\";", "s = \"a\\\"b\";\r\n"},
        // A string that indexes a member keeps its blanks and semicolons.
        {"o[\"a b;c\"]=1;", "o[\"a b;c\"] = 1;\r\n"},
        {"o[\"x \\\" ;\"].f(1);", "o[\"x \\\" ;\"].f ( 1 ) ;\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.input), c.output) << c.input;
}

TEST(SourceFormatterTest, NothingIsCommentedOutOrLostByLineComments) {
    const Case cases[] = {
        {"f() // c\r\ng();", "f ( ) // c\r\ng ( ) ;\r\n"},
        {"if (a, // c\r\nb) {\r\nx();\r\n}", "if ( a, // c\r\n\tb ) \r\n{\r\n\tx ( ) ;\r\n}\r\n"},
        {"for (i = 0; i < n; ++i) {\r\nx();\r\n}\r\ny();",
         "for ( i = 0; i < n; ++i ) \r\n{\r\n\tx ( ) ;\r\n}\r\ny ( ) ;\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.input), c.output) << c.input;
}

TEST(SourceFormatterTest, TrailingWhitespaceOnlyOnTheFirstRun) {
    CSourceFormatter formatter;
    EXPECT_EQ(formatter.FormatScript(" \r\n"), " \r\n");
    EXPECT_TRUE(formatter.TailAppended());
    EXPECT_EQ(formatter.FormatScript(" \r\n"), "");
    EXPECT_EQ(formatter.FormatScript("a;\r\n"), "a;\r\n");
    EXPECT_EQ(Format(""), "");
}

TEST(SourceFormatterTest, UnterminatedTextsEndTheOutputWithoutReadingBeyond) {
    EXPECT_EQ(Format("a = \"abc"), "a = \"abc  "); // the blank before the literal stays trailing
    EXPECT_EQ(Format("/* open"), "/* open");
    EXPECT_EQ(Format("if (a"), "if ( a ");
    EXPECT_EQ(Format("case 1"), "case 1 ");
    EXPECT_EQ(Format(std::string("a;\0b;", 5)), "a;\r\n"); // the text ends at a NUL
}

TEST(SourceFormatterTest, LongTextsAreFormattedWhole) {
    for (size_t statements : {size_t{5120}, size_t{6000}}) { // 10,240 tokens, then more
        std::string text;
        std::string expected;
        for (size_t i = 0; i < statements; ++i) {
            text += "a;";
            expected += "a;\r\n";
        }
        EXPECT_EQ(Format(text), expected);
    }
}

TEST(SourceFormatterTest, TokensOfTheTokenizer) {
    std::vector<std::string> tokens;
    std::string trailing;
    CSourceFormatter::TokenizeScript("a!==b>>>=c=-d<-e x.* a[0].b \t\r\n", tokens, trailing);
    const std::vector<std::string> expected = {"a", "!==", "b", ">>>=", "c", "=", "-", "d", "<-", "e", "x.*", "a[0].b"};
    EXPECT_EQ(tokens, expected);
    EXPECT_EQ(trailing, " \t\r\n");
}

// A function literal's body, in an object literal or as an argument, and an inline brace before a comma
// leave the level as they found it: the lines after them are not indented further, however many follow.
TEST(SourceFormatterTest, LiteralsLeaveTheIndentationAsTheyFoundIt) {
    const char* const inputs[] = {
        "var o = {f:(function (x) {\r\nreturn x;\r\n})};\r\n",
        "var o = {f:(function () {\r\nreturn 1;\r\n}), g:(function (a, b) {\r\nreturn a;\r\n})};\r\n",
        "setInterval(function (x) {\r\ntrace(x);\r\n}, 10);\r\n",
        "f({a:1}, 2);\r\n",
        "function g() {\r\nvar o = {f:(function (x) {\r\nreturn x;\r\n})};\r\n}\r\n",
    };
    for (const char* input : inputs) {
        std::string text;
        for (int i = 0; i < 3; ++i)
            text += input;
        text += "after = 1;\r\n";
        const std::string out = Format(text);
        EXPECT_NE(out.find("\r\nafter = 1;"), std::string::npos) << input << "\n" << out;
        // The three copies are laid out alike.
        const std::string once = Format(std::string(input) + "after = 1;\r\n");
        const size_t cut = once.find("after = 1;");
        ASSERT_NE(cut, std::string::npos) << once;
        EXPECT_EQ(out.substr(0, 3 * cut), once.substr(0, cut) + once.substr(0, cut) + once.substr(0, cut)) << input;
    }
}
