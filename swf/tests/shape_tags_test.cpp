#include "swf/bit_stream.h"
#include "swf/shape_records.h"
#include "swf/tags/shape_tags.h"
#include "swf/tags/tag_catalogue.h"
#include "test_util.h"

#include <gtest/gtest.h>

namespace {

using SWFMovieData::CShape;
using SWFMovieData::FillStyleRecord;
using SWFMovieData::ShapePoint;
using swftest::Bytes;
using swftest::Hex;
using swftest::Pt;
using swftest::ShapeText;
using swftest::Solid;
using swftest::ToHex;

void RedSquare(CShape& s) {
    s.m_fillStyles = {Solid(255, 0, 0)};
    s.m_lineStyles = {{20, 0, 0, 0, 255}};
    s.m_styleSets = {{1, 0, 1}};
    s.m_points = {Pt(0, 0, ShapePoint::kMoveTo, 1), Pt(100, 0), Pt(100, 100), Pt(0, 100), Pt(0, 0)};
}

void GradientWithCurve(CShape& s) {
    FillStyleRecord g;
    g.type = FillStyleRecord::kLinearGradient;
    g.gradient.stops = {{0, 255, 0, 0, 255}, {255, 0, 0, 255, 255}};
    s.m_fillStyles = {g};
    s.m_styleSets = {{0, 1, 0}, {0, 0, 1}};
    s.m_points = {Pt(0, 0, ShapePoint::kMoveTo, 1),
                  Pt(50, -50, ShapePoint::kControl),
                  Pt(100, 0),
                  Pt(100, 100),
                  Pt(0, 100, 0, 2),
                  Pt(0, 0)};
}

// The shape tag of a version as the reader makes it.
std::unique_ptr<CShapeTagBase> ShapeTag(int version, const Bytes& body) {
    static const uint32_t codes[] = {0, 2, 22, 32, 83};
    return swftest::TagOf<CShapeTagBase>(codes[version], body);
}

// Each entry: a shape, its exact DefineShape3 body, and the shape read back from that body (which marks
// straight edge ends and turns each style change into a move-to point).
TEST(ShapeTags, DefineShape3BodiesBothWays) {
    struct Case {
        const char* name;
        void (*make)(CShape&);
        const char* body;
        const char* readBack;
    } cases[] = {
        {"square with a line", RedSquare,
         "01 00 47 6B CF 6B C8 01 00 FF 00 00 FF 01 14 00 00 00 00 FF 11 3C 40 F6 19 36 59 36 27 36 67 00",
         "fills: 0/255,0,0,255; lines: 20/0,0,0,255; sets: 1/0/1; points: M0,0@1 D100,0 D100,100 D0,100 D0,0"},
        {"gradient, curve, style change without move", GradientWithCurve,
         "01 00 40 0B 2F 4B 28 01 10 04 00 02 00 FF 00 00 FF FF 00 00 FF FF 00 11 3C 41 25 65 39 93 2D 96 41 9D 89 CD "
         "99 C0 00",
         "fills: 16/0,0,0,255 g00:0=255,0,0,255:255=0,0,255,255 m1,0,0,1,0,0; lines:; sets: 0/1/0 0/0/1; points: "
         "M0,0@1 C50,-50 P100,0 D100,100 M100,100@2 D0,100 D0,0"},
    };
    for (const Case& c : cases) {
        CShape written;
        c.make(written);
        TagDefineShape3 tag;
        tag.SetCharacterId(1);
        ASSERT_EQ(tag.Build(written), 1) << c.name;
        EXPECT_EQ(swftest::BodyHex(tag), c.body) << c.name;
        EXPECT_EQ(tag.GetCode(), 32u);

        auto read = ShapeTag(3, Hex(c.body));
        CShape shape;
        EXPECT_EQ(read->Parse(shape), 1) << c.name;
        EXPECT_EQ(shape.m_id, 1);
        EXPECT_EQ(ShapeText(shape), c.readBack) << c.name;
    }
}

TEST(ShapeTags, ReadingOtherVersions) {
    struct Case {
        const char* name;
        int version;
        const char* body;
        const char* shape;
        std::vector<int32_t> dependencies;
    } cases[] = {
        // Line styles with a fill (whose colour becomes 0) and a miter limit; the edge bounds and flag byte.
        {"DefineShape4 line styles",
         4,
         "01 00 10 00 10 00 00 01 00 11 22 33 44 02 14 00 28 00 00 01 00 AA BB CC DD 0A 00 00 00 01 02 03 04 12 33 68 "
         "28 00",
         "fills: 0/17,34,51,68; lines: 20/0,0,0,0 10/1,2,3,4; sets: 2/0/1; points: M0,0@1 D20,0",
         {}},
        // New styles: the indices of the record that brings them refer to the new arrays.
        {"DefineShape2 new styles",
         2,
         "01 00 10 00 01 00 FF 00 00 00 10 0C AA 57 31 49 40 01 00 00 FF 00 00 10 CD 50 00",
         "fills: 0/255,0,0,255 0/0,255,0,255; lines:; sets: 0/1/0 0/2/0; points: M10,10@1 D20,10 M20,10@2 D20,20",
         {}},
        // Colours without alpha read as opaque.
        {"DefineShape2 line without alpha",
         2,
         "01 00 10 00 00 01 14 00 01 02 03 01 00",
         "fills:; lines: 20/1,2,3,255; sets:; points:",
         {}},
        // Bitmap fills: id 0xFFFF is none, others are dependencies; an unknown type is skipped and the next
        // style read right after its type byte.
        {"bitmap fills and an unknown type",
         3,
         "01 00 10 00 03 41 FF FF 00 07 40 05 00 00 00 00 00",
         "fills: 65/0,0,0,255 b65535 m1,0,0,1,0,0 64/0,0,0,255 b5 m1,0,0,1,0,0; lines:; sets:; points:",
         {5}},
        // A style change that sets only FillStyle1 is a move-to point at the pen.
        {"fill 1 only",
         3,
         "01 00 10 00 01 00 01 02 03 04 00 11 12 00",
         "fills: 0/1,2,3,4; lines:; sets: 0/0/1; points: M0,0@1",
         {}},
    };
    for (const Case& c : cases) {
        auto tag = ShapeTag(c.version, Hex(c.body));
        ASSERT_TRUE(tag) << c.name;
        CShape shape;
        EXPECT_EQ(tag->Parse(shape), 1) << c.name;
        EXPECT_EQ(ShapeText(shape), c.shape) << c.name;
        EXPECT_EQ(shape.m_dependencies, c.dependencies) << c.name;
    }
}

TEST(ShapeTags, ReadingRefusesWhatItCannotHold) {
    struct Case {
        const char* name;
        int version;
        const char* body;
    } cases[] = {
        {"extended fill count in DefineShape", 1, "01 00 10 00 FF 01 00 00 01 02 03 00 11 00"},
        {"focal gradient", 4, "01 00 10 00 10 00 00 01 13 00 00 00 00 00 00 00 00"},
        {"fill count beyond the body", 3, "01 00 10 00 FF 00 10 00"},
        {"line count beyond the body", 3, "01 00 10 00 00 09 14 00"},
        {"records without end", 3, "01 00 10 00 00 00 11 3C"},
        {"body ends in the bounds", 3, "01 00 F8"},
    };
    for (const Case& c : cases) {
        auto tag = ShapeTag(c.version, Hex(c.body));
        CShape shape;
        EXPECT_EQ(tag->Parse(shape), 0) << c.name;
    }
}

TEST(ShapeTags, StyleCountsAndBitCounts) {
    struct Case {
        size_t fills;
        size_t lines;
        const char* fillCount; // the count bytes as written
        int fillBits;
        int lineBits;
    } cases[] = {
        {0, 0, "00", 1, 1},   {1, 0, "01", 1, 1},         {4, 0, "04", 3, 1},
        {254, 2, "FE", 8, 2}, {255, 1, "FF FF 00", 8, 1}, {300, 255, "FF 2C 01", 9, 8},
    };
    for (const Case& c : cases) {
        CShape shape;
        shape.m_fillStyles.assign(c.fills, Solid(1, 2, 3));
        shape.m_lineStyles.assign(c.lines, {20, 4, 5, 6, 7});
        TagDefineShape3 tag;
        ASSERT_EQ(tag.Build(shape), 1);
        const uint8_t* body = tag.GetBody();
        const size_t at = 2 + (5 + 4 * (body[2] >> 3) + 7) / 8; // id, then the bounds
        const Bytes count = Hex(c.fillCount);
        EXPECT_EQ(ToHex(body + at, count.size()), c.fillCount) << c.fills;
        size_t p = at + count.size() + 5 * c.fills;
        p += c.lines < 255 ? 1 : 3;
        p += 6 * c.lines;
        EXPECT_EQ(body[p] >> 4, c.fillBits) << c.fills;
        EXPECT_EQ(body[p] & 15, c.lineBits) << c.fills;

        CShape back;
        auto read = ShapeTag(3, swftest::BodyOf(tag));
        ASSERT_EQ(read->Parse(back), 1);
        EXPECT_EQ(back.m_fillStyles.size(), c.fills);
        EXPECT_EQ(back.m_lineStyles.size(), c.lines);
    }
}

// Deltas beyond the widest edge field are cut into several edges that end at the same point.
TEST(ShapeTags, LongEdgesAreCutIntoEdgesThatFit) {
    CShape shape;
    shape.m_fillStyles = {Solid(1, 2, 3)};
    shape.m_styleSets = {{0, 1, 0}};
    shape.m_points = {Pt(-10, 0, ShapePoint::kMoveTo, 1), Pt(300000, -5), Pt(150000, 200000, ShapePoint::kControl),
                      Pt(-200000, 70001), Pt(-10, 0)};
    TagDefineShape3 tag;
    ASSERT_EQ(tag.Build(shape), 1);
    CShape back;
    auto read = ShapeTag(3, swftest::BodyOf(tag));
    ASSERT_EQ(read->Parse(back), 1);
    ASSERT_GT(back.m_points.size(), shape.m_points.size());
    // Every straight piece lies on its line; the curve ends exactly at its anchor; the outline closes.
    std::vector<std::pair<int32_t, int32_t>> ends;
    for (const ShapePoint& p : back.m_points)
        if (!(p.flags & ShapePoint::kControl))
            ends.push_back({p.x, p.y});
    EXPECT_NE(std::find(ends.begin(), ends.end(), std::make_pair(300000, -5)), ends.end());
    EXPECT_NE(std::find(ends.begin(), ends.end(), std::make_pair(-200000, 70001)), ends.end());
    EXPECT_EQ(ends.back(), std::make_pair(-10, 0));
    for (const ShapePoint& p : back.m_points) {
        if ((p.flags & ShapePoint::kDelta) && p.x > -10 && p.x < 300000 && p.y <= 0) {
            EXPECT_NEAR(p.y, -5.0 * (p.x + 10) / 300010, 1.0);
        }
    }
}

// A long run of edges of every kind and width reads back exactly; cut short at any byte, the body is
// refused and every point before the edge that crosses the cut reads as in the whole body.
TEST(ShapeTags, LongEdgeRunsAndBodiesCutAnywhere) {
    CShape shape;
    shape.m_fillStyles = {Solid(1, 2, 3)};
    shape.m_styleSets = {{0, 1, 0}};
    shape.m_points = {Pt(0, 0, ShapePoint::kMoveTo, 1)};
    int32_t x = 0, y = 0;
    for (int i = 0; i < 120; ++i) {
        const int32_t size = 1 << (i % 16); // field widths from 2 to 17 bits
        const int32_t dx = (i % 3 == 1) ? 0 : ((i & 4) ? -size : size - 1);
        const int32_t dy = (i % 3 == 2) ? 0 : ((i & 8) ? size - 1 : -size);
        if (i % 4 == 3)
            shape.m_points.push_back(Pt(x + dy, y - dx, ShapePoint::kControl));
        x += dx, y += dy;
        shape.m_points.push_back(Pt(x, y));
    }
    TagDefineShape3 tag;
    ASSERT_EQ(tag.Build(shape), 1);
    const Bytes body = swftest::BodyOf(tag);
    CShape whole;
    ASSERT_EQ(ShapeTag(3, body)->Parse(whole), 1);
    ASSERT_EQ(whole.m_points.size(), shape.m_points.size());
    for (size_t i = 0; i < shape.m_points.size(); ++i) {
        EXPECT_EQ(whole.m_points[i].x, shape.m_points[i].x) << i;
        EXPECT_EQ(whole.m_points[i].y, shape.m_points[i].y) << i;
    }
    for (size_t cut = 0; cut < body.size(); ++cut) {
        CShape part;
        EXPECT_EQ(ShapeTag(3, Bytes(body.begin(), body.begin() + long(cut)))->Parse(part), 0) << cut;
        ASSERT_LE(part.m_points.size(), whole.m_points.size()) << cut;
        for (size_t i = 0; i + 2 < part.m_points.size(); ++i)
            ASSERT_EQ(part.m_points[i], whole.m_points[i]) << cut << " " << i;
    }
}

// Points and pens are held within what 32-bit points hold: a run of the widest edges that carries the
// pen past the range leaves its points at the range's end (none wraps round to the other end), through
// straight edges and curves; a run that stays inside reads exactly.
TEST(ShapeTags, PensStopAtTheEndsOfThe32BitRange) {
    const struct {
        const char* name;
        int32_t startX;
        int32_t delta; // along x, each field of every edge
        bool curves;
        int edges;
    } cases[] = {
        {"inside", 0, 65535, false, 3000},
        {"past the top", (1 << 30) - 1, 65535, false, 20000},
        {"past the bottom", -(1 << 30) + 1, -65535, false, 20000},
        {"curves past the top", (1 << 30) - 1, 65535, true, 10000},
        {"curves past the bottom", -(1 << 30) + 1, -65535, true, 10000},
    };
    for (const auto& c : cases) {
        // No styles, a move to (startX, 7), the edges, the end.
        std::vector<uint8_t> body(size_t(c.edges) * 10 + 64);
        BitStream s(body.data(), body.size());
        s.WriteUI8(0); // fill styles
        s.WriteUI8(0); // line styles
        s.WriteBits(0, 8);
        s.WriteBits(1, 6); // a style change with a move
        s.WriteBits(31, 5);
        s.WriteBits(MaskToBits(c.startX, 31), 31);
        s.WriteBits(7, 31);
        const uint32_t field = MaskToBits(c.delta, 17);
        for (int i = 0; i < c.edges; ++i) {
            s.WriteBits(c.curves ? 0x2F : 0x3F, 6); // edge, straight or not, 17-bit fields
            if (!c.curves)
                s.WriteBits(1, 1); // both deltas
            for (int k = 0; k < (c.curves ? 4 : 2); ++k)
                s.WriteBits(k % 2 ? 0 : field, 17);
        }
        s.WriteBits(0, 6);
        ASSERT_FALSE(s.Failed());
        BitStream in(body.data(), s.ByteLength());
        CShape shape;
        ASSERT_EQ(ReadShapeWithStyle(in, shape, 3), 1) << c.name;

        const auto held = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
        std::vector<ShapePoint> expected = {Pt(c.startX, 7, ShapePoint::kMoveTo)};
        int64_t pen = c.startX;
        for (int i = 0; i < c.edges; ++i) {
            if (c.curves)
                expected.push_back(Pt(held(pen + c.delta), 7, ShapePoint::kControl));
            pen = held(pen + (c.curves ? 2 : 1) * int64_t(c.delta));
            expected.push_back(Pt(int32_t(pen), 7, c.curves ? 0 : ShapePoint::kDelta));
        }
        ASSERT_EQ(shape.m_points.size(), expected.size()) << c.name;
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_TRUE(shape.m_points[i].x == expected[i].x && shape.m_points[i].y == expected[i].y &&
                        shape.m_points[i].flags == expected[i].flags)
                << c.name << " point " << i << ": " << shape.m_points[i].x << " for " << expected[i].x;
    }
}

// Shapes of more points than the reader keeps room for between shapes, with and without many style
// changes, read back whole; so does a small shape read after each, which must hold only its own points.
TEST(ShapeTags, LargeShapesAndTheShapesAfterThemReadBackWhole) {
    const auto fill = [](CShape& shape, size_t points, size_t changeEvery) {
        shape.m_fillStyles = {Solid(1, 2, 3), Solid(4, 5, 6)};
        shape.m_lineStyles = {{20, 0, 0, 0, 255}};
        shape.m_styleSets = {{1, 1, 0}, {0, 0, 2}};
        shape.m_points = {Pt(0, 0, ShapePoint::kMoveTo, 1)};
        int32_t x = 0, y = 0;
        for (size_t i = 1; shape.m_points.size() < points; ++i) {
            const int32_t step = int32_t(i % 37) - 18;
            if (i % changeEvery == 0) {
                shape.m_points.push_back(Pt(x, y, ShapePoint::kMoveTo, uint16_t(1 + (i / changeEvery) % 2)));
            } else if (i % 5 == 0) {
                shape.m_points.push_back(Pt(x + step, y + 40, ShapePoint::kControl));
                x += 2 * step, y += 80;
                shape.m_points.push_back(Pt(x, y));
            } else {
                x += step, y -= i % 3 == 0 ? step : 0;
                shape.m_points.push_back(Pt(x, y));
            }
        }
    };
    const struct {
        size_t points;
        size_t changeEvery;
    } cases[] = {{70000, 1u << 30}, {70000, 3}, {140000, 50}};
    for (const auto& c : cases) {
        CShape large, small;
        fill(large, c.points, c.changeEvery);
        fill(small, 7, 3);
        for (const CShape* each : {&large, &small}) {
            const CShape& shape = *each;
            TagDefineShape3 tag;
            ASSERT_EQ(tag.Build(shape), 1);
            CShape back;
            ASSERT_EQ(ShapeTag(3, swftest::BodyOf(tag))->Parse(back), 1) << c.points;
            ASSERT_EQ(back.m_points.size(), shape.m_points.size()) << c.points << " " << c.changeEvery;
            // The reader keeps the sets in the order it meets them: compared by what they select.
            const auto set = [](const CShape& of, const ShapePoint& p) {
                return p.styleSet ? of.m_styleSets.at(p.styleSet - 1u) : SWFMovieData::StyleSetRecord{};
            };
            for (size_t i = 0; i < shape.m_points.size(); ++i) {
                const ShapePoint &a = shape.m_points[i], &b = back.m_points[i];
                const uint8_t kind = ShapePoint::kMoveTo | ShapePoint::kControl;
                ASSERT_TRUE(a.x == b.x && a.y == b.y && (a.flags & kind) == (b.flags & kind) &&
                            (a.styleSet == 0) == (b.styleSet == 0) && set(shape, a) == set(back, b))
                    << c.points << " " << c.changeEvery << " point " << i;
            }
        }
    }
}

TEST(ShapeTags, DefineShape4IsNeverWrittenAndOlderVersionsUseTheirCodes) {
    CShape square;
    RedSquare(square);
    TagDefineShape4 four;
    EXPECT_EQ(four.Build(square), 0);
    EXPECT_EQ(four.GetBuffer(), nullptr);
    TagDefineShape one;
    ASSERT_EQ(one.Build(square), 1);
    EXPECT_EQ(one.GetCode(), 2u);
    TagDefineShape2 two;
    ASSERT_EQ(two.Build(square), 1);
    EXPECT_EQ(two.GetCode(), 22u);
    // Version 2 writes colours without alpha: 4 bytes less than DefineShape3.
    TagDefineShape3 three;
    ASSERT_EQ(three.Build(square), 1);
    EXPECT_EQ(three.GetLength(), two.GetLength() + 2);
}

} // namespace
