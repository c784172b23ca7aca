#pragma once

#include "platform/image.h"
#include "swf/model/picture.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Pixel work of the bitmap tags: the layouts of SWF bitmap data against the picture's bitmap, the
// premultiplication that DefineBitsLossless2 and DefineBitsJPEG3 use, and the image codecs.
//
// SWF layouts: colour-mapped rows padded to a multiple of 4 bytes; 15-bit pixels as big-endian words
// (reserved bit, 5 bits red, green, blue) in rows padded to 4 bytes; 32-bit pixels as the bytes spare
// or alpha, red, green, blue. The picture's 32-bit pixels are blue, green, red, alpha bytes.

namespace swfpixels {

// Bytes per row of the SWF data (and of a picture bitmap made from it) for each layout.
inline int32_t IndexedStride(int32_t width) {
    return (width + 3) & ~3;
}
inline int32_t Rgb555Stride(int32_t width) {
    return (2 * width + 3) & ~3;
}

// Whether the bitmap's fields agree (size, stride, pixel bytes, palette of an indexed one).
bool IsConsistent(const SWFMovieData::PictureBitmap& bitmap);

// The bitmap as straight 32-bit ARGB (indexed pixels through the palette, an index beyond it opaque
// black; 15-bit channels widened to 8 bits; RGB made opaque).
quarnel::Image ToImage(const SWFMovieData::PictureBitmap& bitmap);
// An image as a bitmap of format kRgb32 (alpha bytes 255) or kArgb32.
std::unique_ptr<SWFMovieData::PictureBitmap> FromImage(const quarnel::Image& image, bool withAlpha);

} // namespace swfpixels

// The image in the bytes (JPEG, PNG, GIF...) decoded into the picture's bitmap: 32-bit RGB, or ARGB when
// the data carries alpha. A picture whose data cannot be decoded is left without bitmap; one larger than a
// SWF file shows throws SwfLimitError naming character `id` (swf_file_bytes.h).
void LoadPictureFromMemory(const uint8_t* bytes, size_t length, SWFMovieData::CPicture& picture, uint32_t id);

// Copies the JPEG bytes without any FF D9 FF D8 sequence (the "error header" some writers put in front)
// and returns the new length.
size_t RemoveJpegErrorHeader(uint8_t* destination, const uint8_t* source, size_t length);

// Splits a 32-bit ARGB bitmap into premultiplied colours (c x a / 255, rounded down) and its alpha
// plane (one byte per pixel, rows without padding).
void PremultiplyAndExtractAlpha(quarnel::Image& image, std::vector<uint8_t>& alpha);

// Applies a JPEG alpha plane (width x height bytes) to the decoded colours: where alpha a is not 0 and
// the three channels all lie below a or all within 1 of it, they are taken as premultiplied and become
// c x 255 / a (at most 255); elsewhere they stay. The bitmap becomes kArgb32.
void ApplyJpegAlpha(SWFMovieData::PictureBitmap& bitmap, const uint8_t* alpha, size_t length);

// Whether no pixel of SWF 32-bit ARGB data (alpha, red, green, blue bytes) has a colour above its alpha.
bool IsPremultipliedArgb(const uint8_t* argb, size_t pixelCount);
// SWF premultiplied ARGB to the picture's straight BGRA: c x 255 / a (unchanged where a is 0).
void UnpremultiplyToBgra(uint8_t* bgra, const uint8_t* argb, size_t pixelCount);
// A straight 32-bit pixel (0xAARRGGBB) as the SWF bytes alpha, r x a / 255, g x a / 255, b x a / 255.
void PremultiplyToArgb(uint8_t* argb, uint32_t pixel);
