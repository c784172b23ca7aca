/*
 * Computes a slider's geometry in screen coordinates and shows it in a pop-up window. BeginDrag
 * sets the size and bounds, places body, groove and lane around the anchor and opens the window;
 * DragTo then moves just the thumb and reads the value from its position; EndDrag removes the
 * window. The Popup holds a reference to the track and paints the rectangles as they are at that
 * moment, so a move needs only a repaint. Without a parent window the same arithmetic runs with
 * nothing shown.
 */
#include "editor/control_kit/slider_track.h"

#include <wx/dcbuffer.h>
#include <wx/popupwin.h>

#include <algorithm>
#include <cstdlib>

namespace {

// The lowest byte is red: 0xD8E9EC gives red 0xEC, green 0xE9 and blue 0xD8.
wxColour RefColour(unsigned colour) {
    return wxColour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

const wxColour kFace = RefColour(0xD8E9EC);
const wxColour kShadow = RefColour(0x99A8AC);

void FrameRect(wxDC& dc, const wxRect& r, const wxColour& topLeft, const wxColour& bottomRight) {
    dc.SetPen(wxPen(topLeft));
    dc.DrawLine(r.GetLeft(), r.GetTop(), r.GetRight(), r.GetTop());
    dc.DrawLine(r.GetLeft(), r.GetTop(), r.GetLeft(), r.GetBottom());
    dc.SetPen(wxPen(bottomRight));
    // DrawLine leaves out its end point, hence the + 1: this line must also cover the lower-right
    // corner, which the right-hand line stops short of.
    dc.DrawLine(r.GetLeft(), r.GetBottom(), r.GetRight() + 1, r.GetBottom());
    dc.DrawLine(r.GetRight(), r.GetTop(), r.GetRight(), r.GetBottom());
}

} // namespace

// The slider's window: the body's rectangle on the screen, painted from the track's geometry.
class CSliderTrack::Popup : public wxPopupWindow {
public:
    Popup(wxWindow* parent, const CSliderTrack& track) : wxPopupWindow(parent, wxBORDER_NONE), m_track(track) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &Popup::OnPaint, this);
    }

private:
    wxRect Local(const TrackRect& r) const {
        const TrackRect& body = m_track.GetBody();
        return wxRect(r.left - body.left, r.top - body.top, r.Width(), r.Height());
    }

    void OnPaint(wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        const wxRect body = Local(m_track.GetBody());
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(kFace));
        dc.DrawRectangle(body);
        FrameRect(dc, body, *wxWHITE, kShadow);
        const wxRect groove = Local(m_track.GetGroove());
        // FrameRect leaves its own pen in the DC, so it is cleared again; the face brush is still
        // set and fills the groove.
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(groove);
        FrameRect(dc, groove, kShadow, *wxWHITE);
        // The thumb: an arrow pointing at the groove (left for a vertical slider, up for a horizontal one).
        const wxRect thumb = Local(m_track.GetThumb());
        dc.SetBrush(wxBrush(RefColour(0xF0F4F5)));
        dc.SetPen(wxPen(RefColour(0x6A7B80)));
        wxPoint points[5];
        if (m_track.IsHorizontal()) {
            const int cx = thumb.x + thumb.width / 2;
            points[0] = {cx, thumb.y};
            points[1] = {thumb.GetRight(), thumb.y + 4};
            points[2] = {thumb.GetRight(), thumb.GetBottom()};
            points[3] = {thumb.x, thumb.GetBottom()};
            points[4] = {thumb.x, thumb.y + 4};
        } else {
            const int cy = thumb.y + thumb.height / 2;
            points[0] = {thumb.x, cy};
            points[1] = {thumb.x + 6, thumb.y};
            points[2] = {thumb.GetRight(), thumb.y};
            points[3] = {thumb.GetRight(), thumb.GetBottom()};
            points[4] = {thumb.x + 6, thumb.GetBottom()};
        }
        dc.DrawPolygon(5, points);
    }

    const CSliderTrack& m_track;
};

CSliderTrack::CSliderTrack() = default;

CSliderTrack::~CSliderTrack() {
    EndDrag();
}

wxPopupWindow* CSliderTrack::GetWindow() const {
    return m_popup;
}

// Only the distances count, and equal sides make a vertical slider. The 14 is 7 pixels at each end
// that the thumb's centre does not enter. Corners 10,10 and 30,120 give 20 by 110: vertical, 110 -
// 14 = 96 of travel, and the width raised to 23.
void CSliderTrack::SetSize(int left, int top, int right, int bottom) {
    m_width = std::abs(right - left);
    m_height = std::abs(bottom - top);
    m_horizontal = m_height < m_width;
    if (m_horizontal) {
        m_trackLength = m_width - 14;
        m_width = m_width < 30 ? 60 : m_width;
        m_height = std::max(m_height, 23);
    } else {
        m_trackLength = m_height - 14;
        m_width = std::max(m_width, 23);
        m_height = m_height < 30 ? 60 : m_height;
    }
}

