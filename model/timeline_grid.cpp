/*
 * Paints a movie timeline as two panes, a layer list and a frame grid, and turns clicks, arrow
 * keys and scrolling into a row selection. AttachTimeline copies the layer ids into m_rows and
 * LayoutRows gives the rows their pixel rectangles. Painting and hit testing read those
 * rectangles, so rows have to be laid out again after the layers, a pane or the first visible row
 * change. Row positions count from 1 while m_rows is indexed from 0, so position p sits at
 * m_rows[p - 1]. Rows hold layer ids rather than pointers, and the layer is looked up again when
 * it is needed.
 */
#include "model/timeline_grid.h"

#include "model/current_movie.h"
#include "model/editor_state.h"
#include "model/fonts/font_face.h"
#include "model/model_strings.h"
#include "model/movie_model.h"
#include "model/timeline.h"
#include "platform/draw_context.h"
#include "platform/draw_text.h"
#include "platform/text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

namespace {

// ---- Painting ----

quarnel::Rgba FromColourWord(uint32_t colour) {
    // The lowest byte becomes the first channel, so 0xC56A31 gives {0x31, 0x6A, 0xC5, 255}; colour
    // constants in this file read blue, green, red from left to right.
    return {uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16), 255};
}

// A rectangle of whole pixels, right and bottom exclusive, as a region fill of the panel draws it.
void FillBox(quarnel::DrawContext& dc, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t colour) {
    // Callers rely on this to drop empty boxes, for example the tinted part of a cell that starts
    // exactly at the right edge.
    if (right <= left || bottom <= top)
        return;
    quarnel::DrawPath path;
    path.AddRect(left, top, right - left, bottom - top);
    dc.Save();
    dc.SetAntialias(quarnel::Antialias::None);
    dc.Fill(path, quarnel::Paint::Solid(FromColourWord(colour)));
    dc.Restore();
}

// A picture with its top left at (x, y), cut at `right` (inclusive).
void DrawPicture(quarnel::DrawContext& dc, const std::shared_ptr<const quarnel::PixelBuffer>& picture, int32_t x,
                 int32_t y, int32_t right) {
    if (!picture || picture->IsEmpty())
        return;
    // The limit is inclusive, hence the + 1: with x = 10 and right = 19 at most 10 pixel columns
    // are drawn.
    const int32_t width = std::min(picture->Width(), right - x + 1);
    if (width <= 0)
        return;
    quarnel::DrawPath path;
    path.AddRect(x, y, width, picture->Height());
    dc.Save();
    dc.SetAntialias(quarnel::Antialias::None);
    // The translation pins the picture's first pixel to (x, y); without it the picture would be
    // sampled from the context's origin and the box would show the wrong part or nothing.
    dc.Fill(path, quarnel::Paint::Bitmap(picture, quarnel::Matrix::Translation(x, y), quarnel::Extend::None, false));
    dc.Restore();
}

// The captions' font: the interface font at 8.5 points (11 pixels at 96 dots an inch), selected once.
constexpr int32_t kCaptionSize = 11;

// The selected face together with the name it was selected under. CaptionRuns hands both face and
// current to ApplyFont for every character, so the runs share one face.
struct CaptionFont {
    CFontFace face;
    std::string name;
    std::string current;
    bool usable = false;
};

CaptionFont& GetCaptionFont() {
    // The lambda runs once, on the first caption. If Select fails, usable stays false for the rest
    // of the program and CaptionRuns returns no runs, which makes captions blank instead of
    // failing.
    static CaptionFont font = [] {
        CaptionFont f;
        f.name = GetDefaultGuiFontName();
        uint8_t bits = 0;
        f.usable = f.face.Select(f.name, bits);
        f.current = f.name;
        return f;
    }();
    return font;
}

// One run per UTF-16 unit of the caption, with its glyph.
std::vector<CTextRun> CaptionRuns(const std::string& text) {
    CaptionFont& font = GetCaptionFont();
    std::vector<CTextRun> runs;
    if (!font.usable)
        return runs;
    for (char16_t c : quarnel::Utf8ToUtf16(text)) {
        CTextRun run(font.name, kCaptionSize);
        run.m_italic = 0;
        run.SetCharacter(c);
        // A character whose font cannot be applied is left out, and the remaining ones close up
        // because positions come from the advances of the kept runs.
        if (run.ApplyFont(font.face, font.current))
            runs.push_back(std::move(run));
    }
    return runs;
}

int32_t RunsWidth(const std::vector<CTextRun>& runs, size_t count) {
    // The sum is kept in 64 bits and capped at INT32_MAX, so a very long caption cannot wrap to a
    // negative width and appear to fit.
    int64_t width = 0;
    for (size_t k = 0; k < count && k < runs.size(); ++k)
        width += runs[k].m_advance;
    return static_cast<int32_t>(std::min<int64_t>(width, INT32_MAX));
}

// The caption shortened to the width: whole when it fits, else the longest leading part that fits with
// "..." after it, else nothing.
std::vector<CTextRun> FitCaption(const std::string& text, int32_t maxWidth) {
    std::vector<CTextRun> runs = CaptionRuns(text);
    if (runs.empty() || RunsWidth(runs, runs.size()) <= maxWidth)
        return runs;
    std::vector<CTextRun> dots = CaptionRuns("...");
    const int32_t dotsWidth = RunsWidth(dots, dots.size());
    size_t keep = runs.size();
    // Drops trailing characters until the rest plus the dots fits. With ten runs of 6 pixels, dots
    // 6 pixels wide and maxWidth 50, keep stops at 7, since 42 + 6 = 48 fits while 48 + 6 = 54
    // does not.
    while (keep > 0 && RunsWidth(runs, keep) + dotsWidth > maxWidth)
        --keep;
    // Dots with no leading character are not shown, even where the dots alone would fit.
    if (keep == 0)
        return {};
    runs.resize(keep);
    // The dots are appended as ordinary runs, so DrawRuns places them right after the last kept
    // character.
    runs.insert(runs.end(), std::make_move_iterator(dots.begin()), std::make_move_iterator(dots.end()));
    return runs;
}

// The runs from (x, y), their line's top left, in the colour.
void DrawRuns(quarnel::DrawContext& dc, std::vector<CTextRun>& runs, double x, double y, uint32_t colour) {
    for (CTextRun& run : runs) {
        std::vector<CPoint2D> positions;
        // A run's points are relative to its own origin, so they are shifted here into a separate
        // list and the run's stored points stay unshifted.
        for (const CPoint2D& p : run.m_pathPoints)
            positions.emplace_back(p.x + x, p.y + y);
        run.m_colour = colour;
        FillPathAntialiased(dc, run.MakeOutlinePath(positions), colour, 100);
        // x is this function's own copy and acts as the pen position for the next run.
        x += run.m_advance;
    }
}

