#include "model/tests/model_test_util.h"
#include "model/tests/render_fixture.h"

#include "model/alpha_fill.h"
#include "platform/coverage_mask.h"
#include "platform/pixel_buffer.h"

#include <cmath>

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;

quarnel::Rgba At(const quarnel::PixelBuffer& b, int x, int y) {
    return b.PixelRgba(x, y);
}

// A ramp of count entries whose red byte is the entry's index and whose alpha is 100.
std::vector<uint32_t> IndexRamp(int count) {
    std::vector<uint32_t> ramp(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k)
        ramp[size_t(k)] = 0x64000000u | uint32_t(k & 0xFF);
    return ramp;
}

std::unique_ptr<CColorTransform> Transform(int alphaMultiply, int alphaAdd, int redMultiply = 100, int redAdd = 0,
                                           std::unique_ptr<CColorTransform> next = nullptr) {
    auto t = std::make_unique<CColorTransform>();
    t->m_alphaMultiply = alphaMultiply;
    t->m_alphaAdd = alphaAdd;
    t->m_redMultiply = redMultiply;
    t->m_redAdd = redAdd;
    t->m_next = std::move(next);
    return t;
}

} // namespace

TEST(AlphaFill, SolidFillBlendsWithIntegerPercentages) {
    quarnel::PixelBuffer buffer(4, 4, kWhite);
    const quarnel::Region region(quarnel::IntRect{1, 1, 2, 2});
    FillSolidRegion(FillSurface::Of(buffer), region, 0x320000FF, nullptr); // red at 50 %
    EXPECT_EQ(At(buffer, 1, 1), (quarnel::Rgba{255, 127, 127, 255}));
    EXPECT_EQ(At(buffer, 0, 0), (quarnel::Rgba{255, 255, 255, 255}));
    EXPECT_EQ(At(buffer, 3, 2), (quarnel::Rgba{255, 255, 255, 255}));
    // An opaque colour is written as it is; an alpha above 100 counts as 100.
    FillSolidRegion(FillSurface::Of(buffer), region, 0x7F00FF00, nullptr);
    EXPECT_EQ(At(buffer, 2, 2), (quarnel::Rgba{0, 255, 0, 255}));
}

TEST(AlphaFill, TranslucentRowsBlendExactlyAsSinglePixels) {
    // Rows of many pixels take a faster path; every alpha and every saved channel value gives the same
    // result as the pixel-by-pixel blend.
    quarnel::PixelBuffer saved(256, 1);
    for (int x = 0; x < 256; ++x)
        saved.SetPixel(x, 0, 0xFF000000u | uint32_t(x) << 16 | uint32_t(255 - x) << 8 | uint32_t((x * 7) & 0xFF));
    const quarnel::Region row(quarnel::IntRect{0, 0, 256, 1});
    for (int alpha = 1; alpha < 100; ++alpha) {
        quarnel::PixelBuffer buffer = saved;
        FillSolidRegion(FillSurface::Of(buffer), row, uint32_t(alpha) << 24 | 0x40FF07, nullptr);
        for (int x = 0; x < 256; ++x)
            ASSERT_EQ(buffer.Pixel(x, 0), BlendPixel32(saved.Pixel(x, 0), 0x07, 0xFF, 0x40, alpha))
                << "alpha " << alpha << " x " << x;
    }
}

