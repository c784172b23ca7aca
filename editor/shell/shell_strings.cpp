#include "editor/shell/shell_strings.h"

#include <utility>

namespace ShellStrings {

std::string_view Text(int id) {
    static constexpr std::pair<int, std::string_view> kTable[] = {
        {131, kUnknownExtension},
        {132, "Import Sound"},
        {134, "Loading script document template..."},
        {135, "Loading movie document template..."},
        {136, "Loading script document template..."},
        {137, "Build working space..."},
        {138, "Load system fonts..."},
        {139, "Show main window..."},
        {140, "Loading... "},
        {146, "Import SWF"},
        {170, kPleaseSelectFolder},
        {379, kNoFlashPlayer},
        {1128, "Export Movie"},
        {3098, "Options"},
    };
    for (const auto& [key, text] : kTable)
        if (key == id)
            return text;
    return {};
}

} // namespace ShellStrings
