/*
 * Checks that images survive encoding and decoding, and that unusual, damaged or oversized files
 * are decoded or refused as expected. Files that the encoders do not produce are put together in
 * memory: MakeBmp writes a BmpSpec field by field, and MakeGif writes frames whose pixels pass
 * through GifLzw. The bytes go to DecodeImage or ReadImageInfo, and the frames are compared with
 * images written out by MakeImage. Damaged files are made by cutting or altering good ones at
 * known offsets, so a change to the builders can shift what those tests hit.
 */
#include "platform/image_codec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <ostream>
#include <string>
#include <unistd.h>

namespace quarnel {

// Readable failures: the size and every pixel in hex.
void PrintTo(const Image& img, std::ostream* os) {
    *os << img.Width() << "x" << img.Height() << " {" << std::hex;
    // The stream stays in hex mode after the loop, so it is set back to decimal at the end for
    // whatever the failure message prints next.
    for (uint32_t p : img.Pixels())
        *os << " " << p;
    *os << std::dec << " }";
}

namespace {

using Bytes = std::vector<uint8_t>;

// Pixels are 0xAARRGGBB with alpha in the top byte, so a plain 0 in an expected image is fully
// transparent and not black.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;

// BMP and GIF both store numbers with the low byte first: 0x1234 becomes 34 12. Bits above the
// lowest 16 are dropped.
void Put16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Overwrites four bytes that must already exist; the vector does not grow. It fills in fields
// whose value is known only later and plants bad values in finished files.
void Set32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}

// A BMP put together field by field, for the variants our encoder never writes.
struct BmpSpec {
    // The tables below fill this struct by position, so a field added anywhere but at the end
    // would shift their values. A size of 12 selects the old core header, any other size the
    // longer layout.
    uint32_t headerSize = 40;
    int32_t width = 0;
    // A negative height means that the rows are stored from the top down.
    int32_t height = 0;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    std::vector<uint32_t> palette; // 0x00RRGGBB
    std::vector<uint32_t> masks;   // written after a 40-byte header, or inside a longer one
    Bytes pixels;
    // Written as given and not worked out from the palette. In the format, 0 stands for the full
    // table of the bit depth.
    uint32_t coloursUsed = 0;
};

Bytes MakeBmp(const BmpSpec& s) {
    // The file size at offset 2 and the pixel offset at 10 are written as zeros first, because
    // they are known only once the header, masks and palette are in place.
    Bytes b = {'B', 'M'};
    Put32(b, 0); // file size, not trusted by readers
    Put32(b, 0);
    Put32(b, 0); // pixel offset, set below
    Put32(b, s.headerSize);
    // The core header has 16-bit dimensions and no room for compression, masks or a colour count,
    // so those fields of the spec are ignored here.
    if (s.headerSize == 12) {
        Put16(b, uint32_t(s.width));
        Put16(b, uint32_t(s.height));
        Put16(b, 1);
        Put16(b, s.bitCount);
    } else {
        Put32(b, uint32_t(s.width));
        Put32(b, uint32_t(s.height));
        Put16(b, 1);
        Put16(b, s.bitCount);
        Put32(b, s.compression);
        Put32(b, uint32_t(s.pixels.size()));
        Put32(b, 2835);
        Put32(b, 2835);
        Put32(b, s.coloursUsed);
        Put32(b, 0);
        for (uint32_t m : s.masks)
            Put32(b, m);
        // Fills up a header longer than the fields written so far. Masks after a 40-byte header
        // bring the length to 54 + 12 = 66, already past 54, so nothing is added; in a longer
        // header they count towards its size.
        while (b.size() < 14 + s.headerSize)
            b.push_back(0);
    }
    for (uint32_t c : s.palette) {
        // Palette entries are stored as blue, green, red. A fourth byte follows except with the
        // core header, whose entries have three.
        b.push_back(uint8_t(c)), b.push_back(uint8_t(c >> 8)), b.push_back(uint8_t(c >> 16));
        if (s.headerSize != 12)
            b.push_back(0);
    }
    // The pixel offset is the length at this moment, so it has to be set after the palette and
    // before the pixels. The file size has to wait until the pixels are in.
    Set32(b, 10, uint32_t(b.size()));
    b.insert(b.end(), s.pixels.begin(), s.pixels.end());
    Set32(b, 2, uint32_t(b.size()));
    return b;
}

// The list may hold at most w × h values, as std::copy does not check the room in the target.
Image MakeImage(int w, int h, std::initializer_list<uint32_t> rowsTopDown) {
    Image img(w, h);
    std::copy(rowsTopDown.begin(), rowsTopDown.end(), img.Pixels().begin());
    return img;
}

// GIF pieces. The image data uses literal codes only, with a clear code after every two, so the code width
// stays at minimum code size + 1 and no compressor is needed.
Bytes GifLzw(const std::vector<uint8_t>& indexes, int minCodeSize = 2) {
    // With a minimum code size of 2 the literals are 0 to 3, clear is 4, end is 5 and codes are 3
    // bits wide. After a clear, the first literal adds nothing to the decoder's table and the
    // second adds entry 6. A third would add entry 7 and push the width to 4 bits.
    const uint32_t clear = 1u << minCodeSize, end = clear + 1;
    const int width = minCodeSize + 1;
    Bytes packed;
    uint32_t acc = 0;
    int bits = 0;
    // Codes are packed from the low bit up, and full bytes are taken off the bottom. The single
    // index 2 gives the codes 4, 2, 5, together 4 + (2 << 3) + (5 << 6) = 0x154. That leaves byte
    // 0x54 and one spare bit, which is written afterwards as 0x01.
    auto emit = [&](uint32_t code) {
        acc |= code << bits;
        bits += width;
        while (bits >= 8)
            packed.push_back(uint8_t(acc)), acc >>= 8, bits -= 8;
    };
    for (size_t i = 0; i < indexes.size(); ++i) {
        if (i % 2 == 0)
            emit(clear);
        emit(indexes[i]);
    }
    emit(end);
    if (bits > 0)
        packed.push_back(uint8_t(acc));
    Bytes out = {uint8_t(minCodeSize)};
    // Image data is split into blocks of at most 255 bytes, each led by its length in one byte.
    // The zero length written after the loop ends the data, so no real block may be empty.
    for (size_t i = 0; i < packed.size(); i += 255) {
        const size_t n = std::min<size_t>(255, packed.size() - i);
        out.push_back(uint8_t(n));
        out.insert(out.end(), packed.begin() + long(i), packed.begin() + long(i + n));
    }
    out.push_back(0);
    return out;
}

// The indexes are written in the order given, width × height of them. For an interlaced frame the
// test must list the rows in stored order, since nothing here rearranges them. A negative
// transparent index means the frame has none.
struct GifFrameSpec {
    int left, top, width, height;
    std::vector<uint8_t> indexes;
    int disposal = 1;
    int transparent = -1;
    bool interlaced = false;
    // Counted in hundredths of a second, as GIF stores it: 5 is reported as 50 ms by the decoder.
    int delayCs = 0;
};

// Screen with a global table of red, green, blue, white (indexes 0-3).
Bytes MakeGif(int w, int h, const std::vector<GifFrameSpec>& frames) {
    Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
    Put16(b, uint32_t(w));
    Put16(b, uint32_t(h));
    b.insert(b.end(), {0x91, 0, 0}); // global table of 4 entries
    b.insert(b.end(), {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255});
    for (const GifFrameSpec& f : frames) {
        // The disposal sits above the two lowest bits and bit 0 says whether the transparent index
        // counts: disposal 2 with transparency gives 2 << 2 | 1 = 9.
        b.insert(b.end(), {0x21, 0xF9, 4, uint8_t(f.disposal << 2 | (f.transparent >= 0 ? 1 : 0))});
        Put16(b, uint32_t(f.delayCs));
        // Without transparency index 0 is written, and the cleared flag above keeps red from being
        // taken as transparent.
        b.insert(b.end(), {uint8_t(f.transparent >= 0 ? f.transparent : 0), 0});
        b.push_back(0x2C);
        Put16(b, uint32_t(f.left));
        Put16(b, uint32_t(f.top));
        Put16(b, uint32_t(f.width));
        Put16(b, uint32_t(f.height));
        b.push_back(f.interlaced ? 0x40 : 0);
        // The default minimum code size of 2 fits the four colours of the global table. A larger
        // table would need a larger size here.
        const Bytes data = GifLzw(f.indexes);
        b.insert(b.end(), data.begin(), data.end());
    }
    b.push_back(0x3B);
    return b;
}

// Width and height must be at least 2, or the divisions by w - 1 and h - 1 fail. Alpha runs from 0
// at the top left to 255 at the bottom right: for 17 × 9 the last pixel has (16 + 8) × 255 / 24 =
// 255.
Image Gradient(int w, int h, bool withAlpha) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.SetPixel(x, y,
                         PackArgb({uint8_t(x * 255 / (w - 1)), uint8_t(y * 255 / (h - 1)), uint8_t(128),
                                   withAlpha ? uint8_t((x + y) * 255 / (w + h - 2)) : uint8_t(255)}));
    return img;
}