TEST(AlphaFill, CoveredInPartPixelsTakeTheirShareOfTheAlpha) {
    // A box from (1.5, 1.25) to (4, 3.75): its first column half covered, its top and bottom rows three
    // quarters and one quarter... of the pixels' heights; the inside whole.
    quarnel::DrawPath box;
    box.AddRect(1.5, 1.25, 2.5, 2.5);
    quarnel::CoverageMask mask = quarnel::CoverageMask::FromPath(box, quarnel::FillRule::EvenOdd, {0, 0, 6, 5});
    struct Expected {
        int x, y, coverage;
    };
    for (const Expected& e : {Expected{2, 2, 255}, {1, 2, 128}, {2, 1, 191}, {2, 3, 191}, {1, 1, 96}, {4, 2, 0},
                              {0, 0, 0}})
        EXPECT_NEAR(mask.At(e.x, e.y), e.coverage, 2) << e.x << "," << e.y;
    // Opaque red over white: whole pixels are red, half-covered ones half way, as the player blends them;
    // a translucent fill scales its own alpha by the coverage.
    quarnel::PixelBuffer buffer(6, 5, kWhite);
    FillSolidRegion(FillSurface::Of(buffer), mask, 0x640000FF, nullptr);
    EXPECT_EQ(At(buffer, 2, 2), (quarnel::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(At(buffer, 1, 2), (quarnel::Rgba{255, 127, 127, 255}));
    EXPECT_EQ(At(buffer, 4, 2), (quarnel::Rgba{255, 255, 255, 255}));
    quarnel::PixelBuffer translucent(6, 5, kWhite);
    FillSolidRegion(FillSurface::Of(translucent), mask, 0x500000FF, nullptr); // 80 %
    EXPECT_EQ(At(translucent, 2, 2), (quarnel::Rgba{255, 51, 51, 255}));
    EXPECT_EQ(At(translucent, 1, 2), (quarnel::Rgba{255, 153, 153, 255})); // 40 %
    // A mask's clip keeps the covered pixels inside it only; the shaded fills take the coverage too.
    mask.Intersect(quarnel::Region(quarnel::IntRect{0, 0, 3, 5}));
    EXPECT_EQ(mask.At(3, 2), 0);
    EXPECT_EQ(mask.At(2, 2), 255);
    const std::vector<uint32_t> ramp = IndexRamp(8);
    quarnel::PixelBuffer shaded(6, 5, kWhite);
    FillLinearRegion(FillSurface::Of(shaded), mask, 0, 0, 0, 5, 0, 0, 8, 0, 8, ramp.data(), nullptr);
    EXPECT_EQ(At(shaded, 2, 2), (quarnel::Rgba{2, 0, 0, 255}));
    EXPECT_EQ(At(shaded, 1, 2), (quarnel::Rgba{128, 127, 127, 255}));
    EXPECT_EQ(At(shaded, 3, 2), (quarnel::Rgba{255, 255, 255, 255}));
}

TEST(AlphaFill, SixteenBitPixelsWidenAndPackByShifting) {
    uint16_t pixels[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    const FillSurface surface = FillSurface::Of16(pixels, 2, 2);
    FillSolidRegion(surface, quarnel::Region(quarnel::IntRect{0, 0, 1, 1}), 0x320000FF, nullptr);
    // White widens to 248, 252, 248; the blend gives 251, 126, 124, packed 31, 31, 15.
    EXPECT_EQ(pixels[0], uint16_t(31 << 11 | 31 << 5 | 15));
    EXPECT_EQ(pixels[1], 0xFFFF);
    FillSolidRegion(surface, quarnel::Region(quarnel::IntRect{1, 1, 1, 1}), 0x64FF8040, nullptr);
    EXPECT_EQ(pixels[3], uint16_t((0x40 >> 3) << 11 | (0x80 >> 2) << 5 | (0xFF >> 3)));
    EXPECT_EQ(BlendPixel16(0x1234, 10, 20, 30, 0), 0x1234);
}

TEST(AlphaFill, ColorTransformChains) {
    struct Case {
        const char* name;
        std::unique_ptr<CColorTransform> chain;
        int r, g, b, a;
        int expectR, expectA;
        bool visible;
    } cases[] = {
        {"none", nullptr, 200, 10, 20, 70, 200, 70, true},
        {"alpha offset −255 hides an opaque colour", Transform(100, -255), 200, 10, 20, 100, 200, 0, false},
        // 80 × 50 / 100 + 51 × 100 / 255 = 40 + 20; red 200 × 50 / 100 + 30.
        {"multipliers then offsets", Transform(50, 51, 50, 30), 200, 10, 20, 80, 130, 60, true},
        // Each node works on the previous result before clamping: 200 × 3 = 600, then halved.
        {"unclamped between nodes", Transform(100, 0, 300, 0, Transform(100, 0, 50)), 200, 10, 20, 50, 255, 50, true},
        {"clamped at the end", Transform(300, 0, 100, -300), 200, 10, 20, 50, 0, 100, true},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        int r = c.r, g = c.g, b = c.b, a = c.a, inverse = -1;
        EXPECT_EQ(ApplyColorTransformChain(c.chain.get(), r, g, b, a, inverse), c.visible);
        EXPECT_EQ(r, c.expectR);
        EXPECT_EQ(a, c.expectA);
        EXPECT_EQ(inverse, 100 - c.expectA);
    }
}

TEST(AlphaFill, AHiddenColourDrawsNothingOnEveryFill) {
    const auto hideChain = Transform(100, -255);
    const CColorTransform& hide = *hideChain;
    quarnel::PixelBuffer buffer(8, 8, kWhite);
    const quarnel::PixelBuffer before = buffer;
    const quarnel::Region region(quarnel::IntRect{0, 0, 8, 8});
    const FillSurface surface = FillSurface::Of(buffer);
    const std::vector<uint32_t> ramp = IndexRamp(8);
    FillSolidRegion(surface, region, 0x640000FF, &hide);
    FillLinearRegion(surface, region, 0, 0, 0, 8, 0, 4, 8, 4, 8, ramp.data(), &hide);
    FillRadialRegion(surface, region, 4, 4, 8, 4, 4, 8, 4, ramp.data(), &hide);
    EXPECT_EQ(buffer, before);
}

TEST(AlphaFill, LinearGradientIndexes) {
    // Axis from x = 10 to x = 110 (count 100), vertical iso-lines.
    const std::vector<uint32_t> ramp = IndexRamp(100);
    quarnel::PixelBuffer buffer(130, 3, kWhite);
    const quarnel::Region region(quarnel::IntRect{0, 0, 130, 3});
    FillLinearRegion(FillSurface::Of(buffer), region, 10, 0, 10, 50, 10, 1, 110, 1, 100, ramp.data(), nullptr);
    struct Probe {
        int x, index;
    } forward[] = {{0, 0}, {10, 0}, {11, 1}, {60, 50}, {108, 98}, {109, 99}, {129, 99}};
    for (const Probe& p : forward)
        EXPECT_EQ(At(buffer, p.x, 1).r, p.index) << "x " << p.x;
    // The same on 16-bit pixels: the ramp entry's red (its index), packed to five bits.
    std::vector<uint16_t> words(130 * 3, 0xFFFF);
    FillLinearRegion(FillSurface::Of16(words.data(), 130, 3), region, 10, 0, 10, 50, 10, 1, 110, 1, 100, ramp.data(),
                     nullptr);
    EXPECT_EQ(words[130 + 60] >> 11, 50 >> 3);
    EXPECT_EQ(words[130 + 109] >> 11, 99 >> 3);
    // Drawn from right to left the indexes mirror.
    FillLinearRegion(FillSurface::Of(buffer), region, 10, 0, 10, 50, 110, 1, 10, 1, 100, ramp.data(), nullptr);
    EXPECT_EQ(At(buffer, 60, 1).r, 50);
    EXPECT_EQ(At(buffer, 101, 1).r, 9);
    EXPECT_EQ(At(buffer, 5, 1).r, 99);
}

TEST(AlphaFill, LinearGradientAlongOtherAxes) {
    const std::vector<uint32_t> ramp = IndexRamp(200);
    const quarnel::Region region(quarnel::IntRect{0, 0, 64, 64});
    {
        // A vertical axis from y = 4 down to y = 54, horizontal iso-lines.
        quarnel::PixelBuffer buffer(64, 64, kWhite);
        FillLinearRegion(FillSurface::Of(buffer), region, 0, 4, 60, 4, 30, 4, 30, 54, 50, ramp.data(), nullptr);
        EXPECT_EQ(At(buffer, 7, 20).r, 16);
        EXPECT_EQ(At(buffer, 50, 20).r, 16);
        EXPECT_EQ(At(buffer, 20, 60).r, 49);
    }
    {
        // A diagonal axis from (0, 0) to (40, 40) with iso-lines across it: the index is the distance
        // along the axis.
        quarnel::PixelBuffer buffer(64, 64, kWhite);
        FillLinearRegion(FillSurface::Of(buffer), region, 0, 10, 10, 0, 0, 0, 40, 40, 56, ramp.data(), nullptr);
        EXPECT_EQ(At(buffer, 10, 10).r, int(std::hypot(10, 10)));
        EXPECT_EQ(At(buffer, 20, 0).r, int(std::hypot(10, 10))); // same iso-line
        EXPECT_EQ(At(buffer, 63, 63).r, 55);                     // beyond the end
    }
    {
        // Iso-lines along a horizontal axis: no gradient to show, nothing drawn.
        quarnel::PixelBuffer buffer(64, 64, kWhite);
        const quarnel::PixelBuffer before = buffer;
        FillLinearRegion(FillSurface::Of(buffer), region, 0, 5, 60, 5, 0, 5, 60, 5, 60, ramp.data(), nullptr);
        EXPECT_EQ(buffer, before);
    }
}

TEST(AlphaFill, RadialGradientIndexes) {
    // A circle of radius 50 (count 50) about (60, 60).
    const std::vector<uint32_t> ramp = IndexRamp(50);
    quarnel::PixelBuffer buffer(130, 130, kWhite);
    const quarnel::Region region(quarnel::IntRect{0, 0, 130, 130});
    FillRadialRegion(FillSurface::Of(buffer), region, 60, 60, 110, 60, 60, 110, 50, ramp.data(), nullptr);
    EXPECT_EQ(At(buffer, 60, 60).r, 0);
    EXPECT_EQ(At(buffer, 80, 60).r, 20);
    EXPECT_EQ(At(buffer, 60, 110).r, 49); // on the circle: 50, capped
    EXPECT_EQ(At(buffer, 0, 0).r, 49);
    // An ellipse twice as wide as high: a point on its minor axis at the near radius reaches the end.
    quarnel::PixelBuffer ellipse(130, 130, kWhite);
    FillRadialRegion(FillSurface::Of(ellipse), region, 60, 60, 110, 60, 60, 85, 50, ramp.data(), nullptr);
    EXPECT_EQ(At(ellipse, 60, 72).r, 24);
    EXPECT_EQ(At(ellipse, 84, 60).r, 24);
    // A flat ellipse (near point at the centre) is drawn, never NaN-indexed.
    FillRadialRegion(FillSurface::Of(ellipse), region, 60, 60, 110, 60, 60, 60, 50, ramp.data(), nullptr);
    EXPECT_EQ(At(ellipse, 70, 60).r, 10);
}

TEST(AlphaFill, BitmapFillTilesOrClampsItsPicture) {
    GetEditorState().Clear();
    auto image = NewBitmapElementFromImage(render_fixture::TwoColourImage(8, 8));
    ASSERT_TRUE(image && image->GetImage());
    // The picture placed at its own size with its centre at (20, 20): columns 16-19 red, 20-23 blue.
    const double cx[4] = {16, 24, 24, 16}, cy[4] = {16, 16, 24, 24};
    const quarnel::Region region(quarnel::IntRect{0, 0, 40, 40});
    quarnel::PixelBuffer tiled(40, 40, kWhite), clamped(40, 40, kWhite);
    FillBitmapRegion(FillSurface::Of(tiled), region, image.get(), 20, 20, cx, cy, -1, nullptr);
    FillBitmapRegion(FillSurface::Of(clamped), region, image.get(), 20, 20, cx, cy, 1, nullptr);
    const quarnel::Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    for (const quarnel::PixelBuffer* b : {&tiled, &clamped}) {
        EXPECT_EQ(At(*b, 17, 20), red);
        EXPECT_EQ(At(*b, 22, 20), blue);
    }
    // Beyond the picture: repeated when tiled, its edge pixels stretched when not.
    EXPECT_EQ(At(tiled, 26, 20), red);
    EXPECT_EQ(At(tiled, 30, 20), blue);
    EXPECT_EQ(At(tiled, 9, 3), red);
    EXPECT_EQ(At(clamped, 26, 20), blue);
    EXPECT_EQ(At(clamped, 39, 20), blue);
    EXPECT_EQ(At(clamped, 0, 0), red);
    // A colour transform blends: alpha 50 over white.
    const auto halfChain = Transform(50, 0);
    const CColorTransform& half = *halfChain;
    quarnel::PixelBuffer faded(40, 40, kWhite);
    FillBitmapRegion(FillSurface::Of(faded), region, image.get(), 20, 20, cx, cy, 1, &half);
    EXPECT_EQ(At(faded, 17, 20), (quarnel::Rgba{255, 127, 127, 255}));
    // Without a picture nothing is drawn.
    quarnel::PixelBuffer none(4, 4, kWhite);
    FillBitmapRegion(FillSurface::Of(none), region, nullptr, 2, 2, cx, cy, 1, nullptr);
    EXPECT_EQ(At(none, 1, 1), (quarnel::Rgba{255, 255, 255, 255}));
}

TEST(AlphaFill, SurfacesLimitWhatAFillReaches) {
    // A tile of the buffer, and a buffer that shows the view from (100, 50) on (a stage snapshot).
    quarnel::PixelBuffer buffer(10, 10, kWhite);
    const quarnel::Region all(quarnel::IntRect{-1000, -1000, 3000, 3000});
    FillSolidRegion(FillSurface::Of(buffer, 0, 0, {2, 2, 3, 3}), all, 0x640000FF, nullptr);
    EXPECT_EQ(At(buffer, 2, 2).g, 0);
    EXPECT_EQ(At(buffer, 4, 4).g, 0);
    EXPECT_EQ(At(buffer, 5, 5).g, 255);
    EXPECT_EQ(At(buffer, 1, 2).g, 255);
    quarnel::PixelBuffer snapshot(10, 10, kWhite);
    FillSolidRegion(FillSurface::Of(snapshot, 100, 50), quarnel::Region(quarnel::IntRect{103, 52, 2, 2}), 0x640000FF,
                    nullptr);
    EXPECT_EQ(At(snapshot, 3, 2).g, 0);
    EXPECT_EQ(At(snapshot, 2, 2).g, 255);
}

TEST(AlphaFill, ClampBoxToStage) {
    const int32_t stage[4] = {10, 20, 110, 220};
    struct Case {
        int32_t box[4], expected[4];
    } cases[] = {
        {{0, 0, 50, 50}, {10, 20, 50, 50}},
        {{30, 40, 110, 300}, {30, 40, 109, 219}},
        {{200, 300, 400, 500}, {109, 219, 109, 219}},
    };
    for (const Case& c : cases) {
        int32_t out[4];
        ClampBoxToStage(c.box, stage, out);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(out[k], c.expected[k]);
    }
}

TEST_F(MovieTest, StageRectInViewFollowsTheCurrentView) {
    CTimeline* scene = AddScene();
    movie->m_currentTimelineId = scene->m_id;
    movie->m_stageWidth = 400;
    movie->m_stageHeight = 300;
    scene->SetView(1800, 1850, 1700, 1800, 2.0, 22);
    int32_t left, top, width, height;
    ASSERT_TRUE(GetStageRectInView(left, top, width, height));
    EXPECT_EQ(left, 22 + 200);
    EXPECT_EQ(top, 22 + 100);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    GetEditorState().SetMovie(nullptr);
    EXPECT_FALSE(GetStageRectInView(left, top, width, height));
    EXPECT_EQ(width, 0);
}
