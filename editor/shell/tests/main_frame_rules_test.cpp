// The main frame's and the routing's decisions that need no window.
#include "editor/shell/command_ids.h"
#include "editor/shell/ctrl_splitter_wnd.h"
#include "editor/shell/document_router.h"
#include "editor/shell/drawing_tools.h"
#include "editor/shell/main_frame_tables.h"
#include "editor/shell/shell_menus.h"
#include "editor/shell/shell_strings.h"
#include "platform/file_io.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

#include <filesystem>
#include <set>

namespace {

namespace fs = std::filesystem;
using namespace MainFramePanes;

// A page of 0 means that the pane stays empty. Kinds 5 and 10 both lead to the transform page, so
// a page does not tell which kind asked for it. 0, 12 and -1 check that kinds outside the mapped
// ones fall back to 0.
TEST(MainFrameTables, EachPageKindShowsItsPageAndOtherKindsLeaveThePaneEmpty) {
    const std::pair<int, int> cases[] = {
        {0, 0},
        {1, PanelDialogs::kMovieProperties},
        {2, PanelDialogs::kSceneProperties},
        {3, PanelDialogs::kStrokeFill},
        {4, PanelDialogs::kTextProperties},
        {5, PanelDialogs::kTransform},
        {10, PanelDialogs::kTransform},
        {11, PanelDialogs::kFrameProperties},
        {12, 0},
        {-1, 0},
    };
    for (const auto& [kind, page] : cases)
        EXPECT_EQ(PropertiesPageForKind(kind), page) << "kind " << kind;
}

// The vectors compare element by element, so a pane that moves within its set fails as surely as a
// missing one.
TEST(MainFrameTables, EachTabSetHasItsPanesInOrderWithItsFrontPane) {
    struct Case {
        int set;
        std::vector<int> panes;
        int shown;
    };
    const Case cases[] = {
        {1, {kProperties, kOutput}, kProperties},
        {9, {kProperties, kOutput}, kProperties},
        {2, {kProperties, kFormat, kAction, kOutput}, kFormat},
        {3, {kProperties, kShape, kAction, kOutput}, kProperties},
        {4, {kProperties, kAction, kOutput}, kProperties},
        {6, {kProperties, kInstance, kAction, kOutput}, kProperties},
        {7, {kProperties, kAction, kOutput}, kProperties},
        {8, {kOutput}, kOutput},
    };
    for (const Case& c : cases) {
        const std::optional<TabSet> set = TabSetPanes(c.set);
        // Stops the test here, because the next lines dereference the optional and that is
        // undefined when it is empty.
        ASSERT_TRUE(set) << c.set;
        EXPECT_EQ(set->panes, c.panes) << c.set;
        EXPECT_EQ(set->shown, c.shown) << c.set;
    }
    // An unknown set gives an empty optional, not a set without panes, so a caller has to test the
    // result before using it.
    for (int set : {0, 10, -3})
        EXPECT_FALSE(TabSetPanes(set)) << set;
    // Every pane of a set knows its title and, but for Properties, its panel.
    for (int id : {kShape, kAction, kOutput, kFormat, kScene, kResources, kInstance}) {
        ASSERT_NE(FindPane(id), nullptr);
        EXPECT_NE(FindPane(id)->panelDialog, 0);
    }
    EXPECT_EQ(ShellStrings::PaneCaption(FindPane(kFormat)->title), "Format");
    EXPECT_EQ(FindPane(kInstance)->panelDialog, PanelDialogs::kInstanceProperties);
    // The options are compared whole, so an added flag fails too. The two groups differ in one
    // flag: the bottom panes lack kOptionNoHide.
    EXPECT_EQ(kSidePaneOptions, kOptionNoClose | kOptionNoHide | kOptionNoFloat | kOptionNoDock);
    EXPECT_EQ(kBottomPaneOptions, kOptionNoClose | kOptionNoFloat | kOptionNoDock);
}

// The rule keeps a state between calls, so these calls form one sequence and cannot be reordered.
// When both panes agree, UpdateText sets the state from them; when they differ, it answers from
// the state left by the call before.
TEST(MainFrameTables, HidePanelsFollowsThePanesWhenBothAgreeAndItsByteOtherwise) {
    CHidePanelsRule rule;
    EXPECT_EQ(rule.UpdateText(true, true), ShellStrings::kHidePanels);
    // Closed one by one: with both closed the item offers to show them, and showing opens both.
    EXPECT_EQ(rule.UpdateText(false, true), ShellStrings::kHidePanels);
    EXPECT_EQ(rule.UpdateText(false, false), ShellStrings::kShowPanels);
    const CHidePanelsRule::Action show = rule.Command(false, false);
    EXPECT_TRUE(show.show && show.scene && show.resources);
    EXPECT_EQ(rule.UpdateText(true, true), ShellStrings::kHidePanels);
    // Hiding closes only what is open; with one reopened the text keeps to the byte.
    const CHidePanelsRule::Action hide = rule.Command(true, false);
    EXPECT_FALSE(hide.show);
    EXPECT_TRUE(hide.scene);
    EXPECT_FALSE(hide.resources);
    // One open pane gave the hide text earlier and gives the show text here, because the hide
    // command has switched the state in between.
    EXPECT_EQ(rule.UpdateText(true, false), ShellStrings::kShowPanels);
}

TEST(DrawingTools, TheVariantsKeepTheRadioMarkAndEveryTwinFollowsItsButton) {
    using namespace CommandIds;
    const DrawingToolCommand* line = FindDrawingTool(kToolLine);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->mode, 1);
    EXPECT_EQ(line->twinButton, 1090);
    // The last argument is 3 while the line's mode is 1, and the button is still checked, so that
    // argument is not matched against the mode.
    const ToolButtonState on = DrawingToolButtonState(*line, true, 3);
    EXPECT_TRUE(on.enabled && on.checked);
    const ToolButtonState off = DrawingToolButtonState(*line, false, 6);
    EXPECT_FALSE(off.enabled || off.checked);
    // The variants carry tool value 0 and no twin. Since the toolbar's tools use 1 to 8, a variant
    // matches none of their values and is told apart by its mode, such as 6 for the polygon.
    for (int variant : {kToolRoundRectangle, kToolPolygon, kToolStar}) {
        const DrawingToolCommand* tool = FindDrawingTool(variant);
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->toolValue, 0);
        EXPECT_EQ(tool->twinButton, 0);
    }
    EXPECT_EQ(FindDrawingTool(kToolPolygon)->mode, 6);
    // The eight buttons with a twin are the toolbar's tools, each with its own value.
    std::set<int> values;
    // A set drops repeats, so if two of the eight tools shared a value, one of the expected
    // numbers would be missing.
    for (const DrawingToolCommand& tool : DrawingToolCommands())
        if (tool.twinButton)
            values.insert(tool.toolValue);
    EXPECT_EQ(values, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // A command that is no drawing tool gives null, which callers must check before they read the
    // entry.
    EXPECT_EQ(FindDrawingTool(kOpen), nullptr);
}

