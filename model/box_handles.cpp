/*
 * Finds which handle of a four-cornered box lies under a point, computes the box after that handle
 * is dragged, and breaks a box down into scale, matrix and translation. Corners are numbered 0 to
 * 3 around the box and entry 4 + k is the midpoint between corners k and k + 1, wrapping at 3. The
 * hit test and MoveBoxHandle share handle numbers: 1 to 4 are corners, 5 to 8 sides, 13 to 16
 * skews; the hit test also reports 9 to 12 for rotation, which MoveBoxHandle answers with an
 * unchanged copy. No state is kept between calls: the input box is only read and the result goes
 * to the output arrays.
 */
#include "model/box_handles.h"

#include "model/geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// The move functions start with this copy and go on reading the input while they write the output,
// so the two must be separate arrays.
void CopyBox(const double xs[], const double ys[], int n, double outX[], double outY[]) {
    std::copy(xs, xs + n, outX);
    std::copy(ys, ys + n, outY);
}

// The midpoints as the means of neighbouring corners.
void UpdateMidpoints(double xs[8], double ys[8]) {
    // Reads only entries 0 to 3, so it must run after the corners are final. For k = 3 the
    // neighbour wraps round to corner 0.
    for (int k = 0; k < 4; ++k) {
        xs[4 + k] = (xs[k] + xs[(k + 1) % 4]) / 2.0;
        ys[4 + k] = (ys[k] + ys[(k + 1) % 4]) / 2.0;
    }
}

bool SamePixel(double x1, double y1, double x2, double y2) {
    // Truncation goes toward zero, so the cell around 0 is two units wide: 0.9 and -0.9 count as
    // the same pixel.
    return std::trunc(x1) == std::trunc(x2) && std::trunc(y1) == std::trunc(y2);
}

// A direction counts as vertical when its x difference is under one whole pixel.
bool VerticalInPixels(double dx) {
    return std::trunc(dx) == 0.0;
}

// Where the line through a along (adx, ady) meets the line through b along (bdx, bdy). Vertical lines are
// met at their x; when both are vertical, or the lines are parallel, the fallback point stands.
void MeetLines(double ax, double ay, double adx, double ady, double bx, double by, double bdx, double bdy,
               double fallbackX, double fallbackY, double& x, double& y) {
    // A direction that passes as not vertical has an x difference of at least 1, so the slope
    // divisions below cannot divide by zero.
    const bool aVertical = VerticalInPixels(adx), bVertical = VerticalInPixels(bdx);
    if (aVertical && bVertical) {
        x = fallbackX;
        y = fallbackY;
    } else if (aVertical) {
        x = ax;
        y = by + bdy / bdx * (x - bx);
    } else if (bVertical) {
        x = bx;
        y = ay + ady / adx * (x - ax);
    } else {
        const double ma = ady / adx, mb = bdy / bdx;
        if (std::fabs(ma - mb) < 1e-12) {
            x = fallbackX;
            y = fallbackY;
            return;
        }
        // Solves ay + ma * (x - ax) = by + mb * (x - bx) for x. Lines through (0, 0) with slope 1
        // and (4, 0) with slope -1 give x = 4 / 2 = 2 and y = 2.
        x = (by - ay + ma * ax - mb * bx) / (ma - mb);
        y = ay + ma * (x - ax);
    }
}

// The opposite corner stays put, and each neighbour moves to where the old side direction through
// the dragged point meets the line of the fixed side, so side directions are kept. On the square
// (0,0), (10,0), (10,10), (0,10), dragging corner 0 by (2, 3) gives (2,3), (10,3), (10,10),
// (2,10).
void MoveCorner(int k, const double xs[4], const double ys[4], double dx, double dy, double outX[4], double outY[4]) {
    CopyBox(xs, ys, 4, outX, outY);
    const double px = xs[k] + dx, py = ys[k] + dy;
    // Dropping a corner on the pixel of another would collapse the box, so the unchanged copy is
    // returned.
    for (int j = 0; j < 4; ++j)
        if (j != k && SamePixel(px, py, xs[j], ys[j]))
            return;
    const int opposite = (k + 2) % 4;
    outX[k] = px;
    outY[k] = py;
    for (int neighbour : {(k + 1) % 4, (k + 3) % 4})
        MeetLines(px, py, xs[neighbour] - xs[k], ys[neighbour] - ys[k], xs[opposite], ys[opposite],
                  xs[opposite] - xs[neighbour], ys[opposite] - ys[neighbour], px, py, outX[neighbour], outY[neighbour]);
}

