/*
 * Paints solid colours, linear and radial gradients and bitmaps into a 32-bit or 16-bit surface,
 * with alpha counted in percent. Each public fill forwards to one template, which turns its input
 * into a single shade or a function giving a shade per view pixel, with the colour transforms
 * applied. PaintColour or PaintRegion then writes or blends those shades, reaching pixels only
 * through ForEachSpan for regions or ForEachCovered for masks. Both walkers clip to
 * FillSurface::Reach, which keeps the pointer arithmetic inside the buffer. The last two functions
 * work on the stage's rectangle and paint nothing.
 */
#include "model/alpha_fill.h"

#include "model/bitmap_element.h"
#include "model/box_handles.h"
#include "model/color_transform.h"
#include "model/current_movie.h"
#include "model/movie_model.h"
#include "platform/coverage_mask.h"
#include "platform/pixel_buffer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Brings a value back into the 32-bit range but keeps the 64-bit type, so the next transform node
// multiplies a bounded number in 64-bit arithmetic.
int64_t Saturate(int64_t v) {
    return std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

int TruncSaturated(double v) {
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0));
}

// What one pixel becomes: written (alpha 100 or more), blended (between), or kept (0 or less).
struct Shade {
    // Colours are 0 to 255 and not multiplied by alpha; a is a percentage.
    int r, g, b, a;
};

