// Break Apart's glyph shapes against FreeType's own rendering of the glyph: the even-odd fill of the
// shape's regions covers the pixels the font covers, but for the pixels on the outline's edge.
#include "editor/stage/operations/shape_factory.h"

#include "editor/stage/operations/tests/ops_fakes.h"
#include "model/fonts/font_objects.h"
#include "model/fonts/system_font_list.h"
#include "model/text_run.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace {

constexpr int kSize = 96;

// The shape's outlines as polygons of the model's own flattening.
std::vector<std::vector<CPoint2D>> Polygons(CShapeElement& shape) {
    shape.RecomputeRegionPoints();
    std::vector<std::vector<CPoint2D>> out;
    for (const CFillRegion& region : shape.m_regions) {
        std::vector<CPoint2D> polygon{region.m_start};
        for (const std::vector<CPoint2D>& polyline : *region.m_polylines)
            polygon.insert(polygon.end(), polyline.begin() + 1, polyline.end());
        out.push_back(std::move(polygon));
    }
    return out;
}

bool EvenOddInside(const std::vector<std::vector<CPoint2D>>& polygons, double x, double y) {
    bool inside = false;
    for (const auto& polygon : polygons)
        for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
            const CPoint2D &a = polygon[i], &b = polygon[j];
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
    return inside;
}

class GlyphShapeTest : public OpsTest {
protected:
    void SetUp() override {
        OpsTest::SetUp();
        const FontFamilyEntry* family = GetSystemFontList()->FindFamily("DejaVu Sans");
        if (!family || family->styles.empty())
            GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
        ASSERT_EQ(FT_Init_FreeType(&library), 0);
        ASSERT_EQ(FT_New_Face(library, family->styles.front().path.c_str(), 0, &face), 0);
        ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, kSize), 0);
    }
    void TearDown() override {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
        OpsTest::TearDown();
    }

    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

TEST_F(GlyphShapeTest, EvenOddFillMatchesTheFontsBitmap) {
    for (const char16_t c : std::u16string(u"oB8%\u00E9")) {
        CTextRun run("DejaVu Sans", kSize);
        run.SetCharacter(c);
        run.m_fontWeight = 400;
        run.m_italic = 0;
        run.m_x = 7;
        run.m_y = 3;
        ASSERT_TRUE(run.BuildGlyphs());
        CInstance text;
        text.m_positionX = 100;
        text.m_positionY = 200;
        const std::unique_ptr<CInstance> glyph = CreateGlyphInstance(run, text, 100, 200);
        ASSERT_TRUE(glyph) << int(c);
        CShapeElement* shape = M().FindShape(glyph->FirstElementId());
        ASSERT_TRUE(shape);
        EXPECT_EQ(shape->m_compoundMark, 1);
        const auto polygons = Polygons(*shape);

        ASSERT_EQ(FT_Load_Char(face, c, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP), 0);
        FT_BBox box;
        FT_Outline_Get_CBox(&face->glyph->outline, &box);
        ASSERT_EQ(FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL), 0);
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        // Both boxes hold every outline point, controls included: they give the offset between the two.
        const double ox = shape->m_left - box.xMin / 64.0, oy = shape->m_top + box.yMax / 64.0;
        int inside = 0, mismatches = 0;
        for (unsigned j = 0; j < bitmap.rows; ++j)
            for (unsigned i = 0; i < bitmap.width; ++i) {
                const int coverage = bitmap.buffer[j * unsigned(bitmap.pitch) + i];
                if (coverage > 32 && coverage < 224)
                    continue; // an edge pixel
                const double x = face->glyph->bitmap_left + i + 0.5 + ox;
                const double y = -(face->glyph->bitmap_top - double(j) - 0.5) + oy;
                const bool filled = EvenOddInside(polygons, x, y);
                inside += filled;
                mismatches += filled != (coverage >= 224);
            }
        EXPECT_EQ(mismatches, 0) << int(c);
        EXPECT_GT(inside, 200) << int(c);
    }
}

