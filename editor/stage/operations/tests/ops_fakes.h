/*
 * The code lets editor operations run without a window: each fake turns the commands it receives
 * into text entries in one shared CallLog, while its query methods answer from public fields a
 * test can set. OpsTest owns the log, the movie and the fakes, and points the global editor state,
 * active views, main frame and seams at them before a test and away again afterwards. A test then
 * calls an operation and compares TakeLog() with the expected list, or looks at the movie itself.
 * FakeDocument adds snapshot-based undo for tests that need it, with ExpectUndoAndRedoRestore
 * checking one step in both directions.
 */
#pragma once

// Recording stand-ins for the views, the main frame with its panes, the seams and a movie document, and a
// fixture that installs them over a small current movie. Every fake writes its calls into one log, so that
// a test sees the order across views and panes.
#include "editor/stage/operations/active_views.h"
#include "editor/stage/operations/editing_seams.h"
#include "editor/stage/operations/main_frame_panes.h"
#include "model/editor_state.h"
#include "model/frame_sound.h"
#include "model/movie_model.h"
#include "model/tests/render_fixture.h"
#include "model/undo_history.h"
#include "platform/message_sink.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using CallLog = std::vector<std::string>;

// Commands are logged under the prefix "stage.", while the const queries only read the public
// fields and leave no entry. An expected log therefore lists what was done to the stage, not what
// was asked of it.
class FakeStage : public IStageView {
public:
    explicit FakeStage(CallLog& log) : m_log(log) {}
    // The comma operator logs first and then yields the 1 that is returned.
    int RedrawNow() override { return Call("stage.RedrawNow"), 1; }
    void SetDisplayStale() override { Call("stage.SetDisplayStale"); }
    void SetRepaintMode(int mode) override { Call("stage.SetRepaintMode " + std::to_string(mode)); }
    void ClearViewFitted() override { Call("stage.ClearViewFitted"); }
    void SetFocus() override { Call("stage.SetFocus"); }
    bool HasTextEditor() const override { return m_editor; }
    void CommitTextEditor() override {
        Call("stage.CommitTextEditor");
        // Clearing the flag makes HasTextEditor() answer false from here on, so code that commits
        // only while an editor is open logs one commit, not two.
        m_editor = false;
    }
    void ResetDragState() override { Call("stage.ResetDragState"); }
    void UpdateToolCursor() override { Call("stage.UpdateToolCursor"); }
    void ClearFillTransformTarget() override { Call("stage.ClearFillTransformTarget"); }
    void SetLockTool(bool locked) override {
        m_locked = locked;
        Call("stage.SetLockTool " + std::to_string(locked));
    }
    void SetDrawAsMode(int32_t mode) override { Call("stage.SetDrawAsMode " + std::to_string(mode)); }
    CInstance* GetMotionPathTarget() const override { return m_motionPathTarget; }
    void ClearMotionPathTarget() override {
        Call("stage.ClearMotionPathTarget");
        m_motionPathTarget = nullptr;
    }
    // The entry doesn't say which instance was set; a test that cares compares m_motionPathTarget.
    void SetMotionPathTarget(CInstance* instance) override {
        Call("stage.SetMotionPathTarget");
        m_motionPathTarget = instance;
    }
    int32_t GetShapeKind() const override { return m_shapeKind; }
    bool IsCopyKeyHeld() const override { return m_copyKey; }

    bool m_editor = false;
    bool m_locked = false;
    CInstance* m_motionPathTarget = nullptr;
    int32_t m_shapeKind = 0;
    bool m_copyKey = false;

private:
    void Call(const std::string& s) { m_log.push_back(s); }
    CallLog& m_log;
};

class FakeTimelineView : public ITimelineView {
public:
    explicit FakeTimelineView(CallLog& log) : m_log(log) {}
    void Redraw() override { m_log.push_back("timeline.Redraw"); }
    void Refresh() override { m_log.push_back("timeline.Refresh"); }
    void UpdateVScroll() override { m_log.push_back("timeline.UpdateVScroll"); }

private:
    CallLog& m_log;
};

