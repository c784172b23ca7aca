/*
 * Shows the current timeline's frame cells and ruler from an off-screen image, and turns mouse,
 * wheel, scroll bar and menu events into changes of its grid. Points and scroll codes go to
 * m_core, which keeps the state of a press until the release; the handlers here act on its answers
 * by setting bars, updating panels, adding undo steps and redrawing. The grid is fetched anew for
 * each event, so a null grid has to be expected. Redraw marks the image stale and the paint
 * handler rebuilds it. Layer commands are handed on to the button bar or the layer list.
 */
#include "editor/panels/timeline_view.h"

#include "editor/frames/movie_frame.h"
#include "editor/panels/controls/pixel_bitmap.h"
#include "editor/panels/controls/scroll_event_code.h"
#include "editor/panels/timeline_pictures.h"
#include "editor/shell/command_ids.h"
#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/layer_ops.h"
#include "editor/stage/operations/main_frame_panes.h"
#include "editor/stage/operations/panel_sync.h"
#include "editor/stage/operations/redraw.h"
#include "model/current_movie.h"
#include "model/editor_state.h"
#include "model/geometry.h"
#include "model/movie_model.h"
#include "model/timeline.h"
#include "platform/draw_context.h"

#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/scrolbar.h>

namespace {

using CommandIds::Cmd;

// The undo step added when a drag that changed a span ends, by release or by lost capture.
constexpr int kSpanMoveStep = 251;

// A 0x00BBGGRR colour word as an opaque premultiplied pixel.
uint32_t Pixel(uint32_t colour) {
    // Red is the lowest byte: 0xF6F2DF gives red 0xDF, green 0xF2 and blue 0xF6. Alpha is 255, so
    // premultiplying leaves the channels as they are.
    return quarnel::PremultipliedFrom({uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16), 255});
}

void FillRect(quarnel::PixelBuffer& image, int left, int top, int right, int bottom, uint32_t colour) {
    // Right and bottom are exclusive, so 0, 0, 17, 23 covers 17 by 23 pixels. An empty or inverted
    // rectangle draws nothing.
    if (right > left && bottom > top)
        image.FillRect({left, top, right - left, bottom - top}, Pixel(colour));
}


wxStockCursor StockCursor(int cursor) {
    switch (cursor) {
    case kCursorOverSpan:
        return wxCURSOR_HAND;
    case kCursorMoving:
        return wxCURSOR_SIZING;
    case kCursorCap:
        return wxCURSOR_SIZEWE;
    default:
        return wxCURSOR_ARROW;
    }
}

// The rows of the current layer selected, as the layer list does when it is not there to ask.
void SelectCurrentLayerRows() {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline)
        return;
    // An active layer list makes the selection itself. Without one the grid is driven directly: a
    // click on the layer's position sets m_selectedRows, which SelectLayers then takes.
    if (ILayerView* layers = GetActiveViews().layers) {
        layers->SelectCurrentLayer();
        return;
    }
    CTimelineGrid& grid = timeline->m_grid;
    // When the current id matches no layer, the old row selection stays.
    if (const CLayer* current = timeline->FindLayer(timeline->m_currentLayerId)) {
        grid.OnLayerClick(current->m_position);
        grid.SelectLayers(grid.m_selectedRows);
    }
}

} // namespace

