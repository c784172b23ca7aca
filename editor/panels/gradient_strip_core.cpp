/*
 * Draws the colour strip into memory. SetStops and SetClientSize turn the sorted stops into two
 * lookup tables, one by column for the linear gradient and one by ring for the radial. Paint makes
 * sure of surfaces for the asked depth, draws the mode into the inner surface, either opaque or
 * blended over the ruled background, and copies that into the framed window picture. Tables depend
 * on stops and inner size, surfaces on size and depth, so each is rebuilt only when one of those
 * changes.
 */
#include "editor/panels/gradient_strip_core.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kGridColour = 0xB4B4B4;
constexpr uint32_t kFrameDark = 0xACA899; // 0x99A8AC as COLORREF
constexpr uint32_t kFrameLight = 0xEDEDED;

// The shifts 0, 8 and 16 select red, green and blue of a COLORREF.
int Channel(uint32_t c, int shift) {
    return int((c >> shift) & 0xFF);
}

// The weight b belongs to the source: 1 shows it alone, 0 only the background. Fractions are cut
// off, so 255 over 180 at 0.5 gives 217. The clamp catches weights outside 0 to 1, which an alpha
// outside 0 to 100 would produce.
uint32_t Blend(uint32_t source, uint32_t background, double b) {
    uint32_t out = 0;
    for (int shift : {0, 8, 16}) {
        const int v = int(b * Channel(source, shift) + (1.0 - b) * Channel(background, shift));
        out |= uint32_t(std::clamp(v, 0, 255)) << shift;
    }
    return out;
}

} // namespace

// Picks the lowest remaining position in each round. The strict comparison keeps the earlier of
// two equals in front: positions 100, 0, 100 come out as the second, first and third stop. A null
// pointer or a count of 0 or less gives an empty list.
std::vector<ColorStop> SortColorStops(const ColorStop* stops, int count) {
    std::vector<ColorStop> sorted;
    if (!stops || count <= 0)
        return sorted;
    std::vector<bool> taken(size_t(count), false);
    for (int n = 0; n < count; ++n) {
        int best = -1;
        for (int i = 0; i < count; ++i)
            if (!taken[size_t(i)] && (best < 0 || stops[i].position < stops[best].position))
                best = i;
        taken[size_t(best)] = true;
        sorted.push_back(stops[best]);
    }
    return sorted;
}

// Expects sorted stops with positions from 0 to 255. The table gets a + 1 entries, or only a when
// the first stop is at 0 and the last at 255. With a = 120 those two stops give 120 entries, while
// stops at 51 and 255 give 25 + 96 = 121. An empty stop list or a negative a gives empty tables.
GradientTable BuildGradientTable(const std::vector<ColorStop>& s, int a) {
    GradientTable t;
    if (s.empty() || a < 0)
        return t;
    const auto q = [a](int p) { return a * p / 255; };
    const auto push = [&t](uint32_t c, double alpha) {
        t.colours.push_back(c);
        t.alphas.push_back(alpha);
    };
    // The part before the first stop repeats its colour, up to and including the stop's own entry.
    if (s.front().position > 0)
        for (int i = 0; i <= q(s.front().position); ++i)
            push(s.front().colour, s.front().alpha);
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        const ColorStop& from = s[i];
        const ColorStop& to = s[i + 1];
        // Two stops scaled to the same entry give h = 0 and push nothing, so the next run starts
        // from the second stop's colour and the strip shows a hard edge.
        const int h = q(to.position) - q(from.position);
        // Counts from 1 because the entry of the starting stop belongs to the run before it. At
        // step h the value is exactly that of the end stop; halfway from 0 to 255 it is cut to
        // 127.
        for (int step = 1; step <= h; ++step) {
            uint32_t c = from.colour;
            if (from.colour != to.colour) {
                c = 0;
                for (int shift : {16, 8, 0}) {
                    const int c0 = Channel(from.colour, shift), c1 = Channel(to.colour, shift);
                    c |= uint32_t(int(double(c1 - c0) * step / h + c0)) << shift;
                }
            }
            const double alpha =
                from.alpha == to.alpha ? double(from.alpha) : from.alpha + double(to.alpha - from.alpha) * step / h;
            push(c, alpha);
        }
    }
    if (s.back().position < 255)
        while (int(t.colours.size()) <= a)
            push(s.back().colour, s.back().alpha);
    return t;
}

