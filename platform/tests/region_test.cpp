/*
 * Checks Region in three ways: set operations and queries on small rectangles with hand-worked
 * answers, paths rasterised by Region::FromPath against chosen pixels, and the same rasterising
 * against cairo. Rect and Star build the DrawPath inputs; CairoRegion turns a path into the pixels
 * cairo fills, so the last test can compare two regions as sets. Rectangles are half-open
 * throughout: a pixel at x + width or y + height is already outside.
 */
#include "platform/region.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <cmath>

namespace quarnel {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in quarnel and outside the
// unnamed namespace below. A failed comparison then shows a rectangle as, say, {5,5 5x5}.
void PrintTo(const IntRect& r, std::ostream* os) {
    *os << "{" << r.x << "," << r.y << " " << r.width << "x" << r.height << "}";
}

namespace {

TEST(Region, SetOperations) {
    // a covers pixels 0..9 on both axes and b covers 5..14, so they share 5..9, a 5x5 square.
    const Region a(IntRect{0, 0, 10, 10}), b(IntRect{5, 5, 10, 10});
    struct Case {
        const char* name;
        Region result;
        IntRect bounds;
        // Pixels that must be in the result and pixels that must not. For the union, (12,2) lies
        // within the bounds but in neither operand, so a region that kept just its bounding box
        // would fail.
        std::vector<std::pair<int, int>> in, out;
    } cases[] = {
        {"union", a | b, {0, 0, 15, 15}, {{0, 0}, {9, 9}, {14, 14}, {12, 6}}, {{12, 2}, {2, 12}, {15, 15}}},
        {"intersection", a & b, {5, 5, 5, 5}, {{5, 5}, {9, 9}}, {{4, 4}, {10, 10}, {0, 0}}},
        {"difference", a - b, {0, 0, 10, 10}, {{0, 0}, {9, 4}, {4, 9}}, {{5, 5}, {9, 9}, {12, 12}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result.Bounds(), c.bounds);
        for (auto [x, y] : c.in)
            EXPECT_TRUE(c.result.Contains(x, y)) << x << "," << y;
        for (auto [x, y] : c.out)
            EXPECT_FALSE(c.result.Contains(x, y)) << x << "," << y;
    }
    // Here {0,0 10x5} and {0,5 5x5}.
    EXPECT_EQ((a - b).RectCount(), 2u); // a band above the overlap and the strip to its left
    EXPECT_TRUE((a & Region(IntRect{20, 20, 5, 5})).IsEmpty());
    // An empty result must report a default IntRect, not bounds left over from its operands.
    EXPECT_EQ((a & Region(IntRect{20, 20, 5, 5})).Bounds(), IntRect{});
    EXPECT_EQ(a | b, b | a);
    EXPECT_FALSE(a == b);
}

TEST(Region, OffsetRectsAndQueries) {
    Region r = Region::FromRects({{0, 0, 2, 2}, {4, 0, 2, 2}, {0, 0, 0, 5}}); // the empty rectangle is ignored
    EXPECT_EQ(r.Rects(), (std::vector<IntRect>{{0, 0, 2, 2}, {4, 0, 2, 2}}));
    // Must be an ASSERT, since the next lines index the second box.
    ASSERT_EQ(r.Boxes().size(), 2u);
    // Boxes hold edges where IntRect holds sizes: {4,0 2x2} has x1 = 4 and y2 = 0 + 2 = 2.
    EXPECT_EQ(r.Boxes()[1].x1, 4);
    EXPECT_EQ(r.Boxes()[1].y2, 2);
    r.Offset(10, -1);
    EXPECT_EQ(r.Bounds(), (IntRect{10, -1, 6, 2}));
    EXPECT_TRUE(r.Contains(11, 0));
    EXPECT_FALSE(r.Contains(12, 0)); // right edge is one past
    EXPECT_FALSE(r.Contains(11, 1)); // bottom edge too
    EXPECT_TRUE(r.ContainsRect({10, -1, 2, 2}));
    // The rectangle equals the bounds, yet columns 12 and 13 are a gap between the two squares, so
    // it is not contained.
    EXPECT_FALSE(r.ContainsRect({10, -1, 6, 2}));
    EXPECT_TRUE(r.Intersects({11, 0, 10, 10}));
    // Fills exactly that gap, touching both squares without sharing a pixel with either.
    EXPECT_FALSE(r.Intersects({12, -1, 2, 2}));

    Region copy = r, moved = std::move(copy);
    EXPECT_EQ(moved, r);
    EXPECT_TRUE(copy.IsEmpty()); // NOLINT: a moved-from region is empty and usable
    copy.Union(IntRect{0, 0, 1, 1});
    EXPECT_EQ(copy.RectCount(), 1u);
    r.Intersect(IntRect{});
    EXPECT_TRUE(r.IsEmpty());
}

// With clockwise false the outline goes down the left side first, against the direction of
// AddRect, so that under the winding rule two overlapping rectangles cancel instead of adding up.
DrawPath Rect(double x, double y, double w, double h, bool clockwise = true) {
    DrawPath p;
    if (clockwise) {
        p.AddRect(x, y, w, h);
    } else {
        p.MoveTo(x, y);
        p.LineTo(x, y + h);
        p.LineTo(x + w, y + h);
        p.LineTo(x + w, y);
        p.Close();
    }
    return p;
}

// A five-pointed star drawn in one stroke: each step turns 144 degrees, two points further round,
// so the outline crosses itself and winds twice around the centre. The first point, at -90
// degrees, is the top because y grows downwards.
DrawPath Star(double cx, double cy, double r) {
    DrawPath p;
    for (int i = 0; i < 5; ++i) {
        const double a = -M_PI / 2 + i * 4 * M_PI / 5;
        if (i == 0)
            p.MoveTo(cx + r * std::cos(a), cy + r * std::sin(a));
        else
            p.LineTo(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    p.Close();
    return p;
}

TEST(Region, FromPathFollowsTheFillRule) {
    // Both paths overlap in the square from 10 to 20. At (15,15) the same-way pair has winding 2,
    // which is even but not zero, so the two rules disagree; the opposite pair has 1 - 1 = 0 and
    // is outside under winding too.
    DrawPath sameWay = Rect(0, 0, 20, 20);
    sameWay.Append(Rect(10, 10, 20, 20));
    DrawPath opposite = Rect(0, 0, 20, 20);
    opposite.Append(Rect(10, 10, 20, 20, false));
    const DrawPath star = Star(50, 50, 40);
    struct Case {
        const char* name;
        const DrawPath& path;
        FillRule rule;
        int x, y;
        bool inside;
    } cases[] = {
        {"overlap, even-odd", sameWay, FillRule::EvenOdd, 15, 15, false},
        {"overlap, winding", sameWay, FillRule::Winding, 15, 15, true},
        {"opposite overlap, winding", opposite, FillRule::Winding, 15, 15, false},
        {"outside the overlap", sameWay, FillRule::EvenOdd, 5, 5, true},
        {"star centre, even-odd", star, FillRule::EvenOdd, 50, 50, false},
        {"star centre, winding", star, FillRule::Winding, 50, 50, true},
        {"star point, even-odd", star, FillRule::EvenOdd, 50, 15, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Region::FromPath(c.path, c.rule).Contains(c.x, c.y), c.inside);
    }
}

// One interval serves for x and y, so each case tests both axes. In the third, 0.5 and 2.5 are
// exact in binary and the edges really hit pixel centres: 0.5 and 1.5 count, 2.5 does not, which
// leaves 2x2.
TEST(Region, FromPathTakesPixelsWhoseCentreIsInside) {
    struct Case {
        double x0, x1;
        IntRect expected;
    } cases[] = {
        {0.4, 2.6, {0, 0, 3, 3}}, // centres 0.5 .. 2.5 inside
        {0.6, 2.4, {1, 1, 1, 1}}, // only 1.5
        {0.5, 2.5, {0, 0, 2, 2}}, // a centre on the left/top edge is in, on the right/bottom edge out
        {1.2, 1.4, {}},           // no centre at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x0);
        EXPECT_EQ(Region::FromPath(Rect(c.x0, c.x0, c.x1 - c.x0, c.x1 - c.x0)).Bounds(), c.expected);
    }
    // The matrix applies before rasterising; the limit cuts a huge shape cheaply.
    EXPECT_EQ(Region::FromPath(Rect(0, 0, 1, 1), FillRule::EvenOdd, Matrix::Scaling(10, 4)).Bounds(),
              (IntRect{0, 0, 10, 4}));
    // The shape covers the limit completely, so the result must be the limit itself.
    const Region huge = Region::FromPath(Rect(-1e7, -1e7, 2e7, 2e7), FillRule::EvenOdd, {}, IntRect{5, 5, 100, 50});
    EXPECT_EQ(huge, Region(IntRect{5, 5, 100, 50}));
    // One point that is not a number empties the whole result, including the valid rectangle
    // before it.
    DrawPath bad = Rect(0, 0, 10, 10);
    bad.LineTo(NAN, 3);
    EXPECT_TRUE(Region::FromPath(bad).IsEmpty());
    // 1e300 * 1e10 is beyond the range of a double, so finite input becomes infinite only after
    // the matrix is applied.
    EXPECT_TRUE(Region::FromPath(Rect(0, 0, 1e300, 1e300), FillRule::EvenOdd, Matrix::Scaling(1e10, 1e10)).IsEmpty());
}

// cairo without anti-aliasing samples pixel centres too: our scanline pass must give its pixels.
Region CairoRegion(const DrawPath& path, FillRule rule, int w, int h) {
    // One byte of alpha per pixel. The surface starts transparent and the default source is
    // opaque, so without anti-aliasing any nonzero byte is a filled pixel.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cr, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    // Index of the next unused point: a move or line takes one, a cubic three, a close none. It
    // must advance in step with the operations or later segments read wrong points.
    size_t p = 0;
    const auto& pts = path.Points();
    for (PathOp op : path.Ops()) {
        switch (op) {
        case PathOp::Move:
            cairo_move_to(cr, pts[p].x, pts[p].y), ++p;
            break;
        case PathOp::Line:
            cairo_line_to(cr, pts[p].x, pts[p].y), ++p;
            break;
        case PathOp::Cubic:
            cairo_curve_to(cr, pts[p].x, pts[p].y, pts[p + 1].x, pts[p + 1].y, pts[p + 2].x, pts[p + 2].y), p += 3;
            break;
        case PathOp::Close:
            cairo_close_path(cr);
            break;
        }
    }
    cairo_fill(cr);
    // Cairo may still hold pending drawing; it has to be flushed before the pixels are read
    // directly.
    cairo_surface_flush(s);
    std::vector<IntRect> rects;
    const unsigned char* data = cairo_image_surface_get_data(s);
    // Rows can be padded beyond w bytes, so the row step is the stride, not the width.
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (data[y * stride + x])
                rects.push_back({x, y, 1, 1});
    // The pixel memory belongs to the surface, so this comes after the last read.
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return Region::FromRects(rects);
}

TEST(Region, FromPathAgreesWithCairoWithoutAntialiasing) {
    DrawPath triangle;
    triangle.MoveTo(3.3, 2.7);
    triangle.LineTo(61.1, 17.9);
    triangle.LineTo(20.2, 58.6);
    triangle.Close();
    DrawPath curves; // a self-crossing figure of cubics and quadratics
    curves.MoveTo(5.2, 30.1);
    curves.CubicTo(10.3, -10.7, 70.9, 70.3, 58.4, 30.2);
    curves.QuadTo(30.6, -20.1, 12.2, 55.3);
    curves.Close();
    curves.AddEllipse(20.3, 20.6, 30.1, 17.7);
    DrawPath star = Star(32.3, 33.1, 29.6);
    for (const DrawPath* path : {&triangle, &curves, &star}) {
        for (FillRule rule : {FillRule::EvenOdd, FillRule::Winding}) {
            const Region ours = Region::FromPath(*path, rule);
            // Pixels of ours outside the 64x64 surface would count as differences, so the figures
            // have to fit in it.
            const Region theirs = CairoRegion(*path, rule, 64, 64);
            // Pixels that just one side has, whichever side it is; their areas add up to the
            // number of disagreements.
            Region differ = (ours - theirs) | (theirs - ours);
            int count = 0;
            for (const IntRect& r : differ.Rects())
                count += r.width * r.height;
            // Curves are flattened a little differently (each within 0.1 pixel): allow the handful of pixels
            // whose centre a curve grazes.
            const int allowed = path == &curves ? 12 : 0;
            EXPECT_LE(count, allowed) << "rule " << int(rule);
            // Two empty regions would agree as well, so an empty result must fail separately.
            EXPECT_GT(ours.Rects().size(), 0u);
        }
    }
}

} // namespace
} // namespace quarnel
