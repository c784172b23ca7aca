#pragma once

#include "platform/pixel_rect.h"
#include "platform/region.h"

#include <cstdint>

class CBitmapElement;
class CColorTransform;
class CMovieModel;

namespace quarnel {
class CoverageMask;
class PixelBuffer;
} // namespace quarnel

// The pixels that the alpha region fills blend into: a 32-bit buffer (the stage's; words 0xAARRGGBB,
// blue, green, red in bytes 0-2, the fourth byte not read and written as opaque) or a 16-bit 5-6-5 one
// (red in bits 11-15, green 5-10, blue 0-4), rows from the top. Fills take regions in view pixels; the
// surface says which view pixel its top-left is and which view pixels a fill may change.
struct FillSurface {
    uint8_t* bits = nullptr;
    int width = 0, height = 0;
    int stride = 0; // bytes per row
    int depth = 32; // 32 or 16
    int originX = 0, originY = 0;
    // View pixels a fill may change; empty: the whole surface.
    quarnel::IntRect limit;

    // The buffer's pixels, their top-left showing view pixel (originX, originY), limited to the buffer's
    // own rectangle `tile` when that is not empty.
    static FillSurface Of(quarnel::PixelBuffer& buffer, int originX = 0, int originY = 0,
                          const quarnel::IntRect& tile = {});
    static FillSurface Of16(uint16_t* words, int width, int height, int originX = 0, int originY = 0);
    // The view pixels a fill may change: the surface within the limit.
    quarnel::IntRect Reach() const;
};

// Applies the chain (first to last, each node to the previous unclamped result) to a colour (0-255) with
// an alpha in percent, then clamps alpha to 0..100 and the colours to 0..255; inverse becomes 100 − alpha.
// True when alpha is not 0. Without a chain the values stay.
bool ApplyColorTransformChain(const CColorTransform* chain, int& red, int& green, int& blue, int& alpha, int& inverse);

// The blend of one pixel with a colour at alpha A (percent): (C × A + saved × (100 − A)) / 100 per channel,
// truncated; the colour itself at 100, the saved pixel at 0. At 16 bits the saved pixel's channels are
// widened by shifting and the result packed by dropping the low bits.
uint32_t BlendPixel32(uint32_t saved, int red, int green, int blue, int alpha);
uint16_t BlendPixel16(uint16_t saved, int red, int green, int blue, int alpha);

// The fills. Each changes only the region's pixels within the surface's reach.
// A colour word (red in the low byte, alpha percent in the top byte) through the colour transforms.
void FillSolidRegion(const FillSurface& surface, const quarnel::Region& region, uint32_t colour,
                     const CColorTransform* chain);
// A linear gradient along the axis from s to e, whose iso-colour lines run parallel to the frame side p-q;
// the ramp holds one colour word per pixel of the axis.
void FillLinearRegion(const FillSurface& surface, const quarnel::Region& region, double px, double py, double qx,
                      double qy, double sx, double sy, double ex, double ey, int count, const uint32_t* ramp,
                      const CColorTransform* chain);
// A radial gradient about the centre, its ellipse given by its farthest and nearest points; the ramp runs
// from the centre to the far point.
void FillRadialRegion(const FillSurface& surface, const quarnel::Region& region, double cx, double cy, double farX,
                      double farY, double nearX, double nearY, int count, const uint32_t* ramp,
                      const CColorTransform* chain);
// A picture placed by its centre and the four corners of its frame; a negative bitmap reference repeats
// it, a positive one stretches its edge pixels outward. Nothing without a decoded picture.
void FillBitmapRegion(const FillSurface& surface, const quarnel::Region& region, const CBitmapElement* image, double cx,
                      double cy, const double cornerX[4], const double cornerY[4], int32_t bitmapRef,
                      const CColorTransform* chain);

// The same fills over a coverage mask (view pixels): a pixel covered in part blends the fill's colour
// with its share of the alpha, as the player draws edges that fall inside pixels.
void FillSolidRegion(const FillSurface& surface, const quarnel::CoverageMask& mask, uint32_t colour,
                     const CColorTransform* chain);
void FillLinearRegion(const FillSurface& surface, const quarnel::CoverageMask& mask, double px, double py, double qx,
                      double qy, double sx, double sy, double ex, double ey, int count, const uint32_t* ramp,
                      const CColorTransform* chain);
void FillRadialRegion(const FillSurface& surface, const quarnel::CoverageMask& mask, double cx, double cy, double farX,
                      double farY, double nearX, double nearY, int count, const uint32_t* ramp,
                      const CColorTransform* chain);
void FillBitmapRegion(const FillSurface& surface, const quarnel::CoverageMask& mask, const CBitmapElement* image,
                      double cx, double cy, const double cornerX[4], const double cornerY[4], int32_t bitmapRef,
                      const CColorTransform* chain);

// The stage's top-left corner and size in view pixels from the current timeline's view and the current
// movie's stage size; false (and width and height 0) without a current movie.
bool GetStageRectInView(int32_t& left, int32_t& top, int32_t& width, int32_t& height);
// A box by its edges (left, top, right, bottom) clamped into the stage's edges: each edge below the near
// side becomes the near side; at or beyond the far side it becomes the far side − 1.
void ClampBoxToStage(const int32_t box[4], const int32_t stage[4], int32_t out[4]);
