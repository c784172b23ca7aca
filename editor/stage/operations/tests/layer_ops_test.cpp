/*
 * Exercises the layer pane and frame operations on a small scene: clicks on the eye, lock and
 * folder icons, tweens and sounds on frames, timeline length, layer selection and the edit path.
 * The fixture builds five layers and lays out the grid. Each test then sets flags, selected frames
 * or the current layer and frame, calls one operation, and reads the result back from the layers,
 * the grid and the call log of the fake panes. Most operations act on the current timeline and its
 * grid rather than on arguments, so the state set just before a call decides what it touches.
 */
#include "editor/stage/operations/layer_ops.h"

#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/stage_strings.h"
#include "editor/stage/operations/tests/ops_fakes.h"
#include "model/current_movie.h"

namespace {

// Five layers listed in a 200-pixel layer pane (rows 19 high from y 23): a shape; a shape with one effect
// (frames 3 to 12) and its effect layer; an empty layer heading a sound layer. The eye column spans x 163 to
// 180, the lock column 181 to 199, the expander 0 to 16.
class LayerOpsTest : public OpsTest {
protected:
    // The layers are created in row order, positions 1 to 5, and the tests rely on it: the flag
    // vectors list them in this order and RowY(n) aims at the nth. A layer added in between would
    // shift both.
    void SetUp() override {
        OpsTest::SetUp();
        shape = f.FirstLayer();
        a = PlaceRect(shape, 1, 50, 50);
        withEffect = Scene().CreateLayer("", 2, false);
        b = PlaceRect(withEffect, 1, 100, 50);
        EffectEntry effect;
        // The effect starts at 3 although its element sits in frame 1. That gap lets the rebuild
        // test see the element move, and the end, 12, is the timeline length the scene starts
        // with.
        effect.m_startFrame = 3;
        effect.m_endFrame = 12;
        b->m_effects.push_back(effect);
        effectLayer = Scene().CreateLayer("", 3, false);
        effectLayer->m_kind = LayerKind::Effect;
        // The owner id ties the effect layer to the layer above it; hiding or folding that layer
        // is expected to reach this one too.
        effectLayer->m_ownerId = withEffect->m_id;
        soundHead = Scene().CreateLayer("", 4, false);
        soundLayer = Scene().CreateLayer("", 5, false);
        soundId = M().AddSound(std::make_unique<CSoundElement>());
        soundLayer->GetFrame(1)->m_sound.Set(soundId, CFrameSound::Event, 1, 0);
        CTimelineGrid& grid = Scene().GetGrid();
        // The coordinates clicked in the tests hold for a pane 200 pixels wide with its origin at
        // 0, 0. With another size they have to be worked out again.
        grid.SetLayerPaneRect(&Scene(), 0, 0, 200);
        grid.AttachTimeline(&Scene());
    }
    // Row n's middle.
    static int32_t RowY(int n) { return 23 + 19 * (n - 1) + 9; }
    // Snapshot of one flag bit per layer, top layer first, so a test can compare the whole scene
    // at once and notice a layer changed by mistake.
    std::vector<bool> Shown() const {
        std::vector<bool> out;
        for (const auto& l : f.scene->m_layers)
            out.push_back((l->m_flags & CLayer::kShown) != 0);
        return out;
    }
    std::vector<bool> Editable() const {
        std::vector<bool> out;
        for (const auto& l : f.scene->m_layers)
            out.push_back((l->m_flags & CLayer::kEditable) != 0);
        return out;
    }
    // The grid's selected frame ranges on a row (first frame, last frame).
    void SelectFrames(int32_t first, int32_t last, int32_t row) {
        // The range reuses a copied-row record, whose fields hold something other than their names
        // say: m_wholeRow is the first frame and m_frameCount the last one, not a count. Frames 2
        // to 6 are stored as 2 and 6, not 2 and 5. The record is appended, so earlier ranges stay
        // selected.
        CCopiedRow range;
        range.m_wholeRow = first;
        range.m_frameCount = last;
        range.m_position = row;
        Scene().GetGrid().m_copiedRows.push_back(range);
    }

