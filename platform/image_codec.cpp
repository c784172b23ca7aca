/*
 * Matches the leading bytes of a picture against known signatures and hands the whole data to the
 * decoder or header reader of that format. The BMP and GIF decoders call back into CheckSize
 * before they allocate pixels, which is where the caller's limits take effect, and report faults
 * through Fail. The file functions wrap the in-memory ones and turn a FileError into an
 * ImageError, so callers have one type to catch. The encoders refuse an empty image before a
 * format writer sees it.
 */
#include "platform/image_codec.h"

#include "platform/file_io.h"
#include "platform/image_formats.h"

#include <algorithm>
#include <bit>

// The BMP decoder copies four file bytes straight into a uint32_t, which matches the channel masks
// in this byte order only.
static_assert(std::endian::native == std::endian::little, "the pixel layout assumes a little-endian machine");

namespace quarnel {

namespace image_detail {

void Fail(ImageFormat format, const std::string& what) {
    throw ImageError(std::string(ImageFormatName(format)) + ": " + what);
}

// The sign test comes first, so the casts to unsigned keep their values. The side tests stand
// before the pixel tests, so a product that wrapped for huge sides decides nothing. With the
// default limits 16384 x 8192 gives 134217728 pixels, just allowed; one more row is refused.
void CheckSize(ImageFormat format, int64_t width, int64_t height, const ImageLimits& limits, uint64_t decodedSoFar) {
    if (width <= 0 || height <= 0)
        Fail(format, "invalid image size " + std::to_string(width) + " x " + std::to_string(height));
    const uint64_t pixels = uint64_t(width) * uint64_t(height);
    const int64_t side = std::min(limits.maxSide, Image::kMaxSide); // an Image holds no more
    if (width > side || height > side || pixels > limits.maxFramePixels ||
        decodedSoFar + pixels > limits.maxTotalPixels)
        Fail(format, "image too large (" + std::to_string(width) + " x " + std::to_string(height) + ")");
}

} // namespace image_detail

using namespace image_detail;

const char* ImageFormatName(ImageFormat format) {
    switch (format) {
    case ImageFormat::Bmp:
        return "BMP";
    case ImageFormat::Jpeg:
        return "JPEG";
    case ImageFormat::Gif:
        return "GIF";
    case ImageFormat::Png:
        return "PNG";
    case ImageFormat::Unknown:
        break;
    }
    return "unknown";
}

// The length is compared first, so short or empty data falls through to Unknown. Two bytes are
// enough for BMP: data holding just BM goes to the BMP reader, which refuses it as a truncated
// header.
ImageFormat DetectImageFormat(std::span<const uint8_t> b) {
    auto starts = [b](std::initializer_list<uint8_t> sig) {
        return b.size() >= sig.size() && std::equal(sig.begin(), sig.end(), b.begin());
    };
    if (starts({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}))
        return ImageFormat::Png;
    if (starts({0xFF, 0xD8, 0xFF}))
        return ImageFormat::Jpeg;
    if (starts({'G', 'I', 'F', '8', '7', 'a'}) || starts({'G', 'I', 'F', '8', '9', 'a'}))
        return ImageFormat::Gif;
    if (starts({'B', 'M'}))
        return ImageFormat::Bmp;
    return ImageFormat::Unknown;
}

static const char kNotAnImage[] = "not a BMP, JPEG, GIF or PNG image";

DecodedImage DecodeImage(std::span<const uint8_t> bytes, const DecodeOptions& options) {
    switch (DetectImageFormat(bytes)) {
    case ImageFormat::Bmp:
        return DecodeBmp(bytes, options);
    case ImageFormat::Jpeg:
        return DecodeJpeg(bytes, options);
    case ImageFormat::Gif:
        return DecodeGif(bytes, options);
    case ImageFormat::Png:
        return DecodePng(bytes, options);
    case ImageFormat::Unknown:
        break;
    }
    throw ImageError(bytes.empty() ? "empty image data" : kNotAnImage);
}

ImageInfo ReadImageInfo(std::span<const uint8_t> bytes) {
    switch (DetectImageFormat(bytes)) {
    case ImageFormat::Bmp:
        return ReadBmpInfo(bytes);
    case ImageFormat::Jpeg:
        return ReadJpegInfo(bytes);
    case ImageFormat::Gif:
        return ReadGifInfo(bytes);
    case ImageFormat::Png:
        return ReadPngInfo(bytes);
    case ImageFormat::Unknown:
        break;
    }
    throw ImageError(bytes.empty() ? "empty image data" : kNotAnImage);
}

DecodedImage DecodeImageFile(const std::filesystem::path& path, const DecodeOptions& options) {
    std::string bytes;
    try {
        // A picture file beyond 1 GB is not something we could hold decoded anyway.
        std::error_code ec;
        // The overload with an error code does not throw: if the size cannot be read, the check is
        // skipped and ReadWholeFile meets the problem itself.
        const auto size = std::filesystem::file_size(path, ec);
        if (!ec && size > (uintmax_t(1) << 30))
            throw ImageError("image file too large: " + path.string());
        bytes = ReadWholeFile(path);
    } catch (const FileError& e) {
        throw ImageError(e.what());
    }
    try {
        return DecodeImage(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), options);
    } catch (const ImageError& e) {
        // Puts the file name in front, as in "a.bmp: BMP: truncated header".
        throw ImageError(path.filename().string() + ": " + e.what());
    }
}

std::vector<uint8_t> EncodePng(const Image& image) {
    if (image.IsEmpty())
        Fail(ImageFormat::Png, "cannot encode an empty image");
    return WritePng(image);
}

std::vector<uint8_t> EncodeJpeg(const Image& image, int quality) {
    if (image.IsEmpty())
        Fail(ImageFormat::Jpeg, "cannot encode an empty image");
    return WriteJpeg(image, std::clamp(quality, 0, 100));
}

std::vector<uint8_t> EncodeBmp(const Image& image) {
    if (image.IsEmpty())
        Fail(ImageFormat::Bmp, "cannot encode an empty image");
    return WriteBmp(image);
}

void WriteImageFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    try {
        WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const FileError& e) {
        throw ImageError(e.what());
    }
}

void SavePng(const Image& image, const std::filesystem::path& path) {
    // Encoding finishes before the write starts, so an image that cannot be encoded leaves an
    // existing file untouched.
    WriteImageFile(path, EncodePng(image));
}

} // namespace quarnel
