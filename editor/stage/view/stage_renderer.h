#pragma once

#include "model/view_transform.h"
#include "platform/pixel_buffer.h"

#include <cstdint>
#include <functional>
#include <vector>

class CTimeline;
struct DrawTarget;

// The stage's pictures without a window: the background (pasteboard, stage, canvas border, grid), the
// rulers and corner boxes, and the back buffer that holds them with the current frame drawn over. The
// window blits the back buffer and draws its overlays on top. Pixels are the 32-bit buffer's (blue, green,
// red, alpha in memory); colours given as COLORREF have red in the low byte.

// The scroll-bar bands along the right and bottom edges.
constexpr int kStageBarSize = 17;
// The ruler width when the rulers are shown.
constexpr int kStageRulerSize = 22;

// The grid as the last background paint left it: what snapping uses.
struct StageGridState {
    bool shown = false;
    int32_t stepX = 24, stepY = 24; // pixels, at least 1
    int32_t originX = 0, originY = 0;
    uint8_t snapMode = 4; // before the first paint the stage snaps exactly
};

// What the background is painted from.
struct StageBackground {
    bool hasView = false;
    ViewTransform view;
    bool symbol = false;
    int32_t stageWidth = 0, stageHeight = 0;
    uint32_t stageColour = 0xFFFFFF; // COLORREF
    bool canvasBorder = false;
    bool showGrid = false;
    uint32_t gridColour = 0xC0C0C0; // COLORREF
    int32_t gridWidth = 24, gridHeight = 24;
    uint8_t snapMode = 0;
};

// The pixel of a COLORREF, opaque.
constexpr uint32_t PixelOfColorref(uint32_t c) {
    return 0xFF000000u | (c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu);
}

// Pasteboard colour (RGB 223, 242, 252) and the ruler band's.
constexpr uint32_t kPasteboardPixel = 0xFFDFF2FC;
constexpr uint32_t kRulerBandColour = 0xF6F3DF;
// The canvas border's thirteen rings, from the stage outwards, as RGB.
extern const uint32_t kCanvasRingRgb[13];

// Paints the background over the whole buffer and gives the grid state it was painted with.
StageGridState PaintBackgroundPixels(quarnel::PixelBuffer& pixels, const StageBackground& scene);
// The box below the vertical bar and, with rulers, the boxes where the rulers meet the bars.
void PaintCorners(quarnel::PixelBuffer& pixels, int32_t rulerSize);

// Model units between labelled ruler marks at a zoom.
int32_t RulerSteps(double zoom);
// The spacing the rulers were drawn with.
struct RulerSpacing {
    int32_t step = 100;        // model units between labelled marks
    int32_t stepPixels = 100;  // the same in pixels
};
// One mark of a ruler: its position along the ruler, its length from the ruler's inner edge, and for a
// major mark its label.
struct RulerMark {
    int32_t position = 0;
    int32_t length = 6;
    bool labelled = false;
    int32_t label = 0;
};
// The marks of one ruler: mark 0 at `zero` (the stage's top-left corner), one every `spacing` pixels from
// the ruler's inner edge to `limit`, each standing for `unit` model units.
std::vector<RulerMark> RulerMarks(int32_t rulerSize, int32_t limit, int32_t zero, int32_t spacing, int32_t unit);
// Paints both rulers (nothing when the ruler size is 0); without a view at 100 % from 0.
RulerSpacing DrawRulers(quarnel::PixelBuffer& pixels, int32_t rulerSize, const ViewTransform* view);

// Snaps a window point to the grid of the last background paint: mode 2 to a line within a third of a
// step, mode 4 to the nearest line, other modes not at all.
void SnapToGrid(const StageGridState& grid, int32_t& x, int32_t& y);

// The back buffer and the saved background, sized to the client area.
class StageRenderer {
public:
    // Drawing the frame; by default the current timeline's display in two passes.
    using FrameDrawer = std::function<void(quarnel::PixelBuffer&)>;

    // Prepares the back buffer: a new size reallocates both buffers and paints the background; repaint
    // mode 2 or 3 paints it anew into the saved copy; any other mode puts the saved copy back. True when
    // the background was painted.
    bool PrepareBackBuffer(int32_t width, int32_t height, int repaintMode, const StageBackground& scene);
    // Rulers and corner boxes over the back buffer.
    RulerSpacing FinishBuffer(int32_t rulerSize, const ViewTransform* view);

    const quarnel::PixelBuffer& BackBuffer() const { return m_back; }
    quarnel::PixelBuffer& BackBuffer() { return m_back; }
    const quarnel::PixelBuffer& Background() const { return m_background; }
    const StageGridState& Grid() const { return m_grid; }
    // -1 until the first paint, then width × height × 4.
    int64_t BackgroundBytes() const { return m_backgroundBytes; }
    void ForceNewBuffers() { m_backgroundBytes = -1; }

private:
    quarnel::PixelBuffer m_back;
    quarnel::PixelBuffer m_background;
    int64_t m_backgroundBytes = -1;
    StageGridState m_grid;
};

// The background of the current movie and timeline as the editor state holds them.
StageBackground CurrentStageBackground();
// Draws the timeline's frame into the buffer in view pixels: every layer but the effect layers, then the
// effect layers on top; in tiles on several threads when the buffer is large.
void DrawTimelineFrame(const CTimeline& timeline, quarnel::PixelBuffer& pixels, double zoom);
// The same into a target of any kind (a snapshot, another movie's preview).
void DrawTimelineFrame(const CTimeline& timeline, const DrawTarget& target);
