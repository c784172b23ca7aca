/*
 * Converts strokes and fills between the model's pixels and percent alpha and the SWF records'
 * twips and bytes. A fill is split in two when written: ToSwfFill gives the paint, with a bitmap's
 * matrix, and ToSwfGradientMatrix gives a gradient's matrix from the shape's fill frame. Reading
 * goes the other way in one call: FromSwfFill takes the record's matrix apart into the fill frame
 * and the style. The readers work from the shape's box, so the box has to be set before they are
 * called.
 */
#include "editor/document/swf_mapping/style_mapping.h"

#include "model/bitmap_element.h"
#include "model/fill_style.h"
#include "model/line_style.h"
#include "model/shape_element.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

using SWFMovieData::FillStyleRecord;

namespace {

constexpr double kTwipsToPixels = 0.05;
// Half the side of the SWF gradient square (32768 twips), in pixels.
constexpr double kGradientHalfSide = 819.2;
// 5 / 4096: a gradient vector of 819.2 pixels (half the SWF gradient square) gives scale 1.
constexpr double kLinearScale = 0.001220703125;
// Radius in pixels times scale in ten-thousandths to the gradient square's scale.
constexpr double kRadialScale = 1.0 / 8192000;
// Ten-thousandths of a radian to degrees.
constexpr double kAngleToDegrees = 0.005729577951308232;

// Truncates toward zero: 1.26 pixels are 25.2 twips and give 25, and -0.07 pixels give -1.
int32_t Twips(double pixels) {
    return int32_t(std::trunc(pixels * 20));
}

// A quotient that stays finite: a degenerate (zero-scale) matrix has no skew to speak of.
double SafeRatio(double num, double den) {
    // The quotient is tested as well as the divisor, because a tiny divisor can still overflow it
    // and an infinite or NaN term passes through.
    const double r = den != 0.0 ? num / den : 0.0;
    return std::isfinite(r) ? r : 0.0;
}

// The sixteen points of an ellipse about (cx, cy): on-curve points at even indices from the leftmost one
// round through the top, the quadratic controls between them at odd ones.
void BuildEllipseOutline(double cx, double cy, double rx, double ry, RadialPoints& radial) {
    // Eight quadratic arcs of 45 degrees make the ellipse. On the unit circle the tangents at the
    // two ends of an arc meet at (1, tan 22.5°), which is where the control point lies; k is the
    // coordinate of the diagonal points.
    const double t = std::tan(std::numbers::pi / 8), k = std::sin(std::numbers::pi / 4);
    // Unit offsets from the leftmost point round through the top (y grows downwards).
    const double ux[16] = {-1, -1, -k, -t, 0, t, k, 1, 1, 1, k, t, 0, -t, -k, -1};
    // The last entry, (-1, t), is the control of the arc that closes the outline back to point 0.
    const double uy[16] = {0, -t, -k, -1, -1, -1, -k, -t, 0, t, k, 1, 1, 1, k, t};
    std::array<double, 16> xs, ys;
    for (size_t i = 0; i < 16; ++i) {
        xs[i] = cx + ux[i] * rx;
        ys[i] = cy + uy[i] * ry;
    }
    radial.Assign(xs, ys);
}

// The SWF bitmap kinds have consecutive codes, repeating and clipped, with and without smoothing,
// so one range test covers them.
bool IsBitmap(uint8_t type) {
    return type >= FillStyleRecord::kRepeatingBitmap && type <= FillStyleRecord::kClippedBitmapNoSmoothing;
}

} // namespace

// ---- Strokes ----

SWFMovieData::LineStyleRecord ToSwfLineStyle(const CLineStyle& style) {
    SWFMovieData::LineStyleRecord record;
    // The cast to 16 bits has room for widths up to 65535 twips, which is 3276.75 pixels.
    record.width = uint16_t(Twips(style.m_width));
    SetSwfColour(record, style.m_colour);
    return record;
}

CLineStyle FromSwfLineStyle(const SWFMovieData::LineStyleRecord& record) {
    CLineStyle style;
    style.m_width = float(record.width * kTwipsToPixels);
    style.m_colour = ColourWordOf(record);
    return style;
}

// ---- Fills written ----

