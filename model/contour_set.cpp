/*
 * Manages the outlines of one element together with its selection box: placing, view changes, hit
 * tests, handle drags and the drawing of marks. The contours are owned here and chained by m_next
 * in display order, while box, centre, matrix, position and last view share the array m_values.
 * ComputeBoxHandles fills the box, ApplyView maps the model slots and contours to stage pixels and
 * records the view, and the conversions and DragHandle read that view back through LastView. Hit
 * tests and drawing work on stage values, so they are meaningful once the view has been applied.
 */
#include "model/contour_set.h"

#include "model/geometry.h"
#include "platform/draw_context.h"

#include <algorithm>
#include <cmath>

namespace {

// The direction need not have unit length, but Meet compares its raw x with the threshold, so a
// very short direction counts as vertical too.
struct Line {
    StagePoint p; // a point on the line
    StagePoint d; // its direction
};

// Where two lines meet; lines whose x difference is below the threshold count as vertical and are met at
// their x. False when both are vertical or they are parallel.
bool Meet(const Line& a, const Line& b, double verticalBelow, StagePoint& out) {
    const bool av = std::fabs(a.d.x) < verticalBelow, bv = std::fabs(b.d.x) < verticalBelow;
    if (av && bv)
        return false;
    if (av) {
        out = {a.p.x, b.p.y + b.d.y / b.d.x * (a.p.x - b.p.x)};
        return true;
    }
    if (bv) {
        out = {b.p.x, a.p.y + a.d.y / a.d.x * (b.p.x - a.p.x)};
        return true;
    }
    // Neither line is vertical here, so both slopes are finite. Slope 1 through (0, 0) and slope
    // -1 through (0, 4) give x = 4 / 2 = 2 and the point (2, 2). On a false return out is not
    // written.
    const double ma = a.d.y / a.d.x, mb = b.d.y / b.d.x;
    if (std::fabs(ma - mb) < 1e-12)
        return false;
    const double x = (b.p.y - a.p.y + ma * a.p.x - mb * b.p.x) / (ma - mb);
    out = {x, a.p.y + ma * (x - a.p.x)};
    return true;
}

// A ray from the point to the right crossing the segment from a to b flips the inside flag.
void Cross(double x, double y, StagePoint a, StagePoint b, bool& inside) {
    // The strict comparison on both ends counts a vertex lying exactly on the ray for one side, so
    // two segments passing through it flip the flag once. It also rules out horizontal segments,
    // which keeps the divisor from being zero.
    if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y))
        inside = !inside;
}

// Whether the point lies inside the glyphs that the text contours outline. The outlines of one character
// count together by the even-odd rule, so that its counters are holes; a curve counts as the cubic it is
// drawn as, in short chords.
bool InsideGlyphs(const std::vector<std::unique_ptr<CContour>>& contours, double x, double y) {
    constexpr int kChords = 8;
    bool inside = false;
    int32_t run = 0;
    for (const auto& c : contours) {
        if (!c->IsText())
            continue;
        // The runs must lie together in the list: a change of position ends one character's count.
        // If the count was odd the point is inside; otherwise the flag is already false and serves
        // the next character.
        if (c->m_runPosition != run) {
            if (inside)
                return true;
            run = c->m_runPosition;
        }
        // A closed outline whose bounds leave the point out crosses the ray an even number of times.
        const quarnel::DoubleRect& b = c->EdgeBounds();
        if (c->m_fillStyle.m_type == FillType::None || x < b.left || x > b.right || y < b.top || y > b.bottom)
            continue;
        for (const CEdge& edge : c->m_edges) {
            const EdgePoints& e = edge.m_stage;
            if (!edge.IsCurve()) {
                Cross(x, y, e.start, e.end, inside);
                continue;
            }
            StagePoint last = e.start;
            for (int k = 1; k <= kChords; ++k) {
                // The four weights are those of a cubic and add up to 1; halfway they are 1/8,
                // 3/8, 3/8 and 1/8. At k = 8 t is exactly 1, so the last chord ends on the edge's
                // end and leaves no gap to the next edge.
                const double t = double(k) / kChords, u = 1.0 - t;
                const double a = u * u * u, m = 3 * u * u * t, n = 3 * u * t * t, z = t * t * t;
                const StagePoint p{a * e.start.x + m * e.cubic1.x + n * e.cubic2.x + z * e.end.x,
                                   a * e.start.y + m * e.cubic1.y + n * e.cubic2.y + z * e.end.y};
                Cross(x, y, last, p, inside);
                last = p;
            }
        }
    }
    return inside;
}

