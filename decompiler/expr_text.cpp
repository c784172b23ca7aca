/*
 * Builds ActionScript expression text from operand texts and answers questions about such text
 * without parsing it into a tree. The builders compare the `prec` of an Expr with the level its
 * place demands and add parentheses only when it is too low, so a wrong `prec` gives text that
 * groups differently. Rewriting a condition takes two steps: `prec` tells which operator level is
 * on top, then a left-to-right scan finds that operator in the text. The scan steps over string
 * literals and counts brackets, so operators nested in either are not taken for the top one.
 * Nothing is kept between calls; the only shared data are constant tables.
 */
#include "decompiler/expr_text.h"

#include "decompiler/script_text.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace scriptlens {

namespace {

// Takes an unsigned char because a plain char may be signed, and bytes from 0x80 up would then
// compare as negative; callers cast first.
bool IsIdentStart(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' || c >= 0x80;
}

bool IsIdentChar(unsigned char c) {
    return IsIdentStart(c) || (c >= '0' && c <= '9');
}

// Operator tokens, longest first so that a scan takes "===" whole and never sees "==" inside it.
constexpr std::string_view kOperators[] = {
    ">>>=", "===", "!==", ">>>", "<<=", ">>=", "==", "!=", "<=", ">=", "<<", ">>", "&&", "||", "++", "--",
    "+=",   "-=",  "*=",  "/=",  "%=",  "&=",  "|=", "^=", "<",  ">",  "=",  "!",  "+",  "-",  "*",  "/",
    "%",    "&",   "|",   "^",   "~",   "?",   ":",  ",",  ";",  ".",  "@",  "#",  "\\", "`"};

// The first match wins, which is why the table order matters. An unlisted character counts as one
// byte, so the scan in FindTopLevel moves on at each step. `i` must not lie past the end, or
// substr throws.
size_t OperatorAt(std::string_view text, size_t i) {
    for (std::string_view op : kOperators)
        if (text.substr(i, op.size()) == op)
            return op.size();
    return 1;
}

} // namespace

std::string Operand(const Expr& e, int8_t needed) {
    // Equal precedence stays bare; Binary relies on this for its left operand.
    if (e.prec < needed)
        return "(" + e.text + ")";
    return e.text;
}

// With "a-b" on both sides of "-" at level 11, the left needs 11 and stays bare while the right
// needs 12 and is wrapped: "a-b-(a-b)".
Expr Binary(const Expr& left, std::string_view op, const Expr& right, int8_t prec) {
    Expr out;
    out.text = Operand(left, prec);
    out.text += op;
    std::string r = Operand(right, static_cast<int8_t>(prec + 1));
    // "a- -1" must not close up into a decrement.
    if (!r.empty() && !op.empty() && (r.front() == '-' || r.front() == '+') && op.back() == r.front())
        r = "(" + r + ")";
    out.text += r;
    out.prec = prec;
    return out;
}

Expr Prefix(std::string_view op, const Expr& operand) {
    // !(a < b) is a >= b, as compilers write a >= b; the same for the equality operators.
    Expr flipped;
    // Only a comparison is rewritten here. Unlike Negate, an existing "!" is kept, so "!" on "!x"
    // gives "!!x", which still yields a boolean rather than x itself.
    if (op == "!" && FlipComparison(operand, flipped))
        return flipped;
    std::string inner = Operand(operand, kPrecUnary);
    // "- -x" would read as a decrement once the blank goes: keep the signs apart.
    if (!inner.empty() && !op.empty() && (inner.front() == '-' || inner.front() == '+') &&
        (op.back() == '-' || op.back() == '+'))
        inner = "(" + inner + ")";
    return {std::string(op) + inner, kPrecUnary};
}

// `out` is written only on success. Word operators such as "eq" are not among the tokens searched
// for, so those comparisons return false and Negate wraps them: "!(a eq b)".
bool FlipComparison(const Expr& condition, Expr& out) {
    const std::string& t = condition.text;
    size_t length = 0;
    if (condition.prec == kPrecEquality) {
        // The last operator is the top one, since operators of one level group from the left:
        // "a==b!=c" is (a==b)!=c and becomes "a==b==c".
        const size_t at = FindTopLevel(t, {"===", "!==", "==", "!="}, true, &length);
        if (at != std::string::npos) {
            const std::string_view op(t.data() + at, length);
            const char* swapped = op == "===" ? "!==" : op == "!==" ? "===" : op == "==" ? "!=" : "==";
            out = {t.substr(0, at) + swapped + t.substr(at + length), kPrecEquality};
            return true;
        }
    }
    if (condition.prec == kPrecRelational) {
        const size_t at = FindTopLevel(t, {"<=", ">=", "<", ">", "instanceof"}, true, &length);
        // "instanceof" is searched for only to be refused by its length. Without it, "a<b
        // instanceof C" would have its "<" flipped, though that belongs to the left operand.
        if (at != std::string::npos && length <= 2) {
            const std::string_view op(t.data() + at, length);
            const char* swapped = op == "<" ? ">=" : op == "<=" ? ">" : op == ">" ? "<=" : "<";
            out = {t.substr(0, at) + swapped + t.substr(at + length), kPrecRelational};
            return true;
        }
    }
    return false;
}

