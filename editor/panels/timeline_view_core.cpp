/*
 * Works out what a point, a drag or a scroll means for a timeline grid, without drawing or
 * touching a window. Press records what was grabbed, ReachFrame and DragStep work from that while
 * the button is down, and Release ends it and tells whether a span changed, so the calls must come
 * in that order. For one press either ReachFrame extends the chosen frames or DragStep shifts a
 * span. The scroll functions keep no state of their own: they change the grid's first visible
 * frame or row, and sometimes its frame range, and fill in the bar's values.
 */
#include "editor/panels/timeline_view_core.h"

#include "editor/library/string_table.h"
#include "editor/panels/panel_strings.h"
#include "model/current_movie.h"
#include "model/movie_model.h"
#include "model/timeline.h"
#include "swf/sound/sound_impl.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kStartText = PanelStrings::kTipStart;
constexpr int kDurationText = PanelStrings::kTipDuration;

// The first row with top < y <= bottom (rows that do not show have no height and are never found).
const CGridRow* RowAt(const CTimelineGrid& grid, int32_t y) {
    for (const CGridRow& row : grid.m_rows)
        if (row.m_top < y && y <= row.m_bottom)
            return &row;
    return nullptr;
}

CLayer* LayerOfRow(const CTimelineGrid& grid, const CGridRow* row) {
    // The grid's own timeline goes first; the current one stands in when the grid has none.
    CTimeline* timeline = grid.GetTimeline() ? grid.GetTimeline() : GetCurrentTimeline();
    return row && timeline ? timeline->FindLayer(row->m_layerId) : nullptr;
}

// The effect entry an effect row shows, or null.
EffectEntry* RowEffect(CLayer& layer) {
    int index = 0;
    // An effect row is a layer of its own: the owner search gives the layer holding the element
    // and the effect's index there. The pointer returned leads into the element's list, so it must
    // not be kept across changes to that list.
    CLayer* owner = CTimelineGrid::FindOwnerOf(&layer, index);
    CInstance* element = owner ? owner->GetFirstElement() : nullptr;
    if (!element || index < 0 || static_cast<size_t>(index) >= element->m_effects.size())
        return nullptr;
    return &element->m_effects[static_cast<size_t>(index)];
}

// The frame a non-effect row's drag is measured from: its sound's start, the earliest of the sounds it
// heads, or its element's earliest effect; 0 when none.
int64_t ReferenceFrame(const CLayer& layer) {
    if (layer.IsSoundLayer()) {
        const CFrame* frame = layer.GetFirstSoundFrame();
        return frame ? frame->m_frameNumber : 0;
    }
    if (layer.IsEmpty() && layer.CountFollowingSoundLayers() > 0) {
        // Zero means no sound found yet, which works because frames count from 1. Following sounds
        // at 12, 5 and 30 give 5; the first layer that is not a sound ends the search.
        int64_t earliest = 0;
        for (const CLayer* next = layer.NextLayer(); next && next->IsSoundLayer(); next = next->NextLayer())
            if (const CFrame* frame = next->GetFirstSoundFrame())
                earliest = earliest == 0 ? frame->m_frameNumber : std::min<int64_t>(earliest, frame->m_frameNumber);
        return earliest;
    }
    uint32_t first = 0, last = 0;
    const CInstance* element = layer.GetFirstElement();
    return element && element->GetEffectFrameRange(first, last) ? first : 0;
}

std::string FormatTip(int id, int64_t frames, double seconds) {
    return LoadAndFormatString(id, frames, seconds);
}

int64_t Clamp(int64_t v, int64_t low, int64_t high) {
    // The low bound wins if the bounds cross: Clamp(5, 1, 0) is 1.
    return std::max(low, std::min(v, high));
}

int ToInt(int64_t v) {
    // Sums are done in 64 bits and held at the int limits here, so a large value does not wrap
    // round.
    return static_cast<int>(Clamp(v, INT32_MIN, INT32_MAX));
}

} // namespace

