/*
 * Implements a button that shows a colour and a popup palette that picks one in a single press,
 * drag and release. The button captures the mouse and forwards moves, release and loss of capture
 * to the popup in screen coordinates. The popup follows the pointer, taking its colour from a
 * palette cell or from a pixel of the program's own windows. When the gesture ends, it queues a
 * call back to the button, which destroys the popup and then announces a changed colour. The
 * capture is lent to the popup's small button while the pointer is over it, so that it can be
 * clicked for the full colour dialog.
 */
#include "templates/lumiroll/plugin/color_palette_button.h"

#include "templates/lumiroll/lumiroll_rules.h"

#include <wx/bmpbuttn.h>
#include <wx/colordlg.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/settings.h>

namespace lumiroll {

namespace {

constexpr int kMoreColoursId = 100;

// Red sits in the lowest byte: 0x0033CCFF is red 255, green 204, blue 51. FromWx is the inverse,
// and alpha is dropped on the way.
wxColour ToWx(uint32_t colour) {
    return wxColour(uint8_t(colour & 0xFF), uint8_t(colour >> 8 & 0xFF), uint8_t(colour >> 16 & 0xFF));
}

uint32_t FromWx(const wxColour& c) {
    return uint32_t(c.Red()) | uint32_t(c.Green()) << 8 | uint32_t(c.Blue()) << 16;
}

uint32_t ButtonFace() {
    return FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
}

// The cell's 9 × 9 square, in the palette's client pixels.
wxRect CellRect(int cell) {
    return wxRect(10 * (cell % Palette::kColumns), 10 * (cell / Palette::kColumns), 9, 9);
}

// The eyedropper from its masks: AND 1 and XOR 0 is clear, XOR 1 is white, the rest black.
wxCursor MakeEyedropper(int size) {
    const CursorMasks masks = EyedropperMasks(size, size);
    // An unsupported size yields an invalid cursor, which SetPaletteCursor replaces with the
    // arrow.
    if (masks.andMask.empty())
        return wxCursor();
    wxImage image(size, size);
    image.InitAlpha();
    const int stride = size / 8;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const size_t byte = size_t(y * stride + x / 8);
            // The top bit is the leftmost pixel: x = 10 reads the row's second byte with the bit
            // 0x20.
            const int bit = 0x80 >> (x % 8);
            const bool andBit = masks.andMask[byte] & bit, xorBit = masks.xorMask[byte] & bit;
            const uint8_t v = xorBit ? 255 : 0;
            image.SetRGB(x, y, v, v, v);
            image.SetAlpha(x, y, andBit && !xorBit ? 0 : 255);
        }
    // The hot spot is the lower left corner of the 16 by 16 picture, so that point is where the
    // colour is taken.
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, 0);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, 15);
    return wxCursor(image);
}

// Red, green and yellow squares over each other, for the more-colours button.
wxBitmap MoreColoursBitmap() {
    wxBitmap bitmap(12, 12);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(192, 192, 192)));
    dc.Clear();
    dc.SetPen(*wxBLACK_PEN);
    const wxColour colours[] = {*wxRED, *wxGREEN, wxColour(255, 255, 0)};
    for (int k = 0; k < 3; ++k) {
        dc.SetBrush(wxBrush(colours[k]));
        dc.DrawRectangle(1 + 2 * k, 1 + 2 * k, 6, 6);
    }
    // The bitmap has to leave the memory DC before it is used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

} // namespace

// wxFindWindowAtPoint finds only this program's windows, so a point over anything else returns
// false. The colour is written only on success, which lets a caller preload a fallback.
bool ReadOwnPixel(const wxPoint& screen, uint32_t& colour) {
    if (!wxFindWindowAtPoint(screen))
        return false;
    wxBitmap pixel(1, 1);
    wxMemoryDC memory(pixel);
    wxScreenDC dc;
    if (!memory.Blit(0, 0, 1, 1, &dc, screen.x, screen.y))
        return false;
    wxColour c;
    if (!memory.GetPixel(0, 0, &c))
        return false;
    colour = FromWx(c);
    return true;
}

// ---- the palette