TEST(ShellMenus, CommandIdsAreValidMenuIdsAndKeepTheirOrder) {
    using namespace CommandIds;
    // 32767 is the largest signed 16-bit number. Cmd is given numbers above it, such as 33395 and
    // 57600, and the comparisons below require that its results keep the order of what went in.
    for (int id : {kNewFromTemplate, kHidePanels, kTabSave, kCustomize, kNew, kRecentLast, kExit})
        EXPECT_LT(id, 32767) << id;
    EXPECT_LT(Cmd(32718), Cmd(33395));
    EXPECT_LT(Cmd(35001), Cmd(57600));
    // Both ends belong to the range, so a difference of 15 makes sixteen recent-file ids.
    EXPECT_EQ(kRecentLast - kRecentFirst, 15);
    EXPECT_EQ(Cmd(1095), 1095); // control ids stay
    // Every toolbar button in order, the eight tools together.
    std::vector<int> buttons;
    // Entries with id 0 carry no command and are skipped, so the expected list holds the commands
    // alone.
    for (const ShellMenus::ToolbarButton& button : ShellMenus::ToolbarButtons())
        if (button.id)
            buttons.push_back(button.id);
    const std::vector<int> expected = {kNew,       kOpen,       kSave,     kSaveAll,       kImport,        kCut,
                                       kCopy,      kPaste,      kUndo,     kRedo,          kToolTransform, kToolReshape,
                                       kToolLine,  kToolPencil, kToolOval, kToolRectangle, kToolPen,       kToolText,
                                       kTestMovie, kPreview,    kExport,   kPublish,       kAbout};
    EXPECT_EQ(buttons, expected);
}

