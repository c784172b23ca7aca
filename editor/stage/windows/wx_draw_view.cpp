/*
 * Implements the stage window: it paints the rendered movie frame, turns wx input into calls on
 * the controller and the text editor, and places the scroll bars and zoom box. A render goes into
 * the renderer's back buffer and becomes m_frameBitmap, and the overlays are drawn over it in each
 * paint. Mouse events go to m_controller, keys to it or to the text editor, and both reach the
 * window again through the nested Surface and TextHost. RequestRender must come before a repaint
 * that should show changed content, and m_painting keeps a repaint asked for during a paint from
 * nesting.
 */
#include "editor/stage/windows/wx_draw_view.h"

#include "editor/frames/movie_frame.h"
#include "editor/panels/controls/scroll_event_code.h"
#include "editor/shell/command_menu.h"
#include "editor/shell/editing_services.h"
#include "editor/shell/main_frame.h"
#include "editor/shell/option_targets.h"
#include "editor/shell/panel_registry.h"
#include "editor/shell/panel_seams.h"
#include "editor/stage/controller/draw_tool.h"
#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/editing_seams.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/operations/selection_ops.h"
#include "editor/stage/operations/text_editing_hooks.h"
#include "editor/stage/operations/tools.h"
#include "editor/stage/view/grid_pane_rules.h"
#include "editor/stage/windows/wx_canvas_zoom_dlg.h"
#include "editor/stage/windows/wx_grid_pane.h"
#include "editor/stage/windows/wx_stage_commands.h"
#include "model/contour_set.h"
#include "model/current_movie.h"
#include "model/editor_state.h"
#include "model/stage_corner.h"
#include "model/timeline.h"
#include "platform/scroll_codes.h"

#include <wx/dcbuffer.h>
#include <wx/eventfilter.h>
#include <wx/dcclient.h>
#include <wx/html/htmlwin.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The bitmap of a 32-bit buffer (its alpha left out).
wxBitmap BitmapOf(const quarnel::PixelBuffer& pixels) {
    // The image is created uncleared because the loop writes every byte. Red is taken from bits 16
    // to 23, green from 8 to 15 and blue from 0 to 7: 0x00FF8040 becomes 255, 128, 64. The pixels
    // are read as one run of width times height, so the buffer must have no padding between rows.
    wxImage image(pixels.Width(), pixels.Height(), false);
    unsigned char* rgb = image.GetData();
    const uint32_t* p = pixels.Data();
    const size_t n = size_t(pixels.Width()) * size_t(pixels.Height());
    for (size_t i = 0; i < n; ++i, rgb += 3) {
        const uint32_t v = p[i];
        rgb[0] = static_cast<unsigned char>(v >> 16);
        rgb[1] = static_cast<unsigned char>(v >> 8);
        rgb[2] = static_cast<unsigned char>(v);
    }
    return wxBitmap(image);
}

} // namespace

// ---- Scroll bars and tip ----

CCustomScrollBar::CCustomScrollBar(wxWindow* parent, long style, const wxPoint& pos, const wxSize& size)
    : wxScrollBar(parent, CDrawView::kScrollBarId, pos, size, style) {
    SetCursor(wxCursor(wxCURSOR_HAND));
    auto onMouse = [this](wxMouseEvent& event) {
        // The bar's own stage is the active one whenever the pointer is over it.
        if (auto* stage = dynamic_cast<CDrawView*>(GetParent()))
            stage->SetCursorId(377);
        event.Skip();
    };
    Bind(wxEVT_ENTER_WINDOW, onMouse);
    Bind(wxEVT_MOTION, onMouse);
    Bind(wxEVT_LEFT_DOWN, onMouse);
    Bind(wxEVT_RIGHT_DOWN, onMouse);
}

// Puts the tip away at the next press, key, wheel, menu or shown window anywhere in the program.
class CStageTip::Closer : public wxEventFilter {
public:
    // The filter sees the events of the whole program, so it is registered only as long as this
    // object lives, and CStageTip::Show keeps it only while the tip is up.
    explicit Closer(CStageTip& tip) : m_tip(tip) { wxEvtHandler::AddFilter(this); }
    ~Closer() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        // Only another top-level window coming up counts; the tip's own show event would otherwise
        // close it at once.
        const bool shown = type == wxEVT_SHOW && static_cast<wxShowEvent&>(event).IsShown() &&
                           event.GetEventObject() != &m_tip && wxDynamicCast(event.GetEventObject(), wxTopLevelWindow);
        // Hiding destroys this filter, through Show(false), so it is put off until the event is
        // through instead of being done inside FilterEvent. Event_Skip below lets the event take
        // its normal course.
        if (shown || type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN ||
            type == wxEVT_MOUSEWHEEL || type == wxEVT_KEY_DOWN || type == wxEVT_MENU_OPEN)
            m_tip.CallAfter([tip = &m_tip] { tip->Hide(); });
        return Event_Skip;
    }

private:
    CStageTip& m_tip;
};

CStageTip::CStageTip(wxWindow* owner) : wxPopupWindow(owner, wxBORDER_NONE) {
    // A one-pixel frame around the text.
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW)));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(GetClientRect());
    });
    m_html = new wxHtmlWindow(this, wxID_ANY, wxPoint(1, 1), wxSize(40, 16), wxHW_SCROLLBAR_NEVER | wxBORDER_NONE);
    m_html->SetHTMLBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK));
    m_html->SetBorders(2);
}

CStageTip::~CStageTip() = default;

// Hide() also arrives here as Show(false), so the closer exists just while the tip is shown.
// Showing it twice keeps the first closer.
bool CStageTip::Show(bool show) {
    if (show && !m_closer)
        m_closer = std::make_unique<Closer>(*this);
    else if (!show)
        m_closer.reset();
    return wxPopupWindow::Show(show);
}

