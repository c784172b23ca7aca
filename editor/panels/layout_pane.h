#pragma once

#include "editor/shell/panel_seams.h"

#include <wx/panel.h>

#include <vector>

class wxBitmapButton;

// The Layout pane (dialog 134): fifteen flat icon buttons in three rows that align, size, space and
// restack the selected elements (layout_pane_core.h), each with its tooltip. Keys pass to the frame: the
// pane has no keyboard navigation of its own.
class CLayout : public wxPanel, public IPanelControls {
public:
    explicit CLayout(wxWindow* parent);

    int EnableControls(int enable) override;
    wxBitmapButton* GetButton(int buttonId) const;

    // The stage's Bring Forward, which the pane's button 1013 runs.
    static void OnBringForward();
    static void OnSendBackward();
    static void OnBringToFront();
    static void OnSendToBack();

private:
    void OnButton(wxCommandEvent& event);

    std::vector<wxBitmapButton*> m_buttons;
};