void CGradientStripCore::SetClientSize(int width, int height) {
    // At least 2 leaves room for the one-pixel frame on both sides and keeps the inner size from
    // going negative.
    width = std::max(width, 2);
    height = std::max(height, 2);
    if (width == m_clientWidth && height == m_clientHeight)
        return;
    m_clientWidth = width;
    m_clientHeight = height;
    m_innerWidth = width - 2;
    m_innerHeight = height - 2;
    // The surfaces still have the old size; the next Paint makes new ones before it writes any
    // pixel.
    m_haveSurfaces = false;
    // The tables follow the inner size.
    m_columns = BuildGradientTable(m_stops, m_innerWidth);
    // Rings reach from the centre along half the longer side, rounded: an inner size of 120 by 18
    // gives int(60.5) = 60.
    m_rings = BuildGradientTable(m_stops, int((std::max(m_innerWidth, m_innerHeight) + 1) * 0.5));
}

bool CGradientStripCore::SetStops(const ColorStop* stops, int count) {
    // The limit is applied before sorting, so it is the first fifteen stops as passed that count,
    // not the fifteen lowest positions.
    std::vector<ColorStop> sorted = SortColorStops(stops, std::min(count, kMaxColorStops));
    // Compares with the sorted list, so the same stops passed in another order count as unchanged
    // as long as their positions differ.
    if (sorted == m_stops)
        return false;
    m_stops = std::move(sorted);
    m_columns = BuildGradientTable(m_stops, m_innerWidth);
    m_rings = BuildGradientTable(m_stops, int((std::max(m_innerWidth, m_innerHeight) + 1) * 0.5));
    return true;
}

uint32_t CGradientStripCore::ColumnColor(int column) const {
    if (m_columns.colours.empty())
        return m_colour;
    return m_columns.colours[size_t(std::clamp(column, 0, int(m_columns.colours.size()) - 1))];
}

// Makes the drawing surface and the ruled background for one depth and keeps them until size or
// depth changes.
void CGradientStripCore::EnsureSurfaces(int depth) {
    if (depth != m_depth) {
        m_depth = depth;
        m_haveSurfaces = false;
    }
    if (m_haveSurfaces)
        return;
    const int w = m_innerWidth, h = m_innerHeight;
    std::vector<uint32_t> background(size_t(w) * size_t(h), kWhite);
    if (m_clientHeight > 16) {
        // With the default inner size of 120 by 18 this rules one row at y = 15 and columns at x =
        // 15 to 105. The limits of client size minus 3 stop each line one pixel short of the inner
        // edge.
        for (int y = 15; y < h; y += 15)
            for (int x = 0; x < m_clientWidth - 3 && x < w; ++x)
                background[size_t(y) * size_t(w) + size_t(x)] = kGridColour;
        for (int x = 15; x < w; x += 15)
            for (int y = 0; y < m_clientHeight - 3 && y < h; ++y)
                background[size_t(y) * size_t(w) + size_t(x)] = kGridColour;
    }
    m_surface32.assign(background.size(), kWhite);
    m_surface16.assign(background.size(), Pixel565FromColorRef(kWhite));
    m_background32 = background;
    m_background16.resize(background.size());
    std::transform(background.begin(), background.end(), m_background16.begin(), Pixel565FromColorRef);
    // Only the pair for the current depth is kept; the other is emptied, so Surface16 is empty
    // after a 32-bit build.
    if (m_depth != 32) {
        m_surface32.clear();
        m_background32.clear();
    } else {
        m_surface16.clear();
        m_background16.clear();
    }
    m_haveSurfaces = true;
    ++m_surfaceBuilds;
}

// Scales the row offset by w / h, which turns the circles into ellipses fitting the strip. In 120
// by 18, three rows from the centre count as 20 columns and give ring 20. Nine rows give 60, which
// is held to the last ring, 59, as are the corners beyond it. The height must not be 0.
int CGradientStripCore::RingIndex(int i, int j, int w, int h) const {
    const double u = double(i) * w / h;
    int ring = int(std::sqrt(u * u + double(j) * j) + 0.5);
    const int last = std::min(int(m_rings.colours.size()), int((std::max(w, h) + 1) * 0.5)) - 1;
    return std::clamp(ring, 0, std::max(last, 0));
}

