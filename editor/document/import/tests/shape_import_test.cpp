// SWF edges with left and right fills into editor outlines, and SWF styles into the movie's tables.
#include "editor/document/import/swf_importer.h"
#include "model/movie_model.h"
#include "model/scene_render.h"
#include "model/tests/render_fixture.h"
#include "swf/model/shape.h"
#include "swf/shape_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

using SWFMovieData::CShape;
using SWFMovieData::FillStyleRecord;
using SWFMovieData::ShapePoint;

// Points as the SWF reader leaves them, given in pixels: a move-to carrying a style set, straight edge
// ends, quadratic control points followed by their ends.
struct ShapeMaker {
    CShape shape;

    // The returned number is the size after the push, so it is 1-based: the first set of a shape
    // is 1, and 0 is left for points that select no set, as Line and Curve pass.
    uint16_t Set(uint16_t line, uint16_t fill0, uint16_t fill1) {
        shape.m_styleSets.push_back({line, fill0, fill1});
        return uint16_t(shape.m_styleSets.size());
    }
    ShapeMaker& Move(double x, double y, uint16_t set) { return Add(x, y, ShapePoint::kMoveTo, set); }
    ShapeMaker& Line(double x, double y) { return Add(x, y, ShapePoint::kDelta, 0); }
    // A curve takes two points, the control point and then its end. The end carries no flag, which
    // sets it apart from the kDelta end of a straight edge.
    ShapeMaker& Curve(double cx, double cy, double x, double y) {
        Add(cx, cy, ShapePoint::kControl, 0);
        return Add(x, y, 0, 0);
    }
    // A closed axis-aligned box drawn clockwise on screen from its top-left corner.
    ShapeMaker& Box(double x0, double y0, double x1, double y1, uint16_t set) {
        // The fifth point repeats the first corner, so the outline closes through its own edges.
        // Tests that need an open chain or a mixed style draw their edges by hand instead.
        return Move(x0, y0, set).Line(x1, y0).Line(x1, y1).Line(x0, y1).Line(x0, y0);
    }
    ShapeMaker& Add(double x, double y, uint8_t flags, uint16_t set) {
        ShapePoint p;
        // SWF coordinates are twips, 20 to a pixel, so 2.5 pixels become 50. Rounding instead of
        // truncating keeps a product that falls just below a whole twip from losing one.
        p.x = int32_t(std::lround(x * 20));
        p.y = int32_t(std::lround(y * 20));
        p.flags = flags;
        p.styleSet = set;
        shape.m_points.push_back(p);
        return *this;
    }
};

// A region as "start: end end | end end" (a bar before each hole), in pixels.
std::string Describe(const CFillRegion& region) {
    // A closed region shows ":" after its start and an open one "~", so an expected text also
    // asserts closure. Control points are left out: a curve shows only as "q" before its end, and
    // a test that cares about the control point has to check it separately.
    std::ostringstream s;
    s << region.m_start.x << "," << region.m_start.y << (region.m_closed ? ":" : "~");
    for (const CPathPoint& p : region.m_points) {
        if (p.IsMove())
            s << " |" << p.m_end.x << "," << p.m_end.y;
        else
            s << " " << (p.m_straight ? "" : "q") << p.m_end.x << "," << p.m_end.y;
    }
    return s.str();
}

class ShapeImportTest : public ::testing::Test {
protected:
    std::vector<std::unique_ptr<CShapeElement>> Group(const CShape& shape) {
        // BuildShapeGroup advances the index past one style section. Requiring it to reach the
        // point count makes this helper fit only shapes of a single section; a shape with two
        // moves in a row needs BuildShapeSymbol instead.
        size_t index = 0;
        auto elements = importer.BuildShapeGroup(shape, index);
        EXPECT_EQ(index, shape.m_points.size());
        return elements;
    }

    // The importer keeps a reference to this movie, so the movie has to be declared first: members
    // are made in order of declaration and destroyed in reverse.
    CMovieModel movie;
    // The null job means no progress and no cancel check, so the conversion methods can be called
    // directly without a dialog or a worker thread.
    CSwfImporter importer{movie, nullptr, "test.swf"};
};

