#include "swf/action_text.h"

#include <atomic>

namespace {
std::atomic<ActionDecompiler> g_decompiler{nullptr};
}

std::string DecompileActions(const uint8_t* code, uint32_t length, int kind, int version, int mode) {
    ActionDecompiler decompiler = g_decompiler.load();
    if (!decompiler || !code || length == 0)
        return {};
    return decompiler(code, length, kind, version, mode);
}

ActionDecompiler SetActionDecompiler(ActionDecompiler decompiler) {
    return g_decompiler.exchange(decompiler);
}