    // Borrowed pointers: the scene owns the layers, and the layers' frames hold the instances.
    CLayer *shape = nullptr, *withEffect = nullptr, *effectLayer = nullptr, *soundHead = nullptr, *soundLayer = nullptr;
    CInstance *a = nullptr, *b = nullptr;
    int32_t soundId = 0;
};

// The clicks at y 10 fall above the first row, which starts at 23, so they reach the header icons.
// The two columns decide alike: if one layer is hidden, the eye shows all, otherwise it hides all;
// if one layer is editable, the lock locks all, otherwise it unlocks all.
TEST_F(LayerOpsTest, HeaderEyeAndLock) {
    const std::vector<bool> all(5, true), none(5, false);
    struct Case {
        const char* name;
        bool lockColumn;
        std::vector<bool> before;
        int state;
        std::vector<bool> after;
    } cases[] = {
        {"all shown: hide all", false, all, 0, none},
        {"one hidden: show all", false, {true, false, true, true, true}, 1, all},
        {"all hidden: show all", false, none, 1, all},
        {"one editable: lock all", true, {false, false, true, false, false}, 1, none},
        {"none editable: unlock all", true, none, 0, all},
    };
    for (const Case& c : cases) {
        for (size_t k = 0; k < c.before.size(); ++k) {
            CLayer& l = *Scene().m_layers[k];
            const uint32_t bit = c.lockColumn ? CLayer::kEditable : CLayer::kShown;
            // Sets or clears just the tested bit, leaving the layer's other flags as they were.
            l.m_flags = c.before[k] ? l.m_flags | bit : l.m_flags & ~bit;
        }
        // 7 is a value the calls do not give back (they write -1, 0 or 1), so a call that left the
        // state unwritten would be noticed.
        int state = 7;
        const bool hit = c.lockColumn ? ToggleLayerLockAt(190, 10, state) : ToggleLayerVisibilityAt(170, 10, state);
        EXPECT_TRUE(hit) << c.name;
        EXPECT_EQ(state, c.state) << c.name;
        EXPECT_EQ(c.lockColumn ? Editable() : Shown(), c.after) << c.name;
    }
    // Outside the icon columns, nothing.
    int state = 7;
    // The border between the columns: 181 is the first pixel of the lock column and 180 the last
    // of the eye column, so each misses the other's test. A miss writes -1 to the state.
    EXPECT_FALSE(ToggleLayerVisibilityAt(181, 10, state));
    EXPECT_EQ(state, -1);
    EXPECT_FALSE(ToggleLayerLockAt(180, 10, state));
    EXPECT_EQ(Editable(), all);
}

TEST_F(LayerOpsTest, RowEyeAndLock) {
    int state = 7;
    // A layer with effects takes its effect layers along.
    EXPECT_TRUE(ToggleLayerVisibilityAt(170, RowY(2), state));
    // A hit on a row also gives -1; 0 and 1 are reported for the header icons alone.
    EXPECT_EQ(state, -1);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, true, true}));
    // 163 is the eye column's first pixel and still counts; 199, used for the lock below, is that
    // column's last.
    EXPECT_TRUE(ToggleLayerVisibilityAt(163, RowY(2), state));
    EXPECT_EQ(Shown(), std::vector<bool>(5, true));
    // The effect layer, the empty sound head and the sound layer are hits that change nothing.
    for (int row : {3, 4, 5}) {
        EXPECT_TRUE(ToggleLayerVisibilityAt(170, RowY(row), state)) << row;
        EXPECT_TRUE(ToggleLayerLockAt(190, RowY(row), state)) << row;
    }
    EXPECT_EQ(Shown(), std::vector<bool>(5, true));
    EXPECT_EQ(Editable(), std::vector<bool>(5, true));
    EXPECT_TRUE(ToggleLayerLockAt(199, RowY(1), state));
    EXPECT_EQ(Editable(), (std::vector<bool>{false, true, true, true, true}));
    // The line between two rows, and a point below the last, hit no row.
    EXPECT_FALSE(ToggleLayerVisibilityAt(170, 23 + 18, state));
    // Five rows of 19 from y 23 end at 118, and RowY(7) is 23 + 114 + 9 = 146. The point before
    // it, y 41, is the last pixel of row 1, since row 2 begins at 42.
    EXPECT_FALSE(ToggleLayerVisibilityAt(170, RowY(7), state));
}

