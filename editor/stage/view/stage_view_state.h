#pragma once

#include "editor/stage/view/stage_renderer.h"
#include "platform/scroll_codes.h"

#include <cstdint>
#include <functional>

class CSelectionItem;

// What the stage's logic asks of its window.
class IStageWindow {
public:
    virtual ~IStageWindow() = default;
    virtual int32_t ClientWidth() const = 0;
    virtual int32_t ClientHeight() const = 0;
    // Repaints at once (never from inside a paint).
    virtual void RepaintNow() = 0;
    // The tools panel re-applies its pressed tool once the current event has been handled; that repaints.
    virtual void RestoreToolLater() = 0;
    // The design options applied at the first render.
    virtual void ApplyDesignOptions() = 0;
    // One scroll bar's values (0 horizontal, 1 vertical), all four at once.
    virtual void SetScrollBar(int axis, int32_t minimum, int32_t maximum, int32_t page, int32_t position) = 0;
    virtual void SetScrollPosition(int axis, int32_t position) = 0;
    // The ruler size followed the current timeline's: the bars and the zoom box are placed again once the
    // current event has been handled.
    virtual void RulerSizeChanged() = 0;
    // The text editor's caret timer.
    virtual void StopCaret() = 0;
    virtual void StartCaret() = 0;
};

// The kinds of edit around a stage repaint; they decide which scene thumbnails a render writes.
enum StageEditOperation : int {
    kEditNone = 0,
    kEditSceneChosen = 1,
    kEditSceneRenamed = 2,
    kEditZoom = 3,
    kEditSceneRemoved = 4,
    kEditSceneAdded = 5,
    kEditSceneDuplicated = 6,
    kEditScroll = 7,
    kEditMovieProperties = 8,
    kEditFrameActivated = 9,
    kEditFrameActivatedAgain = 10,
    kEditFrameResized = 11,
    kEditStyleApplied = 12,
    kEditEffectLayout = 13,
    kEditPress = 14,
};

// The stage view's logic without a window: its render flags and paint gate, the default view, zoom and
// scrolling of the current timeline, the scroll bars' values, the edit-operation bracket, and snapping.
class StageViewState {
public:
    explicit StageViewState(IStageWindow& window);

    // What a paint does.
    enum class PaintStep {
        Present, // only shows the back buffer with its overlays
        Fitted,  // the view was given now; nothing drawn, the tool re-selection repaints
        Render,  // renders the back buffer anew
    };
    PaintStep BeginPaint();
    // Renders into the renderer's back buffer (background, frame, rulers, corners).
    void Render(StageRenderer& renderer);
    // The scene thumbnails a render writes, by the edit operation around it; true when that spent the
    // operation.
    using ThumbnailUpdater = std::function<bool(int editOperation)>;
    void SetThumbnailUpdater(ThumbnailUpdater updater) { m_thumbnails = std::move(updater); }
    // The present-only path: the rulers redrawn over the back buffer.
    void Present(StageRenderer& renderer);

    // Render flags.
    void RequestRender() { m_renderPending = true; }
    void SetDisplayStale() { m_displayStale = true; }
    void SetRepaintMode(int mode) { m_repaintMode = mode; }
    void ClearViewFitted() { m_viewFitted = false; }
    bool RenderPending() const { return m_renderPending; }
    bool DisplayStale() const { return m_displayStale; }
    int RepaintMode() const { return m_repaintMode; }
    bool ViewFitted() const { return m_viewFitted; }

    // Edit operations.
    void BeginEditOperation(int kind);
    void EndEditOperation() { m_editOperation = kEditNone; }
    int EditOperation() const { return m_editOperation; }

    // Coordinates, zoom and scrolling of the current timeline.
    bool FitView(bool symbol);
    bool ZoomAt(int32_t x, int32_t y, double zoom);
    int SetZoomPercent(int percent);
    // 0 horizontal, 1 vertical; the thumb position for codes 4 and 5.
    void OnScroll(int axis, int code, int32_t thumbPosition);
    void UpdateScrollBars();
    void SetScrollBarsCreated(bool created) { m_scrollBarsCreated = created; }
    bool ScrollIntoView(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, int32_t h);

    // Rulers.
    int32_t RulerSize() const { return m_rulerSize; }
    void SetRulerSize(int32_t size) { m_rulerSize = size; }
    const RulerSpacing& Rulers() const { return m_rulers; }
    // The pointer markers (0: none); set only for a point inside the drawing area. True when they moved.
    bool SetRulerMarkers(int32_t x, int32_t y);
    int32_t RulerMarkX() const { return m_rulerMarkX; }
    int32_t RulerMarkY() const { return m_rulerMarkY; }

    // Snapping by the grid of the last background paint.
    const StageGridState& Grid() const { return m_grid; }
    void SnapToGrid(int32_t& x, int32_t& y) const { ::SnapToGrid(m_grid, x, y); }

    // The Fill Transform handles kept in window pixels; ShiftHandlePoints moves them with a scroll.
    static constexpr int kPointCapacity = 2000;
    bool m_hasFillTarget = false;
    int32_t m_pointCount = 0;
    double m_handleX[kPointCapacity] = {};
    double m_handleY[kPointCapacity] = {};
    void ShiftHandlePoints(double dx, double dy);

    // The selection as last resolved at a render.
    CSelectionItem* Selection() const { return m_selection; }

    // The scroll bars' values as last set: minimum, maximum, page, position.
    struct BarValues {
        int32_t minimum = 0, maximum = 0, page = 1, position = 0;
    };
    const BarValues& Bar(int axis) const { return m_bars[axis]; }
    // The process-wide counters of scroll messages, which repaint on every second one.
    static void ResetScrollCounters();

private:
    void ClearPainted();

    IStageWindow& m_window;
    int32_t m_rulerSize = kStageRulerSize;
    RulerSpacing m_rulers;
    int32_t m_rulerMarkX = 0, m_rulerMarkY = 0;
    int m_repaintMode = 0;
    bool m_renderPending = true;
    bool m_viewFitted = false;
    bool m_optionsRead = false;
    bool m_displayStale = true;
    int m_editOperation = kEditNone;
    bool m_scrollBarsCreated = false;
    BarValues m_bars[2];
    StageGridState m_grid;
    CSelectionItem* m_selection = nullptr;
    ThumbnailUpdater m_thumbnails;
};
