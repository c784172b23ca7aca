/*
 * Draws the timeline's span pieces and icons in code, as small pixel buffers, and hands them to a
 * grid under fixed slot and bitmap numbers. Box does the painting, Frame builds outlines from it,
 * and the picture functions stack the two, with later shapes covering earlier ones.
 * LoadTimelinePictures is the entry point and fills a grid once, guarded by a flag kept in the
 * grid.
 */
#include "editor/panels/timeline_pictures.h"

#include "model/timeline_grid.h"
#include "platform/pixel_buffer.h"

#include <initializer_list>

namespace {

using quarnel::PixelBuffer;
using quarnel::Rgba;

constexpr int kSpanHeight = 15;
constexpr int kCapWidth = 6;
constexpr int kMiddleWidth = 2;
constexpr int kIconSize = 17;

// Unpacks 0xRRGGBB to an opaque pixel: 0xC8CDD2 becomes red 200, green 205, blue 210.
Rgba Colour(uint32_t rgb) {
    return {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255};
}

// Both corners are included, so 7, 7 to 9, 9 paints 3 by 3 pixels. Pixels outside the buffer are
// skipped, and a corner pair in reverse order paints nothing.
void Box(PixelBuffer& b, int x0, int y0, int x1, int y1, uint32_t rgb) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (x >= 0 && y >= 0 && x < b.Width() && y < b.Height())
                b.SetPixelRgba(x, y, Colour(rgb));
}

// Leaves the inside untouched, so a filled tile needs its Box first and its Frame after; the other
// way round the fill would cover the outline.
void Frame(PixelBuffer& b, int x0, int y0, int x1, int y1, uint32_t rgb) {
    Box(b, x0, y0, x1, y0, rgb);
    Box(b, x0, y1, x1, y1, rgb);
    Box(b, x0, y0, x0, y1, rgb);
    Box(b, x1, y0, x1, y1, rgb);
}

// A span piece: the body colour between an edge line at top and bottom; caps get a darker end line.
PixelBuffer SpanPiece(int width, uint32_t body, uint32_t edge, int endAt) {
    // In a height of 15 the edge lines fall on rows 2 and 12 with the body between them. The end
    // line at column endAt runs the full height, rows 0 to 14, and so stands out above and below
    // the body. A negative endAt, used for middle pieces, draws none.
    PixelBuffer b(width, kSpanHeight, 0);
    Box(b, 0, 2, width - 1, kSpanHeight - 3, body);
    Box(b, 0, 2, width - 1, 2, edge);
    Box(b, 0, kSpanHeight - 3, width - 1, kSpanHeight - 3, edge);
    if (endAt >= 0)
        Box(b, endAt, 0, endAt, kSpanHeight - 1, edge);
    return b;
}

struct SpanColours {
    uint32_t body, edge, selectedBody, selectedEdge;
};

constexpr SpanColours kPlain{0xC8CDD2, 0x7D8791, 0x8796A5, 0x3C4650};
constexpr SpanColours kSound{0xB4DCAA, 0x4B8C3C, 0x6EB45A, 0x285A1E};
constexpr SpanColours kEffect{0xAAC8F0, 0x3C6EB4, 0x5A8CDC, 0x1E3C78};

void LoadSpans(CTimelineGrid& grid) {
    // Passes the normal picture first and the selected one second. Slot 2 does not use it because
    // its pictures go in the opposite order.
    auto pair = [&](int slot, const SpanColours& c, int width, int endAt) {
        grid.LoadBarBitmaps(slot, SpanPiece(width, c.body, c.edge, endAt),
                            SpanPiece(width, c.selectedBody, c.selectedEdge, endAt));
    };
    // A cap that opens a span has its end line in column 0, one that closes it in the last column,
    // 5.
    pair(0, kPlain, kCapWidth, 0);
    pair(1, kPlain, kCapWidth, kCapWidth - 1);
    // The sound caps show their first picture when selected.
    grid.LoadBarBitmaps(2, SpanPiece(kCapWidth, kSound.selectedBody, kSound.selectedEdge, 0),
                        SpanPiece(kCapWidth, kSound.body, kSound.edge, 0));
    // Sounds and effects share the middle piece; effects show it in their own colour below the caps.
    pair(3, kEffect, kMiddleWidth, -1);
    pair(4, kPlain, kMiddleWidth, -1);
    pair(5, kEffect, kCapWidth, 0);
    pair(6, kEffect, kCapWidth, kCapWidth - 1);
}

PixelBuffer Icon() {
    // Icons are 17 pixels square, so coordinates run from 0 to 16 and the centre is 8. The marks
    // below are placed around that point.
    return PixelBuffer(kIconSize, kIconSize, 0);
}

PixelBuffer Dot() {
    PixelBuffer b = Icon();
    Box(b, 7, 7, 9, 9, 0x505050);
    return b;
}

PixelBuffer Cross() {
    PixelBuffer b = Icon();
    // The second stroke mirrors the first by x to 16 - x. At k = 4 the strokes cover columns 4 to
    // 5 and 11 to 12 of row 4; by k = 12 they have crossed to 12 to 13 and 3 to 4.
    for (int k = 4; k <= 12; ++k) {
        Box(b, k, k, k + 1, k, 0xD02020);
        Box(b, 16 - k - 1, k, 16 - k, k, 0xD02020);
    }
    return b;
}

