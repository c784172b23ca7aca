/*
 * Draws the wizard's small pictures in code, so no image files have to be loaded. The tree's strip
 * is a fixed XPM text, while the three slider states share one painter and differ only in the two
 * colours passed to it. Each call builds a new bitmap and keeps nothing between calls.
 */
#include "effects/wizard/glintcraft_pictures.h"

#include <wx/image.h>

namespace {

// 32 x 16: a four-pointed spark (an effect) and a folder (a category) on white.
const char* const kTreeImages[] = {
    "32 16 5 1",
    "  c #FFFFFF",
    "o c #D08000",
    "y c #FFD020",
    "f c #E0B040",
    "d c #806020",
    "       o                        ",
    "       o                        ",
    "      oyo                       ",
    "      oyo      dddddd           ",
    "     oyyyo    dffffffd          ",
    "   ooyyyyyoo  dddddddddddddd    ",
    "oooyyyyyyyyyoodffffffffffffd    ",
    "   ooyyyyyoo  dffffffffffffd    ",
    "     oyyyo    dffffffffffffd    ",
    "      oyo     dffffffffffffd    ",
    "      oyo     dffffffffffffd    ",
    "       o      dffffffffffffd    ",
    "       o      dffffffffffffd    ",
    "              dddddddddddddd    ",
    "                                ",
    "                                ",
};

// A small raised face with an arrow pointing down, in the state's colours.
wxBitmap SliderPicture(const wxColour& face, const wxColour& arrow) {
    constexpr int kWidth = 12, kHeight = 20;
    wxImage image(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Rows 3 to 16 hold the face, outlined in the arrow's colour at x 0 and 11 and at y 3
            // and 16. The three rows above and below stay white.
            const bool edge = x == 0 || y == 3 || x == kWidth - 1 || y == kHeight - 4;
            const bool inside = y >= 3 && y <= kHeight - 4;
            wxColour c = inside ? (edge ? arrow : face) : wxColour(255, 255, 255);
            image.SetRGB(x, y, c.Red(), c.Green(), c.Blue());
        }
    // Each row loses a pixel at both ends: row 0 fills x 2 to 9, row 3 only x 5 and 6, which makes
    // the tip.
    for (int row = 0; row < 4; ++row)
        for (int x = 2 + row; x <= 9 - row; ++x)
            image.SetRGB(x, 8 + row, arrow.Red(), arrow.Green(), arrow.Blue());
    // White becomes transparent here, so neither state colour may be pure white.
    image.SetMaskColour(255, 255, 255);
    return wxBitmap(image);
}

} // namespace

namespace GlintcraftPictures {

wxBitmap TreeImages() {
    return wxBitmap(kTreeImages);
}

wxBitmap SliderNormal() {
    return SliderPicture(wxColour(0xE8, 0xE4, 0xDC), wxColour(0x30, 0x30, 0x30));
}

wxBitmap SliderHot() {
    return SliderPicture(wxColour(0xFF, 0xF0, 0xC0), wxColour(0xC0, 0x60, 0x00));
}

wxBitmap SliderDisabled() {
    return SliderPicture(wxColour(0xE8, 0xE4, 0xDC), wxColour(0xA8, 0xA8, 0xA8));
}

} // namespace GlintcraftPictures