// Side s (0 top, 1 right, 2 bottom, 3 left) runs from corner s to corner s + 1.
void MoveSide(int s, const double xs[8], const double ys[8], double dx, double dy, double outX[8], double outY[8]) {
    CopyBox(xs, ys, 8, outX, outY);
    const int mid = 4 + s, opposite = 4 + (s + 2) % 4;
    const double mx = xs[mid] + dx, my = ys[mid] + dy;
    // With the two midpoints on one pixel the box would have no extent between these sides, so the
    // copy stands.
    if (SamePixel(mx, my, xs[opposite], ys[opposite]))
        return;
    const int moved[2] = {s, (s + 1) % 4};
    // kept[i] is the far end of the side that joins moved[i] to the rest of the box. For s = 1 the
    // moved corners are 1 and 2 and the kept ones 0 and 3.
    const int kept[2] = {(s + 3) % 4, (s + 2) % 4};
    // When both joining sides are upright the moved side can only travel up and down, so dx is
    // ignored.
    if (VerticalInPixels(xs[moved[0]] - xs[kept[0]]) && VerticalInPixels(xs[moved[1]] - xs[kept[1]])) {
        outY[moved[0]] += dy;
        outY[moved[1]] += dy;
    } else {
        // The moved side keeps its direction, passes through the dragged midpoint and is cut by
        // the lines of the joining sides, so a drag along the side itself has no effect. On a
        // square of 10, dragging side 1 by (4, 7) puts its corners at (14, 0) and (14, 10).
        const double sdx = xs[moved[1]] - xs[moved[0]], sdy = ys[moved[1]] - ys[moved[0]];
        for (int i = 0; i < 2; ++i) {
            const int c = moved[i], k = kept[i];
            MeetLines(mx, my, sdx, sdy, xs[k], ys[k], xs[c] - xs[k], ys[c] - ys[k], xs[c] + dx, ys[c] + dy, outX[c],
                      outY[c]);
        }
    }
    UpdateMidpoints(outX, outY);
}

// Slides side s along its own direction while the opposite side stays, which slants the two
// joining sides. The part of the drag across the side is dropped: an upright side takes only dy, a
// level one only dx.
void SkewSide(int s, const double xs[8], const double ys[8], double dx, double dy, double outX[8], double outY[8]) {
    CopyBox(xs, ys, 8, outX, outY);
    if (std::fabs(dx) < 0.001 && std::fabs(dy) < 0.001)
        return;
    const int a = s, b = (s + 1) % 4;
    const double sdx = xs[b] - xs[a], sdy = ys[b] - ys[a];
    double mx = 0.0, my = 0.0;
    if (std::fabs(sdx) < 0.001) {
        my = dy;
    } else if (std::fabs(sdy) < 0.001) {
        mx = dx;
    } else {
        const double slope = sdy / sdx;
        // Distance along the slanted side whose x part is dx; dy plays no part here. With slope
        // 0.75 and dx = 4 the length is 4 * 1.25 = 5, which splits below into mx = 4 and my = 3.
        const double length = dx * std::sqrt(1.0 + slope * slope);
        // Slides shorter than a tenth of a unit leave the box as copied.
        if (std::fabs(length) < 0.1)
            return;
        const double angle = std::atan(slope);
        const double sign = dx < 0.0 ? -1.0 : 1.0;
        mx = sign * std::fabs(length) * std::fabs(std::cos(angle));
        my = sign * (slope < 0.0 ? -1.0 : 1.0) * std::fabs(length) * std::fabs(std::sin(angle));
    }
    for (int c : {a, b}) {
        outX[c] += mx;
        outY[c] += my;
    }
    UpdateMidpoints(outX, outY);
}

// Takes the two ends in either order and includes both, since a side may run in either direction.
bool Within(long v, long a, long b) {
    return v >= std::min(a, b) && v <= std::max(a, b);
}

} // namespace