Expr Negate(const Expr& condition) {
    const std::string& t = condition.text;
    if (condition.prec == kPrecUnary && t.size() > 1 && t[0] == '!' && t[1] != '=') {
        // What follows the "!" was already bound as a unary operand, so it can be taken as it is.
        // A wrapped one loses its pair and is graded anew: "!(a||b)" gives "a||b".
        std::string inner = t.substr(1);
        if (IsWrapped(inner))
            return GuessExpr(inner.substr(1, inner.size() - 2));
        return {inner, kPrecUnary};
    }
    Expr flipped;
    if (FlipComparison(condition, flipped))
        return flipped;
    return {"!" + Operand(condition, kPrecUnary), kPrecUnary};
}

// The real operator is not known here, so the loosest level makes Operand wrap the text wherever
// anything above a comma is needed. An already wrapped text stays primary and gets no second pair.
Expr GuessExpr(std::string_view text) {
    return {std::string(text), NeedsParens(text) && !IsWrapped(text) ? kPrecComma : kPrecPrimary};
}

bool IsIdentifier(std::string_view text) {
    if (text.empty() || !IsIdentStart(static_cast<unsigned char>(text[0])))
        return false;
    for (char c : text)
        if (!IsIdentChar(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// Each part between dots must be an identifier, so an empty text, "a..b" and "a." fail. "this.x"
// passes, because IsKeyword leaves out "this".
bool IsPath(std::string_view text) {
    size_t start = 0;
    for (;;) {
        const size_t dot = text.find('.', start);
        const std::string_view part = text.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (!IsIdentifier(part) || IsKeyword(part))
            return false;
        if (dot == std::string_view::npos)
            return true;
        start = dot + 1;
    }
}

bool IsKeyword(std::string_view text) {
    // Our compiler's reserved words and the word operators of Flash 4 (not this, super and undefined,
    // which stand as values).
    static constexpr std::string_view kKeywords[] = {
        "add",        "and",       "break",     "case",   "catch",  "class",      "continue", "default",
        "delete",     "do",        "dynamic",   "else",   "eq",     "extends",    "false",    "finally",
        "for",        "function",  "ge",        "gt",     "if",     "implements", "import",   "in",
        "instanceof", "interface", "intrinsic", "le",     "lt",     "ne",         "new",      "not",
        "null",       "or",        "private",   "public", "return", "static",     "switch",   "throw",
        "true",       "try",       "typeof",    "var",    "void",   "while",      "with"};
    // Most names begin with a letter no keyword begins with, or are longer than any keyword.
    if (text.size() < 2 || text.size() > 10 || text[0] < 'a' || text[0] > 'w')
        return false;
    // The binary search needs the table in byte order. A new word must go in its sorted place and
    // also fit the length and first-letter limits tested above.
    return std::binary_search(std::begin(kKeywords), std::end(kKeywords), text);
}

bool IsValueWord(std::string_view text) {
    return text == "this" || text == "super" || text == "undefined";
}

bool IsQuotedIdentifier(std::string_view text, std::string& inner) {
    // Three characters are the least that can hold two quotes and a name; this also keeps a lone
    // quote from matching as both ends.
    if (text.size() < 3 || text.front() != '"' || text.back() != '"')
        return false;
    const std::string_view in = text.substr(1, text.size() - 2);
    if (!IsIdentifier(in) || IsKeyword(in))
        return false;
    inner = in;
    return true;
}

// Tokens are compared without regard to their role, so a search for "-" also finds the sign in
// "a*-b". `length` is left alone when nothing matches.
size_t FindTopLevel(std::string_view text, std::initializer_list<std::string_view> ops, bool last, size_t* length) {
    size_t found = std::string_view::npos;
    int depth = 0;
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\'') {
            ++i;
            // A backslash skips the character after it, so an escaped quote does not end the
            // literal. `i` may pass the end on unfinished text, which the loop conditions allow
            // for.
            while (i < text.size() && static_cast<unsigned char>(text[i]) != c)
                i += text[i] == '\\' ? 2 : 1;
            ++i;
            continue;
        }
        if (c == '(' || c == '[' || c == '{') {
            ++depth;
            ++i;
            continue;
        }
        if (c == ')' || c == ']' || c == '}') {
            --depth;
            ++i;
            continue;
        }
        if (c >= '0' && c <= '9') {
            // A number, its exponent sign included ("5.e-002" holds no minus operator).
            while (i < text.size() && (IsIdentChar(static_cast<unsigned char>(text[i])) || text[i] == '.')) {
                const bool exponent = (text[i] == 'e' || text[i] == 'E') && i + 1 < text.size() &&
                                      (text[i + 1] == '+' || text[i + 1] == '-');
                i += exponent ? 2 : 1;
            }
            continue;
        }
        if (IsIdentStart(c)) {
            const size_t start = i;
            while (i < text.size() && IsIdentChar(static_cast<unsigned char>(text[i])))
                ++i;
            // Words are compared whole, so "in" is not found inside "index".
            const std::string_view word = text.substr(start, i - start);
            if (depth == 0)
                for (std::string_view op : ops)
                    if (op == word) {
                        found = start;
                        if (length)
                            *length = word.size();
                        if (!last)
                            return found;
                    }
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        // For "<" in "a<<b<c" the scan takes "<<" as one token, which does not match, and reports
        // position 4.
        const size_t n = OperatorAt(text, i);
        if (depth == 0) {
            const std::string_view token = text.substr(i, n);
            for (std::string_view op : ops)
                if (op == token) {
                    found = i;
                    if (length)
                        *length = n;
                    if (!last)
                        return found;
                }
        }
        i += n;
    }
    return found;
}

// A number needs its pair although it is primary: in "5.x" the dot would be read as a decimal
// point, so the result is "(5).x".
std::string ObjectOperand(const Expr& object) {
    const bool number = !object.text.empty() && object.text[0] >= '0' && object.text[0] <= '9';
    return number ? "(" + object.text + ")" : Operand(object, kPrecPrimary);
}

std::string MemberAccess(const Expr& object, const Expr& name, bool nameIsLiteral) {
    std::string inner;
    if (nameIsLiteral && IsQuotedIdentifier(name.text, inner))
        return ObjectOperand(object) + "." + inner;
    // Brackets already delimit the name, so only a comma expression is wrapped inside them:
    // "a[i=0]" but "a[(i,j)]".
    return ObjectOperand(object) + "[" + Operand(name, kPrecAssign) + "]";
}

bool IsWrapped(std::string_view text) {
    if (text.size() < 2 || text.front() != '(' || text.back() != ')')
        return false;
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            const char quote = c;
            ++i;
            while (i < text.size() && text[i] != quote)
                i += text[i] == '\\' ? 2 : 1;
            // The loop's own increment steps over the closing quote.
            continue;
        }
        if (c == '(')
            ++depth;
        else if (c == ')' && --depth == 0 && i + 1 < text.size())
            return false;
    }
    return depth == 0;
}

