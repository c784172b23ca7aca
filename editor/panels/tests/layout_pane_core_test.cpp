#include "editor/panels/layout_pane_core.h"

#include "editor/panels/panel_strings.h"
#include "editor/stage/operations/arrange_ops.h"
#include "editor/stage/operations/selection_moves.h"
#include "editor/stage/operations/tests/transform_fixture.h"

#include <algorithm>
#include <functional>

namespace {

class LayoutPaneTest : public TransformTest {
protected:
    // Three rectangles at different places and sizes, the middle one current.
    std::vector<CInstance*> Three() {
        std::vector<CInstance*> items = {Rect(60, 40, 20, 30), Rect(110, 70, 40, 20), Rect(170, 120, 30, 40)};
        Select(items);
        for (CSelectionItem& e : Scene().m_selection)
            e.m_primary = e.m_instanceId == items[1]->m_instanceId;
        Show();
        // As after a load, so that the snapshots read back to the same bytes.
        InvalidateCurrentContours();
        return items;
    }
    static bool Has(const CallLog& log, const std::string& call) {
        return std::find(log.begin(), log.end(), call) != log.end();
    }
};

// Each button runs its operation; with nothing selected it still repaints the stage with its elements
// re-collected and hands its step to the history; the restacking ones redraw the layer list and the
// timeline too.
TEST_F(LayoutPaneTest, EachButtonRecordsItsStepAndRepaints) {
    using Op = std::function<void()>;
    const struct Case {
        int id;
        int step;
        bool restack;
        const char* tip;
        Op operation;
    } cases[] = {
        {1002, 194, false, "Align Left", [] { AlignSelection(kAlignLeft); }},
        {1003, 194, false, "Align Center", [] { AlignSelection(kAlignHorizontalCentre); }},
        {1004, 194, false, "Align Right", [] { AlignSelection(kAlignRight); }},
        {1005, 194, false, "Align Top", [] { AlignSelection(kAlignTop); }},
        {1006, 194, false, "Align Middle", [] { AlignSelection(kAlignVerticalCentre); }},
        {1007, 194, false, "Align Bottom", [] { AlignSelection(kAlignBottom); }},
        {1008, 194, false, "Make Same Width", [] { MatchSelectionSize(kMatchWidth); }},
        {1009, 194, false, "Make Same Height", [] { MatchSelectionSize(kMatchHeight); }},
        {1010, 194, false, "Make Same Size", [] { MatchSelectionSize(kMatchBoth); }},
        {1011, 194, false, "Make Horizontal Spacing Equal", [] { DistributeSelection(kDistributeHorizontally); }},
        {1012, 194, false, "Make Vertical Spacing Equal", [] { DistributeSelection(kDistributeVertically); }},
        {1013, 212, true, "Bring Forward", BringSelectionForward},
        {1014, 213, true, "Send Backward", SendSelectionBackward},
        {1015, 214, true, "Bring to Front", BringSelectionToFront},
        {1016, 215, true, "Send to back", SendSelectionToBack},
    };
    // On three shapes (restacking the middle one) a button does what its operation does, and changes the
    // movie.
    auto bytesAfter = [this](const Op& run, bool restack) {
        f = render_fixture::Movie();
        GetEditorState().SetMovie(f.movie.get());
        std::vector<CInstance*> items = Three();
        if (restack)
            Select({items[1]});
        const Bytes before = StoredMovieBytes(M());
        run();
        InvalidateCurrentContours();
        return std::make_pair(before, StoredMovieBytes(M()));
    };
    for (const Case& c : cases) {
        const auto [before, byButton] = bytesAfter([&] { RunLayoutButton(c.id); }, c.restack);
        const auto [unused, byOperation] = bytesAfter(c.operation, c.restack);
        EXPECT_EQ(byButton, byOperation) << c.id;
        EXPECT_NE(byButton, before) << c.id;
    }
    f = render_fixture::Movie();
    GetEditorState().SetMovie(f.movie.get());
    ASSERT_EQ(std::size(cases), LayoutButtons().size());
    for (const Case& c : cases) {
        RecordingUndoHistory history;
        TakeLog();
        EXPECT_EQ(RunLayoutButton(c.id), 1) << c.id;
        EXPECT_EQ(history.m_steps, std::vector<int>{c.step}) << c.id;
        const CallLog calls = TakeLog();
        EXPECT_TRUE(Has(calls, "stage.SetDisplayStale") && Has(calls, "stage.RedrawNow")) << c.id;
        EXPECT_EQ(Has(calls, "layers.Redraw"), c.restack) << c.id;
        EXPECT_EQ(Has(calls, "timeline.Redraw"), c.restack) << c.id;
        const LayoutButton* button = FindLayoutButton(c.id);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(PanelStrings::Text(button->tooltipId), c.tip) << c.id;
    }
    RecordingUndoHistory history;
    EXPECT_EQ(RunLayoutButton(1017), 0);
    EXPECT_EQ(FindLayoutButton(1001), nullptr);
    EXPECT_TRUE(history.m_steps.empty());
}

// Align Left gives the three shapes the current one's left edge in one step; the menu's Align Top and the
// pane's button agree; undo and redo restore the movie byte for byte.
TEST_F(LayoutPaneTest, AlignLeftAndTopOnThreeShapes) {
    std::vector<CInstance*> items = Three();
    FakeDocument document(M());
    SetUndoHistory(&document);
    RunLayoutButton(1002);
    EXPECT_EQ(document.m_index, 1);
    for (CInstance* item : items)
        EXPECT_NEAR(Box(*item)[0], Box(*items[1])[0], 1e-6);
    EXPECT_NEAR(Box(*items[1])[0] - 1000, 90, 1e-6) << "the current item stays";
    InvalidateCurrentContours();
    ExpectUndoAndRedoRestore(document, M(), "align left");

    // The undo and redo loaded the movie afresh: its scene and instances are new objects.
    f.scene = M().m_scenes.front().get();
    M().SetCurrentTimelineRef(f.scene);
    items = {};
    for (auto& layer : Scene().m_layers)
        if (CFrame* frame = layer->GetFrame(1); frame && frame->FirstInstance())
            items.push_back(frame->FirstInstance());
    std::sort(items.begin(), items.end(), [](CInstance* a, CInstance* b) { return a->m_positionY < b->m_positionY; });
    Select(items);
    for (CSelectionItem& e : Scene().m_selection)
        e.m_primary = e.m_instanceId == items[1]->m_instanceId;
    Show();
    const double top = Box(*items[1])[1];
    InvalidateCurrentContours();
    EXPECT_EQ(RunLayoutButton(1005), 1);
    for (CInstance* item : items)
        EXPECT_NEAR(Box(*item)[1], top, 1e-6);
    EXPECT_EQ(document.m_index, 2);
    InvalidateCurrentContours();
    ExpectUndoAndRedoRestore(document, M(), "align top");
    SetUndoHistory(nullptr);
}

// Bring to Front from the pane moves the bottom shape's layer to the top and is one undo step.
TEST_F(LayoutPaneTest, RestackMovesTheLayer) {
    std::vector<CInstance*> items = Three();
    Select({items[0]});
    InvalidateCurrentContours();
    FakeDocument document(M());
    SetUndoHistory(&document);
    const int32_t layer = items[0]->m_layerId;
    ASSERT_EQ(Scene().m_layers.back()->m_id, layer);
    RunLayoutButton(1015);
    EXPECT_EQ(Scene().m_layers.front()->m_id, layer);
    EXPECT_EQ(document.m_index, 1);
    ExpectUndoAndRedoRestore(document, M(), "bring to front");
    SetUndoHistory(nullptr);
}

} // namespace
