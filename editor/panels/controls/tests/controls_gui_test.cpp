#include "editor/panels/controls/color_button.h"
#include "editor/control_kit/number_edit.h"
#include "editor/panels/controls/resize_pane.h"
#include "editor/control_kit/slider_static.h"
#include "editor/shell/registered_messages.h"
#include "platform/message_sink.h"
#include "tests/support/gui_test.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

QUARNEL_GUI_TEST_APP(wxApp);

namespace {

// A modeless dialog with OK and Cancel around a pane of number boxes, a slider arrow and a colour button,
// and beside the pane a panel of its own with a text box (somewhere else to click).
class TestPane {
public:
    enum { kDecimal = 101, kInteger = 102, kHex = 103, kNext = 104, kWidth = 105, kElsewhere = 201, kColour = 301 };

    TestPane() {
        dialog = new wxDialog(nullptr, wxID_ANY, "Controls", wxPoint(400, 300), wxSize(520, 260));
        pane = new CResizePane(dialog, wxID_ANY, wxPoint(0, 0), wxSize(300, 220));
        decimal = new CNumberEdit(pane, kDecimal, wxPoint(10, 10), wxSize(100, -1));
        decimal->Setup("1", 0, 100, 2, NumberEditMode::Decimal, false);
        integer = new CNumberEdit(pane, kInteger, wxPoint(10, 50), wxSize(100, -1));
        integer->Setup("7", 1, 50, 0, NumberEditMode::Integer, false);
        hex = new CNumberEdit(pane, kHex, wxPoint(10, 90), wxSize(100, -1));
        hex->Setup("#000000", 0, 0xFFFFFF, 0, NumberEditMode::HexColor, false);
        next = new wxTextCtrl(pane, kNext, "", wxPoint(10, 130), wxSize(100, -1));
        width = new CNumberEdit(pane, kWidth, wxPoint(150, 10), wxSize(80, -1));
        width->Setup("2.5", 0, 10, 2, NumberEditMode::Decimal, false);
        slider = new CSliderStatic(pane, wxID_ANY, wxPoint(235, 14));
        slider->Setup(0, 40, 10, width, false);
        colour = new CMycolorButton(pane, kColour, wxPoint(150, 90));
        colour->SetColor(0x0000FF);
        auto* other = new wxPanel(dialog, wxID_ANY, wxPoint(310, 0), wxSize(200, 100));
        elsewhere = new wxTextCtrl(other, kElsewhere, "", wxPoint(10, 10), wxSize(150, -1));
        new wxButton(dialog, wxID_OK, "OK", wxPoint(310, 150));
        new wxButton(dialog, wxID_CANCEL, "Cancel", wxPoint(410, 150));
        pane->Bind(EVT_NUMBER_EDIT_VALUE_CHANGED, [this](wxCommandEvent& event) { ++changes[event.GetId()]; });
        dialog->Show();
        guitest::WaitFor([this] { return dialog->IsShownOnScreen(); });
        guitest::Yield(200);
    }
    ~TestPane() { dialog->Destroy(); }

    // Puts the pointer on the box and types the text over what it holds.
    void TypeInto(CNumberEdit* box, const std::string& text) {
        guitest::Click(box);
        ASSERT_TRUE(guitest::FocusOn(box));
        box->SelectAll();
        guitest::Yield(50);
        guitest::TypeText(text);
        guitest::Yield(100);
    }

