#pragma once

#include "platform/draw_matrix.h"
#include "platform/pixel_rect.h"

#include <cstdint>
#include <vector>

namespace quarnel {

enum class FillRule { EvenOdd, Winding };

enum class PathOp : uint8_t {
    Move,  // 1 point
    Line,  // 1 point
    Cubic, // 3 points: two controls, then the end
    Close, // no point: a line back to the figure's start
};

// A path of figures made of lines and cubic Béziers (quadratic ones are raised to cubic as they are
// added), in user coordinates. It is a plain value: build it once and draw it, clip with it or make a
// region from it in any number of contexts and threads.
class DrawPath {
public:
    void MoveTo(double x, double y);
    // Without a current point these begin a figure at their first point.
    void LineTo(double x, double y);
    void QuadTo(double cx, double cy, double x, double y);
    void CubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
    // Closes the figure; the current point goes back to its start.
    void Close();
    void AddRect(double x, double y, double width, double height);
    // The ellipse inscribed in the box, as four cubics.
    void AddEllipse(double x, double y, double width, double height);
    void Append(const DrawPath& other);
    void Clear();

    bool IsEmpty() const { return m_ops.empty(); }
    // False when any coordinate is infinite or NaN; such a path draws nothing and makes an empty region.
    bool IsFinite() const { return m_finite; }
    // The box of every point, controls included (so it holds the curves); empty for an empty path.
    DoubleRect Bounds() const { return m_bounds; }
    const std::vector<PathOp>& Ops() const { return m_ops; }
    const std::vector<PathPoint>& Points() const { return m_points; }

    DrawPath Transformed(const Matrix& m) const;

    // The path as closed polygons (one per figure, closed or not, as a fill sees them) in the coordinates
    // that `m` maps to, curves flattened to within `tolerance` there.
    std::vector<std::vector<PathPoint>> Flatten(const Matrix& m = {}, double tolerance = 0.1) const;

private:
    void Add(PathOp op, std::initializer_list<PathPoint> points);
    void EnsureCurrent(double x, double y);

    std::vector<PathOp> m_ops;
    std::vector<PathPoint> m_points;
    PathPoint m_current;
    PathPoint m_start;
    bool m_hasCurrent = false;
    bool m_finite = true;
    DoubleRect m_bounds;
};

} // namespace quarnel
