#pragma once

#include "model/point_2d.h"

#include <array>
#include <vector>

// The outline points the drawing tools turn a polygon, star or rounded-rectangle gesture into, in stage
// coordinates, before the element factory makes a shape of them.

// n points: the first vertex and the first vertex turned about the centre by 2πj/n for j = 1 … n − 1 (one
// point for n ≤ 1).
void BuildPolygonPoints(std::vector<CPoint2D>& points, CPoint2D centre, CPoint2D first, int n);
// A star of n points: its outer vertices on the circle through the farther drag point, its inner ones on
// the circle through the nearer, each on the line from the centre to the middle of two outer vertices;
// outer and inner vertices alternate. Returns the 2n points written.
int BuildStarPoints(std::vector<CPoint2D>& points, CPoint2D centre, CPoint2D first, CPoint2D second, int n);
// The closed outline of a rounded rectangle between the two corners: twelve quadratic segments from the
// left side's top, on-curve points at even indices and controls at odd ones, the corners' radii half the
// corner size (at most half the side, at least 1 then).
void BuildRoundRectOutline(std::array<CPoint2D, 24>& points, CPoint2D first, CPoint2D second, double cornerSize);
