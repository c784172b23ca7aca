#pragma once

#include "editor/control_kit/slider_track.h"

#include <wx/bitmap.h>
#include <wx/window.h>

class CNumberEdit;

// The arrow beside a number edit: pressing it opens a pop-up slider; while the button is held the value
// follows the pointer and is written live into the edit (an integer, or quarter steps), and the release
// lets the edit tell its owner once.
class CSliderStatic : public wxWindow {
public:
    // The arrow's three pictures.
    enum class Picture { Disabled = 330, Normal = 331, Hot = 332 };

    CSliderStatic(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition);
    ~CSliderStatic() override;

    void Setup(int minimum, int maximum, int value, CNumberEdit* buddy, bool integer);
    void SetPos(int value) { m_value = value; }
    int GetPos() const { return m_value; }
    void UpdateImage();
    // A module's own three pictures in place of the drawn arrow (normal, under the mouse, disabled).
    void SetBitmaps(const wxBitmap& normal, const wxBitmap& hot, const wxBitmap& disabled);
    // A press while not armed only arms it again.
    void SetArmed(bool armed) { m_armed = armed; }
    bool IsArmed() const { return m_armed; }
    bool IsSliding() const { return m_sliding; }
    Picture GetPicture() const { return m_picture; }
    const CSliderTrack& GetTrack() const { return m_track; }

    bool Enable(bool enable = true) override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void EndSlide(bool notify);
    void SetPicture(Picture picture);

    bool m_armed = true;
    bool m_hot = false;
    bool m_sliding = false;
    int m_minimum = 1, m_maximum = 1, m_value = 1;
    CSliderTrack m_track;
    CNumberEdit* m_buddy = nullptr;
    bool m_integerBuddy = false;
    Picture m_picture = Picture::Normal;
    wxBitmap m_bitmaps[3]; // normal, hot, disabled; none: the drawn arrow
};
