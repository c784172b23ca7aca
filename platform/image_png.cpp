// PNG through libpng's simplified interface: it reads every colour type and bit depth (palette, grey,
// tRNS, 16-bit) into 8-bit straight BGRA, which is our pixel layout in memory, and reports errors as
// messages instead of long jumps.
#include "platform/image_formats.h"

#include <png.h>

namespace quarnel::image_detail {

namespace {

constexpr ImageFormat kPng = ImageFormat::Png;

struct PngImage {
    png_image image{};
    PngImage() { image.version = PNG_IMAGE_VERSION; }
    ~PngImage() { png_image_free(&image); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;

    [[noreturn]] void Fail() const {
        image_detail::Fail(kPng, image.message[0] ? image.message : "cannot read the image");
    }
    void Begin(std::span<const uint8_t> bytes) {
        if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
            Fail();
        // A 16-bit file without gamma information is sRGB like nearly every 16-bit file in the wild,
        // not linear as the library would otherwise assume.
        image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    }
};

} // namespace

ImageInfo ReadPngInfo(std::span<const uint8_t> bytes) {
    PngImage png;
    png.Begin(bytes);
    if (png.image.width == 0 || png.image.height == 0 || png.image.width > INT32_MAX || png.image.height > INT32_MAX)
        image_detail::Fail(kPng, "invalid image size");
    // IHDR, the chunk every PNG starts with (the reader has checked it): bit depth at byte 24, colour
    // type at 25 (0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA).
    const int depth = bytes[24];
    const int colourType = bytes[25];
    const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    return {kPng, int(png.image.width), int(png.image.height), depth * channels, 1};
}

DecodedImage DecodePng(std::span<const uint8_t> bytes, const DecodeOptions& options) {
    PngImage png;
    png.Begin(bytes);
    CheckSize(kPng, png.image.width, png.image.height, options.limits);
    DecodedImage out;
    out.format = kPng;
    out.hasAlpha = (png.image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    png.image.format = PNG_FORMAT_BGRA;
    Image image(int(png.image.width), int(png.image.height));
    if (!png_image_finish_read(&png.image, nullptr, image.Pixels().data(), 0, nullptr))
        png.Fail();
    out.frames.push_back({std::move(image), 0});
    return out;
}

std::vector<uint8_t> WritePng(const Image& image) {
    PngImage png;
    png.image.width = png_uint_32(image.Width());
    png.image.height = png_uint_32(image.Height());
    const bool alpha = !image.IsOpaque();
    png.image.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
    std::vector<uint8_t> rgb;
    const void* source = image.Pixels().data();
    if (!alpha) {
        rgb.resize(image.Pixels().size() * 3);
        for (size_t i = 0; i < image.Pixels().size(); ++i) {
            const uint32_t p = image.Pixels()[i];
            rgb[3 * i] = uint8_t(p), rgb[3 * i + 1] = uint8_t(p >> 8), rgb[3 * i + 2] = uint8_t(p >> 16);
        }
        source = rgb.data();
    }
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png.image, nullptr, &size, 0, source, 0, nullptr))
        png.Fail();
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&png.image, out.data(), &size, 0, source, 0, nullptr))
        png.Fail();
    out.resize(size);
    return out;
}

} // namespace quarnel::image_detail
