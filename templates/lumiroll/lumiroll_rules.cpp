/*
 * Works out which photo-page buttons are enabled, the property page's numbers and the colour
 * palette's geometry, with no window involved. ApplyPhotoSizes finds the largest photo and derives
 * a default movie size from it, which Initialize restores when the page starts. The checks then
 * edit that size: an accepted value is stored and its partner recomputed, while a refused one
 * leaves the numbers alone and returns the last good value. PhotoScale turns the result into the
 * factor LayoutPreview draws with. The palette functions keep no state and share one cell
 * numbering and the 0x00BBGGRR colour layout.
 */
#include "templates/lumiroll/lumiroll_rules.h"
#include "templates/lumiroll/lumiroll_strings.h"

#include "templates/common/action_text.h"

#include "platform/folders.h"

#include <algorithm>
#include <cstdio>

namespace lumiroll {

namespace {

// Falls back to the text with its placeholders unfilled when FormatActionText yields nothing, so a
// refused edit still shows a message.
std::string Fill(const char* text, int a, int b) {
    return FormatActionText(text, {a, b}).value_or(text);
}

// The eyedropper's 16 × 16 picture: AND and XOR bytes of each row.
constexpr uint8_t kEyedropperAnd[16][2] = {{0xFF, 0xF1}, {0xFF, 0xE0}, {0xFF, 0xC0}, {0xFF, 0x00},
                                           {0xFF, 0x81}, {0xFF, 0x03}, {0xFE, 0x07}, {0xFC, 0x17},
                                           {0xF8, 0x3F}, {0xF0, 0x7F}, {0xE0, 0xFF}, {0xC1, 0xFF},
                                           {0x83, 0xFF}, {0x87, 0xFF}, {0x0F, 0xFF}, {0x3F, 0xFF}};
constexpr uint8_t kEyedropperXor[16][2] = {{0x00, 0x00}, {0x00, 0x0C}, {0x00, 0x08}, {0x00, 0x10},
                                           {0x00, 0x00}, {0x00, 0x40}, {0x00, 0xE0}, {0x01, 0xC0},
                                           {0x03, 0x80}, {0x07, 0x00}, {0x0E, 0x00}, {0x1C, 0x00},
                                           {0x38, 0x00}, {0x30, 0x00}, {0x40, 0x00}, {0x00, 0x00}};

} // namespace

// Relies on the selection being in ascending order, since only its ends are looked at. With 5
// photos and {1, 4} selected, up is on (1 > 0) and down is off (4 is the last index).
PhotoButtons PhotoPageButtons(int count, const std::vector<int>& selected) {
    PhotoButtons b;
    if (count <= 0)
        return b;
    b.removeAll = true;
    if (selected.empty())
        return b;
    b.remove = true;
    b.up = selected.front() > 0;
    b.down = selected.back() < count - 1;
    return b;
}

std::string DefaultPublishFolder(const std::string& documents, const std::string& productName) {
    return documents + "/" + productName + "/Lumiroll";
}

bool AcceptPublishFolder(const std::string& folder, bool embedded) {
    // Made in a statement of its own, because in "embedded || EnsureFolder(folder)" the short
    // circuit would skip the folder for embedded photos.
    const bool made = quarnel::EnsureFolder(folder);
    return made || embedded;
}

void PropertyRules::SetLargestAllowed(int w, int h) {
    largestAllowedWidth = w;
    largestAllowedHeight = h;
}

// The two maxima may come from different photos: 800 by 200 and 300 by 600 give 800 by 600.
void PropertyRules::ApplyPhotoSizes(const std::vector<std::pair<int, int>>& sizes) {
    largestPhotoWidth = largestPhotoHeight = 0;
    for (const auto& [w, h] : sizes) {
        largestPhotoWidth = std::max(largestPhotoWidth, w);
        largestPhotoHeight = std::max(largestPhotoHeight, h);
    }
    int w = largestPhotoWidth, h = largestPhotoHeight;
    if (w <= 0 || h <= 0) {
        // No photo decodes: the smallest movie, rather than a size divided by zero.
        w = 400;
        h = 300;
    } else if (w < 400 || h < 300) {
        // The larger factor lifts both sides to their minimum: 200 by 100 gives max(2, 3) = 3, so
        // 600 by 300. Each side is capped separately, so a very long photo loses its proportions
        // here: 2000 by 100 becomes 1024 by 300 under the default limits.
        const double f = std::max(400.0 / w, 300.0 / h);
        w = std::min(int(w * f), largestAllowedWidth);
        h = std::min(int(h * f), largestAllowedHeight);
    }
    if (w > largestAllowedWidth || h > largestAllowedHeight) {
        // The smaller factor brings both sides within the limit: 2048 by 1024 under 1024 by 768
        // gives min(0.5, 0.75), so 1024 by 512.
        const double f = std::min(double(largestAllowedWidth) / w, double(largestAllowedHeight) / h);
        w = int(w * f);
        h = int(h * f);
    }
    width = areaWidth = w;
    height = areaHeight = h;
    // The movie size now equals the photo area, so margins left from an earlier showing would no
    // longer fit width = areaWidth + 2 * hMargin.
    if (previewIndex != -1) {
        previewIndex = 0;
        hMargin = vMargin = lastHMargin = lastVMargin = 0;
    }
}

void PropertyRules::Initialize() {
    previewIndex = 0;
    accepted = 0;
    interval = 2;
    hMargin = vMargin = lastHMargin = lastVMargin = 0;
    width = areaWidth;
    height = areaHeight;
}

// An edited width keeps the margin and changes the photo area: 600 with a margin of 50 leaves 500.
// CheckHMargin goes the other way and keeps the area.
PropertyRules::Check PropertyRules::CheckWidth(int w, int hMarginShown) {
    if (w < 400 || w > largestAllowedWidth) {
        accepted = 0;
        return {false, Fill(LumirollStrings::kWidthRange, 400, largestAllowedWidth), width};
    }
    accepted = 1;
    areaWidth = w - 2 * hMarginShown;
    width = w;
    return {};
}

PropertyRules::Check PropertyRules::CheckHeight(int h, int vMarginShown) {
    if (h < 300 || h > largestAllowedHeight) {
        accepted = 0;
        return {false, Fill(LumirollStrings::kHeightRange, 300, largestAllowedHeight), height};
    }
    accepted = 1;
    areaHeight = h - 2 * vMarginShown;
    height = h;
    return {};
}

// Clears accepted first, so both refusals leave it 0.
PropertyRules::Check PropertyRules::CheckHMargin(int m) {
    accepted = 0;
    if (m < 0 || m > 100)
        return {false, Fill(LumirollStrings::kIntegerRange, 0, 100), lastHMargin};
    // With an area of 900 and a limit of 1024, 62 passes (1024) and 63 is refused (1026). The
    // margin already in force passes whatever the sum, so leaving the field unedited raises no
    // message.
    if (areaWidth + 2 * m > largestAllowedWidth && m != lastHMargin)
        return {false, FormatActionText(LumirollStrings::kTooWide, {largestAllowedWidth}).value_or(""), lastHMargin};
    hMargin = lastHMargin = m;
    accepted = 1;
    width = areaWidth + 2 * m;
    return {};
}

PropertyRules::Check PropertyRules::CheckVMargin(int m) {
    accepted = 0;
    if (m < 0 || m > 100)
        return {false, Fill(LumirollStrings::kIntegerRange, 0, 100), lastVMargin};
    if (areaHeight + 2 * m > largestAllowedHeight && m != lastVMargin)
        return {false, FormatActionText(LumirollStrings::kTooHigh, {largestAllowedHeight}).value_or(""), lastVMargin};
    vMargin = lastVMargin = m;
    accepted = 1;
    height = areaHeight + 2 * m;
    return {};
}

PropertyRules::Check PropertyRules::CheckInterval(int t) {
    if (t < 1 || t > 10) {
        accepted = 0;
        return {false, Fill(LumirollStrings::kIntegerRange, 1, 10), interval};
    }
    accepted = 1;
    interval = t;
    return {};
}

double PropertyRules::PhotoScale(int w, int h, int mH, int mV) const {
    if (largestPhotoWidth <= 0 || largestPhotoHeight <= 0)
        return 1.0;
    // The smaller ratio lets the photo fit both ways: a 600 by 400 movie with margins 50 and 0 and
    // a 1000 by 500 photo gives min(0.5, 0.8) = 0.5.
    return std::min(double(w - 2 * mH) / largestPhotoWidth, double(h - 2 * mV) / largestPhotoHeight);
}

PreviewLayout LayoutPreview(int side, int movieWidth, int movieHeight, double scale, int photoWidth,
                            int photoHeight) {
    PreviewLayout p;
    const int longest = std::max(movieWidth, movieHeight);
    if (longest <= 0)
        return p;
    // The longer movie side fills the square: a 400 by 300 movie in a side of 100 gives k = 0.25
    // and a 100 by 75 box at (0, 12).
    const double k = double(side) / longest;
    p.boxWidth = int(k * movieWidth);
    p.boxHeight = int(k * movieHeight);
    p.boxX = (side - p.boxWidth) / 2;
    p.boxY = (side - p.boxHeight) / 2;
    int pw = int(scale * photoWidth), ph = int(scale * photoHeight);
    pw = int(pw * k);
    ph = int(k * ph);
    p.photoWidth = pw;
    p.photoHeight = ph;
    p.photoX = (side - pw) / 2;
    p.photoY = (side - ph) / 2;
    return p;
}

uint32_t PaletteCellColour(int cell) {
    const int c = cell % Palette::kColumns, row = cell / Palette::kColumns;
    uint32_t r, g, b;
    if (c == 0) {
        // Steps of 23 from white would end in 25 and 2, so the last two rows are set to 23 and 0
        // instead.
        const int grey = row <= 9 ? 255 - 23 * row : row == 10 ? 23 : 0;
        r = g = b = uint32_t(grey);
    } else {
        // Each half of six rows holds three blocks of six columns: the block picks red, the column
        // in it green and the row blue. Cell 150 is column 17, row 7, which gives red 255, green
        // 204 and blue 51.
        const int h = row / 6, rr = row % 6;
        r = uint32_t(51 * (3 * h + (c - 1) / 6));
        g = uint32_t(51 * ((c - 1) % 6));
        b = uint32_t(51 * rr);
    }
    return r | g << 8 | b << 16;
}

int PaletteCellAt(int dx, int dy) {
    if (dx < 0 || dy < 0 || dy >= Palette::kGridHeight || dx % 10 == 0 || dy % 10 == 0)
        return -1;
    const int column = dx / 10;
    if (column >= Palette::kColumns)
        return -1;
    return column + Palette::kColumns * (dy / 10);
}

std::string ColourReadout(uint32_t colour) {
    // Exactly "#", six digits and the terminating zero.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", unsigned(colour & 0xFF), unsigned(colour >> 8 & 0xFF),
                  unsigned(colour >> 16 & 0xFF));
    return text;
}

