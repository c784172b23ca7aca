#pragma once

#include "model/point_2d.h"

#include <span>
#include <vector>

// The geometry of the drawing tools in stage pixels, before a gesture becomes a shape.

// A freehand stroke as a quadratic path (the start, then a control point and an end per segment): points
// within 2 px of the last one kept are thinned out, bends of 1.5 px or more become curves (or corners where
// a segment runs along an axis for more than 5 px), straight runs one segment, and joins are smoothed.
std::vector<CPoint2D> SmoothPencilStroke(std::span<const CPoint2D> points);

// The end of a line held to the horizontal, the 45-degree diagonals or the vertical: the pointer's offset
// from the start (dx, dy) decides by its angle (at most 15 degrees horizontal, below 75 diagonal, else
// vertical); the end is the snapped pointer so held.
CPoint2D ConstrainLineEnd(CPoint2D start, CPoint2D snapped, double dx, double dy);

// The corner of the square from the start towards the pointer with side max(|dx|, |dy|).
CPoint2D SquareCorner(CPoint2D start, CPoint2D pointer);

// A Pen path's anchors: each with the tangent handle dragged out of it, when one was (the curve arriving
// at the anchor takes the handle mirrored through the anchor as its control point).
struct PenAnchor {
    CPoint2D point;
    bool curve = false;
    CPoint2D handle;
};

// The anchors as a quadratic path (start, then control and end per segment); a straight segment takes its
// end as its control point. Anchors equal to the one before are left out.
std::vector<CPoint2D> PenPathPoints(std::span<const PenAnchor> anchors);

// The path is closed when its first and last points lie within `tolerance` of each other in x and in y;
// its last point then becomes the first.
bool CloseWithin(std::vector<CPoint2D>& path, double tolerance);

// Reshaping an outline edge from P0 through the control point P1 to P2 (stage pixels).
// Where the point P lies along the edge: the fraction of the chord for a straight edge, the curve's
// parameter for a curve; held inside (0, 1), the chord fraction where the curve's formula has no answer
// (a control point on the chord's middle), one half for an edge of no length.
double ReshapeParameter(CPoint2D p, CPoint2D p0, CPoint2D p1, CPoint2D p2, bool straight);
// The control point of the curve from P0 to P2 that passes through P at the parameter t.
CPoint2D BendControl(CPoint2D p, CPoint2D p0, CPoint2D p2, double t);
// The curve split at its point P: the control points of the halves before and after P, where the tangent
// at t meets the lines P0-P1 and P2-P1.
void SplitCurveAt(CPoint2D p0, CPoint2D p1, CPoint2D p2, CPoint2D p, double t, CPoint2D& first, CPoint2D& second);