StagePoint Sub(StagePoint a, StagePoint b) {
    return {a.x - b.x, a.y - b.y};
}
StagePoint Add(StagePoint a, StagePoint b) {
    return {a.x + b.x, a.y + b.y};
}
StagePoint Scale(StagePoint a, double t) {
    return {a.x * t, a.y * t};
}
double Length(StagePoint a) {
    return std::hypot(a.x, a.y);
}

// The registration point follows a corner drag: X is where the line through p parallel to c1→c2 meets the
// line c1→c3, and p moves by d times X's share of the way from c3 to c1.
StagePoint FollowCornerDrag(StagePoint p, StagePoint c1, StagePoint c2, StagePoint c3, StagePoint d) {
    StagePoint x;
    const double base = Length(Sub(c1, c3));
    if (base == 0.0 || !Meet({p, Sub(c2, c1)}, {c1, Sub(c3, c1)}, 0.01, x))
        return p;
    // With c1 (0, 0), c2 (100, 0), c3 (0, 100) and p (30, 25), X is (0, 25), which lies 75 of 100
    // from c3, so p takes three quarters of d. A point level with c3 stays put, as does one for
    // which no meeting point exists.
    return Add(p, Scale(d, Length(Sub(x, c3)) / base));
}

// The registration point follows a side drag by the midpoint's displacement times its share of the way
// from the opposite side.
StagePoint FollowSideDrag(StagePoint p, StagePoint movedA, StagePoint movedB, StagePoint keptCorner,
                          StagePoint movedCorner, StagePoint d) {
    StagePoint x;
    const double side = Length(Sub(movedCorner, keptCorner));
    if (side == 0.0 || !Meet({p, Sub(movedB, movedA)}, {keptCorner, Sub(movedCorner, keptCorner)}, 0.01, x))
        return p;
    // The share is 0 on the kept side and 1 on the moved side. A point a quarter of the way up
    // from the kept side moves 5 when the midpoint moves 20.
    return Add(p, Scale(d, Length(Sub(x, keptCorner)) / side));
}

// The registration point follows a skew: it keeps its place relative to the fixed side while the adjacent
// side turns from the old to the new direction.
StagePoint FollowSkewDrag(StagePoint p, StagePoint fixedA, StagePoint fixedB, StagePoint fixedCorner,
                          StagePoint oldCorner, StagePoint newCorner) {
    StagePoint x, out;
    const StagePoint fixedDir = Sub(fixedB, fixedA);
    if (!Meet({p, Sub(oldCorner, fixedCorner)}, {fixedA, fixedDir}, 0.001, x))
        return p;
    // x is the foot of p on the fixed side along the old direction; the new direction from there
    // is met at p's old distance from that side. With the fixed side on y = 100, a corner going
    // from (0, 0) to (20, 0) above (0, 100) takes p (30, 50) to (40, 50).
    if (!Meet({p, fixedDir}, {x, Sub(newCorner, fixedCorner)}, 0.001, out))
        return p;
    return out;
}

// Bounds are inclusive and reach one pixel further to the left and top: a point at x = 10 is hit
// from 7 to 12.
bool InPointBox(double x, double y, StagePoint p) {
    return x >= p.x - 3.0 && x <= p.x + 2.0 && y >= p.y - 3.0 && y <= p.y + 2.0;
}

// The same joining rule as the truncated path of CContour::AddToPath: 10.1 and 10.9 are one point,
// 10.9 and 11.0 are not. Edges that fail it belong to different sub-outlines.
bool SameTruncated(StagePoint a, StagePoint b) {
    return std::trunc(a.x) == std::trunc(b.x) && std::trunc(a.y) == std::trunc(b.y);
}

// Windows colour references (0x00BBGGRR).
quarnel::Rgba FromColourRef(uint32_t ref) {
    return {uint8_t(ref), uint8_t(ref >> 8), uint8_t(ref >> 16), 255};
}

constexpr uint32_t kActivePen = 0xFF9900, kInactivePen = 0xC8C8C8;

