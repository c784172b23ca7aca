#include "editor/stage/controller/draw_tool.h"
#include "editor/stage/controller/tests/controller_fixture.h"

#include "editor/stage/operations/tools.h"
#include "model/instance.h"
#include "model/layer.h"
#include "model/movie_model.h"
#include "model/shape_element.h"
#include "model/tests/render_fixture.h"

#include <cmath>

namespace {

using render_fixture::kOriginX;
using render_fixture::kOriginY;

// The stage with its drawing tools, the Draw tool's sub-tool chosen per test.
class DrawToolTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        InstallDrawingTools();
        Baseline();
    }
    void TearDown() override {
        for (int32_t tool : {kToolDraw, kToolInkBottle, kToolPaintBucket, kToolZoomIn, kToolZoomOut, kToolHand,
                             kToolEyedropper})
            StageController::SetToolBranch(tool, nullptr);
        ControllerTest::TearDown();
    }
    void Use(int32_t subTool) { GetEditorState().SetTool(kToolDraw, subTool); }
    const DrawToolBranch& Draw() { return GetDrawToolBranch(); }
    // Through the current timeline: an undo loads the movie anew.
    size_t InstanceCount() {
        size_t n = 0;
        for (const auto& layer : GetCurrentTimeline()->m_layers)
            for (const auto& frame : layer->m_frames)
                n += frame ? frame->m_instances.size() : 0;
        return n;
    }
    // The instance the last gesture made (the selection's head) and its shape.
    CInstance* Made() { return GetFirstSelectedInstance(); }
    CShapeElement* ShapeOf(const CInstance* i) { return i ? M().FindShape(i->FirstElementId()) : nullptr; }
    // Centre (pixels) and size of the made shape.
    struct Extent {
        double cx, cy, w, h;
    };
    Extent ExtentOf(const CInstance* i) {
        const CShapeElement* s = ShapeOf(i);
        if (!s)
            return {0, 0, 0, 0};
        return {i->m_positionX - kOriginX + (s->m_left + s->m_right) / 2 - i->m_originX,
                i->m_positionY - kOriginY + (s->m_top + s->m_bottom) / 2 - i->m_originY, s->m_right - s->m_left,
                s->m_bottom - s->m_top};
    }
    // Path points of the made shape's first outline, ends only.
    size_t OutlinePoints(const CInstance* i) {
        const CShapeElement* s = ShapeOf(i);
        return s && !s->m_regions.empty() ? s->m_regions.front().m_points.size() : 0;
    }
    bool Closed(const CInstance* i) {
        const CShapeElement* s = ShapeOf(i);
        return s && !s->m_regions.empty() && s->m_regions.front().m_closed;
    }
};

// Each drawing gesture makes one shape on a layer of its own, selected, with undo step 192, the Transform
// button pressed after it; undo and redo give the movie back byte for byte.
TEST_F(DrawToolTest, GesturesMakeShapes) {
    struct Case {
        const char* what;
        int32_t subTool;
        std::vector<std::pair<double, double>> path; // from (20, 20)
        bool shift;
        double cx, cy, w, h; // expected extent in pixels; w < 0: not checked
        bool closed;
    };
    const Case cases[] = {
        {"rectangle", kDrawRectangle, {{50, 40}, {80, 60}}, false, 50, 40, 60, 40, true},
        {"shift square takes the larger side", kDrawRectangle, {{80, 40}}, true, 50, 50, 60, 60, true},
        {"oval", kDrawOval, {{100, 60}}, false, 60, 40, 80, 40, true},
        {"shift circle", kDrawOval, {{60, 100}}, true, 60, 60, 80, 80, true},
        {"round rectangle", kDrawRoundRectangle, {{80, 60}}, false, 50, 40, -1, -1, true},
        {"line", kDrawLine, {{120, 70}}, false, 70, 45, -1, -1, false},
        {"polygon", kDrawPolygon, {{60, 20}}, false, 20, 20, -1, -1, true},
        {"pencil loop back to the start",
         kDrawPencil,
         {{40, 20}, {60, 20}, {60, 40}, {60, 60}, {40, 60}, {20, 60}, {20, 40}, {21, 22}},
         false,
         40,
         40,
         -1,
         -1,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Use(c.subTool);
        const size_t before = InstanceCount();
        surface.m_clicks.clear();
        document.m_ids.clear();
        Drag(20, 20, c.path, c.shift, false);
        ASSERT_EQ(InstanceCount(), before + 1);
        CInstance* made = Made();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->m_layerId, GetCurrentLayer()->m_id);
        const Extent e = ExtentOf(made);
        if (c.w >= 0) {
            EXPECT_NEAR(e.cx, c.cx, 0.5);
            EXPECT_NEAR(e.cy, c.cy, 0.5);
            EXPECT_NEAR(e.w, c.w, 0.5);
            EXPECT_NEAR(e.h, c.h, 0.5);
        }
        EXPECT_EQ(Closed(made), c.closed);
        EXPECT_EQ(document.m_ids, std::vector<int>{192});
        EXPECT_EQ(surface.m_clicks, std::vector<int>{1088});
        EXPECT_FALSE(surface.m_captured);
        InvalidateCurrentContours(); // as after a load
        ExpectUndoAndRedoRestore(document, M(), c.what);
    }
}

