/*
 * Carries the stage's selection outward to the timeline grid, the button bar, the property pages
 * and the style and text panes. The functions keep no state of their own: they look up the current
 * timeline, movie and panes afresh on each call and write to those and to the shared editor state.
 * The timeline sync changes the current layer and frame as it goes, so a caller that must keep
 * them holds a KeepTimelinePosition around it. The style functions build on one another, from the
 * movie's last styles to style ids to a bitmap fill, and fill the editor state along with the
 * pane.
 */
#include "editor/stage/operations/panel_sync.h"

#include "editor/stage/operations/active_views.h"
#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/layer_ops.h"
#include "editor/stage/operations/main_frame_panes.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/operations/selection_ops.h"
#include "editor/stage/operations/style_ops.h"
#include "editor/stage/operations/transform_panel.h"
#include "editor/stage/text/text_pane.h"
#include "model/contour_set.h"
#include "model/current_movie.h"
#include "model/editor_state.h"
#include "model/fill_style.h"
#include "model/frame.h"
#include "model/instance.h"
#include "model/layer.h"
#include "model/line_style.h"
#include "model/movie_model.h"
#include "model/shape_element.h"
#include "model/text_element.h"
#include "model/text_run.h"
#include "model/timeline.h"
#include "model/timeline_grid.h"
#include "model/timeline_kind.h"
#include "model/undo_history.h"

#include <algorithm>
#include <cstdio>

namespace {

using Bar = ITimelineButtonBar;

void Post(int mask) {
    // Without a button bar nothing is posted, yet the callers still return the mask they worked
    // out.
    if (ITimelineButtonBar* bar = GetActiveViews().buttonBar)
        bar->PostEnableMask(mask);
}

// The grid row (1-based) that shows the layer; -1 when none does.
int32_t RowOf(CTimelineGrid& grid, int32_t layerId) {
    // The subtraction is valid because FindRow gives a pointer into m_rows; the first element
    // becomes row 1.
    const CGridRow* row = grid.FindRow(layerId);
    return row ? int32_t(row - grid.m_rows.data()) + 1 : -1;
}

// The layer, its frame made current, becomes the grid's one selected layer with the effect rows it owns.
void SelectLayerInGrid(CTimeline& timeline, CTimelineGrid& grid, CLayer& layer, int32_t frame) {
    SetCurrentLayer(layer.m_id);
    SetCurrentFrame(frame);
    SetDisplayedFrame(frame);
    // The old selection is cleared through the grid before m_selectedRows is replaced further
    // down.
    grid.ClearSelectedRows(true);
    std::vector<CSelectedRow> rows;
    if (const int32_t row = RowOf(grid, layer.m_id); row > 0)
        rows.push_back({row, 1});
    // Effect layers stand directly after their owner, so the walk stops at the first layer that is
    // no effect or belongs to another. An effect layer chosen by itself gets just its own row.
    if (layer.m_kind != LayerKind::Effect)
        for (CLayer* next = layer.NextLayer();
             next && next->m_kind == LayerKind::Effect && next->m_ownerId == layer.m_id; next = next->NextLayer())
            if (const int32_t row = RowOf(grid, next->m_id); row > 0)
                rows.push_back({row, 1});
    grid.m_selectedRows = rows;
    // A layer without a row leaves the anchor and current row at -1 and adds no row of its own to
    // the selection.
    const int32_t row = RowOf(grid, layer.m_id);
    grid.m_anchorRow = row;
    grid.m_currentRow = row;
    grid.m_currentFrame = frame;
    (void)timeline;
}

bool IsSymbolKind(int32_t kind) {
    return kind == ElementKind::Group || kind == ElementKind::Button || kind == ElementKind::MovieClip ||
           kind == ElementKind::Graphic;
}

int ShowPages(int first, int second) {
    return ShowPropertiesPages({first, second}) ? 1 : 0;
}

IShapePane* ShapePane() {
    return GetMoviePane(&IMainFrame::GetShapePane);
}

} // namespace

// ---- The timeline ----

