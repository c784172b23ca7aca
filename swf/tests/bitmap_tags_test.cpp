/*
 * Checks the bitmap tags in both directions, from picture to tag body and back. The lossless tags
 * are compared with hand-written layouts and then with random pictures; the JPEG tags go through
 * an encoder that loses detail, so their pixels are compared within a tolerance. Alpha runs
 * through it all: pictures hold straight colours while the tags hold premultiplied ones, and the
 * rounding in between decides which results can be exact. Damaged bodies are expected to end in a
 * picture without a bitmap, a refused tag or a limit error, depending on what is wrong.
 */
#include "platform/image_codec.h"
#include "swf/bitmap_pixels.h"
#include "swf/inflate.h"
#include "swf/swf_file_bytes.h"
#include "swf/tags/bitmap_tags.h"
#include "swf/tags/tag_catalogue.h"
#include "test_util.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>

namespace {

using SWFMovieData::CPicture;
using SWFMovieData::PictureBitmap;
using swftest::Bytes;
using swftest::Hex;
using swftest::ToHex;

// The limit of 1 MiB is far above what these small cases inflate to.
Bytes Inflated(const Bytes& data) {
    Bytes out;
    EXPECT_EQ(InflateBuffer(data.data(), data.size(), out, 1 << 20), kInflateDone);
    return out;
}

// compressBound gives the worst case to allocate; compress2 then puts the real length into size,
// and the rest is cut off.
Bytes Deflated(const Bytes& data) {
    uLongf size = compressBound(uLong(data.size()));
    Bytes out(size);
    compress2(out.data(), &size, data.data(), uLong(data.size()), Z_DEFAULT_COMPRESSION);
    out.resize(size);
    return out;
}

// The stride is in bytes and includes the row padding, so three indexed pixels take a stride of 4.
std::unique_ptr<PictureBitmap> Bitmap(PictureBitmap::Format format, int32_t w, int32_t h, int32_t stride,
                                      const char* pixels, std::vector<uint32_t> palette = {}) {
    auto b = std::make_unique<PictureBitmap>();
    b->format = format;
    b->width = w;
    b->height = h;
    b->stride = stride;
    b->pixels = Hex(pixels);
    b->palette = std::move(palette);
    return b;
}

// The same table drives the writer and the reader: a bitmap, its tag's fixed fields after the id and the
// data before compression.
TEST(BitmapTags, LosslessLayoutsBothWays) {
    struct Case {
        const char* name;
        bool alpha;
        std::unique_ptr<PictureBitmap> bitmap;
        const char* header;
        const char* data;
    };
    // The header holds format, width and height, and for indexed pictures the palette size less
    // one: two colours are stored as 01. The entry 0x80405060 has alpha 128, so its red 64 becomes
    // 64 x 128 / 255 = 32 (20), its green 80 becomes 40 (28) and its blue 96 becomes 48 (30). The
    // tag without alpha stores the same entry as plain 40 50 60.
    Case cases[] = {
        // Two rows of three indexed pixels padded to 4 bytes; the palette as RGB, then RGBA premultiplied
        // (as players take it: a half transparent entry shows half its colour over the background).
        {"indexed", false,
         Bitmap(PictureBitmap::kIndexed8, 3, 2, 4, "00 01 01 00 01 00 00 00", {0xFF102030, 0x80405060}),
         "03 03 00 02 00 01", "10 20 30 40 50 60 00 01 01 00 01 00 00 00"},
        {"indexed with alpha", true,
         Bitmap(PictureBitmap::kIndexed8, 3, 2, 4, "00 01 01 00 01 00 00 00", {0xFF102030, 0x80405060}),
         "03 03 00 02 00 01", "10 20 30 FF 20 28 30 80 00 01 01 00 01 00 00 00"},
        // 15-bit words byte-swapped into big-endian, rows padded to 4 bytes.
        {"15-bit", false, Bitmap(PictureBitmap::kRgb555, 1, 2, 4, "1F 7C 00 00 E0 03 00 00"), "04 01 00 02 00",
         "7C 1F 00 00 03 E0 00 00"},
        // 32-bit: blue, green, red, spare becomes spare (opaque), red, green, blue.
        {"32-bit", false, Bitmap(PictureBitmap::kRgb32, 2, 1, 8, "03 02 01 FF 06 05 04 FF"), "05 02 00 01 00",
         "FF 01 02 03 FF 04 05 06"},
        // Premultiplied in the file: alpha, then each colour x alpha / 255.
        {"32-bit with alpha", true, Bitmap(PictureBitmap::kArgb32, 2, 1, 8, "00 00 FF FF 20 40 80 00"),
         "05 02 00 01 00", "FF FF 00 00 00 00 00 00"},
    };
    for (Case& c : cases) {
        CPicture picture;
        // The case gives its bitmap away here, so the comparisons below go through
        // picture.m_image.
        picture.m_image = std::move(c.bitmap);
        picture.m_hasAlpha = c.alpha;
        picture.m_compression = CPicture::kLossless;
        std::unique_ptr<CBitsLossLessTagBase> tag;
        int result;
        if (c.alpha) {
            auto t = std::make_unique<TagDefBitsLossLess2>();
            t->SetCharacterId(3);
            result = t->Encode(picture);
            tag = std::move(t);
        } else {
            auto t = std::make_unique<TagDefBitsLossless>();
            t->SetCharacterId(3);
            result = t->Encode(picture);
            tag = std::move(t);
        }
        ASSERT_EQ(result, 1) << c.name;
        // The long record header, two bytes and a 32-bit length, is expected even though these
        // bodies would fit the short one.
        EXPECT_EQ(tag->GetHeaderSize(), 6u) << c.name;
        EXPECT_EQ(tag->GetCode(), c.alpha ? 36u : 20u);
        const Bytes body = swftest::BodyOf(*tag);
        const Bytes header = Hex(c.header);
        EXPECT_EQ(ToHex(body.data(), 2 + header.size()), "03 00 " + std::string(c.header)) << c.name;
        // The compressed bytes themselves are not compared, since another zlib build may pack the
        // same data differently; what they inflate to is fixed.
        EXPECT_EQ(ToHex(Inflated(Bytes(body.begin() + 2 + long(header.size()), body.end()))), c.data) << c.name;

        // Reading the fixed fields and the data compressed here gives the bitmap back.
        Bytes written = Hex("03 00 " + std::string(c.header));
        const Bytes data = Deflated(Hex(c.data));
        written.insert(written.end(), data.begin(), data.end());
        CPicture back;
        if (c.alpha)
            ASSERT_EQ(swftest::TagOf<TagDefBitsLossLess2>(36, written)->Decode(back), 1);
        else
            ASSERT_EQ(swftest::TagOf<TagDefBitsLossless>(20, written)->Decode(back), 1);
        EXPECT_EQ(back.m_id, 3);
        EXPECT_EQ(back.m_compression, CPicture::kLossless);
        EXPECT_EQ(back.m_hasAlpha, c.alpha);
        ASSERT_TRUE(back.m_image) << c.name;
        const PictureBitmap& b = *back.m_image;
        EXPECT_EQ(b.width, picture.m_image->width);
        EXPECT_EQ(b.height, picture.m_image->height);
        if (std::string(c.name) == "32-bit with alpha") {
            // The fully transparent pixel keeps no colour; the opaque one comes back exactly.
            EXPECT_EQ(ToHex(b.pixels), "00 00 FF FF 00 00 00 00");
        } else if (std::string(c.name) == "indexed") {
            EXPECT_EQ(b.pixels, picture.m_image->pixels);
            // The tag without alpha has no place for the 0x80 of the second entry, so it comes
            // back as FF.
            EXPECT_EQ(b.palette, (std::vector<uint32_t>{0xFF102030, 0xFF405060})); // made opaque
        } else if (std::string(c.name) == "indexed with alpha") {
            // Straight again: c x 255 / a, rounded down.
            EXPECT_EQ(b.pixels, picture.m_image->pixels);
            // 32 x 255 / 128 is 63 (3F), 40 gives 79 (4F) and 48 gives 95 (5F), each one below the
            // colour that went in. Alpha itself is exact.
            EXPECT_EQ(b.palette, (std::vector<uint32_t>{0xFF102030, 0x803F4F5F}));
        } else {
            EXPECT_EQ(b.pixels, picture.m_image->pixels) << c.name;
            EXPECT_EQ(b.palette, picture.m_image->palette) << c.name;
            EXPECT_EQ(b.format, picture.m_image->format) << c.name;
        }
    }
}

// Larger pictures through both lossless tags: opaque and indexed ones exactly, partial alpha within one
// step of the premultiplication's rounding.
TEST(BitmapTags, LosslessRoundTrips) {
    // A fixed seed gives the same pictures on each run with the same C library, so a failure can
    // be repeated.
    std::srand(7);
    // 37 is no multiple of four, so the indexed rows carry padding that both directions have to
    // skip.
    const int w = 37, h = 23;
    auto opaque = std::make_unique<PictureBitmap>();
    opaque->format = PictureBitmap::kRgb32;
    opaque->width = w, opaque->height = h, opaque->stride = 4 * w;
    for (int i = 0; i < w * h; ++i)
        for (uint8_t v : {uint8_t(std::rand()), uint8_t(std::rand()), uint8_t(std::rand()), uint8_t(255)})
            opaque->pixels.push_back(v);
    auto indexed = std::make_unique<PictureBitmap>();
    indexed->format = PictureBitmap::kIndexed8;
    indexed->width = w, indexed->height = h, indexed->stride = swfpixels::IndexedStride(w);
    // Zeros also fill the padding, which the loop below never touches.
    indexed->pixels.assign(size_t(indexed->stride) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            indexed->pixels[size_t(y * indexed->stride + x)] = uint8_t(std::rand());
    // The step gives 256 different colours. Only entry 255 outgrows 24 bits, 0x010100FD, and
    // without the mask it would spill into alpha.
    for (uint32_t i = 0; i < 256; ++i)
        indexed->palette.push_back(0xFF000000u | (i * 0x010203u & 0xFFFFFF));
    // Same colours as the opaque picture with only each fourth byte, the alpha, drawn anew; 0 can
    // occur too.
    auto partial = std::make_unique<PictureBitmap>(*opaque);
    partial->format = PictureBitmap::kArgb32;
    for (size_t i = 3; i < partial->pixels.size(); i += 4)
        partial->pixels[i] = uint8_t(std::rand());

    for (bool two : {false, true}) {
        for (PictureBitmap* source : {opaque.get(), indexed.get()}) {
            CPicture picture;
            // The picture owns its bitmap, so it gets a copy and the source stays for the second
            // tag and the comparison.
            picture.m_image = std::make_unique<PictureBitmap>(*source);
            CPicture back;
            if (two) {
                TagDefBitsLossLess2 t;
                ASSERT_EQ(t.Encode(picture), 1);
                ASSERT_EQ(swftest::TagOf<TagDefBitsLossLess2>(36, swftest::BodyOf(t))->Decode(back), 1);
            } else {
                TagDefBitsLossless t;
                ASSERT_EQ(t.Encode(picture), 1);
                if (source == indexed.get()) {
                    // Byte 7 comes after the id (2), format (1), width (2) and height (2). 256
                    // would not fit in it, which is why the size is stored less one.
                    EXPECT_EQ(t.GetBody()[7], 255); // 256 colours: table size 255
                }
                ASSERT_EQ(swftest::TagOf<TagDefBitsLossless>(20, swftest::BodyOf(t))->Decode(back), 1);
            }
            ASSERT_TRUE(back.m_image);
            // Compared as images, because the bitmap may come back in another pixel format than
            // the source had.
            EXPECT_EQ(swfpixels::ToImage(*back.m_image), swfpixels::ToImage(*source)) << two;
        }
    }
    CPicture picture;
    picture.m_image = std::make_unique<PictureBitmap>(*partial);
    TagDefBitsLossLess2 t;
    ASSERT_EQ(t.Encode(picture), 1);
    CPicture back;
    ASSERT_EQ(swftest::TagOf<TagDefBitsLossLess2>(36, swftest::BodyOf(t))->Decode(back), 1);
    const quarnel::Image a = swfpixels::ToImage(*partial), b = swfpixels::ToImage(*back.m_image);
    // Straight colours cannot be compared at low alpha. Colour 200 at alpha 10 is stored as 7 and
    // comes back as 178; premultiplied again, 178 gives 6 against 7, the one step allowed here.
    for (size_t i = 0; i < a.Pixels().size(); ++i) {
        const quarnel::Rgba x = quarnel::UnpackArgb(a.Pixels()[i]), y = quarnel::UnpackArgb(b.Pixels()[i]);
        ASSERT_EQ(x.a, y.a);
        // Premultiplied again, the colours differ by at most one step.
        for (auto [p, q] : {std::pair{x.r, y.r}, {x.g, y.g}, {x.b, y.b}})
            ASSERT_LE(std::abs(int(p * x.a / 255) - int(q * x.a / 255)), 1) << i;
    }
}

TEST(BitmapTags, Lossless2StraightColoursAndDamagedData) {
    // One pixel with red above its alpha: every pixel is taken as straight colour.
    CPicture straight;
    ASSERT_EQ(swftest::TagOf<TagDefBitsLossLess2>(36,
                                                  [] {
                                                      Bytes b = Hex("01 00 05 02 00 01 00");
                                                      // Two pixels as alpha, red, green, blue. In the
                                                      // second, red 50 is above alpha 40, which
                                                      // premultiplied data cannot have.
                                                      const Bytes d = Deflated(Hex("80 40 40 40 40 50 10 10"));
                                                      b.insert(b.end(), d.begin(), d.end());
                                                      return b;
                                                  }())
                  ->Decode(straight),
              1);
    ASSERT_TRUE(straight.m_image);
    // Both pixels come back untouched, in blue, green, red, alpha order. Dividing by alpha would
    // have turned the first pixel's 40 into 64 x 255 / 128 = 127, or 7F.
    EXPECT_EQ(ToHex(straight.m_image->pixels), "40 40 40 80 10 10 50 40");

    // With its fixed fields readable a tag counts as read (1), and only the bitmap is missing; 0
    // is left for a body too short for those fields. The first case claims 2048 x 2048 pixels from
    // four bytes, the second needs 64 bytes and has 40.
    struct Case {
        const char* name;
        const char* fields;
        Bytes data;
        int result;
    } cases[] = {
        {"more pixels than the data can hold", "01 00 05 00 08 00 08", Deflated(Hex("00 00 00 00")), 1},
        {"data cut short", "01 00 05 04 00 04 00", Deflated(Bytes(40, 1)), 1},
        {"not zlib data", "01 00 05 01 00 01 00", Hex("01 02 03 04"), 1},
        {"a format the tag does not have", "01 00 04 01 00 01 00", Deflated(Bytes(4, 1)), 1},
        {"fixed fields cut short", "01 00 05 01", {}, 0},
    };
    for (const Case& c : cases) {
        Bytes body = Hex(c.fields);
        body.insert(body.end(), c.data.begin(), c.data.end());
        CPicture picture;
        EXPECT_EQ(swftest::TagOf<TagDefBitsLossLess2>(36, body)->Decode(picture), c.result) << c.name;
        EXPECT_FALSE(picture.m_image) << c.name;
    }
    // Beyond what a SWF file shows, a side or the pixels in all: refused before any pixel is inflated.
    for (const char* fields : {"01 00 05 00 20 01 00", "01 00 03 00 10 01 10 00"}) {
        // The first body is 8192 pixels wide; the second is 4096 x 4097, one row more than 2^24
        // pixels. Neither has any data after its fields, so the refusal can rest on the fields
        // alone.
        CPicture picture;
        EXPECT_THROW(swftest::TagOf<TagDefBitsLossLess2>(36, Hex(fields))->Decode(picture), SwfLimitError) << fields;
    }
    CPicture none;
    TagDefBitsLossless tag;
    // A picture without a bitmap gives no tag, and no buffer is set up for it.
    EXPECT_EQ(tag.Encode(none), 0);
    EXPECT_EQ(tag.GetBuffer(), nullptr);
}

// Smooth ramps lose little in JPEG. The factors fit a byte only for small sizes: with alpha the
// width may be at most 16, where the last column has 240 and the first is fully clear.
quarnel::Image Gradient(int w, int h, bool alpha) {
    quarnel::Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.SetPixel(x, y,
                           quarnel::PackArgb({uint8_t(x * 8), uint8_t(y * 8), 128, uint8_t(alpha ? x * 16 : 255)}));
    return image;
}

// Alpha has to match exactly because it is stored beside the JPEG data and not in it. A failed
// assertion leaves only this function, and the calling test runs on.
void ExpectNear(const quarnel::Image& a, const quarnel::Image& b, int tolerance, bool alpha) {
    ASSERT_EQ(a.Width(), b.Width());
    ASSERT_EQ(a.Height(), b.Height());
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const quarnel::Rgba p = a.PixelRgba(x, y), q = b.PixelRgba(x, y);
            if (alpha) {
                ASSERT_EQ(p.a, q.a) << x << "," << y;
                // Dividing by alpha enlarges a JPEG error by 255 / alpha, about 4 times at 64 and
                // more below. For the gradient this leaves out columns 0 to 3.
                if (p.a < 64)
                    continue; // premultiplied JPEG colours of nearly clear pixels carry little
            }
            ASSERT_NEAR(p.r, q.r, tolerance) << x << "," << y;
            ASSERT_NEAR(p.g, q.g, tolerance) << x << "," << y;
            ASSERT_NEAR(p.b, q.b, tolerance) << x << "," << y;
        }
}

TEST(BitmapTags, JpegPicturesBothWays) {
    CPicture picture;
    picture.m_image = swfpixels::FromImage(Gradient(16, 16, false), false);
    picture.m_jpegQuality = 100;
    TagDefBitsJpeg2 two;
    two.SetCharacterId(4);
    ASSERT_EQ(two.Encode(picture), 1);
    EXPECT_EQ(ToHex(two.GetBody(), 4), "04 00 FF D8"); // the JPEG stream right after the id
    CPicture back;
    ASSERT_EQ(swftest::TagOf<TagDefBitsJpeg2>(21, swftest::BodyOf(two))->Decode(back), 1);
    EXPECT_EQ(back.m_compression, CPicture::kJpeg);
    ASSERT_TRUE(back.m_image);
    ExpectNear(swfpixels::ToImage(*back.m_image), swfpixels::ToImage(*picture.m_image), 8, false);

    // A body that starts with the error header decodes after its first four bytes are dropped.
    Bytes withHeader = Hex("04 00 FF D9 FF D8");
    // Starting at byte 2 leaves out the id, which the new body already has. The stream's own start
    // marker follows the four header bytes.
    withHeader.insert(withHeader.end(), two.GetBody() + 2, two.GetBody() + two.GetLength());
    CPicture again;
    ASSERT_EQ(swftest::TagOf<TagDefBitsJpeg2>(21, withHeader)->Decode(again), 1);
    EXPECT_TRUE(again.m_image);

    CPicture alpha;
    alpha.m_image = swfpixels::FromImage(Gradient(16, 16, true), true);
    alpha.m_hasAlpha = true;
    alpha.m_jpegQuality = 100;
    const Bytes before = alpha.m_image->pixels;
    TagDefBitsJpeg3 three;
    ASSERT_EQ(three.Encode(alpha), 1);
    // Encoding premultiplies the colours for the JPEG, which has to happen on a copy, or writing a
    // picture twice would darken it.
    EXPECT_EQ(alpha.m_image->pixels, before); // the picture keeps its straight colours
    CPicture back3;
    ASSERT_EQ(swftest::TagOf<TagDefBitsJpeg3>(35, swftest::BodyOf(three))->Decode(back3), 1);
    EXPECT_TRUE(back3.m_hasAlpha);
    ASSERT_TRUE(back3.m_image);
    EXPECT_EQ(back3.m_image->format, PictureBitmap::kArgb32);
    // The tolerance is wider than for the opaque picture, as un-premultiplying enlarges the JPEG's
    // errors.
    ExpectNear(swfpixels::ToImage(*back3.m_image), swfpixels::ToImage(*alpha.m_image), 12, true);

    // An alpha offset beyond the body is refused; JPEG data that does not decode gives no bitmap.
    EXPECT_EQ(swftest::TagOf<TagDefBitsJpeg3>(35, Hex("04 00 FF 00 00 00 FF D8"))->Decode(back3), 0);
    CPicture broken;
    EXPECT_EQ(swftest::TagOf<TagDefBitsJpeg2>(21, Hex("04 00 FF D8 FF 00"))->Decode(broken), 1);
    EXPECT_FALSE(broken.m_image);
}

TEST(BitmapTags, DefineBitsWithAndWithoutTables) {
    const Bytes jpeg = quarnel::EncodeJpeg(Gradient(8, 8, false), 90);
    // The tables: everything before the frame header, closed by an end marker; the image: a start
    // marker and the rest.
    size_t frame = 2;
    // Looks for the baseline frame header, FF C0, from just after the start marker. If there is
    // none, the assertion below stops the test before the stream is split.
    while (frame + 1 < jpeg.size() && !(jpeg[frame] == 0xFF && jpeg[frame + 1] == 0xC0))
        ++frame;
    ASSERT_LT(frame + 1, jpeg.size());
    Bytes tablesBody(jpeg.begin(), jpeg.begin() + long(frame));
    tablesBody.push_back(0xFF);
    tablesBody.push_back(0xD9);
    Bytes bitsBody = Hex("02 00 FF D8");
    bitsBody.insert(bitsBody.end(), jpeg.begin() + long(frame), jpeg.end());
    auto tables = swftest::TagOf<TagJpegTables>(8, tablesBody);
    CPicture withTables;
    // Neither half decodes alone: the image lacks the tables that stood before its frame header,
    // so the decoder has to join the two.
    ASSERT_EQ(swftest::TagOf<TagDefBits>(6, bitsBody)->Decode(withTables, tables.get()), 1);
    EXPECT_EQ(withTables.m_id, 2);
    ASSERT_TRUE(withTables.m_image);
    EXPECT_EQ(withTables.m_image->width, 8);

    Bytes whole = Hex("02 00");
    whole.insert(whole.end(), jpeg.begin(), jpeg.end());
    CPicture alone;
    // A body that is a whole JPEG needs no tables, and null says that there are none.
    ASSERT_EQ(swftest::TagOf<TagDefBits>(6, whole)->Decode(alone, nullptr), 1);
    ASSERT_TRUE(alone.m_image);
    EXPECT_EQ(alone.m_image->height, 8);
}

TEST(BitmapPixels, JpegAlphaAndErrorHeaders) {
    // One colour more than 1 above alpha shows that the pixel is not premultiplied, and then the
    // whole pixel stays. Otherwise each is scaled by 255 / alpha: 7F at alpha 128 gives 253 (FD),
    // and 10 at alpha 64 gives 63 (3F). Alpha 0 must not be divided by.
    struct Case {
        const char* bgr;
        uint8_t alpha;
        const char* result;
    } cases[] = {
        {"7F 80 81", 128, "FD FF FF 80"}, // all within 1 of alpha: un-premultiplied, 129 capped at 255
        {"10 20 30", 64, "3F 7F BF 40"},  // all below alpha
        {"10 20 90", 64, "10 20 90 40"},  // one above: left as it is
        {"10 20 30", 0, "10 20 30 00"},   // fully transparent: colours kept
    };
    for (const Case& c : cases) {
        PictureBitmap b;
        b.format = PictureBitmap::kRgb32;
        b.width = b.height = 1;
        b.stride = 4;
        b.pixels = Hex(std::string(c.bgr) + " FF");
        ApplyJpegAlpha(b, &c.alpha, 1);
        EXPECT_EQ(ToHex(b.pixels), c.result) << c.bgr;
        EXPECT_EQ(b.format, PictureBitmap::kArgb32);
    }
    // The sequence FF D9 FF D8 goes wherever it stands, here at the start and in the middle. The
    // last FF D9 stays, as no start marker follows it.
    const Bytes source = Hex("FF D9 FF D8 FF D8 01 FF D9 FF D8 02 FF D9");
    Bytes out(source.size());
    // The result is never longer than the source, so a buffer of that size is enough; the call
    // returns how many bytes were kept.
    out.resize(RemoveJpegErrorHeader(out.data(), source.data(), source.size()));
    EXPECT_EQ(ToHex(out), "FF D8 01 02 FF D9");
}

} // namespace
