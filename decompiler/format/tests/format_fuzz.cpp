// Any text through the source formatter (the editor formats what users type).
#include "decompiler/format/source_formatter.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    scriptlens::CSourceFormatter formatter;
    formatter.FormatScript(text);
    formatter.FormatScript(text);
    return 0;
}
