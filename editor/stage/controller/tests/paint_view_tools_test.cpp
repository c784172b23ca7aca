#include "editor/stage/controller/draw_tool.h"
#include "editor/stage/controller/paint_tools.h"
#include "editor/stage/controller/tests/controller_fixture.h"
#include "editor/stage/controller/view_tools.h"

#include "editor/stage/operations/tests/shape_pane_fake.h"
#include "editor/stage/operations/tools.h"
#include "model/instance.h"
#include "model/movie_model.h"
#include "model/shape_element.h"
#include "model/tests/render_fixture.h"

#include <cmath>

namespace {

class PaintViewToolsTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        InstallDrawingTools();
        ClearFillTransformTarget();
        SetMainFrame(&paneFrame);
        CEditorState& s = GetEditorState();
        s.m_strokeOn = 1;
        s.m_strokeWidth = 3.0f;
        s.m_strokeColour = 0x0000FF;
        s.m_strokeAlpha = 100;
        s.m_fillKind = 1;
        s.m_fillColour = 0x00FF00;
        s.m_fillAlpha = 100;
        s.m_stopCount = 0;
    }
    void TearDown() override {
        SetMainFrame(&frame);
        for (int32_t tool : {kToolDraw, kToolInkBottle, kToolPaintBucket, kToolZoomIn, kToolZoomOut, kToolHand,
                             kToolEyedropper})
            StageController::SetToolBranch(tool, nullptr);
        ControllerTest::TearDown();
    }
    void Use(int32_t tool, int32_t subTool = 0) {
        GetEditorState().SetTool(tool, subTool);
        stage.UpdateToolCursor();
    }
    // A filled and stroked rectangle at (x, y), shown.
    CInstance* FilledRect(double x, double y, double w, double h, int32_t fill) {
        const int32_t line = M().m_lineStyles.FindLineStyle(1.0f, 0x000000, 100);
        CLayer* layer = f.FirstLayer()->IsEmpty() ? f.FirstLayer() : Scene().CreateLayer("", 1, false);
        CInstance* i = render_fixture::Place(M(), layer->GetFrame(1), ElementKind::Shape,
                                             render_fixture::AddRect(M(), w, h, fill, line)->m_id, x, y);
        Refresh();
        InvalidateCurrentContours(); // the snapshot as a load gives it
        Baseline();
        return i;
    }
    // By the shape's id: an undo loads the movie anew, instances and all.
    CShapeElement* ShapeOf(int32_t shapeId) { return M().FindShape(shapeId); }
    double Zoom() {
        double ox, oy, sx, sy, zoom;
        int32_t border;
        GetCurrentViewTransform(ox, oy, sx, sy, zoom, border);
        return zoom;
    }
    void SetZoom(double zoom) {
        double ox, oy, sx, sy, old;
        int32_t border;
        GetCurrentViewTransform(ox, oy, sx, sy, old, border);
        SetStageView(ox, oy, sx, sy, zoom, border);
    }

    ShapePaneFrame paneFrame{log};
};

