#include "editor/stage/operations/selection_moves.h"

#include "editor/stage/operations/tests/transform_fixture.h"
#include "platform/draw_context.h"
#include "platform/pixel_buffer.h"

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
    const double margin = (boxWidth - (item->m_box->m_boundsMax.x - item->m_box->m_boundsMin.x)) / 2;
    const double left = set->LastView().ToModelX(v[CContourSet::kBoxX]);
    ApplyHandleDrag(6);
    EXPECT_NEAR(item->m_scaleX, 2.0, 1e-9);
    EXPECT_NEAR(item->m_scaleY, 1.0, 1e-9);
    EXPECT_NEAR(item->m_positionX + 2 * (item->m_box->m_boundsMin.x - margin), left, 1e-6);
    EXPECT_EQ(f.FirstFrame()->m_changed, 1);
    // An entry without a box is passed over.
    const double scale = item->m_scaleX;
    std::fill(std::begin(entry.m_dragX), std::end(entry.m_dragX), 0.0);
    std::fill(std::begin(entry.m_dragY), std::end(entry.m_dragY), 0.0);
    ApplyHandleDrag(6);
    EXPECT_EQ(item->m_scaleX, scale);
}

// A Shift drag of the bottom-right corner that doubles the width and stretches the height by 1.2 doubles
// the height too; the arrays come back as offsets from the box.
TEST_F(SelectionMovesTest, ProportionalCornerDrag) {
    CInstance* item = Stack(1).front();
    Select({item});
    const CContourSet* set = DisplayItemOf(Scene().m_selection.front());
    ASSERT_TRUE(set);
    const double* ax = set->m_values + CContourSet::kBoxX;
    const double* ay = set->m_values + CContourSet::kBoxY;
    const double w = ax[1] - ax[0], h = ay[3] - ay[0];
    double dx[5], dy[5], angle = 0;
    set->DragHandle(3, w, 0.2 * h, 0, 0, dx, dy, angle);
    double xs[5], ys[5];
    for (int k = 0; k < 4; ++k) {
        xs[k] = ax[k] + dx[k];
        ys[k] = ay[k] + dy[k];
    }
    xs[4] = dx[4];
    ys[4] = dy[4];
    double outX = 0, outY = 0;
    ConstrainCornerDrag(*set, 3, xs, ys, outX, outY);
    EXPECT_NEAR(outX, ax[0] + 2 * w, 1e-6);
    EXPECT_NEAR(outY, ay[0] + 2 * h, 1e-6);
    const double expected[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(xs[k], expected[k][0], 1e-6) << k;
        EXPECT_NEAR(ys[k], expected[k][1], 1e-6) << k;
    }
}

// The preview marks the centre: a cross for a stretch, a circle for a turn, and a dotted grey line to the
// nearest corner only while the centre lies outside the box.
TEST_F(SelectionMovesTest, DragPreviewMarksTheCentre) {
    const quarnel::Rgba yellow{255, 255, 0, 255}, grey{0x80, 0x80, 0x80, 255};
    const struct Case {
        int handle;
        double centreDx; // the centre moved off the box's middle, pixels
        bool line;
    } cases[] = {{6, 0, false}, {9, 0, false}, {9, 30, true}};
    for (const Case& c : cases) {
        f = render_fixture::Movie();
        GetEditorState().SetMovie(f.movie.get());
        CInstance* item = Rect(50, 50, 20, 20);
        item->m_pivotX = c.centreDx;
        Select({item});
        const CContourSet* set = DisplayItemOf(Scene().m_selection.front());
        ASSERT_TRUE(set);
        double xs[5] = {}, ys[5] = {};
        for (int k = 0; k < 4; ++k) {
            xs[k] = set->m_values[CContourSet::kBoxX + k];
            ys[k] = set->m_values[CContourSet::kBoxY + k];
        }
        quarnel::PixelBuffer pixels(200, 150, quarnel::PremultipliedFrom({255, 255, 255, 255}));
        {
            quarnel::DrawContext dc(pixels);
            DrawHandleDragPreview(*set, c.handle, dc, xs, ys);
        }
        const int x = static_cast<int>(set->m_values[CContourSet::kCentreX]);
        const int y = static_cast<int>(set->m_values[CContourSet::kCentreY]);
        if (c.handle == 6) {
            EXPECT_EQ(pixels.PixelRgba(x + 4, y), yellow);
            EXPECT_EQ(pixels.PixelRgba(x, y - 4), yellow);
        } else {
            EXPECT_EQ(pixels.PixelRgba(x, y), (quarnel::Rgba{0, 0, 0, 255})) << c.centreDx;
        }
        int greys = 0;
        for (int py = 0; py < 150; ++py)
            for (int px = 0; px < 200; ++px)
                greys += pixels.PixelRgba(px, py) == grey;
        EXPECT_EQ(greys > 0, c.line) << c.handle << " " << c.centreDx;
    }
}

// A pasted instance lands below the script-only layers at the top; with effects its frames span them and
// an empty effect layer per effect follows it.
TEST_F(SelectionMovesTest, PastedInstancePlacement) {
    f.FirstFrame()->m_script = "stop();";
    auto instance = std::make_unique<CInstance>();
    instance->m_refs.emplace_back(ElementKind::Shape, render_fixture::AddRect(M(), 10, 10, 1, 0)->m_id);
    for (int k = 0; k < 2; ++k) {
        EffectEntry entry;
        entry.m_startFrame = 3;
        entry.m_endFrame = 8;
        instance->m_effects.push_back(std::move(entry));
    }
    int32_t frame = 0, id = 0;
    const int32_t layerId = PlacePastedInstance(std::move(instance), frame, id);
    ASSERT_NE(layerId, 0);
    const CLayer* layer = Scene().FindLayer(layerId);
    EXPECT_EQ(layer->m_position, 2);
    EXPECT_EQ(frame, 3);
    EXPECT_EQ(layer->GetFrame(3)->FirstInstance()->m_instanceId, id);
    EXPECT_EQ(layer->GetFrameCount(), 8);
    ASSERT_EQ(Scene().m_layers.size(), 4u);
    for (size_t k = 2; k < 4; ++k) {
        EXPECT_EQ(Scene().m_layers[k]->m_kind, LayerKind::Effect);
        EXPECT_EQ(Scene().m_layers[k]->m_ownerId, layerId);
    }
}

} // namespace
