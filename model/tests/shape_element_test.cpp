/*
 * Checks how shapes are stored, loaded, cloned, compared, flattened into polylines and given
 * bitmap fills, by building small shapes and reading the results back. Points nest in regions and
 * regions in shapes, so the storage tests work out sizes and count positions from the inside
 * outwards. The polylines are a derived cache: RecomputeRegionPoints fills them and sets
 * m_flattened, while a loaded or cloned shape starts with that flag cleared. The bitmap tests take
 * their fill styles and images from the movie of the MovieTest fixture.
 */
#include "model/shape_element.h"

#include "model/bitmap_element.h"
#include "model/geometry.h"

#include "model_test_util.h"

#include <cmath>
#include <cstring>

namespace {

// Gives the round-trip and clone tests a shape with values set at every level: shape, fill frame,
// region, own gradient, points and cached polylines. A value lost on the way then shows as a
// difference.
std::unique_ptr<CShapeElement> Square() {
    auto shape = std::make_unique<CShapeElement>();
    shape->m_id = 4;
    shape->m_left = -2;
    shape->m_right = 2;
    shape->m_fillStyleId = 1;
    shape->m_name = "square";
    std::array<double, 16> radialY{};
    // Only the last of the sixteen y values is non-zero, so losing the end of the array changes
    // the stored bytes.
    radialY[15] = 6.5;
    shape->m_fill.m_radial.Assign({}, radialY);
    CFillRegion region;
    region.m_start = CPoint2D(-2, -2);
    region.m_closed = 1;
    region.m_fillStyleRef = -1;
    region.m_ownFillStyle.Edit().m_type = FillType::RadialGradient;
    region.m_ownFillStyle.Edit().m_gradient.m_stopCount = 3;
    region.m_ownFillStyle.Edit().m_gradient.m_stops[2].m_colour = 0x64FFFFFF;
    // Three points are enough for four corners: the path starts at (-2, -2), and m_closed stands
    // for the edge from (-2, 2) back to it.
    for (auto [x, y] : {std::pair{2.0, -2.0}, std::pair{2.0, 2.0}, std::pair{-2.0, 2.0}}) {
        CPathPoint p;
        p.m_end = p.m_control = CPoint2D(x, y);
        region.m_points.push_back(p);
    }
    // One list per point, with only the third filled: the edge from (2, 2) to (-2, 2). The
    // round-trip test needs a non-empty cache here to show that loading drops it.
    region.m_polylines = {{}, {}, {CPoint2D(2, 2), CPoint2D(-2, 2)}};
    shape->m_regions.push_back(std::move(region));
    return shape;
}

} // namespace

TEST(ShapeElement, RecordSizesAndRoundTrip) {
    CShapeElement empty;
    // 165 fixed bytes, an empty name, the mark, an empty linkage, corners, radial points, the region count.
    EXPECT_EQ(StoreBytes(empty).size(), 165u + 1 + 1 + 11 + 64 + 256 + 4);
    CFillRegion region;
    // The last 4 of these 614 bytes are the point count, so a region with n points takes 614 + 35n
    // bytes; two points make 684.
    EXPECT_EQ(StoreBytes(region).size(), 614u);
    CPathPoint point;
    point.m_end = CPoint2D(1, 2);
    Bytes p = StoreBytes(point);
    // 35 bytes are 32 for the coordinates of the end and control points, four doubles, plus three
    // flag bytes.
    ASSERT_EQ(p.size(), 35u);
    EXPECT_EQ(Bytes(p.end() - 3, p.end()), (Bytes{1, 1, 0})); // axis aligned, straight, not horizontal

    auto shape = Square();
    Bytes bytes = StoreBytes(*shape);
    auto loaded = LoadBytes<CShapeElement>(bytes);
    // Storing the loaded shape again compares all stored fields at once. Fields that are not
    // stored cannot show up this way, so they are checked separately below.
    EXPECT_EQ(StoreBytes(*loaded), bytes);
    EXPECT_FALSE(loaded->m_flattened);
    EXPECT_TRUE(loaded->m_regions[0].m_polylines->empty()); // polylines are never stored
}

