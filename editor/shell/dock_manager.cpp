/*
 * Gives the frame's dock splitters a collapse toggle and decides where a released splitter lands.
 * A press records the splitter's place and whether the toggle was hit; the release turns these and
 * the pointer into a PaneSplitterRelease, lets AcceptPaneSplitterTrack settle the position, and
 * writes the result into the mouse event. Both handlers then skip the event, so wxAuiManager still
 * runs its own drag and sizes the dock from the changed coordinates. The painted toggle and the
 * clickable one come from the same ToggleRect.
 */
#include "editor/shell/dock_manager.h"

#include <wx/aui/dockart.h>
#include <wx/dc.h>

#include <algorithm>

namespace {

// The splitters' pictures: the kit's bar with the toggle's frame and an arrow towards where a click goes.
class CDockArt : public wxAuiDefaultDockArt {
public:
    void DrawSash(wxDC& dc, wxWindow* window, int orientation, const wxRect& rect) override {
        wxAuiDefaultDockArt::DrawSash(dc, window, orientation, rect);
        // A splitter between the panes of one dock runs across its dock: only the docks' own have a toggle.
        const bool across = orientation == wxVERTICAL ? rect.height > rect.width : rect.width > rect.height;
        if (!across)
            return;
        const int direction = orientation == wxVERTICAL ? wxAUI_DOCK_LEFT : wxAUI_DOCK_BOTTOM;
        const wxRect toggle = CDockManager::ToggleRect(rect, direction);
        dc.SetPen(wxPen(wxColour(128, 128, 128)));
        dc.SetBrush(wxBrush(wxColour(236, 236, 236)));
        dc.DrawRectangle(toggle);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxColour(64, 64, 64)));
        const wxPoint c(toggle.x + toggle.width / 2, toggle.y + toggle.height / 2);
        const wxPoint vertical[] = {{c.x - 2, c.y - 3}, {c.x - 2, c.y + 3}, {c.x + 1, c.y}};
        const wxPoint horizontal[] = {{c.x - 3, c.y - 2}, {c.x + 3, c.y - 2}, {c.x, c.y + 1}};
        dc.DrawPolygon(3, orientation == wxVERTICAL ? vertical : horizontal);
    }
};

// Top docks are left out, so the release of their splitter reaches the kit with its coordinates
// unchanged.
bool IsCollapsingSide(int direction) {
    return direction == wxAUI_DOCK_LEFT || direction == wxAUI_DOCK_RIGHT || direction == wxAUI_DOCK_BOTTOM;
}

// Right and bottom are one past the last pixel: x 100 and width 10 give 110, where
// wxRect::GetRight gives 109.
SplitterRect Of(const wxRect& r) {
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

} // namespace

CDockManager::CDockManager() {
    SetArtProvider(new CDockArt);
    // The size is stored in the art provider, so it has to be set after the provider is replaced.
    GetArtProvider()->SetMetric(wxAUI_DOCKART_SASH_SIZE, kSashSize);
    // Handlers bound at run time are called before the base class's event table, so these see the
    // press and the release first.
    Bind(wxEVT_LEFT_DOWN, &CDockManager::OnPress, this);
    Bind(wxEVT_LEFT_UP, &CDockManager::OnRelease, this);
}

// A sash of 10 by 400 at (200, 0) gives a toggle of 8 by 30 at (201, 185). The max keeps it at
// least one pixel thick on a very thin sash.
wxRect CDockManager::ToggleRect(const wxRect& sash, int direction) {
    if (direction == wxAUI_DOCK_LEFT || direction == wxAUI_DOCK_RIGHT)
        return wxRect(sash.x + 1, sash.y + (sash.height - kToggleLength) / 2, std::max(1, sash.width - 2),
                      kToggleLength);
    return wxRect(sash.x + (sash.width - kToggleLength) / 2, sash.y + 1, kToggleLength, std::max(1, sash.height - 2));
}

