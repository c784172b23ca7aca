#pragma once

#include <string>
#include <string_view>

// The bytes of an ActionScript file (".as") and the text the editor holds, in UTF-8. A file may begin with
// the UTF-8 byte-order mark; one that does is saved with it again. A file without it is UTF-8 when its
// bytes are, else it is in the legacy 8-bit code page (the setting PLATFORM gives old SWF strings): shown
// in its own characters and saved back in that code page, byte for byte while it is not edited. Bytes the
// code page cannot carry there and back are held as they are.
struct ScriptFileText {
    std::string text;
    bool utf8 = false;    // the file began with the mark
    std::string codePage; // the legacy code page the file is in; empty for UTF-8
};

inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The mark is looked for only in a file longer than 2 bytes; after it, malformed UTF-8 becomes U+FFFD.
ScriptFileText DecodeScriptFile(std::string_view bytes, const std::string& legacyCodePage);
// The mark and the text when utf8 is set (nothing after the text); the text in the code page when one is
// given; else the text as it is.
std::string EncodeScriptFile(std::string_view text, bool utf8, const std::string& codePage = {});

// The line ending a text uses: that of its first line break ("\r\n", "\r" or "\n"); "\n" without one.
std::string_view LineEndingOf(std::string_view text);