// The corner functions 1 to 4 handle four entries only; midpoints are neither read nor written.
// Use MoveBoxHandle when all eight are needed.
void MoveBoxHandle1(const double xs[4], const double ys[4], double dx, double dy, double outX[4], double outY[4]) {
    MoveCorner(0, xs, ys, dx, dy, outX, outY);
}
void MoveBoxHandle2(const double xs[4], const double ys[4], double dx, double dy, double outX[4], double outY[4]) {
    MoveCorner(1, xs, ys, dx, dy, outX, outY);
}
void MoveBoxHandle3(const double xs[4], const double ys[4], double dx, double dy, double outX[4], double outY[4]) {
    MoveCorner(2, xs, ys, dx, dy, outX, outY);
}
void MoveBoxHandle4(const double xs[4], const double ys[4], double dx, double dy, double outX[4], double outY[4]) {
    MoveCorner(3, xs, ys, dx, dy, outX, outY);
}
// The side functions 5 to 8 need valid midpoints on input, because the dragged point is the
// midpoint plus the offset.
void MoveBoxHandle5(const double xs[8], const double ys[8], double dx, double dy, double outX[8], double outY[8]) {
    MoveSide(0, xs, ys, dx, dy, outX, outY);
}
void MoveBoxHandle6(const double xs[8], const double ys[8], double dx, double dy, double outX[8], double outY[8]) {
    MoveSide(1, xs, ys, dx, dy, outX, outY);
}
void MoveBoxHandle7(const double xs[8], const double ys[8], double dx, double dy, double outX[8], double outY[8]) {
    MoveSide(2, xs, ys, dx, dy, outX, outY);
}
void MoveBoxHandle8(const double xs[8], const double ys[8], double dx, double dy, double outX[8], double outY[8]) {
    MoveSide(3, xs, ys, dx, dy, outX, outY);
}
// The skew functions 13 to 16 take all eight entries and recompute the midpoints whenever the
// corners move.
void MoveBoxHandle13(const double xs[8], const double ys[8], double dx, double dy, double outX[8], double outY[8]) {
    SkewSide(0, xs, ys, dx, dy, outX, outY);
}
void MoveBoxHandle14(const double xs[8], const double ys[8], double dx, double dy, double outX[8], double outY[8]) {
    SkewSide(1, xs, ys, dx, dy, outX, outY);
}
void MoveBoxHandle15(const double xs[8], const double ys[8], double dx, double dy, double outX[8], double outY[8]) {
    SkewSide(2, xs, ys, dx, dy, outX, outY);
}
void MoveBoxHandle16(const double xs[8], const double ys[8], double dx, double dy, double outX[8], double outY[8]) {
    SkewSide(3, xs, ys, dx, dy, outX, outY);
}

// Any number outside the three ranges, including 0 and the rotation handles 9 to 12, gives back
// the box unchanged.
void MoveBoxHandle(int handle, const double xs[8], const double ys[8], double dx, double dy, double outX[8],
                   double outY[8]) {
    if (handle >= 1 && handle <= 4) {
        MoveCorner(handle - 1, xs, ys, dx, dy, outX, outY);
        std::copy(xs + 4, xs + 8, outX + 4);
        std::copy(ys + 4, ys + 8, outY + 4);
        // MoveCorner fills only the four corners, so the midpoints have to be derived here.
        UpdateMidpoints(outX, outY);
    } else if (handle >= 5 && handle <= 8) {
        MoveSide(handle - 5, xs, ys, dx, dy, outX, outY);
    } else if (handle >= 13 && handle <= 16) {
        SkewSide(handle - 13, xs, ys, dx, dy, outX, outY);
    } else {
        CopyBox(xs, ys, 8, outX, outY);
    }
}

// Judged from corners 0, 1 and 2 alone, on the footing that the fourth follows from them in a
// parallelogram.
bool IsFlatBox(const double xs[4], const double ys[4]) {
    return DistanceToSegment(xs[0], ys[0], xs[1], ys[1], xs[2], ys[2]) <= 2.5 ||
           DistanceToSegment(xs[2], ys[2], xs[1], ys[1], xs[0], ys[0]) <= 2.5;
}