// A rectangle outline and fill as a Windows pen and brush draw it: right and bottom excluded.
void PixelRect(quarnel::DrawContext& dc, double l, double t, double r, double b, quarnel::Rgba pen,
               const quarnel::Rgba* brush) {
    l = std::trunc(l);
    t = std::trunc(t);
    r = std::trunc(r);
    b = std::trunc(b);
    if (r <= l || b <= t)
        return;
    if (brush) {
        quarnel::DrawPath fill;
        fill.AddRect(l, t, r - l, b - t);
        dc.Fill(fill, quarnel::Paint::Solid(*brush));
    }
    quarnel::DrawPath outline;
    // Half a pixel in puts the one-pixel pen on pixel centres. From l = 10 to r = 18 the line runs
    // from 10.5 to 17.5 and covers pixels 10 to 17, leaving 18 out.
    outline.AddRect(l + 0.5, t + 0.5, r - l - 1.0, b - t - 1.0);
    dc.Stroke(outline, quarnel::Paint::Solid(pen), quarnel::StrokeStyle(1.0));
}

} // namespace

CContourSet::CContourSet() {
    // Unit scale and an identity matrix keep a new set from collapsing its points to zero in the
    // conversions.
    m_values[kScaleX] = m_values[kScaleY] = 1.0;
    m_values[kMatrixA] = m_values[kMatrixA + 3] = 1.0;
    m_values[kViewOriginX + 4] = 1.0; // zoom
}

CContour* CContourSet::Append(std::unique_ptr<CContour> contour) {
    CContour* raw = contour.get();
    // The link is a plain pointer to the contour itself, so it survives when the vector moves its
    // elements. m_next is reset because the contour may still point into a chain it came from. The
    // argument must not be null.
    if (!m_contours.empty())
        m_contours.back()->m_next = raw;
    raw->m_next = nullptr;
    m_contours.push_back(std::move(contour));
    return raw;
}

void CContourSet::AppendAll(std::vector<std::unique_ptr<CContour>>& contours) {
    for (auto& c : contours)
        Append(std::move(c));
    // The moves leave null pointers behind, which the caller must not find in its list.
    contours.clear();
}

ViewTransform CContourSet::LastView() const {
    ViewTransform v;
    v.originX = m_values[kViewOriginX];
    v.originY = m_values[kViewOriginX + 1];
    v.scrollX = m_values[kViewOriginX + 2];
    v.scrollY = m_values[kViewOriginX + 3];
    v.zoom = m_values[kViewOriginX + 4];
    v.border = ViewTransform::TruncToInt(m_values[kViewBorder]);
    return v;
}

void CContourSet::ComputeBoxHandles() {
    double* v = m_values;
    // The box encloses half the stroke plus a margin of 0.1: bounds 0 to 100 with stroke width 2
    // become -1.1 to 101.1. The margin also keeps a flat, unstroked element from having a box of
    // zero size before scaling.
    const double half = v[kStrokeWidth] / 2.0 + 0.1;
    const double minX = v[kBoundsMinX] - half, minY = v[kBoundsMinY] - half;
    const double maxX = v[kBoundsMaxX] + half, maxY = v[kBoundsMaxY] + half;
    // Stored as minimum less maximum, so the sizes are negative for ordinary bounds: -102.2 in the
    // example above.
    v[kBoxWidth] = minX - maxX;
    v[kBoxHeight] = minY - maxY;
    const double xs[4] = {minX, maxX, maxX, minX}, ys[4] = {minY, minY, maxY, maxY};
    const double a = v[kMatrixA], b = v[kMatrixA + 1], c = v[kMatrixA + 2], d = v[kMatrixA + 3];
    for (int k = 0; k < 4; ++k) {
        double x = xs[k] * v[kScaleX], y = ys[k] * v[kScaleY];
        if (IsTransformed()) {
            // The order is scale, matrix, position, as in ModelToStage; StageToModel undoes it
            // backwards. The temporary is needed because the y formula still reads the old x.
            const double tx = a * x - c * y;
            y = b * x + d * y;
            x = tx;
        }
        v[kBoxX + k] = v[kModelBoxX + k] = x + v[kPositionX];
        v[kBoxY + k] = v[kModelBoxY + k] = y + v[kPositionY];
    }
    for (int k = 0; k < 4; ++k) {
        // Slot 4 + k is the middle of the side from corner k to the next, with the last side
        // wrapping to corner 0. This needs all four corners, hence the second loop. No view is
        // applied yet, so the stage slots equal the model slots.
        v[kBoxX + 4 + k] = v[kModelBoxX + 4 + k] = (v[kBoxX + k] + v[kBoxX + (k + 1) % 4]) / 2.0;
        v[kBoxY + 4 + k] = v[kModelBoxY + 4 + k] = (v[kBoxY + k] + v[kBoxY + (k + 1) % 4]) / 2.0;
    }
}