wxRect CDockManager::SashRect(int direction, int layer) const {
    for (size_t i = 0; i < m_uiParts.GetCount(); ++i) {
        const wxAuiDockUIPart& part = m_uiParts.Item(i);
        if (part.type == wxAuiDockUIPart::typeDockSizer && part.dock && part.dock->dock_direction == direction &&
            part.dock->dock_layer == layer)
            return part.rect;
    }
    return {};
}

wxAuiDockUIPart* CDockManager::DraggedSash() {
    wxAuiDockUIPart* part = m_actionPart;
    // A layout during the drag rebuilds m_uiParts, so the index, when valid, is preferred to the
    // part pointer taken at the press.
    if (m_currentDragItem >= 0 && size_t(m_currentDragItem) < m_uiParts.GetCount())
        part = &m_uiParts.Item(size_t(m_currentDragItem));
    return part && part->type == wxAuiDockUIPart::typeDockSizer && part->dock ? part : nullptr;
}

void CDockManager::OnPress(wxMouseEvent& event) {
    m_togglePressed = false;
    if (wxAuiDockUIPart* part = HitTest(event.GetX(), event.GetY());
        part && part->type == wxAuiDockUIPart::typeDockSizer && part->dock) {
        m_pressSash = part->rect;
        m_togglePressed = ToggleRect(part->rect, part->dock->dock_direction).Contains(event.GetPosition());
    }
    event.Skip();
}

void CDockManager::OnRelease(wxMouseEvent& event) {
    // Read before the event is skipped: the kit's release handler ends the action.
    wxAuiDockUIPart* part = m_action == actionResize ? DraggedSash() : nullptr;
    const int direction = part ? part->dock->dock_direction : 0;
    if (part && IsCollapsingSide(direction)) {
        const DockSide side = direction == wxAUI_DOCK_LEFT    ? DockSide::Left
                              : direction == wxAUI_DOCK_RIGHT ? DockSide::Right
                                                              : DockSide::Bottom;
        // The sash may go anywhere between the dock's outer edge and the frame's other edge.
        const wxSize client = m_frame->GetClientSize();
        const wxRect& dock = part->dock->rect;
        wxRect allowed(0, 0, client.x, client.y);
        if (side == DockSide::Left)
            allowed.SetLeft(dock.x);
        else if (side == DockSide::Right)
            allowed.SetRight(dock.GetRight());
        else
            allowed.SetBottom(dock.GetBottom());
        PaneSplitterRelease release;
        release.side = side;
        release.splitter = Of(m_pressSash);
        release.toggle = Of(ToggleRect(m_pressSash, direction));
        release.togglePressed = m_togglePressed;
        release.allowed = Of(allowed);
        release.x = std::clamp(event.GetX(), allowed.GetLeft(), allowed.GetRight());
        release.y = std::clamp(event.GetY(), allowed.GetTop(), allowed.GetBottom());
        // Where an ordinary drag puts the sash, unless the rule says otherwise.
        wxRect moved = m_pressSash;
        // m_actionOffset is where in the sash it was grabbed. Pressed at x 204 on a sash at 200,
        // the offset is 4; a release at 260 puts the sash at 256, and adding the 4 again below
        // hands the kit 260.
        if (side == DockSide::Bottom)
            moved.y = release.y - m_actionOffset.y;
        else
            moved.x = release.x - m_actionOffset.x;
        SplitterRect tracker = Of(moved);
        AcceptPaneSplitterTrack(release, side == DockSide::Bottom ? &m_bottom : SideCollapseState(side), tracker);
        // The kit's own release sizes the dock from the pointer: it gets the tracker's place.
        if (side == DockSide::Bottom)
            event.m_y = tracker.top + m_actionOffset.y;
        else
            event.m_x = tracker.left + m_actionOffset.x;
    }
    m_togglePressed = false;
    event.Skip();
}
