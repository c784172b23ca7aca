// The timeline button bar's mask and the grid's current layer, the property pages by selection, the
// document page's frame rate, and movie settings with their undo step.
#include "editor/stage/operations/panel_sync.h"
#include "editor/stage/operations/movie_settings.h"

#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/layer_ops.h"
#include "editor/stage/operations/selection_ops.h"
#include "editor/stage/operations/tests/ops_fakes.h"
#include "editor/stage/operations/tests/shape_pane_fake.h"
#include "model/editor_state.h"
#include "model/frame.h"
#include "model/instance.h"
#include "model/layer.h"
#include "model/text_element.h"
#include "model/timeline.h"
#include "model/timeline_grid.h"
#include "model/timeline_kind.h"

#include <gtest/gtest.h>

namespace {

// The main frame with the document page's settings as shown.
class SettingsFrame : public FakeMainFrame {
public:
    using FakeMainFrame::FakeMainFrame;
    // Stores the four values in argument order, with the background as decimal text, so a test can
    // compare them as one vector. Each call replaces what the one before it stored.
    void ShowMovieSettings(const std::string& rate, const std::string& width, const std::string& height,
                           int32_t background) override {
        shown = {rate, width, height, std::to_string(background)};
    }
    std::vector<std::string> shown;
};

// Three layers, created in the order first, second, third, each hold one rectangle on frame 1: a,
// b and c. The tests select among these to reach a top, middle or bottom case, and add further
// layers where they need other kinds of element.
class PanelSyncTest : public OpsTest {
protected:
    void SetUp() override {
        OpsTest::SetUp();
        // The main frame pointer refers to a member of this fixture, so TearDown has to clear it
        // before the fixture is destroyed.
        SetMainFrame(&settings);
        first = f.FirstLayer();
        a = PlaceRect(first, 1, 20, 20);
        second = Scene().CreateLayer("", 2, false);
        b = PlaceRect(second, 1, 60, 20);
        third = Scene().CreateLayer("", 3, false);
        c = PlaceRect(third, 1, 100, 20);
        CTimelineGrid& grid = Scene().GetGrid();
        grid.SetLayerPaneRect(&Scene(), 0, 0, 200);
        // Attached once all three layers exist. A test that adds a layer the grid must know about
        // attaches the timeline again.
        grid.AttachTimeline(&Scene());
    }
    void TearDown() override {
        SetMainFrame(nullptr);
        OpsTest::TearDown();
    }
    // The masks posted since the last call.
    std::vector<int> Masks() {
        // TakeLog hands over the whole log, not just the mask lines, so calling Masks also
        // discards page lines, and Pages discards mask lines. A test that needs both must filter a
        // single TakeLog result itself.
        std::vector<int> out;
        for (const std::string& line : TakeLog())
            if (line.rfind("buttonBar.PostEnableMask ", 0) == 0)
                out.push_back(std::stoi(line.substr(25)));
        return out;
    }
    // Takes the layer, frame and instance ids from the instance itself, so any placed instance can
    // be passed, whichever layer it is on.
    void SelectOne(const CInstance* i) { SelectElementsOfLayers(i->m_layerId, i->m_frameNumber, {i->m_instanceId}); }
    // The pages shown since the last call, "first,second" each.
    std::vector<std::string> Pages() {
        std::vector<std::string> out;
        for (const std::string& line : TakeLog())
            if (line.rfind("frame.SetPropertiesPage ", 0) == 0)
                out.push_back(line.substr(24));
        return out;
    }