TEST_F(ShapeImportTest, EdgeStylesGiveOneElementPerFillAndLine) {
    struct Case {
        uint16_t line, fill0, fill1;
        // "f<swf fill index>" and "l<swf line index>" (both for a fill stroked along its whole outline), then
        // the region
        std::vector<std::string> elements;
    };
    // The box runs 100,0 100,50 0,50 0,0 from its start. A left fill (fill0) keeps that order,
    // while a right fill (fill1) yields the same corners backwards, 0,50 100,50 100,0 0,0. Line
    // and fill both start at 0,0 here, so only the order tells the direction.
    const Case cases[] = {
        {0, 1, 0, {"f1 0,0: 100,0 100,50 0,50 0,0"}},
        // The right fill runs the other way round, so that the fill lies on the same side of every outline.
        {0, 0, 2, {"f2 0,0: 0,50 100,50 100,0 0,0"}},
        // Edges between equal fills bound nothing.
        {0, 1, 1, {}},
        {3, 0, 0, {"l3 0,0: 100,0 100,50 0,50 0,0"}},
        // One element strokes the outline of the fill that all of the line's edges bound.
        {1, 2, 0, {"f2l1 0,0: 100,0 100,50 0,50 0,0"}},
        {1, 0, 2, {"f2l1 0,0: 0,50 100,50 100,0 0,0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.line << "/" << c.fill0 << "/" << c.fill1);
        ShapeMaker m;
        m.Box(0, 0, 100, 50, m.Set(c.line, c.fill0, c.fill1));
        std::vector<std::string> got;
        for (const auto& e : Group(m.shape)) {
            ASSERT_EQ(e->m_regions.size(), 1u);
            // At this stage the style ids still hold the SWF indices, which is why they can be
            // compared with the numbers given to Set. An id of 0 means no such style and prints
            // nothing, so "f2l1" is one element with both.
            got.push_back((e->m_fillStyleId ? "f" + std::to_string(e->m_fillStyleId) : "") +
                          (e->m_lineStyleId ? "l" + std::to_string(e->m_lineStyleId) : "") + " " +
                          Describe(e->m_regions[0]));
            // The bounds are in pixels with y growing downwards, so the bottom is the larger y,
            // 50, whichever way round the outline was turned.
            EXPECT_EQ(e->m_left, 0);
            EXPECT_EQ(e->m_bottom, 50);
        }
        EXPECT_EQ(got, c.elements);
    }
}

// A line that leaves an edge of the fill out, or strokes an edge that bounds no fill, is an element of its own.
TEST_F(ShapeImportTest, ALineThatIsNotTheFillsWholeOutlineStaysApart) {
    // With true, three edges carry line and fill and the fourth only the fill, so the stroke falls
    // short of the outline. With false, the stroke covers the whole outline but also runs from
    // 200,0 to 300,0, where there is no fill. Either way a merged element would draw a wrong
    // stroke, so two elements are expected, the fill before the line.
    for (bool unstrokedEdge : {true, false}) {
        SCOPED_TRACE(unstrokedEdge);
        ShapeMaker m;
        const uint16_t stroked = m.Set(1, 1, 0);
        m.Move(0, 0, stroked).Line(100, 0).Line(100, 50).Line(0, 50);
        if (unstrokedEdge)
            m.Move(0, 50, m.Set(0, 1, 0)).Line(0, 0);
        else
            m.Line(0, 0).Move(200, 0, m.Set(1, 0, 0)).Line(300, 0);
        const auto elements = Group(m.shape);
        ASSERT_EQ(elements.size(), 2u);
        EXPECT_EQ(elements[0]->m_fillStyleId, 1);
        EXPECT_EQ(elements[0]->m_lineStyleId, 0);
        EXPECT_EQ(elements[1]->m_fillStyleId, 0);
        EXPECT_EQ(elements[1]->m_lineStyleId, 1);
    }
}

TEST_F(ShapeImportTest, LeftAndRightPiecesOfNeighbouringFillsCloseIntoOutlines) {
    // Two squares sharing the edge x = 10: that edge has fill 2 on its left and fill 1 on its right; the
    // other edges of each square are drawn separately.
    ShapeMaker m;
    // Each edge that has a fill on both sides must feed two outlines. The shared edge goes to fill
    // 2 as drawn, 10,0 to 10,10, and to fill 1 reversed, 10,10 to 10,0.
    const uint16_t shared = m.Set(0, 2, 1), leftSquare = m.Set(0, 1, 0), rightSquare = m.Set(0, 2, 0);
    m.Move(10, 0, shared).Line(10, 10);
    m.Move(10, 0, leftSquare).Line(0, 0).Line(0, 10).Line(10, 10);
    m.Move(10, 10, rightSquare).Line(20, 10).Line(20, 0).Line(10, 0);
    const auto elements = Group(m.shape);
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0]->m_fillStyleId, 1);
    ASSERT_EQ(elements[0]->m_regions.size(), 1u);
    // The reversed shared edge ends at 10,0, where the left square's own piece starts, and that
    // piece ends at 10,10, where the shared edge began. The joined chain is therefore closed.
    EXPECT_EQ(Describe(elements[0]->m_regions[0]), "10,10: 10,0 0,0 0,10 10,10");
    EXPECT_EQ(elements[1]->m_fillStyleId, 2);
    ASSERT_EQ(elements[1]->m_regions.size(), 1u);
    EXPECT_EQ(Describe(elements[1]->m_regions[0]), "10,0: 10,10 20,10 20,0 10,0");
}