    wxDialog* dialog;
    CResizePane* pane;
    CNumberEdit *decimal, *integer, *hex, *width;
    wxTextCtrl *next, *elsewhere;
    CSliderStatic* slider;
    CMycolorButton* colour;
    std::map<int, int> changes;
};

TEST(NumberEditWindow, TypedTextIsFilteredCheckedAndCommittedOnce) {
    quarnel::RecordingMessageSink sink;
    TestPane p;

    p.TypeInto(p.decimal, "3.14159");
    guitest::PressKey(WXK_RETURN);
    EXPECT_TRUE(guitest::WaitFor([&] { return p.decimal->GetValue() == "3.14"; }));
    EXPECT_EQ(p.decimal->Core().GetStoredText(), "3.14");
    EXPECT_EQ(p.changes[TestPane::kDecimal], 1);
    EXPECT_TRUE(p.dialog->IsShown()); // Enter never closes the pane

    p.TypeInto(p.decimal, "1.2.3");
    EXPECT_EQ(p.decimal->GetValue(), "1.23"); // the second point was dropped
    guitest::PressKey(WXK_ESCAPE);
    guitest::Yield(200);
    EXPECT_TRUE(p.dialog->IsShown()); // nor does Escape
    EXPECT_EQ(p.decimal->GetValue(), "1.23");

    p.TypeInto(p.hex, "abc");
    guitest::PressKey(WXK_RETURN);
    EXPECT_TRUE(guitest::WaitFor([&] { return p.hex->GetValue() == "#000abc"; }));
    EXPECT_EQ(p.changes[TestPane::kHex], 1);
    EXPECT_TRUE(sink.Messages().empty());
}

TEST(NumberEditWindow, OutOfRangeGivesTheBoxInThePaneAndTheTipElsewhere) {
    quarnel::RecordingMessageSink sink;
    TestPane p;
    const std::string message = "Please enter a number between 1 and 50.";

    p.TypeInto(p.integer, "0");
    guitest::PressKey(WXK_RETURN);
    ASSERT_TRUE(guitest::WaitFor([&] { return sink.Messages().size() == 1; }));
    EXPECT_EQ(sink.Messages()[0].text, message);
    EXPECT_EQ(sink.Messages()[0].kind, quarnel::MessageKind::Warning);
    EXPECT_EQ(p.integer->GetValue(), "7");
    EXPECT_EQ(p.changes[TestPane::kInteger], 0);

    // Tab to the next box of the same pane: the message box, and the focus comes back.
    p.TypeInto(p.integer, "0");
    p.integer
        ->Navigate(); // the focus moves on as Tab moves it (the simulated Tab does not reach GTK's focus chain here)
    ASSERT_TRUE(guitest::WaitFor([&] { return sink.Messages().size() == 2; }));
    EXPECT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == p.integer; }));
    EXPECT_EQ(p.integer->GetValue(), "7");

    // A click on a box of another panel: the tip, above and left of the box.
    p.TypeInto(p.integer, "0");
    guitest::Click(p.elsewhere);
    ASSERT_TRUE(guitest::WaitFor([&] { return p.integer->GetTip() && p.integer->GetTip()->IsOnScreen(); }));
    EXPECT_EQ(sink.Messages().size(), 2u);
    CNumberEditTip* tip = p.integer->GetTip();
    EXPECT_EQ(tip->GetMessage(), message);
    EXPECT_EQ(tip->GetSize(), wxSize(220, 70));
    // Its lower-right corner at the box's upper-left one, kept on the screen (the dialog may lie in the corner).
    const wxPoint box = p.integer->GetScreenRect().GetTopLeft();
    EXPECT_EQ(tip->GetScreenPosition(), wxPoint(std::max(0, box.x - 220), std::max(0, box.y - 70)));
    EXPECT_EQ(p.integer->GetValue(), "7");
    EXPECT_EQ(p.changes[TestPane::kInteger], 0);
    const wxImage shot = guitest::GrabWindow(tip);
    guitest::SaveScreenshot(tip, "range-tip");
    EXPECT_GT(shot.GetRed(210, 60), 200); // the pale ground, away from the text
    EXPECT_GT(shot.GetBlue(210, 60), 180);
    guitest::ClickAt(tip->GetScreenPosition() + CNumberEditTip::CloseButtonRect().GetPosition() + wxPoint(9, 9));
    EXPECT_TRUE(guitest::WaitFor([&] { return !tip->IsOnScreen(); }));
}