void CGradientStripCore::DrawRadial(uint32_t* out32, uint16_t* out16, int w, int h) const {
    // One quadrant, mirrored; the half rows and columns up to the centre reach every edge pixel.
    const int cx = w / 2, cy = h / 2;
    for (int i = 0; i <= h / 2; ++i)
        for (int j = 0; j <= w / 2; ++j) {
            const uint32_t c = m_rings.colours[size_t(RingIndex(i, j, w, h))];
            // With w = 120 the centre is 60, and j = 60 gives the columns 0 and 120; the bounds
            // test drops the second.
            for (int y : {cy - i, cy + i})
                for (int x : {cx - j, cx + j})
                    if (x >= 0 && x < w && y >= 0 && y < h) {
                        const size_t at = size_t(y) * size_t(w) + size_t(x);
                        if (out32)
                            out32[at] = c;
                        else
                            out16[at] = Pixel565FromColorRef(c);
                    }
        }
}

const quarnel::PixelBuffer& CGradientStripCore::Paint(int depth, uint32_t paneBackground) {
    EnsureSurfaces(depth == 32 ? 32 : 16);
    const int w = m_innerWidth, h = m_innerHeight;
    const bool wide = m_depth == 32;
    const auto put = [&](int x, int y, uint32_t c) {
        const size_t at = size_t(y) * size_t(w) + size_t(x);
        if (wide)
            m_surface32[at] = c;
        else
            m_surface16[at] = Pixel565FromColorRef(c);
    };
    // At 16 bits the background comes back with its low bits lost, white as 248, 252, 248, and
    // blending starts from those values.
    const auto backgroundAt = [&](int x, int y) {
        const size_t at = size_t(y) * size_t(w) + size_t(x);
        return wide ? m_background32[at] : ColorRefFrom565(m_background16[at]);
    };
    // A gradient without stops has nothing to show.
    const bool gradient = m_mode == 2 || m_mode == 3;
    // When nothing can be drawn the surface keeps its last pixels, white after a rebuild, and is
    // still copied to the window below.
    const bool drawable = w > 0 && h > 0 && (m_mode >= 0 && m_mode <= 3) && !(gradient && m_stops.empty());
    // Alpha 100 and -1 both take the opaque path, where the alphas of the gradient stops are not
    // looked at.
    if (drawable && (m_alpha == 100 || m_alpha == -1)) {
        if (m_mode == 3) {
            if (w >= h)
                DrawRadial(wide ? m_surface32.data() : nullptr, wide ? nullptr : m_surface16.data(), w, h);
        } else {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    put(x, y, m_mode == 0 ? paneBackground : m_mode == 1 ? m_colour : ColumnColor(x));
        }
    } else if (drawable) {
        const int cx = w / 2, cy = h / 2;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // This weight serves modes 0 and 1. The gradients replace it with the alpha from
                // their table, so for them the strip's own alpha only decides that blending takes
                // place.
                double b = m_alpha * 0.01;
                uint32_t source = m_mode == 0 ? kWhite : m_colour;
                if (m_mode == 2) {
                    const size_t column = size_t(std::min(x, int(m_columns.colours.size()) - 1));
                    b = m_columns.alphas[column] * 0.01;
                    source = m_columns.colours[column];
                } else if (m_mode == 3) {
                    // Offsets are taken from the same centre as in DrawRadial, so opaque and
                    // blended radials have their rings in the same places.
                    const size_t ring = size_t(RingIndex(std::abs(y - cy), std::abs(x - cx), w, h));
                    b = m_rings.alphas[ring] * 0.01;
                    source = m_rings.colours[ring];
                }
                put(x, y, Blend(source, backgroundAt(x, y), b));
            }
    }

    if (m_window.Width() != m_clientWidth || m_window.Height() != m_clientHeight)
        m_window = quarnel::PixelBuffer(m_clientWidth, m_clientHeight);
    m_window.Fill(PixelFromColorRef(paneBackground));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t at = size_t(y) * size_t(w) + size_t(x);
            m_window.SetPixel(x + 1, y + 1,
                              PixelFromColorRef(wide ? m_surface32[at] : ColorRefFrom565(m_surface16[at])));
        }
    const uint32_t dark = PixelFromColorRef(kFrameDark), light = PixelFromColorRef(kFrameLight);
    m_window.FillRect({0, 0, w + 2, 1}, dark);
    m_window.FillRect({0, 0, 1, h + 2}, dark);
    // The light edges are drawn after the dark ones and so own the top right and bottom left
    // corners.
    m_window.FillRect({0, h + 1, w + 2, 1}, light);
    m_window.FillRect({w + 1, 0, 1, h + 2}, light);
    // The reference is to the held picture, which the next Paint overwrites.
    return m_window;
}