int SyncTimelineToSelection() {
    // Three cases follow: an element together with one of its effect layers, entries on one layer,
    // and the rest. The single-layer case alone makes its layer and frame current in the grid, and
    // it posts its mask and returns by itself; the other two share the post at the end.
    CTimeline* timeline = GetCurrentTimeline();
    CTimelineGrid* grid = GetCurrentTimelineGrid();
    if (!timeline || !grid) {
        Post(Bar::kNone);
        return Bar::kNone;
    }
    int mask = Bar::kNone;
    const ActiveViews& views = GetActiveViews();
    // Without a stage view or a layers view the selection is not looked at, and the empty mask is
    // posted.
    if (views.stage && views.layers) {
        std::vector<CSelectionItem>* selection = GetSelectionEntries();
        CLayer *owner = nullptr, *effect = nullptr;
        if (selection && GetElementLayers(selection, owner, effect) && owner && effect) {
            // An instance with one of its effect layers.
            const bool follows = owner->NextLayer() == effect;
            // An effect directly after its owner is the topmost of its group and cannot move up;
            // the last layer of the owner's folder cannot move down. An only effect is both, so it
            // gets neither move bit.
            mask = Bar::kAddEffects | Bar::kAddSounds | Bar::kRemove | (follows ? 0 : Bar::kMoveUp);
            if (CTimelineGrid::LastLayerOfFolder(owner) != effect)
                mask |= Bar::kMoveDown;
        } else if (IsSelectionOnOneLayer(selection)) {
            // The first primary entry decides the layer and the frame. Without one the function
            // leaves before posting, so the button bar and the grid stay as they were.
            const auto whole = std::find_if(selection->begin(), selection->end(),
                                            [](const CSelectionItem& entry) { return entry.m_primary; });
            if (whole == selection->end())
                return 0;
            CLayer* layer = timeline->FindLayer(whole->m_layerId);
            if (!layer) {
                Post(Bar::kNone);
                return Bar::kNone;
            }
            mask = Bar::kAddEffects | Bar::kAddSounds;
            // Remove is offered just where the layer holds an element and has at least one effect.
            if (layer->GetFirstElement() && layer->GetEffectCount() > 0)
                mask |= Bar::kRemove;
            // A layer that is not editable keeps the effect and sound bits but gets no move bits.
            if (layer->m_flags & CLayer::kEditable) {
                // Moves are bounded by the layers that hold elements, not by the ends of the
                // timeline. When one layer alone holds elements it is both first and last, and
                // neither move is offered.
                CLayer* first = GetFirstLayerWithElements();
                CLayer* last = GetLastLayerWithElements();
                if (!first) {
                    // Without a layer that holds elements the add and remove bits gathered so far
                    // are dropped, and the grid is left as it was.
                    Post(Bar::kAddSounds);
                    return Bar::kAddSounds;
                }
                if (layer != first)
                    mask |= Bar::kMoveUp;
                if (layer != last)
                    mask |= Bar::kMoveDown;
            }
            Post(mask);
            SelectLayerInGrid(*timeline, *grid, *layer, whole->m_frameNumber);
            return mask;
        } else {
            // Entries on several layers: no current layer.
            grid->ClearSelectedRows(true);
            grid->m_selectedRows.clear();
            // The pointer and the id describe the same layer and are cleared together, so that a
            // later lookup by id does not bring the old layer back.
            timeline->m_currentLayer = nullptr;
            timeline->m_currentLayerId = 0;
            mask = Bar::kAddSounds;
        }
    }
    Post(mask);
    return mask;
}

KeepTimelinePosition::KeepTimelinePosition() {
    // Without a current timeline the fields stay 0 and the destructor compares against that id.
    if (const CTimeline* timeline = GetCurrentTimeline()) {
        m_timelineId = timeline->m_id;
        m_layerId = timeline->m_currentLayerId;
        m_currentFrame = timeline->m_currentFrame;
        m_displayedFrame = timeline->m_displayedFrame;
    }
}

