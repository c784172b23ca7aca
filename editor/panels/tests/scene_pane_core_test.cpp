#include "editor/panels/scene_pane_core.h"

#include "editor/stage/operations/tests/ops_fakes.h"
#include "model/current_movie.h"

#include <numeric>

namespace {

// The stage's thumbnail registry and the dialogs, recording into the fixture's log.
class FakeSceneHost : public IScenePaneHost {
public:
    explicit FakeSceneHost(CallLog& log) : m_log(log) {}
    bool HasStage() const override { return m_stage; }
    SceneThumbnailMap GetThumbnailMap() const override { return m_map; }
    void RenameSceneThumbnail(int32_t id, const std::string& name) override {
        Current()[id].sceneName = name;
        m_log.push_back("thumbs.Rename " + std::to_string(id) + " " + name);
    }
    void CopySceneThumbnail(int32_t from, int32_t to, const std::string& name) override {
        Current()[to] = {name, Current()[from].path};
        m_log.push_back("thumbs.Copy " + std::to_string(from) + " " + std::to_string(to) + " " + name);
    }
    void DeleteSceneThumbnail(int32_t id) override {
        Current().erase(id);
        m_log.push_back("thumbs.Delete " + std::to_string(id));
    }
    void BeginEditOperation(int kind) override { m_log.push_back("stage.Begin " + std::to_string(kind)); }
    void EndEditOperation() override { m_log.push_back("stage.End"); }
    bool AskSceneName(const std::string&, std::string& name) override {
        name = m_answer;
        return !m_answer.empty();
    }
    void ShowSceneName() override { m_log.push_back("scenePage.ShowSceneName"); }
    void SyncTimelineToSelection() override { m_log.push_back("sync"); }

    std::map<int32_t, SceneThumbnail>& Current() { return m_map[GetCurrentMovie()->m_registryNumber]; }

    SceneThumbnailMap m_map;
    bool m_stage = true;
    std::string m_answer;

private:
    CallLog& m_log;
};

class ScenePaneTest : public OpsTest {
protected:
    // Scenes 2 .. n after the first, each with a thumbnail record.
    void Scenes(int n) {
        while (static_cast<int>(M().m_scenes.size()) < n)
            M().CreateScene("");
        for (const auto& s : M().m_scenes)
            host.Current()[s->m_id] = {s->m_name, "/thumbs/" + s->m_name + ".bmp"};
        core.Refresh();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& s : f.movie->m_scenes)
            out.push_back(s->m_name);
        return out;
    }
    std::vector<std::string> ItemNames() const {
        std::vector<std::string> out;
        for (const SceneItem& i : core.Items())
            out.push_back(i.name);
        return out;
    }

    FakeSceneHost host{log};
    ScenePaneCore core{host};
};

TEST(ScenePaneGeometry, ThumbnailSizes) {
    const struct Case {
        int w, h, column, tw, th;
    } cases[] = {
        {800, 200, 120, 120, 30},  // as wide as the column
        {200, 800, 120, 50, 200},  // 200 high, a quarter as wide
        {400, 300, 150, 149, 112}, // both truncated
        {10000, 1, 90, 90, 1},     // one pixel high, no wider than the column
    };
    for (const Case& c : cases) {
        const ThumbnailSize s = SceneThumbnailSize(c.w, c.h, c.column);
        EXPECT_EQ(s.width, c.tw) << c.w << "x" << c.h;
        EXPECT_EQ(s.height, c.th) << c.w << "x" << c.h;
    }
    EXPECT_EQ(SceneColumnWidth(200, 4), 159);

    // A picture keeps its proportions inside the thumbnail.
    const struct Drawn {
        int w0, h0, tw, th, w, h;
    } drawn[] = {{800, 200, 120, 30, 120, 30},
                 {100, 100, 120, 30, 30, 30},
                 {50, 200, 50, 200, 50, 200},
                 {400, 300, 60, 200, 60, 45}};
    for (const Drawn& d : drawn) {
        const ThumbnailSize s = ThumbnailDrawnSize(d.w0, d.h0, d.tw, d.th);
        EXPECT_EQ(s.width, d.w) << d.w0 << "x" << d.h0;
        EXPECT_EQ(s.height, d.h) << d.w0 << "x" << d.h0;
    }
}

