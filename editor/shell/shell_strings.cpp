/*
 * Looks up the shell's texts by numeric id and turns two resource-style forms, pane titles and
 * dialog filters, into what the windows use.
 */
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
        {157, kImageFilter},
        {164, kShapePaneTitle},
        {165, kScenePaneTitle},
        {170, kPleaseSelectFolder},
        {171, kPropertiesPaneTitle},
        {172, kActionPaneTitle},
        {173, kOutputPaneTitle},
        {188, kSwfFilter},
        {191, kWizardNotLoaded},
        {234, kMenubarName},
        {235, kToolbarName},
        {259, kResourcesPaneTitle},
        {261, kFormatPaneTitle},
        {379, kNoFlashPlayer},
        {404, kProjectFilter},
        {1128, "Export Movie"},
        {3098, "Options"},
        {3099, kHidePanels},
        {3100, kShowPanels},
        {3109, kImportImageTitle},
    };
    // The table is scanned from the top, so a new text needs only a new row; an id without a row
    // falls through to the empty view.
    for (const auto& [key, text] : kTable)
        if (key == id)
            return text;
    return {};
}

std::string_view PaneCaption(std::string_view title) {
    // Without a newline find gives npos, and substr then keeps everything. The result points into
    // the caller's text, which must outlive it.
    return title.substr(0, title.find('\n'));
}

std::string DialogFilter(std::string_view filter) {
    // "*.swf||" ends up as "*.swf", while the bars between names and patterns stay. The empty test
    // comes first because back() needs a character.
    while (!filter.empty() && filter.back() == '|')
        filter.remove_suffix(1);
    return std::string(filter);
}

} // namespace ShellStrings