// The core gets the widths of the cap pictures, so that its hit zones match the caps as drawn.
CTimeLineView::CTimeLineView(wxWindow* parent, wxDocument* document)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS),
      m_document(document), m_core(TimelineStartCapWidth(), TimelineEndCapWidth()) {
    // The paint handler covers the whole window, so the toolkit must not erase the background
    // first; doing so would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The bars are child windows: the toolkit deletes them with this view, so the pointers are not
    // owned here.
    m_vBar = new wxScrollBar(this, kVerticalBarId, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL);
    m_hBar = new wxScrollBar(this, kHorizontalBarId, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL);
    Bind(wxEVT_PAINT, &CTimeLineView::OnPaint, this);
    Bind(wxEVT_SIZE, &CTimeLineView::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &CTimeLineView::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CTimeLineView::OnLeftUp, this);
    Bind(wxEVT_MOTION, &CTimeLineView::OnMotion, this);
    Bind(wxEVT_RIGHT_DOWN, &CTimeLineView::OnRightDown, this);
    Bind(wxEVT_RIGHT_UP, &CTimeLineView::OnRightUp, this);
    Bind(wxEVT_MOUSEWHEEL, &CTimeLineView::OnWheel, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CTimeLineView::OnCaptureLost, this);
    // The context menu opens from the right button's release, after the row there became current.
    Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});
    // Scroll events travel up from the bars to this window, so one handler serves both and tells
    // them apart by the event's object.
    Bind(wxEVT_SCROLL_LINEUP, &CTimeLineView::OnScroll, this);
    Bind(wxEVT_SCROLL_LINEDOWN, &CTimeLineView::OnScroll, this);
    Bind(wxEVT_SCROLL_PAGEUP, &CTimeLineView::OnScroll, this);
    Bind(wxEVT_SCROLL_PAGEDOWN, &CTimeLineView::OnScroll, this);
    Bind(wxEVT_SCROLL_THUMBTRACK, &CTimeLineView::OnScroll, this);
    Bind(wxEVT_SCROLL_THUMBRELEASE, &CTimeLineView::OnScroll, this);
    Bind(wxEVT_SCROLL_TOP, &CTimeLineView::OnScroll, this);
    Bind(wxEVT_SCROLL_BOTTOM, &CTimeLineView::OnScroll, this);
    for (int id : {kNarrow, kNormal, kWide}) {
        Bind(wxEVT_MENU, &CTimeLineView::OnWidth, this, Cmd(id));
        Bind(wxEVT_UPDATE_UI, &CTimeLineView::OnUpdateWidth, this, Cmd(id));
    }
    // The menus append the same Cmd values, so a command added to a menu needs its entry here,
    // both to run and to be enabled.
    for (int id : {kPlaySound, kRemoveSound, kSoundInformation, kCut, kCopy, kPaste, kRemove, kMoveUp, kMoveDown,
                   kReplace, kLock, kUnlock}) {
        Bind(wxEVT_MENU, &CTimeLineView::OnForward, this, Cmd(id));
        Bind(wxEVT_UPDATE_UI, &CTimeLineView::OnUpdateForward, this, Cmd(id));
    }
    SetCursor(wxCursor(wxCURSOR_ARROW));
    UpdateVScroll();
}

// The grid belongs to the current timeline and is not kept by the view, so the pointer should not
// be held past a change of timeline.
CTimelineGrid* CTimeLineView::Grid() const {
    return m_document ? GetCurrentTimelineGrid() : nullptr;
}

// Null when no frame is found for this window; callers test for it.
wxWindow* CTimeLineView::LayerListWindow() const {
    CUntitledFrame* frame = CUntitledFrame::Of(this);
    return frame ? frame->GetLayerView() : nullptr;
}

wxWindow* CTimeLineView::ButtonBarWindow() const {
    CUntitledFrame* frame = CUntitledFrame::Of(this);
    return frame ? frame->GetButtonBar() : nullptr;
}

// ---- Scroll bars ----

void CTimeLineView::ApplyBar(wxScrollBar* bar, const ScrollBarValues& v) {
    // Our values run from min to max inclusive, while the toolkit's bar counts from 0 with a
    // length. Min 1, max 600, pos 5 becomes position 4 of 600. An empty grid with max 0 gives
    // length 0, raised to one page of 1, which leaves nothing to scroll.
    const int range = std::max(0, v.max - v.min + 1);
    const int page = std::max(1, v.page);
    bar->SetScrollbar(std::max(0, v.pos - v.min), page, std::max(range, page), page, true);
}

void CTimeLineView::UpdateHScroll() {
    if (CTimelineGrid* grid = Grid())
        ApplyBar(m_hBar, TimelineViewCore::HorizontalBar(*grid));
}

