/*
 * Draws small scenes through DrawContext and reads single pixels back from the PixelBuffer
 * underneath. A test makes a buffer with a known background, opens a context on it, sets clips,
 * matrix or tile, draws, and compares pixels, often while the context is still alive. Tables of
 * cases run through one loop with a new buffer for each case, so earlier drawing cannot show
 * through. Pixel (x, y) covers x to x + 1 and y to y + 1, with its centre at x + 0.5; the expected
 * colours follow from that. Exact comparison is kept for pixels covered wholly or not at all, and
 * Near takes those that round.
 */
#include "platform/draw_context.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace quarnel {

// GoogleTest finds this by argument-dependent lookup, so it has to stay outside the unnamed
// namespace below. The casts to int make the channels print as numbers rather than as characters.
void PrintTo(const Rgba& c, std::ostream* os) {
    *os << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

namespace {

constexpr Rgba kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};
// Buffers are filled with the stored pixel form, while PixelRgba gives back an Rgba. Tests
// therefore construct with this value and compare with kWhite.
const uint32_t kWhitePixel = PremultipliedFrom(kWhite);

DrawPath Rect(double x, double y, double w, double h) {
    DrawPath p;
    p.AddRect(x, y, w, h);
    return p;
}

// The path stays open, so its ends get caps, and a caller can add another LineTo to turn its end
// into a join.
DrawPath Line(double x0, double y0, double x1, double y1) {
    DrawPath p;
    p.MoveTo(x0, y0);
    p.LineTo(x1, y1);
    return p;
}

// The channels are promoted to int before the subtraction, so a difference below zero does not
// wrap. Alpha is held to the same tolerance as the colours.
bool Near(Rgba a, Rgba b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

TEST(DrawContext, SolidFillCoversItsPixelsWithAntialiasedEdges) {
    PixelBuffer buf(40, 40, kWhitePixel);
    {
        DrawContext dc(buf);
        // The rectangle spans x = 10 to 30.5 and y = 10 to 30. Column 29 is the last one fully
        // covered, column 30 is half covered and column 31 is not reached.
        dc.Fill(Rect(10, 10, 20.5, 20), Paint::Solid(kRed));
    }
    EXPECT_EQ(buf.PixelRgba(10, 10), kRed);
    EXPECT_EQ(buf.PixelRgba(29, 29), kRed);
    EXPECT_EQ(buf.PixelRgba(9, 15), kWhite);
    EXPECT_EQ(buf.PixelRgba(31, 15), kWhite);
    EXPECT_TRUE(Near(buf.PixelRgba(30, 15), {255, 127, 127, 255}, 2)); // half covered

    PixelBuffer aliased(40, 40, kWhitePixel);
    DrawContext dc(aliased);
    dc.SetAntialias(Antialias::None);
    dc.Fill(Rect(10, 10, 20.5, 20), Paint::Solid(kRed));
    const Rgba edge = aliased.PixelRgba(30, 15);
    // The edge at 30.5 runs exactly through the centre of pixel 30, so either full colour is
    // accepted. What must not appear is a mixture.
    EXPECT_TRUE(edge == kRed || edge == kWhite);

    // Translucent colour blends over what is there.
    dc.Fill(Rect(0, 0, 5, 5), Paint::Solid({0, 0, 255, 128}));
    // Alpha 128 is about 0.502, so the white below keeps 255 × 0.498 = 127 in red and green, while
    // blue is 255 in both layers and stays there.
    EXPECT_TRUE(Near(aliased.PixelRgba(2, 2), {127, 127, 255, 255}, 1));
}

TEST(DrawContext, FillRuleDecidesTheOverlapOfASelfOverlappingPath) {
    DrawPath twice = Rect(5, 5, 20, 20);
    // The squares overlap from 15 to 25 on both axes. Both run in the same direction, so the pixel
    // at (20, 20) has winding number 2: not zero, hence painted by Winding, but even, hence left
    // out by EvenOdd.
    twice.Append(Rect(15, 15, 20, 20));
    for (FillRule rule : {FillRule::EvenOdd, FillRule::Winding}) {
        PixelBuffer buf(40, 40, kWhitePixel);
        DrawContext dc(buf);
        dc.Fill(twice, Paint::Solid(kBlack), rule);
        EXPECT_EQ(buf.PixelRgba(10, 10), kBlack);
        EXPECT_EQ(buf.PixelRgba(30, 30), kBlack);
        EXPECT_EQ(buf.PixelRgba(20, 20), rule == FillRule::EvenOdd ? kWhite : kBlack);
    }
}

TEST(DrawContext, LinearGradientFollowsStopsExtendAndMatrix) {
    // Black at x = 10 to white at x = 50; probes at pixel centres.
    const std::vector<GradientStop> stops = {{0, kBlack}, {1, kWhite}};
    // The position along the gradient is t = (x + 0.5 - 10) / 40 and the grey is 255 × t. At x =
    // 10 that is 0.0125, grey 3; at x = 30 it is 0.5125, grey 131. At x = 60, t is 1.2625: Repeat
    // keeps 0.2625, grey 67, and Reflect turns it into 0.7375, grey 188. With three stops, t =
    // 0.5125 lies 0.025 of the way from white back to black, grey 249.
    struct Case {
        const char* name;
        Paint paint;
        int x;
        int grey; // expected red = green = blue; -1: untouched (background blue)
    } cases[] = {
        {"start", Paint::Linear({10, 0}, {50, 0}, stops), 10, 3},
        {"middle", Paint::Linear({10, 0}, {50, 0}, stops), 30, 131},
        {"pad before", Paint::Linear({10, 0}, {50, 0}, stops), 2, 0},
        {"pad after", Paint::Linear({10, 0}, {50, 0}, stops), 60, 255},
        {"repeat", Paint::Linear({10, 0}, {50, 0}, stops, Extend::Repeat), 60, 67},
        {"reflect", Paint::Linear({10, 0}, {50, 0}, stops, Extend::Reflect), 60, 188},
        {"none", Paint::Linear({10, 0}, {50, 0}, stops, Extend::None), 60, -1},
        {"unit gradient placed by its matrix",
         Paint::Linear({0, 0}, {1, 0}, stops, Extend::Pad, Matrix::Scaling(40, 1).Then(Matrix::Translation(10, 0))), 30,
         131},
        {"three stops", Paint::Linear({10, 0}, {50, 0}, {{0, kBlack}, {0.5, kWhite}, {1, kBlack}}), 30, 249},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The gradients here yield only greys, so a blue pixel can only be background that was not
        // painted.
        PixelBuffer buf(64, 4, PremultipliedFrom(kBlue));
        DrawContext dc(buf);
        dc.Fill(Rect(0, 0, 64, 4), c.paint);
        const Rgba got = buf.PixelRgba(c.x, 1);
        // The marker has to be sorted out before the casts: uint8_t(-1) is 255, which would stand
        // for white.
        if (c.grey < 0)
            EXPECT_EQ(got, kBlue);
        else
            EXPECT_TRUE(Near(got, {uint8_t(c.grey), uint8_t(c.grey), uint8_t(c.grey), 255}, 3)) << int(got.r);
    }
}

TEST(DrawContext, RadialGradientRunsFromCentreToCircleAndStretchesByItsMatrix) {
    const std::vector<GradientStop> stops = {{0, kRed}, {1, kBlue}};
    PixelBuffer buf(80, 80, kWhitePixel);
    DrawContext dc(buf);
    dc.Fill(Rect(0, 0, 80, 80), Paint::Radial({40, 40}, 20, stops));
    // The centre of this pixel is (40.5, 40.5), about 0.71 from the middle of the circle. That is
    // 0.035 of the radius, or 9 units of blue, which the tolerance of 12 allows for.
    EXPECT_TRUE(Near(buf.PixelRgba(40, 40), kRed, 12));
    EXPECT_TRUE(Near(buf.PixelRgba(49, 40), {127, 0, 127, 255}, 8)); // centre 49.5: half way
    EXPECT_EQ(buf.PixelRgba(75, 40), kBlue);                         // padded beyond the circle

    // A circle of radius 1 at the origin, stretched to an ellipse of 40 × 20 radii around (40, 40).
    dc.Fill(Rect(0, 0, 80, 80),
            Paint::Radial({0, 0}, 1, stops, Extend::Pad, Matrix::Scaling(40, 20).Then(Matrix::Translation(40, 40))));
    // The matrix scales first and translates second. The other way round, the centre would be
    // scaled too and land at (1600, 800), and both probes would miss the ellipse.
    EXPECT_TRUE(Near(buf.PixelRgba(59, 40), {127, 0, 127, 255}, 8)); // 19.5 / 40 along x
    EXPECT_TRUE(Near(buf.PixelRgba(40, 49), {127, 0, 127, 255}, 8)); // 9.5 / 20 along y
}

TEST(DrawContext, BitmapFillRepeatsOrClampsWithOrWithoutSmoothing) {
    // A 2 × 2 image (red, blue / white, black), each pixel scaled to 4 × 4.
    auto image = std::make_shared<PixelBuffer>(2, 2);
    image->SetPixelRgba(0, 0, kRed);
    image->SetPixelRgba(1, 0, kBlue);
    image->SetPixelRgba(0, 1, kWhite);
    image->SetPixelRgba(1, 1, kBlack);
    const Matrix scale = Matrix::Scaling(4, 4);
    // The image column is the pixel centre divided by 4, rounded down. For x = 9 that is 9.5 / 4,
    // column 2, which Repeat wraps to 0, red. For x = 14 it is column 3, which Pad holds at 1,
    // blue. Rows work alike: (1, 14) falls in row 3, held at row 1, white. At (3, 1) the centre is
    // still in column 0, so without smoothing no blue may mix in.
    struct Case {
        const char* name;
        Extend extend;
        bool smooth;
        int x, y;
        Rgba expected;
    } cases[] = {
        {"inside", Extend::Repeat, false, 5, 1, kBlue},
        {"repeated", Extend::Repeat, false, 9, 1, kRed},
        {"repeated below", Extend::Repeat, false, 13, 13, kBlack},
        {"clamped", Extend::Pad, false, 14, 1, kBlue},
        {"clamped below", Extend::Pad, false, 1, 14, kWhite},
        {"no smoothing keeps edges hard", Extend::Pad, false, 3, 1, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelBuffer buf(16, 16, kWhitePixel);
        DrawContext dc(buf);
        dc.Fill(Rect(0, 0, 16, 16), Paint::Bitmap(image, scale, c.extend, c.smooth));
        EXPECT_EQ(buf.PixelRgba(c.x, c.y), c.expected);
    }
    PixelBuffer smooth(16, 16, kWhitePixel);
    DrawContext dc(smooth);
    dc.Fill(Rect(0, 0, 16, 16), Paint::Bitmap(image, scale, Extend::Pad, true));
    // The centre 4.5 is 1.125 in image units, between the column centres 0.5 and 1.5, so smoothing
    // mixes both columns. Vertically 1.5 / 4 lies above the centre of the first row, so Pad keeps
    // white and black out of the mixture. The checks ask just for some of each colour, since the
    // exact weights depend on the filter.
    const Rgba blend = smooth.PixelRgba(4, 1); // next to the boundary between red and blue
    EXPECT_GT(blend.r, 0);
    EXPECT_GT(blend.b, 0);

    // A singular paint matrix, an empty image and a gradient without stops draw nothing.
    PixelBuffer untouched(4, 4, kWhitePixel);
    DrawContext u(untouched);
    u.Fill(Rect(0, 0, 4, 4), Paint::Bitmap(image, Matrix::Scaling(0, 1)));
    u.Fill(Rect(0, 0, 4, 4), Paint::Bitmap(std::make_shared<PixelBuffer>()));
    u.Fill(Rect(0, 0, 4, 4), Paint::Linear({0, 0}, {4, 0}, {}));
    // A negative radius is one more paint that draws nothing, even though it has a stop.
    u.Fill(Rect(0, 0, 4, 4), Paint::Radial({0, 0}, -1, {{0, kRed}}));
    // Comparing whole buffers catches a stray pixel anywhere, and the validity check shows that
    // the refused paints left the context usable.
    EXPECT_EQ(untouched, PixelBuffer(4, 4, kWhitePixel));
    EXPECT_TRUE(u.IsValid());
}

TEST(DrawContext, StrokeCapsJoinsAndDashes) {
    // Painted and clear pixels are compared exactly, so they must lie wholly inside or outside the
    // stroke. A line at y = 20.5 that is 6 wide covers 17.5 to 23.5, so row 18 is full and row 17
    // would be partly covered. A square cap adds 3 and starts at x = 7. For the round cap, the
    // nearest corner of pixel (7, 17) is (8, 18), about 3.2 from the end point and so outside the
    // radius of 3.
    struct Case {
        const char* name;
        StrokeStyle style;
        DrawPath path;
        std::vector<std::pair<int, int>> painted, clear;
    } cases[] = {
        // A horizontal line from x = 10 to 30 at y = 20.5, 6 wide.
        {"butt cap ends at the point",
         {6, LineCap::Butt},
         Line(10, 20.5, 30, 20.5),
         {{10, 20}, {29, 18}},
         {{8, 20}, {31, 20}}},
        {"square cap reaches half the width on",
         {6, LineCap::Square},
         Line(10, 20.5, 30, 20.5),
         {{8, 20}, {7, 18}},
         {{5, 20}}},
        {"round cap is a half circle", {6, LineCap::Round}, Line(10, 20.5, 30, 20.5), {{8, 20}}, {{7, 17}, {5, 20}}},
        // A right angle at (30, 10): in along y = 10 from the left, out downwards.
        {"miter join fills the outer corner",
         {6, LineCap::Butt, LineJoin::Miter},
         [] {
             // The corner has to be inside one path, as two separate lines would end in caps
             // there. With a half width of 3 the miter point is at (33, 7), so pixel (32, 8) is
             // full and (34, 10) is beyond the outer edge.
             DrawPath p = Line(10, 10, 30, 10);
             p.LineTo(30, 30);
             return p;
         }(),
         {{32, 8}},
         {{34, 10}}},
        {"bevel join cuts it",
         {6, LineCap::Butt, LineJoin::Bevel},
         [] {
             // The bevel cuts straight from (30, 7) to (33, 10). Pixel (32, 7) lies wholly beyond
             // that cut, though a miter would have filled it.
             DrawPath p = Line(10, 10, 30, 10);
             p.LineTo(30, 30);
             return p;
         }(),
         {{30, 10}},
         {{32, 7}}},
        {"dashes 10 on 10 off",
         {4, LineCap::Butt, LineJoin::Miter, 10, {10, 10}},
         Line(0, 20.5, 60, 20.5),
         {{5, 20}, {25, 20}, {45, 20}},
         {{15, 20}, {35, 20}}},
        {"dash offset shifts the pattern",
         {4, LineCap::Butt, LineJoin::Miter, 10, {10, 10}, 10},
         Line(0, 20.5, 60, 20.5),
         {{15, 20}},
         {{5, 20}, {25, 20}}},
        {"an all-zero pattern is solid",
         {4, LineCap::Butt, LineJoin::Miter, 10, {0, 0}},
         Line(0, 20.5, 60, 20.5),
         {{15, 20}},
         {}},
        {"a negative pattern is solid",
         {4, LineCap::Butt, LineJoin::Miter, 10, {5, -1}},
         Line(0, 20.5, 60, 20.5),
         {{15, 20}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelBuffer buf(64, 40, kWhitePixel);
        DrawContext dc(buf);
        dc.Stroke(c.path, Paint::Solid(kBlack), c.style);
        // cairo puts a context into an error state when it is given an all-zero or negative dash
        // array, so those cases must be caught before they reach it. Pixels alone would not show a
        // context that broke after drawing.
        EXPECT_TRUE(dc.IsValid());
        for (auto [x, y] : c.painted)
            EXPECT_EQ(buf.PixelRgba(x, y), kBlack) << x << "," << y;
        for (auto [x, y] : c.clear)
            EXPECT_EQ(buf.PixelRgba(x, y), kWhite) << x << "," << y;
    }
}

TEST(DrawContext, ClipsIntersectAndUniteAndRestoreUndoesThem) {
    PixelBuffer buf(60, 20, kWhitePixel);
    DrawContext dc(buf);
    dc.Save();
    dc.ClipPath(Rect(0, 0, 40, 20));
    // Two squares side by side with a gap, united; the first clip still cuts the second square.
    const DrawPath squares[] = {Rect(0, 0, 10, 10), Rect(30, 0, 20, 10)};
    dc.ClipPathsUnion(squares);
    // The bounds are one box around the clip and include the gap. The squares span x = 0 to 50 and
    // y = 0 to 10, and the first clip cuts that to x = 40.
    EXPECT_EQ(dc.ClipBounds(), (IntRect{0, 0, 40, 10}));
    dc.Fill(Rect(0, 0, 60, 20), Paint::Solid(kRed));
    EXPECT_EQ(buf.PixelRgba(5, 5), kRed);
    EXPECT_EQ(buf.PixelRgba(20, 5), kWhite); // the gap
    EXPECT_EQ(buf.PixelRgba(35, 5), kRed);
    EXPECT_EQ(buf.PixelRgba(45, 5), kWhite); // cut by the first clip
    EXPECT_EQ(buf.PixelRgba(5, 15), kWhite);
    dc.Restore();
    EXPECT_EQ(dc.ClipBounds(), buf.Bounds());
    dc.Fill(Rect(0, 0, 60, 20), Paint::Solid(kBlue));
    EXPECT_EQ(buf.PixelRgba(20, 5), kBlue);

    // A region clip is in buffer pixels whatever the matrix; an empty one hides everything.
    dc.Translate(100, 100);
    // If the region followed the matrix it would land at (100, 100), outside the 60 × 20 buffer,
    // and the black pixel at (2, 2) below would be missing.
    dc.ClipRegion(Region(IntRect{0, 0, 5, 5}));
    // This puts the identity back for the fill and leaves the clip in force. Without it the
    // rectangle would be drawn 100 units off.
    dc.SetMatrix({});
    dc.Fill(Rect(0, 0, 60, 20), Paint::Solid(kBlack));
    EXPECT_EQ(buf.PixelRgba(2, 2), kBlack);
    EXPECT_EQ(buf.PixelRgba(7, 2), kBlue);
    dc.ClipRegion(Region());
    EXPECT_TRUE(dc.ClipBounds().IsEmpty());
    dc.Fill(Rect(0, 0, 60, 20), Paint::Solid(kRed));
    EXPECT_EQ(buf.PixelRgba(2, 2), kBlack);
    // Clips only narrow each other, so after the empty region no further clip could bring anything
    // back. No Save is open here, which leaves the reset as the way out.
    dc.ResetClip();
    dc.Fill(Rect(0, 0, 60, 20), Paint::Solid(kRed));
    EXPECT_EQ(buf.PixelRgba(7, 2), kRed);
    dc.Restore(); // without a Save: ignored
    EXPECT_TRUE(dc.IsValid());
}

TEST(DrawContext, TransformsNestAndSaveRestoresThem) {
    PixelBuffer buf(40, 40, kWhitePixel);
    DrawContext dc(buf);
    dc.Save();
    dc.Translate(20, 10);
    dc.Scale(10, 10);
    // The later call acts first on a point: (1, 1) is scaled to (10, 10), then moved to (30, 20).
    // Scaling before translating would have multiplied the offset by 10 as well.
    EXPECT_EQ(dc.GetMatrix(), (Matrix{10, 0, 0, 10, 20, 10}));
    dc.Fill(Rect(0, 0, 1, 1), Paint::Solid(kRed));  // → 20..30 × 10..20
    dc.Rotate(M_PI / 2);                            // (x, y) → (-y, x) before the scale
    // The far corner (1, 2) turns into (-2, 1), is scaled to (-20, 10) and moved to (0, 20), so
    // the rectangle lies to the left of the red one.
    dc.Fill(Rect(0, 0, 1, 2), Paint::Solid(kBlue)); // → 0..20 × 10..20
    dc.Restore();
    EXPECT_TRUE(dc.GetMatrix().IsIdentity());
    EXPECT_EQ(buf.PixelRgba(25, 15), kRed);
    EXPECT_EQ(buf.PixelRgba(5, 15), kBlue);
    EXPECT_EQ(buf.PixelRgba(25, 25), kWhite);

    // A singular matrix draws nothing and does not break the context.
    dc.Scale(0, 0);
    // cairo keeps an error once it has one, and a singular matrix is such an error. The black fill
    // after SetMatrix proves that the zero scale was kept from doing lasting harm.
    dc.Fill(Rect(0, 0, 40, 40), Paint::Solid(kBlack));
    dc.Stroke(Rect(0, 0, 40, 40), Paint::Solid(kBlack), {});
    EXPECT_EQ(buf.PixelRgba(35, 35), kWhite);
    dc.SetMatrix({});
    dc.Fill(Rect(30, 30, 10, 10), Paint::Solid(kBlack));
    EXPECT_EQ(buf.PixelRgba(35, 35), kBlack);
    EXPECT_TRUE(dc.IsValid());
}

TEST(DrawContext, FillRegionPaintsExactlyTheRegionWithThePaintInUserSpace) {
    PixelBuffer buf(20, 10, kWhitePixel);
    DrawContext dc(buf);
    Region region(IntRect{0, 0, 4, 4});
    region.Union(IntRect{10, 5, 5, 5});
    dc.Translate(10, 0); // the gradient lives in user space: black at x = 10, white at 20
    // The region stays in buffer pixels while the translation moves only the paint. Were the
    // region moved too, its first rectangle would start at x = 10 and pixel (1, 1) would stay
    // white.
    dc.FillRegion(region, Paint::Linear({0, 0}, {10, 0}, {{0, kBlack}, {1, kWhite}}));
    EXPECT_EQ(buf.PixelRgba(1, 1), kBlack); // padded
    // The pixel centre 14.5 is 4.5 units into a gradient 10 long, so the grey is 0.45 × 255, about
    // 115.
    EXPECT_TRUE(Near(buf.PixelRgba(14, 7), {115, 115, 115, 255}, 3));
    EXPECT_EQ(buf.PixelRgba(5, 1), kWhite); // outside the region
    // The second rectangle covers x = 10 to 14, so 15 is the first column outside it.
    EXPECT_EQ(buf.PixelRgba(15, 7), kWhite);

    // Paths whose pixels are built into a region and filled match the region exactly (no anti-aliasing).
    DrawPath tri;
    tri.MoveTo(0.3, 0.2);
    tri.LineTo(19.6, 3.3);
    tri.LineTo(7.7, 9.8);
    tri.Close();
    PixelBuffer exact(20, 10, kWhitePixel);
    DrawContext e(exact);
    // The region itself is the yardstick: a pixel is in it or not, and the fill has to agree for
    // all 200 pixels with no partly covered colour along the slanted edges.
    const Region r = Region::FromPath(tri);
    e.FillRegion(r, Paint::Solid(kRed));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(exact.PixelRgba(x, y), r.Contains(x, y) ? kRed : kWhite) << x << "," << y;
}

TEST(DrawContext, RegionFillsBlendLikePathFillsAndHonourEveryClip) {
    // The direct (pixman) fill of a solid colour gives what cairo gives for the same pixels.
    PixelBuffer background(30, 30);
    // A background that changes from pixel to pixel shows up a blend that reads the wrong place.
    // The largest value is 8 × 29 = 232, so the cast loses nothing.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            background.SetPixelRgba(x, y, {uint8_t(8 * x), uint8_t(8 * y), 100, 255});
    for (Rgba colour : {Rgba{200, 50, 0, 255}, Rgba{200, 50, 0, 77}, Rgba{0, 0, 0, 0}}) {
        SCOPED_TRACE(int(colour.a));
        PixelBuffer byPath = background, byRegion = background;
        // The two contexts reach the same 20 × 20 pixels in different ways: one through the shape
        // of the path, the other through its tile. The edges lie on whole pixels, so no
        // antialiasing gets in the way of an exact comparison.
        DrawContext whole(byPath), r(byRegion, {3, 3, 20, 20});
        whole.Fill(Rect(3, 3, 20, 20), Paint::Solid(colour));
        r.FillRegion(Region(IntRect{0, 0, 30, 30}), Paint::Solid(colour)); // cut to the tile
        EXPECT_EQ(byPath, byRegion);
    }

    const Region everything(IntRect{0, 0, 30, 30});
    // The clip is a plain function pointer, so the lambdas must not capture anything. Probes sit
    // next to the edges: a clip from 5 to 15 leaves out x = 4, takes in 5 and 14, and leaves out
    // 16. Two region clips leave x = 10 to 14, so x = 7, inside the first alone, must stay white.
    struct Case {
        const char* name;
        void (*clip)(DrawContext&);
        int x, y;
        bool painted;
    } cases[] = {
        {"region clip",
         [](DrawContext& dc) {
             dc.ClipRegion(Region(IntRect{5, 5, 10, 10}));
         },
         4, 10, false},
        {"inside the region clip",
         [](DrawContext& dc) {
             dc.ClipRegion(Region(IntRect{5, 5, 10, 10}));
         },
         5, 10, true},
        {"two region clips intersect",
         [](DrawContext& dc) {
             dc.ClipRegion(Region(IntRect{5, 5, 10, 10}));
             dc.ClipRegion(Region(IntRect{10, 0, 10, 30}));
         },
         7, 10, false},
        {"path clip", [](DrawContext& dc) { dc.ClipPath(Rect(5, 5, 10, 10)); }, 16, 10, false},
        {"inside the path clip", [](DrawContext& dc) { dc.ClipPath(Rect(5, 5, 10, 10)); }, 14, 14, true},
        {"reset", [](DrawContext& dc) { dc.ClipPath(Rect(5, 5, 10, 10)), dc.ResetClip(); }, 25, 25, true},
    };
    for (const Case& c : cases) {
        for (Rgba colour : {kRed, Rgba{255, 0, 0, 128}}) {
            SCOPED_TRACE(std::string(c.name) + (colour.a == 255 ? ", opaque" : ", translucent"));
            PixelBuffer buf(30, 30, kWhitePixel);
            DrawContext dc(buf);
            c.clip(dc);
            dc.FillRegion(everything, Paint::Solid(colour));
            // The test is whether the pixel changed, not its colour, so one table serves both the
            // opaque red and the pink of the translucent one.
            EXPECT_EQ(buf.PixelRgba(c.x, c.y) != kWhite, c.painted);
        }
    }
}

// A scene that crosses tile seams: filled and stroked curves, a gradient and a translucent colour.
void DrawScene(DrawContext& dc) {
    // The outline bulges to about x = 73 and y = 67, past the seams at 32 and 64, so curves,
    // gradient and stroke all continue from one tile into the next.
    DrawPath blob;
    blob.MoveTo(5, 40);
    blob.CubicTo(20, -10, 90, 10, 70, 50);
    blob.QuadTo(40, 90, 5, 40);
    blob.Close();
    dc.Fill(blob, Paint::Linear({0, 0}, {80, 80}, {{0, kRed}, {1, kBlue}}));
    dc.Stroke(blob, Paint::Solid({0, 128, 0, 200}), {5, LineCap::Round, LineJoin::Round});
    // The fractional edges give partly covered pixels on both sides of the seams at 32, where two
    // tiles must work out the same coverage on their own.
    dc.Fill(Rect(30.3, 30.7, 20, 20), Paint::Solid({255, 255, 0, 128}), FillRule::Winding);
    // Just below the first row of tiles, but its stroke reaches into them.
    dc.Stroke(Line(-3, 34, 80, 34), Paint::Solid(kBlack), {8});
}

TEST(DrawContext, TilesOnSeveralThreadsDrawWhatOneContextDraws) {
    PixelBuffer whole(80, 80, kWhitePixel);
    {
        DrawContext dc(whole);
        DrawScene(dc);
    }
    PixelBuffer tiled(80, 80, kWhitePixel);
    std::vector<std::thread> threads;
    // Tiles start at 0, 32 and 64 on each axis, which makes nine threads. They share one buffer
    // without a lock, which relies on the tiles not overlapping and on each context keeping to its
    // own.
    for (int ty = 0; ty < 80; ty += 32)
        for (int tx = 0; tx < 80; tx += 32)
            threads.emplace_back([&tiled, tx, ty] {
                DrawContext dc(tiled, {tx, ty, 32, 32}); // the last row and column of tiles are cut to 16
                DrawScene(dc);
            });
    // All threads must be joined before the buffer is read below. A std::thread destroyed while
    // still joinable would also end the program.
    for (std::thread& t : threads)
        t.join();
    int worst = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
            const Rgba a = whole.PixelRgba(x, y), b = tiled.PixelRgba(x, y);
            worst =
                std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
        }
    EXPECT_LE(worst, 1); // gradients may round differently by one unit at another origin
    EXPECT_EQ(tiled.PixelRgba(10, 31), kBlack);

    // A tile context never touches the pixels around its tile.
    PixelBuffer buf(20, 20, kWhitePixel);
    DrawContext dc(buf, {5, 5, 10, 10});
    EXPECT_EQ(dc.Tile(), (IntRect{5, 5, 10, 10}));
    dc.Fill(Rect(-100, -100, 300, 300), Paint::Solid(kRed));
    // This replaces the red inside the tile only. A clear of the whole buffer would turn the white
    // border blue and fail the loop below.
    dc.ClearTile(PremultipliedFrom(kBlue));
    // A width of 40 reaches 20 units to both sides of the outline and so covers the whole buffer.
    // Nothing but the tile limits it.
    dc.Stroke(Rect(0, 0, 20, 20), Paint::Solid(kBlack), {40});
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (!dc.Tile().Contains(x, y)) {
                EXPECT_EQ(buf.PixelRgba(x, y), kWhite) << x << "," << y;
            }
    EXPECT_EQ(buf.PixelRgba(5, 5), kBlack);
    DrawContext outside(buf, {30, 30, 5, 5}); // wholly outside: an empty context that draws nothing
    outside.Fill(Rect(0, 0, 40, 40), Paint::Solid(kRed));
    EXPECT_TRUE(outside.Tile().IsEmpty());
}

TEST(DrawContext, PathsWithBadNumbersDrawNothing) {
    PixelBuffer buf(10, 10, kWhitePixel);
    DrawContext dc(buf);
    // The rectangle alone would paint the whole buffer. One infinite point makes the entire path
    // void, not just the segment that holds it.
    DrawPath bad = Rect(0, 0, 10, 10);
    bad.LineTo(INFINITY, 0);
    dc.Fill(bad, Paint::Solid(kRed));
    dc.Stroke(bad, Paint::Solid(kRed), {});
    // NaN fails every ordered comparison, so a check such as width <= 0 would not catch it.
    dc.Stroke(Rect(0, 0, 10, 10), Paint::Solid(kRed), {NAN});
    dc.Stroke(Rect(0, 0, 10, 10), Paint::Solid(kRed), {-2});
    dc.Fill(DrawPath(), Paint::Solid(kRed));
    EXPECT_EQ(buf, PixelBuffer(10, 10, kWhitePixel));
    // A clip path that cannot be used hides everything. Ignoring it instead would let later
    // drawing spill over the whole buffer.
    dc.ClipPath(bad);
    EXPECT_TRUE(dc.ClipBounds().IsEmpty());
    EXPECT_TRUE(dc.IsValid());
}

} // namespace
} // namespace quarnel
