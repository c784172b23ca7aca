/*
 * Turns a press on a small arrow into one drag of a CSliderTrack pop-up. The press starts the
 * track and captures the mouse, each motion passes the pointer in screen coordinates to the track
 * and writes the returned value into the edit without check or notification, and EndSlide closes
 * the pop-up and makes the edit notify its owner. Release and capture loss both end in EndSlide.
 */
#include "editor/control_kit/slider_static.h"

#include "editor/control_kit/number_edit.h"

#include <wx/dcbuffer.h>

namespace {

// The slider's size and travel: a vertical slider 23 wide and 110 tall with 96 pixels of travel.
constexpr int kTrackLeft = 10, kTrackTop = 10, kTrackRight = 30, kTrackBottom = 120;

} // namespace

CSliderStatic::CSliderStatic(wxWindow* parent, wxWindowID id, const wxPoint& pos)
    : wxWindow(parent, id, pos, wxSize(12, 20), wxBORDER_NONE) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize(wxSize(12, 20));
    Bind(wxEVT_PAINT, &CSliderStatic::OnPaint, this);
    Bind(wxEVT_MOTION, &CSliderStatic::OnMouseMove, this);
    Bind(wxEVT_LEAVE_WINDOW, &CSliderStatic::OnLeave, this);
    Bind(wxEVT_LEFT_DOWN, &CSliderStatic::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CSliderStatic::OnLeftUp, this);
    // Losing the capture ends the slide as a release does: the edit already shows the dragged
    // value, so its owner still has to hear of it.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { EndSlide(true); });
}

CSliderStatic::~CSliderStatic() {
    if (HasCapture())
        ReleaseMouse();
    // The pop-up is a child of this window, so it is closed while the window still exists; the
    // edit is not notified.
    m_track.EndDrag();
}

// The edit is kept as a plain pointer, not owned; null leaves a slider that only holds its own
// value. With integer false the bounds and value count quarters: 0 to 20 stands for 0.0 to 5.0,
// and 10 is written as 2.5.
void CSliderStatic::Setup(int minimum, int maximum, int value, CNumberEdit* buddy, bool integer) {
    m_minimum = minimum;
    m_maximum = maximum;
    m_value = value;
    m_buddy = buddy;
    m_integerBuddy = integer;
}

void CSliderStatic::SetPicture(Picture picture) {
    if (m_picture != picture) {
        m_picture = picture;
        Refresh();
    }
}

void CSliderStatic::UpdateImage() {
    if (IsShown())
        SetPicture(IsEnabled() ? Picture::Normal : Picture::Disabled);
}

bool CSliderStatic::Enable(bool enable) {
    const bool changed = wxWindow::Enable(enable);
    SetPicture(enable ? Picture::Normal : Picture::Disabled);
    return changed;
}

void CSliderStatic::SetBitmaps(const wxBitmap& normal, const wxBitmap& hot, const wxBitmap& disabled) {
    m_bitmaps[0] = normal;
    m_bitmaps[1] = hot;
    m_bitmaps[2] = disabled;
    Refresh();
}

void CSliderStatic::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    const wxBitmap& own = m_bitmaps[m_picture == Picture::Normal ? 0 : m_picture == Picture::Hot ? 1 : 2];
    if (own.IsOk()) {
        dc.DrawBitmap(own, 0, 0, true);
        return;
    }
    // A small arrow pointing down, as the three pictures show it.
    const wxColour colour = m_picture == Picture::Disabled ? wxColour(0xA0, 0xA0, 0xA0)
                            : m_picture == Picture::Hot    ? wxColour(0x00, 0x50, 0xD0)
                                                           : wxColour(0x20, 0x20, 0x20);
    dc.SetPen(wxPen(colour));
    dc.SetBrush(wxBrush(colour));
    const wxPoint arrow[3] = {{2, 8}, {10, 8}, {6, 13}};
    dc.DrawPolygon(3, arrow);
}

void CSliderStatic::OnMouseMove(wxMouseEvent& event) {
    if (!m_hot && wxRect(GetClientSize()).Contains(event.GetPosition())) {
        m_hot = true;
        SetPicture(Picture::Hot);
    }
    if (m_sliding) {
        const wxPoint screen = ClientToScreen(event.GetPosition());
        m_value = m_track.DragTo(screen.x, screen.y);
        if (m_buddy) {
            if (m_integerBuddy)
                m_buddy->SetInt(m_value, false, false);
            else
                m_buddy->SetDouble(m_value * 0.25, false, false);
        }
    }
    event.Skip();
}

void CSliderStatic::OnLeave(wxMouseEvent& event) {
    m_hot = false;
    if (IsEnabled())
        SetPicture(Picture::Normal);
    Refresh();
    event.Skip();
}

void CSliderStatic::OnLeftDown(wxMouseEvent& event) {
    if (!m_armed) {
        m_armed = true;
        event.Skip();
        return;
    }
    m_sliding = true;
    // The x is fixed at the window's right edge, so the pop-up stands in the same column wherever
    // the arrow is pressed; the y is the pointer's, because a vertical track reads only y.
    const wxPoint screen = ClientToScreen(wxPoint(GetClientSize().x, event.GetPosition().y));
    m_track.BeginDrag(kTrackLeft, kTrackTop, kTrackRight, kTrackBottom, m_minimum, m_maximum, m_value, screen.x,
                      screen.y, true, this);
    if (!HasCapture())
        CaptureMouse();
    event.Skip();
}

void CSliderStatic::OnLeftUp(wxMouseEvent& event) {
    if (m_sliding)
        EndSlide(true);
    event.Skip();
}

void CSliderStatic::EndSlide(bool notify) {
    if (!m_sliding)
        return;
    // Cleared before the capture is released and the owner's handler runs, so a nested call
    // returns at the top and the owner is told once.
    m_sliding = false;
    if (HasCapture())
        ReleaseMouse();
    m_track.EndDrag();
    if (notify && m_buddy)
        m_buddy->NotifyParent();
}
