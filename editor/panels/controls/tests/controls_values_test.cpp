#include "editor/panels/controls/color_button.h"
#include "editor/panels/controls/font_combo.h"
#include "editor/panels/controls/pane_style_records.h"
#include "model/fonts/system_font_list.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(PaneStyleRecords, StrokeEquality) {
    const PaneStrokeRecord base{1, 2.5f, 0x112233, 80};
    PaneStrokeRecord other = base;
    EXPECT_TRUE(IsSameStroke(base, other));
    other.width = 2.5000001f; // rounds to the same single
    EXPECT_TRUE(IsSameStroke(base, other));
    other.width = 2.51f;
    EXPECT_FALSE(IsSameStroke(base, other));
    PaneStrokeRecord nan = base;
    nan.width = std::nanf("");
    EXPECT_FALSE(IsSameStroke(nan, nan)); // unordered counts as different
    other = base;
    other.alpha = 81;
    EXPECT_FALSE(IsSameStroke(base, other));
}

TEST(PaneStyleRecords, FillEqualityByKind) {
    PaneFillRecord none1{0, 0x111111, 10, 2, {0, 255}, {1, 2}, 5};
    PaneFillRecord none2{0, 0x222222, 20, 0, {}, {}, 6};
    EXPECT_TRUE(IsSameFill(none1, none2)); // kind 0 is equal whatever the rest holds
    PaneFillRecord solid = none1;
    solid.kind = 1;
    PaneFillRecord solid2 = solid;
    solid2.stopCount = 9;
    EXPECT_TRUE(IsSameFill(solid, solid2));
    solid2.alpha = 11;
    EXPECT_FALSE(IsSameFill(solid, solid2));
    PaneFillRecord gradient{2, 0, 0, 2, {0, 255}, {0x64FF0000, 0x640000FF}, 0};
    PaneFillRecord gradient2 = gradient;
    EXPECT_TRUE(IsSameFill(gradient, gradient2));
    gradient2.stopCount = 3; // equal stops, different counts
    EXPECT_FALSE(IsSameFill(gradient, gradient2));
    gradient2 = gradient;
    gradient2.stopPositions.push_back(128);
    EXPECT_FALSE(IsSameFill(gradient, gradient2));
    gradient2 = gradient;
    gradient2.kind = 3;
    EXPECT_FALSE(IsSameFill(gradient, gradient2));
    PaneFillRecord bitmap{4, 1, 2, 0, {}, {}, 7};
    PaneFillRecord bitmap2{4, 3, 4, 1, {}, {}, 7};
    EXPECT_TRUE(IsSameFill(bitmap, bitmap2));
    PaneFillRecord odd{9, 0, 0, 0, {}, {}, 0};
    EXPECT_FALSE(IsSameFill(odd, odd));
}

TEST(ColorSwatch, TheSquareShowsTheColourRedInTheLowByte) {
    wxImage image(52, 25);
    image.SetRGB(wxRect(0, 0, 52, 25), 0xF0, 0xF0, 0xF0);
    ColorSwatch swatch;
    swatch.colour = 0x0000FF;
    DrawColorSwatch(image, swatch, wxColour(0xF0, 0xF0, 0xF0));
    auto rgb = [&](int x, int y) { return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)); };
    EXPECT_EQ(rgb(8, 8), wxColour(255, 0, 0));          // inside the square
    EXPECT_EQ(rgb(1, 1), *wxWHITE);                     // outer frame, top left
    EXPECT_EQ(rgb(21, 18), wxColour(0xAC, 0xA8, 0x99)); // outer frame, bottom right
    EXPECT_EQ(rgb(3, 3), wxColour(0xAC, 0xA8, 0x99));   // inner frame, top left
    // The arrow in the lower-right corner: the square's right is 22, its bottom 19.
    EXPECT_EQ(rgb(17, 14), *wxBLACK);                   // the triangle's top row, centred on 17
    EXPECT_EQ(rgb(17, 16), *wxBLACK);                   // its point
    EXPECT_EQ(rgb(18, 16), wxColour(0xF0, 0xF0, 0xF0)); // the patch around it
    EXPECT_EQ(rgb(13, 12), *wxWHITE);                   // the white line's corner
    EXPECT_EQ(rgb(30, 10), wxColour(0xF0, 0xF0, 0xF0)); // beyond the swatch: untouched
}

TEST(FontCombo, OnlyFacesTheFontLibraryKnowsAreListed) {
    InstalledFace a;
    a.families = {"Alpha Sans"};
    a.path = "/fonts/a.ttf";
    InstalledFace c;
    c.families = {"Gamma Serif"};
    c.path = "/fonts/c.ttf";
    const CSystemFontList fonts({a, c}, "Alpha Sans");
    const std::vector<std::string> listed = LoadableFontFaces({"Alpha Sans", "Beta Bitmap", "gamma serif"}, fonts);
    EXPECT_EQ(listed, (std::vector<std::string>{"Alpha Sans", "gamma serif"}));
}

} // namespace