// The caption in black, centred between `left` and `right` and in the row.
void DrawCaption(quarnel::DrawContext& dc, const std::string& text, int32_t maxWidth, int32_t left, int32_t right,
                 int32_t top, int32_t bottom) {
    if (text.empty() || maxWidth <= 0)
        return;
    std::vector<CTextRun> runs = FitCaption(text, maxWidth);
    if (runs.empty())
        return;
    const int32_t width = RunsWidth(runs, runs.size());
    int32_t lineHeight = 0;
    // The tallest run sets the line height used for vertical centring.
    for (const CTextRun& run : runs)
        lineHeight = std::max(lineHeight, run.m_lineHeight);
    // Both ranges include their last pixel, hence the + 1. With left = 10, right = 109 and a 40
    // pixel caption, the text starts at 10 + (100 - 40) / 2 = 40.
    DrawRuns(dc, runs, left + (right - left + 1 - width) / 2, top + (bottom - top + 1 - lineHeight) / 2, 0);
}

// A text in the interface font with its line's top left at (x, y).
void DrawTextAt(quarnel::DrawContext& dc, const std::string& text, int32_t x, int32_t y, uint32_t colour) {
    if (text.empty())
        return;
    std::vector<CTextRun> runs = CaptionRuns(text);
    DrawRuns(dc, runs, x, y, colour);
}

// A one-pixel line of whole pixels from (x0, y) to before (x1, y), as a pen draws it.
void HorizontalLine(quarnel::DrawContext& dc, int32_t x0, int32_t x1, int32_t y, uint32_t colour) {
    FillBox(dc, x0, y, x1, y + 1, colour);
}

} // namespace

// The font lookup runs on the first call and its result is kept for the life of the program, so a
// later change of the system font is not picked up.
std::string GetDefaultGuiFontName() {
    // The family fontconfig gives for the interface's sans-serif face.
    static const std::string name = quarnel::TextMeasurer(quarnel::FontSpec{}).Family();
    return name;
}

CTimelineGrid::~CTimelineGrid() = default;

// Takes over the other grid's layout, rows, selection and copy state but stays bound to its own
// timeline. Loaded pictures are not copied either; m_pictures is held by a unique_ptr and remains
// as it was here.
CTimelineGrid& CTimelineGrid::operator=(const CTimelineGrid& o) {
    if (this == &o)
        return *this;
    CTimeline* own = m_timeline;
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
    m_copiedRows = o.m_copiedRows;
    m_copyActive = o.m_copyActive;
    m_copyFrameCount = o.m_copyFrameCount;
    m_copyFirstRow = o.m_copyFirstRow;
    m_copyFirstRowAgain = o.m_copyFirstRowAgain;
    m_selectedRows = o.m_selectedRows;
    m_anchorRow = o.m_anchorRow;
    m_rowsValid = o.m_rowsValid;
    m_timelineLength = o.m_timelineLength;
    m_timeline = own;
    return *this;
}

// Binds the grid to a timeline and rebuilds m_rows with one row per layer, in layer order,
// including layers that will not show. A null timeline changes nothing. Pointers from FindRow and
// indexes into m_rows do not survive this call.
void CTimelineGrid::AttachTimeline(CTimeline* t) {
    if (!t)
        return;
    m_timeline = t;
    m_rows.clear();
    m_currentRowIndex = -1;
    if (t->m_layers.empty())
        return;
    // A timeline holding just one empty layer is treated as having no rows, so the selection and
    // the copied rows, which refer to row positions, are dropped as well.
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
    // m_currentRow has to be set before LayoutRows, which derives m_currentRowIndex from it.
    if (CLayer* current = t->FindLayer(t->m_currentLayerId)) {
        m_currentFrame = t->m_currentFrame;
        m_currentRow = current->m_position;
    }
    LayoutRows();
}

// Gives every row its rectangle from the pane position, the row height and the first visible row.
// Rows above the first visible one get tops above the header instead of being skipped, so the
// index in m_rows still equals the position minus 1.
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
    // The 23 pixels are the header. With pane top 0, row height 20, first visible row 3 and two
    // shown rows above it, y starts at 23 - 40 = -17, which puts rows 1, 2 and 3 at -17, 3 and 23.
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
            // A row that does not show gets a flat rectangle and y is not advanced, so the next
            // shown row starts on the same line and no gap appears.
            row.m_bottom = y;
            row.m_left = m_layerPaneLeft - 1;
        }
        if (static_cast<int32_t>(k) + 1 == m_currentRow)
            m_currentRowIndex = static_cast<int>(k);
    }
}

// Takes a position counted from 1 and returns -1 outside the rows. When there are no rows yet it
// attaches a timeline first, so this lookup can rebuild m_rows and clear the selection.
int32_t CTimelineGrid::GetRowLayerId(int n) {
    if (m_rows.empty())
        AttachTimeline(m_timeline ? m_timeline : GetCurrentTimeline());
    if (n < 1 || n > static_cast<int>(m_rows.size()))
        return -1;
    return m_rows[static_cast<size_t>(n - 1)].m_layerId;
}

void CTimelineGrid::CollectSelectedRowLayerIds(std::vector<int32_t>& ids) {
    // Walks a copy because GetRowLayerId may attach a timeline, which can clear m_selectedRows
    // during the loop. A position with no row adds -1 to ids.
    for (const auto& sel : std::vector<CSelectedRow>(m_selectedRows))
        ids.push_back(GetRowLayerId(sel.m_position));
}

// The result points into m_rows and is valid until the rows are rebuilt.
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

// The anchor can outlive the selection: it is reset to -1 when resetAnchor is set and otherwise
// keeps its row.
void CTimelineGrid::ClearSelectedRows(bool resetAnchor) {
    m_selectedRows.clear();
    if (resetAnchor)
        m_anchorRow = -1;
}

// Finds the layer that owns an effect layer, and which of the owner's effects that layer stands
// for. It searches the current timeline, not m_timeline, and leaves index untouched when it
// returns null.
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
    // Effect layers follow their owner in the order of its effects, so the distance gives the
    // effect's index: owner at 4 and effect layer at 6 give 6 - 4 - 1 = 1. An effect layer placed
    // before its owner gives a negative index, which is why callers check for it.
    index = layerAt - ownerAt - 1;
    return timeline->m_layers[static_cast<size_t>(ownerAt)].get();
}

// Decides which layers take up space in both panes; layout, painting, metrics and hit testing all
// ask here, which keeps them in step. The order of the tests matters: a collapsed owner hides its
// effect and sound rows before their kind is looked at.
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
    // An empty layer is shown when sound layers follow it, because it then serves as the heading
    // of that group.
    if (layer.IsEmpty())
        return layer.CountFollowingSoundLayers() > 0;
    const CInstance* first = layer.GetFirstElement();
    if (!first)
        return false;
    // An element without effects has nothing to show on the grid, so its row appears only with the
    // editor's show-all setting.
    return !first->m_effects.empty() || GetEditorState().m_showAllElements;
}

// ---- The panel's side ----

