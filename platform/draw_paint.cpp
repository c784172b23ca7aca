/*
 * Builds paint values through static factories: each starts from a default solid paint and
 * overwrites just the fields its kind uses, so the rest keep their defaults. Stops and the image
 * pointer come in by value and are moved into the paint, and stops stay in the order given.
 */
#include "platform/draw_paint.h"

namespace quarnel {

Paint Paint::Solid(Rgba colour) {
    Paint p;
    p.m_colour = colour;
    return p;
}

Paint Paint::Linear(PathPoint from, PathPoint to, std::vector<GradientStop> stops, Extend extend,
                    const Matrix& matrix) {
    Paint p;
    p.m_kind = Kind::Linear;
    p.m_p0 = from;
    p.m_p1 = to;
    p.m_stops = std::move(stops);
    p.m_extend = extend;
    p.m_matrix = matrix;
    return p;
}

Paint Paint::Radial(PathPoint centre, double radius, std::vector<GradientStop> stops, Extend extend,
                    const Matrix& matrix) {
    // One centre for both circles and an inner radius of 0 put offset 0 on the centre point
    // itself.
    return Radial(centre, 0, centre, radius, std::move(stops), extend, matrix);
}

Paint Paint::Radial(PathPoint focus, double focusRadius, PathPoint centre, double radius,
                    std::vector<GradientStop> stops, Extend extend, const Matrix& matrix) {
    Paint p;
    p.m_kind = Kind::Radial;
    p.m_p0 = focus;
    p.m_r0 = focusRadius;
    p.m_p1 = centre;
    p.m_r1 = radius;
    p.m_stops = std::move(stops);
    p.m_extend = extend;
    p.m_matrix = matrix;
    return p;
}

Paint Paint::Bitmap(std::shared_ptr<const PixelBuffer> image, const Matrix& matrix, Extend extend, bool smooth) {
    Paint p;
    p.m_kind = Kind::Bitmap;
    p.m_image = std::move(image);
    p.m_matrix = matrix;
    p.m_extend = extend;
    p.m_smooth = smooth;
    return p;
}

} // namespace quarnel