void CContourSet::SaveModelCoordinates(const ViewTransform& view) {
    double* v = m_values;
    // Whatever the stage slots and contours hold now becomes what later ApplyView calls map from;
    // pixels already put through a view would be mapped a second time.
    for (int k = 0; k < 8; ++k) {
        v[kModelBoxX + k] = v[kBoxX + k];
        v[kModelBoxY + k] = v[kBoxY + k];
    }
    v[kModelCentreX] = v[kCentreX];
    v[kModelCentreY] = v[kCentreY];
    for (auto& c : m_contours)
        c->SaveModelCoordinates();
    v[kViewOriginX] = view.originX;
    v[kViewOriginX + 1] = view.originY;
    v[kViewOriginX + 2] = view.scrollX;
    v[kViewOriginX + 3] = view.scrollY;
    v[kViewOriginX + 4] = view.zoom;
}

void CContourSet::ApplyView(const ViewTransform& view) {
    double* v = m_values;
    for (int k = 0; k < 8; ++k) {
        v[kBoxX + k] = view.ToViewX(v[kModelBoxX + k]);
        v[kBoxY + k] = view.ToViewY(v[kModelBoxY + k]);
    }
    v[kCentreX] = view.ToViewX(v[kModelCentreX]);
    v[kCentreY] = view.ToViewY(v[kModelCentreY]);
    for (auto& c : m_contours)
        c->ApplyView(view);
    // The contours have new stage edges, so regions built for the previous view no longer fit.
    // Marking them costs little, and the building waits for the first hit test.
    RebuildRegions();
    v[kViewOriginX] = view.originX;
    v[kViewOriginX + 1] = view.originY;
    v[kViewOriginX + 2] = view.scrollX;
    v[kViewOriginX + 3] = view.scrollY;
    v[kViewOriginX + 4] = view.zoom;
    v[kViewBorder] = view.border;
}

void CContourSet::RebuildRegions() {
    const CContour* previous = nullptr;
    for (auto& c : m_contours) {
        // The first contour's region takes in the followers of its mark through AddToPath, so
        // these are cleared and do not fill a second time. Marks 0, 5, 5, 7 become stale, stale,
        // cleared, stale. It relies on contours of one mark being adjacent.
        const bool firstOfMark = c->m_groupMark == 0 || !previous || previous->m_groupMark != c->m_groupMark;
        if (c->IsText()) {
            // Texts are filled as paths, never as regions.
        } else if (firstOfMark) {
            c->MarkRegionStale();
        } else {
            c->ClearRegion();
        }
        previous = c.get();
    }
}

void CContourSet::MoveStagePoints(double dx, double dy) {
    for (int k = 0; k < 8; ++k) {
        m_values[kBoxX + k] += dx;
        m_values[kBoxY + k] += dy;
    }
    m_values[kCentreX] += dx;
    m_values[kCentreY] += dy;
    for (auto& c : m_contours)
        c->Translate(dx, dy);
    // Translate refreshes the edge bounds but not the regions; without this a hit test would still
    // find the fill at its old place.
    RebuildRegions();
}

void CContourSet::StageToModel(double& x, double& y) const {
    const ViewTransform view = LastView();
    const double* v = m_values;
    x = view.ToModelX(x) - v[kPositionX];
    y = view.ToModelY(y) - v[kPositionY];
    if (IsTransformed()) {
        const double a = v[kMatrixA], b = v[kMatrixA + 1], c = v[kMatrixA + 2], d = v[kMatrixA + 3];
        // The matrix maps x to a·x − c·y, so the second term carries a plus sign. A quarter turn
        // has a = d = 0 and b = c = 1, giving 1; it takes (1, 0) to (0, 1), and the formulas below
        // take that back to (1, 0).
        const double det = a * d + b * c;
        if (det != 0.0) {
            const double ix = (d * x + c * y) / det;
            y = (-b * x + a * y) / det;
            x = ix;
        }
    }
    // A zero scale has no inverse, so that axis yields 0 instead of a division by zero. A singular
    // matrix is likewise skipped above, leaving the point merely unshifted and unscaled.
    x = v[kScaleX] != 0.0 ? x / v[kScaleX] : 0.0;
    y = v[kScaleY] != 0.0 ? y / v[kScaleY] : 0.0;
}

