/*
 * Hosts the panes of the bottom area, at most one visible at a time, above a strip of tabs with a
 * pin. A click on the strip goes to the area, which changes the selected index, the expanded flag
 * or the panes' auto-hide flag; Relayout then turns that state into visible windows, and opening
 * or closing also asks for a new height through m_heightRequest. With auto-hide on, an idle check
 * of the keyboard focus closes the area again. A CDockPane only lends its space to a window that
 * can be moved in and out.
 */
#include "editor/shell/dock_pane.h"

#include "editor/shell/main_frame_tables.h"
#include "editor/shell/shell_strings.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>

namespace {

constexpr int kTabPadding = 16;
constexpr int kPinSize = 18;

wxString Caption(const std::string& title) {
    return wxString::FromUTF8(std::string(ShellStrings::PaneCaption(title)));
}

} // namespace

// Walks up the parents, starting with the window itself, so a window is within itself. The walk
// does not stop at top-level windows: a dialog whose parent is inside outer counts as within it.
// Null on either side gives false.
bool IsWindowWithin(const wxWindow* outer, const wxWindow* window) {
    for (; outer && window; window = window->GetParent())
        if (window == outer)
            return true;
    return false;
}

CDockPane::CDockPane(wxWindow* parent, int id, const std::string& title, int options)
    : wxPanel(parent, id), m_title(title), m_options(options) {
    SetSizer(new wxBoxSizer(wxVERTICAL));
}

void CDockPane::Attach(wxWindow* window) {
    if (!window || window == m_child)
        return;
    m_child = window;
    // A sizer's windows have to be children of the window it lays out, so the new parent comes
    // first.
    window->Reparent(this);
    GetSizer()->Add(window, 1, wxEXPAND);
    window->Show();
    Layout();
}

// Gives the window back alive, hidden and under the new owner, or null when the pane is empty. It
// leaves the sizer first, while it is still this pane's child.
wxWindow* CDockPane::Detach(wxWindow* owner) {
    wxWindow* window = m_child;
    if (!window)
        return nullptr;
    GetSizer()->Detach(window);
    window->Hide();
    window->Reparent(owner);
    m_child = nullptr;
    return window;
}

CBottomArea::CBottomArea(wxWindow* parent)
    : wxPanel(parent, wxID_ANY), m_openHeight(MainFramePanes::kBottomPaneSize.height) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_content = new wxPanel(this, wxID_ANY);
    m_content->SetSizer(new wxBoxSizer(wxVERTICAL));
    m_strip = new CPaneTabStrip(this);
    sizer->Add(m_content, 1, wxEXPAND);
    sizer->Add(m_strip, 0, wxEXPAND);
    SetSizer(sizer);
    Bind(wxEVT_IDLE, &CBottomArea::OnIdle, this);
    Bind(wxEVT_SIZE, &CBottomArea::OnSize, this);
}

CDockPane* CBottomArea::AddPane(int id, const std::string& title, int options) {
    auto* pane = new CDockPane(m_content, id, title, options);
    pane->Hide();
    m_content->GetSizer()->Add(pane, 1, wxEXPAND);
    m_panes.push_back(pane);
    if (m_selected < 0)
        m_selected = 0;
    Relayout();
    return pane;
}

void CBottomArea::RemoveAllPanes() {
    for (CDockPane* pane : m_panes) {
        m_content->GetSizer()->Detach(pane);
        // Destroy takes a pane's child windows with it, so a window that must survive has to be
        // taken out with Detach beforehand.
        pane->Destroy();
    }
    m_panes.clear();
    m_selected = -1;
    Relayout();
}

CDockPane* CBottomArea::FindPane(int id) const {
    for (CDockPane* pane : m_panes)
        if (pane->GetPaneId() == id)
            return pane;
    return nullptr;
}

// An unknown id leaves the selection as it was. Ids should be unique: this loop keeps the last
// match, FindPane the first.
void CBottomArea::SelectPane(int id) {
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i]->GetPaneId() == id)
            m_selected = static_cast<int>(i);
    Relayout();
}

CDockPane* CBottomArea::GetSelectedPane() const {
    return m_selected >= 0 && m_selected < static_cast<int>(m_panes.size()) ? m_panes[m_selected] : nullptr;
}

void CBottomArea::SetAutoHidden(bool hidden) {
    for (CDockPane* pane : m_panes)
        pane->SetAutoHidden(hidden);
    if (hidden)
        Collapse();
    else
        Expand();
}

bool CBottomArea::IsAutoHidden() const {
    const CDockPane* pane = GetSelectedPane();
    return pane && pane->IsAutoHidden();
}

void CBottomArea::Expand() {
    if (m_expanded)
        return;
    // Set before Relayout, which reads it. The early return above keeps repeated tab clicks from
    // asking for the height again.
    m_expanded = true;
    Relayout();
    if (m_heightRequest)
        m_heightRequest(GetRequestedHeight());
}

void CBottomArea::Collapse() {
    if (!m_expanded)
        return;
    m_expanded = false;
    Relayout();
    if (m_heightRequest)
        m_heightRequest(GetRequestedHeight());
}

void CBottomArea::OnTabClicked(int id) {
    // Opening by a tab leaves the auto-hide flag alone, so an auto-hidden area closes again once
    // the focus moves elsewhere in the frame.
    SelectPane(id);
    Expand();
}

