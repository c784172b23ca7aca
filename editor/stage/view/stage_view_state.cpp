/*
 * Keeps the view of the current timeline (origin, scroll, zoom) and decides what each stage paint
 * has to do. A paint asks BeginPaint first and then, by its answer, calls Render or Present, or
 * draws nothing. Zooming and scrolling write the new view to the timeline, then mark the display
 * stale and set the repaint mode; m_renderPending is what lets the next paint past the gate. The
 * view itself lives in the timeline, while the flags, ruler size and bar values live here. The
 * scroll counters are shared by all instances.
 */
#include "editor/stage/view/stage_view_state.h"

#include "editor/stage/operations/current_objects.h"
#include "model/current_movie.h"
#include "model/geometry.h"
#include "model/stage_corner.h"
#include "model/timeline.h"

#include <algorithm>
#include <cmath>

namespace {

// Shared by every stage: a repaint on every second scroll message of an axis.
int s_scrollCounters[2] = {0, 0};

using Trunc = ViewTransform;

} // namespace

// Starting from the current timeline's ruler width keeps the first Render from reporting a ruler
// change that never happened. Without a timeline the default size stays.
StageViewState::StageViewState(IStageWindow& window) : m_window(window) {
    if (CTimeline* timeline = GetCurrentTimeline())
        m_rulerSize = timeline->m_border;
}

void StageViewState::ResetScrollCounters() {
    s_scrollCounters[0] = s_scrollCounters[1] = 0;
}

// The painted mark belongs to the timeline, not to this object. Clearing it lets a pending render
// through BeginPaint even when the display is not stale.
void StageViewState::ClearPainted() {
    if (CTimeline* timeline = GetCurrentTimeline())
        timeline->m_stagePainted = false;
}

// Gate for every paint. Rendering needs m_renderPending, and also a timeline that is either not
// yet painted or stale. When the second test fails, the pending flag stays set, so the request is
// kept for a later paint.
StageViewState::PaintStep StageViewState::BeginPaint() {
    if (!m_renderPending)
        return PaintStep::Present;
    CTimeline* timeline = GetCurrentTimeline();
    if (timeline && timeline->m_stagePainted && !m_displayStale)
        return PaintStep::Present;
    if (timeline)
        timeline->m_stagePainted = true;
    // Cleared before ApplyDesignOptions and FitView run, so a render requested during either of
    // them survives for the next paint.
    m_renderPending = false;
    if (!m_optionsRead) {
        m_optionsRead = true;
        m_window.ApplyDesignOptions();
    }
    // A view fitted earlier is not enough: after a switch to a timeline that has no view yet,
    // fitting has to run again.
    if (m_viewFitted && (!timeline || timeline->m_viewSet))
        return PaintStep::Render;
    m_viewFitted = true;
    // A timeline that gets its view now is repainted by the tool re-selection that fitting asks for; one
    // that kept its view (the stage was only told to fit again, as after a history step) gets no such
    // repaint, so this paint renders it.
    const bool given = timeline && !IsStageViewSet();
    // FitView gives the timeline its view, which is why the test for a missing one is taken above
    // and not after this call.
    FitView(timeline && timeline->m_kind != TimelineKind::Scene);
    return given ? PaintStep::Fitted : PaintStep::Render;
}

void StageViewState::Render(StageRenderer& renderer) {
    // Each timeline keeps its own ruler width; a timeline shown with other rulers than the last brings its
    // own.
    if (CTimeline* current = GetCurrentTimeline(); current && current->m_viewSet && current->m_border != m_rulerSize) {
        // Taken over before the buffer is finished below, since FinishBuffer draws the rulers at
        // m_rulerSize.
        m_rulerSize = current->m_border;
        m_window.RulerSizeChanged();
    }
    const StageBackground scene = CurrentStageBackground();
    if (renderer.PrepareBackBuffer(m_window.ClientWidth(), m_window.ClientHeight(), m_repaintMode, scene))
        m_grid = renderer.Grid();
    CTimeline* timeline = GetCurrentTimeline();
    if (m_displayStale && timeline) {
        // The frame is shown anew before the selection is read. m_selection points into the
        // selection's vector, so it holds only as long as that vector is not changed, and it is
        // resolved again only on a stale render.
        ShowFrame(GetDisplayedFrame(), false, nullptr);
        m_displayStale = false;
        std::vector<CSelectionItem>* selection = GetCurrentSelection();
        m_selection = selection && !selection->empty() ? &selection->front() : nullptr;
    }
    // The updater sees the operation that is open around this render. Once it reports the
    // operation spent, clearing it keeps the next render from writing the same thumbnails again.
    if (m_thumbnails && m_thumbnails(m_editOperation))
        m_editOperation = kEditNone;
    if (timeline)
        DrawTimelineFrame(*timeline, renderer.BackBuffer(), scene.view.zoom);
    // PrepareBackBuffer has used the mode by now; later renders start from 0 until a view change
    // sets it again.
    m_repaintMode = 0;
    const ViewTransform view = scene.view;
    m_rulers = renderer.FinishBuffer(m_rulerSize, scene.hasView ? &view : nullptr);
    // The repaint took the pointer markers away.
    m_rulerMarkX = m_rulerMarkY = 0;
}

