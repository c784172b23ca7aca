/*
 * Finds the text for an id, either in one given module or in the first listed module that has a
 * text for it.
 */
#include "editor/library/string_table.h"

#include "editor/library/library_strings.h"
#include "editor/control_kit/control_strings.h"
#include "editor/panels/panel_strings.h"
#include "editor/shell/shell_strings.h"


const StringModule kShellStringModule{"shell", &ShellStrings::Text};
const StringModule kControlStringModule{"controls", &ControlStrings::Text};
const StringModule kPanelStringModule{"panels", &PanelStrings::Text};
const StringModule kLibraryStringModule{"library", &LibraryStrings::Text};

namespace {

// The order matters: if two modules know an id, the earlier one wins.
const StringModule* const kModules[] = {&kShellStringModule, &kControlStringModule, &kPanelStringModule,
                                         &kLibraryStringModule};

} // namespace

std::string LoadResourceString(int id, const StringModule* module) {
    // A given module's answer is final, even when empty.
    if (module)
        return std::string(module->lookup(id));
    for (const StringModule* m : kModules) {
        const std::string_view text = m->lookup(id);
        if (!text.empty())
            return std::string(text);
    }
    return {};
}
