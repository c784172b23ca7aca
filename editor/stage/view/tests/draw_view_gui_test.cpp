// The stage in a movie document frame under Xvfb: the fixture scene over pasteboard, stage and canvas
// border with rulers, a guide and the grid as the screen shows them; a symbol's white area; the rulers
// hidden; the zoom box's buttons, a line scroll on the real bar and Ctrl+Enter; the Grid dialog's OK and
// Cancel.
#include "editor/frames/movie_document.h"
#include "editor/frames/movie_frame.h"
#include "editor/control_kit/number_edit.h"
#include "editor/shell/command_ids.h"
#include "editor/shell/panel_registry.h"
#include "editor/shell/tests/app_test_support.h"
#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/operations/shape_factory.h"
#include "editor/stage/windows/wx_canvas_zoom_dlg.h"
#include "editor/stage/view/tests/stage_pixels.h"
#include "editor/stage/windows/wx_draw_view.h"
#include "editor/stage/windows/wx_grid_pane.h"
#include "model/current_movie.h"
#include "model/editor_state.h"
#include "model/instance.h"
#include "model/movie_model.h"
#include "model/timeline.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

QUARNEL_GUI_TEST_APP(CApp);

namespace {

using namespace CommandIds;

Rgb OfRgb(uint32_t rgb) {
    return {int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)};
}

constexpr Rgb kPasteboard{223, 242, 252};
constexpr Rgb kStageColour{0x99, 0x66, 0x33}; // COLORREF 0x336699
constexpr Rgb kGrid{0xC0, 0xC0, 0xC0};
constexpr Rgb kRulerBand{0xDF, 0xF3, 0xF6};
constexpr Rgb kGuide{0, 255, 0};
constexpr Rgb kWhite{255, 255, 255};

class StageWindowTest : public AppTest {
protected:
    ScopedPanelFactory m_stageMaker{FrameViews::kStage, [](wxWindow* parent, wxDocument* document) -> wxWindow* {
                                        return new CDrawView(parent, document);
                                    }};
    uint8_t m_savedGrid[4] = {};

    void SetUp() override {
        const CEditorState& s = GetEditorState();
        m_savedGrid[0] = s.m_showGrid, m_savedGrid[1] = s.m_gridWidth, m_savedGrid[2] = s.m_gridHeight,
        m_savedGrid[3] = s.m_snapMode;
    }
    void TearDown() override {
        CEditorState& s = GetEditorState();
        s.m_showGrid = m_savedGrid[0], s.m_gridWidth = m_savedGrid[1], s.m_gridHeight = m_savedGrid[2],
        s.m_snapMode = m_savedGrid[3];
        s.m_gridColour = 0xC0C0C0;
    }

    void Start() {
        ASSERT_TRUE(App().InitInstance({}));
        Frame().SetSize(1200, 900);
        guitest::Yield(100);
        ASSERT_NE(Stage(), nullptr);
        // The first paint fits the view; the tool re-selection after it renders.
        ASSERT_TRUE(guitest::WaitFor([&] { return Rendered(); }));
    }
    CUntitledFrame* MovieFrame() {
        return dynamic_cast<CUntitledFrame*>(Documents()[0]->GetFirstView()->GetFrame());
    }
    CDrawView* Stage() { return dynamic_cast<CDrawView*>(MovieFrame()->GetStage()); }
    CUntitledDoc& Doc() { return *static_cast<CUntitledDoc*>(Documents()[0]); }
    bool Rendered() {
        CTimeline* timeline = GetCurrentTimeline();
        return timeline && timeline->m_viewSet && !Stage()->Renderer().BackBuffer().IsEmpty();
    }
    // Repaints in full and grabs the stage as the screen shows it.
    wxImage Shot(const std::string& name) {
        RedrawStageFull(true);
        guitest::Yield(100);
        guitest::SaveScreenshot(Stage(), name);
        return guitest::GrabWindow(Stage());
    }
    void Send(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        MovieFrame()->GetEventHandler()->ProcessEvent(event);
        guitest::Yield(50);
    }
    wxWindow* ZoomButton(int id) { return Stage()->GetZoomBox()->FindWindow(id); }
    ViewTransform View() { return GetCurrentTimeline()->GetViewTransform(); }