bool PointInBox(const double xs[4], const double ys[4], double x, double y) {
    // The pixel under the point is inside when its centre is (even-odd over the four sides).
    const double px = std::floor(x) + 0.5, py = std::floor(y) + 0.5;
    bool inside = false;
    for (int i = 0, j = 3; i < 4; j = i++) {
        // Only sides whose ends lie on different sides of the pixel row count. This skips level
        // sides and keeps the division below away from zero; j trails i, starting at 3, so that
        // the closing side is included.
        if ((ys[i] > py) != (ys[j] > py)) {
            const double cross = xs[j] + (py - ys[j]) * (xs[i] - xs[j]) / (ys[i] - ys[j]);
            // Counts crossings to the right of the point. In a box from 0 to 10 the point (3.2,
            // 4.7) is tested as (3.5, 4.5): the crossing at 10 toggles, the one at 0 does not, so
            // it is inside.
            if (px < cross)
                inside = !inside;
        }
    }
    return inside;
}

// The tests run from most to least specific and the first match wins: corners, midpoints,
// interior, outline of a flat box, rotation ring, skew along a side. A return of None also covers
// the inside of the box, so look at hit.inside to tell it from a miss; on a miss only the two
// inside flags have been written.
CursorId HitTestBoxHandles(const double xs[8], const double ys[8], double x, double y, BoxHandleHit& hit) {
    hit.inside = hit.interior = false;
    // Offsets from the box centre in twentieths of a pixel.
    const double cx = (xs[0] + xs[2]) / 2.0, cy = (ys[0] + ys[2]) / 2.0;
    long bx[8], by[8];
    for (int k = 0; k < 8; ++k) {
        bx[k] = static_cast<long>(std::trunc(std::clamp((xs[k] - cx) * 20.0, -1e15, 1e15)));
        by[k] = static_cast<long>(std::trunc(std::clamp((ys[k] - cy) * 20.0, -1e15, 1e15)));
    }
    // The pointer is cut to whole pixels before scaling while the box points keep their
    // twentieths: an offset of 3.75 becomes 60 for the pointer but 75 for a corner.
    const long px = static_cast<long>(std::trunc(std::clamp(x - cx, -1e13, 1e13))) * 20;
    const long py = static_cast<long>(std::trunc(std::clamp(y - cy, -1e13, 1e13))) * 20;
    auto found = [&hit](int handle, int part, int side, CursorId cursor) {
        hit.handle = handle;
        hit.part = part;
        hit.side = side;
        hit.cursor = cursor;
        return cursor;
    };
    // In twentieths of a pixel, so handles respond up to 4 pixels away on each axis.
    constexpr long kReach = 80;

    for (int k = 0; k < 4; ++k) {
        if (std::labs(px - bx[k]) > kReach || std::labs(py - by[k]) > kReach)
            continue;
        // The arrow follows where the corner now lies relative to the centre, not its index, so it
        // stays right on a turned or mirrored box.
        CursorId cursor = CursorId::SizeNesw;
        if (bx[k] == 0)
            cursor = CursorId::SizeNs;
        else if ((bx[k] > 0 && by[k] > 0) || (bx[k] < 0 && by[k] < 0))
            cursor = CursorId::SizeNwse;
        return found(k + 1, k + 1, 0, cursor);
    }
    for (int k = 0; k < 4; ++k) {
        const int m = 4 + k;
        if (std::labs(px - bx[m]) > kReach || std::labs(py - by[m]) > kReach)
            continue;
        // The side's slope picks the arrow: sides below 46 degrees get the north-south one, so a
        // side at exactly 45 degrees does too.
        const long dx = bx[(k + 1) % 4] - bx[k], dy = by[(k + 1) % 4] - by[k];
        CursorId cursor;
        if (dx == 0)
            cursor = CursorId::SizeWe;
        else if (dy == 0)
            cursor = CursorId::SizeNs;
        else
            cursor = std::atan(std::fabs(double(dy) / double(dx))) * 180.0 / kPi < 46.0 ? CursorId::SizeNs
                                                                                        : CursorId::SizeWe;
        return found(m + 1, m + 1, k + 1, cursor);
    }
    // Comes after the handles, so that the part of a handle reaching into the box still grabs the
    // handle.
    if (PointInBox(xs, ys, x, y)) {
        hit.inside = hit.interior = true;
        found(0, 0, 0, CursorId::None);
        return CursorId::None;
    }
    // A very thin box may cover no pixel centre at all, so a point on its outline counts as
    // inside. interior stays false, which tells this case apart.
    if (IsFlatBox(xs, ys)) {
        for (int k = 0; k < 4; ++k)
            if (IsPointOnSegment(x, y, xs[k], ys[k], xs[(k + 1) % 4], ys[(k + 1) % 4])) {
                hit.inside = true;
                found(0, 0, 0, CursorId::None);
                return CursorId::None;
            }
    }
    for (int k = 0; k < 4; ++k) {
        const long d = static_cast<long>(std::hypot(double(px - bx[k]), double(py - by[k])));
        // Between 4 and 8 pixels from a corner. The corner test above covers a square, so a point
        // 60 and 60 twentieths off, at distance 84, has already been taken as the corner; points
        // inside the box have returned as well.
        if (d > kReach && d < 2 * kReach)
            return found(9 + k, k + 1, 0, CursorId::Rotate);
    }
    for (int k = 0; k < 4; ++k) {
        const long ax = bx[k], ay = by[k], ex = bx[(k + 1) % 4], ey = by[(k + 1) % 4];
        int kind = 0;
        CursorId cursor = CursorId::None;
        if (ay == ey) {
            if (std::labs(py - ay) <= kReach && Within(px, ax, ex)) {
                kind = 1;
                cursor = CursorId::SkewHorizontal;
            }
        } else if (ax == ex) {
            if (std::labs(px - ax) <= kReach && Within(py, ay, ey)) {
                kind = 2;
                cursor = CursorId::SkewVertical;
            }
        } else {
            double footX, footY;
            const double distance = PointSegmentDistance(double(ax), double(ay), double(ex), double(ey), double(px),
                                                         double(py), footX, footY);
            // The perpendicular foot on the side's line must fall within the side.
            const double dx = double(ex - ax), dy = double(ey - ay);
            // Position of the perpendicular foot along the side, 0 at its start and 1 at its end.
            // Neither difference can be zero here, since level and upright sides were handled
            // above.
            const double t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
            const double lineFootX = ax + t * dx;
            if (distance <= kReach && t >= 0.0 && t <= 1.0 && Within(long(std::trunc(lineFootX)), ax, ex)) {
                // The cast drops the fraction, so 25.9 degrees still counts as horizontal and 64.9
                // as diagonal. A side of 20 by 10 has 26.6 degrees and gets a diagonal cursor.
                const int degrees = static_cast<int>(std::atan(std::fabs(dy / dx)) * 180.0 / kPi);
                if (degrees <= 25) {
                    kind = 1;
                    cursor = CursorId::SkewHorizontal;
                } else if (degrees >= 65) {
                    kind = 2;
                    cursor = CursorId::SkewVertical;
                } else if ((dx > 0) == (dy > 0)) {
                    kind = 4;
                    cursor = CursorId::SkewDiagonalUp;
                } else {
                    kind = 3;
                    cursor = CursorId::SkewDiagonalDown;
                }
            }
        }
        if (kind != 0)
            return found(13 + k, kind, k + 1, cursor);
    }
    return CursorId::None;
}