void StageViewState::Present(StageRenderer& renderer) {
    // Nothing has been rendered yet, so there is no picture to lay the rulers over.
    if (renderer.BackBuffer().IsEmpty())
        return;
    CTimeline* timeline = GetCurrentTimeline();
    const ViewTransform view = timeline ? timeline->GetViewTransform() : ViewTransform{};
    m_rulers = renderer.FinishBuffer(m_rulerSize, timeline ? &view : nullptr);
}

// The first operation wins, except that a zoom gives way to whatever follows. A scroll begun
// during kEditSceneAdded, for example, leaves kEditSceneAdded in place.
void StageViewState::BeginEditOperation(int kind) {
    if (m_editOperation == kEditNone || m_editOperation == kEditZoom)
        m_editOperation = kind;
}

bool StageViewState::FitView(bool symbol) {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline)
        return false;
    // A timeline that already has a view keeps it; only the scroll bars are brought up to date,
    // and the result is still true.
    if (!IsStageViewSet()) {
        const int32_t w = m_window.ClientWidth(), h = m_window.ClientHeight();
        // Scrolls to the middle of the pasteboard at zoom 1. A scene's origin is then set so that
        // its stage is centred on the pasteboard, while a symbol uses the fixed registration
        // point.
        const double scrollX = (kPasteboardSide - w) / 2, scrollY = (kPasteboardSide - h) / 2;
        double originX = kSymbolRegistration, originY = kSymbolRegistration;
        if (!symbol) {
            int32_t sw = 0, sh = 0;
            GetStageSize(sw, sh);
            originX = (kPasteboardSide - sw) / 2;
            originY = (kPasteboardSide - sh) / 2;
        }
        SetStageView(originX, originY, scrollX, scrollY, 1.0, m_rulerSize);
        // A paint before the view was given laid the stage's background out for no view.
        m_repaintMode = 3;
        m_window.RestoreToolLater();
    }
    UpdateScrollBars();
    return true;
}

// Zooms about a window point given in client pixels. The negated test also refuses NaN.
// m_renderPending is left alone, so the caller has to request the render, as SetZoomPercent does.
bool StageViewState::ZoomAt(int32_t x, int32_t y, double zoom) {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline || !(zoom > 0))
        return false;
    ViewTransform view = timeline->GetViewTransform();
    int32_t sw = 0, sh = 0;
    GetStageSize(sw, sh);
    const double old = view.zoom != 0 ? view.zoom : 1.0;
    auto axis = [&](int32_t extent, int32_t coordinate, int32_t stageExtent, double& origin, double& scroll) {
        const double v = extent - 2.0 * m_rulerSize;
        const double p = coordinate - m_rulerSize;
        // At this zoom the whole pasteboard is smaller than the drawing area, so it is centred and
        // the given point is ignored. The scroll becomes negative, which UpdateScrollBars has to
        // allow for.
        if (kPasteboardSide * zoom < v) {
            origin = (kPasteboardSide - stageExtent) / 2;
            scroll = (kPasteboardSide * zoom - v) / (2 * zoom);
        } else {
            // Keeps the unit under the pointer where it is: scroll + p / zoom must be the same
            // before and after. With p = 300, going from zoom 1 to 2 adds 300 - 150 = 150 to the
            // scroll.
            scroll = scroll + p / old - p / zoom;
        }
    };
    axis(m_window.ClientWidth(), x, sw, view.originX, view.scrollX);
    axis(m_window.ClientHeight(), y, sh, view.originY, view.scrollY);
    SetStageView(view.originX, view.originY, view.scrollX, view.scrollY, zoom, m_rulerSize);
    m_repaintMode = 3;
    m_displayStale = true;
    UpdateScrollBars();
    return true;
}