TEST_F(ShapeImportTest, CurvesKeepTheirControlPointsBothWays) {
    ShapeMaker m;
    // The curve is drawn first and the straight edge second, but the fill is on the right, so the
    // order is turned round: the straight edge comes out first and the curve second, ending at
    // 0,0.
    m.Move(0, 0, m.Set(0, 0, 1)).Curve(50, -20, 100, 0).Line(0, 0);
    const auto elements = Group(m.shape);
    ASSERT_EQ(elements.size(), 1u);
    const CFillRegion& r = elements[0]->m_regions[0];
    EXPECT_EQ(Describe(r), "0,0: 100,0 q0,0");
    // Reversing a quadratic curve swaps its ends and leaves the control point alone, so 50,-20
    // must come through unchanged, now attached to the point whose end is 0,0.
    EXPECT_EQ(r.m_points[1].m_control.x, 50);
    EXPECT_EQ(r.m_points[1].m_control.y, -20);
    EXPECT_EQ(r.m_points[1].m_axisAligned, 0);
    EXPECT_EQ(r.m_points[0].m_notHorizontal, 1);
}

TEST_F(ShapeImportTest, OutlinesInsideAnotherBecomeItsHoles) {
    {
        ShapeMaker m;
        const uint16_t fill = m.Set(0, 1, 0);
        // All three boxes are drawn in the same direction with the same fill, so a hole has to be
        // found by where an outline lies, not by its winding.
        m.Box(0, 0, 100, 100, fill).Box(25, 25, 75, 75, fill).Box(200, 0, 210, 10, fill);
        const auto elements = Group(m.shape);
        ASSERT_EQ(elements.size(), 1u);
        std::vector<std::string> regions;
        for (const auto& r : elements[0]->m_regions)
            regions.push_back(Describe(r));
        // The box from 25 to 75 lies inside the box from 0 to 100 and becomes its hole after the
        // bar. The box at x = 200 lies in neither and stays a region of its own.
        EXPECT_EQ(regions, (std::vector<std::string>{"200,0: 210,0 210,10 200,10 200,0",
                                                     "0,0: 100,0 100,100 0,100 0,0 |25,25 75,25 75,75 25,75 25,25"}));
    }
    {
        // A box in the notch of a U lies within the U's bounds but outside its outline.
        ShapeMaker m;
        // The notch spans x 40 to 60 from y = 40 down to 100, and the small box, 45 to 55 by 60 to
        // 90, sits wholly within it. A check of bounds alone would take the box for a hole and
        // leave one region instead of two.
        const uint16_t fill = m.Set(0, 1, 0);
        m.Move(0, 0, fill).Line(100, 0).Line(100, 100).Line(60, 100).Line(60, 40).Line(40, 40).Line(40, 100);
        m.Line(0, 100).Line(0, 0);
        m.Box(45, 60, 55, 90, fill);
        const auto elements = Group(m.shape);
        ASSERT_EQ(elements.size(), 1u);
        EXPECT_EQ(elements[0]->m_regions.size(), 2u);
    }
}