void CContourSet::ModelToStage(double& x, double& y) const {
    const ViewTransform view = LastView();
    const double* v = m_values;
    x *= v[kScaleX];
    y *= v[kScaleY];
    if (IsTransformed()) {
        const double a = v[kMatrixA], b = v[kMatrixA + 1], c = v[kMatrixA + 2], d = v[kMatrixA + 3];
        const double tx = a * x - c * y;
        y = b * x + d * y;
        x = tx;
    }
    x = view.ToViewX(x + v[kPositionX]);
    y = view.ToViewY(y + v[kPositionY]);
}

CursorId CContourSet::HitBoxHandles(double x, double y, BoxHandleHit& hit) const {
    return HitTestBoxHandles(m_values + kBoxX, m_values + kBoxY, x, y, hit);
}

const CContour* CContourSet::HitEdge(double x, double y, EdgeHit& hit) const {
    // Returns before hit is written, so callers must go by the returned pointer.
    if (m_locked)
        return nullptr;
    for (const auto& contour : m_contours) {
        const std::vector<CEdge>& edges = contour->m_edges;
        if (edges.empty())
            continue;
        size_t found = edges.size();
        // The start of an open outline is the end of no other edge, so the loop below would miss
        // it. Part -1 tells it from an edge's end (1), its control point (0) and its body (2).
        if (!contour->IsClosed() && InPointBox(x, y, edges.front().m_stage.start)) {
            hit.part = -1;
            hit.cursor = CursorId::Point;
            hit.edge = &edges.front();
            hit.following = edges.size() > 1 ? &edges[1] : nullptr;
            return contour.get();
        }
        for (size_t k = 0; k < edges.size() && found == edges.size(); ++k) {
            const EdgePoints& e = edges[k].m_stage;
            if (InPointBox(x, y, e.end)) {
                hit.part = 1;
                hit.cursor = CursorId::Point;
                found = k;
            } else if (InPointBox(x, y, e.control)) {
                hit.part = 0;
                hit.cursor = CursorId::ControlPoint;
                // Points are tried before the body, so they win where both are close. A position
                // near the edge's start is not taken as its body: the loop goes on, so that the
                // edge ending there can claim it.
                found = k;
            } else if (!InPointBox(x, y, e.start)) {
                for (size_t s = 1; s < e.polyline.size(); ++s)
                    if (DistanceToSegment(x, y, e.polyline[s - 1].x, e.polyline[s - 1].y, e.polyline[s].x,
                                          e.polyline[s].y) <= 0.5) {
                        hit.part = 2;
                        hit.cursor = CursorId::Edge;
                        found = k;
                        break;
                    }
            }
        }
        if (found == edges.size())
            continue;
        hit.edge = &edges[found];
        hit.following = nullptr;
        if (found + 1 < edges.size() && SameTruncated(edges[found + 1].m_stage.start, edges[found].m_stage.end)) {
            hit.following = &edges[found + 1];
        } else if (contour->IsClosed()) {
            // The first edge of the hit edge's sub-outline: the one after the last break before it.
            size_t first = found;
            // Used when the hit edge closes a ring. With edges 0 to 3 in one ring and 4 to 6 in
            // another, a hit on 6 walks back to 4, whose start does not meet the end of 3, and 4
            // becomes the following edge.
            while (first > 0 && SameTruncated(edges[first].m_stage.start, edges[first - 1].m_stage.end))
                --first;
            hit.following = &edges[first];
        }
        return contour.get();
    }
    hit.edge = hit.following = nullptr;
    hit.cursor = CursorId::Nothing;
    return nullptr;
}