// Gestures that make nothing: a click without a move still records its step; Esc mid-drag records none
// and leaves the movie as it was.
TEST_F(DrawToolTest, NothingMade) {
    Use(kDrawRectangle);
    const auto bytes = StoredMovieBytes(M());
    Click(30, 30);
    EXPECT_EQ(InstanceCount(), 0u);
    EXPECT_EQ(document.m_ids, std::vector<int>{192});
    EXPECT_FALSE(stage.IsDragging());

    document.m_ids.clear();
    Press(30, 30);
    MoveTo(80, 70);
    EXPECT_TRUE(surface.m_captured);
    EXPECT_FALSE(stage.BuildOverlay().empty());
    stage.OnKeyDown(StageKey::Escape, {});
    Up(80, 70);
    EXPECT_EQ(InstanceCount(), 0u);
    EXPECT_TRUE(document.m_ids.empty());
    EXPECT_FALSE(surface.m_captured);
    EXPECT_EQ(StoredMovieBytes(M()), bytes);
}

// Shift pressed mid-drag turns the rectangle into a square at once, released back into the rectangle.
TEST_F(DrawToolTest, ShiftKeyMidDrag) {
    Use(kDrawRectangle);
    Press(20, 20);
    MoveTo(80, 40);
    EXPECT_EQ(Draw().ShapeKind(), kDrawRectangle);
    stage.OnKeyDown(StageKey::Shift, {0, 0, true, false});
    EXPECT_EQ(Draw().ShapeKind(), DrawToolBranch::kSquare);
    stage.OnKeyUp(StageKey::Shift, {});
    EXPECT_EQ(Draw().ShapeKind(), kDrawRectangle);
    Up(80, 40);
    EXPECT_NEAR(ExtentOf(Made()).h, 20, 0.5);
}

// The constrained line: the drag's angle decides between horizontal, diagonal and vertical.
TEST_F(DrawToolTest, ConstrainedLine) {
    struct Case {
        double dx, dy; // the pointer's offset from the start
        double ex, ey; // the end's
    };
    const Case cases[] = {
        {100, 17.6, 100, 0},     // 10 degrees
        {100, 83.9, 100, 100},   // 40
        {17.6, 100, 0, 100},     // 80
        {-100, 83.9, -100, 100}, // 140
        {0, 30, 0, 30},          // straight below
    };
    const CPoint2D start(20, 120);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        const CPoint2D end = ConstrainLineEnd(start, {start.x + c.dx, start.y + c.dy}, c.dx, c.dy);
        EXPECT_NEAR(end.x - start.x, c.ex, 1e-9);
        EXPECT_NEAR(end.y - start.y, c.ey, 1e-9);
    }
    // Through the stage: a Shift line at 10 degrees comes out horizontal.
    Use(kDrawLine);
    Drag(20, 50, {{120, 68}}, true);
    const CShapeElement* s = ShapeOf(Made());
    ASSERT_NE(s, nullptr);
    EXPECT_NEAR(s->m_bottom - s->m_top, 0.0, 1e-9);
    EXPECT_NEAR(s->m_right - s->m_left, 100.0, 0.5);
}