// The fill sides: of two outlines, one inside the other, the inner one is the hole (filled on its side 0),
// the outer one filled on its side 1; two outlines side by side are both filled on side 1.
TEST_F(GlyphShapeTest, HolesAndNeighbours) {
    for (const char16_t c : {u'o', u'i'}) {
        CTextRun run("DejaVu Sans", kSize);
        run.SetCharacter(c);
        run.m_italic = 0;
        ASSERT_TRUE(run.BuildGlyphs());
        const std::unique_ptr<CInstance> glyph = CreateGlyphInstance(run, CInstance(), 0, 0);
        ASSERT_TRUE(glyph);
        CShapeElement* shape = M().FindShape(glyph->FirstElementId());
        ASSERT_EQ(shape->m_regions.size(), 2u) << int(c);
        const auto polygons = Polygons(*shape);
        auto sides = [&](size_t k) {
            const CFillRegion& r = shape->m_regions[k];
            return std::pair<bool, bool>(r.m_sideFill0 == shape->m_fillStyleId, r.m_sideFill1 == shape->m_fillStyleId);
        };
        // Which outline holds the other's first point.
        const bool firstHoldsSecond = EvenOddInside({polygons[0]}, polygons[1][0].x, polygons[1][0].y);
        const bool secondHoldsFirst = EvenOddInside({polygons[1]}, polygons[0][0].x, polygons[0][0].y);
        if (c == u'o') {
            ASSERT_NE(firstHoldsSecond, secondHoldsFirst);
            const size_t inner = firstHoldsSecond ? 1 : 0;
            EXPECT_EQ(sides(inner), std::pair(true, false));
            EXPECT_EQ(sides(1 - inner), std::pair(false, true));
        } else {
            EXPECT_FALSE(firstHoldsSecond || secondHoldsFirst);
            EXPECT_EQ(sides(0), std::pair(false, true));
            EXPECT_EQ(sides(1), std::pair(false, true));
        }
    }
}

// Nothing for a line break, a space or a run without outline; a raised character is half size; the
// position follows the text instance's scale and turn.
TEST_F(GlyphShapeTest, RunsWithoutGlyphsAndPlacement) {
    CTextRun space("DejaVu Sans", kSize);
    space.SetCharacter(u' ');
    space.BuildGlyphs();
    CTextRun lineBreak("DejaVu Sans", kSize);
    lineBreak.SetCharacter(13);
    CTextRun bare("DejaVu Sans", kSize);
    bare.SetCharacter(u'x');
    const CInstance text;
    EXPECT_EQ(CreateGlyphInstance(space, text, 0, 0), nullptr);
    EXPECT_EQ(CreateGlyphInstance(lineBreak, text, 0, 0), nullptr);
    EXPECT_EQ(CreateGlyphInstance(bare, text, 0, 0), nullptr);

    CTextRun run("DejaVu Sans", kSize);
    run.SetCharacter(u'l');
    run.m_italic = 0;
    ASSERT_TRUE(run.BuildGlyphs());
    auto full = CreateGlyphInstance(run, text, 0, 0);
    run.m_charPosition = 2;
    const std::vector<CPoint2D> before = run.m_outlinePoints;
    auto raised = CreateGlyphInstance(run, text, 0, 0);
    ASSERT_TRUE(full && raised);
    const CShapeElement* a = M().FindShape(full->FirstElementId());
    const CShapeElement* b = M().FindShape(raised->FirstElementId());
    EXPECT_DOUBLE_EQ(b->m_bottom - b->m_top, (a->m_bottom - a->m_top) / 2);
    ASSERT_EQ(run.m_outlinePoints.size(), before.size()); // the run keeps its own outline
    EXPECT_TRUE(run.m_outlinePoints.front().IsSamePoint(before.front()));
    // The glyph's centre, scaled 2 across and turned a quarter by the text instance.
    CInstance turned;
    turned.m_transformKind = 4;
    turned.m_a = 0, turned.m_b = 1, turned.m_c = 1, turned.m_d = 0;
    turned.m_scaleX = 2;
    run.m_charPosition = 0;
    auto placed = CreateGlyphInstance(run, turned, 10, 20);
    const double cx = full->m_positionX, cy = full->m_positionY;
    EXPECT_NEAR(placed->m_positionX, 10 - cy, 1e-9);
    EXPECT_NEAR(placed->m_positionY, 20 + 2 * cx, 1e-9);
}

} // namespace
