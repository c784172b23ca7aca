#include "model/timeline_grid.h"

#include "model/current_movie.h"
#include "model/editor_state.h"
#include "model/timeline.h"

#include <algorithm>

CTimelineGrid& CTimelineGrid::operator=(const CTimelineGrid& o) {
    if (this == &o)
        return *this;
    CTimeline* own = m_timeline;
    m_spareByte = o.m_spareByte;
    m_rulerColour = o.m_rulerColour;
    m_rowCount = o.m_rowCount;
    m_currentRow = o.m_currentRow;
    m_layerPaneLeft = o.m_layerPaneLeft;
    m_layerPaneTop = o.m_layerPaneTop;
    m_layerPaneWidth = o.m_layerPaneWidth;
    m_paneHeight = o.m_paneHeight;
    m_framePaneLeft = o.m_framePaneLeft;
    m_framePaneTop = o.m_framePaneTop;
    m_framePaneWidth = o.m_framePaneWidth;
    m_framePaneHeight = o.m_framePaneHeight;
    m_rowHeight = o.m_rowHeight;
    m_firstVisibleRow = o.m_firstVisibleRow;
    m_firstVisibleFrame = o.m_firstVisibleFrame;
    m_cellWidth = o.m_cellWidth;
    m_frameRange = o.m_frameRange;
    m_currentFrame = o.m_currentFrame;
    m_displayedFrame = o.m_displayedFrame;
    m_rows = o.m_rows;
    m_currentRowIndex = o.m_currentRowIndex;
    m_spareWord = o.m_spareWord;
    std::copy(std::begin(o.m_spareBytes), std::end(o.m_spareBytes), m_spareBytes);
    m_copiedRows = o.m_copiedRows;
    m_copyActive = o.m_copyActive;
    m_copyFrameCount = o.m_copyFrameCount;
    m_copyFirstRow = o.m_copyFirstRow;
    m_copyFirstRowAgain = o.m_copyFirstRowAgain;
    std::copy(std::begin(o.m_copySpare), std::end(o.m_copySpare), m_copySpare);
    m_selectedRows = o.m_selectedRows;
    m_anchorRow = o.m_anchorRow;
    m_rowsValid = o.m_rowsValid;
    std::copy(std::begin(o.m_furtherWords), std::end(o.m_furtherWords), m_furtherWords);
    m_timelineLength = o.m_timelineLength;
    m_timeline = own;
    return *this;
}

void CTimelineGrid::AttachTimeline(CTimeline* t) {
    if (!t)
        return;
    m_timeline = t;
    m_rows.clear();
    m_currentRowIndex = -1;
    if (t->m_layers.empty())
        return;
    if (t->m_layers.size() == 1 && t->m_layers.front()->IsEmpty()) {
        ClearSelectedRows(true);
        ClearCopiedRows();
        m_rowCount = 0;
        return;
    }
    for (const auto& layer : t->m_layers) {
        CGridRow row;
        row.m_layerId = layer->m_id;
        if (layer->m_id == t->m_currentLayerId)
            m_currentRowIndex = static_cast<int>(m_rows.size());
        m_rows.push_back(row);
    }
    m_rowCount = static_cast<int32_t>(m_rows.size());
    m_rowsValid = 1;
    m_displayedFrame = t->m_displayedFrame;
    if (CLayer* current = t->FindLayer(t->m_currentLayerId)) {
        m_currentFrame = t->m_currentFrame;
        m_currentRow = current->m_position;
    }
    LayoutRows();
}

void CTimelineGrid::LayoutRows() {
    const CTimeline* t = m_timeline;
    auto shows = [&](size_t k) {
        const CLayer* layer = t ? t->FindLayer(m_rows[k].m_layerId) : nullptr;
        return layer && ShowsRow(*layer);
    };
    int32_t above = 0;
    for (size_t k = 0; k < m_rows.size() && static_cast<int32_t>(k) + 1 < m_firstVisibleRow; ++k)
        if (shows(k))
            above += m_rowHeight;
    int32_t y = m_layerPaneTop + 23 - above;
    for (size_t k = 0; k < m_rows.size(); ++k) {
        CGridRow& row = m_rows[k];
        row.m_right = m_layerPaneLeft + m_layerPaneWidth - 1;
        row.m_top = y;
        if (shows(k)) {
            row.m_bottom = y + m_rowHeight - 1;
            row.m_left = m_layerPaneLeft;
            y += m_rowHeight;
        } else {
            row.m_bottom = y;
            row.m_left = m_layerPaneLeft - 1;
        }
        if (static_cast<int32_t>(k) + 1 == m_currentRow)
            m_currentRowIndex = static_cast<int>(k);
    }
}

int32_t CTimelineGrid::GetRowLayerId(int n) {
    if (m_rows.empty())
        AttachTimeline(m_timeline ? m_timeline : GetCurrentTimeline());
    if (n < 1 || n > static_cast<int>(m_rows.size()))
        return -1;
    return m_rows[static_cast<size_t>(n - 1)].m_layerId;
}

void CTimelineGrid::CollectSelectedRowLayerIds(std::vector<int32_t>& ids) {
    for (const auto& sel : std::vector<CSelectedRow>(m_selectedRows))
        ids.push_back(GetRowLayerId(sel.m_position));
}

CGridRow* CTimelineGrid::FindRow(int32_t layerId) {
    for (auto& row : m_rows)
        if (row.m_layerId == layerId)
            return &row;
    return nullptr;
}

bool CTimelineGrid::IsRowSelected(int32_t position) const {
    return std::any_of(m_selectedRows.begin(), m_selectedRows.end(),
                       [&](const CSelectedRow& r) { return r.m_position == position; });
}

void CTimelineGrid::ClearSelectedRows(bool resetAnchor) {
    m_selectedRows.clear();
    if (resetAnchor)
        m_anchorRow = -1;
}

CLayer* CTimelineGrid::FindOwnerOf(const CLayer* layer, int& index) {
    CTimeline* timeline = GetCurrentTimeline();
    if (!layer || !timeline || layer->m_kind != LayerKind::Effect)
        return nullptr;
    int ownerAt = -1, layerAt = -1;
    for (size_t k = 0; k < timeline->m_layers.size(); ++k) {
        const CLayer* l = timeline->m_layers[k].get();
        if (l->m_id == layer->m_ownerId && ownerAt < 0)
            ownerAt = static_cast<int>(k);
        if (l == layer)
            layerAt = static_cast<int>(k);
    }
    if (ownerAt < 0 || layerAt < 0)
        return nullptr;
    index = layerAt - ownerAt - 1;
    return timeline->m_layers[static_cast<size_t>(ownerAt)].get();
}

bool CTimelineGrid::ShowsRow(const CLayer& layer) {
    if (layer.m_hiddenByOwner || layer.IsActionLayer())
        return false;
    switch (layer.m_kind) {
    case LayerKind::Guide:
    case LayerKind::Guided:
    case LayerKind::Folder:
        return false;
    case LayerKind::Effect:
        return true;
    default:
        break;
    }
    if (layer.IsSoundLayer())
        return true;
    if (layer.IsEmpty())
        return layer.CountFollowingSoundLayers() > 0;
    const CInstance* first = layer.GetFirstElement();
    if (!first)
        return false;
    return !first->m_effects.empty() || GetEditorState().m_showAllElements;
}
