#pragma once

#include "templates/photo_list/photo_list_model.h"

#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/scrolwin.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

// The photo pages' list: an owner-drawn grid of 96 × 96 thumbnails with the file names under them, over a
// CPhotoListModel. Clicks select (Ctrl toggles, Shift takes a range), a drag of an item moves the selection
// to the item it is dropped on, arrow keys move the selection, and hovering an item shows its information
// text. The page that holds the list is told of clicks and asked about arrow keys and tips.
class CPhotoListCtrl : public wxScrolledCanvas {
public:
    CPhotoListCtrl(wxWindow* parent, int id, const wxPoint& position, const wxSize& size, const std::string& caption);

    CPhotoListModel& Model() { return m_model; }
    const CPhotoListModel& Model() const { return m_model; }

    // The model's insertions with drawing held off meanwhile; the layout follows.
    int InsertPhotos(const std::vector<std::string>& paths);
    // After any change of the model made from outside: the layout and a repaint.
    void ItemsChanged();

    // The item under a point of the window (client coordinates), or -1.
    int HitTest(const wxPoint& point) const;
    // An item's rectangle in client coordinates (its thumbnail and its name).
    wxRect ItemRect(int index) const;
    // Scrolls so that the item shows, wholly or at least partly.
    void EnsureVisible(int index, bool whole);
    int Columns() const;

    // The cursors of a drag over the list and away from it.
    void SetDragCursors(const wxCursor& drag, const wxCursor& noDrop);

    // Told after a click in the list (the item, or -1 for empty space; whether a modifier key was down).
    std::function<void(int item, bool modifiers)> onClick;
    // Asked at an arrow key: false swallows it.
    std::function<bool()> onArrowKey;
    // The tip of an item under the pointer.
    std::function<std::string(int item)> onInfoTip;

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void UpdateVirtualSize();
    const wxBitmap& ThumbnailBitmap(int image);
    void BeginDrag(int item);
    void EndDrag(const wxPoint& point, bool drop);
    void UpdateTip(int item);

    CPhotoListModel m_model;
    std::map<int, wxBitmap> m_bitmaps; // by image index
    wxCursor m_dragCursor;
    wxCursor m_noDropCursor;
    int m_pressed = -1;          // the item the left button went down on
    wxPoint m_pressPoint;        // client coordinates
    bool m_selectOnUp = false;   // a press on a selected item selects it alone unless a drag starts
    int m_anchor = -1;           // the start of a Shift range
    int m_tipItem = -1;
};

// The album's own cursors for dragging photos: an arrow over a small picture, and a no-entry sign.
wxCursor MakePhotoDragCursor();
wxCursor MakePhotoNoDropCursor();