class FakeLayerView : public ILayerView {
public:
    explicit FakeLayerView(CallLog& log) : m_log(log) {}
    void Redraw() override { m_log.push_back("layers.Redraw"); }
    void SelectLayerElements(CLayer* layer) override {
        // A null layer is logged as id 0.
        m_log.push_back("layers.SelectLayerElements " + std::to_string(layer ? layer->m_id : 0));
    }
    void SelectCurrentLayer() override { m_log.push_back("layers.SelectCurrentLayer"); }
    void SetDropTarget(CLayer* dragged, CLayer* target, bool above) override {
        // The drop target is only remembered, without a log entry, until MoveDraggedLayer() uses
        // it. It isn't reset by the move, so a second move call works on the same pair again.
        m_dragged = dragged;
        m_target = target;
        m_above = above;
    }
    // As the layer list moves a layer that is not an effect row: its run (it and its effect rows) cut out
    // and put before or after the target, then its mask membership taken from the layer now before it.
    bool MoveDraggedLayer() override {
        // A refused move returns before anything is changed or logged.
        if (!m_dragged || !m_target || m_dragged == m_target || m_dragged->m_kind == LayerKind::Effect)
            return false;
        CTimeline& timeline = *m_dragged->m_owner;
        auto& list = timeline.m_layers;
        auto first = std::find_if(list.begin(), list.end(), [&](const auto& l) { return l.get() == m_dragged; });
        auto end = first + 1;
        // Effect rows belong to the run only while they follow the layer directly and carry its id
        // as m_ownerId. With rows A, e1 (owner A), B, dragging A takes A and e1 and stops at B.
        while (end != list.end() && (*end)->m_kind == LayerKind::Effect && (*end)->m_ownerId == m_dragged->m_id)
            ++end;
        // Moving the unique_ptrs out leaves null entries that the erase below removes. The layer
        // objects keep their addresses, so m_dragged stays usable throughout.
        std::vector<std::unique_ptr<CLayer>> run(std::make_move_iterator(first), std::make_move_iterator(end));
        list.erase(first, end);
        // The target is looked up only after the cut, since the erase shifts positions and
        // invalidates iterators into the list.
        auto at = std::find_if(list.begin(), list.end(), [&](const auto& l) { return l.get() == m_target; });
        // insert() puts the run before the iterator, so dropping below means stepping one past the
        // target. With A, B, C and A dropped below B, the cut leaves B, C, the iterator moves on
        // to C, and the result is B, A, C.
        if (!m_above)
            ++at;
        list.insert(at, std::make_move_iterator(run.begin()), std::make_move_iterator(run.end()));
        // Renumbering has to come before AdjustMaskRelation(), which finds the moved layer through
        // its m_position.
        timeline.RenumberLayers();
        AdjustMaskRelation(timeline, *m_dragged);
        m_log.push_back("layers.MoveDraggedLayer " + std::to_string(m_dragged->m_id) + (m_above ? " above " : " below ") +
                        std::to_string(m_target->m_id));
        return true;
    }

private:
    static void AdjustMaskRelation(CTimeline& timeline, CLayer& moved) {
        // m_position counts from 1 and the list from 0; a layer moved to the top has index 0 and
        // so no previous layer.
        const size_t index = static_cast<size_t>(moved.m_position - 1);
        const CLayer* previous = index > 0 ? timeline.m_layers[index - 1].get() : nullptr;
        // Behind a masked layer the moved one joins the same mask, and directly behind a mask it
        // takes that mask's id. This overrides the layer's former kind, even if it was a mask
        // itself.
        if (previous && previous->m_kind == LayerKind::Masked) {
            moved.m_kind = LayerKind::Masked;
            moved.m_maskId = previous->m_maskId;
        } else if (previous && previous->m_kind == LayerKind::Mask) {
            moved.m_kind = LayerKind::Masked;
            moved.m_maskId = previous->m_id;
        } else if (moved.m_kind == LayerKind::Masked) {
            // With neither a mask nor a masked layer before it, a formerly masked layer becomes
            // normal and its mask id goes back to 0. Other kinds are left as they are.
            moved.m_kind = LayerKind::Normal;
            moved.m_maskId = 0;
        }
        const int32_t mask = moved.m_kind == LayerKind::Mask ? moved.m_id : moved.m_maskId;
        // With a mask id above 0, the loop marks the rows behind the moved layer up to the end of
        // the list: for index 1 of 4 rows, those at 2 and 3. Effect rows are passed over and keep
        // their kind, by which a later move recognises a run.
        if (mask > 0)
            for (size_t k = index + 1; k < timeline.m_layers.size(); ++k)
                if (timeline.m_layers[k]->m_kind != LayerKind::Effect) {
                    timeline.m_layers[k]->m_kind = LayerKind::Masked;
                    timeline.m_layers[k]->m_maskId = mask;
                }
    }

