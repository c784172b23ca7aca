/*
 * Turns script text into tokens, one per NextToken call, until an End or Error token sets m_done.
 * Each call skips blanks and comments, records where the token starts, and lets LexToken pick a
 * reader by the characters there; the reader advances m_pos and fills in the token. Line and
 * column state is reset by NewLine, which every line break has to go through. The kind of the
 * previous token is kept because it decides whether a '/' before a name divides or starts a path.
 * Errors are not thrown: the message travels in the value of the Error token.
 */
#include "compiler/syntax/lexer.h"

#include "compiler/syntax/messages.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace scriptloom {
namespace {

// LexWord finds words by their first letter, so each must begin with a to z, and words that share
// a letter must stand together.
struct Word {
    std::string_view text;
    Tok tok;
};

// Sorted by text for the binary search.
constexpr Word kWords[] = {
    {"add", Tok::KwAdd},
    {"and", Tok::KwAnd},
    {"break", Tok::KwBreak},
    {"case", Tok::KwCase},
    {"catch", Tok::KwCatch},
    {"class", Tok::KwClass},
    {"continue", Tok::KwContinue},
    {"default", Tok::KwDefault},
    {"delete", Tok::KwDelete},
    {"do", Tok::KwDo},
    {"else", Tok::KwElse},
    {"eq", Tok::KwEq},
    {"extends", Tok::KwExtends},
    {"false", Tok::KwFalse},
    {"finally", Tok::KwFinally},
    {"for", Tok::KwFor},
    {"function", Tok::KwFunction},
    {"ge", Tok::KwGe},
    {"gt", Tok::KwGt},
    {"if", Tok::KwIf},
    {"implements", Tok::KwImplements},
    {"import", Tok::KwImport},
    {"in", Tok::KwIn},
    {"instanceof", Tok::KwInstanceOf},
    {"interface", Tok::KwInterface},
    {"le", Tok::KwLe},
    {"lt", Tok::KwLt},
    {"ne", Tok::KwNe},
    {"new", Tok::KwNew},
    {"not", Tok::KwNot},
    {"null", Tok::KwNull},
    {"or", Tok::KwOr},
    {"return", Tok::KwReturn},
    {"super", Tok::KwSuper},
    {"switch", Tok::KwSwitch},
    {"this", Tok::KwThis},
    {"throw", Tok::KwThrow},
    {"true", Tok::KwTrue},
    {"try", Tok::KwTry},
    {"typeof", Tok::KwTypeof},
    {"undefined", Tok::KwUndefined},
    {"var", Tok::KwVar},
    {"void", Tok::KwVoid},
    {"while", Tok::KwWhile},
    {"with", Tok::KwWith},
};

// Only Spelling reads this table. LexPunctuation recognizes the operators in its own switch, so a
// new one has to be added in both places.
struct Punct {
    std::string_view text;
    Tok tok;
};

// clang-format off
// The spellings of the punctuation tokens, for messages.
constexpr Punct kPuncts[] = {
    {">>>=", Tok::UShrAssign}, {"===", Tok::StrictEqual}, {"!==", Tok::StrictNotEqual}, {"<<=", Tok::ShlAssign},
    {">>=", Tok::ShrAssign},   {">>>", Tok::UShr},        {"==", Tok::EqualEqual},       {"!=", Tok::NotEqual},
    {"<=", Tok::LessEqual},    {">=", Tok::GreaterEqual}, {"<<", Tok::Shl},              {">>", Tok::Shr},
    {"&&", Tok::AmpAmp},       {"||", Tok::PipePipe},     {"++", Tok::PlusPlus},         {"--", Tok::MinusMinus},
    {"+=", Tok::PlusAssign},   {"-=", Tok::MinusAssign},  {"*=", Tok::StarAssign},       {"/=", Tok::SlashAssign},
    {"%=", Tok::PercentAssign}, {"&=", Tok::AmpAssign},   {"|=", Tok::PipeAssign},       {"^=", Tok::CaretAssign},
    {"(", Tok::LParen},        {")", Tok::RParen},        {"{", Tok::LBrace},            {"}", Tok::RBrace},
    {"[", Tok::LBracket},      {"]", Tok::RBracket},      {";", Tok::Semicolon},         {",", Tok::Comma},
    {".", Tok::Dot},           {":", Tok::Colon},         {"?", Tok::Question},          {"+", Tok::Plus},
    {"-", Tok::Minus},         {"*", Tok::Star},          {"/", Tok::Slash},             {"%", Tok::Percent},
    {"&", Tok::Amp},           {"|", Tok::Pipe},          {"^", Tok::Caret},             {"~", Tok::Tilde},
    {"!", Tok::Bang},          {"<", Tok::Less},          {">", Tok::Greater},           {"=", Tok::Assign},
};
// clang-format on

bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
bool IsHexDigit(unsigned char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
int HexValue(unsigned char c) {
    // Expects a hex digit. Setting bit 0x20 folds upper case to lower: 'B' (0x42) becomes 0x62,
    // and 0x62 - 0x61 + 10 is 11.
    return IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
}
// The length of the UTF-8 character at i (1 to 4), or 0 when the bytes there are not one: a stray
// continuation byte, a cut or overlong sequence, a surrogate or a value above U+10FFFF.
size_t Utf8Length(std::string_view s, size_t i) {
    // Reading past the end gives 0, which is no continuation byte, so a sequence cut off by the
    // end of the text fails in the loop below.
    const auto b = [&](size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
    const unsigned c = b(i);
    size_t n = 0;
    unsigned cp = 0;
    if (c < 0x80)
        return 1;
    // 0xC0 and 0xC1 could only start overlong forms of ASCII characters, so two-byte sequences
    // begin at 0xC2.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // The right shape is not enough: E0 80 80 decodes to 0, which fits in one byte, and F4 90 80
    // 80 decodes to 0x110000.
    if ((n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

bool IsUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const size_t n = Utf8Length(s, i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

// Bytes of multi-byte UTF-8 characters count as letters, so names may use any script.
bool IsIdentStart(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' || c >= 0x80;
}
bool IsIdentPart(unsigned char c) {
    return IsIdentStart(c) || IsDigit(c);
}

// Writes the shortest form, so 0xE9 becomes C3 A9. Surrogates are not checked here; LexString
// replaces them with U+FFFD before it calls.
void AppendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Tokens after which a '/' divides; after any other a value starts.
bool EndsValue(Tok t) {
    // "++" and "--" are taken as postfix here, so the slash in "i++ /b" divides. A closing brace
    // is not listed, so "/b" after a block starts a path.
    switch (t) {
    case Tok::Identifier:
    case Tok::Number:
    case Tok::String:
    case Tok::SlashPath:
    case Tok::RParen:
    case Tok::RBracket:
    case Tok::PlusPlus:
    case Tok::MinusMinus:
    case Tok::KwThis:
    case Tok::KwSuper:
    case Tok::KwTrue:
    case Tok::KwFalse:
    case Tok::KwNull:
    case Tok::KwUndefined:
        return true;
    default:
        return false;
    }
}

std::string Printable(unsigned char c) {
    if (c >= 0x20 && c < 0x7F)
        return std::string(1, static_cast<char>(c));
    static const char hex[] = "0123456789ABCDEF";
    // Two digits are enough for one byte: 0x01 is shown as U+0001.
    return std::string("U+00") + hex[c >> 4] + hex[c & 15];
}

} // namespace

// Depends on the order of the enumerators: every kind from KwBreak on counts as a keyword, so the
// place of a new one in Tok decides the answer.
bool IsKeyword(Tok t) {
    return t >= Tok::KwBreak;
}

// Kinds without a fixed spelling, such as Identifier and Number, give an empty view.
std::string_view Spelling(Tok t) {
    for (const auto& p : kPuncts)
        if (p.tok == t)
            return p.text;
    for (const auto& w : kWords)
        if (w.tok == t)
            return w.text;
    return {};
}

Lexer::Lexer(std::string_view text) : m_text(text) {
    // The bytes are ORed together, so the result reaches 0x80 only if some byte does. Pure ASCII
    // text then skips the UTF-8 checks and the column scan.
    unsigned char high = 0;
    for (char c : m_text)
        high |= static_cast<unsigned char>(c);
    m_ascii = high < 0x80;
}

// The End or Error token is included as the last element, since m_done is tested only after the
// token was added.
std::vector<Token> Lexer::Tokenize() {
    std::vector<Token> out;
    while (!m_done)
        out.push_back(NextToken());
    return out;
}

Token Lexer::NextToken() {
    bool newline = false;
    Token t;
    if (m_done)
        return t;
    // On failure t already holds the place where the open comment began, so it is returned without
    // the position steps below.
    if (!SkipTrivia(newline, t)) {
        m_done = true;
        return t;
    }
    // The start is recorded before a reader moves m_pos; length and end column are then worked out
    // from where the reader stopped.
    t.newlineBefore = newline;
    t.line = m_line;
    t.offset = static_cast<std::uint32_t>(m_pos);
    t.column = ColumnAt(m_pos);
    if (m_pos >= m_text.size()) {
        t.kind = Tok::End;
        t.endColumn = t.column;
        m_done = true;
        return t;
    }
    LexToken(t, m_previous);
    // An error token keeps its start position but gets no length or end column, and it ends the
    // run.
    if (t.kind == Tok::Error) {
        m_done = true;
        return t;
    }
    // The length counts bytes while the columns count characters: a name "é" has length 2, but its
    // end column is one past its start.
    t.length = static_cast<std::uint32_t>(m_pos - t.offset);
    t.endColumn = ColumnAt(m_pos);
    m_previous = t.kind;
    return t;
}

// Takes the position of the first byte after the break. The line start and the column cache must
// move together with m_line, or ColumnAt would go on counting from the old line.
void Lexer::NewLine(size_t next) {
    m_pos = next;
    ++m_line;
    m_lineStart = next;
    m_columnPos = next;
    m_column = 1;
}

int Lexer::ColumnAt(size_t pos) {
    // With the line starting at 10, position 14 is column 5.
    if (m_ascii) // every byte is a character
        return pos <= m_lineStart ? 1 : static_cast<int>(std::min(pos, m_text.size()) - m_lineStart) + 1;
    if (pos < m_columnPos) { // not expected: positions only grow within a line
        m_columnPos = m_lineStart;
        m_column = 1;
    }
    // Goes on from where the last call stopped, so a line is walked once and not again for each
    // token. Continuation bytes (10xxxxxx) do not count: after the three bytes of "aé" the column
    // is 3.
    for (; m_columnPos < pos && m_columnPos < m_text.size(); ++m_columnPos)
        if ((static_cast<unsigned char>(m_text[m_columnPos]) & 0xC0) != 0x80)
            ++m_column;
    return m_column;
}

// The bytes of these blanks are 0x80 or above and would pass as letters, so the readers of words
// and paths ask here too. The width is set only when the answer is true.
bool Lexer::IsNonBreakingBlank(size_t pos, size_t& width) const {
    auto at = [&](size_t i) { return i < m_text.size() ? static_cast<unsigned char>(m_text[i]) : 0u; };
    if (at(pos) == 0xC2 && at(pos + 1) == 0xA0) { // U+00A0
        width = 2;
        return true;
    }
    if (at(pos) == 0xEF && at(pos + 1) == 0xBB && at(pos + 2) == 0xBF) { // a stray U+FEFF
        width = 3;
        return true;
    }
    return false;
}

// Replaces whatever the reader had gathered in value, so a broken string leaves only the message
// and none of its text.
void Lexer::Fail(Token& t, std::string message) {
    t.kind = Tok::Error;
    t.value = std::move(message);
}

// Returns false only for a block comment that is never closed. The newline flag is set but not
// cleared here, so the caller starts it as false; a break inside a block comment sets it too.
bool Lexer::SkipTrivia(bool& newline, Token& error) {
    const size_t n = m_text.size();
    while (m_pos < n) {
        unsigned char c = static_cast<unsigned char>(m_text[m_pos]);
        size_t width = 0;
        if (c == '\n') {
            NewLine(m_pos + 1);
            newline = true;
        } else if (c == '\r') {
            // CR LF is one break; taken apart it would count as two lines.
            NewLine(m_pos + 1 < n && m_text[m_pos + 1] == '\n' ? m_pos + 2 : m_pos + 1);
            newline = true;
        } else if (c == ' ' || c == '\t' || c == '\v' || c == '\f') {
            ++m_pos;
        } else if (c >= 0x80 && IsNonBreakingBlank(m_pos, width)) {
            m_pos += width;
        } else if (c == '/' && m_pos + 1 < n && m_text[m_pos + 1] == '/') {
            // Stops in front of the line break, so that the next turn of the loop counts the line
            // and sets the flag.
            while (m_pos < n && m_text[m_pos] != '\n' && m_text[m_pos] != '\r')
                ++m_pos;
        } else if (c == '/' && m_pos + 1 < n && m_text[m_pos + 1] == '*') {
            // The opening is noted before the scan, because an unclosed comment is reported there
            // and not at the end of the text. If the comment does close, NextToken overwrites
            // these fields.
            error.line = m_line;
            error.column = ColumnAt(m_pos);
            error.offset = static_cast<std::uint32_t>(m_pos);
            m_pos += 2;
            for (;;) {
                if (m_pos >= n) {
                    Fail(error, msg::kUnterminatedComment);
                    return false;
                }
                char d = m_text[m_pos];
                if (d == '*' && m_pos + 1 < n && m_text[m_pos + 1] == '/') {
                    m_pos += 2;
                    break;
                }
                if (d == '\n') {
                    NewLine(m_pos + 1);
                    newline = true;
                } else if (d == '\r') {
                    NewLine(m_pos + 1 < n && m_text[m_pos + 1] == '\n' ? m_pos + 2 : m_pos + 1);
                    newline = true;
                } else {
                    ++m_pos;
                }
            }
        } else {
            break;
        }
    }
    return true;
}

// Needs m_pos inside the text. The order of the tests matters: ".5" has to be tried as a number
// before '.' counts as punctuation, and a path before '/' does. So "a /b" divides, while the "/b"
// in "x = /b" is a path. Comments were skipped before, so a '/' seen here does not open one.
void Lexer::LexToken(Token& t, Tok previous) {
    const size_t n = m_text.size();
    unsigned char c = static_cast<unsigned char>(m_text[m_pos]);
    unsigned char next = m_pos + 1 < n ? static_cast<unsigned char>(m_text[m_pos + 1]) : 0;
    if (IsIdentStart(c)) {
        LexWord(t);
    } else if (IsDigit(c) || (c == '.' && IsDigit(next))) {
        LexNumber(t);
    } else if (c == '"' || c == '\'') {
        LexString(t);
    } else if ((c == '/' && next == ':') || (c == '/' && IsIdentStart(next) && !EndsValue(previous)) ||
               (c == '.' && next == '.' && m_pos + 2 < n && (m_text[m_pos + 2] == '/' || m_text[m_pos + 2] == ':'))) {
        // "/:" and "../" can only be paths; "/name" is one where no value precedes it.
        LexSlashPath(t);
    } else if (c == '#') {
        LexDirective(t);
    } else if (!LexPunctuation(t)) {
        Fail(t, msg::Format(msg::kInvalidCharacter, Printable(c)));
    }
}

void Lexer::LexWord(Token& t) {
    const size_t start = m_pos;
    size_t width = 0;
    for (; m_pos < m_text.size(); ++m_pos) {
        const unsigned char c = static_cast<unsigned char>(m_text[m_pos]);
        if (!IsIdentPart(c) || (c >= 0x80 && IsNonBreakingBlank(m_pos, width)))
            break;
    }
    std::string_view word = m_text.substr(start, m_pos - start);
    // The loop takes any byte from 0x80 up as a letter, so broken sequences get into the word and
    // are caught here.
    if (!m_ascii && !IsUtf8(word))
        return Fail(t, msg::kInvalidUtf8);
    // Every reserved word is lower case: only the few that share the word's first letter are compared.
    static constexpr auto kByLetter = [] {
        std::array<std::pair<unsigned char, unsigned char>, 26> ranges{};
        // Going down the table, the first word met for a letter fixes the end of its range and
        // each further one lowers the start: 'a' has "add" and "and", giving 0 to 2. An end of 0
        // means no word yet, and a letter without words keeps an empty range. The indexes are
        // stored as unsigned char, so the table must stay below 256 words.
        for (size_t k = std::size(kWords); k-- > 0;) {
            auto& r = ranges[static_cast<size_t>(kWords[k].text[0] - 'a')];
            if (r.second == 0)
                r.second = static_cast<unsigned char>(k + 1);
            r.first = static_cast<unsigned char>(k);
        }
        return ranges;
    }();
    // The word has at least one byte, since LexToken comes here only on a letter and the blanks
    // that look like letters were skipped before.
    const unsigned char first = static_cast<unsigned char>(word[0]);
    if (first >= 'a' && first <= 'z') {
        const auto [from, to] = kByLetter[first - 'a'];
        // The comparison is exact, so "Break" stays an identifier.
        for (size_t k = from; k < to; ++k)
            if (kWords[k].text == word) {
                t.kind = kWords[k].tok;
                return;
            }
    }
    t.kind = Tok::Identifier;
    t.value.assign(word);
}

void Lexer::LexNumber(Token& t) {
    const size_t n = m_text.size();
    const size_t start = m_pos;
    auto at = [&](size_t i) { return i < n ? static_cast<unsigned char>(m_text[i]) : 0u; };
    // Takes in the rest of the run before reporting, so the message shows "12abc" and not just
    // "12".
    auto fail = [&]() {
        while (m_pos < n && (IsIdentPart(at(m_pos)) || at(m_pos) == '.'))
            ++m_pos;
        Fail(t, msg::Format(msg::kInvalidNumber, m_text.substr(start, m_pos - start)));
    };
    t.kind = Tok::Number;
    if (at(m_pos) == '0' && (at(m_pos + 1) == 'x' || at(m_pos + 1) == 'X')) {
        m_pos += 2;
        double value = 0;
        size_t digits = 0;
        // Adding up in a double means a long literal loses low digits and does not wrap around.
        // 0xFF gives 15 * 16 + 15 = 255.
        for (; IsHexDigit(at(m_pos)); ++m_pos, ++digits)
            value = value * 16 + HexValue(at(m_pos));
        if (digits == 0 || IsIdentPart(at(m_pos)))
            return fail();
        t.number = value;
        return;
    }
    // A lone 0 is decimal, as octal needs a second digit. A single 8 or 9 in the integer part
    // cancels it, so 089 is read as 89.
    bool octal = at(m_pos) == '0' && IsDigit(at(m_pos + 1));
    while (IsDigit(at(m_pos))) {
        if (at(m_pos) > '7')
            octal = false;
        ++m_pos;
    }
    bool plain = true;
    if (at(m_pos) == '.') {
        plain = false;
        ++m_pos;
        while (IsDigit(at(m_pos)))
            ++m_pos;
    }
    bool negativeExponent = false;
    if (at(m_pos) == 'e' || at(m_pos) == 'E') {
        plain = false;
        // p looks ahead past the sign. If no digit follows, m_pos is moved there first, because
        // fail() stops at a sign; the message then shows "1e+" in full.
        size_t p = m_pos + 1;
        if (at(p) == '+' || at(p) == '-')
            negativeExponent = at(p++) == '-';
        if (!IsDigit(at(p))) {
            m_pos = p;
            return fail();
        }
        while (IsDigit(at(p)))
            ++p;
        m_pos = p;
    }
    if (IsIdentPart(at(m_pos)))
        return fail();
    std::string_view text = m_text.substr(start, m_pos - start);
    // 0723 gives 7 * 64 + 2 * 8 + 3 = 467. A fraction or an exponent makes the number decimal, so
    // 017.5 is 17.5.
    if (octal && plain) { // a leading zero marks an octal integer (0723)
        double value = 0;
        for (char d : text)
            value = value * 8 + (d - '0');
        t.number = value;
        return;
    }
    double value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars leaves value untouched when the result is out of range, so the sign of the
    // exponent decides: 1e-999 becomes 0 and 1e999 becomes infinity.
    if (result.ec == std::errc::result_out_of_range)
        value = negativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
    else if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return fail();
    t.number = value;
}

void Lexer::LexString(Token& t) {
    const size_t n = m_text.size();
    auto at = [&](size_t i) { return i < n ? static_cast<unsigned char>(m_text[i]) : 0u; };
    // The opening quote is remembered and not stored. Only the same character closes the string,
    // so the other kind may stand inside unescaped.
    const char quote = m_text[m_pos++];
    t.kind = Tok::String;
    std::string& out = t.value;
    for (;;) {
        if (m_pos >= n || m_text[m_pos] == '\n' || m_text[m_pos] == '\r')
            return Fail(t, msg::kUnterminatedString);
        char c = m_text[m_pos];
        if (c == quote) {
            ++m_pos;
            return;
        }
        if (c != '\\') {
            // What the string holds goes into the movie as it is: it must be text.
            const size_t width = m_ascii ? 1 : Utf8Length(m_text, m_pos);
            if (width == 0)
                return Fail(t, msg::kInvalidUtf8);
            out.append(m_text, m_pos, width);
            m_pos += width;
            continue;
        }
        ++m_pos;
        // A backslash does not carry a string over to the next line.
        if (m_pos >= n || m_text[m_pos] == '\n' || m_text[m_pos] == '\r')
            return Fail(t, msg::kUnterminatedString);
        char e = m_text[m_pos++];
        switch (e) {
        case 'n':
            out.push_back('\n');
            break;
        case 'r':
            out.push_back('\r');
            break;
        case 't':
            out.push_back('\t');
            break;
        case 'b':
            out.push_back('\b');
            break;
        case 'f':
            out.push_back('\f');
            break;
        case 'v':
            out.push_back('\v');
            break;
        case 'x':
            // The two digits name a code point, not a raw byte: \xE9 adds C3 A9, which keeps the
            // value valid UTF-8. Without two hex digits the x stands for itself.
            if (IsHexDigit(at(m_pos)) && IsHexDigit(at(m_pos + 1))) {
                AppendUtf8(out, HexValue(at(m_pos)) * 16 + HexValue(at(m_pos + 1)));
                m_pos += 2;
            } else {
                out.push_back('x');
            }
            break;
        case 'u': {
            auto hex4 = [&](size_t p, unsigned& v) {
                for (size_t i = 0; i < 4; ++i)
                    if (!IsHexDigit(at(p + i)))
                        return false;
                v = 0;
                for (size_t i = 0; i < 4; ++i)
                    v = v * 16 + HexValue(at(p + i));
                return true;
            };
            unsigned cp = 0;
            if (!hex4(m_pos, cp)) {
                out.push_back('u');
                break;
            }
            m_pos += 4;
            if (cp >= 0xD800 && cp < 0xDC00) { // a surrogate pair written as two escapes
                unsigned low = 0;
                // Surrogates have no UTF-8 form of their own, so a high half without its low half
                // becomes U+FFFD. The text after it is not consumed and is read in its own right.
                if (at(m_pos) == '\\' && at(m_pos + 1) == 'u' && hex4(m_pos + 2, low) && low >= 0xDC00 &&
                    low < 0xE000) {
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    m_pos += 6;
                } else {
                    cp = 0xFFFD;
                }
            } else if (cp >= 0xDC00 && cp < 0xE000) {
                cp = 0xFFFD;
            }
            AppendUtf8(out, cp);
            break;
        }
        default:
            if (e >= '0' && e <= '7') { // octal escape, up to three digits
                unsigned v = e - '0';
                // A digit that would push the value above 255 is left in the text: \101 gives 65,
                // but \400 gives \40 (a space) followed by the character 0.
                for (int i = 0; i < 2 && at(m_pos) >= '0' && at(m_pos) <= '7' && v * 8 + (at(m_pos) - '0') <= 255; ++i)
                    v = v * 8 + (at(m_pos++) - '0');
                AppendUtf8(out, v);
            } else if (e == '|') {
                // "\\|" is a backslash: movies compiled from such text by other compilers hold no bar there.
                out.push_back('\\');
            } else {
                out.push_back(e); // \\ \' \" and any other character stand for themselves
            }
        }
    }
}

// Takes the longest run that can be a path and stores it as written, without resolving it:
// "/a/b:c" is one token. Once a path has begun, a further '/' belongs to it and does not divide.
void Lexer::LexSlashPath(Token& t) {
    const size_t n = m_text.size();
    auto at = [&](size_t i) { return i < n ? static_cast<unsigned char>(m_text[i]) : 0u; };
    const size_t start = m_pos;
    size_t width = 0;
    while (m_pos < n) {
        unsigned char c = at(m_pos);
        // Asked first, because the bytes of such a blank would pass IsIdentPart and be drawn into
        // the path.
        if (IsNonBreakingBlank(m_pos, width))
            break;
        if (IsIdentPart(c) || c == ':') {
            ++m_pos;
        } else if (c == '/') {
            if (at(m_pos + 1) == '/' || at(m_pos + 1) == '*') // a comment follows
                break;
            ++m_pos;
        } else if (c == '.' && (IsIdentPart(at(m_pos + 1)) || at(m_pos + 1) == '.' || at(m_pos + 1) == '/' ||
                                at(m_pos + 1) == ':')) {
            // A dot belongs to the path only if the path can go on after it: "/a.b" is one token,
            // while in "/a." the dot is left for the next one.
            ++m_pos;
        } else {
            break;
        }
    }
    t.kind = Tok::SlashPath;
    t.value = std::string(m_text.substr(start, m_pos - start));
}

void Lexer::LexDirective(Token& t) {
    // Steps over the '#', so the value holds the bare name. Names are compared exactly, so
    // "#Include" is an unknown directive.
    const size_t start = ++m_pos;
    while (m_pos < m_text.size() && IsIdentPart(static_cast<unsigned char>(m_text[m_pos])))
        ++m_pos;
    std::string_view name = m_text.substr(start, m_pos - start);
    if (name.empty())
        return Fail(t, msg::Format(msg::kInvalidCharacter, "#"));
    if (name != "include" && name != "initclip" && name != "endinitclip")
        return Fail(t, msg::Format(msg::kUnknownDirective, name));
    t.kind = Tok::Directive;
    t.value = std::string(name);
}

// clang-format off
bool Lexer::LexPunctuation(Token& t) {
    // Gives a null character past the end, which matches none of the cases, so looking up to three
    // characters ahead needs no bounds test there.
    auto at = [&](size_t i) { return m_pos + i < m_text.size() ? m_text[m_pos + i] : '\0'; };
    // Returns true so that each case can set the kind, advance and report success in one
    // expression.
    auto emit = [&](Tok kind, size_t length) {
        t.kind = kind;
        m_pos += length;
        return true;
    };
    const char c1 = at(1), c2 = at(2);
    // The longest spelling wins, so "a+++b" is read as a, ++, + and b.
    switch (at(0)) {
    case '(': return emit(Tok::LParen, 1);
    case ')': return emit(Tok::RParen, 1);
    case '{': return emit(Tok::LBrace, 1);
    case '}': return emit(Tok::RBrace, 1);
    case '[': return emit(Tok::LBracket, 1);
    case ']': return emit(Tok::RBracket, 1);
    case ';': return emit(Tok::Semicolon, 1);
    case ',': return emit(Tok::Comma, 1);
    case '.': return emit(Tok::Dot, 1);
    case ':': return emit(Tok::Colon, 1);
    case '?': return emit(Tok::Question, 1);
    case '~': return emit(Tok::Tilde, 1);
    case '+': return c1 == '+' ? emit(Tok::PlusPlus, 2) : c1 == '=' ? emit(Tok::PlusAssign, 2) : emit(Tok::Plus, 1);
    case '-':
        return c1 == '-' ? emit(Tok::MinusMinus, 2) : c1 == '=' ? emit(Tok::MinusAssign, 2) : emit(Tok::Minus, 1);
    case '*': return c1 == '=' ? emit(Tok::StarAssign, 2) : emit(Tok::Star, 1);
    case '/': return c1 == '=' ? emit(Tok::SlashAssign, 2) : emit(Tok::Slash, 1);
    case '%': return c1 == '=' ? emit(Tok::PercentAssign, 2) : emit(Tok::Percent, 1);
    case '^': return c1 == '=' ? emit(Tok::CaretAssign, 2) : emit(Tok::Caret, 1);
    case '&': return c1 == '&' ? emit(Tok::AmpAmp, 2) : c1 == '=' ? emit(Tok::AmpAssign, 2) : emit(Tok::Amp, 1);
    case '|': return c1 == '|' ? emit(Tok::PipePipe, 2) : c1 == '=' ? emit(Tok::PipeAssign, 2) : emit(Tok::Pipe, 1);
    case '!':
        return c1 != '=' ? emit(Tok::Bang, 1) : c2 == '=' ? emit(Tok::StrictNotEqual, 3) : emit(Tok::NotEqual, 2);
    case '=':
        return c1 != '=' ? emit(Tok::Assign, 1) : c2 == '=' ? emit(Tok::StrictEqual, 3) : emit(Tok::EqualEqual, 2);
    case '<':
        if (c1 == '<')
            return c2 == '=' ? emit(Tok::ShlAssign, 3) : emit(Tok::Shl, 2);
        return c1 == '=' ? emit(Tok::LessEqual, 2) : emit(Tok::Less, 1);
    case '>':
        // Three signs must be tested before two, or ">>>" would be split into ">>" and ">".
        if (c1 == '>' && c2 == '>')
            return at(3) == '=' ? emit(Tok::UShrAssign, 4) : emit(Tok::UShr, 3);
        if (c1 == '>')
            return c2 == '=' ? emit(Tok::ShrAssign, 3) : emit(Tok::Shr, 2);
        return c1 == '=' ? emit(Tok::GreaterEqual, 2) : emit(Tok::Greater, 1);
    // Nothing has been consumed; LexToken turns this into the error that shows the character.
    default: return false;
    }
}
// clang-format on

} // namespace scriptloom
