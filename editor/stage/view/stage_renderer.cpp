/*
 * Builds the stage's picture in memory, from the bottom up: background and grid, then the
 * timeline's frame, then rulers and corner boxes. StageRenderer keeps the painted background in
 * one buffer and copies it over the back buffer before a frame, so the background is computed
 * again only for a new size or when the repaint mode asks for it. The order is PrepareBackBuffer,
 * the frame, then FinishBuffer; a frame drawn later would cover the rulers. Painting the
 * background also yields the grid state that SnapToGrid needs, so snapping follows the last
 * painted grid and not later changes of the settings.
 */
#include "editor/stage/view/stage_renderer.h"

#include "model/current_movie.h"
#include "model/draw_target.h"
#include "model/editor_state.h"
#include "model/movie_model.h"
#include "model/shared_work.h"
#include "model/stage_corner.h"
#include "model/timeline.h"
#include "platform/draw_context.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <utility>
#include <vector>
#include <thread>

using quarnel::IntRect;
using quarnel::PixelBuffer;

// Plain RGB with red in the high byte, unlike the COLORREF constants here, so the painter only ORs
// in the alpha and must not pass these through PixelOfColorref.
const uint32_t kCanvasRingRgb[13] = {0xC9F1F1, 0x71DCDC, 0x5AD6D6, 0x88DCDC, 0x88DCDC, 0x88DCDC, 0x88DCDC,
                                     0x41BEBE, 0x5FA3A3, 0x7DB6B6, 0x95C5C5, 0xB2D4D4, 0xD1E3E3};

namespace {

using Trunc = ViewTransform;

// Floor division, for grid lines on both sides of an origin.
int32_t FloorDiv(int64_t a, int64_t b) {
    // C++ division truncates towards zero, so a quotient with a remainder and operands of
    // different sign is one too high: -5 / 24 gives 0 and is corrected to -1.
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return static_cast<int32_t>(q);
}

// Takes 64 bits so that a sum of position and size is limited before it is narrowed to 32 bits.
int32_t Clamp(int64_t v, int32_t lo, int32_t hi) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, lo, hi));
}

// A rectangle's outline one pixel wide, each side clipped to the buffer.
void Ring(PixelBuffer& pixels, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t pixel) {
    // Right and bottom are the pixels drawn on, not one past them, hence the + 1 in the lengths.
    pixels.FillRect({left, top, right - left + 1, 1}, pixel);
    pixels.FillRect({left, bottom, right - left + 1, 1}, pixel);
    pixels.FillRect({left, top, 1, bottom - top + 1}, pixel);
    pixels.FillRect({right, top, 1, bottom - top + 1}, pixel);
}

// The lines k × step + first inside the open interval (low, high): the first of them.
int32_t FirstLineAfter(int32_t first, int32_t step, int32_t low) {
    // Strictly after low: with first 0 and step 24, low 10 gives 24 and low 24 gives 48. The step
    // must not be 0.
    return first + step * (FloorDiv(int64_t(low) - first, step) + 1);
}

// Draws the lines through (x0, y0) that fall inside the area, and stores in the grid state the
// origin that snapping counts from.
void PaintGrid(PixelBuffer& pixels, const IntRect& area, int32_t x0, int32_t y0, StageGridState& grid,
               uint32_t pixel) {
    // Lines inside the area, its first row and column left out.
    const int32_t firstX = FirstLineAfter(x0, grid.stepX, area.x);
    const int32_t firstY = FirstLineAfter(y0, grid.stepY, area.y);
    // The origin is the last line at or before the area's edge. It is set before the test of
    // shown, so snapping works with a hidden grid too.
    grid.originX = firstX - grid.stepX;
    grid.originY = firstY - grid.stepY;
    if (!grid.shown)
        return;
    // The area may reach past the buffer, and the rows are written directly without FillRect's
    // clipping, so the bounds are cut here.
    const int32_t right = std::min(area.x + area.width, pixels.Width());
    const int32_t bottom = std::min(area.y + area.height, pixels.Height());
    const int32_t left = std::max(area.x + 1, 0);
    for (int32_t y = std::max(area.y + 1, 0); y < bottom; ++y) {
        uint32_t* row = pixels.Row(y);
        if ((y - firstY) % grid.stepY == 0) {
            // The max keeps the end from lying before the start when the area is empty or beyond
            // the right edge.
            std::fill(row + left, row + std::max(left, right), pixel);
            continue;
        }
        // The remaining rows get one pixel per vertical line. A first line before the buffer's
        // first column would write outside the row, so the search restarts at left - 1, which
        // still admits a line at left itself.
        int32_t x = firstX;
        if (x < left)
            x = FirstLineAfter(x0, grid.stepX, left - 1);
        for (; x < right; x += grid.stepX)
            row[x] = pixel;
    }
}

} // namespace