namespace {

bool IsZero(double v) {
    // True for magnitudes below 0.0001; used for lengths and for angles in radians alike.
    return std::trunc(std::fabs(v) * 10000.0) == 0.0;
}

// A scale from a length and a size: 1 when they agree or the size is 0.
double ScaleOf(double length, double size) {
    // Near-equal sizes return exactly 1, so rounding errors do not build up as tiny scales. The
    // result is never negative.
    if (IsZero(size) || std::fabs(std::fabs(length) - std::fabs(size)) < 0.0001)
        return 1.0;
    return std::fabs(length / size);
}

// A signed scale: ±1 when the magnitudes agree, 1 for a zero size.
double SignedScaleOf(double difference, double size) {
    // Keeps the direction of the difference: -50 over a size of 100 gives -0.5, and -100 gives
    // exactly -1.
    if (IsZero(size))
        return 1.0;
    if (std::fabs(std::fabs(difference) - std::fabs(size)) < 0.0001)
        return difference * size < 0.0 ? -1.0 : 1.0;
    return difference / size;
}

// Measures the angles of two adjoining sides and chooses one of three forms from them. A pure
// rotation gives two equal angles; a skew makes them differ. Entries 0 to 3 are the corners and
// entry 4 is the point added to the translation.
void Decompose(const double xs[5], const double ys[5], double w, double h, bool negatedY, BoxDecomposition& out,
               double& translateX, double& translateY) {
    double a1, a2;
    {
        // Angle of the side from corner 2 to corner 1 against the y axis, corrected by quadrant to
        // the range -pi to pi. A difference of (10, -10) gives atan(-1) + pi, three quarters of
        // pi.
        const double dx = xs[1] - xs[2], dy = ys[1] - ys[2];
        if (IsZero(dx))
            a1 = (!IsZero(dy) && dy < 0.0) ? kPi : 0.0;
        else if (IsZero(dy))
            a1 = dx > 0.0 ? kPi / 2.0 : -kPi / 2.0;
        else {
            a1 = std::atan(dx / dy);
            if (dx > 0.0 && dy < 0.0)
                a1 += kPi;
            else if (dx < 0.0 && dy < 0.0)
                a1 -= kPi;
        }
    }
    {
        // Angle of the side from corner 3 to corner 2 against the x axis, with its sign reversed
        // so that it agrees with a1 under a rotation. A difference of (-10, 10) gives minus three
        // quarters of pi.
        const double dx = xs[2] - xs[3], dy = ys[2] - ys[3];
        if (IsZero(dy))
            a2 = (!IsZero(dx) && dx < 0.0) ? kPi : 0.0;
        else if (IsZero(dx))
            a2 = dy > 0.0 ? -kPi / 2.0 : kPi / 2.0;
        else {
            const double t = std::atan(dy / dx);
            if (dx > 0.0)
                a2 = -t;
            else if (dy > 0.0)
                a2 = -t - kPi;
            else
                a2 = kPi - t;
        }
    }
    if (IsZero(a1) && IsZero(a2)) {
        // Only the scales are set in this form; a to d keep what the caller had in them, so read
        // kind first.
        out.kind = 0;
        out.scaleX = ScaleOf(std::hypot(xs[2] - xs[3], ys[2] - ys[3]), w);
        out.scaleY = ScaleOf(std::hypot(xs[1] - xs[2], ys[1] - ys[2]), h);
    } else if (std::fabs(std::fabs(a1) - kPi / 2.0) < 0.01 && std::fabs(std::fabs(a2) - kPi / 2.0) < 0.01) {
        // Near a quarter turn the tangent grows without bound, so the matrix comes from sine and
        // cosine and the scales from the side lengths.
        out.kind = 4;
        out.a = std::cos(a1);
        out.b = std::sin(a1);
        out.c = -std::sin(a1);
        out.d = std::cos(a1);
        out.scaleX = ScaleOf(std::hypot(xs[1] - xs[0], ys[1] - ys[0]), w);
        out.scaleY = ScaleOf(std::hypot(xs[3] - xs[0], ys[3] - ys[0]), h);
    } else {
        // The tangents already carry the slant, so the scales use coordinate differences: a side
        // of (100, -50) counts as 100, not as its length of about 112. A half turn lands here too,
        // with tangents near 0 and the turn expressed by the signs of the scales.
        out.kind = 1;
        out.a = 1.0;
        out.b = std::tan(a2);
        out.c = std::tan(a1);
        out.d = 1.0;
        out.scaleX = SignedScaleOf(xs[0] - xs[1], w);
        out.scaleY = SignedScaleOf(negatedY ? -(ys[0] - ys[3]) : ys[0] - ys[3], h);
    }
    // Added to what is there, so the caller must set both translations beforehand.
    translateX += xs[4];
    translateY += ys[4];
}

} // namespace

// Differs from DecomposeBoxTransformY only in the sign of the y difference behind scaleY, which
// matters only for kind 1.
void DecomposeBoxTransform(const double xs[5], const double ys[5], double w, double h, BoxDecomposition& out,
                           double& translateX, double& translateY) {
    Decompose(xs, ys, w, h, true, out, translateX, translateY);
}

// Takes the y difference between corners 0 and 3 as it stands; kinds 0 and 4 come out the same
// from both functions.
void DecomposeBoxTransformY(const double xs[5], const double ys[5], double w, double h, BoxDecomposition& out,
                            double& translateX, double& translateY) {
    Decompose(xs, ys, w, h, false, out, translateX, translateY);
}
