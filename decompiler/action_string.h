#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace scriptlens {

// Strings of action records as the decompiler writes them: UTF-8 (the program's code page), escaped for a
// double-quoted ActionScript literal. One converter per decompilation: nothing is shared between calls.
class CActionStringDecoder {
public:
    // SWF files of version 5 and earlier carry strings in the legacy code page.
    static constexpr const char* kLegacyCodePage = "WINDOWS-1252";

    CActionStringDecoder() = default;
    ~CActionStringDecoder();
    CActionStringDecoder(const CActionStringDecoder&) = delete;
    CActionStringDecoder& operator=(const CActionStringDecoder&) = delete;

    // Version 6 and later: the bytes are UTF-8; malformed sequences become "?". Earlier versions: converted
    // from the legacy code page; bytes it does not define become "?".
    std::string Decode(std::string_view raw, uint32_t swfVersion);

private:
    std::string FromLegacy(std::string_view raw);

    void* m_converter = nullptr; // iconv descriptor, opened on the first non-ASCII legacy string
    bool m_bOpenFailed = false;
};

// Backspace, tab, line feed, form feed, carriage return, both quotes and the backslash become their
// two-character escapes; every other byte is kept.
std::string EscapeActionString(std::string_view text);

// Replaces each malformed UTF-8 sequence by "?"; a character beyond the first plane written as its two
// UTF-16 halves (three bytes each, as some compilers wrote it) becomes its UTF-8 form.
std::string SanitizeUtf8(std::string_view text);

} // namespace scriptlens