StageGridState PaintBackgroundPixels(PixelBuffer& pixels, const StageBackground& scene) {
    const int32_t w = pixels.Width(), h = pixels.Height();
    const ViewTransform view = scene.hasView ? scene.view : ViewTransform{};
    const double zoom = view.zoom;
    StageGridState grid;
    grid.shown = scene.showGrid;
    // At least one pixel, because a small zoom could bring the step to 0 and the grid code divides
    // by it.
    grid.stepX = std::max(1, Trunc::TruncToInt(zoom * scene.gridWidth));
    grid.stepY = std::max(1, Trunc::TruncToInt(zoom * scene.gridHeight));
    grid.snapMode = scene.snapMode;
    const int32_t border = view.border;
    // The model origin in window pixels: with border 22, zoom 2, origin 100 and scroll 90 it lies
    // at 22 + 20 = 42. It may be negative or beyond the window.
    const int32_t x0 = border + Trunc::TruncToInt(zoom * (view.originX - view.scrollX));
    const int32_t y0 = border + Trunc::TruncToInt(zoom * (view.originY - view.scrollY));
    const uint32_t gridPixel = PixelOfColorref(scene.gridColour);

    // A symbol has no stage rectangle, so the whole buffer is white and the grid runs over all of
    // it.
    if (scene.symbol) {
        pixels.Fill(0xFFFFFFFF);
        // From the line at the ruler's edge, or from just before it.
        const int32_t lineX = x0 + grid.stepX * FloorDiv(int64_t(border) - x0, grid.stepX);
        const int32_t lineY = y0 + grid.stepY * FloorDiv(int64_t(border) - y0, grid.stepY);
        // PaintGrid leaves out the area's first column. A line exactly on the ruler's edge is
        // therefore skipped, while otherwise the area starts one pixel earlier so that nothing is
        // lost. With x0 42, step 24 and border 22 the line before is 18, left becomes 21 and the
        // first line drawn is 42.
        const int32_t left = lineX == border ? border : border - 1;
        const int32_t top = lineY == border ? border : border - 1;
        const IntRect area{left, top, w - (kStageBarSize - 1) - left, h - (kStageBarSize - 1) - top};
        PaintGrid(pixels, area, x0, y0, grid, gridPixel);
        return grid;
    }

    pixels.Fill(kPasteboardPixel);
    // Both edges are limited to the buffer, so a stage scrolled wholly out of sight gives an empty
    // rectangle.
    const int32_t x1 = Clamp(int64_t(x0) + Trunc::TruncToInt(zoom * scene.stageWidth), 0, w);
    const int32_t y1 = Clamp(int64_t(y0) + Trunc::TruncToInt(zoom * scene.stageHeight), 0, h);
    const int32_t sx = Clamp(x0, 0, w), sy = Clamp(y0, 0, h);
    pixels.FillRect({sx, sy, x1 - sx, y1 - sy}, PixelOfColorref(scene.stageColour));
    // The stage's far edges, unclamped, for the rings.
    const int64_t ex = int64_t(x0) + Trunc::TruncToInt(zoom * scene.stageWidth);
    // Rings must be moved outwards before clamping. With the far edge at -50, ring 5 stays hidden;
    // from an edge already clamped to 0 it would appear at column 5.
    const int64_t ey = int64_t(y0) + Trunc::TruncToInt(zoom * scene.stageHeight);
    int32_t widen = 0;
    if (scene.canvasBorder) {
        for (int k = 0; k < 13; ++k) {
            // The limits -1 and w or h lie just outside the buffer, so a side out of view vanishes
            // instead of being drawn along the window's edge.
            const int32_t l = Clamp(int64_t(x0) - k, -1, w), t = Clamp(int64_t(y0) - k, -1, h);
            const int32_t r = Clamp(ex + k, -1, w), b = Clamp(ey + k, -1, h);
            Ring(pixels, l, t, r, b, 0xFF000000u | kCanvasRingRgb[k]);
        }
        // Extends the grid over the rings, which reach 12 pixels out.
        widen = 12;
    }
    const int32_t left = Clamp(int64_t(x0) - widen, -1, w), top = Clamp(int64_t(y0) - widen, -1, h);
    // The area's end is exclusive, so the extra 1 takes in the outermost ring at ex + 12. Without
    // a border the grid ends with the stage.
    const int32_t right = Clamp(ex + widen + (widen ? 1 : 0), 0, w), bottom = Clamp(ey + widen + (widen ? 1 : 0), 0, h);
    // Gets the unclamped x0 and y0, so the lines stay tied to the stage's corner however far it is
    // scrolled.
    PaintGrid(pixels, {left, top, right - left, bottom - top}, x0, y0, grid, gridPixel);
    return grid;
}