CColorPalette::CColorPalette(CColorPaletteButton* owner, uint32_t colour)
    : wxPopupWindow(owner, wxBORDER_SIMPLE), m_owner(owner), m_current(colour), m_opening(colour) {
    SetSize(Palette::kWidth, Palette::kHeight);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_more = new wxBitmapButton(this, kMoreColoursId, MoreColoursBitmap(), wxPoint(167, 126), wxSize(16, 16),
                                wxBU_EXACTFIT);
    m_more->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // Set before the call is queued, so that a release or a lost capture arriving meanwhile
        // cannot queue ClosePalette as well.
        m_finished = true;
        // Deferred because MoreColors destroys this palette, and with it the button whose handler
        // is running. The lambda therefore holds the owner and not the palette.
        m_owner->CallAfter([owner = m_owner] { owner->MoreColors(); });
    });
    // Off the button the owner takes the mouse back.
    m_more->Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
        event.Skip();
        if (m_handingToButton && !m_finished) {
            m_handingToButton = false;
            m_owner->HoldPointer();
        }
    });
    Bind(wxEVT_PAINT, &CColorPalette::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) { StartPress(ClientToScreen(event.GetPosition())); });
    Bind(wxEVT_MOTION, [this](wxMouseEvent& event) { PointerMoved(ClientToScreen(event.GetPosition())); });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) { PointerReleased(ClientToScreen(event.GetPosition())); });
}

CColorPalette::~CColorPalette() = default;

// Remembers the press point so that PointerMoved can ignore motion events that report no real
// movement.
void CColorPalette::StartPress(const wxPoint& screen) {
    m_press = screen;
    m_moved = false;
    RepaintReadout();
}

void CColorPalette::PointerMoved(const wxPoint& screen) {
    bool arrow = false;
    if (screen != m_press) {
        m_moved = true;
        wxWindow* under = wxFindWindowAtPoint(screen);
        // Starts as the current colour, so a failed read changes nothing.
        uint32_t c = m_current;
        const bool readable = under && ReadOwnPixel(screen, c);
        if (GetScreenRect().Contains(screen)) {
            const wxPoint d = screen - GetScreenPosition();
            int cell = -1;
            if (d.y < Palette::kGridHeight) {
                cell = PaletteCellAt(d.x, d.y);
                // The cell's own colour is the pixel the pointer is on.
                if (cell >= 0)
                    c = PaletteCellColour(cell);
            } else {
                // The strip below the grid offers no colour, so releasing there gives back the
                // colour the palette opened with.
                m_current = m_opening;
                if (under == m_more && m_owner->HasCapture()) {
                    // Raised before the capture goes, because PointerLost closes the palette when
                    // it finds the flag down.
                    m_handingToButton = true;
                    m_owner->ReleaseMouse();
                } else {
                    arrow = true;
                }
            }
            // Only a change of cell repaints the grid, first the cell left and then the one
            // entered. On a grid line the cell is -1: the mark disappears but the last colour
            // stays.
            if (cell != m_selected) {
                if (m_selected >= 0)
                    RepaintCell(m_selected);
                if (cell >= 0) {
                    m_current = c;
                    RepaintCell(cell);
                }
                m_selected = cell;
            }
            RepaintReadout();
        } else if (readable) {
            // Over another program's window the colour stays.
            m_current = c;
            RepaintReadout();
        }
    }
    m_owner->SetPaletteCursor(arrow);
}

void CColorPalette::PointerReleased(const wxPoint& screen) {
    // A plain click also closes the palette, with the colour it had before the press. A release
    // elsewhere with no move seen leaves it open.
    if (m_moved || screen == m_press)
        Finish(m_current);
}

void CColorPalette::PointerLost() {
    // Another window took the mouse: the palette closes as if released there.
    if (!m_handingToButton && !m_finished)
        Finish(m_current);
}

// Takes effect once, however many events report the end. The close is queued because ClosePalette
// destroys this object while its own method may still be running.
void CColorPalette::Finish(uint32_t colour) {
    if (m_finished)
        return;
    m_finished = true;
    m_owner->CallAfter([owner = m_owner, colour] { owner->ClosePalette(colour); });
}

void CColorPalette::RepaintCell(int cell) {
    // The selection mark is 10 by 10 around a 9 by 9 cell, so the cell's rectangle alone would
    // leave traces of it.
    RefreshRect(CellRect(cell).Inflate(1));
}

void CColorPalette::RepaintReadout() {
    RefreshRect(wxRect(0, Palette::kGridHeight, Palette::kWidth, Palette::kHeight - Palette::kGridHeight));
}

