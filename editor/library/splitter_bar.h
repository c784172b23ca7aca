#pragma once

#include <wx/event.h>
#include <wx/window.h>

#include <cstdint>

// A splitter bar's release: GetId() the bar's id, GetExtraLong() the code 1025, GetInt() the signed distance
// its centre moved along its axis.
wxDECLARE_EVENT(EVT_SPLITTER_BAR_MOVED, wxCommandEvent);

// The range and drag of a bar without its window: the centre along the moving axis stays within
// [minimum, maximum]; a range never set is the centre itself, so the bar cannot move.
class CSplitterBarTrack {
public:
    void SetRange(int before, int after, int centre) {
        m_minimum = centre - before;
        m_maximum = centre + after;
    }
    void Pin(int centre) { m_minimum = m_maximum = centre; }
    int Clamp(int position) const;
    void Begin(int centre) { m_start = centre; }
    int Distance(int finalCentre) const { return finalCentre - m_start; }
    int GetMinimum() const { return m_minimum; }
    int GetMaximum() const { return m_maximum; }

private:
    int m_minimum = -1, m_maximum = -1;
    int m_start = 0;
};

// The thin bar between two panes of the resource gallery: dragged within the limits its owner sets, it tells
// its owner (else its parent) how far it moved when the button is released, and lights up under the pointer.
class CSplitterBar : public wxWindow {
public:
    static constexpr int kNotifyCode = 1025;
    enum Orientation { kVertical = 1, kHorizontal = 2 }; // vertical bars move left and right

    CSplitterBar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    // Vertical when the vertical cursor's id is not 0; the range becomes the bar's present centre.
    void SetStyle(int verticalCursor, int horizontalCursor);
    // Centre below 0: the bar's present centre.
    void SetRange(int before, int after, int centre = -1);
    void DrawNormal();
    void SetOwner(wxWindow* owner) { m_owner = owner; }

    int GetOrientation() const { return m_orientation; }
    bool IsDragging() const { return m_dragging; }
    bool IsHot() const { return m_hot; }
    const CSplitterBarTrack& GetTrack() const { return m_track; }
    // The centre along the moving axis in the parent's coordinates.
    int Centre() const;

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void MoveCentreTo(int centre);
    void Fill(bool hot);

    int m_orientation = kVertical;
    bool m_dragging = false;
    bool m_hot = false;
    CSplitterBarTrack m_track;
    wxWindow* m_owner = nullptr;
};
