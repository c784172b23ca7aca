/*
 * Checks the movie explorer without its window: how a movie becomes a tree of items under a set of
 * filter flags, how a text search steps through that tree, and how an item's key opens the thing
 * it stands for. The fixture builds one small movie, and most tests build the shared tree from it
 * and look items up by their text. Nodes and keys run in parallel, so a node's number also finds
 * its key. Each rebuild renumbers the nodes, which is why lookups have to follow the build they
 * are meant for.
 */
#include "editor/panels/movie_explorer_core.h"

#include "editor/stage/operations/tests/ops_fakes.h"
#include "model/current_movie.h"

namespace {

// Scene 1: "Layer 1" with keyframe 1 (the movie clip Hero named hero1, and a text whose name is Hero too) and
// keyframe 5 (the button Btn); "Layer 2" with keyframe 1 (the graphic Pic). Symbols: the group "Group 1",
// the button Btn ("Up"), the movie clip Hero (its keyframe holds the group) and the graphic Pic.
class ExplorerTest : public OpsTest {
protected:
    // The symbols are made before the scene is filled because the instances placed in it need
    // their ids. The outlines below list them after the scene in the order in which they are made
    // here.
    void SetUp() override {
        OpsTest::SetUp();
        CTimeline* group = Timeline(TimelineKind::Group, "Group 1", {"Layer 1"});
        CTimeline* button = Timeline(TimelineKind::Button, "Btn", {"Up"});
        CTimeline* clip = Timeline(TimelineKind::MovieClip, "Hero", {"Layer 1"});
        CTimeline* graphic = Timeline(TimelineKind::Graphic, "Pic", {"Layer 1"});
        CTimeline* scene = Timeline(TimelineKind::Scene, "Scene 1", {"Layer 1", "Layer 2"});
        // Editing starts in the scene, so the opening test can tell from the current timeline that
        // the clip was really opened.
        M().SetEditPath({scene});
        Key(button->m_layers[0].get(), 1);
        Key(group->m_layers[0].get(), 1);
        Key(graphic->m_layers[0].get(), 1);
        Put(Key(clip->m_layers[0].get(), 1), 2, group->m_id, "Group 1", "");
        // Keyframe 5 first: a frame added later would continue frame 1's contents.
        CFrame* fifth = Key(scene->m_layers[0].get(), 5);
        CFrame* first = Key(scene->m_layers[0].get(), 1);
        // A frame keeps its instances head first: the last placed comes first.
        Put(first, 7, 0, "Hero", "ignored");
        // The clip reads as "Hero(hero1)" in the tree, while the text stays plain "Hero" although
        // it was given an instance name too. Tests rely on this to tell the two items apart.
        hero = Put(first, 4, clip->m_id, "Hero", "hero1");
        Put(fifth, 3, button->m_id, "Btn", "");
        Put(Key(scene->m_layers[1].get(), 1), 8, graphic->m_id, "Pic", "");
    }
    // The scene is the fixture's existing one; other kinds are created new. Layers are only added
    // until there are enough, and then named by position, so a layer the timeline already has is
    // reused and renamed.
    CTimeline* Timeline(TimelineKind kind, const char* name, const std::vector<const char*>& layers) {
        CTimeline* t = kind == TimelineKind::Scene ? f.scene : M().CreateTimeline(kind, name);
        t->m_name = name;
        while (t->m_layers.size() < layers.size())
            t->CreateLayer("", static_cast<int>(t->m_layers.size()) + 1, false);
        for (size_t k = 0; k < layers.size(); ++k)
            t->m_layers[k]->m_name = layers[k];
        return t;
    }
    // Lengthens the layer up to frame n and marks that frame as a keyframe. On a layer with one
    // frame, Key(layer, 5) adds frames 2 to 5 and marks only the fifth.
    static CFrame* Key(CLayer* layer, int n) {
        while (layer->GetFrameCount() < n)
            layer->AddFrame(layer->GetFrameCount() + 1);
        CFrame* frame = layer->GetFrame(n);
        EXPECT_NE(frame, nullptr);
        frame->m_keyWord = 1;
        return frame;
    }
    CInstance* Put(CFrame* frame, int kind, int32_t id, const char* name, const char* instanceName) {
        CInstance* i = render_fixture::Place(M(), frame, kind, id, 10, 10);
        i->m_libraryName = name;
        i->SetInstanceName(instanceName);
        return i;
    }
    // Rebuilds the shared tree, so node numbers taken before the call may no longer fit.
    std::string Outline(const ExplorerFlags& flags) {
        tree.Build(&M(), flags);
        return tree.Outline();
    }
    // The node whose text is that, the n-th in tree order.
    int NodeOf(const std::string& text, int n = 0) {
        // The count n goes down only when the text matches, since && stops before it otherwise.
        // NodeOf("Hero", 1) thus passes over the scene's text and gives the symbol's own item.
        for (int node : tree.DepthFirst())
            if (tree.Nodes()[static_cast<size_t>(node)].text == text && n-- == 0)
                return node;
        return -1;
    }

