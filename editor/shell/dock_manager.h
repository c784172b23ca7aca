#pragma once

#include "editor/panels/controls/pane_splitter_tracker.h"

#include <wx/aui/aui.h>

// The main frame's docking manager: the docks' splitters are 10 pixels thick with a collapse toggle in their
// middle, and the release of a left, right or bottom splitter lands where AcceptPaneSplitterTrack puts it: a
// click on the toggle, or a drag to the far end, leaves the docked panels as a 10-pixel strip, and the next
// click on the toggle gives back the width they had.
class CDockManager : public wxAuiManager {
public:
    static constexpr int kSashSize = 10;
    static constexpr int kToggleLength = 30;

    CDockManager();

    // The toggle on a splitter of a dock of that direction: its middle 30 pixels, one pixel inside.
    static wxRect ToggleRect(const wxRect& sash, int direction);
    // The splitter of the dock of that direction and layer (frame client coordinates); empty for none.
    wxRect SashRect(int direction, int layer) const;

private:
    wxAuiDockUIPart* DraggedSash();
    void OnPress(wxMouseEvent& event);
    void OnRelease(wxMouseEvent& event);

    bool m_togglePressed = false;
    wxRect m_pressSash;
    PaneCollapseState m_bottom; // the bottom splitter's own
};
