// The stroke and fill pane as the Properties page of the main frame under Xvfb, over the real stage and a
// selected rectangle: a pick on the square, a hue drag, a stop added, dragged and right-clicked away and
// Radial chosen give the shape the expected fill with one undo step per release; undo and redo of each
// step give the movie back byte for byte; screenshots checked at the hue rows, the marker, the no-stroke
// diagonal and the radial swatch.
#include "chronotip/chronotip.h"
#include "editor/frames/movie_document.h"
#include "editor/panels/stroke_fill_pane.h"
#include "editor/shell/panel_registry.h"
#include "editor/shell/tests/app_test_support.h"
#include "editor/stage/operations/style_ops.h"
#include "editor/stage/windows/wx_draw_view.h"
#include "model/current_movie.h"
#include "model/geometry.h"
#include "model/instance.h"
#include "model/movie_model.h"
#include "model/tests/render_fixture.h"
#include "model/timeline.h"
#include "platform/archive.h"

#include <wx/choice.h>
#include <wx/uiaction.h>

namespace {

using namespace ShapePane;

// The movie's bytes with the stage's outline caches marked stale (they are stored, and a paint sets them).
std::vector<uint8_t> MovieBytes(CMovieModel& movie) {
    InvalidateCurrentContours();
    std::vector<uint8_t> bytes;
    CArchive ar(CArchive::Mode::Store, bytes);
    movie.Serialize(ar, 0);
    ar.Close();
    return bytes;
}

// Where two movies' bytes first differ; -1 when they are the same.
long FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    const auto m = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (m.first == a.end() && m.second == b.end())
        return -1;
    const long at = long(m.first - a.begin());
    std::string dump;
    for (long i = std::max(0L, at - 24); i < at + 16 && i < long(std::min(a.size(), b.size())); ++i)
        dump += std::to_string(a[size_t(i)]) + "/" + std::to_string(b[size_t(i)]) + " ";
    ADD_FAILURE() << dump;
    return at;
}

uint32_t Pixel(const wxImage& image, int x, int y) {
    return uint32_t(image.GetRed(x, y)) | uint32_t(image.GetGreen(x, y)) << 8 | uint32_t(image.GetBlue(x, y)) << 16;
}

class StrokeFillPaneGuiTest : public AppTest {
protected:
    ScopedPanelFactory m_stageMaker{FrameViews::kStage, [](wxWindow* parent, wxDocument* document) -> wxWindow* {
                                        return new CDrawView(parent, document);
                                    }};

