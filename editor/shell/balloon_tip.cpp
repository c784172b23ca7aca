/*
 * Shows a short text in a pop-up window that a one-shot timer or an explicit call hides again.
 */
#include "editor/shell/balloon_tip.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

CBalloonTip::CBalloonTip(wxWindow* owner, const wxString& text, int hideAfterMs)
    : wxPopupWindow(owner, wxBORDER_SIMPLE), m_text(text), m_timer(this), m_hideAfterMs(hideAfterMs) {
    SetBackgroundColour(wxColour(255, 255, 225));
    auto* label = new wxStaticText(this, wxID_ANY, text);
    label->SetForegroundColour(*wxBLACK);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(label, 0, wxALL, 6);
    SetSizerAndFit(sizer);
    Bind(wxEVT_TIMER, &CBalloonTip::OnTimer, this);
}

void CBalloonTip::ShowAt(const wxPoint& screenPoint) {
    // The tip's bottom edge lands on the point: with y 200 and a height of 28, its top is at 172.
    Move(screenPoint.x, screenPoint.y - GetSize().y);
    Show();
    Raise();
    m_timer.StartOnce(m_hideAfterMs);
}

void CBalloonTip::HideTip() {
    m_timer.Stop();
    Hide();
}

void CBalloonTip::OnTimer(wxTimerEvent&) {
    Hide();
}
