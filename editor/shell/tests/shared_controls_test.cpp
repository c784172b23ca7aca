// The rules of the shared dialogs and controls without a window: the palette's swatches, hex text,
// filter and placement; the undo lists' captions; the Convert to Symbol rule; the Embed Font totals and
// used characters; the image grid's geometry and selection; the category folder; the licence text; the
// missing-fonts rows.
#include "editor/document/document_history.h"
#include "editor/document/font_substituter.h"
#include "editor/shell/color_palette_popup.h"
#include "editor/shell/color_palette.h"
#include "editor/shell/control_undo.h"
#include "editor/shell/convert_to_symbol_pane.h"
#include "editor/shell/missing_fonts_dialog.h"
#include "editor/shell/embed_font_pane.h"
#include "editor/shell/image_grid_ctrl.h"
#include "editor/shell/shared_dialogs.h"
#include "editor/shell/tests/shell_test_support.h"
#include "model/movie_model.h"
#include "model/text_element.h"
#include "model/text_run.h"
#include "platform/file_io.h"
#include "platform/message_sink.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Red sits in the lowest byte and blue in the third, the reverse of the written form: Rgb(153,
// 102, 51) is 0x336699, while its hex text reads "#996633".
uint32_t Rgb(int r, int g, int b) {
    return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16);
}