    // A blue 60 × 40 rectangle without a stroke on the stage, selected, with the pane shown and filled.
    void Start() {
        ASSERT_TRUE(App().InitInstance({}));
        Frame().SetSize(1280, 900);
        guitest::Yield(100);
        Frame().ShowPropertiesPages(3, 1);
        Frame().GetBottomArea()->SetAutoHidden(false);
        Frame().GetBottomArea()->Expand();
        guitest::Yield(150);
        pane = dynamic_cast<CShape*>(Frame().GetShapePane());
        ASSERT_NE(pane, nullptr);
        ASSERT_TRUE(pane->IsShownOnScreen());

        CMovieModel& movie = *GetCurrentMovie();
        CTimeline* scene = GetCurrentTimeline();
        const int32_t blue = movie.m_fillStyles.AddSolidFill(0xFF0000, 100);
        shapeId = render_fixture::AddRect(movie, 60, 40, blue, 0)->m_id;
        const ViewTransform v = scene->GetViewTransform();
        CInstance* placed = render_fixture::Place(movie, scene->m_layers.front()->GetFrame(1), ElementKind::Shape,
                                                  shapeId, v.originX + 100, v.originY + 100);
        ShowFrame(1, false, nullptr);
        CSelectionItem entry;
        entry.m_layerId = placed->m_layerId;
        entry.m_frameNumber = 1;
        entry.m_instanceId = placed->m_instanceId;
        entry.m_primary = true;
        scene->m_selection = {entry};
        ShowSelectionStyleInShapePane();
        guitest::Yield(50);
        // The rectangle as the history's last step, so undo comes back to it.
        Doc().RecordUndoStep(198);
        TakeSnapshot();
    }
    // The movie after a step, and the fill kind it then had.
    void TakeSnapshot() {
        snapshots.push_back(MovieBytes(*GetCurrentMovie()));
        kinds.push_back(Fill()->m_type);
    }
    CUntitledDoc& Doc() { return *static_cast<CUntitledDoc*>(Documents()[0]); }
    // Found again each time: undo and redo replace the movie's contents.
    const CFillStyle* Fill() {
        CMovieModel* movie = GetCurrentMovie();
        const CShapeElement* now = movie->FindShape(shapeId);
        return now ? movie->m_fillStyles.GetFillStyle(now->m_fillStyleId) : nullptr;
    }
    wxPoint Screen(int x, int y) { return pane->ClientToScreen(wxPoint(x, y)); }
    void Press(int x, int y, int button = wxMOUSE_BTN_LEFT) {
        sim.MouseMove(Screen(x, y));
        guitest::Yield(30);
        sim.MouseDown(button);
        guitest::Yield(30);
    }
    void MoveTo(int x, int y) {
        sim.MouseMove(Screen(x, y));
        guitest::Yield(30);
    }
    void Release(int button = wxMOUSE_BTN_LEFT) {
        sim.MouseUp(button);
        guitest::Yield(60);
    }
    // One new step with the fill's caption since the last call, and the movie as it then is.
    void ExpectOneFillStep(const char* what) {
        char caption[256] = {};
        GetChronotip(198, caption, sizeof caption);
        const auto& history = Doc().GetHistory();
        ASSERT_EQ(history.size(), steps + 1) << what;
        EXPECT_EQ(history.back()->GetCaption(), caption) << what;
        steps = history.size();
        TakeSnapshot();
    }
    void ChooseKind(int kind) {
        auto* list = static_cast<wxChoice*>(pane->Control(kKind));
        list->SetSelection(kind);
        wxCommandEvent event(wxEVT_CHOICE, kKind);
        event.SetInt(kind);
        event.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(event);
        guitest::Yield(50);
    }

    wxUIActionSimulator sim;
    CShape* pane = nullptr;
    int32_t shapeId = 0;
    size_t steps = 0;
    std::vector<std::vector<uint8_t>> snapshots;
    std::vector<int32_t> kinds;
};

