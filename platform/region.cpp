/*
 * Keeps a set of pixels as a pixman region inside the object's own bytes and builds such sets from
 * rectangles or a filled path. Construction initialises those bytes and destruction releases what
 * they refer to, so a move hands the bytes over and leaves the source initialised again. FromPath
 * turns the flattened path into edges, walks the pixel rows counting windings, and stacks rows
 * with equal spans into boxes that pixman takes over. The set operations work in place, and those
 * that can run out of memory report it through Check as std::bad_alloc.
 */
#include "platform/region.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <pixman.h>

namespace quarnel {

// The header reserves these bytes without including pixman, so a larger or more strictly aligned
// pixman struct has to stop the build here instead of overrunning m_storage.
static_assert(sizeof(pixman_region32_t) <= 24 && alignof(pixman_region32_t) <= 8);
// Boxes() hands out pixman's own array as RegionBox, which only works while both structs have the
// same layout.
static_assert(sizeof(RegionBox) == sizeof(pixman_box32_t) && offsetof(pixman_box32_t, x2) == offsetof(RegionBox, x2) &&
              offsetof(pixman_box32_t, y2) == offsetof(RegionBox, y2));

namespace {

pixman_region32_t* R(void* storage) {
    return static_cast<pixman_region32_t*>(storage);
}
const pixman_region32_t* R(const void* storage) {
    return static_cast<const pixman_region32_t*>(storage);
}
// Drops the const so that a region can go to pixman parameters declared without it. It is used
// here only for operands that pixman reads, never for a destination.
pixman_region32_t* R(const Region& r) {
    return const_cast<pixman_region32_t*>(R(r.Native()));
}

// Pixman reports a failed allocation by returning false.
void Check(pixman_bool_t ok) {
    if (!ok)
        throw std::bad_alloc();
}

pixman_box32_t Box(const IntRect& r) {
    return {r.x, r.y, r.Right(), r.Bottom()};
}

// Given as x, y, width, height, so it spans -4194304 up to but not including 4194304 on both axes.
// It also bounds the number of rows FromPath can walk.
constexpr IntRect kDefaultLimit{-(1 << 22), -(1 << 22), 1 << 23, 1 << 23};

// One non-horizontal polygon edge, crossing the pixel rows [rowStart, rowEnd) at their centres.
struct Edge {
    // The upper end of the edge, unclipped, and the change in x for each step of one in y.
    double x0, y0, slope;
    int rowStart, rowEnd;
    // 1 when the polygon runs down this edge (y grows), -1 when it runs up; the non-zero rule adds
    // these up.
    int dir;
};

// Clamps while the value is still a double, because converting one outside the int range is
// undefined.
int ClampedCeil(double v, int lo, int hi) {
    const double c = std::ceil(v);
    if (!(c > lo))
        return lo; // also NaN
    if (c > hi)
        return hi;
    return int(c);
}

} // namespace

Region::Region() {
    pixman_region32_init(R(m_storage));
}

Region::Region(const IntRect& rect) {
    if (rect.IsEmpty())
        pixman_region32_init(R(m_storage));
    else
        pixman_region32_init_rect(R(m_storage), rect.x, rect.y, unsigned(rect.width), unsigned(rect.height));
}

// The storage must already be a valid region, since the copy treats its destination as one and may
// release its old data.
Region::Region(const Region& other) {
    pixman_region32_init(R(m_storage));
    Check(pixman_region32_copy(R(m_storage), R(other)));
}

Region::Region(Region&& other) noexcept {
    // A region either holds its one box inline or points at its own data: moving the bytes moves both.
    std::copy(std::begin(other.m_storage), std::end(other.m_storage), m_storage);
    // Without this both objects would release the same data; the source becomes a valid empty
    // region.
    pixman_region32_init(R(other.m_storage));
}

Region& Region::operator=(const Region& other) {
    if (this != &other)
        Check(pixman_region32_copy(R(m_storage), R(other)));
    return *this;
}

Region& Region::operator=(Region&& other) noexcept {
    // A self-move would release the data and then go on using the bytes that point at it.
    if (this != &other) {
        pixman_region32_fini(R(m_storage));
        std::copy(std::begin(other.m_storage), std::end(other.m_storage), m_storage);
        pixman_region32_init(R(other.m_storage));
    }
    return *this;
}

Region::~Region() {
    pixman_region32_fini(R(m_storage));
}

// The rectangles may overlap and come in any order: pixman sorts and merges them into bands. Empty
// ones are dropped first.
Region Region::FromRects(const std::vector<IntRect>& rects) {
    std::vector<pixman_box32_t> boxes;
    boxes.reserve(rects.size());
    for (const IntRect& r : rects)
        if (!r.IsEmpty())
            boxes.push_back(Box(r));
    Region out;
    // The constructor has already initialised the region and init_rects starts from raw storage,
    // so the first state is finished before the second is made.
    pixman_region32_fini(R(out.m_storage));
    Check(pixman_region32_init_rects(R(out.m_storage), boxes.data(), int(boxes.size())));
    return out;
}

// A limit reaching beyond the default window is cut down to it. An empty or non-finite path gives
// an empty region, not an error.
Region Region::FromPath(const DrawPath& path, FillRule rule, const Matrix& m, std::optional<IntRect> limit) {
    const IntRect clip = limit ? limit->Intersect(kDefaultLimit) : kDefaultLimit;
    if (path.IsEmpty() || !path.IsFinite() || clip.IsEmpty())
        return Region();

    std::vector<Edge> edges;
    for (const std::vector<PathPoint>& polygon : path.Flatten(m)) {
        for (size_t i = 0; i < polygon.size(); ++i) {
            // The index wraps from the last point to the first, so an open figure is filled as if
            // closed.
            const PathPoint a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
                return Region(); // the transform overflowed
            // A horizontal edge crosses no row centre, and its slope would divide by zero.
            if (a.y == b.y)
                continue;
            const PathPoint& top = a.y < b.y ? a : b;
            const PathPoint& bottom = a.y < b.y ? b : a;
            // Rows count when their centre lies in [top, bottom). From y 2.3 to 5.6 the bounds are
            // ceil(1.8) = 2 and ceil(5.1) = 6, so rows 2 to 5. Being half-open, two edges meeting
            // exactly on a centre do not both claim that row.
            Edge e{top.x,
                   top.y,
                   (bottom.x - top.x) / (bottom.y - top.y),
                   ClampedCeil(top.y - 0.5, clip.y, clip.Bottom()),
                   ClampedCeil(bottom.y - 0.5, clip.y, clip.Bottom()),
                   b.y > a.y ? 1 : -1};
            if (e.rowStart < e.rowEnd)
                edges.push_back(e);
        }
    }
    if (edges.empty())
        return Region();
    // With the edges in order of first row, nextEdge only ever moves forward.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.rowStart < b.rowStart; });

    std::vector<pixman_box32_t> boxes;
    std::vector<const Edge*> active;
    std::vector<std::pair<double, int>> crossings;
    // The spans of the current row, and those shared by all rows since bandTop.
    std::vector<std::pair<int, int>> spans, bandSpans;
    int bandTop = 0;
    // Closes the band above bandBottom, one box for each span; a band without spans adds nothing.
    auto flushBand = [&](int bandBottom) {
        for (const auto& [l, r] : bandSpans)
            boxes.push_back({l, bandTop, r, bandBottom});
        bandSpans.clear();
    };
    size_t nextEdge = 0;
    int y = edges.front().rowStart;
    for (;;) {
        std::erase_if(active, [y](const Edge* e) { return e->rowEnd <= y; });
        if (active.empty()) {
            if (nextEdge >= edges.size())
                break;
            if (edges[nextEdge].rowStart > y) { // skip the rows between figures
                flushBand(y);
                y = edges[nextEdge].rowStart;
            }
        }
        // Pointers into edges stay valid because the vector no longer grows.
        while (nextEdge < edges.size() && edges[nextEdge].rowStart <= y)
            active.push_back(&edges[nextEdge++]);

        const double sample = y + 0.5;
        crossings.clear();
        // Each crossing is computed from the edge's own end instead of stepping from the row
        // above, so rounding errors do not add up.
        for (const Edge* e : active)
            crossings.emplace_back(e->x0 + (sample - e->y0) * e->slope, e->dir);
        std::sort(crossings.begin(), crossings.end());
        spans.clear();
        int winding = 0;
        double spanStart = 0;
        // Crossings with directions 1, 1, -1, -1 wind 1, 2, 1, 0: one span from first to last
        // under the non-zero rule, but two spans with a hole between them under even-odd.
        for (const auto& [x, dir] : crossings) {
            const bool wasInside = rule == FillRule::EvenOdd ? (winding & 1) != 0 : winding != 0;
            winding += rule == FillRule::EvenOdd ? 1 : dir;
            const bool isInside = rule == FillRule::EvenOdd ? (winding & 1) != 0 : winding != 0;
            if (!wasInside && isInside)
                spanStart = x;
            if (wasInside && !isInside) {
                // Columns whose centre c + 0.5 lies in [spanStart, x).
                const int l = ClampedCeil(spanStart - 0.5, clip.x, clip.Right());
                // A span from 1.2 to 4.7 gives l = ceil(0.7) = 1 and r = ceil(4.2) = 5, so columns
                // 1 to 4.
                const int r = ClampedCeil(x - 0.5, clip.x, clip.Right());
                if (l >= r)
                    continue;
                // Joins spans that touch, [2, 5) and [5, 8) into [2, 8), so that equal rows also
                // compare equal below.
                if (!spans.empty() && spans.back().second >= l)
                    spans.back().second = std::max(spans.back().second, r);
                else
                    spans.emplace_back(l, r);
            }
        }
        // Only a change of spans ends a band, so an upright rectangle ten rows high becomes one
        // box, not ten.
        if (spans != bandSpans) {
            flushBand(y);
            bandSpans = spans;
            bandTop = y;
        }
        if (++y >= clip.Bottom())
            break;
    }
    // On either way out of the loop y is one past the last filled row.
    flushBand(y);

    Region out;
    pixman_region32_fini(R(out.m_storage));
    Check(pixman_region32_init_rects(R(out.m_storage), boxes.data(), int(boxes.size())));
    return out;
}

bool Region::IsEmpty() const {
    return !pixman_region32_not_empty(R(*this));
}

IntRect Region::Bounds() const {
    if (IsEmpty())
        return {};
    const pixman_box32_t* e = pixman_region32_extents(R(*this));
    return IntRect::FromEdges(e->x1, e->y1, e->x2, e->y2);
}

bool Region::Contains(int x, int y) const {
    return pixman_region32_contains_point(R(*this), x, y, nullptr);
}

// Pixman answers in, out or partly; only fully in counts here, and an empty rectangle is contained
// in any region.
bool Region::ContainsRect(const IntRect& rect) const {
    if (rect.IsEmpty())
        return true;
    pixman_box32_t box = Box(rect);
    return pixman_region32_contains_rectangle(R(*this), &box) == PIXMAN_REGION_IN;
}

bool Region::Intersects(const IntRect& rect) const {
    if (rect.IsEmpty())
        return false;
    pixman_box32_t box = Box(rect);
    return pixman_region32_contains_rectangle(R(*this), &box) != PIXMAN_REGION_OUT;
}

std::vector<IntRect> Region::Rects() const {
    int n = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(R(*this), &n);
    std::vector<IntRect> out;
    out.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        out.push_back(IntRect::FromEdges(boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2));
    return out;
}

// For a region of one box the span points into this object itself, so it must not outlive the
// object either.
std::span<const RegionBox> Region::Boxes() const {
    int n = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(R(*this), &n);
    return {reinterpret_cast<const RegionBox*>(boxes), size_t(n)};
}

size_t Region::RectCount() const {
    return size_t(pixman_region32_n_rects(R(*this)));
}

Region& Region::Union(const Region& other) {
    Check(pixman_region32_union(R(m_storage), R(m_storage), R(other)));
    return *this;
}

Region& Region::Union(const IntRect& rect) {
    if (!rect.IsEmpty())
        Check(pixman_region32_union_rect(R(m_storage), R(m_storage), rect.x, rect.y, unsigned(rect.width),
                                         unsigned(rect.height)));
    return *this;
}

Region& Region::Intersect(const Region& other) {
    Check(pixman_region32_intersect(R(m_storage), R(m_storage), R(other)));
    return *this;
}

// Nothing is common with an empty rectangle, so the result is cleared without handing its size to
// the unsigned casts.
Region& Region::Intersect(const IntRect& rect) {
    if (rect.IsEmpty()) {
        Clear();
        return *this;
    }
    Check(pixman_region32_intersect_rect(R(m_storage), R(m_storage), rect.x, rect.y, unsigned(rect.width),
                                         unsigned(rect.height)));
    return *this;
}

Region& Region::Subtract(const Region& other) {
    Check(pixman_region32_subtract(R(m_storage), R(m_storage), R(other)));
    return *this;
}

Region& Region::Offset(int dx, int dy) {
    pixman_region32_translate(R(m_storage), dx, dy);
    return *this;
}

void Region::Clear() {
    pixman_region32_clear(R(m_storage));
}

// Pixman keeps one banded form for a given set of pixels, so comparing boxes compares the sets,
// however they were built.
bool operator==(const Region& a, const Region& b) {
    return pixman_region32_equal(R(a), R(b));
}

} // namespace quarnel