TEST_F(LayerOpsTest, FolderClicksOpenAndCloseRows) {
    // The expander's edge is tested from both sides: x 16 still folds the row, x 17 does not.
    const CPoint2D row2(5, RowY(2)), row2Edge(16, RowY(2)), row4(5, RowY(4)), row1(5, RowY(1)), row3(5, RowY(3)),
        beside(17, RowY(2));
    EXPECT_TRUE(ToggleLayerFolderAt(&row2));
    EXPECT_EQ(withEffect->GetCollapsed(), 1);
    EXPECT_TRUE(effectLayer->m_hiddenByOwner);
    EXPECT_TRUE(ToggleLayerFolderAt(&row2Edge));
    EXPECT_EQ(withEffect->GetCollapsed(), 0);
    EXPECT_FALSE(effectLayer->m_hiddenByOwner);
    // Row 2 is open again by now, and the clicks that follow are on rows 1 to 3, above the row
    // folded here.
    EXPECT_TRUE(ToggleLayerFolderAt(&row4));
    EXPECT_TRUE(soundLayer->m_hiddenByOwner);
    // No effects and no sounds, an effect row, or beside the expander: nothing.
    EXPECT_FALSE(ToggleLayerFolderAt(&row1));
    EXPECT_FALSE(ToggleLayerFolderAt(&row3));
    EXPECT_FALSE(ToggleLayerFolderAt(&beside));
    EXPECT_FALSE(ToggleLayerFolderAt(nullptr));
}

// The tween goes to the keyframes in the range and the one governing its first frame, never further.
TEST_F(LayerOpsTest, TweenOverAFiveFrameRangeTouchesOnlyItsKeyframes) {
    shape->AddFrame(10);
    shape->InsertKeyframe(4, 0);
    shape->InsertKeyframe(8, 0);
    // With keyframes at 1, 4 and 8, the range 2 to 6 takes in keyframe 1, which governs frame 2,
    // and keyframe 4, which lies inside. Keyframe 8 is past the end.
    SelectFrames(2, 6, shape->m_position);
    frame.m_tween.moveEase = 30;
    frame.m_tween.rotateKind = CFrame::Clockwise;
    frame.m_tween.rotateTimes = 2;
    frame.m_soundId = soundId;
    SetCurrentLayer(shape->m_id);
    // Frame 5 is governed by keyframe 4, so the pane's sound is expected there, whatever the
    // selected range covers.
    SetDisplayedFrame(5);
    log.clear();

    ASSERT_TRUE(ApplyTweenToSelectedFrames(true, Scene().GetGrid()));
    for (int n : {1, 4}) {
        const CFrame* key = shape->GetFrame(n);
        EXPECT_EQ(key->m_tweenMark, 1) << n;
        EXPECT_EQ(key->m_tweenSettings->m_moveEase, 30) << n;
        EXPECT_EQ(key->m_tweenSettings->m_rotate, CFrame::Clockwise) << n;
        EXPECT_EQ(key->m_tweenSettings->m_turns, 2) << n;
    }
    const CFrame* untouched = shape->GetFrame(8);
    EXPECT_EQ(untouched->m_tweenMark, 0);
    EXPECT_EQ(untouched->m_tweenSettings->m_moveEase, 0);
    EXPECT_EQ(shape->GetFrame(4)->m_sound.m_soundId, soundId) << "the displayed frame's keyframe";
    EXPECT_EQ(TakeLog(), (CallLog{"framePane.SetTweenChecked 1", "framePane.UpdateTweenControls",
                                  "framePane.SetTweenChecked 1", "framePane.UpdateTweenControls"}));

    ASSERT_TRUE(ApplyTweenToSelectedFrames(false, Scene().GetGrid()));
    EXPECT_EQ(shape->GetFrame(1)->m_tweenMark, 0);
    EXPECT_EQ(shape->GetFrame(4)->m_tweenMark, 0);

    // A row without a layer, or no frame pane: false.
    SelectFrames(1, 1, 99);
    // The range 2 to 6 is still in the list, so one row without a layer is enough to make the call
    // fail, even beside a valid one.
    EXPECT_FALSE(ApplyTweenToSelectedFrames(true, Scene().GetGrid()));
    frame.m_framePaneOpen = false;
    EXPECT_FALSE(ApplyTweenToSelectedFrames(true, Scene().GetGrid()));
}