// Returns the tip's top left in screen coordinates. Bit 16 of placement asks for the side above.
// With an element, the wanted side is used if it has room or if neither side has; otherwise the
// tip goes to the other side. For an element in rows 100 to 149 and a tip 20 high, below starts at
// 154 and above at 76, which leaves 4 rows free either way.
wxPoint StageTipPosition(const wxPoint& pointer, const wxSize& tip, int placement, const wxRect& element,
                         const wxRect& area) {
    const bool above = (placement & 16) != 0;
    wxPoint at;
    if (element.IsEmpty()) {
        at = above ? wxPoint(pointer.x, pointer.y - tip.y - 4) : wxPoint(pointer.x + 12, pointer.y + 20);
    } else {
        const int below = element.GetBottom() + 5, over = element.GetTop() - tip.y - 4;
        const bool roomBelow = area.IsEmpty() || below + tip.y <= area.GetBottom() + 1;
        const bool roomAbove = area.IsEmpty() || over >= area.GetTop();
        at = wxPoint(pointer.x + 12, (above ? roomAbove || !roomBelow : !roomBelow && roomAbove) ? over : below);
    }
    if (!area.IsEmpty()) {
        // The left and top edges win when the tip is larger than the area, because the outer max
        // is applied last. GetRight() is the last pixel inside, hence the + 1.
        at.x = std::max(area.GetLeft(), std::min(at.x, area.GetRight() + 1 - tip.x));
        at.y = std::max(area.GetTop(), std::min(at.y, area.GetBottom() + 1 - tip.y));
    }
    return at;
}

void CStageTip::ShowText(const std::string& html, const wxPoint& screenPointer, int placement, const wxRect& element,
                         const wxRect& area) {
    // The text is laid out only when it changes; a pointer moving over the same element just moves
    // the window.
    if (html != m_text) {
        m_text = html;
        m_html->SetPage(wxString::FromUTF8(html));
        // As wide as the longest line asks (at most 320 pixels), as high as the text then is.
        wxHtmlContainerCell* cell = m_html->GetInternalRepresentation();
        cell->Layout(320);
        const int width = std::min(320, cell->GetMaxTotalWidth() + 4);
        cell->Layout(width);
        const wxSize size(width, cell->GetHeight());
        m_html->SetSize(size);
        // Two more pixels each way for the painted frame around the html window at 1, 1.
        SetClientSize(size + wxSize(2, 2));
    }
    // Moved before it is shown, so it does not appear at its previous place first.
    Move(StageTipPosition(screenPointer, GetSize(), placement, element, area));
    if (!IsShown())
        Show();
}

// A linear search of the table; an id that is not listed gives the arrow. Several ids share a
// stock cursor, so the cursor does not tell the id.
wxStockCursor StageCursorFor(int id) {
    struct Entry {
        int id;
        wxStockCursor cursor;
    };
    static constexpr Entry kTable[] = {
        {292, wxCURSOR_ARROW},     {311, wxCURSOR_CROSS},       {353, wxCURSOR_SIZING},      {354, wxCURSOR_CROSS},
        {355, wxCURSOR_CROSS},     {361, wxCURSOR_HAND},        {363, wxCURSOR_PAINT_BRUSH}, {364, wxCURSOR_SPRAYCAN},
        {367, wxCURSOR_MAGNIFIER}, {368, wxCURSOR_MAGNIFIER},   {369, wxCURSOR_NO_ENTRY},    {370, wxCURSOR_NO_ENTRY},
        {371, wxCURSOR_CROSS},     {372, wxCURSOR_CROSS},       {373, wxCURSOR_SIZING},      {374, wxCURSOR_SIZEWE},
        {375, wxCURSOR_SIZENS},    {377, wxCURSOR_HAND},        {392, wxCURSOR_CROSS},       {569, wxCURSOR_CROSS},
        {582, wxCURSOR_CROSS},     {583, wxCURSOR_CROSS},       {584, wxCURSOR_PENCIL},      {585, wxCURSOR_PENCIL},
        {587, wxCURSOR_SIZENWSE},  {588, wxCURSOR_SIZEWE},      {589, wxCURSOR_SIZENESW},    {590, wxCURSOR_BULLSEYE},
        {591, wxCURSOR_SIZENS},    {592, wxCURSOR_BULLSEYE},    {593, wxCURSOR_SIZEWE},      {594, wxCURSOR_SIZENS},
        {602, wxCURSOR_CROSS},     {603, wxCURSOR_CROSS},       {604, wxCURSOR_CROSS},       {606, wxCURSOR_IBEAM},
        {616, wxCURSOR_SIZENWSE},  {617, wxCURSOR_SIZENESW},
    };
    for (const Entry& e : kTable)
        if (e.id == id)
            return e.cursor;
    return wxCURSOR_ARROW;
}

// ---- The view ----

CDrawView::CDrawView(wxWindow* parent, wxDocument*)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE),
      m_state(*this), m_caretTimer(this, kCaretTimerId) {
    // With this style and the empty erase handler below, wx does not clear the window before a
    // paint, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetName("CDrawView");
    SetCursor(wxCursor(StageCursorFor(m_cursorId)));
    Bind(wxEVT_PAINT, &CDrawView::OnPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    Bind(wxEVT_SIZE, &CDrawView::OnSize, this);
    Bind(wxEVT_TIMER, &CDrawView::OnTimer, this, kCaretTimerId);
    Bind(wxEVT_CHAR_HOOK, &CDrawView::OnCharHook, this);
    Bind(wxEVT_MOTION, &CDrawView::OnMouseMove, this);
    Bind(wxEVT_LEFT_DOWN, &CDrawView::OnMouseButton, this);
    Bind(wxEVT_LEFT_UP, &CDrawView::OnMouseButton, this);
    Bind(wxEVT_LEFT_DCLICK, &CDrawView::OnMouseButton, this);
    Bind(wxEVT_RIGHT_DOWN, &CDrawView::OnRightButton, this);
    Bind(wxEVT_RIGHT_UP, &CDrawView::OnRightButton, this);
    // Created before any key or right-button event can come in, since OnKeyDown and OnRightButton
    // use it unchecked.
    m_commands = std::make_unique<CStageCommandRouter>(*this);
    Bind(wxEVT_KEY_DOWN, &CDrawView::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &CDrawView::OnKeyUp, this);
    Bind(wxEVT_CHAR, &CDrawView::OnChar, this);
    Bind(wxEVT_MOUSEWHEEL, &CDrawView::OnMouseWheel, this);
    InstallDrawingTools();
    // The capture taken away ends a drag without committing it.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        m_controller.CancelDrag();
        FollowOverlay();
    });
    Bind(wxEVT_SET_FOCUS, &CDrawView::OnFocus, this);
    Bind(wxEVT_KILL_FOCUS, &CDrawView::OnFocus, this);
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
        if (m_tip)
            m_tip->Hide();
        event.Skip();
    });
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnEditGridSettings(); }, CommandIds::kEditGrid);
    Bind(
        wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(true); }, CommandIds::kEditGrid);
    m_state.SetThumbnailUpdater([this](int operation) { return m_thumbnails.UpdateSceneThumbnails(operation); });
    // The stage shows the editor's stroke in the stroke and fill pane once it exists.
    CallAfter([] { GetEditingSeams().ShowDefaultStylesInShapePane(); });
}

