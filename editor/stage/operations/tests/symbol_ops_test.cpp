#include "editor/stage/operations/symbol_ops.h"

#include "editor/stage/operations/layer_ops.h"
#include "editor/stage/operations/library_ops.h"
#include "editor/stage/operations/selection_moves.h"
#include "editor/stage/operations/tests/transform_fixture.h"
#include "model/text_element.h"
#include "model/text_run.h"

#include <functional>

namespace {

class SymbolOpsTest : public TransformTest {
public:
    using TransformTest::M;
    using TransformTest::Select;
    using TransformTest::Show;
    using TransformTest::stage;

protected:
    // A w × h rectangle whose centre is at the model point (x, y).
    CInstance* At(double x, double y, double w, double h) {
        return Rect(x - render_fixture::kOriginX, y - render_fixture::kOriginY, w, h);
    }
    int32_t Group(const std::vector<CInstance*>& items, double& cx, double& cy) {
        Select(items);
        return GroupSelection(ElementKind::Group, "", cx, cy);
    }
    CTimeline* SymbolOf(int32_t itemId) {
        const CInstance* item = M().FindLibraryItem(itemId);
        return item ? M().FindTimeline(item->FirstElementId()) : nullptr;
    }
};

// Two rectangles spanning (100, 50)-(300, 150) are copied about (2000, 2000); the same elements again give
// the same group, while a movie clip from them is always new.
TEST_F(SymbolOpsTest, GroupAboutTheSymbolCentreReusingAnEqualGroup) {
    std::vector<CInstance*> items = {At(150, 75, 100, 50), At(250, 125, 100, 50)};
    double cx = 0, cy = 0;
    const int32_t item = Group(items, cx, cy);
    ASSERT_GT(item, 0);
    EXPECT_DOUBLE_EQ(cx, 200);
    EXPECT_DOUBLE_EQ(cy, 100);
    CTimeline* group = SymbolOf(item);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->m_kind, TimelineKind::Group);
    const CFrame* frame = group->m_layers.front()->GetFrame(1);
    ASSERT_EQ(frame->m_instances.size(), 2u);
    // The chain keeps the layers' order: the later rectangle's layer is on top.
    EXPECT_DOUBLE_EQ(frame->m_instances[0]->m_positionX, 250 + 1800);
    EXPECT_DOUBLE_EQ(frame->m_instances[0]->m_positionY, 125 + 1900);
    EXPECT_DOUBLE_EQ(frame->m_instances[1]->m_positionX, 150 + 1800);
    EXPECT_DOUBLE_EQ(frame->m_instances[1]->m_positionY, 75 + 1900);
    EXPECT_EQ(group->m_name, M().FindLibraryItem(item)->m_libraryName);

    double cx2 = 0, cy2 = 0;
    EXPECT_EQ(Group(items, cx2, cy2), item);
    EXPECT_EQ(M().m_groups.size(), 1u);
    Select(items);
    const int32_t clip = GroupSelection(ElementKind::MovieClip, "", cx2, cy2);
    const int32_t clip2 = GroupSelection(ElementKind::MovieClip, "", cx2, cy2);
    EXPECT_NE(clip, clip2);
    EXPECT_EQ(M().m_movieClips.size(), 2u);
    // Nothing selected, or no movie: no symbol.
    Scene().m_selection.clear();
    EXPECT_EQ(GroupSelection(ElementKind::Group, "", cx2, cy2), -1);
}

// Above the selection's topmost layer, taking the mask of the layer before it.
TEST_F(SymbolOpsTest, PlacedAboveTheSelectionInItsMask) {
    CInstance* a = At(150, 75, 100, 50);
    CLayer* mask = Scene().InsertNewLayer(nullptr);
    mask->m_kind = LayerKind::Mask;
    mask->InitFrames(false);
    Scene().RenumberLayers();
    double cx = 0, cy = 0;
    const int32_t item = Group({a}, cx, cy);
    CInstance* placed = PlaceItemAboveSelection(item, cx, cy);
    ASSERT_TRUE(placed);
    CLayer* layer = Scene().FindLayer(placed->m_layerId);
    EXPECT_EQ(layer->m_position, 2);
    EXPECT_EQ(layer->m_kind, LayerKind::Masked);
    EXPECT_EQ(layer->m_maskId, mask->m_id);
    EXPECT_DOUBLE_EQ(placed->m_positionX, 150);
}

