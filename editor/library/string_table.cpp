#include "editor/library/string_table.h"

#include "editor/panels/controls/control_strings.h"
#include "editor/panels/panel_strings.h"
#include "editor/shell/shell_strings.h"


const StringModule kShellStringModule{"shell", &ShellStrings::Text};
const StringModule kControlStringModule{"controls", &ControlStrings::Text};
const StringModule kPanelStringModule{"panels", &PanelStrings::Text};

namespace {

const StringModule* const kModules[] = {&kShellStringModule, &kControlStringModule, &kPanelStringModule};

} // namespace

std::string LoadResourceString(int id, const StringModule* module) {
    if (module)
        return std::string(module->lookup(id));
    for (const StringModule* m : kModules) {
        const std::string_view text = m->lookup(id);
        if (!text.empty())
            return std::string(text);
    }
    return {};
}