TEST(ScenePaneGeometry, DropTable) {
    const struct Case {
        const char* what;
        int count;
        std::vector<int> dragged;
        int dragItem, target;
        bool moved;
        std::vector<int> order;
    } cases[] = {
        {"first onto the third", 3, {0}, 0, 2, true, {1, 2, 0}},
        {"last onto the first", 3, {2}, 2, 0, true, {2, 0, 1}},
        {"on itself", 3, {1}, 1, 1, false, {0, 1, 2}},
        {"outside any item", 3, {1}, 1, -1, false, {0, 1, 2}},
        {"beyond the end", 3, {0}, 0, 3, false, {0, 1, 2}},
        {"two before the target", 5, {1, 0}, 0, 3, true, {2, 3, 0, 1, 4}},
        {"around the target", 5, {1, 3}, 1, 2, true, {0, 2, 1, 3, 4}},
        {"two after the target", 5, {3, 4, 4}, 3, 1, true, {0, 3, 4, 1, 2}},
    };
    for (const Case& c : cases) {
        std::vector<int> items(static_cast<size_t>(c.count));
        std::iota(items.begin(), items.end(), 0);
        EXPECT_EQ(DropListItems(items, c.dragged, c.dragItem, c.target), c.moved) << c.what;
        EXPECT_EQ(items, c.order) << c.what;
    }
    std::vector<int> items{0, 1, 2};
    EXPECT_FALSE(MoveListItem(items, 2, 1));
    EXPECT_TRUE(MoveListItem(items, 2, -2));
    EXPECT_EQ(items, (std::vector<int>{2, 0, 1}));
}

TEST_F(ScenePaneTest, TipOfTheSecondScene) {
    f.scene->m_layers.front()->AddFrame(24);
    CTimeline* second = M().CreateScene("");
    second->m_layers.front()->AddFrame(10);
    M().m_frameRate = 12;
    EXPECT_EQ(GetSceneTip("Scene 2"), "Scene 2\nStart: 25 (2.1s)\nDuration: 10 (0.8s)");
    EXPECT_EQ(GetSceneTip("Nowhere"), "");
}

// Items stand for their scenes by id: with "Scene 1" and "scene 1", removing the second removes its own
// thumbnail, never the other's.
TEST_F(ScenePaneTest, RemoveTakesTheItemsOwnThumbnail) {
    CTimeline* second = M().CreateScene("");
    second->m_name = "scene 1";
    Scenes(2);
    ASSERT_EQ(ItemNames(), (std::vector<std::string>{"Scene 1", "scene 1"}));
    core.Click(1);
    ASSERT_EQ(GetCurrentTimeline(), second);
    const int32_t secondId = second->m_id; // the removed scene goes with its timeline
    TakeLog();
    RecordingUndoHistory history;
    EXPECT_TRUE(core.Remove());
    EXPECT_EQ(host.Current().count(secondId), 0u);
    EXPECT_EQ(host.Current().count(f.scene->m_id), 1u);
    EXPECT_EQ(Names(), std::vector<std::string>{"Scene 1"});
    EXPECT_EQ(history.m_steps, std::vector<int>{220});
    EXPECT_FALSE(core.CanRemove());
    EXPECT_FALSE(core.Remove()) << "the last scene stays";
}

// A scene renamed by a history step (not through the pane) is listed, and its thumbnail kept, by its name.
TEST_F(ScenePaneTest, ItemsAreNamedByTheirScenes) {
    Scenes(2);
    M().m_scenes[1]->m_name = "Intro";
    core.Refresh();
    EXPECT_EQ(ItemNames(), (std::vector<std::string>{"Scene 1", "Intro"}));
    EXPECT_EQ(host.Current().at(M().m_scenes[1]->m_id).sceneName, "Intro");
}

// While a symbol of the scene is edited the scene stays the marked item, and a click on it goes back to it.
TEST_F(ScenePaneTest, AClickOnTheMarkedSceneLeavesTheEditedSymbol) {
    Scenes(1);
    CTimeline* symbol = M().CreateTimeline(TimelineKind::MovieClip, "clip");
    M().m_currentTimelineId = symbol->m_id;
    M().SetCurrentTimelineRef(symbol);
    M().SetEditPath({f.scene, symbol});
    ASSERT_EQ(core.CurrentItem(), 0);
    core.Click(0);
    EXPECT_EQ(GetCurrentTimeline(), f.scene);
    EXPECT_EQ(M().GetEditPath(), std::vector<CTimeline*>{f.scene});
}

