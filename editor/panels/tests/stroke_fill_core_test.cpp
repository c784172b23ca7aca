// The stroke and fill pane without its window: the hue table and square, the stops, the controls shown per
// target and kind, the colour boxes, what an edit applies, picture import and a bound shape.
#include "editor/panels/tests/stroke_fill_fakes.h"

#include "editor/stage/operations/picture_factory.h"
#include "editor/stage/operations/tests/gif_writer.h"
#include "model/movie_model.h"
#include "model/shape_element.h"
#include "platform/paths.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace ShapePane;

namespace {

// Plays the user's part against CShapeCore: a test writes a text or a kind into the fake view,
// calls the handler that a control or the mouse would, and reads the result from the view's state
// and the recorded operations. PaneFixture starts from the default style with an empty record, so
// call counts belong to the test's own edits. Colours are packed with red in the lowest byte, so
// 0x0000FF is red. The last tests go further and use real image files, and shapes whose styles
// live in a movie model.
uint32_t Rgb(int r, int g, int b) {
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
}

// The view and the operations are declared before the core because members are built in that order
// and the core is constructed from them.
struct PaneFixture : ::testing::Test {
    FakeShapeView view;
    RecordingShapeOps ops;
    CMovieModel movie;
    CShapeCore core{view, ops};

    void SetUp() override {
        // The operations get their movie before the core first runs, and the record is emptied
        // last so that the set-up leaves no calls in it.
        ops.movie = &movie;
        core.InitDefaultStyle();
        core.UpdateControls();
        ops.calls.clear();
    }
    // The stage showed a solid red fill and stored it.
    void ShowSolid(uint32_t colour = 0x0000FF) {
        // Leaves a stroke of width 1 and alpha 100 beside the fill; later tests count on these as
        // the stored values.
        core.SetStroke(1.0f, 0, 100);
        core.SetSolidFill(colour, 100);
        core.SyncSpectrumToColor();
        core.StoreStyle();
        ops.calls.clear();
    }
    // Lists positions in storage order, which is not sorted: a stop added between 0 and 255 comes
    // third.
    std::vector<int> Positions() const {
        std::vector<int> p;
        for (const ColorStop& s : core.Stops())
            p.push_back(s.position);
        return p;
    }
};

} // namespace

TEST(StrokeFillSpectrum, HueTableRunsRedToRedOneRowPerPixel) {
    const std::vector<uint32_t> t = Spectrum::BuildHueTable(Spectrum::kHueStep);
    ASSERT_EQ(t.size(), 87u);
    EXPECT_EQ(t[0], Rgb(255, 0, 0));
    // The rows go 0, 17, 35: the step is not a whole number, and its fraction carries over from
    // row to row.
    EXPECT_EQ(t[1], Rgb(255, 17, 0));
    EXPECT_EQ(t[2], Rgb(255, 35, 0));
    EXPECT_EQ(t[84], Rgb(255, 0, 32));
    EXPECT_EQ(t[85], Rgb(255, 0, 14));
    EXPECT_EQ(t[86], Rgb(255, 0, 0));
    // Red to yellow ends at (255, 229, 0) and yellow to green starts at (246, 255, 0).
    auto jump = std::find(t.begin(), t.end(), Rgb(255, 229, 0));
    // Stops here if the row is missing, since the next check reads the entry after it.
    ASSERT_NE(jump, t.end());
    EXPECT_EQ(*(jump + 1), Rgb(246, 255, 0));
}

TEST(StrokeFillSpectrum, NearestCellsOfRedAndWhiteLieInTheFirstSquare) {
    std::vector<std::vector<uint32_t>> palettes;
    for (uint32_t hue : Spectrum::BuildHueTable(Spectrum::kHueStep))
        palettes.push_back(Spectrum::BuildPalette(hue));
    const struct {
        uint32_t colour;
        int hue, x, y;
    } cases[] = {{Rgb(255, 0, 0), 0, 0, 0}, {Rgb(255, 255, 255), 0, 87, 0}, {Rgb(0, 0, 0), 0, 0, 86}};
    // Pure red heads both hue row 0 and row 86, so the expected hue 0 also fixes that the first of
    // equal matches wins. White sits at the right end of the top row, x 87 of 88 columns, and
    // black in the bottom row, y 86 of 87.
    for (const auto& c : cases) {
        const Spectrum::Cell cell = Spectrum::FindNearestColor(palettes, 88, 87, c.colour);
        EXPECT_EQ(cell.hue, c.hue) << std::hex << c.colour;
        EXPECT_EQ(cell.x, c.x) << std::hex << c.colour;
        EXPECT_EQ(cell.y, c.y) << std::hex << c.colour;
    }
}