bool IsCommaOperand(std::string_view statement) {
    // Braces and line breaks are refused wherever they stand, even inside a string or an object
    // literal.
    if (statement.empty() || statement.find_first_of("{}\r\n") != std::string_view::npos)
        return false;
    for (std::string_view word : {"var ", "return", "throw", "break", "continue", "delete ", "set (", "set(", "trace",
                                  "tellTarget", "with", "if", "//"})
        if (statement.starts_with(word))
            return false;
    // The statement must come without its closing semicolon, since "x=1;" is refused; one inside a
    // string, as in f("a;b"), does no harm.
    return FindTopLevel(statement, {";"}, false) == std::string_view::npos;
}

bool IsPlainValue(std::string_view text) {
    if (text.empty() || IsPath(text))
        return true;
    // IsPath has turned away null, true and false as keywords, so they are accepted here; the
    // other words already passed as identifiers.
    for (std::string_view word : {"undefined", "null", "true", "false", "this", "NaN", "Infinity"})
        if (text == word)
            return true;
    if (text.size() >= 2 && text.front() == '"') // one literal: no quote or escape before the closing quote
        return text.find_first_of("\"\\", 1) == text.size() - 1;
    const std::string_view digits = text[0] == '-' ? text.substr(1) : text;
    // This checks characters, not number syntax: "1-2" passes too and is just as constant, while a
    // lone "-" fails because nothing follows it.
    return !digits.empty() && digits.find_first_not_of("0123456789.e+-") == std::string_view::npos;
}

} // namespace scriptlens
