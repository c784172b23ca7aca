#include "editor/script/script_file.h"

#include "platform/text.h"

namespace {

// Through UTF-16, as a code page conversion goes: what cannot be read becomes the replacement character.
std::string ThroughUtf16(std::string_view text) {
    return quarnel::Utf16ToUtf8(quarnel::Utf8ToUtf16(text));
}

} // namespace

ScriptFileText DecodeScriptFile(std::string_view bytes, const std::string& legacyCodePage) {
    ScriptFileText file;
    if (bytes.size() > 2 && bytes.substr(0, 3) == kUtf8Mark) {
        file.utf8 = true;
        file.text = ThroughUtf16(bytes.substr(3));
        return file;
    }
    file.text = std::string(bytes);
    if (quarnel::IsValidUtf8(bytes) || legacyCodePage.empty())
        return file;
    // Only a code page that gives the very bytes back holds the file: saving must not change a byte.
    std::string text = quarnel::CodePageToUtf8(bytes, legacyCodePage);
    if (quarnel::Utf8ToCodePage(text, legacyCodePage) == bytes) {
        file.text = std::move(text);
        file.codePage = legacyCodePage;
    }
    return file;
}

std::string EncodeScriptFile(std::string_view text, bool utf8, const std::string& codePage) {
    if (utf8)
        return std::string(kUtf8Mark) + ThroughUtf16(text);
    if (!codePage.empty())
        return quarnel::Utf8ToCodePage(text, codePage);
    return std::string(text);
}

std::string_view LineEndingOf(std::string_view text) {
    const size_t at = text.find_first_of("\r\n");
    if (at == std::string_view::npos || text[at] == '\n')
        return "\n";
    return at + 1 < text.size() && text[at + 1] == '\n' ? "\r\n" : "\r";
}