void CTimeLineView::UpdateVScroll() {
    if (CTimelineGrid* grid = Grid())
        ApplyBar(m_vBar, TimelineViewCore::VerticalBar(*grid));
}

void CTimeLineView::Refresh() {
    UpdateHScroll();
    UpdateVScroll();
    Redraw();
}

void CTimeLineView::SetRowScrollPosition() {
    CTimelineGrid* grid = Grid();
    if (!grid)
        return;
    // VerticalBar supplies range and page, and its position is replaced by one scaled over
    // m_rowCount. With max 11, first visible row 5 and 20 rows it is 1 + 10 * 4 / 20 = 3. The zero
    // test guards the division.
    ScrollBarValues v = TimelineViewCore::VerticalBar(*grid);
    const int64_t rows = grid->m_rowCount;
    v.pos = rows == 0 ? v.min : static_cast<int>(v.min + int64_t{v.max - v.min} * (grid->m_firstVisibleRow - 1) / rows);
    ApplyBar(m_vBar, v);
}

void CTimeLineView::PlaceBars() {
    const wxSize size = GetClientSize();
    // The horizontal bar stops 17 pixels short of the right edge. The vertical one starts below
    // the 23-pixel ruler and ends 18 above the bottom, since 23 + (height - 41) = height - 18.
    // DrawCorners fills the gaps left over, so the numbers must change together. Sizes stay at
    // least 1 in a tiny window.
    m_hBar->SetSize(0, size.y - 16, std::max(1, size.x - 17), 16);
    m_vBar->SetSize(size.x - 17, 23, 17, std::max(1, size.y - 41));
}

void CTimeLineView::OnSize(wxSizeEvent& event) {
    event.Skip();
    m_fullRepaint = true;
    const wxSize size = GetClientSize();
    if (CTimelineGrid* grid = Grid()) {
        // The pane rectangle must be set before the bars are updated, because VerticalBar reads
        // the pane's height from the grid.
        grid->SetFramePaneRect(0, 0, size.x - 13, size.y - 16);
        grid->m_rowsValid = 1;
    }
    PlaceBars();
    UpdateHScroll();
    UpdateVScroll();
}

void CTimeLineView::FramesScrolled(int code, int thumbPos) {
    CTimelineGrid* grid = Grid();
    if (!grid)
        return;
    ScrollBarValues bar = TimelineViewCore::HorizontalBar(*grid);
    bar.pos = m_hBar->GetThumbPosition() + bar.min;
    // False means the first frame is already shown. The toolkit may have moved the thumb by
    // itself, so the bar is set again from the grid.
    if (!TimelineViewCore::ScrollFrames(*grid, code, thumbPos, bar)) {
        UpdateHScroll();
        return;
    }
    ApplyBar(m_hBar, bar);
    Redraw();
}

void CTimeLineView::RowsScrolled(int code, int thumbPos) {
    CTimelineGrid* grid = Grid();
    if (!grid)
        return;
    ScrollBarValues bar = TimelineViewCore::VerticalBar(*grid);
    if (!TimelineViewCore::ScrollRowsBy(*grid, code, thumbPos, bar)) {
        UpdateVScroll();
        return;
    }
    ApplyBar(m_vBar, bar);
    // The first visible row has changed, so the rows are laid out again before either window draws
    // them. The layer list is redrawn too, to stay level with the cells.
    grid->LayoutRows();
    RedrawLayerList();
    Redraw();
}

void CTimeLineView::OnScroll(wxScrollEvent& event) {
    const int code = ScrollCodeOf(event.GetEventType());
    if (event.GetEventObject() == m_hBar) {
        // The event's position counts from 0 and the core's from bar.min, so the minimum is added
        // back. Without a grid the default values do no harm, as FramesScrolled then returns at
        // once.
        const ScrollBarValues bar = Grid() ? TimelineViewCore::HorizontalBar(*Grid()) : ScrollBarValues();
        FramesScrolled(code, event.GetPosition() + bar.min);
    } else {
        // The vertical bar's minimum is fixed at 1, hence the plain + 1.
        RowsScrolled(code, event.GetPosition() + 1);
    }
}