    // A filled rectangle of 100 × 60 at the stage's centre.
    void AddFixtureShape() {
        CMovieModel* movie = GetCurrentMovie();
        ShapeBox box{-50, -30, 50, 30, 0, 0, -50, -30, 50, 30};
        const int32_t id = AddRectangleShape(box);
        ASSERT_GE(id, 0);
        const ViewTransform v = View();
        ASSERT_NE(PlaceOnNewLayer(NewShapeInstance(id, v.originX + movie->m_stageWidth / 2.0,
                                                   v.originY + movie->m_stageHeight / 2.0, 0)),
                  nullptr);
    }
};

TEST_F(StageWindowTest, TheSceneShowsOverPasteboardStageRingsGridAndRulersAndASymbolIsWhite) {
    Start();
    CMovieModel* movie = GetCurrentMovie();
    movie->m_background = 0x336699;
    movie->m_canvasBorder = 1;
    GetEditorState().m_fillColour = 0x0000FF; // red in COLORREF order: the fixture's fill
    AddFixtureShape();
    CTimeline* scene = GetCurrentTimeline();
    const ViewTransform v = View();
    EXPECT_EQ(v.zoom, 1.0);
    EXPECT_EQ(v.border, 22);
    scene->AddGuideLine(int32_t(v.originX + 40), 0); // a vertical guide 40 units into the stage

    wxImage image = Shot("scene");
    const int x0 = v.StageLeft(), y0 = v.StageTop();
    const int cx = x0 + movie->m_stageWidth / 2, cy = y0 + movie->m_stageHeight / 2;
    ASSERT_GT(x0, 40);
    ASSERT_GT(y0, 40);
    EXPECT_EQ(At(image, x0 - 20, y0 + 30), kPasteboard);
    EXPECT_EQ(At(image, x0 + 20, y0 + 30), kStageColour);
    EXPECT_EQ(At(image, cx, cy), (Rgb{255, 0, 0}));
    for (int k : {0, 3, 7, 12})
        EXPECT_EQ(At(image, x0 - k, y0 + 30), OfRgb(kCanvasRingRgb[k])) << "ring " << k;
    // The ruler band, the major tick at the stage's left edge and its label.
    EXPECT_EQ(At(image, x0 + 5, 2), kRulerBand);
    EXPECT_EQ(At(image, x0, 10), (Rgb{0, 0, 0}));
    bool labelled = false;
    for (int y = 4; y < 16 && !labelled; ++y)
        for (int x = x0 + 2; x < x0 + 10; ++x)
            labelled = labelled || At(image, x, y).r < 128;
    EXPECT_TRUE(labelled);
    // The guide, green from the ruler down.
    EXPECT_EQ(At(image, x0 + 40, y0 + 30), kGuide);
    EXPECT_EQ(At(image, x0 + 40, 30), kGuide);

    // Spacing 4 at 10 %: grid lines one pixel apart over the stage.
    GetEditorState().m_showGrid = true;
    GetEditorState().m_gridWidth = GetEditorState().m_gridHeight = 4;
    Stage()->SetZoomPercent(10);
    image = Shot("grid-at-10");
    EXPECT_EQ(Stage()->GetZoomBox()->GetZoomText()->GetLabel(), "10%");
    const ViewTransform small = View();
    const int sx = small.StageLeft() + 20, sy = small.StageTop() + 20;
    EXPECT_EQ(At(image, sx, sy), kGrid);
    EXPECT_EQ(At(image, sx + 1, sy), kGrid);
    EXPECT_EQ(At(image, sx, sy + 1), kGrid);

    // A symbol: white, no stage, the grid over the whole drawing area.
    CTimeline* symbol = movie->CreateTimeline(TimelineKind::MovieClip, "clip");
    movie->m_currentTimelineId = symbol->m_id;
    movie->SetCurrentTimelineRef(symbol);
    GetEditorState().m_gridWidth = GetEditorState().m_gridHeight = 24;
    RedrawStageFull(true);
    ASSERT_TRUE(guitest::WaitFor([&] { return symbol->m_viewSet; }));
    image = Shot("symbol");
    const wxSize size = Stage()->GetClientSize();
    int gridPixels = 0, whitePixels = 0, others = 0;
    for (int y = 30; y < size.y - 30; y += 7)
        for (int x = 30; x < size.x - 30; ++x) {
            const Rgb c = At(image, x, y);
            gridPixels += c == kGrid;
            whitePixels += c == kWhite;
            others += !(c == kGrid) && !(c == kWhite);
        }
    EXPECT_GT(gridPixels, 0);
    EXPECT_GT(whitePixels, gridPixels);
    EXPECT_LT(others, 40); // the registration cross

    // Rulers hidden: no band, no corner box, no guide; the drawing area starts at the window's corner.
    movie->m_currentTimelineId = scene->m_id;
    movie->SetCurrentTimelineRef(scene);
    GetEditorState().m_showGrid = false;
    Send(kRulers);
    EXPECT_EQ(Stage()->State().RulerSize(), 0);
    // The command's own repaint, after the timeline took the new border.
    guitest::Yield(100);
    guitest::SaveScreenshot(Stage(), "no-rulers");
    image = guitest::GrabWindow(Stage());
    EXPECT_EQ(View().border, 0);
    EXPECT_EQ(At(image, View().StageLeft() + 3, View().StageTop() + 3), kStageColour);
    bool green = false, band = false;
    for (int y = 0; y < size.y - 17; ++y)
        for (int x = 0; x < size.x - 17; ++x) {
            green = green || At(image, x, y) == kGuide;
            band = band || At(image, x, y) == kRulerBand;
        }
    EXPECT_FALSE(green);
    EXPECT_FALSE(band);
    Send(kRulers);
    EXPECT_EQ(Stage()->State().RulerSize(), 22);
}