bool TimelineViewCore::FindSpanAt(CTimelineGrid& grid, int32_t /*x*/, int32_t y, SpanAt& span,
                                  int32_t rightCapWidth) {
    // Cleared first, so a false return leaves no old span behind.
    span = SpanAt();
    const CGridRow* row = RowAt(grid, y);
    CLayer* layer = LayerOfRow(grid, row);
    if (!layer || !layer->IsShownAndEditable())
        return false;
    const bool effect = layer->m_kind == LayerKind::Effect;
    const CInstance* element = layer->GetFirstElement();
    // An element without effects has no span to grab. A layer without an element, as a sound's may
    // be, goes on to the bar test.
    if (!effect && element && element->m_effects.empty())
        return false;
    BarRect bar;
    // The row is not null here, since LayerOfRow gives no layer for a null row.
    if (!grid.GetLayerBarRect(*layer, row->m_top, row->m_bottom, bar) || bar.capMode == kCapsNone)
        return false;
    span.left = bar.left;
    span.right = bar.right;
    span.state = bar.capMode;
    span.effect = effect;
    span.layer = layer;
    // Moves right back to the end cap's first pixel: with right 200 and a cap 9 wide it becomes
    // 192, and the cap covers 192 to 200. The body and cap tests both rely on this.
    if (effect && (bar.capMode == kCapRight || bar.capMode == kCapsBoth))
        span.right -= rightCapWidth - 1;
    return true;
}

bool TimelineViewCore::IsOnSpanBody(const SpanAt& span, int32_t x) const {
    if (!m_buttonDown || span.state == kCapsNone)
        return false;
    if (!span.effect)
        return span.left <= x && x <= span.right;
    // The body is what the visible caps leave over. With an end cap, span.right is that cap's
    // first pixel and is excluded; without one it is the span's last pixel and is included.
    switch (span.state) {
    case kCapRight:
        return span.left <= x && x < span.right;
    case kCapsBoth:
        return span.left + m_leftCapWidth <= x && x < span.right;
    case kCapsOutside:
        return span.left <= x && x <= span.right;
    case kCapLeft:
        return span.left + m_leftCapWidth <= x && x <= span.right;
    default:
        return false;
    }
}

bool TimelineViewCore::IsOnSpanCap(const SpanAt& span, int32_t x, bool& start) const {
    start = false;
    if (!m_buttonDown || !span.effect)
        return false;
    // Starts at span.right without subtracting the cap, because FindSpanAt has already moved it
    // back.
    auto inEnd = [&] { return span.right <= x && x < span.right + m_rightCapWidth; };
    switch (span.state) {
    case kCapRight:
        return inEnd();
    case kCapLeft:
        start = span.left <= x && x < span.left + m_leftCapWidth;
        return start;
    case kCapsBoth: {
        // A narrow span gives the start cap only half its width, so the end cap stays reachable.
        const bool wide = span.right - span.left > m_leftCapWidth / 2 + m_rightCapWidth / 2;
        // With both caps 10 wide, a distance of 8 is not more than 5 + 5, so the start zone
        // shrinks to 5 pixels. It is tested first and wins where the zones still overlap.
        const int32_t startWidth = wide ? m_leftCapWidth : m_leftCapWidth / 2;
        if (span.left <= x && x < span.left + startWidth) {
            start = true;
            return true;
        }
        return inEnd();
    }
    default:
        return false;
    }
}

int TimelineViewCore::HoverCursor(CTimelineGrid& grid, int32_t x, int32_t y) {
    SpanAt span;
    int cursor = kCursorNormal;
    // The real state is put back below; otherwise ReachFrame would take a hover for a press.
    const bool wasDown = m_buttonDown;
    m_buttonDown = true; // the zones answer only while a button is down
    if (FindSpanAt(grid, x, y, span)) {
        bool start = false;
        if (IsOnSpanBody(span, x))
            cursor = kCursorOverSpan;
        else if (IsOnSpanCap(span, x, start))
            cursor = kCursorCap;
    }
    m_buttonDown = wasDown;
    return cursor;
}