void CTimelineGrid::SetLayerPaneRect(CTimeline* timeline, int32_t left, int32_t top, int32_t width) {
    m_timeline = timeline;
    m_layerPaneLeft = left;
    m_layerPaneTop = top;
    m_layerPaneWidth = width;
}

// Reports whether the stored geometry changed. m_paneHeight is compared too because the layer pane
// can set it separately, so it may differ while the frame pane's own height is the same.
bool CTimelineGrid::SetFramePaneRect(int32_t left, int32_t top, int32_t width, int32_t height) {
    const bool changed = left != m_framePaneLeft || top != m_framePaneTop || width != m_framePaneWidth ||
                         height != m_framePaneHeight || height != m_paneHeight;
    m_framePaneLeft = left;
    m_framePaneTop = top;
    m_framePaneWidth = width;
    m_framePaneHeight = m_paneHeight = height;
    return changed;
}

// Rebuilds the copied rows from the given rows. The frame count is recorded for whole rows and is
// 0 for the others. An empty list just clears the copied rows and leaves the other copy fields as
// they were.
void CTimelineGrid::SelectLayers(const std::vector<CSelectedRow>& rows) {
    auto frameCount = [&](int32_t position) {
        const CTimeline* t = m_timeline ? m_timeline : GetCurrentTimeline();
        const CLayer* layer = t ? t->FindLayer(GetRowLayerId(position)) : nullptr;
        return layer ? layer->GetFrameCount() : 0;
    };
    m_copiedRows.clear();
    for (const CSelectedRow& row : rows) {
        CCopiedRow copied;
        copied.m_wholeRow = row.m_wholeRow;
        copied.m_frameCount = row.m_wholeRow ? frameCount(row.m_position) : 0;
        copied.m_position = row.m_position;
        m_copiedRows.push_back(copied);
    }
    if (rows.empty())
        return;
    m_copyActive = 1;
    // The overall count and first row come from the first entry of the list, which is not
    // necessarily the topmost row.
    m_copyFrameCount = frameCount(rows.front().m_position);
    m_copyFirstRow = m_copyFirstRowAgain = rows.front().m_position;
}

// ---- Metrics and bars ----

bool CTimelineGrid::GetMetrics(GridMetrics& m) const {
    const CTimeline* timeline = GetCurrentTimeline();
    if (!timeline || m_rowHeight <= 0 || m_cellWidth <= 0)
        return false;
    // This is the pane height less the 23 pixel header, divided by the row height and rounded up.
    // With row height 20, a height of 123 gives 119 / 20 = 5 and a height of 124 gives 6, so a
    // partly visible row counts.
    m.rowsThatFit = (m_framePaneHeight + m_rowHeight - 24) / m_rowHeight;
    m.columnsThatFit = (m_cellWidth + m_framePaneWidth - 1) / m_cellWidth;
    m.left = m_framePaneLeft;
    m.top = m_framePaneTop + 23;
    m.right = m_framePaneLeft + m_framePaneWidth - 1;
    m.bottomLimit = m_framePaneHeight + m_framePaneTop + 2;
    m.shownRows = 0;
    // Counts the shown rows from the first visible one to the end of the timeline, so the result
    // can be larger than rowsThatFit.
    for (size_t k = static_cast<size_t>(std::max(m_firstVisibleRow - 1, 0)); k < timeline->m_layers.size(); ++k)
        if (ShowsRow(*timeline->m_layers[k]))
            ++m.shownRows;
    // The product is taken in 64 bits, then limited to the pane, so many rows cannot overflow it.
    m.contentBottom = static_cast<int32_t>(
        std::min<int64_t>(int64_t{m.shownRows} * m_rowHeight + m.top, m.bottomLimit));
    return true;
}

bool CTimelineGrid::GetRowBarRect(const CLayer& layer, BarRect& bar) {
    const CGridRow* row = FindRow(layer.m_id);
    if (!row)
        return false;
    return GetLayerBarRect(layer, row->m_top, row->m_bottom, bar);
}

// Turns a layer's frame range into pixels and decides which ends get a cap. It returns false when
// the layer has no bar range; true alone does not mean something is visible, since capMode may
// still have its BarRect default.
bool CTimelineGrid::GetLayerBarRect(const CLayer& layer, int32_t top, int32_t bottom, BarRect& bar) const {
    bar = BarRect();
    bar.top = top;
    bar.bottom = bottom;
    bar.left = m_framePaneLeft;
    bar.right = m_framePaneLeft + m_framePaneWidth - 1;
    if (m_cellWidth <= 0 || !layer.GetBarRange(GetCurrentMovie(), bar.first, bar.last, bar.barKind))
        return false;
    const int64_t f0 = m_firstVisibleFrame, w = m_cellWidth, c = VisibleColumns();
    const int64_t first = bar.first, last = bar.last;
    // Limits results to the 32-bit range, because a far frame times a wide cell can exceed it.
    auto pixel = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    if (last < f0)
        return true; // out of view to the left
    // The bar's end is in view. With first visible frame 1, cell width 8, pane left 100 and 10
    // columns, frames 3 to 5 give left 100 + 2 * 8 = 116 and right 5 * 8 + 100 - 1 = 139, which is
    // three cells of 8 pixels with both ends included.
    if (last <= f0 + c - 1) {
        bar.right = pixel((last - f0 + 1) * w + m_framePaneLeft - 1);
        if (first < f0) {
            bar.capMode = kCapRight;
        } else {
            bar.left = pixel((first - f0) * w + m_framePaneLeft);
            bar.capMode = kCapsBoth;
        }
        return true;
    }
    // The end lies beyond the right edge here, so a bar that also starts before the view fills the
    // pane's full width with no caps.
    if (first < f0) {
        bar.capMode = kCapsOutside;
    } else if (first < f0 + c - 1) {
        bar.left = pixel(m_framePaneLeft + (first - f0) * w);
        bar.capMode = kCapLeft;
    }
    return true;
}

// Shifts what a layer's bar stands for by delta frames and reports whether something moved. An
// effect layer changes its own effect and supports moving or changing one end; the other layers
// accept a whole move and pass it on to the effects or sounds they head.
bool CTimelineGrid::ShiftLayerBar(CLayer& layer, int delta, bool move, bool startOnly) {
    if (layer.m_kind == LayerKind::Effect) {
        int index = 0;
        CLayer* owner = FindOwnerOf(&layer, index);
        CInstance* instance = owner ? owner->GetFirstElement() : nullptr;
        if (!instance || index < 0 || static_cast<size_t>(index) >= instance->m_effects.size())
            return false;
        return MoveEffectRange(instance->m_effects[static_cast<size_t>(index)], delta, move, startOnly) != 0;
    }
    if (!move)
        return false;
    // Walks the effect layers and the owner's effects side by side, so the layer conditions and
    // the index bound both have to hold for the walk to go on.
    if (CInstance* instance = layer.GetFirstElement(); instance && !instance->m_effects.empty()) {
        bool moved = false;
        size_t index = 0;
        for (CLayer* next = layer.NextLayer();
             next && next->m_kind == LayerKind::Effect && next->m_ownerId == layer.m_id &&
             index < instance->m_effects.size();
             next = next->NextLayer(), ++index) {
            // The first refusal ends the walk, but effects already shifted stay shifted, so true
            // can mean that part of the group moved. The sound group below follows the same rule.
            if (!MoveEffectRange(instance->m_effects[index], delta, true, false))
                return moved;
            moved = true;
        }
        return moved;
    }
    if (layer.IsSoundLayer())
        return layer.MoveSound(delta);
    if (!layer.IsEmpty())
        return false;
    bool moved = false;
    for (CLayer* next = layer.NextLayer(); next && next->IsSoundLayer(); next = next->NextLayer()) {
        if (!next->MoveSound(delta))
            return moved;
        moved = true;
    }
    return moved;
}

