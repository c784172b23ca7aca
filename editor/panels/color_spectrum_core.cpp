/*
 * Computes the hue table and the shade squares, finds the cell nearest to a colour, and paints one
 * square with a cross on it. Colours stay in model order (red in the low byte) until Paint
 * converts them for the pixel buffer. The core keeps only a pointer to the caller's square, so
 * that vector must outlive its use here. A drag runs BeginMarkerDrag, then SetMarker followed by
 * MoveMarker for each move, then EndMarkerDrag. In between, the picture carries an XOR cross that
 * is removed by drawing it again.
 */
#include "editor/panels/color_spectrum_core.h"

#include "editor/panels/gradient_strip_core.h"

#include <algorithm>
#include <cstdlib>

namespace Spectrum {

namespace {
// Arguments must lie in 0 to 255: nothing is masked, so a larger value would spill into the next
// channel. Rgb(255, 0, 0) gives 0x0000FF.
uint32_t Rgb(int r, int g, int b) {
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
}
} // namespace

// One channel moves per segment while the other two stand at 0 or 255. With a step of 1536/87
// (about 17.66) the table gets 87 entries, the closing red included.
std::vector<uint32_t> BuildHueTable(float s) {
    // Six segments; each carries the remainder of the one before it, so the rows keep an even step.
    std::vector<uint32_t> t;
    // The cap also ends the loops for a step of 0, which would never reach 255.
    const auto limited = [&t] { return t.size() >= 256; };
    float v = 0;
    t.push_back(Rgb(255, int(v), 0));
    while (v + s <= 255 && !limited()) {
        v += s;
        t.push_back(Rgb(255, int(v), 0));
    }
    // Red to yellow ends on its last entry, which the next segment overwrites unless it reached 255.
    float d = 255;
    // With the step 17.66, v stops at 247.17, which leaves 8.83 of the 256 unused. The rest of the
    // step, another 8.83, is taken off green's neighbour: d becomes 246.17 and the last entry
    // turns from (255, 247, 0) into (246, 255, 0).
    if (int(v) != 255) {
        d = 255 - (s - (256 - v));
        t.back() = Rgb(int(d), 255, 0);
    }
    while (d - s >= 0 && !limited()) {
        d -= s;
        t.push_back(Rgb(int(d), 255, 0));
    }
    // Red ended at 16.66 in the example, less than a step, so blue starts with what is left of it:
    // 17.66 - 16.66 = 1.
    float e = d == 0 ? 0 : s - d;
    t.push_back(Rgb(0, 255, int(e)));
    while (e + s <= 255 && !limited()) {
        e += s;
        t.push_back(Rgb(0, 255, int(e)));
    }
    float f = int(e) == 255 ? 255 : 255 - (s - (256 - e));
    t.push_back(Rgb(0, int(f), 255));
    while (f - s >= 0 && !limited()) {
        f -= s;
        t.push_back(Rgb(0, int(f), 255));
    }
    float g = f == 0 ? 0 : s - f;
    t.push_back(Rgb(int(g), 0, 255));
    while (g + s <= 255 && !limited()) {
        g += s;
        t.push_back(Rgb(int(g), 0, 255));
    }
    float h = int(g) == 255 ? 255 : 255 - (s - (256 - g));
    t.push_back(Rgb(255, 0, int(h)));
    while (h - s >= 0 && !limited()) {
        h -= s;
        t.push_back(Rgb(255, 0, int(h)));
    }
    if (!limited())
        t.push_back(Rgb(255, 0, 0));
    return t;
}

// Column 0 of the top row is the pure hue, the last column of that row is white, and the bottom
// row is black. Width and height must be at least 2, or the divisor is 0. For a channel of 0 in an
// 88 by 87 square, x = 87 and y = 43 give 255 * 43 / 86 = 127 after truncation.
std::vector<uint32_t> BuildPalette(uint32_t hue, int w, int h) {
    std::vector<uint32_t> image(size_t(w) * size_t(h));
    const long long den = (long long)(w - 1) * (h - 1);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            uint32_t c = 0;
            for (int shift : {0, 8, 16}) {
                const long long ch = (hue >> shift) & 0xFF;
                c |= uint32_t((((255 - ch) * x + ch * (w - 1)) * (h - 1 - y)) / den) << shift;
            }
            image[size_t(y) + size_t(h) * size_t(x)] = c;
        }
    return image;
}

// Each palette must hold w * h entries in BuildPalette's column order. Without palettes the result
// is the cell 0, 0, 0.
Cell FindNearestColor(const std::vector<std::vector<uint32_t>>& palettes, int w, int h, uint32_t colour) {
    Cell best;
    // Above the largest possible difference of 255, so the first cell looked at always replaces
    // it.
    int bestDistance = 999;
    for (size_t n = 0; n < palettes.size(); ++n)
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) {
                const uint32_t c = palettes[n][size_t(y) + size_t(h) * size_t(x)];
                int distance = 0;
                for (int shift : {0, 8, 16})
                    distance = std::max(distance, std::abs(int((c >> shift) & 0xFF) - int((colour >> shift) & 0xFF)));
                // Strictly less, so that the earliest of several equal cells stays the answer.
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = {int(n), x, y};
                }
            }
    return best;
}

} // namespace Spectrum

