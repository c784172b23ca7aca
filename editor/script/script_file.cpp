#include "editor/script/script_file.h"

#include "platform/text.h"

namespace {

// Through UTF-16, as a code page conversion goes: what cannot be read becomes the replacement character.
std::string ThroughUtf16(std::string_view text) {
    return quarnel::Utf16ToUtf8(quarnel::Utf8ToUtf16(text));
}

} // namespace

ScriptFileText DecodeScriptFile(std::string_view bytes) {
    ScriptFileText file;
    if (bytes.size() > 2 && bytes.substr(0, 3) == kUtf8Mark) {
        file.utf8 = true;
        file.text = ThroughUtf16(bytes.substr(3));
    } else {
        file.text = std::string(bytes);
    }
    return file;
}

std::string EncodeScriptFile(std::string_view text, bool utf8) {
    if (!utf8)
        return std::string(text);
    return std::string(kUtf8Mark) + ThroughUtf16(text);
}
