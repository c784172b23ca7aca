#include "editor/panels/controls/resize_pane.h"

#include <wx/textctrl.h>

#include <cmath>

wxRect AnchoredRect(const wxRect& original, const wxSize& originalPane, const wxSize& pane, PaneAnchor topLeft,
                    PaneAnchor bottomRight) {
    const int dw = pane.x - originalPane.x;
    const int dh = pane.y - originalPane.y;
    const int left = original.x + int(std::lround(topLeft.x * dw));
    const int top = original.y + int(std::lround(topLeft.y * dh));
    const int right = original.x + original.width + int(std::lround(bottomRight.x * dw));
    const int bottom = original.y + original.height + int(std::lround(bottomRight.y * dh));
    return wxRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

CResizePane::CResizePane(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxPanel(parent, id, pos, size, wxTAB_TRAVERSAL) {
    Bind(wxEVT_SIZE, &CResizePane::OnSize, this);
    Bind(wxEVT_CHAR_HOOK, &CResizePane::OnCharHook, this);
    // A pane's OK and Cancel do nothing (a dialog would close on them).
    Bind(
        wxEVT_BUTTON, [](wxCommandEvent&) {}, wxID_OK);
    Bind(
        wxEVT_BUTTON, [](wxCommandEvent&) {}, wxID_CANCEL);
}

void CResizePane::AddAnchor(wxWindow* control, PaneAnchor topLeft, PaneAnchor bottomRight) {
    m_anchored.push_back({control, control->GetRect(), GetClientSize(), topLeft, bottomRight});
}

void CResizePane::ArrangeAnchored() {
    const wxSize size = GetClientSize();
    for (const Anchored& a : m_anchored)
        a.control->SetSize(AnchoredRect(a.original, a.pane, size, a.topLeft, a.bottomRight));
}

void CResizePane::OnSize(wxSizeEvent& event) {
    ArrangeAnchored();
    event.Skip();
}

namespace {

// A control that takes Return itself: a multi-line text, a script editor.
bool TakesReturn(const wxWindow* window) {
    if (!window)
        return false;
    if (window->HasFlag(wxWANTS_CHARS))
        return true;
    const auto* text = wxDynamicCast(window, wxTextCtrl);
    return text && text->IsMultiLine();
}

} // namespace

void CResizePane::OnCharHook(wxKeyEvent& event) {
    // Enter and Escape go to the focused control only: a dialog or frame around the pane never sees them.
    // A control that breaks lines on Return gets its key as from any window.
    const int key = event.GetKeyCode();
    if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && TakesReturn(wxWindow::FindFocus())) {
        event.Skip();
        return;
    }
    if (key == WXK_ESCAPE || key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
        event.DoAllowNextEvent();
        return;
    }
    event.Skip();
}
