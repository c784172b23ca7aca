/*
 * Checks two steps on FreeType outlines: DecomposeOutline, which turns an outline into flagged
 * points in 1/1024 em, and ApplySyntheticStyle, which emboldens and slants an outline in place.
 * The outlines are made by hand, so the expected numbers can be worked out on paper and no font
 * file is needed. Input is in font units with y up; decomposed points have y down.
 */
#include "model/fonts/glyph_outline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A one-contour FreeType outline made by hand: each point with its FreeType tag.
struct HandOutline {
    // The outline holds raw pointers into these three vectors, so they must not grow once the
    // constructor has set it up, and a copy would still point at the source's arrays. Changes made
    // through the outline show up in points.
    std::vector<FT_Vector> points;
    std::vector<char> tags;
    std::vector<short> contourEnds;
    FT_Outline outline{};

    HandOutline(std::vector<std::pair<FT_Vector, char>> pts) {
        for (auto& [v, tag] : pts) {
            points.push_back(v);
            tags.push_back(tag);
        }
        // FreeType stores the index of a contour's last point, not a count: four points give 3.
        contourEnds.push_back(static_cast<short>(points.size() - 1));
        outline.n_contours = 1;
        outline.n_points = static_cast<short>(points.size());
        outline.points = points.data();
        outline.tags = tags.data();
        outline.contours = contourEnds.data();
    }
};

constexpr char On = FT_CURVE_TAG_ON;
constexpr char Conic = FT_CURVE_TAG_CONIC;
constexpr char Cubic = FT_CURVE_TAG_CUBIC;

// A point without its styleSet, which the tests check apart, with the equality that comparing
// whole vectors needs.
struct Pt {
    int32_t x, y;
    uint8_t flags;
    bool operator==(const Pt&) const = default;
};

std::vector<Pt> Simple(const std::vector<GlyphOutlinePoint>& points) {
    std::vector<Pt> out;
    for (const auto& p : points)
        out.push_back({p.x, p.y, p.flags});
    return out;
}

std::string Show(const std::vector<Pt>& pts) {
    std::string s;
    for (const auto& p : pts)
        s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + " f" + std::to_string(p.flags) + ") ";
    return s;
}

TEST(DecomposeOutline, SegmentsBecomeFlaggedPointsIn1024thsOfAnEmWithYDown) {
    struct Case {
        const char* name;
        unsigned unitsPerEm;
        std::vector<std::pair<FT_Vector, char>> input;
        std::vector<Pt> expected;
    };
    // In the expected points flag 1 starts a contour, 4 is a control point and 0 lies on the
    // curve; the start is repeated at the end. In the third case the controls (10,30) and (31,30)
    // meet at x = 41 / 2 = 20. In the fourth the midpoint's y is (-5 + -6) / 2 = -5, then -2.5 cut
    // to -2, which flips to 2.
    const std::vector<Case> cases = {
        {"lines close back to the start",
         1024,
         {{{0, 0}, On}, {{100, 0}, On}, {{100, 100}, On}, {{0, 100}, On}},
         {{0, 0, 1}, {100, 0, 0}, {100, -100, 0}, {0, -100, 0}, {0, 0, 0}}},
        {"a quadratic gives its control and its end",
         1024,
         {{{0, 0}, On}, {{50, 100}, Conic}, {{100, 0}, On}},
         {{0, 0, 1}, {50, -100, 4}, {100, 0, 0}, {0, 0, 0}}},
        {"a cubic becomes two quadratics meeting at the halved sum of its controls",
         1024,
         {{{0, 0}, On}, {{10, 30}, Cubic}, {{31, 30}, Cubic}, {{40, 0}, On}},
         {{0, 0, 1}, {10, -30, 4}, {20, -30, 0}, {31, -30, 4}, {40, 0, 0}, {0, 0, 0}}},
        // 2048 units: halving truncates toward zero on both sides of the axes; the midpoint is
        // halved in font units first ((-3 + -4) / 2 = -3, then -1.5 -> -1).
        {"scaling and halving truncate toward zero",
         2048,
         {{{-3, 3}, On}, {{-3, -5}, Cubic}, {{-4, -6}, Cubic}, {{5, -7}, On}},
         {{-1, -1, 1}, {-1, 2, 4}, {-1, 2, 0}, {-2, 3, 4}, {2, 3, 0}, {-1, -1, 0}}},
    };
    for (const Case& c : cases) {
        HandOutline hand(c.input);
        std::vector<GlyphOutlinePoint> points(3); // stale content must go
        ASSERT_TRUE(quarnel::DecomposeOutline(hand.outline, c.unitsPerEm, points)) << c.name;
        EXPECT_EQ(Simple(points), c.expected) << c.name << ": " << Show(Simple(points));
        for (const auto& p : points)
            EXPECT_EQ(p.styleSet, 0) << c.name;
    }
}