// Column 1 holds greys and then pure colours, and from column 3 on the checked cells fit a cube in
// steps of 51. With c = column - 3, red is c / 6 + 3 * (row / 6) steps, green c % 6 and blue row %
// 6. Cell (5, 7) has c = 2, so red is 0 + 3, green 2 and blue 1 steps: 153, 102, 51.
TEST(ColorPalette, SwatchesHaveTheirColoursAndPlaces) {
    struct Case {
        int column, row;
        uint32_t colour;
    };
    const Case cases[] = {
        {0, 0, Rgb(0, 0, 0)},      {2, 11, Rgb(0, 0, 0)},        {1, 3, Rgb(153, 153, 153)}, {1, 5, Rgb(255, 255, 255)},
        {1, 6, Rgb(255, 0, 0)},    {1, 10, Rgb(0, 255, 255)},    {1, 11, Rgb(255, 0, 255)},  {3, 0, Rgb(0, 0, 0)},
        {5, 7, Rgb(153, 102, 51)}, {20, 11, Rgb(255, 255, 255)}, {9, 0, Rgb(51, 0, 0)},      {14, 4, Rgb(51, 255, 204)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorPalette::CellAt(c.column, c.row).colour, c.colour) << c.column << "," << c.row;
    // Cells are 14 pixels apart. For column 5 the left edge is 3 + 5 * 14 = 73, and for row 7 the
    // top edge is 26 + 7 * 14 = 124.
    const auto& cell = ColorPalette::CellAt(5, 7);
    EXPECT_EQ(cell.left, 73);
    EXPECT_EQ(cell.top, 124);
    EXPECT_EQ(cell.right, 87);
    EXPECT_EQ(cell.bottom, 138);
    // A hover needs the inside, a click takes the left and top edges; the shared border is the next cell's.
    EXPECT_EQ(ColorPalette::HoveredCell(80, 130), 7 * 21 + 5);
    EXPECT_EQ(ColorPalette::HoveredCell(73, 130), -1);
    // A cell's number is row * 21 + column, 152 here, with 21 columns in a row. A point outside
    // the cells gives -1.
    EXPECT_EQ(ColorPalette::ClickedCell(73, 124), 7 * 21 + 5);
    EXPECT_EQ(ColorPalette::ClickedCell(87, 130), 7 * 21 + 6);
    EXPECT_EQ(ColorPalette::ClickedCell(2, 30), -1);
    EXPECT_EQ(ColorPalette::FormatHexColor(cell.colour), "#996633");
}

// Digits are read from the end of the text, so a short text loses its leading digits, not its
// trailing ones: "ff8" is read as 0000ff8 without its first zero, which gives red 0, green 0x0f =
// 15 and blue 0xf8 = 248. When there are more than six, the last six count: "abcdefab" is read as
// cdefab. The letters z add nothing to the value.
TEST(ColorPalette, HexTextFillsDigitsFromTheRight) {
    struct Case {
        const char* text;
        uint32_t colour;
    };
    const Case cases[] = {
        {"#FF", Rgb(0, 0, 255)},
        {"FF0000", Rgb(255, 0, 0)},
        {"#FF0000", Rgb(255, 0, 0)},
        {"#996633", Rgb(153, 102, 51)},
        {"", 0},
        {"#", 0},
        {"ff8", Rgb(0, 15, 248)},
        {"#zz00ff", Rgb(0, 0, 255)},
        {"X123456", Rgb(0x12, 0x34, 0x56)},
        {"abcdefab", Rgb(0xcd, 0xef, 0xab)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorPalette::ParseHexColor(c.text), c.colour) << c.text;
    EXPECT_EQ(ColorPalette::FormatHexColor(Rgb(255, 0, 0)), "#FF0000");
    // Small components keep their leading zero and letters are upper case: 1, 2 and 171 become 01,
    // 02 and AB.
    EXPECT_EQ(ColorPalette::FormatHexColor(Rgb(1, 2, 171)), "#0102AB");
}

// The third value tells whether the field is empty, and among these cases it matters for "#"
// alone: in hex mode the sign is taken as the first character and refused after that. Backspace
// passes in both modes, since refusing it would make typed text impossible to delete.
TEST(ColorPalette, FilterEditModes) {
    struct Case {
        int mode;
        char32_t c;
        bool empty;
        bool accepted;
    };
    const Case cases[] = {
        {kFilterDecimal, U'7', false, true},  {kFilterDecimal, U'a', true, false}, {kFilterDecimal, U'#', true, false},
        {kFilterDecimal, U'\b', false, true}, {kFilterHex, U'F', false, true},     {kFilterHex, U'f', false, true},
        {kFilterHex, U'g', true, false},      {kFilterHex, U'#', true, true},      {kFilterHex, U'#', false, false},
        {kFilterHex, U'-', true, false},      {kFilterHex, U'\b', false, true},    {kFilterHex, U'é', true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilterEditAccepts(c.mode, c.c, c.empty), c.accepted) << c.mode << " " << uint32_t(c.c);
}

// Coordinates are clamped on both axes. The largest x is 1280 - 300 = 980, but the largest y is
// 792 and not 824, because 32 more pixels stay free at the bottom: 1024 - 200 - 32.
TEST(ColorPalette, ShowAtKeepsThePopupOnTheScreen) {
    struct Case {
        int x, y;
        int expectedX, expectedY;
    };
    // A 300 × 200 popup on a 1280 × 1024 screen.
    const Case cases[] = {
        {-1, -1, 0, 0}, {100, 50, 100, 50}, {1280, 1024, 980, 792}, {1000, 10, 980, 10}, {10, 800, 10, 792},
    };
    for (const Case& c : cases) {
        const ColorPalette::Position at = ColorPalette::PlacePopup(c.x, c.y, 300, 200, 1280, 1024);
        EXPECT_EQ(at.x, c.expectedX) << c.x << "," << c.y;
        EXPECT_EQ(at.y, c.expectedY) << c.x << "," << c.y;
    }
}

// Keeps the colours it is given and counts the no-colour calls, so a test can tell a call with a
// wrong value from no call at all.
class CountingTarget : public IColorPaletteTarget {
public:
    void ApplyPaletteColor(uint32_t colour) override { m_colours.push_back(colour); }
    void ApplyNoColor() override { ++m_noColour; }
    std::vector<uint32_t> m_colours;
    int m_noColour = 0;
};

// The kind decides who hears of a choice: the registered pane, the palette's parent through the
// callback, both, or neither. Kind 4 reaches both, kinds 7 and 8 the parent alone, and 0, 3 and 9
// no one. No colour gets through for kind 1 only, even where a pane is registered.
TEST(ColorPalette, DeliveryByTargetKind) {
    struct Case {
        int kind;
        bool paneCalled, parentTold, noColourReaches;
    };
    const Case cases[] = {
        {1, true, false, true},   {2, true, false, false},  {3, false, false, false}, {4, true, true, false},
        {5, true, false, false},  {6, true, false, false},  {7, false, true, false},  {8, false, true, false},
        {0, false, false, false}, {9, false, false, false},
    };
    for (const Case& c : cases) {
        CountingTarget pane;
        SetColorPaletteTarget(c.kind, &pane);
        std::vector<uint32_t> told;
        DeliverPaletteColor(c.kind, 0x336699, [&](uint32_t colour) { told.push_back(colour); });
        DeliverPaletteNoColor(c.kind);
        EXPECT_EQ(pane.m_colours, c.paneCalled ? std::vector<uint32_t>{0x336699} : std::vector<uint32_t>{}) << c.kind;
        EXPECT_EQ(told, c.parentTold ? std::vector<uint32_t>{0x336699} : std::vector<uint32_t>{}) << c.kind;
        EXPECT_EQ(pane.m_noColour, c.noColourReaches ? 1 : 0) << c.kind;
        // The registration outlives the loop body while the pane does not, so it is cleared before
        // the next round.
        SetColorPaletteTarget(c.kind, nullptr);
    }
    // Without its pane a kind delivers to no one, and nothing breaks.
    DeliverPaletteColor(kColorTargetShape, 1, nullptr);
    DeliverPaletteNoColor(kColorTargetShape);
    EXPECT_EQ(GetColorPaletteTarget(kColorTargetShape), nullptr);
}

// The position is the index of the current state, and step 0 is the opening state, which appears
// in neither list. Undo lists the steps from the current one backwards and redo those after it
// forwards. At position 2 of 4 states, undo offers 2 and 1, and redo offers 3.
TEST(UndoLists, ItemsFollowTheHistoryPosition) {
    ShellTestFolders folders;
    CMovieModel movie;
    CDocumentHistory history;
    history.Reset(movie);
    for (int op : {190, 191, 193})
        history.Record(op, movie);
    const auto& steps = history.Steps();
    // Reset contributes the opening state, so three recorded operations make four steps. The
    // captions below index into them, hence the ASSERT.
    ASSERT_EQ(steps.size(), 4u);
    const auto caption = [&](int i) { return steps[size_t(i)]->GetCaption(); };
    struct Case {
        int index;
        std::vector<std::string> undo, redo;
    };
    const Case cases[] = {
        {0, {}, {caption(1), caption(2), caption(3)}},
        {1, {caption(1)}, {caption(2), caption(3)}},
        {2, {caption(2), caption(1)}, {caption(3)}},
        {3, {caption(3), caption(2), caption(1)}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UndoItemCaptions(steps, c.index), c.undo) << c.index;
        EXPECT_EQ(RedoItemCaptions(steps, c.index), c.redo) << c.index;
    }
    // A history with only the opening state lists nothing either way.
    CDocumentHistory opened;
    opened.Reset(movie);
    EXPECT_TRUE(UndoItemCaptions(opened.Steps(), opened.Index()).empty());
    EXPECT_TRUE(RedoItemCaptions(opened.Steps(), opened.Index()).empty());
}

// Three conditions must hold together: exactly one item is selected, it is a graphic, button or
// movie clip instance, and the chosen kind differs from its own. Kinds 1 and 7 are no symbols, so
// they are refused whatever is chosen.
TEST(ConvertToSymbol, ConvertItselfOnlyForOneSymbolOfAnotherKind) {
    struct Case {
        int count, instanceKind, chosen;
        bool allowed;
    };
    const Case cases[] = {
        {1, kConvertGraphic, kConvertMovieClip, true},
        {1, kConvertGraphic, kConvertButton, true},
        {1, kConvertGraphic, kConvertGraphic, false},
        {1, kConvertButton, kConvertMovieClip, true},
        {1, kConvertButton, kConvertButton, false},
        {1, kConvertMovieClip, kConvertButton, true},
        {1, kConvertMovieClip, kConvertGraphic, true},
        {1, kConvertMovieClip, kConvertMovieClip, false},
        {2, kConvertGraphic, kConvertMovieClip, false},
        {1, 1, kConvertMovieClip, false}, // a shape
        {1, 7, kConvertButton, false},
        {0, kConvertGraphic, kConvertButton, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanConvertSymbolItself(c.count, c.instanceKind, c.chosen), c.allowed)
            << c.count << " " << c.instanceKind << " " << c.chosen;
}

TEST(EmbedFont, TotalsListTextsAndStoredNames) {
    std::array<uint8_t, kEmbeddedRangeCount> flags{};
    EXPECT_EQ(EmbedFont::SelectedTotal(flags), 0);
    flags[0] = flags[2] = 1; // Uppercase, Numerals
    // Uppercase brings 26 characters and Numerals the other 11, together 37.
    EXPECT_EQ(EmbedFont::SelectedTotal(flags), 37);
    EXPECT_EQ(EmbedFont::TotalText(37), "37 characters were selected");
    flags[4] = 1; // BasicLatin overlaps: counted all the same
    // BasicLatin adds 95 to the 37. The total is a plain sum over the ranges, not a count of
    // distinct characters.
    EXPECT_EQ(EmbedFont::SelectedTotal(flags), 132);
    EXPECT_EQ(EmbedFont::RangeListText(0), "Uppercase(26 characters)");
    EXPECT_EQ(EmbedFont::RangeListText(19), "LatinExtendedAdd'I(548 characters)");
    EXPECT_EQ(EmbedFont::RangeListText(24), "Hebrew(423 characters)");

    CTextElement text;
    // A name left from before shows that storing replaces the list: "Old" must be gone, and the
    // new names follow the order of the flags.
    text.m_embeddedRangeNames = {"Old"};
    EmbedFont::StoreInText(text, "xyz", flags);
    EXPECT_EQ(text.m_embeddedChars, "xyz");
    EXPECT_EQ(text.m_embeddedRangeNames, (std::vector<std::string>{"Uppercase", "Numerals", "BasicLatin"}));
    EXPECT_EQ(text.m_embeddedRangeFlags, flags);
}

// Characters keep the order of their first appearance, and the blank and the carriage return are
// left out. The second e after the é is dropped as a repeat. The result is UTF-8, so é takes two
// bytes and the Chinese character three.
TEST(EmbedFont, UsedCharactersOnceWithoutSpacesAndBreaks) {
    CTextElement text;
    for (char16_t c : std::u16string(u"Hello World\r\u00e9e\u4e2d")) {
        auto run = std::make_unique<CTextRun>();
        run->SetCharacter(c);
        text.m_runs.push_back(std::move(run));
    }
    EXPECT_EQ(EmbedFont::CollectUsedCharacters(text, ""), "HeloWrd\xc3\xa9\xe4\xb8\xad");
    // Characters already collected are not taken again.
    EXPECT_EQ(EmbedFont::CollectUsedCharacters(text, "dH"), "dHeloWr\xc3\xa9\xe4\xb8\xad");
}

// An area of 140 by 100 holds 4 by 4 cells of 35 by 25. Image 5 lies in column 5 % 4 = 1 and row 5
// / 4 = 1, so its cell begins at (35, 25). The thumbnail starts 3 pixels further in and ends at
// the cell's right and bottom edges.
TEST(ImageGrid, CellsThumbnailsAndHits) {
    const ImageGrid::Layout layout = ImageGrid::ComputeLayout(140, 100);
    EXPECT_EQ(layout.columns, 4);
    EXPECT_EQ(layout.rows, 4);
    EXPECT_EQ(ImageGrid::ThumbnailRect(5, 4), wxRect(38, 28, 32, 22));
    EXPECT_EQ(ImageGrid::CellRect(5, 4), wxRect(35, 25, 35, 25));
    // The first visible row counts from 1: the point (40, 30) is image 5 with first row 1 and
    // image 9 with first row 2. At (100, 60) the cell would be number 10, one past the last image,
    // and the selected 2 comes back instead. The answer 13 shows that a caller must still check
    // the range.
    struct Case {
        wxPoint point;
        int firstRow;
        int expected;
    };
    // 10 images, 4 columns, image 2 selected.
    const Case cases[] = {
        {{40, 30}, 1, 5},  {{0, 0}, 1, 0},    {{35, 25}, 1, 0}, // shared edges go to the first cell
        {{36, 26}, 1, 5},  {{40, 55}, 2, 13},                   // beyond the last image: the caller ignores it
        {{100, 60}, 1, 2},                                      // below the last image
        {{40, 30}, 2, 9},  {{5, 5}, 3, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageGrid::HitTest(c.point, 10, 4, c.firstRow, 2), c.expected) << c.point.x << "," << c.point.y;
}

// Deleting the selected image or one before it moves the selection down by one, but not below 0,
// so deleting image 0 while it is selected keeps 0. A later deletion leaves the selection alone,
// and -1, no selection, stays -1.
TEST(ImageGrid, SelectionAfterAnImageIsDeleted) {
    struct Case {
        int selected, deleted, expected;
    };
    const Case cases[] = {
        {3, 3, 2}, {3, 1, 2}, {3, 5, 3}, {0, 0, 0}, {-1, 0, -1}, {1, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageGrid::SelectionAfterDelete(c.selected, c.deleted), c.expected) << c.selected << " " << c.deleted;
    // The file size is given in units of 1024 bytes with a decimal: 3584 / 1024 = 3.5.
    EXPECT_EQ(ImageGrid::TooltipText("sky.png", 64, 48, 24, 3584),
              "sky.png\nDimensions: 64 x 48\nDepth: 24 bpp\nSize: 3.5 kb");
}

// A name must be a single new folder name. The order of the cases matters: "Arrows" is made by the
// first one and refused by the last, because the folder exists by then. Names with a separator,
// dot names and absolute paths get the same message as a folder that is already there.
TEST(SharedDialogs, CategoryNamesMakeOneFolderBelowTheGallery) {
    TempFolderForTest gallery;
    fs::create_directory(gallery.Path() / "Buttons");
    quarnel::RecordingMessageSink messages;
    const std::string failed = "Failed to create new category. Please check the category name you have input!";
    struct Case {
        std::string name;
        std::string message; // empty: made
    };
    const Case cases[] = {
        {"Arrows", ""},     {"", "Please enter a name."}, {"Buttons", failed}, {"..", failed},
        {".", failed},      {"../outside", failed},       {"a/b", failed},     {"/tmp", failed},
        {"Arrows", failed},
    };
    for (const Case& c : cases) {
        // Messages pile up in the recorder, so it is emptied before each name to compare that
        // name's message alone.
        messages.Clear();
        const auto made = AddCategoryFolder(gallery.Path(), c.name);
        if (c.message.empty()) {
            ASSERT_TRUE(made) << c.name;
            EXPECT_EQ(*made, gallery.Path() / c.name);
            EXPECT_TRUE(fs::is_directory(*made));
            EXPECT_TRUE(messages.Texts().empty());
        } else {
            EXPECT_FALSE(made) << c.name;
            EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.message}) << c.name;
        }
    }
    // A false result alone would not show that "../outside" had made nothing next to the gallery,
    // so the disk is checked too.
    EXPECT_FALSE(fs::exists(gallery.Path().parent_path() / "outside"));
}

TEST(SharedDialogs, LicenseTextAndVersionValues) {
    TempFolderForTest folder;
    const fs::path file = folder.Path() / "LGPL.txt";
    // The length is passed because the literal contains a zero byte, at which the constructor
    // without a length would stop. Reading drops the form feeds and ends at the zero, so "rest"
    // does not appear.
    quarnel::WriteFileAtomically(file, std::string("GNU\fLESSER\f\nLICENSE\0rest", 24));
    EXPECT_EQ(ReadLicenseText(file), "GNULESSER\nLICENSE");
    const std::string missing = ReadLicenseText(folder.Path() / "none.txt");
    // The message names LGPL.txt although the path asked for was none.txt: the name in it is
    // fixed, while the reason comes from the failed open.
    EXPECT_EQ(missing, "Failed to open the License file LGPL.txt: \nNo such file or directory");

    const CVersionInfo version;
    EXPECT_FALSE(version.GetSpecialBuild().empty());
    EXPECT_EQ(AboutBuildLine(version), "Build " + version.GetSpecialBuild());
    EXPECT_FALSE(version.GetLegalNotice().empty());
    EXPECT_EQ(version.GetValue("NoSuchValue"), "");
}

// Arial is preferred wherever it stands in the list, then the first installed face, and Arial
// again when the list is empty. A record without a substitute shows the default face in its row,
// and one with a substitute keeps it.
TEST(MissingFonts, DefaultFaceAndRows) {
    EXPECT_EQ(MissingFonts::DefaultFace({"DejaVu Sans", "Arial", "Verdana"}), "Arial");
    EXPECT_EQ(MissingFonts::DefaultFace({"DejaVu Sans", "Verdana"}), "DejaVu Sans");
    EXPECT_EQ(MissingFonts::DefaultFace({}), "Arial");
    const std::vector<MissingFontRecord> records = {{"Gone Sans", ""}, {"Old Serif", "Verdana"}};
    const std::vector<std::pair<std::string, std::string>> rows = {{"Gone Sans", "DejaVu Sans"},
                                                                   {"Old Serif", "Verdana"}};
    EXPECT_EQ(MissingFonts::Rows(records, "DejaVu Sans"), rows);
}

} // namespace
