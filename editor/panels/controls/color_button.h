#pragma once

#include <wx/control.h>
#include <wx/image.h>

#include <cstdint>

// The colour swatch of a colour button and of the stroke and fill swatches: a framed square of the colour
// with a drop-down arrow in its lower-right corner. Colours are COLORREF values (red in the low byte).
struct ColorSwatch {
    uint32_t colour = 0xFFFFFF;
    int originX = 0, originY = 0;
    int width = 52, height = 25;
    int squareX = 1, squareY = 1;
    int squareWidth = 21, squareHeight = 18;
};

// Draws the swatch into the image (pixels outside it are skipped); the background of the arrow's patch is
// the image's pixel one left of and one below the origin (the button's face when that lies outside).
void DrawColorSwatch(wxImage& image, const ColorSwatch& swatch, const wxColour& face);

wxColour ColourFromColorRef(uint32_t colour);

// A push button that shows a colour; what a click does is the owner's (wxEVT_BUTTON with the button's id).
class CMycolorButton : public wxControl {
public:
    CMycolorButton(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxSize(52, 25));

    void SetColor(uint32_t colour);
    uint32_t GetColor() const { return m_swatch.colour; }
    ColorSwatch& Swatch() { return m_swatch; }

protected:
    wxSize DoGetBestClientSize() const override { return wxSize(m_swatch.width, m_swatch.height); }

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnKey(wxKeyEvent& event);
    void Click();

    ColorSwatch m_swatch;
    bool m_pressed = false;
    bool m_hot = false;
};