// The frame pressed and the frame reached may come in either order. Pressing 6 and dragging back
// to 2 stores the range as 2 to 6, while frame 6 stays current.
TEST_F(LayerOpsTest, ChosenFramesAreCurrentAndTheGridsOnlyRange) {
    const struct { int32_t anchor, reached, first, last; } cases[] = {{3, 3, 3, 3}, {6, 2, 2, 6}, {2, 7, 2, 7}};
    for (const auto& k : cases) {
        ASSERT_TRUE(ChooseFrames(withEffect->m_id, k.anchor, k.reached)) << k.anchor << "," << k.reached;
        EXPECT_EQ(Scene().m_currentLayerId, withEffect->m_id);
        EXPECT_EQ(Scene().m_currentFrame, k.anchor) << "the frame pressed is the current one";
        EXPECT_EQ(Scene().m_displayedFrame, k.anchor);
        const CTimelineGrid& grid = Scene().GetGrid();
        // One range after every round shows that a new choice replaces the last one instead of
        // adding to it.
        ASSERT_EQ(grid.m_copiedRows.size(), 1u);
        EXPECT_EQ(grid.m_copiedRows.front().m_wholeRow, k.first);
        EXPECT_EQ(grid.m_copiedRows.front().m_frameCount, k.last);
        EXPECT_EQ(grid.m_copiedRows.front().m_position, withEffect->m_position);
        ASSERT_EQ(grid.m_selectedRows.size(), 1u);
        EXPECT_EQ(grid.m_selectedRows.front().m_position, withEffect->m_position);
    }
    // Refused: nothing changes.
    EXPECT_FALSE(ChooseFrames(9999, 1, 1));
    // Frames count from 1, so an anchor of 0 is refused.
    EXPECT_FALSE(ChooseFrames(shape->m_id, 0, 3));
    EXPECT_EQ(Scene().m_currentLayerId, withEffect->m_id);
    // Still 2, the anchor of the last accepted case, 2 to 7.
    EXPECT_EQ(Scene().m_currentFrame, 2);

    // A range dragged backwards is the one the frame pane's tween goes into: the keyframe that governs its
    // first frame and the keyframes inside it.
    shape->AddFrame(10);
    shape->InsertKeyframe(4, 0);
    shape->InsertKeyframe(8, 0);
    frame.m_tween.moveEase = 20;
    ASSERT_TRUE(ChooseFrames(shape->m_id, 6, 2));
    ASSERT_TRUE(ApplyTweenToSelectedFrames(true, Scene().GetGrid()));
    EXPECT_EQ(shape->GetFrame(1)->m_tweenSettings->m_moveEase, 20);
    EXPECT_EQ(shape->GetFrame(4)->m_tweenSettings->m_moveEase, 20);
    EXPECT_EQ(shape->GetFrame(8)->m_tweenSettings->m_moveEase, 0);
}

// Displayed frame 4 is no keyframe, so the sound goes to keyframe 1, which governs it. Only the
// sound id is replaced; the sync mode, loop count and fade set beforehand must survive.
TEST_F(LayerOpsTest, FrameSoundKeyframeAndFramePane) {
    shape->AddFrame(6);
    shape->GetFrame(1)->m_sound.Set(0, CFrameSound::Stream, 3, CFrameSound::FadeIn);
    SetCurrentLayer(shape->m_id);
    SetDisplayedFrame(4);
    SetCurrentFrameSound(soundId);
    const CFrameSound& sound = shape->GetFrame(1)->m_sound;
    EXPECT_EQ(sound.m_soundId, soundId);
    EXPECT_EQ(sound.m_syncMode, CFrameSound::Stream);
    EXPECT_EQ(sound.m_loopCount, 3);
    EXPECT_EQ(sound.m_effectKind, CFrameSound::FadeIn);
    EXPECT_TRUE(messages.Texts().empty());

    ShowFrameProperties();
    EXPECT_EQ(TakeLog(), (CallLog{"framePane.EnableControls 1", "framePane.ShowTween 0 0",
                                  "framePane.ShowSound " + std::to_string(soundId)}));
    // Splits the span at the displayed frame: 4 becomes a keyframe and 5 stays an ordinary frame.
    MarkCurrentFrameChanged();
    EXPECT_TRUE(shape->GetFrame(4)->IsKeyframe());
    EXPECT_FALSE(shape->GetFrame(5)->IsKeyframe());

    // A layer without frames gets message 162 and the frame pane is disabled.
    shape->TruncateFrames(1);
    SetCurrentFrameSound(soundId);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{std::string(StageStrings::kNoCurrentFrame)});
    EXPECT_EQ(messages.Messages().front().kind, quarnel::MessageKind::Error);
    ShowFrameProperties();
    EXPECT_EQ(TakeLog(), CallLog{"framePane.EnableControls 0"});
}

