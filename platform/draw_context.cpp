#include "platform/draw_context.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <pixman.h>

namespace quarnel {

namespace {

cairo_matrix_t ToCairo(const Matrix& m) {
    return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

cairo_extend_t ToCairo(Extend e) {
    switch (e) {
    case Extend::None:
        return CAIRO_EXTEND_NONE;
    case Extend::Pad:
        return CAIRO_EXTEND_PAD;
    case Extend::Repeat:
        return CAIRO_EXTEND_REPEAT;
    case Extend::Reflect:
        return CAIRO_EXTEND_REFLECT;
    }
    return CAIRO_EXTEND_PAD;
}

bool Finite(PathPoint p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The largest factor by which the matrix can stretch a length (a cheap upper bound).
double MaxStretch(const Matrix& m) {
    return std::abs(m.xx) + std::abs(m.xy) + std::abs(m.yx) + std::abs(m.yy);
}

} // namespace

DrawContext::DrawContext(PixelBuffer& target) : DrawContext(target, target.Bounds()) {}

DrawContext::DrawContext(PixelBuffer& target, const IntRect& tile) : m_tile(tile.Intersect(target.Bounds())) {
    m_state.clipBounds = m_tile;
    if (m_tile.IsEmpty()) {
        m_tile = {};
        m_state.clipBounds = {};
        return;
    }
    auto* data = reinterpret_cast<unsigned char*>(target.Row(m_tile.y) + m_tile.x);
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, m_tile.width, m_tile.height, target.Stride());
    m_cr = cairo_create(surface);
    cairo_surface_destroy(surface); // the context holds its own reference
    if (cairo_status(m_cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(m_cr);
        m_cr = nullptr;
        return;
    }
    m_pixels = pixman_image_create_bits(PIXMAN_a8r8g8b8, m_tile.width, m_tile.height, reinterpret_cast<uint32_t*>(data),
                                        target.Stride());
    ApplyMatrix();
}

DrawContext::~DrawContext() {
    if (m_pixels)
        pixman_image_unref(m_pixels);
    if (m_cr)
        cairo_destroy(m_cr);
}

bool DrawContext::IsValid() const {
    return m_cr && cairo_status(m_cr) == CAIRO_STATUS_SUCCESS;
}

void DrawContext::Save() {
    m_saved.push_back(m_state);
    if (m_cr)
        cairo_save(m_cr);
}

void DrawContext::Restore() {
    if (m_saved.empty())
        return;
    m_state = m_saved.back();
    m_saved.pop_back();
    if (m_cr)
        cairo_restore(m_cr); // brings back cairo's matrix, clip and antialias with it
}

// cairo draws in tile pixels: user → buffer (ours) → tile (minus the tile's corner).
void DrawContext::ApplyMatrix() {
    m_state.singular = !m_state.matrix.IsInvertible();
    if (!m_cr || m_state.singular)
        return;
    const cairo_matrix_t m = ToCairo(m_state.matrix.Then(Matrix::Translation(-m_tile.x, -m_tile.y)));
    cairo_set_matrix(m_cr, &m);
}

void DrawContext::DeviceMatrix() {
    const cairo_matrix_t m = ToCairo(Matrix::Translation(-m_tile.x, -m_tile.y));
    cairo_set_matrix(m_cr, &m);
}

void DrawContext::SetMatrix(const Matrix& m) {
    m_state.matrix = m;
    ApplyMatrix();
}

void DrawContext::Transform(const Matrix& m) {
    m_state.matrix = m.Then(m_state.matrix);
    ApplyMatrix();
}

void DrawContext::SetAntialias(Antialias mode) {
    m_state.antialias = mode;
    if (m_cr)
        cairo_set_antialias(m_cr, mode == Antialias::None   ? CAIRO_ANTIALIAS_NONE
                                  : mode == Antialias::Fast ? CAIRO_ANTIALIAS_FAST
                                                            : CAIRO_ANTIALIAS_DEFAULT);
}

void DrawContext::SetTolerance(double pixels) {
    if (m_cr && std::isfinite(pixels))
        cairo_set_tolerance(m_cr, std::clamp(pixels, 0.01, 10.0));
}

void DrawContext::UpdateClipBounds() {
    if (!m_cr)
        return;
    cairo_save(m_cr);
    DeviceMatrix();
    double x1, y1, x2, y2;
    cairo_clip_extents(m_cr, &x1, &y1, &x2, &y2);
    cairo_restore(m_cr);
    m_state.clipBounds =
        IntRect::FromEdges(int(std::floor(x1)), int(std::floor(y1)), int(std::ceil(x2)), int(std::ceil(y2)))
            .Intersect(m_tile);
}

// Whether the path's box, grown by `outset` user units and a pixel of anti-aliasing, meets the clip.
bool DrawContext::Reaches(const DrawPath& path, double outset) const {
    if (m_state.clipBounds.IsEmpty())
        return false;
    const DoubleRect b = path.Bounds();
    const Matrix& m = m_state.matrix;
    double l = HUGE_VAL, t = HUGE_VAL, r = -HUGE_VAL, btm = -HUGE_VAL;
    for (PathPoint p : {PathPoint{b.left, b.top}, {b.right, b.top}, {b.left, b.bottom}, {b.right, b.bottom}}) {
        const PathPoint d = m.Apply(p);
        l = std::min(l, d.x), r = std::max(r, d.x), t = std::min(t, d.y), btm = std::max(btm, d.y);
    }
    const double grow = outset * MaxStretch(m) + 1;
    const IntRect& c = m_state.clipBounds;
    return l - grow < c.Right() && r + grow > c.x && t - grow < c.Bottom() && btm + grow > c.y;
}

void DrawContext::AppendPath(const DrawPath& path) {
    cairo_new_path(m_cr);
    const std::vector<PathPoint>& pts = path.Points();
    size_t p = 0;
    for (PathOp op : path.Ops()) {
        switch (op) {
        case PathOp::Move:
            cairo_move_to(m_cr, pts[p].x, pts[p].y), p += 1;
            break;
        case PathOp::Line:
            cairo_line_to(m_cr, pts[p].x, pts[p].y), p += 1;
            break;
        case PathOp::Cubic:
            cairo_curve_to(m_cr, pts[p].x, pts[p].y, pts[p + 1].x, pts[p + 1].y, pts[p + 2].x, pts[p + 2].y);
            p += 3;
            break;
        case PathOp::Close:
            cairo_close_path(m_cr);
            break;
        }
    }
}

// The region's boxes as the current path, in tile pixels (the caller has set the device matrix).
void DrawContext::AppendRegion(const Region& region) {
    cairo_new_path(m_cr);
    int n = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(
        const_cast<pixman_region32_t*>(static_cast<const pixman_region32_t*>(region.Native())), &n);
    for (int i = 0; i < n; ++i)
        cairo_rectangle(m_cr, boxes[i].x1, boxes[i].y1, double(boxes[i].x2) - boxes[i].x1,
                        double(boxes[i].y2) - boxes[i].y1);
}

// Sets the paint as cairo's source in the current user space; false when it draws nothing.
bool DrawContext::SetSource(const Paint& paint) {
    if (paint.GetKind() == Paint::Kind::Solid) {
        const Rgba c = paint.Colour();
        cairo_set_source_rgba(m_cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
        return true;
    }
    const std::optional<Matrix> inverse = paint.GetMatrix().Inverted();
    if (!inverse)
        return false;
    cairo_pattern_t* pattern = nullptr;
    const PathPoint p0 = paint.Point0(), p1 = paint.Point1();
    switch (paint.GetKind()) {
    case Paint::Kind::Linear:
        if (!Finite(p0) || !Finite(p1))
            return false;
        pattern = cairo_pattern_create_linear(p0.x, p0.y, p1.x, p1.y);
        break;
    case Paint::Kind::Radial: {
        const double r0 = paint.Radius0(), r1 = paint.Radius1();
        if (!Finite(p0) || !Finite(p1) || !(r0 >= 0) || !(r1 >= 0) || !std::isfinite(r0) || !std::isfinite(r1))
            return false;
        pattern = cairo_pattern_create_radial(p0.x, p0.y, r0, p1.x, p1.y, r1);
        break;
    }
    case Paint::Kind::Bitmap: {
        const PixelBuffer* image = paint.Image().get();
        if (!image || image->IsEmpty())
            return false;
        // cairo only reads a source surface; the pixels stay the caller's.
        cairo_surface_t* surface =
            cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(image->Data())),
                                                CAIRO_FORMAT_ARGB32, image->Width(), image->Height(), image->Stride());
        pattern = cairo_pattern_create_for_surface(surface);
        cairo_surface_destroy(surface);
        cairo_pattern_set_filter(pattern, paint.Smooth() ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
        break;
    }
    case Paint::Kind::Solid:
        break;
    }
    if (paint.GetKind() != Paint::Kind::Bitmap) {
        if (paint.Stops().empty()) {
            cairo_pattern_destroy(pattern);
            return false;
        }
        for (const GradientStop& s : paint.Stops()) {
            const double offset = std::isfinite(s.offset) ? std::clamp(s.offset, 0.0, 1.0) : 0.0;
            cairo_pattern_add_color_stop_rgba(pattern, offset, s.colour.r / 255.0, s.colour.g / 255.0,
                                              s.colour.b / 255.0, s.colour.a / 255.0);
        }
    }
    cairo_pattern_set_extend(pattern, ToCairo(paint.GetExtend()));
    const cairo_matrix_t m = ToCairo(*inverse);
    cairo_pattern_set_matrix(pattern, &m);
    // A pattern in error would put the whole context in error for good.
    const bool ok = cairo_pattern_status(pattern) == CAIRO_STATUS_SUCCESS;
    if (ok)
        cairo_set_source(m_cr, pattern);
    cairo_pattern_destroy(pattern);
    return ok;
}

// Drops the reference to a bitmap source, whose pixels are the caller's.
void DrawContext::ReleaseSource() {
    cairo_set_source_rgb(m_cr, 0, 0, 0);
}

void DrawContext::Fill(const DrawPath& path, const Paint& paint, FillRule rule) {
    if (!CanDraw() || path.IsEmpty() || !path.IsFinite() || !Reaches(path, 0))
        return;
    if (!SetSource(paint))
        return;
    AppendPath(path);
    cairo_set_fill_rule(m_cr, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_fill(m_cr);
    ReleaseSource();
}

void DrawContext::Stroke(const DrawPath& path, const Paint& paint, const StrokeStyle& style) {
    if (!CanDraw() || path.IsEmpty() || !path.IsFinite())
        return;
    if (!(style.width > 0) || !std::isfinite(style.width))
        return;
    const double half = style.width / 2;
    double reach = half;
    if (style.join == LineJoin::Miter)
        reach = std::max(reach, half * std::max(style.miterLimit, 1.0));
    if (style.cap == LineCap::Square)
        reach = std::max(reach, half * M_SQRT2);
    if (!Reaches(path, reach))
        return;
    if (!SetSource(paint))
        return;
    AppendPath(path);
    cairo_set_line_width(m_cr, style.width);
    cairo_set_line_cap(m_cr, style.cap == LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                             : style.cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                            : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(m_cr, style.join == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                              : style.join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                              : CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(m_cr, std::isfinite(style.miterLimit) ? std::max(style.miterLimit, 1.0) : 10.0);
    // cairo refuses a negative or all-zero pattern by failing the context: such a pattern is solid here.
    const bool dashed =
        !style.dashes.empty() && std::isfinite(style.dashOffset) &&
        std::all_of(style.dashes.begin(), style.dashes.end(), [](double d) { return d >= 0 && std::isfinite(d); }) &&
        std::any_of(style.dashes.begin(), style.dashes.end(), [](double d) { return d > 0; });
    if (dashed)
        cairo_set_dash(m_cr, style.dashes.data(), int(style.dashes.size()), style.dashOffset);
    else
        cairo_set_dash(m_cr, nullptr, 0, 0);
    cairo_stroke(m_cr);
    ReleaseSource();
}

void DrawContext::FillRegion(const Region& region, const Paint& paint) {
    if (!CanDraw() || region.IsEmpty() || !region.Intersects(m_state.clipBounds))
        return;
    if (paint.GetKind() == Paint::Kind::Solid && m_state.clipExact && m_pixels) {
        FillRegionDirect(region, paint.Colour());
        return;
    }
    if (!SetSource(paint))
        return; // the source keeps the user space it was set in
    DeviceMatrix();
    AppendRegion(region);
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(m_cr);
    ApplyMatrix();
    ReleaseSource();
}

// Composites a solid colour box by box with pixman, skipping cairo's path machinery.
void DrawContext::FillRegionDirect(const Region& region, Rgba colour) {
    if (colour.a == 0)
        return;
    Region area = region;
    area.Intersect(m_tile);
    if (m_state.clipRegion)
        area.Intersect(*m_state.clipRegion);
    if (area.IsEmpty())
        return;
    area.Offset(-m_tile.x, -m_tile.y);
    cairo_surface_t* surface = cairo_get_target(m_cr);
    cairo_surface_flush(surface);
    const uint32_t pixel = PremultipliedFrom(colour);
    if (colour.a == 255) {
        auto* bits = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
        const int strideWords = cairo_image_surface_get_stride(surface) / 4;
        for (const RegionBox& b : area.Boxes())
            pixman_fill(bits, strideWords, 32, b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1, pixel);
    } else {
        // Premultiplied 16-bit channels, rounded as cairo rounds a colour of its own.
        auto channel = [&](uint8_t v) { return uint16_t((v * colour.a * 257 + 127) / 255); };
        const pixman_color_t c{channel(colour.r), channel(colour.g), channel(colour.b), uint16_t(colour.a * 257)};
        pixman_image_t* solid = pixman_image_create_solid_fill(&c);
        // One call over the bounding box with the region as the destination's clip: pixman walks the boxes
        // itself, far cheaper than a call per box.
        pixman_image_set_clip_region32(m_pixels, static_cast<pixman_region32_t*>(area.Native()));
        const IntRect b = area.Bounds();
        pixman_image_composite32(PIXMAN_OP_OVER, solid, nullptr, m_pixels, 0, 0, 0, 0, b.x, b.y, b.width, b.height);
        pixman_image_set_clip_region32(m_pixels, nullptr);
        pixman_image_unref(solid);
    }
    cairo_surface_mark_dirty(surface);
}

void DrawContext::PaintAll(const Paint& paint) {
    if (!CanDraw() || m_state.clipBounds.IsEmpty())
        return;
    if (!SetSource(paint))
        return;
    cairo_paint(m_cr);
    ReleaseSource();
}

void DrawContext::ClearTile(uint32_t premultiplied) {
    if (!m_cr)
        return;
    cairo_surface_t* surface = cairo_get_target(m_cr);
    cairo_surface_flush(surface);
    auto* data = reinterpret_cast<unsigned char*>(cairo_image_surface_get_data(surface));
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < m_tile.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        std::fill(row, row + m_tile.width, premultiplied);
    }
    cairo_surface_mark_dirty(surface);
}

void DrawContext::ClipPath(const DrawPath& path, FillRule rule) {
    if (!m_cr)
        return;
    if (m_state.singular || path.IsEmpty() || !path.IsFinite()) {
        // Nothing can be inside: clip everything away.
        ClipRegion(Region());
        return;
    }
    AppendPath(path);
    cairo_set_fill_rule(m_cr, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_clip(m_cr);
    m_state.clipExact = false;
    UpdateClipBounds();
}

void DrawContext::ClipPathsUnion(std::span<const DrawPath> paths, FillRule rule) {
    if (!m_cr)
        return;
    Region area;
    if (!m_state.singular)
        for (const DrawPath& path : paths)
            area.Union(Region::FromPath(path, rule, m_state.matrix, m_state.clipBounds));
    ClipRegion(area);
}

void DrawContext::ClipRegion(const Region& region) {
    if (!m_cr)
        return;
    DeviceMatrix();
    AppendRegion(region);
    const cairo_fill_rule_t rule = cairo_get_fill_rule(m_cr);
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
    cairo_clip(m_cr); // an empty path clips everything away
    cairo_set_fill_rule(m_cr, rule);
    if (!m_state.singular)
        ApplyMatrix();
    m_state.clipRegion = std::make_shared<const Region>(m_state.clipRegion ? *m_state.clipRegion & region : region);
    UpdateClipBounds();
}

void DrawContext::ResetClip() {
    if (!m_cr)
        return;
    cairo_reset_clip(m_cr);
    m_state.clipBounds = m_tile;
    m_state.clipExact = true;
    m_state.clipRegion.reset();
}

} // namespace quarnel
