/*
 * Converts between PictureBitmap, with its pixel formats and row stride, and the codecs' Image of
 * packed ARGB words, and does the alpha arithmetic around them. LoadPictureFromMemory decodes
 * encoded data and stores it through FromImage; ApplyJpegAlpha sends formats without four bytes
 * per pixel through ToImage and FromImage first. Multiplying and dividing by alpha both round
 * down, so a round trip can change a colour slightly.
 */
#include "swf/bitmap_pixels.h"

#include "platform/image_codec.h"
#include "swf/swf_file_bytes.h"

#include <algorithm>
#include <cstring>

using SWFMovieData::PictureBitmap;

namespace swfpixels {

// ToImage indexes rows without checks and relies on these conditions. Rows are padded to 4 bytes:
// an indexed bitmap 5 pixels wide needs a stride of at least 8. Empty bitmaps can pass.
bool IsConsistent(const PictureBitmap& b) {
    if (b.width < 0 || b.height < 0 || b.width > quarnel::Image::kMaxSide || b.height > quarnel::Image::kMaxSide)
        return false;
    const int64_t bytesPerPixel = b.format == PictureBitmap::kIndexed8 ? 1 : b.format == PictureBitmap::kRgb555 ? 2 : 4;
    if (b.stride < b.width * bytesPerPixel || b.stride % 4 != 0)
        return false;
    return b.pixels.size() >= size_t(b.stride) * size_t(b.height);
}

namespace {

// Repeats the top three bits at the bottom so that the full range is reached: 31 becomes 255, 16
// becomes 132.
uint8_t Widen5(uint32_t v) {
    return uint8_t((v << 3) | (v >> 2));
}

} // namespace

quarnel::Image ToImage(const PictureBitmap& b) {
    quarnel::Image image(b.width, b.height);
    for (int32_t y = 0; y < b.height; ++y) {
        const uint8_t* row = b.pixels.data() + size_t(y) * size_t(b.stride);
        uint32_t* out = image.Row(y);
        for (int32_t x = 0; x < b.width; ++x) {
            switch (b.format) {
            case PictureBitmap::kIndexed8:
                // An index beyond the palette becomes opaque black.
                out[x] = row[x] < b.palette.size() ? b.palette[row[x]] : 0xFF000000u;
                break;
            case PictureBitmap::kRgb555: {
                const uint32_t w = uint32_t(row[2 * x]) | uint32_t(row[2 * x + 1]) << 8;
                out[x] = quarnel::PackArgb({Widen5((w >> 10) & 31), Widen5((w >> 5) & 31), Widen5(w & 31), 255});
                break;
            }
            case PictureBitmap::kRgb32:
            case PictureBitmap::kArgb32: {
                // Pixels lie in memory as B, G, R, A; for kRgb32 the fourth byte is ignored and
                // the pixel is opaque.
                const uint8_t* p = row + 4 * x;
                const uint8_t a = b.format == PictureBitmap::kArgb32 ? p[3] : 255;
                out[x] = quarnel::PackArgb({p[2], p[1], p[0], a});
                break;
            }
            }
        }
    }
    return image;
}

std::unique_ptr<PictureBitmap> FromImage(const quarnel::Image& image, bool withAlpha) {
    auto b = std::make_unique<PictureBitmap>();
    b->format = withAlpha ? PictureBitmap::kArgb32 : PictureBitmap::kRgb32;
    b->width = image.Width();
    b->height = image.Height();
    b->stride = 4 * b->width;
    b->pixels.resize(size_t(b->stride) * size_t(b->height));
    uint8_t* p = b->pixels.data();
    for (uint32_t argb : image.Pixels()) {
        p[0] = uint8_t(argb);
        p[1] = uint8_t(argb >> 8);
        p[2] = uint8_t(argb >> 16);
        p[3] = withAlpha ? uint8_t(argb >> 24) : 255;
        p += 4;
    }
    return b;
}

} // namespace swfpixels

void LoadPictureFromMemory(const uint8_t* bytes, size_t length, SWFMovieData::CPicture& picture, uint32_t id) {
    picture.m_image.reset();
    if (!bytes || length == 0)
        return;
    // A few bytes may name a huge image: its size is checked before a pixel is decoded.
    quarnel::ImageInfo info;
    try {
        info = quarnel::ReadImageInfo({bytes, length});
    } catch (const quarnel::ImageError&) {
    }
    // Stands outside both try blocks, so an exception from it reaches the caller instead of
    // leaving a picture without bitmap.
    CheckBitmapSize(id, info.width, info.height);
    try {
        quarnel::DecodeOptions options;
        options.allFrames = false;
        options.limits.maxSide = int(kMaxBitmapSide);
        options.limits.maxFramePixels = uint64_t(kMaxBitmapPixels);
        const quarnel::DecodedImage decoded = quarnel::DecodeImage({bytes, length}, options);
        picture.m_image = swfpixels::FromImage(decoded.First(), decoded.hasAlpha || decoded.hasTransparentColour);
    } catch (const quarnel::ImageError&) {
        // data the codecs cannot read: the picture stays without bitmap
    } catch (const std::invalid_argument&) {
    }
}