TEST_F(StrokeFillPaneGuiTest, SquareHueAndStopsMakeTheRectanglesRadialFill) {
    Start();
    CShapeCore& core = pane->Core();
    ASSERT_EQ(core.FillKind(), kSolid);
    ASSERT_FALSE(core.HasStroke());
    steps = Doc().GetHistory().size();

    // A pick on the square: the shown hue's colour at that cell.
    const int hue = core.CurrentHue();
    Press(kSquare.x + 30, kSquare.y + 20);
    Release();
    const uint32_t picked = core.Palettes()[size_t(hue)][size_t(20 + 87 * 30)];
    EXPECT_EQ(Fill()->m_type, FillType::Solid);
    EXPECT_EQ(Fill()->m_colour & 0xFFFFFF, picked);
    ExpectOneFillStep("square");

    // A hue drag down to row 30: the colour of that hue's square at the same cell.
    Press(kHueStrip.x + 8, kHueStrip.y + 2);
    MoveTo(kHueStrip.x + 8, kHueStrip.y + 15);
    MoveTo(kHueStrip.x + 8, kHueStrip.y + 30);
    Release();
    EXPECT_EQ(core.CurrentHue(), 30);
    const uint32_t hued = core.Palettes()[30][size_t(20 + 87 * 30)];
    EXPECT_EQ(Fill()->m_colour & 0xFFFFFF, hued);
    ExpectOneFillStep("hue");

    ChooseKind(kLinear);
    EXPECT_EQ(Fill()->m_type, FillType::LinearGradient);
    ExpectOneFillStep("linear");

    // A stop added at the middle of the bar, dragged right, then right-clicked away.
    Press(kGradientBar.x + kGradientBar.width / 2, kGradientBar.y + 4);
    Release();
    ASSERT_EQ(core.Stops().size(), 3u);
    EXPECT_EQ(Fill()->m_gradient.UsedStops(), 3);
    ExpectOneFillStep("add a stop");
    const int added = core.SelectedStop();
    const int to = kGradientBar.x + kGradientBar.width * 3 / 4;
    Press(core.StopX(added), kGradientBar.Bottom() + 8);
    MoveTo(core.StopX(added) + 10, kGradientBar.Bottom() + 8);
    MoveTo(to, kGradientBar.Bottom() + 8);
    Release();
    EXPECT_EQ(Fill()->m_gradient.m_stops[1].m_ratio, core.PositionFromX(to));
    ExpectOneFillStep("drag a stop");
    guitest::SaveScreenshot(pane, "three-stops");
    Press(core.StopX(core.SelectedStop()), kGradientBar.Bottom() + 8, wxMOUSE_BTN_RIGHT);
    Release(wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(Fill()->m_gradient.UsedStops(), 2);
    ExpectOneFillStep("remove a stop");

    ChooseKind(kRadial);
    const CFillStyle* fill = Fill();
    ASSERT_EQ(fill->m_type, FillType::RadialGradient);
    ASSERT_EQ(fill->m_gradient.UsedStops(), 2);
    EXPECT_EQ(fill->m_gradient.m_stops[0].m_ratio, 0);
    EXPECT_EQ(fill->m_gradient.m_stops[0].m_colour & 0xFFFFFF, hued);
    EXPECT_EQ(fill->m_gradient.m_stops[1].m_ratio, 255);
    EXPECT_EQ(fill->m_gradient.m_stops[1].m_colour & 0xFFFFFF, 0xFFFFFFu);
    ExpectOneFillStep("radial");

    // The screen: hue rows, the marker at row 30, the no-stroke diagonal, the radial swatch.
    guitest::Yield(100);
    const wxImage screen = guitest::GrabWindow(pane);
    guitest::SaveScreenshot(pane, "radial");
    for (int row : {0, 30, 60, 86})
        EXPECT_EQ(Pixel(screen, kHueStrip.x + 9, kHueStrip.y + row), core.HueTable()[size_t(row)]) << row;
    EXPECT_EQ(Pixel(screen, kHueStrip.x + 20, kHueStrip.y + 30), 0u) << "the marker's tip";
    EXPECT_NE(Pixel(screen, kHueStrip.x + 20, kHueStrip.y + 33), 0u);
    const Rect stroke = SwatchSquare(kStrokeSwatchRect);
    int red = 0;
    for (int x = stroke.x + 4; x < stroke.Right() - 4; ++x)
        for (int y = stroke.y + 3; y < stroke.Bottom() - 2; ++y)
            red += Pixel(screen, x, y) == 0x0000FFu;
    EXPECT_GE(red, 10) << "the red diagonal of no stroke";
    const Rect fillSquare = SwatchSquare(kFillSwatchRect);
    // Near its lower right corner (beside the drop-down arrow) the first stop's colour, white far from it.
    const uint32_t nearCentre = Pixel(screen, fillSquare.Right() - 11, fillSquare.Bottom() - 4);
    const uint32_t far = Pixel(screen, fillSquare.x + 3, fillSquare.y + 3);
    EXPECT_NE(nearCentre, far) << "the radial swatch runs from its corner outwards";
    EXPECT_LT(far >> 16 & 0xFF, 0xFFu);

    // Undo and redo of every step give the movie of each step back byte for byte.
    ASSERT_EQ(snapshots.size(), 8u);
    for (size_t k = snapshots.size() - 1; k > 0; --k) {
        ASSERT_EQ(Doc().Undo(1), 1) << k;
        EXPECT_EQ(FirstDifference(MovieBytes(*GetCurrentMovie()), snapshots[k - 1]), -1) << "undo to " << k - 1;
        EXPECT_EQ(Fill()->m_type, kinds[k - 1]) << "undo to " << k - 1;
    }
    for (size_t k = 1; k < snapshots.size(); ++k) {
        ASSERT_EQ(Doc().Redo(1), 1) << k;
        EXPECT_EQ(FirstDifference(MovieBytes(*GetCurrentMovie()), snapshots[k]), -1) << "redo to " << k;
        EXPECT_EQ(Fill()->m_type, kinds[k]) << "redo to " << k;
    }
}

} // namespace