    SettingsFrame settings{log};
    CLayer *first = nullptr, *second = nullptr, *third = nullptr;
    CInstance *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(PanelSyncTest, TheButtonBarMaskFollowsTheSelectedLayer) {
    using Bar = ITimelineButtonBar;
    // The first row pins the mask as a plain number while the others combine the named bits.
    // Renumbering the bits would therefore fail the first row even though the others still passed.
    const struct {
        int which;
        int mask;
    } cases[] = {
        // The first of three element layers: Add Effects, Add Sounds, Move Down (38).
        {0, 38},
        {1, Bar::kAddEffects | Bar::kAddSounds | Bar::kMoveUp | Bar::kMoveDown},
        {2, Bar::kAddEffects | Bar::kAddSounds | Bar::kMoveUp},
    };
    CInstance* instances[] = {a, b, c};
    for (const auto& k : cases) {
        SelectOne(instances[k.which]);
        // Drops whatever selecting the instance logged, so that Masks below sees just what
        // SyncTimelineToSelection posts. The same call precedes the measured step throughout these
        // tests.
        TakeLog();
        EXPECT_EQ(SyncTimelineToSelection(), k.mask) << k.which;
        EXPECT_EQ(Masks(), std::vector<int>{k.mask}) << k.which;
        EXPECT_EQ(Scene().m_currentLayerId, instances[k.which]->m_layerId) << "the layer becomes current";
        ASSERT_EQ(Scene().GetGrid().m_selectedRows.size(), 1u);
    }

    // A locked layer: no moves.
    SelectOne(b);
    // Only the one bit is cleared. The middle layer is used because it could move both ways in the
    // second case above, so the loss of both move bits can come from the lock alone.
    second->m_flags &= ~CLayer::kEditable;
    TakeLog();
    EXPECT_EQ(SyncTimelineToSelection(), Bar::kAddEffects | Bar::kAddSounds);
    second->m_flags |= CLayer::kEditable;

    // Entries on several layers: no current layer, Add Sounds only.
    SelectElements({a->m_layerId, c->m_layerId}, {1, 1}, {a->m_instanceId, c->m_instanceId});
    TakeLog();
    EXPECT_EQ(SyncTimelineToSelection(), Bar::kAddSounds);
    EXPECT_EQ(Scene().m_currentLayerId, 0);
    EXPECT_TRUE(Scene().GetGrid().m_selectedRows.empty());

    // Without a layer list the bar enables nothing.
    SetActiveViews({&stage, &timeline, nullptr, &buttonBar});
    TakeLog();
    EXPECT_EQ(SyncTimelineToSelection(), Bar::kNone);
    EXPECT_EQ(Masks(), std::vector<int>{Bar::kNone});
}

TEST_F(PanelSyncTest, AnInstanceWithItsOnlyEffectLayerEnablesAddAndRemoveButNoMoves) {
    EffectEntry effect;
    effect.m_startFrame = 1;
    effect.m_endFrame = 5;
    b->m_effects.push_back(effect);
    CLayer* effectLayer = Scene().CreateLayer("", 3, false);
    effectLayer->m_kind = LayerKind::Effect;
    // The owner id ties the effect layer to the layer of b, whose element carries the matching
    // effect on frames 1 to 5.
    effectLayer->m_ownerId = second->m_id;
    Scene().GetGrid().AttachTimeline(&Scene());
    // The effect layer's entry has instance id 0, since it stands for the layer and not for a
    // placed element. Although two layers are selected, this pair must not be treated like the
    // unrelated layers of the previous test, which got Add Sounds only.
    SelectElements({second->m_id, effectLayer->m_id}, {1, 1}, {b->m_instanceId, 0});
    TakeLog();
    EXPECT_EQ(SyncTimelineToSelection(), 14);
    EXPECT_EQ(Masks(), std::vector<int>{14});

    // The instance alone, its layer's element carrying an effect: Remove as well.
    SelectOne(b);
    // Masks with the Remove bit so that only this bit is tested; the other buttons may be in
    // either state here.
    EXPECT_EQ(SyncTimelineToSelection() & ITimelineButtonBar::kRemove, ITimelineButtonBar::kRemove);
}

TEST_F(PanelSyncTest, PropertyPagesByKindAndLayerState) {
    const int32_t textId = M().AddLibraryObject(std::make_unique<CTextElement>());
    CLayer* textLayer = Scene().CreateLayer("", 4, false);
    CInstance* text = render_fixture::Place(M(), textLayer->GetFrame(1), ElementKind::Text, textId, 10, 80);
    CLayer* clipLayer = Scene().CreateLayer("", 5, false);
    CTimeline* clip = M().CreateTimeline(TimelineKind::MovieClip, "clip");
    CInstance* symbol = render_fixture::Place(M(), clipLayer->GetFrame(1), ElementKind::MovieClip, clip->m_id, 10, 90);
    CLayer* soundLayer = Scene().CreateLayer("", 6, false);
    CInstance* sound = render_fixture::Place(M(), soundLayer->GetFrame(1), ElementKind::Sound, 1, 0, 0);

    const struct {
        const char* what;
        CInstance* instance;
        const char* pages;
    } cases[] = {
        {"shape", a, "6,3"},
        {"symbol", symbol, "9,6"},
        {"text", text, "5,2"},
        {"sound", sound, "1,1"},
    };
    for (const auto& k : cases) {
        // Starts each case from a page pair that no case expects, so the page left by the previous
        // case cannot influence the result. The TakeLog below then drops the line this call logs.
        settings.SetPropertiesPage({-1, -1});
        SelectOne(k.instance);
        TakeLog();
        UpdatePanelsForSelection(GetSelectionEntries(), 3);
        EXPECT_EQ(Pages(), std::vector<std::string>{k.pages}) << k.what;
    }
    // A hidden or a locked layer shows the general pages.
    for (uint32_t flag : {CLayer::kShown, CLayer::kEditable}) {
        settings.SetPropertiesPage({-1, -1});
        // Each pass clears one flag and restores it at the end, so hidden and locked are tested
        // separately, never together.
        first->m_flags &= ~flag;
        SelectOne(a);
        TakeLog();
        UpdatePanelsForSelection(GetSelectionEntries(), 3);
        EXPECT_EQ(Pages(), std::vector<std::string>{"1,1"}) << flag;
        first->m_flags |= flag;
    }
    // Several layers.
    settings.SetPropertiesPage({-1, -1});
    SelectElements({a->m_layerId, c->m_layerId}, {1, 1}, {a->m_instanceId, c->m_instanceId});
    TakeLog();
    UpdatePanelsForSelection(GetSelectionEntries(), 3);
    EXPECT_EQ(Pages(), std::vector<std::string>{"0,8"});
    // Nothing selected: the general pages, unless the movie's or a frame's pages are shown.
    for (const auto& [shown, expected] : {std::pair{1, "1,1"}, std::pair{3, ""}, std::pair{4, ""}}) {
        settings.SetPropertiesPage({shown, 9});
        TakeLog();
        UpdatePanelsForSelection(nullptr, 3);
        const std::vector<std::string> pages = Pages();
        EXPECT_EQ(pages.empty() ? "" : pages.front(), std::string(expected)) << shown;
    }
}

TEST_F(PanelSyncTest, ChosenFramesShowTheFramePaneOnTheFramePage) {
    // Frames 1 to 6 with a tweened keyframe at 4; past them the pane has no frame to show.
    first->AddFrame(6);
    first->InsertKeyframe(4, 0);
    CFrame* keyframe = first->GetFrame(4);
    keyframe->m_tweenMark = 1;
    keyframe->m_tweenSettings.Edit().m_moveEase = 30;
    const struct {
        int32_t frame;
        CallLog pane;
    } cases[] = {
        {5, {"framePane.EnableControls 1", "framePane.ShowTween 1 30", "framePane.ShowSound 0"}},
        {1, {"framePane.EnableControls 1", "framePane.ShowTween 0 0", "framePane.ShowSound 0"}},
        {9, {"framePane.EnableControls 0"}},
    };
    for (const auto& k : cases) {
        settings.SetPropertiesPage({-1, -1});
        // Equal first and last frame numbers choose a single frame.
        ASSERT_TRUE(ChooseFrames(first->m_id, k.frame, k.frame)) << k.frame;
        TakeLog();
        UpdatePanelsForFrames();
        CallLog pane, pages;
        // Both kinds of line are sorted out of one TakeLog result, because a second call would
        // find the log already emptied.
        for (const std::string& line : TakeLog()) {
            if (line.rfind("framePane.", 0) == 0)
                pane.push_back(line);
            if (line.rfind("frame.SetPropertiesPage ", 0) == 0)
                pages.push_back(line.substr(24));
        }
        EXPECT_EQ(pane, k.pane) << k.frame;
        // The page is the same for frame 9: a frame that does not exist disables the pane's
        // controls but does not change which page is shown.
        EXPECT_EQ(pages, CallLog{"11,4"}) << k.frame;
    }
}

TEST_F(PanelSyncTest, ASelectedSymbolInstanceIsShownInTheInstancePane) {
    CLayer* clipLayer = Scene().CreateLayer("", 4, false);
    CTimeline* clip = M().CreateTimeline(TimelineKind::MovieClip, "clip");
    CInstance* symbol = render_fixture::Place(M(), clipLayer->GetFrame(1), ElementKind::MovieClip, clip->m_id, 10, 90);
    for (const auto& [instance, shown] : {std::pair{a, 0}, std::pair{symbol, 1}}) {
        SelectOne(instance);
        TakeLog();
        UpdatePanelsForSelection(GetSelectionEntries(), 3);
        const CallLog log = TakeLog();
        // Counting exact matches checks both directions: the rectangle must not reach the instance
        // pane, and the symbol must reach it once, not twice.
        EXPECT_EQ(std::count(log.begin(), log.end(), "instance.ShowSelection"), shown) << shown;
    }
}

TEST_F(PanelSyncTest, TheDocumentPageShowsTheFrameRateWithOneDecimalOnlyWhenItHasTenths) {
    const struct {
        float rate;
        const char* text;
    } cases[] = {{12.0f, "12"}, {12.5f, "12.5"}, {12.04f, "12"}, {0.5f, "0.5"}, {120.0f, "120"}};
    // The rate 12.04 prints as "12" because its nearest tenth is 12.0, so the text depends on the
    // rounded value and not on whether the rate is a whole number.
    for (const auto& k : cases)
        EXPECT_EQ(FormatFrameRate(k.rate), k.text) << k.rate;
    M().m_frameRate = 12.5f;
    RefreshMoviePropertiesPane();
    // The stage size of 200 by 150 is the test movie's own. The background arrives as a number, so
    // 0xFFFFFF is compared as "16777215".
    EXPECT_EQ(settings.shown, (std::vector<std::string>{"12.5", "200", "150", std::to_string(0xFFFFFF)}));
}

TEST_F(PanelSyncTest, MovieSettingsRecordAStepOnlyWhenTheyChange) {
    FakeDocument document(M());
    SetUndoHistory(&document);
    // Passing the current values back must return false and leave the history index at 0, so
    // confirming the settings without an edit costs no undo step.
    EXPECT_FALSE(SetMovieProperties(M().m_name, 200, 150, M().m_frameRate, M().m_background));
    EXPECT_EQ(document.m_index, 0) << "unchanged: no step";

    EXPECT_TRUE(SetMovieProperties(M().m_name, 320, 240, 24.0f, 0x00FF00));
    EXPECT_EQ(M().m_stageWidth, 320);
    EXPECT_EQ(document.m_index, 1);
    // Ends with the change redone and the index back at 1, which is why the next recorded change
    // is expected to bring it to 2.
    ExpectUndoAndRedoRestore(document, M(), "movie settings");

    // Without a stage the change is recorded too, so that the next undo does not lose it.
    SetActiveViews({});
    // Only the width differs from the previous settings, which is enough for a step.
    EXPECT_TRUE(SetMovieProperties(M().m_name, 330, 240, 24.0f, 0x00FF00));
    EXPECT_EQ(document.m_index, 2);
    ExpectUndoAndRedoRestore(document, M(), "movie settings without a stage");
}

TEST_F(PanelSyncTest, StyleIdsBecomeTheCurrentStrokeAndFill) {
    ShapePaneFrame shapes(log);
    // This frame is local to the test, so the fixture's own frame is put back at the end, before
    // the local one goes out of scope.
    SetMainFrame(&shapes);
    CEditorState& state = GetEditorState();
    // Set to a known value first so that the check after the call can tell whether it was
    // overwritten.
    state.m_strokeOn = 0;
    // Missing ids: a white stroke of 1 that the pane shows as none, and no fill.
    ShowStyleIdsInShapePane(9999, 9999);
    // Pane and state differ on purpose for a missing stroke: the pane is given width 0, while the
    // editor state keeps width 1 in white.
    EXPECT_EQ(shapes.pane.m_log, (std::vector<std::string>{"SetStroke 0 FFFFFF 100", "SetNoFill"}));
    EXPECT_FLOAT_EQ(state.m_strokeWidth, 1.0f);
    EXPECT_EQ(state.m_strokeColour, 0xFFFFFFu);
    EXPECT_EQ(state.m_fillKind, FillType::None);
    EXPECT_EQ(state.m_fillColour, 0xFFFFFFu);
    EXPECT_EQ(state.m_strokeOn, 0) << "the stroke-on state is the tools' own";

    const int32_t line = M().m_lineStyles.AddLineStyle(3.0f, 0x0000FF, 50);
    const int32_t fill = M().m_fillStyles.AddSolidFill(0x00FF00, 80);
    shapes.pane.m_log.clear();
    ShowStyleIdsInShapePane(fill, line);
    // The fill id is the first argument, yet the stroke is the first thing sent to the pane. The
    // colour is logged as six hexadecimal digits.
    EXPECT_EQ(shapes.pane.m_log.front(), "SetStroke 3 0000FF 50");
    EXPECT_FLOAT_EQ(state.m_strokeWidth, 3.0f);
    EXPECT_EQ(state.m_strokeAlpha, 50);
    EXPECT_EQ(state.m_fillKind, FillType::Solid);
    EXPECT_EQ(state.m_fillColour, 0x00FF00u);
    EXPECT_EQ(state.m_fillAlpha, 80);
    SetMainFrame(&settings);
}

TEST_F(PanelSyncTest, TheTextInstanceOfADisplayItem) {
    const int32_t textId = M().AddLibraryObject(std::make_unique<CTextElement>());
    CInstance* text = render_fixture::Place(M(), second->GetFrame(1), ElementKind::Text, textId, 10, 80);
    CContourSet item;
    // The layer, frame and instance id together identify the placed instance. The steps below
    // change one of them at a time, ending with a layer id that the scene does not have.
    item.m_layerId = second->m_id;
    item.m_frameNumber = 1;
    item.m_instanceId = text->m_instanceId;
    EXPECT_EQ(FindTextInstanceOfDisplayItem(&item), text);
    item.m_instanceId = b->m_instanceId;
    EXPECT_EQ(FindTextInstanceOfDisplayItem(&item), nullptr) << "a shape";
    item.m_layerId = 999;
    EXPECT_EQ(FindTextInstanceOfDisplayItem(&item), nullptr);
    EXPECT_EQ(FindTextInstanceOfDisplayItem(nullptr), nullptr);
}

} // namespace