// With -1 it only reports the current zoom as a whole percentage, cut off and not rounded; any
// other value zooms about the window's centre and repaints before returning.
int StageViewState::SetZoomPercent(int percent) {
    BeginEditOperation(kEditZoom);
    ClearPainted();
    int result = percent;
    if (percent == -1) {
        CTimeline* timeline = GetCurrentTimeline();
        result = timeline ? Trunc::TruncToInt(timeline->GetViewTransform().zoom * 100) : 100;
    } else {
        ZoomAt(m_window.ClientWidth() / 2, m_window.ClientHeight() / 2, percent * 0.01);
        m_renderPending = true;
        m_window.RepaintNow();
    }
    // Ends only the zoom bracket opened above; an operation that was already open around this call
    // goes on.
    if (m_editOperation == kEditNone || m_editOperation == kEditZoom)
        m_editOperation = kEditNone;
    return result;
}

// Derives both bars from the view. Until the bars are created m_bars keeps its initial 0 to 0
// range, on which OnScroll does nothing.
void StageViewState::UpdateScrollBars() {
    if (!m_scrollBarsCreated)
        return;
    CTimeline* timeline = GetCurrentTimeline();
    const ViewTransform view = timeline ? timeline->GetViewTransform() : ViewTransform{};
    const int32_t extents[2] = {m_window.ClientWidth(), m_window.ClientHeight()};
    const double scrolls[2] = {view.scrollX, view.scrollY};
    for (int axis = 0; axis < 2; ++axis) {
        const int32_t e = extents[axis];
        const int32_t v = e - 2 * m_rulerSize;
        BarValues bar;
        // The range is the part of the zoomed pasteboard, in pixels, that does not fit between the
        // ruler margins. A client width of 1000 with rulers of 22 leaves 956 pixels to subtract,
        // and the page is 250.
        bar.maximum = std::max(0, Trunc::TruncToInt(view.zoom * kPasteboardSide - v));
        bar.page = bar.maximum != 0 ? e / 4 : 1;
        if (!timeline)
            bar.position = bar.maximum / 2;
        else if (bar.maximum < 1)
            bar.position = 1;
        else {
            bar.position = Trunc::TruncToInt(view.zoom * scrolls[axis]);
            if (bar.position < 0)
                bar.position = 1;
        }
        m_bars[axis] = bar;
        m_window.SetScrollBar(axis, bar.minimum, bar.maximum, bar.page, bar.position);
    }
}

