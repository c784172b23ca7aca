/*
 * Draws and runs the small zoom strip of the stage: five hand-painted buttons, a percentage text
 * and a step slider. A button or slider movement sends a wx event to the panel, which asks the
 * ZoomBox functions for a new percentage and passes it to the stage through ApplyZoom. In the
 * other direction FollowZoom takes a zoom the stage reports and moves the text and slider without
 * zooming again. m_zoomPercent is the percentage last shown, but the zoom buttons and slider pages
 * start from the zoom read from the stage.
 */
#include "editor/stage/windows/wx_canvas_zoom_dlg.h"

#include "editor/frames/movie_frame.h"
#include "editor/shell/command_ids.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/operations/tools.h"
#include "editor/stage/windows/wx_draw_view.h"
#include "editor/stage/view/zoom_steps.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kIcon = 13;

// The buttons' pictures, drawn here: a hand, "1:1", a frame in a frame, a minus and a plus.
wxBitmap DrawIcon(int id) {
    wxBitmap bitmap(kIcon, kIcon);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(0xDF, 0xF3, 0xF6)));
    dc.Clear();
    dc.SetPen(wxPen(wxColour(40, 40, 40), 1));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    switch (id) {
    case CCanvasZoomDlg::kHand:
        dc.DrawRoundedRectangle(3, 5, 8, 7, 2);
        for (int x : {3, 5, 7, 9})
            dc.DrawLine(x, 2, x, 6);
        break;
    case CCanvasZoomDlg::kZoom100:
        dc.DrawLine(3, 2, 3, 11);
        dc.DrawPoint(6, 5);
        dc.DrawPoint(6, 8);
        dc.DrawLine(9, 2, 9, 11);
        break;
    case CCanvasZoomDlg::kFitWindow:
        dc.DrawRectangle(1, 1, 11, 11);
        dc.DrawRectangle(4, 4, 5, 5);
        break;
    case CCanvasZoomDlg::kZoomOut:
        dc.DrawLine(2, 6, 11, 6);
        break;
    default:
        dc.DrawLine(2, 6, 11, 6);
        dc.DrawLine(6, 2, 6, 11);
        break;
    }
    // The bitmap must leave the memory DC before it is drawn or copied elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

} // namespace

CZoomBoxButton::CZoomBoxButton(wxWindow* parent, int id, const wxBitmap& icon, const wxString& tip)
    : wxWindow(parent, id, wxDefaultPosition, wxSize(17, 17), wxBORDER_NONE), m_icon(icon) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!tip.empty())
        SetToolTip(tip);
    Bind(wxEVT_PAINT, &CZoomBoxButton::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) {
        m_pressed = true;
        Refresh();
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        // A release counts as a click only when the press began on this button and the pointer is
        // still inside it.
        const bool inside = wxRect(GetClientSize()).Contains(event.GetPosition());
        const bool pressed = m_pressed;
        m_pressed = false;
        Refresh();
        if (pressed && inside) {
            wxCommandEvent click(wxEVT_BUTTON, GetId());
            click.SetEventObject(this);
            GetParent()->GetEventHandler()->ProcessEvent(click);
        }
    });
}

void CZoomBoxButton::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(wxColour(0xDF, 0xF3, 0xF6)));
    dc.Clear();
    const wxSize size = GetClientSize();
    // The 13-pixel icon sits centred, 2 pixels in on a 17-pixel button, and moves 1 pixel right
    // and down while pressed.
    dc.DrawBitmap(m_icon, (size.x - kIcon) / 2 + (m_pressed ? 1 : 0), (size.y - kIcon) / 2 + (m_pressed ? 1 : 0));
}

CZoomSlider::CZoomSlider(wxWindow* parent, int id, int minimum, int maximum, int page)
    : wxWindow(parent, id, wxDefaultPosition, wxSize(100, 17), wxBORDER_NONE | wxWANTS_CHARS), m_minimum(minimum),
      m_maximum(maximum), m_page(page), m_value(minimum) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CZoomSlider::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CZoomSlider::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &CZoomSlider::OnLeftDown, this); // a quick second press is a press too
    Bind(wxEVT_MOTION, &CZoomSlider::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &CZoomSlider::OnLeftUp, this);
    // When the capture is taken away the drag just stops: no THUMBRELEASE is sent, and the value
    // stays at the last tracked step.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_dragging = false; });
}

// Sends no event, so the panel can move the thumb to follow the stage without starting another
// zoom.
void CZoomSlider::SetValue(int value) {
    value = std::clamp(value, m_minimum, m_maximum);
    if (value != m_value) {
        m_value = value;
        Refresh();
    }
}

// Spreads the values evenly between 5-pixel margins. At 100 pixels wide with values 1 to 19 the
// span is 90, so a step is 5 pixels and value 10 is centred at 5 + 9 * 90 / 18 = 50.
int CZoomSlider::ThumbCentre(int value) const {
    const int width = GetClientSize().x;
    const int span = std::max(1, width - 10);
    return 5 + (value - m_minimum) * span / std::max(1, m_maximum - m_minimum);
}

