#pragma once

#include <cstdint>
#include <vector>

class CLayer;
class CTimeline;

// One row of the timeline grid: its layer and its pixel rectangle.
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

// The state behind a timeline's grid in the timeline panel: its rows, the panes' rectangles, metrics,
// scroll position, and the current, selected and copied rows. None of it is stored; copying a timeline
// copies it. The bar geometry, the bar moves and the painting belong with the panel's drawing.
class CTimelineGrid {
public:
    CTimelineGrid() = default;
    // Copies everything but the timeline reference (each grid belongs to its own timeline).
    CTimelineGrid(const CTimelineGrid& other) { *this = other; }
    CTimelineGrid& operator=(const CTimelineGrid& other);
    virtual ~CTimelineGrid() = default;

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

    uint8_t m_spareByte = 0;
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
    int32_t m_spareWord = 0;
    uint8_t m_spareBytes[16] = {};
    std::vector<CCopiedRow> m_copiedRows;
    int32_t m_copyActive = 0, m_copyFrameCount = 0, m_copyFirstRow = 0, m_copyFirstRowAgain = 0;
    uint8_t m_copySpare[16] = {};
    std::vector<CSelectedRow> m_selectedRows; // head first
    int32_t m_anchorRow = -1;
    int32_t m_rowsValid = 0;
    int32_t m_furtherWords[12] = {};
    int32_t m_timelineLength = 0;

private:
    CTimeline* m_timeline = nullptr;
};
