/*
 * Checks which calls the redraw, refresh and clipboard commands make on the editor's views, panes
 * and seams, and in what order. The fixture's fakes append their calls to one shared log, which a
 * test takes and compares with a literal list; taking it also empties it for the next command. One
 * table of commands serves two tests, with and without a movie and views. The other tests cover
 * what the table can't: repeated page requests, scene removal and the refill of a span after a
 * delete.
 */
#include "editor/stage/operations/redraw.h"

#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/tests/ops_fakes.h"
#include "model/current_movie.h"

#include <functional>

namespace {

using RedrawTest = OpsTest;

// One row of the table. The log must equal expected in full, so an extra, missing or reordered
// call fails it.
struct Call {
    const char* name;
    std::function<void()> run;
    CallLog expected;
};

std::vector<Call> Refreshes() {
    return {
        {"RedrawStage", [] { RedrawStage(true); }, {"stage.SetDisplayStale", "stage.RedrawNow"}},
        {"RedrawStage plain", [] { RedrawStage(false); }, {"stage.RedrawNow"}},
        {"RedrawStageFull",
         [] { RedrawStageFull(true); },
         {"stage.SetDisplayStale", "stage.SetRepaintMode 3", "stage.RedrawNow"}},
        {"MarkStageForFullRepaint", [] { MarkStageForFullRepaint(); }, {"stage.SetRepaintMode 3"}},
        {"RedrawTimeline", [] { RedrawTimeline(); }, {"timeline.Redraw"}},
        {"RedrawLayerList", [] { RedrawLayerList(); }, {"layers.Redraw"}},
        {"RedrawAllViews",
         [] { RedrawAllViews(); },
         {"layers.Redraw", "timeline.Redraw", "stage.SetDisplayStale", "stage.RedrawNow"}},
        {"RefreshTimelineScroll", [] { RefreshTimelineScroll(); }, {"timeline.Refresh"}},
        {"RefreshScenePanel", [] { RefreshScenePanel(); }, {"scenes.RefreshList"}},
        {"RefreshLibraryPanel", [] { RefreshLibraryPanel(); }, {"library.SetMovie"}},
        {"RefreshPropertiesPanel", [] { RefreshPropertiesPanel(); }, {"properties.FillSoundList"}},
        {"RefreshMovieExplorer",
         [] { RefreshMovieExplorer(); },
         {"explorer.SaveExpanded", "explorer.Rebuild", "explorer.RestoreExpanded"}},
        {"ShowPropertiesPages",
         [] {
             // {6, 3} has to differ from the pages set before the row runs, since a request for
             // pages already shown logs nothing.
             ShowPropertiesPages({6, 3});
         },
         {"frame.SetPropertiesPage 6,3", "frame.ShowPropertiesPages"}},
        {"CutSelection",
         [] { CutSelection(); },
         {"seams.CopySelectionToClipboard", "seams.DeleteSelectedElements", "stage.SetDisplayStale",
          "stage.RedrawNow"}},
        {"CopySelection", [] { CopySelection(); }, {"seams.CopySelectionToClipboard"}},
        {"PasteSelection",
         [] { PasteSelection(1); },
         {"seams.PasteClipboard 1", "stage.SetDisplayStale", "stage.RedrawNow"}},
        {"DeleteSelection",
         [] { DeleteSelection(); },
         {"seams.DeleteSelectedElements", "stage.SetDisplayStale", "stage.RedrawNow"}},
    };
}

TEST_F(RedrawTest, EachRefreshReachesItsViewOrPane) {
    for (const Call& c : Refreshes()) {
        // Reset for each row, because ShowPropertiesPages stores its pair here. With {1, 1}
        // RefreshPropertiesPanel also stays at the sound list alone; {11, 4} would add the frame
        // pane's calls.
        frame.m_pages = {1, 1};
        c.run();
        EXPECT_EQ(TakeLog(), c.expected) << c.name;
    }
    EXPECT_EQ(RedrawStage(true), 1);
    EXPECT_EQ(RefreshLibraryPanel(), 1);
}

TEST_F(RedrawTest, NothingHappensWithoutADocument) {
    GetEditorState().SetMovie(nullptr);
    SetActiveViews({});
    for (const Call& c : Refreshes()) {
        c.run();
        EXPECT_EQ(TakeLog(), CallLog{}) << c.name;
    }
    EXPECT_FALSE(RemoveCurrentScene());
    EXPECT_EQ(RedrawStage(true), 0);
    EXPECT_EQ(RedrawTimeline(), 0);
    EXPECT_EQ(RefreshLibraryPanel(), 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(RedrawTest, OnTheFramePageTheFramePaneShowsTheCurrentFrameAgain) {
    SetCurrentLayer(f.FirstLayer()->m_id);
    SetDisplayedFrame(1);
    frame.m_pages = {11, 4};
    RefreshPropertiesPanel();
    EXPECT_EQ(TakeLog(), (CallLog{"properties.FillSoundList", "framePane.EnableControls 1", "framePane.ShowTween 0 0",
                                  "framePane.ShowSound 0"}));
}

TEST_F(RedrawTest, PropertiesPagesAlreadyShownSendNothing) {
    frame.m_pages = {9, 6};
    EXPECT_FALSE(ShowPropertiesPages({9, 6}));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(ShowPropertiesPages({5, 2}));
    EXPECT_EQ(frame.m_pages, std::make_pair(5, 2));
    // The call before stored {5, 2}, so the same request now counts as already shown.
    EXPECT_FALSE(ShowPropertiesPages({5, 2}));
}

TEST_F(RedrawTest, RemovingTheOnlySceneRedrawsAndKeepsIt) {
    // The refusal still redraws all views, as the log below shows.
    EXPECT_FALSE(RemoveCurrentScene());
    EXPECT_EQ(M().m_scenes.size(), 1u);
    EXPECT_EQ(TakeLog(), (CallLog{"layers.Redraw", "timeline.Redraw", "stage.SetDisplayStale", "stage.RedrawNow"}));

    CTimeline* second = M().CreateScene(""); // current, and the whole edit path
    CTimeline* third = M().CreateScene("");
    M().SetCurrentTimelineRef(second);
    M().SetEditPath({second});
    EXPECT_TRUE(RemoveCurrentScene());
    EXPECT_EQ(M().m_scenes.size(), 2u);
    // The scenes stood as first, second, third; with the second gone, the third takes its place in
    // the list and becomes current, not the first.
    EXPECT_EQ(GetCurrentTimeline(), third);
}

// Deleting from a tweened span refills it from its keyframe; without a tween the span stays as it was until
// its keyframe changes.
TEST_F(RedrawTest, DeleteRefillsATweenedSpan) {
    for (int tweenMark : {1, 0}) {
        CLayer* layer = Scene().CreateLayer("", 1, true);
        CInstance* a = PlaceRect(layer, 1, 50, 50);
        layer->AddFrame(5);
        CFrame* key = layer->GetFrame(1);
        key->m_tweenMark = static_cast<uint8_t>(tweenMark);
        key->m_changed = 1;
        layer->RefreshSpans();
        // Frame 3 must hold its copy before the delete, or the count of 0 in the tweened case
        // would prove nothing.
        ASSERT_EQ(layer->GetFrame(3)->CountInstances(), 1);
        SetCurrentLayer(layer->m_id);
        SetDisplayedFrame(3);
        // As the stage's delete does: the instance leaves its keyframe.
        const int32_t id = a->m_instanceId;
        // Only the keyframe loses the instance, so a change in frame 3 has to come from
        // DeleteSelection. The captures refer to this iteration's locals, so the hook has to run
        // before the iteration ends.
        seams.m_onDelete = [&] {
            std::erase_if(key->m_instances, [&](const auto& i) { return i->m_instanceId == id; });
        };
        DeleteSelection();
        EXPECT_EQ(layer->GetFrame(3)->CountInstances(), tweenMark ? 0 : 1) << tweenMark;
    }
}

} // namespace
