#include "editor/stage/operations/selection_moves.h"

#include "editor/stage/operations/tests/transform_fixture.h"

namespace {

class SelectionMovesTest : public TransformTest {
protected:
    // Rectangles on layers of their own, the first made at the bottom; the layer ids from the top.
    std::vector<CInstance*> Stack(int n) {
        std::vector<CInstance*> items;
        for (int k = 0; k < n; ++k)
            items.push_back(Rect(10 + 30 * k, 50, 20, 20));
        return items;
    }
    std::vector<int32_t> Order() {
        std::vector<int32_t> ids;
        for (const auto& layer : Scene().m_layers)
            ids.push_back(layer->m_id);
        return ids;
    }
};

// The arrange commands by their target table; layer ids 1..4 from the bottom (4 on top).
TEST_F(SelectionMovesTest, ArrangeByTheTargetTable) {
    const struct Case {
        const char* what;
        void (*command)();
        std::vector<int> selected; // indexes into the made items, in selection order
        std::vector<int32_t> order;
    } cases[] = {
        {"forward", BringSelectionForward, {1}, {4, 2, 3, 1}},
        {"forward of the top", BringSelectionForward, {3}, {4, 3, 2, 1}},
        {"backward", SendSelectionBackward, {2}, {4, 2, 3, 1}},
        {"backward of the bottom", SendSelectionBackward, {0}, {4, 3, 2, 1}},
        {"front when already top", BringSelectionToFront, {3}, {4, 3, 2, 1}},
        {"front, lower named first", BringSelectionToFront, {1, 2}, {2, 3, 4, 1}},
        {"forward keeps the order", BringSelectionForward, {1, 2}, {3, 2, 4, 1}},
        {"back", SendSelectionToBack, {3}, {3, 2, 1, 4}},
    };
    for (const Case& c : cases) {
        f = render_fixture::Movie();
        GetEditorState().SetMovie(f.movie.get());
        std::vector<CInstance*> items = Stack(4);
        std::vector<CInstance*> chosen;
        for (int k : c.selected)
            chosen.push_back(items[static_cast<size_t>(k)]);
        Select(chosen);
        c.command();
        EXPECT_EQ(Order(), c.order) << c.what;
    }
}

// Bring Forward of the layer just below an effect layer moves it above that layer's owner.
TEST_F(SelectionMovesTest, ForwardPastAnEffectOwner) {
    std::vector<CInstance*> items = Stack(2); // layers 2 (top), 1
    CLayer* owner = Scene().FindLayer(2);
    CLayer* effect = Scene().InsertNewLayer(owner);
    effect->m_kind = LayerKind::Effect;
    effect->m_ownerId = owner->m_id;
    Scene().RenumberLayers();
    Select({items[0]});
    BringSelectionForward();
    EXPECT_EQ(Order(), (std::vector<int32_t>{1, 2, effect->m_id}));
    EXPECT_EQ(Scene().m_currentLayerId, 1);
    // Sent back again, it goes below the owner's effect row, not between the two.
    SendSelectionBackward();
    EXPECT_EQ(Order(), (std::vector<int32_t>{2, effect->m_id, 1}));
}

// A move shifts by the pixels over the zoom; with Ctrl the sources stay and the copies on new top layers
// become the selection, a shape copied with its own shape record.
TEST_F(SelectionMovesTest, MovesAndCtrlCopies) {
    std::vector<CInstance*> items = Stack(2);
    Select(items);
    Scene().m_selection.push_back(Scene().m_selection.front()); // a second entry on one layer moves it once
    const double x0 = items[0]->m_positionX, y0 = items[0]->m_positionY;
    MoveSelection(5, -3);
    EXPECT_DOUBLE_EQ(items[0]->m_positionX, x0 + 5);
    EXPECT_DOUBLE_EQ(items[0]->m_positionY, y0 - 3);
    EXPECT_DOUBLE_EQ(items[1]->m_positionX, x0 + 30 + 5);

    Select(items);
    stage.m_copyKey = true;
    const size_t shapes = M().m_shapes.size();
    MoveSelection(10, 0);
    EXPECT_DOUBLE_EQ(items[0]->m_positionX, x0 + 5);
    ASSERT_EQ(Scene().m_layers.size(), 4u);
    ASSERT_EQ(Scene().m_selection.size(), 2u);
    EXPECT_EQ(M().m_shapes.size(), shapes + 2);
    for (const CSelectionItem& entry : Scene().m_selection) {
        const CLayer* layer = Scene().FindLayer(entry.m_layerId);
        EXPECT_LE(layer->m_position, 2);
        const CInstance* copy = layer->GetFirstElement();
        EXPECT_NE(copy->FirstElementId(), items[0]->FirstElementId());
        EXPECT_NE(copy->FirstElementId(), items[1]->FirstElementId());
    }
}

// A pasted effect that is the owner's last, with its effect rows ending the list, adds its layer at the
// end; the owner's frames then span the effects.
TEST_F(SelectionMovesTest, PastedEffectLayerAtTheEnd) {
    CInstance* item = Stack(1).front();
    CLayer* owner = Scene().FindLayer(item->m_layerId);
    CLayer* effect = Scene().InsertNewLayer(owner);
    effect->m_kind = LayerKind::Effect;
    effect->m_ownerId = owner->m_id;
    Scene().RenumberLayers();
    for (int k = 0; k < 2; ++k) {
        EffectEntry entry;
        entry.m_startFrame = 1;
        entry.m_endFrame = 12;
        owner->GetFirstElement()->m_effects.push_back(std::move(entry));
    }
    const int index = 1;
    CLayer* added = InsertEffectLayer(owner, &index);
    ASSERT_TRUE(added);
    EXPECT_EQ(Scene().m_layers.back().get(), added);
    EXPECT_EQ(added->m_kind, LayerKind::Effect);
    EXPECT_EQ(added->m_ownerId, owner->m_id);
    EXPECT_EQ(owner->GetFrameCount(), 12);
    EXPECT_EQ(Scene().m_currentLayerId, added->m_id);
    const int negative = -1;
    EXPECT_EQ(InsertEffectLayer(owner, &negative), nullptr);
    EXPECT_EQ(InsertEffectLayer(added, &index), nullptr);
}

// A handle drag's box becomes the transform: the right edge dragged out by the box's width doubles the
// box, the left edge staying.
TEST_F(SelectionMovesTest, HandleDragApplied) {
    CInstance* item = Stack(1).front();
    Select({item});
    const CContourSet* set = DisplayItemOf(Scene().m_selection.front());
    ASSERT_TRUE(set);
    CSelectionItem& entry = Scene().m_selection.front();
    const double* v = set->m_values;
    const double boxWidth = v[CContourSet::kBoxX + 1] - v[CContourSet::kBoxX];
    double dx[5], dy[5], angle = 0;
    set->DragHandle(6, boxWidth, 0, 0, 0, dx, dy, angle);
    for (int k = 0; k < 4; ++k) {
        entry.m_dragX[k] = v[CContourSet::kBoxX + k] + dx[k];
        entry.m_dragY[k] = v[CContourSet::kBoxY + k] + dy[k];
    }
    entry.m_dragX[4] = dx[4];
    entry.m_dragY[4] = dy[4];
    const double margin = (boxWidth - (item->m_boundsMax.x - item->m_boundsMin.x)) / 2;
    const double left = set->LastView().ToModelX(v[CContourSet::kBoxX]);
    ApplyHandleDrag(6);
    EXPECT_NEAR(item->m_scaleX, 2.0, 1e-9);
    EXPECT_NEAR(item->m_scaleY, 1.0, 1e-9);
    EXPECT_NEAR(item->m_positionX + 2 * (item->m_boundsMin.x - margin), left, 1e-6);
    EXPECT_EQ(f.FirstFrame()->m_changed, 1);
    // An entry without a box is passed over.
    const double scale = item->m_scaleX;
    std::fill(std::begin(entry.m_dragX), std::end(entry.m_dragX), 0.0);
    std::fill(std::begin(entry.m_dragY), std::end(entry.m_dragY), 0.0);
    ApplyHandleDrag(6);
    EXPECT_EQ(item->m_scaleX, scale);
}

} // namespace