// The dark line at s - 1 and the light one at s - 2 use the same offsets and colours as
// DrawRulers, so the rulers' edges continue through the boxes.
void PaintCorners(PixelBuffer& pixels, int32_t s) {
    const int32_t w = pixels.Width(), h = pixels.Height();
    const uint32_t band = PixelOfColorref(kRulerBandColour);
    pixels.FillRect({w - kStageBarSize, h - kStageBarSize, kStageBarSize, kStageBarSize}, band);
    if (s == 0)
        return;
    pixels.FillRect({0, h - kStageBarSize, s - 1, kStageBarSize}, band);
    pixels.FillRect({w - kStageBarSize, 0, kStageBarSize, s - 1}, band);
    const uint32_t dark = PixelOfColorref(0xF6E396), light = PixelOfColorref(0xFFFDFB), edge = PixelOfColorref(0xEFF1E5);
    pixels.FillRect({w - kStageBarSize, s - 1, kStageBarSize, 1}, dark);
    pixels.FillRect({s - 1, h - kStageBarSize, 1, kStageBarSize}, dark);
    pixels.FillRect({w - kStageBarSize, s - 2, kStageBarSize, 1}, light);
    pixels.FillRect({s - 2, h - kStageBarSize, 1, kStageBarSize}, light);
    pixels.FillRect({0, h - kStageBarSize, 1, kStageBarSize}, edge);
    pixels.FillRect({w - kStageBarSize, 0, kStageBarSize, 1}, edge);
}

// The step shrinks as the zoom grows, to keep labels readable: zoom 0.5 gives 200 units, which is
// 100 pixels, and zoom 1 gives 100 units, again 100 pixels. Upper bounds are inclusive.
int32_t RulerSteps(double z) {
    if (z < 0.1 || z <= 0.11)
        return 600;
    if (z > 10)
        return 10;
    if (z <= 0.15)
        return 500;
    if (z <= 0.2)
        return 400;
    if (z <= 0.28)
        return 300;
    if (z <= 0.5)
        return 200;
    if (z <= 1)
        return 100;
    if (z <= 2)
        return 50;
    if (z <= 3)
        return 20;
    return 10;
}

std::vector<RulerMark> RulerMarks(int32_t s, int32_t limit, int32_t zero, int32_t t, int32_t unit) {
    std::vector<RulerMark> marks;
    // A spacing of 0 would divide by zero below.
    if (t <= 0 || limit < s)
        return marks;
    // Middle-length marks for steps of 10 and 50 units.
    const bool middle = unit % 10 == 1 || unit % 10 == 5;
    // Rounds up to the first mark at or after the ruler's inner edge: with s 22, zero 42 and t 10
    // it is -2, at position 22. Marks before the zero point get negative numbers and labels.
    const int32_t first = FloorDiv(int64_t(s) - zero + t - 1, t);
    const int32_t last = FloorDiv(int64_t(limit) - zero, t);
    for (int32_t i = first; i <= last; ++i) {
        RulerMark m;
        m.position = zero + i * t;
        m.labelled = i % 10 == 0;
        m.length = m.labelled ? 19 : middle && i % 2 == 0 ? 9 : 6;
        m.label = i * unit;
        marks.push_back(m);
    }
    return marks;
}

