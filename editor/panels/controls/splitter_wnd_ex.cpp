/*
 * Limits how far the bar of a side-by-side split can be dragged and paints the bar itself, as a
 * flat fill with a thin frame.
 */
#include "editor/panels/controls/splitter_wnd_ex.h"

#include "editor/panels/controls/color_button.h"

#include <wx/dc.h>

#include <algorithm>

CSplitterWndEx::CSplitterWndEx(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxSplitterWindow(parent, id, pos, size, wxSP_3DSASH | wxSP_LIVE_UPDATE) {}

int CSplitterWndEx::AllowedPosition(int position, wxSplitMode mode) {
    if (mode != wxSPLIT_VERTICAL)
        return position;
    // A drag to 50 gives 108 and one to 700 gives 600.
    return std::clamp(position, kMinimumBar, kMaximumBar);
}

int CSplitterWndEx::OnSashPositionChanging(int newSashPosition) {
    // The base class receives the position already clamped, so its own checks still have the last
    // word.
    return wxSplitterWindow::OnSashPositionChanging(AllowedPosition(newSashPosition, GetSplitMode()));
}

void CSplitterWndEx::DrawSash(wxDC& dc) {
    if (!IsSplit())
        return;
    const int position = GetSashPosition();
    const int sash = GetSashSize();
    const wxSize size = GetClientSize();
    const wxRect bar =
        GetSplitMode() == wxSPLIT_VERTICAL ? wxRect(position, 0, sash, size.y) : wxRect(0, position, size.x, sash);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ColourFromColorRef(0xFCEBD2)));
    dc.DrawRectangle(bar);
    dc.SetPen(wxPen(ColourFromColorRef(0xA0A0A0)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // The frame is drawn one pixel inside the bar, leaving a rim of the fill colour around it.
    wxRect inner = bar;
    dc.DrawRectangle(inner.Deflate(1));
}
