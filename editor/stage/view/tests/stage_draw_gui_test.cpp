// Drawing on the real stage under Xvfb with the simulated mouse: a rectangle, a Shift square, an oval, a
// polygon, a star, a closed Pencil loop and a Pen path with a curve, each one history step (the star two);
// screenshots show the fill inside each shape and the stroke on its edge.
#include "editor/stage/operations/tools.h"
#include "editor/stage/view/tests/stage_gui_fixture.h"
#include "model/shape_element.h"

// The program's application and X server come with draw_view_gui_test.cpp, in the same test program.

namespace {

class StageDrawTest : public StageGuiTest {
protected:
    void Use(int32_t subTool) {
        SelectTool(kToolDraw, subTool, false, true);
        guitest::Yield(30);
    }
    // A press and release that leave a gesture running (the Pen's and the Star's), then a pause longer
    // than the double-click time, so that the next click is a click of its own.
    void ClickKeeping(const wxPoint& p) {
        Through(p);
        m_sim.MouseDown();
        guitest::Yield(60);
        m_sim.MouseUp();
        guitest::Yield(600);
    }
    size_t Instances() {
        size_t n = 0;
        for (const auto& layer : GetCurrentTimeline()->m_layers)
            for (const auto& frame : layer->m_frames)
                n += frame ? frame->m_instances.size() : 0;
        return n;
    }
    const CShapeElement* LastShape() {
        const CInstance* i = GetFirstSelectedInstance();
        return i ? GetCurrentMovie()->FindShape(i->FirstElementId()) : nullptr;
    }
    // The stage without the selection's handles over the shapes, as the screen shows it.
    wxImage GrabShapes(const std::string& name) {
        ClearTimelineSelection();
        RedrawStageFull(true);
        guitest::Yield(60);
        return Grab(name);
    }
    // A dark stroke pixel within two pixels of the point.
    static bool StrokeNear(const wxImage& image, const wxPoint& p) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const Rgb c = At(image, p.x + dx, p.y + dy);
                if (c.r < 90 && c.g < 90 && c.b < 90)
                    return true;
            }
        return false;
    }
};

TEST_F(StageDrawTest, ShapesDrawnWithTheMouse) {
    Start();
    CEditorState& state = GetEditorState();
    state.m_strokeOn = 1;
    state.m_strokeWidth = 2.0f;
    state.m_strokeColour = 0x000000;
    state.m_strokeAlpha = 100;
    state.m_fillKind = 1;
    state.m_fillColour = 0x0000FF; // red
    state.m_fillAlpha = 100;
    const Rgb red{255, 0, 0};

    struct Case {
        const char* what;
        int32_t subTool;
        std::vector<wxPoint> path; // stage points: the press, the moves, the release at the last
        bool shift;
        wxPoint inside, edge;
    };
    const Case cases[] = {
        {"rectangle", kDrawRectangle, {{40, 40}, {80, 70}, {120, 100}}, false, {80, 70}, {40, 70}},
        {"oval", kDrawOval, {{260, 40}, {300, 70}, {360, 100}}, false, {310, 70}, {260, 70}},
        {"polygon", kDrawPolygon, {{80, 200}, {100, 200}, {120, 200}}, false, {80, 200}, {120, 200}},
        {"pencil loop",
         kDrawPencil,
         {{300, 160}, {340, 160}, {380, 160}, {380, 200}, {380, 240}, {340, 240}, {300, 240}, {300, 200}, {301, 162}},
         false,
         {340, 200},
         {380, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Use(c.subTool);
        const int steps = Doc().GetHistoryIndex();
        const size_t before = Instances();
        Down(Window(c.path[0].x, c.path[0].y));
        for (size_t k = 1; k < c.path.size(); ++k)
            Through(Window(c.path[k].x, c.path[k].y));
        Release();
        EXPECT_EQ(Instances(), before + 1);
        EXPECT_EQ(Doc().GetHistoryIndex(), steps + 1);
        const wxImage image = GrabShapes(std::string("draw-") + c.what);
        const wxPoint inside = Window(c.inside.x, c.inside.y);
        EXPECT_EQ(At(image, inside.x, inside.y), red);
        EXPECT_TRUE(StrokeNear(image, Window(c.edge.x, c.edge.y)));
    }

    // Shift held: the square takes the drag's larger side.
    Use(kDrawRectangle);
    m_sim.KeyDown(WXK_SHIFT);
    guitest::Yield(40);
    Down(Window(160, 40));
    Through(Window(180, 50));
    Through(Window(230, 80));
    Release();
    m_sim.KeyUp(WXK_SHIFT);
    guitest::Yield(40);
    const CShapeElement* square = LastShape();
    ASSERT_NE(square, nullptr);
    EXPECT_NEAR(square->m_right - square->m_left, 70 / View().zoom, 1.0);
    EXPECT_NEAR(square->m_bottom - square->m_top, 70 / View().zoom, 1.0);

    // The star: the first release fixes the outer point, the second press makes it; two steps.
    Use(kDrawStar);
    int steps = Doc().GetHistoryIndex();
    Down(Window(200, 320));
    Through(Window(200, 300));
    Through(Window(200, 270));
    ClickKeeping(Window(200, 270));
    Through(Window(205, 305));
    Through(Window(206, 306));
    m_sim.MouseDown();
    guitest::WaitFor([&] { return !Stage()->IsDragging(); });
    m_sim.MouseUp();
    guitest::Yield(60);
    EXPECT_EQ(Doc().GetHistoryIndex(), steps + 2);
    wxImage image = GrabShapes("draw-star");
    EXPECT_EQ(At(image, Window(200, 320).x, Window(200, 320).y), red);

    // The Pen (clear of the stage's bottom border at 300, whose press would resize the stage): two corners,
    // a curve dragged out of the third point, a double click ends it.
    Use(kDrawPen);
    steps = Doc().GetHistoryIndex();
    const size_t before = Instances();
    ClickKeeping(Window(40, 340));
    ClickKeeping(Window(140, 340));
    Through(Window(140, 380));
    m_sim.MouseDown();
    guitest::Yield(40);
    Through(Window(150, 390));
    Through(Window(170, 400));
    m_sim.MouseUp();
    guitest::Yield(600);
    Through(Window(100, 390));
    m_sim.MouseDblClick();
    ASSERT_TRUE(guitest::WaitFor([&] { return !Stage()->IsDragging(); }));
    guitest::Yield(60);
    EXPECT_EQ(Instances(), before + 1);
    EXPECT_EQ(Doc().GetHistoryIndex(), steps + 1);
    const CShapeElement* path = LastShape();
    ASSERT_NE(path, nullptr);
    ASSERT_FALSE(path->m_regions.empty());
    bool curve = false;
    for (const CPathPoint& p : path->m_regions.front().m_points)
        curve = curve || p.m_straight == 0;
    EXPECT_TRUE(curve);
    image = GrabShapes("draw-pen");
    EXPECT_TRUE(StrokeNear(image, Window(90, 340)));
}

} // namespace