    CallLog& m_log;
    CLayer* m_dragged = nullptr;
    CLayer* m_target = nullptr;
    bool m_above = false;
};

class FakeButtonBar : public ITimelineButtonBar {
public:
    explicit FakeButtonBar(CallLog& log) : m_log(log) {}
    void PostEnableMask(int mask) override { m_log.push_back("buttonBar.PostEnableMask " + std::to_string(mask)); }

private:
    CallLog& m_log;
};

// The main frame and every pane in one object; a pane is missing while its flag says so.
class FakeMainFrame : public IMainFrame,
                      public IShapePane,
                      public ILibraryPane,
                      public IScenePane,
                      public IMoviePropertiesPane,
                      public IFramePane,
                      public IMovieExplorer,
                      public IToolsPanel,
                      public IInstancePane {
public:
    explicit FakeMainFrame(CallLog& log) : m_log(log) {}

    // The pane getters hand out this same object under another interface, so calls on different
    // panes land in one log in the order they were made.
    IShapePane* GetShapePane() override { return this; }
    ILibraryPane* GetLibraryPane() override { return this; }
    IScenePane* GetScenePane() override { return this; }
    IMoviePropertiesPane* GetMoviePropertiesPane() override { return this; }
    // This is the one getter that can give null. Setting m_framePaneOpen to false tests an
    // operation with the frame pane closed.
    IFramePane* GetFramePane() override { return m_framePaneOpen ? this : nullptr; }
    IMovieExplorer* GetMovieExplorer() override { return this; }
    IToolsPanel* GetToolsPanel() override { return this; }
    IInstancePane* GetInstancePane() override { return this; }

    std::pair<int, int> GetPropertiesPage() const override { return m_pages; }
    void SetPropertiesPage(std::pair<int, int> pages) override {
        // Kept so that GetPropertiesPage() returns the last pages set, which lets code save and
        // restore them.
        m_pages = pages;
        Call("frame.SetPropertiesPage " + std::to_string(pages.first) + "," + std::to_string(pages.second));
    }
    void ShowPropertiesPages() override { Call("frame.ShowPropertiesPages"); }
    void NotifyActionContextChanged() override { Call("frame.NotifyActionContextChanged"); }
    void ApplyDesignOptions() override { Call("frame.ApplyDesignOptions"); }
    void EnablePanels(bool enable) override { Call("frame.EnablePanels " + std::to_string(enable)); }

    void ClearBitmapSelection() override { Call("shape.ClearBitmapSelection"); }
    void SetBitmapListReload() override { Call("shape.SetBitmapListReload"); }
    void OnImageDeleted(int index) override { Call("shape.OnImageDeleted " + std::to_string(index)); }
    int SetMovie(CMovieModel*) override { return Call("library.SetMovie"), 1; }
    void RefreshList() override { Call("scenes.RefreshList"); }
    void FillSoundList() override { Call("properties.FillSoundList"); }
    // Reports success for any id, without looking in the movie.
    bool SelectSound(int32_t soundId) override { return Call("properties.SelectSound " + std::to_string(soundId)), true; }
    void UpdateFromMovie() override { Call("properties.UpdateFromMovie"); }

    void SetTweenChecked(bool checked) override { Call("framePane.SetTweenChecked " + std::to_string(checked)); }
    // The answer is whatever the test put in m_tween. ShowTween() doesn't write it, so values
    // shown in the pane are not read back from it.
    FrameTweenValues GetTweenValues() const override { return m_tween; }
    int32_t GetSelectedSoundId() const override { return m_soundId; }
    void UpdateTweenControls() override { Call("framePane.UpdateTweenControls"); }
    void EnableControls(bool enable) override { Call("framePane.EnableControls " + std::to_string(enable)); }
    void ShowTween(int32_t mark, const FrameTweenValues& v) override {
        // Only the mark and moveEase reach the entry; a difference in another tween value doesn't
        // show in the log.
        Call("framePane.ShowTween " + std::to_string(mark) + " " + std::to_string(v.moveEase));
    }
    void ShowSound(const CFrameSound& sound) override {
        Call("framePane.ShowSound " + std::to_string(sound.m_soundId));
    }

    void SaveExpanded() override { Call("explorer.SaveExpanded"); }
    void Rebuild() override { Call("explorer.Rebuild"); }
    void RestoreExpanded() override { Call("explorer.RestoreExpanded"); }

    void ShowSelection() override { Call("instance.ShowSelection"); }

    void PressTransformButton() override { Call("tools.PressTransformButton"); }
    void SetToolButtonState(int32_t state) override { Call("tools.SetToolButtonState " + std::to_string(state)); }

    std::pair<int, int> m_pages{1, 1};
    bool m_framePaneOpen = true;
    FrameTweenValues m_tween;
    int32_t m_soundId = 0;

private:
    void Call(const std::string& s) { m_log.push_back(s); }
    CallLog& m_log;
};