void CColorPalette::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(*wxBLACK_PEN);
    // Lines run at 9, 19 and so on, between cells that start at multiples of 10. PaletteCellAt
    // counts from the outer corner, so past a one-pixel border the same lines are its multiples of
    // 10.
    for (int x = 9; x <= 179; x += 10)
        dc.DrawLine(x, 0, x, Palette::kGridHeight);
    for (int y = 9; y <= 119; y += 10)
        dc.DrawLine(0, y, Palette::kWidth - 1, y);
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (int cell = 0; cell < Palette::kColumns * Palette::kRows; ++cell) {
        dc.SetBrush(wxBrush(ToWx(PaletteCellColour(cell))));
        dc.DrawRectangle(CellRect(cell));
    }
    if (m_selected >= 0) {
        wxRect r = CellRect(m_selected);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
        dc.DrawRectangle(r.x, r.y, 10, 10);
    }
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(212, 208, 200)));
    dc.DrawRectangle(0, Palette::kGridHeight, Palette::kWidth, Palette::kHeight - Palette::kGridHeight);
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // A 37 by 20 frame leaves one pixel on each side of the 35 by 18 colour sample.
    dc.DrawRectangle(4, 124, 37, 20);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ToWx(m_current)));
    dc.DrawRectangle(5, 125, 35, 18);
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    dc.SetTextForeground(*wxBLACK);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawText(ColourReadout(m_current), 80, 127);
}

// ---- the button

CColorPaletteButton::CColorPaletteButton(wxWindow* parent, int id, const wxPoint& position, const wxSize& size)
    : wxControl(parent, id, position, size, wxBORDER_NONE | wxWANTS_CHARS), m_colour(ButtonFace()) {
    // OnPaint fills the whole control, so the system need not erase it first, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    const int side = wxSystemSettings::GetMetric(wxSYS_CURSOR_X, this);
    // Takes 32 when the system reports no cursor size.
    m_eyedropper = MakeEyedropper(side > 0 ? side : 32);
    Bind(wxEVT_PAINT, &CColorPaletteButton::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CColorPaletteButton::OnLeftDown, this);
    // While the button still holds the pointer after the press that opened the palette, the palette follows
    // it from here.
    Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
        if (m_palette)
            m_palette->PointerMoved(ClientToScreen(event.GetPosition()));
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        if (m_palette)
            m_palette->PointerReleased(ClientToScreen(event.GetPosition()));
    });
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        if (m_palette)
            m_palette->PointerLost();
    });
}

void CColorPaletteButton::HoldPointer() {
    // Capturing again would need a second release, while DestroyPalette releases once.
    if (!HasCapture())
        CaptureMouse();
}

CColorPaletteButton::~CColorPaletteButton() {
    // A window must not be destroyed while it holds the mouse, and the popup must not outlive the
    // owner it points to.
    DestroyPalette();
}

void CColorPaletteButton::SetColor(uint32_t colour) {
    m_colour = colour;
    // Tells the parent through an ordinary button event with this control's id. It is queued, so
    // the parent handles it after the colour, label and repaint request here are in place. Each
    // call sends one, even for the same colour.
    wxCommandEvent changed(wxEVT_BUTTON, GetId());
    changed.SetEventObject(this);
    if (GetParent())
        GetParent()->GetEventHandler()->AddPendingEvent(changed);
    if (m_textWindow)
        m_textWindow->SetLabel(ColourReadout(colour));
    Refresh();
}

void CColorPaletteButton::OnLeftDown(wxMouseEvent& event) {
    SetFocus();
    const wxPoint screen = ClientToScreen(event.GetPosition());
    if (OpenPalette())
        m_palette->StartPress(screen);
    Refresh();
}

void CColorPaletteButton::PressFromKeyboard() {
    // With no mouse position to go by, the middle of the button stands in for the press point.
    const wxPoint screen = ClientToScreen(wxPoint(GetClientSize().x / 2, GetClientSize().y / 2));
    if (OpenPalette())
        m_palette->StartPress(screen);
    Refresh();
}

bool CColorPaletteButton::OpenPalette() {
    // A palette already open is kept and only shown again, so a second press creates no second
    // popup.
    if (!m_paletteShown) {
        const int index = wxDisplay::GetFromWindow(this);
        const wxRect screen = wxDisplay(index == wxNOT_FOUND ? 0u : unsigned(index)).GetGeometry();
        const wxRect button = GetScreenRect();
        // GetBottom is the last pixel row inside the button; adding 1 gives the edge that
        // PalettePosition expects.
        const auto [x, y] = PalettePosition(button.GetLeft(), button.GetBottom() + 1, screen.GetWidth(),
                                            screen.GetHeight());
        m_palette = new CColorPalette(this, m_colour);
        m_palette->Position(wxPoint(x, y), wxSize(0, 0));
    }
    m_palette->Show();
    // The button keeps the pointer (as the press began here) and hands its steps to the palette.
    HoldPointer();
    // Has to precede SetPaletteCursor, which picks the arrow as long as the palette counts as
    // closed.
    m_paletteShown = true;
    SetPaletteCursor(false);
    return true;
}

