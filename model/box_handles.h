#pragma once

#include "model/cursor_id.h"

// The selection box of a placed object and its sixteen handles. A box is two arrays, x values and y values:
// the corners top-left, top-right, bottom-right, bottom-left (indexes 0-3), then, where a function needs
// them, the side midpoints top, right, bottom, left (indexes 4-7). Handle numbers: 1-4 the corners, 5-8
// the midpoints, 9-12 rotation about corners 1-4, 13-16 skew along the top, right, bottom and left sides.

// Corner k (1-4) moved by (dx, dy), the opposite corner kept; the two neighbours are put where the old side
// directions meet again. Nothing changes when the moved corner lands (in whole pixels) on another corner.
void MoveBoxHandle1(const double xs[4], const double ys[4], double dx, double dy, double outX[4], double outY[4]);
void MoveBoxHandle2(const double xs[4], const double ys[4], double dx, double dy, double outX[4], double outY[4]);
void MoveBoxHandle3(const double xs[4], const double ys[4], double dx, double dy, double outX[4], double outY[4]);
void MoveBoxHandle4(const double xs[4], const double ys[4], double dx, double dy, double outX[4], double outY[4]);
// Side midpoint 5-8 moved by (dx, dy), the opposite side kept; the moved side's corners slide along the
// adjacent sides. Nothing changes when the midpoint would land (in whole pixels) on the opposite one.
void MoveBoxHandle5(const double xs[8], const double ys[8], double dx, double dy, double outX[8], double outY[8]);
void MoveBoxHandle6(const double xs[8], const double ys[8], double dx, double dy, double outX[8], double outY[8]);
void MoveBoxHandle7(const double xs[8], const double ys[8], double dx, double dy, double outX[8], double outY[8]);
void MoveBoxHandle8(const double xs[8], const double ys[8], double dx, double dy, double outX[8], double outY[8]);
// One side slid along its own direction by what dx (dy for a vertical side) covers along it.
void MoveBoxHandle13(const double xs[8], const double ys[8], double dx, double dy, double outX[8], double outY[8]);
void MoveBoxHandle14(const double xs[8], const double ys[8], double dx, double dy, double outX[8], double outY[8]);
void MoveBoxHandle15(const double xs[8], const double ys[8], double dx, double dy, double outX[8], double outY[8]);
void MoveBoxHandle16(const double xs[8], const double ys[8], double dx, double dy, double outX[8], double outY[8]);
// The same by handle number (1-8, 13-16); other numbers copy the box. Boxes of eight values.
void MoveBoxHandle(int handle, const double xs[8], const double ys[8], double dx, double dy, double outX[8],
                   double outY[8]);

// What a pointer over the box would grab. The flags are cleared by every test; part, side and handle are
// written only when something is found.
struct BoxHandleHit {
    int part = 0;   // corner 1-4 for corners and rotation, the handle for midpoints, the skew kind 1-4
    int side = 0;   // 0 for corners and rotation, 1-4 for midpoints and skew
    int handle = 0; // 1-16
    CursorId cursor = CursorId::None;
    bool inside = false;   // inside the box, or on the edge of a flat box
    bool interior = false; // strictly inside
};
// Tests the point against the corner and midpoint handles (within 4 pixels), the box itself, the rotation
// zone (4 to 8 pixels from a corner) and the skew zone (within 4 pixels of a side), in that order. Returns
// the cursor to show (also in the hit), None when nothing is hit.
CursorId HitTestBoxHandles(const double xs[8], const double ys[8], double x, double y, BoxHandleHit& hit);
// A box whose corners lie on one line (within 2.5 pixels).
bool IsFlatBox(const double xs[4], const double ys[4]);
// The point lies inside the quadrilateral of the four corners (whole pixels).
bool PointInBox(const double xs[4], const double ys[4], double x, double y);

// The scale, turn or skew that maps an untransformed box of width w and height h onto the given box.
struct BoxDecomposition {
    int kind = 0; // 0 scale only, 1 skew, 4 quarter turn
    double scaleX = 1.0, scaleY = 1.0;
    double a = 1.0, b = 0.0, c = 0.0, d = 1.0; // written for kinds 1 and 4 only
};
// Corners 0-3 and the centre (index 4), with y growing upwards (callers pass negated ys). The centre is
// added to the translation. A zero width or height gives the scale 1 on that axis.
void DecomposeBoxTransform(const double xs[5], const double ys[5], double w, double h, BoxDecomposition& out,
                           double& translateX, double& translateY);
// The same for unnegated ys (group transforms), the skew's y scale taken with the sign of (y0 − y3) / h.
void DecomposeBoxTransformY(const double xs[5], const double ys[5], double w, double h, BoxDecomposition& out,
                            double& translateX, double& translateY);
