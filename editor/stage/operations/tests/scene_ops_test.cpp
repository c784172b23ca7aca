/*
 * Exercises the commands that copy, name, add, reorder and open scenes and symbols, and those that
 * step through undo snapshots. Each test changes the fixture's movie, runs a command, then checks
 * both the movie's state (scene list, current timeline, edit path, selection) and the log of calls
 * the fake views received. The edit path is the thread through the navigation tests: a scene
 * stands on it alone, while an opened symbol follows the scene it was opened from. Setup calls can
 * log too, so some tests clear the log just before the command they measure.
 */
#include "editor/stage/operations/scene_ops.h"

#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/tests/ops_fakes.h"
#include "model/current_movie.h"

namespace {

// Adds helpers for reading the scene list in its stored order and for making scenes of a known
// length.
class SceneOpsTest : public OpsTest {
protected:
    std::vector<std::string> SceneNames() const {
        std::vector<std::string> names;
        for (const auto& s : f.movie->m_scenes)
            names.push_back(s->m_name);
        return names;
    }
    // A scene of n frames.
    CTimeline* SceneOf(int frames) {
        // CreateScene also makes the new scene current. AddFrame takes the frame number to reach,
        // not a number to add, so 20 gives a scene of 20 frames.
        CTimeline* scene = M().CreateScene("");
        scene->m_layers.front()->AddFrame(frames);
        return scene;
    }
};

TEST_F(SceneOpsTest, DuplicateNamesTheCopies) {
    EXPECT_EQ(DuplicateScene("Scene 1"), "Scene 1 copy");
    EXPECT_EQ(GetCurrentTimeline()->m_name, "Scene 1 copy");
    // The copy replaces the whole edit path instead of being appended to it.
    EXPECT_EQ(M().GetEditPath(), std::vector<CTimeline*>{GetCurrentTimeline()});
    EXPECT_NE(GetCurrentTimeline()->m_id, f.scene->m_id);
    // "Scene 1 copy" is taken by now, so a number starting at 1 is added to it.
    EXPECT_EQ(DuplicateScene("Scene 1"), "Scene 1 copy 1");
    EXPECT_EQ(DuplicateScene("Scene 1 copy"), "Scene 1 copy copy");
    // The second copy of "Scene 1" comes after the first, so copies go to the end of the list and
    // not next to their source.
    EXPECT_EQ(SceneNames(),
              (std::vector<std::string>{"Scene 1", "Scene 1 copy", "Scene 1 copy 1", "Scene 1 copy copy"}));

    // A name no scene has (exactly) copies nothing and leaves the current scene.
    CTimeline* current = GetCurrentTimeline();
    EXPECT_EQ(DuplicateScene("scene 1"), "");
    EXPECT_EQ(DuplicateScene("Scene 9"), "");
    EXPECT_EQ(M().m_scenes.size(), 4u);
    EXPECT_EQ(GetCurrentTimeline(), current);
    EXPECT_TRUE(log.empty()) << "repainting is the caller's";
}

TEST_F(SceneOpsTest, RenameAndAdd) {
    // The check doesn't leave out the current scene, so even its own present name is refused, with
    // a message.
    EXPECT_FALSE(RenameCurrentScene("Scene 1"));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Scene 1 already exist!"});
    EXPECT_EQ(messages.Messages().front().kind, quarnel::MessageKind::Error);
    EXPECT_TRUE(RenameCurrentScene("Intro"));
    EXPECT_EQ(f.scene->m_name, "Intro");

    CTimeline* added = AddScene();
    ASSERT_TRUE(added);
    EXPECT_EQ(GetCurrentTimeline(), added);
    // The number doesn't fall back to 1, although renaming the first scene to "Intro" has freed
    // "Scene 1".
    EXPECT_EQ(added->m_name, "Scene 2");
    // AddScene repaints by itself, unlike DuplicateScene. The exact match also shows that the
    // renames before it logged nothing.
    EXPECT_EQ(TakeLog(), (CallLog{"layers.Redraw", "timeline.Redraw", "stage.SetDisplayStale", "stage.RedrawNow"}));
    EXPECT_FALSE(RenameCurrentScene("Intro"));
    EXPECT_TRUE(RenameCurrentScene("intro")) << "names compare exactly";
}

// A scene starts one frame after all the scenes before it: with lengths 10, 20 and 5 the starts
// are 1, 1 + 10 = 11 and 11 + 20 = 31. This lookup ignores case, so "FINALE" finds "Finale", while
// duplicating, renaming and going to a scene compare exactly.
TEST_F(SceneOpsTest, SceneStartFrames) {
    f.scene->m_layers.front()->AddFrame(10);
    SceneOf(20);
    CTimeline* third = SceneOf(5);
    third->m_name = "Finale";
    struct Case {
        const char* name;
        bool found;
        int32_t start, count;
    } cases[] = {{"Scene 1", true, 1, 10},
                 {"Scene 2", true, 11, 20},
                 {"Finale", true, 31, 5},
                 {"FINALE", true, 31, 5},
                 {"Scene 9", false, -1, -1}};
    for (const Case& c : cases) {
        // Set again for each row, so that a miss is checked against -1 and not against the numbers
        // of the row before.
        int32_t start = -1, count = -1;
        EXPECT_EQ(GetSceneStartFrame(c.name, start, count), c.found) << c.name;
        EXPECT_EQ(start, c.start) << c.name;
        EXPECT_EQ(count, c.count) << c.name;
    }
}

// A scene the names leave out stays in the movie, and in what it stores.
TEST_F(SceneOpsTest, ReorderKeepsScenesTheNamesMiss) {
    M().CreateScene("B");
    M().CreateScene("C");
    M().CreateScene("D");
    // The unknown name and the second "C" are passed over. B and D, which aren't named, follow the
    // named scenes in their old order.
    ReorderScenes({"C", "Scene 1", "nobody", "C"});
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"C", "Scene 1", "B", "D"}));
    // Storing the movie and loading it into a fresh model shows that the new order is in the bytes
    // too, not just in memory.
    Bytes stored = StoredMovieBytes(M());
    CMovieModel loaded;
    CArchive ar(CArchive::Mode::Load, stored);
    loaded.Serialize(ar, 0);
    std::vector<std::string> names;
    for (const auto& s : loaded.m_scenes)
        names.push_back(s->m_name);
    EXPECT_EQ(names, SceneNames());
}