void CColorPaletteButton::DestroyPalette() {
    if (m_palette) {
        CColorPalette* palette = m_palette;
        // Cleared before hiding and releasing, so that mouse events raised by either step find no
        // palette to forward to.
        m_palette = nullptr;
        palette->Hide();
        palette->Destroy();
    }
    if (HasCapture())
        ReleaseMouse();
    m_paletteShown = false;
}

void CColorPaletteButton::ClosePalette(uint32_t colour) {
    DestroyPalette();
    SetPaletteCursor(true);
    // An unchanged colour sends the parent no event; the repaint only restores the raised edge.
    if (colour == m_colour)
        Refresh();
    else
        SetColor(colour);
}

void CColorPaletteButton::MoreColors() {
    // The popup and the mouse capture go first, because the modal dialog needs the mouse.
    // Cancelling keeps the colour and sends nothing.
    DestroyPalette();
    Refresh();
    wxColourData data;
    data.SetChooseFull(true);
    wxColourDialog dialog(this, &data);
    if (dialog.ShowModal() == wxID_OK)
        SetColor(FromWx(dialog.GetColourData().GetColour()));
}

void CColorPaletteButton::SetPaletteCursor(bool arrow) {
    // The window holding the pointer shows its cursor wherever the pointer is.
    const wxCursor cursor = arrow || !m_eyedropper.IsOk() || !m_paletteShown ? wxCursor(wxCURSOR_ARROW) : m_eyedropper;
    SetCursor(cursor);
    if (m_palette)
        m_palette->SetCursor(cursor);
}

void CColorPaletteButton::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxRect r = GetClientRect();
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW);
    dc.SetBackground(wxBrush(face));
    dc.Clear();
    if (!m_paletteShown) {
        // A raised edge, drawn away while the palette is open.
        dc.SetPen(*wxWHITE_PEN);
        dc.DrawLine(r.GetLeft(), r.GetBottom(), r.GetLeft(), r.GetTop());
        dc.DrawLine(r.GetLeft(), r.GetTop(), r.GetRight(), r.GetTop());
        dc.SetPen(wxPen(shadow));
        dc.DrawLine(r.GetRight(), r.GetTop(), r.GetRight(), r.GetBottom());
        // DrawLine leaves out its end point, so the line aims one pixel past the left edge to
        // include it.
        dc.DrawLine(r.GetRight(), r.GetBottom(), r.GetLeft() - 1, r.GetBottom());
    }
    const wxRect swatch = GetClientRect().Deflate(3);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ToWx(m_colour)));
    dc.DrawRectangle(swatch);
    // A frame one pixel outside the swatch, with a notch at the lower right holding a small arrow down.
    dc.SetPen(wxPen(shadow));
    dc.DrawLine(swatch.GetLeft() - 1, swatch.GetTop() - 1, swatch.GetRight() + 1, swatch.GetTop() - 1);
    dc.DrawLine(swatch.GetLeft() - 1, swatch.GetTop() - 1, swatch.GetLeft() - 1, swatch.GetBottom() + 1);
    dc.SetPen(*wxWHITE_PEN);
    // This line and the next stop short of the corner to leave room for the notch, whose 6 by 4
    // pixels end exactly on the frame's lower right corner.
    dc.DrawLine(swatch.GetLeft() - 1, swatch.GetBottom() + 1, swatch.GetRight() - 5, swatch.GetBottom() + 1);
    dc.DrawLine(swatch.GetRight() + 1, swatch.GetTop() - 1, swatch.GetRight() + 1, swatch.GetBottom() - 3);
    const wxRect notch(swatch.GetRight() - 4, swatch.GetBottom() - 2, 6, 4);
    dc.SetBrush(wxBrush(face));
    dc.DrawRectangle(notch);
    dc.SetPen(*wxBLACK_PEN);
    for (int row = 0; row < 3; ++row)
        dc.DrawLine(notch.x + 1 + row, notch.y + 1 + row, notch.x + 4 - row, notch.y + 1 + row);
}

} // namespace lumiroll