// The seams record their calls; deleting runs the hook a test gives, as the stage's delete would.
class FakeSeams : public IEditingSeams {
public:
    explicit FakeSeams(CallLog& log) : m_log(log) {}
    void CopySelectionToClipboard() override { m_log.push_back("seams.CopySelectionToClipboard"); }
    void DeleteSelectedElements() override {
        // Logged before the hook runs, so entries the hook causes come after this one. An empty
        // hook is skipped, and then nothing is deleted.
        m_log.push_back("seams.DeleteSelectedElements");
        if (m_onDelete)
            m_onDelete();
    }
    void PasteClipboard(int flag) override { m_log.push_back("seams.PasteClipboard " + std::to_string(flag)); }
    int UpdatePanelsForSelection(const std::vector<CSelectionItem>* selection, int target) override {
        // A null selection and an empty one both log size 0.
        m_log.push_back("seams.UpdatePanelsForSelection " + std::to_string(selection ? selection->size() : 0) + " " +
                        std::to_string(target));
        return 1;
    }
    void ShowDefaultStylesInShapePane() override { m_log.push_back("seams.ShowDefaultStylesInShapePane"); }
    void ShowSelectionStyleInShapePane() override { m_log.push_back("seams.ShowSelectionStyleInShapePane"); }
    void RefreshShapePane() override { m_log.push_back("seams.RefreshShapePane"); }
    bool ReadTextPaneOptions(TextPaneOptions& options) override {
        m_log.push_back("seams.ReadTextPaneOptions");
        // Without a value in m_textPane the caller's options stay untouched and the result is
        // false.
        if (m_textPane)
            options = *m_textPane;
        return m_textPane.has_value();
    }

    std::function<void()> m_onDelete;
    std::optional<TextPaneOptions> m_textPane;

private:
    CallLog& m_log;
};

using Bytes = std::vector<uint8_t>;

// Turns a movie's whole stored form into bytes, so that two states can be compared with == and a
// snapshot can be loaded again later.
inline Bytes StoredMovieBytes(CMovieModel& movie) {
    Bytes bytes;
    CArchive ar(CArchive::Mode::Store, bytes);
    movie.Serialize(ar, 0);
    ar.Close();
    return bytes;
}

// A movie document whose history keeps each step's snapshot in memory and restores it as the document's
// history does: the movie emptied, then loaded from the bytes.
class FakeDocument : public IMovieDocument, public IUndoHistory {
public:
    // Snapshot 0 is the movie as it stands at construction. Content a test wants to survive
    // undoing the first step must be in place before the document is created.
    explicit FakeDocument(CMovieModel& movie) : m_movie(movie) { m_snapshots.push_back(StoredMovieBytes(movie)); }

    CMovieModel* GetMovie() const override { return &m_movie; }
    IUndoHistory* GetUndoHistory() override { return this; }
    int RecordUndoStep(int) override {
        // Drops the snapshots after the current one, so recording after an undo discards the steps
        // that could have been redone. With 4 snapshots and m_index 1, two are kept, the new one
        // is added as the third, and m_index becomes 2.
        m_snapshots.resize(static_cast<size_t>(m_index) + 1);
        m_snapshots.push_back(StoredMovieBytes(m_movie));
        m_index = static_cast<int>(m_snapshots.size()) - 1;
        return 1;
    }
    int Undo(int n) override { return Restore(m_index - n); }
    int Redo(int n) override { return Restore(m_index + n); }

    std::vector<Bytes> m_snapshots;
    int m_index = 0;

private:
    int Restore(int index) {
        // Steps beyond either end stop at the first or last snapshot: Undo(5) at index 1 asks for
        // -4 and restores 0. The result is 1 in that case too.
        index = std::clamp(index, 0, static_cast<int>(m_snapshots.size()) - 1);
        // The movie object is refilled in place, so references to it hold, but pointers to its
        // layers or instances must be fetched again after an undo or redo.
        m_movie.DeleteContents();
        CArchive ar(CArchive::Mode::Load, m_snapshots[static_cast<size_t>(index)]);
        m_movie.Serialize(ar, 0);
        m_index = index;
        return 1;
    }
    CMovieModel& m_movie;
};