CDrawView::~CDrawView() {
    m_caretTimer.Stop();
    // Only the view that is still the active stage clears the entry; another stage may have taken
    // its place. Without this GetActive would cast a dangling pointer.
    if (GetActiveViews().stage == this) {
        ActiveViews views = GetActiveViews();
        views.stage = nullptr;
        SetActiveViews(views);
    }
}

CDrawView* CDrawView::GetActive() {
    return dynamic_cast<CDrawView*>(GetActiveViews().stage);
}

// Asks for a new render and paints at once, where RepaintNow alone does not ask for a render.
int CDrawView::RedrawNow() {
    m_state.RequestRender();
    RepaintNow();
    return 1;
}

void CDrawView::RepaintNow() {
    // A request from inside a paint only queues the next one.
    Refresh(false);
    // Update runs OnPaint before it returns, so calling it inside a paint would nest.
    if (!m_painting)
        Update();
}

// Runs once control is back in the event loop and tests then whether this view is the active
// stage. The active one selects the stored tool again; any other only redraws.
void CDrawView::RestoreToolLater() {
    CallAfter([this] {
        int32_t tool = 0, subTool = 0, radius = 0, sides = 0, points = 0;
        GetToolSettings(tool, subTool, radius, sides, points);
        if (GetActiveViews().stage == this)
            SelectTool(tool, subTool, false, true);
        else
            RedrawNow();
    });
}

// The :: reaches the free function of the same name; without it the method would call itself
// without end.
void CDrawView::ApplyDesignOptions() {
    ::ApplyDesignOptions();
}

// Maps an inclusive range that may start anywhere onto a wx bar, which counts from 0. For -100 to
// 899 with page 200 and position 0, the range is 1000, the thumb 200 and the position 100, out of
// 0 to 800. The thumb is at least 1 and never longer than the range.
void CDrawView::SetScrollBar(int axis, int32_t minimum, int32_t maximum, int32_t page, int32_t position) {
    wxScrollBar* bar = GetScrollBar(axis);
    if (!bar)
        return;
    const int range = std::max(1, maximum - minimum + 1);
    const int thumb = std::clamp(page, 1, range);
    bar->SetScrollbar(std::clamp(position - minimum, 0, range - thumb), thumb, range, thumb, true);
}

// Takes the bar's own position, counted from 0, and keeps it within what the thumb can reach.
void CDrawView::SetScrollPosition(int axis, int32_t position) {
    if (wxScrollBar* bar = GetScrollBar(axis))
        bar->SetThumbPosition(std::clamp(position, 0, std::max(0, bar->GetRange() - bar->GetThumbSize())));
}

// ---- Painting ----

void CDrawView::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    // Tells RepaintNow, OverlayChanged and FollowOverlay not to force a nested paint while this
    // one runs.
    m_painting = true;
    // BeginPaint decides how much work this paint needs. Render draws a new frame and replaces
    // m_frameBitmap, Present reuses the bitmap and makes one only if none exists yet, and Fitted
    // leaves both alone, so the last bitmap is drawn again.
    switch (m_state.BeginPaint()) {
    case StageViewState::PaintStep::Render:
        m_state.Render(m_renderer);
        m_frameBitmap = BitmapOf(m_renderer.BackBuffer());
        // The zoom box shows the zoom of what was rendered, once the paint is over.
        CallAfter([this] {
            // Checked here, since this runs later and the timeline may be gone by then. A zoom of
            // 1.5 is passed on as 150.
            if (m_zoomBox && GetCurrentTimeline())
                m_zoomBox->FollowZoom(ViewTransform::TruncToInt(GetCurrentTimeline()->GetViewTransform().zoom * 100));
        });
        break;
    case StageViewState::PaintStep::Present:
        // The rulers come out as the last render drew them (every change of the view renders), so the
        // bitmap of that render still shows the buffer.
        m_state.Present(m_renderer);
        if (!m_frameBitmap.IsOk() && !m_renderer.BackBuffer().IsEmpty())
            m_frameBitmap = BitmapOf(m_renderer.BackBuffer());
        break;
    case StageViewState::PaintStep::Fitted:
        break;
    }
    if (HasTextEditor() && !m_renderer.BackBuffer().IsEmpty()) {
        // The editor's box, characters, caret and highlight over the frame as rendered.
        quarnel::PixelBuffer composed = m_renderer.BackBuffer();
        // The text is drawn into composed and not into m_frameBitmap, so once editing ends the
        // frame appears without it.
        m_text.DrawInto(composed);
        dc.DrawBitmap(BitmapOf(composed), 0, 0);
    } else if (m_frameBitmap.IsOk()) {
        dc.DrawBitmap(m_frameBitmap, 0, 0);
    }
    DrawOverlays(dc);
    m_painting = false;
}