// With place false the old rectangles stay, and only the thumb and the value follow the point.
void CSliderTrack::Place(int x, int y, bool place) {
    m_anchorX = x;
    m_anchorY = y;
    m_value = std::clamp(m_value, m_minimum, m_maximum);
    if (place) {
        // An empty range puts the thumb at its start (the division would have no divisor).
        const long long range = static_cast<long long>(m_maximum) - m_minimum;
        // The distance from the minimum's end, by which the body is shifted to bring the thumb to
        // the anchor: value 50 in 0 to 100 with 96 of travel gives 48, so a vertical body ends at
        // y + 55.
        const int d =
            range == 0 ? 0 : static_cast<int>((static_cast<long long>(m_value) - m_minimum) * m_trackLength / range);
        if (m_horizontal) {
            const int a = x - d;
            m_body = {a - 7, y - 15, a - 7 + m_width, y - 15 + m_height};
            m_groove = {a - 1, y - 6, m_body.right - 6, y - 1};
            m_lane = {a - 6, y - 13, m_body.right - 1, y + 5};
        } else {
            const int bottom = y + d + 7;
            const int top = bottom - m_height;
            m_body = {x - 15, top, x - 15 + m_width, bottom};
            m_groove = {x - 6, top + 6, x - 1, bottom - 6};
            m_lane = {x - 13, top + 1, x + 5, bottom - 1};
        }
    }
    UpdateThumb(x, y);
}

// Only the coordinate along the slider counts; past either end of the groove the thumb stops and
// the value is that end's bound.
void CSliderTrack::UpdateThumb(int x, int y) {
    int offset = 0;
    int centre = 0;
    if (m_horizontal) {
        if (x <= m_groove.left + 1) {
            centre = m_groove.left + 1;
        } else if (x > m_groove.right - 1) {
            offset = m_trackLength;
            centre = m_groove.right - 1;
        } else {
            centre = x;
            offset = x - m_groove.left;
        }
        m_thumb = {centre - 5, m_lane.top, centre + 4, m_lane.bottom - 1};
    } else {
        if (y <= m_groove.top + 1) {
            offset = m_trackLength; // the top is the maximum
            centre = m_groove.top + 1;
        } else if (y > m_groove.bottom - 1) {
            centre = m_groove.bottom - 1;
        } else {
            centre = y;
            offset = m_groove.bottom - y;
        }
        m_thumb = {m_lane.left, centre - 4, m_lane.right - 1, centre + 5};
    }
    const long long range = static_cast<long long>(m_maximum) - m_minimum;
    // 64-bit, because the span between two ints can overflow an int. The division drops the
    // fraction: 0 to 255 with offset 24 of 96 gives 6120 / 96 = 63. Without any travel the value
    // is the minimum.
    const long long value = m_trackLength <= 0 ? m_minimum : m_minimum + range * offset / m_trackLength;
    m_value = static_cast<int>(std::clamp<long long>(value, m_minimum, m_maximum));
}

void CSliderTrack::BeginDrag(int left, int top, int right, int bottom, int bound1, int bound2, int value, int screenX,
                             int screenY, bool place, wxWindow* windowParent) {
    SetSize(left, top, right, bottom);
    // The bounds may come in either order, but std::clamp here and in Place needs the lower one
    // first.
    m_minimum = std::min(bound1, bound2);
    m_maximum = std::max(bound1, bound2);
    m_value = std::clamp(value, m_minimum, m_maximum);
    Place(screenX, screenY, place);
    EndDrag();
    if (windowParent) {
        m_popup = new Popup(windowParent, *this);
        m_popup->SetSize(m_body.left, m_body.top, m_body.Width(), m_body.Height());
        m_popup->Show();
        m_popup->Update();
    }
}

int CSliderTrack::DragTo(int screenX, int screenY) {
    UpdateThumb(screenX, screenY);
    if (m_popup) {
        m_popup->Refresh();
        m_popup->Update();
    }
    return m_value;
}

void CSliderTrack::EndDrag() {
    if (m_popup) {
        m_popup->Hide();
        m_popup->Destroy();
        // The cleared pointer makes a further call do nothing, which matters because the owner,
        // BeginDrag and the destructor all call this.
        m_popup = nullptr;
    }
}
