#pragma once

#include <wx/popupwin.h>
#include <wx/timer.h>

class wxStaticText;

// A small pop-up note beside a control, as the stage's tips show: a text on a pale yellow ground with a
// frame, hidden again after its delay or when asked.
class CBalloonTip : public wxPopupWindow {
public:
    CBalloonTip(wxWindow* owner, const wxString& text, int hideAfterMs);

    // Shows the tip just above the screen point, its left edge there (re-showing restarts the delay).
    void ShowAt(const wxPoint& screenPoint);
    void HideTip();
    const wxString& GetText() const { return m_text; }

private:
    void OnTimer(wxTimerEvent&);

    wxString m_text;
    wxTimer m_timer;
    int m_hideAfterMs;
};