// Shift on a Pencil stroke: the last segment's direction picks the horizontal or the vertical run, and the
// run follows only that coordinate of the pointer.
TEST_F(DrawToolTest, PencilRuns) {
    struct Case {
        const char* what;
        double lastX, lastY; // the move before Shift, from (20, 20)
        int kind;
    };
    const Case cases[] = {
        {"wider than tall", 40, 25, DrawToolBranch::kHorizontalRun},
        {"taller than wide", 25, 40, DrawToolBranch::kVerticalRun},
        {"diagonal after one segment", 30, 30, DrawToolBranch::kHorizontalRun},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Use(kDrawPencil);
        Press(20, 20);
        MoveTo(c.lastX, c.lastY);
        MoveTo(c.lastX + 17, c.lastY + 19, true);
        EXPECT_EQ(Draw().ShapeKind(), c.kind);
        const CPoint2D last = Draw().Points().back();
        if (c.kind == DrawToolBranch::kHorizontalRun) {
            EXPECT_EQ(last.x, c.lastX + 17);
            EXPECT_EQ(last.y, c.lastY);
        } else {
            EXPECT_EQ(last.x, c.lastX);
            EXPECT_EQ(last.y, c.lastY + 19);
        }
        stage.OnKeyDown(StageKey::Escape, {});
    }
}

// A stroke or path ending within 4 units of its start is closed, 5 units away it stays open.
TEST_F(DrawToolTest, ClosingRule) {
    for (double gap : {4.0, 5.0}) {
        SCOPED_TRACE(gap);
        Use(kDrawPencil);
        Drag(20, 20, {{60, 20}, {60, 60}, {20, 60}, {20 + gap, 20 + gap}});
        EXPECT_EQ(Closed(Made()), gap == 4.0);

        Use(kDrawPen);
        for (auto [x, y] : std::vector<std::pair<double, double>>{{20, 80}, {60, 80}, {60, 120}, {20 + gap, 80 + gap}})
            Click(x, y);
        stage.OnRButtonUp(At(0, 0));
        EXPECT_EQ(Closed(Made()), gap == 4.0);
    }
}

// The Pen: clicks add corners, a drag after a press adds a curve; the right button ends the path without
// the floating point, with one undo step; every click is kept however long the path.
TEST_F(DrawToolTest, PenPath) {
    Use(kDrawPen);
    Click(20, 20);
    Click(80, 20);
    Press(80, 80);
    MoveTo(100, 90);
    EXPECT_EQ(stage.GetDragState(), DrawToolBranch::kPenTangent);
    Up(100, 90);
    MoveTo(150, 150);
    ASSERT_EQ(Draw().Anchors().size(), 3u);
    EXPECT_TRUE(Draw().Anchors()[2].curve);
    EXPECT_TRUE(document.m_ids.empty());
    stage.OnRButtonUp(At(150, 150));
    CInstance* made = Made();
    ASSERT_NE(made, nullptr);
    const CShapeElement* s = ShapeOf(made);
    ASSERT_EQ(s->m_regions.front().m_points.size(), 2u);
    const CPathPoint& curve = s->m_regions.front().m_points[1];
    EXPECT_EQ(curve.m_straight, 0);
    // The handle mirrored through the anchor: (60, 70) in pixels.
    EXPECT_NEAR(curve.m_control.x - curve.m_end.x, -20, 0.5);
    EXPECT_NEAR(curve.m_control.y - curve.m_end.y, -10, 0.5);
    EXPECT_EQ(document.m_ids, std::vector<int>{192});
    EXPECT_EQ(surface.m_clicks, std::vector<int>{1088});
    InvalidateCurrentContours();
    ExpectUndoAndRedoRestore(document, M(), "pen");

    // A long path keeps every click.
    document.m_ids.clear();
    for (int k = 0; k < 3000; ++k)
        Click(20 + k % 100, 20 + (k / 100) % 2 * 50 + k % 7);
    EXPECT_GE(Draw().Anchors().size(), 2900u);
    const size_t anchors = Draw().Anchors().size();
    stage.OnLButtonDblClk(At(0, 0));
    EXPECT_EQ(OutlinePoints(Made()), anchors - 1);
    EXPECT_EQ(document.m_ids, std::vector<int>{192});
}

