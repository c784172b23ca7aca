#pragma once

#include <string>
#include <string_view>

// The bytes of an ActionScript file (".as") and the text the editor holds. A file may begin with the
// UTF-8 byte-order mark; one that does is saved with it again. UTF-8 is the editor's 8-bit code page here,
// so a file without the mark is held, and saved, byte for byte.
struct ScriptFileText {
    std::string text;
    bool utf8 = false; // the file began with the mark
};

inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The mark is looked for only in a file longer than 2 bytes; after it, malformed UTF-8 becomes U+FFFD.
ScriptFileText DecodeScriptFile(std::string_view bytes);
// The mark and the text when utf8 is set (nothing after the text), else the text as it is.
std::string EncodeScriptFile(std::string_view text, bool utf8);
