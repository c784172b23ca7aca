/*
 * Classifies and edits expression texts by their characters alone, without parsing them.
 * Parenthesize, UnquoteSimple and IsUsableName all rest on NeedsParens, so a change to the
 * accepted name characters reaches each of them. Several functions return whether they matched and
 * hand the result over in an out parameter, while RemoveText and StartsWith edit their argument in
 * place. No state is kept between calls.
 */
#include "decompiler/script_text.h"

#include <limits>

namespace scriptlens {

namespace {

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '$';
}

bool IsQuoted(std::string_view text) {
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

} // namespace

bool NeedsParens(std::string_view text) {
    if (text.empty() || (text.front() == '(' && text.back() == ')'))
        return false;
    // One other character is enough: "a.b" stays bare, while "-1" becomes "(-1)" in Parenthesize.
    for (char c : text)
        if (!IsNameChar(c))
            return true;
    return false;
}

std::string Parenthesize(std::string_view text) {
    if (NeedsParens(text))
        return "(" + std::string(text) + ")";
    return std::string(text);
}

std::string UnquoteSimple(std::string_view text) {
    if (IsQuoted(text)) {
        const std::string_view inner = text.substr(1, text.size() - 2);
        if (!NeedsParens(inner))
            return std::string(inner);
    }
    return std::string(text);
}

bool UnquoteString(std::string_view text, std::string& out) {
    // An empty literal gives false and leaves out alone, whereas UnquoteSimple turns it into an
    // empty text.
    if (text.size() > 2 && IsQuoted(text)) {
        out = text.substr(1, text.size() - 2);
        return true;
    }
    return false;
}

bool StripParens(std::string_view text, std::string& out) {
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
        out = text.substr(1, text.size() - 2);
        return true;
    }
    return false;
}

bool IsZero(std::string_view text) {
    return text == "0" || text == "0.";
}

std::string TrimZero(std::string_view text) {
    return text == "0." ? std::string("0") : std::string(text);
}

bool IsNumeric(std::string_view text) {
    // A sign or an exponent makes the answer false, as for "-1" or "1e+21".
    for (char c : text)
        if (!(c >= '0' && c <= '9') && c != '.')
            return false;
    return true;
}

bool IsEmptyText(std::string_view text) {
    return text.empty() || text == "\"\"";
}

bool IsUsableName(std::string_view text) {
    if (IsEmptyText(text))
        return false;
    // The quotes go first, so a quoted "null" is refused like the bare word.
    const std::string name = UnquoteSimple(text);
    return !name.empty() && name != "null" && name != "undefined";
}

bool HasTab(std::string_view text) {
    return text.find('\t') != std::string_view::npos;
}

std::string MapInfinity(std::string_view text) {
    if (text == "1.#INF")
        return "Number.POSITIVE_INFINITY";
    if (text == "-1.#INF")
        return "Number.NEGATIVE_INFINITY";
    return std::string(text);
}

bool ParseInt(std::string_view text, int32_t& out) {
    size_t i = 0;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (i < text.size() && blank(text[i]))
        ++i;
    if (i == text.size())
        return false;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-')
        negative = text[i++] == '-';
    int64_t value = 0;
    bool any = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        any = true;
        // Digits past the limit are read but no longer added, so the 64-bit value cannot overflow.
        // "99999999999" stops growing at 9999999999 and is clamped to 2147483647 below.
        if (value <= std::numeric_limits<int32_t>::max())
            value = value * 10 + (text[i] - '0');
    }
    if (!any) {
        out = 0;
        return true;
    }
    // The sign is applied before the clamping, so "-2147483648" keeps its exact value.
    value = negative ? -value : value;
    if (value > std::numeric_limits<int32_t>::max())
        value = std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        value = std::numeric_limits<int32_t>::min();
    out = static_cast<int32_t>(value);
    return true;
}

bool FindText(std::string_view text, std::string_view part) {
    // An empty part counts as found, even in an empty text.
    return text.find(part) != std::string_view::npos;
}

bool ContainsText(std::string_view text, std::string_view part) {
    return part.size() <= text.size() && text.find(part) != std::string_view::npos;
}

bool RemoveText(std::string& text, std::string_view part) {
    const size_t at = text.find(part);
    if (at == std::string::npos)
        return false;
    text.erase(at, part.size());
    // This restores the opening quote when part included it: removing "\"get " from "\"get x\""
    // leaves x", which becomes "x" in quotes again.
    text.insert(text.begin(), '"');
    return true;
}

bool StartsWith(std::string& text, std::string_view prefix, bool strip) {
    if (text.size() < prefix.size() || text.compare(0, prefix.size(), prefix) != 0)
        return false;
    if (strip) {
        // Read before the erase, because a prefix as long as the text takes the last quote with
        // it.
        const bool endsWithQuote = !text.empty() && text.back() == '"';
        text.erase(0, prefix.size());
        if (endsWithQuote)
            text.insert(text.begin(), '"');
    }
    return true;
}

bool TextBefore(std::string_view text, char ch, std::string& out) {
    const size_t at = text.find(ch);
    if (at == std::string_view::npos)
        return false;
    out = text.substr(0, at);
    return true;
}

bool TextAfterLast(std::string_view text, std::string_view part, std::string& out) {
    if (text.empty())
        return false;
    if (text.size() == 1) {
        if (text == part)
            return true;
        out = text;
        return false;
    }
    const size_t at = text.rfind(part);
    if (at == std::string_view::npos)
        return false;
    // "a.b.c" with part "." gives "c"; a text that ends with part gives an empty out and still
    // true.
    out = text.substr(at + part.size());
    return true;
}

std::string Trim(std::string_view text) {
    size_t a = 0;
    size_t b = text.size();
    while (a < b && (text[a] == ' ' || text[a] == '\t'))
        ++a;
    // The bound a makes an all-blank text come out empty. Line ends at the front are kept, since
    // the first loop stops at them.
    while (b > a && (text[b - 1] == ' ' || text[b - 1] == '\t' || text[b - 1] == '\r' || text[b - 1] == '\n'))
        --b;
    return std::string(text.substr(a, b - a));
}

std::string OneLine(std::string text) {
    // A line end would close a line comment and turn the rest into code. Each character is
    // replaced singly, so CR LF becomes two blanks and the length stays the same.
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    return text;
}

} // namespace scriptlens