// Esc ends a Pen path with what was drawn, as its own undo step.
TEST_F(DrawToolTest, PenEscape) {
    Use(kDrawPen);
    Click(20, 20);
    Click(80, 20);
    Click(80, 60);
    stage.OnKeyDown(StageKey::Escape, {});
    EXPECT_FALSE(stage.IsDragging());
    EXPECT_EQ(OutlinePoints(Made()), 2u);
    EXPECT_EQ(document.m_ids, std::vector<int>{192});
    InvalidateCurrentContours();
    ExpectUndoAndRedoRestore(document, M(), "pen escape");
}

// The Star: the first release fixes the outer point (a step of its own), the second press makes the star.
TEST_F(DrawToolTest, StarTwoSteps) {
    SetStarPoints(5);
    Use(kDrawStar);
    Press(100, 80);
    MoveTo(100, 30);
    Up(100, 30);
    EXPECT_TRUE(stage.IsDragging());
    EXPECT_TRUE(Draw().OuterFixed());
    EXPECT_EQ(document.m_ids, std::vector<int>{192});
    MoveTo(110, 70);
    EXPECT_EQ(Draw().Points().size(), 10u);
    Press(110, 70);
    Up(110, 70);
    EXPECT_FALSE(stage.IsDragging());
    CInstance* made = Made();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(Closed(made));
    EXPECT_EQ(OutlinePoints(made), 10u);
    EXPECT_EQ(document.m_ids, (std::vector<int>{192, 192}));
    EXPECT_NEAR(ExtentOf(made).h, 50 + 50 * std::cos(M_PI / 5), 1.0);
    InvalidateCurrentContours();
    ExpectUndoAndRedoRestore(document, M(), "star");
}

// Lock Current Tool keeps the Draw tool after each shape; the Text tool hands its box to text editing.
TEST_F(DrawToolTest, LockAndTextBox) {
    SetLockCurrentTool(1);
    Use(kDrawOval);
    Drag(20, 20, {{60, 50}});
    EXPECT_TRUE(surface.m_clicks.empty());
    SetLockCurrentTool(0);

    Use(kDrawText);
    document.m_ids.clear();
    Drag(30, 30, {{35, 33}});
    ASSERT_EQ(surface.m_textBoxes.size(), 1u);
    EXPECT_EQ(surface.m_textBoxes[0], (std::array<int32_t, 4>{30, 30, 50, 50}));
    EXPECT_TRUE(document.m_ids.empty());
}

// Pencil smoothing: a straight run is one segment, an L keeps its corner, a gentle arc becomes a few
// segments along it, a coarse one curves through its points, a jittered line is straightened.
// Motion-path mode, as the timeline's Motion Path menu arms it: the oval drawn becomes the target's path,
// the target and the path are selected together, the target's layer runs on to the path's last frame, the
// Transform tool follows and the mode ends with the shape.
TEST_F(DrawToolTest, AMotionPathIsSelectedWithItsTargetWhoseLayerRunsOn) {
    CInstance* target = Rect(40, 40, 20, 20);
    Show();
    Baseline();
    CLayer* owner = GetCurrentTimeline()->FindLayer(target->m_layerId);
    ASSERT_NE(owner, nullptr);
    ASSERT_LT(owner->GetFrameCount(), 20);
    OpsTest::stage.m_motionPathTarget = target;
    OpsTest::stage.m_shapeKind = kDrawOval;
    Use(kDrawOval);
    Drag(150, 100, {{170, 110}, {190, 130}});
    ASSERT_EQ(target->m_effects.size(), 1u);
    EXPECT_EQ(target->m_effects[0].m_endFrame, 20);
    EXPECT_EQ(owner->GetFrameCount(), 20) << "the target's layer runs to the end of its path";
    // The target heads the selection, the path follows it.
    ASSERT_EQ(Scene().m_selection.size(), 2u);
    EXPECT_EQ(Scene().m_selection[0].m_instanceId, target->m_instanceId);
    const CSelectionItem& second = Scene().m_selection[1];
    const CLayer* pathLayer = GetCurrentTimeline()->FindLayer(second.m_layerId);
    ASSERT_NE(pathLayer, nullptr);
    EXPECT_EQ(pathLayer->m_kind, LayerKind::Effect);
    const CFrame* pathFrame = pathLayer->GetFrame(second.m_frameNumber);
    const CInstance* path = pathFrame ? pathFrame->FindInstance(second.m_instanceId) : nullptr;
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->FirstKind(), ElementKind::EffectShape);
    EXPECT_EQ(OpsTest::stage.m_motionPathTarget, nullptr) << "the mode ends with the shape";
    EXPECT_EQ(document.m_ids, std::vector<int>{192});
    EXPECT_EQ(GetEditorState().m_tool, kToolTransform);
}