KeepTimelinePosition::~KeepTimelinePosition() {
    CTimeline* timeline = GetCurrentTimeline();
    // Layer ids and frames belong to one timeline. When another has become current in the
    // meantime, writing them there would point it at the wrong place, so it is left alone.
    if (!timeline || timeline->m_id != m_timelineId)
        return;
    timeline->m_currentLayerId = m_layerId;
    // The layer is looked up again by its id, as a pointer saved earlier could outlive its layer.
    // If the layer is gone, the lookup decides what the pointer becomes.
    timeline->m_currentLayer = timeline->FindLayer(m_layerId);
    timeline->m_currentFrame = m_currentFrame;
    timeline->m_displayedFrame = m_displayedFrame;
}

// ---- Property pages ----

int UpdatePanelsForSelection(const std::vector<CSelectionItem>* selection, int target) {
    if (!selection || selection->empty()) {
        // A page the user chose for the movie or a frame stays.
        const IMainFrame* frame = GetMainFrame();
        const int shown = frame ? frame->GetPropertiesPage().first : 0;
        // Kept pages give 0, and neither the Actions target nor the Transform panel is touched.
        if (shown == 3 || shown == 4)
            return 0;
        return ShowPages(1, 1);
    }
    CLayer *layer = nullptr, *effect = nullptr;
    // When no single layer can be named, several entries bring up the shared page and a lone one
    // leaves the pages as they are.
    if (!GetElementLayers(selection, layer, effect))
        return selection->size() > 1 ? ShowPages(0, 8) : 0;
    // An element on a hidden or locked layer counts as none, so its pages are not offered for
    // editing.
    const CInstance* first = layer && (layer->m_flags & CLayer::kShown) && (layer->m_flags & CLayer::kEditable)
                                 ? layer->GetFirstElement()
                                 : nullptr;
    if (!first || first->m_refs.empty())
        return ShowPages(1, 1);
    const int32_t kind = first->FirstKind();
    int result = 0;
    if (kind == ElementKind::Shape)
        result = ShowPages(6, 3);
    else if (IsSymbolKind(kind))
        result = ShowPages(9, 6);
    else if (kind == ElementKind::Text)
        result = ShowPages(5, 2);
    else
        return ShowPages(1, 1);
    // The pages come first, then the panels are filled. From here the result is that of
    // SetActionTarget, and for a shape found in the movie it is whether the pane could show its
    // styles.
    result = SetActionTarget(target);
    UpdateTransformPanel();
    if (IsSymbolKind(kind))
        if (IInstancePane* pane = GetMoviePane(&IMainFrame::GetInstancePane))
            pane->ShowSelection();
    if (kind == ElementKind::Shape)
        if (const CShapeElement* shape = FindMovieShape(first->FirstElementId()))
            result = ShowStylesInShapePane(*shape) ? 1 : 0;
    return result;
}

int UpdatePanelsForFrames() {
    // The frame pane gets its content before its page is brought up.
    ShowFrameProperties();
    return ShowPages(kFramePageKind, kFrameTabSet);
}

// ---- The stroke and fill pane ----