// At least 1 by 1, so the picture has a pixel to paint. The buffer itself changes size at the next
// Paint.
void CColorSpectrumCore::SetSize(int width, int height) {
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
}

std::vector<std::pair<int, int>> CColorSpectrumCore::CrossPixels(int x, int y, int w, int h) {
    std::vector<std::pair<int, int>> pixels;
    const auto inside = [](int v, int n) { return v >= 0 && v < n; };
    // The second line of an arm lies before the centre line, or after it at the area's first edge.
    const int row2 = inside(y - 1, h) ? y - 1 : (inside(y + 1, h) ? y + 1 : y);
    const int col2 = inside(x - 1, w) ? x - 1 : (inside(x + 1, w) ? x + 1 : x);
    // An arm ends at the first pixel outside the area. For x = 10 in a wide enough area the arms
    // cover columns 8 down to 4 and 12 up to 16.
    const auto horizontal = [&](int from, int step) {
        if (!inside(from, w))
            return;
        for (int i = 0; i < 5 && inside(from + step * i, w); ++i)
            for (int row : {y, row2})
                if (inside(row, h))
                    pixels.emplace_back(from + step * i, row);
    };
    const auto vertical = [&](int from, int step) {
        if (!inside(from, h))
            return;
        for (int i = 0; i < 5 && inside(from + step * i, h); ++i)
            for (int col : {x, col2})
                if (inside(col, w))
                    pixels.emplace_back(col, from + step * i);
    };
    horizontal(x - 2, -1);
    horizontal(x + 2, 1);
    vertical(y - 2, -1);
    vertical(y + 2, 1);
    // With no neighbouring row or column inside, both lines of an arm coincide and each pixel is
    // listed twice. The duplicates must go, since a second XOR would cancel the first.
    if (row2 == y || col2 == x) {
        std::sort(pixels.begin(), pixels.end());
        pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
    }
    return pixels;
}

void CColorSpectrumCore::DrawCross(int x, int y, bool xorMode) {
    for (auto [px, py] : CrossPixels(x, y, m_picture.Width(), m_picture.Height())) {
        if (xorMode)
            m_picture.XorRect({px, py, 1, 1}, 0xDCDCDC);
        else
            m_picture.SetPixel(px, py, PixelFromColorRef(Spectrum::kMarkerColour));
    }
}

// Rebuilds the whole picture, which also wipes any XOR cross left in it.
const quarnel::PixelBuffer& CColorSpectrumCore::Paint() {
    if (m_picture.Width() != m_width || m_picture.Height() != m_height)
        m_picture = quarnel::PixelBuffer(m_width, m_height);
    m_picture.Fill(0xFFFFFFFF);
    // An image that is missing or too small leaves the area white with just the cross. The column
    // stride is m_height, so the image must have been built for that height.
    if (m_image && m_image->size() >= size_t(m_width) * size_t(m_height))
        for (int x = 0; x < m_width; ++x)
            for (int y = 0; y < m_height; ++y)
                m_picture.SetPixel(x, y, PixelFromColorRef((*m_image)[size_t(x) * size_t(m_height) + size_t(y)]));
    DrawCross(m_chosenX, m_chosenY, false);
    return m_picture;
}

// The picture must exist before the first XOR. Previous and current start out equal, so the first
// SetMarker hands on the point where this cross was drawn.
void CColorSpectrumCore::BeginMarkerDrag(int x, int y) {
    if (m_picture.IsEmpty())
        Paint();
    m_dragging = true;
    DrawCross(x, y, true);
    m_currentX = m_previousX = x;
    m_currentY = m_previousY = y;
}

// Call it once before each MoveMarker: a second call in a row would lose the point of the cross
// still on the picture, and it would not be erased.
void CColorSpectrumCore::SetMarker(int x, int y) {
    m_previousX = m_currentX;
    m_previousY = m_currentY;
    m_currentX = x;
    m_currentY = y;
}

// The first draw erases the old cross and the second sets the new one. If the point did not move,
// the two cancel and the cross on the picture stays.
void CColorSpectrumCore::MoveMarker() {
    if (!m_dragging)
        return;
    DrawCross(m_previousX, m_previousY, true);
    DrawCross(m_currentX, m_currentY, true);
}

void CColorSpectrumCore::EndMarkerDrag(int x, int y) {
    if (m_dragging)
        DrawCross(m_currentX, m_currentY, true);
    m_dragging = false;
    SetChosenPoint(x, y);
    Paint();
}
