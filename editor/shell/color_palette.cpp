/*
 * Computes the palette's fixed grid of swatches once and answers hit tests, hex conversions and
 * popup placement from plain numbers. The table is built on the first call of SwatchTable, and
 * both hit tests scan that same table, so drawing and clicking agree on the geometry. The key
 * filter at the end decides on one character at a time and keeps no state.
 */
#include "editor/shell/color_palette.h"

namespace ColorPalette {
namespace {

constexpr uint32_t Rgb(int r, int g, int b) {
    return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16);
}

std::array<SwatchCell, kCellCount> MakeTable() {
    constexpr uint32_t kPrimaries[6] = {Rgb(255, 0, 0),   Rgb(0, 255, 0),   Rgb(0, 0, 255),
                                        Rgb(255, 255, 0), Rgb(0, 255, 255), Rgb(255, 0, 255)};
    std::array<SwatchCell, kCellCount> table{};
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            SwatchCell& cell = table[row * kColumns + column];
            cell.left = 3 + kCellSize * column;
            cell.right = cell.left + kCellSize;
            cell.top = 26 + kCellSize * row;
            cell.bottom = cell.top + kCellSize;
            if (column == 0 || column == 2) {
                cell.colour = 0;
            } else if (column == 1) {
                cell.colour = row < 6 ? Rgb(51 * row, 51 * row, 51 * row) : kPrimaries[row - 6];
            } else {
                // Columns 3 to 20 form three blocks of six: red steps by block, green by column
                // within the block, blue by row. Column 10, row 7 is block 1 in the lower half, so
                // red is 51 * 4 = 204, and green and blue are 51.
                const int block = (column - 3) / 6;
                const int red = 51 * (row < 6 ? block : block + 3);
                cell.colour = Rgb(red, 51 * ((column - 3) % 6), 51 * (row % 6));
            }
        }
    return table;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

} // namespace

const std::array<SwatchCell, kCellCount>& SwatchTable() {
    static const std::array<SwatchCell, kCellCount> table = MakeTable();
    return table;
}

// Strict on each side, so the shared border at x = 17 hovers no cell, though a click there hits
// column 1.
int HoveredCell(int x, int y) {
    const auto& table = SwatchTable();
    for (int i = 0; i < kCellCount; ++i)
        if (table[i].left < x && x < table[i].right && table[i].top < y && y < table[i].bottom)
            return i;
    return -1;
}

int ClickedCell(int x, int y) {
    const auto& table = SwatchTable();
    for (int i = 0; i < kCellCount; ++i)
        if (table[i].left <= x && x < table[i].right && table[i].top <= y && y < table[i].bottom)
            return i;
    return -1;
}

std::string FormatHexColor(uint32_t colour) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "#";
    for (int shift : {0, 8, 16}) {
        const int channel = (colour >> shift) & 0xFF;
        text += kDigits[channel >> 4];
        text += kDigits[channel & 0xF];
    }
    return text;
}

uint32_t ParseHexColor(std::string_view text) {
    if (!text.empty() && (text.size() >= 7 || text.front() == '#'))
        text.remove_prefix(1);
    int digits[6] = {0, 0, 0, 0, 0, 0};
    // Filling from the right makes "#FFF" read as 000FFF, not as white. Of a longer text only the
    // last six characters count.
    int slot = 5;
    for (size_t i = text.size(); i > 0 && slot >= 0; --i, --slot)
        digits[slot] = HexDigit(text[i - 1]);
    const int red = digits[0] * 16 + digits[1];
    const int green = digits[2] * 16 + digits[3];
    const int blue = digits[4] * 16 + digits[5];
    return Rgb(red, green, blue);
}

Position PlacePopup(int x, int y, int width, int height, int screenWidth, int screenHeight) {
    if (x == -1 && y == -1)
        x = y = 0;
    // With a width of 301 on a 1920 pixel screen, x = 1800 moves back to 1619.
    if (x + width > screenWidth)
        x = screenWidth - width;
    if (y + height > screenHeight - 32)
        y = screenHeight - height - 32;
    return {x, y};
}

} // namespace ColorPalette

// A mode other than kFilterHex is treated as decimal.
bool FilterEditAccepts(int mode, char32_t c, bool editEmpty) {
    if (c == U'\b' || (c >= U'0' && c <= U'9'))
        return true;
    if (mode != kFilterHex)
        return false;
    if ((c >= U'a' && c <= U'f') || (c >= U'A' && c <= U'F'))
        return true;
    return c == U'#' && editEmpty;
}