void CTimeLineView::OnWheel(wxMouseEvent& event) {
    // One event makes one line or page step, however large its rotation. The thumb position is
    // passed as 0 because WheelCode gives no thumb codes.
    const int code = TimelineViewCore::WheelCode(event.GetWheelRotation(), event.IsPageScroll());
    if (event.ControlDown())
        FramesScrolled(code, 0);
    else
        RowsScrolled(code, 0);
}

// ---- Painting ----

void CTimeLineView::Redraw() {
    // The flag makes the next paint rebuild the image instead of copying the old one. Update then
    // paints at once, so the pane follows the pointer during a drag. If no paint comes now, as for
    // a hidden window, the flag stays set until one does.
    m_fullRepaint = true;
    wxWindow::Refresh(false);
    Update();
}

void CTimeLineView::Paint() {
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    // The image is kept between paints and allocated again only when the window's size differs.
    if (m_image.Width() != size.x || m_image.Height() != size.y)
        m_image = quarnel::PixelBuffer(size.x, size.y);
    // Filled before the grid is looked up, so that a view without a grid shows a plain background
    // and not its last picture.
    m_image.Fill(Pixel(0xFBF8F3));
    CTimelineGrid* grid = Grid();
    if (!grid)
        return;
    LoadTimelinePictures(*grid);
    // Set here as well as in OnSize, because the current timeline, and with it the grid, may have
    // changed without a resize.
    grid->SetFramePaneRect(0, 0, size.x - 13, size.y - 16);
    grid->RefreshRows();
    {
        quarnel::DrawContext dc(m_image);
        // The ruler is drawn after the cells, so it lies on top where they meet.
        grid->DrawFrameCells(dc);
        grid->DrawRulerBackground(dc);
        grid->DrawFrameRuler(dc);
    }
    grid->m_rowsValid = 1;
    DrawCorners();
}

void CTimeLineView::DrawCorners() {
    const int w = m_image.Width(), h = m_image.Height();
    const CTimelineGrid* grid = Grid();
    const uint32_t band = grid ? grid->m_rulerColour : 0xF6F2DF;
    const int t = grid ? grid->m_framePaneTop : 0;
    // These fill the corner above the vertical bar and the one where the bars meet, which no child
    // window covers. The one-pixel line at y 22 comes last because it lies on the upper band's
    // bottom row.
    FillRect(m_image, w - 17, 0, w, 23, band);
    FillRect(m_image, w - 18, h - 18, w, h, band);
    FillRect(m_image, w - 18, 22, w, 23, 0x99A8AC);
    // The width menu's glyph: a small frame strip with its arrow.
    FillRect(m_image, w - 13, t + 5, w - 12, t + 14, 0xCD6F40);
    FillRect(m_image, w - 9, t + 5, w - 7, t + 13, 0x9F5632);
    FillRect(m_image, w - 12, t + 8, w - 9, t + 10, 0x9F5632);
    FillRect(m_image, w - 9, t + 14, w - 7, t + 16, 0x9F5632);
    // Each loop adds up to one solid block: 3 by 2 pixels here, then 3 by 9 and 3 by 4 below.
    for (int i = 0; i < 2; ++i)
        FillRect(m_image, w - 9, t + 8 + i, w - 6, t + 9 + i, 0x3A2012);
    for (int i = 0; i < 3; ++i)
        FillRect(m_image, w - 6 + i, t + 5, w - 5 + i, t + 14, 0x3A2012);
    for (int i = 0; i < 4; ++i)
        FillRect(m_image, w - 6, t + 14 + i, w - 3, t + 15 + i, 0x3A2012);
}

void CTimeLineView::OnPaint(wxPaintEvent&) {
    // The toolkit expects a paint DC in each paint handler, even when nothing is drawn, or the
    // area may stay invalid and be asked for again.
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    // A window that was merely uncovered gets the stored image again. The flag is cleared before
    // Paint, so that a request made while painting is not lost.
    if (m_fullRepaint || m_image.Width() != size.x || m_image.Height() != size.y) {
        m_fullRepaint = false;
        Paint();
    }
    if (!m_image.IsEmpty())
        dc.DrawBitmap(PixelBufferBitmap(m_image), 0, 0);
}

