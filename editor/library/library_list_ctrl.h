#pragma once

#include "editor/library/library_list_drawing.h"

#include <wx/bitmap.h>
#include <wx/timer.h>
#include <wx/window.h>

class CLibraryCore;
class wxPopupWindow;
class wxHeaderCtrlSimple;
class wxHeaderCtrlEvent;

// The Library panel's item list (4097): a header with the four columns over an owner-drawn body that shows
// the core's shown rows as a tree, opens and closes folders by box, double click and keypad, and drags
// rows onto folders, empty space or the stage.
class CLibraryListCtrl : public wxWindow {
public:
    static constexpr int kId = 4097;
    static constexpr int kScrollTimer = 1;

    CLibraryListCtrl(wxWindow* parent, CLibraryCore& core);

    // The rows changed: sizes and the paint follow.
    void RowsChanged();
    int RowHeight() const { return m_rowHeight; }
    int ColumnWidth(int column) const;
    // The body's client point of a shown row's left edge and top; (-1, -1) when it is not shown.
    wxPoint RowOrigin(int index) const;
    // The shown row at a body client point; -1 for none.
    int RowAt(const wxPoint& bodyPoint) const;
    wxWindow* GetBody() const { return m_body; }
    // The stage area where rows may be dropped, in screen coordinates (empty without a stage).
    wxRect StageDropRect() const;
    // The last painted body, as drawn.
    const quarnel::PixelBuffer& Painted() const { return m_image; }

private:
    void OnBodyPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnDoubleClick(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnKey(wxKeyEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnHeaderResize(wxHeaderCtrlEvent& event);

    library_drawing::RowPlace PlaceOf(int index) const;
    void PlaceChildren();
    void ScrollTo(int firstRow, int xOffset);
    void EnsureVisible(int index);
    void SelectOnly(CLibraryRow* row);
    void EndDrag();
    void ShowContextMenu(const wxPoint& bodyPoint);
    bool DragAtEdge(const wxPoint& bodyPoint, int& direction) const;
    // The picture of the selected rows that follows the pointer during a drag.
    void ShowDragImage();
    void MoveDragImage(const wxPoint& screen);
    void HideDragImage();

    CLibraryCore& m_core;
    wxHeaderCtrlSimple* m_header = nullptr;
    wxWindow* m_body = nullptr;
    wxTimer m_timer;
    quarnel::PixelBuffer m_image;
    int m_rowHeight = 20;
    int m_widths[4] = {150, 100, 100, 100};
    int m_firstRow = 0; // vertical scroll, in rows
    int m_xOffset = 0;  // horizontal scroll, in pixels
    int m_dragRow = -1;
    int m_dropRow = -1;
    bool m_dragging = false;
    bool m_pressed = false;
    bool m_pressOnBox = false;
    wxPoint m_pressPoint;
    wxRect m_stageRect;
    wxPopupWindow* m_dragImage = nullptr;
    wxBitmap m_dragBitmap;
};
