#pragma once

#include "platform/draw_path.h"
#include "platform/pixel_rect.h"
#include "platform/region.h"

#include <cstdint>
#include <vector>

namespace quarnel {

// How much of each pixel of a box a filled path covers, 0 to 255, rasterised anti-aliased (as the player
// draws edges that fall inside pixels). Pixel (x, y) covers [x, x+1) × [y, y+1), in the path's own
// coordinates. Cheap to make again: for one fill of one tile.
class CoverageMask {
public:
    CoverageMask() = default;
    // The path's coverage within `box` (its pixels outside the box are not computed); an empty mask for an
    // empty box, a path that does not reach it or one that is not finite.
    static CoverageMask FromPath(const DrawPath& path, FillRule rule, const IntRect& box);

    bool IsEmpty() const { return m_box.IsEmpty(); }
    const IntRect& Box() const { return m_box; }
    // The coverage of the box's row y (buffer coordinates), Box().width values from Box().x on.
    const uint8_t* Row(int y) const { return m_alpha.data() + size_t(y - m_box.y) * size_t(m_stride); }
    uint8_t At(int x, int y) const {
        return m_box.Contains(x, y) ? Row(y)[x - m_box.x] : 0;
    }
    // Clears the coverage of every pixel outside the region (whole pixels: a mask's clip).
    void Intersect(const Region& region);
    // Moves the mask by whole pixels.
    void Offset(int dx, int dy) {
        m_box.x += dx;
        m_box.y += dy;
    }

private:
    IntRect m_box;
    int m_stride = 0;
    std::vector<uint8_t> m_alpha;
};

} // namespace quarnel
