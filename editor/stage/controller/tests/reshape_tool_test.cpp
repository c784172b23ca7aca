#include "editor/stage/controller/draw_tool.h"
#include "editor/stage/controller/reshape_tool.h"
#include "editor/stage/controller/tests/controller_fixture.h"

#include "editor/stage/operations/tools.h"
#include "model/instance.h"
#include "model/movie_model.h"
#include "model/shape_element.h"
#include "model/tests/render_fixture.h"

#include <algorithm>
#include <cmath>

namespace {

class ReshapeToolTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        InstallDrawingTools();
        GetEditorState().SetTool(kToolReshape, 0);
        // A 120 × 100 rectangle about (100, 75): its top edge from (40, 25) to (160, 25).
        const int32_t line = M().m_lineStyles.FindLineStyle(1.0f, 0x000000, 100);
        shapeId = render_fixture::AddRect(M(), 120, 100, 0, line)->m_id;
        render_fixture::Place(M(), f.FirstLayer()->GetFrame(1), ElementKind::Shape, shapeId, 100, 75);
        Settle();
    }
    void TearDown() override {
        StageController::SetToolBranch(kToolReshape, nullptr);
        for (int32_t tool : {kToolDraw, kToolInkBottle, kToolPaintBucket, kToolZoomIn, kToolZoomOut, kToolHand,
                             kToolEyedropper})
            StageController::SetToolBranch(tool, nullptr);
        ControllerTest::TearDown();
    }
    // The frame shown again and the movie as it stands the step before the next.
    void Settle() {
        Refresh();
        InvalidateCurrentContours(); // the snapshot as a load gives it
        Baseline();
    }
    // By the shape's id: an undo loads the movie anew.
    CFillRegion& Outline() { return M().FindShape(shapeId)->m_regions.front(); }

    int32_t shapeId = 0;
};

// A click on an edge adds a point on it; on a corner it adds none; both are one step.
TEST_F(ReshapeToolTest, ClickAddsAPoint) {
    Click(100, 25);
    ASSERT_EQ(Outline().m_points.size(), 5u);
    EXPECT_DOUBLE_EQ(Outline().m_points[0].m_end.x, 0);
    EXPECT_DOUBLE_EQ(Outline().m_points[0].m_end.y, -50);
    EXPECT_DOUBLE_EQ(Outline().m_points[1].m_end.x, 60);
    EXPECT_EQ(document.m_ids, std::vector<int>{195});
    InvalidateCurrentContours();
    ExpectUndoAndRedoRestore(document, M(), "add point");

    Settle();
    Click(160, 125);
    EXPECT_EQ(Outline().m_points.size(), 5u);
    EXPECT_EQ(document.m_ids, std::vector<int>{195});
}

// Dragging the middle of a straight edge bends it through the release point; dragging the curve back onto
// the chord straightens it; a click on the curve splits it at the click.
TEST_F(ReshapeToolTest, BendAndStraighten) {
    Drag(100, 25, {{100, 30}, {100, 45}}, false, false);
    CPathPoint& top = Outline().m_points[0];
    ASSERT_EQ(top.m_straight, 0);
    EXPECT_DOUBLE_EQ(top.m_control.x, 0);
    EXPECT_DOUBLE_EQ(top.m_control.y, -10);
    EXPECT_EQ(document.m_ids, std::vector<int>{196});
    InvalidateCurrentContours();
    ExpectUndoAndRedoRestore(document, M(), "bend");

    Settle();
    Click(100, 45);
    ASSERT_EQ(Outline().m_points.size(), 5u);
    const CPathPoint& half = Outline().m_points[0];
    EXPECT_EQ(half.m_straight, 0);
    EXPECT_NEAR(half.m_end.x, 0, 0.5);
    EXPECT_NEAR(half.m_end.y, -30, 0.5);
    // The tangent at the top of the curve is horizontal: both halves' controls lie on it.
    EXPECT_NEAR(half.m_control.y, -30, 0.5);
    EXPECT_NEAR(Outline().m_points[1].m_control.y, -30, 0.5);
    document.Undo(1);
    Settle();

    Drag(100, 45, {{100, 40}, {100, 25}}, false, false);
    EXPECT_EQ(Outline().m_points[0].m_straight, 1);
    EXPECT_EQ(Outline().m_points[0].m_control.x, Outline().m_points[0].m_end.x);
    EXPECT_EQ(document.m_ids.back(), 196);
}