FillStyleRecord ToSwfFill(const CFillStyle& style, const CShapeElement& shape, uint16_t bitmapId, double w, double h) {
    FillStyleRecord record;
    // Solid and gradient fills leave this function with the default matrix; so does a clipped
    // bitmap whose image has no width or height.
    record.matrix = MatrixRecord{};
    switch (style.m_type) {
    case FillType::Solid:
        record.type = FillStyleRecord::kSolid;
        SetSwfColour(record, style.m_colour);
        break;
    case FillType::LinearGradient:
    case FillType::RadialGradient: {
        record.type = style.m_type == FillType::LinearGradient ? FillStyleRecord::kLinearGradient
                                                               : FillStyleRecord::kRadialGradient;
        record.gradient.spreadMode = style.m_gradient.m_modeA;
        record.gradient.interpolationMode = style.m_gradient.m_modeB;
        for (int i = 0; i < style.m_gradient.UsedStops(); ++i) {
            const CGradientStop& stop = style.m_gradient.m_stops[size_t(i)];
            GradientStop out;
            out.ratio = uint8_t(stop.m_ratio);
            SetSwfColour(out, stop.m_colour);
            record.gradient.stops.push_back(out);
        }
        break;
    }
    case FillType::Bitmap: {
        // The sign of the reference alone picks the kind, and 0 counts as clipped. The number
        // written is bitmapId, not the reference.
        const bool repeating = style.m_bitmapRef < 0;
        record.type = repeating ? FillStyleRecord::kRepeatingBitmap : FillStyleRecord::kClippedBitmap;
        record.bitmap = bitmapId;
        const double sx = shape.m_bitmap->m_scaleX, sy = shape.m_bitmap->m_scaleY;
        // The two skew factors count only while the shape's flag is set; FromSwfFill sets it
        // whenever it has stored them.
        const double k0 = shape.m_bitmapMatrixFlag ? shape.m_bitmap->m_matrix[1] : 0.0;
        const double k1 = shape.m_bitmapMatrixFlag ? shape.m_bitmap->m_matrix[2] : 0.0;
        const double x0 = shape.m_fill.m_fillCentre.x, y0 = shape.m_fill.m_fillCentre.y;
        MatrixRecord& m = record.matrix;
        if (repeating) {
            // The matrix takes image pixels to twips, hence 20 per pixel at scale 1.
            m.scaleX = float(20 * sx);
            m.rotateSkew0 = float(20 * k0 * sx);
            m.rotateSkew1 = float(-20 * k1 * sy);
            m.scaleY = float(20 * sy);
            // Puts the image's middle (w/2, h/2) on the fill centre. A 4 x 4 image at scale 1
            // about centre 0 starts at -2 pixels, so the offset is -40 twips.
            m.translateX = float(Twips(x0 - (w * sx - h * k1 * sy) / 2));
            m.translateY = float(Twips(y0 - (w * k0 * sx + h * sy) / 2));
        } else if (w > 0 && h > 0) {
            // The box's size over the image's replaces the image's own size: 4 pixels over a box
            // 10 wide give 20 * 10 / 4 = 50 twips per pixel, 200 twips across. The guard above
            // keeps the divisions from a zero size.
            const double bw = shape.m_right - shape.m_left, bh = shape.m_bottom - shape.m_top;
            m.scaleX = float(20 * bw * sx / w);
            m.rotateSkew0 = float(20 * bw * k0 * sx / w);
            m.rotateSkew1 = float(-20 * bh * sy * k1 / h);
            m.scaleY = float(20 * bh * sy / h);
            m.translateX = float(Twips(x0 - (bw * sx - bh * sy * k1) / 2));
            m.translateY = float(Twips(y0 - (bw * sx * k0 + bh * sy) / 2));
        }
        break;
    }
    default:
        break;
    }
    return record;
}

