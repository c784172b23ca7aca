#pragma once

#include "editor/library/library_rows.h"
#include "platform/pixel_buffer.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The item list's drawing without its window: a row's ground, icon, tree lines and plus/minus box into a
// pixel buffer, and texts shortened to their column. Colours are 0x00BBGGRR words.
namespace library_drawing {

inline constexpr int kIconSize = 16;
inline constexpr uint32_t kLineColour = 0xC0C0C0;
inline constexpr uint32_t kBoxColour = 0xC6C6C6;
inline constexpr uint32_t kSignColour = 0x000000;
inline constexpr uint32_t kBoxFill = 0xFFFFFF;
inline constexpr char kEllipsis[] = "...";

struct RowPlace {
    int left = 0; // the row's left edge (column 0 starts there)
    int top = 0;
    int height = 20;
    int column0 = 150; // width of column 0
};

// x of the tree line of indent k.
inline int LineX(const RowPlace& place, int k) {
    return place.left + k * kIconSize - 8;
}
// The icon's vertical centre.
inline int CentreY(const RowPlace& place) {
    return place.top + (place.height - kIconSize) / 2 + kIconSize / 2;
}
// The row's plus/minus box contains the point.
bool IsOnBox(const CLibraryRow& row, const RowPlace& place, int x, int y);

// Column 0 of a row: ground (selected or not) right of the icon, the icon (half blended as a drop target),
// the tree lines and the box, all clipped to the column.
void DrawRowGraphics(quarnel::PixelBuffer& target, const CLibraryRow& row,
                     const std::vector<std::unique_ptr<CLibraryRow>>& topRows, const RowPlace& place, uint32_t ground,
                     bool dropTarget);
// The icon of the strip (0 closed folder ... 9 camera) with its top left at (x, y).
void DrawIcon(quarnel::PixelBuffer& target, int icon, int x, int y, bool half, int clipRight);

// The whole text when it fits (its width plus the margin below the column width plus 1); otherwise the
// longest head (one character at least) whose width with "..." and the margin is below the column width,
// followed by "...". Cut at character boundaries.
std::string ShortenText(std::string_view text, int columnWidth, int margin,
                        const std::function<int(std::string_view)>& width);

} // namespace library_drawing
