/*
 * Checks the rules behind the slide show wizard's pages and its colour palette by calling them
 * directly, with no window open. The page buttons, preview layout and palette functions are plain
 * calls whose results are compared with worked values. PropertyRules keeps state instead: the
 * largest allowed size is set first, then the photo sizes, and each accepted check changes the
 * width, height, area or margins that later checks start from. The order of calls inside those
 * tests therefore matters. The publish folder test works on the real file system, under a
 * temporary folder.
 */
#include "templates/lumiroll/lumiroll_rules.h"

#include "platform/tests/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace lumiroll;

// Selected rows count from 0. The first flag needs a selection and the second a list that is not
// empty. The third goes off when the first row is selected and the fourth when the last one is, so
// with three rows {0, 1} loses the third and {1, 2} the fourth.
TEST(LumirollPhotoPage, ButtonsFollowTheSelection) {
    struct Case {
        int count;
        std::vector<int> selected;
        PhotoButtons expected;
    };
    const Case cases[] = {
        {0, {}, {false, false, false, false}},
        {3, {}, {false, true, false, false}},
        {3, {1}, {true, true, true, true}},
        {3, {0, 1}, {true, true, false, true}},
        {3, {1, 2}, {true, true, true, false}},
        {1, {0}, {true, true, false, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PhotoPageButtons(c.count, c.selected), c.expected) << c.count << " items";
}

TEST(LumirollPublishPage, TheFolderIsMadeWhenItCanBeAndNeededOnlyForPublishedPhotos) {
    TempFolderForTest root;
    const std::string made = (root.Path() / "a" / "b").string();
    // Neither "a" nor "b" exists yet, so the parent has to be made as well.
    EXPECT_TRUE(AcceptPublishFolder(made, false));
    EXPECT_TRUE(std::filesystem::is_directory(made));
    const std::string alsoMade = (root.Path() / "embedded").string();
    EXPECT_TRUE(AcceptPublishFolder(alsoMade, true));
    EXPECT_TRUE(std::filesystem::is_directory(alsoMade));
    // A relative path is refused when photos are published, yet accepted when they are embedded
    // and the folder is not needed.
    EXPECT_FALSE(AcceptPublishFolder("relative/folder", false));
    EXPECT_TRUE(AcceptPublishFolder("relative/folder", true));
    EXPECT_EQ(DefaultPublishFolder("/home/u/Documents", "Quarnel"), "/home/u/Documents/Quarnel/Lumiroll");
}

// The movie is at least 400 × 300. A 200 × 100 photo needs a factor of 2 for the width and 3 for
// the height; the larger gives 600 × 300. A 4000 × 3000 photo shrinks by 1024 / 4000 = 0.256.
TEST(LumirollPropertyPage, DefaultSizeAndScaleFromThePhotos) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> photos;
        int width, height;
        double scale;
    };
    const Case cases[] = {
        {"small photo grows by the larger factor", {{200, 100}}, 600, 300, 3.0},
        {"large photo shrinks to the screen", {{4000, 3000}}, 1024, 768, 0.256},
        {"largest width and height of different photos", {{640, 480}, {300, 600}}, 640, 600, 1.0},
        {"no photo decodes", {{0, 0}}, 400, 300, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PropertyRules rules;
        rules.SetLargestAllowed(1024, 768);
        rules.ApplyPhotoSizes(c.photos);
        EXPECT_EQ(rules.width, c.width);
        EXPECT_EQ(rules.height, c.height);
        EXPECT_DOUBLE_EQ(rules.PhotoScale(rules.width, rules.height, 0, 0), c.scale);
    }
}

TEST(LumirollPropertyPage, MarginsGrowTheMovieAroundTheArea) {
    PropertyRules rules;
    rules.SetLargestAllowed(1024, 768);
    rules.ApplyPhotoSizes({{640, 480}});
    rules.Initialize();
    // An accepted width with margin 0 becomes the area's width. The margin then counts on both
    // sides: 600 + 2 × 10 = 620.
    EXPECT_TRUE(rules.CheckWidth(600, 0).ok);
    EXPECT_TRUE(rules.CheckHMargin(10).ok);
    EXPECT_EQ(rules.width, 620);
    EXPECT_EQ(rules.areaWidth, 600);
    // Here the movie's width is given and the area gives way: 700 - 2 × 10 = 680.
    EXPECT_TRUE(rules.CheckWidth(700, rules.hMargin).ok);
    EXPECT_EQ(rules.areaWidth, 680);
    EXPECT_EQ(rules.hMargin, 10);

    // Leaving the photo page again starts the margins over.
    rules.ApplyPhotoSizes({{640, 480}});
    EXPECT_EQ(rules.hMargin, 0);
    EXPECT_EQ(rules.lastHMargin, 0);
    EXPECT_EQ(rules.width, 640);
}

TEST(LumirollPropertyPage, ChecksRefuseWithTheirMessagesAndGiveTheLastValueBack) {
    PropertyRules rules;
    rules.SetLargestAllowed(1024, 768);
    rules.ApplyPhotoSizes({{640, 760}});
    rules.Initialize();
    struct Case {
        const char* name;
        PropertyRules::Check check;
        std::string message;
        int restore;
    };
    // The checks run while this table is filled, from top to bottom on the same rules object; the
    // loop below just compares. The last row fails because 760 + 2 × 5 = 770 exceeds 768.
    const Case cases[] = {
        {"interval 0", rules.CheckInterval(0), "Please enter an integer between 1 and 10.", 2},
        {"interval 11", rules.CheckInterval(11), "Please enter an integer between 1 and 10.", 2},
        {"width 399", rules.CheckWidth(399, 0), "Please make sure the width between 400 and 1024.", 640},
        {"height beyond the screen", rules.CheckHeight(769, 0), "Please make sure the height between 300 and 768.", 760},
        {"margin 101", rules.CheckHMargin(101), "Please enter an integer between 0 and 100.", 0},
        {"too high", rules.CheckVMargin(5), "This vertical margin will make the height bigger than 768.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.check.ok);
        EXPECT_EQ(c.check.message, c.message);
        EXPECT_EQ(c.check.restore, c.restore);
    }
    // None of the six refusals counted as an accepted value.
    EXPECT_EQ(rules.accepted, 0);
    // 760 + 2 × 4 is exactly 768, so the limit itself is allowed.
    EXPECT_TRUE(rules.CheckVMargin(4).ok);
    EXPECT_EQ(rules.height, 768);
    EXPECT_TRUE(rules.CheckInterval(10).ok);
    EXPECT_EQ(rules.interval, 10);
    // The margin last accepted passes again even where a new one would be refused.
    rules.areaHeight = 766;
    EXPECT_TRUE(rules.CheckVMargin(4).ok);
    // A margin of 3 would give 766 + 6 = 772 and is refused, although the larger 4 has just
    // passed.
    EXPECT_FALSE(rules.CheckVMargin(3).ok);
    rules.areaWidth = 1000;
    // 1000 + 2 × 20 = 1040, beyond 1024.
    EXPECT_EQ(rules.CheckHMargin(20).message, "This horizontal margin will make the width bigger than 1024.");
}

TEST(LumirollPropertyPage, PreviewKeepsTheMovieProportions) {
    // The box keeps 640:480 within 150 pixels: 150 × 480 / 640 = 112.5, cut to 112, and (150 -
    // 112) / 2 = 19 above it. The half-size photo is 75 × 56, centred in the box at 37 and 19 + 28
    // = 47.
    const PreviewLayout p = LayoutPreview(150, 640, 480, 0.5, 640, 480);
    EXPECT_EQ(p.boxWidth, 150);
    EXPECT_EQ(p.boxHeight, 112);
    EXPECT_EQ(p.boxX, 0);
    EXPECT_EQ(p.boxY, 19);
    EXPECT_EQ(p.photoWidth, 75);
    EXPECT_EQ(p.photoHeight, 56);
    EXPECT_EQ(p.photoX, 37);
    EXPECT_EQ(p.photoY, 47);
}

TEST(LumirollPalette, CellsGridLinesAndReadOut) {
    struct Cell {
        int cell;
        uint32_t colour;
    };
    // A cell's number is its column plus 19 times its row, so 18 + 19 * 11 is the last column of
    // row 11.
    const Cell cells[] = {{0, 0xFFFFFF}, {19 * 11, 0x000000}, {19 * 10, 0x171717}, {19 * 3, 0xBABABA},
                          {1, 0x000000},   {18 + 19 * 11, 0xFFFFFF}, {7 + 19 * 2, 0x660033}};
    for (const Cell& c : cells)
        EXPECT_EQ(PaletteCellColour(c.cell), c.colour) << "cell " << c.cell;

    // Offsets from the outer corner of the bordered window: its first client pixel is 1.
    EXPECT_EQ(PaletteCellAt(1, 1), 0);
    // The expected values fit cells ten pixels apart. Offset (15, 25) is client pixel (14, 24), in
    // column 1 and row 2. Offsets 10 and 30 fall on client pixels 9 and 29, which are grid lines,
    // and 125 lies below the last row.
    EXPECT_EQ(PaletteCellAt(15, 25), 1 + 19 * 2);
    EXPECT_EQ(PaletteCellAt(10, 25), -1);
    EXPECT_EQ(PaletteCellAt(15, 30), -1);
    EXPECT_EQ(PaletteCellAt(15, 125), -1);

    // The value holds red in its lowest byte, while the text puts red first.
    EXPECT_EQ(ColourReadout(0x0000FF), "#FF0000");
    EXPECT_EQ(ColourReadout(0x123456), "#563412");
}

TEST(LumirollPalette, OpensUnderTheButtonAndStaysOnTheScreen) {
    using P = std::pair<int, int>;
    EXPECT_EQ(PalettePosition(100, 200, 1024, 768), P(100, 199));
    // Opening at 1000 would run past the right edge, so the palette moves left to 833.
    EXPECT_EQ(PalettePosition(1000, 200, 1024, 768), P(1024 - 191, 199));
    EXPECT_EQ(PalettePosition(-5, 200, 1024, 768), P(0, 199));
    // Near the bottom its own bottom edge meets the button's.
    EXPECT_EQ(PalettePosition(100, 700, 1024, 768), P(100, 549));
}

TEST(LumirollPalette, EyedropperMasksOnlyForUsualCursorSizes) {
    EXPECT_TRUE(EyedropperMasks(15, 32).andMask.empty());
    EXPECT_TRUE(EyedropperMasks(32, 100).andMask.empty());
    const CursorMasks m = EyedropperMasks(32, 32);
    // One bit per pixel: 4 bytes a row times 32 rows.
    ASSERT_EQ(m.andMask.size(), 128u);
    EXPECT_EQ(m.andMask[0], 0xFF);
    EXPECT_EQ(m.andMask[1], 0xF1);
    EXPECT_EQ(m.andMask[2], 0xFF); // beyond the picture: all ones
    EXPECT_EQ(m.xorMask[4 * 14], 0x40);
    EXPECT_EQ(m.xorMask[4 * 20], 0x00);
}

} // namespace