// A clip's new name reaches its item, its timeline and every keyframe instance, in scenes and symbols;
// undo gives the movie back byte for byte.
TEST_F(SymbolOpsTest, RenameReachesEveryInstance) {
    FakeDocument document(M());
    SetUndoHistory(&document);
    CTimeline* clip = M().CreateTimeline(TimelineKind::MovieClip, "Clip");
    auto item = std::make_unique<CInstance>();
    item->m_refs.emplace_back(ElementKind::MovieClip, clip->m_id);
    item->m_libraryName = "Clip";
    const int32_t itemId = AddSymbolToMovie(std::move(item));
    CTimeline* holder = M().CreateTimeline(TimelineKind::Graphic, "Holder");
    CInstance* inScene = render_fixture::Place(M(), f.FirstFrame(), ElementKind::MovieClip, clip->m_id, 0, 0);
    CInstance* inSymbol = render_fixture::Place(M(), holder->m_layers.front()->GetFrame(1), ElementKind::MovieClip,
                                                clip->m_id, 0, 0);
    document.RecordUndoStep(0);
    RenameLibraryItem(itemId, ElementKind::MovieClip, "Renamed");
    EXPECT_EQ(M().FindLibraryItem(itemId)->m_libraryName, "Renamed");
    EXPECT_EQ(clip->m_name, "Renamed");
    EXPECT_EQ(inScene->m_libraryName, "Renamed");
    EXPECT_EQ(inSymbol->m_libraryName, "Renamed");
    ExpectUndoAndRedoRestore(document, M(), "rename");
}

// A new symbol without a name takes "Symbol %d" from the item counter and is opened after the scene.
TEST_F(SymbolOpsTest, NewSymbolIsNamedAndOpened) {
    CreateNewSymbol("", 0, ElementKind::Graphic);
    ASSERT_EQ(M().m_graphics.size(), 1u);
    const CTimeline* symbol = M().m_graphics.front().get();
    EXPECT_EQ(symbol->m_name, "Symbol 1");
    EXPECT_EQ(M().m_libraryItems.back()->m_libraryName, "Symbol 1");
    EXPECT_EQ(M().m_libraryItems.back()->FirstElementId(), symbol->m_id);
    EXPECT_EQ(GetCurrentTimeline(), symbol);
    EXPECT_EQ(M().GetEditPath(), (std::vector<CTimeline*>{&Scene(), M().m_graphics.front().get()}));
    // Editing by item opens it again as [scene, symbol]; another kind does nothing.
    OpenTimelineInPath(Scene().m_id, false, true);
    EditSymbolByItem(M().m_libraryItems.back()->m_instanceId, ElementKind::Shape);
    EXPECT_EQ(GetCurrentTimeline(), &Scene());
    EditSymbolByItem(M().m_libraryItems.back()->m_instanceId, ElementKind::Graphic);
    EXPECT_EQ(GetCurrentTimeline(), symbol);
}

// Convert to Symbol copies the instance's symbol under the new kind; a shape is left as it is.
TEST_F(SymbolOpsTest, ConvertCopiesTheSymbolAndLeavesShapes) {
    CInstance* shape = At(150, 75, 100, 50);
    Select({shape});
    const Bytes before = StoredMovieBytes(M());
    ConvertSelectionToSymbol(ElementKind::MovieClip, "Clip");
    EXPECT_EQ(StoredMovieBytes(M()), before);

    double cx = 0, cy = 0;
    const int32_t item = Group({shape}, cx, cy);
    CInstance* placed = PlaceItemAboveSelection(item, cx, cy);
    Select({placed});
    ConvertSelectionToSymbol(ElementKind::MovieClip, "Clip");
    ASSERT_EQ(M().m_movieClips.size(), 1u);
    EXPECT_EQ(placed->FirstKind(), ElementKind::MovieClip);
    EXPECT_EQ(placed->FirstElementId(), M().m_movieClips.front()->m_id);
    EXPECT_EQ(M().m_movieClips.front()->m_name, "Clip");
    EXPECT_EQ(M().m_groups.size(), 1u); // the old symbol stays
}

// Break Apart puts a group's contents back on layers of their own where they showed.
TEST_F(SymbolOpsTest, BreakApartGroup) {
    std::vector<CInstance*> items = {At(150, 75, 100, 50), At(250, 125, 100, 50)};
    double cx = 0, cy = 0;
    const int32_t item = Group(items, cx, cy);
    CInstance* group = PlaceItemAboveSelection(item, cx, cy);
    ShowFrame(1, false, nullptr); // the contents' corners
    Select({group});
    std::vector<int32_t> layers, frames, ids;
    ASSERT_EQ(BreakApartSelection(layers, frames, ids), 1);
    ASSERT_EQ(layers.size(), 2u);
    // The group's first element (the upper one) ends on top again, at the place it showed.
    const CLayer* top = Scene().m_layers.front().get();
    EXPECT_EQ(top->m_id, layers.back());
    EXPECT_NEAR(top->GetFirstElement()->m_positionX, 250, 1e-9);
    EXPECT_NEAR(top->GetFirstElement()->m_positionY, 125, 1e-9);
    EXPECT_NEAR(Scene().m_layers[1]->GetFirstElement()->m_positionX, 150, 1e-9);
    EXPECT_EQ(frames, (std::vector<int32_t>{1, 1}));
}

