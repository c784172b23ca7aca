/*
 * Draws column 0 of a library row into a pixel buffer, tests points against the row's box, and
 * shortens texts to a width. DrawRowGraphics paints in layers, from the grounds through icon and
 * tree lines to the box, so later parts cover earlier ones. It shares LineX and CentreY with
 * IsOnBox, which keeps the drawn box and the clickable one together. Apart from the target buffer
 * nothing is kept between calls.
 */
#include "editor/library/library_list_drawing.h"

#include "platform/draw_context.h"
#include "platform/pixel_format.h"

#include <algorithm>

namespace library_drawing {

namespace {

// The lowest byte is red, so 0x0000FF gives pure red.
uint32_t Opaque(uint32_t colour) {
    return quarnel::PremultipliedFrom({uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16), 255});
}

// A rectangle of whole pixels [x0, x1) × [y0, y1), clipped to the buffer and to the right limit.
void Box(quarnel::PixelBuffer& target, int x0, int y0, int x1, int y1, uint32_t colour, int clipRight) {
    // Clipping may leave nothing, as when a row lies outside the buffer or the column is too
    // narrow; the test below then skips the fill.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min({x1, target.Width(), clipRight});
    y1 = std::min(y1, target.Height());
    if (x1 > x0 && y1 > y0)
        target.FillRect({x0, y0, x1 - x0, y1 - y0}, Opaque(colour));
}

// The icons, drawn in code: each a small figure on a 16 × 16 cell.
struct Figure {
    uint32_t fill;
    uint32_t edge;
};
// The icon number is the index here and in DrawIcon's switch, so the order must not change. The
// lowest byte is red: 0x4FC8F0 is red 240, green 200, blue 79, a yellow.
constexpr Figure kFigures[] = {
    {0x4FC8F0, 0x1E7FB0}, // closed folder
    {0x7FDCF8, 0x1E7FB0}, // open folder
    {0xC89664, 0x7A4A20}, // button
    {0xE0A040, 0x8A5010}, // movie clip
    {0x50B050, 0x206020}, // graphic
    {0xB080B0, 0x604060}, // group
    {0x4040C0, 0x202070}, // sound
    {0x60C0E0, 0x307090}, // picture
    {0x404040, 0x000000}, // text
    {0x909090, 0x404040}, // camera
};

quarnel::Rgba Colour(uint32_t word, bool half) {
    return {uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(half ? 128 : 255)};
}

} // namespace

void DrawIcon(quarnel::PixelBuffer& target, int icon, int x, int y, bool half, int clipRight) {
    if (icon < 0 || icon >= int(std::size(kFigures)) || clipRight <= x)
        return;
    quarnel::DrawContext dc(target);
    // Keeps the speaker's slanted edges free of blended pixels. In the drag image these would
    // differ from the green that is cut away and remain as a fringe.
    dc.SetAntialias(quarnel::Antialias::None);
    quarnel::DrawPath clip;
    // A column ending inside the icon cuts it: with x at 140 and the limit at 150, 10 pixels
    // remain.
    clip.AddRect(x, y, std::min(kIconSize, clipRight - x), kIconSize);
    dc.ClipPath(clip);
    const Figure& f = kFigures[icon];
    quarnel::DrawPath body;
    switch (icon) {
    case 0: // a folder: tab and body
    case 1:
        body.AddRect(x + 1, y + 3, 6, 2);
        body.AddRect(x + 1, y + 5, 14, 9);
        break;
    case 2: // a button: a wide plate
        body.AddRect(x + 1, y + 4, 14, 8);
        break;
    case 3: // a movie clip: a film frame
        body.AddRect(x + 2, y + 2, 12, 12);
        break;
    case 6: // a sound: a speaker
        body.MoveTo(x + 2, y + 6);
        body.LineTo(x + 6, y + 6);
        body.LineTo(x + 11, y + 2);
        body.LineTo(x + 11, y + 14);
        body.LineTo(x + 6, y + 10);
        body.LineTo(x + 2, y + 10);
        body.Close();
        break;
    case 8: // a text: a letter's strokes
        body.AddRect(x + 3, y + 2, 10, 2);
        body.AddRect(x + 7, y + 4, 2, 10);
        break;
    default: // graphic, group, picture, camera: a square figure
        body.AddRect(x + 2, y + 3, 12, 10);
        break;
    }
    dc.Fill(body, quarnel::Paint::Solid(Colour(f.fill, half)), quarnel::FillRule::Winding);
    quarnel::StrokeStyle pen;
    pen.width = 1;
    quarnel::DrawPath outline;
    // The half pixel puts a pen of width 1 on the middle of a pixel row, so that the line covers
    // whole pixels.
    outline.AddRect(x + 0.5, y + 0.5, kIconSize - 1, kIconSize - 1);
    if (icon == 1) // the open folder shows its lid raised
        outline.AddRect(x + 3.5, y + 1.5, 10, 3);
    if (icon == 4 || icon == 5) // two figures side by side
        outline.AddRect(x + 5.5, y + 6.5, 5, 4);
    // Only icons 1, 4 and 5 keep their outline; for the others the path is emptied and the stroke
    // draws nothing.
    if (icon != 1 && icon != 4 && icon != 5)
        outline = quarnel::DrawPath();
    dc.Stroke(outline, quarnel::Paint::Solid(Colour(f.edge, half)), pen);
}

