/*
 * Checks the functions that turn the editor state's current movie, timeline, layer, frame and
 * selection into model objects. Tests set up the fixture's movie, call the functions and compare
 * the returned pointers with the objects in the model. Effects on panels and views show up as
 * lines in a call log, compared as a whole so that order and extra calls count. The last test
 * activates a document, which ties together the movie, the views, the selection and the undo
 * history.
 */
#include "editor/stage/operations/current_objects.h"

#include "editor/stage/operations/tests/ops_fakes.h"
#include "model/current_movie.h"
#include "model/geometry.h"

namespace {

using CurrentObjectsTest = OpsTest;

// The first layer has keyframes at 1, 3 and 6, so frame 5 leads to 3 and frame 8 to 6. Both
// lookups must agree in every case.
TEST_F(CurrentObjectsTest, FindKeyframeAtOrBefore) {
    CLayer* layer = f.FirstLayer();
    layer->AddFrame(8);
    layer->InsertKeyframe(3, 0);
    layer->InsertKeyframe(6, 0);
    // A layer whose first keyframe is frame 3, as an imported layer may be.
    CLayer* late = f.AddLayer();
    late->InsertKeyframe(3, 0);
    // Clearing the word takes away frame 1's keyframe mark. Frames 1 and 2 then have no keyframe
    // at or before them, and frame 2 gives null.
    late->GetFrame(1)->m_keyWord = 0;
    ASSERT_EQ(late->GetFrameCount(), 8);

    struct Case {
        CLayer* layer;
        int frame;    // 0: none given
        int keyframe; // 0: none
    } cases[] = {
        {layer, 1, 1}, {layer, 2, 1}, {layer, 3, 3}, {layer, 5, 3}, {layer, 8, 6},
        {layer, 0, 6}, {late, 2, 0},  {late, 3, 3},  {late, 7, 3},
    };
    for (const Case& c : cases) {
        // A null frame means the search starts from the end of the layer, which gives its last
        // keyframe, 6.
        const CFrame* frame = c.frame ? c.layer->GetFrame(c.frame) : nullptr;
        const CFrame* expected = c.keyframe ? c.layer->GetFrame(c.keyframe) : nullptr;
        EXPECT_EQ(FindKeyframeAtOrBefore(&c.layer->m_frames, frame), expected) << c.frame;
        EXPECT_EQ(FindGoverningKeyframe(c.layer, frame), expected) << c.frame;
    }
    const std::vector<std::unique_ptr<CFrame>> none;
    EXPECT_EQ(FindKeyframeAtOrBefore(&none, nullptr), nullptr);
    EXPECT_EQ(FindKeyframeAtOrBefore(nullptr, layer->GetFrame(2)), nullptr);

    // The current objects reach the same keyframes.
    SetCurrentLayer(layer->m_id);
    // The current frame (5) and the displayed one (7) differ on purpose: the flag of
    // GetCurrentFrame picks between them, while GetCurrentKeyframe follows the current one and
    // gives 3, not 6.
    EXPECT_EQ(SetCurrentFrame(5), 1);
    SetDisplayedFrame(7);
    EXPECT_EQ(GetCurrentFrame(false), layer->GetFrame(5));
    EXPECT_EQ(GetCurrentFrame(true), layer->GetFrame(7));
    EXPECT_EQ(GetCurrentKeyframe(), layer->GetFrame(3));
    EXPECT_EQ(GetCurrentTimelineGrid(), &Scene().GetGrid());
}

TEST_F(CurrentObjectsTest, NeutralWithoutAMovie) {
    GetEditorState().SetMovie(nullptr);
    // Values no stage has, so that a failed GetStageSize can be seen to leave its output alone.
    int32_t w = -1, h = -1;
    EXPECT_EQ(SetCurrentFrame(4), 0);
    EXPECT_EQ(GetCurrentFrame(false), nullptr);
    EXPECT_EQ(GetCurrentKeyframe(), nullptr);
    EXPECT_EQ(GetCurrentTimelineGrid(), nullptr);
    EXPECT_EQ(SetActionTarget(2), 0);
    EXPECT_EQ(GetSelection(), nullptr);
    EXPECT_EQ(GetFirstSelectedInstance(), nullptr);
    EXPECT_EQ(GetSelectedTextInstance(), nullptr);
    EXPECT_EQ(GetStageWidth(), 0);
    EXPECT_EQ(GetMovieStageHeight(), 0);
    EXPECT_FALSE(GetStageSize(w, h));
    EXPECT_EQ(w, -1);
    EXPECT_FALSE(SetStageView(1, 2, 3, 4, 2.0, 22));
    EXPECT_FALSE(IsStageViewSet());
    EXPECT_EQ(FindSoundById(1), nullptr);
    EXPECT_EQ(SetCurrentMovie(nullptr), nullptr);
    // Calls that fail for want of a movie must not notify the panels either.
    EXPECT_TRUE(log.empty());
}

TEST_F(CurrentObjectsTest, CurrentMovieStageAndActionTarget) {
    CMovieModel other;
    CTimeline* first = other.CreateScene("");
    other.CreateScene(""); // current in the other movie
    // Returns the movie that was current before. The switch also makes the first scene current,
    // although the second was created later.
    EXPECT_EQ(SetCurrentMovie(&other), f.movie.get());
    EXPECT_EQ(GetCurrentMovie(), &other);
    EXPECT_EQ(GetCurrentTimeline(), first);
    SetCurrentMovie(f.movie.get());

    int32_t w = 0, h = 0;
    EXPECT_TRUE(GetStageSize(w, h));
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(200, 150));
    EXPECT_EQ(GetStageWidth(), 200);
    EXPECT_EQ(GetMovieStageHeight(), 150);
    EXPECT_TRUE(SetStageView(500, 600, 480, 590, 2.0, 0));
    EXPECT_TRUE(IsStageViewSet());
    EXPECT_EQ(Scene().m_zoom, 2.0);
    EXPECT_EQ(Scene().m_scrollY, 590);

