// The library's two exports; everything else stays hidden (scriptlens.map).
#include "decompiler/scriptlens.h"

#include "decompiler/decompile_block.h"

#include <cstdlib>
#include <cstring>
#include <new>

extern "C" {

__attribute__((visibility("default"))) char* ReadAS(const unsigned char* code, uint32_t length, uint32_t kind,
                                                    uint32_t swfVersion, uint32_t mode) {
    try {
        const std::string text = scriptlens::DecompileBlock(code, length, kind, swfVersion, mode);
        auto* block = static_cast<char*>(std::calloc(text.size() + 10, 1));
        if (block)
            std::memcpy(block, text.data(), text.size());
        return block;
    } catch (...) { // memory ran out: the caller reads a null text as empty
        return nullptr;
    }
}

__attribute__((visibility("default"))) void FreeAS(char* text) {
    std::free(text);
}

} // extern "C"