// Click, drag, Add and Remove on three scenes, each step undone and redone to the same bytes.
TEST_F(ScenePaneTest, ClickDragAddRemove) {
    Scenes(3);
    FakeDocument document(M());
    SetUndoHistory(&document);
    TakeLog();
    core.Click(1);
    EXPECT_EQ(GetCurrentTimeline()->m_name, "Scene 2");
    const CallLog click = TakeLog();
    ASSERT_GE(click.size(), 2u);
    EXPECT_EQ(click.front(), "stage.Begin 1");
    EXPECT_EQ(click.back(), "sync");
    EXPECT_EQ(document.m_index, 0) << "a click records nothing";

    // Dragging the first onto the third: 2, 3, 1, and one step.
    EXPECT_FALSE(core.Drop({0}, 0, 0));
    EXPECT_TRUE(core.Drop({0}, 0, 2));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Scene 2", "Scene 3", "Scene 1"}));
    EXPECT_EQ(ItemNames(), Names());
    EXPECT_EQ(GetCurrentTimeline()->m_name, "Scene 1");
    EXPECT_EQ(document.m_index, 1);
    ExpectUndoAndRedoRestore(document, M(), "drag");

    core.Refresh();
    core.Add();
    EXPECT_EQ(GetCurrentTimeline()->m_name, "Scene 4");
    EXPECT_EQ(document.m_index, 2);
    ExpectUndoAndRedoRestore(document, M(), "add");

    // The new scene's item comes with the stage's next thumbnails; removing the last makes the new last
    // current.
    Scenes(4);
    ASSERT_EQ(core.CurrentItem(), 3);
    EXPECT_TRUE(core.Remove());
    EXPECT_EQ(core.CurrentItem(), 2);
    EXPECT_EQ(GetCurrentTimeline()->m_name, "Scene 1");
    EXPECT_EQ(ItemNames(), (std::vector<std::string>{"Scene 2", "Scene 3", "Scene 1"}));
    ExpectUndoAndRedoRestore(document, M(), "remove");
    SetUndoHistory(nullptr);
}

TEST_F(ScenePaneTest, DuplicateAndRename) {
    Scenes(2);
    FakeDocument document(M());
    SetUndoHistory(&document);
    core.Click(0);
    TakeLog();
    EXPECT_EQ(core.Duplicate(), "Scene 1 copy");
    const int32_t copy = GetCurrentTimeline()->m_id;
    EXPECT_EQ(host.Current().at(copy).sceneName, "Scene 1 copy");
    EXPECT_EQ(TakeLog().front(),
              "thumbs.Copy " + std::to_string(f.scene->m_id) + " " + std::to_string(copy) + " Scene 1 copy");
    ExpectUndoAndRedoRestore(document, M(), "duplicate");

    core.Refresh();
    ASSERT_EQ(ItemNames(), (std::vector<std::string>{"Scene 1", "Scene 2", "Scene 1 copy"}));
    core.SetCurrentItem(1);
    host.m_answer = "Intro";
    EXPECT_TRUE(core.Rename());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Scene 1", "Intro", "Scene 1 copy"}));
    EXPECT_EQ(ItemNames(), Names());
    EXPECT_EQ(host.Current().at(M().m_scenes[1]->m_id).sceneName, "Intro");
    EXPECT_EQ(document.m_index, 2);
    ExpectUndoAndRedoRestore(document, M(), "rename");

    // A name another scene has is refused by the model: nothing changes, nothing is recorded.
    core.Refresh();
    core.SetCurrentItem(1);
    host.m_answer = "Scene 1";
    EXPECT_FALSE(core.Rename());
    EXPECT_EQ(M().m_scenes[1]->m_name, "Intro");
    host.m_answer.clear();
    EXPECT_FALSE(core.Rename());
    EXPECT_EQ(document.m_index, 2);
    SetUndoHistory(nullptr);
}

TEST_F(ScenePaneTest, NothingWithoutStageOrThumbnails) {
    Scenes(2);
    host.m_stage = false;
    EXPECT_FALSE(core.Refresh());
    EXPECT_TRUE(core.Items().empty());
    host.m_stage = true;
    host.m_map.clear();
    EXPECT_FALSE(core.Refresh());
    // A scene without a record gets no item; the list keeps the others in scene order.
    host.Current()[M().m_scenes[1]->m_id] = {"Scene 2", "/thumbs/2.bmp"};
    EXPECT_TRUE(core.Refresh());
    EXPECT_EQ(ItemNames(), std::vector<std::string>{"Scene 2"});
}

} // namespace
