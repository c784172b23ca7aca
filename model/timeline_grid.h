#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CLayer;
class CTimeline;

namespace quarnel {
class DrawContext;
class PixelBuffer;
} // namespace quarnel

// One row of the timeline grid: its layer and its pixel rectangle (right and bottom inclusive).
struct CGridRow {
    int32_t m_layerId = 0;
    int32_t m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
};

// A row selected in the timeline panel.
struct CSelectedRow {
    int32_t m_position = -1;
    uint8_t m_wholeRow = 1;
};

// A row put on the frames clipboard by the panel.
struct CCopiedRow {
    int32_t m_wholeRow = 0;
    int32_t m_frameCount = 0; // the row's layer's frame count when copied whole, else 0
    int32_t m_position = 0;
};

// What a layer's bar stands for: the sounds of the sound layers after an empty layer, a sound layer's
// sound, the effects of an object, one effect, or nothing.
enum LayerBarKind : int32_t { kBarSoundGroup = 0, kBarSound = 1, kBarEffects = 2, kBarEffect = 3, kBarNone = 4 };

// Which ends of a bar are in view: −1 none of the bar (or it starts past the view), 0 only the right end,
// 1 both, 2 neither (it runs through the view), 3 only the left end.
enum BarCapMode : int32_t { kCapsNone = -1, kCapRight = 0, kCapsBoth = 1, kCapsOutside = 2, kCapLeft = 3 };

// Where a layer's bar lies in the frame pane, in pixels, and the frames it covers.
struct BarRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t capMode = kCapsNone;
    int32_t first = 0, last = 0;
    int32_t barKind = -1;
};

// What fits into the frame pane, and where its rows are.
struct GridMetrics {
    int32_t rowsThatFit = 0;
    int32_t columnsThatFit = 0;
    int32_t left = 0, top = 0, right = 0;
    int32_t bottomLimit = 0;
    int32_t shownRows = 0;     // rows of the current timeline from the first visible one that show
    int32_t contentBottom = 0; // below the last shown row, at most the bottom limit
};

// The state behind a timeline's grid in the timeline panel: its rows, the panes' rectangles, metrics,
// scroll position, the current, selected and copied rows, and the pictures of the bars. None of it is
// stored; copying a timeline copies it, without the pictures. It lays the rows out, tells where each
// layer's bar lies, moves or stretches bars by whole frames, and paints the cells and the bars.
class CTimelineGrid {
public:
    // The bar pictures: 0 plain left cap, 1 plain right cap, 2 sound caps, 3 sound and effect middle, 4 plain
    // middle, 5 effect left cap, 6 effect right cap. Each slot has a picture and its selected form.
    static constexpr int kBarSlots = 7;

    CTimelineGrid() = default;
    // Copies everything but the timeline reference (each grid belongs to its own timeline) and the pictures.
    CTimelineGrid(const CTimelineGrid& other) { *this = other; }
    CTimelineGrid& operator=(const CTimelineGrid& other);
    ~CTimelineGrid();

    // Rebuilds one row per layer of the timeline and lays them out.
    void AttachTimeline(CTimeline* timeline);
    void LayoutRows();
    // The layer id of the n-th row (1-based), −1 when there is none. A grid without rows first attaches
    // its own timeline (the current one while it has none).
    int32_t GetRowLayerId(int n);
    void CollectSelectedRowLayerIds(std::vector<int32_t>& ids);
    CGridRow* FindRow(int32_t layerId);
    bool IsRowSelected(int32_t position) const;
    void ClearSelectedRows(bool resetAnchor);
    void ClearCopiedRows() { m_copiedRows.clear(); }
    // The owner layer of an effect layer in the current timeline, and the effect's index below it.
    static CLayer* FindOwnerOf(const CLayer* layer, int& index);
    // Whether the layer gets a row of its own height.
    static bool ShowsRow(const CLayer& layer);
    void SetTimelineLength(int32_t value) { m_timelineLength = value; }
    int VisibleColumns() const { return (m_framePaneWidth + m_cellWidth - 1) / m_cellWidth; }
    int VisibleRows() const { return (m_paneHeight + m_rowHeight - 45) / m_rowHeight; }
    CTimeline* GetTimeline() const { return m_timeline; }