TEST_F(StageWindowTest, TheZoomBoxZoomsTheRealBarScrollsAndCtrlEnterRunsTestMovie) {
    Start();
    CCanvasZoomDlg* box = Stage()->GetZoomBox();
    ASSERT_NE(box, nullptr);
    const int history = Doc().GetHistoryIndex();
    auto text = [&] { return box->GetZoomText()->GetLabel().utf8_string(); };

    guitest::Click(ZoomButton(CCanvasZoomDlg::kZoomIn));
    EXPECT_DOUBLE_EQ(View().zoom, 1.5);
    EXPECT_EQ(text(), "150%");
    EXPECT_EQ(box->GetSlider()->GetValue(), 11);
    guitest::Click(ZoomButton(CCanvasZoomDlg::kZoom100));
    EXPECT_DOUBLE_EQ(View().zoom, 1.0);
    EXPECT_EQ(text(), "100%");
    guitest::Click(ZoomButton(CCanvasZoomDlg::kFitWindow));
    const wxSize size = Stage()->GetClientSize();
    const double fit = std::min((size.x - 52.0) / GetStageWidth(), (size.y - 52.0) / GetMovieStageHeight());
    EXPECT_NEAR(View().zoom, std::clamp(fit, 0.1, 10.0), 1e-9);
    EXPECT_EQ(text(), std::to_string(int(View().zoom * 100)) + "%");
    // Fitted, the stage's centre is the client's.
    EXPECT_NEAR(View().ToViewX(View().originX + GetStageWidth() / 2.0), size.x / 2, 1.0);
    guitest::Click(ZoomButton(CCanvasZoomDlg::kZoom100));
    EXPECT_EQ(box->GetSlider()->GetValue(), 10);

    // The slider: a press right of the thumb pages three steps up; the thumb dragged back to position 10
    // gives 100 % again.
    CZoomSlider* slider = box->GetSlider();
    guitest::ClickAt(slider->ClientToScreen(wxPoint(slider->ThumbCentre(10) + 20, 8)));
    EXPECT_EQ(slider->GetValue(), 13);
    EXPECT_DOUBLE_EQ(View().zoom, 2.5);
    EXPECT_EQ(text(), "250%");
    guitest::SaveScreenshot(&Frame(), "zoomed");
    wxUIActionSimulator simulator;
    simulator.MouseMove(slider->ClientToScreen(wxPoint(slider->ThumbCentre(13), 8)));
    guitest::Yield(30);
    simulator.MouseDown();
    guitest::Yield(30);
    for (int position : {12, 11, 10}) {
        simulator.MouseMove(slider->ClientToScreen(wxPoint(slider->ThumbCentre(position), 8)));
        guitest::Yield(30);
    }
    simulator.MouseUp();
    guitest::Yield(30);
    EXPECT_EQ(slider->GetValue(), 10);
    EXPECT_DOUBLE_EQ(View().zoom, 1.0);
    EXPECT_EQ(text(), "100%");

    // A line scroll on the real horizontal bar: 25 pixels, 25 / zoom units.
    wxScrollBar* bar = Stage()->GetScrollBar(0);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetId(), CDrawView::kScrollBarId);
    const double before = View().scrollX;
    wxScrollEvent down(wxEVT_SCROLL_LINEDOWN, bar->GetId(), bar->GetThumbPosition(), wxHORIZONTAL);
    down.SetEventObject(bar);
    bar->GetEventHandler()->ProcessEvent(down);
    EXPECT_DOUBLE_EQ(View().scrollX, before + 25);
    wxScrollEvent up(wxEVT_SCROLL_LINEUP, bar->GetId(), bar->GetThumbPosition(), wxHORIZONTAL);
    up.SetEventObject(bar);
    bar->GetEventHandler()->ProcessEvent(up);
    EXPECT_DOUBLE_EQ(View().scrollX, before);
    // Zoom and scroll are no steps of the history.
    EXPECT_EQ(Doc().GetHistoryIndex(), history);

    // Ctrl+Enter in the box runs Test Movie through the frame; other keys there do nothing.
    int testMovies = 0;
    MovieFrame()->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++testMovies; }, kTestMovie);
    box->GetSlider()->SetFocus();
    ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == box->GetSlider(); }));
    const int position = slider->GetValue();
    guitest::PressKey(WXK_RETURN, wxMOD_CONTROL);
    EXPECT_EQ(testMovies, 1);
    guitest::PressKey(WXK_RETURN);
    guitest::PressKey('A', wxMOD_CONTROL);
    guitest::PressKey(WXK_RIGHT);
    EXPECT_EQ(testMovies, 1);
    EXPECT_EQ(slider->GetValue(), position); // swallowed
    EXPECT_DOUBLE_EQ(View().zoom, 1.0);
}

