// The gradient strip and the colour spectrum drawn into buffers: tables, alpha over the grid, the radial
// image, the 16-bit path and the spectrum's cross and its XOR drag.
#include "editor/panels/color_spectrum_core.h"
#include "editor/panels/gradient_strip_core.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The three channels are equal, so this ground colour reads the same in either byte order.
constexpr uint32_t kPane = 0xC0C0C0;

// Reads one pixel back as 0x00BBGGRR, so masking with 0xFF gives red and shifting right by 16
// gives blue; the checks below rely on that order.
uint32_t At(const quarnel::PixelBuffer& b, int x, int y) {
    return ColorRefFromPixel(b.Pixel(x, y));
}

// Red (0x0000FF) sits at position 0 and blue (0xFF0000) at 255. Reversing swaps the entries in the
// list but not their positions, so both lists describe one gradient.
std::vector<ColorStop> RedToBlue(bool reversed) {
    std::vector<ColorStop> s{{1, 0, 100, 0x0000FF}, {2, 255, 100, 0xFF0000}};
    if (reversed)
        std::swap(s[0], s[1]);
    return s;
}

} // namespace

TEST(GradientStripCore, StopsInAnyOrderDrawTheSameGradient) {
    CGradientStripCore a, b;
    for (CGradientStripCore* strip : {&a, &b}) {
        strip->SetClientSize(66, 20);
        strip->SetMode(2);
    }
    const auto forward = RedToBlue(false), backward = RedToBlue(true);
    a.SetStops(forward.data(), 2);
    b.SetStops(backward.data(), 2);
    // Both pictures are held by value, so the later SetStops on a cannot reach the pixels compared
    // here.
    const quarnel::PixelBuffer pa = a.Paint(32, kPane);
    const quarnel::PixelBuffer pb = b.Paint(32, kPane);
    EXPECT_EQ(pa.ToStraightRgba(), pb.ToStraightRgba());
    EXPECT_GE(At(pa, 1, 5) & 0xFF, 245u) << "red at the left";
    EXPECT_LE(At(pa, 1, 5) >> 16, 10u);
    // The strip is 66 wide with a one-pixel frame, so the inner columns run from 1 to 64 and x =
    // 64 is the last of them.
    EXPECT_EQ(At(pa, 64, 5) & 0xFF, 0u) << "blue at the right";
    // A first stop at 0 gives a table one shorter than the width + 1; equal colours a flat run.
    EXPECT_EQ(a.Columns().colours.size(), 64u);
    const std::vector<ColorStop> flat{{1, 10, 100, 0x123456}, {2, 200, 100, 0x123456}};
    a.SetStops(flat.data(), 2);
    // With the first stop at 10 instead of 0 the table has its full length, the inner width 64
    // plus 1.
    EXPECT_EQ(a.Columns().colours.size(), 65u);
    EXPECT_EQ(std::set<uint32_t>(a.Columns().colours.begin(), a.Columns().colours.end()), std::set<uint32_t>{0x123456});
    EXPECT_FALSE(a.SetStops(flat.data(), 2)) << "the same stops rebuild nothing";
}

// Black is mixed over a white ground with 0xB4 grid lines. At 50 the line gives 180 / 2 = 90 =
// 0x5A and the ground 255 / 2 = 127 = 0x7F, rounded down; at 100 the grid vanishes and at 0 it
// shows unmixed.
TEST(GradientStripCore, AlphaShowsTheGridAtItsStrength) {
    CGradientStripCore strip;
    strip.SetClientSize(40, 40);
    strip.SetMode(1);
    strip.SetColor(0x000000);
    const struct {
        int alpha;
        uint32_t grid, ground;
    } cases[] = {{100, 0x000000, 0x000000}, {50, 0x5A5A5A, 0x7F7F7F}, {0, 0xB4B4B4, 0xFFFFFF}};
    for (const auto& c : cases) {
        strip.SetAlpha(c.alpha);
        const quarnel::PixelBuffer& p = strip.Paint(32, kPane);
        // Inner pixel (15, 3) lies on the grid line x = 15, (5, 3) between lines.
        EXPECT_EQ(At(p, 1 + 15, 1 + 3), c.grid) << c.alpha;
        EXPECT_EQ(At(p, 1 + 5, 1 + 3), c.ground) << c.alpha;
    }
}