void CDrawView::DrawOverlays(wxDC& dc) {
    // Cleared first, so that the early returns below leave a record of no overlay for
    // FollowOverlay to compare with.
    m_drawnOverlay.clear();
    const int32_t s = m_state.RulerSize();
    const wxSize size = GetClientSize();
    CTimeline* timeline = GetCurrentTimeline();
    if (timeline && HasTextEditor() && m_controller.GetDragState() == StageController::kTextResize) {
        // The box being resized, as a dotted outline.
        wxPoint corners[4];
        for (int k = 0; k < 4; ++k)
            corners[k] = wxPoint(ViewTransform::TruncToInt(m_text.CornerXs()[k]),
                                 ViewTransform::TruncToInt(m_text.CornerYs()[k]));
        dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawPolygon(4, corners);
    }
    // While a text is edited neither guides, controller shapes nor ruler markers are drawn.
    if (!timeline || HasTextEditor())
        return;
    if (s <= 0) {
        DrawControllerOverlay(dc);
        return;
    }
    // Guides, in pasteboard units.
    const ViewTransform view = timeline->GetViewTransform();
    dc.SetPen(wxPen(wxColour(0, 255, 0), 1));
    for (const CGuideLine& guide : timeline->GetGuideLines()) {
        // A guide with a non-zero m_horizontal is a vertical line at that x; otherwise m_vertical
        // gives the y of a horizontal one. With m_horizontal 500, scrollX 400, zoom 2 and a ruler
        // of 20 the line is at (500 - 400) * 2 + 20 = 220.
        if (guide.m_horizontal != 0) {
            const int x = ViewTransform::TruncToInt((guide.m_horizontal - view.scrollX) * view.zoom + s);
            dc.DrawLine(x, s, x, size.y - 18);
        } else {
            const int y = ViewTransform::TruncToInt(view.zoom * (guide.m_vertical - view.scrollY) + s);
            dc.DrawLine(s, y, size.x - 18, y);
        }
    }
    DrawControllerOverlay(dc);
    // The pointer's markers on the rulers.
    if (m_state.RulerMarkX() != 0 || m_state.RulerMarkY() != 0) {
        dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
        dc.DrawLine(m_state.RulerMarkX(), 2, m_state.RulerMarkX(), s - 1);
        dc.DrawLine(2, m_state.RulerMarkY(), s - 1, m_state.RulerMarkY());
    }
}

namespace {

// Here red is the lowest byte, so 0x0000FF is pure red, the reverse of the pixel order that
// BitmapOf reads.
wxColour ColourOf(uint32_t colorref) {
    return wxColour(colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF);
}

} // namespace

void CDrawView::DrawControllerOverlay(wxDC& dc) {
    const std::vector<OverlayShape> shapes = m_controller.BuildOverlay();
    // Kept as what is now on the screen; FollowOverlay repaints when a newly built overlay differs
    // from it.
    m_drawnOverlay = shapes;
    if (shapes.empty())
        return;
    // The stage area: without the rulers and the scroll bars.
    const int32_t s = m_state.RulerSize();
    const wxSize size = GetClientSize();
    wxDCClipper clip(dc, wxRect(s, s, std::max(0, size.x - s - kStageBarSize), std::max(0, size.y - s - kStageBarSize)));
    std::vector<wxPoint> points;
    for (const OverlayShape& shape : shapes) {
        dc.SetPen(wxPen(ColourOf(shape.pen), 1, shape.dotted ? wxPENSTYLE_DOT : wxPENSTYLE_SOLID));
        dc.SetBrush(shape.filled ? wxBrush(ColourOf(shape.brush)) : *wxTRANSPARENT_BRUSH);
        points.clear();
        for (size_t k = 0; k < shape.xs.size() && k < shape.ys.size(); ++k)
            points.emplace_back(ViewTransform::TruncToInt(shape.xs[k]), ViewTransform::TruncToInt(shape.ys[k]));
        if (points.empty())
            continue;
        switch (shape.kind) {
        case OverlayShape::Kind::Polygon:
            dc.DrawPolygon(static_cast<int>(points.size()), points.data());
            break;
        case OverlayShape::Kind::Polyline:
            if (points.size() > 1)
                dc.DrawLines(static_cast<int>(points.size()), points.data());
            break;
        case OverlayShape::Kind::Rect:
        case OverlayShape::Kind::Ellipse: {
            if (points.size() < 2)
                break;
            // Both corners belong to the shape, hence the + 1: from 10, 10 to 19, 14 the box is 10
            // by 5 pixels.
            const wxRect box(points[0], wxSize(points[1].x - points[0].x + 1, points[1].y - points[0].y + 1));
            if (shape.kind == OverlayShape::Kind::Rect)
                dc.DrawRectangle(box);
            else
                dc.DrawEllipse(box);
            break;
        }
        }
    }
}

void CDrawView::DrawRulerMarkers(const wxPoint& point) {
    // Read before SetRulerMarkers replaces them, because the strips at the old place have to be
    // repainted too.
    const int32_t oldX = m_state.RulerMarkX(), oldY = m_state.RulerMarkY();
    if (!m_state.SetRulerMarkers(point.x, point.y))
        return;
    // Only the ruler strips change: the overlays are drawn again over the buffer as it is.
    const int32_t s = m_state.RulerSize();
    for (int x : {oldX, point.x})
        RefreshRect(wxRect(x - 1, 0, 3, s), false);
    for (int y : {oldY, point.y})
        RefreshRect(wxRect(0, y - 1, s, 3), false);
}

void CDrawView::OnSize(wxSizeEvent& event) {
    // A new back buffer at the next paint, which renders.
    m_renderer.ForceNewBuffers();
    m_state.RequestRender();
    Refresh(false);
    ShowZoomBox();
    LayoutScrollBars();
    event.Skip();
}

void CDrawView::SetRulerSize(int size) {
    m_state.SetRulerSize(size);
    ShowZoomBox();
    LayoutScrollBars();
    // The caller stores the timeline's new border next: the repaint waits for it.
    m_state.SetRepaintMode(3);
    m_state.SetDisplayStale();
    m_state.RequestRender();
    Refresh(false);
}

void CDrawView::RulerSizeChanged() {
    CallAfter([this] {
        ShowZoomBox();
        LayoutScrollBars();
    });
}

void CDrawView::ShowZoomBox() {
    if (!m_zoomBox)
        m_zoomBox = new CCanvasZoomDlg(this);
    const wxSize size = GetClientSize();
    const int left = 0, right = size.x, bottom = size.y;
    // The same start as x in LayoutScrollBars, where the horizontal bar ends; change the two
    // together or the box and the bar will overlap or leave a gap. In a narrow window the box
    // starts right of the ruler instead.
    const int x = std::max(right - (right - left) / 2 - kStageBarSize, left + m_state.RulerSize());
    m_zoomBox->SetSize(x, bottom - kStageBarSize, std::max(0, right - kStageBarSize - x), kStageBarSize);
    m_zoomBox->Show();
}