TEST_F(LayerOpsTest, TimelineLengthAndLayersWithElements) {
    EXPECT_EQ(UpdateTimelineLength(), 1);
    EXPECT_EQ(Scene().GetGrid().m_timelineLength, 12);
    // A plain layer has no bar: its frames are its extent.
    shape->AddFrame(20);
    EXPECT_EQ(UpdateTimelineLength(), 1);
    EXPECT_EQ(Scene().GetGrid().m_timelineLength, shape->LastFrameNumber());
    // Makes sure the shape layer really outruns the effect's 12; otherwise the length above could
    // come from the effect and prove nothing about plain layers.
    EXPECT_GT(shape->LastFrameNumber(), 12);
    EXPECT_EQ(GetFirstLayerWithElements(), shape);
    // The effect layer lies below withEffect and now holds an element, so a search that looked at
    // elements alone would return it.
    PlaceRect(effectLayer, 1, 10, 10);
    EXPECT_EQ(GetLastLayerWithElements(), withEffect) << "effect layers are passed over";

    // A timeline whose only content is a sound.
    CTimeline* scene = M().CreateScene("");
    scene->m_layers.front()->GetFrame(1)->m_sound.Set(soundId, 0, 1, 0);
    // A stale length is planted so that the 0 below shows the call wrote it. The call works on the
    // new scene because creating a scene makes it current.
    scene->GetGrid().m_timelineLength = 5;
    EXPECT_EQ(UpdateTimelineLength(), 1);
    EXPECT_EQ(scene->GetGrid().m_timelineLength, 0);
    EXPECT_EQ(GetFirstLayerWithElements(), nullptr);
}

TEST_F(LayerOpsTest, SelectLayerOfItemForTheMovieSound) {
    const int32_t other = M().AddSound(std::make_unique<CSoundElement>());
    // The first layer is not empty.
    EXPECT_FALSE(SelectLayerOfItem(&soundId));
    CTimeline* scene = M().CreateScene("");
    CLayer* sound = scene->CreateLayer("", 2, false);
    sound->GetFrame(1)->m_sound.Set(soundId, 0, 1, 0);
    CLayer* drawing = scene->CreateLayer("", 3, false);
    // Empties the selection so that the single row found afterwards is the one the call selected.
    scene->GetGrid().ClearSelectedRows(true);

    ASSERT_TRUE(SelectLayerOfItem(&soundId));
    EXPECT_EQ(GetCurrentLayer(), sound);
    ASSERT_EQ(scene->GetGrid().m_selectedRows.size(), 1u);
    EXPECT_EQ(scene->GetGrid().m_selectedRows.front().m_position, 2);
    // That layer already carries the sound.
    EXPECT_FALSE(SelectLayerOfItem(&soundId));
    // For a sound no layer carries, the choice is the empty layer 3, not layer 2, which holds
    // another sound.
    ASSERT_TRUE(SelectLayerOfItem(&other));
    EXPECT_EQ(GetCurrentLayer(), drawing);
    EXPECT_FALSE(SelectLayerOfItem(nullptr));
}