    // The panel's side: the timeline the layer list shows with the layer pane's place, and the frame pane's
    // rectangle (true when any value changed). The layer list gives its height too, which both panes share.
    void SetLayerPaneRect(CTimeline* timeline, int32_t left, int32_t top, int32_t width);
    void SetLayerPaneRect(CTimeline* timeline, int32_t left, int32_t top, int32_t width, int32_t height);
    bool SetFramePaneRect(int32_t left, int32_t top, int32_t width, int32_t height);
    // The rows put on the frames clipboard: a whole row records its layer's frame count.
    void SelectLayers(const std::vector<CSelectedRow>& rows);

    // False without a current timeline.
    bool GetMetrics(GridMetrics& metrics) const;
    // The bar of the layer's row; false when the layer has no row or no bar range.
    bool GetRowBarRect(const CLayer& layer, BarRect& bar);
    // The same for a row's top and bottom given by the caller.
    bool GetLayerBarRect(const CLayer& layer, int32_t top, int32_t bottom, BarRect& bar) const;
    // Moves (move) a bar, or one of its ends (startOnly: the start, else the end), by whole frames: an effect
    // layer's effect, every effect of an object, a sound, or the sounds after an empty layer. False when
    // refused or when there was nothing to move.
    bool ShiftLayerBar(CLayer& layer, int delta, bool move, bool startOnly);

    // The pictures of a bar slot; the slot takes the first picture's size.
    void LoadBarBitmaps(int slot, quarnel::PixelBuffer first, quarnel::PixelBuffer second);

    // Painting into the panel's pixels; colours are 0x00BBGGRR words.
    // Frame cells from `first` over the rectangle (right and bottom exclusive), every fifth shaded, with a
    // line left of each cell and one along the bottom; in the timeline's range or beyond it.
    void DrawCells(quarnel::DrawContext& dc, int32_t first, int32_t left, int32_t top, int32_t right, int32_t bottom,
                   int32_t cellWidth, bool inRange) const;
    // A row's cells from the first visible frame, those past the timeline's length out of range.
    void DrawRowCells(quarnel::DrawContext& dc, int32_t left, int32_t top, int32_t right, int32_t bottom) const;
    // The cells of up to `count` shown rows from the first visible one.
    void DrawRowBackgrounds(quarnel::DrawContext& dc, int count, int32_t left, int32_t right) const;
    void DrawPlainBar(quarnel::DrawContext& dc, const BarRect& bar, bool selected) const;
    void DrawSoundBar(quarnel::DrawContext& dc, const BarRect& bar, bool selected, const std::string& caption) const;
    void DrawEffectBar(quarnel::DrawContext& dc, const BarRect& bar, bool selected, const std::string& caption) const;
    // The bars of up to `count` shown rows from the first visible one.
    void DrawBars(quarnel::DrawContext& dc, int count);

    // ---- The two views' painting and row handling ----

    // The layer list's icons by picture number: 252 dot, 254 padlock, 255 cross, 496 sound, 516 plus box,
    // 517 minus box, 518 to 523 content kinds, 526 to 529 motion paths (Pen, Pencil, Line, Oval), 552 to 554
    // header icons, 571 note, 572 effect row without an element. Not copied with the grid.
    void LoadIconBitmap(int pictureId, quarnel::PixelBuffer picture);
    // Rebuilds the rows from the grid's timeline (the current one while it has none).
    void RefreshRows();

    // The frame pane, in the order the timeline view paints it: cells and bars, the ruler's band, then its
    // numbers (which also set the cell width a Button timeline needs).
    void DrawFrameCells(quarnel::DrawContext& dc);
    void DrawRulerBackground(quarnel::DrawContext& dc) const;
    void DrawFrameRuler(quarnel::DrawContext& dc);
    // The whole layer pane: header, the shown rows from the first visible one, the bottom band.
    void DrawLayerRows(quarnel::DrawContext& dc);
    // One row of the layer list: icons, selection band and name; `position` is its 1-based row number.
    void DrawLayerRow(quarnel::DrawContext& dc, const CGridRow& row, int32_t position);

