#pragma once

#include "editor/panels/timeline_view_core.h"
#include "editor/shell/panel_seams.h"
#include "editor/stage/operations/active_views.h"
#include "platform/pixel_buffer.h"

#include <wx/window.h>

#include <string>

class CTimelineGrid;
class wxDocument;
class wxMenu;
class wxScrollBar;
class wxScrollEvent;

// The timeline view of a movie document frame, right of the layer list: the ruler, a row of frame cells
// per shown layer with the spans of effects and sounds, and two scroll bars (1001 vertical, 1002
// horizontal). Spans are dragged by their body or an effect's caps; a press in a row's cells (or a drag along
// it) chooses frames, which the frame pane then shows; the wheel scrolls rows (frames with Ctrl); the context
// menus and the width menu carry the layer list's commands and the cell widths.
class CTimeLineView : public wxWindow, public ITimelineView, public IMovieFrameTimeline {
public:
    // Command ids of the width menu (275) and of the two context menus (264, 449), as resources name them.
    enum : int {
        kNarrow = 32948,
        kNormal = 32952,
        kWide = 32950,
        kPlaySound = 33347,
        kRemoveSound = 33351,
        kSoundInformation = 33352,
        kCut = 33337,
        kCopy = 33338,
        kPaste = 33339,
        kRemove = 33340,
        kMoveUp = 33341,
        kMoveDown = 33342,
        kReplace = 33343,
        kLock = 33345,
        kUnlock = 33346,
    };
    static constexpr int kVerticalBarId = 1001;
    static constexpr int kHorizontalBarId = 1002;

    CTimeLineView(wxWindow* parent, wxDocument* document);

    // ITimelineView.
    void Redraw() override;
    void Refresh() override;
    // The window's own repaint stays reachable beside the timeline's Refresh.
    using wxWindow::Refresh;
    void UpdateVScroll() override;
    void UpdateHScroll();
    // IMovieFrameTimeline.
    void ClearFirstShowFlag() override { m_firstShow = false; }

    // The right button released at y: the row there becomes the current layer (unless it is already), and
    // the first selected layer when the point is on its row (its context menu is then shown), else null.
    CLayer* RightClickRow(int y);
    // The vertical bar set from the first visible row after the arrow keys moved the layer selection.
    void SetRowScrollPosition();

    // What the view last painted (the frame pane and the corner decorations), for tests.
    const quarnel::PixelBuffer& GetImage() const { return m_image; }
    const std::string& GetTipText() const { return m_tipText; }
    TimelineViewCore& GetCore() { return m_core; }
    wxScrollBar* GetHorizontalBar() const { return m_hBar; }
    wxScrollBar* GetVerticalBar() const { return m_vBar; }

    // The menus, built as the resources define them (the caller owns them).
    static wxMenu* MakeLayerMenu();
    static wxMenu* MakeSoundLayerMenu();
    static wxMenu* MakeWidthMenu();

private:
    CTimelineGrid* Grid() const;
    void Paint();
    void DrawCorners();
    void PlaceBars();
    void ApplyBar(wxScrollBar* bar, const ScrollBarValues& values);
    void FramesScrolled(int code, int thumbPos);
    void RowsScrolled(int code, int thumbPos);
    // The layer becomes the current one with its rows selected in the layer list (or here without one).
    void MakeCurrent(CLayer* layer);
    // The frames the last press chose become the current ones and the properties pane shows them.
    void ChooseFrames();
    CLayer* FirstSelectedLayer() const;
    wxWindow* LayerListWindow() const;
    wxWindow* ButtonBarWindow() const;

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnScroll(wxScrollEvent& event);
    void OnWidth(wxCommandEvent& event);
    void OnUpdateWidth(wxUpdateUIEvent& event);
    void OnForward(wxCommandEvent& event);
    void OnUpdateForward(wxUpdateUIEvent& event);

    wxDocument* m_document;
    TimelineViewCore m_core;
    wxScrollBar* m_hBar = nullptr;
    wxScrollBar* m_vBar = nullptr;
    quarnel::PixelBuffer m_image;
    bool m_fullRepaint = true;
    bool m_firstShow = true;
    std::string m_tipText;
};

// The layer list's Up (38) and Down (40) keys: the current grid's selection moved (CTimelineGrid::
// MoveLayerSelection), the active timeline view's vertical bar set when the rows scrolled, both views
// redrawn. False when nothing moved.
bool MoveTimelineLayerSelection(int key);