TEST_F(SceneOpsTest, GoToSceneByItsExactName) {
    CTimeline* second = M().CreateScene("Two");
    CTimeline* clip = M().CreateTimeline(TimelineKind::MovieClip, "");
    M().SetCurrentTimelineRef(clip);
    M().SetEditPath({f.scene, clip});
    // One blank entry is enough to show that leaving the clip clears its selection.
    clip->m_selection.resize(1);
    clip->m_actionTarget = 4;
    log.clear();

    GoToScene("Two");
    EXPECT_EQ(GetCurrentTimeline(), second);
    EXPECT_EQ(M().GetEditPath(), std::vector<CTimeline*>{second});
    EXPECT_TRUE(clip->m_selection.empty());
    EXPECT_EQ(TakeLog(),
              (CallLog{"frame.NotifyActionContextChanged", "layers.Redraw", "timeline.Redraw", "stage.ClearViewFitted",
                       "stage.SetDisplayStale", "stage.SetRepaintMode 3", "stage.RedrawNow"}));
    GoToScene("two");
    EXPECT_EQ(GetCurrentTimeline(), second) << "no scene has that exact name";
}

TEST_F(SceneOpsTest, OpeningFromTheExplorer) {
    CTimeline* clip1 = M().CreateTimeline(TimelineKind::MovieClip, "");
    CTimeline* clip2 = M().CreateTimeline(TimelineKind::MovieClip, "");
    clip2->m_layers.front()->AddFrame(4);
    // The instance is on frame 3 and not on frame 2, which the failing lookup below relies on.
    CInstance* inside = PlaceRect(clip2->m_layers.front().get(), 3, 0, 0);
    const int32_t layer2 = clip2->m_layers.front()->m_id;

    EXPECT_TRUE(OpenTimelineForEditing(clip1->m_id));
    EXPECT_EQ(M().GetEditPath(), (std::vector<CTimeline*>{f.scene, clip1}));
    EXPECT_EQ(TakeLog(), (CallLog{"layers.Redraw", "timeline.Redraw", "stage.SetDisplayStale", "stage.SetRepaintMode 3",
                                  "stage.RedrawNow", "frame.NotifyActionContextChanged"}));
    // Opening reports false when nothing has to change, so false doesn't always mean that the id
    // wasn't found.
    EXPECT_FALSE(OpenTimelineForEditing(clip1->m_id)) << "the same timeline again";
    // Another symbol replaces the open one.
    EXPECT_TRUE(OpenTimelineForEditing(clip2->m_id));
    EXPECT_EQ(M().GetEditPath(), (std::vector<CTimeline*>{f.scene, clip2}));
    EXPECT_EQ(clip2->m_currentFrame, 1);

    // Three misses, one per level: frame 9 of a layer with 4 frames, a layer id the clip doesn't
    // have, and an instance looked for on frame 2 although it is on 3.
    EXPECT_FALSE(OpenFrameOfTimeline(clip2->m_id, layer2, 9));
    EXPECT_FALSE(OpenLayerOfTimeline(clip2->m_id, 999));
    EXPECT_FALSE(OpenElementOfTimeline(clip2->m_id, layer2, 2, inside->m_instanceId));
    EXPECT_TRUE(OpenFrameOfTimeline(clip2->m_id, layer2, 4));
    EXPECT_EQ(clip2->m_displayedFrame, 4);
    EXPECT_EQ(clip2->m_currentFrame, 4);
    ASSERT_TRUE(OpenElementOfTimeline(clip2->m_id, layer2, 3, inside->m_instanceId));
    ASSERT_EQ(clip2->m_selection.size(), 1u);
    EXPECT_EQ(clip2->m_selection.front().m_instanceId, inside->m_instanceId);
    EXPECT_EQ(clip2->GetGrid().m_copiedRows.front().m_wholeRow, 3) << "the frame is selected in the grid";
    // Opening a layer of the scene itself drops the clip from the path instead of adding the scene
    // after it.
    EXPECT_TRUE(OpenLayerOfTimeline(f.scene->m_id, f.FirstLayer()->m_id));
    EXPECT_EQ(M().GetEditPath(), std::vector<CTimeline*>{f.scene});
}