void CDrawView::LayoutScrollBars() {
    const wxSize size = GetClientSize();
    const int32_t s = m_state.RulerSize();
    const int left = 0, top = 0, right = size.x, bottom = size.y;
    const int x = std::max(right - ((right - left) / 2 + kStageBarSize), left + s);
    const wxRect vertical(right - kStageBarSize, top + s, kStageBarSize, std::max(0, bottom - kStageBarSize - top - s));
    const wxRect horizontal(left + s, bottom - kStageBarSize, std::max(0, x - left - s), kStageBarSize);
    // The two bars are made together, so testing one is enough. Later calls only move them.
    if (!m_hScrollBar) {
        m_vScrollBar = new CCustomScrollBar(this, wxSB_VERTICAL, vertical.GetPosition(), vertical.GetSize());
        m_hScrollBar = new CCustomScrollBar(this, wxSB_HORIZONTAL, horizontal.GetPosition(), horizontal.GetSize());
        for (int axis = 0; axis < 2; ++axis) {
            wxScrollBar* bar = GetScrollBar(axis);
            for (const wxEventTypeTag<wxScrollEvent>& type : {wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP,
                                     wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_THUMBTRACK,
                                     wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_CHANGED})
                bar->Bind(type, [this, axis](wxScrollEvent& event) { OnBarScroll(event, axis); });
        }
    } else {
        m_vScrollBar->SetSize(vertical);
        m_hScrollBar->SetSize(horizontal);
    }
    // Set before UpdateScrollBars and after both bars exist, as SetScrollBar ignores an axis that
    // has no bar.
    m_state.SetScrollBarsCreated(true);
    if (CTimeline* timeline = GetCurrentTimeline())
        timeline->m_stagePainted = false;
    m_state.UpdateScrollBars();
}

void CDrawView::OnBarScroll(wxScrollEvent& event, int axis) {
    const wxEventType type = event.GetEventType();
    m_state.OnScroll(axis, ScrollCodeOf(type), event.GetPosition());
    // Painted once the bar's messages stop, whichever of them the every-second-message rule painted.
    Refresh(false);
}

void CDrawView::OnFitInWindow() {
    m_state.BeginEditOperation(kEditZoom);
    CTimeline* timeline = GetCurrentTimeline();
    int32_t sw = 0, sh = 0;
    const wxSize size = GetClientSize();
    if (timeline && GetStageSize(sw, sh) && sw > 0 && sh > 0 && size.x > 0 && size.y > 0) {
        timeline->m_stagePainted = false;
        const int32_t s = m_state.RulerSize();
        // Room is left for a ruler's width on both sides plus 8 pixels. For a client area of 1000
        // by 700, a ruler of 20 and a stage of 550 by 400, the usable area is 952 by 652, the
        // ratios are 1.73 and 1.63, and the smaller one wins. The clamp holds the zoom between 10
        // and 1000 %.
        const double usableW = size.x - (2 * s + 8), usableH = size.y - (2 * s + 8);
        const double zoom = std::clamp(std::min(usableW / sw, usableH / sh), 0.1, 10.0);
        // The stage centred on the pasteboard, the pasteboard centred in the window, then the zoom about
        // the client centre.
        ViewTransform view = timeline->GetViewTransform();
        view.originX = (kPasteboardSide - sw) / 2;
        view.originY = (kPasteboardSide - sh) / 2;
        const double old = view.zoom != 0 ? view.zoom : 1.0;
        // Chosen so that the pasteboard's centre lands in the client centre at the old zoom. With
        // zoom 1, a width of 1000 and a ruler of 20, scrollX is the centre minus 480, and 480 + 20
        // is 500. ZoomAt then needs only the client centre as its fixed point.
        view.scrollX = kPasteboardSide / 2.0 - (size.x / 2.0 - s) / old;
        view.scrollY = kPasteboardSide / 2.0 - (size.y / 2.0 - s) / old;
        SetStageView(view.originX, view.originY, view.scrollX, view.scrollY, view.zoom, s);
        m_state.ZoomAt(size.x / 2, size.y / 2, zoom);
        m_state.SetRepaintMode(3);
        m_state.SetDisplayStale();
        RedrawNow();
    }
    // Ended only if zooming is still the operation in progress, also when there was nothing to
    // fit.
    if (m_state.EditOperation() == kEditZoom)
        m_state.EndEditOperation();
}

// ---- Cursors, tips, keys, timer ----

void CDrawView::SetCursorId(int id) {
    // Mouse movement over a scroll bar calls this again and again; the same id leaves the window
    // cursor alone.
    if (id == m_shownCursorId)
        return;
    m_cursorId = m_shownCursorId = id;
    SetCursor(wxCursor(StageCursorFor(id)));
}

void CDrawView::UpdateToolCursor() {
    int32_t tool = 0, subTool = 0, radius = 0, sides = 0, points = 0;
    GetToolSettings(tool, subTool, radius, sides, points);
    m_tool = tool;
    m_subTool = subTool;
    // The corner radius, polygon sides and star points are taken over on the first call only;
    // later calls leave this view's values as they are.
    if (!m_toolSettingsRead) {
        m_toolSettingsRead = true;
        m_cornerRadius = radius;
        m_polygonSides = sides;
        m_starPoints = points;
    }
    m_controller.UpdateToolCursor();
}

int32_t CDrawView::GetShapeKind() const {
    // While a gesture runs, the kind it draws (constrained while Shift was held).
    if (GetDrawToolBranch().ShapePending())
        return GetDrawToolBranch().ShapeKind();
    int32_t tool = 0, subTool = 0, radius = 0, sides = 0, points = 0;
    GetToolSettings(tool, subTool, radius, sides, points);
    // Outside a gesture the Shift key is read live, so the answer can change between two calls.
    // Kinds without a case are the same with and without Shift.
    if (!wxGetKeyState(WXK_SHIFT))
        return subTool;
    switch (subTool) {
    case kDrawOval:
        return 9;
    case kDrawRectangle:
        return 11;
    case kDrawLine:
        return 12;
    case kDrawPencil:
        return 13;
    default:
        return subTool;
    }
}

bool CDrawView::IsCopyKeyHeld() const {
    return wxGetKeyState(WXK_CONTROL);
}

void CDrawView::EnableTips(bool enable) {
    m_tipsEnabled = enable;
    if (!enable && m_tip)
        m_tip->Hide();
}