// A bucket click gives the shape the current fill; a radial drag places the gradient about the press with
// the drag's length as its radius; Esc after a move changes nothing. Each fill is one undo step.
TEST_F(PaintViewToolsTest, PaintBucket) {
    Use(kToolPaintBucket);
    const int32_t red = M().m_fillStyles.FindFillStyle(1, 0xFF0000, 100, 0, nullptr, 0);
    const int32_t a = FilledRect(100, 75, 120, 100, red)->FirstElementId();
    Press(100, 75);
    EXPECT_EQ(stage.GetDragState(), PaintBucketBranch::kPressed);
    Up(100, 75);
    const CFillStyle* fill = GetMovieFillStyle(ShapeOf(a)->m_fillStyleId);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->m_colour & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(document.m_ids, std::vector<int>{198});
    InvalidateCurrentContours();
    ExpectUndoAndRedoRestore(document, M(), "bucket click");

    // Radial: the press at (80, 70), 30 right and 40 down: radius 50.
    std::array<int32_t, 2> ratios{0, 255}, colours{0x64FFFFFF, 0x64000000};
    GetEditorState().SetFill(3, 0, 100, 2, ratios.data(), colours.data(), 0, false);
    Refresh();
    Baseline();
    Drag(80, 70, {{95, 90}, {110, 110}});
    EXPECT_EQ(GetMovieFillStyle(ShapeOf(a)->m_fillStyleId)->m_type, FillType::RadialGradient);
    const FillGeometry& g = ShapeOf(a)->m_fill;
    EXPECT_NEAR(g.m_fillCentre.x, -20, 1e-9);
    EXPECT_NEAR(g.m_fillCentre.y, -5, 1e-9);
    EXPECT_NEAR(g.m_fillXHandle.x - g.m_fillCentre.x, 50, 1e-9);
    EXPECT_NEAR(g.m_fillYHandle.y - g.m_fillCentre.y, 50, 1e-9);
    EXPECT_EQ(document.m_ids, std::vector<int>{198});

    // Esc after the first move: nothing applied, no step (the click's selection stays).
    GetEditorState().SetFill(1, 0x123456, 100, 0, nullptr, nullptr, 0, false);
    Refresh();
    InvalidateCurrentContours();
    Baseline();
    const int32_t fillBefore = ShapeOf(a)->m_fillStyleId;
    const CPoint2D centreBefore = ShapeOf(a)->m_fill.m_fillCentre;
    Press(100, 75);
    MoveTo(120, 90);
    EXPECT_EQ(stage.GetDragState(), PaintBucketBranch::kDragging);
    EXPECT_TRUE(surface.m_captured);
    stage.OnKeyDown(StageKey::Escape, {});
    Up(120, 90);
    EXPECT_FALSE(surface.m_captured);
    EXPECT_TRUE(document.m_ids.empty());
    EXPECT_EQ(ShapeOf(a)->m_fillStyleId, fillBefore);
    EXPECT_EQ(ShapeOf(a)->m_fill.m_fillCentre.x, centreBefore.x);
    EXPECT_EQ(ShapeOf(a)->m_fill.m_fillCentre.y, centreBefore.y);

    // Esc before any move still fills, and that fill is a step of its own.
    Press(100, 75);
    EXPECT_EQ(stage.GetDragState(), PaintBucketBranch::kPressed);
    stage.OnKeyDown(StageKey::Escape, {});
    EXPECT_FALSE(stage.IsDragging());
    EXPECT_EQ(GetMovieFillStyle(ShapeOf(a)->m_fillStyleId)->m_colour & 0xFFFFFF, 0x123456u);
    EXPECT_EQ(document.m_ids, std::vector<int>{198});
    Up(100, 75);
    EXPECT_EQ(document.m_ids, std::vector<int>{198});

    // Outside any fill nothing starts.
    Press(5, 140);
    EXPECT_FALSE(stage.IsDragging());
}

// The Ink Bottle on an outline gives the element the current stroke, as one undo step; on a fill nothing.
TEST_F(PaintViewToolsTest, InkBottle) {
    Use(kToolInkBottle);
    const int32_t a =
        FilledRect(100, 75, 120, 100, M().m_fillStyles.FindFillStyle(1, 0xFF0000, 100, 0, nullptr, 0))->FirstElementId();
    const int32_t before = ShapeOf(a)->m_lineStyleId;
    Click(100, 75);
    EXPECT_EQ(ShapeOf(a)->m_lineStyleId, before);
    EXPECT_TRUE(document.m_ids.empty());
    int part = 0, orientation = 0;
    HitTestAndSelect(160, 75, part, orientation, false);
    EXPECT_EQ(part, 2);
    Click(160, 75);
    const CLineStyle* line = GetMovieLineStyle(ShapeOf(a)->m_lineStyleId);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->m_width, 3.0f);
    EXPECT_EQ(line->m_colour & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(document.m_ids, std::vector<int>{235});
    EXPECT_TRUE(Scene().m_selection.empty());
    InvalidateCurrentContours();
    ExpectUndoAndRedoRestore(document, M(), "ink bottle");
}