TEST_F(PaneFixture, StopRules) {
    ASSERT_EQ(Positions(), (std::vector<int>{0, 255}));
    // A refused stop returns the selected index, so selecting 1 makes that answer differ from 0.
    core.SelectStop(1);
    // A taken position, then the ends of the bar.
    EXPECT_EQ(core.AddStop(255, 0, 100), 1);
    EXPECT_EQ(core.AddStopAt(kGradientBar.x - 20), 1);
    EXPECT_EQ(core.AddStopAt(kGradientBar.Right() + 20), 1);
    EXPECT_EQ(core.Stops().size(), 2u);
    // The bar's colour at the pixel goes to the new stop: halfway from red to white.
    const int index = core.AddStopAt(kGradientBar.x + kGradientBar.width / 2);
    ASSERT_EQ(index, 2);
    // Integer arithmetic throughout: a bar 200 wide would give 100 * 255 / 200 = 127.
    EXPECT_EQ(core.Stops()[2].position, kGradientBar.width / 2 * 255 / kGradientBar.width);
    // From red to white the green byte climbs from 0 to 255, so halfway is about 127; the
    // tolerance of 3 covers rounding to pixels.
    EXPECT_NEAR(int((core.Stops()[2].colour >> 8) & 0xFF), 127, 3);
    for (int p = 1; int(core.Stops().size()) < kMaxColorStops; ++p)
        core.AddStop(p, 0, 100);
    // Position 200 is free, as the loop used 1 to 12 and the others are 0, the middle and 255, so
    // the refusal comes from the count and not from a taken position.
    EXPECT_EQ(core.AddStop(200, 0, 100), core.SelectedStop()) << "a 16th stop is refused";
    EXPECT_EQ(core.Stops().size(), 15u);

    // The last stop cannot be removed.
    const int32_t one[] = {40};
    // The colour is in the low three bytes, here black; the top byte 0x64 is 100.
    const int32_t word[] = {int32_t(0x64000000)};
    core.SetLinearFill(one, word, 1);
    EXPECT_FALSE(core.RemoveStopAndSelect(0));
    EXPECT_EQ(core.Stops().size(), 1u);
}

TEST_F(PaneFixture, RemovingAStopSelectsTheNextOneAbove) {
    const int32_t positions[] = {0, 128, 255};
    const int32_t words[] = {int32_t(0x640000FF), int32_t(0x6400FF00), int32_t(0x64FF0000)};
    // Removing the middle stop selects 255 and removing the first selects 128. The stop at 255 has
    // none above it, so the selection falls back to 128.
    const struct {
        int removed;
        int selectedPosition;
    } cases[] = {{1, 255}, {2, 128}, {0, 128}};
    for (const auto& c : cases) {
        // Set again for each case, since the removal before it changed the list.
        core.SetLinearFill(positions, words, 3);
        ASSERT_TRUE(core.RemoveStopAndSelect(c.removed));
        // Compared by position, because indexes shift when a stop goes.
        EXPECT_EQ(core.Stops()[size_t(core.SelectedStop())].position, c.selectedPosition) << c.removed;
        // The ids stay 1 .. count.
        for (size_t i = 0; i < core.Stops().size(); ++i)
            EXPECT_EQ(core.Stops()[i].id, int(i) + 1);
    }
}

TEST_F(PaneFixture, AGradientOfMoreThanFifteenStopsKeepsFifteen) {
    std::vector<int32_t> positions(20), words(20);
    for (int i = 0; i < 20; ++i) {
        positions[size_t(i)] = i * 12;
        // The colour of stop i is i itself, so the first stop's colour is 0 once the top byte is
        // dropped.
        words[size_t(i)] = int32_t(0x64000000u | uint32_t(i));
    }
    core.SetRadialFill(positions.data(), words.data(), 20);
    EXPECT_EQ(core.Stops().size(), 15u);
    // The bar hands out its own list of stops, so the limit has to hold there as well as in the
    // core.
    EXPECT_EQ(core.Bar().Stops().size(), 15u);
    EXPECT_EQ(core.FillColor(), 0u) << "the first stop's colour";
}

