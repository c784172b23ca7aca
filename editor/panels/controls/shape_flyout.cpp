/*
 * Draws the shape flyout, turns clicks and keys into a chosen row, and asks for the flyout when
 * its button is held. Rows are numbered 1 to 4 with 0 for none, while RowRect counts from 0, so
 * callers convert by one. Painting and hit testing share RowRect and so agree on where a row lies.
 * A click or key ends in SelectRow, which moves the mark and tells the host; moving the pointer
 * changes only the lit row. The flyout and the button keep a reference to the host, which must
 * outlive both.
 */
#include "editor/panels/controls/shape_flyout.h"

#include "editor/panels/controls/color_button.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include <cmath>

namespace ShapeFlyout {

// Rows are 20 pixels high on a pitch of 22: index 0 covers y 2 to 21 and index 1 starts at 24, so
// y 22 and 23 hit no row.
Rect RowRect(int index, int clientWidth) {
    return {2, 22 * index + 2, clientWidth - 4, 22 * index + 22};
}

int RowAt(int x, int y, int clientWidth) {
    for (int i = 0; i < kRowCount; ++i)
        if (RowRect(i, clientWidth).Contains(x, y))
            return i + 1;
    return 0;
}

void Position(int& x, int& y, int width, int height, int screenWidth, int screenHeight) {
    // A single -1 discards both coordinates: (-1, 300) becomes (0, 0).
    if (x == -1 || y == -1)
        x = y = 0;
    // On a 1920 by 1080 screen a 160 by 92 flyout asked for at (1900, 1040) lands at (1760, 956),
    // as 1080 - 92 - 32 = 956.
    if (x + width > screenWidth)
        x = screenWidth - width;
    if (y + height > screenHeight - kBottomMargin)
        y = screenHeight - height - kBottomMargin;
}

// Key events carry letters in upper case with or without Shift, so one case per letter is enough;
// Shift itself is a modifier and gives 0.
int RowForKey(int keyCode, int modifiers) {
    if (modifiers != 0)
        return 0;
    switch (keyCode) {
    case 'R':
        return 1;
    case 'D':
        return 2;
    case 'L':
        return 3;
    case 'S':
        return 4;
    default:
        return 0;
    }
}

} // namespace ShapeFlyout