// ---- Painting ----

void CTimelineGrid::LoadBarBitmaps(int slot, quarnel::PixelBuffer first, quarnel::PixelBuffer second) {
    if (slot < 0 || slot >= kBarSlots)
        return;
    BarBitmaps& b = EditPictures().bars[static_cast<size_t>(slot)];
    // The size must be read before first is moved from. It also stands for second, as DrawBar lays
    // out both pictures by this one width and height, so the pair should have equal sizes.
    b.width = first.Width();
    b.height = first.Height();
    b.first = std::make_shared<const quarnel::PixelBuffer>(std::move(first));
    b.second = std::make_shared<const quarnel::PixelBuffer>(std::move(second));
}

// Paints one row's cells in layers: background, then a tint on frames divisible by 5, then the
// separators on top. first is the frame number of the leftmost cell; inRange picks the lighter
// colours for frames within the timeline's length.
void CTimelineGrid::DrawCells(quarnel::DrawContext& dc, int32_t first, int32_t left, int32_t top, int32_t right,
                              int32_t bottom, int32_t cellWidth, bool inRange) const {
    FillBox(dc, left, top, right, bottom, inRange ? 0xFFFFFF : 0xF0F0F0);
    if (cellWidth <= 0)
        return;
    const uint32_t pen = inRange ? 0xD8E9EC : 0xD2E6E6;
    int64_t frame = first;
    for (int64_t x = left; x <= right; x += cellWidth, ++frame) {
        const auto cellLeft = static_cast<int32_t>(x);
        if (frame % 5 == 0)
            FillBox(dc, cellLeft, top, static_cast<int32_t>(std::min<int64_t>(x + cellWidth, right)), bottom,
                    inRange ? 0xF6F6F6 : 0xE7E7E7);
        // The separator lies on the last pixel of the cell to the left, so the first one falls one
        // pixel before left.
        FillBox(dc, cellLeft - 1, top, cellLeft, bottom, pen);
    }
    FillBox(dc, left, bottom, right, bottom + 1, pen);
}

// Splits a row at the end of the timeline, so frames up to the length and frames after it get
// different colours. The part past the length may cover the whole view, a right-hand part, or none
// of it.
void CTimelineGrid::DrawRowCells(quarnel::DrawContext& dc, int32_t left, int32_t top, int32_t right,
                                 int32_t bottom) const {
    const int64_t f0 = m_firstVisibleFrame, length = m_timelineLength;
    if (length < f0) {
        DrawCells(dc, m_firstVisibleFrame, left, top, right, bottom, m_cellWidth, false);
        return;
    }
    if (length < f0 + VisibleColumns() - 1) {
        // With first visible frame 1, length 20, cell width 8 and left 0, end is 160. The first
        // call fills pixels 0 to 159; the second starts at 161 with frame 21 and its first
        // separator covers pixel 160.
        const auto end = static_cast<int32_t>(std::min<int64_t>(left + m_cellWidth * (length - f0 + 1), INT32_MAX));
        DrawCells(dc, m_firstVisibleFrame, left, top, end, bottom, m_cellWidth, true);
        DrawCells(dc, m_timelineLength + 1, end + 1, top, right, bottom, m_cellWidth, false);
        return;
    }
    DrawCells(dc, m_firstVisibleFrame, left, top, right, bottom, m_cellWidth, true);
}

// Returns indexes into m_rows, beginning at the first visible row and skipping layers that take no
// space, until count is reached. Backgrounds and bars both use it, so they cover the same rows.
std::vector<size_t> CTimelineGrid::ShownRowsInView(int count) const {
    std::vector<size_t> shown;
    for (size_t k = static_cast<size_t>(std::max(m_firstVisibleRow - 1, 0));
         k < m_rows.size() && static_cast<int>(shown.size()) < count; ++k) {
        const CLayer* layer = m_timeline ? m_timeline->FindLayer(m_rows[k].m_layerId) : nullptr;
        if (layer && ShowsRow(*layer))
            shown.push_back(k);
    }
    return shown;
}

void CTimelineGrid::DrawRowBackgrounds(quarnel::DrawContext& dc, int count, int32_t left, int32_t right) const {
    for (size_t k : ShownRowsInView(count))
        DrawRowCells(dc, left, m_rows[k].m_top, right, m_rows[k].m_bottom);
}

// Draws a bar from a repeated middle picture and optional end caps, and returns the span between
// the caps, where captions are centred. Without loaded pictures nothing is drawn, yet the span is
// still valid.
std::pair<int32_t, int32_t> CTimelineGrid::DrawBar(quarnel::DrawContext& dc, const BarRect& bar, bool selected,
                                                   const BarStyle& style) const {
    static const BarBitmaps none;
    auto picture = [&](int slot) -> const BarBitmaps& {
        return m_pictures ? m_pictures->bars[static_cast<size_t>(slot)] : none;
    };
    auto choose = [&](const BarBitmaps& b, bool cap) {
        // For styles with swapped caps the caps use the opposite picture of the pair from the
        // middle part.
        const bool second = cap && style.swappedCaps ? !selected : selected;
        return second ? b.second : b.first;
    };
    // Centres by the picture height over rows that include the bottom one: top 23, bottom 42 and
    // height 16 give 23 + 4 / 2 = 25.
    auto centred = [&](const BarBitmaps& b) { return bar.top + (bar.bottom - bar.top - b.height + 1) / 2; };
    const BarBitmaps& leftCap = picture(style.leftCap);
    const BarBitmaps& middle = picture(style.middle);
    const BarBitmaps& rightCap = picture(style.rightCap);
    const bool withLeft = bar.capMode == kCapsBoth || bar.capMode == kCapLeft;
    const bool withRight = bar.capMode == kCapRight || bar.capMode == kCapsBoth;
    const int32_t from = bar.left + (withLeft ? leftCap.width : 0);
    const int32_t to = bar.right - (withRight ? rightCap.width : 0);
    // A middle width of 0 would keep this loop from advancing. The last tile is cut at bar.right
    // and may run under the right cap's place, so the caps have to be drawn afterwards to cover
    // it.
    if (middle.width > 0)
        for (int64_t x = from; x <= to; x += middle.width)
            DrawPicture(dc, choose(middle, false), static_cast<int32_t>(x), centred(middle), bar.right);
    if (withLeft)
        DrawPicture(dc, choose(leftCap, true), bar.left, centred(leftCap), bar.right);
    if (withRight)
        DrawPicture(dc, choose(rightCap, true), bar.right - rightCap.width + 1, centred(rightCap), bar.right);
    return {from, to};
}