// Selecting either the layer with the effect or its effect layer rebuilds the same owner layer.
// The second round runs on frames already rebuilt and must give the same result, so the operation
// can be repeated.
TEST_F(LayerOpsTest, PlaceEffectOnLayerRebuildsItsFrames) {
    for (CLayer* selected : {withEffect, effectLayer}) {
        CTimelineGrid& grid = Scene().GetGrid();
        grid.ClearSelectedRows(true);
        CSelectedRow row;
        row.m_position = selected->m_position;
        grid.m_selectedRows.push_back(row);
        const int32_t id = withEffect->GetFirstElement()->m_instanceId;
        log.clear();
        PlaceEffectOnLayer();
        // The effect's frames 3 to 12 fix the layout: 12 frames in all, 1 and 2 empty, a keyframe
        // at 3 holding the same instance, and its span up to 12.
        EXPECT_EQ(withEffect->GetFrameCount(), 12);
        const CFrame* key = withEffect->GetFrame(3);
        EXPECT_TRUE(key->IsKeyframe());
        ASSERT_EQ(key->CountInstances(), 1);
        EXPECT_EQ(key->FirstInstance()->m_instanceId, id);
        EXPECT_EQ(key->FirstInstance()->m_frameNumber, 3);
        EXPECT_EQ(withEffect->GetFrame(12)->CountInstances(), 1) << "the span holds the element";
        EXPECT_EQ(withEffect->GetFrame(2)->CountInstances(), 0);
        EXPECT_EQ(TakeLog(), (CallLog{"layers.SelectLayerElements " + std::to_string(withEffect->m_id),
                                      "frame.NotifyActionContextChanged"}));
        EXPECT_EQ(Scene().m_actionTarget, 2);
    }
    // A layer without effects is left alone.
    CTimelineGrid& grid = Scene().GetGrid();
    // Reuses the selected row left by the last round and points it at the plain shape layer.
    grid.m_selectedRows.front().m_position = shape->m_position;
    PlaceEffectOnLayer();
    EXPECT_EQ(shape->GetFrameCount(), 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(LayerOpsTest, OpeningTimelinesAndTheEditPath) {
    CTimeline* clip1 = M().CreateTimeline(TimelineKind::MovieClip, "");
    CTimeline* clip2 = M().CreateTimeline(TimelineKind::MovieClip, "");
    CTimeline* scene = f.scene;
    // Reads the path anew at each use, since every opening may change it.
    auto path = [&] { return M().GetEditPath(); };

    ASSERT_EQ(OpenTimelineInPath(clip1->m_id, false, false), clip1);
    EXPECT_EQ(GetCurrentTimeline(), clip1);
    EXPECT_EQ(path(), (std::vector<CTimeline*>{scene, clip1}));
    OpenTimelineInPath(clip2->m_id, true, false);
    EXPECT_EQ(path(), (std::vector<CTimeline*>{scene, clip1, clip2}));
    // Opened again, a timeline on the path moves to its end instead of linking the path into a loop.
    OpenTimelineInPath(clip1->m_id, true, false);
    EXPECT_EQ(path(), (std::vector<CTimeline*>{scene, clip2, clip1}));
    OpenTimelineInPath(clip2->m_id, false, true);
    // With the flags false, true the path ends at clip2 and clip1, which stood after it, is gone.
    EXPECT_EQ(path(), (std::vector<CTimeline*>{scene, clip2}));
    CTimeline* scene2 = M().CreateScene("");
    // Put back by hand so that the next opening starts from a scene with a clip behind it; opening
    // a scene then leaves that scene alone on the path.
    M().SetEditPath({scene, clip2});
    OpenTimelineInPath(scene2->m_id, false, true);
    EXPECT_EQ(path(), std::vector<CTimeline*>{scene2});
    OpenTimelineInPath(scene->m_id, true, true);
    EXPECT_EQ(path(), std::vector<CTimeline*>{scene});
    EXPECT_EQ(OpenTimelineInPath(9999, false, true), nullptr);
    CTimeline foreign;
    // A timeline that does not belong to the movie is refused, like an unknown id.
    EXPECT_EQ(OpenTimeline(&foreign), nullptr);

    // Opening makes layer 1 and frame 1 current and the grid's only selected cell.
    OpenTimeline(clip1);
    CTimelineGrid& grid = clip1->GetGrid();
    ASSERT_EQ(grid.m_copiedRows.size(), 1u);
    EXPECT_EQ(grid.m_copiedRows.front().m_wholeRow, 1);
    EXPECT_EQ(grid.m_copiedRows.front().m_frameCount, 1);
    EXPECT_EQ(grid.m_copiedRows.front().m_position, 1);
    ASSERT_EQ(grid.m_selectedRows.size(), 1u);
    EXPECT_EQ(grid.m_anchorRow, 1);
    EXPECT_EQ(clip1->m_displayedFrame, 1);
    EXPECT_EQ(clip1->m_currentFrame, 1);
    clip1->m_displayedFrame = 5; // past the layer's frames
    EXPECT_EQ(SelectCurrentFrameInGrid(), 0);
}

} // namespace