// Zoom clicks double or halve about the release point, held to 0.1 ... 10; Shift + wheel zooms about the
// client centre; the wheel alone scrolls by the system's lines.
TEST_F(PaintViewToolsTest, ZoomAndWheel) {
    struct Case {
        int32_t tool;
        double from, to;
    };
    for (const Case c : {Case{kToolZoomIn, 1, 2}, Case{kToolZoomIn, 8, 10}, Case{kToolZoomOut, 0.15, 0.1},
                         Case{kToolZoomOut, 4, 2}}) {
        SCOPED_TRACE(c.from);
        SetZoom(c.from);
        Use(c.tool);
        surface.m_zooms.clear();
        Click(120, 80);
        ASSERT_EQ(surface.m_zooms.size(), 1u);
        EXPECT_DOUBLE_EQ(surface.m_zooms[0].zoom, c.to);
        EXPECT_EQ(surface.m_zooms[0].x, 120);
        EXPECT_DOUBLE_EQ(Zoom(), c.to);
    }
    Use(kToolTransform);
    SetZoom(1);
    surface.m_zooms.clear();
    stage.OnMouseWheel(-120, 3, {10, 10, true, false});
    ASSERT_EQ(surface.m_zooms.size(), 1u);
    EXPECT_EQ(surface.m_zooms[0].x, 400);
    EXPECT_EQ(surface.m_zooms[0].y, 300);
    EXPECT_DOUBLE_EQ(surface.m_zooms[0].zoom, 2);

    stage.OnMouseWheel(240, 3, {10, 10, false, false});
    stage.OnMouseWheel(-120, 3, {10, 10, false, true});
    stage.OnMouseWheel(120, -1, {10, 10, false, false});
    ASSERT_EQ(surface.m_scrolls.size(), 3u);
    EXPECT_EQ(surface.m_scrolls[0].axis, 1);
    EXPECT_EQ(surface.m_scrolls[0].count, -6);
    EXPECT_EQ(surface.m_scrolls[1].axis, 0);
    EXPECT_EQ(surface.m_scrolls[1].count, 3);
    EXPECT_TRUE(surface.m_scrolls[2].page);
}

// The Hand scrolls against the drag, never past the canvas's top-left.
TEST_F(PaintViewToolsTest, Hand) {
    Use(kToolHand);
    double ox, oy, sx, sy, zoom;
    int32_t border;
    GetCurrentViewTransform(ox, oy, sx, sy, zoom, border);
    Drag(100, 100, {{101, 101}, {131, 81}});
    double sx2, sy2;
    GetCurrentViewTransform(ox, oy, sx2, sy2, zoom, border);
    EXPECT_DOUBLE_EQ(sx2, sx - 30);
    EXPECT_DOUBLE_EQ(sy2, sy + 20);
    EXPECT_EQ(surface.m_cursor, 361);
    Drag(0, 0, {{1, 1}, {5000, 5000}});
    GetCurrentViewTransform(ox, oy, sx2, sy2, zoom, border);
    EXPECT_EQ(sx2, 0);
    EXPECT_EQ(sy2, 0);
}

// The Eyedropper's pixel becomes the fill colour (the stroke colour while the pane edits the stroke) of
// the selection, then the previous tool's button and the Paint Bucket's are pressed.
TEST_F(PaintViewToolsTest, Eyedropper) {
    CInstance* rect = FilledRect(100, 75, 120, 100, M().m_fillStyles.FindFillStyle(1, 0xFF0000, 100, 0, nullptr, 0));
    const int32_t a = rect->FirstElementId();
    Select({rect});
    Use(kToolDraw, kDrawPencil);
    Use(kToolEyedropper);
    surface.m_pixel = 0x336699;
    surface.m_clicks.clear();
    Click(10, 10);
    EXPECT_EQ(GetEditorState().m_fillColour, 0x336699u);
    EXPECT_EQ(GetMovieFillStyle(ShapeOf(a)->m_fillStyleId)->m_colour & 0xFFFFFF, 0x336699u);
    EXPECT_EQ(surface.m_clicks, (std::vector<int>{1091, 1097}));

    paneFrame.pane.m_editsStroke = true;
    surface.m_pixel = 0x445566;
    Click(10, 10);
    EXPECT_EQ(GetEditorState().m_strokeColour, 0x445566u);

    // Esc restores the previous tool without picking.
    paneFrame.pane.m_log.clear();
    surface.m_clicks.clear();
    stage.OnKeyDown(StageKey::Escape, {});
    EXPECT_TRUE(paneFrame.pane.m_log.empty());
    EXPECT_EQ(surface.m_clicks.back(), 1097);
}

} // namespace

