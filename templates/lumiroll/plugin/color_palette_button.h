#pragma once

#include <wx/control.h>
#include <wx/cursor.h>
#include <wx/popupwin.h>

#include <cstdint>
#include <memory>

class wxButton;

namespace lumiroll {

class CColorPaletteButton;

// The pop-up palette: the cells, the swatch and read-out of the colour under the pointer, and the button
// for more colours. While it is open its owner holds the mouse and hands it the pointer's steps, so that a
// press on the colour button, a drag to any pixel and a release pick a colour.
class CColorPalette : public wxPopupWindow {
public:
    CColorPalette(CColorPaletteButton* owner, uint32_t colour);
    ~CColorPalette() override;

    // A press begun on the owner (screen point), carried on here.
    void StartPress(const wxPoint& screen);
    uint32_t CurrentColour() const { return m_current; }
    int SelectedCell() const { return m_selected; }
    wxButton* MoreColoursButton() const { return m_more; }

    // The steps of the pointer, in screen coordinates (also called by tests).
    void PointerMoved(const wxPoint& screen);
    void PointerReleased(const wxPoint& screen);
    // The owner lost the pointer to another window.
    void PointerLost();

private:
    void OnPaint(wxPaintEvent& event);
    void Finish(uint32_t colour);
    void RepaintCell(int cell);
    void RepaintReadout();

    CColorPaletteButton* m_owner;
    uint32_t m_current;
    uint32_t m_opening;
    int m_selected = -1;
    wxPoint m_press{-1, -1};
    bool m_moved = false;
    bool m_finished = false;
    bool m_handingToButton = false; // the capture is given up so that the more-colours button can be pressed
    wxButton* m_more;
};

// The colour button of the property page: a swatch of the colour; a press opens the palette.
class CColorPaletteButton : public wxControl {
public:
    CColorPaletteButton(wxWindow* parent, int id, const wxPoint& position, const wxSize& size);
    ~CColorPaletteButton() override;

    uint32_t GetColor() const { return m_colour; }
    // Sets the colour and tells the parent (a button event of this id); the text window shows "#RRGGBB".
    void SetColor(uint32_t colour);
    void SetTextWindow(wxWindow* window) { m_textWindow = window; }

    // Opens the palette under the button; false when it could not be made.
    bool OpenPalette();
    // As a press of the mouse on the button (Alt+C).
    void PressFromKeyboard();
    // The palette's pick (the colour in force when it closed).
    void ClosePalette(uint32_t colour);
    // The palette's more-colours button: the palette goes and the system colour dialog opens.
    void MoreColors();
    // The pointer's shape while the palette is open: the eyedropper unless the arrow is asked for.
    void SetPaletteCursor(bool arrow);
    // Takes the mouse (again) while the palette is open.
    void HoldPointer();

    CColorPalette* GetPalette() const { return m_palette; }
    bool PaletteShown() const { return m_paletteShown; }
    bool HasEyedropper() const { return m_eyedropper.IsOk(); }

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void DestroyPalette();
    wxSize DoGetBestSize() const override { return FromDIP(wxSize(20, 20)); }

    uint32_t m_colour;
    wxWindow* m_textWindow = nullptr;
    CColorPalette* m_palette = nullptr;
    bool m_paletteShown = false;
    wxCursor m_eyedropper;
};

// The colour of a screen pixel that one of the program's own windows shows; false over other windows.
bool ReadOwnPixel(const wxPoint& screen, uint32_t& colour);

} // namespace lumiroll
