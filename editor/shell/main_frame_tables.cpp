/*
 * Answers layout questions for the main frame from constant tables and switches, creating no
 * window itself. TabSetPanes gives pane ids, and FindPane holds the area, title and panel dialog
 * for such an id; where that dialog is 0, PropertiesPageForKind supplies the page instead. The
 * only state that changes is the flag in CHidePanelsRule, which both the command and the menu text
 * update write.
 */
#include "editor/shell/main_frame_tables.h"

#include "editor/shell/command_ids.h"
#include "editor/shell/shell_strings.h"
#include "editor/stage/operations/main_frame_panes.h"

namespace MainFramePanes {

const PaneInfo* FindPane(int id) {
    // Static, so the returned pointer stays valid for the rest of the run.
    static const PaneInfo kPanes[] = {
        {kShape, Area::Bottom, ShellStrings::kShapePaneTitle, PanelDialogs::kStrokeFill},
        {kProperties, Area::Bottom, ShellStrings::kPropertiesPaneTitle, 0},
        {kAction, Area::Bottom, ShellStrings::kActionPaneTitle, PanelDialogs::kActions},
        {kOutput, Area::Bottom, ShellStrings::kOutputPaneTitle, PanelDialogs::kOutput},
        {kScene, Area::Left, ShellStrings::kScenePaneTitle, PanelDialogs::kScene},
        {kInstance, Area::Bottom, ShellStrings::kInstancePaneTitle, PanelDialogs::kInstanceProperties},
        {kFormat, Area::Bottom, ShellStrings::kFormatPaneTitle, PanelDialogs::kTextProperties},
        {kResources, Area::Right, ShellStrings::kResourcesPaneTitle, PanelDialogs::kResourceGallery},
    };
    for (const PaneInfo& pane : kPanes)
        if (pane.id == id)
            return &pane;
    return nullptr;
}

const std::vector<PanelPane>& PanelPanes() {
    // Built once and const, so the addresses FindPanelPaneByCommand hands out are never moved by a
    // reallocation.
    static const std::vector<PanelPane> kPanes = {
        {PanelDialogs::kTools, "Tools", CommandIds::kToggleTools, "&Tools", Area::Left, 2, 0, {110, 400}, true},
        {PanelDialogs::kMovieExplorer, "MovieExplorer", CommandIds::kToggleMovieExplorer, "Movie E&xplorer",
         Area::Left, 1, 1, {200, 300}, false},
        {PanelDialogs::kLayout, "Layout", CommandIds::kToggleLayout, "&Layout", Area::Right, 1, 2, {200, 110}, false},
    };
    return kPanes;
}

const PanelPane* FindPanelPaneByCommand(int command) {
    for (const PanelPane& pane : PanelPanes())
        if (pane.command == command)
            return &pane;
    return nullptr;
}

} // namespace MainFramePanes

int PropertiesPageForKind(int pageKind) {
    switch (pageKind) {
    case 1:
        return PanelDialogs::kMovieProperties;
    case 2:
        return PanelDialogs::kSceneProperties;
    case 3:
        return PanelDialogs::kStrokeFill;
    case 4:
        return PanelDialogs::kTextProperties;
    case kFramePageKind:
        return PanelDialogs::kFrameProperties;
    default:
        // The transform kinds are tested as a range: 7 gives kTransform, while 0 falls through to
        // 0.
        return pageKind >= 5 && pageKind <= 10 ? PanelDialogs::kTransform : 0;
    }
}

// In each set the front pane is also in the list, and kOutput comes last; a new set must at least
// keep the first rule, or the frame is told to show a tab it was not given.
std::optional<TabSet> TabSetPanes(int tabSet) {
    using namespace MainFramePanes;
    switch (tabSet) {
    case 1:
    case 9:
        return TabSet{{kProperties, kOutput}, kProperties};
    case 2:
        return TabSet{{kProperties, kFormat, kAction, kOutput}, kFormat};
    case 3:
        return TabSet{{kProperties, kShape, kAction, kOutput}, kProperties};
    case 4:
    case 5:
    case 7:
        return TabSet{{kProperties, kAction, kOutput}, kProperties};
    case 6:
        // A symbol instance: its Transform page in front, the instance pane a tab beside it.
        return TabSet{{kProperties, kInstance, kAction, kOutput}, kProperties};
    case 8:
        return TabSet{{kOutput}, kOutput};
    default:
        return std::nullopt;
    }
}

// Each call flips the flag. With the flag clear, Scene open and Resources closed, the result
// closes Scene only; the next call, with both closed, shows both, so the earlier mix is not
// restored.
CHidePanelsRule::Action CHidePanelsRule::Command(bool sceneOpen, bool resourcesOpen) {
    if (m_hidden) {
        m_hidden = false;
        return {true, !sceneOpen, !resourcesOpen};
    }
    m_hidden = true;
    return {false, sceneOpen, resourcesOpen};
}

// With just one pane open the flag keeps its last value, so the text does not change until the
// panes agree again.
std::string_view CHidePanelsRule::UpdateText(bool sceneOpen, bool resourcesOpen) {
    if (!sceneOpen && !resourcesOpen)
        m_hidden = true;
    else if (sceneOpen && resourcesOpen)
        m_hidden = false;
    return m_hidden ? ShellStrings::kShowPanels : ShellStrings::kHidePanels;
}
