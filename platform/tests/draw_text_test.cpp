/*
 * Checks text measurement against relations that hold for a font, not against exact widths: two
 * letters are twice as wide as one, and double the size gives double the extents. The tests need
 * DejaVu Sans and DejaVu Sans Mono installed, since the first compares the family name actually
 * found with the one asked for.
 */
#include "platform/draw_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quarnel {
namespace {

TEST(DrawText, WidthGrowsWithTextAndSizeAndHeightIsAscentPlusDescent) {
    const TextMeasurer sans({"DejaVu Sans", 20});
    ASSERT_TRUE(sans.IsValid());
    EXPECT_EQ(sans.Family(), "DejaVu Sans");
    const TextExtents one = sans.Measure("M"), two = sans.Measure("MM"), none = sans.Measure("");
    EXPECT_GT(one.width, 5);
    EXPECT_NEAR(two.width, 2 * one.width, 1);
    EXPECT_EQ(none.width, 0);
    EXPECT_GT(one.ascent, 10);
    EXPECT_LT(one.ascent, 25);
    EXPECT_GT(one.descent, 0);
    EXPECT_DOUBLE_EQ(one.height, one.ascent + one.descent);
    // Height comes from the font and not from the letters, so empty text is as tall as any other.
    EXPECT_DOUBLE_EQ(none.height, one.height);

    const TextExtents big = MeasureText({"DejaVu Sans", 40}, "MM");
    // The tolerance is a tenth of the width because glyph widths may be rounded differently at the
    // two sizes.
    EXPECT_NEAR(big.width, 2 * two.width, 0.1 * big.width);
    EXPECT_NEAR(big.ascent, 2 * one.ascent, 2);
}

TEST(DrawText, StyleMattersAndBadInputStillMeasures) {
    const double regular = MeasureText({"DejaVu Sans", 20}, "Hello world").width;
    EXPECT_GT(MeasureText({"DejaVu Sans", 20, true}, "Hello world").width, regular);
    EXPECT_GT(MeasureText({"DejaVu Sans Mono", 20}, "iiii").width, MeasureText({"DejaVu Sans", 20}, "iiii").width);
    // An unknown family falls back to the closest font.
    const TextMeasurer fallback({"No Such Family 123", 20});
    EXPECT_FALSE(fallback.Family().empty());
    EXPECT_NE(fallback.Family(), "No Such Family 123");
    EXPECT_GT(fallback.Measure("Hello").width, 0);

    // Malformed UTF-8 is measured and does not spoil the font for later calls.
    const TextMeasurer m({"DejaVu Sans", 20});
    const double before = m.Measure("abc").width;
    EXPECT_GT(m.Measure("a\xFF\xFE"
                        "b")
                  .width,
              m.Measure("ab").width); // the bad bytes count as U+FFFD
    // Exact equality is meant here: the same measurer must give the same width after the malformed
    // text.
    EXPECT_EQ(m.Measure("abc").width, before);
    EXPECT_EQ(MeasureText({"DejaVu Sans", 0}, "abc").width, 0); // a zero size measures nothing
    EXPECT_FALSE(TextMeasurer({"DejaVu Sans", NAN}).IsValid());
}

} // namespace
} // namespace quarnel
