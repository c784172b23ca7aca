#include "model/shape_element.h"

#include "model_test_util.h"

namespace {

std::unique_ptr<CShapeElement> Square() {
    auto shape = std::make_unique<CShapeElement>();
    shape->m_id = 4;
    shape->m_left = -2;
    shape->m_right = 2;
    shape->m_fillStyleId = 1;
    shape->m_name = "square";
    shape->m_fill.m_radialY[15] = 6.5;
    CFillRegion region;
    region.m_start = CPoint2D(-2, -2);
    region.m_closed = 1;
    region.m_fillStyleRef = -1;
    region.m_ownFillStyle.m_type = FillType::RadialGradient;
    region.m_ownFillStyle.m_gradient.m_stopCount = 3;
    region.m_ownFillStyle.m_gradient.m_stops[2].m_colour = 0x64FFFFFF;
    for (auto [x, y] : {std::pair{2.0, -2.0}, std::pair{2.0, 2.0}, std::pair{-2.0, 2.0}}) {
        CPathPoint p;
        p.m_end = p.m_control = CPoint2D(x, y);
        region.m_points.push_back(p);
    }
    region.m_points.back().m_polyline = {CPoint2D(2, 2), CPoint2D(-2, 2)};
    shape->m_regions.push_back(std::move(region));
    return shape;
}

} // namespace

TEST(ShapeElement, RecordSizesAndRoundTrip) {
    CShapeElement empty;
    // 165 fixed bytes, an empty name, the mark, an empty linkage, corners, radial points, the region count.
    EXPECT_EQ(StoreBytes(empty).size(), 165u + 1 + 1 + 11 + 64 + 256 + 4);
    CFillRegion region;
    EXPECT_EQ(StoreBytes(region).size(), 614u);
    CPathPoint point;
    point.m_end = CPoint2D(1, 2);
    Bytes p = StoreBytes(point);
    ASSERT_EQ(p.size(), 35u);
    EXPECT_EQ(Bytes(p.end() - 3, p.end()), (Bytes{1, 1, 0})); // axis aligned, straight, not horizontal

    auto shape = Square();
    Bytes bytes = StoreBytes(*shape);
    auto loaded = LoadBytes<CShapeElement>(bytes);
    EXPECT_EQ(StoreBytes(*loaded), bytes);
    EXPECT_FALSE(loaded->m_flattened);
    EXPECT_TRUE(loaded->m_regions[0].m_points.back().m_polyline.empty()); // polylines are never stored
}

TEST(ShapeElement, CloneIsTheSameShapeUntilAPointMoves) {
    auto shape = Square();
    shape->m_flattened = true;
    auto copy = shape->Clone();
    EXPECT_EQ(StoreBytes(*copy), StoreBytes(*shape));
    EXPECT_FALSE(copy->m_flattened);
    EXPECT_EQ(copy->m_regions[0].m_ownFillStyle.m_gradient.m_stopCount, 3);
    EXPECT_TRUE(shape->IsSameShape(*copy));
    copy->m_fillStyleId = 9;
    copy->m_name = "renamed";
    EXPECT_TRUE(shape->IsSameShape(*copy));
    copy->m_regions[0].m_points[1].m_end.x += 0.5;
    EXPECT_FALSE(shape->IsSameShape(*copy));
}
