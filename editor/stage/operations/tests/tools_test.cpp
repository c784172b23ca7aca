/*
 * Checks how tool choices and options are stored and which stage, button bar and panel calls they
 * cause. A setting can live both in the current movie and in the editor-wide state, so the tests
 * read the two separately after switching movies or running without one. The fake stage and panels
 * write their calls to a shared log, and taking the log empties it, so each exact comparison
 * covers just the calls since the previous take. Selection tests place hand-built entries in the
 * scene and check which ids remain, in order.
 */
#include "editor/stage/operations/tools.h"

#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/tests/ops_fakes.h"
#include "model/current_movie.h"

#include <algorithm>
#include <array>

namespace {

using ToolsTest = OpsTest;

// The slots are tool, sub-tool, corner radius, polygon sides and star points, in that order.
std::array<int32_t, 5> ToolSettings() {
    std::array<int32_t, 5> s{};
    GetToolSettings(s[0], s[1], s[2], s[3], s[4]);
    return s;
}

bool Contains(const CallLog& log, const std::string& call) {
    return std::find(log.begin(), log.end(), call) != log.end();
}

// A selection entry resolved to an outline set made by hand: a text outline, or a set that cannot be
// point-edited.
struct HandMadeEntry {
    std::shared_ptr<CContourSet> set = std::make_shared<CContourSet>();
    CSelectionItem entry;
    // Kind and lock are set independently, so a test can tell an entry dropped for being text from
    // one dropped for being locked.
    HandMadeEntry(int32_t instanceId, int32_t contourKind, bool locked) {
        auto contour = std::make_unique<CContour>();
        contour->m_kind = contourKind;
        set->Append(std::move(contour));
        set->m_locked = locked;
        entry.m_instanceId = instanceId;
        entry.m_resolved = set;
    }
};

std::vector<int32_t> SelectedIds(const CTimeline& timeline) {
    std::vector<int32_t> ids;
    for (const CSelectionItem& e : timeline.m_selection)
        ids.push_back(e.m_instanceId);
    return ids;
}

TEST_F(ToolsTest, SettingsWithoutAMovieAndPerMovie) {
    GetEditorState().SetMovie(nullptr);
    EXPECT_EQ(ToolSettings(), (std::array<int32_t, 5>{1, 0, 1, 6, 5}));
    SetRectangleCornerRadius(12);
    SetPolygonSides(8);
    EXPECT_EQ(SetStarPoints(9), 9);
    // With no movie the setters still take effect, through the editor-wide values.
    EXPECT_EQ(ToolSettings(), (std::array<int32_t, 5>{1, 0, 12, 8, 9}));

    // Each movie keeps the tool and options last chosen in it; the editor-wide values are the last set.
    CMovieModel a, b;
    a.CreateScene("");
    b.CreateScene("");
    SetCurrentMovie(&a);
    SelectTool(kToolDraw, kDrawRectangle, false, false);
    SetRectangleCornerRadius(4);
    SetLockCurrentTool(1);
    SetCurrentMovie(&b);
    SelectTool(kToolReshape, 0, false, false);
    SetPolygonSides(10);
    SetCurrentMovie(&a);
    // Sides are 6 and star points 5, not the 8 and 9 set earlier without a movie or the 10 set in
    // b: a movie starts from its own defaults.
    EXPECT_EQ(ToolSettings(), (std::array<int32_t, 5>{3, 2, 4, 6, 5}));
    EXPECT_TRUE(a.m_lockCurrentTool);
    SetCurrentMovie(&b);
    EXPECT_EQ(ToolSettings(), (std::array<int32_t, 5>{2, 0, 1, 10, 5}));
    EXPECT_FALSE(b.m_lockCurrentTool);
    // Switching movies does not load their options into the editor-wide state: b is current with
    // radius 1 and no lock, yet the state holds the 4 and the lock set in a.
    const CEditorState& state = GetEditorState();
    EXPECT_EQ(state.m_tool, kToolReshape);
    EXPECT_EQ(state.m_cornerRadius, 4);
    EXPECT_EQ(state.m_polygonSides, 10);
    EXPECT_EQ(state.m_lockCurrentTool, 1);
}

TEST_F(ToolsTest, SelectToolEndsTextEditingButForTransformAndText) {
    struct Case {
        int32_t tool, subTool;
        bool keepsEditor;
    } cases[] = {
        {kToolTransform, 0, true}, {kToolDraw, kDrawText, true},   {kToolDraw, kDrawRectangle, false},
        {kToolReshape, 0, false},  {kToolFillTransform, 0, false}, {kToolHand, 0, false},
    };
    for (const Case& c : cases) {
        stage.m_editor = true;
        log.clear();
        SelectTool(c.tool, c.subTool, false, false);
        // Taken once into a copy, because taking empties the log and several checks below read it.
        const CallLog calls = TakeLog();
        EXPECT_EQ(stage.m_editor, c.keepsEditor) << c.tool << "/" << c.subTool;
        EXPECT_EQ(Contains(calls, "stage.CommitTextEditor"), !c.keepsEditor) << c.tool;
        EXPECT_EQ(Contains(calls, "stage.ClearFillTransformTarget"), c.tool != kToolFillTransform) << c.tool;
        // Focus must come last, after any commit of the text editor.
        EXPECT_EQ(calls.back(), "stage.SetFocus");
        EXPECT_EQ(GetEditorState().m_tool, c.tool);
        EXPECT_EQ(M().m_toolOptions[0], c.tool);
        EXPECT_EQ(M().m_toolOptions[1], c.subTool);
    }

    // Clearing the selection leaves the button bar only Add Sounds.
    Scene().m_selection.resize(2);
    SelectTool(kToolTransform, 0, true, true);
    EXPECT_TRUE(Scene().m_selection.empty());
    EXPECT_EQ(TakeLog(), (CallLog{"buttonBar.PostEnableMask 4", "stage.UpdateToolCursor",
                                  "stage.ClearFillTransformTarget", "stage.RedrawNow", "stage.SetFocus"}));
}

TEST_F(ToolsTest, TextOutlinesAndUneditableOutlinesLeaveTheSelection) {
    HandMadeEntry text1(1, CContour::kText, false), shape(2, CContour::kShapeRegion, false),
        text2(3, CContour::kText, false), symbol(4, CContour::kShapeRegion, true);
    CSelectionItem unresolved;
    unresolved.m_instanceId = 5;
    // Text entries stand first and in the middle, so the returned head must be the new front, id
    // 2, and not the old one.
    Scene().m_selection = {text1.entry, shape.entry, text2.entry, symbol.entry, unresolved};

    stage.m_editor = true;
    const CSelectionItem* head = EndTextEditing();
    EXPECT_EQ(TakeLog(), (CallLog{"stage.CommitTextEditor", "stage.ResetDragState"}));
    // Ending text editing removes 1 and 3 only; the locked set 4 stays until Reshape is chosen.
    EXPECT_EQ(SelectedIds(Scene()), (std::vector<int32_t>{2, 4, 5}));
    EXPECT_EQ(head, &Scene().m_selection.front());

    // Choosing Reshape drops what cannot be point-edited.
    SelectTool(kToolReshape, 0, false, false);
    // Entry 5 has no resolved outline to judge by, so it is kept.
    EXPECT_EQ(SelectedIds(Scene()), (std::vector<int32_t>{2, 5}));
    Scene().m_selection = {text1.entry};
    // The only entry is text, so nothing remains and the head is null; the next call gets an
    // already empty selection.
    EXPECT_EQ(EndTextEditing(), nullptr);
    EXPECT_EQ(DropHiddenSelectionItems(), nullptr);
}

// The stage's lock follows the state passed; inverting it per call would unlock it on the second call.
TEST_F(ToolsTest, LockCurrentToolStoresTheStatePassed) {
    SetLockCurrentTool(1);
    SetLockCurrentTool(1);
    EXPECT_TRUE(stage.m_locked);
    EXPECT_TRUE(M().m_lockCurrentTool);
    EXPECT_EQ(GetEditorState().m_lockCurrentTool, 1);
    // Setting the same state again is not skipped: the stage gets the lock and the focus both
    // times.
    EXPECT_EQ(TakeLog(), (CallLog{"stage.SetLockTool 1", "stage.SetFocus", "stage.SetLockTool 1", "stage.SetFocus"}));
    SetLockCurrentTool(0);
    EXPECT_FALSE(stage.m_locked);
    EXPECT_FALSE(M().m_lockCurrentTool);
}

TEST_F(ToolsTest, ToolsFollowTheMovie) {
    // Written directly to the movie, not through SetLockCurrentTool, so the log holds only what
    // the sync sends.
    M().m_lockCurrentTool = true;
    SyncToolsWithMovie();
    EXPECT_EQ(TakeLog(), (CallLog{"stage.SetLockTool 1", "tools.SetToolButtonState 1", "tools.PressTransformButton"}));
    GetEditorState().SetMovie(nullptr);
    SyncToolsWithMovie();
    // Without a movie there is no lock state to pass on, so only the Transform button is pressed.
    EXPECT_EQ(TakeLog(), CallLog{"tools.PressTransformButton"});

    ResetToolsForNewMovie();
    EXPECT_EQ(TakeLog(),
              (CallLog{"shape.ClearBitmapSelection", "shape.SetBitmapListReload", "tools.PressTransformButton"}));

    // The draw-as mode is stored in the movie's third option as well as editor-wide, so a movie
    // must be current again.
    GetEditorState().SetMovie(f.movie.get());
    SetDrawAsMode(1);
    EXPECT_EQ(TakeLog(), CallLog{"stage.SetDrawAsMode 1"});
    EXPECT_EQ(M().m_toolOptions[2], 1);
    EXPECT_EQ(GetEditorState().m_drawAsMode, 1);
}

} // namespace