std::pair<int, int> PalettePosition(int buttonLeft, int buttonBottom, int screenWidth, int screenHeight) {
    int x = buttonLeft, y = buttonBottom - 1;
    if (x > screenWidth - Palette::kWidth)
        x = screenWidth - Palette::kWidth;
    if (x < 0)
        x = 0;
    // Too low on the screen, the palette moves up to end at the button's bottom edge: a bottom of
    // 700 on a 768-pixel screen gives 549 instead of 699.
    if (y > screenHeight - Palette::kHeight)
        y = buttonBottom - 151;
    return {x, y};
}

CursorMasks EyedropperMasks(int width, int height) {
    CursorMasks m;
    // At least 16 each way means a stride of 2 or more and 16 rows, which keeps the copy below
    // inside both masks.
    if (width < 16 || width > 99 || height < 16 || height > 99)
        return m;
    m.width = width;
    m.height = height;
    const int stride = width / 8;
    m.andMask.assign(size_t(stride * height), 0xFF);
    m.xorMask.assign(size_t(stride * height), 0x00);
    for (int row = 0; row < 16; ++row)
        for (int k = 0; k < 2; ++k) {
            m.andMask[size_t(row * stride + k)] = kEyedropperAnd[row][k];
            m.xorMask[size_t(row * stride + k)] = kEyedropperXor[row][k];
        }
    return m;
}

} // namespace lumiroll