// ---- Mouse ----

CLayer* CTimeLineView::FirstSelectedLayer() const {
    // The front entry of the selection gives a row position, the grid turns that into a layer id
    // and the timeline into the layer. The result is null if nothing is selected or the id is not
    // found.
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline || timeline->m_grid.m_selectedRows.empty())
        return nullptr;
    return timeline->FindLayer(timeline->m_grid.GetRowLayerId(timeline->m_grid.m_selectedRows.front().m_position));
}

void CTimeLineView::MakeCurrent(CLayer* layer) {
    // The current layer must be set first, since the row selection is worked out from it.
    SetCurrentLayer(layer->m_id);
    SelectCurrentLayerRows();
}

void CTimeLineView::OnLeftDown(wxMouseEvent& event) {
    event.Skip();
    UnsetToolTip();
    SetFocus();
    CTimelineGrid* grid = Grid();
    CTimeline* timeline = GetCurrentTimeline();
    if (!grid || grid->m_rows.empty() || !timeline)
        return;
    const wxSize size = GetClientSize();
    if (event.GetX() >= size.x - 17 && event.GetY() < 23) {
        // The corner glyph opens the width menu.
        std::unique_ptr<wxMenu> menu(MakeWidthMenu());
        // The call returns only when the menu has closed, so the pointer can free it at the end of
        // the block.
        PopupMenu(menu.get(), event.GetPosition());
        return;
    }
    bool capture = false;
    // Press may return a layer without asking for capture: a row that cannot be edited still
    // becomes current but starts no drag.
    CLayer* layer = m_core.Press(*grid, event.GetX(), event.GetY(), capture);
    // Capture keeps motion and release coming when the pointer leaves the window. It is not taken
    // twice, since each capture needs its own release.
    if (capture && !HasCapture())
        CaptureMouse();
    SetCursor(wxCursor(StockCursor(m_core.m_cursor)));
    if (layer && layer->m_id != timeline->m_currentLayerId) {
        MakeCurrent(layer);
        // A press that grabs a span makes its layer current but leaves the layer's elements
        // unselected.
        if (!m_core.IsDragging()) {
            if (ILayerView* layers = GetActiveViews().layers)
                layers->SelectLayerElements(layer);
            SetActionTarget(2);
        }
        RedrawLayerList();
        Redraw();
        RefreshPropertiesPanel();
    }
    // A press that grabbed a span chooses its frame only when it is released without moving it.
    if (!m_core.IsDragging())
        ChooseFrames();
}

void CTimeLineView::ChooseFrames() {
    const FrameChoice& choice = m_core.m_choice;
    // Read before the choice, so that the costly stage redraw happens only if the displayed frame
    // really changed.
    const int32_t shown = GetDisplayedFrame();
    // The leading :: reaches the free function; without it the name would find this method. False
    // leaves the panels and the drawing as they are.
    if (!::ChooseFrames(choice.layerId, choice.anchor, choice.reached))
        return;
    UpdatePanelsForFrames();
    RedrawLayerList();
    Redraw();
    if (GetDisplayedFrame() != shown)
        RedrawStage(true);
}