// A hex colour box as the panes give it: "#RRGGBB" fills its seven characters. Reached by a click or by Tab,
// its text is selected, so that a colour typed replaces it.
TEST(NumberEditWindow, AHexBoxTakesTheFocusWithItsTextSelected) {
    TestPane p;
    p.hex->SetMaxLength(7);
    const auto typeAndCommit = [&](const std::string& text) {
        guitest::Yield(100);
        guitest::TypeText(text);
        guitest::PressKey(WXK_RETURN);
        guitest::Yield(100);
        return p.hex->GetValue().utf8_string();
    };
    // The dialog has the keyboard: the click moves the focus inside it.
    ASSERT_TRUE(guitest::FocusOn(p.integer));
    guitest::Click(p.hex);
    ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == p.hex; }));
    EXPECT_EQ(typeAndCommit("ff0000"), "#ff0000") << "by a click";

    ASSERT_TRUE(guitest::FocusOn(p.integer));
    p.integer->Navigate(); // as Tab moves it (the simulated Tab does not reach GTK's focus chain here)
    ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == p.hex; }));
    EXPECT_EQ(typeAndCommit("00ff00"), "#00ff00") << "by Tab";
    EXPECT_EQ(p.changes[TestPane::kHex], 2);
}

TEST(SliderArrowWindow, ADragWritesQuarterStepsLiveAndNotifiesOnceAtTheRelease) {
    TestPane p;
    const wxRect arrow = p.slider->GetScreenRect();
    const wxPoint press(arrow.x + arrow.width / 2, arrow.y + arrow.height / 2);
    // The screen where the slider will open (beside the box, over the arrow), before it opens.
    const wxRect area(arrow.x - 3, press.y - 120, 30, 240);
    auto grabScreen = [&] { return guitest::GrabScreen(area); };
    wxUIActionSimulator mouse;
    mouse.MouseMove(press);
    guitest::Yield(150);
    const wxImage before = grabScreen();
    mouse.MouseDown();
    ASSERT_TRUE(guitest::WaitFor([&] { return p.slider->GetTrack().GetWindow() != nullptr; }));
    guitest::SaveScreenshot(p.slider->GetTrack().GetWindow(), "slider-open");
    std::vector<std::string> seen;
    for (int step = 1; step <= 5; ++step) {
        mouse.MouseMove(press - wxPoint(0, 6 * step));
        guitest::Yield(60);
        seen.push_back(p.width->GetValue().utf8_string());
    }
    EXPECT_EQ(p.changes[TestPane::kWidth], 0); // nothing told while dragging
    mouse.MouseUp();
    guitest::Yield(200);
    EXPECT_EQ(p.changes[TestPane::kWidth], 1);
    EXPECT_EQ(p.slider->GetTrack().GetWindow(), nullptr);
    EXPECT_FALSE(p.slider->IsSliding());
    // The value rose with the pointer in quarter steps: the 30 pixels up are 12 or 13 slider steps of 0.25.
    ASSERT_EQ(seen.size(), 5u);
    double last = 2.5;
    for (const std::string& text : seen) {
        const double value = std::stod(text);
        EXPECT_GE(value, last) << text;
        EXPECT_DOUBLE_EQ(value * 4, std::round(value * 4)) << text;
        last = value;
    }
    EXPECT_GE(last, 4.75);
    EXPECT_LE(last, 6.0);
    EXPECT_EQ(p.width->Core().GetStoredText(), seen.back());

    const wxImage after = grabScreen();
    long differing = 0;
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x)
            differing += before.GetRed(x, y) != after.GetRed(x, y) || before.GetBlue(x, y) != after.GetBlue(x, y);
    EXPECT_EQ(differing, 0) << "the slider left a trace";
}

TEST(ColorButtonWindow, ShowsTheColourInItsSquare) {
    TestPane p;
    const wxImage shot = guitest::GrabWindow(p.colour);
    guitest::SaveScreenshot(p.colour, "colour-button");
    const int x = 1 + 21 / 2, y = 1 + 18 / 2; // the square's centre
    EXPECT_EQ(wxColour(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y)), wxColour(255, 0, 0));
    int clicks = 0;
    p.colour->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; });
    guitest::Click(p.colour);
    EXPECT_EQ(clicks, 1);
}

} // namespace
