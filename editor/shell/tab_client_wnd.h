#pragma once

#include <wx/aui/aui.h>

// The main frame's document area as a strip of document tabs. A right-button release on a tab asks the
// frame for the tab menu; beside the tabs it shows nothing.
class CTabClientWnd : public wxAuiMDIClientWindow {
public:
    explicit CTabClientWnd(wxAuiMDIParentFrame* parent);

    // Whether a tab lies under the point (this window's client coordinates); its rectangle, in the same
    // coordinates, when it does (else an empty one).
    int HitTestTab(const wxPoint& point, wxRect& rect);
    // The rectangle of one page's tab (client coordinates); empty for no such page.
    wxRect GetTabRect(size_t page);

    bool CreateClient(wxAuiMDIParentFrame* parent, long style) override;

private:
    void OnTabRightUp(wxAuiNotebookEvent& event);
};