TEST(ImageCodec, LosslessRoundTripsKeepPixelsAndReportAlpha) {
    struct Case {
        const char* name;
        bool alpha;
        std::vector<uint8_t> (*encode)(const Image&);
        ImageFormat format;
    } cases[] = {
        {"png opaque", false, EncodePng, ImageFormat::Png},
        {"png alpha", true, EncodePng, ImageFormat::Png},
        {"bmp opaque", false, EncodeBmp, ImageFormat::Bmp},
        {"bmp alpha", true, EncodeBmp, ImageFormat::Bmp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image img = Gradient(17, 9, c.alpha); // odd width: BMP rows need padding
        if (c.alpha)
            img.SetPixel(0, 0, 0x00123456); // fully transparent, colour kept by straight alpha
        const Bytes bytes = c.encode(img);
        const DecodedImage d = DecodeImage(bytes);
        EXPECT_EQ(d.format, c.format);
        EXPECT_EQ(d.hasAlpha, c.alpha);
        // A full alpha channel and a single transparent colour are reported apart. The GIF test
        // below expects the opposite pair.
        EXPECT_FALSE(d.hasTransparentColour);
        ASSERT_EQ(d.frames.size(), 1u);
        EXPECT_EQ(d.First(), img);
        const ImageInfo info = ReadImageInfo(bytes);
        EXPECT_EQ(info.format, c.format);
        EXPECT_EQ(info.width, 17);
        EXPECT_EQ(info.height, 9);
    }
}

TEST(ImageCodec, BmpEncoderWrites24BitOpaqueAnd32BitWithAlpha) {
    const Bytes opaque = EncodeBmp(Gradient(3, 2, false));
    const Bytes alpha = EncodeBmp(Gradient(3, 2, true));
    // The bit count is at offset 28, that is 14 bytes of file header and 14 into the next one.
    // Offset 14 holds the size of that second header; 108 is the version 4 header, which has a
    // field for an alpha mask.
    EXPECT_EQ(opaque[28], 24);
    EXPECT_EQ(opaque.size(), 14u + 40u + 2u * 12u); // 9 bytes a row padded to 12
    EXPECT_EQ(alpha[28], 32);
    EXPECT_EQ(alpha[14], 108);
}

TEST(ImageCodec, JpegRoundTripIsCloseAndQualityMatters) {
    // The source is partly transparent on purpose. Its first pixel has blue 128 with alpha 0, so
    // an encoder that multiplied colour by alpha would turn it black and miss the limit of 12 by
    // far.
    const Image img = Gradient(64, 48, true);
    const Bytes high = EncodeJpeg(img, 95);
    const Bytes low = EncodeJpeg(img, 10);
    EXPECT_LT(low.size(), high.size());
    const DecodedImage d = DecodeImage(high);
    EXPECT_EQ(d.format, ImageFormat::Jpeg);
    EXPECT_FALSE(d.hasAlpha);
    const Image& out = d.First();
    ASSERT_EQ(out.Width(), 64);
    ASSERT_EQ(out.Height(), 48);
    int worst = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const Rgba a = img.PixelRgba(x, y), b = out.PixelRgba(x, y);
            EXPECT_EQ(b.a, 255); // JPEG drops alpha, keeps colour
            worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
    EXPECT_LE(worst, 12);
    EXPECT_EQ(ReadImageInfo(high).width, 64);
}

TEST(ImageCodec, BmpVariantsDecode) {
    struct Case {
        const char* name;
        BmpSpec spec;
        Image expected;
        bool hasAlpha = false;
    };
    // Index 0 is red, 1 green, 2 blue and 3 white. Red at index 0 makes pixels that an RLE file
    // skips show up as red.
    const std::vector<uint32_t> pal = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    // Rows are stored from the bottom up, so in the 1-bit case 0xA0, bits 101, is the lower row
    // and 0x40, bits 010, the upper one. In 5-5-5, 0x7C00 is pure red, while the 5-6-5 masks make
    // 0x07E0 pure green. The RLE8 delta moves from x = 3 in the middle row to x = 4 in the top
    // row, past the last pixel, so the top row and the end of the middle row keep index 0. In
    // RLE4, a run of 3 with 0x12 gives the indexes 1, 2, 1.
    const Case cases[] = {
        {"1-bit bottom-up",
         {40, 3, 2, 1, 0, {0x000000, 0xFFFFFF}, {}, {0xA0, 0, 0, 0, 0x40, 0, 0, 0}},
         MakeImage(3, 2, {kBlack, kWhite, kBlack, kWhite, kBlack, kWhite})},
        {"4-bit", {40, 3, 1, 4, 0, pal, {}, {0x12, 0x00, 0, 0}}, MakeImage(3, 1, {kGreen, kBlue, kRed})},
        {"8-bit, an index past the palette is black",
         {40, 2, 1, 8, 0, {0xFF0000, 0x00FF00}, {}, {1, 7, 0, 0}, 2},
         MakeImage(2, 1, {kGreen, kBlack})},
        {"16-bit 5-5-5 without masks",
         {40, 2, 1, 16, 0, {}, {}, {0x00, 0x7C, 0x1F, 0x00}},
         MakeImage(2, 1, {kRed, kBlue})},
        {"16-bit 5-6-5 bit fields",
         {40, 2, 1, 16, 3, {}, {0xF800, 0x07E0, 0x001F}, {0xE0, 0x07, 0xFF, 0xFF}},
         MakeImage(2, 1, {kGreen, kWhite})},
        {"24-bit top-down", {40, 1, -2, 24, 0, {}, {}, {0, 0, 255, 0, 0, 255, 0, 0}}, MakeImage(1, 2, {kRed, kGreen})},
        {"32-bit without masks ignores the fourth byte",
         {40, 1, 1, 32, 0, {}, {}, {255, 0, 0, 7}},
         MakeImage(1, 1, {kBlue})},
        {"32-bit with alpha bit fields after the header",
         {40, 1, 1, 32, 6, {}, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {0, 0, 255, 0x80}},
         MakeImage(1, 1, {0x80FF0000}),
         true},
        {"core header, 3-byte palette",
         {12, 2, 1, 8, 0, {0x0000FF, 0xFFFFFF}, {}, {1, 0, 0, 0}},
         MakeImage(2, 1, {kWhite, kBlue})},
        {"RLE8: run, end of line, absolute run, delta, end",
         {40,
          4,
          3,
          8,
          1,
          pal,
          {},
          {4, 0, 0, 0,       // bottom row: 4 × red, end of line
           0, 3, 1, 2, 3, 0, // middle row: absolute 1 2 3 (padded)
           0, 2, 1, 1,       // delta: right 1, up 1 (to the top row, x = 4)
           0, 1}},           // end of bitmap
         MakeImage(4, 3, {kRed, kRed, kRed, kRed, kGreen, kBlue, kWhite, kRed, kRed, kRed, kRed, kRed})},
        {"RLE4: run of alternating nibbles, absolute",
         {40, 6, 1, 4, 2, pal, {}, {3, 0x12, 0, 3, 0x30, 0x10, 0, 1}},
         MakeImage(6, 1, {kGreen, kBlue, kGreen, kWhite, kRed, kGreen})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = MakeBmp(c.spec);
        DecodedImage d;
        // The assertion ends the whole test when a variant throws, so the variants after it are
        // not run. The trace above names the one that failed.
        ASSERT_NO_THROW(d = DecodeImage(bytes));
        EXPECT_EQ(d.format, ImageFormat::Bmp);
        EXPECT_EQ(d.hasAlpha, c.hasAlpha);
        EXPECT_EQ(d.First(), c.expected);
    }
}

// With at(), a frame that is not there raises an exception, which GoogleTest reports as a failure,
// rather than reading past the vector.
Image GifFrame(const DecodedImage& d, size_t i) {
    return d.frames.at(i).image;
}

TEST(ImageCodec, GifFramesAreComposedWithTransparencyAndDisposal) {
    // Frame 1 paints the 4 × 2 screen red; frame 2 puts a 2 × 2 patch at (1, 0) whose corners are the
    // transparent index 3; frame 3 puts one blue pixel at (0, 1). Frame 2's disposal decides what frame 3
    // shows under the patch.
    struct Case {
        int disposal;
        uint32_t underPatch;  // frame 3 at (2, 0), where frame 2 drew green
        uint32_t underCorner; // frame 3 at (1, 0), a transparent pixel of frame 2
    } cases[] = {
        {1, kGreen, kRed}, // leave in place
        {2, 0, 0},         // clear the frame's rectangle to transparent
        {3, kRed, kRed},   // restore what was there before frame 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.disposal);
        const Bytes gif = MakeGif(4, 2,
                                  {{0, 0, 4, 2, {0, 0, 0, 0, 0, 0, 0, 0}, 1, -1, false, 5},
                                   {1, 0, 2, 2, {3, 1, 1, 3}, c.disposal, 3},
                                   {0, 1, 1, 1, {2}}});
        const DecodedImage d = DecodeImage(gif);
        EXPECT_EQ(d.format, ImageFormat::Gif);
        EXPECT_TRUE(d.hasTransparentColour);
        EXPECT_FALSE(d.hasAlpha);
        ASSERT_EQ(d.frames.size(), 3u);
        EXPECT_EQ(d.frames[0].delayMs, 50);
        EXPECT_EQ(GifFrame(d, 0), MakeImage(4, 2, {kRed, kRed, kRed, kRed, kRed, kRed, kRed, kRed}));
        // The patch indexes 3, 1, 1, 3 leave (1, 0) and (2, 1) see-through, so the red of the
        // first frame remains there, and put green at (2, 0) and (1, 1).
        EXPECT_EQ(GifFrame(d, 1), MakeImage(4, 2, {kRed, kRed, kGreen, kRed, kRed, kGreen, kRed, kRed}));
        const Image& last = d.frames[2].image;
        EXPECT_EQ(last.Pixel(2, 0), c.underPatch);
        EXPECT_EQ(last.Pixel(1, 0), c.underCorner);
        EXPECT_EQ(last.Pixel(0, 1), kBlue);
        // Column 3 lies outside the patch, so it stays red under all three disposals. Clearing the
        // whole screen instead of the patch would show here.
        EXPECT_EQ(last.Pixel(3, 1), kRed);

        DecodeOptions first;
        first.allFrames = false;
        EXPECT_EQ(DecodeImage(gif, first).frames.size(), 1u);
        const ImageInfo info = ReadImageInfo(gif);
        EXPECT_EQ(info.width, 4);
        EXPECT_EQ(info.height, 2);
    }
}

TEST(ImageCodec, GifInterlacedRowsLandInPlaceAndFramesAreClippedToTheScreen) {
    // Rows are stored in the order 0, 4, 2, 1, 3.
    const Bytes interlaced = MakeGif(1, 5, {{0, 0, 1, 5, {0, 1, 2, 3, 0}, 1, -1, true}});
    // The stored rows are red, green, blue, white, red. Placed at 0, 4, 2, 1 and 3 they read red,
    // white, blue, red, green from the top.
    EXPECT_EQ(DecodeImage(interlaced).First(), MakeImage(1, 5, {kRed, kWhite, kBlue, kRed, kGreen}));

    // A later frame reaching past the screen is cut; a first frame larger than the screen grows it.
    const Bytes overhang = MakeGif(2, 1, {{0, 0, 2, 1, {0, 0}}, {1, 0, 2, 2, {1, 1, 1, 1}}});
    const DecodedImage d = DecodeImage(overhang);
    // Of the 2 × 2 frame at (1, 0) only its top left pixel is on the 2 × 1 screen.
    EXPECT_EQ(GifFrame(d, 1), MakeImage(2, 1, {kRed, kGreen}));
    const Bytes big = MakeGif(1, 1, {{0, 0, 2, 1, {2, 2}}});
    EXPECT_EQ(DecodeImage(big).First(), MakeImage(2, 1, {kBlue, kBlue}));
    const Bytes noScreen = MakeGif(0, 0, {{1, 0, 2, 1, {2, 2}}});
    // With no screen size the width comes from the frame, 1 + 2 = 3. The column to its left is not
    // covered by a frame and stays transparent.
    EXPECT_EQ(DecodeImage(noScreen).First(), MakeImage(3, 1, {0, kBlue, kBlue}));
    EXPECT_EQ(ReadImageInfo(noScreen).width, 3);
}

// Takes the vector by value, so the original stays whole for the other cases. Keep must not exceed
// the size, as resize would then add zeros instead of cutting.
Bytes Truncated(Bytes b, size_t keep) {
    b.resize(keep);
    return b;
}

TEST(ImageCodec, InfoGivesTheFilesBitDepthAndFrameCount) {
    const Image opaque = Gradient(5, 3, false);
    const Image alpha = Gradient(5, 3, true);
    const Bytes threeFrames = MakeGif(4, 2, {{0, 0, 4, 2, {0, 0, 0, 0, 0, 0, 0, 0}}, {0, 0, 1, 1, {1}}, {0, 1, 1, 1, {2}}});
    Bytes cutAfterTwo = threeFrames;
    // The 12 bytes are the trailer, 5 bytes of image data and the last 6 of the 10 descriptor
    // bytes. Reading the information stops there and counts the two whole frames instead of
    // failing.
    cutAfterTwo.resize(cutAfterTwo.size() - 12); // the third frame's data is gone
    struct Case {
        const char* name;
        Bytes bytes;
        int bits;
        int frames;
    } cases[] = {
        {"JPEG colour", EncodeJpeg(opaque), 24, 1},
        {"PNG RGB", EncodePng(opaque), 24, 1},
        {"PNG RGBA", EncodePng(alpha), 32, 1},
        {"BMP 24-bit", EncodeBmp(opaque), 24, 1},
        {"BMP 32-bit", EncodeBmp(alpha), 32, 1},
        {"GIF of three frames", threeFrames, 8, 3},
        {"GIF cut in its last frame", cutAfterTwo, 8, 2},
        {"GIF without a screen size", MakeGif(0, 0, {{1, 0, 2, 1, {2, 2}}}), 8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImageInfo info = ReadImageInfo(c.bytes);
        // A GIF is expected to report 8 bits even though the table made here has only four
        // colours.
        EXPECT_EQ(info.bitsPerPixel, c.bits);
        EXPECT_EQ(info.frameCount, c.frames);
    }
    EXPECT_EQ(ReadImageInfo(threeFrames).width, 4);
}

TEST(ImageCodec, BadAndTruncatedFilesGiveClearErrors) {
    const Image img = Gradient(40, 30, true);
    const Bytes png = EncodePng(img), jpeg = EncodeJpeg(img, 80), bmp = EncodeBmp(img);
    const Bytes gif = MakeGif(4, 2, {{0, 0, 4, 2, {0, 1, 2, 3, 0, 1, 2, 3}}});
    Bytes badCrc = png;
    // The checksum of the first chunk occupies bytes 29 to 32. Changing one of them leaves the
    // size and colour type correct, so only the check can fail.
    badCrc[30] ^= 0xFF; // inside the IHDR chunk
    Bytes badBmpDepth = EncodeBmp(Gradient(4, 4, false));
    // Offset 28 is the low byte of the bit count, and offset 18 below is the start of the width.
    badBmpDepth[28] = 2;
    Bytes zeroWidth = bmp;
    Set32(zeroWidth, 18, 0);
    Bytes rleTopDown = MakeBmp({40, 4, -1, 8, 1, {0}, {}, {4, 0, 0, 1}});
    struct Case {
        const char* name;
        Bytes bytes;
        std::string messagePart;
    } cases[] = {
        {"empty", {}, "empty"},
        {"unknown", {'h', 'e', 'l', 'l', 'o'}, "not a BMP, JPEG, GIF or PNG"},
        {"png truncated", Truncated(png, png.size() / 2), "PNG: "},
        {"png header only", Truncated(png, 20), "PNG: "},
        {"png bad crc", badCrc, "PNG: "},
        {"jpeg truncated", Truncated(jpeg, jpeg.size() / 2), "JPEG: truncated"},
        {"jpeg header only", Truncated(jpeg, 3), "JPEG: "},
        {"gif truncated in image data", Truncated(gif, gif.size() - 6), "GIF: "},
        {"gif header only", Truncated(gif, 8), "GIF: "},
        {"bmp truncated pixels", Truncated(bmp, bmp.size() - 10), "BMP: truncated pixel data"},
        {"bmp truncated header", Truncated(bmp, 30), "BMP: truncated header"},
        {"bmp unsupported depth", badBmpDepth, "BMP: unsupported bit count 2"},
        {"bmp zero width", zeroWidth, "BMP: invalid image size"},
        {"bmp top-down rle", rleTopDown, "BMP: top-down RLE"},
        {"bmp truncated rle", MakeBmp({40, 4, 3, 8, 1, {0}, {}, {4, 0, 0, 0}}), "BMP: truncated RLE"},
    };
    // The expected part begins with the format name in most cases, which shows that the right
    // decoder refused the file. Cutting 6 bytes from the GIF leaves one byte of a block that
    // claims five.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            DecodeImage(c.bytes);
            // Reached only when no exception came. It records a failure without leaving the loop,
            // so the remaining files are still tried.
            ADD_FAILURE() << "decoded";
        } catch (const ImageError& e) {
            EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
        }
    }
}

TEST(ImageCodec, SizesBeyondTheLimitsAreRefusedBeforeDecoding) {
    // A BMP header claiming 60000 × 60000 pixels in a few bytes.
    const Bytes huge = MakeBmp({40, 60000, 60000, 24, 0, {}, {}, {0, 0, 0, 0}});
    EXPECT_THROW(
        {
            try {
                DecodeImage(huge);
            } catch (const ImageError& e) {
                EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos);
                // Throwing again lets the outer macro check the type after the message was checked
                // here. Without it the exception would end in this handler and the macro would
                // report that nothing was thrown.
                throw;
            }
        },
        ImageError);
    // Decoding would need 3.6 billion pixels, but reading the information allocates none of them,
    // so a caller can learn the size of a file that is refused.
    EXPECT_EQ(ReadImageInfo(huge).width, 60000); // the header alone is fine

    DecodeOptions tight;
    // The images below have 20 × 20 = 400 pixels, well over this limit.
    tight.limits.maxFramePixels = 100;
    for (const Bytes& bytes : {EncodePng(Gradient(20, 20, false)), EncodeJpeg(Gradient(20, 20, false), 50)})
        EXPECT_THROW(DecodeImage(bytes, tight), ImageError);

    // Each GIF frame is a whole screen: three 2 × 2 frames exceed a total of 10 pixels.
    DecodeOptions total;
    total.limits.maxTotalPixels = 10;
    const Bytes gif = MakeGif(2, 2, {{0, 0, 1, 1, {0}}, {0, 0, 1, 1, {1}}, {0, 0, 1, 1, {2}}});
    // Two frames make 8 pixels and still fit; the third brings 12. With only the first frame asked
    // for, 4 pixels count and the same file passes.
    EXPECT_THROW(DecodeImage(gif, total), ImageError);
    total.allFrames = false;
    EXPECT_NO_THROW(DecodeImage(gif, total));
}