namespace {

// A linear gradient's scale and angle by where its start handle lies from the centre.
TEST(FillEncoding, LinearScaleAndAngle) {
    struct Case {
        double dx, dy;
        int32_t scale, angle;
    };
    const Case cases[] = {
        {0.3, -0.5, 0, 0}, {0.2, -50, 10000, -1}, {0.4, 50, 10000, 1}, {-50, 0.1, 10000, -3},
        {25, 0.5, 5000, 3}, {30, 40, 10000, 9272}, {-30, 40, 10000, -9272},
    };
    for (const Case& c : cases) {
        int32_t scale = -7, angle = -7;
        EncodeLinearFill(c.dx, c.dy, 100, scale, angle);
        EXPECT_EQ(scale, c.scale) << c.dx << ", " << c.dy;
        EXPECT_EQ(angle, c.angle) << c.dx << ", " << c.dy;
    }
}

// Fill Transform on a linear gradient: a press picks the fill and shows its handles; dragging the start
// handle moves the end to its mirror through the centre and writes the fill back as one step; Esc during
// a drag leaves the fill as it was.
TEST_F(PaintViewToolsTest, FillTransformLinear) {
    Use(kToolFillTransform);
    std::array<CGradientStop, 2> stops;
    stops[0].m_ratio = 0, stops[0].m_colour = 0x64FFFFFF;
    stops[1].m_ratio = 255, stops[1].m_colour = 0x64000000;
    const int32_t linear = M().m_fillStyles.FindFillStyle(2, 0, 100, 2, stops.data(), 0);
    const int32_t a = FilledRect(100, 75, 120, 100, linear)->FirstElementId();
    Click(100, 75);
    const std::vector<OverlayShape> overlay = stage.BuildOverlay();
    EXPECT_EQ(overlay.size(), 4u); // the line, the centre and the two ends
    const FillGeometry before = ShapeOf(a)->m_fill;

    // The start handle at (160, 75): dragged up to (160, 45) the end goes to (40, 105).
    Press(160, 75);
    MoveTo(161, 74);
    MoveTo(160, 45);
    stage.OnKeyDown(StageKey::Escape, {});
    Up(160, 45);
    EXPECT_EQ(ShapeOf(a)->m_fill.m_fillXHandle.x, before.m_fillXHandle.x);
    EXPECT_EQ(ShapeOf(a)->m_fill.m_fillXHandle.y, before.m_fillXHandle.y);
    EXPECT_TRUE(document.m_ids.empty());

    Drag(160, 75, {{161, 74}, {160, 45}}, false, false);
    const FillGeometry& g = ShapeOf(a)->m_fill;
    EXPECT_DOUBLE_EQ(g.m_fillXHandle.x, 60);
    EXPECT_DOUBLE_EQ(g.m_fillXHandle.y, -30);
    EXPECT_EQ(g.m_fillScale, static_cast<int32_t>(std::hypot(60, 30) / 120 * 20000));
    EXPECT_EQ(g.m_fillRotation, static_cast<int32_t>(std::atan(-30.0 / 60.0) * 10000));
    EXPECT_EQ(document.m_ids, std::vector<int>{198});
    InvalidateCurrentContours();
    ExpectUndoAndRedoRestore(document, M(), "fill transform");
}

// A bitmap fill's box takes its handles as a selection box does: the right side dragged out stretches the
// bitmap and moves its centre; the frame shown afterwards is the box as it was left, and undo gives the fill
// back.
TEST_F(PaintViewToolsTest, FillTransformStretchesABitmapByItsBox) {
    Use(kToolFillTransform);
    const int32_t image = M().AddImage(NewBitmapElementFromImage(quarnel::Image(20, 20, 0xFF336699)));
    const int32_t fill = M().m_fillStyles.AddBitmapFill(image);
    const int32_t a = FilledRect(100, 75, 120, 100, fill)->FirstElementId();
    Click(100, 75);
    // The centre, the four corners and the midpoints of the box around the shape.
    ASSERT_EQ(GetFillTransformBranch().HandlePoints().size(), 9u);
    EXPECT_DOUBLE_EQ(GetFillTransformBranch().HandlePoints()[6].x, 160);

    Drag(160, 75, {{160, 75}, {180, 75}}, false, false);
    const CShapeElement& shape = *ShapeOf(a);
    EXPECT_NEAR(shape.m_bitmap->m_scaleX, 140.0 / 120.0, 1e-9);
    EXPECT_NEAR(shape.m_bitmap->m_scaleY, 1.0, 1e-9);
    EXPECT_NEAR(shape.m_fill.m_fillCentre.x, 10, 1e-9);
    EXPECT_NEAR(shape.m_fill.m_fillCentre.y, 0, 1e-9);
    EXPECT_EQ(document.m_ids, std::vector<int>{198});
    Refresh();
    ClearFillTransformTarget();
    Click(100, 75);
    const std::vector<CPoint2D>& shown = GetFillTransformBranch().HandlePoints();
    ASSERT_EQ(shown.size(), 9u);
    EXPECT_NEAR(shown[1].x, 40, 1e-6);
    EXPECT_NEAR(shown[2].x, 180, 1e-6);
    EXPECT_NEAR(shown[3].y, 125, 1e-6);
    InvalidateCurrentContours();
    ExpectUndoAndRedoRestore(document, M(), "bitmap box");
}

} // namespace
