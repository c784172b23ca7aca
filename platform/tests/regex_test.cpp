#include "platform/regex.h"

#include <gtest/gtest.h>

namespace quarnel {

TEST(Regex, SearchGivesPositionLengthAndGroups) {
    Regex registration("Object\\.registerClass\\(\\s*\"([^\"]*)\"\\s*,\\s*([\\w.]+)\\s*\\);?");
    const std::string script = "// init\nObject.registerClass(\"Ball\", game.Ball);\nstop();";
    auto m = registration.Search(script);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Position(), 8u);
    EXPECT_EQ(m->Length(), 40u);
    EXPECT_EQ(m->Text(1), "Ball");
    EXPECT_EQ(m->Text(2), "game.Ball");
    EXPECT_FALSE(registration.Search(script, 9));

    Regex optional("(a)|(b)");
    auto b = optional.Search("xb");
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->Matched(1));
    EXPECT_TRUE(b->Matched(2));
    EXPECT_EQ(b->GroupCount(), 3u);
}

TEST(Regex, FirstMatchMustCoverTheWholeText) {
    struct Case {
        const char* pattern;
        const char* text;
        bool whole;
    };
    const Case cases[] = {
        {"[+-]?\\d+(\\.\\d*)?", "-12.5", true},
        {"[+-]?\\d+(\\.\\d*)?", "12.5x", false},
        {"[+-]?\\d+(\\.\\d*)?", "x12", false},
        {"a|ab", "ab", false}, // the first match is "a": a longer one does not count
        {"ab|a", "ab", true},
        {"^\\s*0\\s*$", " 0 ", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Regex(c.pattern).FirstMatchIsWhole(c.text), c.whole) << c.pattern << " on " << c.text;
}

TEST(Regex, Utf8IgnoreCaseAndMalformedSubjects) {
    Regex word("\xC3\xA9t\xC3\xA9", Regex::IgnoreCase); // été
    auto m = word.Search("L'\xC3\x89T\xC3\x89");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Position(), 2u);
    EXPECT_EQ(m->Length(), 5u);
    EXPECT_EQ(Regex("b+")
                  .Search("a\xFF"
                          "bb")
                  ->Position(),
              2u); // a broken byte is no error
    Regex lines("^x", Regex::Multiline);
    EXPECT_EQ(lines.SearchAll("x\nyx\nx").size(), 2u);
}

TEST(Regex, ReplaceFirstOrEveryMatchWithGroups) {
    Regex pair("(\\w+)=(\\w+)");
    EXPECT_EQ(pair.Replace("a=1, b=2", "$2:$1"), "1:a, 2:b");
    EXPECT_EQ(pair.Replace("a=1, b=2", "${2}$$", false), "1$, b=2");
    EXPECT_EQ(Regex("x").Replace(std::string(1000, 'x'), "yy").size(), 2000u); // longer than the first guess
    EXPECT_THROW(pair.Replace("a=1", "$9"), RegexError);
    auto all = Regex("x*").SearchAll("axb");
    ASSERT_EQ(all.size(), 4u); // "", "x", "", "" : empty matches move on by a character
    EXPECT_EQ(all[1].Text(), "x");
}

TEST(Regex, InvalidPatternSaysWhere) {
    try {
        Regex bad("ab(c");
        FAIL();
    } catch (const RegexError& e) {
        EXPECT_EQ(e.Offset(), 4u);
        EXPECT_NE(std::string(e.what()).find("ab(c"), std::string::npos);
    }
}

} // namespace quarnel