// Drops each FF D9 FF D8 sequence (end of image followed by start of image) wherever it occurs,
// and returns the bytes kept. The output index never passes the input index, so destination needs
// at most length bytes and may equal source.
size_t RemoveJpegErrorHeader(uint8_t* destination, const uint8_t* source, size_t length) {
    size_t out = 0;
    for (size_t i = 0; i < length;) {
        if (i + 4 <= length && source[i] == 0xFF && source[i + 1] == 0xD9 && source[i + 2] == 0xFF &&
            source[i + 3] == 0xD8) {
            i += 4;
            continue;
        }
        destination[out++] = source[i++];
    }
    return out;
}

void PremultiplyAndExtractAlpha(quarnel::Image& image, std::vector<uint8_t>& alpha) {
    alpha.clear();
    alpha.reserve(image.Pixels().size());
    for (uint32_t& argb : image.Pixels()) {
        const uint32_t a = argb >> 24;
        const auto mul = [a](uint32_t c) { return c * a / 255; };
        argb = a << 24 | mul((argb >> 16) & 0xFF) << 16 | mul((argb >> 8) & 0xFF) << 8 | mul(argb & 0xFF);
        alpha.push_back(uint8_t(a));
    }
}

void ApplyJpegAlpha(PictureBitmap& b, const uint8_t* alpha, size_t length) {
    if (b.format != PictureBitmap::kRgb32 && b.format != PictureBitmap::kArgb32) {
        if (!swfpixels::IsConsistent(b))
            return;
        // This replaces the stride and the pixel storage as well as the format, so row pointers
        // may be taken only afterwards.
        b = *swfpixels::FromImage(swfpixels::ToImage(b), true);
    }
    b.format = PictureBitmap::kArgb32;
    size_t i = 0;
    for (int32_t y = 0; y < b.height; ++y) {
        uint8_t* p = b.pixels.data() + size_t(y) * size_t(b.stride);
        for (int32_t x = 0; x < b.width; ++x, p += 4, ++i) {
            const uint32_t a = i < length ? alpha[i] : 255;
            const auto below = [&](uint8_t c) { return c < a; };
            const auto near = [&](uint8_t c) { return uint32_t(c) + 1 >= a && c <= a + 1; };
            // Colours are divided by alpha only if the pixel looks premultiplied: all three
            // channels below alpha, or all within one of it. With alpha 128, a channel of 100
            // becomes 199; 129 would give 256, hence the cap. Alpha 0 is left out to avoid
            // dividing by zero.
            if (a != 0 && ((below(p[0]) && below(p[1]) && below(p[2])) || (near(p[0]) && near(p[1]) && near(p[2])))) {
                for (int c = 0; c < 3; ++c)
                    p[c] = uint8_t(std::min<uint32_t>(255, p[c] * 255u / a));
            }
            p[3] = uint8_t(a);
        }
    }
}

// Tests that no colour exceeds its alpha. That is necessary but no proof: a fully opaque image
// passes too, as does an empty one.
bool IsPremultipliedArgb(const uint8_t* argb, size_t pixelCount) {
    for (size_t i = 0; i < pixelCount; ++i, argb += 4)
        if (argb[1] > argb[0] || argb[2] > argb[0] || argb[3] > argb[0])
            return false;
    return true;
}

// Reverses the channel order while dividing, so the two buffers must not overlap. Where alpha is 0
// the colour is copied as it is.
void UnpremultiplyToBgra(uint8_t* bgra, const uint8_t* argb, size_t pixelCount) {
    for (size_t i = 0; i < pixelCount; ++i, argb += 4, bgra += 4) {
        const uint32_t a = argb[0];
        const auto div = [a](uint8_t c) { return a ? uint8_t(std::min<uint32_t>(255, c * 255u / a)) : c; };
        bgra[0] = div(argb[3]);
        bgra[1] = div(argb[2]);
        bgra[2] = div(argb[1]);
        bgra[3] = uint8_t(a);
    }
}

// Pixel 0x80C86432 has alpha 128 and colours 200, 100, 50, and is written as the bytes 128, 100,
// 50, 25.
void PremultiplyToArgb(uint8_t* argb, uint32_t pixel) {
    const uint32_t a = pixel >> 24;
    argb[0] = uint8_t(a);
    argb[1] = uint8_t(((pixel >> 16) & 0xFF) * a / 255);
    argb[2] = uint8_t(((pixel >> 8) & 0xFF) * a / 255);
    argb[3] = uint8_t((pixel & 0xFF) * a / 255);
}