TEST(ImageCodec, FilesAreReadAndWrittenWithErrorsNamingThem) {
    // The process number in the name keeps test runs going on at the same time out of each other's
    // folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("quarnel-image-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const Image img = Gradient(5, 4, true);
    SavePng(img, dir / "a.png");
    const DecodedImage d = DecodeImageFile(dir / "a.png");
    EXPECT_EQ(d.First(), img);

    // The signature is right, so the file is taken for a GIF, but it ends one byte into the screen
    // description. The message must name the file first and then the format.
    WriteImageFile(dir / "bad.gif", Bytes{'G', 'I', 'F', '8', '9', 'a', 1});
    try {
        DecodeImageFile(dir / "bad.gif");
        ADD_FAILURE();
    } catch (const ImageError& e) {
        EXPECT_NE(std::string(e.what()).find("bad.gif: GIF: "), std::string::npos) << e.what();
    }
    EXPECT_THROW(DecodeImageFile(dir / "missing.png"), ImageError);
    EXPECT_THROW(SavePng(img, dir / "a.png" / "b.png"), ImageError); // a file where a folder should be
    // An image without pixels is refused with the same exception type as a bad file.
    EXPECT_THROW(EncodePng(Image()), ImageError);
    // Failed expectations do not leave the test, so the folder is removed after them too. An
    // exception that escapes would skip this line.
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace quarnel
