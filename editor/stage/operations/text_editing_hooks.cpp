/*
 * Keeps one set of hooks, created empty on first use, that installing swaps and reading returns by
 * reference.
 */
#include "editor/stage/operations/text_editing_hooks.h"

#include <utility>

namespace {

TextEditingHooks& Hooks() {
    static TextEditingHooks hooks;
    return hooks;
}

} // namespace

TextEditingHooks SetTextEditingHooks(TextEditingHooks hooks) {
    return std::exchange(Hooks(), std::move(hooks));
}

const TextEditingHooks& GetTextEditingHooks() {
    return Hooks();
}