wxBitmap ShapeToolIcon(int row) {
    wxBitmap bitmap(16, 16);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(wxPen(wxColour(0x20, 0x20, 0x20)));
    dc.SetBrush(wxBrush(wxColour(0x70, 0xA0, 0xE0)));
    switch (row) {
    case 1:
        dc.DrawRectangle(2, 3, 12, 10);
        break;
    case 2:
        dc.DrawRoundedRectangle(2, 3, 12, 10, 3);
        break;
    default: {
        const int corners = row == 3 ? 5 : 10;
        wxPoint points[10];
        for (int i = 0; i < corners; ++i) {
            // The first point is the top one, (8, 1), and the others follow at equal angles. The
            // star's odd points lie on radius 3 and its even ones on 7, so ten points make five
            // tips.
            const double angle = -M_PI / 2 + 2 * M_PI * i / corners;
            const double radius = row == 4 && i % 2 ? 3.0 : 7.0;
            points[i] =
                wxPoint(8 + int(std::lround(radius * std::cos(angle))), 8 + int(std::lround(radius * std::sin(angle))));
        }
        dc.DrawPolygon(corners, points);
        break;
    }
    }
    // The bitmap has to leave this DC before a caller can select or draw it elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

CToolsPopMenuPane::CToolsPopMenuPane(wxWindow* parent, IShapeToolHost& host)
    : wxPopupTransientWindow(parent, wxBORDER_SIMPLE), m_host(host) {
    // wxAutoBufferedPaintDC in OnPaint requires this background style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetClientSize(kClientWidth, kClientHeight);
    Bind(wxEVT_PAINT, &CToolsPopMenuPane::OnPaint, this);
    Bind(wxEVT_MOTION, &CToolsPopMenuPane::OnMouseMove, this);
    Bind(wxEVT_LEFT_DOWN, &CToolsPopMenuPane::OnLeftDown, this);
    Bind(wxEVT_KEY_DOWN, &CToolsPopMenuPane::OnKey, this);
    // The char hook comes before the key-down event. OnKey does not skip a key it takes, so no
    // key-down follows and one press selects once.
    Bind(wxEVT_CHAR_HOOK, &CToolsPopMenuPane::OnKey, this);
}

CToolsPopMenuPane::~CToolsPopMenuPane() {
    m_host.OnShapeFlyoutDestroyed();
}

void CToolsPopMenuPane::ShowAt(int x, int y) {
    const wxSize screen = wxGetDisplaySize(); // the desktop's resolution
    const wxSize size = GetSize();
    ShapeFlyout::Position(x, y, size.x, size.y, screen.x, screen.y);
    Move(x, y);
    Popup();
    SetFocus();
    Refresh();
}

void CToolsPopMenuPane::SelectRow(int row) {
    if (row < 1 || row > ShapeFlyout::kRowCount)
        return;
    // The mark moves before the host is called, so a host that asks GetMarkedRow gets the new row.
    // Choosing the marked row again still calls the host.
    m_marked = row;
    Refresh();
    if (row == 3)
        m_host.ShowPolygonToolOptions();
    else if (row == 4)
        m_host.ShowStarToolOptions();
    else
        m_host.UpdateShapeToolOptions();
}

void CToolsPopMenuPane::OnPaint(wxPaintEvent&) {
    static const char* const kLabels[] = {"&Rectangle", "Roun&dRectangle", "Po&lygon", "&Star"};
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const int width = GetClientSize().x;
    // The lit ground goes down first, so that the mark, icon and label lie on top of it.
    if (m_hotRow > 0) {
        const ShapeFlyout::Rect r = ShapeFlyout::RowRect(m_hotRow - 1, width);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(ColourFromColorRef(ShapeFlyout::kHotColour)));
        dc.DrawRectangle(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    dc.SetTextForeground(*wxBLACK);
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    for (int i = 0; i < ShapeFlyout::kRowCount; ++i) {
        const ShapeFlyout::Rect r = ShapeFlyout::RowRect(i, width);
        const int middle = (r.top + r.bottom) / 2;
        if (m_marked == i + 1) { // the mark: a small dot
            dc.SetPen(*wxBLACK_PEN);
            dc.SetBrush(*wxBLACK_BRUSH);
            dc.DrawCircle(10, middle, 3);
        }
        dc.DrawBitmap(ShapeToolIcon(i + 1), 24, middle - 8);
        wxString label = kLabels[i];
        // Removing the ampersand moves the accelerator letter to the index it had, and DrawLabel
        // underlines the character there: "Roun&dRectangle" gives 4, the d.
        const int accel = label.Find('&');
        label.Remove(accel, 1);
        dc.DrawLabel(label, wxRect(48, r.top, r.right - 48, r.bottom - r.top), wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL,
                     accel);
    }
}

void CToolsPopMenuPane::OnMouseMove(wxMouseEvent& event) {
    const int row = ShapeFlyout::RowAt(event.GetX(), event.GetY(), GetClientSize().x);
    if (row != 0 && row != m_hotRow) {
        m_hotRow = row;
        Refresh();
        Update();
    } else if (row == 0) {
        m_hotRow = 0; // outside every row: no repaint until the next row
    }
    event.Skip();
}

void CToolsPopMenuPane::OnLeftDown(wxMouseEvent& event) {
    const int row = ShapeFlyout::RowAt(event.GetX(), event.GetY(), GetClientSize().x);
    if (row != 0)
        SelectRow(row);
    event.Skip();
}

void CToolsPopMenuPane::OnKey(wxKeyEvent& event) {
    const int row = ShapeFlyout::RowForKey(event.GetKeyCode(), event.GetModifiers());
    if (row != 0)
        SelectRow(row);
    else
        event.Skip();
}

CShowMenuButton::CShowMenuButton(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, IShapeToolHost& host)
    : wxBitmapButton(parent, id, bitmap), m_host(host), m_timer(this) {
    Bind(wxEVT_LEFT_DOWN, &CShowMenuButton::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CShowMenuButton::OnLeftUp, this);
    Bind(wxEVT_TIMER, &CShowMenuButton::OnTimer, this);
}

void CShowMenuButton::OnLeftDown(wxMouseEvent& event) {
    m_timer.StartOnce(kHoldMs);
    event.Skip();
}

void CShowMenuButton::OnLeftUp(wxMouseEvent& event) {
    event.Skip();
    // A release within kHoldMs cancels the pending shot, so the flyout stays shut and the skipped
    // event makes an ordinary click.
    m_timer.Stop();
}

void CShowMenuButton::OnTimer(wxTimerEvent&) {
    m_timer.Stop();
    m_host.OpenShapeFlyout();
}
