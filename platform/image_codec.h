#pragma once

#include "platform/image.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

// Decoding BMP, JPEG, GIF and PNG files into straight-alpha 32-bit images, and encoding PNG, JPEG and
// BMP. Every decoder checks each size it reads against what the data holds and against ImageLimits, so a
// bad, truncated or hostile file gives an ImageError and never a crash or a huge allocation.
// The functions keep no state between calls; any thread may call them.
namespace quarnel {

enum class ImageFormat { Unknown, Bmp, Jpeg, Gif, Png };

// "BMP", "JPEG", "GIF", "PNG" or "unknown".
const char* ImageFormatName(ImageFormat format);

class ImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ImageLimits {
    int maxSide = Image::kMaxSide;               // width or height
    uint64_t maxFramePixels = uint64_t(1) << 27; // one frame: 128 M pixels, 512 MB
    uint64_t maxTotalPixels = uint64_t(1) << 28; // all frames of an animation together
};

struct ImageFrame {
    Image image;     // the whole picture as shown at this frame (for a GIF: the logical screen)
    int delayMs = 0; // GIF frame delay; 0 elsewhere
};

struct DecodedImage {
    ImageFormat format = ImageFormat::Unknown;
    // The file's pixel format carries an alpha channel: PNG with an alpha channel or a tRNS chunk, BMP
    // with an alpha mask. Opaque formats decode to alpha 255.
    bool hasAlpha = false;
    // A GIF frame names a transparent palette index (its pixels decode to alpha 0). GIF keeps an indexed
    // pixel format, so this is reported apart from hasAlpha.
    bool hasTransparentColour = false;
    std::vector<ImageFrame> frames; // at least one after a successful decode

    const Image& First() const { return frames.front().image; }
};

struct ImageInfo {
    ImageFormat format = ImageFormat::Unknown;
    int width = 0;
    int height = 0;
    // Bits per pixel of the file's own pixel format: a BMP's bit count; 8 for GIF; JPEG 8 bits per
    // component (8 grey, 24 colour, 32 CMYK); PNG the bit depth times the channels (palette: the bit depth).
    int bitsPerPixel = 0;
    // The frames of an animation (a GIF's images, as far as the file reads); 1 for the other formats.
    int frameCount = 1;
};

// The format from the first bytes (signature), Unknown when none matches.
ImageFormat DetectImageFormat(std::span<const uint8_t> bytes);

struct DecodeOptions {
    bool allFrames = true; // false: a GIF gives its first frame only
    ImageLimits limits;
};

// Throws ImageError with a message naming the fault ("GIF: truncated image data", ...).
DecodedImage DecodeImage(std::span<const uint8_t> bytes, const DecodeOptions& options = {});
DecodedImage DecodeImageFile(const std::filesystem::path& path, const DecodeOptions& options = {});

// Format, size, depth and frames from the headers (and a GIF's records) without decoding pixels; throws
// ImageError like DecodeImage.
ImageInfo ReadImageInfo(std::span<const uint8_t> bytes);

// Encoders. An opaque image is written without alpha (PNG RGB, BMP 24-bit); otherwise PNG RGBA and a
// 32-bit BMP with an alpha mask, so decoding gives the same pixels back. JPEG has no alpha: it keeps each
// pixel's colour and drops its alpha; quality is 0-100 (clamped). Throws ImageError for an empty image or a failing
// library.
std::vector<uint8_t> EncodePng(const Image& image);
std::vector<uint8_t> EncodeJpeg(const Image& image, int quality = 90);
std::vector<uint8_t> EncodeBmp(const Image& image);

// Writes bytes to a file through a temporary file renamed over it, so a failed write keeps the old
// file; throws ImageError naming the file and the cause.
void WriteImageFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);
void SavePng(const Image& image, const std::filesystem::path& path);

} // namespace quarnel