CLayer* TimelineViewCore::Press(CTimelineGrid& grid, int32_t x, int32_t y, bool& capture) {
    capture = false;
    m_moveDrag = m_endDrag = m_startEnd = m_moved = false;
    m_choice = FrameChoice();
    // The 23 pixels of ruler above the rows do not belong to the area that can be pressed.
    const int32_t left = grid.m_framePaneLeft, top = grid.m_framePaneTop + 23;
    const int32_t right = grid.m_framePaneLeft + grid.m_framePaneWidth - 1;
    const int32_t bottom = grid.m_framePaneTop + grid.m_framePaneHeight;
    if (x < left || x > right || y < top || y > bottom) {
        m_cursor = kCursorNormal;
        return nullptr;
    }
    // Must be set before the span tests below, which answer false while the button counts as up.
    m_buttonDown = true;
    CLayer* layer = LayerOfRow(grid, RowAt(grid, y));
    // A row that cannot be edited is still returned, but leaves no chosen frame, drag or capture.
    if (layer && layer->IsShownAndEditable()) {
        capture = true;
        m_lastX = x;
        m_lastY = y;
        // The frame is recorded even if a span is grabbed as well, so that a release without
        // movement can still choose it.
        const int32_t frame = FrameAt(grid, x);
        if (frame > 0)
            m_choice = {layer->m_id, frame, frame};
        SpanAt span;
        if (FindSpanAt(grid, x, y, span)) {
            bool start = false;
            if (IsOnSpanBody(span, x)) {
                m_moveDrag = true;
            } else if (IsOnSpanCap(span, x, start)) {
                m_endDrag = true;
                m_startEnd = start;
            }
        }
    }
    m_cursor = m_moveDrag ? kCursorMoving : m_endDrag ? kCursorCap : kCursorNormal;
    return layer;
}

int32_t TimelineViewCore::FrameAt(const CTimelineGrid& grid, int32_t x) {
    // Zero stands for no frame; it also keeps the division below from failing.
    if (grid.m_cellWidth <= 0)
        return 0;
    const int64_t left = grid.m_framePaneLeft;
    const int64_t right = std::max(left, left + grid.m_framePaneWidth - 1);
    // The point is held inside the pane first, so a pointer beyond an edge gives the edge's cell.
    // With left 0, cells 8 wide and first visible frame 11, x 20 is column 2 and so frame 13.
    const int64_t column = (Clamp(x, left, right) - left) / grid.m_cellWidth;
    return ToInt(Clamp(grid.m_firstVisibleFrame + column, 1, INT32_MAX));
}

bool TimelineViewCore::ReachFrame(const CTimelineGrid& grid, int32_t x) {
    // A layer id of 0 means the press chose no frame, so there is nothing to extend.
    if (!m_buttonDown || IsDragging() || m_choice.layerId == 0)
        return false;
    const int32_t frame = FrameAt(grid, x);
    // False while the pointer stays in one cell, so the caller updates its panels only on a
    // crossing. The anchor is not touched, and the frame reached may lie before it.
    if (frame <= 0 || frame == m_choice.reached)
        return false;
    m_choice.reached = frame;
    return true;
}

