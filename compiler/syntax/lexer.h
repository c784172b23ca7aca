#pragma once

#include "compiler/syntax/token.h"

#include <string_view>
#include <vector>

namespace scriptloom {

// Turns a script (UTF-8, without its byte-order mark; LF, CRLF or CR line ends) into tokens. The list always
// ends with an End token, or with an Error token at the first text that cannot be read.
//
// A Flash 4 slash path ("/:x", "../clip:y", "/clip") is one token: "/:" and "../" always begin one, "/name"
// where a value may start; elsewhere '/' divides. Line and column count from 1; columns count characters, a tab as one.
class Lexer {
public:
    explicit Lexer(std::string_view text);
    // Every token at once.
    std::vector<Token> Tokenize();
    // The next token; after the End or Error token that closes the list, Done() and nothing more.
    Token NextToken();
    bool Done() const { return m_done; }

private:
    bool SkipTrivia(bool& newline, Token& error);
    void LexToken(Token& t, Tok previous);
    void LexNumber(Token& t);
    void LexString(Token& t);
    void LexWord(Token& t);
    void LexSlashPath(Token& t);
    void LexDirective(Token& t);
    bool LexPunctuation(Token& t);
    void Fail(Token& t, std::string message);
    void NewLine(size_t next);
    int ColumnAt(size_t pos);
    bool IsNonBreakingBlank(size_t pos, size_t& width) const;

    std::string_view m_text;
    size_t m_pos = 0;
    int m_line = 1;
    size_t m_lineStart = 0;
    size_t m_columnPos = 0; // column cache: the column of m_columnPos is m_column
    int m_column = 1;
    bool m_ascii = false; // no multi-byte characters: a column is the offset in the line
    Tok m_previous = Tok::Semicolon;
    bool m_done = false;
};

} // namespace scriptloom