bool CContourSet::HitTest(double x, double y, int& part, int& orientation, bool testFill, bool testOutline) const {
    const double* xs = m_values + kBoxX;
    const double* ys = m_values + kBoxY;
    // A text without glyphs (an empty field, whose frame an edgeless contour carries) is hit on its box.
    const bool noGlyphs =
        m_elementKind == 7 && std::ranges::none_of(m_contours, [](const auto& c) { return c->HasEdges(); });
    if (m_contours.empty() || noGlyphs) {
        if (m_elementKind != 7)
            return false;
        BoxHandleHit hit;
        const CursorId cursor = HitTestBoxHandles(xs, ys, x, y, hit);
        // Any handle cursor counts as a hit on the text, and so does a position that the box test
        // reports inside but neither interior nor on a side.
        if (cursor != CursorId::None || (hit.inside && !hit.interior && hit.side == 0)) {
            part = 1;
            return true;
        }
        return false;
    }
    // Texts are filled as paths and have no regions: their glyphs are hit inside their outlines.
    if (testFill && InsideGlyphs(m_contours, x, y)) {
        part = 1;
        return true;
    }
    // Rounding down first puts -0.5 in pixel -1; plain truncation would move it to pixel 0.
    const int px = ViewTransform::TruncToInt(std::floor(x)), py = ViewTransform::TruncToInt(std::floor(y));
    const bool inBox = PointInBox(xs, ys, x, y);
    bool onFlatBox = false;
    // A box without area contains no point, so a straight horizontal or vertical line could not be
    // hit by the inside test; its sides are tested as segments instead.
    if (testOutline && !inBox && IsFlatBox(xs, ys))
        for (int k = 0; k < 4 && !onFlatBox; ++k)
            onFlatBox = IsPointOnSegment(x, y, xs[k], ys[k], xs[(k + 1) % 4], ys[(k + 1) % 4]);
    for (const auto& contour : m_contours) {
        if (contour->m_kind == 3 || contour->m_kind == 4)
            continue;
        // HasRegion builds a stale region here on first use. Followers of a compound mark answer
        // false, as their area is already in the region of the first contour.
        if (testFill && contour->m_fillStyle.m_type != FillType::None && contour->HasRegion() &&
            contour->FilledRegion().Contains(px, py)) {
            part = 1;
            return true;
        }
        if (!testOutline || !(inBox || onFlatBox))
            continue;
        auto near = [&](StagePoint a, StagePoint b) {
            if (DistanceToSegment(x, y, a.x, a.y, b.x, b.y) > 2.0)
                return false;
            part = 2;
            // Width is tested before height: 1 is close to vertical, 2 close to horizontal, 3
            // slanting. From (10, 10) to (12, 80) gives 1, and so does a chord shorter than 3 in
            // both directions. orientation is written for outline hits alone.
            orientation = std::fabs(a.x - b.x) < 3.0 ? 1 : std::fabs(a.y - b.y) < 3.0 ? 2 : 3;
            return true;
        };
        for (const CEdge& edge : contour->m_edges) {
            const EdgePoints& e = edge.m_stage;
            if (edge.IsCurve()) {
                for (size_t s = 1; s < e.polyline.size(); ++s)
                    if (near(e.polyline[s - 1], e.polyline[s]))
                        return true;
            } else if (near(e.start, e.end)) {
                return true;
            }
        }
    }
    return false;
}