// Loading makes room for a chain at once, but never for more items than the bytes left could hold: a
// count a damaged file inflates ends in the archive's end-of-file error, not in a huge allocation.
TEST(ShapeElement, AnInflatedCountFailsAtTheEndOfTheBytes) {
    // Two real points and one real region follow their counts, so a count of 3 already asks for
    // more than the bytes hold.
    CFillRegion region;
    region.m_points.resize(2);
    CShapeElement shape;
    shape.m_regions.resize(1);
    struct Case {
        const char* what;
        Bytes bytes;
        size_t countAt; // where the count starts
        void (*load)(const Bytes&);
    };
    // Both counts are found from the end: two 35-byte points follow the first, one empty 614-byte
    // region the second. If either record size changes, these offsets must change too, or the test
    // overwrites some other field.
    const Bytes regionBytes = StoreBytes(region), shapeBytes = StoreBytes(shape);
    const Case cases[] = {
        {"points of a region", regionBytes, regionBytes.size() - 2 * 35 - 4,
         [](const Bytes& b) { LoadBytes<CFillRegion>(b); }},
        {"regions of a shape", shapeBytes, shapeBytes.size() - 614 - 4,
         [](const Bytes& b) { LoadBytes<CShapeElement>(b); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 3 overruns the data by a little; 0x7FFFFFFF is the largest signed 32-bit value and would
        // mean about 75 GB of points if room were made for it unchecked.
        for (uint32_t count : {3u, 0x7FFFFFFFu}) {
            SCOPED_TRACE(count);
            // A fresh copy for each count keeps the stored bytes in the case intact.
            Bytes bytes = c.bytes;
            std::memcpy(bytes.data() + c.countAt, &count, 4);
            try {
                c.load(bytes);
                ADD_FAILURE() << "loaded";
            } catch (const quarnel::ArchiveError& e) {
                EXPECT_EQ(e.GetCause(), quarnel::ArchiveError::EndOfFile);
            }
        }
    }
}

TEST(ShapeElement, CloneIsTheSameShapeUntilAPointMoves) {
    auto shape = Square();
    // Set on the source so that the cleared flag on the copy shows it was not carried over.
    shape->m_flattened = true;
    auto copy = shape->Clone();
    EXPECT_EQ(StoreBytes(*copy), StoreBytes(*shape));
    EXPECT_FALSE(copy->m_flattened);
    EXPECT_EQ(copy->m_regions[0].m_ownFillStyle->m_gradient.m_stopCount, 3);
    EXPECT_TRUE(shape->IsSameShape(*copy));
    // Style id and name are not part of the comparison; only the moved point below makes the
    // shapes differ.
    copy->m_fillStyleId = 9;
    copy->m_name = "renamed";
    EXPECT_TRUE(shape->IsSameShape(*copy));
    copy->m_regions[0].m_points[1].m_end.x += 0.5;
    EXPECT_FALSE(shape->IsSameShape(*copy));
}

TEST(Geometry, DistanceToSegmentMeasuresAcrossTheSegmentOnly) {
    struct Case {
        const char* what;
        double px, py, x1, y1, x2, y2, expected;
    };
    // A segment that is nearly vertical or horizontal is measured from its mean coordinate: x from
    // 1 to 1.04 counts as 1.02, so the point at x = 0 is 1.02 away. A point past the ends gets
    // 99999 instead of the distance to the nearest end, so callers looking for the smallest
    // distance pass over it.
    const Case cases[] = {
        {"beside a vertical segment", 3, 5, 1, 0, 1, 10, 2},
        {"nearly vertical, ends included", 0, 10, 1, 0, 1.04, 10, 1.02},
        {"below a vertical segment", 1, 11, 1, 0, 1, 10, 99999},
        {"above a horizontal segment", 5, -2, 0, 0, 10, 0.04, 2.02},
        {"beyond the end of a horizontal segment", 10.5, 0, 0, 0, 10, 0, 99999},
        {"across a diagonal", 0, 2, 0, 0, 2, 2, std::sqrt(2.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(DistanceToSegment(c.px, c.py, c.x1, c.y1, c.x2, c.y2), c.expected, 1e-9);
    }
}

TEST_F(MovieTest, SegmentsFlattenToTheirEndsOrAboutOnePointPerUnit) {
    auto curve = [](double cx, double cy, double ex, double ey) {
        CPathPoint p;
        p.m_straight = 0;
        p.m_axisAligned = 0;
        p.m_control = CPoint2D(cx, cy);
        p.m_end = CPoint2D(ex, ey);
        return p;
    };
    struct Case {
        const char* what;
        CPathPoint point;
        size_t minPoints, maxPoints;
    };
    CPathPoint straight;
    straight.m_end = CPoint2D(40, 10);
    // All segments start at (10, 10). The number of points follows the chord, not the arc: the
    // long curve ends 60 units away and gives 60 to 62 points. A control within 0.005 of the
    // chord, or an end that close to the start in x and y, gives just the two ends.
    const Case cases[] = {
        {"straight", straight, 2, 2},
        {"control on the chord", curve(30, 10.005, 50, 10), 2, 2},
        {"end on the start", curve(5, 5, 10.005, 9.995), 2, 2},
        {"short chord flattened as if 5 long", curve(11, 12, 12, 10), 4, 6},
        {"long curve", curve(40, 40, 70, 10), 60, 62},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<CPoint2D> polyline = c.point.Flatten(10, 10);
        // Stops here when there are too few points, since front() and back() need a non-empty
        // list.
        ASSERT_GE(polyline.size(), c.minPoints);
        EXPECT_LE(polyline.size(), c.maxPoints);
        EXPECT_TRUE(polyline.front().IsSamePoint(CPoint2D(10, 10)));
        EXPECT_TRUE(polyline.back().IsSamePoint(c.point.m_end));
    }
}

TEST_F(MovieTest, RecomputingRegionPointsRestartsAfterAMove) {
    CShapeElement shape;
    CFillRegion region;
    region.m_start = CPoint2D(0, 0);
    CPathPoint a, move, b;
    a.m_end = CPoint2D(10, 0);
    // 0xFF in all three flags marks a move, which starts a new subpath at its end without drawing.
    move.m_straight = move.m_axisAligned = move.m_notHorizontal = 0xFF;
    move.m_end = CPoint2D(50, 50);
    b.m_end = CPoint2D(60, 50);
    region.m_points = {a, move, b};
    region.m_polylines = {{CPoint2D(1, 1)}}; // a stale cache goes
    shape.m_regions.push_back(std::move(region));
    shape.RecomputeRegionPoints();
    const auto& polylines = *shape.m_regions[0].m_polylines;
    // The lists stay parallel to the points, so a move keeps an empty entry. The segment after it
    // starts at (50, 50), where the move ended, and not at (10, 0).
    ASSERT_EQ(polylines.size(), 3u);
    EXPECT_EQ(polylines[0].size(), 2u);
    EXPECT_TRUE(polylines[1].empty());
    ASSERT_EQ(polylines[2].size(), 2u);
    EXPECT_TRUE(polylines[2].front().IsSamePoint(CPoint2D(50, 50)));
    EXPECT_TRUE(shape.m_flattened);
    EXPECT_FALSE(shape.Clone()->m_flattened);
}

TEST_F(MovieTest, ABitmapShapeIsARectangleAroundTheOriginWithAStretchedFill) {
    AddScene();
    auto picture = NewBitmapElementFromImage(quarnel::Image(5, 3, 0xFF336699));
    ASSERT_TRUE(picture);
    picture->m_id = 6;
    CShapeElement* shape = NewShapeFromBitmap(picture.get(), movie.get());
    ASSERT_TRUE(shape);
    EXPECT_EQ(movie->FindShape(shape->m_id), shape);
    // Half sizes are whole numbers: 5 / 2 gives 2 and 3 / 2 gives 1, so a 5 × 3 picture makes a 4
    // × 2 shape.
    EXPECT_EQ((std::vector<double>{shape->m_left, shape->m_top, shape->m_right, shape->m_bottom}),
              (std::vector<double>{-2, -1, 2, 1}));
    const CFillStyle* fill = movie->m_fillStyles.GetFillStyle(shape->m_fillStyleId);
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->m_type, FillType::Bitmap);
    // The positive image id means a stretched fill; a negated id means a tiled one.
    EXPECT_EQ(fill->m_bitmapRef, 6);
    EXPECT_EQ(shape->m_lineStyleId, 0);
    EXPECT_TRUE(shape->m_fill.m_fillXHandle.IsSamePoint(CPoint2D(2, 0)));
    EXPECT_TRUE(shape->m_fill.m_fillYHandle.IsSamePoint(CPoint2D(0, -1)));
    EXPECT_EQ(shape->m_fill.m_cornerX, (std::array<double, 4>{-2, 2, 2, -2}));
    EXPECT_EQ(shape->m_fill.m_cornerY, (std::array<double, 4>{-1, -1, 1, 1}));
    ASSERT_EQ(shape->m_regions.size(), 1u);
    const CFillRegion& r = shape->m_regions[0];
    EXPECT_TRUE(r.m_closed);
    EXPECT_TRUE(r.m_start.IsSamePoint(CPoint2D(-2, -1)));
    std::vector<uint8_t> notHorizontal;
    for (const auto& p : r.m_points) {
        notHorizontal.push_back(p.m_notHorizontal);
        EXPECT_TRUE(p.m_control.IsSamePoint(p.m_end));
        EXPECT_EQ(p.m_straight, 1);
    }
    // The outline starts at the top-left corner with a horizontal edge, then alternates. Unlike
    // Square, it has a fourth point that returns to the start.
    EXPECT_EQ(notHorizontal, (std::vector<uint8_t>{0, 1, 0, 1}));
    EXPECT_TRUE(r.m_points.back().m_end.IsSamePoint(r.m_start));
    EXPECT_FALSE(shape->m_flattened);

    EXPECT_EQ(NewShapeFromBitmap(nullptr, movie.get()), nullptr);
}

TEST_F(MovieTest, BitmapFillOriginsComeBackAroundTheShape) {
    auto shape = std::make_unique<CShapeElement>();
    shape->m_left = 10;
    shape->m_right = 30;
    shape->m_top = 40;
    shape->m_bottom = 20; // bounds may run either way
    shape->m_fill.m_fillCentre = CPoint2D(3, 4);
    shape->m_bitmapMatrixFlag = 1;
    // The matrix, scale and fill centre start away from their defaults so that the reset can be
    // seen.
    shape->m_bitmap.Edit().m_matrix[1] = 0.5;
    shape->m_bitmap.Edit().m_scaleX = 2;
    // Not a bitmap fill: nothing changes.
    shape->m_fillStyleId = movie->m_fillStyles.AddSolidFill(0, 100);
    auto untouched = shape->Clone();
    shape->UpdateBitmapFillOrigin();
    EXPECT_EQ(StoreBytes(*shape), StoreBytes(*untouched));

    for (int32_t ref : {5, -5}) { // image 5 is unknown, so even the tiled fill gets the shape's own frame
        SCOPED_TRACE(ref);
        shape->m_fillStyleId = movie->m_fillStyles.AddBitmapFill(ref);
        shape->UpdateBitmapFillOrigin();
        EXPECT_TRUE(shape->m_fill.m_fillCentre.IsSamePoint(CPoint2D(0, 0)));
        // The bounds are 20 wide and 20 high whichever way they run, so the corners lie 10 either
        // side of the origin.
        EXPECT_EQ(shape->m_fill.m_cornerX, (std::array<double, 4>{-10, 10, 10, -10}));
        EXPECT_EQ(shape->m_fill.m_cornerY, (std::array<double, 4>{-10, -10, 10, 10}));
        EXPECT_EQ(shape->m_bitmapMatrixFlag, 0);
        EXPECT_EQ((std::vector<double>(shape->m_bitmap->m_matrix, shape->m_bitmap->m_matrix + 4)),
                  (std::vector<double>{1, 0, 0, 1}));
        EXPECT_EQ(shape->m_bitmap->m_scaleX, 1.0);
    }

    // A tiled picture of its own size: the frame grows to the picture, the fill centre to the frame's.
    movie->AddImage(NewBitmapElementFromImage(quarnel::Image(30, 24, 0xFF000000)));
    // Negating the id the image has in the movie selects tiling, this time with a picture that can
    // be found.
    shape->m_fillStyleId = movie->m_fillStyles.AddBitmapFill(-movie->m_images.back()->m_id);
    shape->UpdateBitmapFillOrigin();
    // The frame keeps its top-left corner at (-10, -10) and takes the picture's 30 × 24 size, so
    // it ends at (20, 14). Its centre is ((-10 + 20) / 2, (-10 + 14) / 2) = (5, 2).
    EXPECT_EQ(shape->m_fill.m_cornerX, (std::array<double, 4>{-10, 20, 20, -10}));
    EXPECT_EQ(shape->m_fill.m_cornerY, (std::array<double, 4>{-10, -10, 14, 14}));
    EXPECT_TRUE(shape->m_fill.m_fillCentre.IsSamePoint(CPoint2D(5, 2)));
}
