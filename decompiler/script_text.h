#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Small tests and edits on expression texts, shared by the translator and the structuring: they decide on
// parentheses, quotes and names. A value text is ActionScript source; a string literal keeps its quotes.
namespace scriptlens {

// False for an empty text and for one that begins with "(" and ends with ")"; otherwise true when some
// byte is not an ASCII letter, digit, ".", "_" or "$" (so a compound expression, not a name or number).
bool NeedsParens(std::string_view text);
// "(" + text + ")" when NeedsParens, else the text.
std::string Parenthesize(std::string_view text);
// A quoted text whose inner part does not NeedsParens loses its quotes: "\"name\"" -> "name",
// "\"\"" -> "", "\"a b\"" stays.
std::string UnquoteSimple(std::string_view text);
// A text of more than 2 characters between double quotes: `out` receives the inner part, true.
bool UnquoteString(std::string_view text, std::string& out);
// When the text begins with "(" and ends with ")": `out` receives the inner part, true.
bool StripParens(std::string_view text, std::string& out);

// Without the blanks and tabs before it and the blanks, tabs and line ends after it.
std::string Trim(std::string_view text);

bool IsZero(std::string_view text);          // "0" or "0."
std::string TrimZero(std::string_view text); // "0." -> "0"
bool IsNumeric(std::string_view text);       // digits and "." only (true for "")
bool IsEmptyText(std::string_view text);     // "" or "\"\""
// False for "" and "\"\""; otherwise UnquoteSimple(text) must be neither empty, "null" nor "undefined".
bool IsUsableName(std::string_view text);
bool HasTab(std::string_view text);
// "1.#INF" and "-1.#INF" become the Number constants; any other text is returned unchanged.
std::string MapInfinity(std::string_view text);

// Reads an integer as "%d" does: false only for an empty or all-blank text (out unchanged); otherwise
// `out` is the value read, or 0 when the text does not begin with an integer.
bool ParseInt(std::string_view text, int32_t& out);
// A text for a comment: its line ends as blanks.
std::string OneLine(std::string text);

bool FindText(std::string_view text, std::string_view part);
// True when part is not longer than text and occurs in it.
bool ContainsText(std::string_view text, std::string_view part);
// When part occurs: erases its first occurrence, then puts one double quote at the start; true.
bool RemoveText(std::string& text, std::string_view part);
// True when text begins with prefix; with strip the prefix goes (a double quote takes its place when the
// text ends with one).
bool StartsWith(std::string& text, std::string_view prefix, bool strip);
// `out` receives the text before the first ch; false (out unchanged) when ch does not occur.
bool TextBefore(std::string_view text, char ch, std::string& out);
// False for an empty text; a one-character text gives true when it equals part (out unchanged), else
// false with out = text; otherwise out receives the text after the last occurrence of part (false and
// out unchanged when there is none).
bool TextAfterLast(std::string_view text, std::string_view part, std::string& out);

} // namespace scriptlens
