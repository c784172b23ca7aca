#pragma once

#include "platform/pixel_format.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quarnel {

// A picture in straight-alpha 32-bit pixels (0xAARRGGBB, see pixel_format.h), rows from the top, each
// row from the left, no padding: what the image codecs decode into and encode from.
class Image {
public:
    Image() = default;
    // Throws std::invalid_argument for a negative size or one beyond kMaxSide.
    Image(int width, int height, uint32_t argb = 0);

    static constexpr int kMaxSide = 65535;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool IsEmpty() const { return m_width == 0 || m_height == 0; }

    uint32_t Pixel(int x, int y) const { return m_pixels[size_t(y) * size_t(m_width) + size_t(x)]; }
    void SetPixel(int x, int y, uint32_t argb) { m_pixels[size_t(y) * size_t(m_width) + size_t(x)] = argb; }
    Rgba PixelRgba(int x, int y) const { return UnpackArgb(Pixel(x, y)); }

    uint32_t* Row(int y) { return m_pixels.data() + size_t(y) * size_t(m_width); }
    const uint32_t* Row(int y) const { return m_pixels.data() + size_t(y) * size_t(m_width); }
    std::vector<uint32_t>& Pixels() { return m_pixels; }
    const std::vector<uint32_t>& Pixels() const { return m_pixels; }

    // True when every pixel has alpha 255.
    bool IsOpaque() const;

    friend bool operator==(const Image&, const Image&) = default;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_pixels;
};

} // namespace quarnel
