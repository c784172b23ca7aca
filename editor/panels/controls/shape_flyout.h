#pragma once

#include <wx/bmpbuttn.h>
#include <wx/popupwin.h>
#include <wx/timer.h>

#include <array>

// What the shape flyout and its button ask of the tools panel that made them (the tools panel is the main
// frame's and comes with it; this is its seam here).
class IShapeToolHost {
public:
    virtual ~IShapeToolHost() = default;
    // The shape button was held: open the flyout.
    virtual void OpenShapeFlyout() = 0;
    // Rows 1 and 2 (Rectangle, RoundRectangle): the tools panel's option update, which does nothing.
    virtual void UpdateShapeToolOptions() {}
    virtual void ShowPolygonToolOptions() = 0;
    virtual void ShowStarToolOptions() = 0;
    // The flyout's window is gone (the main window's message 0x500).
    virtual void OnShapeFlyoutDestroyed() = 0;
};

// The flyout's rules without its window.
namespace ShapeFlyout {

inline constexpr int kRowCount = 4;
inline constexpr unsigned kHotColour = 0xFCDDC0; // COLORREF
inline constexpr int kBottomMargin = 32;         // kept free above the screen's bottom
inline constexpr int kFirstCommand = 33222;      // R, D, L, S select rows 1 to 4

struct Rect {
    int left, top, right, bottom; // right and bottom exclusive
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// Row i from 0: left 2, top 22 i + 2, right width - 4, bottom 22 i + 22.
Rect RowRect(int index, int clientWidth);
// The row (1 to 4) under a client point, 0 for none.
int RowAt(int x, int y, int clientWidth);
// Where ShowAt puts a flyout of that size: -1 for either coordinate means 0, 0; kept inside the screen's
// right edge and 32 pixels above its bottom.
void Position(int& x, int& y, int width, int height, int screenWidth, int screenHeight);
// The row of an accelerator key without modifiers (R, D, L, S), 0 for any other key.
int RowForKey(int keyCode, int modifiers);

} // namespace ShapeFlyout

// The flyout of the shape tool: Rectangle, RoundRectangle, Polygon and Star with icons, the chosen one
// marked, the row under the pointer lit; it hides when it loses the activation.
class CToolsPopMenuPane : public wxPopupTransientWindow {
public:
    static constexpr int kClientWidth = 160;
    static constexpr int kClientHeight = 92;

    CToolsPopMenuPane(wxWindow* parent, IShapeToolHost& host);
    ~CToolsPopMenuPane() override;

    // Shows it at the screen point (see ShapeFlyout::Position).
    void ShowAt(int x, int y);
    // Moves the mark to the row (1 to 4) and tells the tools panel.
    void SelectRow(int row);
    int GetMarkedRow() const { return m_marked; }
    int GetHotRow() const { return m_hotRow; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnKey(wxKeyEvent& event);

    IShapeToolHost& m_host;
    int m_marked = 1;
    int m_hotRow = 0;
};

// The tools panel's shape button: held for 300 ms it asks the tools panel to open the flyout; a shorter
// click is an ordinary click.
class CShowMenuButton : public wxBitmapButton {
public:
    static constexpr int kHoldMs = 300;

    CShowMenuButton(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, IShapeToolHost& host);

private:
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnTimer(wxTimerEvent& event);

    IShapeToolHost& m_host;
    wxTimer m_timer;
};

// The flyout's row icons (16 x 16): 1 rectangle, 2 rounded rectangle, 3 polygon, 4 star.
wxBitmap ShapeToolIcon(int row);