// The inverse of ThumbCentre, rounded to the nearest step by adding half the span before dividing:
// at 100 pixels wide, x = 52 gives 1 + 891 / 90 = 10 and x = 53 gives 1 + 909 / 90 = 11. Positions
// outside the track clamp to the end values.
int CZoomSlider::ValueAt(int x) const {
    const int width = GetClientSize().x;
    const int span = std::max(1, width - 10);
    const int steps = std::max(1, m_maximum - m_minimum);
    return std::clamp(m_minimum + ((x - 5) * steps + span / 2) / span, m_minimum, m_maximum);
}

// The event carries m_value, so SetValue has to come before this call.
void CZoomSlider::Send(wxEventType type) {
    wxScrollEvent event(type, GetId(), m_value, wxHORIZONTAL);
    event.SetEventObject(this);
    GetEventHandler()->ProcessEvent(event);
}

void CZoomSlider::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(wxColour(0xDF, 0xF3, 0xF6)));
    dc.Clear();
    const wxSize size = GetClientSize();
    const int mid = size.y / 2;
    dc.SetPen(wxPen(wxColour(120, 120, 120), 1));
    dc.DrawLine(5, mid, size.x - 5, mid);
    const int x = ThumbCentre(m_value);
    dc.SetPen(wxPen(wxColour(60, 60, 60), 1));
    dc.SetBrush(wxBrush(HasFocus() ? wxColour(200, 220, 250) : wxColour(240, 240, 240)));
    dc.DrawRectangle(x - 3, mid - 6, 7, 12);
}

void CZoomSlider::OnLeftDown(wxMouseEvent& event) {
    SetFocus();
    const int thumb = ThumbCentre(m_value);
    // The thumb is drawn 3 pixels to each side of its centre; the grab zone is one pixel wider on
    // both sides.
    if (std::abs(event.GetX() - thumb) <= 4) {
        m_dragging = true;
        CaptureMouse();
        return;
    }
    // A press beside the thumb pages towards it.
    const bool left = event.GetX() < thumb;
    // SetValue clamps the page at the ends, and the event goes out even if the thumb did not move.
    SetValue(m_value + (left ? -m_page : m_page));
    Send(left ? wxEVT_SCROLL_PAGEUP : wxEVT_SCROLL_PAGEDOWN);
}

void CZoomSlider::OnMotion(wxMouseEvent& event) {
    if (!m_dragging)
        return;
    const int value = ValueAt(event.GetX());
    // Sends only when the pointer reaches another step, so the stage is not zoomed again for each
    // pixel of the drag.
    if (value != m_value) {
        SetValue(value);
        Send(wxEVT_SCROLL_THUMBTRACK);
    }
}

void CZoomSlider::OnLeftUp(wxMouseEvent&) {
    if (!m_dragging)
        return;
    m_dragging = false;
    if (HasCapture())
        ReleaseMouse();
    Send(wxEVT_SCROLL_THUMBRELEASE);
}

CCanvasZoomDlg::CCanvasZoomDlg(CDrawView* stage)
    : wxPanel(stage, wxID_ANY, wxDefaultPosition, wxSize(200, 17), wxBORDER_NONE | wxTAB_TRAVERSAL), m_stage(stage) {
    SetName("CCanvasZoomDlg");
    SetBackgroundColour(wxColour(0xDF, 0xF3, 0xF6));
    SetCursor(wxCursor(wxCURSOR_HAND));
    const struct {
        int id;
        const char* tip;
    } buttons[] = {{kHand, "Hand"}, {kZoom100, "Scale to 100%"}, {kFitWindow, "Fit window"}, {kZoomOut, ""}, {kZoomIn, ""}};
    // The array order matters to OnSize: 0 to 2 stand at the left, 3 is zoom out and 4 is zoom in.
    // The parent window deletes these children.
    for (int i = 0; i < 5; ++i)
        m_buttons[i] = new CZoomBoxButton(this, buttons[i].id, DrawIcon(buttons[i].id), buttons[i].tip);
    m_text = new wxStaticText(this, kZoomText, "100%", wxDefaultPosition, wxSize(44, 17),
                              wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    m_slider = new CZoomSlider(this, kSlider, 1, kZoomStepCount, kZoomPageSteps);
    // The wheel over the box zooms nothing.
    m_slider->Bind(wxEVT_MOUSEWHEEL, [](wxMouseEvent&) {});
    Bind(wxEVT_MOUSEWHEEL, [](wxMouseEvent&) {});

    Bind(wxEVT_SIZE, &CCanvasZoomDlg::OnSize, this);
    Bind(wxEVT_CHAR_HOOK, &CCanvasZoomDlg::OnCharHook, this);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnHand(); }, kHand);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnZoom100(); }, kZoom100);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnFitWindow(); }, kFitWindow);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnZoomOut(); }, kZoomOut);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnZoomIn(); }, kZoomIn);
    for (const wxEventTypeTag<wxScrollEvent>& type :
         {wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE})
        m_slider->Bind(type, &CCanvasZoomDlg::OnSliderScroll, this);
    ShowZoomText();
    UpdateSlider();
}

