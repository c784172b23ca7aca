/*
 * Draws a native push button with a colour swatch on it and turns mouse clicks and the space bar
 * into a wxEVT_BUTTON for the owner. Painting goes through a wxImage: the native face is rendered
 * into a bitmap, converted, overdrawn by DrawColorSwatch pixel by pixel, and then put on the
 * screen. The mouse and key handlers only change the pressed and hot flags and call Click; the
 * colour changes through SetColor or Swatch.
 */
#include "editor/panels/controls/color_button.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/renderer.h>

namespace {

const wxColour kShadow(0xAC, 0xA8, 0x99); // COLORREF 0x99A8AC

// The helpers below all draw through this check, so shapes may reach over the image's edge and are
// clipped.
void Put(wxImage& image, int x, int y, const wxColour& c) {
    if (x >= 0 && y >= 0 && x < image.GetWidth() && y < image.GetHeight())
        image.SetRGB(x, y, c.Red(), c.Green(), c.Blue());
}

void HLine(wxImage& image, int x0, int x1, int y, const wxColour& c) { // x0 to x1 inclusive
    for (int x = x0; x <= x1; ++x)
        Put(image, x, y, c);
}

void VLine(wxImage& image, int x, int y0, int y1, const wxColour& c) {
    for (int y = y0; y <= y1; ++y)
        Put(image, x, y, c);
}

// A frame on the rectangle (right and bottom exclusive): top and left in one colour, bottom and right in another.
void Frame(wxImage& image, int l, int t, int r, int b, const wxColour& topLeft, const wxColour& bottomRight) {
    // The first two lines stop one pixel short; the last two take the top-right and bottom-left
    // corners for the second colour.
    HLine(image, l, r - 2, t, topLeft);
    VLine(image, l, t, b - 2, topLeft);
    HLine(image, l, r - 1, b - 1, bottomRight);
    VLine(image, r - 1, t, b - 1, bottomRight);
}

void Fill(wxImage& image, int l, int t, int r, int b, const wxColour& c) {
    for (int y = t; y < b; ++y)
        HLine(image, l, r - 1, y, c);
}

} // namespace

wxColour ColourFromColorRef(uint32_t colour) {
    return wxColour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// With the default swatch the square covers x 1 to 21 and y 1 to 18, and the colour fills x 4 to
// 18 and y 4 to 15. The default origin puts the sampled pixel at x = -1, outside the image, so the
// arrow's patch takes the face colour.
void DrawColorSwatch(wxImage& image, const ColorSwatch& s, const wxColour& face) {
    wxColour background = face;
    const int bx = s.originX - 1, by0 = s.originY + 1;
    if (bx >= 0 && by0 >= 0 && bx < image.GetWidth() && by0 < image.GetHeight())
        background = wxColour(image.GetRed(bx, by0), image.GetGreen(bx, by0), image.GetBlue(bx, by0));
    const int l = s.originX + s.squareX, t = s.originY + s.squareY;
    const int r = l + s.squareWidth, b = t + s.squareHeight;
    Frame(image, l, t, r, b, *wxWHITE, kShadow);
    Fill(image, l + 3, t + 3, r - 3, b - 3, ColourFromColorRef(s.colour));
    Frame(image, l + 2, t + 2, r - 2, b - 2, kShadow, *wxWHITE);
    // The drop-down arrow in the square's lower-right corner.
    Fill(image, r - 9, b - 7, r - 1, b - 1, background);
    HLine(image, r - 7, r - 3, b - 5, *wxBLACK);
    HLine(image, r - 6, r - 4, b - 4, *wxBLACK);
    Put(image, r - 5, b - 3, *wxBLACK);
    VLine(image, r - 9, b - 7, b - 3, *wxWHITE);
    HLine(image, r - 9, r - 2, b - 7, *wxWHITE);
}

CMycolorButton::CMycolorButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxControl(parent, id, pos, size, wxBORDER_NONE | wxWANTS_CHARS) {
    // OnPaint covers the whole client area, so the system need not erase the background first,
    // which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CMycolorButton::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CMycolorButton::OnMouse, this);
    Bind(wxEVT_LEFT_UP, &CMycolorButton::OnMouse, this);
    // The second press of a fast pair arrives as a double click instead of a button down; without
    // this it would not count as a press.
    Bind(wxEVT_LEFT_DCLICK, &CMycolorButton::OnMouse, this);
    Bind(wxEVT_ENTER_WINDOW, &CMycolorButton::OnMouse, this);
    Bind(wxEVT_LEAVE_WINDOW, &CMycolorButton::OnMouse, this);
    // wxWidgets requires a window that captures the mouse to handle the loss of it. Clearing the
    // flag keeps a later button up from counting as a click.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        m_pressed = false;
        Refresh();
    });
    Bind(wxEVT_KEY_DOWN, &CMycolorButton::OnKey, this);
}

// Drops the high byte, so GetColor returns just the three channels. No event is sent.
void CMycolorButton::SetColor(uint32_t colour) {
    m_swatch.colour = colour & 0xFFFFFF;
    Refresh();
}

void CMycolorButton::OnPaint(wxPaintEvent&) {
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    // The button face first, then the swatch over it (read back so the arrow's patch matches the face).
    wxBitmap face(size);
    {
        // The inner scope ends the memory DC's hold on the bitmap before the bitmap is converted.
        wxMemoryDC memory(face);
        memory.SetBackground(wxBrush(GetBackgroundColour()));
        memory.Clear();
        int flags = m_pressed ? int(wxCONTROL_PRESSED) : m_hot ? int(wxCONTROL_CURRENT) : 0;
        if (!IsEnabled())
            flags |= wxCONTROL_DISABLED;
        wxRendererNative::Get().DrawPushButton(this, memory, wxRect(size), flags);
    }
    wxImage image = face.ConvertToImage();
    DrawColorSwatch(image, m_swatch, GetBackgroundColour());
    wxPaintDC dc(this);
    dc.DrawBitmap(wxBitmap(image), 0, 0);
}

// A click needs a press here and a release inside the client area. The capture brings the release
// here even from outside, so dragging off the button cancels the click.
void CMycolorButton::OnMouse(wxMouseEvent& event) {
    if (event.Entering() || event.Leaving()) {
        m_hot = event.Entering();
    } else if (event.LeftDown() || event.LeftDClick()) {
        m_pressed = true;
        SetFocus();
        if (!HasCapture())
            CaptureMouse();
    } else if (event.LeftUp() && m_pressed) {
        // The flag and the capture are cleared before Click, so the owner's handler may open a
        // window of its own.
        m_pressed = false;
        if (HasCapture())
            ReleaseMouse();
        if (wxRect(GetClientSize()).Contains(event.GetPosition()))
            Click();
    }
    Refresh();
    event.Skip();
}

void CMycolorButton::OnKey(wxKeyEvent& event) {
    // Other keys are skipped so that they keep their usual handling.
    if (event.GetKeyCode() == WXK_SPACE)
        Click();
    else
        event.Skip();
}

void CMycolorButton::Click() {
    wxCommandEvent event(wxEVT_BUTTON, GetId());
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}
