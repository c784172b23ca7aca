#pragma once

#include <wx/bitmap.h>
#include <wx/panel.h>

class CDrawView;
class wxStaticText;

// The zoom box's step slider, drawn to fit the 17-pixel band: positions 1 to 19. A press on the track
// beside the thumb moves it by a page (wxEVT_SCROLL_PAGEUP to the left, PAGEDOWN to the right); dragging
// the thumb sends THUMBTRACK and, at the release, THUMBRELEASE; each with the new position.
class CZoomSlider : public wxWindow {
public:
    CZoomSlider(wxWindow* parent, int id, int minimum, int maximum, int page);
    int GetValue() const { return m_value; }
    void SetValue(int value);
    bool AcceptsFocus() const override { return true; }
    // The thumb's centre for a position, in client pixels.
    int ThumbCentre(int value) const;

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    int ValueAt(int x) const;
    void Send(wxEventType type);

    int m_minimum, m_maximum, m_page;
    int m_value;
    bool m_dragging = false;
};

// One of the zoom box's flat icon buttons: a click sends wxEVT_BUTTON with its id.
class CZoomBoxButton : public wxWindow {
public:
    CZoomBoxButton(wxWindow* parent, int id, const wxBitmap& icon, const wxString& tip);

private:
    void OnPaint(wxPaintEvent& event);
    wxBitmap m_icon;
    bool m_pressed = false;
};

// The zoom box in the stage's bottom band: Hand, Scale to 100%, Fit window at the left; the zoom text,
// zoom out, the step slider and zoom in at the right. Keys typed into it are swallowed, Ctrl+Enter runs
// Test Movie of the active document frame, and the mouse wheel does nothing.
class CCanvasZoomDlg : public wxPanel {
public:
    enum : int {
        kHand = 2142,
        kZoom100 = 2143,
        kFitWindow = 2144,
        kZoomText = 2145,
        kZoomOut = 2146,
        kZoomIn = 2147,
        kSlider = 2138,
    };

    explicit CCanvasZoomDlg(CDrawView* stage);

    int GetZoomPercent() const { return m_zoomPercent; }
    void ShowZoomText();
    // The zoom the stage shows now (after a timeline change, a fit or another tool's zoom): text and slider.
    void FollowZoom(int percent);
    void UpdateSlider();
    CZoomSlider* GetSlider() const { return m_slider; }
    wxStaticText* GetZoomText() const { return m_text; }

    void OnHand();
    void OnZoom100();
    void OnFitWindow();
    void OnZoomOut();
    void OnZoomIn();

private:
    void OnSize(wxSizeEvent& event);
    void OnSliderScroll(wxScrollEvent& event);
    void OnCharHook(wxKeyEvent& event);
    // Zooms the stage to the percentage and shows it; -1 changes nothing.
    void ApplyZoom(int percent, bool moveSlider);
    int CurrentZoom() const;

    CDrawView* m_stage;
    int m_zoomPercent = 100;
    wxStaticText* m_text = nullptr;
    CZoomSlider* m_slider = nullptr;
    wxWindow* m_buttons[5] = {};
};