TEST_F(ShapeImportTest, IsPointInOutlineNeedsAClosedOutlineAndTestsItsFigure) {
    // The outline's bounds are left at 0, so the answer for 5,5 has to come from the figure that
    // the points describe.
    ImportOutline o;
    o.start = {0, 0};
    for (auto [x, y] : {std::pair{10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}, {0.0, 0.0}}) {
        CPathPoint p;
        // A straight edge has its control point on its end, so both are set together; a control
        // point left at 0,0 would describe a curve.
        p.m_end = p.m_control = CPoint2D(x, y);
        o.points.push_back(p);
    }
    EXPECT_FALSE(importer.IsPointInOutline(o, 5, 5));
    o.closed = true;
    EXPECT_TRUE(importer.IsPointInOutline(o, 5, 5));
    EXPECT_FALSE(importer.IsPointInOutline(o, 15, 5));
    EXPECT_FALSE(importer.IsPointInOutline(o, -1, 5));
}

TEST_F(ShapeImportTest, PiecesJoinOnlyWhereTheirEndsMeetWithin1e10) {
    struct Case {
        double gap;
        bool joined;
    };
    // The gaps lie on either side of the tolerance of 1e-10. Both are far above the rounding step
    // of a double near 10, so the difference really reaches the comparison.
    for (const Case c : {Case{1e-11, true}, Case{1e-9, false}}) {
        ImportOutline p, q;
        p.start = {0, 0};
        p.end = {10, 0};
        p.points.resize(1);
        q.start = {10 + c.gap, 0};
        q.end = {10, 10};
        q.points.resize(2);
        q.maxY = 10;
        EXPECT_EQ(importer.JoinPiece(p, q), c.joined) << c.gap;
        // On a join p takes over q's two points, 1 + 2 = 3, and widens its bounds to q's maxY of
        // 10. When the ends do not meet, p must stay as it was, because the caller then keeps q as
        // a separate piece.
        EXPECT_EQ(p.points.size(), c.joined ? 3u : 1u);
        EXPECT_EQ(p.maxY, c.joined ? 10 : 0);
    }
}

TEST_F(ShapeImportTest, ScrambledPiecesStillClose) {
    // A box cut into four edges with a move before each, given out of order.
    ShapeMaker m;
    // The first piece ends at 0,50 and the second starts at 0,0, so they do not meet until the
    // third, 0,50 to 0,0, links them. One pass over neighbouring pieces would leave the box open;
    // joining has to come back to pieces passed over before.
    const uint16_t fill = m.Set(0, 1, 0);
    m.Move(100, 50, fill).Line(0, 50);
    m.Move(0, 0, fill).Line(100, 0);
    m.Move(0, 50, fill).Line(0, 0);
    m.Move(100, 0, fill).Line(100, 50);
    const auto elements = Group(m.shape);
    ASSERT_EQ(elements.size(), 1u);
    ASSERT_EQ(elements[0]->m_regions.size(), 1u);
    EXPECT_EQ(elements[0]->m_regions[0].m_closed, 1);
    EXPECT_EQ(elements[0]->m_regions[0].m_points.size(), 4u);
}

TEST_F(ShapeImportTest, LineStylesTakeWidthInPixelsAndAlphaPercent) {
    CShape shape;
    // The fields are width, red, green, blue and alpha. A width of 20 twips is 1 pixel.
    shape.m_lineStyles.push_back({20, 10, 20, 30, 128});
    // The index is 0-based here, so with one style in the list both -1 and 1 are out of range and
    // give id 0, meaning no line style.
    EXPECT_EQ(importer.ConvertLineStyle(shape, -1), 0);
    EXPECT_EQ(importer.ConvertLineStyle(shape, 1), 0);
    const int32_t id = importer.ConvertLineStyle(shape, 0);
    const CLineStyle* style = movie.m_lineStyles.GetLineStyle(id);
    ASSERT_NE(style, nullptr);
    EXPECT_FLOAT_EQ(style->m_width, 1.0f);
    // The colour is packed with alpha in the top byte, then blue, green and red: 30, 20 and 10 are
    // 0x1E, 0x14 and 0x0A. Alpha is a percentage, 128 * 100 / 255 = 50, which is 0x32.
    EXPECT_EQ(style->m_colour, 0x321E140Au);
}