void CBottomArea::OnPinClicked() {
    SetAutoHidden(!IsAutoHidden());
}

void CBottomArea::Relayout() {
    for (size_t i = 0; i < m_panes.size(); ++i)
        m_panes[i]->Show(m_expanded && static_cast<int>(i) == m_selected);
    m_content->Show(m_expanded);
    m_content->Layout();
    Layout();
    m_strip->Refresh();
}

// Sizes of two strip heights or less are not remembered: the area may still be as low as its strip
// just after it is marked expanded.
void CBottomArea::OnSize(wxSizeEvent& event) {
    // The height the user gave the open area is the one it opens with again.
    if (m_expanded && event.GetSize().y > kStripHeight * 2)
        m_openHeight = event.GetSize().y;
    event.Skip();
}

void CBottomArea::OnIdle(wxIdleEvent& event) {
    event.Skip();
    if (!m_expanded || !IsAutoHidden())
        return;
    // The focus gone to another window of the frame closes the area; a dialog over it (Find opened from
    // a pane, a colour popup) keeps it open, so that what the dialog acts on stays in view.
    const wxWindow* focus = wxWindow::FindFocus();
    // No focus at all, as when another application is active, leaves the area open.
    if (focus && !IsWindowWithin(this, focus) &&
        wxGetTopLevelParent(const_cast<wxWindow*>(focus)) == wxGetTopLevelParent(this))
        Collapse();
}

CPaneTabStrip::CPaneTabStrip(CBottomArea* area)
    : wxWindow(area, wxID_ANY, wxDefaultPosition, wxSize(-1, CBottomArea::kStripHeight)), m_area(area) {
    SetMinSize(wxSize(-1, CBottomArea::kStripHeight));
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CPaneTabStrip::OnPaint, this);
    Bind(wxEVT_LEFT_UP, &CPaneTabStrip::OnLeftUp, this);
}

// Worked out anew on each call, so painting and hit testing follow the current panes. Captions 50
// and 30 pixels wide give tabs at x 2, width 66, and x 70, width 46.
std::vector<std::pair<int, wxRect>> CPaneTabStrip::TabRects() const {
    std::vector<std::pair<int, wxRect>> rects;
    wxClientDC dc(const_cast<CPaneTabStrip*>(this));
    dc.SetFont(GetFont());
    int x = 2;
    for (const CDockPane* pane : m_area->GetPanes()) {
        const int width = dc.GetTextExtent(Caption(pane->GetTitle())).x + kTabPadding;
        rects.push_back({pane->GetPaneId(), wxRect(x, 1, width, CBottomArea::kStripHeight - 3)});
        x += width + 2;
    }
    return rects;
}

wxRect CPaneTabStrip::GetTabRect(int id) const {
    for (const auto& [paneId, rect] : TabRects())
        if (paneId == id)
            return rect;
    return {};
}

wxRect CPaneTabStrip::GetPinRect() const {
    const wxSize size = GetClientSize();
    return wxRect(size.x - kPinSize - 3, (size.y - kPinSize) / 2, kPinSize, kPinSize);
}

// Returns -1 for the pin, 0 for no hit, else the pane's id, so pane ids must be positive. The pin
// is tested first and wins where a long row of tabs runs under it.
int CPaneTabStrip::HitTest(const wxPoint& point) const {
    if (GetPinRect().Contains(point))
        return -1;
    for (const auto& [id, rect] : TabRects())
        if (rect.Contains(point))
            return id;
    return 0;
}

void CPaneTabStrip::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    dc.SetFont(GetFont());
    const CDockPane* selected = m_area->GetSelectedPane();
    for (const auto& [id, rect] : TabRects()) {
        const bool front = selected && selected->GetPaneId() == id;
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
        dc.SetBrush(wxBrush(front ? wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)
                                  : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
        dc.DrawRectangle(rect);
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
        // Not null: the id comes from the same list of panes.
        const wxString caption = Caption(m_area->FindPane(id)->GetTitle());
        const wxSize extent = dc.GetTextExtent(caption);
        dc.DrawText(caption, rect.x + (rect.width - extent.x) / 2, rect.y + (rect.height - extent.y) / 2);
    }
    // The pin: upright while the panes stay open, on its side while they hide themselves.
    const wxRect pin = GetPinRect();
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    const wxPoint centre = pin.GetPosition() + wxPoint(pin.width / 2, pin.height / 2);
    if (m_area->IsAutoHidden()) {
        dc.DrawRectangle(centre.x - 5, centre.y - 3, 7, 6);
        dc.DrawLine(centre.x + 2, centre.y, centre.x + 6, centre.y);
        dc.DrawLine(centre.x - 5, centre.y - 5, centre.x - 5, centre.y + 5);
    } else {
        dc.DrawRectangle(centre.x - 3, centre.y - 6, 6, 7);
        dc.DrawLine(centre.x, centre.y + 1, centre.x, centre.y + 6);
        dc.DrawLine(centre.x - 5, centre.y - 6, centre.x + 5, centre.y - 6);
    }
}

void CPaneTabStrip::OnLeftUp(wxMouseEvent& event) {
    const int hit = HitTest(event.GetPosition());
    if (hit == -1)
        m_area->OnPinClicked();
    else if (hit > 0)
        m_area->OnTabClicked(hit);
    Refresh();
}