void ShowStyleIdsInShapePane(int32_t fillId, int32_t lineId) {
    CEditorState& state = GetEditorState();
    const CLineStyle* line = GetMovieLineStyle(lineId);
    // Colours are packed with alpha in the top byte: 0x64FF0000 splits into colour 0xFF0000 and
    // alpha 100.
    const float width = line ? line->m_width : 1.0f;
    const uint32_t colour = line ? line->m_colour & 0xFFFFFF : 0xFFFFFF;
    const uint8_t alpha = line ? uint8_t(line->m_colour >> 24) : 100;
    // The stroke-on state is the tools' own.
    state.m_strokeWidth = width;
    // The editor state is set before any pane is asked for, so the drawing tools get the stroke
    // even when no pane is open.
    state.m_strokeColour = colour;
    state.m_strokeAlpha = alpha;
    const CFillStyle* fill = GetMovieFillStyle(fillId);
    if (!fill) {
        if (IShapePane* pane = ShapePane()) {
            // A missing line style shows as width 0 in the pane, while the editor state keeps 1.0.
            pane->SetStroke(line ? width : 0.0f, colour, alpha);
            pane->SetNoFill();
        }
        state.m_fillKind = FillType::None;
        state.m_fillColour = 0xFFFFFF;
        state.m_fillAlpha = 100;
        return;
    }
    std::vector<int32_t> ratios, colours;
    // Capped by the size of the editor state's stop array, because the copy further down writes to
    // it with the same count.
    const int used = std::min<int>(fill->m_gradient.UsedStops(), int(state.m_stops.size()));
    for (int k = 0; k < used; ++k) {
        ratios.push_back(fill->m_gradient.m_stops[k].m_ratio);
        colours.push_back(int32_t(fill->m_gradient.m_stops[k].m_colour));
    }
    ShowStyleInShapePane(line ? 1 : 0, width, colour, alpha, fill->m_type, fill->m_colour & 0xFFFFFF,
                         uint8_t(fill->m_colour >> 24), int32_t(ratios.size()), ratios.data(), colours.data(),
                         fill->m_bitmapRef);
    state.m_fillKind = fill->m_type;
    // Just the fields of the fill's own kind are written; a solid colour set earlier survives
    // while a gradient or bitmap is current.
    switch (fill->m_type) {
    case FillType::Solid:
        state.m_fillColour = fill->m_colour & 0xFFFFFF;
        break;
    case FillType::LinearGradient:
    case FillType::RadialGradient:
        state.m_stopCount = used;
        for (int k = 0; k < used; ++k)
            state.m_stops[size_t(k)] = fill->m_gradient.m_stops[k];
        break;
    case FillType::Bitmap:
        state.m_bitmapRef = fill->m_bitmapRef;
        // ShowStyleInShapePane has already been given the bitmap's id; this call also selects the
        // image in the pane's list.
        ShowBitmapFillInShapePane(fill->m_bitmapRef);
        break;
    default:
        break;
    }
    // Set for each kind of fill, from the top byte of the style's plain colour, even where
    // gradient stops carry colours of their own.
    state.m_fillAlpha = uint8_t(fill->m_colour >> 24);
}

void ShowBitmapFillInShapePane(int32_t imageId) {
    IShapePane* pane = ShapePane();
    CMovieModel* movie = GetCurrentMovie();
    if (!pane || !movie)
        return;
    pane->SetFillKind(FillType::Bitmap);
    pane->EditFill();
    pane->OnFillKindChanged();
    // The pane selects by position in the image list, so the id has to be translated first.
    pane->SetBitmapSelection(movie->GetImageIndex(imageId));
    pane->RepaintFillSwatch();
}

void ShowDefaultStylesInShapePane() {
    if (IShapePane* pane = GetMainFrame() ? GetMainFrame()->GetShapePane() : nullptr) {
        // The old bitmap choice is cleared before the styles are shown. The other way round, a
        // last used bitmap fill would be selected and then wiped again.
        pane->SetBitmapSelection(-1);
        pane->SetBitmapListReload();
        if (CMovieModel* movie = GetCurrentMovie())
            ShowStyleIdsInShapePane(movie->m_fillStyles.m_lastId, movie->m_lineStyles.m_lastId);
        pane->RepaintColourArea();
    }
    // Runs even when there is no stroke and fill pane.
    RefreshMoviePropertiesPane();
}

// ---- The text pane ----

namespace {

// The element's own defaults.
TextFormat DefaultFormat(const CTextElement& text) {
    TextFormat f;
    f.textType = text.m_textType;
    f.fontName = text.m_fontName;
    f.size = text.m_fontSize;
    f.weight = text.m_fontWeight;
    f.italic = text.m_italic;
    f.colour = text.m_colour;
    f.alignment = text.m_alignment;
    f.lineSpacing = text.m_lineSpacing;
    f.indent = text.m_indent;
    f.leftMargin = text.m_leftMargin;
    f.rightMargin = text.m_rightMargin;
    f.charPosition = 0;
    f.charSpacing = text.m_lineSpacing;
    return f;
}


void ShowNameAndOptions(const CInstance& instance, const CTextElement& text) {
    SetTransformPanelName(instance.InstanceName());
    TextPaneOptions options;
    // The numbered option fields get their meaning here: 1 is selectable, 2 the border, 3
    // editable.
    options.selectable = text.m_option1;
    options.showBorder = text.m_option2;
    options.editable = text.m_option3;
    options.lineType = text.m_lineType;
    options.maxChars = text.m_maxChars;
    options.variableName = text.m_variableName;
    SetTextPaneOptions(options);
}

} // namespace

