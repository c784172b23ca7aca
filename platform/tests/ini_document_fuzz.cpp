#include "platform/ini_document.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

// INI files arrive in template and effect folders a user may have copied from anywhere: any bytes must
// parse, write back unchanged on a second round, and accept a change to every key they list.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    quarnel::IniDocument doc = quarnel::IniDocument::Parse(text);
    const std::string once = doc.Text();
    if (quarnel::IniDocument::Parse(once).Text() != once)
        std::abort();
    for (const std::string& section : doc.Sections()) {
        for (const std::string& key : doc.Keys(section)) {
            doc.GetInt(section, key, 0);
            try {
                doc.SetString(section, key, "v");
            } catch (const std::invalid_argument&) {
                continue; // a name as read may not be writable (e.g. "[x" as a key)
            }
            if (doc.GetString(section, key) != "v")
                std::abort();
        }
    }
    return 0;
}