// Expects channels of 0 to 255, since a larger one would spill into its neighbour's bits. (200,
// 100, 50) becomes 25, 25 and 6, packed as 0xCB26.
inline uint16_t Pack565(int r, int g, int b) {
    return uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

// Channels must already be 0 to 255; nothing is masked here.
inline uint32_t Opaque(int r, int g, int b) {
    return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// (C × A + saved × (100 − A)) / 100 per channel, with C × A given.
inline uint32_t Blend32(uint32_t saved, int ra, int ga, int ba, int inverse) {
    // For a saved channel of 200 and a colour of 100 at alpha 25: (2500 + 200 × 75) / 100 = 175.
    return Opaque((ra + int(saved >> 16 & 0xFF) * inverse) / 100, (ga + int(saved >> 8 & 0xFF) * inverse) / 100,
                  (ba + int(saved & 0xFF) * inverse) / 100);
}

inline uint16_t Blend16(uint16_t saved, int ra, int ga, int ba, int inverse) {
    // The shifts leave the low bits zero, so a full 5-bit channel reads back as 248 and a full
    // 6-bit one as 252, not 255.
    const int sr = (saved >> 11) * 8, sg = (saved >> 5 & 0x3F) * 4, sb = (saved & 0x1F) * 8;
    return Pack565((ra + sr * inverse) / 100, (ga + sg * inverse) / 100, (ba + sb * inverse) / 100);
}

// Visits the rows of the region's pixels within the surface's reach: row(y, x0, x1, pixels) for each run
// of pixels [x0, x1) of row y (view pixels), pixels pointing at x0's pixel.
template <typename Row> void ForEachSpan(const FillSurface& s, const quarnel::Region& region, Row row) {
    // The reach lies within the surface, so after clipping to it the offsets from the origin below
    // cannot be negative when they are cast to size_t.
    const quarnel::IntRect reach = s.Reach();
    if (reach.IsEmpty() || !region.Intersects(reach))
        return;
    const int bytes = s.depth == 16 ? 2 : 4;
    for (const quarnel::RegionBox& box : region.Boxes()) {
        // A box that lies outside the reach ends up with x0 >= x1 or y0 >= y1 and yields no rows.
        const int x0 = std::max(box.x1, reach.x), x1 = std::min(box.x2, reach.Right());
        const int y0 = std::max(box.y1, reach.y), y1 = std::min(box.y2, reach.Bottom());
        for (int y = y0; y < y1 && x0 < x1; ++y)
            row(y, x0, x1, s.bits + size_t(y - s.originY) * size_t(s.stride) + size_t(x0 - s.originX) * bytes);
    }
}

// Visits the covered pixels of the mask within the surface's reach: full(y, x0, x1, pixels) for each run of
// fully covered pixels [x0, x1) of row y, part(x, y, coverage, pixel) for each pixel covered in part.
template <typename Full, typename Part>
void ForEachCovered(const FillSurface& s, const quarnel::CoverageMask& mask, Full full, Part part) {
    const quarnel::IntRect box = s.Reach().Intersect(mask.Box());
    if (box.IsEmpty())
        return;
    const int bytes = s.depth == 16 ? 2 : 4;
    for (int y = box.y; y < box.Bottom(); ++y) {
        // The mask has its own left edge, so the row pointer is moved on to make row[0] the
        // coverage of the first clipped pixel, box.x.
        const uint8_t* row = mask.Row(y) + (box.x - mask.Box().x);
        uint8_t* line = s.bits + size_t(y - s.originY) * size_t(s.stride);
        for (int x = box.x; x < box.Right();) {
            const uint8_t c = row[x - box.x];
            // Fully covered neighbours are gathered into one run so that callers can fill them in
            // bulk. Coverages 0, 255, 255, 128 from x = 10 give full for [11, 13) and part for 13;
            // the 0 is skipped.
            if (c == 255) {
                int end = x + 1;
                while (end < box.Right() && row[end - box.x] == 255)
                    ++end;
                full(y, x, end, line + size_t(x - s.originX) * bytes);
                x = end;
                continue;
            }
            if (c != 0)
                part(x, y, c, line + size_t(x - s.originX) * bytes);
            ++x;
        }
    }
}

// A shade's alpha (percent) for a pixel covered in part (coverage 1 to 254 of 255).
inline int CoveredAlpha(int alpha, int coverage) {
    // Adding 127 rounds to the nearest percent. Alpha 100 at coverage 128 gives 12927 / 255 = 50;
    // at coverage 254 it reaches 100, so that pixel is written rather than blended.
    return (alpha * coverage + 127) / 255;
}

// Writes or blends one pixel of either depth with a shade.
inline void PutShade(const FillSurface& s, uint8_t* at, const Shade& c) {
    if (s.depth == 16) {
        uint16_t* p = reinterpret_cast<uint16_t*>(at);
        if (c.a >= 100)
            *p = Pack565(c.r, c.g, c.b);
        else if (c.a > 0)
            *p = Blend16(*p, c.r * c.a, c.g * c.a, c.b * c.a, 100 - c.a);
    } else {
        uint32_t* p = reinterpret_cast<uint32_t*>(at);
        if (c.a >= 100)
            *p = Opaque(c.r, c.g, c.b);
        else if (c.a > 0)
            *p = Blend32(*p, c.r * c.a, c.g * c.a, c.b * c.a, 100 - c.a);
    }
}

// Visits the region's pixels within the surface's reach; shade(x, y) gives what each becomes.
template <typename Shader> void PaintRegion(const FillSurface& s, const quarnel::Region& region, Shader shade) {
    ForEachSpan(s, region, [&](int y, int x0, int x1, uint8_t* at) {
        // The depth is tested once per run instead of once per pixel, which is why the write and
        // blend steps of PutShade are repeated in both branches.
        if (s.depth == 16) {
            uint16_t* p = reinterpret_cast<uint16_t*>(at);
            for (int x = x0; x < x1; ++x, ++p) {
                const Shade c = shade(x, y);
                if (c.a >= 100)
                    *p = Pack565(c.r, c.g, c.b);
                else if (c.a > 0)
                    *p = Blend16(*p, c.r * c.a, c.g * c.a, c.b * c.a, 100 - c.a);
            }
        } else {
            uint32_t* p = reinterpret_cast<uint32_t*>(at);
            for (int x = x0; x < x1; ++x, ++p) {
                const Shade c = shade(x, y);
                if (c.a >= 100)
                    *p = Opaque(c.r, c.g, c.b);
                else if (c.a > 0)
                    *p = Blend32(*p, c.r * c.a, c.g * c.a, c.b * c.a, 100 - c.a);
            }
        }
    });
}

// The same over a coverage mask: a pixel covered in part takes its share of the shade's alpha.
template <typename Shader> void PaintRegion(const FillSurface& s, const quarnel::CoverageMask& mask, Shader shade) {
    const int bytes = s.depth == 16 ? 2 : 4;
    ForEachCovered(
        s, mask,
        [&](int y, int x0, int x1, uint8_t* at) {
            for (int x = x0; x < x1; ++x, at += bytes)
                PutShade(s, at, shade(x, y));
        },
        [&](int x, int y, int coverage, uint8_t* at) {
            Shade c = shade(x, y);
            // Alpha above 100 means the same as 100, so it is capped before scaling; otherwise a
            // half-covered pixel of a shade at 200 would come out fully opaque.
            c.a = CoveredAlpha(std::min(c.a, 100), coverage);
            PutShade(s, at, c);
        });
}

// Blends n 32-bit pixels with a colour whose products with alpha are given: the same arithmetic as Blend32,
// four pixels at a time where the processor has SSE2 (x / 100 is (x × 5243) >> 19 exactly for the sums
// that occur, which are at most 25500).
void BlendSpan32(uint32_t* p, int n, int ra, int ga, int ba, int inverse) {
    // Shared by both loops: the scalar loop carries on where the vector loop stopped.
    int k = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i inv = _mm_set1_epi16(int16_t(inverse));
    // The arguments run from the highest lane to the lowest, so the lanes from the bottom hold
    // blue, green, red and 0, the byte order of a 0xAARRGGBB word in memory.
    const __m128i add =
        _mm_set_epi16(0, int16_t(ra), int16_t(ga), int16_t(ba), 0, int16_t(ra), int16_t(ga), int16_t(ba));
    const __m128i reciprocal = _mm_set1_epi16(5243);
    const __m128i opaque = _mm_set1_epi32(int32_t(0xFF000000u));
    auto blend = [&](__m128i v) {
        // Needs inverse in 0 to 100 and products taken at the matching alpha: each sum then stays
        // within 25500 and fits an unsigned 16-bit lane. The high half of the product is a shift
        // by 16, and 3 more make 19. A sum of 17500 gives 175, as in Blend32.
        v = _mm_add_epi16(_mm_mullo_epi16(v, inv), add);
        return _mm_srli_epi16(_mm_mulhi_epu16(v, reciprocal), 3);
    };
    for (; k + 4 <= n; k += 4) {
        // Runs can start at any pixel, so the load and store must not assume 16-byte alignment.
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
        const __m128i lo = blend(_mm_unpacklo_epi8(v, zero)), hi = blend(_mm_unpackhi_epi8(v, zero));
        // The fourth byte went through the same arithmetic and holds no useful value; the OR sets
        // it to 255.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + k), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
    }
#endif
    // Finishes the 0 to 3 pixels left over, or the whole run without SSE2. With n = 10, eight
    // pixels go through the vector loop and two through this one.
    for (; k < n; ++k)
        p[k] = Blend32(p[k], ra, ga, ba, inverse);
}

// One colour over the whole region: written, or blended with its products taken once.
void PaintColour(const FillSurface& s, const quarnel::Region& region, const Shade& c) {
    if (c.a <= 0)
        return;
    // Used only by the blending branches, where alpha is 1 to 99; at 100 or more the colour is
    // written directly.
    const int ra = c.r * c.a, ga = c.g * c.a, ba = c.b * c.a, inverse = 100 - c.a;
    ForEachSpan(s, region, [&](int, int x0, int x1, uint8_t* at) {
        const int n = x1 - x0;
        if (s.depth == 16) {
            uint16_t* p = reinterpret_cast<uint16_t*>(at);
            if (c.a >= 100)
                std::fill(p, p + n, Pack565(c.r, c.g, c.b));
            else
                for (int k = 0; k < n; ++k)
                    p[k] = Blend16(p[k], ra, ga, ba, inverse);
        } else {
            uint32_t* p = reinterpret_cast<uint32_t*>(at);
            if (c.a >= 100)
                std::fill(p, p + n, Opaque(c.r, c.g, c.b));
            else
                BlendSpan32(p, n, ra, ga, ba, inverse);
        }
    });
}

void PaintColour(const FillSurface& s, const quarnel::CoverageMask& mask, const Shade& c) {
    if (c.a <= 0)
        return;
    // These products serve the fully covered runs only. A pixel covered in part has its own alpha,
    // so PutShade multiplies again for it.
    const int ra = c.r * c.a, ga = c.g * c.a, ba = c.b * c.a, inverse = 100 - c.a;
    ForEachCovered(
        s, mask,
        [&](int, int x0, int x1, uint8_t* at) {
            const int n = x1 - x0;
            if (s.depth == 16) {
                uint16_t* p = reinterpret_cast<uint16_t*>(at);
                if (c.a >= 100)
                    std::fill(p, p + n, Pack565(c.r, c.g, c.b));
                else
                    for (int k = 0; k < n; ++k)
                        p[k] = Blend16(p[k], ra, ga, ba, inverse);
            } else {
                uint32_t* p = reinterpret_cast<uint32_t*>(at);
                if (c.a >= 100)
                    std::fill(p, p + n, Opaque(c.r, c.g, c.b));
                else
                    BlendSpan32(p, n, ra, ga, ba, inverse);
            }
        },
        [&](int, int, int coverage, uint8_t* at) {
            PutShade(s, at, {c.r, c.g, c.b, CoveredAlpha(std::min(c.a, 100), coverage)});
        });
}

// A gradient ramp with the colour transforms applied, once per fill: colours and alpha per entry, and the
// colours premultiplied by alpha for the entries that blend.
struct ExpandedRamp {
    // Entry k is ramp word k after the transforms, with its colours not yet multiplied by alpha;
    // the painters do that.
    std::vector<Shade> entries;

    ExpandedRamp(int count, const uint32_t* ramp, const CColorTransform* chain) {
        // A negative count gives an empty ramp. Otherwise ramp must hold at least count words,
        // since each is read below.
        entries.resize(size_t(std::max(count, 0)));
        for (size_t k = 0; k < entries.size(); ++k) {
            const uint32_t w = ramp[k];
            int r = int(w & 0xFF), g = int(w >> 8 & 0xFF), b = int(w >> 16 & 0xFF), a = std::min(int(w >> 24), 100);
            int inverse = 0;
            // The result is ignored on purpose: an entry whose alpha becomes 0 must stay in place,
            // or later entries would move to other distances. The painters skip such pixels.
            ApplyColorTransformChain(chain, r, g, b, a, inverse);
            entries[k] = {r, g, b, a};
        }
    }
    bool Empty() const { return entries.empty(); }
    const Shade& At(int index) const {
        // Indexes before the start or past the end take the first or last colour, so the fills
        // need not limit their distances. The ramp must not be empty, as last would be -1; callers
        // test Empty first.
        const int last = int(entries.size()) - 1;
        return entries[size_t(std::clamp(index, 0, last))];
    }
};

} // namespace

FillSurface FillSurface::Of(quarnel::PixelBuffer& buffer, int originX, int originY, const quarnel::IntRect& tile) {
    FillSurface s;
    // The surface keeps a plain pointer into the buffer and owns nothing, so the pixels must
    // outlive it.
    s.bits = reinterpret_cast<uint8_t*>(buffer.Data());
    s.width = buffer.Width();
    s.height = buffer.Height();
    s.stride = buffer.Stride();
    s.depth = 32;
    s.originX = originX;
    s.originY = originY;
    // The tile is given in the buffer's own coordinates and the limit in view pixels. With origin
    // (100, 50), tile (0, 64, 64, 64) becomes limit (100, 114, 64, 64).
    if (!tile.IsEmpty())
        s.limit = {tile.x + originX, tile.y + originY, tile.width, tile.height};
    return s;
}

FillSurface FillSurface::Of16(uint16_t* words, int width, int height, int originX, int originY) {
    FillSurface s;
    s.bits = reinterpret_cast<uint8_t*>(words);
    s.width = width;
    s.height = height;
    // Rows must be packed, two bytes per pixel with no padding between them.
    s.stride = width * 2;
    s.depth = 16;
    s.originX = originX;
    s.originY = originY;
    return s;
}

quarnel::IntRect FillSurface::Reach() const {
    const quarnel::IntRect all{originX, originY, width, height};
    // A limit that misses the surface still gives an empty intersection, so nothing is painted;
    // only an empty limit means no limit.
    return limit.IsEmpty() ? all : all.Intersect(limit);
}

bool ApplyColorTransformChain(const CColorTransform* chain, int& red, int& green, int& blue, int& alpha, int& inverse) {
    int64_t r = red, g = green, b = blue, a = alpha;
    if (chain) {
        // Values are kept unclamped between nodes because a later node may bring them back into
        // range. Red 200 with 200 added is 400, and a second node at 50 percent gives 200;
        // clamping in between would give 127.
        for (const CColorTransform* t = chain; t; t = t->m_next.get()) {
            // The added alpha is on a 0 to 255 scale and is converted to percent here. Alpha 100
            // with multiplier 50 and 51 added gives 50 + 20 = 70.
            a = Saturate(TruncSaturated(double(a * t->m_alphaMultiply / 100) + t->m_alphaAdd * 100.0 / 255.0));
            r = Saturate(r * t->m_redMultiply / 100 + t->m_redAdd);
            g = Saturate(g * t->m_greenMultiply / 100 + t->m_greenAdd);
            b = Saturate(b * t->m_blueMultiply / 100 + t->m_blueAdd);
        }
        a = std::clamp<int64_t>(a, 0, 100);
        r = std::clamp<int64_t>(r, 0, 255);
        g = std::clamp<int64_t>(g, 0, 255);
        b = std::clamp<int64_t>(b, 0, 255);
    }
    red = int(r);
    green = int(g);
    blue = int(b);
    alpha = int(a);
    // Without a chain nothing was clamped, so inverse lies in 0 to 100 only if the caller's alpha
    // did. The fills here see to that before calling.
    inverse = 100 - alpha;
    return alpha != 0;
}

uint32_t BlendPixel32(uint32_t saved, int red, int green, int blue, int alpha) {
    // Both ends are handled before blending: an alpha above 100 would make the inverse negative,
    // and one below 0 would make the products negative.
    if (alpha >= 100)
        return Opaque(red, green, blue);
    if (alpha <= 0)
        return saved;
    return Blend32(saved, red * alpha, green * alpha, blue * alpha, 100 - alpha);
}

uint16_t BlendPixel16(uint16_t saved, int red, int green, int blue, int alpha) {
    if (alpha >= 100)
        return Pack565(red, green, blue);
    if (alpha <= 0)
        return saved;
    return Blend16(saved, red * alpha, green * alpha, blue * alpha, 100 - alpha);
}

namespace {

template <typename Pixels>
void FillSolid(const FillSurface& surface, const Pixels& region, uint32_t colour, const CColorTransform* chain) {
    int r = int(colour & 0xFF), g = int(colour >> 8 & 0xFF), b = int(colour >> 16 & 0xFF);
    // The top byte can hold up to 255 but is read as a percentage, so anything over 100 counts as
    // opaque.
    int a = std::min(int(colour >> 24), 100), inverse = 0;
    if (!ApplyColorTransformChain(chain, r, g, b, a, inverse))
        return;
    PaintColour(surface, region, {r, g, b, a});
}

template <typename Pixels>
void FillLinear(const FillSurface& surface, const Pixels& region, double px, double py, double qx, double qy, double sx,
                double sy, double ex, double ey, int count, const uint32_t* ramp, const CColorTransform* chain) {
    // The transforms run once per ramp entry here, so the per-pixel work is only finding an index.
    const ExpandedRamp colours(count, ramp, chain);
    if (colours.Empty())
        return;
    const bool forwardX = sx <= ex, forwardY = sy <= ey;
    const int last = count - 1;
    // Each case below supplies only index(x, y), the distance in pixels from the start of the
    // axis; At turns it into a colour and holds it at the ramp's ends.
    auto paint = [&](auto index) {
        PaintRegion(surface, region, [&](int x, int y) { return colours.At(index(x, y)); });
    };
    if (std::fabs(sy - ey) < 2.0) {
        // A horizontal axis.
        if (std::fabs(px - qx) < 2.0) {
            // The frame side is upright too, so the iso-lines are columns and the index is the
            // whole-pixel distance from the start, counted in the axis's direction.
            const int start = TruncSaturated(sx);
            paint([&](int x, int) { return forwardX ? x - start : start - x; });
            return;
        }
        // The sides differ by at least 2 in x here, so the division is sound. k is the slope of
        // the iso-lines.
        const double k = (qy - py) / (qx - px);
        if (std::fabs(k) < 0.00001)
            return; // iso-lines along the axis: no gradient to show
        const double mid = (sy + ey) / 2.0;
        // Follows the pixel's iso-line to the axis at height mid. With k = 1, mid = 50 and sx =
        // 10, pixel (30, 40) meets it at X = 40 and takes entry 30.
        paint([&](int x, int y) {
            const double X = x + (mid - y) / k;
            return TruncSaturated(forwardX ? X - sx : sx - X);
        });
        return;
    }
    if (std::fabs(sx - ex) < 2.0) {
        // A vertical axis.
        if (std::fabs(py - qy) < 2.0) {
            const int start = TruncSaturated(sy);
            paint([&](int, int y) { return forwardY ? y - start : start - y; });
            return;
        }
        // Must come before the slope is taken, as it also keeps the division below from a zero or
        // tiny divisor.
        if (std::fabs(qx - px) * 1000.0 < 1.0)
            return; // iso-lines along the axis
        const double k = (qy - py) / (qx - px);
        const double mid = (sx + ex) / 2.0;
        // The same idea turned on its side: the iso-line through the pixel is followed to the
        // column x = mid, and the height where it arrives gives the index.
        paint([&](int x, int y) {
            const double Y = y + k * (mid - x);
            return TruncSaturated(forwardY ? Y - sy : sy - Y);
        });
        return;
    }
    // A slanted axis y = m x + b: each pixel's iso-line meets it at X.
    const double m = (ey - sy) / (ex - sx), b = sy - m * sx;
    // An upright side has no usable slope. Its iso-lines meet the axis at the pixel's own x, so k
    // is left at 0 and not used for them.
    const bool verticalIso = std::fabs(px - qx) < 2.0;
    const double k = verticalIso ? 0.0 : (qy - py) / (qx - px);
    if (!verticalIso && std::fabs(m - k) < 1e-9)
        return; // iso-lines along the axis
    // Turns a point on the axis into a ramp index. Testing X alone is enough because the axis is
    // not vertical here, and the tests are mirrored when it runs leftward. Between the ends the
    // index is the length along the axis.
    auto along = [&](double X, double Y) {
        if (forwardX ? X <= sx : X >= sx)
            return 0;
        if (forwardX ? X >= ex : X <= ex)
            return last;
        return TruncSaturated(std::hypot(X - sx, Y - sy));
    };
    if (verticalIso) {
        paint([&](int x, int) { return along(x, m * x + b); });
        return;
    }
    // Solves the iso-line through the pixel together with y = m x + b; the near-equal slopes
    // excluded above would make m - k vanish. For an axis from (0, 0) to (40, 40) with k = -1,
    // pixel (30, 10) meets it at (20, 20), and the length 28.28 gives entry 28.
    paint([&](int x, int y) {
        const double X = (y - k * x - b) / (m - k);
        const double Y = (m * (y - k * x) - k * b) / (m - k);
        return along(X, Y);
    });
}

template <typename Pixels>
void FillRadial(const FillSurface& surface, const Pixels& region, double cx, double cy, double farX, double farY,
                double nearX, double nearY, int count, const uint32_t* ramp, const CColorTransform* chain) {
    const ExpandedRamp colours(count, ramp, chain);
    if (colours.Empty())
        return;
    // Both distances stay squared, because the ratio below is needed squared as well.
    const double d1 = (farX - cx) * (farX - cx) + (farY - cy) * (farY - cy);
    const double d2 = (nearX - cx) * (nearX - cx) + (nearY - cy) * (nearY - cy);
    double fx = farX, fy = farY;
    double ratio = 1.0;
    // The longer of the two radii becomes the major axis whichever argument brought it, so ratio
    // is at least 1.
    if (d2 > d1) {
        fx = nearX;
        fy = nearY;
        ratio = d1 > 0.0 ? d2 / d1 : 1.0;
    } else {
        ratio = d2 > 0.0 ? d1 / d2 : 1.0;
    }
    // An ellipse flattened to a line has no finite ratio: it is drawn as a circle.
    double theta = 0.0;
    // theta is the negated angle of the major axis, which the rotation below lays along u. Equal x
    // values are caught first to avoid dividing by zero, and the axis's direction does not matter
    // since u and v are squared.
    if (cx == fx)
        theta = std::numbers::pi / 2.0;
    else if (cy != fy)
        theta = -std::atan((fy - cy) / (fx - cx));
    const double c = std::cos(theta), s = std::sin(theta);
    // Stretches v so that the ellipse becomes a circle of the major radius, then rounds the
    // distance to the nearest entry. With radii 100 and 50 the ratio is 4, so a pixel 25 along the
    // minor axis gets entry 50, the same as one 50 along the major axis.
    PaintRegion(surface, region, [&](int x, int y) {
        const double dx = x - cx, dy = y - cy;
        const double u = c * dx - s * dy, v = s * dx + c * dy;
        return colours.At(TruncSaturated(std::sqrt(u * u + ratio * v * v) + 0.5));
    });
}

template <typename Pixels>
void FillBitmap(const FillSurface& surface, const Pixels& region, const CBitmapElement* image, double cx, double cy,
                const double cornerX[4], const double cornerY[4], int32_t bitmapRef, const CColorTransform* chain) {
    const quarnel::Image* picture = image ? image->GetImage() : nullptr;
    // Also guards what follows: the image is dereferenced again for HasAlpha, and a size of 0
    // would break the remainder and the clamp in source.
    if (!picture || picture->IsEmpty())
        return;
    const int w = picture->Width(), h = picture->Height();
    // The corners are made relative to the centre with y turned upward. The x of corners 1 and 2
    // and the y of corners 2 and 3 are taken one pixel further in.
    const double xs[5] = {cornerX[0] - cx, cornerX[1] - cx - 1, cornerX[2] - cx - 1, cornerX[3] - cx, 0.0};
    const double ys[5] = {-(cornerY[0] - cy), -(cornerY[1] - cy), -(cornerY[2] - cy - 1), -(cornerY[3] - cy - 1), 0.0};
    BoxDecomposition d;
    double tx = 0.0, ty = 0.0;
    DecomposeBoxTransform(xs, ys, -w, -h, d, tx, ty);
    bool useMatrix = false;
    double a = 0, b = 0, c = 0, dd = 0;
    if (d.kind != 0) {
        // Prepares the inverse of dx = a·u - c·v, dy = b·u + d·v, whose determinant is a·d + b·c.
        // When that is 0 there is no inverse, and the pixel's offsets are used with the scales
        // alone.
        const double det = d.a * d.d + d.b * d.c;
        if (det != 0.0) {
            a = d.a / det;
            b = d.b / det;
            c = d.c / det;
            dd = d.d / det;
            useMatrix = true;
        }
    }
    const bool tiled = bitmapRef < 0;
    const bool blend = chain || image->HasAlpha();
    // Brings a column or row into the picture. C++ remainders keep the sign of the dividend, hence
    // the added size: for size 64, -3 wraps to 61, while without wrapping it becomes 0.
    auto source = [](int v, int size, bool wrap) {
        if (wrap) {
            v %= size;
            return v < 0 ? v + size : v;
        }
        return std::clamp(v, 0, size - 1);
    };
    PaintRegion(surface, region, [&](int x, int y) -> Shade {
        const double dx = x - cx, dy = y - cy;
        double u = dx, v = dy;
        if (useMatrix) {
            u = dy * c + dx * dd;
            v = dy * a - dx * b;
        }
        // A zero scale would divide by zero, so it maps every pixel to the middle column instead;
        // the next line does the same for rows.
        u = d.scaleX != 0.0 ? u / d.scaleX : 0.0;
        v = d.scaleY != 0.0 ? v / d.scaleY : 0.0;
        // Offsets count from the centre, so half the width moves them to the picture's left edge.
        // With w = 64 and scale 2, a pixel 10 to the right gives 5 + 32 = column 37.
        const int column = source(TruncSaturated(u + w * 0.5), w, tiled);
        const int row = source(TruncSaturated(v + h * 0.5), h, tiled);
        const uint32_t argb = picture->Pixel(column, row);
        // Picture pixels have red in bits 16 to 23, unlike the colour words of the other fills,
        // which have it in the low byte.
        int r = int(argb >> 16 & 0xFF), g = int(argb >> 8 & 0xFF), bl = int(argb & 0xFF);
        int al = int(argb >> 24) * 100 / 255;
        // With no transforms and no alpha in the image, the top byte is disregarded and the pixel
        // is written as opaque.
        if (!blend)
            return {r, g, bl, 100};
        int inverse = 0;
        ApplyColorTransformChain(chain, r, g, bl, al, inverse);
        return {r, g, bl, al};
    });
}

} // namespace

// Defines the four public fills for one pixel set. Overload resolution inside the templates then
// picks the PaintColour and PaintRegion that match it, so a new fill has to be added here and
// declared in the header for both sets.
#define QUARNEL_ALPHA_FILLS(PIXELS)                                                                               \
    void FillSolidRegion(const FillSurface& surface, const PIXELS& pixels, uint32_t colour,                        \
                         const CColorTransform* chain) {                                                          \
        FillSolid(surface, pixels, colour, chain);                                                                \
    }                                                                                                             \
    void FillLinearRegion(const FillSurface& surface, const PIXELS& pixels, double px, double py, double qx,       \
                          double qy, double sx, double sy, double ex, double ey, int count, const uint32_t* ramp,  \
                          const CColorTransform* chain) {                                                         \
        FillLinear(surface, pixels, px, py, qx, qy, sx, sy, ex, ey, count, ramp, chain);                          \
    }                                                                                                             \
    void FillRadialRegion(const FillSurface& surface, const PIXELS& pixels, double cx, double cy, double farX,     \
                          double farY, double nearX, double nearY, int count, const uint32_t* ramp,               \
                          const CColorTransform* chain) {                                                         \
        FillRadial(surface, pixels, cx, cy, farX, farY, nearX, nearY, count, ramp, chain);                        \
    }                                                                                                             \
    void FillBitmapRegion(const FillSurface& surface, const PIXELS& pixels, const CBitmapElement* image,           \
                          double cx, double cy, const double cornerX[4], const double cornerY[4], int32_t bitmapRef, \
                          const CColorTransform* chain) {                                                         \
        FillBitmap(surface, pixels, image, cx, cy, cornerX, cornerY, bitmapRef, chain);                           \
    }

QUARNEL_ALPHA_FILLS(quarnel::Region)
QUARNEL_ALPHA_FILLS(quarnel::CoverageMask)
#undef QUARNEL_ALPHA_FILLS

bool GetStageRectInView(int32_t& left, int32_t& top, int32_t& width, int32_t& height) {
    // Cleared before the test so that a caller ignoring the result sees an empty rectangle at 0,
    // 0.
    left = top = width = height = 0;
    const CMovieModel* movie = GetCurrentMovie();
    const CTimeline* timeline = GetCurrentTimeline();
    if (!movie || !timeline)
        return false;
    const ViewTransform view = timeline->GetViewTransform();
    left = view.StageLeft();
    top = view.StageTop();
    width = ViewTransform::TruncToInt(movie->m_stageWidth * view.zoom);
    height = ViewTransform::TruncToInt(movie->m_stageHeight * view.zoom);
    return true;
}

// k % 2 picks the horizontal edges for k = 0 and 2 and the vertical ones for 1 and 3. stage holds
// edges, not the width and height that GetStageRectInView returns. Stage {0, 0, 550, 400} turns
// box {-10, 20, 600, 400} into {0, 20, 549, 399}.
void ClampBoxToStage(const int32_t box[4], const int32_t stage[4], int32_t out[4]) {
    for (int k = 0; k < 4; ++k) {
        const int32_t nearSide = stage[k % 2], farSide = stage[2 + k % 2];
        int32_t v = box[k];
        if (v < nearSide)
            v = nearSide;
        else if (v >= farSide)
            v = farSide - 1;
        out[k] = v;
    }
}
