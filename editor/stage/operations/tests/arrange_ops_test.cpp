#include "editor/stage/operations/arrange_ops.h"

#include "editor/stage/operations/tests/transform_fixture.h"
#include "editor/stage/operations/transform_panel.h"
#include "model/text_element.h"

#include <functional>

namespace {

class ArrangeOpsTest : public TransformTest {
protected:
    // Rectangles 20 × 20 centred at the stage x values (y 50), selected in that order; the one at `current`
    // is the current item.
    std::vector<CInstance*> Row(const std::vector<double>& xs, size_t current, double y = 50) {
        std::vector<CInstance*> items;
        for (double x : xs)
            items.push_back(Rect(x, y, 20, 20));
        Select(items);
        for (CSelectionItem& e : Scene().m_selection)
            e.m_primary = e.m_instanceId == items[current]->m_instanceId;
        return items;
    }
    static std::vector<double> Lefts(const std::vector<CInstance*>& items) {
        std::vector<double> out;
        for (const CInstance* i : items)
            out.push_back(Box(*i)[0] - 1000);
        return out;
    }
    static std::vector<double> CentresX(const std::vector<CInstance*>& items) {
        std::vector<double> out;
        for (const CInstance* i : items)
            out.push_back((Box(*i)[0] + Box(*i)[2]) / 2 - 1000);
        return out;
    }
};

// Each align code lines the boxes up with the current item's.
TEST_F(ArrangeOpsTest, AlignToTheCurrentItem) {
    const struct Case {
        int32_t code;
        std::vector<double> lefts, tops;
    } cases[] = {
        {kAlignLeft, {30, 30, 30}, {40, 70, 10}},          {kAlignHorizontalCentre, {30, 30, 30}, {40, 70, 10}},
        {kAlignRight, {30, 30, 30}, {40, 70, 10}},         {kAlignTop, {0, 30, 60}, {70, 70, 70}},
        {kAlignVerticalCentre, {0, 30, 60}, {70, 70, 70}}, {kAlignBottom, {0, 30, 60}, {70, 70, 70}},
    };
    for (const Case& c : cases) {
        f = render_fixture::Movie();
        GetEditorState().SetMovie(f.movie.get());
        // Boxes at left 0, 30, 60 and top 40, 70, 10; the middle one current.
        std::vector<CInstance*> items = {Rect(10, 50, 20, 20), Rect(40, 80, 20, 20), Rect(70, 20, 20, 20)};
        Select(items);
        for (CSelectionItem& e : Scene().m_selection)
            e.m_primary = e.m_instanceId == items[1]->m_instanceId;
        AlignSelection(c.code);
        std::vector<double> tops;
        for (const CInstance* i : items)
            tops.push_back(Box(*i)[1] - 1000);
        EXPECT_EQ(Lefts(items), c.lefts) << c.code;
        EXPECT_EQ(tops, c.tops) << c.code;
    }
}

// Aligning a single element, or distributing two, changes nothing.
TEST_F(ArrangeOpsTest, TooFewItemsChangeNothing) {
    std::vector<CInstance*> one = Row({50}, 0);
    AlignSelection(kAlignLeft);
    EXPECT_EQ(Lefts(one), std::vector<double>{40});
    f = render_fixture::Movie();
    GetEditorState().SetMovie(f.movie.get());
    std::vector<CInstance*> two = Row({50, 120}, 1);
    EXPECT_EQ(DistributeSelection(kDistributeHorizontally), 0);
    EXPECT_EQ(CentresX(two), (std::vector<double>{50, 120}));
}

// Centres spaced evenly between the outermost ones; equal centres are placed once.
TEST_F(ArrangeOpsTest, Distribute) {
    std::vector<CInstance*> items = Row({100, 120, 200}, 0);
    EXPECT_EQ(DistributeSelection(kDistributeHorizontally), 2);
    EXPECT_EQ(CentresX(items), (std::vector<double>{100, 150, 200}));

    f = render_fixture::Movie();
    GetEditorState().SetMovie(f.movie.get());
    items = Row({100, 110, 110, 130}, 0);
    EXPECT_EQ(DistributeSelection(kDistributeHorizontally), 3);
    EXPECT_EQ(CentresX(items), (std::vector<double>{100, 110, 110, 120}));

    // Vertically, and each placed item's frame a keyframe.
    f = render_fixture::Movie();
    GetEditorState().SetMovie(f.movie.get());
    items = {Rect(50, 10, 20, 20), Rect(80, 30, 20, 20), Rect(110, 110, 20, 20)};
    Select(items);
    EXPECT_EQ(DistributeSelection(kDistributeVertically), 2);
    EXPECT_DOUBLE_EQ(items[1]->m_positionY, 1060);
    EXPECT_TRUE(FindCurrentLayer(items[1]->m_layerId)->GetFrame(1)->IsKeyframe());
}

// The current item's width, height or both, about each item's origin; the current item keeps its own.
TEST_F(ArrangeOpsTest, MatchSize) {
    CInstance* current = Rect(100, 50, 100, 40);
    CInstance* other = Rect(300, 80, 50, 10);
    other->m_pivotX = 7; // not the origin: it plays no part
    Select({current, other});
    MatchSelectionSize(kMatchWidth);
    EXPECT_NEAR(other->m_scaleX, 2, 1e-12);
    EXPECT_NEAR(other->m_scaleY, 1, 1e-12);
    EXPECT_DOUBLE_EQ(other->m_positionX, 1300);
    EXPECT_EQ(current->m_scaleX, 1);
    Select({current, other});
    MatchSelectionSize(kMatchBoth);
    EXPECT_NEAR(other->m_scaleX, 2, 1e-12);
    EXPECT_NEAR(other->m_scaleY, 4, 1e-12);
    Select({current, other});
    MatchSelectionSize(kMatchHeight);
    EXPECT_NEAR(other->m_scaleY, 4, 1e-12);
    // One item only: nothing.
    Select({other});
    other->m_scaleX = 3;
    MatchSelectionSize(kMatchWidth);
    EXPECT_EQ(other->m_scaleX, 3);
}

// A turned text's box is the box of its four turned corners, not of its glyphs.
TEST_F(ArrangeOpsTest, ATurnedTextAlignsByItsTurnedBox) {
    CInstance* reference = Rect(20, 100, 20, 20);
    auto text = std::make_unique<CTextElement>();
    text->SetPlainText("Hi", "DejaVu Sans", 40, 0, 0, 0, 0);
    const int32_t textId = M().AddLibraryObject(std::move(text));
    CLayer* layer = Scene().CreateLayer("", 1, false);
    CInstance* turned = render_fixture::Place(M(), layer->GetFrame(1), ElementKind::Text, textId, 150, 100);
    const double angle = std::numbers::pi / 4;
    turned->m_transformKind = 1;
    turned->m_a = turned->m_d = 1;
    turned->m_b = turned->m_c = std::tan(angle);
    turned->m_scaleX = turned->m_scaleY = std::cos(angle);
    Select({reference, turned});
    AlignSelection(kAlignLeft);
    Show();
    const CContourSet* set = Scene().FindDisplayItem(turned->m_layerId, 1, turned->m_instanceId);
    ASSERT_TRUE(set);
    double boxLeft = 1e9, glyphLeft = 1e9;
    for (int k = 0; k < 4; ++k)
        boxLeft = std::min(boxLeft, set->m_values[CContourSet::kModelBoxX + k]);
    for (const auto& contour : set->Contours())
        for (const CEdge& edge : contour->m_edges)
            for (const StagePoint& p : edge.m_model.polyline)
                glyphLeft = std::min(glyphLeft, p.x);
    EXPECT_NEAR(boxLeft, 1010, 1e-9);
    EXPECT_GT(glyphLeft, 1012);
}

// Each arrange operation, recorded as its callers record it, undoes and redoes to the exact bytes.
TEST_F(ArrangeOpsTest, UndoAndRedo) {
    Row({100, 125, 200}, 1);
    InvalidateCurrentContours();
    FakeDocument document(M());
    SetUndoHistory(&document);
    const std::function<void()> operations[] = {
        [] { AlignSelection(kAlignTop); },
        [] { DistributeSelection(kDistributeHorizontally); },
        [] { MatchSelectionSize(kMatchBoth); },
    };
    for (size_t k = 0; k < std::size(operations); ++k) {
        Show();
        operations[k]();
        // As after a load (see the Transform panel's test).
        InvalidateCurrentContours();
        AddUndoStep(kTransformUndoStep);
        ExpectUndoAndRedoRestore(document, M(), std::to_string(k));
    }
}

} // namespace
