#include "editor/stage/operations/selection_ops.h"

#include "editor/stage/operations/layer_ops.h"
#include "editor/stage/operations/tests/ops_fakes.h"
#include "model/current_movie.h"
#include "model/geometry.h"

#include <algorithm>
#include <random>

namespace {

using namespace render_fixture;

// Three 20 × 20 rectangles on three layers, their instance ids out of layer order: the top layer's 70002,
// the middle one's 70000, the bottom one's 70001.
class SelectionOpsTest : public OpsTest {
protected:
    void SetUp() override {
        OpsTest::SetUp();
        top = f.FirstLayer();
        middle = Scene().CreateLayer("", 2, false);
        bottom = Scene().CreateLayer("", 3, false);
        M().m_objectIdCounter = 69999;
        b = PlaceRect(middle, 1, 100, 50);
        c = PlaceRect(bottom, 1, 150, 50);
        a = PlaceRect(top, 1, 50, 50);
        ShowFrame(1, false, nullptr);
    }
    std::vector<int32_t> Ids() const {
        std::vector<int32_t> ids;
        for (const CSelectionItem& e : f.scene->m_selection)
            ids.push_back(e.m_instanceId);
        return ids;
    }
    CLayer *top = nullptr, *middle = nullptr, *bottom = nullptr;
    CInstance *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(SelectionOpsTest, SetSelectionInOrderWithMarks) {
    const int32_t ids[] = {a->m_instanceId, c->m_instanceId, b->m_instanceId};
    const CSelectionItem* head = SetSelection(top->m_id, 1, ids, 3);
    ASSERT_EQ(head, &Scene().m_selection.front());
    EXPECT_EQ(Ids(), (std::vector<int32_t>{70002, 70001, 70000}));
    for (const CSelectionItem& e : Scene().m_selection) {
        EXPECT_TRUE(e.m_primary);
        EXPECT_EQ(e.m_layerId, top->m_id);
        EXPECT_EQ(e.m_frameNumber, 1);
    }
    EXPECT_EQ(SetSelection(top->m_id, 1, ids, 0), nullptr);
    EXPECT_EQ(Scene().m_selection.size(), 3u) << "a count below 1 changes nothing";

    // One layer only, the second entry elsewhere, or none.
    EXPECT_TRUE(IsSelectionOnOneLayer(&Scene().m_selection));
    Scene().m_selection[1].m_layerId = middle->m_id;
    EXPECT_FALSE(IsSelectionOnOneLayer(&Scene().m_selection));
    EXPECT_FALSE(IsSelectionOnOneLayer(nullptr));
}

TEST_F(SelectionOpsTest, ClickAndBandKeepOrReplace) {
    int part = 0, orientation = 0;
    EXPECT_EQ(HitTestAndSelect(50, 50, part, orientation, false)->m_instanceId, a->m_instanceId);
    EXPECT_EQ(part, 1);
    HitTestAndSelect(100, 50, part, orientation, true);
    EXPECT_EQ(Ids(), (std::vector<int32_t>{b->m_instanceId, a->m_instanceId}));
    // A miss clears unless kept.
    EXPECT_EQ(HitTestAndSelect(10, 140, part, orientation, true), nullptr);
    EXPECT_EQ(Ids().size(), 2u);
    EXPECT_EQ(HitTestAndSelect(10, 140, part, orientation, false), nullptr);
    EXPECT_TRUE(Ids().empty());

    SelectInRect({95, 0}, {200, 100}, false);
    EXPECT_EQ(Ids().size(), 2u);
    SelectInRect({0, 0}, {45, 45}, true); // touches a's box
    EXPECT_EQ(Ids().size(), 3u);
    SelectInRect({0, 0}, {45, 45}, false);
    EXPECT_EQ(Ids(), std::vector<int32_t>{a->m_instanceId});

    EXPECT_EQ(FindDisplayItem(middle->m_id, 1, b->m_instanceId), b->m_outline->m_outlineCache.get());
    EXPECT_EQ(FindDisplayItem(middle->m_id, 2, b->m_instanceId), nullptr);
    EXPECT_EQ(FindDisplayItemAt(150, 50), c->m_outline->m_outlineCache.get());
    EXPECT_EQ(GetLayerInstanceIfId(middle->m_id, 0, b->m_instanceId), b);
    EXPECT_EQ(GetLayerInstanceIfId(middle->m_id, 0, a->m_instanceId), nullptr);
}

// The ids are compared whole: cut to 16 bits, 70000 would look for 4464.
TEST_F(SelectionOpsTest, SelectDisplayItemByFullIds) {
    const CSelectionItem* entry = SelectDisplayItem(middle->m_id, 1, 70000);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->m_instanceId, 70000);
    EXPECT_TRUE(entry->m_primary);
    EXPECT_EQ(entry->GetResolvedItem(), b->m_outline->m_outlineCache.get());
    EXPECT_EQ(Ids(), std::vector<int32_t>{70000});
    EXPECT_EQ(SelectDisplayItem(middle->m_id, 1, 70000 & 0xFFFF), nullptr);
    EXPECT_TRUE(Ids().empty());

