#pragma once

#include <cstdint>

class CMovieModel;

namespace quarnel {
class DrawContext;
class PixelBuffer;
} // namespace quarnel

// Where a frame is drawn.
enum class DrawTargetKind {
    StageView,     // the stage's back buffer, in view pixels
    StageSnapshot, // a stage-sized image (scene thumbnails): view pixels less the stage's top-left corner
    MoviePreview,  // another movie's frame in an image of its own (the resource gallery)
};

// The target of CTimeline::Draw: a drawing context and the 32-bit pixels it draws into (the fills blend in
// them directly). A context limited to a tile limits every fill to that tile too, so that the tiles of one
// frame may be drawn on several threads at once.
struct DrawTarget {
    DrawTargetKind kind = DrawTargetKind::StageView;
    quarnel::DrawContext* dc = nullptr;
    quarnel::PixelBuffer* pixels = nullptr;
    // The previewed movie, whose pictures the bitmap fills use; null: the current movie's.
    const CMovieModel* movie = nullptr;
    // The view pixel at the buffer's top-left: the stage's top-left corner for a snapshot, else 0, 0.
    int32_t offsetX = 0, offsetY = 0;
    // The current view's zoom, which scales stroke widths.
    double zoom = 1.0;
};

// A snapshot target over a stage-sized buffer, placed by the current timeline's view (GetStageRectInView).
DrawTarget MakeSnapshotTarget(quarnel::DrawContext& dc, quarnel::PixelBuffer& pixels);
// A stage-view target with the current view's zoom.
DrawTarget MakeStageViewTarget(quarnel::DrawContext& dc, quarnel::PixelBuffer& pixels);

class CTimeline;

// Draws the timeline's display list into the target's buffer in tiles of about tileWidth × tileHeight
// pixels on the given number of threads (the calling thread among them). The target's own context is not
// used; each tile gets one of its own.
void DrawInTiles(const CTimeline& timeline, const DrawTarget& target, int mode, int threads, int tileWidth = 240,
                 int tileHeight = 270);