class FillStyleTest : public ShapeImportTest {
protected:
    // A 100 × 50 shape from (10, 20) with the fill.
    const CFillStyle* Convert(const FillStyleRecord& fill, int32_t* idOut = nullptr) {
        // The list is replaced on each call, so the fill under test has index 0. The element is
        // kept between calls, however, so a test that calls Convert several times works on
        // geometry the earlier calls left.
        shape.m_fillStyles = {fill};
        element.m_left = 10;
        element.m_top = 20;
        element.m_right = 110;
        element.m_bottom = 70;
        const int32_t id = importer.ConvertFillStyle(element, shape, 0);
        if (idOut)
            *idOut = id;
        return id ? movie.m_fillStyles.GetFillStyle(id) : nullptr;
    }
    // A zero scale or an empty box can turn a division into an infinity or a NaN, which would then
    // spread through drawing. This checks the handles, the bitmap matrix and scales, and the 16
    // ellipse points.
    void ExpectFinite() const {
        const FillGeometry& g = element.m_fill;
        for (double v : {g.m_fillCentre.x, g.m_fillCentre.y, g.m_fillXHandle.x, g.m_fillXHandle.y, g.m_fillYHandle.x,
                         g.m_fillYHandle.y, element.m_bitmap->m_matrix[0], element.m_bitmap->m_matrix[1],
                         element.m_bitmap->m_matrix[2], element.m_bitmap->m_matrix[3], element.m_bitmap->m_scaleX,
                         element.m_bitmap->m_scaleY})
            EXPECT_TRUE(std::isfinite(v));
        for (size_t k = 0; k < 16; ++k)
            EXPECT_TRUE(std::isfinite(g.m_radial.X(k)) && std::isfinite(g.m_radial.Y(k)));
    }

    CShape shape;
    CShapeElement element;
};

TEST_F(FillStyleTest, SolidFillsKeepColourAndGetAnEllipseOfTheBox) {
    FillStyleRecord fill;
    fill.red = 255;
    fill.alpha = 255;
    const CFillStyle* style = Convert(fill);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->m_type, FillType::Solid);
    // Full alpha, 255, becomes 100 percent, 0x64, and red sits in the lowest byte.
    EXPECT_EQ(style->m_colour, 0x640000FFu);
    const FillGeometry& g = element.m_fill;
    EXPECT_EQ(g.m_fillXHandle.x, 110); // wider than high
    EXPECT_EQ(g.m_fillYHandle.y, 20);
    EXPECT_EQ(g.m_cornerX[2], 110);
    EXPECT_EQ(g.m_cornerY[2], 70);
    // Left, top, right and bottom points of the ellipse about (0, 0) with half the box size.
    EXPECT_DOUBLE_EQ(g.m_radial.X(0), -50);
    EXPECT_DOUBLE_EQ(g.m_radial.Y(4), -25);
    EXPECT_DOUBLE_EQ(g.m_radial.X(8), 50);
    EXPECT_DOUBLE_EQ(g.m_radial.Y(12), 25);
    // The 16 points go round the ellipse with four to a quarter, so point 2 lies midway between
    // the left point and the top one: -50 * sin(45°), about -35.36.
    EXPECT_DOUBLE_EQ(g.m_radial.X(2), -50 * std::sin(std::acos(-1) / 4));
    EXPECT_FALSE(g.m_radial.KeepsPoints()) << "every imported shape has such an ellipse: it keeps only its radii";
}