    EXPECT_EQ(SetActionTarget(2), 1);
    EXPECT_EQ(Scene().m_actionTarget, 2);
    EXPECT_EQ(TakeLog(), CallLog{"frame.NotifyActionContextChanged"});
}

// The effect layer names its owner through m_ownerId, and that link is what lets two selection
// entries count as one element.
TEST_F(CurrentObjectsTest, SelectedInstances) {
    CLayer* owner = f.FirstLayer();
    CInstance* a = PlaceRect(owner, 1, 50, 50);
    CLayer* effect = f.AddLayer(); // right after the owner
    effect->m_kind = LayerKind::Effect;
    effect->m_ownerId = owner->m_id;
    CInstance* path = PlaceRect(effect, 1, 80, 50);
    CLayer* other = Scene().CreateLayer("", 3, false);
    CInstance* b = PlaceRect(other, 1, 120, 50);
    auto entry = [](const CInstance* i, bool primary) {
        CSelectionItem e;
        e.m_layerId = i->m_layerId;
        e.m_frameNumber = i->m_frameNumber;
        e.m_instanceId = i->m_instanceId;
        e.m_primary = primary;
        return e;
    };

    // An instance with its effect layer is one element; two unrelated instances are not.
    Scene().m_selection = {entry(path, false), entry(a, true)};
    // The entry marked primary wins over the one listed first.
    EXPECT_EQ(GetFirstSelectedInstance(), a);
    EXPECT_EQ(GetInstanceOfElement(GetSelection()), a);
    EXPECT_EQ(GetInstanceOfElement(&Scene().m_selection[1]), a);
    Scene().m_selection = {entry(b, true), entry(a, false)};
    // GetInstanceOfElement reads from the given entry to the end of the list, so starting at the
    // first it meets two unrelated instances and gives null.
    EXPECT_EQ(GetInstanceOfElement(GetSelection()), nullptr);
    EXPECT_EQ(GetInstanceOfElement(&Scene().m_selection[1]), a) << "from the second entry on, one element";
    EXPECT_EQ(GetSelectedTextInstance(), nullptr);

    CInstance* text = render_fixture::Place(M(), other->GetFrame(1), ElementKind::Text, 1, 10, 10);
    Scene().m_selection = {entry(text, true)};
    EXPECT_EQ(GetSelectedTextInstance(), text);
    // Being the only entry is not enough: without the primary mark there is no first selected
    // instance.
    Scene().m_selection.front().m_primary = false;
    EXPECT_EQ(GetFirstSelectedInstance(), nullptr);
}

TEST_F(CurrentObjectsTest, ActivationInTheOrderOfItsSteps) {
    CMovieModel previous;
    previous.CreateScene("");
    // Another movie is current at the start, so activation has to switch to the document's.
    GetEditorState().SetMovie(&previous);
    CInstance* a = PlaceRect(f.FirstLayer(), 1, 50, 50);
    ShowFrame(1, false, nullptr);
    CSelectionItem entry;
    entry.m_layerId = a->m_layerId;
    entry.m_frameNumber = 1;
    entry.m_instanceId = a->m_instanceId;
    Scene().m_selection = {entry};
    M().m_lockCurrentTool = true;
    FakeDocument document(M());
    // Emptied so that the views found afterwards can only come from the activation.
    SetActiveViews({});

    ActivateMovieDocument(document, views);
    EXPECT_EQ(GetCurrentMovie(), f.movie.get());
    EXPECT_EQ(GetActiveViews().layers, &layers);
    EXPECT_EQ(TakeLog(),
              (CallLog{"seams.UpdatePanelsForSelection 1 3", "frame.NotifyActionContextChanged", "stage.SetLockTool 1",
                       "tools.SetToolButtonState 1", "tools.PressTransformButton", "stage.SetRepaintMode 3",
                       "layers.Redraw", "timeline.Redraw", "stage.SetDisplayStale", "stage.RedrawNow",
                       "library.SetMovie", "properties.FillSoundList", "frame.ApplyDesignOptions",
                       "seams.ShowDefaultStylesInShapePane", "frame.EnablePanels 1"}));
    // The entry was made from ids alone. Activation points it at the outline cache, which the
    // instance's outline keeps owning.
    EXPECT_EQ(Scene().m_selection.front().GetResolvedItem(), a->m_outline->m_outlineCache.get()) << "re-resolved";
    EXPECT_EQ(Scene().m_actionTarget, 0);
    // The document's history is the one undo steps now reach.
    EXPECT_EQ(AddUndoStep(205), 1);
    EXPECT_EQ(document.m_snapshots.size(), 2u);
}

} // namespace
