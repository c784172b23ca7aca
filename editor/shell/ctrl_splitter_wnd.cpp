#include "editor/shell/ctrl_splitter_wnd.h"

#include "editor/shell/dock_pane.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <climits>

namespace {

constexpr int kDragThreshold = 2;

// The bars of these splitters are 10 pixels thick; every other splitter keeps the native thickness.
class CBarRenderer : public wxDelegateRendererNative {
public:
    CBarRenderer() : wxDelegateRendererNative(wxRendererNative::GetDefault()) {}
    wxSplitterRenderParams GetSplitterParams(const wxWindow* win) override {
        if (dynamic_cast<const CCtrlSplitterWnd*>(win))
            return wxSplitterRenderParams(CCtrlSplitterWnd::kBarSize, 0, false);
        return wxDelegateRendererNative::GetSplitterParams(win);
    }
};

void InstallBarRenderer() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    delete wxRendererNative::Set(new CBarRenderer);
}

} // namespace

wxBitmap SplitterButtonBitmap(CSplitterCollapse::Picture picture) {
    const bool open = picture == CSplitterCollapse::kOpen || picture == CSplitterCollapse::kOpenHot;
    const bool hot = picture == CSplitterCollapse::kOpenHot || picture == CSplitterCollapse::kCollapsedHot;
    wxBitmap bitmap(CCtrlSplitterWnd::kButtonLength, 8);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(hot ? wxColour(255, 238, 194) : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    dc.SetPen(wxPen(wxColour(128, 128, 128)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(0, 0, CCtrlSplitterWnd::kButtonLength, 8);
    // An arrow pointing where a click moves the bar: up while the first pane is open, down when collapsed.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(hot ? wxColour(0, 0, 0) : wxColour(64, 64, 64)));
    const wxPoint up[] = {{11, 6}, {19, 6}, {15, 2}};
    const wxPoint down[] = {{11, 2}, {19, 2}, {15, 6}};
    dc.DrawPolygon(3, open ? up : down);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

CCtrlSplitterWnd::CCtrlSplitterWnd(int orientation) : m_orientation(orientation) {}

bool CCtrlSplitterWnd::Create(wxWindow* parent, wxWindowID id) {
    InstallBarRenderer();
    if (!wxSplitterWindow::Create(parent, id, wxDefaultPosition, wxDefaultSize, wxSP_LIVE_UPDATE | wxSP_NOBORDER))
        return false;
    SetMinimumPaneSize(0);
    SetSashGravity(0.0);
    m_button = new CSplitterBarButton(this);
    return true;
}

void CCtrlSplitterWnd::SplitPanes(wxWindow* first, wxWindow* second, int firstSize) {
    if (m_orientation == 0)
        SplitHorizontally(first, second, firstSize);
    else
        SplitVertically(first, second, firstSize);
}

int CCtrlSplitterWnd::GetFirstPaneSize() const {
    if (!IsSplit() || !GetWindow1())
        return 0;
    const wxSize size = GetWindow1()->GetSize();
    return m_orientation == 0 ? size.y : size.x;
}

void CCtrlSplitterWnd::HideRow(int row) {
    if (row != 0 || !IsSplit() || IsRowHidden())
        return;
    m_keptSize = GetSashPosition();
    m_hiddenRow = row;
    m_hiddenPane = GetWindow1();
    // Keys typed next go to the pane that stays, not to one nobody sees.
    const bool hadFocus = IsWindowWithin(m_hiddenPane, wxWindow::FindFocus());
    Unsplit(m_hiddenPane);
    m_button->Hide();
    if (hadFocus)
        GetWindow1()->SetFocus();
}

void CCtrlSplitterWnd::ShowRow(bool recalculate) {
    // A row collapsed by the bar's button comes back at the height it had.
    if (!IsRowHidden()) {
        if (IsSplit() && !IsFirstPaneOpen())
            MoveBar(m_collapse.GetRememberedHeight());
        return;
    }
    wxWindow* pane = m_hiddenPane;
    m_hiddenPane = nullptr;
    m_hiddenRow = -1;
    pane->Show();
    SplitPanes(pane, GetWindow1(), std::max(1, m_keptSize));
    m_button->Show();
    DoSetSashPosition(m_keptSize);
    m_requestedSashPosition = INT_MAX;
    if (recalculate)
        SizeWindows();
}

void CCtrlSplitterWnd::MoveBar(int position) {
    // The framework's own setter takes 0 for "the middle"; the bar here may go right to the top.
    DoSetSashPosition(std::max(0, position));
    m_requestedSashPosition = INT_MAX; // as after a drag: no earlier request comes back on a resize
    SizeWindows();
}

void CCtrlSplitterWnd::ToggleFirstPane() {
    if (IsSplit())
        MoveBar(m_collapse.ClickTarget(GetFirstPaneSize()));
}

void CCtrlSplitterWnd::SizeWindows() {
    wxSplitterWindow::SizeWindows();
    if (IsSplit()) {
        m_collapse.NoteFirstPaneHeight(GetFirstPaneSize());
        // A collapsed first pane shows nothing at all: no sliver of it over the second.
        wxWindow* first = GetWindow1();
        const bool open = CSplitterCollapse::IsOpen(GetFirstPaneSize());
        if (first->IsShown() != open) {
            if (!open && IsWindowWithin(first, wxWindow::FindFocus()))
                GetWindow2()->SetFocus();
            first->Show(open);
        }
    }
    PlaceButton();
}

bool CCtrlSplitterWnd::IsFirstPaneOpen() const {
    return IsSplit() && CSplitterCollapse::IsOpen(GetFirstPaneSize());
}

void CCtrlSplitterWnd::PlaceButton() {
    if (!m_button)
        return;
    if (!IsSplit()) {
        m_button->Hide();
        return;
    }
    const wxSize client = GetClientSize();
    const int bar = GetSashSize();
    const int sash = GetSashPosition();
    if (m_orientation == 0)
        m_button->SetSize(client.x / 2 - kButtonLength / 2, sash + 1, kButtonLength, std::max(1, bar - 2));
    else
        m_button->SetSize(sash + 1, client.y / 2 - kButtonLength / 2, std::max(1, bar - 2), kButtonLength);
    m_button->Show();
    // Above the panes, which may keep a sliver of themselves when the bar is at the top.
    m_button->Raise();
    m_button->Refresh();
    Refresh();
}

CSplitterBarButton::CSplitterBarButton(CCtrlSplitterWnd* splitter)
    : wxWindow(splitter, CCtrlSplitterWnd::kButtonId, wxDefaultPosition, wxSize(CCtrlSplitterWnd::kButtonLength, 8)),
      m_splitter(splitter) {
    SetCursor(wxCursor(wxCURSOR_HAND));
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CSplitterBarButton::OnPaint, this);
    Bind(wxEVT_ENTER_WINDOW, &CSplitterBarButton::OnMouse, this);
    Bind(wxEVT_LEAVE_WINDOW, &CSplitterBarButton::OnMouse, this);
    Bind(wxEVT_LEFT_DOWN, &CSplitterBarButton::OnMouse, this);
    // The button moves with the bar: a second click comes at the same place of the button and reads as a
    // double click, which is just another press here.
    Bind(wxEVT_LEFT_DCLICK, &CSplitterBarButton::OnMouse, this);
    Bind(wxEVT_LEFT_UP, &CSplitterBarButton::OnMouse, this);
    Bind(wxEVT_MOTION, &CSplitterBarButton::OnMouse, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_pressed = false; });
}

CSplitterCollapse::Picture CSplitterBarButton::GetPicture() const {
    return CSplitterCollapse::PictureFor(m_splitter->GetFirstPaneSize(), m_hot);
}

void CSplitterBarButton::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxBitmap bitmap = SplitterButtonBitmap(GetPicture());
    const wxSize size = GetClientSize();
    dc.DrawBitmap(bitmap, (size.x - bitmap.GetWidth()) / 2, (size.y - bitmap.GetHeight()) / 2);
}

void CSplitterBarButton::OnMouse(wxMouseEvent& event) {
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_ENTER_WINDOW || type == wxEVT_LEAVE_WINDOW) {
        m_hot = type == wxEVT_ENTER_WINDOW || m_pressed;
        Refresh();
        return;
    }
    const wxPoint screen = ClientToScreen(event.GetPosition());
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK) {
        m_pressed = true;
        m_dragged = false;
        m_hot = true;
        m_pressPoint = screen;
        m_pressSash = m_splitter->GetSashPosition();
        CaptureMouse();
        Refresh();
        return;
    }
    if (!m_pressed)
        return;
    const int delta = m_splitter->m_orientation == 0 ? screen.y - m_pressPoint.y : screen.x - m_pressPoint.x;
    if (type == wxEVT_MOTION) {
        if (std::abs(delta) > kDragThreshold)
            m_dragged = true;
        if (m_dragged)
            m_splitter->MoveBar(m_pressSash + delta);
        return;
    }
    // Left button up: a press without a drag is a click.
    m_pressed = false;
    if (HasCapture())
        ReleaseMouse();
    if (!m_dragged)
        m_splitter->ToggleFirstPane();
    m_hot = GetClientRect().Contains(event.GetPosition());
    Refresh();
}
