#include "platform/coverage_mask.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quarnel {

CoverageMask CoverageMask::FromPath(const DrawPath& path, FillRule rule, const IntRect& box) {
    CoverageMask mask;
    if (box.IsEmpty() || path.IsEmpty() || !path.IsFinite())
        return mask;
    const DoubleRect b = path.Bounds();
    const IntRect reach =
        box.Intersect(IntRect::FromEdges(int(std::max(std::floor(b.left), -1e9)), int(std::max(std::floor(b.top), -1e9)),
                                         int(std::min(std::ceil(b.right), 1e9)), int(std::min(std::ceil(b.bottom), 1e9))));
    if (reach.IsEmpty())
        return mask;
    mask.m_box = reach;
    mask.m_stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, reach.width);
    mask.m_alpha.assign(size_t(mask.m_stride) * size_t(reach.height), 0);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(mask.m_alpha.data(), CAIRO_FORMAT_A8, reach.width,
                                                                   reach.height, mask.m_stride);
    cairo_t* cr = cairo_create(surface);
    cairo_surface_destroy(surface);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr);
        return {};
    }
    cairo_translate(cr, -reach.x, -reach.y);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    cairo_set_tolerance(cr, 0.25);
    cairo_set_fill_rule(cr, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    const std::vector<PathPoint>& pts = path.Points();
    size_t p = 0;
    for (PathOp op : path.Ops()) {
        switch (op) {
        case PathOp::Move:
            cairo_move_to(cr, pts[p].x, pts[p].y), p += 1;
            break;
        case PathOp::Line:
            cairo_line_to(cr, pts[p].x, pts[p].y), p += 1;
            break;
        case PathOp::Cubic:
            cairo_curve_to(cr, pts[p].x, pts[p].y, pts[p + 1].x, pts[p + 1].y, pts[p + 2].x, pts[p + 2].y);
            p += 3;
            break;
        case PathOp::Close:
            cairo_close_path(cr);
            break;
        }
    }
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_fill(cr);
    cairo_destroy(cr);
    return mask;
}

void CoverageMask::Intersect(const Region& region) {
    if (IsEmpty())
        return;
    // Row by row: the region's spans of the row are kept, the rest cleared.
    std::vector<uint8_t> kept(m_alpha.size(), 0);
    for (const RegionBox& r : region.Boxes()) {
        const int x0 = std::max(r.x1, m_box.x), x1 = std::min(r.x2, m_box.Right());
        const int y0 = std::max(r.y1, m_box.y), y1 = std::min(r.y2, m_box.Bottom());
        for (int y = y0; y < y1 && x0 < x1; ++y) {
            const size_t at = size_t(y - m_box.y) * size_t(m_stride) + size_t(x0 - m_box.x);
            std::memcpy(kept.data() + at, m_alpha.data() + at, size_t(x1 - x0));
        }
    }
    m_alpha.swap(kept);
}

} // namespace quarnel