bool TimelineViewCore::DragStep(CTimelineGrid& grid, CLayer& layer, int32_t x, int32_t y, bool& framesScrolled) {
    framesScrolled = false;
    if (!IsDragging() || grid.m_cellWidth <= 0)
        return false;
    const int32_t left = grid.m_framePaneLeft, right = grid.m_framePaneLeft + grid.m_framePaneWidth - 1;
    int64_t delta = 0;
    // Outside the pane each call moves the span by one frame, however far away the pointer is, and
    // scrolls the view along. Leftwards the scrolling stops at frame 1.
    if (x < left) {
        if (grid.m_firstVisibleFrame > 1) {
            --grid.m_firstVisibleFrame;
            framesScrolled = true;
        }
        delta = -1;
    } else if (x > right) {
        ++grid.m_firstVisibleFrame;
        framesScrolled = true;
        delta = 1;
    } else {
        // Whole cells only, rounded towards zero. From m_lastX 100 with cells 8 wide, x 119 gives
        // 2; m_lastX then becomes 116 and the 3 pixels left over count later.
        delta = (int64_t{x} - m_lastX) / grid.m_cellWidth;
    }
    if (layer.m_kind == LayerKind::Effect) {
        const EffectEntry* entry = RowEffect(layer);
        if (!entry)
            return false;
        // No end may go before frame 1 and the ends may not cross. For frames 5 to 12 the body
        // moves by at least -4, the start cap by -4 to 7 and the end cap by at least -7.
        const int64_t start = entry->m_startFrame, end = entry->m_endFrame;
        if (m_moveDrag)
            delta = std::max(delta, 1 - start);
        else if (m_startEnd)
            delta = Clamp(delta, 1 - start, std::max<int64_t>(end - start, 1 - start));
        else
            delta = std::max(delta, start - end);
    } else {
        // These rows move as a whole, so only the lower limit matters: an earliest frame of 5
        // allows at most 4 frames to the left. Zero means there is nothing to move.
        const int64_t reference = ReferenceFrame(layer);
        if (reference <= 0)
            return false;
        delta = std::max(delta, 1 - reference);
    }
    // A span held at its limit leaves m_lastX alone, so the pointer must come back to that point
    // before the span follows it again.
    if (delta == 0)
        return false;
    // Inside the pane the last point advances by the cells applied, so that what is left of a cell counts
    // towards the next step and the span keeps up with the pointer.
    m_lastX = x < left || x > right ? x : ToInt(m_lastX + delta * grid.m_cellWidth);
    m_lastY = y;
    const bool moved = grid.ShiftLayerBar(layer, ToInt(delta), m_moveDrag, m_startEnd);
    // Gathered over the whole drag, so a last step that changes nothing does not hide earlier
    // ones.
    m_moved |= moved;
    return moved;
}

bool TimelineViewCore::Release() {
    // Worked out before the flags it reads are cleared. The chosen frames stay for the caller.
    const bool moved = IsDragging() && m_moved;
    m_moveDrag = m_endDrag = m_startEnd = m_buttonDown = m_moved = false;
    return moved;
}

ScrollBarValues TimelineViewCore::HorizontalBar(const CTimelineGrid& grid) {
    ScrollBarValues bar;
    const int64_t range = grid.m_frameRange, columns = grid.VisibleColumns(), f = grid.m_firstVisibleFrame;
    bar.min = 1;
    bar.max = ToInt(range);
    bar.page = 20;
    // A view wider than the range shows it from frame 1; its bar stays at the start.
    const int64_t span = range - columns + 1;
    // Scales the first frame from the view's travel to the bar's. With range 600, 101 columns and
    // first frame 251 it is 1 + 581 * 250 / 500 = 291.
    bar.pos = span > 0 ? ToInt(1 + (range - 20 + 1) * (f - 1) / span) : 1;
    return bar;
}

