#include "platform/image_codec.h"
#include "platform/pixel_buffer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace quarnel {
namespace {

TEST(PixelFormat, PremultiplyAndBackRoundToNearest) {
    struct Case {
        uint32_t straight;
        uint32_t premultiplied;
        uint32_t back; // what unpremultiplying gives (low alpha loses colour precision)
    } cases[] = {
        {0xFF123456, 0xFF123456, 0xFF123456}, // opaque: unchanged
        {0x00FFFFFF, 0x00000000, 0x00000000}, // transparent: all zero
        {0x80FF0000, 0x80800000, 0x80FF0000}, // 255 × 128 / 255 = 128
        {0x80010203, 0x80010102, 0x80020204}, {0x01FF7F00, 0x01010000, 0x01FF0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.straight);
        EXPECT_EQ(Premultiply(c.straight), c.premultiplied);
        EXPECT_EQ(Unpremultiply(c.premultiplied), c.back);
    }
    EXPECT_EQ(Unpremultiply(0x10FF0000), 0x10FF0000u); // a channel above alpha saturates
    EXPECT_EQ(PackArgb({1, 2, 3, 4}), 0x04010203u);
    EXPECT_EQ(UnpackArgb(0x04010203), (Rgba{1, 2, 3, 4}));
}

TEST(PixelBuffer, MemoryIsBlueGreenRedAlphaAndConversionsKeepStraightColour) {
    const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 0, 255, 128}; // opaque red, half blue
    PixelBuffer buf = PixelBuffer::FromStraightRgba(rgba, 2, 1);
    const auto* bytes = reinterpret_cast<const uint8_t*>(buf.Data());
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 8), (std::vector<uint8_t>{0, 0, 255, 255, 128, 0, 0, 128}));
    EXPECT_EQ(buf.ToStraightRgba(), rgba);
    EXPECT_EQ(buf.PixelRgba(1, 0), (Rgba{0, 0, 255, 128}));

    Image img(2, 1);
    img.SetPixel(0, 0, 0x80402010);
    img.SetPixel(1, 0, 0xFFABCDEF);
    const PixelBuffer fromImage = PixelBuffer::FromImage(img);
    EXPECT_EQ(fromImage.Pixel(0, 0), Premultiply(0x80402010));
    EXPECT_EQ(fromImage.ToImage().Pixel(1, 0), 0xFFABCDEFu);
    EXPECT_EQ(fromImage.ToImage().Pixel(0, 0), 0x80402010u);

    EXPECT_THROW(PixelBuffer(-1, 4), std::invalid_argument);
    EXPECT_THROW(PixelBuffer(PixelBuffer::kMaxSide + 1, 1), std::invalid_argument);
    EXPECT_THROW(PixelBuffer::FromStraightRgba(rgba, 3, 1), std::invalid_argument);
}

TEST(PixelBuffer, XorTwiceRestoresAndKeepsAlpha) {
    PixelBuffer buf(4, 4, 0xFF102030);
    buf.XorRect({2, 2, 5, 5}, 0x007FFF); // clipped to the buffer
    EXPECT_EQ(buf.Pixel(3, 3), 0xFF102030u ^ 0x007FFFu);
    EXPECT_EQ(buf.Pixel(1, 1), 0xFF102030u);
    buf.XorRect({2, 2, 5, 5}, 0xFF007FFF); // the alpha byte of the colour is ignored
    EXPECT_EQ(buf, PixelBuffer(4, 4, 0xFF102030));
}

TEST(PixelBuffer, CopyClipsToBothBuffersAndHandlesOverlap) {
    PixelBuffer src(3, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            src.SetPixel(x, y, uint32_t(10 * y + x + 1));
    PixelBuffer dst(3, 3);
    dst.CopyFrom(src, {0, 0, 3, 3}, -1, 1); // lands one left and one down: cut on the left and bottom
    EXPECT_EQ(dst.Pixel(0, 0), 0u);
    EXPECT_EQ(dst.Pixel(0, 1), 2u);
    EXPECT_EQ(dst.Pixel(1, 2), 13u);
    EXPECT_EQ(dst.Pixel(2, 1), 0u);

    PixelBuffer self = src;
    self.CopyFrom(self, {0, 0, 3, 2}, 0, 1); // shift down by one row within the buffer
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(self.Pixel(x, 0), src.Pixel(x, 0));
        EXPECT_EQ(self.Pixel(x, 1), src.Pixel(x, 0));
        EXPECT_EQ(self.Pixel(x, 2), src.Pixel(x, 1));
    }
}

TEST(PixelBuffer, SavePngWritesStraightPixels) {
    const auto path =
        std::filesystem::temp_directory_path() / ("quarnel-pixels-" + std::to_string(::getpid()) + ".png");
    PixelBuffer buf(3, 2, PremultipliedFrom({200, 100, 50, 255}));
    buf.SetPixelRgba(1, 1, {255, 0, 0, 128});
    buf.SavePng(path);
    const DecodedImage d = DecodeImageFile(path);
    std::filesystem::remove(path);
    EXPECT_TRUE(d.hasAlpha);
    EXPECT_EQ(d.First(), buf.ToImage());
    EXPECT_THROW(buf.SavePng("/dev/null/x.png"), ImageError);
}

} // namespace
} // namespace quarnel