void CContourSet::DragHandle(int handle, double dx, double dy, double x, double y, double outX[5], double outY[5],
                             double& angle) const {
    const double* xs = m_values + kBoxX;
    const double* ys = m_values + kBoxY;
    StagePoint corner[4];
    for (int k = 0; k < 4; ++k)
        corner[k] = {xs[k], ys[k]};
    const ViewTransform view = LastView();
    const StagePoint r = {view.ToViewX(m_values[kPositionX]), view.ToViewY(m_values[kPositionY])};
    double nx[8], ny[8];
    // Starting from the present box means a handle number outside 1 to 16 gives zero
    // displacements. The registration point r is the element's position put through the last view.
    std::copy(xs, xs + 8, nx);
    std::copy(ys, ys + 8, ny);
    StagePoint moved = r;
    angle = 0.0;
    if (handle >= 1 && handle <= 4) {
        const int k = handle - 1;
        MoveBoxHandle(handle, xs, ys, dx, dy, nx, ny);
        const int before = (k + 3) % 4, after = (k + 1) % 4, opposite = (k + 2) % 4;
        const StagePoint d1 = {nx[before] - xs[before], ny[before] - ys[before]};
        const StagePoint k1 = Add(corner[k], d1);
        // A corner drag is split into two moves, one along either side direction. For a box from
        // (0, 0) to (100, 100) whose corner k = 0 moves by (10, 20) and its predecessor by (10,
        // 0), a point at the centre goes first to (55, 50), then to (55, 60), the centre of the
        // new box.
        const StagePoint r1 = FollowCornerDrag(r, corner[before], corner[k], corner[opposite], d1);
        const StagePoint newBefore = {nx[before], ny[before]};
        moved = FollowCornerDrag(r1, k1, corner[after], newBefore, Sub(StagePoint{nx[k], ny[k]}, k1));
    } else if (handle >= 5 && handle <= 8) {
        const int s = handle - 5;
        MoveBoxHandle(handle, xs, ys, dx, dy, nx, ny);
        // kept is the corner joined to a on the opposite side, so the line from kept to a measures
        // how far the point lies from the side that stays.
        const int a = s, b = (s + 1) % 4, kept = (s + 3) % 4;
        const StagePoint d = {nx[4 + s] - xs[4 + s], ny[4 + s] - ys[4 + s]};
        moved = FollowSideDrag(r, corner[a], corner[b], corner[kept], corner[a], d);
    } else if (handle >= 9 && handle <= 12) {
        const int k = handle - 9;
        const double cx = m_values[kCentreX], cy = m_values[kCentreY];
        angle = RotateBoxCorners(xs, ys, cx, cy, x, y, xs[k], ys[k], nx, ny);
        const double c = std::cos(angle), sn = std::sin(angle);
        // The point turns about the box centre by the angle the corners turned: at 90 degrees one
        // 10 to the right of the centre ends 10 further along y. Other kinds of drag leave angle
        // at 0.
        moved = {cx + c * (r.x - cx) - sn * (r.y - cy), cy + sn * (r.x - cx) + c * (r.y - cy)};
    } else if (handle >= 13 && handle <= 16) {
        const int s = handle - 13;
        MoveBoxHandle(handle, xs, ys, dx, dy, nx, ny);
        const int a = s, fixedA = (s + 2) % 4, fixedB = (s + 3) % 4;
        moved = FollowSkewDrag(r, corner[fixedA], corner[fixedB], corner[fixedB], corner[a], {nx[a], ny[a]});
    }
    for (int k = 0; k < 4; ++k) {
        outX[k] = nx[k] - xs[k];
        outY[k] = ny[k] - ys[k];
    }
    // Entries 0 to 3 are corner displacements and entry 4 is that of the registration point;
    // nothing stored in the set is changed.
    outX[4] = moved.x - r.x;
    outY[4] = moved.y - r.y;
}