bool TimelineViewCore::ScrollFrames(CTimelineGrid& grid, int code, int thumbPos, ScrollBarValues& bar) {
    const int64_t b = grid.VisibleColumns();
    int64_t f = grid.m_firstVisibleFrame;
    switch (code) {
    case kScrollLineUp:
        if (f < 2)
            return false;
        --f;
        break;
    case kScrollLineDown:
        // Stepping past the end adds 600 frames, so line scrolling can go on. With range 600, 100
        // columns and first frame 501, 600 is less than 601 and the range becomes 1200. The bar
        // takes the new limits before its position is worked out below.
        if (grid.m_frameRange < b + f) {
            grid.m_frameRange = ToInt(int64_t{grid.m_frameRange} + 600);
            const ScrollBarValues grown = HorizontalBar(grid);
            bar.min = grown.min;
            bar.max = grown.max;
            bar.page = grown.page;
        }
        ++f;
        break;
    case kScrollPageUp:
        if (f < 2)
            return false;
        f = std::max<int64_t>(1, f - b / 2);
        break;
    case kScrollPageDown:
        // Half a view at a time, stopping at the last full view; unlike a line step, this does not
        // extend the range.
        f = std::max<int64_t>(1, std::min<int64_t>(f + b / 2, grid.m_frameRange - b + 1));
        break;
    case kScrollThumbPosition:
    case kScrollThumbTrack: {
        const int64_t span = int64_t{grid.m_frameRange} - b + 1;
        // Reverses HorizontalBar's scaling: for range 600 and 101 columns the travel is 580, and
        // thumb 291 gives 290 * 500 / 580 + 1 = 251.
        const int64_t travel = int64_t{bar.max} - bar.page - bar.min + 1;
        f = travel > 0 ? (int64_t{thumbPos} - bar.min) * span / travel + 1 : 1;
        f = Clamp(f, 1, std::max<int64_t>(1, span));
        // The thumb stays where the user holds it; a recomputed position could jump because of
        // rounding.
        bar.pos = thumbPos;
        break;
    }
    default:
        break;
    }
    const int64_t range = grid.m_frameRange;
    // The view is wider than the frames there are: it stays at frame 1.
    if (range - b + 1 <= 0)
        f = 1;
    grid.m_firstVisibleFrame = ToInt(f);
    if (code != kScrollThumbPosition && code != kScrollThumbTrack)
        bar.pos = range <= b ? bar.min
                             : ToInt(bar.min + (int64_t{bar.max} - bar.page - bar.min + 2) * (f - 1) / (range - b + 1));
    return true;
}

ScrollBarValues TimelineViewCore::VerticalBar(const CTimelineGrid& grid) {
    ScrollBarValues bar;
    const CTimeline* timeline = grid.GetTimeline() ? grid.GetTimeline() : GetCurrentTimeline();
    int64_t shown = 0, before = 0;
    if (timeline)
        for (const auto& layer : timeline->m_layers)
            if (CTimelineGrid::ShowsRow(*layer)) {
                ++shown;
                if (layer->m_position < grid.m_firstVisibleRow)
                    ++before;
            }
    int64_t visible = grid.VisibleRows();
    // Drops the last row if it would reach into the bottom 17 pixels. With layer pane top 0 and 8
    // rows of 20, a pane height of 200 keeps 8, as 183 is not less than 183, while 199 leaves 7.
    if (grid.m_framePaneHeight - 17 < visible * grid.m_rowHeight + grid.m_layerPaneTop + 23)
        --visible;
    bar.min = 1;
    bar.max = ToInt(shown);
    bar.page = ToInt(visible);
    // When the rows all fit, the bar rests at its start.
    bar.pos = visible >= shown ? 1 : ToInt(1 + before);
    return bar;
}

