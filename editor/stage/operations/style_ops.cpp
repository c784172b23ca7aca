/*
 * Changes the editor's current stroke and fill and shows styles in the shape pane. The setters
 * hand their values to the shared CEditorState, then have the stage collect its elements again and
 * repaint. The display functions gather a style from that state, from the selected element's
 * contour or from a shape, and mostly pass it through ShowStyleInShapePane, which ends by syncing
 * the spectrum and storing the style. Colour words of contours and movie styles hold the colour in
 * the low 24 bits and the alpha in the top byte, so they are split before they reach the pane.
 */
#include "editor/stage/operations/style_ops.h"

#include "editor/stage/operations/active_views.h"
#include "editor/stage/operations/main_frame_panes.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/operations/selection_ops.h"
#include "editor/stage/operations/tools.h"
#include "model/contour_set.h"
#include "model/current_movie.h"
#include "model/editor_state.h"
#include "model/instance.h"
#include "model/movie_model.h"
#include "model/shape_element.h"
#include "model/timeline.h"

#include <vector>

namespace {

// Looked up anew on each call and may be null, so callers test the result before using it.
IShapePane* Pane() {
    return GetMoviePane(&IMainFrame::GetShapePane);
}

// The stage's elements re-collected and repainted now.
void RepaintStage() {
    if (IStageView* stage = GetActiveViews().stage) {
        // The stale mark has to come first: RedrawNow paints at once and would otherwise use the
        // elements collected before the change.
        stage->SetDisplayStale();
        stage->RedrawNow();
    }
}

// Takes the top byte of a packed word: 0x64FF0000 gives 0x64, an alpha of 100.
uint8_t AlphaOf(uint32_t word) {
    return static_cast<uint8_t>(word >> 24);
}

// A fill style's stops as the pane takes them.
struct Stops {
    std::vector<int32_t> ratios, colours;
};

Stops StopsOf(const CGradient& gradient) {
    Stops s;
    // Both vectors grow together, so index k means the same stop in each and either size serves as
    // the stop count.
    for (int k = 0; k < gradient.UsedStops(); ++k) {
        s.ratios.push_back(gradient.m_stops[k].m_ratio);
        s.colours.push_back(static_cast<int32_t>(gradient.m_stops[k].m_colour));
    }
    return s;
}

void ShowFill(const CFillStyle& fill, int32_t on, float width, uint32_t colour, uint8_t alpha) {
    // The stops stay in this local until the call returns, because the pane function gets only raw
    // pointers into its vectors.
    const Stops s = StopsOf(fill.m_gradient);
    ShowStyleInShapePane(on, width, colour, alpha, fill.m_type, fill.m_colour & 0xFFFFFF, AlphaOf(fill.m_colour),
                         static_cast<int32_t>(s.ratios.size()), s.ratios.data(), s.colours.data(), fill.m_bitmapRef);
}

} // namespace

// ---- Setters ----

void SetLineStyle(int32_t on, float width, uint32_t colour, uint8_t alpha, bool undo) {
    GetEditorState().SetStroke(on, width, colour, alpha, undo);
    RepaintStage();
}

void SetStrokeWidth(float width, bool undo) {
    GetEditorState().SetStrokeWidth(width, undo);
    RepaintStage();
}

void SetStrokeColor(uint32_t colour, bool undo) {
    GetEditorState().SetStrokeColour(colour, undo);
    RepaintStage();
}

void SetStrokeAlpha(uint8_t alpha, bool undo) {
    GetEditorState().SetStrokeAlpha(alpha, undo);
    RepaintStage();
}

void SetFillStyle(int32_t kind, uint32_t colour, uint8_t alpha, int32_t count, const int32_t* ratios,
                  const int32_t* colours, int32_t bitmapId, bool undo) {
    GetEditorState().SetFill(kind, colour, alpha, count, ratios, colours, bitmapId, undo);
    RepaintStage();
}

void SetFillAlpha(uint8_t alpha, bool undo) {
    GetEditorState().SetFillAlpha(alpha, undo);
    RepaintStage();
}

void ApplyCurrentStroke() {
    // The stroke is reapplied while the selection still exists; clearing the selection first would
    // leave it nothing to act on.
    GetEditorState().ReapplyStroke();
    InvalidateCurrentContours();
    ClearTimelineSelection();
    RedrawStage(true);
}

