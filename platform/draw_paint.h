#pragma once

#include "platform/draw_matrix.h"
#include "platform/pixel_buffer.h"
#include "platform/pixel_format.h"

#include <memory>
#include <vector>

namespace quarnel {

// What lies outside a gradient's 0..1 range or outside a bitmap: nothing, the edge colour (clamp),
// the pattern again, or the pattern mirrored.
enum class Extend { None, Pad, Repeat, Reflect };

struct GradientStop {
    double offset = 0; // 0..1
    Rgba colour;       // straight alpha
};

// How a fill or stroke is coloured. Gradient geometry and bitmap pixels live in the paint's own space,
// which `matrix` maps into user space (so an elliptical, turned gradient is a circle plus a matrix). A
// paint whose matrix is singular draws nothing. A plain value, safe to share between threads.
class Paint {
public:
    enum class Kind { Solid, Linear, Radial, Bitmap };

    Paint() = default; // opaque black
    static Paint Solid(Rgba colour);
    // Colours run from `from` (offset 0) to `to` (offset 1).
    static Paint Linear(PathPoint from, PathPoint to, std::vector<GradientStop> stops, Extend extend = Extend::Pad,
                        const Matrix& matrix = {});
    // Offset 0 at the centre, 1 on the circle of `radius`.
    static Paint Radial(PathPoint centre, double radius, std::vector<GradientStop> stops, Extend extend = Extend::Pad,
                        const Matrix& matrix = {});
    // Between two circles: offset 0 on the first (focal) one, 1 on the second.
    static Paint Radial(PathPoint focus, double focusRadius, PathPoint centre, double radius,
                        std::vector<GradientStop> stops, Extend extend = Extend::Pad, const Matrix& matrix = {});
    // Pixel (i, j) of the image covers [i, i+1) × [j, j+1) in paint space. Pad clamps to the edge pixels.
    static Paint Bitmap(std::shared_ptr<const PixelBuffer> image, const Matrix& matrix = {},
                        Extend extend = Extend::Repeat, bool smooth = true);

    Kind GetKind() const { return m_kind; }
    Rgba Colour() const { return m_colour; }
    const std::vector<GradientStop>& Stops() const { return m_stops; }
    PathPoint Point0() const { return m_p0; }
    PathPoint Point1() const { return m_p1; }
    double Radius0() const { return m_r0; }
    double Radius1() const { return m_r1; }
    Extend GetExtend() const { return m_extend; }
    const Matrix& GetMatrix() const { return m_matrix; }
    const std::shared_ptr<const PixelBuffer>& Image() const { return m_image; }
    bool Smooth() const { return m_smooth; }

private:
    Kind m_kind = Kind::Solid;
    Rgba m_colour;
    std::vector<GradientStop> m_stops;
    PathPoint m_p0, m_p1;
    double m_r0 = 0, m_r1 = 0;
    Extend m_extend = Extend::Pad;
    Matrix m_matrix;
    std::shared_ptr<const PixelBuffer> m_image;
    bool m_smooth = true;
};

enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };

struct StrokeStyle {
    // A constructor rather than an aggregate, so that {width, cap, join} leaves the rest at its default
    // without warnings.
    StrokeStyle(double width_ = 1, LineCap cap_ = LineCap::Butt, LineJoin join_ = LineJoin::Miter,
                double miterLimit_ = 10, std::vector<double> dashes_ = {}, double dashOffset_ = 0)
        : width(width_), cap(cap_), join(join_), miterLimit(miterLimit_), dashes(std::move(dashes_)),
          dashOffset(dashOffset_) {}

    double width; // user units; 0 draws nothing
    LineCap cap;
    LineJoin join;
    double miterLimit;
    // On and off lengths in user units (a pattern given in multiples of the width must be scaled by the
    // caller). An empty, negative or all-zero pattern draws a solid line.
    std::vector<double> dashes;
    double dashOffset;
};

} // namespace quarnel