// Works in two scales: the view's scroll is in pasteboard units, the bar's position in pixels,
// which is units times zoom. The operation stays open across the repaint so that Render sees it.
void StageViewState::OnScroll(int axis, int code, int32_t thumbPosition) {
    BeginEditOperation(kEditScroll);
    CTimeline* timeline = GetCurrentTimeline();
    BarValues& bar = m_bars[axis];
    if (bar.maximum - bar.minimum <= 1 || !timeline) {
        m_editOperation = kEditNone;
        return;
    }
    ViewTransform view = timeline->GetViewTransform();
    const double zoom = view.zoom;
    double& scroll = axis == 0 ? view.scrollX : view.scrollY;
    const double before = scroll;
    const int32_t extent = axis == 0 ? m_window.ClientWidth() : m_window.ClientHeight();
    const double v = extent - 2.0 * m_rulerSize;
    // Steps are fixed in pixels and cut to whole units: at zoom 2 a line is 12 units, or 24
    // pixels, and a page 50 units.
    const double line = Trunc::TruncToInt(25 / zoom), page = Trunc::TruncToInt(100 / zoom);
    // The largest scroll, at which the pasteboard's far edge meets the end of the drawing area.
    const double upper = kPasteboardSide - v / zoom;
    int32_t position = bar.position;
    switch (code) {
    case kScrollLineUp:
        scroll = std::max(0.0, scroll - line);
        position = std::max(bar.minimum, Trunc::TruncToInt(scroll * zoom));
        break;
    case kScrollLineDown:
        scroll = std::min(upper, scroll + line);
        position = std::min(bar.maximum, Trunc::TruncToInt(scroll * zoom));
        break;
    case kScrollPageUp:
        scroll = std::max(0.0, scroll - page);
        position = std::min(bar.maximum, Trunc::TruncToInt(scroll * zoom));
        break;
    case kScrollPageDown:
        scroll = std::min(upper, scroll + page);
        position = std::min(bar.maximum, Trunc::TruncToInt(scroll * zoom));
        break;
    case kScrollThumbPosition:
    case kScrollThumbTrack:
        position = std::min(thumbPosition, bar.maximum);
        // Maps the bar's range onto 0 to upper, so a thumb at the maximum gives exactly the
        // largest scroll, whatever was cut off when the range was made whole.
        scroll = upper * position / (bar.maximum - bar.minimum);
        break;
    default:
        break;
    }
    // Other codes move nothing, yet they still pass through the repaint rule below and advance the
    // counter.
    if (code >= kScrollLineUp && code <= kScrollThumbTrack) {
        bar.position = position;
        m_window.SetScrollPosition(axis, position);
        ShiftHandlePoints(axis == 0 ? scroll - before : 0, axis == 1 ? scroll - before : 0);
        ClearPainted();
        // A message the repaint rule below passes over still renders at the next paint: the bar's last
        // message, or a wheel's odd count of lines, would otherwise leave the view scrolled under the old
        // picture.
        m_renderPending = true;
    }
    SetStageView(view.originX, view.originY, view.scrollX, view.scrollY, view.zoom, view.border);
    m_repaintMode = 3;
    m_displayStale = true;
    // The first message of a pair only sets the counter; the second resets it and repaints at
    // once.
    if (s_scrollCounters[axis] == 1) {
        s_scrollCounters[axis] = 0;
        m_renderPending = true;
        m_window.RepaintNow();
    } else {
        s_scrollCounters[axis] = 1;
    }
    m_editOperation = kEditNone;
}

// Takes a box (a, b, c, d) and the visible area (e, f, g, h), each as left, top, right, bottom in
// pixels, and returns true only when it scrolled.
bool StageViewState::ScrollIntoView(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g,
                                    int32_t h) {
    if (a >= e && c <= g && b >= f && d <= h)
        return false;
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline)
        return false;
    m_window.StopCaret();
    ViewTransform view = timeline->GetViewTransform();
    const double zoom = view.zoom != 0 ? view.zoom : 1.0;
    // Pixel distance to scroll, turned into units. A box starting before the area is brought to
    // its near edge, as is one wholly beyond it; one that only sticks out is moved by the
    // overhang. With 0 to 400 visible at zoom 2, a box from 380 to 420 scrolls 20 / 2 = 10 units.
    auto delta = [zoom](int32_t low, int32_t high, int32_t visibleLow, int32_t visibleHigh) {
        if (low < visibleLow)
            return -(visibleLow - low) / zoom;
        if (low > visibleHigh)
            return (low - visibleLow) / zoom;
        if (high > visibleHigh)
            return (high - visibleHigh) / zoom;
        return 0.0;
    };
    view.scrollX += delta(a, c, e, g);
    view.scrollY += delta(b, d, f, h);
    SetStageView(view.originX, view.originY, view.scrollX, view.scrollY, view.zoom, view.border);
    m_repaintMode = 3;
    UpdateScrollBars();
    m_displayStale = true;
    m_renderPending = true;
    m_window.RepaintNow();
    m_window.StartCaret();
    return true;
}

bool StageViewState::SetRulerMarkers(int32_t x, int32_t y) {
    const int32_t s = m_rulerSize;
    if (s == 0 || x < s || y < s || x >= m_window.ClientWidth() - kStageBarSize ||
        y >= m_window.ClientHeight() - kStageBarSize)
        return false;
    // An unmoved pointer needs no redraw. Render sets the markers to 0, so the same point counts
    // as moved again after it.
    if (x == m_rulerMarkX && y == m_rulerMarkY)
        return false;
    m_rulerMarkX = x;
    m_rulerMarkY = y;
    return true;
}

void StageViewState::ShiftHandlePoints(double dx, double dy) {
    if (!m_hasFillTarget)
        return;
    // Covers 50 entries past the count, and the clamp keeps the loop inside the arrays: a count of
    // 1980 gives 2030, cut to 2000.
    const int32_t n = std::clamp(m_pointCount + 50, 0, kPointCapacity);
    for (int32_t i = 0; i < n; ++i) {
        m_handleX[i] -= dx;
        m_handleY[i] -= dy;
    }
}
