#pragma once

#include "platform/image_codec.h"

#include <string>

// Inside the image codecs: one decoder, header reader and encoder per format, and the checks they share.
namespace quarnel::image_detail {

// Throws ImageError("<format>: <what>").
[[noreturn]] void Fail(ImageFormat format, const std::string& what);

// Refuses a size that is zero or negative, or beyond the limits; `decodedSoFar` counts the pixels of
// earlier frames against maxTotalPixels.
void CheckSize(ImageFormat format, int64_t width, int64_t height, const ImageLimits& limits, uint64_t decodedSoFar = 0);

DecodedImage DecodeBmp(std::span<const uint8_t> bytes, const DecodeOptions& options);
ImageInfo ReadBmpInfo(std::span<const uint8_t> bytes);
std::vector<uint8_t> WriteBmp(const Image& image);

DecodedImage DecodePng(std::span<const uint8_t> bytes, const DecodeOptions& options);
ImageInfo ReadPngInfo(std::span<const uint8_t> bytes);
std::vector<uint8_t> WritePng(const Image& image);

DecodedImage DecodeJpeg(std::span<const uint8_t> bytes, const DecodeOptions& options);
ImageInfo ReadJpegInfo(std::span<const uint8_t> bytes);
std::vector<uint8_t> WriteJpeg(const Image& image, int quality);

DecodedImage DecodeGif(std::span<const uint8_t> bytes, const DecodeOptions& options);
ImageInfo ReadGifInfo(std::span<const uint8_t> bytes);

} // namespace quarnel::image_detail
