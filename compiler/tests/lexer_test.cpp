#include "compiler/syntax/lexer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace scriptloom {
namespace {

std::vector<Token> Lex(std::string_view text) {
    return Lexer(text).Tokenize();
}

// The tokens as "kind:value" words, for compact expectations.
std::string Describe(std::string_view text) {
    std::string out;
    for (const Token& t : Lex(text)) {
        if (!out.empty())
            out += ' ';
        switch (t.kind) {
        case Tok::End:
            out += "END";
            break;
        case Tok::Error:
            out += "ERROR(" + t.value + ")";
            break;
        case Tok::Identifier:
            out += "id:" + t.value;
            break;
        case Tok::String:
            out += "str:" + t.value;
            break;
        case Tok::SlashPath:
            out += "path:" + t.value;
            break;
        case Tok::Directive:
            out += "#" + t.value;
            break;
        case Tok::Number: {
            char buf[40];
            std::snprintf(buf, sizeof buf, "num:%.17g", t.number);
            out += buf;
            break;
        }
        default:
            out += std::string(Spelling(t.kind));
            break;
        }
    }
    return out;
}

TEST(Lexer, ReadsTheTokensOfScripts) {
    struct Case {
        const char* text;
        const char* tokens;
    };
    const Case cases[] = {
        // numbers, including the forms imported actions come back with
        {"2. 5.e-002 .5 1e3 0x1F 0XfF 0723 09 1e400", "num:2 num:0.050000000000000003 num:0.5 num:1000 num:31 "
                                                      "num:255 num:467 num:9 num:inf END"},
        // strings and their escapes; unknown escapes stand for the character, but "\|" for a backslash
        {R"("a\"b" 'it\'s' "\n\t\\" "\x41\u00e9" "\q" "}\|`" "\101")",
         "str:a\"b str:it's str:\n\t\\ str:A\xC3\xA9 str:q str:}\\` str:A END"},
        {R"("\ud83d\ude00")", "str:\xF0\x9F\x98\x80 END"},
        // '/' divides after a value and starts a target path where a value begins
        {"a / b", "id:a / id:b END"},
        {"x = /:score + ../clip:y", "id:x = path:/:score + path:../clip:y END"},
        {"tellTarget(/clip/sub) f(1) / 2", "id:tellTarget ( path:/clip/sub ) id:f ( num:1 ) / num:2 END"},
        {"a = b // comment\n/:c = 1", "id:a = id:b path:/:c = num:1 END"},
        // longest punctuation first
        {"a >>>= b >>> c >>= d === e !== f", "id:a >>>= id:b >>> id:c >>= id:d === id:e !== id:f END"},
        {"i++ + ++j", "id:i ++ + ++ id:j END"},
        // reserved words, Flash 4 word operators, contextual words as identifiers
        {"if add eq not get set on", "if add eq not id:get id:set id:on END"},
        {"#include \"a.as\" #initclip #endinitclip", "#include str:a.as #initclip #endinitclip END"},
        // names in any script; a non-breaking space separates
        {"gr\xC3\xB6\xC3\x9F"
         "e\xC2\xA0x",
         "id:gr\xC3\xB6\xC3\x9F"
         "e id:x END"},
        {"", "END"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(c.text), c.tokens) << c.text;
}

TEST(Lexer, StopsAtTheFirstUnreadableText) {
    struct Case {
        const char* text;
        const char* message;
        int line;
        int column;
    };
    const Case cases[] = {
        {"x = \"abc;\ny", "String literal is not terminated before the end of the line", 1, 5},
        {"x = 'abc\\", "String literal is not terminated before the end of the line", 1, 5},
        {"a;\n  /* never\n closed", "Comment is not closed: '*/' expected", 2, 3},
        {"x = 12abc;", "Invalid number '12abc'", 1, 5},
        {"x = 0x;", "Invalid number '0x'", 1, 5},
        {"x = 1e+;", "Invalid number '1e+'", 1, 5},
        {"x = @;", "Invalid character '@'", 1, 5},
        {"x = \x01;", "Invalid character 'U+0001'", 1, 5},
        {"#pragma once", "Unknown directive '#pragma'", 1, 1},
    };
    for (const Case& c : cases) {
        std::vector<Token> tokens = Lex(c.text);
        const Token& last = tokens.back();
        ASSERT_EQ(last.kind, Tok::Error) << c.text;
        EXPECT_EQ(last.value, c.message) << c.text;
        EXPECT_EQ(last.line, c.line) << c.text;
        EXPECT_EQ(last.column, c.column) << c.text;
    }
}

TEST(Lexer, CountsLinesOfEveryLineEndAndColumnsInCharacters) {
    // LF, CRLF, a lone CR and a line break inside a block comment each start a new line.
    std::vector<Token> t = Lex("a\nb\r\nc\rd /* x\r\n */ e\n\t\xC3\xA9t\xC3\xA9 = 1");
    ASSERT_EQ(t.size(), 9u);
    const int lines[] = {1, 2, 3, 4, 5, 6, 6, 6};
    const int columns[] = {1, 1, 1, 1, 5, 2, 6, 8};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(t[i].line, lines[i]) << i;
        EXPECT_EQ(t[i].column, columns[i]) << i;
    }
    EXPECT_EQ(t[5].endColumn, 5); // "été" is three characters, five bytes
    // The break before a token is recorded, for statements that end at a line break.
    EXPECT_FALSE(t[0].newlineBefore);
    EXPECT_TRUE(t[1].newlineBefore);
    EXPECT_TRUE(t[4].newlineBefore);
    EXPECT_FALSE(t[6].newlineBefore);
}

} // namespace
} // namespace scriptloom