TEST_F(FillStyleTest, GradientsMapStopsHandlesAndRotation) {
    FillStyleRecord fill;
    fill.type = FillStyleRecord::kLinearGradient;
    fill.matrix.scaleX = 0.5f;
    fill.matrix.rotateSkew0 = 0.5f;
    fill.matrix.translateX = 200;
    fill.gradient.spreadMode = 1;
    fill.gradient.stops = {{0, 255, 0, 0, 255}, {255, 0, 0, 255, 0}};
    const CFillStyle* style = Convert(fill);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->m_type, FillType::LinearGradient);
    EXPECT_EQ(style->m_gradient.m_modeA, 1);
    ASSERT_EQ(style->m_gradient.m_stopCount, 2);
    EXPECT_EQ(style->m_gradient.m_stops[0].m_colour, 0x640000FFu);
    EXPECT_EQ(style->m_gradient.m_stops[1].m_colour, 0x00FF0000u);
    EXPECT_EQ(style->m_gradient.m_stops[1].m_ratio, 255);
    // A SWF gradient square reaches 16384 twips, or 819.2 pixels, from its centre. The x scale of
    // 0.5 makes that 409.6, and the translation of 200 twips adds 10 pixels, so the handle lies at
    // 419.6.
    EXPECT_DOUBLE_EQ(element.m_fill.m_fillXHandle.x, 0.5 * 819.2 + 10);
    // Equal scale and skew of 0.5 give an angle of 0.785398; the fraction is cut off, not rounded,
    // which leaves 7853.
    EXPECT_EQ(element.m_fill.m_fillRotation, 7853); // 45 degrees in ten-thousandths of a radian
    EXPECT_NEAR(element.m_fill.m_radial.X(8), std::hypot(0.5, 0.5) * 819.2, 1e-4);

    fill.type = FillStyleRecord::kRadialGradient;
    EXPECT_EQ(Convert(fill)->m_type, FillType::RadialGradient);
    EXPECT_EQ(element.m_fill.m_fillScale, 10000);
    // A gradient turned a quarter has no x scale.
    fill.matrix.scaleX = 0;
    // With x scale 0 the angle is a quarter turn, 1.570796, stored as 15707. It cannot be had from
    // the quotient of skew and scale, since that would divide by zero.
    Convert(fill);
    EXPECT_EQ(element.m_fill.m_fillRotation, 15707);

    // Sixteen stops are refused with id 0 and no style. The id starts at -1 so that the 0 is known
    // to come from the conversion.
    fill.gradient.stops.resize(16);
    int32_t id = -1;
    EXPECT_EQ(Convert(fill, &id), nullptr);
    EXPECT_EQ(id, 0);
}

TEST_F(FillStyleTest, BitmapFillsReferToTheImageRepeatingOnesNegated) {
    auto image = std::make_unique<CBitmapElement>();
    image->m_id = 7;
    movie.m_images.push_back(std::move(image));
    FillStyleRecord fill;
    fill.bitmap = 7;
    // A SWF bitmap matrix maps image pixels to twips, so a scale of 20 shows the image at its
    // natural size. The repeating fill further down therefore expects a scale of 1.0.
    fill.matrix.scaleX = fill.matrix.scaleY = 20;
    struct Case {
        uint8_t type;
        int32_t ref;
    };
    // Types 0x40 and 0x42 repeat the bitmap and 0x41 and 0x43 clip it; the sign of the reference
    // carries that difference, so code looking up the image must take the absolute value.
    for (const Case c : {Case{0x40, -7}, Case{0x41, 7}, Case{0x42, -7}, Case{0x43, 7}}) {
        fill.type = c.type;
        const CFillStyle* style = Convert(fill);
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->m_type, FillType::Bitmap);
        EXPECT_EQ(style->m_bitmapRef, c.ref);
        EXPECT_EQ(element.m_bitmapMatrixFlag, 1);
    }
    EXPECT_DOUBLE_EQ(element.m_bitmap->m_scaleX, 0.0); // clipped over an image of no size
    fill.type = 0x40;
    Convert(fill);
    EXPECT_DOUBLE_EQ(element.m_bitmap->m_scaleX, 1.0);

    // A bitmap that is not in the movie leaves a fill of no kind.
    fill.bitmap = 8;
    EXPECT_EQ(Convert(fill)->m_type, FillType::None);
}