void CTimelineGrid::DrawPlainBar(quarnel::DrawContext& dc, const BarRect& bar, bool selected) const {
    DrawBar(dc, bar, selected, {0, 4, 1, false});
}

// Captions show while the current movie asks for effect and sound names in the timeline.
static bool ShowsCaptions() {
    const CMovieModel* movie = GetCurrentMovie();
    return movie && movie->m_showEffectAndSoundNames;
}

void CTimelineGrid::DrawSoundBar(quarnel::DrawContext& dc, const BarRect& bar, bool selected,
                                 const std::string& caption) const {
    const auto [from, to] = DrawBar(dc, bar, selected, {2, 3, 2, true});
    // The width limit comes from the whole bar less 8 pixels, so a bar from 116 to 139 allows 15,
    // while the centring uses the span between the caps.
    if (ShowsCaptions())
        DrawCaption(dc, caption, bar.right - bar.left - 8, from, to, bar.top, bar.bottom);
}

void CTimelineGrid::DrawEffectBar(quarnel::DrawContext& dc, const BarRect& bar, bool selected,
                                  const std::string& caption) const {
    const auto [from, to] = DrawBar(dc, bar, selected, {5, 3, 6, false});
    // Here the limit is measured between the caps, less 2 pixels, so an effect's name stays clear
    // of both ends.
    if (ShowsCaptions())
        DrawCaption(dc, caption, to - from - 2, from, to, bar.top, bar.bottom);
}

void CTimelineGrid::DrawBars(quarnel::DrawContext& dc, int count) {
    for (size_t k : ShownRowsInView(count)) {
        // m_timeline and the layer need no null check: ShownRowsInView returns just rows whose
        // layer it found through m_timeline.
        CLayer* layer = m_timeline->FindLayer(m_rows[k].m_layerId);
        BarRect bar;
        if (!GetRowBarRect(*layer, bar))
            return;
        // A bar that lies outside the visible frames is skipped, as its left and right are still
        // the whole pane's.
        if (bar.capMode == kCapsNone)
            continue;
        const bool selected = IsRowSelected(static_cast<int32_t>(k) + 1);
        switch (bar.barKind) {
        case kBarSound: {
            const CSoundElement* sound = layer->GetSound(GetCurrentMovie());
            DrawSoundBar(dc, bar, selected, sound ? sound->m_name : std::string());
            break;
        }
        case kBarEffect: {
            int index = 0;
            const CLayer* owner = FindOwnerOf(layer, index);
            const CInstance* instance = owner ? owner->GetFirstElement() : nullptr;
            // The index comes from layer positions and may not match the effects list; the bar is
            // then drawn without a caption.
            const bool has = instance && index >= 0 && static_cast<size_t>(index) < instance->m_effects.size();
            DrawEffectBar(dc, bar, selected, has ? instance->m_effects[static_cast<size_t>(index)].m_name : std::string());
            break;
        }
        case kBarSoundGroup:
        case kBarEffects:
            DrawPlainBar(dc, bar, selected);
            break;
        default:
            break;
        }
    }
}

// ---- The two views' painting and row handling ----