TEST_F(PaneFixture, ControlsFollowTargetKindStrokeAndToolMode) {
    // The less obvious rows are the last two. With the stroke as target a linear fill shows no
    // gradient bar, since the stops belong to the fill. Without a stroke the spectrum stays
    // visible while the colour boxes are disabled.
    const struct {
        int target, kind;
        bool stroke;
        bool spectrum, bar, colourEnabled, bitmapShown, hexShown;
    } cases[] = {
        {kFill, kNone, true, false, false, false, false, true},
        {kFill, kSolid, true, true, false, true, false, true},
        {kFill, kLinear, true, true, true, true, false, true},
        {kFill, kRadial, true, true, true, true, false, true},
        {kFill, kBitmap, true, false, false, false, true, false},
        {kStroke, kLinear, true, true, false, true, false, true},
        {kStroke, kSolid, false, true, false, false, false, true},
    };
    for (const auto& c : cases) {
        // A width of 0 stands for having no stroke.
        core.SetStroke(c.stroke ? 1.0f : 0.0f, 0, 100);
        // The core reads the kind from the view, so it is set before the change is announced.
        view.kind = c.kind;
        core.OnFillKindChanged();
        core.SetTarget(c.target);
        core.UpdateControls();
        const std::string where = std::to_string(c.target) + "/" + std::to_string(c.kind);
        EXPECT_EQ(core.SpectrumShown(), c.spectrum) << where;
        EXPECT_EQ(core.HueStripShown(), c.spectrum) << where;
        EXPECT_EQ(core.GradientBarShown(), c.bar) << where;
        for (int id : {kRed, kGreen, kBlue, kAlpha, kRedSlider, kAlphaSlider})
            EXPECT_EQ(view.enabled.count(id) > 0, c.colourEnabled) << where << " id " << id;
        for (int id : {kBitmapList, kScroll, kImport, kTiled})
            EXPECT_EQ(view.shown.count(id) > 0, c.bitmapShown) << where << " id " << id;
        EXPECT_EQ(view.shown.count(kHex) > 0, c.hexShown) << where;
    }
    // The option box of the tool: corner radius for 5, sides for 6, points for 7, nothing else.
    const struct {
        int mode;
        std::set<int> shown;
        int subTool;
    } modes[] = {{5, {kOptionButton, kCorner, kCornerSlider}, 3},
                 {6, {kOptionButton, kSides, kSidesSlider}, 4},
                 {7, {kOptionButton, kPoints, kPointsSlider}, 5},
                 {3, {}, 8}};
    for (const auto& m : modes) {
        // Each mode also selects a tool: the pair is 3 and a sub tool, and mode 3, which has no
        // options, still sends 8.
        core.SetToolMode(m.mode);
        // Gathers just the option controls, so other visible controls do not disturb the
        // comparison.
        std::set<int> options;
        for (int id : {kOptionButton, kCorner, kCornerSlider, kSides, kSidesSlider, kPoints, kPointsSlider})
            if (view.shown.count(id))
                options.insert(id);
        EXPECT_EQ(options, m.shown) << m.mode;
        EXPECT_EQ(ops.tools.back(), std::make_pair(3, m.subTool));
    }
}

TEST_F(PaneFixture, WidthBelowAHundredthAndAHalfTakesTheStrokeAway) {
    ShowSolid();
    // The limit lies between 0.04 and 0.05. Below it the line is applied as off with width 0, not
    // with the typed 0.04; the next case then brings the stroke back.
    const struct {
        const char* text;
        int on;
        float width;
    } cases[] = {{"0.04", 0, 0.0f}, {"0.05", 1, 0.05f}, {"2.5", 1, 2.5f}};
    for (const auto& c : cases) {
        ops.calls.clear();
        view.texts[kWidth] = c.text;
        core.OnWidthChanged();
        // Typing a width makes the stroke the target, so colour edits that follow go to the
        // stroke.
        EXPECT_EQ(core.Target(), kStroke);
        ASSERT_EQ(ops.calls.size(), 1u) << c.text;
        EXPECT_EQ(ops.calls[0].name, "line");
        EXPECT_EQ(ops.calls[0].kind, c.on) << c.text;
        EXPECT_FLOAT_EQ(ops.calls[0].width, c.width) << c.text;
        EXPECT_TRUE(ops.calls[0].undo);
        EXPECT_EQ(core.HasStroke(), c.on == 1);
    }
}

