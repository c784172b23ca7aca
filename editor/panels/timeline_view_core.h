#pragma once

#include "platform/scroll_codes.h"

#include <cstdint>
#include <string>

class CLayer;
class CMovieModel;
class CTimelineGrid;

// What the timeline view decides without a window: which span lies under the pointer and which part of it,
// the press, drag and release of a span, the two scroll bars' values and steps, the wheel, and the tip
// text. CTimeLineView feeds it the pointer and applies what it reports to its scroll bars and the screen.

// The cursors the view shows, by their picture numbers.
enum TimelineCursor : int { kCursorOverSpan = 596, kCursorMoving = 597, kCursorCap = 614, kCursorNormal = 615 };

// A scroll bar's range, page and position.
struct ScrollBarValues {
    int min = 1, max = 1, page = 1, pos = 1;
};

// The span under a point: its pixels, which of its ends are in view (BarCapMode), whether its row is an
// effect row, and the row's layer.
struct SpanAt {
    int32_t left = 0, right = 0;
    int32_t state = -1;
    bool effect = false;
    CLayer* layer = nullptr;
};

// The frames a press in the cells of a shown, unlocked row chose: the row's layer (0: the press chose none),
// the frame pressed and the frame the pointer has reached in that row since.
struct FrameChoice {
    int32_t layerId = 0;
    int32_t anchor = 0, reached = 0;
};

class TimelineViewCore {
public:
    // The widths of an effect span's start and end caps (its bitmaps' widths).
    TimelineViewCore(int32_t leftCapWidth, int32_t rightCapWidth)
        : m_leftCapWidth(leftCapWidth), m_rightCapWidth(rightCapWidth) {}

    // The span of the first row with top < y <= bottom whose layer is shown and unlocked and has a span
    // (effect rows, sound layers, sound groups, elements with effects) in view; false when none.
    static bool FindSpanAt(CTimelineGrid& grid, int32_t x, int32_t y, SpanAt& span, int32_t rightCapWidth);
    bool FindSpanAt(CTimelineGrid& grid, int32_t x, int32_t y, SpanAt& span) const {
        return FindSpanAt(grid, x, y, span, m_rightCapWidth);
    }
    // The zones of a span (both false without the button-down flag): its body, and an effect span's caps
    // (`start`: the start cap was hit, else the end cap).
    bool IsOnSpanBody(const SpanAt& span, int32_t x) const;
    bool IsOnSpanCap(const SpanAt& span, int32_t x, bool& start) const;
    // The hover cursor for a point while no button is down.
    int HoverCursor(CTimelineGrid& grid, int32_t x, int32_t y);

    // The left button pressed at (x, y): the drag flags, the cursor and the frame chosen. The layer of the
    // row under the point when it lies in the cell area (null otherwise); `capture` tells whether the mouse
    // is to be captured (a shown, unlocked row).
    CLayer* Press(CTimelineGrid& grid, int32_t x, int32_t y, bool& capture);
    // The frame of the cell column at x, counted from the first visible frame (x is kept within the frame
    // pane); 0 without a cell width.
    static int32_t FrameAt(const CTimelineGrid& grid, int32_t x);
    // While the button that chose frames is down and drags no span: the pointer at x reaches the frame of
    // its column. True when the reached frame changed.
    bool ReachFrame(const CTimelineGrid& grid, int32_t x);
    // One drag step for the pointer at (x, y) on the dragged layer. `framesScrolled`: the first visible frame
    // changed (the pointer is beside the frame pane). True when a span moved.
    bool DragStep(CTimelineGrid& grid, CLayer& layer, int32_t x, int32_t y, bool& framesScrolled);
    // The button released: whether a drag moved something (the caller places the element again and records
    // the undo step); every drag flag cleared.
    bool Release();
    bool IsDragging() const { return m_moveDrag || m_endDrag; }

    // The horizontal bar: its values from the grid, and a scroll code applied to the first visible frame (the
    // bar's new position into `bar.pos`). False when only the default handling runs.
    static ScrollBarValues HorizontalBar(const CTimelineGrid& grid);
    static bool ScrollFrames(CTimelineGrid& grid, int code, int thumbPos, ScrollBarValues& bar);
    // The vertical bar from the rows shown, and a code applied to the first visible row; false when a line or
    // page step is refused at an end.
    static ScrollBarValues VerticalBar(const CTimelineGrid& grid);
    static bool ScrollRowsBy(CTimelineGrid& grid, int code, int thumbPos, ScrollBarValues& bar);
    // The scroll code of one wheel step: towards the user scrolls down, by pages when the system scrolls a
    // screen at a time.
    static int WheelCode(int rotation, bool pageScroll);

    // The tip for a point: an effect row's name, start and duration, a sound layer's name, start and
    // length; empty elsewhere or without a frame rate.
    static std::string TipText(CTimelineGrid& grid, const CMovieModel* movie, int32_t y);

    int32_t m_leftCapWidth, m_rightCapWidth;
    bool m_moveDrag = false, m_endDrag = false;
    bool m_startEnd = false; // an end drag of the start cap
    bool m_buttonDown = false;
    bool m_moved = false; // a drag step moved a span since the press
    int32_t m_lastX = 0, m_lastY = 0;
    int m_cursor = kCursorNormal;
    FrameChoice m_choice; // the last press's, kept past its release
};
