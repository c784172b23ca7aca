#include "decompiler/format/source_formatter.h"

#include <algorithm>
#include <cstring>

namespace scriptlens {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
// Character classes as tables: the tokenizer asks them for every byte of the text.
struct CharClass {
    bool in[256] = {};
    constexpr explicit CharClass(const char* chars) {
        for (const char* c = chars; *c; ++c)
            in[static_cast<unsigned char>(*c)] = true;
    }
    bool operator()(char c) const { return in[static_cast<unsigned char>(c)]; }
};
constexpr CharClass IsOperatorChar("(){}+-*/=<>!~,:?&|%^");
constexpr CharClass MayStartOperator("+-=*/%><&|!:");
constexpr CharClass MayContinueOperator("+-=<>&|:");
constexpr CharClass IsWordDelimiter("(){}+-*/=<>! ;&|:?'%\t\r\n");
constexpr CharClass IsOperatorInToken("()=><;:+-*/~&|!?,^'\"");
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A number so far such as "5.e" or "12E", whose exponent sign must not end the token.
bool IsNumberBeforeExponent(std::string_view token) {
    if (token.size() < 2 || (token.back() != 'e' && token.back() != 'E'))
        return false;
    bool digit = false;
    bool point = false;
    for (size_t i = 0; i + 1 < token.size(); ++i) {
        if (IsDigit(token[i]))
            digit = true;
        else if (token[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

bool HasOperatorChar(std::string_view token) {
    for (char c : token)
        if (IsOperatorInToken(c))
            return true;
    return false;
}

bool StartsWithText(std::string_view s, std::string_view prefix) {
    return s.starts_with(prefix);
}

// The printer's state over the token array; tokens past the end read as empty.
class Printer {
public:
    explicit Printer(const std::vector<std::string_view>& tokens, size_t textSize) : m_tokens(tokens) {
        m_out.reserve(textSize + textSize / 4 + 16);
    }

    std::string Run();

private:
    std::string_view Tok(size_t k) const { return k < m_tokens.size() ? m_tokens[k] : std::string_view(); }
    std::string_view Cur() const { return Tok(m_pos); }
    std::string_view Next() const { return Tok(m_pos + 1); }
    static char First(std::string_view t) { return t.empty() ? '\0' : t[0]; }
    bool AtEnd() const { return Cur().empty(); }
    void Eol() { m_out += "\r\n"; }
    void Tabs(int k) {
        if (k > 0)
            m_out.append(static_cast<size_t>(k), '\t');
    }
    static bool IsIncDec(std::string_view t) { return t == "++" || t == "--"; }
    static bool EndsNoSpace(std::string_view next) {
        const char f = First(next);
        return f == ';' || f == ',' || f == '~' || next == "!";
    }

    // Appends a token and a space; a line comment ends its line instead, so that nothing after it is
    // commented out.
    void AppendSpaced(std::string_view t) {
        m_out += t;
        if (StartsWithText(t, "//")) {
            Eol();
            Tabs(m_level + m_extra);
        } else {
            m_out += ' ';
        }
    }

    // The token alone ("*", or before ";", ",", "~" or "!"), with a space, or joined with a following
    // "++" or "--".
    void AppendPlain(std::string_view t) {
        if (t == "*" || EndsNoSpace(Next())) {
            m_out += t;
            ++m_pos;
        } else if (!IsIncDec(Next())) {
            m_out += t;
            m_out += ' ';
            ++m_pos;
        } else {
            m_out += t;
            if (HasOperatorChar(t))
                m_out += ' ';
            m_out += Next();
            m_pos += 2;
        }
    }

    bool Keywords();       // steps 1 and 2; false when the tokens ran out inside a header
    void CaseAndDefault(); // steps 3 and 4
    void LineComments();   // step 5
    void Punctuation();    // steps 8 and 9

    const std::vector<std::string_view>& m_tokens;
    size_t m_pos = 0;
    int m_level = 0;
    int m_extra = 1;
    int m_opened = 0;
    int m_closed = 0;
    bool m_bFunctionLiteral = false;
    int m_savedLevel = 0;
    // Of each open brace, whether it raised the level: its closing brace lowers it again only then, so
    // that a function literal's body or an inline brace leaves the level as it found it.
    std::vector<bool> m_braces;
    std::string m_out;
};

bool Printer::Keywords() {
    for (;;) {
        const std::string_view t = Cur();
        if (t == "do" || t == "try" || t == "finally" || t == "else") {
            if (First(Next()) == '{') {
                m_out += t;
                ++m_pos;
            } else if (Next() == "if") {
                m_out += t;
                m_out += ' ';
                ++m_pos;
            } else {
                m_out += t;
                ++m_pos;
                Eol();
                Tabs(m_level + 1);
            }
            continue;
        }
        if (t == "if" || t == "for" || t == "while" || t == "with") {
            m_out += t;
            m_out += ' ';
            m_out += Next();
            m_out += ' ';
            m_pos += 2;
            int depth = 1;
            while (depth != 0) {
                const std::string_view h = Cur();
                if (h.empty())
                    return false;
                if (First(h) == '(')
                    ++depth;
                else if (First(h) == ')')
                    --depth;
                if (IsIncDec(h)) {
                    // A prefix operator takes its operand along; the token after the pair is counted on the
                    // next round, so a ")" right after it still closes the header.
                    m_out += h;
                    m_out += Next();
                    m_out += ' ';
                    m_pos += 2;
                    continue;
                }
                if (StartsWithText(h, "//")) {
                    AppendSpaced(h);
                    ++m_pos;
                } else {
                    AppendPlain(h);
                }
            }
            if (StartsWithText(Cur(), "//")) {
                m_out += Cur();
                ++m_pos;
            }
            const char f = First(Cur());
            if (f != '{' && f != ';') {
                Eol();
                Tabs(m_level + m_extra);
                if (Cur() == "for" || Cur() == "if" || Cur() == "while")
                    ++m_extra;
            }
            continue;
        }
        return true;
    }
}

void Printer::CaseAndDefault() {
    while (Cur() == "case") {
        m_out += "case ";
        ++m_pos;
        while (!AtEnd() && First(Cur()) != ':') {
            AppendSpaced(Cur());
            ++m_pos;
        }
        if (AtEnd())
            return;
        m_out += Cur();
        ++m_pos;
        if (Cur() != "{")
            Eol();
        Tabs(m_level);
    }
    if (Cur() == "default") {
        m_out += Cur();
        m_out += ' ';
        m_out += Next();
        m_pos += 2;
        Tabs(m_level);
    }
}

void Printer::LineComments() {
    while (StartsWithText(Cur(), "//")) {
        const std::string_view c = Cur();
        const size_t n = c.size();
        if (n > 1 && (c[n - 1] == ';' || c[n - 2] == ';') && !(StartsWithText(c, "//www") && n >= 6))
            Eol();
        m_out += c;
        ++m_pos;
        if (!StartsWithText(Cur(), "//"))
            Eol();
        // The token after the comment decides the indentation of the line it starts.
        if (First(Cur()) == '}') {
            Tabs(m_level - 2 + m_extra);
            if (m_level == 1)
                m_extra = 1;
        } else if (m_level == 0) {
            m_extra = 1;
        } else {
            Tabs(m_level - 1 + m_extra);
        }
    }
}

void Printer::Punctuation() {
    const std::string_view t = Cur();
    if (First(t) == '(') {
        ++m_opened;
        if (m_pos > 0 && Tok(m_pos - 1) == "function" && Next() == ")" && m_closed == m_opened - 2 &&
            !m_bFunctionLiteral) {
            m_bFunctionLiteral = true;
            m_savedLevel = m_level;
        }
    }
    switch (First(t)) {
    case ')': {
        ++m_closed;
        if (m_closed == m_opened && m_bFunctionLiteral) {
            m_bFunctionLiteral = false;
            m_level = m_savedLevel;
        }
        // A comment after ")" is left to the comment step, which ends its line.
        m_out += t;
        if (First(Next()) != '.')
            m_out += ' ';
        ++m_pos;
        return;
    }
    case ';':
        if (First(Next()) == '}') {
            m_out += ";";
            ++m_pos;
            Eol();
            Tabs(m_level - 2 + m_extra);
            if (m_level == 1)
                m_extra = 1;
        } else if (StartsWithText(Next(), "//")) {
            m_out += "; ";
            ++m_pos;
        } else if (IsIncDec(Next())) {
            m_out += ";";
            ++m_pos;
            Eol();
            Tabs(m_level - 1 + m_extra);
            m_out += Cur();
            ++m_pos;
        } else {
            m_out += ";";
            ++m_pos;
            if (First(Cur()) != '{')
                Eol();
            if (m_level == 0)
                m_extra = 1;
            Tabs(m_level - 1 + m_extra);
        }
        return;
    case '{': {
        const std::string_view prev = m_pos > 0 ? Tok(m_pos - 1) : std::string_view();
        // After a line comment the brace must start a line of its own.
        const bool plain =
            m_pos == 0 || StartsWithText(prev, "//") || (First(prev) != '(' && prev.find(',') == std::string::npos);
        if (!m_out.empty() && plain)
            Eol();
        if (m_opened == m_closed || m_bFunctionLiteral)
            Tabs(m_level - 1 + m_extra);
        m_out += "{";
        m_braces.push_back(plain);
        if (plain) {
            Eol();
            ++m_level;
            Tabs(First(Next()) == '}' ? m_level - 2 + m_extra : m_level - 1 + m_extra);
        }
        ++m_pos;
        return;
    }
    case '}': {
        // A brace closed without one open (a fragment) lowers the level, except before ")", where it is
        // taken for an inline one.
        const bool raised = m_braces.empty() ? First(Next()) != ')' : m_braces.back();
        if (!m_braces.empty())
            m_braces.pop_back();
        if (raised)
            --m_level;
        m_out += "}";
        if (First(Next()) == '}') {
            Eol();
            Tabs(m_level - 2 + m_extra);
            if (m_level == 1)
                m_extra = 1;
        } else if (First(Next()) == ')') {
        } else if (First(Next()) != ';' && Next() != "while") {
            Eol();
            Tabs(m_level - 1 + m_extra);
        }
        ++m_pos;
        return;
    }
    default:
        break;
    }
    if (IsIncDec(t)) { // a prefix operator sticks to its operand
        m_out += t;
        ++m_pos;
    } else if (t == "::" && !EndsNoSpace(Next())) {
        m_out += t;
        m_out += Next();
        m_pos += 2;
    } else {
        AppendPlain(t);
    }
}

std::string Printer::Run() {
    while (!AtEnd()) {
        if (!Keywords())
            break;
        CaseAndDefault();
        LineComments();
        if (AtEnd())
            break;
        const std::string_view t = Cur();
        if (StartsWithText(t, "/*")) {
            m_out += t;
            ++m_pos;
            const size_t n = t.size();
            if (n >= 3 && t.substr(n - 2) == "*/") {
                const char before = t[n - 3];
                if (before == ';' || before == '\n' || before == '\r')
                    Eol();
            }
            continue;
        }
        if (t == "=") {
            if (First(Next()) == '{') {
                m_out += "= { ";
                m_pos += 2;
                ++m_level;
                m_braces.push_back(true);
            } else {
                m_out += "= ";
                ++m_pos;
            }
            continue;
        }
        Punctuation();
    }
    return std::move(m_out);
}

// Moves i from the opening quote of a string literal past its closing quote: a backslash escapes whatever
// follows it, so "\\" closes where it should. False when the text ends first.
bool SkipStringLiteral(std::string_view text, size_t end, size_t& i) {
    const char quote = text[i];
    ++i;
    while (i < end) {
        const char d = text[i];
        if (d == '\\' && i + 1 < end) {
            i += 2;
            continue;
        }
        ++i;
        if (d == quote)
            return true;
    }
    return false;
}

// Every token is a piece of the text as it stands, so the tokens are views of it.
void TokenizeViews(std::string_view text, std::vector<std::string_view>& tokens, std::string& trailing) {
    const size_t end = std::min(text.find('\0'), text.size());
    const auto at = [&](size_t k) { return k < end ? text[k] : '\0'; };
    size_t i = 0;
    while (i < end) {
        const char c = text[i];
        if (IsSpace(c)) {
            trailing += c;
            ++i;
            continue;
        }
        const size_t start = i;
        if (c == '/' && at(i + 1) == '/') {
            trailing.clear();
            const size_t stop = text.find_first_of("\r\n", i);
            i = stop == std::string_view::npos || stop > end ? end : stop;
        } else if (c == '/' && at(i + 1) == '*') {
            trailing.clear();
            const size_t close = text.find("*/", i + 2);
            i = close == std::string_view::npos || close + 2 > end ? end : close + 2;
        } else if (c == ';') {
            trailing.clear();
            ++i;
        } else if (IsOperatorChar(c)) {
            trailing.clear();
            ++i;
            while (MayStartOperator(text[i - 1]) && MayContinueOperator(at(i)) &&
                   !(text[i - 1] == '=' && (at(i) == '+' || at(i) == '-')))
                ++i;
        } else if (c == '"' || c == '\'') {
            const bool closed = SkipStringLiteral(text, end, i);
            tokens.push_back(text.substr(start, i - start));
            if (!closed)
                return;
            continue;
        } else {
            trailing.clear();
            ++i;
            while (i < end) {
                const char d = text[i];
                if (d == '*' && text[i - 1] == '.') {
                    ++i;
                    continue;
                }
                if ((d == '-' || d == '+') && IsDigit(at(i + 1)) &&
                    IsNumberBeforeExponent(text.substr(start, i - start))) {
                    ++i;
                    continue;
                }
                // A string inside a word, as in a["x y"], stays whole with it: its blanks and operators are
                // its own, not the layout's.
                if (d == '"') {
                    if (!SkipStringLiteral(text, end, i)) {
                        tokens.push_back(text.substr(start, i - start));
                        return;
                    }
                    continue;
                }
                if (IsWordDelimiter(d))
                    break;
                ++i;
            }
        }
        tokens.push_back(text.substr(start, i - start));
    }
}

} // namespace

void CSourceFormatter::TokenizeScript(std::string_view text, std::vector<std::string>& tokens, std::string& trailing) {
    std::vector<std::string_view> views;
    TokenizeViews(text, views, trailing);
    tokens.reserve(tokens.size() + views.size());
    for (std::string_view v : views)
        tokens.emplace_back(v);
}

std::string CSourceFormatter::FormatScript(std::string_view text) {
    std::vector<std::string_view> tokens;
    tokens.reserve(text.size() / 3);
    std::string trailing;
    TokenizeViews(text, tokens, trailing);
    std::string out = Printer(tokens, text.size()).Run();
    if (!m_bTailAppended) {
        out += trailing;
        m_bTailAppended = true;
    }
    return out;
}

} // namespace scriptlens