TEST_F(FillStyleTest, ZeroScaleMatricesGiveFiniteGeometry) {
    auto image = std::make_unique<CBitmapElement>();
    image->m_id = 3;
    movie.m_images.push_back(std::move(image));
    FillStyleRecord fill;
    fill.matrix.scaleX = fill.matrix.scaleY = 0;
    fill.matrix.rotateSkew0 = fill.matrix.rotateSkew1 = 2;
    fill.bitmap = 3;
    // The types are a linear gradient, a radial gradient, a clipped bitmap and a repeating one,
    // each with no scale but a skew of 2, so every one passes through its own geometry code.
    for (uint8_t type : {0x10, 0x12, 0x41, 0x40}) {
        fill.type = type;
        ASSERT_NE(Convert(fill), nullptr);
        ExpectFinite();
    }
    // A clipped bitmap on a shape without width or height.
    fill.type = 0x41;
    shape.m_fillStyles = {fill};
    // The fresh element has an empty box. ConvertFillStyle is called directly because the Convert
    // helper would set the box of 100 by 50 again.
    element = CShapeElement();
    importer.ConvertFillStyle(element, shape, 0);
    ExpectFinite();
}

TEST_F(ShapeImportTest, GraphicSymbolPlacesEachElementAndGivesEachStyleSectionALayer) {
    ShapeMaker m;
    m.shape.m_fillStyles.resize(2);
    m.shape.m_lineStyles.push_back({40, 0, 0, 0, 255});
    const uint16_t first = m.Set(1, 1, 0), second = m.Set(0, 2, 0);
    m.Box(0, 0, 10, 10, first);
    // Two moves in a row start a new style section.
    m.Move(0, 0, first);
    m.Box(20, 20, 30, 30, second);
    importer.BuildShapeSymbol(m.shape, 5, 10);

    const CTimeline* symbol = movie.FindTimelineOfKind(TimelineKind::Graphic, 5);
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->m_name, "Symbol 5");
    ASSERT_EQ(symbol->m_layers.size(), 2u);
    // The first section's line strokes the whole outline of its fill, so the two make one element,
    // and the second section adds one more. With no parsed movie the symbol count is 0, so the
    // elements get ids 1 and 2.
    EXPECT_EQ(importer.GetExtraCount(), 2);
    EXPECT_EQ(importer.GetElementCount(), 2);
    std::vector<int32_t> placed;
    for (const auto& layer : symbol->m_layers) {
        const CFrame* frame = layer->GetFrame(1);
        ASSERT_NE(frame, nullptr);
        for (const auto& instance : frame->m_instances) {
            EXPECT_EQ(instance->FirstKind(), ElementKind::Shape);
            EXPECT_EQ(instance->m_positionX, 2000.0);
            EXPECT_EQ(instance->m_originY, 2000.0);
            placed.push_back(instance->FirstElementId());
        }
    }
    // Sorting leaves the order of the layers out of this check, which is only about each element
    // being placed once.
    std::sort(placed.begin(), placed.end());
    EXPECT_EQ(placed, (std::vector<int32_t>{1, 2}));
    ASSERT_EQ(movie.m_shapes.size(), 2u);
    // The first section's stroked fill, then the second section's fill.
    const CShapeElement& stroked = *movie.m_shapes[0];
    EXPECT_NE(stroked.m_fillStyleId, 0);
    ASSERT_NE(movie.m_lineStyles.GetLineStyle(stroked.m_lineStyleId), nullptr);
    EXPECT_FLOAT_EQ(movie.m_lineStyles.GetLineStyle(stroked.m_lineStyleId)->m_width, 2.0f);
    EXPECT_EQ(movie.m_shapes[1]->m_lineStyleId, 0);
    EXPECT_EQ(movie.m_shapes[1]->m_right, 30);
}

