#include "editor/library/library_list_drawing.h"

#include "platform/pixel_format.h"

#include <gtest/gtest.h>

namespace {

using namespace library_drawing;

// Every character 7 pixels wide.
int Width(std::string_view text) {
    int n = 0;
    for (unsigned char c : text)
        n += (c & 0xC0) != 0x80;
    return 7 * n;
}

TEST(LibraryListDrawing, ShortenedTextStaysInsideItsColumn) {
    struct Case {
        std::string text;
        int column, margin;
        std::string shown;
    };
    const Case cases[] = {
        {"Ball", 40, 0, "Ball"},                      // 28 fits
        {"Balloon", 49, 0, "Balloon"},                // 49 + 0 < 50
        {"Balloons", 49, 0, "Bal..."},                // 21 + 21 < 49, 28 + 21 is not
        {"Balloons", 60, 6, "Ball..."},               // 28 + 21 + 6 < 60
        {"Wide", 3, 0, "W..."},                       // one character stays
        {"\xC3\xA9t\xC3\xA9s", 20, 0, "\xC3\xA9..."}, // cut between characters
    };
    for (const Case& c : cases) {
        const std::string shown = ShortenText(c.text, c.column, c.margin, Width);
        EXPECT_EQ(shown, c.shown) << c.text << " in " << c.column;
        if (shown != c.text && c.column > 30) { // more than the one character that always stays
            EXPECT_LT(Width(shown) + c.margin, c.column) << c.text;
        }
    }
}

uint32_t Colour(const quarnel::PixelBuffer& image, int x, int y) {
    const quarnel::Rgba c = image.PixelRgba(x, y);
    return uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16;
}

// A folder at the top with a closed sub-folder (with a later sibling) and an item: lines, arms and boxes at
// the pixels the indents give.
TEST(LibraryListDrawing, TreeLinesAndBoxesAtTheirPixels) {
    CLibraryRowList rows;
    auto item = [](int icon) {
        auto i = std::make_unique<CLibraryItem>(CLibraryItem::kSymbol, static_cast<const CInstance*>(nullptr));
        i->m_icon = icon;
        return i;
    };
    CLibraryRow* top = rows.InsertRootRow(item(1));
    top->m_closed = 0;
    CLibraryRow* sub = rows.InsertChildRow(top, item(0), 1);
    rows.InsertChildRow(sub, item(4), 1);
    CLibraryRow* last = rows.InsertChildRow(top, item(4), 1);

    const int h = 20;
    quarnel::PixelBuffer image(150, 4 * h);
    image.FillRect({0, 0, 150, 4 * h}, quarnel::PremultipliedFrom({255, 255, 255, 255}));
    for (CLibraryRow* row : rows.Shown()) {
        RowPlace place{0, row->m_listIndex * h, h, 150};
        DrawRowGraphics(image, *row, rows.TopRows(), place, 0xFFFFFF, false);
    }
    ASSERT_EQ(rows.GetCount(), 3);
    const int y0 = CentreY({0, 0, h, 150}); // 10
    struct Pixel {
        int x, y;
        uint32_t colour;
        const char* what;
    };
    const Pixel pixels[] = {
        // The top row: box at x(1) = 8, open (a minus only), the line down from its icon at x(2) = 24.
        {8 - 5, y0, kBoxColour, "top box left edge"},
        {8 + 5, y0 - 5, kBoxColour, "top box corner"},
        {8, y0, kSignColour, "top minus"},
        {8, y0 - 2, kBoxFill, "no plus on an open row"},
        {24, y0 + 9, kLineColour, "line below the open row's icon"},
        // The closed sub-folder (indent 2): its box at x(2) = 24 with a plus; a later sibling continues the
        // line through the row.
        {24, h + y0 - 2, kSignColour, "plus of the closed row"},
        {24, h + 1, kLineColour, "line above the box"},
        {24, h + h - 1, kLineColour, "line on to the sibling"},
        // The last child: the line stops at the arm; the arm runs 8 pixels.
        {24, 2 * h + 2, kLineColour, "last child's line from the top"},
        {24, 2 * h + y0 + 2, 0xFFFFFF, "nothing below the last arm"},
        {24 + 7, 2 * h + y0, kLineColour, "arm"},
        {24 + 8, 2 * h + y0 + 8, 0xFFFFFF, "icon cell of the last row not a line"},
        {8, 2 * h + 2, 0xFFFFFF, "top rows get no lines"},
    };
    for (const Pixel& p : pixels)
        EXPECT_EQ(Colour(image, p.x, p.y), p.colour) << p.what << " at " << p.x << "," << p.y;
    (void)last;

    // A column 0 narrower than the indentation clips the icon at its edge.
    quarnel::PixelBuffer narrow(60, h);
    narrow.FillRect({0, 0, 60, h}, quarnel::PremultipliedFrom({0, 0, 255, 255}));
    DrawRowGraphics(narrow, *rows.GetRow(2), rows.TopRows(), {0, 0, h, 40}, 0xFFFFFF, false);
    for (int x = 40; x < 60; ++x)
        EXPECT_EQ(Colour(narrow, x, y0), 0xFF0000u) << x;
}

} // namespace
