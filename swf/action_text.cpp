#include "swf/action_text.h"

#include "swf/module_paths.h"

#include <dlfcn.h>

#include <atomic>

namespace {

std::atomic<ActionDecompiler> g_decompiler{&DecompileWithScriptlens};

using ReadAsFunction = char* (*)(const unsigned char*, uint32_t, uint32_t, uint32_t, uint32_t);
using FreeAsFunction = void (*)(char*);

} // namespace

std::string DecompileActions(const uint8_t* code, uint32_t length, int kind, int version, int mode) {
    // Read once, so the null test and the call use the same routine even if another thread swaps
    // it in between.
    ActionDecompiler decompiler = g_decompiler.load();
    if (!decompiler || !code || length == 0)
        return {};
    return decompiler(code, length, kind, version, mode);
}

ActionDecompiler SetActionDecompiler(ActionDecompiler decompiler) {
    return g_decompiler.exchange(decompiler);
}

std::filesystem::path ScriptlensPath() {
    return PathBesideModule("Scriptlens.so");
}

std::string DecompileWithScriptlens(const uint8_t* code, uint32_t length, int kind, int version, int mode) {
    std::error_code ec;
    const std::filesystem::path path = ScriptlensPath();
    if (!std::filesystem::is_regular_file(path, ec))
        return {};
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return {};
    std::string text;
    auto readAs = reinterpret_cast<ReadAsFunction>(dlsym(library, "ReadAS"));
    if (readAs) {
        char* result = readAs(code, length, uint32_t(kind), uint32_t(version), uint32_t(mode));
        if (result)
            text = result;
        auto freeAs = reinterpret_cast<FreeAsFunction>(dlsym(library, "FreeAS"));
        if (freeAs && result)
            freeAs(result);
    }
    // Comes last: readAs and freeAs point into the library.
    dlclose(library);
    return text;
}