TEST_F(PaneFixture, ASliderPressOverABoxOutOfRangeShowsItsStoredValue) {
    ShowSolid();
    // A text out of range refuses the slide and is replaced by the stored value: "11" becomes the
    // stroke's 1, "300" the red 255. An empty box counts as out of range too. Valid texts such as
    // "2.5" stay as typed.
    const struct {
        int slider, edit;
        const char* text;
        bool slides;
        const char* shown;
    } cases[] = {{kWidthSlider, kWidth, "11", false, "1"}, {kWidthSlider, kWidth, "2.5", true, "2.5"},
                 {kRedSlider, kRed, "300", false, "255"},  {kAlphaSlider, kAlpha, "-1", false, "100"},
                 {kSidesSlider, kSides, "2", false, "6"},  {kPointsSlider, kPoints, "50", true, "50"},
                 {kBlueSlider, kBlue, "", false, "0"}};
    for (const auto& c : cases) {
        view.texts[c.edit] = c.text;
        // Enabled beforehand, so that a press that slides can be seen to disable the box.
        view.enabled.insert(c.edit);
        EXPECT_EQ(core.OnSliderPressed(c.slider), c.slides) << c.text;
        EXPECT_EQ(view.texts[c.edit], c.shown) << c.text;
        EXPECT_EQ(view.enabled.count(c.edit) > 0, !c.slides) << "disabled while it slides";
        // The release enables the box in both outcomes, so a refused press needs no handling of
        // its own.
        core.OnSliderReleased(c.slider);
        EXPECT_TRUE(view.enabled.count(c.edit));
    }
}

