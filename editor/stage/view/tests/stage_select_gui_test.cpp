// Selecting and transforming on the real stage under Xvfb, driven by the simulated mouse and keys: moves,
// handle, turn and centre drags with their history steps, band selection, the stage border and a guide
// dragged out and back, the tool keys pressing the tools panel's buttons; screenshots of the handles, the
// move preview and what stays after the release.
#include "editor/stage/view/tests/stage_gui_fixture.h"

// The program's application and X server come with draw_view_gui_test.cpp, in the same test program.

namespace {

class StageSelectTest : public StageGuiTest {};

TEST_F(StageSelectTest, MoveHandleTurnCentreAndBandOnTheStage) {
    Start();
    GetEditorState().m_fillColour = 0x0000FF;
    CInstance* a = AddRect(100, 100, 80, 60);
    const int32_t layerA = a->m_layerId;
    const double x0 = a->m_positionX, y0 = a->m_positionY;

    // A press on the body selects; a drag moves by the pixels over the zoom, one step.
    int steps = Doc().GetHistoryIndex();
    Down(Window(80, 110));
    Through(Window(81, 110));
    Through(Window(111, 130));
    const wxImage mid = Grab("move-preview");
    // The magenta outline, displaced by (30, 20): the rectangle's left edge at stage x 60 + 30.
    const wxPoint edge = Window(90, 100);
    bool magenta = false;
    for (int dx = -1; dx <= 1; ++dx)
        magenta = magenta || At(mid, edge.x + dx, edge.y) == OfColorref(0xFF00FF);
    EXPECT_TRUE(magenta);
    Release();
    a = Reload(layerA);
    ASSERT_NE(a, nullptr);
    EXPECT_NEAR(a->m_positionX - x0, 30 / View().zoom, 1e-6);
    EXPECT_NEAR(a->m_positionY - y0, 20 / View().zoom, 1e-6);
    EXPECT_EQ(Doc().GetHistoryIndex(), steps + 1);

    // After the release: the handle box in the focus colour, its squares and the centre; no magenta left.
    RedrawStageFull(true);
    guitest::Yield(100);
    const wxImage after = Grab("handles");
    const CContourSet* set = SetOf(a);
    ASSERT_NE(set, nullptr);
    const double* bx = set->m_values + CContourSet::kBoxX;
    const double* by = set->m_values + CContourSet::kBoxY;
    const int midTopX = ViewTransform::TruncToInt((bx[0] + bx[1]) / 2 + 10), topY = ViewTransform::TruncToInt(by[0]);
    EXPECT_EQ(At(after, midTopX + 10, topY), OfColorref(0xFF9900));
    EXPECT_EQ(At(after, ViewTransform::TruncToInt(bx[0]) + 1, ViewTransform::TruncToInt(by[0]) + 1),
              OfColorref(0xFCD6C5));
    const int cx = ViewTransform::TruncToInt(set->m_values[CContourSet::kCentreX]);
    const int cy = ViewTransform::TruncToInt(set->m_values[CContourSet::kCentreY]);
    EXPECT_EQ(At(after, cx, cy), OfColorref(0x00FFFF));
    int magentaLeft = 0;
    for (int y = 0; y < after.GetHeight(); y += 2)
        for (int x = 0; x < after.GetWidth(); x += 2)
            magentaLeft += At(after, x, y) == OfColorref(0xFF00FF);
    EXPECT_EQ(magentaLeft, 0);

    // A corner dragged out scales, a drag from just off the corner turns, the centre moves: one step each.
    const struct HandleCase {
        const char* what;
        int corner;    // box point to start from, -1 the centre
        int off;       // pixels off that point, outwards
        wxPoint by;    // the drag
        bool (*done)(const CInstance&, double pivot);
    } handles[] = {
        {"corner", 2, 0, {40, 30}, [](const CInstance& i, double) { return i.m_scaleX > 1.2; }},
        {"turn", 2, 6, {-60, 40}, [](const CInstance& i, double) { return i.m_transformKind != 0; }},
        {"centre", -1, 0, {15, 5}, [](const CInstance& i, double pivot) { return i.m_pivotX != pivot; }},
    };
    for (const HandleCase& h : handles) {
        RedrawStageFull(true);
        guitest::Yield(50);
        set = SetOf(a);
        ASSERT_NE(set, nullptr) << h.what;
        const double* v = set->m_values;
        const wxPoint from = h.corner < 0 ? wxPoint(ViewTransform::TruncToInt(v[CContourSet::kCentreX]),
                                                    ViewTransform::TruncToInt(v[CContourSet::kCentreY]))
                                          : wxPoint(ViewTransform::TruncToInt(v[CContourSet::kBoxX + h.corner]) + h.off,
                                                    ViewTransform::TruncToInt(v[CContourSet::kBoxY + h.corner]) + h.off);
        const double pivot = a->m_pivotX;
        steps = Doc().GetHistoryIndex();
        DragWindow(from, from + h.by);
        a = Reload(layerA);
        EXPECT_TRUE(h.done(*a, pivot)) << h.what;
        EXPECT_EQ(Doc().GetHistoryIndex(), steps + 1) << h.what;
    }

    // A band over two of three.
    AddRect(300, 60, 30, 30);
    AddRect(360, 60, 30, 30);
    AddRect(360, 200, 30, 30);
    DragWindow(Window(270, 30), Window(390, 90));
    EXPECT_EQ(GetCurrentTimeline()->m_selection.size(), 2u);
}

TEST_F(StageSelectTest, StageBorderGuidesAndToolKeys) {
    Start();
    CMovieModel* movie = GetCurrentMovie();
    // At 10 % the right edge dragged far out stops at 2880 units, left of the stage at 1.
    Stage()->SetZoomPercent(10);
    guitest::Yield(100);
    const ViewTransform v = View();
    const int right = ViewTransform::TruncToInt(v.ToViewX(v.originX + movie->m_stageWidth));
    const int y = ViewTransform::TruncToInt(v.ToViewY(v.originY + movie->m_stageHeight / 2.0));
    const int far = ViewTransform::TruncToInt(v.ToViewX(v.originX + 3000));
    ASSERT_LT(far, Stage()->GetClientSize().x - 20);
    DragWindow({right, y}, {far, y});
    EXPECT_EQ(movie->m_stageWidth, 2880);
    const int right2 = ViewTransform::TruncToInt(v.ToViewX(v.originX + movie->m_stageWidth));
    DragWindow({right2, y}, {ViewTransform::TruncToInt(v.ToViewX(v.originX)) - 30, y});
    EXPECT_EQ(movie->m_stageWidth, 1);

    // A guide pulled from the left ruler, then dragged back onto it.
    Stage()->SetZoomPercent(100);
    guitest::Yield(100);
    const int ruler = Stage()->State().RulerSize();
    ASSERT_GT(ruler, 0);
    DragWindow({ruler / 2, 300}, {400, 300});
    ASSERT_EQ(GetCurrentTimeline()->GetGuideLines().size(), 1u);
    DragWindow({400, 350}, {ruler / 2, 350});
    EXPECT_TRUE(GetCurrentTimeline()->GetGuideLines().empty());

    // Each tool key presses its button.
    CGraphicsToolDlg* tools = Tools();
    ASSERT_NE(tools, nullptr);
    const struct {
        int key, button;
    } keys[] = {{'A', 1089}, {'N', 1090}, {'Y', 1091}, {'O', 1092}, {'P', 1094}, {'T', 1095}, {'I', 1096},
                {'K', 1097}, {'F', 1098}, {'B', 1099}, {'Z', 1100}, {'U', 1101}, {'H', 1102}, {'V', 1088}};
    for (const auto& k : keys) {
        ASSERT_TRUE(guitest::FocusOn(Stage()));
        guitest::PressKey(k.key);
        guitest::Yield(30);
        EXPECT_TRUE(tools->State().IsPressed(k.button)) << char(k.key);
    }
    guitest::SaveScreenshot(tools, "tools-panel");
}

} // namespace
