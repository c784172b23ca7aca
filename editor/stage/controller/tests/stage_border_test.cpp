#include "editor/stage/controller/tests/controller_fixture.h"

#include "model/movie_model.h"

namespace {

// The stage seen with rulers of 22 pixels: its top-left corner at window pixel (22, 22).
class BorderTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        View(1.0);
    }
    // The current scene: an undo reloads the movie, and the scene with it.
    void View(double zoom) {
        GetCurrentTimeline()->SetView(1000, 1000, 1000, 1000, zoom, 22);
        surface.m_ruler = 22;
    }
    std::vector<CGuideLine> Guides() { return Scene().GetGuideLines(); }
};

// Stage edges dragged: the size follows, held between 1 and 2880 units, with one step 243 when it changed.
TEST_F(BorderTest, EdgeDragsResizeTheStageWithinLimits) {
    struct Case {
        const char* what;
        double zoom;
        double x0, y0, x1, y1;
        int mode;
        int32_t width, height;
    };
    // At 25 % the right edge is at x 72 and the bottom at y 59.5.
    const Case cases[] = {
        {"right edge out to 3000 units", 0.25, 72, 40, 772, 40, 2, 2880, 150},
        {"right edge left of the stage", 0.25, 72, 40, 10, 40, 2, 1, 150},
        {"bottom edge", 1.0, 100, 172, 100, 200, 3, 200, 178},
        {"bottom edge above the stage", 1.0, 100, 172, 100, 5, 3, 200, 1},
        {"corner", 1.0, 222, 172, 242, 192, 1, 220, 170},
    };
    for (const Case& c : cases) {
        M().m_stageWidth = 200, M().m_stageHeight = 150;
        Baseline();
        View(c.zoom);
        Press(c.x0, c.y0);
        EXPECT_EQ(stage.GetBorderMode(), c.mode) << c.what;
        MoveTo(c.x0 + 1, c.y0 + 1);
        EXPECT_EQ(stage.GetBorderMode(), c.mode * 10) << c.what;
        EXPECT_TRUE(surface.m_captured) << c.what;
        MoveTo(c.x1, c.y1);
        // The preview holds the side at 1 to 2880 units too.
        const ViewTransform view = GetCurrentTimeline()->GetViewTransform();
        const double previewW = (stage.DragPointX() - 22) / c.zoom;
        EXPECT_GE(previewW, 0) << c.what;
        EXPECT_LE(previewW, 2880 + 1 / c.zoom) << c.what;
        EXPECT_EQ(view.zoom, c.zoom);
        Up(c.x1, c.y1);
        EXPECT_EQ(M().m_stageWidth, c.width) << c.what;
        EXPECT_EQ(M().m_stageHeight, c.height) << c.what;
        EXPECT_EQ(document.m_ids, std::vector<int>{243}) << c.what;
        EXPECT_FALSE(surface.m_captured) << c.what;
        EXPECT_EQ(stage.GetBorderMode(), 0) << c.what;
        InvalidateCurrentContours(); // as after a load
        ExpectUndoAndRedoRestore(document, M(), c.what);
    }
    // Let go where it started: no step.
    M().m_stageWidth = 200, M().m_stageHeight = 150;
    Baseline();
    View(1.0);
    Press(222, 100);
    MoveTo(223, 100);
    Up(222, 100);
    EXPECT_EQ(M().m_stageWidth, 200);
    EXPECT_TRUE(document.m_ids.empty());
}

// The border can be grabbed only while a scene is edited and no element lies under the pointer.
TEST_F(BorderTest, BorderOnlyInAScene) {
    Scene().m_kind = TimelineKind::MovieClip;
    Press(222, 100);
    EXPECT_EQ(stage.GetBorderMode(), 0);
    EXPECT_EQ(stage.GetDragState(), StageController::kBand);
    Up(222, 100);
    Scene().m_kind = TimelineKind::Scene;
    Rect(200, 100, 20, 20); // reaches over the right edge at window x 222
    Show();
    Press(222, 122);
    EXPECT_EQ(stage.GetBorderMode(), 0);
    Up(222, 122);
}

// A guide pulled out of a ruler is added where it is let go; moved back onto its ruler or onto another
// guide it is gone.
TEST_F(BorderTest, GuidesFromRulersAndBack) {
    Press(10, 100);
    EXPECT_EQ(stage.GetBorderMode(), StageController::kGuideVertical);
    MoveTo(15, 100); // still over the ruler: the drag has not started
    EXPECT_EQ(stage.GetBorderMode(), StageController::kGuideVertical);
    EXPECT_FALSE(surface.m_captured);
    MoveTo(100, 100);
    EXPECT_EQ(stage.GetBorderMode(), 40);
    const std::vector<OverlayShape> shapes = stage.BuildOverlay();
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes.front().pen, 0x00FFFFu);
    Up(100, 100);
    EXPECT_EQ(Guides(), (std::vector<CGuideLine>{{1078, 0}}));

    Press(60, 10);
    MoveTo(60, 80);
    Up(60, 80);
    EXPECT_EQ(Guides().size(), 2u);
    EXPECT_EQ(Guides().front(), (CGuideLine{0, 1058}));

    // The vertical guide back onto its ruler.
    Press(100, 200);
    EXPECT_EQ(stage.GetBorderMode(), StageController::kGuideVertical);
    MoveTo(99, 200);
    MoveTo(5, 200);
    Up(5, 200);
    EXPECT_EQ(Guides(), (std::vector<CGuideLine>{{0, 1058}}));

    // A second horizontal guide dragged onto the first.
    Press(300, 10);
    MoveTo(300, 120);
    Up(300, 120);
    ASSERT_EQ(Guides().size(), 2u);
    Press(300, 120);
    MoveTo(300, 119);
    MoveTo(300, 80);
    Up(300, 80);
    EXPECT_EQ(Guides(), (std::vector<CGuideLine>{{0, 1058}}));
    EXPECT_TRUE(document.m_ids.empty());
}

} // namespace