void CCanvasZoomDlg::OnSize(wxSizeEvent& event) {
    // The three tool buttons keep their place at the left; the text, zoom out, the slider and zoom in move
    // with the right edge.
    const wxSize size = GetClientSize();
    for (int i = 0; i < 3; ++i)
        m_buttons[i]->SetSize(i * 17, 0, 17, size.y);
    int x = size.x - 17;
    m_buttons[4]->SetSize(x, 0, 17, size.y);
    // The slider gives way first: it is 100 pixels wide if there is room, else what the three
    // buttons, zoom out and the text leave. At a width of 200, x is 183 and the slider gets 183 -
    // 51 - 17 - 44 = 71, which puts the text at 51, right after the third button.
    const int sliderWidth = std::max(0, std::min(100, x - 3 * 17 - 17 - 44));
    x -= sliderWidth;
    m_slider->SetSize(x, 0, sliderWidth, size.y);
    x -= 17;
    m_buttons[3]->SetSize(x, 0, 17, size.y);
    x -= 44;
    m_text->SetSize(x, 1, 44, size.y - 1);
    event.Skip();
}

void CCanvasZoomDlg::OnCharHook(wxKeyEvent& event) {
    // Every key stops here; Ctrl+Enter runs Test Movie first.
    const int key = event.GetKeyCode();
    if (event.ControlDown() && (key == WXK_RETURN || key == WXK_NUMPAD_ENTER)) {
        // The active document frame is preferred, the stage's own frame is the fallback, and with
        // neither the key is just dropped.
        wxWindow* frame = CUntitledFrame::GetActive();
        if (!frame)
            frame = m_stage->GetFrame();
        if (frame) {
            wxCommandEvent command(wxEVT_MENU, CommandIds::kTestMovie);
            command.SetEventObject(this);
            frame->GetEventHandler()->ProcessEvent(command);
        }
    }
}

int CCanvasZoomDlg::CurrentZoom() const {
    // The result is taken as the stage's present zoom, which may differ from m_zoomPercent until
    // FollowZoom has run.
    return m_stage->SetZoomPercent(-1);
}

// ZoomBox results can be passed in unchecked, as their -1 stops here. moveSlider is false for
// slider events, where the thumb already stands at its new place.
void CCanvasZoomDlg::ApplyZoom(int percent, bool moveSlider) {
    if (percent < 0)
        return;
    m_zoomPercent = percent;
    m_stage->SetZoomPercent(percent);
    ShowZoomText();
    if (moveSlider)
        UpdateSlider();
}

void CCanvasZoomDlg::ShowZoomText() {
    m_text->SetLabel(wxString::Format("%d%%", m_zoomPercent));
}

void CCanvasZoomDlg::FollowZoom(int percent) {
    if (percent == m_zoomPercent)
        return;
    m_zoomPercent = percent;
    ShowZoomText();
    UpdateSlider();
}

void CCanvasZoomDlg::UpdateSlider() {
    m_slider->SetValue(ZoomBox::SliderPosition(m_zoomPercent, m_slider->GetValue()));
}

void CCanvasZoomDlg::OnHand() {
    ShowPropertiesPages({1, 1});
    SelectTool(kToolHand, 0, true, true);
}

void CCanvasZoomDlg::OnZoom100() {
    ApplyZoom(100, true);
}

void CCanvasZoomDlg::OnFitWindow() {
    // The stage picks the fitting zoom itself, so it is read back afterwards.
    m_stage->OnFitInWindow();
    m_zoomPercent = CurrentZoom();
    ShowZoomText();
    UpdateSlider();
}

void CCanvasZoomDlg::OnZoomOut() {
    ApplyZoom(ZoomBox::ZoomOut(CurrentZoom()), true);
}

void CCanvasZoomDlg::OnZoomIn() {
    ApplyZoom(ZoomBox::ZoomIn(CurrentZoom()), true);
}

void CCanvasZoomDlg::OnSliderScroll(wxScrollEvent& event) {
    // The slider has moved itself; the box only follows with the zoom and its text.
    const wxEventType type = event.GetEventType();
    // The names cross: a page-up event comes from a press left of the thumb, towards smaller
    // zooms, so it calls PageDown. From 100 % that is index 9 to 6, or 70 %.
    if (type == wxEVT_SCROLL_PAGEUP)
        ApplyZoom(ZoomBox::PageDown(CurrentZoom()), false);
    else if (type == wxEVT_SCROLL_PAGEDOWN)
        ApplyZoom(ZoomBox::PageUp(CurrentZoom()), false);
    else if (type == wxEVT_SCROLL_THUMBTRACK || type == wxEVT_SCROLL_THUMBRELEASE)
        ApplyZoom(ZoomBox::Thumb(event.GetPosition()), false);
}