    // The row under (x, y), 1-based, into `row`: −1 over the header band or below the last row (the current
    // frame is then cleared too). With `iconTest` the expander, eye and lock zones of the row are told
    // (none for sound layers and effect rows; no eye or lock on an empty layer). False when no row is there.
    bool HitTestLayerRow(int32_t x, int32_t y, int32_t& row, bool iconTest, bool& expander, bool& eye, bool& lock);
    // The row (with its effect rows, or the sound layers it heads) becomes the selection; false when the row
    // has no layer (the selection is then empty).
    bool OnLayerClick(int32_t row);
    // Moves the first visible row by `count` rows that are not collapsed.
    void ScrollRows(int count);
    // The Up (38) and Down (40) arrow keys: the selected rows, the anchor rows and the current layer move to
    // the next row that is not collapsed, scrolling it into view. False when nothing moved; `scrolled` tells
    // whether the first visible row changed (the caller then sets the vertical bar and redraws both views).
    bool MoveLayerSelection(int key, bool& scrolled);
    // The first layer after the layer and the effect rows that belong with it; null for null.
    static CLayer* NextLayerAfterFolder(CLayer* layer);
    // For an effect row, the last of the run of effect rows it starts; for another layer, the last of its own
    // effect rows right after it (null when it has none).
    static CLayer* LastLayerOfFolder(CLayer* layer);
    // Whether a layer's row is skipped by row scrolling and the arrow keys: hidden under its collapsed owner.
    static bool IsCollapsedRow(const CLayer& layer);

    uint32_t m_rulerColour = 0xF6F2DF;
    int32_t m_rowCount = 0;
    int32_t m_currentRow = 0;
    int32_t m_layerPaneLeft = 0, m_layerPaneTop = 0, m_layerPaneWidth = 0;
    int32_t m_paneHeight = 0;
    int32_t m_framePaneLeft = 0, m_framePaneTop = 0, m_framePaneWidth = 0, m_framePaneHeight = 0;
    int32_t m_rowHeight = 19;
    int32_t m_firstVisibleRow = 1;
    int32_t m_firstVisibleFrame = 1;
    int32_t m_cellWidth = 8; // 48 in a button
    int32_t m_frameRange = 600;
    int32_t m_currentFrame = -1;
    int32_t m_displayedFrame = 0;
    std::vector<CGridRow> m_rows;
    int m_currentRowIndex = -1; // the current layer's row, −1 for none
    std::vector<CCopiedRow> m_copiedRows;
    int32_t m_copyActive = 0, m_copyFrameCount = 0, m_copyFirstRow = 0, m_copyFirstRowAgain = 0;
    std::vector<CSelectedRow> m_selectedRows; // head first
    int32_t m_anchorRow = -1;
    int32_t m_rowsValid = 0;
    int32_t m_timelineLength = 0;
    // Whether the views have loaded the bar pictures and icons into this grid (see LoadIconBitmap).
    bool m_picturesLoaded = false;

private:
    struct BarBitmaps {
        std::shared_ptr<const quarnel::PixelBuffer> first, second;
        int32_t width = 0, height = 0;
    };
    // Caps and middle of one bar kind; `swappedCaps`: the caps show their first picture when selected.
    struct BarStyle {
        int leftCap, middle, rightCap;
        bool swappedCaps;
    };

    // Draws the bar and returns the room between the caps drawn, for the caption.
    std::pair<int32_t, int32_t> DrawBar(quarnel::DrawContext& dc, const BarRect& bar, bool selected,
                                        const BarStyle& style) const;
    // The rows that show, from the first visible one, up to count of them.
    std::vector<size_t> ShownRowsInView(int count) const;

    CTimeline* ShownTimeline() const;
    void DrawIcon(quarnel::DrawContext& dc, int pictureId, int32_t left, int32_t top, int32_t right,
                  int32_t bottom) const;
    // The row position after (+1) or before (−1) `from` whose layer is not collapsed; `from` when none.
    int32_t StepRow(int32_t from, int direction) const;

    // Only the grids a view paints load pictures; the many timelines never shown carry none.
    struct Pictures {
        std::array<BarBitmaps, kBarSlots> bars;
        std::map<int, std::shared_ptr<const quarnel::PixelBuffer>> icons;
    };
    Pictures& EditPictures();
    std::unique_ptr<Pictures> m_pictures;
    CTimeline* m_timeline = nullptr;
};

// The face name of the system's default interface font.
std::string GetDefaultGuiFontName();