void ShowTextFormatInPane() {
    IStageView* stage = GetActiveViews().stage;
    // While a text editor is open on the stage the pane is not overwritten from the stored
    // element.
    if (!stage || stage->HasTextEditor() || !GetCurrentTimeline() || !GetSelection())
        return;
    const CInstance* instance = GetSelectedTextInstance();
    const CTextElement* text = instance ? FindMovieLibraryObject(instance->FirstElementId()) : nullptr;
    if (!text)
        return;
    // Without runs there is no run format to read. A Dynamic text falls back on the element's own
    // values; for other types the pane keeps what it shows.
    if (text->m_runs.empty()) {
        if (text->m_textType == TextType::Dynamic) {
            ShowNameAndOptions(*instance, *text);
            SetTextPaneFormat(DefaultFormat(*text));
        }
        return;
    }
    const CTextRun& first = *text->m_runs.front();
    const CTextRun& last = *text->m_runs.back();
    // The text's type is read from its first run here, not from the element.
    const int type = first.m_wholeText;
    if (type == TextType::Dynamic || type == TextType::Html) {
        if (type == TextType::Html && (!first.m_url.empty() || first.m_target != -1) &&
            (first.m_url == last.m_url || first.m_target == last.m_target))
            SetTextPaneLink(first.m_url, first.m_target);
        ShowNameAndOptions(*instance, *text);
        if (type == TextType::Html) {
            // An HTML text shows its first run alone, even when later runs differ.
            SetTextPaneFormat(FormatOfRun(first));
        } else {
            // A Dynamic text is the element's defaults with size, character position and spacing
            // taken from the first run.
            TextFormat f = DefaultFormat(*text);
            f.size = first.m_fontSize;
            f.charPosition = first.m_charPosition;
            f.charSpacing = first.m_runOption;
            SetTextPaneFormat(f);
        }
        return;
    }
    // What is left is static text, whose runs are compared over the whole range.
    SetTextPaneFormat(SharedFormat(text->m_runs, 0, text->m_runs.size()));
}

// ---- The document properties page ----

std::string FormatFrameRate(float rate) {
    char text[32];
    // The digit is cut, not rounded: 12.5 gives 125 % 10 = 5 and shows as "12.5", 12.05 gives 120
    // % 10 = 0 and shows as "12".
    const int tenths = int(rate * 10.0f) % 10;
    if (tenths != 0)
        std::snprintf(text, sizeof text, "%.1f", double(rate));
    else
        std::snprintf(text, sizeof text, "%d", int(rate));
    return text;
}

void RefreshMoviePropertiesPane() {
    CMovieModel* movie = GetCurrentMovie();
    IMoviePropertiesPane* page = GetMoviePane(&IMainFrame::GetMoviePropertiesPane);
    // The pane and the movie are both needed; a missing one leaves the page as it is.
    if (!movie || !page)
        return;
    page->ShowMovieSettings(FormatFrameRate(movie->m_frameRate), std::to_string(movie->m_stageWidth),
                            std::to_string(movie->m_stageHeight), movie->m_background);
}

// ---- Display items ----

CInstance* FindTextInstanceOfDisplayItem(const CContourSet* item) {
    // The item is traced by layer id, frame number and instance id, so an item whose object has
    // since been deleted gives null instead of a stale pointer.
    CTimeline* timeline = GetCurrentTimeline();
    CLayer* layer = item && timeline ? timeline->FindLayer(item->m_layerId) : nullptr;
    if (!layer)
        return nullptr;
    for (const auto& frame : layer->m_frames) {
        if (!frame || frame->m_frameNumber != item->m_frameNumber)
            continue;
        // The first instance with the id settles the answer, also when it is no text. The pointer
        // returned stays owned by its frame.
        for (const auto& instance : frame->m_instances)
            if (instance->m_instanceId == item->m_instanceId)
                return instance->FirstKind() == ElementKind::Text ? instance.get() : nullptr;
    }
    return nullptr;
}