void CDrawView::UpdateTip(const wxPoint& point) {
    // No tip over a drag, over a text being typed, or until the pointer moves after a press or a key.
    if (!m_tipsEnabled || m_tipText.empty() || !m_tipActive || m_tipSuppressed || m_controller.IsDragging() ||
        HasTextEditor()) {
        if (m_tip)
            m_tip->Hide();
        return;
    }
    // The element the tip names, so that the tip leaves it in view.
    wxRect element;
    const CTimeline* timeline = GetCurrentTimeline();
    if (const CContourSet* set = m_controller.HitTestForTip(point.x, point.y); set && timeline) {
        const ViewTransform view = timeline->GetViewTransform();
        // The rectangle is the union of all four box corners as single pixels, so it also encloses
        // a box that stands at an angle. With no element under the pointer it stays empty and
        // StageTipPosition goes by the pointer.
        for (int k = 0; k < 4; ++k) {
            const wxRect corner(int(view.ToViewX(set->m_values[CContourSet::kModelBoxX + k])),
                                int(view.ToViewY(set->m_values[CContourSet::kModelBoxY + k])), 1, 1);
            element = k == 0 ? corner : element.Union(corner);
        }
        element = wxRect(ClientToScreen(element.GetTopLeft()), element.GetSize());
    }
    if (!m_tip)
        m_tip = new CStageTip(this);
    m_tip->ShowText(m_tipText, ClientToScreen(point), m_tipPlacement, element,
                    wxRect(ClientToScreen(wxPoint(0, 0)), GetClientSize()));
}

namespace {

StagePointer PointerOf(const wxMouseEvent& event) {
    return {event.GetX(), event.GetY(), event.ShiftDown(), event.ControlDown()};
}

StageKey StageKeyOf(int code) {
    switch (code) {
    case WXK_LEFT:
        return StageKey::Left;
    case WXK_UP:
        return StageKey::Up;
    case WXK_RIGHT:
        return StageKey::Right;
    case WXK_DOWN:
        return StageKey::Down;
    case WXK_TAB:
        return StageKey::Tab;
    case WXK_ESCAPE:
        return StageKey::Escape;
    case WXK_SHIFT:
        return StageKey::Shift;
    default:
        return StageKey::Other;
    }
}

} // namespace

void CDrawView::OnMouseMove(wxMouseEvent& event) {
    DrawRulerMarkers(event.GetPosition());
    m_controller.OnMouseMove(PointerOf(event));
    // The tip follows the element under the pointer when that changes what it names.
    if (m_controller.TipText() != m_controllerTip) {
        // m_tipText is replaced only when the controller's text changes, so a text set in another
        // way stays until then.
        m_controllerTip = m_controller.TipText();
        m_tipText = m_controllerTip;
    }
    // Moving the pointer lifts the suppression that a press, key or wheel turn set.
    m_tipSuppressed = false;
    UpdateTip(event.GetPosition());
    event.Skip();
}

void CDrawView::TakeFocusOnPress() {
    // A press on the stage makes it the window the keys go to, as a view takes the focus when it is
    // clicked: arrow keys, Delete and Ctrl+Z after editing a pane's value act on the stage.
    if (FindFocus() != this)
        SetFocus();
}

void CDrawView::OnMouseButton(wxMouseEvent& event) {
    const wxEventType type = event.GetEventType();
    SuppressTip();
    // A press and a double click take the focus before the controller sees them; a release does
    // not.
    if (type != wxEVT_LEFT_UP)
        TakeFocusOnPress();
    if (type == wxEVT_LEFT_DOWN)
        m_controller.OnLButtonDown(PointerOf(event));
    else if (type == wxEVT_LEFT_UP)
        m_controller.OnLButtonUp(PointerOf(event));
    else
        m_controller.OnLButtonDblClk(PointerOf(event));
    FollowOverlay();
}

void CDrawView::SuppressTip() {
    m_tipSuppressed = true;
    if (m_tip)
        m_tip->Hide();
}

// The press is not passed on, so no context-menu event follows it: the release opens the menu.
void CDrawView::OnRightButton(wxMouseEvent& event) {
    SuppressTip();
    if (event.GetEventType() == wxEVT_RIGHT_DOWN) {
        TakeFocusOnPress();
        m_controller.OnRButtonDown(PointerOf(event));
    }
    else if (m_controller.OnRButtonUp(PointerOf(event)))
        m_commands->ShowContextMenu(event.GetPosition());
    FollowOverlay();
}

// BuildOverlay is compared with the shapes of the last paint, so nothing is repainted when the
// preview is unchanged.
void CDrawView::FollowOverlay() {
    // A release, a key or a lost capture that ends a drag ends its preview too; the repaint that the change
    // itself made may have come while the drag state still drew it.
    if (!m_painting && m_controller.BuildOverlay() != m_drawnOverlay) {
        Refresh(false);
        Update();
    }
}

void CDrawView::OnKeyDown(wxKeyEvent& event) {
    SuppressTip();
    // Named editing keys were already taken in OnCharHook. What arrives here is skipped, because
    // without that wx would send no character event and OnChar would get nothing to type.
    if (HasTextEditor() && event.GetKeyCode() != WXK_ESCAPE) {
        // The character follows as its own event.
        m_text.OnKeyDown(TextKey::Other, event.ShiftDown(), event.ControlDown());
        event.Skip();
        return;
    }
    // The command router has first claim on a key, then the controller, and what both decline goes
    // on.
    if (m_commands->HandleKey(event))
        return;
    const StagePointer modifiers{0, 0, event.ShiftDown(), event.ControlDown()};
    // Letters and Ctrl keys go on to the frame's accelerators.
    if (!m_controller.OnKeyDown(StageKeyOf(event.GetKeyCode()), modifiers))
        event.Skip();
}

namespace {

TextKey TextKeyOf(const wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
    case WXK_HOME:
    case WXK_NUMPAD_HOME:
        return TextKey::Home;
    case WXK_END:
    case WXK_NUMPAD_END:
        return TextKey::End;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        return TextKey::Left;
    case WXK_UP:
    case WXK_NUMPAD_UP:
        return TextKey::Up;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        return TextKey::Right;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        return TextKey::Down;
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE:
        return TextKey::Delete;
    default:
        break;
    }
    // The letters count only with Ctrl; a plain C stays Other, so that it is typed.
    if (event.ControlDown())
        switch (event.GetKeyCode()) {
        case 'C':
            return TextKey::C;
        case 'X':
            return TextKey::X;
        case 'V':
            return TextKey::V;
        default:
            break;
        }
    return TextKey::Other;
}

} // namespace

