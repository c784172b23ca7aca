#include "model/fill_style_table.h"
#include "model/line_style_table.h"

#include "model_test_util.h"

namespace {

std::vector<int32_t> Ids(const CLineStyleTable& t) {
    std::vector<int32_t> ids;
    for (const auto& s : t.GetStyles())
        ids.push_back(s->m_id);
    return ids;
}

} // namespace

TEST(StyleTables, NewTablesHoldOneBlueStyleWithId1) {
    CLineStyleTable lines;
    ASSERT_EQ(lines.GetStyles().size(), 1u);
    EXPECT_EQ(lines.GetLineStyle(1)->m_width, 1.0f);
    EXPECT_EQ(lines.GetLineStyle(1)->m_colour, 0x64FF0000u);
    CFillStyleTable fills;
    ASSERT_EQ(fills.GetStyles().size(), 1u);
    EXPECT_EQ(fills.GetFillStyle(1)->m_type, FillType::Solid);
    EXPECT_EQ(fills.GetFillStyle(1)->m_colour, 0x64FF0000u);
}

TEST(StyleTables, NewStylesTakeTheSmallestFreeId) {
    CLineStyleTable lines;
    EXPECT_EQ(lines.AddLineStyle(2, 0, 100), 2);
    EXPECT_EQ(lines.AddLineStyle(3, 0, 100), 3);
    EXPECT_EQ(lines.AddLineStyle(4, 0, 100), 4);
    lines.RemoveLineStyle(3);
    EXPECT_EQ(lines.AddLineStyle(5, 0, 100), 3);
    lines.RemoveLineStyle(1);
    EXPECT_EQ(lines.AddLineStyle(6, 0, 100), 1);
    EXPECT_EQ(Ids(lines), (std::vector<int32_t>{1, 3, 4, 2})); // newest first

    CFillStyleTable fills;
    EXPECT_EQ(fills.AddSolidFill(0xFF, 100), 2);
    fills.RemoveFillStyle(1);
    EXPECT_EQ(fills.AddBitmapFill(3), 1);
    EXPECT_EQ(fills.GetStyles().back()->m_id, 1); // oldest first: appended at the tail
    EXPECT_EQ(fills.AddFillStyle(nullptr), -1);
}

TEST(StyleTables, LineStylesMatchInQuarterPixelsAndExactColour) {
    CLineStyleTable lines;
    int32_t id = lines.AddLineStyle(1.1f, 0x123456, 50);
    struct Case {
        float width;
        uint32_t rgb;
        uint8_t alpha;
        bool same;
    };
    const Case cases[] = {{1.2f, 0x123456, 50, true},
                          {1.3f, 0x123456, 50, false},
                          {1.1f, 0x123456, 51, false},
                          {1.1f, 0x123457, 50, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        CLineStyleTable t;
        t.CopyFrom(lines);
        int32_t found = t.FindLineStyle(c.width, c.rgb, c.alpha);
        EXPECT_EQ(found == id, c.same);
        EXPECT_EQ(t.m_lastId, found);
        EXPECT_EQ(t.GetStyles().size(), c.same ? 2u : 3u);
    }
}

TEST(StyleTables, FillStylesMatchByKind) {
    CFillStyleTable fills;
    CGradientStop stops[3];
    stops[0].m_ratio = 0;
    stops[0].m_colour = 0x640000FF;
    stops[1].m_ratio = 255;
    stops[1].m_colour = 0x64FF0000;
    stops[2].m_ratio = 128;
    int32_t gradient = fills.AddGradientFillFromStops(FillType::LinearGradient, 2, stops);
    int32_t bitmap = fills.AddBitmapFill(7);
    // Only the stops in use count; the mode bytes play no part.
    fills.GetFillStyle(gradient)->m_gradient.m_modeA = 9;
    EXPECT_EQ(fills.FindFillStyle(FillType::LinearGradient, 0, 0, 2, stops, 0), gradient);
    EXPECT_NE(fills.FindFillStyle(FillType::LinearGradient, 0, 0, 3, stops, 0), gradient);
    EXPECT_NE(fills.FindFillStyle(FillType::RadialGradient, 0, 0, 2, stops, 0), gradient);
    // The same image tiled is another style.
    EXPECT_EQ(fills.FindFillStyle(FillType::Bitmap, 0, 0, 0, nullptr, 7), bitmap);
    int32_t tiled = fills.FindFillStyle(FillType::Bitmap, 0, 0, 0, nullptr, -7);
    EXPECT_NE(tiled, bitmap);
    EXPECT_TRUE(fills.GetFillStyle(tiled)->UsesBitmap(7));
    EXPECT_EQ(fills.FindFillStyle(FillType::Solid, 0xFF0000, 100, 0, nullptr, 0), 1);
    EXPECT_EQ(fills.FindFillStyle(0, 0, 0, 0, nullptr, 0), 0);
    EXPECT_EQ(fills.FindFillStyle(5, 0, 0, 0, nullptr, 0), 0);
}

TEST(StyleTables, RecordsHaveTheirFixedSizesAndTablesReloadWhatWasStored) {
    CLineStyle line;
    EXPECT_EQ(StoreBytes(line).size(), 12u);
    CGradient gradient;
    gradient.m_stopCount = 2;
    gradient.m_stops[14].m_ratio = 99; // stored whatever the count
    Bytes g = StoreBytes(gradient);
    EXPECT_EQ(g.size(), 123u);
    EXPECT_EQ(LoadBytes<CGradient>(g)->m_stops[14].m_ratio, 99);
    CFillStyle fill;
    fill.m_gradientMatrix[1] = 2.0f;
    fill.m_bitmapMatrix[0] = 3.0f;
    Bytes f = StoreBytes(fill);
    ASSERT_EQ(f.size(), 187u);
    // The two matrices interleave value by value: gradient 0, bitmap 0, gradient 1...
    EXPECT_EQ(Bytes(f.begin() + 20, f.begin() + 24), (Bytes{0x00, 0x00, 0x40, 0x40})); // bitmap 0 = 3.0
    EXPECT_EQ(Bytes(f.begin() + 24, f.begin() + 28), (Bytes{0x00, 0x00, 0x00, 0x40})); // gradient 1 = 2.0

    CFillStyleTable fills;
    fills.AddSolidFill(0x00FF00, 40);
    ExpectRoundTrip(fills);
    // A stored empty table loads empty: the default style goes too.
    Bytes empty{0, 0, 0, 0};
    EXPECT_TRUE(LoadBytes<CFillStyleTable>(empty)->GetStyles().empty());
    EXPECT_TRUE(LoadBytes<CLineStyleTable>(empty)->GetStyles().empty());
}
