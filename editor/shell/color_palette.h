#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The colour palette popup's rules without a window: the swatch table, the hex text both ways, where the
// popup may stand on the screen, and the hex edit's key filter. Colours are COLORREF values (red in the low
// byte, blue in bits 16 to 23).
namespace ColorPalette {

inline constexpr int kColumns = 21;
inline constexpr int kRows = 12;
inline constexpr int kCellCount = kColumns * kRows;
inline constexpr int kCellSize = 14;

struct SwatchCell {
    int left, top, right, bottom;
    uint32_t colour;
};

// Row by row: cell index = row × 21 + column.
const std::array<SwatchCell, kCellCount>& SwatchTable();
inline const SwatchCell& CellAt(int column, int row) {
    return SwatchTable()[row * kColumns + column];
}

// The cell a pointer at (x, y) of the client area hovers: strictly inside its edges. -1 when none does.
int HoveredCell(int x, int y);
// The cell a click at (x, y) hits: left and top edges in, right and bottom out. -1 when none.
int ClickedCell(int x, int y);

// "#" and two upper-case hex digits each of red, green and blue.
std::string FormatHexColor(uint32_t colour);
// The hex edit's text as a colour: a leading "#" (or the first of 7 and more characters) is skipped, the
// rest fills six digits from the right, missing or non-hex digits are 0, read as RRGGBB.
uint32_t ParseHexColor(std::string_view text);

// Where a popup of that size asked to stand at (x, y) goes: (-1, -1) means (0, 0); it is kept off the
// screen's right edge and 32 pixels above its bottom.
struct Position {
    int x, y;
};
Position PlacePopup(int x, int y, int width, int height, int screenWidth, int screenHeight);

inline constexpr int kNoColourFlagShown = 1;

} // namespace ColorPalette

// The filter of CFilterEdit: decimal (10) lets through digits and backspace; hexadecimal (16) also a to f
// and A to F, and "#" only while the edit is empty.
inline constexpr int kFilterDecimal = 10;
inline constexpr int kFilterHex = 16;
bool FilterEditAccepts(int mode, char32_t character, bool editEmpty);