// Covers 11 by 11 pixels around the centre, the same square that DrawRowGraphics fills, so both
// must change together.
bool IsOnBox(const CLibraryRow& row, const RowPlace& place, int x, int y) {
    if (!row.HasChildren())
        return false;
    const int cx = LineX(place, row.m_indent), cy = CentreY(place);
    return x >= cx - 5 && x <= cx + 5 && y >= cy - 5 && y <= cy + 5;
}

void DrawRowGraphics(quarnel::PixelBuffer& target, const CLibraryRow& row,
                     const std::vector<std::unique_ptr<CLibraryRow>>& topRows, const RowPlace& place, uint32_t ground,
                     bool dropTarget) {
    const int right = place.left + place.column0;
    const int d = row.m_indent;
    const int bottom = place.top + place.height;
    const int iconX = place.left + d * kIconSize;
    const int y = CentreY(place);
    // The whole column turns white first, and the row's ground starts only right of the icon. A
    // selected row's highlight thus leaves the tree lines and the icon on white.
    Box(target, place.left, place.top, right, bottom, 0xFFFFFF, right);
    Box(target, iconX + kIconSize, place.top, right, bottom, ground, right);
    DrawIcon(target, row.m_item ? row.m_item->m_icon : 0, iconX, place.top + (place.height - kIconSize) / 2, dropTarget,
             right);
    if (d > 1) {
        const int x = LineX(place, d);
        // The line runs on to the bottom when a sibling follows, and otherwise stops at the
        // centre, forming a corner with the short line beside it.
        Box(target, x, place.top, x + 1, row.HasLaterSibling(topRows) ? bottom : y, kLineColour, right);
        Box(target, x, y, std::min(x + 8, right), y + 1, kLineColour, right);
        // An ancestor with siblings still to come needs its line carried through this row, or it
        // would be broken between them.
        for (const CLibraryRow* a = row.m_parent; a; a = a->m_parent)
            if (a->HasLaterSibling(topRows)) {
                const int ax = LineX(place, a->m_indent);
                Box(target, ax, place.top, ax + 1, bottom, kLineColour, right);
            }
    }
    if (!row.HasChildren())
        return;
    // An open folder starts the line to its children just below its icon, one level further in.
    if (!row.m_closed) {
        const int x = LineX(place, d + 1);
        Box(target, x, y + kIconSize / 2, x + 1, bottom, kLineColour, right);
    }
    const int cx = LineX(place, d);
    Box(target, cx - 5, y - 5, cx + 6, y + 6, kBoxColour, right);
    Box(target, cx - 4, y - 4, cx + 5, y + 5, kBoxFill, right);
    // The horizontal stroke alone is a minus for an open folder; the vertical one added below
    // makes it a plus.
    Box(target, cx - 2, y, cx + 3, y + 1, kSignColour, right);
    if (row.m_closed)
        Box(target, cx, y - 2, cx + 1, y + 3, kSignColour, right);
}

std::string ShortenText(std::string_view text, int columnWidth, int margin,
                        const std::function<int(std::string_view)>& width) {
    // For whole pixels this means the text and margin may fill the column exactly.
    if (width(text) + margin < columnWidth + 1)
        return std::string(text);
    // Character boundaries of the UTF-8 text.
    std::vector<size_t> ends;
    // UTF-8 continuation bytes have the form 10xxxxxx, and a cut before one would split a
    // character. An "a" followed by a two-byte letter gives the ends 1 and 3.
    for (size_t k = 1; k <= text.size(); ++k)
        if (k == text.size() || (uint8_t(text[k]) & 0xC0) != 0x80)
            ends.push_back(k);
    const int ellipsis = width(kEllipsis);
    // The first character is kept even when it does not fit.
    size_t keep = ends.empty() ? 0 : ends.front();
    // Tries prefixes from long to short, leaving out the full text. With characters of 10, an
    // ellipsis of 9 and a column of 50, four characters stay, as 49 is below 50; an ellipsis of 10
    // leaves three.
    for (size_t n = ends.size(); n-- > 1;)
        if (width(text.substr(0, ends[n - 1])) + ellipsis + margin < columnWidth) {
            keep = ends[n - 1];
            break;
        }
    return std::string(text.substr(0, keep)) + kEllipsis;
}

} // namespace library_drawing
