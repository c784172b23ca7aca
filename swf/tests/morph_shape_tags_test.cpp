/*
 * Checks morph shape tags in both directions: a CMorphShape is built into a DefineMorphShape body,
 * and bodies are parsed back into a start and an end shape. Fixed hex bodies pin the byte layout,
 * while round trips cover style counts and gradients. Reading goes through CMorphShapeTagBase with
 * tag code 46 or 84, and the code decides which line style layout is expected. Build and Parse
 * return 1 on success and 0 on refusal.
 */
#include "swf/tags/morph_shape_tags.h"
#include "swf/tags/tag_catalogue.h"
#include "test_util.h"

#include <gtest/gtest.h>

namespace {

using SWFMovieData::CMorphShape;
using SWFMovieData::CShape;
using SWFMovieData::FillStyleRecord;
using SWFMovieData::ShapePoint;
using swftest::Bytes;
using swftest::Hex;
using swftest::Pt;
using swftest::ShapeText;
using swftest::Solid;

void Triangles(CMorphShape& m) {
    m.m_startShape = std::make_unique<CShape>();
    m.m_endShape = std::make_unique<CShape>();
    CShape& a = *m.m_startShape;
    a.m_fillStyles = {Solid(255, 0, 0)};
    a.m_lineStyles = {{20, 0, 0, 0, 255}};
    a.m_styleSets = {{1, 0, 1}};
    a.m_points = {Pt(0, 0, ShapePoint::kMoveTo, 1), Pt(100, 0), Pt(0, 100), Pt(0, 0)};
    CShape& b = *m.m_endShape;
    b.m_fillStyles = {Solid(0, 0, 255)};
    b.m_lineStyles = {{40, 255, 0, 0, 255}};
    b.m_styleSets = {{1, 0, 1}};
    b.m_points = {Pt(10, 10, ShapePoint::kMoveTo, 1), Pt(200, 10), Pt(10, 200), Pt(10, 10)};
}

// The start edges write fill style 0 from fill style 1 where it is 0, and the end edges carry no style
// fields although the end shape has style sets.
TEST(MorphShapeTags, DefineMorphShapeBodyBothWays) {
    // The offset 22 00 00 00 is 34 and counts from the byte behind itself to the end edges: 10
    // bytes of fills, 13 of lines and 11 of start edges. The end edges then open with 00, meaning
    // no bits for fill or line indexes.
    const char* body =
        "01 00 47 6B CF 6B C8 4F 8D E3 E3 78 80 22 00 00 00 01 00 FF 00 00 FF 00 00 FF FF 01 14 00 28 "
        "00 00 00 00 FF FF 00 00 FF 11 2C 41 EC 32 6D 9C 64 D9 9C 00 00 04 AA 56 E2 FB 7D 09 7D BB 42 00";
    CMorphShape morph;
    Triangles(morph);
    TagDefineMorphShape tag;
    tag.SetCharacterId(1);
    ASSERT_EQ(tag.Build(morph), 1);
    EXPECT_EQ(swftest::BodyHex(tag), body);

    auto read = swftest::TagOf<CMorphShapeTagBase>(46, Hex(body));
    CMorphShape back;
    ASSERT_EQ(read->Parse(back), 1);
    EXPECT_EQ(back.m_id, 1);
    // The set written as 1/0/1 returns as 1/1/0, because the fill has moved to the other side. The
    // end shape reports the same set although its edges carry none.
    EXPECT_EQ(ShapeText(*back.m_startShape),
              "fills: 0/255,0,0,255; lines: 20/0,0,0,255; sets: 1/1/0; points: M0,0@1 P100,0 P0,100 P0,0");
    EXPECT_EQ(ShapeText(*back.m_endShape),
              "fills: 0/0,0,255,255; lines: 40/255,0,0,255; sets: 1/1/0; points: M10,10@1 P200,10 P10,200 P10,10");
}

TEST(MorphShapeTags, DefineMorphShape2ReadsJoinsAndSkipsTheMiterLimit) {
    // Behind the widths 14 00 (20) and 28 00 (40) come the flags 20 00, whose join bits select a
    // miter join, so the two bytes 00 03 follow as its limit. Were they not skipped, the start
    // colour would read 0,3,1,2 instead of 1,2,3,4.
    const char* body =
        "01 00 10 00 10 00 10 00 10 00 00 18 00 00 00 00 01 14 00 28 00 20 00 00 03 01 02 03 04 05 06 07 "
        "08 01 24 41 D0 50 00 00 04 41 A8 A0 00";
    auto read = swftest::TagOf<CMorphShapeTagBase>(84, Hex(body));
    CMorphShape back;
    ASSERT_EQ(read->Parse(back), 1);
    EXPECT_EQ(ShapeText(*back.m_startShape), "fills:; lines: 20/1,2,3,4; sets: 1/0/0; points: M0,0@1 P20,0");
    EXPECT_EQ(ShapeText(*back.m_endShape), "fills:; lines: 40/5,6,7,8; sets: 1/0/0; points: M0,0@1 P40,0");
}

TEST(MorphShapeTags, FillsPairByIndexAndGradientsKeepTheirRecords) {
    struct Case {
        size_t startFills;
        size_t endFills;
        const char* countBytes;
    } cases[] = {{3, 2, "03"}, {1, 4, "04"}, {255, 255, "FF FF 00"}};
    // Each fill's colour holds its position plus one, so the last colour tells which fill was
    // repeated: with 1 start and 4 end fills, the start list comes back with four fills of red 1.
    // A count of 255 needs the long form, FF and then the 16-bit count FF 00, since a single FF
    // only announces it.
    for (const Case& c : cases) {
        CMorphShape morph;
        morph.m_startShape = std::make_unique<CShape>();
        morph.m_endShape = std::make_unique<CShape>();
        for (size_t i = 0; i < c.startFills; ++i)
            morph.m_startShape->m_fillStyles.push_back(Solid(uint8_t(i + 1), 0, 0));
        for (size_t i = 0; i < c.endFills; ++i)
            morph.m_endShape->m_fillStyles.push_back(Solid(0, uint8_t(i + 1), 0));
        TagDefineMorphShape tag;
        ASSERT_EQ(tag.Build(morph), 1);
        const Bytes body(tag.GetBody(), tag.GetBody() + tag.GetLength());
        const size_t count = std::max(c.startFills, c.endFills);
        auto read = swftest::TagOf<CMorphShapeTagBase>(46, body);
        CMorphShape back;
        ASSERT_EQ(read->Parse(back), 1) << c.startFills;
        ASSERT_EQ(back.m_startShape->m_fillStyles.size(), count);
        ASSERT_EQ(back.m_endShape->m_fillStyles.size(), count);
        // The shorter list repeats its last fill.
        EXPECT_EQ(back.m_startShape->m_fillStyles.back().red, c.startFills);
        EXPECT_EQ(back.m_endShape->m_fillStyles.back().green, c.endFills);
        const Bytes countBytes = Hex(c.countBytes);
        // id, two empty bounds of 2 bytes each, offset, then the count
        EXPECT_TRUE(std::equal(countBytes.begin(), countBytes.end(), body.begin() + 10)) << c.startFills;
    }

    CMorphShape morph;
    morph.m_startShape = std::make_unique<CShape>();
    morph.m_endShape = std::make_unique<CShape>();
    FillStyleRecord a;
    a.type = FillStyleRecord::kLinearGradient;
    a.gradient.stops = {{0, 1, 2, 3, 4}, {128, 5, 6, 7, 8}, {255, 9, 10, 11, 12}};
    // The end gradient differs only in alpha, so mixing up start and end records would show: the
    // start must keep 4, 8 and 12 where the end has 99.
    FillStyleRecord b = a;
    for (auto& stop : b.gradient.stops)
        stop.alpha = 99;
    morph.m_startShape->m_fillStyles = {a};
    morph.m_endShape->m_fillStyles = {b};
    TagDefineMorphShape tag;
    ASSERT_EQ(tag.Build(morph), 1);
    // type, two identity matrices (2 bytes each), NumGradients 3, six records of 5 bytes
    EXPECT_EQ(swftest::ToHex(tag.GetBody() + 10, 7), "01 10 04 00 04 00 03");
    auto read = swftest::TagOf<CMorphShapeTagBase>(46, swftest::BodyOf(tag));
    CMorphShape back;
    ASSERT_EQ(read->Parse(back), 1);
    EXPECT_EQ(back.m_startShape->m_fillStyles[0].gradient, a.gradient);
    EXPECT_EQ(back.m_endShape->m_fillStyles[0].gradient, b.gradient);
}

TEST(MorphShapeTags, BadBodiesAreRefusedAndMissingShapesNotWritten) {
    const char* bodies[] = {
        "01 00 10 00 10 00 FF 00 00 00 00 00",       // offset beyond the body
        "01 00 10 00 10 00 00 00 00 00 09",          // fill count beyond the body
        "01 00 10 00 10 00 00 00 00 00 00 00 11 3C", // start edges that end early
    };
    // A refused body still leaves both shapes allocated, so a caller may look at them after a
    // failed Parse, though their contents are not checked here.
    for (const char* body : bodies) {
        auto read = swftest::TagOf<CMorphShapeTagBase>(46, Hex(body));
        CMorphShape back;
        EXPECT_EQ(read->Parse(back), 0) << body;
        EXPECT_TRUE(back.m_startShape && back.m_endShape);
    }
    // Both shape pointers are null here, and Build has to refuse before it makes a buffer.
    CMorphShape empty;
    TagDefineMorphShape tag;
    EXPECT_EQ(tag.Build(empty), 0);
    EXPECT_EQ(tag.GetBuffer(), nullptr);
}

} // namespace
