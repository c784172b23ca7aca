/*
 * Drives real windows with a simulated mouse, so it needs a visible frame and a free pointer.
 * Mouse actions only queue input; the Yield and WaitFor calls between them let the windows handle
 * it before anything is checked. Results come back through the fake host's list of calls, the
 * bar's events, and the position and pixels of the shown window.
 */
#include "editor/library/splitter_bar.h"
#include "editor/panels/controls/shape_flyout.h"
#include "editor/panels/controls/splitter_wnd_ex.h"
#include "tests/support/gui_test.h"

#include <wx/frame.h>
#include <wx/uiaction.h>

#include <vector>

namespace {

// The tools panel as the flyout sees it: what it was asked.
class FakeToolHost : public IShapeToolHost {
public:
    void OpenShapeFlyout() override { calls.push_back("open"); }
    void UpdateShapeToolOptions() override { calls.push_back("update"); }
    void ShowPolygonToolOptions() override { calls.push_back("polygon"); }
    void ShowStarToolOptions() override { calls.push_back("star"); }
    void OnShapeFlyoutDestroyed() override { calls.push_back("destroyed"); }
    std::vector<std::string> calls;
};

struct Frame {
    Frame() {
        frame = new wxFrame(nullptr, wxID_ANY, "Flyout", wxPoint(0, 0), wxSize(700, 300));
        frame->Show();
        guitest::WaitFor([this] { return frame->IsShownOnScreen(); });
        guitest::Yield(100);
    }
    // A top-level window is closed with Destroy, not delete, because events may still be pending
    // for it.
    ~Frame() { frame->Destroy(); }
    wxFrame* frame;
};

TEST(ShapeFlyoutWindow, HoldingTheButtonOpensItAndRowsReachTheToolsPanel) {
    Frame f;
    FakeToolHost host;
    auto* button = new CShowMenuButton(f.frame, wxID_ANY, ShapeToolIcon(1), host);
    button->SetSize(10, 10, 40, 40);
    guitest::Yield(100);
    wxUIActionSimulator mouse;
    const wxRect r = button->GetScreenRect();
    mouse.MouseMove(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
    guitest::Yield(50);
    mouse.MouseDown();
    guitest::Yield(100); // a short click
    mouse.MouseUp();
    // The wait after the release is longer than the click itself, so an opening that was merely
    // delayed would also be caught.
    guitest::Yield(400);
    EXPECT_TRUE(host.calls.empty());
    mouse.MouseDown();
    EXPECT_TRUE(guitest::WaitFor([&] { return !host.calls.empty(); }));
    mouse.MouseUp();
    guitest::Yield(50);
    EXPECT_EQ(host.calls, std::vector<std::string>{"open"});
    // Emptied so that the first and last entries checked below come from the flyout and not from
    // the button.
    host.calls.clear();

    auto* flyout = new CToolsPopMenuPane(f.frame, host);
    // The negative x sends the flyout to the corner, and the y of 5 is dropped with it.
    flyout->ShowAt(-1, 5);
    ASSERT_TRUE(guitest::WaitFor([&] { return flyout->IsShownOnScreen(); }));
    EXPECT_EQ(flyout->GetScreenPosition(), wxPoint(0, 0));
    const wxPoint origin = flyout->GetScreenPosition() + flyout->GetClientAreaOrigin();
    mouse.MouseMove(origin + wxPoint(60, 22 * 2 + 12)); // over Polygon
    guitest::Yield(100);
    EXPECT_EQ(flyout->GetHotRow(), 3);
    guitest::SaveScreenshot(flyout, "polygon-hot");
    const wxImage shot = guitest::GrabWindow(flyout);
    // The picture covers the whole window, so the client origin is added. The point at y 50 lies
    // in the third row, away from the pointer.
    const wxPoint hot = flyout->GetClientAreaOrigin() + wxPoint(150, 22 * 2 + 6);
    EXPECT_EQ(wxColour(shot.GetRed(hot.x, hot.y), shot.GetGreen(hot.x, hot.y), shot.GetBlue(hot.x, hot.y)),
              wxColour(0xC0, 0xDD, 0xFC)); // 0xFCDDC0 as COLORREF
    mouse.MouseClick();
    guitest::Yield(100);
    EXPECT_EQ(flyout->GetMarkedRow(), 3);
    // Stops here on an empty list, since front() needs an element.
    ASSERT_FALSE(host.calls.empty());
    EXPECT_EQ(host.calls.front(), "polygon");
    flyout->Destroy();
    guitest::Yield(100);
    EXPECT_EQ(host.calls.back(), "destroyed");
}

TEST(SplitterWindows, BarsStayInTheirRangeAndTellHowFarTheyMoved) {
    Frame f;
    auto* bar = new CSplitterBar(f.frame, 77, wxPoint(200, 0), wxSize(6, 200));
    bar->SetStyle(1, 0);
    bar->SetRange(50, 80);
    std::vector<int> distances;
    f.frame->Bind(EVT_SPLITTER_BAR_MOVED, [&](wxCommandEvent& e) {
        EXPECT_EQ(e.GetExtraLong(), CSplitterBar::kNotifyCode);
        distances.push_back(e.GetInt());
    });
    guitest::Yield(100);
    wxUIActionSimulator mouse;
    const wxPoint start = bar->GetScreenRect().GetPosition() + wxPoint(3, 100);
    mouse.MouseMove(start);
    guitest::Yield(50);
    mouse.MouseDown();
    // Six steps of 30 ask for 180 pixels, well past the 80 allowed to the right.
    for (int step = 1; step <= 6; ++step) {
        mouse.MouseMove(start + wxPoint(30 * step, 0));
        guitest::Yield(30);
    }
    mouse.MouseUp();
    guitest::Yield(100);
    EXPECT_EQ(distances, std::vector<int>{80}); // stopped at the end of its range
    // The bar began at 200 and moved 80, so its left edge is at 280 and its middle at 283.
    EXPECT_EQ(bar->GetPosition().x + 3, 283);
    guitest::Click(bar); // released without moving
    EXPECT_EQ(distances, (std::vector<int>{80, 0}));
}

} // namespace