TEST(GradientStripCore, RadialIsSymmetricAndNoStopsDrawNothing) {
    CGradientStripCore strip;
    strip.SetClientSize(66, 40);
    strip.SetMode(3);
    const auto stops = RedToBlue(false);
    strip.SetStops(stops.data(), 2);
    const quarnel::PixelBuffer p = strip.Paint(32, kPane);
    // The centre is taken from the inner size, so each coordinate below adds 1 to step over the
    // frame.
    const int w = strip.InnerWidth(), h = strip.InnerHeight(), cx = w / 2, cy = h / 2;
    EXPECT_GE(At(p, 1 + cx, 1 + cy) & 0xFF, 240u) << "the first stop at the centre";
    EXPECT_GE(At(p, 1, 1 + cy) >> 16, 240u) << "the last at the edge";
    // Mirrors sample points into the other three quadrants. The offsets start at 1 because the
    // centre row and column would be compared with themselves.
    for (int j = 1; j < cx; j += 5)
        for (int i = 1; i < cy; i += 3) {
            const uint32_t c = At(p, 1 + cx + j, 1 + cy + i);
            EXPECT_EQ(At(p, 1 + cx - j, 1 + cy + i), c);
            EXPECT_EQ(At(p, 1 + cx + j, 1 + cy - i), c);
            EXPECT_EQ(At(p, 1 + cx - j, 1 + cy - i), c);
        }
    EXPECT_EQ(At(p, 1, 1 + cy) & 0xFF, At(p, w, 1 + cy) & 0xFF) << "both edge columns are drawn";

    // No stops: a gradient strip shows only its white ground.
    CGradientStripCore empty;
    // This strip is given no stops at all, so both gradient modes must cope with an empty list.
    empty.SetClientSize(66, 20);
    for (int mode : {2, 3}) {
        empty.SetMode(mode);
        const quarnel::PixelBuffer& e = empty.Paint(32, kPane);
        EXPECT_EQ(At(e, 10, 10), 0xFFFFFFu) << mode;
    }
    // A strip with no room inside draws only its frame.
    CGradientStripCore tiny;
    // The frame takes both pixels of each side, which leaves an inner size of zero for the
    // gradient code to handle.
    tiny.SetClientSize(2, 2);
    tiny.SetStops(stops.data(), 2);
    for (int mode : {2, 3}) {
        tiny.SetMode(mode);
        EXPECT_EQ(tiny.Paint(32, kPane).Width(), 2);
    }
    // Forty stops are cut to the fifteen a strip holds.
    std::vector<ColorStop> many;
    // The positions wrap (stop 6 is at 222, stop 7 at 259 % 256 = 3), so the list is also out of
    // order.
    for (int i = 0; i < 40; ++i)
        many.push_back({i + 1, (i * 37) % 256, 100 - i, uint32_t(i * 0x050403)});
    strip.SetStops(many.data(), 40);
    EXPECT_EQ(strip.Stops().size(), 15u);
    // These paints check no pixels; they run the radial drawing at 32 bits and the linear one at
    // 16 with a full, unsorted list and partial alpha.
    strip.SetAlpha(60);
    strip.Paint(32, kPane);
    strip.SetMode(2);
    strip.Paint(16, kPane);
}

TEST(GradientStripCore, SixteenBitPathKeepsFiveSixFivePixels) {
    CGradientStripCore strip;
    strip.SetClientSize(40, 20);
    strip.SetMode(1);
    strip.SetColor(0x3366CC);
    strip.Paint(32, kPane);
    EXPECT_EQ(strip.SurfaceBuilds(), 1);
    strip.Paint(32, kPane);
    EXPECT_EQ(strip.SurfaceBuilds(), 1) << "kept between paints";
    const quarnel::PixelBuffer& p = strip.Paint(16, kPane);
    EXPECT_EQ(strip.SurfaceBuilds(), 2) << "rebuilt for the new depth";
    EXPECT_EQ(strip.Depth(), 16);
    EXPECT_EQ(strip.Surface16()[0], Pixel565FromColorRef(0x3366CC));
    // The expected colour makes the same trip through 5-6-5, since the low bits of 0x3366CC are
    // lost on the way.
    EXPECT_EQ(At(p, 1, 1), ColorRefFrom565(Pixel565FromColorRef(0x3366CC)));
    // Blended on 16 bits: the ground widened, mixed, narrowed again.
    strip.SetAlpha(50);
    strip.SetColor(0x000000);
    strip.Paint(16, kPane);
    EXPECT_EQ(strip.Surface16()[0], Pixel565FromColorRef(0x7C7C7C));
    strip.Paint(32, kPane);
    // Two paints add one build: the change of depth accounts for it, so the new alpha and colour
    // were drawn into the 16-bit surface already there.
    EXPECT_EQ(strip.SurfaceBuilds(), 3);
}