void CTimeLineView::OnMotion(wxMouseEvent& event) {
    event.Skip();
    CTimelineGrid* grid = Grid();
    // The tip depends on the row at y alone, and is worked out even when tips are switched off, so
    // m_tipText stays up to date.
    m_tipText = grid ? TimelineViewCore::TipText(*grid, GetCurrentMovie(), event.GetY()) : std::string();
    if (GetEditorState().m_showTips && !m_tipText.empty())
        SetToolTip(wxString::FromUTF8(m_tipText));
    else
        UnsetToolTip();
    if (!grid)
        return;
    // While the button is down the cursor shows what was grabbed, wherever the pointer goes. The
    // hit zones are asked only when it is up.
    if (m_core.m_buttonDown)
        m_core.m_cursor = m_core.m_moveDrag ? kCursorMoving : m_core.m_endDrag ? kCursorCap : kCursorNormal;
    else
        m_core.m_cursor = m_core.HoverCursor(*grid, event.GetX(), event.GetY());
    SetCursor(wxCursor(StockCursor(m_core.m_cursor)));
    // ReachFrame answers false while a span is dragged, so one motion either extends the chosen
    // frames or moves the span, not both.
    if (event.LeftIsDown() && m_core.ReachFrame(*grid, event.GetX()))
        ChooseFrames();
    if (!m_core.IsDragging() || !event.LeftIsDown())
        return;
    // The span moved is that of the first selected layer and not of the row under the pointer, so
    // the pointer may leave its row during the drag.
    CLayer* layer = FirstSelectedLayer();
    if (!layer)
        return;
    bool framesScrolled = false;
    // The two results are independent: with the pointer left of the pane and a span already at
    // frame 1, the view scrolls back while the span stays.
    const bool moved = m_core.DragStep(*grid, *layer, event.GetX(), event.GetY(), framesScrolled);
    if (framesScrolled)
        UpdateHScroll();
    if (moved || framesScrolled)
        Redraw();
}

void CTimeLineView::OnLeftUp(wxMouseEvent& event) {
    event.Skip();
    // The test covers presses that took no capture and captures already lost.
    if (HasCapture())
        ReleaseMouse();
    // The toolkit may merge the last motion into the release: the frame released on ends the choice.
    if (CTimelineGrid* grid = Grid(); grid && m_core.ReachFrame(*grid, event.GetX()))
        ChooseFrames();
    // Must be read before Release, which clears the drag flags.
    const bool spanPressed = m_core.IsDragging();
    // Likewise a dragged span ends on the cell released on (within the frames; outside them a motion scrolls).
    if (CTimelineGrid* grid = Grid(); grid && spanPressed && event.GetX() >= grid->m_framePaneLeft &&
                                      event.GetX() < grid->m_framePaneLeft + grid->m_framePaneWidth) {
        if (CLayer* layer = FirstSelectedLayer()) {
            bool framesScrolled = false;
            // Inside the pane DragStep does not scroll, so framesScrolled can be ignored. Its
            // return value can too, because the core remembers in m_moved that something changed.
            m_core.DragStep(*grid, *layer, event.GetX(), event.GetY(), framesScrolled);
        }
    }
    // True only if the drag changed the span. The undo step is added here and not in OnMotion, so
    // a whole drag is undone in one step.
    if (m_core.Release()) {
        PlaceEffectOnLayer();
        AddUndoStep(kSpanMoveStep);
        RedrawLayerList();
        // The moved span may end past the timeline's extent, or no longer reach it.
        UpdateTimelineLength();
        Redraw();
        RedrawStage(true);
    } else if (spanPressed) {
        // Release keeps m_choice, so the frame pressed is still there to be chosen.
        ChooseFrames();
    }
}

void CTimeLineView::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // The toolkit requires lost capture to be handled. The span stays where it was dragged and
    // gets its undo step; ReleaseMouse is not called, as the capture has already gone.
    if (m_core.Release()) {
        PlaceEffectOnLayer();
        AddUndoStep(kSpanMoveStep);
    }
}

void CTimeLineView::OnRightDown(wxMouseEvent& event) {
    UnsetToolTip();
    event.Skip();
}

