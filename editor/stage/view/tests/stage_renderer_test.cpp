// The stage's pictures on buffers: pasteboard, stage, canvas border rings and grid; the white symbol area;
// ruler marks, labels and bands; corner boxes; snapping to the painted grid; the Grid dialog's rules.
#include "editor/stage/view/grid_pane_rules.h"
#include "editor/stage/view/stage_renderer.h"
#include "model/editor_state.h"

#include <gtest/gtest.h>

namespace {

using quarnel::PixelBuffer;

constexpr uint32_t kStagePixel = 0xFF996633; // COLORREF 0x336699
constexpr uint32_t kGridPixel = 0xFFC0C0C0;

uint32_t Ring(int k) {
    return 0xFF000000u | kCanvasRingRgb[k];
}

StageBackground Scene(double zoom, double scrollX, double scrollY) {
    StageBackground s;
    s.hasView = true;
    s.view = ViewTransform{1725, 1800, scrollX, scrollY, zoom, 22};
    s.stageWidth = 550;
    s.stageHeight = 400;
    s.stageColour = 0x336699;
    s.canvasBorder = true;
    return s;
}

TEST(StageBackgroundPixels, PasteboardStageAndTheThirteenRings) {
    PixelBuffer pixels(800, 600);
    // The stage from (147, 122) to (697, 522).
    PaintBackgroundPixels(pixels, Scene(1.0, 1600, 1700));
    struct Probe {
        int x, y;
        uint32_t pixel;
    } probes[] = {
        {50, 50, kPasteboardPixel}, {400, 300, kStagePixel}, {148, 123, kStagePixel},
        {400, 122, Ring(0)},        {147, 300, Ring(0)},     {697, 300, Ring(0)},  {400, 522, Ring(0)},
        {400, 119, Ring(3)},        {700, 300, Ring(3)},     {140, 300, Ring(7)},  {400, 529, Ring(7)},
        {400, 534, Ring(12)},       {709, 300, Ring(12)},    {135, 110, Ring(12)}, {400, 535, kPasteboardPixel},
        {710, 300, kPasteboardPixel},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(pixels.Pixel(p.x, p.y), p.pixel) << p.x << ", " << p.y;

    // Without the border no ring, and a stage partly outside the client is clamped.
    StageBackground plain = Scene(1.0, 1800, 1700); // the stage from x -53
    plain.canvasBorder = false;
    PaintBackgroundPixels(pixels, plain);
    EXPECT_EQ(pixels.Pixel(0, 300), kStagePixel);
    EXPECT_EQ(pixels.Pixel(496, 300), kStagePixel);
    EXPECT_EQ(pixels.Pixel(497, 300), kPasteboardPixel);
    EXPECT_EQ(pixels.Pixel(400, 121), kPasteboardPixel);
}

TEST(StageBackgroundPixels, GridLinesFromTheStageCornerAndTheOriginThatSnappingUses) {
    PixelBuffer pixels(800, 600);
    StageBackground scene = Scene(1.0, 1600, 1700);
    scene.showGrid = true;
    const StageGridState grid = PaintBackgroundPixels(pixels, scene);
    EXPECT_EQ(grid.stepX, 24);
    // The first lines inside the widened stage are the stage's own corner lines, one step back.
    EXPECT_EQ(grid.originX, 147 - 24);
    EXPECT_EQ(grid.originY, 122 - 24);
    EXPECT_EQ(pixels.Pixel(171, 300), kGridPixel);
    EXPECT_EQ(pixels.Pixel(172, 300), kStagePixel);
    EXPECT_EQ(pixels.Pixel(172, 314), kGridPixel); // a whole row
    EXPECT_EQ(pixels.Pixel(147, 300), kGridPixel); // over ring 0
    EXPECT_EQ(pixels.Pixel(171, 100), kPasteboardPixel); // the grid stays on the stage and its border

    // Spacing 4 at 10 %: one pixel apart, so the area is all grid; its first row and column are not.
    scene = Scene(0.1, 0, 0); // stage (194, 202)-(249, 242), border to 261, 254
    scene.showGrid = true;
    scene.gridWidth = scene.gridHeight = 4;
    const StageGridState fine = PaintBackgroundPixels(pixels, scene);
    EXPECT_EQ(fine.stepX, 1);
    EXPECT_EQ(fine.stepY, 1);
    for (auto [x, y] : {std::pair{183, 191}, {200, 220}, {201, 220}, {261, 254}})
        EXPECT_EQ(pixels.Pixel(x, y), kGridPixel) << x << ", " << y;
    EXPECT_EQ(pixels.Pixel(182, 220), Ring(12));
    EXPECT_EQ(pixels.Pixel(262, 220), kPasteboardPixel);
}

TEST(StageBackgroundPixels, ASymbolIsWhiteWithTheGridOverTheWholeDrawingArea) {
    PixelBuffer pixels(800, 600);
    StageBackground symbol;
    symbol.hasView = true;
    symbol.symbol = true;
    symbol.view = ViewTransform{2000, 2000, 1616, 1700, 1.0, 22}; // registration point at (406, 322)
    symbol.canvasBorder = true;
    PaintBackgroundPixels(pixels, symbol);
    for (auto [x, y] : {std::pair{0, 0}, {406, 322}, {799, 599}})
        EXPECT_EQ(pixels.Pixel(x, y), 0xFFFFFFFF);

    symbol.showGrid = true;
    PaintBackgroundPixels(pixels, symbol);
    EXPECT_EQ(pixels.Pixel(46, 100), kGridPixel);
    EXPECT_EQ(pixels.Pixel(47, 100), 0xFFFFFFFF);
    EXPECT_EQ(pixels.Pixel(22, 100), 0xFFFFFFFF); // the line on the ruler's edge is the area's first column
    EXPECT_EQ(pixels.Pixel(766, 100), kGridPixel);
    EXPECT_EQ(pixels.Pixel(790, 100), 0xFFFFFFFF); // past the drawing area
    EXPECT_EQ(pixels.Pixel(500, 34), kGridPixel);
    EXPECT_EQ(pixels.Pixel(500, 590), 0xFFFFFFFF); // the scroll-bar band

    symbol.view.zoom = 0.1;
    symbol.gridWidth = symbol.gridHeight = 4;
    PaintBackgroundPixels(pixels, symbol);
    for (auto [x, y] : {std::pair{100, 100}, {700, 500}, {23, 23}, {783, 583}})
        EXPECT_EQ(pixels.Pixel(x, y), kGridPixel) << x << ", " << y;
    EXPECT_EQ(pixels.Pixel(10, 10), 0xFFFFFFFF);
}

TEST(StageRulers, StepsByZoom) {
    struct Case {
        double zoom;
        int32_t step;
    } cases[] = {{0.05, 600}, {0.1, 600}, {0.11, 600}, {0.12, 500}, {0.15, 500}, {0.2, 400}, {0.28, 300},
                 {0.3, 200},  {0.5, 200}, {0.75, 100}, {1, 100},    {1.5, 50},   {2, 50},    {3, 20},
                 {4, 10},     {10, 10},   {12, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(RulerSteps(c.zoom), c.step) << c.zoom;
}

TEST(StageRulers, MarksLeftOfTheStageCarryNegativeLabelsAndMiddleMarksComeWithStepsOf10And50) {
    // Step 100 at 100 %: a mark every 10 pixels, each 10 units; the stage corner at 147.
    const std::vector<RulerMark> marks = RulerMarks(22, 783, 147, 10, 10);
    ASSERT_FALSE(marks.empty());
    EXPECT_EQ(marks.front().position, 27);
    EXPECT_EQ(marks.back().position, 777);
    auto at = [&](int32_t position) {
        for (const RulerMark& m : marks)
            if (m.position == position)
                return m;
        ADD_FAILURE() << "no mark at " << position;
        return RulerMark{};
    };
    EXPECT_TRUE(at(47).labelled);
    EXPECT_EQ(at(47).label, -100);
    EXPECT_EQ(at(47).length, 19);
    EXPECT_EQ(at(147).label, 0);
    EXPECT_EQ(at(247).label, 100);
    EXPECT_FALSE(at(157).labelled);
    EXPECT_EQ(at(157).length, 6);
    EXPECT_EQ(at(167).length, 6); // steps of 100: no middle marks
    // Step 50 at 150 %: 7 pixels, 5 units; even marks middle length.
    const std::vector<RulerMark> fifty = RulerMarks(22, 400, 100, 7, 5);
    for (const RulerMark& m : fifty) {
        const int i = (m.position - 100) / 7;
        EXPECT_EQ(m.length, i % 10 == 0 ? 19 : i % 2 == 0 ? 9 : 6) << m.position;
    }
    EXPECT_TRUE(RulerMarks(22, 400, 100, 0, 5).empty());
}

TEST(StageRulers, BandsTicksAndALabelAreDrawnOnlyWithRulers) {
    PixelBuffer pixels(800, 600, 0xFFFFFFFF);
    const ViewTransform view{1725, 1800, 1600, 1700, 1.0, 22}; // stage corner at (147, 122)
    const RulerSpacing spacing = DrawRulers(pixels, 22, &view);
    EXPECT_EQ(spacing.step, 100);
    EXPECT_EQ(spacing.stepPixels, 100);
    const uint32_t band = PixelOfColorref(kRulerBandColour);
    EXPECT_EQ(pixels.Pixel(300, 18), band);
    EXPECT_EQ(pixels.Pixel(5, 400), band);
    EXPECT_EQ(pixels.Pixel(147, 10), 0xFF000000); // the major tick at the stage's left edge
    EXPECT_EQ(pixels.Pixel(300, 21), PixelOfColorref(0xF6E396));
    EXPECT_EQ(pixels.Pixel(10, 122), 0xFF000000); // the vertical ruler's major tick
    EXPECT_EQ(pixels.Pixel(400, 300), 0xFFFFFFFF);
    // The label "0" right of the tick, and a rotated one below the vertical tick.
    auto darkIn = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if ((pixels.Pixel(x, y) & 0xFF) < 128)
                    return true;
        return false;
    };
    EXPECT_TRUE(darkIn(149, 4, 157, 16));
    EXPECT_TRUE(darkIn(3, 124, 14, 132));

    PixelBuffer none(800, 600, 0xFFFFFFFF);
    DrawRulers(none, 0, &view);
    PaintCorners(none, 0);
    EXPECT_EQ(none.Pixel(5, 400), 0xFFFFFFFF);
    EXPECT_EQ(none.Pixel(147, 10), 0xFFFFFFFF);
    EXPECT_EQ(none.Pixel(5, 595), 0xFFFFFFFF); // no corner beside a ruler
    EXPECT_EQ(none.Pixel(795, 595), band);      // the box between the bars is always there
    PaintCorners(pixels, 22);
    EXPECT_EQ(pixels.Pixel(10, 595), band);
    EXPECT_EQ(pixels.Pixel(790, 10), band);
}

TEST(StageSnapping, ModesOnBothSidesOfTheGridOrigin) {
    StageGridState grid;
    grid.stepX = grid.stepY = 24;
    grid.originX = 100;
    grid.originY = 50;
    struct Case {
        uint8_t mode;
        int32_t x, y, snappedX, snappedY;
    } cases[] = {
        {0, 107, 61, 107, 61},
        // Normal: within a third of a step to the line, past two thirds to the next, between left alone.
        {2, 107, 55, 100, 50},
        {2, 120, 69, 124, 74},
        {2, 112, 62, 112, 62},
        // Left of and above the origin the lines still lie every step: 76, 52 ... and 26, 2 ...
        {2, 80, 30, 76, 26},
        {2, 74, 20, 76, 26},
        {2, 66, 14, 66, 14},
        {4, 87, 37, 76, 26},
        {4, 89, 39, 100, 50},
        {4, 60, -20, 52, -22},
        {4, 130, 70, 124, 74},
    };
    for (const Case& c : cases) {
        grid.snapMode = c.mode;
        int32_t x = c.x, y = c.y;
        SnapToGrid(grid, x, y);
        EXPECT_EQ(x, c.snappedX) << int(c.mode) << ": " << c.x;
        EXPECT_EQ(y, c.snappedY) << int(c.mode) << ": " << c.y;
    }
    // Before the first paint: exact, 24 pixels from 0.
    int32_t x = -13, y = 35;
    SnapToGrid(StageGridState{}, x, y);
    EXPECT_EQ(x, -24);
    EXPECT_EQ(y, 24);
}

TEST(StageRendererBuffers, ANewSizePaintsTheBackgroundAndModeZeroPutsTheSavedCopyBack) {
    StageRenderer renderer;
    const StageBackground scene = Scene(1.0, 1600, 1700);
    EXPECT_EQ(renderer.BackgroundBytes(), -1);
    EXPECT_TRUE(renderer.PrepareBackBuffer(800, 600, 0, scene));
    EXPECT_EQ(renderer.BackgroundBytes(), 800 * 600 * 4);
    renderer.BackBuffer().FillRect({300, 300, 10, 10}, 0xFF000000); // a frame drawn over it
    EXPECT_FALSE(renderer.PrepareBackBuffer(800, 600, 0, scene));
    EXPECT_EQ(renderer.BackBuffer().Pixel(305, 305), kStagePixel);
    const StageBackground moved = Scene(1.0, 1500, 1700); // the stage from x 247
    EXPECT_FALSE(renderer.PrepareBackBuffer(800, 600, 0, moved));
    EXPECT_EQ(renderer.BackBuffer().Pixel(200, 300), kStagePixel); // still the saved background
    EXPECT_TRUE(renderer.PrepareBackBuffer(800, 600, 3, moved));
    EXPECT_EQ(renderer.BackBuffer().Pixel(200, 300), kPasteboardPixel);
    EXPECT_EQ(renderer.BackBuffer().Pixel(300, 300), kStagePixel);
    EXPECT_EQ(renderer.Background(), renderer.BackBuffer());
}

TEST(GridPaneRules, SnapControlsSnapModeAndTheStoredValues) {
    struct Case {
        int mode;
        bool snap, normal, exact, enabled, touched;
    } cases[] = {{0, false, true, false, false, true},
                 {1, false, true, false, false, true},
                 {2, true, true, false, true, true},
                 {4, true, false, true, true, true},
                 {3, true, true, false, false, false}};
    for (const Case& c : cases) {
        const GridSnapControls g = SnapControlsFor(c.mode);
        EXPECT_EQ(g.snapChecked, c.snap) << c.mode;
        EXPECT_EQ(g.normalChecked, c.normal) << c.mode;
        EXPECT_EQ(g.exactChecked, c.exact) << c.mode;
        EXPECT_EQ(g.radiosEnabled, c.enabled) << c.mode;
        EXPECT_EQ(g.radiosTouched, c.touched) << c.mode;
    }
    EXPECT_EQ(ReadSnapMode(false, true), 0);
    EXPECT_EQ(ReadSnapMode(true, true), 2);
    EXPECT_EQ(ReadSnapMode(true, false), 4);
    for (auto [from, to] : {std::pair{0, 2}, {1, 2}, {2, 0}, {4, 0}})
        EXPECT_EQ(ToggledSnapMode(uint8_t(from)), to) << from;

    CEditorState state;
    StoreGridValues({1, 12, 40, 4, 0x123456}, state);
    EXPECT_TRUE(state.m_showGrid);
    EXPECT_EQ(state.m_gridWidth, 12);
    EXPECT_EQ(state.m_gridHeight, 40);
    EXPECT_EQ(state.m_snapMode, 4);
    EXPECT_EQ(state.m_gridColour, 0x123456u);
    EXPECT_EQ(GridValuesOf(state).width, 12);
}

} // namespace
