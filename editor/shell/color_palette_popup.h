#pragma once

// CColorPalatteDLG: the colour palette popup.

#include "editor/shell/color_palette.h"

#include <wx/dialog.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <cstdint>
#include <functional>
#include <memory>

// Where the palette delivers a chosen colour: the kind of the pane that opened it.
enum ColorTargetKind : int {
    kColorTargetShape = 1,           // stroke and fill pane: calls the pane, shows No Colour
    kColorTargetTransform = 2,       // transform pane: calls the pane
    kColorTargetLibrary = 4,         // library pane: calls the pane, then tells the parent
    kColorTargetMovieProperties = 5, // movie properties pane: calls the pane
    kColorTargetText = 6,            // text pane: calls the pane
    kColorTargetGrid = 7,            // grid dialog: tells the parent
    kColorTargetModifyText = 8,      // text attributes dialog: tells the parent
};

// A pane the palette calls directly. The pane installs itself under its kind while its window lives
// (SetColorPaletteTarget) and takes the colour as its Part says: the stroke and fill pane turns its stroke
// on or its fill to Solid and applies; the transform, movie properties and text panes set their colour
// button and apply; the library pane sets its preview background.
class IColorPaletteTarget {
public:
    virtual ~IColorPaletteTarget() = default;
    virtual void ApplyPaletteColor(uint32_t colour) = 0;
    // The No Colour button (stroke and fill pane only): the stroke it edits goes off, or its fill to None.
    virtual void ApplyNoColor() {}
};

// The pane of a kind (null: none). Returns the previous one.
IColorPaletteTarget* SetColorPaletteTarget(int kind, IColorPaletteTarget* target);
IColorPaletteTarget* GetColorPaletteTarget(int kind);

// The delivery rule: the pane of kinds 1, 2, 4, 5 and 6 is called; kinds 4, 7 and 8 then tell the parent
// (the call given). Any other kind delivers nothing. The No Colour button reaches only kind 1.
void DeliverPaletteColor(int kind, uint32_t colour, const std::function<void(uint32_t)>& tellParent);
void DeliverPaletteNoColor(int kind);

// Sent to the main window when a palette is really destroyed (it forgets its pointer then).
wxDECLARE_EVENT(EVT_COLOR_PALETTE_DESTROYED, wxCommandEvent);

// An edit that lets through only decimal (kFilterDecimal) or hexadecimal (kFilterHex) digits.
class CFilterEdit : public wxTextCtrl {
public:
    CFilterEdit(wxWindow* parent, wxWindowID id, int mode = kFilterDecimal, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);
    void SetMode(int mode) { m_mode = mode; }
    int GetMode() const { return m_mode; }

private:
    void OnChar(wxKeyEvent& event);
    int m_mode;
};

// The drop-down colour chooser of the panes' colour buttons: 252 swatches, the preview of the colour under
// the pointer, a hex edit, the system colour dialog behind the wheel button and, for the stroke and fill
// pane, a No Colour button. While shown it holds the pointer, so moving off it samples the colour of the
// program's own window under the pointer. Each opener keeps one and opens it with Open (or the steps
// SetTargetKind, SetTarget, ShowAt, SetColor, Show).
class CColorPalatteDLG : public wxDialog {
public:
    // The parent hears EVT_COLOR_PALATTE_VALUE_CHANGED for kinds 4, 7 and 8; the popup itself belongs to the
    // application's main window (the parent when there is none).
    explicit CColorPalatteDLG(wxWindow* parent);
    ~CColorPalatteDLG() override;

    void SetTargetKind(int kind) { m_targetKind = kind; }
    int GetTargetKind() const { return m_targetKind; }
    // The No Colour flag: 1 shows the No Colour button (stroke and fill pane only).
    void SetTarget(int noColourFlag);
    // Screen coordinates, kept on the screen.
    void ShowAt(int x, int y);
    // The preview's colour; returns the previous one. The hex edit keeps its text.
    uint32_t SetColor(uint32_t colour);
    uint32_t GetColor() const { return m_color; }
    uint32_t GetPendingColor() const { return m_pendingColor; }
    // The whole opening sequence at a screen point (the colour button's lower right corner).
    void Open(int kind, int noColourFlag, const wxPoint& screenPoint, uint32_t colour);

    // Shown as a modal run of its own while its owner is a modal dialog, whose input the desktop would
    // otherwise keep from it; a pick or Escape ends the run.
    bool Show(bool show = true) override;
    // The controls keep their places: a top-level window would stretch its only child over itself.
    bool Layout() override { return true; }

    CFilterEdit* GetHexEdit() const { return m_hexEdit; }
    static wxSize PopupClientSize();
    wxRect GetWheelButtonRect() const;
    wxRect GetNoColorButtonRect() const;

private:
    void OnPaint(wxPaintEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnHexChanged(wxCommandEvent& event);
    void HideAndRelease();
    void Deliver(uint32_t colour);
    void ShowHovered(uint32_t colour);
    void ShowPreview(uint32_t colour);
    void DrawButton(wxDC& dc, const wxRect& rect, bool raised, bool wheel);
    bool SampleOwnPixel(const wxPoint& screenPoint, uint32_t& colour) const;

    class KeyFilter;
    friend class KeyFilter;

    uint32_t m_color = 0;
    uint32_t m_previewColor = 0; // what the preview shows: the current, hovered or typed colour
    int m_clickedCell = -1;
    bool m_wheelRaised = true;
    bool m_noColorRaised = true;
    int m_targetKind = 0;
    CFilterEdit* m_hexEdit = nullptr;
    uint32_t m_pendingColor = 0;
    int m_noColorFlag = 0;
    wxWeakRef<wxWindow> m_parent;
    bool m_modalOwner = false; // the owner is a modal dialog
    // The button the palette opened over, whose tip it keeps away while shown, and that tip.
    wxWeakRef<wxWindow> m_tipOwner;
    wxString m_ownerTip;
    bool m_inModalRun = false;
    std::unique_ptr<KeyFilter> m_keyFilter;
};