CLayer* CTimeLineView::RightClickRow(int y) {
    CTimeline* timeline = GetCurrentTimeline();
    CTimelineGrid* grid = Grid();
    if (!timeline || !grid)
        return nullptr;
    CLayer* layer = nullptr;
    // The bounds match the core's RowAt: a row with top 23 and bottom 43 holds y 24 to 43, so
    // neighbouring rows do not both claim a point.
    for (const CGridRow& row : grid->m_rows)
        if (row.m_top < y && y <= row.m_bottom) {
            layer = timeline->FindLayer(row.m_layerId);
            break;
        }
    if (layer && layer->m_id != timeline->m_currentLayerId) {
        // The previous layer's kind must be read before MakeCurrent replaces the current layer.
        const CLayer* previous = timeline->FindLayer(timeline->m_currentLayerId);
        const bool wasDrawing = previous && previous->IsDrawingLayer();
        MakeCurrent(layer);
        ShowFrame(1, false, nullptr);
        timeline->SelectLayerItems(layer);
        RedrawLayerList();
        Redraw();
        SetActionTarget(2);
        if (layer->IsDrawingLayer() || (wasDrawing && layer->IsSoundOrEmpty()))
            RedrawStage(true);
    }
    RefreshPropertiesPanel();
    // The context menu belongs to the row of the first selected layer only.
    CLayer* first = FirstSelectedLayer();
    // The rows are searched again for the first selected layer, which need not be the layer
    // clicked; a click elsewhere gives null and so no menu.
    const CGridRow* row = first ? grid->FindRow(first->m_id) : nullptr;
    return row && row->m_top < y && y <= row->m_bottom ? first : nullptr;
}

void CTimeLineView::OnRightUp(wxMouseEvent& event) {
    CLayer* first = RightClickRow(event.GetY());
    if (!first)
        return;
    std::unique_ptr<wxMenu> menu(first->IsSoundOrEmpty() ? MakeSoundLayerMenu() : MakeLayerMenu());
    PopupMenu(menu.get(), event.GetPosition());
}

// ---- Commands ----

wxMenu* CTimeLineView::MakeLayerMenu() {
    auto* menu = new wxMenu;
    menu->Append(Cmd(kCut), "&Cut");
    menu->Append(Cmd(kCopy), "Co&py");
    menu->Append(Cmd(kPaste), "Pas&te");
    menu->Append(Cmd(kRemove), "&Remove");
    menu->AppendSeparator();
    menu->Append(Cmd(kMoveUp), "Move &Up");
    menu->Append(Cmd(kMoveDown), "Move &Down");
    menu->AppendSeparator();
    menu->Append(Cmd(kReplace), "R&eplace...");
    menu->AppendSeparator();
    menu->Append(Cmd(kLock), "&Lock");
    menu->Append(Cmd(kUnlock), "U&nlock");
    return menu;
}

wxMenu* CTimeLineView::MakeSoundLayerMenu() {
    auto* menu = new wxMenu;
    menu->Append(Cmd(kPlaySound), "Pla&y Sound...");
    menu->AppendSeparator();
    menu->Append(Cmd(kRemoveSound), "&Remove");
    menu->AppendSeparator();
    menu->Append(Cmd(kSoundInformation), "Sound &Infomation...");
    return menu;
}

wxMenu* CTimeLineView::MakeWidthMenu() {
    auto* menu = new wxMenu;
    // Radio items appended in a row form one group, so a separator between them would split it.
    menu->AppendRadioItem(Cmd(kNarrow), "&Narrow");
    menu->AppendRadioItem(Cmd(kNormal), "Nor&mal");
    menu->AppendRadioItem(Cmd(kWide), "&Wide");
    return menu;
}

void CTimeLineView::OnWidth(wxCommandEvent& event) {
    CTimelineGrid* grid = Grid();
    CTimeline* timeline = GetCurrentTimeline();
    if (!grid || !timeline || timeline->IsButton())
        return;
    const int id = event.GetId();
    // Cell widths in pixels: 6, 18, and 8 for the remaining id. OnUpdateWidth repeats this mapping
    // to place the check mark, so both must change together.
    grid->m_cellWidth = id == Cmd(kNarrow) ? 6 : id == Cmd(kWide) ? 18 : 8;
    grid->RefreshRows();
    UpdateHScroll();
    Redraw();
}