// Returns true when the key is used up. Ctrl+Z and Ctrl+Y count as used even if there is nothing
// to undo or redo, so they go no further. False sends the key on to OnKeyDown and OnChar.
bool CDrawView::OnTextKey(const wxKeyEvent& event) {
    if (event.ControlDown() && (event.GetKeyCode() == 'Z' || event.GetKeyCode() == 'Y')) {
        OnTextCommand(event.GetKeyCode() == 'Z' ? StageTextCommand::kUndo : StageTextCommand::kRedo);
        return true;
    }
    const TextKey key = TextKeyOf(event);
    if (key == TextKey::Other)
        return false;
    m_text.OnKeyDown(key, event.ShiftDown(), event.ControlDown());
    return true;
}

void CDrawView::OnChar(wxKeyEvent& event) {
    int command = 0;
    const wxChar code = event.GetUnicodeKey();
    if (!HasTextEditor() || code == WXK_NONE || event.GetKeyCode() == WXK_ESCAPE) {
        event.Skip();
        return;
    }
    m_text.OnChar(char32_t(code), event.ControlDown(), command);
    if (command != 0)
        OnTextCommand(command);
}

bool CDrawView::OnTextCommand(int command) {
    switch (command) {
    case StageTextCommand::kUndo:
        return m_text.TextUndo();
    case StageTextCommand::kRedo:
        return m_text.TextRedo();
    case StageTextCommand::kCut:
        m_text.OnTextCut();
        return true;
    case StageTextCommand::kCopy:
        m_text.OnTextCopy();
        return true;
    case StageTextCommand::kPaste:
        m_text.OnTextPaste();
        return true;
    case StageTextCommand::kDelete:
        m_text.OnTextDelete();
        return true;
    default:
        return false;
    }
}

void CDrawView::OnKeyUp(wxKeyEvent& event) {
    m_controller.OnKeyUp(StageKeyOf(event.GetKeyCode()), {0, 0, event.ShiftDown(), event.ControlDown()});
    FollowOverlay();
    event.Skip();
}

// Drops the view's own flag and then calls the free function; without the :: the method would call
// itself.
void CDrawView::ClearFillTransformTarget() {
    m_state.m_hasFillTarget = false;
    ::ClearFillTransformTarget();
}

void CDrawView::OnMouseWheel(wxMouseEvent& event) {
    SuppressTip();
    const int lines = event.IsPageScroll() ? -1 : event.GetLinesPerAction();
    m_controller.OnMouseWheel(event.GetWheelRotation(), lines, PointerOf(event));
}

// ---- The controller's window ----

void CDrawView::Surface::ZoomAt(int32_t x, int32_t y, double zoom) {
    if (CTimeline* timeline = GetCurrentTimeline())
        timeline->m_stagePainted = false;
    m_view.m_state.ZoomAt(x, y, zoom);
}

// The stage's own back buffer, not the screen: what the stage shows under the overlay.
bool CDrawView::Surface::ReadStagePixel(int32_t x, int32_t y, uint32_t& colour) const {
    const quarnel::PixelBuffer& buffer = m_view.m_renderer.BackBuffer();
    if (x < 0 || y < 0 || x >= buffer.Width() || y >= buffer.Height())
        return false;
    const quarnel::Rgba c = buffer.PixelRgba(x, y);
    // Packed with red lowest, the order ColourOf expects: red 255, green 128, blue 0 gives
    // 0x0080FF.
    colour = uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16;
    return true;
}

// The sign of count gives the direction. A page scroll is one page whatever the count; otherwise a
// line step is sent for each unit, so -3 gives three line-ups.
void CDrawView::Surface::ScrollStage(int axis, int count, bool page) {
    const int code = page ? (count < 0 ? kScrollPageUp : kScrollPageDown) : (count < 0 ? kScrollLineUp : kScrollLineDown);
    for (int k = 0; k < (page ? 1 : std::abs(count)); ++k)
        m_view.m_state.OnScroll(axis, code, 0);
}

// wx does not allow a window to capture the mouse twice, nor to release a capture it does not
// hold, so this and ReleaseMouse test HasCapture first.
void CDrawView::Surface::CaptureMouse() {
    if (!m_view.HasCapture())
        m_view.CaptureMouse();
}

void CDrawView::Surface::ReleaseMouse() {
    if (m_view.HasCapture())
        m_view.ReleaseMouse();
}

void CDrawView::Surface::ShowCursor(int id) {
    // Unlike SetCursorId this sets the cursor even when the id is the same. Both ids are updated
    // so that SetCursorId's comparison stays right.
    m_view.m_cursorId = m_view.m_shownCursorId = id;
    m_view.SetCursor(wxCursor(StageCursorFor(id)));
}

void CDrawView::Surface::OverlayChanged() {
    // Only presented again: the back buffer stays as rendered.
    m_view.Refresh(false);
    if (!m_view.m_painting)
        m_view.Update();
}

void CDrawView::Surface::ClickToolButton(int buttonId) {
    if (auto* tools = CMainFrame::PanelOf<IToolButtons>(PanelDialogs::kTools))
        tools->PressButton(buttonId);
}

bool CDrawView::Surface::SnapPoint(int32_t& x, int32_t& y) const {
    if (GetEditorState().m_snapMode < 2)
        return false;
    m_view.m_state.SnapToGrid(x, y);
    return true;
}

void CDrawView::Surface::SyncTimelineToSelection() {
    GetEditingServices().SyncTimelineToSelection();
}

void CDrawView::Surface::EditTextOnDoubleClick(int x, int y) {
    int32_t layer = 0, frame = 0, instance = 0;
    if (!m_view.m_controller.GetPressedItem(layer, frame, instance))
        return;
    m_view.m_text.EditTextOnDoubleClick(FindTextInstanceOfDisplayItem(FindDisplayItem(layer, frame, instance)), x, y);
}

// ---- The text editor's window ----

int32_t CDrawView::TextHost::ScrollBarWidth() const {
    return m_view.m_vScrollBar ? m_view.m_vScrollBar->GetSize().x : kStageBarSize;
}