void CContourSet::Draw(int mode, quarnel::DrawContext& dc, bool showCentre, bool active) const {
    const double* xs = m_values + kBoxX;
    const double* ys = m_values + kBoxY;
    const quarnel::Rgba pen = FromColourRef(active ? kActivePen : kInactivePen);
    dc.Save();
    dc.SetAntialias(quarnel::Antialias::None);
    // Elements of kind 10 get no box, but their handles or edge marks are still drawn according to
    // mode.
    if (m_elementKind != 10) {
        // Corners 1 and 2 round their x, corners 2 and 3 their y; the rest is truncated.
        auto cx = [&](int k) { return k == 1 || k == 2 ? std::round(xs[k]) : std::trunc(xs[k]); };
        auto cy = [&](int k) { return k == 2 || k == 3 ? std::round(ys[k]) : std::trunc(ys[k]); };
        quarnel::DrawPath box;
        box.MoveTo(cx(0) + 0.5, cy(0) + 0.5);
        for (int k = 1; k < 4; ++k)
            box.LineTo(cx(k) + 0.5, cy(k) + 0.5);
        box.Close();
        dc.Stroke(box, quarnel::Paint::Solid(pen), quarnel::StrokeStyle(1.0));
    }
    if (mode == 1) {
        const quarnel::Rgba brush = FromColourRef(active ? 0xFCD6C5 : 0xF0F0F0);
        for (int k = 0; k < 8; ++k)
            PixelRect(dc, xs[k] - 4, ys[k] - 4, xs[k] + 4, ys[k] + 4, pen, &brush);
        if (showCentre) {
            const double x = std::trunc(m_values[kCentreX]), y = std::trunc(m_values[kCentreY]);
            quarnel::DrawPath centre;
            centre.AddEllipse(x - 3, y - 3, 7, 7);
            dc.Fill(centre, quarnel::Paint::Solid(FromColourRef(active ? 0x00FFFF : 0xFFFFFF)));
            dc.Stroke(centre, quarnel::Paint::Solid(FromColourRef(active ? 0x0080FF : kInactivePen)),
                      quarnel::StrokeStyle(1.0));
        }
    } else if (mode == 2 && !m_locked) {
        const quarnel::Paint marks = quarnel::Paint::Solid(pen);
        const quarnel::StrokeStyle dotted(1.0, quarnel::LineCap::Butt, quarnel::LineJoin::Miter, 10, {1.0, 1.0});
        for (const auto& contour : m_contours)
            for (const CEdge& edge : contour->m_edges) {
                quarnel::DrawPath polygon;
                const EdgePoints& e = edge.m_stage;
                polygon.MoveTo(std::trunc(e.start.x) + 0.5, std::trunc(e.start.y) + 0.5);
                polygon.LineTo(std::trunc(e.control.x) + 0.5, std::trunc(e.control.y) + 0.5);
                polygon.LineTo(std::trunc(e.end.x) + 0.5, std::trunc(e.end.y) + 0.5);
                dc.Stroke(polygon, marks, dotted);
            }
        for (const auto& contour : m_contours) {
            const std::vector<CEdge>& edges = contour->m_edges;
            if (edges.empty())
                continue;
            auto mark = [&](StagePoint p) { PixelRect(dc, p.x - 3, p.y - 3, p.x + 3, p.y + 3, pen, nullptr); };
            mark(edges.front().m_stage.start);
            // At a joint one mark serves both edges. Where the next edge begins a new sub-outline
            // its start is marked instead, since the end before it is normally back at a start
            // already marked. The last end is added below for open outlines.
            for (size_t k = 0; k + 1 < edges.size(); ++k)
                mark(SameTruncated(edges[k].m_stage.end, edges[k + 1].m_stage.start) ? edges[k].m_stage.end
                                                                                     : edges[k + 1].m_stage.start);
            if (!contour->IsClosed())
                mark(edges.back().m_stage.end);
            for (const CEdge& edge : edges)
                if (edge.IsCurve()) {
                    const StagePoint c = edge.m_stage.control;
                    quarnel::DrawPath knob;
                    knob.AddEllipse(std::trunc(c.x) - 3 + 0.5, std::trunc(c.y) - 3 + 0.5, 4, 4);
                    dc.Stroke(knob, marks, quarnel::StrokeStyle(1.0));
                }
        }
    }
    dc.Restore();
}

void CContourSet::DrawBoxAt(quarnel::DrawContext& dc, double dx, double dy, bool highlight) const {
    const double* xs = m_values + kBoxX;
    const double* ys = m_values + kBoxY;
    dc.Save();
    dc.SetAntialias(quarnel::Antialias::None);
    quarnel::DrawPath box;
    // The offset is added before truncating, so the box lands where the moved element would: 10.6
    // shifted by 0.6 is drawn at 11, not at 10. The stored box stays as it is.
    box.MoveTo(std::trunc(xs[0] + dx) + 0.5, std::trunc(ys[0] + dy) + 0.5);
    for (int k = 1; k < 4; ++k)
        box.LineTo(std::trunc(xs[k] + dx) + 0.5, std::trunc(ys[k] + dy) + 0.5);
    box.Close();
    dc.Stroke(box, quarnel::Paint::Solid(FromColourRef(0)), quarnel::StrokeStyle(1.0));
    quarnel::DrawPath centre;
    const double x = std::trunc(m_values[kCentreX] + dx), y = std::trunc(m_values[kCentreY] + dy);
    centre.AddEllipse(x - 3, y - 3, 7, 7);
    dc.Stroke(centre, quarnel::Paint::Solid(FromColourRef(highlight ? 0x808000 : 0)), quarnel::StrokeStyle(1.0));
    dc.Restore();
}