RulerSpacing DrawRulers(PixelBuffer& pixels, int32_t s, const ViewTransform* view) {
    RulerSpacing spacing;
    const int32_t w = pixels.Width(), h = pixels.Height();
    // Returns the default spacing, 100 units and 100 pixels, when nothing is drawn.
    if (s == 0 || w == 0 || h == 0)
        return spacing;
    const uint32_t band = PixelOfColorref(kRulerBandColour);
    pixels.FillRect({0, 0, w, s - 1}, band);
    pixels.FillRect({0, 0, s - 1, h}, band);
    const uint32_t edge = PixelOfColorref(0xEFF1E5), dark = PixelOfColorref(0xF6E396), light = PixelOfColorref(0xFFFDFB);
    pixels.FillRect({0, 0, w, 1}, edge);
    pixels.FillRect({0, 0, 1, h}, edge);
    pixels.FillRect({s - 1, s - 1, w - s + 1, 1}, dark);
    pixels.FillRect({s - 1, s - 1, 1, h - s + 1}, dark);
    pixels.FillRect({s - 2, s - 2, w - s + 2, 1}, light);
    pixels.FillRect({s - 2, s - 2, 1, h - s + 2}, light);

    double zoom = 1, originX = 0, originY = 0, scrollX = 0, scrollY = 0;
    if (view) {
        zoom = view->zoom;
        originX = view->originX, originY = view->originY, scrollX = view->scrollX, scrollY = view->scrollY;
        spacing.step = RulerSteps(zoom);
    }
    spacing.stepPixels = Trunc::TruncToInt(zoom * spacing.step);
    const int32_t t = spacing.stepPixels / 10;
    // Less than one pixel between marks: at zoom 0.01 the step of 600 units is only 6 pixels. The
    // bands are already painted and stay without marks.
    if (t <= 0)
        return spacing;
    const int32_t unit = spacing.step / 10;

    // Cairo draws straight into the buffer's memory and does not own it, so the pixels must stay
    // in place until the surface is destroyed.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels.Data()), CAIRO_FORMAT_ARGB32, w, h, pixels.Stride());
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, "Arial", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    // 7.6 points on a 96-dpi screen, as a whole-pixel height.
    cairo_set_font_size(cr, 10);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    // Flushed before the marks are written directly into the pixels, and marked dirty after them,
    // as cairo requires when its memory is changed from outside.
    cairo_surface_flush(surface);
    const uint32_t black = 0xFF000000;
    // Counts from the ruler size, where the background counts from the view's border; the marks
    // line up with the stage when the two are equal.
    const int32_t x0 = s + Trunc::TruncToInt(zoom * (originX - scrollX));
    const int32_t y0 = s + Trunc::TruncToInt(zoom * (originY - scrollY));
    std::vector<std::pair<int32_t, std::string>> hLabels, vLabels;
    for (const RulerMark& m : RulerMarks(s, w - kStageBarSize, x0, t, unit)) {
        // The mark ends at s - 2, leaving the dark line at s - 1 whole. Labels are collected and
        // drawn later, so cairo and direct writes do not alternate.
        pixels.FillRect({m.position, s - m.length, 1, m.length - 1}, black);
        if (m.labelled)
            hLabels.emplace_back(m.position, std::to_string(m.label));
    }
    for (const RulerMark& m : RulerMarks(s, h - kStageBarSize, y0, t, unit)) {
        pixels.FillRect({s - m.length, m.position, m.length - 1, 1}, black);
        if (m.labelled)
            vLabels.emplace_back(m.position, std::to_string(m.label));
    }
    cairo_surface_mark_dirty(surface);
    // Labels clipped to their rulers, the vertical ones reading downwards.
    cairo_save(cr);
    cairo_rectangle(cr, s, 0, w - s, s - 1);
    cairo_clip(cr);
    for (const auto& [x, text] : hLabels) {
        cairo_move_to(cr, x + 2, 4 + font.ascent);
        cairo_show_text(cr, text.c_str());
    }
    cairo_restore(cr);
    cairo_save(cr);
    cairo_rectangle(cr, 0, s, s - 1, h - s);
    cairo_clip(cr);
    for (const auto& [y, text] : vLabels) {
        cairo_save(cr);
        // After the quarter turn the text's downward axis points left, so the letters' tops are
        // near column 14 and the baseline lies one ascent to the left of it.
        cairo_translate(cr, 14, y + 2);
        cairo_rotate(cr, std::numbers::pi / 2);
        cairo_move_to(cr, 0, font.ascent);
        cairo_show_text(cr, text.c_str());
        cairo_restore(cr);
    }
    cairo_restore(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return spacing;
}

void SnapToGrid(const StageGridState& grid, int32_t& x, int32_t& y) {
    auto snap = [&](int32_t& p, int32_t s, int32_t o) {
        if (s <= 0)
            return;
        // The last line at or before the point, also for points left of or above the origin.
        const int64_t base = int64_t(o) + int64_t(s) * FloorDiv(int64_t(p) - o, s);
        // With step 24 and origin 0, mode 2 takes 7 to 0 and 17 to 24 but leaves 8 to 16 alone;
        // mode 4 takes 11 to 0 and 12 to 24.
        if (grid.snapMode == 2) {
            const double d = double(p - base);
            if (d < s / 3.0)
                p = static_cast<int32_t>(base);
            else if (d > 2.0 * s / 3.0)
                p = static_cast<int32_t>(base + s);
        } else if (grid.snapMode == 4) {
            // The nearest line; a point halfway goes to the later one.
            p = static_cast<int32_t>(int64_t(o) + int64_t(s) * FloorDiv(int64_t(p) - o + s / 2, s));
        }
    };
    snap(x, grid.stepX, grid.originX);
    snap(y, grid.stepY, grid.originY);
}

bool StageRenderer::PrepareBackBuffer(int32_t width, int32_t height, int repaintMode, const StageBackground& scene) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    const int64_t size = int64_t(width) * height * 4;
    // The byte count alone would miss a change from 200 × 100 to 100 × 200, so the width is
    // compared as well. The -1 set by ForceNewBuffers matches no size and so forces this branch.
    if (size != m_backgroundBytes || m_back.Width() != width) {
        m_backgroundBytes = size;
        m_background = PixelBuffer(width, height);
        m_back = PixelBuffer(width, height);
        // New buffers hold no background yet, so the caller's mode is overridden.
        repaintMode = 3;
    }
    if (repaintMode == 2 || repaintMode == 3) {
        m_grid = PaintBackgroundPixels(m_background, scene);
        m_back = m_background;
        return true;
    }
    // Wipes the last frame and rulers. The scene is ignored on this path, so a changed zoom,
    // scroll or grid shows only with mode 2 or 3.
    m_back = m_background;
    return false;
}