// fillType is the record's kind, not the model's FillType, and any kind but the linear one takes
// the radial path.
MatrixRecord ToSwfGradientMatrix(uint8_t fillType, const CShapeElement& shape) {
    const FillGeometry& g = shape.m_fill;
    MatrixRecord m;
    if (fillType == FillStyleRecord::kLinearGradient) {
        // One vector, from the centre to the handle, serves both axes: the second is the first
        // turned by a quarter turn, so the square is scaled evenly and rotated. A handle 409.6
        // pixels to the right of the centre gives scale 0.5 and no skew.
        const double kx = (g.m_fillXHandle.x - g.m_fillCentre.x) * kLinearScale;
        const double ky = (g.m_fillXHandle.y - g.m_fillCentre.y) * kLinearScale;
        m.scaleX = float(kx);
        m.rotateSkew1 = float(-ky);
        m.scaleY = float(kx);
        m.rotateSkew0 = float(ky);
        m.translateX = float(20 * g.m_fillCentre.x);
        m.translateY = float(20 * g.m_fillCentre.y);
        return m;
    }
    // The radial extent is the ellipse of the fill frame (before its scale and rotation), or half the
    // shape's box when the frame has none.
    double rx = 0, ry = 0;
    // The readers below build this outline about the origin, so its largest absolute coordinates
    // are its radii.
    for (size_t k = 0; k < 16; ++k) {
        rx = std::max(rx, std::fabs(g.m_radial.X(k)));
        ry = std::max(ry, std::fabs(g.m_radial.Y(k)));
    }
    // Both radii have to be 0 for the box to step in; an outline that is flat in one direction
    // keeps its zero radius.
    if (rx == 0 && ry == 0) {
        rx = std::fabs(shape.m_right - shape.m_left) / 2;
        ry = std::fabs(shape.m_bottom - shape.m_top) / 2;
    }
    const double theta = g.m_fillRotation * kAngleToDegrees;
    const double radians = theta * M_PI / 180;
    // A radius of 819.2 pixels at scale 10000 gives exactly 1.
    const double a = rx * g.m_fillScale * kRadialScale;
    const double b = ry * g.m_fillScale * kRadialScale;
    m.scaleX = float(a * std::cos(radians));
    m.rotateSkew0 = float(a * std::sin(radians));
    m.rotateSkew1 = float(-b * std::sin(radians));
    m.scaleY = float(b * std::cos(radians));
    m.translateX = float(Twips(g.m_fillCentre.x));
    m.translateY = float(Twips(g.m_fillCentre.y));
    // The record also takes the same transform in parts, as an angle in degrees and one scale for
    // each axis.
    m.rotationX = m.rotationY = float(theta);
    m.xScale = float(a);
    m.yScale = float(b);
    return m;
}

// ---- Fills read ----

void FromSwfNoFill(CShapeElement& e) {
    // The frame's centre, corners, scale and rotation stay as they were, and the ellipse lies
    // about the origin rather than the box's middle.
    FillGeometry& g = e.m_fill;
    const double width = e.m_right - e.m_left, height = e.m_bottom - e.m_top;
    g.m_fillXHandle = CPoint2D(e.m_right, 0);
    g.m_fillYHandle = CPoint2D(0, e.m_top);
    BuildEllipseOutline(0, 0, width / 2, height / 2, g.m_radial);
}