TEST_F(ShapeImportTest, ShapeRecordsAsTheReaderGivesThemConvert) {
    // A stroked ring and a curve-edged piece written as DefineShape3 records and read back: the reader's
    // own points (one move-to per style change, straight ends flagged) go through the import.
    CShape written;
    written.m_fillStyles.resize(2);
    written.m_lineStyles.push_back({20, 0, 0, 0, 255});
    ShapeMaker m;
    const uint16_t ring = m.Set(1, 1, 0), piece = m.Set(0, 0, 2);
    // The straight ends are written without kDelta, so the points that come back owe their
    // straight flag to the reader and not to the maker.
    const auto box = [&](double x0, double y0, double x1, double y1, uint16_t set) {
        m.Move(x0, y0, set).Add(x1, y0, 0, 0).Add(x1, y1, 0, 0).Add(x0, y1, 0, 0).Add(x0, y0, 0, 0);
    };
    box(0, 0, 100, 100, ring);
    box(30, 30, 70, 70, ring);
    m.Move(200, 0, piece).Curve(250, -50, 300, 0).Add(200, 0, 0, 0);
    written.m_styleSets = m.shape.m_styleSets;
    written.m_points = m.shape.m_points;
    std::vector<uint8_t> bytes(4096);
    BitStream out(bytes.data(), bytes.size());
    ASSERT_TRUE(WriteShapeWithStyle(out, written, 3));
    // The input is limited to the bytes written, so reading beyond the records would meet the end
    // of the stream rather than the zeros in the rest of the buffer.
    BitStream in(static_cast<const uint8_t*>(bytes.data()), out.ByteLength());
    CShape read;
    ASSERT_EQ(ReadShapeWithStyle(in, read, 3), 1);

    const auto elements = Group(read);
    std::vector<std::string> got;
    for (const auto& e : elements) {
        std::string regions;
        for (const auto& r : e->m_regions)
            regions += "[" + Describe(r) + "]";
        got.push_back(
            (e->m_fillStyleId ? "f" + std::to_string(e->m_fillStyleId) : "l" + std::to_string(e->m_lineStyleId)) +
            regions);
    }
    EXPECT_EQ(got, (std::vector<std::string>{
                       "f2[200,0: 300,0 q200,0]",
                       "f1[0,0: 100,0 100,100 0,100 0,0 |30,30 70,30 70,70 30,70 30,30]",
                       "l1[30,30: 70,30 70,70 30,70 30,30][0,0: 100,0 100,100 0,100 0,0]",
                   }));
}

TEST(ShapeImportRender, AnImportedRingDrawsWithItsHoleOpen) {
    render_fixture::Movie f{200, 150};
    CSwfImporter importer(*f.movie, nullptr, "test.swf");
    f.movie->m_timelineIdCounter = 20;
    ShapeMaker m;
    m.shape.m_fillStyles.resize(1);
    m.shape.m_fillStyles[0].red = 255;
    const uint16_t ring = m.Set(0, 1, 0);
    m.Box(-50, -50, 50, 50, ring).Box(-20, -20, 20, 20, ring);
    // CountPlacements has not run, so PlacedOnce is false for 9 and the shape gets a graphic
    // symbol even though it has a single element. The placement below relies on that graphic.
    importer.BuildShapeSymbol(m.shape, 9, 0);
    CInstance* placed = render_fixture::Place(*f.movie, f.FirstFrame(), ElementKind::Graphic, 9, 100, 75);
    placed->m_originX = placed->m_originY = 2000.0; // the symbol's registration point
    const quarnel::PixelBuffer image = RenderSceneFrame(*f.movie, 0, 1);
    const quarnel::Rgba white{255, 255, 255, 255}, red{255, 0, 0, 255};
    // The symbol's 0,0 lands on 100,75, so the ring covers x 50 to 150 and y 25 to 125, with a
    // hole from 80 to 120 and 55 to 95. The first two samples lie 35 pixels from the centre,
    // within the ring; the third is in the hole and the last is outside.
    EXPECT_EQ(image.PixelRgba(135, 75), red);
    EXPECT_EQ(image.PixelRgba(100, 40), red);
    EXPECT_EQ(image.PixelRgba(100, 75), white);
    EXPECT_EQ(image.PixelRgba(170, 75), white);
}

} // namespace