TEST(DecomposeOutline, NoEmSizeGivesNothing) {
    // An em of 0 leaves nothing to scale by, so the call must fail and still clear the stale
    // points.
    HandOutline hand({{{0, 0}, On}, {{10, 0}, On}});
    std::vector<GlyphOutlinePoint> points(2);
    EXPECT_FALSE(quarnel::DecomposeOutline(hand.outline, 0, points));
    EXPECT_TRUE(points.empty());
}

TEST(ApplySyntheticStyle, BoldWidensByOneFiftySixthEmAndItalicShearsAfterIt) {
    // A 1000-unit square, counter-clockwise as TrueType outer contours are not: FreeType finds out itself.
    const std::vector<std::pair<FT_Vector, char>> square = {
        {{0, 0}, On}, {{0, 1000}, On}, {{1000, 1000}, On}, {{1000, 0}, On}};
    // The control box equals the true bounds here, since the square has no curves.
    auto box = [](FT_Outline& o) {
        FT_BBox b;
        FT_Outline_Get_CBox(&o, &b);
        return b;
    };
    {
        HandOutline hand(square);
        quarnel::ApplySyntheticStyle(hand.outline, 2048, 0);
        FT_BBox b = box(hand.outline);
        EXPECT_EQ(b.xMax - b.xMin, 1000);
    }
    {
        HandOutline hand(square);
        quarnel::ApplySyntheticStyle(hand.outline, 2048, kFontStyleBold);
        FT_BBox b = box(hand.outline);
        EXPECT_EQ(b.xMax - b.xMin, 1000 + 2048 / 56);
        EXPECT_EQ(b.yMax - b.yMin, 1000 + 2048 / 56);
    }
    {
        HandOutline hand(square);
        quarnel::ApplySyntheticStyle(hand.outline, 2048, kFontStyleItalic);
        // x' = x * 0xFFFF/0x10000 + y * 0x4E00/0x10000, y' = y * 0xFFFF/0x10000 (rounded).
        EXPECT_EQ(hand.points[1].x, 305);
        EXPECT_EQ(hand.points[1].y, 1000);
        EXPECT_EQ(hand.points[2].x, 1305);
        EXPECT_EQ(hand.points[3].x, 1000);
        EXPECT_EQ(hand.points[3].y, 0);
    }
    {
        // Bold first, then the shear: emboldening keeps the bottom-left corner and grows up and right, and
        // the raised top edge (y = 1036) is what gets sheared.
        HandOutline hand(square);
        quarnel::ApplySyntheticStyle(hand.outline, 2048, kFontStyleBold | kFontStyleItalic);
        FT_BBox b = box(hand.outline);
        // The top edge rises from 1000 by 2048 / 56 = 36. The right edge reaches 1036 as well, and
        // the shear then adds about 316.
        EXPECT_EQ(b.yMax, 1036);
        EXPECT_NEAR(b.xMax, 1036 + 1036 * 0x4E00 / 65536.0, 1.0);
    }
}

} // namespace
