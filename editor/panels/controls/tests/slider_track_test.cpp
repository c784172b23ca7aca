#include "editor/control_kit/slider_track.h"

#include <gtest/gtest.h>

namespace {

// The slider arrow's rectangle: a vertical slider 23 wide and 110 tall with 96 pixels of travel.
void Open(CSliderTrack& track, int bound1, int bound2, int value, int x, int y) {
    track.BeginDrag(10, 10, 30, 120, bound1, bound2, value, x, y, true);
}

TEST(SliderTrack, SizesFromTheRectangle) {
    struct Case {
        int l, t, r, b;
        bool horizontal;
        int width, height, trackLength;
    };
    const Case cases[] = {
        {10, 10, 30, 120, false, 23, 110, 96},
        {30, 120, 10, 10, false, 23, 110, 96}, // corners in either order
        {0, 0, 100, 20, true, 100, 23, 86},
        {0, 0, 25, 10, true, 60, 23, 11}, // the travel is taken before the minimum sizes
        {0, 0, 10, 20, false, 23, 60, 6},
    };
    for (const Case& c : cases) {
        CSliderTrack track;
        track.SetSize(c.l, c.t, c.r, c.b);
        EXPECT_EQ(track.IsHorizontal(), c.horizontal) << c.r;
        EXPECT_EQ(track.GetWidth(), c.width) << c.r;
        EXPECT_EQ(track.GetHeight(), c.height) << c.r;
        EXPECT_EQ(track.GetTrackLength(), c.trackLength) << c.r;
    }
}

TEST(SliderTrack, ThePressedValueLiesUnderThePointerAndDragsMapToTheRange) {
    struct Case {
        int bound1, bound2, value;
        int dragY; // relative to the press
        int expected;
    };
    const Case cases[] = {
        {0, 255, 255, 0, 255},   // R = 255: the thumb at the top, under the pointer
        {0, 255, 255, -50, 255}, // above the groove keeps the maximum
        {0, 255, 255, 200, 0},   // below it gives the minimum
        {0, 255, 0, 0, 2},       // at the bottom (the thumb's centre is one pixel above the groove's end)
        {0, 40, 40, 0, 40},      // the stroke width: 10 at the top in quarter steps
        {40, 0, 40, 0, 40},      // bounds in reverse order
        {0, 40, 20, -24, 30},    // 24 pixels up from the middle
        {0, 40, 99, 0, 40},      // a value beyond the range is clamped
        {5, 5, 5, 0, 5},         // an empty range: no division, the thumb at the start
        {5, 5, 5, 300, 5},
    };
    for (const Case& c : cases) {
        CSliderTrack track;
        Open(track, c.bound1, c.bound2, c.value, 200, 300);
        EXPECT_EQ(track.DragTo(200, 300 + c.dragY), c.expected) << c.value << " " << c.dragY;
        EXPECT_GE(track.GetValue(), track.GetMinimum());
        EXPECT_LE(track.GetValue(), track.GetMaximum());
    }
}

TEST(SliderTrack, GeometryOfAVerticalSlider) {
    CSliderTrack track;
    Open(track, 0, 255, 255, 200, 300);
    // d = 96: the body ends 103 pixels below the press, the groove runs from the press up and down.
    EXPECT_EQ(track.GetBody(), (TrackRect{185, 293, 208, 403}));
    EXPECT_EQ(track.GetGroove(), (TrackRect{194, 299, 199, 397}));
    EXPECT_EQ(track.GetThumbLane(), (TrackRect{187, 294, 205, 402}));
    EXPECT_EQ(track.GetThumb(), (TrackRect{187, 296, 204, 305})); // centred on the press
    track.EndDrag();
    EXPECT_EQ(track.GetWindow(), nullptr);
}

TEST(SliderTrack, AHorizontalSliderRunsLeftToRight) {
    CSliderTrack track;
    track.BeginDrag(0, 0, 100, 20, 0, 86, 43, 500, 100, true); // 86 pixels of travel, one per unit
    EXPECT_TRUE(track.IsHorizontal());
    EXPECT_EQ(track.GetValue(), 44); // the groove starts a pixel before the value's place
    EXPECT_EQ(track.DragTo(510, 100), 54);
    EXPECT_EQ(track.DragTo(0, 100), 0);
    EXPECT_EQ(track.DragTo(2000, 100), 86);
}

} // namespace
