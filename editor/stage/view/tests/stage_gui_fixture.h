#pragma once

// The program's stage and tools panel in a document frame under Xvfb, driven by the simulated mouse: the
// window point of a stage point, presses, moves and releases that wait for the stage to see them, and
// grabs of what the screen shows.
#include "editor/frames/movie_document.h"
#include "editor/frames/movie_frame.h"
#include "editor/shell/panel_registry.h"
#include "editor/shell/tests/app_test_support.h"
#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/operations/selection_ops.h"
#include "editor/stage/operations/shape_factory.h"
#include "editor/stage/windows/wx_graphics_tool_dlg.h"
#include "editor/stage/view/tests/stage_pixels.h"
#include "editor/stage/windows/wx_draw_view.h"
#include "model/contour_set.h"
#include "model/current_movie.h"
#include "model/editor_state.h"
#include "model/instance.h"
#include "model/movie_model.h"
#include "model/timeline.h"

#include <wx/uiaction.h>


// A COLORREF (red in the low byte) as the screen shows it.
inline Rgb OfColorref(uint32_t c) {
    return {int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF)};
}

class StageGuiTest : public AppTest {
protected:
    ScopedPanelFactory m_stageMaker{FrameViews::kStage, [](wxWindow* parent, wxDocument* document) -> wxWindow* {
                                        return new CDrawView(parent, document);
                                    }};
    ScopedPanelFactory m_toolsMaker{PanelDialogs::kTools, [](wxWindow* parent, wxDocument*) -> wxWindow* {
                                        return new CGraphicsToolDlg(parent);
                                    }};

    void Start() {
        ASSERT_TRUE(App().InitInstance({}));
        Frame().SetSize(1200, 900);
        guitest::Yield(100);
        ASSERT_NE(Stage(), nullptr);
        ASSERT_TRUE(guitest::WaitFor([&] {
            CTimeline* timeline = GetCurrentTimeline();
            return timeline && timeline->m_viewSet && !Stage()->Renderer().BackBuffer().IsEmpty();
        }));
        Stage()->SetZoomPercent(100);
        // No tip over the pixels the test reads.
        Stage()->EnableTips(false);
        guitest::Yield(100);
    }
    CUntitledFrame* MovieFrame() {
        return dynamic_cast<CUntitledFrame*>(Documents()[0]->GetFirstView()->GetFrame());
    }
    CDrawView* Stage() { return dynamic_cast<CDrawView*>(MovieFrame()->GetStage()); }
    CUntitledDoc& Doc() { return *static_cast<CUntitledDoc*>(Documents()[0]); }
    CGraphicsToolDlg* Tools() { return dynamic_cast<CGraphicsToolDlg*>(Frame().FindPanel(PanelDialogs::kTools)); }
    ViewTransform View() { return GetCurrentTimeline()->GetViewTransform(); }

    // A w × h filled rectangle centred on the stage point (x, y) (stage units from its top-left corner).
    CInstance* AddRect(double x, double y, double w, double h) {
        ShapeBox box{-w / 2, -h / 2, w / 2, h / 2, 0, 0, -w / 2, -h / 2, w / 2, h / 2};
        const int32_t id = AddRectangleShape(box);
        EXPECT_GE(id, 0);
        const ViewTransform v = View();
        CInstance* placed = PlaceOnNewLayer(NewShapeInstance(id, v.originX + x, v.originY + y, 0));
        RedrawStageFull(true);
        guitest::Yield(50);
        return placed;
    }
    // The window point of a stage point.
    wxPoint Window(double x, double y) {
        const ViewTransform v = View();
        return {ViewTransform::TruncToInt(v.ToViewX(v.originX + x)), ViewTransform::TruncToInt(v.ToViewY(v.originY + y))};
    }
    wxPoint Screen(const wxPoint& p) { return Stage()->ClientToScreen(p); }
    // Each simulated step waits until the stage has seen it: the machine may be busy.
    void Down(const wxPoint& p) {
        Through(p);
        m_sim.MouseDown();
        guitest::WaitFor([&] { return Stage()->IsDragging(); });
        guitest::Yield(20);
    }
    void Through(const wxPoint& p) {
        m_sim.MouseMove(Screen(p));
        guitest::WaitFor([&] { return Stage()->ScreenToClient(wxGetMousePosition()) == p; });
        guitest::Yield(40);
    }
    void Release() {
        m_sim.MouseUp();
        guitest::WaitFor([&] { return !Stage()->IsDragging() && !Stage()->HasCapture(); });
        guitest::Yield(40);
    }
    // The stage as the screen shows it once its paint has reached the screen (the pasteboard's corner
    // pixel is never black).
    wxImage Grab(const std::string& name) {
        wxImage image;
        const wxPoint probe(Stage()->State().RulerSize() + 2, Stage()->State().RulerSize() + 2);
        guitest::WaitFor([&] {
            image = guitest::GrabWindow(Stage());
            return At(image, probe.x, probe.y) != Rgb{0, 0, 0};
        });
        image.SaveFile(wxString::FromUTF8((guitest::OutputFolder() / (name + ".png")).string()), wxBITMAP_TYPE_PNG);
        return image;
    }
    void DragWindow(const wxPoint& from, const wxPoint& to) {
        Down(from);
        Through(from + wxPoint(1, 1));
        Through((from + to) / 2);
        Through(to);
        Release();
    }
    const CContourSet* SetOf(const CInstance* i) {
        return FindDisplayItem(i->m_layerId, i->m_frameNumber, i->m_instanceId);
    }
    CInstance* Reload(int32_t layerId) {
        CLayer* layer = GetCurrentTimeline()->FindLayer(layerId);
        return layer ? layer->GetFirstElement() : nullptr;
    }

    wxUIActionSimulator m_sim;
};
