/*
 * Gives the MDI client's document tabs a right-click menu and finds tab rectangles in this
 * window's coordinates. CreateClient binds the handler, which passes the click to the main frame.
 */
#include "editor/shell/tab_client_wnd.h"

#include "editor/shell/main_frame.h"

CTabClientWnd::CTabClientWnd(wxAuiMDIParentFrame* parent) {
    CreateClient(parent, wxVSCROLL | wxHSCROLL);
}

bool CTabClientWnd::CreateClient(wxAuiMDIParentFrame* parent, long style) {
    if (!wxAuiMDIClientWindow::CreateClient(parent, style))
        return false;
    Bind(wxEVT_AUINOTEBOOK_TAB_RIGHT_UP, &CTabClientWnd::OnTabRightUp, this);
    return true;
}

int CTabClientWnd::HitTestTab(const wxPoint& point, wxRect& rect) {
    // Emptied first, so a miss never leaves an old rectangle with the caller.
    rect = wxRect();
    wxAuiTabCtrl* tabs = GetTabCtrlFromPoint(point);
    if (!tabs)
        return 0;
    // Each tab control has its own origin, so the point goes through screen coordinates and the
    // found rectangle comes back the same way.
    const wxPoint inTabs = tabs->ScreenToClient(ClientToScreen(point));
    wxWindow* page = nullptr;
    if (!tabs->TabHitTest(inTabs.x, inTabs.y, &page) || !page)
        return 0;
    const int index = tabs->GetIdxFromWindow(page);
    if (index < 0)
        return 0;
    const wxRect tab = tabs->GetPage(static_cast<size_t>(index)).rect;
    rect = wxRect(ScreenToClient(tabs->ClientToScreen(tab.GetPosition())), tab.GetSize());
    return 1;
}

wxRect CTabClientWnd::GetTabRect(size_t page) {
    wxAuiTabCtrl* tabs = nullptr;
    int index = -1;
    // The index is the tab's place within its own tab control, which can differ from the page
    // number once the notebook is split.
    if (page >= GetPageCount() || !FindTab(GetPage(page), &tabs, &index) || !tabs)
        return {};
    const wxRect tab = tabs->GetPage(static_cast<size_t>(index)).rect;
    return wxRect(ScreenToClient(tabs->ClientToScreen(tab.GetPosition())), tab.GetSize());
}

void CTabClientWnd::OnTabRightUp(wxAuiNotebookEvent& event) {
    // The point of the release, in this window's coordinates, goes to the frame as the tab menu's place.
    const wxPoint point = ScreenToClient(wxGetMousePosition());
    auto* frame = dynamic_cast<CMainFrame*>(GetParent());
    // Skip lets other handlers see the click when the frame did not take it.
    if (!frame || !frame->OnTabContextMenu(point))
        event.Skip();
}
