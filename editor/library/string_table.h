#pragma once

#include "editor/control_kit/table_text_format.h"

#include <string>
#include <string_view>

// The editor's texts by string id, one table per module (the shell, the panel controls, ...). Each module
// answers its own ids only; a look-up without a module asks every module in turn.
struct StringModule {
    const char* name;
    std::string_view (*lookup)(int id); // empty for an id the module does not hold
};

// The shell's texts, the panel controls' texts, the timeline panels' texts and the library pane's texts.
extern const StringModule kShellStringModule;
extern const StringModule kControlStringModule;
extern const StringModule kPanelStringModule;
extern const StringModule kLibraryStringModule;

// The entry of that id (in that module only, or in the first module that holds it); empty when none has it.
std::string LoadResourceString(int id, const StringModule* module = nullptr);

// The entry of that id used as the format of the arguments; empty when no module holds the id.
template <typename... Args> std::string LoadAndFormatString(int id, const Args&... args) {
    const std::string format = LoadResourceString(id);
    return format.empty() ? std::string() : FormatTableText(format, {FormatArg(args)...});
}