    static constexpr ExplorerFlags kAll{1, 1, 1, 1, 1, 1, 1, 1, 1};
    MovieExplorerTree tree;
    CInstance* hero = nullptr;
};

// Starts with every flag on and overwrites the given ones, so a case names only what differs from
// kAll.
ExplorerFlags With(std::initializer_list<std::pair<int, int>> changes) {
    ExplorerFlags flags{1, 1, 1, 1, 1, 1, 1, 1, 1};
    for (auto [flag, value] : changes)
        flags[static_cast<size_t>(flag)] = value;
    return flags;
}

// With layers hidden, a symbol lists its own contents only if its kind is switched off as well.
// Hiding layers and movie clips opens up Hero alone, while the "frames only" case shows a frame
// under all four symbols. Two spaces stand for one level, and a null outline means the same tree
// as with everything shown.
TEST_F(ExplorerTest, FilterTableToTreeShapes) {
    const struct Case {
        const char* what;
        ExplorerFlags flags;
        const char* outline;
    } cases[] = {
        {"everything", kAll,
         "Scene 1\n  Layer 1\n    Frame 1\n      Hero(hero1)\n      Hero\n    Frame 5\n      Btn\n  Layer 2\n"
         "    Frame 1\n      Pic\nGroup 1\n  Layer 1\n    Frame 1\nBtn\n  Up\n    Frame 1\nHero\n  Layer 1\n"
         "    Frame 1\n      Group 1\nPic\n  Layer 1\n    Frame 1\n"},
        {"layers and frames hidden", With({{kShowLayers, 0}, {kShowFrames, 0}}),
         "Scene 1\n  Hero(hero1)\n  Hero\n  Btn\n  Pic\nGroup 1\nBtn\nHero\nPic\n"},
        {"frames only",
         With({{kShowLayers, 0},
               {kShowMovieClips, 0},
               {kShowButtons, 0},
               {kShowEffects, 0},
               {kShowGraphics, 0},
               {kShowText, 0},
               {kShowActionScript, 0},
               {kShowShapeGroup, 0}}),
         "Scene 1\n  Frame 1\n  Frame 5\n  Frame 1\nGroup 1\n  Frame 1\nBtn\n  Frame 1\nHero\n  Frame 1\nPic\n"
         "  Frame 1\n"},
        {"layers hidden, movie clips shown", With({{kShowLayers, 0}}),
         "Scene 1\n  Frame 1\n    Hero(hero1)\n    Hero\n  Frame 5\n    Btn\n  Frame 1\n    Pic\nGroup 1\nBtn\nHero\n"
         "Pic\n"},
        // The clip's contents go under its own item, never under the scene's text of the same name.
        {"layers and movie clips hidden", With({{kShowLayers, 0}, {kShowMovieClips, 0}}),
         "Scene 1\n  Frame 1\n    Hero\n  Frame 5\n    Btn\n  Frame 1\n    Pic\nGroup 1\nBtn\nHero\n  Frame 1\n"
         "    Group 1\nPic\n"},
        {"effects and scripts change nothing", With({{kShowEffects, 0}, {kShowActionScript, 0}}), nullptr},
    };
    const std::string everything = Outline(kAll);
    for (const Case& c : cases)
        EXPECT_EQ(Outline(c.flags), c.outline ? c.outline : everything) << c.what;

    // Keys: the element item names its timeline, layer, frame and instance.
    tree.Build(&M(), kAll);
    const ExplorerItemKey& key = tree.Keys()[static_cast<size_t>(NodeOf("Hero(hero1)"))];
    EXPECT_EQ(key.timelineId, f.scene->m_id);
    EXPECT_EQ(key.layerId, f.scene->m_layers[0]->m_id);
    EXPECT_EQ(key.frame, 1);
    EXPECT_EQ(key.elementId, hero->m_instanceId);
    // Building from no movie must also clear what the previous build left in the tree.
    tree.Build(nullptr, kAll);
    EXPECT_TRUE(tree.Nodes().empty());
}

TEST_F(ExplorerTest, FindCyclesThroughTheMatches) {
    tree.Build(&M(), kAll);
    // The five layers with "ayer" in their name, in tree order: two of the scene, then those of
    // Group 1, Hero and Pic. The button's layer is called "Up" and does not match. Seven presses
    // go once round and end on the second entry, Layer 2.
    const std::vector<int> layers = {NodeOf("Layer 1"), NodeOf("Layer 2"), NodeOf("Layer 1", 1), NodeOf("Layer 1", 2),
                                     NodeOf("Layer 1", 3)};
    ExplorerSearch search;
    int item = -1;
    for (int press = 0; press < 7; ++press) {
        ASSERT_EQ(search.Find(tree, "ayer", item), ExplorerSearch::Result::Found);
        EXPECT_EQ(item, layers[static_cast<size_t>(press) % layers.size()]) << press;
    }
    // A changed text starts a new search. Case is ignored and part of a name is enough, so "hero("
    // fits only the clip with its instance name.
    EXPECT_EQ(search.Find(tree, "LAYER 2", item), ExplorerSearch::Result::Found);
    EXPECT_EQ(item, layers[1]);
    EXPECT_EQ(search.Find(tree, "hero(", item), ExplorerSearch::Result::Found);
    EXPECT_EQ(item, NodeOf("Hero(hero1)"));
    EXPECT_EQ(search.Find(tree, "hero(", item), ExplorerSearch::Result::Found) << "one match wraps onto itself";
    EXPECT_EQ(item, NodeOf("Hero(hero1)"));

    ASSERT_TRUE(messages.Texts().empty());
    item = -1;
    // Both failures leave the item at -1, and each shows one message.
    EXPECT_EQ(search.Find(tree, "", item), ExplorerSearch::Result::Empty);
    EXPECT_EQ(search.Find(tree, "nowhere", item), ExplorerSearch::Result::NotFound);
    EXPECT_EQ(item, -1);
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Please input one name!", "Can not find this item!"}));

    // After a rebuild the same text searches anew from the first match.
    search.Find(tree, "ayer", item);
    search.Find(tree, "ayer", item);
    // Two finds have reached the second match; without Forget the next one would go on to the
    // third.
    search.Forget();
    search.Find(tree, "ayer", item);
    EXPECT_EQ(item, layers[0]);
}

TEST_F(ExplorerTest, OpeningByKey) {
    CallLog calls;
    // Each opener logs its call and then returns this flag, captured by reference, so a case can
    // make the opening fail.
    bool opens = true;
    ExplorerOpeners openers{
        [&](int32_t t) { return calls.push_back("timeline " + std::to_string(t)), opens; },
        [&](int32_t t, int32_t l) {
            return calls.push_back("layer " + std::to_string(t) + " " + std::to_string(l)), opens;
        },
        [&](int32_t t, int32_t l, int32_t n) {
            return calls.push_back("frame " + std::to_string(t) + " " + std::to_string(l) + " " + std::to_string(n)),
                   opens;
        },
        [&](int32_t t, int32_t l, int32_t n, int32_t e) {
            return calls.push_back("element " + std::to_string(t) + " " + std::to_string(l) + " " + std::to_string(n) +
                                   " " + std::to_string(e)),
                   opens;
        },
    };
    const struct Case {
        ExplorerItemKey key;
        bool opens;
        const char* call;
        std::vector<int> steps;
    } cases[] = {
        {{7}, true, "timeline 7", {238}},
        {{7}, false, "timeline 7", {}},
        {{7, 2}, true, "layer 7 2", {}},
        {{7, 2, 5}, true, "frame 7 2 5", {}},
        {{7, 2, 5, 9}, true, "element 7 2 5 9", {}},
        {{7, 2, 0, 9}, true, nullptr, {}},
    };
    for (const Case& c : cases) {
        RecordingUndoHistory history;
        calls.clear();
        opens = c.opens;
        EXPECT_EQ(OpenExplorerItem(c.key, openers), c.opens && c.call) << (c.call ? c.call : "no frame");
        EXPECT_EQ(calls, c.call ? CallLog{c.call} : CallLog{});
        EXPECT_EQ(history.m_steps, c.steps) << (c.call ? c.call : "no frame");
    }

    // The real operation: the movie clip opens for editing.
    tree.Build(&M(), kAll);
    RecordingUndoHistory history;
    EXPECT_TRUE(OpenExplorerItem(tree.Keys()[static_cast<size_t>(NodeOf("Hero", 1))], DefaultExplorerOpeners()));
    EXPECT_EQ(GetCurrentTimeline()->m_name, "Hero");
    EXPECT_EQ(history.m_steps, std::vector<int>{238});
}

TEST_F(ExplorerTest, ExpandedItemsComeBackAfterARebuild) {
    tree.Build(&M(), kAll);
    std::vector<ExplorerItemKey> saved = tree.Keys();
    // Flags are set on a copy of the keys, as they stood before the rebuild. The result comes in
    // tree order, with Layer 2 first, although Hero was marked first.
    saved[static_cast<size_t>(NodeOf("Hero", 1))].expanded = true;
    saved[static_cast<size_t>(NodeOf("Layer 2"))].expanded = true;
    // A new element before them shifts every index; the keys still find the same items.
    Put(f.scene->m_layers[0]->GetFrame(1), 7, 0, "Title", "");
    tree.Build(&M(), kAll);
    EXPECT_EQ(ItemsToExpand(tree.Keys(), saved), (std::vector<int>{NodeOf("Layer 2"), NodeOf("Hero", 1)}));
}

// The popup is 140 by 100 on a screen of 1024 by 700. For x = 500 its left edge is 500 - 140 =
// 360; for x = 100 that would be -40, so it becomes 0. At y = 700 it is moved up to 570, ending at
// 670. An x of -1 gives the corner (0, 0), whatever y is.
TEST(ExplorerFilterPopup, PlacedNearThePoint) {
    const struct Case {
        int x, y, left, top;
    } cases[] = {
        {500, 100, 360, 100}, // right edge at x
        {100, 100, 0, 100},   // would leave the screen on the left
        {500, 700, 360, 570}, // reaches the bottom
        {-1, 300, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilterPopupPosition(c.x, c.y, 140, 100, 1024, 700), std::make_pair(c.left, c.top))
            << c.x << "," << c.y;
}

} // namespace