void ApplyCurrentFill() {
    CTimeline* timeline = GetCurrentTimeline();
    if (timeline && !timeline->m_selection.empty())
        timeline->ApplyFillToSelection();
}

// ---- The pane ----

void ShowStyleInShapePane(int32_t strokeOn, float strokeWidth, uint32_t strokeColour, uint8_t strokeAlpha,
                          int32_t fillKind, uint32_t fillColour, uint8_t fillAlpha, int32_t stopCount,
                          const int32_t* ratios, const int32_t* colours, int32_t bitmapId) {
    IShapePane* pane = Pane();
    if (!pane)
        return;
    // Only the value 1 counts as stroke on. Anything else sends width 0, with the colour and alpha
    // still passed along.
    pane->SetStroke(strokeOn == 1 ? strokeWidth : 0.0f, strokeColour, strokeAlpha);
    switch (fillKind) {
    case FillType::None:
        pane->SetNoFill();
        break;
    case FillType::Solid:
        pane->SetSolidFill(fillColour, fillAlpha);
        break;
    case FillType::LinearGradient:
        pane->SetLinearFill(ratios, colours, stopCount);
        break;
    case FillType::RadialGradient:
        pane->SetRadialFill(ratios, colours, stopCount);
        break;
    case FillType::Bitmap:
        pane->SetBitmapFill(bitmapId);
        break;
    // An unknown kind leaves the pane's fill as it was, while the stroke set above is still synced
    // and stored.
    default:
        break;
    }
    // Both calls come after the stroke and fill are set, so that they work on the complete new
    // style.
    pane->SyncSpectrumToColor();
    pane->StoreStyle();
}

void ShowCurrentStyleInShapePane() {
    const CEditorState& s = GetEditorState();
    std::vector<int32_t> ratios, colours;
    // Bounded by the array size as well as the stored count, so a larger count cannot read past
    // m_stops. The pane is then given the number of stops really copied.
    for (int32_t k = 0; k < s.m_stopCount && k < CEditorState::kMaxStops; ++k) {
        ratios.push_back(s.m_stops[k].m_ratio);
        colours.push_back(static_cast<int32_t>(s.m_stops[k].m_colour));
    }
    ShowStyleInShapePane(s.m_strokeOn, s.m_strokeWidth, s.m_strokeColour, s.m_strokeAlpha, s.m_fillKind,
                         s.m_fillColour & 0xFFFFFF, s.m_fillAlpha, static_cast<int32_t>(ratios.size()), ratios.data(),
                         colours.data(), s.m_bitmapRef);
}

void ShowSolidFillInShapePane(uint32_t colour) {
    IShapePane* pane = Pane();
    if (!pane)
        return;
    pane->SetSolidFill(colour, pane->GetFillAlpha());
    // The state is written only when the pane exists, and StoreStyle is not called here, unlike in
    // the full style display.
    GetEditorState().m_fillColour = colour;
    pane->SyncSpectrumToColor();
}

void ShowSelectionStyleInShapePane() {
    if (!Pane())
        return;
    std::vector<CSelectionItem>* entries = GetCurrentSelection();
    const CSelectionItem* current = nullptr;
    // Looks for the entry flagged primary; without one, current stays null and the editor's
    // current style is shown.
    if (entries)
        for (const CSelectionItem& e : *entries)
            if (e.m_primary) {
                current = &e;
                break;
            }
    CLayer* layer = nullptr;
    CLayer* effect = nullptr;
    const CInstance* instance = nullptr;
    if (current && GetElementLayers(entries, layer, effect) && layer)
        instance = layer->GetFirstElement();
    // Kind 0 stands for no usable element here. It fails the kind test below, so no contour is
    // looked up.
    const int32_t kind = instance && !instance->m_refs.empty() ? instance->m_refs.front().m_kindIndex : 0;
    const CContourSet* set =
        current && (kind == 1 || kind == 7 || kind == 10)
            ? FindDisplayItem(current->m_layerId, current->m_frameNumber, current->m_instanceId)
            : nullptr;
    const CContour* contour = set ? set->FirstContour() : nullptr;
    if (!contour) {
        ShowCurrentStyleInShapePane();
        return;
    }
    // These values hold for a contour without stroke. With on at 0 the pane gets width 0, so the
    // 1.0 here is not shown.
    int32_t on = 0;
    float width = 1.0f;
    uint32_t colour = 0xFFFFFF;
    uint8_t alpha = 100;
    if (contour->m_stroked) {
        on = 1;
        // For kind 1 the width comes from the movie's line style when that is found, otherwise
        // from the contour's own copy. Colour and alpha come from the contour in either case.
        const CLineStyle* style = kind == 1 ? GetMovieLineStyle(contour->m_lineStyleRef) : nullptr;
        width = style ? style->m_width : contour->m_lineStyle.m_width;
        colour = contour->m_lineStyle.m_colour & 0xFFFFFF;
        alpha = AlphaOf(contour->m_lineStyle.m_colour);
    }
    if (contour->m_fillStyle.m_type == FillType::None) {
        ShowStyleInShapePane(on, width, colour, alpha, 0, 0xFFFFFF, 100, 0, nullptr, nullptr, -1);
        return;
    }
    ShowFill(contour->m_fillStyle, on, width, colour, alpha);
}

