#pragma once

#include <memory>

class wxPopupWindow;
class wxWindow;

// A rectangle as the slider keeps it: right and bottom exclusive.
struct TrackRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const TrackRect&) const = default;
};

// The pop-up slider of a slider arrow: where its body, groove and thumb lie on the screen for a range and a
// value placed under a point, and the value a pointer position gives. While it is open it shows as a
// pop-up window over the screen, which closing takes away again (nothing is drawn on the desktop).
class CSliderTrack {
public:
    CSliderTrack();
    ~CSliderTrack();
    CSliderTrack(const CSliderTrack&) = delete;
    CSliderTrack& operator=(const CSliderTrack&) = delete;

    // Sizes the slider from the rectangle, takes the smaller and larger bound as its range, places the
    // value under the screen point (with the place flag) and opens its window when it has a parent for it.
    void BeginDrag(int left, int top, int right, int bottom, int bound1, int bound2, int value, int screenX,
                   int screenY, bool place, wxWindow* windowParent = nullptr);
    // The value under the screen point; the thumb follows.
    int DragTo(int screenX, int screenY);
    // Closes its window.
    void EndDrag();

    void SetSize(int left, int top, int right, int bottom);
    void Place(int x, int y, bool place);
    void UpdateThumb(int x, int y);

    bool IsHorizontal() const { return m_horizontal; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetTrackLength() const { return m_trackLength; }
    int GetMinimum() const { return m_minimum; }
    int GetMaximum() const { return m_maximum; }
    int GetValue() const { return m_value; }
    const TrackRect& GetBody() const { return m_body; }
    const TrackRect& GetGroove() const { return m_groove; }
    const TrackRect& GetThumb() const { return m_thumb; }
    const TrackRect& GetThumbLane() const { return m_lane; }
    // Its window while it is open, else null.
    wxPopupWindow* GetWindow() const;

private:
    class Popup;

    int m_width = 0, m_height = 0;
    bool m_horizontal = false;
    TrackRect m_body, m_groove, m_thumb, m_lane;
    int m_trackLength = 0;
    int m_minimum = 0, m_maximum = 0, m_value = 0;
    int m_anchorX = 0, m_anchorY = 0;
    Popup* m_popup = nullptr; // owned by wx once made; destroyed by EndDrag
};