TEST(StrokeFillHex, TextsReadFromTheRight) {
    // The last two digits are blue, the two before them green, then red. "#ff" is therefore blue
    // and not red, the leading 12 of eight digits is ignored, and letters that are no hex digits
    // add nothing.
    const struct {
        const char* text;
        uint32_t colour;
    } cases[] = {{"#ff", Rgb(0, 0, 255)},
                 {"#12345678", Rgb(0x34, 0x56, 0x78)},
                 {"zz12", Rgb(0, 0, 0x12)},
                 {"#a0b0c0", Rgb(0xa0, 0xb0, 0xc0)},
                 {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseHexColorText(c.text), c.colour) << c.text;
    // Written with lower case letters and two digits per channel, so 1 becomes 01.
    EXPECT_EQ(HexColorText(Rgb(1, 0xab, 255)), "#01abff");
}

TEST_F(PaneFixture, HexTextFindsTheColourAndKeepsWhatWasTyped) {
    ShowSolid();
    view.texts[kHex] = "#ff";
    core.OnHexChanged(false);
    // The typed text is not completed to "#0000ff", which would disturb someone still typing; the
    // red and blue boxes do follow.
    EXPECT_EQ(view.texts[kHex], "#ff");
    EXPECT_EQ(view.texts[kRed], "0");
    EXPECT_EQ(view.texts[kBlue], "255");
    ASSERT_EQ(ops.calls.size(), 1u);
    EXPECT_EQ(ops.calls[0].kind, kSolid);
    EXPECT_EQ(ops.calls[0].colour, Rgb(0, 0, 255));
    // The same text again applies nothing.
    core.OnHexChanged(false);
    EXPECT_EQ(ops.calls.size(), 1u);
}

TEST_F(PaneFixture, AnEqualValueAppliesNothing) {
    ShowSolid();
    // Red is already 255 and alpha 100 after ShowSolid, so these edits carry no change.
    view.texts[kRed] = "255";
    core.OnColorEditChanged(kRed);
    view.texts[kAlpha] = "100";
    core.OnAlphaEditChanged();
    EXPECT_TRUE(ops.calls.empty());
    // A new green applies the fill once and the hex box follows.
    view.texts[kGreen] = "128";
    core.OnColorEditChanged(kGreen);
    ASSERT_EQ(ops.calls.size(), 1u);
    EXPECT_EQ(ops.calls[0].colour, Rgb(255, 128, 0));
    // 128 is 0x80, and the red of 255 is kept.
    EXPECT_EQ(view.texts[kHex], "#ff8000");
    // Tiled without a bitmap fill applies nothing.
    core.OnTiledClicked();
    EXPECT_EQ(ops.calls.size(), 1u);
}

// A solid fill applied shows its colour in the fill swatch, repainted when the colour it shows changes.
TEST_F(PaneFixture, AnAppliedSolidFillShowsInTheSwatch) {
    ShowSolid();
    view.texts[kGreen] = "128";
    // Emptied after the set-up, so the count starts with the edit.
    view.repaints.clear();
    core.OnColorEditChanged(kGreen);
    ASSERT_EQ(ops.calls.size(), 1u);
    EXPECT_EQ(core.SwatchColour(), Rgb(255, 128, 0));
    // Kept as a base for the checks below, because the edit itself may repaint more than once.
    const int repainted = view.repaints[kFillSwatch];
    EXPECT_GE(repainted, 1);
    core.ShowStyleInSwatch(Rgb(255, 128, 0));
    EXPECT_EQ(view.repaints[kFillSwatch], repainted) << "the same colour again: no repaint";
    core.ShowStyleInSwatch(Rgb(0, 0, 255));
    EXPECT_EQ(view.repaints[kFillSwatch], repainted + 1);
}

TEST_F(PaneFixture, ADragAppliesLiveAndRecordsOneStepAtRelease) {
    ShowSolid();
    const int x = kSquare.x + 40, y = kSquare.y + 10;
    EXPECT_TRUE(core.OnLeftDown(x, y));
    for (int i = 1; i <= 5; ++i)
        core.OnMouseMove(x + i * 3, y + i * 2);
    core.OnLeftUp();
    // Also guards the look at the last two calls further down.
    ASSERT_GE(ops.calls.size(), 5u);
    // Leaves out the last call, the one made at release. Adding to i instead of subtracting from
    // the unsigned size keeps an empty list from wrapping round.
    for (size_t i = 0; i + 1 < ops.calls.size(); ++i)
        EXPECT_FALSE(ops.calls[i].undo) << i;
    EXPECT_TRUE(ops.calls.back().undo);
    EXPECT_EQ(ops.UndoCalls(), 1);
    // The release applies the last live colour once more, this time as an undo step.
    EXPECT_EQ(ops.calls.back().colour, ops.calls[ops.calls.size() - 2].colour);

    // A hue drag, and a stop drag on a gradient, alike.
    for (bool gradient : {false, true}) {
        ops.calls.clear();
        if (gradient) {
            view.kind = kLinear;
            // Choosing the kind applies the gradient by itself, so the calls are cleared again
            // before the drag is counted.
            core.OnFillKindSelected();
            ops.calls.clear();
            // The stops are grabbed below the bar, not on it; a press on the bar itself would add
            // a stop.
            ASSERT_TRUE(core.OnLeftDown(core.StopX(1), kGradientBar.Bottom() + 6));
            core.OnMouseMove(kGradientBar.x + 30, 0);
            // The drag keeps hold of its stop outside the bar, and its position is held at 255.
            core.OnMouseMove(kGradientBar.Right() + 50, 0);
        } else {
            ASSERT_TRUE(core.OnLeftDown(kHueStrip.x + 5, kHueStrip.y + 10));
            core.OnMouseMove(kHueStrip.x + 5, kHueStrip.y + 30);
            core.OnMouseMove(kHueStrip.x + 5, kHueStrip.y + 200);
        }
        core.OnLeftUp();
        EXPECT_EQ(ops.UndoCalls(), 1) << gradient;
        EXPECT_TRUE(ops.calls.back().undo) << gradient;
        if (!gradient) {
            EXPECT_EQ(core.CurrentHue(), 86) << "a hue drag past the strip stops at its last row";
        }
    }
    // The gradient pass ran last, so these checks see the state its stop drag left.
    EXPECT_EQ(core.Stops()[size_t(core.SelectedStop())].position, 255) << "a stop dragged past the end";
    EXPECT_EQ(ops.calls.back().ratios, (std::vector<int32_t>{0, 255}));
}

TEST_F(PaneFixture, AClickOnTheBarAddsAStopAndAppliesTheGradient) {
    ShowSolid();
    view.kind = kRadial;
    core.OnFillKindSelected();
    ASSERT_EQ(ops.calls.size(), 1u);
    EXPECT_EQ(ops.calls[0].kind, kRadial);
    const int quarter = kGradientBar.x + kGradientBar.width / 4;
    core.OnLeftDown(quarter, kGradientBar.y + 4);
    ASSERT_EQ(ops.calls.size(), 2u);
    // The new stop is stored third but is handed to the operations in order of position, between 0
    // and 255.
    EXPECT_EQ(ops.calls[1].ratios, (std::vector<int32_t>{0, core.PositionFromX(quarter), 255}));
    EXPECT_TRUE(ops.calls[1].undo);
    // A right click on the new stop takes it away again.
    core.OnRightUp(core.StopX(2), kGradientBar.Bottom() + 8);
    ASSERT_EQ(ops.calls.size(), 3u);
    EXPECT_EQ(ops.calls[2].ratios, (std::vector<int32_t>{0, 255}));
}

TEST_F(PaneFixture, SwatchesChooseTheTargetAndOpenThePalette) {
    ShowSolid();
    const Rect stroke = SwatchSquare(kStrokeSwatchRect);
    core.OnLeftDown(stroke.x + 2, stroke.y + 2);
    EXPECT_EQ(core.Target(), kStroke);
    ASSERT_EQ(view.palettes.size(), 1u);
    EXPECT_EQ(view.palettes[0], (std::vector<int>{kStroke, 40, 34}));
    // One pixel inside the swatch's rectangle is still outside its inner square: the target
    // changes, but no palette opens.
    core.OnLeftDown(kFillSwatchRect.x + 1, kFillSwatchRect.y + 1);
    EXPECT_EQ(core.Target(), kFill);
    EXPECT_EQ(view.palettes.size(), 1u) << "off the square the palette stays closed";
    EXPECT_TRUE(ops.calls.empty()) << "a swatch press applies nothing";

    // The palette's choice: the stroke comes back at width 1; no colour takes the fill away.
    core.SetStroke(0, 0, 100);
    core.SetTarget(kStroke);
    core.ApplyPaletteColor(Rgb(0, 200, 0));
    ASSERT_FALSE(ops.calls.empty());
    EXPECT_EQ(ops.calls.back().name, "line");
    EXPECT_EQ(ops.calls.back().kind, 1);
    EXPECT_FLOAT_EQ(ops.calls.back().width, 1.0f);
    EXPECT_EQ(ops.calls.back().colour, Rgb(0, 200, 0));
    core.SetTarget(kFill);
    core.ApplyNoColor();
    EXPECT_EQ(ops.calls.back().name, "fill");
    EXPECT_EQ(ops.calls.back().kind, kNone);
    // A colour picked from the stage makes a gradient fill solid.
    view.kind = kLinear;
    // Makes the fill a gradient again after it was taken away, so the picked colour has something
    // to replace.
    core.OnFillKindSelected();
    core.ApplyPickedColor(Rgb(9, 8, 7));
    EXPECT_EQ(ops.calls.back().kind, kSolid);
    EXPECT_EQ(ops.calls.back().colour, Rgb(9, 8, 7));
}

TEST_F(PaneFixture, EditingTheStrokeLeavesTheGradientStops) {
    ShowSolid();
    const int32_t positions[] = {0, 255};
    const int32_t words[] = {int32_t(0x640000FF), int32_t(0x64FFFFFF)};
    core.SetLinearFill(positions, words, 2);
    core.StoreStyle();
    // A copy, not a reference, so it still holds the old stops if an edit should change them.
    const std::vector<ColorStop> stops = core.Stops();
    view.texts[kWidth] = "2";
    core.OnWidthChanged();
    // The edits below test the stroke only if the width edit has already made it the target.
    ASSERT_EQ(core.Target(), kStroke);
    view.texts[kGreen] = "77";
    core.OnColorEditChanged(kGreen);
    view.texts[kAlpha] = "40";
    core.OnAlphaEditChanged();
    EXPECT_EQ(core.Stops(), stops);
    // Alpha of the stroke travels as an operation of its own, apart from the "line" call that a
    // width edit makes.
    EXPECT_EQ(ops.calls.back().name, "strokeAlpha");
    EXPECT_EQ(ops.calls.back().alpha, 40);
}

TEST_F(PaneFixture, BitmapWithoutPicturesNeedsAnImportAndACancelRestoresTheKind) {
    ShowSolid();
    // The file dialog will answer with a cancel; with no pictures in the movie, choosing the
    // bitmap kind leads straight to it.
    view.chooseOk = false;
    view.kind = kBitmap;
    core.OnFillKindSelected();
    // Both the view's choice and the core's own kind have to go back, or the two would disagree on
    // the next edit.
    EXPECT_EQ(view.kind, kSolid);
    EXPECT_EQ(core.FillKind(), kSolid);
    EXPECT_TRUE(ops.calls.empty());
    EXPECT_TRUE(ops.undoSteps.empty()) << "a cancelled dialog records nothing";
}

TEST(StrokeFillImport, GifFramesAreAddedFromAFolderOfTheirOwn) {
    TempFolderForTest folder;
    ScopedEnv tmp("TMPDIR", folder.Path().string());
    const auto animated = folder.Path() / "anim.gif";
    const auto still = folder.Path() / "still.gif";
    WriteGif(animated, 4, 3, 3, {10, 10, 10});
    WriteGif(still, 4, 3, 1, {});
    std::ofstream(folder.Path() / "plain.png") << "x";
    // A file of the user's where frames were once written under the file's title.
    const auto bystander = quarnel::TempFolder() / "anim 1.png";
    // Has the very name the first extracted frame gets, so writing frames straight into the
    // temporary folder would overwrite it.
    std::ofstream(bystander) << "keep me";

    FakeShapeView view;
    RecordingShapeOps ops;
    std::vector<std::string> added;
    ops.addImage = [&](const std::string& dir, const std::string& name) {
        const auto path = std::filesystem::path(dir) / name;
        // Checked during the call, because extracted frames are gone by the time the import
        // returns.
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
        added.push_back(path.string());
        // Gives ids 1 to 5 in the order of adding.
        return int32_t(added.size());
    };
    // Uses the real extraction, so actual frame files are written and cleaned up.
    ops.extract = [](const std::string& path, const std::string& prefix) {
        return ExtractImageFramesAsPng(path, prefix);
    };
    CShapeCore core(view, ops);
    view.files = {animated.string(), still.string(), (folder.Path() / "plain.png").string()};
    // Five pictures are added, so 1 is not their number; it matches the id given to the first.
    EXPECT_EQ(core.ImportBitmapFill(), 1);
    // Three frames of the animation, the single-frame GIF and the PNG make five.
    ASSERT_EQ(added.size(), 5u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(std::filesystem::path(added[size_t(i)]).filename().string(),
                  "anim " + std::to_string(i + 1) + ".png");
        EXPECT_NE(std::filesystem::path(added[size_t(i)]).parent_path(), quarnel::TempFolder());
        EXPECT_FALSE(std::filesystem::exists(added[size_t(i)])) << "frame files go afterwards";
    }
    // A GIF of one frame is added from its own path instead of being extracted.
    EXPECT_EQ(added[3], still.string());
    // The whole import is one undo step, however many pictures it adds.
    EXPECT_EQ(ops.undoSteps, (std::vector<int>{217}));
    EXPECT_EQ(view.listRefreshes, 5);
    EXPECT_EQ(view.reloads, 1);
    std::ifstream kept(bystander);
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "keep me");
}