TEST_F(StageWindowTest, TheGridDialogsOkStoresItsFiveValuesAndCancelNone) {
    Start();
    CEditorState& state = GetEditorState();
    state.m_showGrid = false;
    state.m_gridWidth = state.m_gridHeight = 24;
    state.m_snapMode = 0;
    state.m_gridColour = 0xC0C0C0;

    auto runDialog = [&](int button) {
        bool seen = false;
        Stage()->CallAfter([&] {
            CGridPane* pane = nullptr;
            ASSERT_TRUE(guitest::WaitFor([&] {
                for (wxWindow* w : wxTopLevelWindows)
                    if ((pane = dynamic_cast<CGridPane*>(w)) && pane->IsShown())
                        return true;
                return false;
            }));
            seen = true;
            EXPECT_FALSE(pane->GetNormal()->IsEnabled()); // snap mode 0
            pane->OnColourChanged(0x123456);
            ASSERT_TRUE(guitest::FocusOn(pane->GetWidthEdit()));
            pane->GetWidthEdit()->SelectAll();
            guitest::TypeText("12");
            guitest::Click(pane->GetShowBox());
            guitest::Click(pane->GetSnapBox());
            EXPECT_TRUE(pane->GetExact()->IsEnabled());
            guitest::Click(pane->GetExact());
            guitest::SaveScreenshot(pane, "grid-dialog");
            guitest::Click(pane->FindWindow(button));
        });
        Send(kEditGrid);
        EXPECT_TRUE(seen);
    };

    runDialog(wxID_CANCEL);
    EXPECT_FALSE(state.m_showGrid);
    EXPECT_EQ(state.m_gridWidth, 24);
    EXPECT_EQ(state.m_snapMode, 0);
    EXPECT_EQ(state.m_gridColour, 0xC0C0C0u);

    runDialog(wxID_OK);
    EXPECT_TRUE(state.m_showGrid);
    EXPECT_EQ(state.m_gridWidth, 12);
    EXPECT_EQ(state.m_gridHeight, 24);
    EXPECT_EQ(state.m_snapMode, 4);
    EXPECT_EQ(state.m_gridColour, 0x123456u);
    // The stage repainted with the new grid, which snapping follows.
    EXPECT_TRUE(guitest::WaitFor([&] { return Stage()->State().Grid().stepX == 12; }));
    EXPECT_EQ(Stage()->State().Grid().snapMode, 4);
}