TEST_F(SceneOpsTest, GoToElementLocation) {
    CTimeline* clip = M().CreateTimeline(TimelineKind::MovieClip, "");
    CLayer* layer = clip->CreateLayer("", 2, false);
    layer->AddFrame(5);
    CInstance* target = PlaceRect(layer, 5, 0, 0);
    log.clear();

    ASSERT_TRUE(GoToElementLocation(static_cast<int32_t>(TimelineKind::MovieClip), clip->m_id, layer->m_id, 5,
                                    target->m_instanceId));
    EXPECT_EQ(GetCurrentTimeline(), clip);
    EXPECT_EQ(GetCurrentLayer(), layer);
    EXPECT_EQ(clip->m_displayedFrame, 5);
    EXPECT_EQ(M().GetEditPath(), (std::vector<CTimeline*>{f.scene, clip}));
    ASSERT_EQ(clip->m_selection.size(), 1u);
    EXPECT_EQ(clip->m_selection.front().m_instanceId, target->m_instanceId);
    // The action context is notified last here, after the redraws, whereas GoToScene does it
    // first.
    EXPECT_EQ(TakeLog(), (CallLog{"stage.ClearViewFitted", "stage.SetRepaintMode 3", "layers.Redraw", "timeline.Redraw",
                                  "stage.SetDisplayStale", "stage.RedrawNow", "frame.NotifyActionContextChanged"}));

    // Without the frame, the first; without the layer, the first layer; a scene stands alone on the path.
    ASSERT_TRUE(GoToElementLocation(static_cast<int32_t>(TimelineKind::MovieClip), clip->m_id, layer->m_id, 9, 0));
    // Frame 9 lies past the layer's 5 frames, so frame 1 is shown; instance id 0 matches nothing
    // and leaves the selection empty.
    EXPECT_EQ(clip->m_displayedFrame, 1);
    EXPECT_TRUE(clip->m_selection.empty());
    ASSERT_TRUE(GoToElementLocation(0, f.scene->m_id, 0, 0, 0));
    EXPECT_EQ(GetCurrentLayer(), f.FirstLayer());
    EXPECT_EQ(M().GetEditPath(), std::vector<CTimeline*>{f.scene});
    // The kind has to match as well as the id: the clip exists, but as a MovieClip.
    EXPECT_FALSE(GoToElementLocation(static_cast<int32_t>(TimelineKind::Graphic), clip->m_id, 0, 0, 0));
}