namespace {

// The layer list's colours.
constexpr uint32_t kHeaderLine = 0x99A8AC;
constexpr uint32_t kBandLine = 0xF9E18F;
constexpr uint32_t kRowLine = 0xD4D4D4;
constexpr uint32_t kEmptyArea = 0xFBF8F3;
constexpr uint32_t kSelectionBand = 0xC56A31;
constexpr int32_t kHeaderHeight = 23;

bool IsElementKind(LayerKind kind) {
    return kind == LayerKind::Normal || kind == LayerKind::Mask || kind == LayerKind::Masked;
}

bool EqualNoCase(const std::string& a, std::string_view b) {
    // std::tolower is undefined for negative values other than EOF, so bytes above 127 are
    // converted to unsigned char first.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The effect entry an effect row shows, or null.
const EffectEntry* RowEffect(const CLayer& layer) {
    // The returned pointer refers to an entry inside the owner's effects list, so it should not be
    // kept across changes to that list.
    int index = 0;
    const CLayer* owner = CTimelineGrid::FindOwnerOf(&layer, index);
    const CInstance* element = owner ? owner->GetFirstElement() : nullptr;
    if (!element || index < 0 || static_cast<size_t>(index) >= element->m_effects.size())
        return nullptr;
    return &element->m_effects[static_cast<size_t>(index)];
}

// The empty layer that heads sound layers.
bool IsSoundGroupHead(const CLayer& layer) {
    return layer.m_kind != LayerKind::Effect && layer.IsEmpty() && layer.CountFollowingSoundLayers() > 0;
}

} // namespace

// Narrower than ShowsRow: it tests just whether the owner hides the layer. Scrolling and arrow
// keys count steps with this test, while painting uses ShowsRow.
bool CTimelineGrid::IsCollapsedRow(const CLayer& layer) {
    return layer.m_hiddenByOwner;
}

CTimeline* CTimelineGrid::ShownTimeline() const {
    return m_timeline ? m_timeline : GetCurrentTimeline();
}

void CTimelineGrid::SetLayerPaneRect(CTimeline* timeline, int32_t left, int32_t top, int32_t width, int32_t height) {
    SetLayerPaneRect(timeline, left, top, width);
    m_paneHeight = height;
}

void CTimelineGrid::LoadIconBitmap(int pictureId, quarnel::PixelBuffer picture) {
    EditPictures().icons[pictureId] = std::make_shared<const quarnel::PixelBuffer>(std::move(picture));
}

// Creates the picture store on the first load. Painting reads m_pictures directly and copes with
// null, so a grid without pictures never allocates one.
CTimelineGrid::Pictures& CTimelineGrid::EditPictures() {
    if (!m_pictures)
        m_pictures = std::make_unique<Pictures>();
    return *m_pictures;
}

// If no timeline was attached, this binds the grid to the current one. With neither available the
// old rows stay in place.
void CTimelineGrid::RefreshRows() {
    AttachTimeline(ShownTimeline());
}

void CTimelineGrid::DrawIcon(quarnel::DrawContext& dc, int pictureId, int32_t left, int32_t top, int32_t right,
                             int32_t bottom) const {
    if (!m_pictures)
        return;
    const auto found = m_pictures->icons.find(pictureId);
    if (found == m_pictures->icons.end() || !found->second || found->second->IsEmpty())
        return;
    // Copied unscaled from the picture's top left, cut to the box (right and bottom exclusive).
    const int32_t width = std::min(found->second->Width(), right - left);
    const int32_t height = std::min(found->second->Height(), bottom - top);
    if (width <= 0 || height <= 0)
        return;
    quarnel::DrawPath path;
    path.AddRect(left, top, width, height);
    dc.Save();
    dc.SetAntialias(quarnel::Antialias::None);
    dc.Fill(path, quarnel::Paint::Bitmap(found->second, quarnel::Matrix::Translation(left, top), quarnel::Extend::None,
                                         false));
    dc.Restore();
}

void CTimelineGrid::DrawRulerBackground(quarnel::DrawContext& dc) const {
    const int32_t L = m_framePaneLeft, T = m_framePaneTop, R = L + m_framePaneWidth - 1, H = m_framePaneHeight;
    FillBox(dc, L, T, R, T + kHeaderHeight, m_rulerColour);
    for (int32_t y : {T + 21, T + 22, T + H - 3, T + H - 2})
        HorizontalLine(dc, L, R, y, kBandLine);
}

// Paints from back to front: the empty area, the cells of the rows, then the bars over them. It
// reads the row rectangles, so the rows must be attached and laid out beforehand.
void CTimelineGrid::DrawFrameCells(quarnel::DrawContext& dc) {
    const int32_t L = m_framePaneLeft, T = m_framePaneTop, R = L + m_framePaneWidth - 1, H = m_framePaneHeight;
    GridMetrics m;
    // Without rows or usable metrics the whole area under the ruler is painted as empty.
    if (m_rows.empty() || !GetMetrics(m)) {
        FillBox(dc, L, T + kHeaderHeight, R, T + H + 2, kEmptyArea);
        return;
    }
    // Starts where the last shown row ends; when the rows reach the pane's limit this is a thin
    // strip at the bottom.
    FillBox(dc, m.left, m.contentBottom, m.right, m.bottomLimit + 1, kEmptyArea);
    HorizontalLine(dc, m.left, m.right, m.bottomLimit - 2, kHeaderLine);
    DrawRowBackgrounds(dc, m.rowsThatFit, m.left, m.right);
    DrawBars(dc, m.rowsThatFit);
}

// Besides drawing the labels, this sets m_cellWidth: 48 for a button's timeline, and back to 8
// when a 48 is left over from one. DrawFrameCells reads the same field, so the ruler has to come
// first for both to agree after a switch.
void CTimelineGrid::DrawFrameRuler(quarnel::DrawContext& dc) {
    const CTimeline* timeline = ShownTimeline();
    const bool button = timeline && timeline->IsButton();
    if (button)
        m_cellWidth = 48;
    else if (m_cellWidth == 48)
        m_cellWidth = 8;
    const int32_t L = m_framePaneLeft, T = m_framePaneTop, R = L + m_framePaneWidth - 1;
    if (m_cellWidth <= 0)
        return;
    // Frame 1 is not a multiple of 5, so the loop below would not label it.
    if (m_firstVisibleFrame == 1)
        DrawTextAt(dc, "1", L / 5, T + 5, 0);
    int64_t frame = m_firstVisibleFrame;
    // Stops more than 16 pixels short of the right edge, leaving room for the digits. With L =
    // 100, width 8 and first visible frame 1, the label for frame 5 is drawn at 132.
    for (int64_t x = L; x + m_cellWidth - 1 < R - 16; x += m_cellWidth, ++frame)
        if (frame % 5 == 0)
            DrawTextAt(dc, std::to_string(frame), static_cast<int32_t>(x) + (button ? 19 : 0), T + 5, 0);
}

// Paints the layer list: header, summary icons, the visible rows, then the footer. The row
// rectangles must be up to date, as they are used here as stored.
void CTimelineGrid::DrawLayerRows(quarnel::DrawContext& dc) {
    const CTimeline* timeline = ShownTimeline();
    const int32_t L = m_layerPaneLeft, T = m_layerPaneTop, R = L + m_layerPaneWidth - 1, H = m_paneHeight;
    const int32_t rh = m_rowHeight;
    FillBox(dc, L - 1, T, R, T + 21, m_rulerColour);
    HorizontalLine(dc, L, R, T + 21, kBandLine);
    HorizontalLine(dc, L, R, T + 22, kBandLine);
    // The summary covers every layer of the timeline, including those without a visible row. With
    // no timeline the starting values decide the two icons.
    bool anyUnlocked = false, allVisible = true;
    if (timeline)
        for (const auto& layer : timeline->m_layers) {
            anyUnlocked |= (layer->m_flags & CLayer::kEditable) != 0;
            allVisible &= (layer->m_flags & CLayer::kShown) != 0;
        }
    // These boxes use the same offsets from the right edge as the icons in DrawLayerRow, so the
    // header icons stand in line with the columns below.
    DrawIcon(dc, anyUnlocked ? 554 : 552, R - rh + 1, T + 23 - rh, R - 1, T + 21);
    DrawIcon(dc, allVisible ? 553 : 554, R - 2 * rh + 2, T + 23 - rh, R - rh, T + 21);

    if (timeline) {
        int drawn = 0;
        const int wanted = VisibleRows();
        for (size_t k = 0; k < m_rows.size() && drawn < wanted; ++k) {
            const CLayer* layer = timeline->FindLayer(m_rows[k].m_layerId);
            if (!layer || layer->m_position < m_firstVisibleRow || !ShowsRow(*layer))
                continue;
            DrawLayerRow(dc, m_rows[k], static_cast<int32_t>(k) + 1);
            ++drawn;
        }
    }

    // Drawn last so that it covers the part of a bottom row that reaches into the footer strip.
    FillBox(dc, L, T + H - rh, R, T + H - 1, m_rulerColour);
    HorizontalLine(dc, L, R, T + H - rh - 1, kBandLine);
    HorizontalLine(dc, L, R, T + H - rh, kBandLine);
}

// Lays a row out in columns one row height wide: expander, content icon, then for effect and sound
// rows a third icon, then the name, with two state icons at the right. position counts from 1 and
// is used to look up the selection.
void CTimelineGrid::DrawLayerRow(quarnel::DrawContext& dc, const CGridRow& row, int32_t position) {
    const CTimeline* timeline = ShownTimeline();
    CLayer* layer = timeline ? timeline->FindLayer(row.m_layerId) : nullptr;
    if (!layer)
        return;
    const int32_t l = row.m_left, t = row.m_top, r = row.m_right, b = row.m_bottom, rh = m_rowHeight;
    FillBox(dc, l, t, r, b, 0xFFFFFF);
    HorizontalLine(dc, l, r, b, kRowLine);

    const bool effectRow = layer->m_kind == LayerKind::Effect;
    const bool soundLayer = layer->IsSoundLayer();
    const bool empty = layer->IsEmpty();
    const bool soundHead = IsSoundGroupHead(*layer);
    const CInstance* element = layer->GetFirstElement();
    if (IsElementKind(layer->m_kind)) {
        if (!empty && !soundLayer) {
            // The rightmost box shows the kEditable flag and the one beside it kShown;
            // HitTestLayerRow reports clicks there as lock and eye.
            DrawIcon(dc, layer->m_flags & CLayer::kEditable ? 252 : 254, r - rh + 1, b - rh + 2, r - 1, b);
            DrawIcon(dc, layer->m_flags & CLayer::kShown ? 252 : 255, r - 2 * rh + 2, b - rh + 2, r - rh, b);
        }
        // The expander appears where there are rows to fold away: sound layers under a heading, or
        // an element's effects.
        const bool expandable = soundHead || (!empty && element && !element->m_effects.empty());
        if (ShowsRow(*layer) && !soundLayer && expandable)
            DrawIcon(dc, layer->GetCollapsed() ? 516 : 517, l, t, l + rh, b - 1);
        static constexpr int kContentIcons[8] = {0, 518, 519, 520, 521, 522, 523, 496};
        // A sound heading is itself an empty layer, so its kind is set to sound here instead of
        // being asked from the layer.
        const uint8_t kind = soundHead ? static_cast<uint8_t>(kContentSound) : layer->GetContentKind();
        if (kind >= 1 && kind <= 7)
            DrawIcon(dc, kContentIcons[kind], l + rh + 1, t, l + 2 * rh, b + 2);
    }
    const EffectEntry* effect = effectRow ? RowEffect(*layer) : nullptr;
    if (effectRow || soundLayer) {
        int icon = 0;
        if (soundLayer) {
            icon = 571;
        } else if (!element) {
            icon = 572;
        } else if (effect && effect->m_shape) {
            const std::pair<std::string_view, int> paths[] = {{ModelStrings::kPathOval, 529},
                                                              {ModelStrings::kPathLine, 528},
                                                              {ModelStrings::kPathPencil, 527},
                                                              {ModelStrings::kPathPen, 526}};
            // An effect with a shape gets its icon by name, ignoring letter case. A name not in
            // the list leaves icon at 0 and the column blank.
            for (const auto& [name, picture] : paths)
                if (EqualNoCase(effect->m_name, name))
                    icon = picture;
        }
        if (icon)
            DrawIcon(dc, icon, l + 2 * rh, t, l + 3 * rh, t + rh - 1);
    }

    // The selection band starts after the icon columns and ends before the two state icons. With l
    // = 0, r = 199 and row height 20 it runs from 40, or from 60 for effect and sound rows, to
    // before 159.
    const int k = effectRow || soundLayer ? 3 : 2;
    uint32_t textColour = 0;
    if (IsRowSelected(position)) {
        FillBox(dc, l + k * rh, t, r - 2 * rh, b, kSelectionBand);
        textColour = 0xFFFFFF;
    }

    // The first matching source wins: effect name, sound heading, the sound's own name, then the
    // name of the content kind. If none applies the text stays empty and nothing is drawn.
    std::string name;
    if (effectRow) {
        if (effect)
            name = effect->m_name;
    } else if (soundHead) {
        name = ModelStrings::kSoundGroupRow;
    } else if (const CSoundElement* sound = layer->GetSound(GetCurrentMovie())) {
        name = sound->m_name;
    } else if (IsElementKind(layer->m_kind)) {
        const uint8_t kind = layer->GetContentKind();
        if (kind >= 1 && kind <= 7)
            name = ModelStrings::kLayerContentNames[kind];
    }
    const int32_t x = effectRow || soundLayer ? l + 3 * rh + 2 : l + 2 * rh + 2;
    DrawTextAt(dc, name, x, t + 4, textColour);
}

// Finds the row under a point. True with row = -1 means the point is above or below the rows,
// which also sets m_currentFrame to -1; false means no usable row was found and row is unchanged.
// A hit also moves m_currentRowIndex. The three flags are written just when iconTest is set.
bool CTimelineGrid::HitTestLayerRow(int32_t x, int32_t y, int32_t& row, bool iconTest, bool& expander, bool& eye,
                                    bool& lock) {
    if (iconTest)
        expander = eye = lock = false;
    if (y < m_framePaneTop + kHeaderHeight || m_rows.empty() || y > m_rows.back().m_bottom) {
        m_currentFrame = -1;
        row = -1;
        return true;
    }
    const CTimeline* timeline = ShownTimeline();
    for (size_t k = 0; k < m_rows.size(); ++k) {
        const CGridRow& r = m_rows[k];
        if (y < r.m_top || y > r.m_bottom)
            continue;
        CLayer* layer = timeline ? timeline->FindLayer(r.m_layerId) : nullptr;
        if (!layer)
            return false;
        // A row that does not show keeps a flat rectangle on the next row's top line: never hit.
        if (!ShowsRow(*layer))
            continue;
        // Effect and sound rows have no expander or state icons, so their flags stay false.
        if (iconTest && layer->m_kind != LayerKind::Effect && !layer->IsSoundLayer()) {
            // The icon areas are fixed pixel ranges that do not follow the row height. For a row
            // from 0 to 199, the expander is 1 to 19, eye 164 to 180 and lock 183 to 199.
            if (x >= r.m_left + 1 && x <= r.m_left + 19)
                expander = true;
            if (!layer->IsEmpty()) {
                if (x >= r.m_right - 35 && x <= r.m_right - 19)
                    eye = true;
                else if (x >= r.m_right - 16 && x <= r.m_right)
                    lock = true;
            }
        }
        row = static_cast<int32_t>(k) + 1;
        m_currentRowIndex = static_cast<int>(k);
        return true;
    }
    return false;
}

// Replaces the selection with the clicked row, plus the rows that belong to it. For a position
// without a layer it returns false, and the old selection is already gone.
bool CTimelineGrid::OnLayerClick(int32_t row) {
    ClearSelectedRows(true);
    const CTimeline* timeline = ShownTimeline();
    CLayer* layer = timeline && row >= 1 && static_cast<size_t>(row) <= timeline->m_layers.size()
                        ? timeline->FindLayer(GetRowLayerId(row))
                        : nullptr;
    if (!layer)
        return false;
    m_selectedRows.push_back({row, 1});
    int32_t next = row;
    if (const CInstance* element = layer->GetFirstElement();
        layer->m_kind != LayerKind::Effect && element && !element->m_effects.empty()) {
        // Rows are in layer order, so counting next up matches the walk through the layers:
        // clicking row 3, whose element has two effect layers, selects rows 3, 4 and 5.
        for (CLayer* l = layer->NextLayer(); l && l->m_kind == LayerKind::Effect && l->m_ownerId == layer->m_id;
             l = l->NextLayer())
            m_selectedRows.push_back({++next, 1});
    } else if (IsSoundGroupHead(*layer)) {
        for (CLayer* l = layer->NextLayer(); l && l->IsSoundLayer(); l = l->NextLayer())
            m_selectedRows.push_back({++next, 1});
    }
    return true;
}

// Moves the first visible row by count rows, up when negative, without counting collapsed ones. It
// changes just m_firstVisibleRow; the rectangles keep their old places until LayoutRows runs.
void CTimelineGrid::ScrollRows(int count) {
    const CTimeline* timeline = ShownTimeline();
    const auto rows = static_cast<int32_t>(m_rows.size());
    auto collapsed = [&](int32_t position) {
        const CLayer* layer = timeline ? timeline->FindLayer(GetRowLayerId(position)) : nullptr;
        return layer && IsCollapsedRow(*layer);
    };
    if (count < 0) {
        if (m_firstVisibleRow <= 1)
            return;
        // Negated in 64 bits because the smallest int has no positive counterpart in int.
        const int64_t wanted = -int64_t{count};
        int32_t top = m_firstVisibleRow;
        // Finds the topmost row that is not collapsed, which is as far up as the view may go.
        for (int32_t p = 1; p < m_firstVisibleRow; ++p)
            if (!collapsed(p)) {
                top = p;
                break;
            }
        if (m_firstVisibleRow - top <= wanted) {
            m_firstVisibleRow = top;
            return;
        }
        int64_t passed = 0;
        // Collapsed rows are passed without being counted. From row 6 with rows 4 and 5 collapsed,
        // scrolling up by 2 goes through 5 and 4 uncounted, then counts 3 and 2, and stops at 2.
        while (passed < wanted && m_firstVisibleRow > 1)
            if (!collapsed(--m_firstVisibleRow))
                ++passed;
        return;
    }
    if (count == 0)
        return;
    if (rows == 0) {
        m_firstVisibleRow = 0;
        return;
    }
    // A first visible row outside the rows, for example after layers were removed, is brought back
    // to 1 instead of being scrolled.
    if (m_firstVisibleRow > rows || m_firstVisibleRow < 1) {
        m_firstVisibleRow = 1;
        return;
    }
    if (m_firstVisibleRow == rows)
        return;
    if (rows - m_firstVisibleRow <= count) {
        m_firstVisibleRow = rows;
        return;
    }
    int passed = 0;
    while (passed < count && m_firstVisibleRow < rows)
        if (!collapsed(++m_firstVisibleRow))
            ++passed;
}

// Returns the nearest row in the given direction that is not collapsed, or from itself when there
// is none, so callers can store the result unchecked. direction must be 1 or -1; 0 would make no
// progress.
int32_t CTimelineGrid::StepRow(int32_t from, int direction) const {
    const CTimeline* timeline = ShownTimeline();
    const auto rows = static_cast<int32_t>(m_rows.size());
    for (int32_t p = from + direction; p >= 1 && p <= rows; p += direction) {
        const CLayer* layer = timeline ? timeline->FindLayer(m_rows[static_cast<size_t>(p - 1)].m_layerId) : nullptr;
        if (layer && !IsCollapsedRow(*layer))
            return p;
    }
    return from;
}

// Moves the whole selection one row, up for key 38 and down for key 40, along with the current row
// and the anchor. It returns false for other keys, and scrolled tells the caller that the first
// visible row changed and the rows need a new layout.
bool CTimelineGrid::MoveLayerSelection(int key, bool& scrolled) {
    scrolled = false;
    if (key != 38 && key != 40)
        return false;
    const int direction = key == 38 ? -1 : 1;
    const auto rows = static_cast<int32_t>(m_rows.size());
    // If one selected row already touches the end, nothing moves; otherwise the others would close
    // up on it and the selection would lose its shape.
    if (m_selectedRows.empty() || IsRowSelected(direction < 0 ? 1 : rows))
        return false;
    for (CSelectedRow& selected : m_selectedRows)
        selected.m_position = StepRow(selected.m_position, direction);
    if (m_currentRow >= 1)
        m_currentRow = StepRow(m_currentRow, direction);
    if (m_anchorRow >= 1)
        m_anchorRow = StepRow(m_anchorRow, direction);

    // The number of whole rows below the header; a height of 123 with row height 20 gives 5.
    const int32_t fit = m_rowHeight > 0 ? (m_framePaneHeight - kHeaderHeight) / m_rowHeight : 0;
    for (const CSelectedRow& selected : m_selectedRows) {
        if (direction < 0 && selected.m_position < m_firstVisibleRow) {
            m_firstVisibleRow = selected.m_position;
            scrolled = true;
        } else if (direction > 0 && selected.m_position - m_firstVisibleRow > fit) {
            int32_t top = selected.m_position;
            // Steps back from the selected row by the number that fits, skipping collapsed rows.
            // With fit 5 and the view at 1, reaching row 7 makes the distance 6, so the view moves
            // to row 2.
            for (int32_t k = 0; k < fit; ++k)
                top = StepRow(top, -1);
            m_firstVisibleRow = top;
            scrolled = true;
        }
    }
    // Runs after the positions have moved, so the copied rows describe the new selection.
    SelectLayers(m_selectedRows);
    if (m_currentRow >= 1 && m_currentRow <= rows) {
        m_currentRowIndex = m_currentRow - 1;
        // The current layer belongs to the current timeline, so a grid showing a different one
        // must not pass its layer ids on.
        if (m_timeline == GetCurrentTimeline() || !m_timeline)
            SetCurrentLayer(m_rows[static_cast<size_t>(m_currentRowIndex)].m_layerId);
    }
    return true;
}

// Returns the first layer after a group, given either the owner or one of its effect layers. With
// an owner followed by two of its effect layers, both inputs lead to the layer after the second.
// The result is null at the end of the timeline.
CLayer* CTimelineGrid::NextLayerAfterFolder(CLayer* layer) {
    if (!layer)
        return nullptr;
    const int32_t folder = layer->m_kind == LayerKind::Effect ? layer->m_ownerId : layer->m_id;
    CLayer* next = layer->NextLayer();
    while (next && next->m_kind == LayerKind::Effect && next->m_ownerId == folder)
        next = next->NextLayer();
    return next;
}

// For an effect layer this returns the last one in the unbroken run of effect layers from there
// on, possibly the layer itself. For another layer it returns the last effect layer it owns, or
// null when none follows directly.
CLayer* CTimelineGrid::LastLayerOfFolder(CLayer* layer) {
    if (!layer)
        return nullptr;
    if (layer->m_kind == LayerKind::Effect) {
        CLayer* last = layer;
        for (CLayer* next = layer->NextLayer(); next && next->m_kind == LayerKind::Effect; next = next->NextLayer())
            last = next;
        return last;
    }
    CLayer* last = nullptr;
    for (CLayer* next = layer->NextLayer(); next && next->m_kind == LayerKind::Effect && next->m_ownerId == layer->m_id;
         next = next->NextLayer())
        last = next;
    return last;
}
