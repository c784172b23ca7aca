#pragma once

#include <optional>
#include <string_view>
#include <vector>

// What the main frame decides without a window: its panes with their areas and titles, which page the
// Properties pane shows for a page kind, which tabs the bottom area has for a tab set, and the label rule of
// Hide/Show Panels.
namespace MainFramePanes {

inline constexpr int kShape = 4006;
inline constexpr int kProperties = 4007;
inline constexpr int kAction = 4008;
inline constexpr int kOutput = 4009;
inline constexpr int kScene = 4010;
inline constexpr int kInstance = 4011;
inline constexpr int kFormat = 4013;
inline constexpr int kResources = 4014;

enum class Area { Left, Right, Bottom };

struct PaneInfo {
    int id;
    Area area;
    std::string_view title; // title and tab caption, split by "\n"
    int panelDialog;        // the panel window shown in it; 0 for the Properties pane, whose page varies
};
// The eight panes; null for another id.
const PaneInfo* FindPane(int id);

// The pane option values: 39 for the side panes (no close, no hide, no float, no dock), 37 for the bottom
// panes (no close, no float, no dock: they may be auto-hidden).
inline constexpr int kOptionNoClose = 1;
inline constexpr int kOptionNoHide = 2;
inline constexpr int kOptionNoFloat = 4;
inline constexpr int kOptionNoDock = 32;
inline constexpr int kSidePaneOptions = 39;
inline constexpr int kBottomPaneOptions = 37;

// The size every pane gets when it is made (width, height).
struct PaneSize {
    int width;
    int height;
};
inline constexpr PaneSize kScenePaneSize{150, 500};
inline constexpr PaneSize kResourcesPaneSize{200, 500};
inline constexpr PaneSize kBottomPaneSize{610, 170};

// The panels the frame docks in panes of their own beside the areas' panes: the tools panel at the left
// edge, the movie explorer under the Scene pane and the Layout pane under the library. Each has its View
// menu item; the tools panel shows from the start, the other two when asked for.
struct PanelPane {
    int panelDialog;
    std::string_view name;        // the pane's name in the saved layouts
    int command;                  // the View menu's item
    std::string_view menuText;    // its text
    Area area;
    int layer;                    // 2: outside the area's panes
    int position;                 // the place in the area's row or column
    PaneSize size;
    bool shownAtStart;
};
const std::vector<PanelPane>& PanelPanes();
// Null for a command or a dialog id that is none of them.
const PanelPane* FindPanelPaneByCommand(int command);

} // namespace MainFramePanes

// The panel windows of the main frame, by dialog id.
namespace PanelDialogs {
inline constexpr int kStrokeFill = 182;         // CShape
inline constexpr int kScene = 183;              // CScene
inline constexpr int kLibrary = 184;            // CLibrary
inline constexpr int kMovieExplorer = 185;      // CMovieexplorer
inline constexpr int kActions = 187;            // CActionPanel
inline constexpr int kOutput = 133;             // COutputPanel
inline constexpr int kCompilerInf = 315;        // CCompilerInfPanel
inline constexpr int kLayout = 134;             // CLayout
inline constexpr int kTransform = 154;          // CTransform
inline constexpr int kMovieProperties = 159;    // CProperties
inline constexpr int kInstanceProperties = 170; // CProperties1
inline constexpr int kFrameProperties = 171;    // CProperties2
inline constexpr int kTextProperties = 235;     // CProperties3
inline constexpr int kSceneProperties = 446;    // CProperties4
inline constexpr int kTools = 169;              // CGraphicsToolDlg
inline constexpr int kResourceGallery = 434;    // CResourceDlg
inline constexpr int kTimelineButtons = 444;    // CTMBTNDlg, in each movie document frame

// The panels the frame makes in its creation, in that order; the scene panel and the resource gallery
// come when their panes first need them.
inline constexpr int kCreationOrder[] = {
    kStrokeFill,      kTransform,          kLayout,          kLibrary,        kMovieExplorer,
    kMovieProperties, kInstanceProperties, kFrameProperties, kTextProperties, kSceneProperties,
    kActions,         kCompilerInf,        kOutput,          kTools};
} // namespace PanelDialogs

// The page the Properties pane shows for a page kind: 1 movie properties, 2 scene properties, 3 stroke and
// fill, 4 text properties, 5 to 10 transform, 11 frame properties (frames chosen in the timeline); 0 (the
// pane stays empty) for any other kind.
int PropertiesPageForKind(int pageKind);

// The bottom area's panes for a tab set, in creation order, and the one shown in front.
struct TabSet {
    std::vector<int> panes;
    int shown;
};
// 1 and 9 Properties and Output; 2 Properties, Format, Action, Output (Format in front); 3 Properties, Shape,
// Action, Output; 4, 5 and 7 Properties, Action, Output; 6 (a symbol instance) Properties, Instance, Action,
// Output; 8 Output alone. Nothing for any other value: the area stays as it is.
std::optional<TabSet> TabSetPanes(int tabSet);

// The Hide/Show Panels command and its menu text, over the frame's panels-hidden byte.
class CHidePanelsRule {
public:
    // The command: which of the two side panes to show (when the byte was set) or to close (when clear).
    struct Action {
        bool show;             // true: show the closed ones; false: close the open ones
        bool scene, resources; // which panes the action touches
    };
    Action Command(bool sceneOpen, bool resourcesOpen);
    // The item's text for the panes' present state; both closed or both open also set the byte.
    std::string_view UpdateText(bool sceneOpen, bool resourcesOpen);

    bool IsHidden() const { return m_hidden; }

private:
    bool m_hidden = false;
};