bool ShowStylesInShapePane(const CShapeElement& shape) {
    IShapePane* pane = Pane();
    CMovieModel* movie = GetCurrentMovie();
    if (!pane || !movie)
        return false;
    // The mode switch precedes the style checks, so it takes effect even when the function then
    // returns false.
    if (movie->m_toolOptions[0] == kToolTransform || movie->m_toolOptions[0] == kToolReshape)
        pane->SetToolMode(9);
    // A fill counts only if the first region is closed. An open path with a fill id is therefore
    // shown by its line alone, if it has one.
    const bool wantFill = shape.m_fillStyleId != 0 && !shape.m_regions.empty() && shape.m_regions.front().m_closed;
    const bool wantLine = shape.m_lineStyleId > 0;
    const CFillStyle* fill = wantFill ? GetMovieFillStyle(shape.m_fillStyleId) : nullptr;
    const CLineStyle* line = wantLine ? GetMovieLineStyle(shape.m_lineStyleId) : nullptr;
    // Fails before any style reaches the pane: when a wanted style is missing from the movie, or
    // when neither fill nor line is wanted.
    if ((wantFill && !fill) || (wantLine && !line) || (!fill && !line))
        return false;
    if (line && !fill) {
        pane->SetStroke(line->m_width, line->m_colour & 0xFFFFFF, AlphaOf(line->m_colour));
        pane->SetNoFill();
        pane->SyncSpectrumToColor();
        pane->StoreStyle();
        return true;
    }
    if (line)
        ShowFill(*fill, 1, line->m_width, line->m_colour & 0xFFFFFF, AlphaOf(line->m_colour));
    else
        ShowFill(*fill, 0, 0.0f, 0, 0);
    return true;
}

void ResetStyleForStage() {
    CEditorState& s = GetEditorState();
    // The state is changed before the pane is looked up, so the reset holds even while there is no
    // pane.
    s.m_strokeOn = 1;
    s.m_fillKind = FillType::Solid;
    IShapePane* pane = Pane();
    if (!pane)
        return;
    pane->SetStroke(s.m_strokeWidth, s.m_strokeColour, s.m_strokeAlpha);
    pane->SetSolidFill(s.m_fillColour & 0xFFFFFF, 100);
    pane->SyncSpectrumToColor();
    pane->StoreStyle();
}

void SetShapePaneColor(uint32_t colour) {
    if (IShapePane* pane = Pane())
        pane->TakePickedColour(colour & 0xFFFFFF);
}

void RefreshShapePane() {
    IShapePane* pane = Pane();
    CMovieModel* movie = GetCurrentMovie();
    if (!pane || !movie)
        return;
    const int32_t images = movie->GetImageCount();
    // Without images no list index is valid, so the selection becomes -1 and the fill kind falls
    // back to solid.
    if (images == 0) {
        pane->SetBitmapSelection(-1);
        pane->SetFillKind(FillType::Solid);
        pane->RepaintColourArea();
        pane->UpdateControls();
        return;
    }
    // Keeps a valid choice and otherwise takes the first image: with 3 images, 0 to 2 stay, while
    // -1 or 3 becomes 0.
    if (pane->GetBitmapSelection() < 0 || pane->GetBitmapSelection() >= images)
        pane->SetBitmapSelection(0);
    pane->RepaintFillSwatch();
    pane->SetBitmapListReload();
    pane->RepaintBitmapList();
}