// A bitmap record without an image still returns true: the style is left as it came, and the frame
// gets the translation as its centre and the ellipse of the box.
bool FromSwfFill(const FillStyleRecord& f, const CBitmapElement* image, CFillStyle& fs, CShapeElement& e) {
    FillGeometry& g = e.m_fill;
    const double width = e.m_right - e.m_left, height = e.m_bottom - e.m_top;
    const double a = f.matrix.scaleX, b = f.matrix.rotateSkew0, c = f.matrix.rotateSkew1, d = f.matrix.scaleY;
    g.m_fillCentre = CPoint2D(f.matrix.translateX * kTwipsToPixels, f.matrix.translateY * kTwipsToPixels);
    g.m_cornerX = {e.m_left, e.m_right, e.m_right, e.m_left};
    g.m_cornerY = {e.m_top, e.m_top, e.m_bottom, e.m_bottom};
    g.m_fillXHandle = CPoint2D(e.m_right, 0);
    g.m_fillYHandle = CPoint2D(0, -e.m_bottom);

    // atan(b / a); a quarter turn when a is 0.
    const auto rotation = [&] {
        // The result is in ten-thousandths of a radian, truncated: equal a and b give 7853, and a
        // of 0 with a positive b gives 15707.
        if (b == 0.0)
            return 0;
        const double angle = a != 0.0 ? std::atan(b / a) : std::copysign(std::numbers::pi / 2, b);
        return int32_t(std::trunc(angle * 10000));
    };
    if (!IsBitmap(f.type)) {
        fs.m_colour = ColourWordOf(f);
        fs.m_gradient.m_modeA = f.gradient.spreadMode;
        fs.m_gradient.m_modeB = f.gradient.interpolationMode;
        // Has to come before the copy, which would otherwise write past the model's stops.
        if (f.gradient.stops.size() > size_t(CGradient::kMaxStops))
            return false;
        fs.m_gradient.m_stopCount = uint8_t(f.gradient.stops.size());
        for (size_t k = 0; k < f.gradient.stops.size(); ++k) {
            fs.m_gradient.m_stops[k].m_ratio = f.gradient.stops[k].ratio;
            fs.m_gradient.m_stops[k].m_colour = ColourWordOf(f.gradient.stops[k]);
        }
        switch (f.type) {
        case FillStyleRecord::kSolid:
            fs.m_type = FillType::Solid;
            // The handle lies along the longer side: a box from 0 to 20 across and 0 to 10 down
            // gets (20, 0). A square box takes the vertical one.
            g.m_fillXHandle = std::abs(e.m_left - e.m_right) <= std::abs(e.m_top - e.m_bottom) ? CPoint2D(0, e.m_bottom)
                                                                                               : CPoint2D(e.m_right, 0);
            g.m_fillYHandle = CPoint2D(0, e.m_top);
            break;
        case FillStyleRecord::kLinearGradient:
            fs.m_type = FillType::LinearGradient;
            // Undoes kLinearScale: a scale of 0.5 puts the handle 409.6 pixels from the centre.
            g.m_fillXHandle =
                CPoint2D(a * kGradientHalfSide + g.m_fillCentre.x, b * kGradientHalfSide + g.m_fillCentre.y);
            g.m_fillYHandle = CPoint2D(0, e.m_top);
            g.m_fillRotation = rotation();
            break;
        case FillStyleRecord::kRadialGradient:
            fs.m_type = FillType::RadialGradient;
            g.m_fillXHandle = CPoint2D(e.m_right, 0);
            // The gradient's size goes into the ellipse below, so the scale stays at one whole. An
            // axis of length 0.5 gives a radius of 409.6, which ToSwfGradientMatrix turns back
            // into 0.5.
            g.m_fillScale = 10000;
            g.m_fillYHandle = CPoint2D(0, -e.m_bottom);
            g.m_fillRotation = rotation();
            break;
        default: // focal gradients and unknown kinds: no fill kind the editor draws
            break;
        }
    } else if (image) {
        // The matrix terms are twips per image pixel, so with the size taken times 0.05 the
        // products below are in pixels.
        const double w = image->GetWidth() * kTwipsToPixels, h = image->GetHeight() * kTwipsToPixels;
        // The translation is where the image's corner lands; half of its transformed width and
        // height leads from there to the centre, which is what ToSwfFill subtracted.
        g.m_fillCentre.x += (c * h + a * w) / 2;
        g.m_fillCentre.y += (d * h + b * w) / 2;
        fs.m_type = FillType::Bitmap;
        // For a tiled image 20 twips per pixel times 0.05 is scale 1.
        double sx = kTwipsToPixels, sy = kTwipsToPixels;
        if (f.type == FillStyleRecord::kRepeatingBitmap || f.type == FillStyleRecord::kRepeatingBitmapNoSmoothing) {
            fs.m_bitmapRef = -int32_t(f.bitmap);
        } else {
            // A clipped image's scale is relative to the box: with 4 pixels over a box 10 wide, sx
            // is 0.2 / 10 = 0.02, and a term of 50 reads as scale 1.
            fs.m_bitmapRef = f.bitmap;
            // A shape without width or height shows nothing; its scale only has to stay finite.
            if (width > 0)
                sx = w / width;
            if (height > 0)
                sy = h / height;
        }
        BitmapFrame frame;
        // Dividing by the axis' own scale leaves the bare skew factors that ToSwfFill multiplies
        // in again.
        frame.m_matrix[1] = SafeRatio(b, a);
        frame.m_matrix[2] = SafeRatio(-c, d);
        frame.m_scaleX = a * sx;
        frame.m_scaleY = d * sy;
        e.m_bitmap.KeepUnlessDefaults(frame);
        e.m_bitmapMatrixFlag = 1;
    }

    double rx = width / 2, ry = height / 2;
    if (f.type == FillStyleRecord::kLinearGradient || f.type == FillStyleRecord::kRadialGradient) {
        // The length of each matrix axis times half the gradient square is the radius. Kinds other
        // than linear and radial keep the ellipse of the box.
        rx = std::hypot(a, b) * kGradientHalfSide;
        ry = std::hypot(c, d) * kGradientHalfSide;
    }
    BuildEllipseOutline(0, 0, rx, ry, g.m_radial);
    return true;
}