// Esc during a drag changes nothing; a drag of the edge within a pixel changes nothing but is a step.
TEST_F(ReshapeToolTest, EscapeAndSmallDrag) {
    Press(100, 25);
    MoveTo(100, 60);
    stage.OnKeyDown(StageKey::Escape, {});
    Up(100, 60);
    EXPECT_EQ(Outline().m_points[0].m_straight, 1);
    EXPECT_TRUE(document.m_ids.empty());
    EXPECT_FALSE(surface.m_captured);

    Drag(100, 25, {{100, 26}}, false, false);
    EXPECT_EQ(Outline().m_points[0].m_straight, 1);
    EXPECT_EQ(document.m_ids, std::vector<int>{196});
}

// Off the outlines the Reshape tool moves a shape by its body, as the Transform tool does (one step), and
// a press on nothing starts a band that selects what it holds.
TEST_F(ReshapeToolTest, TheBodyMovesTheShapeAndEmptySpaceStartsABand) {
    const int32_t fill = M().m_fillStyles.AddSolidFill(0x00FF00, 100);
    CLayer* layer = Scene().CreateLayer("", 1, false);
    CInstance* box = render_fixture::Place(M(), layer->GetFrame(1), ElementKind::Shape,
                                           render_fixture::AddRect(M(), 40, 40, fill, 0)->m_id, 100, 75);
    const int32_t boxId = box->m_instanceId;
    const double x = box->m_positionX, y = box->m_positionY;
    Settle();
    Press(128, 103);
    EXPECT_EQ(stage.GetDragState(), StageController::kBand);
    MoveTo(120, 100);
    MoveTo(70, 45);
    Up(70, 45);
    const std::vector<int32_t> selected = SelectedIds();
    EXPECT_NE(std::find(selected.begin(), selected.end(), boxId), selected.end());
    EXPECT_EQ(stage.GetDragState(), StageController::kIdle);
    EXPECT_TRUE(document.m_ids.empty());

    Settle();
    Press(100, 75);
    EXPECT_EQ(stage.GetDragState(), StageController::kPressedInBox);
    MoveTo(100, 75);
    MoveTo(110, 80);
    EXPECT_EQ(stage.GetDragState(), StageController::kMoving);
    Up(110, 80);
    box = layer->GetFrame(1)->FindInstance(boxId);
    ASSERT_NE(box, nullptr);
    EXPECT_DOUBLE_EQ(box->m_positionX, x + 10);
    EXPECT_DOUBLE_EQ(box->m_positionY, y + 5);
    EXPECT_EQ(document.m_ids, std::vector<int>{205});
    InvalidateCurrentContours();
    // Undo and redo load the movie again: the scene and the layer above are gone from here on.
    ExpectUndoAndRedoRestore(document, M(), "reshape move");
}

// The edge parameter and the bend stay finite where their formulas divide by nothing.
TEST(ReshapeGeometry, ParameterAndBendStayFinite) {
    struct Case {
        const char* what;
        CPoint2D p, p0, p1, p2;
        bool straight;
        double t; // < 0: only finite and inside (0, 1)
    };
    const Case cases[] = {
        {"straight, a quarter along", {25, 0}, {0, 0}, {100, 0}, {100, 0}, true, 0.25},
        {"curve, its top", {50, 25}, {0, 0}, {50, 50}, {100, 0}, false, 0.5},
        {"control on the chord's middle", {50, 0}, {0, 0}, {50, 0}, {100, 0}, false, 0.5},
        {"edge of no length", {3, 3}, {5, 5}, {5, 5}, {5, 5}, false, 0.5},
        {"press at the start", {0, 0}, {0, 0}, {100, 0}, {100, 0}, true, -1},
        {"press past the end", {150, 0}, {0, 0}, {100, 0}, {100, 0}, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double t = ReshapeParameter(c.p, c.p0, c.p1, c.p2, c.straight);
        EXPECT_GT(t, 0.0);
        EXPECT_LT(t, 1.0);
        if (c.t >= 0) {
            EXPECT_NEAR(t, c.t, 1e-9);
        }
        const CPoint2D bend = BendControl({c.p.x, c.p.y + 10}, c.p0, c.p2, t);
        EXPECT_TRUE(std::isfinite(bend.x) && std::isfinite(bend.y));
        CPoint2D first, second;
        SplitCurveAt(c.p0, c.p1, c.p2, c.p, t, first, second);
        EXPECT_TRUE(std::isfinite(first.x) && std::isfinite(first.y) && std::isfinite(second.x) &&
                    std::isfinite(second.y));
    }
}

} // namespace