// Each character with an outline breaks onto a layer of its own: "a b" gives two.
TEST_F(SymbolOpsTest, BreakApartTextSkipsSpaces) {
    auto text = std::make_unique<CTextElement>();
    for (char16_t c : std::u16string(u"a b")) {
        auto run = std::make_unique<CTextRun>("DejaVu Sans", 24);
        run->SetCharacter(c);
        text->m_runs.push_back(std::move(run));
    }
    const int32_t textId = M().AddLibraryObject(std::move(text));
    CInstance* instance = render_fixture::Place(M(), f.FirstFrame(), ElementKind::Text, textId, 10, 10);
    Select({instance});
    std::vector<int32_t> layers, frames, ids;
    ASSERT_EQ(BreakApartSelection(layers, frames, ids), 1);
    EXPECT_EQ(layers.size(), 2u);
    for (int32_t id : layers)
        EXPECT_EQ(Scene().FindLayer(id)->GetFirstElement()->FirstKind(), ElementKind::Shape);
    // Without a stage there is no Break Apart of a text.
    SetActiveViews({});
    EXPECT_EQ(BreakApartSelection(layers, frames, ids), 0);
}

// Each operation recorded as one undo step: undone gives the movie before it byte for byte, redone the
// movie after it.
TEST_F(SymbolOpsTest, UndoAndRedoRestoreEachOperation) {
    const struct Case {
        const char* what;
        std::function<void(SymbolOpsTest&, std::vector<CInstance*>&)> run;
    } cases[] = {
        {"group",
         [](SymbolOpsTest& t, std::vector<CInstance*>& items) {
             double cx = 0, cy = 0;
             t.Select(items);
             PlaceItemAboveSelection(GroupSelection(ElementKind::Group, "", cx, cy), cx, cy);
         }},
        {"convert",
         [](SymbolOpsTest& t, std::vector<CInstance*>& items) {
             double cx = 0, cy = 0;
             t.Select(items);
             CInstance* group = PlaceItemAboveSelection(GroupSelection(ElementKind::Group, "", cx, cy), cx, cy);
             t.Select({group});
             ConvertSelectionToSymbol(ElementKind::Graphic, "G");
         }},
        {"break apart",
         [](SymbolOpsTest& t, std::vector<CInstance*>& items) {
             double cx = 0, cy = 0;
             t.Select(items);
             CInstance* group = PlaceItemAboveSelection(GroupSelection(ElementKind::Group, "", cx, cy), cx, cy);
             t.Show();
             t.Select({group});
             std::vector<int32_t> layers, frames, ids;
             BreakApartSelection(layers, frames, ids);
         }},
        {"send to back",
         [](SymbolOpsTest& t, std::vector<CInstance*>& items) {
             t.Select({items[1]});
             SendSelectionToBack();
         }},
        {"move",
         [](SymbolOpsTest& t, std::vector<CInstance*>& items) {
             t.Select(items);
             MoveSelection(4, 7);
         }},
        {"copy by a move",
         [](SymbolOpsTest& t, std::vector<CInstance*>& items) {
             t.Select(items);
             t.stage.m_copyKey = true;
             MoveSelection(4, 7);
             t.stage.m_copyKey = false;
         }},
        {"unused shapes", [](SymbolOpsTest& t, std::vector<CInstance*>&) {
             render_fixture::AddRect(t.M(), 5, 5, 1, 0);
             DeleteUnusedShapes();
         }},
    };
    for (const Case& c : cases) {
        f = render_fixture::Movie();
        GetEditorState().SetMovie(f.movie.get());
        std::vector<CInstance*> items = {At(150, 75, 100, 50), At(250, 125, 100, 50)};
        FakeDocument document(M());
        SetUndoHistory(&document);
        c.run(*this, items);
        // The stored outline mark is the outline cache's state, which every load clears: it is not what the
        // step changed.
        for (const auto* list : M().AllTimelineLists())
            for (const auto& timeline : *list)
                timeline->InvalidateContours();
        AddUndoStep(0);
        ExpectUndoAndRedoRestore(document, M(), c.what);
        SetUndoHistory(nullptr);
    }
}

} // namespace
