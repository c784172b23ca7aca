#pragma once

#include "platform/draw_path.h"
#include "platform/pixel_rect.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quarnel {

// One rectangle of a region by its edges; right and bottom are one past.
struct RegionBox {
    int32_t x1, y1, x2, y2;
};

// A set of whole pixels held as y-x banded rectangles (a pixman region): what a Windows region is to the
// frame renderer and the hit tests. A plain value: copy it, combine it, share it read-only between threads.
class Region {
public:
    Region();
    explicit Region(const IntRect& rect);
    Region(const Region& other);
    Region(Region&& other) noexcept;
    Region& operator=(const Region& other);
    Region& operator=(Region&& other) noexcept;
    ~Region();

    static Region FromRects(const std::vector<IntRect>& rects);

    // The pixels whose centres lie inside the path under the fill rule, after mapping it by `m`
    // (no anti-aliasing: a pixel is in or out, like a filled polygon on a Windows device). Made by a
    // scanline pass over the flattened path, so it needs no drawing surface. `limit` bounds the result
    // (pass the view or tile rectangle); without it a fixed window of ±4 M pixels does.
    static Region FromPath(const DrawPath& path, FillRule rule = FillRule::EvenOdd, const Matrix& m = {},
                           std::optional<IntRect> limit = std::nullopt);

    bool IsEmpty() const;
    // The smallest rectangle holding the region; empty (0, 0, 0, 0) for an empty region.
    IntRect Bounds() const;
    bool Contains(int x, int y) const;
    // Every pixel of the rectangle is in the region.
    bool ContainsRect(const IntRect& rect) const;
    bool Intersects(const IntRect& rect) const;
    // The rectangles, top band first, each band from the left.
    std::vector<IntRect> Rects() const;
    // The same without copying, valid until the region changes: for loops over pixels.
    std::span<const RegionBox> Boxes() const;
    size_t RectCount() const;

    Region& Union(const Region& other);
    Region& Union(const IntRect& rect);
    Region& Intersect(const Region& other);
    Region& Intersect(const IntRect& rect);
    Region& Subtract(const Region& other);
    Region& Offset(int dx, int dy);
    void Clear();

    friend Region operator|(Region a, const Region& b) { return std::move(a.Union(b)); }
    friend Region operator&(Region a, const Region& b) { return std::move(a.Intersect(b)); }
    friend Region operator-(Region a, const Region& b) { return std::move(a.Subtract(b)); }
    friend bool operator==(const Region& a, const Region& b);

    // For the drawing layer: the pixman_region32_t inside.
    void* Native() { return m_storage; }
    const void* Native() const { return m_storage; }

private:
    alignas(8) unsigned char m_storage[24];
};

} // namespace quarnel
