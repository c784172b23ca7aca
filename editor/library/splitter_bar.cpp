/*
 * A bar that the mouse drags along one axis inside a set range. The press captures the mouse and
 * records the starting centre, moves place the bar under the pointer as far as CSplitterBarTrack
 * allows, and the release sends one EVT_SPLITTER_BAR_MOVED with the distance. Positions are
 * centres in the parent's coordinates. SetRange has to come after SetStyle, which pins the bar to
 * where it is.
 */
#include "editor/library/splitter_bar.h"

#include "editor/panels/controls/color_button.h"

#include <wx/dcclient.h>

#include <algorithm>

wxDEFINE_EVENT(EVT_SPLITTER_BAR_MOVED, wxCommandEvent);

namespace {

const uint32_t kHoverColour = 0xF6F3DF;
const uint32_t kNormalColour = 0xFCEBD2;

} // namespace

int CSplitterBarTrack::Clamp(int position) const {
    // std::clamp needs its lower limit first, which negative distances in SetRange could reverse.
    // With centre 200, before 50 and after 80, position 300 becomes 280.
    return std::clamp(position, std::min(m_minimum, m_maximum), std::max(m_minimum, m_maximum));
}

CSplitterBar::CSplitterBar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, id, pos, size, wxBORDER_NONE) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetCursor(wxCursor(wxCURSOR_SIZEWE));
    m_track.Pin(Centre());
    Bind(wxEVT_PAINT, &CSplitterBar::OnPaint, this);
    Bind(wxEVT_MOTION, &CSplitterBar::OnMouseMove, this);
    Bind(wxEVT_LEFT_DOWN, &CSplitterBar::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CSplitterBar::OnLeftUp, this);
    // Losing the capture ends the drag without an event; the bar stays where it was last moved.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_dragging = false; });
}

int CSplitterBar::Centre() const {
    const wxRect r = GetRect();
    return m_orientation == kVertical ? r.x + r.width / 2 : r.y + r.height / 2;
}

void CSplitterBar::SetStyle(int verticalCursor, int horizontalCursor) {
    (void)horizontalCursor; // the system's sizing cursors serve both
    m_orientation = verticalCursor != 0 ? kVertical : kHorizontal;
    SetCursor(wxCursor(m_orientation == kVertical ? wxCURSOR_SIZEWE : wxCURSOR_SIZENS));
    m_track.Pin(Centre());
}

void CSplitterBar::SetRange(int before, int after, int centre) {
    m_track.SetRange(before, after, centre < 0 ? Centre() : centre);
}

void CSplitterBar::Fill(bool hot) {
    m_hot = hot;
    wxClientDC dc(this);
    const wxColour colour = ColourFromColorRef(hot ? kHoverColour : kNormalColour);
    dc.SetPen(wxPen(colour));
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(wxRect(GetClientSize()));
}

// No mouse handler here clears m_hot; the bar stays lit until this is called.
void CSplitterBar::DrawNormal() {
    Fill(false);
}

void CSplitterBar::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxColour colour = ColourFromColorRef(m_hot ? kHoverColour : kNormalColour);
    dc.SetPen(wxPen(colour));
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(wxRect(GetClientSize()));
}

void CSplitterBar::MoveCentreTo(int centre) {
    const wxRect r = GetRect();
    if (m_orientation == kVertical)
        Move(centre - r.width / 2, r.y);
    else
        Move(r.x, centre - r.height / 2);
}

void CSplitterBar::OnMouseMove(wxMouseEvent& event) {
    if (!m_dragging) {
        if (!m_hot)
            Fill(true);
        return;
    }
    // The event's position is relative to the bar, which moves during the drag, so it is converted
    // to the parent's coordinates.
    const wxPoint point = GetParent()->ScreenToClient(ClientToScreen(event.GetPosition()));
    MoveCentreTo(m_track.Clamp(m_orientation == kVertical ? point.x : point.y));
}

void CSplitterBar::OnLeftDown(wxMouseEvent&) {
    m_dragging = true;
    // Without the capture, moves outside the thin bar would not arrive.
    if (!HasCapture())
        CaptureMouse();
    m_track.Begin(Centre());
}

void CSplitterBar::OnLeftUp(wxMouseEvent& event) {
    if (!m_dragging)
        return;
    m_dragging = false;
    const wxPoint point = GetParent()->ScreenToClient(ClientToScreen(event.GetPosition()));
    const int centre = m_track.Clamp(m_orientation == kVertical ? point.x : point.y);
    MoveCentreTo(centre);
    if (wxWindow* target = m_owner ? m_owner : GetParent()) {
        wxCommandEvent moved(EVT_SPLITTER_BAR_MOVED, GetId());
        moved.SetEventObject(this);
        moved.SetExtraLong(kNotifyCode);
        // With a start of 200 and a release at 300 held to 280, the handler gets 80.
        moved.SetInt(m_track.Distance(centre));
        target->GetEventHandler()->ProcessEvent(moved);
    }
    if (HasCapture())
        ReleaseMouse();
}