    // A locked layer gives nothing, and the selection is left empty.
    SelectDisplayItem(middle->m_id, 1, 70000);
    middle->SetEditable(false);
    EXPECT_EQ(SelectDisplayItem(middle->m_id, 1, 70000), nullptr);
    EXPECT_TRUE(Ids().empty());
}

TEST_F(SelectionOpsTest, TabOrderWrapsByInstanceId) {
    int32_t layer = 0, frame = 0, id = 0;
    ASSERT_TRUE(GetFirstDisplayItem(layer, frame, id));
    EXPECT_EQ(std::make_tuple(layer, frame, id), std::make_tuple(middle->m_id, 1, 70000));
    ASSERT_TRUE(GetLastDisplayItem(layer, frame, id));
    EXPECT_EQ(id, 70002);
    EXPECT_EQ(layer, top->m_id);
    struct Case {
        bool next;
        int32_t from, to;
    } cases[] = {{true, 70000, 70001},  {true, 70001, 70002}, {true, 70002, 70000}, {false, 70000, 70002},
                 {false, 70002, 70001}, {true, 5, 70000},     {false, 90000, 70002}};
    for (const Case& cs : cases) {
        id = cs.from;
        EXPECT_TRUE(cs.next ? GetNextDisplayItem(layer, frame, id) : GetPreviousDisplayItem(layer, frame, id));
        EXPECT_EQ(id, cs.to) << cs.next << " from " << cs.from;
    }
    EXPECT_EQ(CountEditableDisplayItems(), 3);
    // Locked and hidden layers are passed over.
    middle->SetEditable(false);
    bottom->SetShown(false);
    EXPECT_EQ(CountEditableDisplayItems(), 1);
    id = 70002;
    EXPECT_TRUE(GetNextDisplayItem(layer, frame, id));
    EXPECT_EQ(id, 70002);
    top->SetEditable(false);
    EXPECT_FALSE(GetFirstDisplayItem(layer, frame, id));
    EXPECT_FALSE(GetNextDisplayItem(layer, frame, id));
}

// A guide layer whose path is placed at stage (100, 75), above a guided layer whose object is selected.
class GuideSnapTest : public OpsTest {
protected:
    void SetPath(std::unique_ptr<CShapeElement> shape) {
        guide = f.FirstLayer();
        guide->m_kind = LayerKind::Guide;
        guided = Scene().CreateLayer("", 2, false);
        guided->m_kind = LayerKind::Guided;
        guided->m_guideId = guide->m_id;
        path = Place(M(), guide->GetFrame(1), ElementKind::Shape, M().AddShape(std::move(shape)), 100, 75);
        CInstance* dot = PlaceRect(guided, 1, 20, 20, 4, 4);
        ShowFrame(1, false, nullptr);
        const int32_t id = dot->m_instanceId;
        SetSelection(guided->m_id, 1, &id, 1);
    }
    // An open outline through the points, in shape coordinates.
    static std::unique_ptr<CShapeElement> OpenPath(std::vector<CPathPoint> points, CPoint2D start) {
        auto shape = std::make_unique<CShapeElement>();
        CFillRegion region;
        region.m_start = start;
        region.m_closed = 0;
        region.m_points = std::move(points);
        shape->m_regions.push_back(std::move(region));
        return shape;
    }
    CLayer *guide = nullptr, *guided = nullptr;
    CInstance* path = nullptr;
};

TEST_F(GuideSnapTest, StraightGuideWithinElevenPixels) {
    // Along y 75.5 from x 50 to 150, down to y 75.2 and back along it, then up the diagonal x + y = 125.2 to
    // (100, 25.2). An edge counts only where the point lies within 3 px of its box.
    SetPath(OpenPath({Line(50, 0.5), Line(50, 0.2), Line(-50, 0.2), Line(0, -49.8)}, CPoint2D(-50, 0.5)));
    struct Case {
        int32_t x, y;
        bool found;
        double outX, outY;
    } cases[] = {
        {100, 75, true, 100, 75.5}, // 0.5 px: the first edge ends the search, though the third lies nearer
        {80, 30, true, 87.6, 37.6}, // 10.7 px from the diagonal
        {75, 33, false, 0, 0},      // 12.2 px from it
        {100, 88, false, 0, 0},     // beyond every edge's widened box
        {49, 76, true, 50, 75.5},   // past the path's end: that end
    };
    for (const Case& c : cases) {
        double x = -1, y = -1;
        int32_t layer = 0, frame = 0, id = 0;
        EXPECT_EQ(SnapToGuidePath(c.x, c.y, x, y, layer, frame, id), c.found) << c.x << "," << c.y;
        if (!c.found)
            continue;
        EXPECT_NEAR(x, c.outX, 1e-9) << c.y;
        EXPECT_NEAR(y, c.outY, 1e-9) << c.y;
        EXPECT_EQ(std::make_tuple(layer, frame, id), std::make_tuple(guide->m_id, 1, path->m_instanceId));
    }
    // Without a guide layer, or without a selection, nothing.
    double x = 0, y = 0;
    int32_t layer = 0, frame = 0, id = 0;
    guided->m_guideId = 999;
    EXPECT_FALSE(SnapToGuidePath(100, 75, x, y, layer, frame, id));
    guided->m_guideId = guide->m_id;
    Scene().ClearSelection();
    EXPECT_FALSE(SnapToGuidePath(100, 75, x, y, layer, frame, id));
}

TEST_F(GuideSnapTest, CurvedGuideThroughItsFlattenedPoints) {
    // A circle of radius 39.5 about the placement point, from quadratic curves: its rightmost point is
    // (139.5, 75).
    CMovieModel scratch;
    SetPath(AddEllipse(scratch, 39.5, 39.5, 0, 1)->Clone());
    struct Case {
        int32_t x, y;
        bool found;
    } cases[] = {{140, 75, true}, {132, 75, true}, {127, 75, false}, {100, 75, false}};
    for (const Case& c : cases) {
        double x = 0, y = 0;
        int32_t layer = 0, frame = 0, id = 0;
        EXPECT_EQ(SnapToGuidePath(c.x, c.y, x, y, layer, frame, id), c.found) << c.x; // 0.5, 7.5, 12.5, 39.5 px
        if (c.found) {
            EXPECT_NEAR(std::hypot(x - 100, y - 75), 39.5, 0.5) << c.x;
            EXPECT_NEAR(x, 139.5, 1.0) << c.x;
        }
    }
}

// With entries on deleted layers among them, sorting by layer stays a strict weak order: those entries end
// last, the others by layer position.
TEST_F(SelectionOpsTest, SortByLayerPutsMissingLayersLast) {
    const int32_t missing1 = 901, missing2 = 902;
    const int32_t layerOf[] = {bottom->m_id, missing1, top->m_id, middle->m_id, missing2};
    std::vector<CSelectionItem> entries;
    for (int k = 0; k < 40; ++k) {
        CSelectionItem e;
        e.m_layerId = layerOf[k % 5];
        e.m_instanceId = k;
        entries.push_back(e);
    }
    std::shuffle(entries.begin(), entries.end(), std::mt19937(7));
    std::sort(entries.begin(), entries.end(), SelectionItemLayerLess);
    auto position = [&](const CSelectionItem& e) {
        const CLayer* l = Scene().FindLayer(e.m_layerId);
        return l ? l->m_position : 1000;
    };
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(),
                               [&](const auto& x, const auto& y) { return position(x) < position(y); }));
    EXPECT_EQ(std::count_if(entries.end() - 16, entries.end(), [&](const auto& e) { return position(e) == 1000; }), 16);
    EXPECT_EQ(entries.front().m_layerId, top->m_id);

    EXPECT_TRUE(LayerPositionLess(top, bottom));
    EXPECT_FALSE(LayerPositionLess(bottom, top));
    EXPECT_FALSE(LayerPositionLess(nullptr, top));
}

TEST_F(SelectionOpsTest, GuidesAndElementsOfLayers) {
    AddOrMoveGuide(0, 0, 1120, 0);
    ASSERT_EQ(Scene().GetGuideLines().size(), 1u);
    AddOrMoveGuide(1120, 0, 1130, 0);
    EXPECT_EQ(Scene().GetGuideLines().front().m_horizontal, 1130);

    const CSelectionItem* head = SelectElementsOfLayers(middle->m_id, 1, {b->m_instanceId, 5, 6});
    ASSERT_EQ(head, &Scene().m_selection.front());
    EXPECT_EQ(Ids(), (std::vector<int32_t>{b->m_instanceId, 5, 6}));
    EXPECT_TRUE(Scene().m_selection[0].m_primary);
    EXPECT_FALSE(Scene().m_selection[1].m_primary);
    EXPECT_EQ(Scene().m_selection[0].m_contentBits, 0x01);
}

} // namespace