void CTimeLineView::OnUpdateWidth(wxUpdateUIEvent& event) {
    CTimelineGrid* grid = Grid();
    CTimeline* timeline = GetCurrentTimeline();
    // The same conditions under which OnWidth acts, so that an item is enabled only when choosing
    // it has an effect.
    const bool enable = grid && timeline && !timeline->IsButton();
    event.Enable(enable);
    if (!enable)
        return;
    const int id = event.GetId();
    const int width = id == Cmd(kNarrow) ? 6 : id == Cmd(kWide) ? 18 : 8;
    event.Check(grid->m_cellWidth == width);
}

void CTimeLineView::OnForward(wxCommandEvent& event) {
    const int id = event.GetId();
    // Remove, Move Up and Move Down are the button bar's; it hands them to the layer list in turn.
    static constexpr std::pair<int, int> kBarButtons[] = {{kRemove, 2124}, {kMoveUp, 2126}, {kMoveDown, 2127}};
    for (const auto& [command, button] : kBarButtons)
        if (id == Cmd(command)) {
            wxWindow* bar = ButtonBarWindow();
            wxWindow* control = bar ? bar->FindWindow(button) : nullptr;
            // A disabled button means the command cannot run now, so nothing is sent. Otherwise
            // the click is made to look like the button's own, with the button as its object.
            if (control && control->IsEnabled()) {
                wxCommandEvent click(wxEVT_BUTTON, button);
                click.SetEventObject(control);
                control->ProcessWindowEvent(click);
            }
            // Returns even if the bar or button was not found, so these three commands do not
            // reach the layer list directly.
            return;
        }
    if (wxWindow* layers = LayerListWindow()) {
        // A copy, because the event's object is changed. Local processing keeps the event from
        // climbing to the layer list's parents when the list does not handle it.
        wxCommandEvent forwarded(event);
        forwarded.SetEventObject(layers);
        layers->ProcessWindowEventLocally(forwarded);
    }
}

void CTimeLineView::OnUpdateForward(wxUpdateUIEvent& event) {
    const int id = event.GetId();
    // The same pairs as in OnForward; they must match, or an item would be enabled by one button
    // and press another.
    static constexpr std::pair<int, int> kBarButtons[] = {{kRemove, 2124}, {kMoveUp, 2126}, {kMoveDown, 2127}};
    for (const auto& [command, button] : kBarButtons)
        if (id == Cmd(command)) {
            wxWindow* bar = ButtonBarWindow();
            wxWindow* control = bar ? bar->FindWindow(button) : nullptr;
            event.Enable(control && control->IsEnabled());
            return;
        }
    wxWindow* layers = LayerListWindow();
    if (!layers) {
        event.Enable(false);
        return;
    }
    wxUpdateUIEvent forwarded(event);
    forwarded.SetEventObject(layers);
    // The layer list answers on the copy, and its enabled and check states are carried back to the
    // menu's event. If it has no handler, the item is disabled.
    if (layers->ProcessWindowEventLocally(forwarded)) {
        event.Enable(forwarded.GetEnabled());
        if (forwarded.GetSetChecked())
            event.Check(forwarded.GetChecked());
    } else {
        event.Enable(false);
    }
}

bool MoveTimelineLayerSelection(int key) {
    CTimelineGrid* grid = GetCurrentTimelineGrid();
    bool scrolled = false;
    if (!grid || !grid->MoveLayerSelection(key, scrolled))
        return false;
    // The active timeline may be another kind of view, or null; the cast then gives null and the
    // bar is left alone.
    if (scrolled)
        if (auto* view = dynamic_cast<CTimeLineView*>(GetActiveViews().timeline))
            view->SetRowScrollPosition();
    // Frames chosen move to the same frame of the new row, as the frame page shows them.
    const IMainFrame* frame = GetMainFrame();
    const CTimeline* timeline = GetCurrentTimeline();
    // ChooseFrames changes state, so it stands last: it runs only when the frame page is showing.
    // Anchor and end are the same frame, which chooses a single one.
    if (frame && timeline && frame->GetPropertiesPage().first == kFramePageKind &&
        ChooseFrames(timeline->m_currentLayerId, timeline->m_displayedFrame, timeline->m_displayedFrame))
        UpdatePanelsForFrames();
    RedrawLayerList();
    RedrawTimeline();
    return true;
}
