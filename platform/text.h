#pragma once

#include <string>
#include <string_view>

// Text conversions. Strings are UTF-8 throughout; UTF-16 appears where files hold wide strings or text
// runs hold code units; legacy code pages appear in old SWF files.
namespace quarnel {

// Malformed input becomes U+FFFD (one for each malformed sequence); it never throws.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
std::string CodePointToUtf8(char32_t cp);
// One UTF-16 code unit per character, as text runs hold them: characters beyond the Basic Multilingual
// Plane (which a run cannot hold) and malformed sequences become U+FFFD.
std::u16string Utf8ToBmpUnits(std::string_view utf8);

// Legacy code page (iconv name, e.g. "WINDOWS-1252") to and from UTF-8. Unconvertible bytes become
// U+FFFD (to UTF-8) or '?' (from UTF-8); with a code page iconv does not know, so does every non-ASCII
// character.
std::string CodePageToUtf8(std::string_view bytes, const std::string& codePage = "WINDOWS-1252");
std::string Utf8ToCodePage(std::string_view utf8, const std::string& codePage = "WINDOWS-1252");

bool IsValidUtf8(std::string_view s);

// The longest prefix of s of at most maxBytes bytes that ends on a character boundary.
std::string_view CutUtf8(std::string_view s, size_t maxBytes);

// A name from a file, fit for a message: each control character (below 0x20, and 0x7F) as "\xNN", so
// that no name can break a line or steer a terminal.
std::string EscapeControls(std::string_view s);

// Case folding for name comparisons: the simple (one-to-one) Unicode case foldings, so lengths in
// characters never change ("STRASSE" and "straße" stay different). Malformed bytes are kept as they are.
std::string FoldCase(std::string_view utf8);
bool EqualsNoCase(std::string_view a, std::string_view b);
// <0, 0, >0 like strcmp, on folded text.
int CompareNoCase(std::string_view a, std::string_view b);

} // namespace quarnel