// Writes only to the back buffer, so it is needed again after each PrepareBackBuffer. The corners
// come second because they cover the ends of the rulers.
RulerSpacing StageRenderer::FinishBuffer(int32_t rulerSize, const ViewTransform* view) {
    const RulerSpacing spacing = DrawRulers(m_back, rulerSize, view);
    PaintCorners(m_back, rulerSize);
    return spacing;
}

StageBackground CurrentStageBackground() {
    StageBackground scene;
    const CEditorState& state = GetEditorState();
    scene.showGrid = state.m_showGrid;
    scene.gridColour = state.m_gridColour;
    scene.gridWidth = state.m_gridWidth;
    scene.gridHeight = state.m_gridHeight;
    scene.snapMode = state.m_snapMode;
    CMovieModel* movie = GetCurrentMovie();
    CTimeline* timeline = GetCurrentTimeline();
    // Without a movie the stage keeps size 0 and white; without a timeline there is no view and
    // the scene is not treated as a symbol.
    if (movie) {
        scene.stageWidth = movie->m_stageWidth;
        scene.stageHeight = movie->m_stageHeight;
        // Keeps the three colour bytes and drops whatever the top byte holds.
        scene.stageColour = static_cast<uint32_t>(movie->m_background) & 0xFFFFFF;
        scene.canvasBorder = movie->m_canvasBorder != 0;
    }
    if (timeline) {
        scene.hasView = true;
        scene.view = timeline->GetViewTransform();
        scene.symbol = timeline->m_kind != TimelineKind::Scene;
    }
    return scene;
}

// The target points at the local draw context and the caller's buffer, so it is valid only during
// this call.
void DrawTimelineFrame(const CTimeline& timeline, PixelBuffer& pixels, double zoom) {
    quarnel::DrawContext dc(pixels);
    DrawTarget target;
    target.dc = &dc;
    target.pixels = &pixels;
    target.zoom = zoom;
    DrawTimelineFrame(timeline, target);
}

void DrawTimelineFrame(const CTimeline& timeline, const DrawTarget& target) {
    // The target must have a pixel buffer, as its size decides how the frame is drawn.
    const PixelBuffer& pixels = *target.pixels;
    // Tiles pay once the frame is large; a small stage draws on the calling thread alone.
    const int threads = FrameDrawThreads();
    // The limit is 307,200 pixels: 550 × 400 is drawn on one thread, 800 × 600 in tiles if more
    // than one thread is available.
    if (threads > 1 && int64_t(pixels.Width()) * pixels.Height() >= 640 * 480) {
        DrawInTiles(timeline, target, 0, threads);
        DrawInTiles(timeline, target, 1, threads);
        return;
    }
    // Pass 0 must come before pass 1, since the effect layers lie on top of the others.
    timeline.Draw(target, 0);
    timeline.Draw(target, 1);
}