namespace {

// Keeps the ids of replaced styles in order, so a test can tell which style was replaced and how
// often.
class RecordingPage : public IEditShapePage {
public:
    void OnLineStyleReplaced(int32_t oldId) override { lines.push_back(oldId); }
    void OnFillStyleReplaced(int32_t oldId) override { fills.push_back(oldId); }
    void RefreshShapePreview() override { ++previews; }
    std::vector<int32_t> lines, fills;
    int previews = 0;
};

// Despite its name it builds a shape 40 wide and 20 high, centred on 30, 30. The fill centre
// starts at 99, 99, away from the shape, so a recalculated fill frame can be told from an
// untouched one.
std::unique_ptr<CShapeElement> Square(int32_t id, int32_t fill, int32_t line) {
    auto shape = std::make_unique<CShapeElement>();
    shape->m_id = id;
    shape->m_left = 10, shape->m_top = 20, shape->m_right = 50, shape->m_bottom = 40;
    shape->m_fillStyleId = fill;
    shape->m_lineStyleId = line;
    CFillRegion region;
    region.m_closed = 1;
    shape->m_regions.push_back(std::move(region));
    shape->m_fill.m_fillCentre = {99, 99};
    return shape;
}

} // namespace

TEST_F(PaneFixture, ABoundShapeGetsStylesOfItsOwn) {
    // Both shapes use the same two styles, so a change made in place would show on the unbound
    // shape as well.
    const int32_t shared = movie.m_fillStyles.AddSolidFill(Rgb(1, 2, 3), 100);
    const int32_t line = movie.m_lineStyles.AddLineStyle(1.0f, 0, 100);
    auto bound = Square(7, shared, line);
    auto other = Square(8, shared, line);
    // Hands out plain pointers while the test keeps ownership; an unknown id gives null.
    ops.find = [&](int32_t id) { return id == 7 ? bound.get() : id == 8 ? other.get() : nullptr; };
    RecordingPage page;
    core.BindShape(7, &page);
    ShowSolid();

    view.texts[kGreen] = "200";
    core.OnColorEditChanged(kGreen);
    // With a shape bound, the edit goes to that shape and its page instead of the stage
    // operations.
    EXPECT_TRUE(ops.calls.empty()) << "the stage's selection is left alone";
    EXPECT_EQ(page.fills, (std::vector<int32_t>{shared}));
    EXPECT_EQ(page.previews, 1);
    EXPECT_EQ(ops.refreshed, (std::vector<std::vector<int32_t>>{{7}}));
    const int32_t own = bound->m_fillStyleId;
    EXPECT_NE(own, shared);
    ASSERT_TRUE(movie.m_fillStyles.GetFillStyle(own));
    EXPECT_EQ(other->m_fillStyleId, shared);
    EXPECT_TRUE(movie.m_fillStyles.GetFillStyle(shared)) << "the other shape keeps its style";
    // The fill frame sits around the bounds again.
    EXPECT_DOUBLE_EQ(bound->m_fill.m_fillCentre.x, 30);
    // The bounds run from 20 to 40 vertically, so the centre is 30; the corner at 50 and the
    // ellipse's 10 are the right and left edges.
    EXPECT_DOUBLE_EQ(bound->m_fill.m_fillCentre.y, 30);
    EXPECT_DOUBLE_EQ(bound->m_fill.m_cornerX[1], 50);
    EXPECT_DOUBLE_EQ(bound->m_fill.m_radial.X(0), 10) << "the ellipse's leftmost point";

    // A second change replaces the pane's own style, never the shared one, and leaves no style behind.
    const size_t styles = movie.m_fillStyles.GetStyles().size();
    view.texts[kBlue] = "10";
    core.OnColorEditChanged(kBlue);
    EXPECT_EQ(movie.m_fillStyles.GetStyles().size(), styles);
    ASSERT_TRUE(movie.m_fillStyles.GetFillStyle(bound->m_fillStyleId));
    // The mask drops the top byte. The red 255 comes from the pane's own colour and 200 from the
    // earlier edit, not from the shared style's 1, 2, 3.
    EXPECT_EQ(movie.m_fillStyles.GetFillStyle(bound->m_fillStyleId)->m_colour & 0xFFFFFF, Rgb(255, 200, 10));
    EXPECT_EQ(movie.m_fillStyles.GetFillStyle(shared)->m_colour & 0xFFFFFF, Rgb(1, 2, 3));

    // The stroke alike.
    view.texts[kWidth] = "3";
    core.OnWidthChanged();
    EXPECT_EQ(page.lines, (std::vector<int32_t>{line}));
    EXPECT_NE(bound->m_lineStyleId, line);
    EXPECT_EQ(other->m_lineStyleId, line);

    core.ResetShapeBinding();
    // An id of 0 means that no shape is bound.
    EXPECT_EQ(core.BoundShapeId(), 0);
}