TEST_F(StageWindowTest, TipsFollowThePointerByTheirPlacementAndCursorsComeFromTheTable) {
    Start();
    CDrawView* stage = Stage();
    stage->EnableTips(true);
    stage->PlaceTipsAtTopOfMouse(false);
    stage->SetTipText("<b>Move</b>");
    wxUIActionSimulator simulator;
    const wxPoint pointer = stage->ClientToScreen(wxPoint(300, 300));
    simulator.MouseMove(pointer);
    ASSERT_TRUE(guitest::WaitFor([&] { return stage->GetTip() && stage->GetTip()->IsShown(); }));
    EXPECT_EQ(stage->GetTip()->GetText(), "<b>Move</b>");
    EXPECT_EQ(stage->GetTip()->GetPosition(), pointer + wxPoint(12, 20));
    // At the top of the mouse the tip stands above the pointer.
    stage->PlaceTipsAtTopOfMouse(true);
    simulator.MouseMove(pointer + wxPoint(10, 0));
    guitest::Yield(50);
    EXPECT_EQ(stage->GetTip()->GetPosition().y + stage->GetTip()->GetSize().y + 4, pointer.y);
    stage->EnableTips(false);
    EXPECT_FALSE(stage->GetTip()->IsShown());

    // The pointer's markers on both rulers, dotted over the bands.
    const wxPoint marker = pointer + wxPoint(10, 0);
    const wxPoint client = stage->ScreenToClient(marker);
    ASSERT_TRUE(guitest::WaitFor([&] { return stage->State().RulerMarkX() == client.x; }));
    EXPECT_EQ(stage->State().RulerMarkY(), client.y);
    const wxImage image = guitest::GrabWindow(stage);
    auto darkOnRuler = [&](bool vertical) {
        int dark = 0;
        for (int i = 3; i < 20; ++i) {
            const int x = vertical ? i : client.x, y = vertical ? client.y : i;
            dark += image.GetRed(x, y) < 64 && image.GetGreen(x, y) < 64;
        }
        return dark;
    };
    EXPECT_GE(darkOnRuler(false), 5);
    EXPECT_GE(darkOnRuler(true), 5);

    // The cursor table: the hand of the bars and the zoom box, the arrow for an id without a cursor.
    stage->SetCursorId(377);
    EXPECT_EQ(stage->GetCursorId(), 377);
    EXPECT_EQ(StageCursorFor(377), wxCURSOR_HAND);
    EXPECT_EQ(StageCursorFor(12345), wxCURSOR_ARROW);
}

} // namespace
