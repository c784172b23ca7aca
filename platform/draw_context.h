#pragma once

#include "platform/draw_matrix.h"
#include "platform/draw_paint.h"
#include "platform/draw_path.h"
#include "platform/pixel_buffer.h"
#include "platform/region.h"

#include <memory>
#include <span>
#include <vector>

struct _cairo;
union pixman_image;

namespace quarnel {

// Edge smoothing: None gives whole pixels (pixel centres inside, as Windows fills without smoothing);
// Fast samples 4 × 4 per pixel (about twice as fast as Good on curves and strokes, close to what a
// Windows anti-aliased pen shows); Good is cairo's finest coverage.
enum class Antialias { None, Fast, Good };

// Draws into a PixelBuffer with cairo: fills, strokes, clips and transforms, anti-aliased unless turned
// off. A context may be limited to a tile of the buffer: coordinates stay those of the whole buffer, and
// only the tile's pixels change, so several contexts on disjoint tiles of one buffer may draw at the same
// time on different threads. Contexts share no state; one is cheap to make (a few microseconds). A
// context is used by one thread at a time; the buffer must outlive it and keep its size.
//
// User coordinates map to buffer pixels through the current matrix (identity at first); pixel (x, y)
// covers [x, x+1) × [y, y+1). A singular matrix makes every drawing call a no-op until it is replaced or
// restored.
class DrawContext {
public:
    explicit DrawContext(PixelBuffer& target);
    // Only the pixels of `tile` (clipped to the buffer) are drawn.
    DrawContext(PixelBuffer& target, const IntRect& tile);
    ~DrawContext();
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;

    const IntRect& Tile() const { return m_tile; }
    // False once cairo has failed (out of memory): drawing then does nothing.
    bool IsValid() const;

    // Saves and restores the matrix, the clip, the anti-aliasing and the tolerance. A Restore without its
    // Save is ignored.
    void Save();
    void Restore();

    void SetMatrix(const Matrix& m);
    const Matrix& GetMatrix() const { return m_state.matrix; }
    // Applies m to user coordinates before the current matrix (as a nested coordinate system).
    void Transform(const Matrix& m);
    void Translate(double dx, double dy) { Transform(Matrix::Translation(dx, dy)); }
    void Scale(double sx, double sy) { Transform(Matrix::Scaling(sx, sy)); }
    void Rotate(double radians) { Transform(Matrix::Rotation(radians)); }

    void SetAntialias(Antialias mode);
    Antialias GetAntialias() const { return m_state.antialias; }
    // How far flattened curves may stray from the true ones, in pixels (0.1 at first): 0.25 is hard to
    // see and makes curved strokes cheaper.
    void SetTolerance(double pixels);

    void Fill(const DrawPath& path, const Paint& paint, FillRule rule = FillRule::EvenOdd);
    void Stroke(const DrawPath& path, const Paint& paint, const StrokeStyle& style);
    // Fills the region's pixels (buffer coordinates, whatever the matrix) with the paint, which stays in
    // user space; the clip applies. A solid colour under a whole-pixel clip (none, regions, unions of
    // paths) goes straight to pixman, as fast as a Windows region fill.
    void FillRegion(const Region& region, const Paint& paint);
    // Covers the whole clip.
    void PaintAll(const Paint& paint);
    // Sets every pixel of the tile to `premultiplied`, ignoring the clip.
    void ClearTile(uint32_t premultiplied = 0);

    // Intersects the clip with the path (smoothed edges unless anti-aliasing is None).
    void ClipPath(const DrawPath& path, FillRule rule = FillRule::EvenOdd);
    // Intersects the clip with the union of the paths, each filled by the rule, at whole pixels (pixel
    // centres inside, as Region::FromPath).
    void ClipPathsUnion(std::span<const DrawPath> paths, FillRule rule = FillRule::EvenOdd);
    // Intersects the clip with a region in buffer coordinates.
    void ClipRegion(const Region& region);
    void ResetClip();
    // The buffer pixels that drawing can still reach: the tile within the clip's extents.
    IntRect ClipBounds() const { return m_state.clipBounds; }

private:
    struct State {
        Matrix matrix;
        bool singular = false;
        Antialias antialias = Antialias::Good;
        IntRect clipBounds;
        bool clipExact = true;                    // the clip is whole pixels: the tile within clipRegion
        std::shared_ptr<const Region> clipRegion; // buffer coordinates; null: no clip but the tile
    };

    void ApplyMatrix();
    void DeviceMatrix();
    void UpdateClipBounds();
    bool Reaches(const DrawPath& path, double outset) const;
    bool SetSource(const Paint& paint);
    void ReleaseSource();
    void AppendPath(const DrawPath& path);
    void AppendRegion(const Region& region);
    bool CanDraw() const { return m_cr && !m_state.singular; }
    void FillRegionDirect(const Region& region, Rgba colour);

    _cairo* m_cr = nullptr;
    pixman_image* m_pixels = nullptr; // the tile, for direct fills
    IntRect m_tile;
    State m_state;
    std::vector<State> m_saved;
};

} // namespace quarnel