TEST(SplitterCollapse, AClickCollapsesOrRestoresAndASmallPaneIsNotRemembered) {
    CSplitterCollapse collapse;
    // 130 is the height to restore before any pane height has been noted.
    EXPECT_EQ(collapse.GetRememberedHeight(), 130);
    collapse.NoteFirstPaneHeight(180);
    EXPECT_EQ(collapse.ClickTarget(180), 0);
    // Heights of 0 and 10 count as collapsed. If they were remembered, the next click would
    // restore the pane to a size that still looks closed.
    collapse.NoteFirstPaneHeight(0);
    collapse.NoteFirstPaneHeight(10);
    EXPECT_EQ(collapse.GetRememberedHeight(), 180);
    // The limit lies between 10 and 11: at 10 a click restores the remembered 180, at 11 it
    // collapses to 0. PictureFor below has to use the same limit, or the picture would contradict
    // the click.
    EXPECT_EQ(collapse.ClickTarget(10), 180);
    EXPECT_EQ(collapse.ClickTarget(11), 0);
    const std::pair<std::pair<int, bool>, CSplitterCollapse::Picture> pictures[] = {
        {{11, false}, CSplitterCollapse::kOpen},
        {{11, true}, CSplitterCollapse::kOpenHot},
        {{10, false}, CSplitterCollapse::kCollapsed},
        {{0, true}, CSplitterCollapse::kCollapsedHot},
    };
    for (const auto& [state, picture] : pictures)
        EXPECT_EQ(CSplitterCollapse::PictureFor(state.first, state.second), picture);
}

TEST(DocumentRouting, QuotesAreDroppedAndNothingIsCut) {
    TempFolderForTest folder;
    const std::string quoted = (folder.Path() / "\"best\" cut.qnp").string();
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // path is cleaned.
    std::ofstream(quoted) << "x";
    // Only a leading quote is taken as quoting. The path then runs to the next quote, or to the
    // end if there is none, and whatever follows, such as -x, is dropped.
    const std::pair<std::string, std::string> cases[] = {
        {"/a b/c.qnp", "/a b/c.qnp"},
        {"\"/a b/c.qnp\"", "/a b/c.qnp"},
        {"\"/a b/c.qnp", "/a b/c.qnp"},
        {"\"/a b/c.qnp\" -x", "/a b/c.qnp"},
        {"", ""},
        // Names that hold double quotes stay whole.
        {"/a \"b\" c.qnp", "/a \"b\" c.qnp"},
        {quoted, quoted},
    };
    for (const auto& [given, cleaned] : cases)
        EXPECT_EQ(CleanDocumentPath(given), cleaned) << given;
    // The path has 1 + 300 + 10 = 311 characters, so a result cut to a shorter fixed length fails.
    const std::string deep = "/" + std::string(300, 'd') + "/movie.qnp";
    EXPECT_EQ(CleanDocumentPath("\"" + deep + "\""), deep);
}

TEST(DocumentRouting, TheExtensionChoosesTheRouteInAnyCase) {
    // Only the last extension of the file name counts: movie.qnp.bak is refused in spite of its
    // .qnp, and the dot in dotted.folder does not give the file an extension.
    const std::pair<std::string, DocumentRoute> cases[] = {
        {"/p/movie.qnp", DocumentRoute::Project},     {"/p/MOVIE.QNP", DocumentRoute::Project},
        {"/p/old.jwp", DocumentRoute::Project},       {"/p/script.txt", DocumentRoute::Script},
        {"/p/script.AS", DocumentRoute::Script},      {"/p/movie.Swf", DocumentRoute::Swf},
        {"/p/noextension", DocumentRoute::Refused},   {"/p/dotted.folder/file", DocumentRoute::Refused},
        {"/p/movie.qnp.bak", DocumentRoute::Refused}, {"/p/shortcut.lnk", DocumentRoute::Refused},
    };
    for (const auto& [path, route] : cases)
        EXPECT_EQ(RouteForPath(path), route) << path;
}

TEST(DocumentRouting, AShortcutLeadsToItsTargetAndABrokenOneStays) {
    TempFolderForTest folder;
    const fs::path project = folder.Path() / "real project.qnp";
    quarnel::WriteFileAtomically(project, "x");
    // The link's name has no extension and would be refused by itself, so the Project route below
    // can only come from its target.
    const fs::path link = folder.Path() / "Shortcut to project";
    fs::create_symlink(project, link);
    const fs::path broken = folder.Path() / "broken";
    fs::create_symlink(folder.Path() / "gone.qnp", broken);
    EXPECT_EQ(ResolveRoutePath(link.string()), project.string());
    EXPECT_EQ(RouteForPath(ResolveRoutePath(link.string())), DocumentRoute::Project);
    // A link whose target does not exist comes back unchanged instead of as an empty path or an
    // error.
    EXPECT_EQ(ResolveRoutePath(broken.string()), broken.string());
    EXPECT_EQ(ResolveRoutePath(project.string()), project.string());
}

} // namespace