// Undo and redo restore the snapshot (the movie then stores exactly its bytes) and refresh every view in
// order; without a timeline view only the movie changes.
TEST_F(SceneOpsTest, UndoAndRedoRestoreSnapshotsAndRefresh) {
    FakeDocument document(M());
    SetUndoHistory(&document);
    PlaceRect(f.FirstLayer(), 1, 50, 50);
    AddUndoStep(193);
    M().CreateScene("Two");
    AddUndoStep(219);
    // One snapshot from the start and one per step: 0 is the untouched movie, 1 has the rectangle,
    // 2 has the second scene as well.
    ASSERT_EQ(document.m_snapshots.size(), 3u);
    log.clear();

    // Two steps back from snapshot 2 reach snapshot 0 in one call, with a single refresh and not
    // one per step.
    EXPECT_EQ(UndoHistoryStep(document, 2), 1);
    EXPECT_EQ(StoredMovieBytes(M()), document.m_snapshots[0]);
    // The library too, whose rows point into the replaced movie; the layer list and the timeline once the
    // selection is restored, and the stage last, so that it draws that selection.
    const CallLog refresh{"scenes.RefreshList",        "library.SetMovie",
                          "explorer.SaveExpanded",     "explorer.Rebuild",
                          "explorer.RestoreExpanded",  "seams.RefreshShapePane",
                          "seams.UpdatePanelsForSelection 0 3",
                          "layers.Redraw",             "timeline.Refresh",
                          "properties.UpdateFromMovie", "stage.ClearViewFitted",
                          "stage.SetDisplayStale",     "stage.SetRepaintMode 3",
                          "stage.RedrawNow"};
    EXPECT_EQ(TakeLog(), refresh);
    EXPECT_EQ(RedoHistoryStep(document, 1), 1);
    EXPECT_EQ(StoredMovieBytes(M()), document.m_snapshots[1]);
    EXPECT_EQ(TakeLog(), refresh);
    // Still one scene, because "Two" was created after snapshot 1 was taken.
    EXPECT_EQ(M().m_scenes.size(), 1u);

    // The empty second entry is the timeline view. The stage and layer list are still there, yet
    // the log must stay empty.
    SetActiveViews({&stage, nullptr, &layers, &buttonBar});
    EXPECT_EQ(RedoHistoryStep(document, 1), 1);
    EXPECT_EQ(StoredMovieBytes(M()), document.m_snapshots[2]);
    EXPECT_EQ(M().m_scenes.size(), 2u);
    EXPECT_TRUE(log.empty());
}

TEST_F(SceneOpsTest, RefreshAllViewsInOrder) {
    RefreshAllViews();
    EXPECT_EQ(TakeLog(),
              (CallLog{"timeline.Refresh", "stage.ClearViewFitted", "stage.SetDisplayStale", "stage.SetRepaintMode 3",
                       "stage.RedrawNow", "layers.Redraw", "timeline.Redraw", "seams.ShowSelectionStyleInShapePane",
                       "scenes.RefreshList", "library.SetMovie", "explorer.SaveExpanded", "explorer.Rebuild",
                       "explorer.RestoreExpanded", "seams.RefreshShapePane", "seams.ShowDefaultStylesInShapePane"}));
    // Only the editor's pointer is cleared. The fixture still owns the movie, so f.scene can be
    // read below.
    GetEditorState().SetMovie(nullptr);
    SetActiveViews({});
    RefreshAllViews();
    GoToScene("Scene 1");
    EXPECT_EQ(AddScene(), nullptr);
    EXPECT_EQ(DuplicateScene("Scene 1"), "");
    EXPECT_FALSE(RenameCurrentScene("x"));
    EXPECT_FALSE(OpenTimelineForEditing(f.scene->m_id));
    EXPECT_TRUE(log.empty());
}

} // namespace
