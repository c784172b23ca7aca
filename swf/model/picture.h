#pragma once

#include "swf/model/symbol.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace SWFMovieData {

// The decoded image of a picture in the pixel layouts the bitmap tags know.
struct PictureBitmap {
    enum Format { kIndexed8, kRgb555, kRgb32, kArgb32 };

    Format format = kArgb32;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;            // bytes per row, a multiple of 4
    std::vector<uint8_t> pixels;   // 32-bit pixels as blue, green, red, alpha bytes
    std::vector<uint32_t> palette; // 0xAARRGGBB, for kIndexed8
};

class CPicture : public CSymbol {
public:
    enum Compression : int32_t { kJpeg = 1, kLossless = 2 };

    explicit CPicture(std::unique_ptr<TagBase> definition = nullptr) : CSymbol(kPicture, std::move(definition)) {}
    int32_t GetKind() const override { return kPicture; }

    bool m_hasAlpha = false;
    std::unique_ptr<PictureBitmap> m_image;
    int32_t m_jpegQuality = 100;   // percent
    int32_t m_compression = kJpeg; // any other value than kJpeg: lossless
};

} // namespace SWFMovieData
