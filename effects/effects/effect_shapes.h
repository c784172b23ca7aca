#pragma once

#include "model/shape_element.h"

#include <array>
#include <memory>
#include <span>

// Bounds of a shape: x min, y min, x max, y max.
struct ShapeBounds {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Sixteen points of an ellipse: even ones are anchors every 45 degrees starting at the leftmost point
// (0 left, 4 top, 8 right, 12 bottom), odd ones the quadratic control points between them (where the
// tangents at the two neighbouring anchors meet). Radii within 1 of each other give a circle of radius rx,
// only the top and bottom anchors using ry.
std::array<CPoint2D, 16> EllipsePoints(double cx, double cy, double rx, double ry);

// The shapes the effects draw, with their own fill and line style ids. Handles: centre, fill centre,
// (x max, centre y), (centre x, y min); the radial points are the ellipse points of the shape as offsets
// from its fill centre.
//
// A rectangle from (x0, y0) to (x1, y1) whose radial ellipse has radii min(|x0 − cx|, |x1 − cx|) and the
// same for y; one outline of four straight edges.
std::unique_ptr<CShapeElement> MakeRectShape(double x0, double y0, double x1, double y1, double cx, double cy,
                                             const ShapeBounds& bounds, int32_t lineId, int32_t fillId);
// An ellipse with the same radii: one outline of eight curves from ellipse point startPoint round.
std::unique_ptr<CShapeElement> MakeEllipseShape(double x0, double y0, double x1, double y1, double cx, double cy,
                                                const ShapeBounds& bounds, int32_t lineId, int32_t fillId,
                                                int startPoint);
// A shape from a glyph outline in the model's point kinds: 6 (or 7) starts an outline at the point; 4 is a
// control point whose curve ends at the next point; 5 a control point whose curve closes the outline; 2
// and 3 are straight edges to the point. Each outline is closed back to its start.
std::unique_ptr<CShapeElement> MakeOutlineShape(const CPoint2D& centre, const ShapeBounds& bounds, int32_t lineId,
                                                int32_t fillId, std::span<const CPoint2D> points,
                                                std::span<const uint8_t> commands);