TEST(ColorSpectrumCore, CrossIsClippedAtTheEdges) {
    std::set<std::pair<int, int>> corner;
    for (auto p : CColorSpectrumCore::CrossPixels(0, 0, 88, 87))
        corner.insert(p);
    std::set<std::pair<int, int>> expected;
    // An arm covers the offsets 2 to 6 from the point and is two pixels thick. At the corner the
    // left and upper arms fall outside, which leaves 2 × 5 × 2 = 20 pixels.
    for (int i = 2; i <= 6; ++i)
        for (int k : {0, 1}) {
            expected.insert({i, k}); // right arm on rows 0 and 1
            expected.insert({k, i}); // lower arm on columns 0 and 1
        }
    EXPECT_EQ(corner, expected);
    // Four pixels from the right edge the right arm keeps three columns.
    int right = 0;
    for (auto [x, y] : CColorSpectrumCore::CrossPixels(83, 40, 88, 87))
        right += x > 83 && y == 40;
    // The arm would cover x = 85 to 89, and the last column is 87.
    EXPECT_EQ(right, 3);
    // Away from the edges nothing is cut: 4 arms × 5 long × 2 thick = 40.
    EXPECT_EQ(CColorSpectrumCore::CrossPixels(40, 40, 88, 87).size(), 40u);
}

TEST(ColorSpectrumCore, AMarkerDragLeavesThePictureAsItWas) {
    const std::vector<uint32_t> image = Spectrum::BuildPalette(0x0000FF);
    CColorSpectrumCore spectrum;
    spectrum.SetSize(88, 87);
    spectrum.SetPalette(0x0000FF, &image);
    spectrum.SetChosenPoint(10, 10);
    const std::vector<uint8_t> before = spectrum.Paint().ToStraightRgba();
    // (13, 10) is 3 to the right of the chosen point and so on the right arm.
    EXPECT_EQ(At(spectrum.Picture(), 13, 10), Spectrum::kMarkerColour);
    // The palette is stored column by column, 87 entries each, so the pixel (x, y) is at y + 87 *
    // x.
    EXPECT_EQ(At(spectrum.Picture(), 50, 50), image[50 + 87 * 50]);

    // A copy, because the drag changes the picture and the checks need it as it was before.
    const quarnel::PixelBuffer painted = spectrum.Picture();
    spectrum.BeginMarkerDrag(10, 10);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{50, 50}, {20, 30}, {0, 86}, {87, 0}}) {
        spectrum.SetMarker(x, y);
        spectrum.MoveMarker();
    }
    // Only the cross at the last point differs from the painted picture: each move erased the one before.
    std::set<std::pair<int, int>> last;
    for (auto p : CColorSpectrumCore::CrossPixels(87, 0, 88, 87))
        last.insert(p);
    int differing = 0;
    for (int y = 0; y < 87; ++y)
        for (int x = 0; x < 88; ++x) {
            const uint32_t now = At(spectrum.Picture(), x, y), then = At(painted, x, y);
            // Leaves out the last cross, checked separately below, and the 13 by 13 box round (10,
            // 10), whose cross is checked after the drag has ended.
            if (last.count({x, y}) || (std::abs(x - 10) <= 6 && std::abs(y - 10) <= 6))
                continue;
            differing += now != then;
        }
    EXPECT_EQ(differing, 0);
    // XOR with the marker colour undoes itself when repeated, which is how a move can erase the
    // previous cross without a saved background.
    for (auto [x, y] : last)
        EXPECT_EQ(At(spectrum.Picture(), x, y), At(painted, x, y) ^ Spectrum::kMarkerColour);
    spectrum.EndMarkerDrag(87, 0);
    EXPECT_EQ(spectrum.ChosenX(), 87);
    EXPECT_EQ(At(spectrum.Picture(), 13, 10), image[10 + 87 * 13]) << "the old cross is gone";
    // Once the drag ends the cross is drawn in the plain marker colour instead of XORed; (85, 0)
    // is on its left arm.
    EXPECT_EQ(At(spectrum.Picture(), 85, 0), Spectrum::kMarkerColour);
    spectrum.SetChosenPoint(10, 10);
    EXPECT_EQ(spectrum.Paint().ToStraightRgba(), before);
}