// The last recorded step undone gives the movie of the step before it, byte for byte, and redone the movie
// as it is now.
inline void ExpectUndoAndRedoRestore(FakeDocument& document, CMovieModel& movie, const std::string& what) {
    // Guards the index minus 1 below. A failed ASSERT leaves only this helper, and the calling
    // test goes on.
    ASSERT_GE(document.m_index, 1) << what;
    // Taken from the live movie, not from the last snapshot. Since Redo() loads the snapshot, a
    // change made after the step was recorded fails the final comparison.
    const Bytes after = StoredMovieBytes(movie);
    const Bytes before = document.m_snapshots[static_cast<size_t>(document.m_index) - 1];
    document.Undo(1);
    EXPECT_EQ(StoredMovieBytes(movie), before) << what << ": undone";
    document.Redo(1);
    EXPECT_EQ(StoredMovieBytes(movie), after) << what << ": redone";
}

// A current movie (one 200 × 150 scene, its view at 100 % with the stage at view pixel 0, 0), the fakes
// installed as the active views, the main frame and the seams, and a recording message sink.
class OpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        CEditorState& state = GetEditorState();
        state.Clear();
        // Fresh tool settings: the editor state lives for the whole test program.
        const CEditorState fresh;
        state.m_tool = fresh.m_tool;
        state.m_subTool = fresh.m_subTool;
        state.m_drawAsMode = fresh.m_drawAsMode;
        state.m_cornerRadius = fresh.m_cornerRadius;
        state.m_polygonSides = fresh.m_polygonSides;
        state.m_starPoints = fresh.m_starPoints;
        state.m_lockCurrentTool = fresh.m_lockCurrentTool;
        // Set outright, not copied from the fresh state, so tests start with this value whatever
        // the default is.
        state.m_showAllElements = true;
        state.SetMovie(f.movie.get());
        SetActiveViews(views);
        // The setters return what was installed before; it is kept so that TearDown() can put it
        // back.
        m_previousFrame = SetMainFrame(&frame);
        m_previousSeams = SetEditingSeams(&seams);
    }
    void TearDown() override {
        SetEditingSeams(m_previousSeams);
        SetMainFrame(m_previousFrame);
        SetActiveViews({});
        // A test may have installed a FakeDocument from its own body as the history; that object
        // is already gone when TearDown() runs, so the pointer must not stay behind.
        SetUndoHistory(nullptr);
        // gtest destroys the fixture after TearDown(), so the movie the state was given still
        // exists at this point.
        GetEditorState().Clear();
    }

    CMovieModel& M() { return *f.movie; }
    CTimeline& Scene() { return *f.scene; }
    // The log from the given call on, then emptied.
    CallLog TakeLog() {
        CallLog out = std::move(log);
        // A moved-from vector is only guaranteed to be valid, not empty, so the clear makes sure
        // the next entries start a new log.
        log.clear();
        return out;
    }
    // A shape instance on the layer's frame at stage pixel (x, y).
    CInstance* PlaceRect(CLayer* layer, int frame, double x, double y, double w = 20, double h = 20) {
        using namespace render_fixture;
        // Each call adds a new shape with fill style 1, so no two placed instances share one. The
        // frame must already exist on the layer; tests call AddFrame() first for later frames.
        return Place(M(), layer->GetFrame(frame), ElementKind::Shape, AddRect(M(), w, h, 1, 0)->m_id, x, y);
    }

    render_fixture::Movie f;
    // Declared ahead of the fakes because they hold references to it: it is built before them and
    // destroyed after them.
    CallLog log;
    FakeStage stage{log};
    FakeTimelineView timeline{log};
    FakeLayerView layers{log};
    FakeButtonBar buttonBar{log};
    ActiveViews views{&stage, &timeline, &layers, &buttonBar};
    FakeMainFrame frame{log};
    FakeSeams seams{log};
    // Messages are kept apart from the log, so a test checks them separately and can't see their
    // order relative to the logged calls.
    quarnel::RecordingMessageSink messages;

private:
    IMainFrame* m_previousFrame = nullptr;
    IEditingSeams* m_previousSeams = nullptr;
};
