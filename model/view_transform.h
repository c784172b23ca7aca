#pragma once

#include <cmath>
#include <cstdint>

// How a timeline's model points appear in the stage view. Model points are pasteboard points (the
// pasteboard is 4000 × 4000; a scene's stage has its top-left corner at the origin, a symbol's registration
// point sits at 2000, 2000), shown at
//     view = border + zoom × (model − scroll)
// on each axis. The origin only places the stage on the pasteboard: the stage's top-left corner is shown at
// border + zoom × (origin − scroll). Outlines, hit tests, rendering and the stage's tools all use this one
// mapping.
struct ViewTransform {
    double originX = 0.0, originY = 0.0;
    double scrollX = 0.0, scrollY = 0.0;
    double zoom = 1.0;
    int32_t border = 22;

    double ToViewX(double x) const { return border + zoom * (x - scrollX); }
    double ToViewY(double y) const { return border + zoom * (y - scrollY); }
    // A zero zoom (which only a damaged file holds) maps every view point to the scroll point.
    double ToModelX(double x) const { return zoom != 0.0 ? (x - border) / zoom + scrollX : scrollX; }
    double ToModelY(double y) const { return zoom != 0.0 ? (y - border) / zoom + scrollY : scrollY; }

    // The stage's top-left corner in view pixels, truncated toward zero.
    int32_t StageLeft() const { return TruncToInt(border + (originX - scrollX) * zoom); }
    int32_t StageTop() const { return TruncToInt(border + (originY - scrollY) * zoom); }

    // Truncation toward zero that saturates instead of overflowing (and gives 0 for NaN).
    static int32_t TruncToInt(double v) {
        if (std::isnan(v))
            return 0;
        if (v >= 2147483647.0)
            return INT32_MAX;
        if (v <= -2147483648.0)
            return INT32_MIN;
        return static_cast<int32_t>(v);
    }
};
