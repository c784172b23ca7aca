// The effect settings sheet's page rules without widgets: what the pages start from, which controls the
// check boxes enable, and that applying writes only the pages' own fields.
#include "effects/wizard_core/effect_option_pages_core.h"

#include "model/effect_inf.h"

#include <gtest/gtest.h>

namespace {

TEST(EffectOptionPages, TheBorderSliderStartsAtTheWholeWidthInQuarterSteps) {
    struct Case {
        double width;
        int slider;
    } cases[] = {{2.5, 8}, {0.0, 0}, {0.75, 0}, {3.0, 12}, {9.99, 36}, {10.0, 40}, {25.0, 40}, {-1.0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(BorderSliderValue(c.width), c.slider) << c.width;
}

TEST(EffectOptionPages, EachCheckBoxEnablesOnlyItsOwnControls) {
    struct Case {
        bool breakApart, addBorder, customFill;
        TextOptionEnabling expected;
    } cases[] = {
        {true, true, true, {true, true, true, true, true}},
        // Break apart off disables Add border and Custom fill only; what they govern follows their own check.
        {false, true, true, {false, false, true, true, true}},
        {false, false, false, {false, false, false, false, false}},
        {true, false, true, {true, true, false, false, true}},
        {true, true, false, {true, true, true, true, false}},
    };
    for (const Case& c : cases) {
        TextOptionValues values;
        values.breakApart = c.breakApart;
        values.addBorder = c.addBorder;
        values.customFill = c.customFill;
        const TextOptionEnabling e = TextOptionEnablingOf(values);
        SCOPED_TRACE(std::to_string(c.breakApart) + std::to_string(c.addBorder) + std::to_string(c.customFill));
        EXPECT_EQ(e.addBorder, c.expected.addBorder);
        EXPECT_EQ(e.customFill, c.expected.customFill);
        EXPECT_EQ(e.borderWidth, c.expected.borderWidth);
        EXPECT_EQ(e.borderColour, c.expected.borderColour);
        EXPECT_EQ(e.fillType, c.expected.fillType);
    }
}

TEST(EffectOptionPages, ApplyingWritesThePagesFieldsAndKeepsEveryOther) {
    CEffectInf info(CEffectInf::Entrance, 7);
    info.m_breakApart = false;
    info.m_borderWidth = 2.5f;
    info.m_borderColour = 0x123456;
    info.m_fillType = 3;
    info.m_fillColour = 0x64FF0000;
    info.m_gradientAngle = 45;
    info.m_loop = false;
    info.m_interval = 9;
    info.m_moveX = 300;
    const CEffectInf before = info;

    // Read back unchanged, applying what the pages showed changes nothing.
    ApplyTextOptions(TextOptionsOf(info), info);
    ApplyMotionOptions(MotionOptionsOf(info), info);
    EXPECT_TRUE(info.IsEqual(before));

    ApplyTextOptions({true, true, 4.25, 0x00FF00, true, 1}, info);
    EXPECT_TRUE(info.m_breakApart);
    EXPECT_TRUE(info.m_addBorder);
    EXPECT_FLOAT_EQ(info.m_borderWidth, 4.25f);
    EXPECT_EQ(info.m_borderColour, 0x00FF00);
    EXPECT_TRUE(info.m_customFill);
    EXPECT_EQ(info.m_fillType, 1);
    // The Motion page's fields and everything the sheet does not edit keep their values.
    EXPECT_FALSE(info.m_loop);
    EXPECT_EQ(info.m_interval, 9);
    EXPECT_EQ(info.m_fillColour, 0x64FF0000);
    EXPECT_EQ(info.m_gradientAngle, 45);
    EXPECT_EQ(info.m_moveX, 300);

    ApplyMotionOptions({true, 2}, info);
    EXPECT_TRUE(info.m_loop);
    EXPECT_EQ(info.m_interval, 2);
    EXPECT_EQ(info.m_fillType, 1);
}

TEST(EffectOptionPages, ValuesTheListAndTrackBarCannotShow) {
    EXPECT_EQ(FillTypeSelection(2), 2);
    EXPECT_EQ(FillTypeSelection(4), -1);
    EXPECT_EQ(FillTypeSelection(-3), -1);
    CEffectInf info;
    info.m_interval = 40;
    EXPECT_EQ(MotionOptionsOf(info).interval, kIntervalMaximum);
}

} // namespace