TEST(SmoothPencilStroke, Shapes) {
    std::vector<CPoint2D> straight, ell, gentle, coarse, jitter;
    for (int x = 0; x <= 100; ++x)
        straight.emplace_back(x, 0);
    for (int x = 0; x <= 100; ++x)
        ell.emplace_back(x, 0);
    for (int y = 1; y <= 100; ++y)
        ell.emplace_back(100, y);
    for (int k = 0; k <= 90; ++k)
        gentle.emplace_back(100 * std::cos(k * M_PI / 180), 100 * std::sin(k * M_PI / 180));
    for (int k = 0; k <= 180; k += 30)
        coarse.emplace_back(std::round(100 + 30 * std::cos(k * M_PI / 180)), std::round(100 + 30 * std::sin(k * M_PI / 180)));
    for (int x = 0; x <= 200; ++x)
        jitter.emplace_back(x, x % 2);
    // Where a quadratic segment passes halfway.
    auto middle = [](const std::vector<CPoint2D>& p, size_t k) {
        return CPoint2D(0.25 * p[k - 1].x + 0.5 * p[k].x + 0.25 * p[k + 1].x,
                        0.25 * p[k - 1].y + 0.5 * p[k].y + 0.25 * p[k + 1].y);
    };

    const auto s = SmoothPencilStroke(straight);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s.front().x, 0);
    EXPECT_EQ(s.back().x, 100);

    const auto l = SmoothPencilStroke(ell);
    EXPECT_LE(l.size(), 9u);
    EXPECT_EQ(l.size() % 2, 1u);
    double nearest = 1e9;
    for (size_t k = 0; k < l.size(); k += 2)
        nearest = std::min(nearest, std::hypot(l[k].x - 100, l[k].y));
    EXPECT_LT(nearest, 4.0);
    EXPECT_EQ(l.back().x, 100);
    EXPECT_EQ(l.back().y, 100);

    const auto g = SmoothPencilStroke(gentle);
    EXPECT_LE(g.size(), 15u);
    for (size_t k = 0; k < g.size(); ++k) {
        const CPoint2D q = k % 2 ? middle(g, k) : g[k];
        EXPECT_NEAR(std::hypot(q.x, q.y), 100, 5.0) << k;
    }

    const auto c = SmoothPencilStroke(coarse);
    bool curved = false;
    for (size_t k = 1; k < c.size(); k += 2) {
        const double mx = (c[k - 1].x + c[k + 1].x) / 2, my = (c[k - 1].y + c[k + 1].y) / 2;
        curved = curved || std::hypot(c[k].x - mx, c[k].y - my) > 1.5;
        const CPoint2D q = middle(c, k);
        EXPECT_NEAR(std::hypot(q.x - 100, q.y - 100), 30, 4.0) << k;
    }
    EXPECT_TRUE(curved);

    const auto j = SmoothPencilStroke(jitter);
    EXPECT_LE(j.size(), 5u);
    for (const CPoint2D& p : j)
        EXPECT_LE(std::fabs(p.y), 1.0);
}

} // namespace