int32_t CDrawView::TextHost::ScrollBarHeight() const {
    return m_view.m_hScrollBar ? m_view.m_hScrollBar->GetSize().y : kStageBarSize;
}

int CDrawView::TextHost::TrackTextMenu(int32_t x, int32_t y, bool cut, bool copy, bool paste, bool deleteEnabled) {
    wxMenu menu;
    AppendCommand(menu, StageTextCommand::kCut, "Cut")->Enable(cut);
    AppendCommand(menu, StageTextCommand::kCopy, "Copy")->Enable(copy);
    AppendCommand(menu, StageTextCommand::kPaste, "Paste")->Enable(paste);
    AppendCommand(menu, StageTextCommand::kDelete, "Delete")->Enable(deleteEnabled);
    // The menu's own focus changes do not end the editing.
    m_view.m_inTextMenu = true;
    // The call returns only when the menu is closed, so the flag covers the whole time it is open.
    // Closing it without a choice gives 0.
    const int chosen = m_view.GetPopupMenuSelectionFromUser(menu, wxPoint(x, y));
    m_view.m_inTextMenu = false;
    return chosen == wxID_NONE ? 0 : CommandIds::ResourceIdOf(chosen);
}

void CDrawView::TextHost::PressTransformUnlessLocked() {
    if (!m_view.m_lockTool)
        m_view.m_surface.ClickToolButton(1088);
}

void CDrawView::TextHost::RedrawTimelineViews() {
    RedrawLayerList();
    RedrawTimeline();
}

void CDrawView::TextHost::EditingChanged(bool active) {
    if (!active)
        m_view.m_focusWatch.Stop();
    // The frame's letter keys would pick tools instead of typing.
    wxWindow* frame = dynamic_cast<wxWindow*>(m_view.m_frame);
    if (!frame)
        return;
    // The frame's table is saved once and then emptied. The m_savedKeys test keeps a second call
    // from saving the empty table over the real one, and lets the end of editing restore only what
    // was taken.
    if (active && !m_view.m_savedKeys) {
        m_view.m_savedKeys = std::make_unique<wxAcceleratorTable>(*frame->GetAcceleratorTable());
        frame->SetAcceleratorTable(wxNullAcceleratorTable);
    } else if (!active && m_view.m_savedKeys) {
        frame->SetAcceleratorTable(*m_view.m_savedKeys);
        m_view.m_savedKeys.reset();
    }
}

void CDrawView::OnFocus(wxFocusEvent& event) {
    m_hasFocus = event.GetEventType() == wxEVT_SET_FOCUS;
    if (m_hasFocus) {
        m_focusWatch.Stop();
        m_controller.OnSetFocus();
    } else if (!m_inTextMenu) {
        // KeepsEditing is asked about the window that gets the focus. If it lets the editing go
        // on, the controller is told so and the watch is started; it is stopped when this view has
        // the focus again or the editing ends.
        const bool keeps = CTextFocusWatch::KeepsEditing(event.GetWindow());
        m_controller.OnKillFocus(keeps);
        if (keeps && HasTextEditor())
            m_focusWatch.Start(this);
    }
    // Coming back, the selection is resolved against the display again.
    if (m_hasFocus && GetSelection())
        GetCurrentSelection();
    event.Skip();
}

void CDrawView::OnCharHook(wxKeyEvent& event) {
    // Every key but Esc is the text editor's while one runs.
    if (HasTextEditor() && event.GetKeyCode() != WXK_ESCAPE) {
        // Char hook events come before key-down ones, so the editor gets its arrows, Delete and
        // clipboard keys here first. Other keys are skipped and return as OnKeyDown and OnChar.
        if (!OnTextKey(event))
            event.Skip();
        return;
    }
    // Tab is handled here and not skipped, so wx does not use it to move the focus.
    if (event.GetKeyCode() == WXK_TAB) {
        m_controller.OnKeyDown(StageKey::Tab, {0, 0, event.ShiftDown(), event.ControlDown()});
        // The timeline and the panels follow the selection again.
        GetEditingServices().SyncTimelineToSelection();
        RedrawLayerList();
        RedrawTimeline();
        GetEditingSeams().UpdatePanelsForSelection(GetCurrentSelection(), 3);
        return;
    }
    if (event.GetKeyCode() == WXK_ESCAPE && m_controller.OnKeyDown(StageKey::Escape, {}))
        return;
    event.Skip();
}

// One timer serves two ends: during text editing it drives the caret, otherwise it marks the
// display stale and renders anew.
void CDrawView::OnTimer(wxTimerEvent&) {
    if (HasTextEditor()) {
        m_text.OnCaretTick();
        return;
    }
    m_state.SetDisplayStale();
    RedrawNow();
}

// ---- Grid ----

void CDrawView::OnEditGridSettings() {
    CEditorState& state = GetEditorState();
    CGridPane pane(GridValuesOf(state), this);
    // The values are stored and the stage redrawn only on OK; any other way out returns before the
    // store.
    if (pane.ShowModal() != wxID_OK)
        return;
    StoreGridValues(pane.GetValues(), state);
    ::RedrawStageFull(true);
}

// Connects the stage to code that need not know CDrawView: the editor hooks look up the active
// view at each call, so they follow a change of stage, and give null when no stage is active. The
// factory makes a new view for each request, owned by its parent window.
void InstallStageView() {
    InstallStageEditingServices();
    // The text pane reaches the in-place editor of the active stage view.
    TextEditingHooks hooks;
    hooks.activeEditor = []() -> CTextEditor* {
        CDrawView* view = CDrawView::GetActive();
        return view ? view->TextEditing().GetTextEditor() : nullptr;
    };
    hooks.beginEditing = [](CInstance& instance) -> CTextEditor* {
        CDrawView* view = CDrawView::GetActive();
        return view && view->BeginTextEditing(&instance, 0, 0, 0, 0) ? view->TextEditing().GetTextEditor() : nullptr;
    };
    hooks.showFormatInPane = [] { ::ShowTextFormatInPane(); };
    SetTextEditingHooks(std::move(hooks));
    SetPanelFactory(FrameViews::kStage, [](wxWindow* parent, wxDocument* document) -> wxWindow* {
        return new CDrawView(parent, document);
    });
}