bool TimelineViewCore::ScrollRowsBy(CTimelineGrid& grid, int code, int thumbPos, ScrollBarValues& bar) {
    const ScrollBarValues current = VerticalBar(grid);
    // The shown rows, those that fit, and the last first row that still fills the view: 20 rows
    // with 8 fitting give 13.
    const int64_t n = current.max, a = current.page, e = n - a + 1;
    const int32_t first = grid.m_firstVisibleRow;
    const CTimeline* timeline = grid.GetTimeline() ? grid.GetTimeline() : GetCurrentTimeline();
    auto counts = [](const CLayer& layer) { return !CTimelineGrid::IsCollapsedRow(layer) && !layer.IsActionLayer(); };
    switch (code) {
    case kScrollLineUp:
        if (first < 2)
            return false;
        grid.ScrollRows(-1);
        break;
    case kScrollLineDown:
        if (first >= e)
            return false;
        grid.ScrollRows(1);
        break;
    case kScrollPageUp:
        if (first < 2)
            return false;
        grid.ScrollRows(ToInt(-(a / 2)));
        break;
    case kScrollPageDown:
        if (first >= e)
            return false;
        grid.ScrollRows(ToInt(a / 2));
        break;
    case kScrollThumbPosition:
    case kScrollThumbTrack: {
        // Turns the thumb into a count of rows. With 20 rows and 8 fitting the travel is 13, and
        // thumb 7 gives 13 * 6 / 13 + 1 = 7.
        const int64_t travel = int64_t{bar.max} - bar.page - bar.min + 2;
        int64_t m = travel > 0 ? e * (int64_t{thumbPos} - bar.min) / travel + 1 : 1;
        if (m < 0 || a >= n)
            m = 1;
        m = std::min(m, std::max<int64_t>(e, 1));
        if (timeline) {
            int64_t seen = 0;
            // Collapsed and action layers take up positions but no rows, so the layers are walked
            // to find the position of the m-th counted one.
            for (const auto& layer : timeline->m_layers)
                if (counts(*layer) && ++seen == m) {
                    grid.m_firstVisibleRow = layer->m_position;
                    break;
                }
        }
        bar.pos = thumbPos;
        return true;
    }
    default:
        break;
    }
    // Counted after ScrollRows, which may have changed the first visible row.
    int64_t before = 0;
    if (timeline)
        for (const auto& layer : timeline->m_layers)
            if (layer->m_position < grid.m_firstVisibleRow && counts(*layer))
                ++before;
    // Tested before the division by e. With 20 rows, 8 fitting and 6 before, the position is 1 +
    // 13 * 6 / 13 = 7.
    bar.pos = e <= 0 || grid.m_rows.empty()
                  ? bar.min
                  : ToInt(bar.min + (int64_t{bar.max} - bar.page - bar.min + 2) * before / e);
    return true;
}

int TimelineViewCore::WheelCode(int rotation, bool pageScroll) {
    const bool down = rotation < 0;
    if (pageScroll)
        return down ? kScrollPageDown : kScrollPageUp;
    return down ? kScrollLineDown : kScrollLineUp;
}

std::string TimelineViewCore::TipText(CTimelineGrid& grid, const CMovieModel* movie, int32_t y) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // rates, before the divisions below.
    if (!movie || !(movie->m_frameRate > 0))
        return {};
    const double rate = movie->m_frameRate;
    CLayer* layer = LayerOfRow(grid, RowAt(grid, y));
    if (!layer)
        return {};
    if (layer->m_kind == LayerKind::Effect) {
        const EffectEntry* entry = RowEffect(*layer);
        if (!entry)
            return {};
        // Both end frames count: 5 to 12 is 8 frames, about 0.67 seconds at 12 frames a second.
        const int64_t start = entry->m_startFrame, count = int64_t{entry->m_endFrame} - entry->m_startFrame + 1;
        return entry->m_name + "\n" + FormatTip(kStartText, start, start / rate) + "\n" +
               FormatTip(kDurationText, count, count / rate);
    }
    if (!layer->IsSoundLayer())
        return {};
    const CSoundElement* sound = layer->GetSound(movie);
    const CFrame* frame = layer->GetFirstSoundFrame();
    if (!sound || !frame)
        return {};
    const int64_t start = frame->m_frameNumber;
    std::string text = sound->m_name + "\n" + FormatTip(kStartText, start, start / rate);
    // A sound not decoded yet has no rate and so no length to tell.
    const CSoundImpl* impl = sound->GetSound();
    if (impl && impl->m_rate > 0) {
        const double samples = impl->m_sampleCount;
        // Rounded to the nearest frame: 44100 samples at 22050 a second last 2 seconds, or 24
        // frames at 12 a second. The seconds shown come from the samples, not from the rounded
        // frames.
        const auto frames = static_cast<int64_t>(std::floor(samples * rate / impl->m_rate + 0.5));
        text += "\n" + FormatTip(kDurationText, frames, samples / impl->m_rate);
    }
    return text;
}