PixelBuffer Padlock(uint32_t body) {
    PixelBuffer b = Icon();
    // The shackle is drawn first and reaches row 8, where the body then covers its lower line.
    Frame(b, 6, 3, 10, 8, 0x404040);
    Box(b, 4, 8, 12, 14, body);
    Frame(b, 4, 8, 12, 14, 0x404040);
    return b;
}

PixelBuffer Eye() {
    PixelBuffer b = Icon();
    Box(b, 3, 8, 13, 8, 0x303030);
    Box(b, 5, 6, 11, 6, 0x303030);
    Box(b, 5, 10, 11, 10, 0x303030);
    // Drawn last so that the blue square covers the middle of the line on row 8.
    Box(b, 7, 7, 9, 9, 0x2050C0);
    return b;
}

PixelBuffer ExpanderBox(bool plus) {
    PixelBuffer b = Icon();
    Box(b, 4, 4, 12, 12, 0xFFFFFF);
    Frame(b, 4, 4, 12, 12, 0x808080);
    Box(b, 6, 8, 10, 8, 0x000000);
    // The bar crosses the horizontal one at 8, 8, turning the minus into a plus.
    if (plus)
        Box(b, 8, 6, 8, 10, 0x000000);
    return b;
}

PixelBuffer Note() {
    PixelBuffer b = Icon();
    Box(b, 9, 3, 10, 11, 0x303030);
    Box(b, 9, 3, 13, 4, 0x303030);
    Box(b, 5, 10, 9, 13, 0x303030);
    return b;
}

// A content kind's icon: a framed tile with a mark of its own.
PixelBuffer ContentIcon(int kind) {
    PixelBuffer b = Icon();
    static constexpr uint32_t kFill[] = {0xF0C060, 0x90C0F0, 0xA0E0A0, 0xFFFFFF, 0xE0B0E0, 0xF0E090};
    // Any other kind returns a blank icon. The bound, the length of kFill and the loop in
    // LoadTimelinePictures must agree when a kind is added.
    if (kind >= 0 && kind < 6) {
        Box(b, 2, 2, 14, 14, kFill[kind]);
        Frame(b, 2, 2, 14, 14, 0x606060);
        Box(b, 6, 6, 10, 10, 0x606060);
    }
    return b;
}

// A motion path drawn with a tool: 0 Pen, 1 Pencil, 2 Line, 3 Oval.
PixelBuffer PathIcon(int tool) {
    PixelBuffer b = Icon();
    switch (tool) {
    case 0:
        Box(b, 3, 12, 5, 14, 0x203080);
        Box(b, 5, 5, 12, 12, 0x000000);
        // One pixel smaller on every side than the black box before it, which leaves a black
        // outline.
        Box(b, 6, 6, 11, 11, 0xFFFFFF);
        break;
    case 1:
        // Climbs to the right, from row 12 at k = 2 to row 1 at k = 13, two pixels wide on each
        // row.
        for (int k = 2; k < 14; ++k)
            Box(b, k, 14 - k, k + 1, 14 - k, 0x806020);
        break;
    case 2:
        Box(b, 2, 8, 14, 8, 0x000000);
        break;
    default:
        Frame(b, 3, 4, 13, 12, 0x000000);
        break;
    }
    return b;
}

PixelBuffer EffectRowIcon() {
    PixelBuffer b = Icon();
    Box(b, 3, 5, 13, 11, 0xAAC8F0);
    Frame(b, 3, 5, 13, 11, 0x3C6EB4);
    return b;
}

} // namespace

int TimelineStartCapWidth() {
    // The same constant sizes the cap pictures, so a layout that asks for the width matches what
    // is drawn.
    return kCapWidth;
}

int TimelineEndCapWidth() {
    return kCapWidth;
}

void LoadTimelinePictures(CTimelineGrid& grid) {
    if (grid.m_picturesLoaded)
        return;
    LoadSpans(grid);
    grid.LoadIconBitmap(252, Dot());
    grid.LoadIconBitmap(254, Padlock(0xB0B0B0));
    grid.LoadIconBitmap(255, Cross());
    grid.LoadIconBitmap(496, Note());
    grid.LoadIconBitmap(516, ExpanderBox(true));
    grid.LoadIconBitmap(517, ExpanderBox(false));
    // Kinds 0 to 5 take ids 518 to 523, and the tools below take 526 to 529 in PathIcon's order.
    for (int kind = 0; kind < 6; ++kind)
        grid.LoadIconBitmap(518 + kind, ContentIcon(kind));
    for (int tool = 0; tool < 4; ++tool)
        grid.LoadIconBitmap(526 + tool, PathIcon(tool));
    grid.LoadIconBitmap(552, Padlock(0xE0B030));
    grid.LoadIconBitmap(553, Eye());
    grid.LoadIconBitmap(554, Dot());
    grid.LoadIconBitmap(571, Note());
    grid.LoadIconBitmap(572, EffectRowIcon());
    // Set after the last picture, so a load cut short by an exception is repeated in full on the
    // next call.
    grid.m_picturesLoaded = true;
}
