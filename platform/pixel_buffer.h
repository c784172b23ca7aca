#pragma once

#include "platform/image.h"
#include "platform/pixel_format.h"
#include "platform/pixel_rect.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace quarnel {

// A 32-bit premultiplied-ARGB pixel buffer (cairo's ARGB32; in memory blue, green, red, alpha), rows from
// the top with no padding (stride = width × 4). DrawContext draws into it; its bits may be read and
// written directly, as the bits of a Windows 32-bit bitmap.
class PixelBuffer {
public:
    PixelBuffer() = default;
    // Throws std::invalid_argument for a negative size or one beyond kMaxSide.
    PixelBuffer(int width, int height, uint32_t premultiplied = 0);

    static constexpr int kMaxSide = 32767; // cairo's limit for an image surface

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Stride() const { return m_width * 4; } // bytes
    bool IsEmpty() const { return m_width == 0 || m_height == 0; }
    IntRect Bounds() const { return {0, 0, m_width, m_height}; }

    uint32_t* Data() { return m_pixels.data(); }
    const uint32_t* Data() const { return m_pixels.data(); }
    uint32_t* Row(int y) { return m_pixels.data() + size_t(y) * size_t(m_width); }
    const uint32_t* Row(int y) const { return m_pixels.data() + size_t(y) * size_t(m_width); }

    // Unchecked, premultiplied.
    uint32_t Pixel(int x, int y) const { return Row(y)[x]; }
    void SetPixel(int x, int y, uint32_t premultiplied) { Row(y)[x] = premultiplied; }
    // Straight colour of a pixel, and setting one from a straight colour.
    Rgba PixelRgba(int x, int y) const { return StraightFrom(Pixel(x, y)); }
    void SetPixelRgba(int x, int y, Rgba c) { SetPixel(x, y, PremultipliedFrom(c)); }

    void Fill(uint32_t premultiplied);
    // Both clip the rectangle to the buffer.
    void FillRect(const IntRect& rect, uint32_t premultiplied);
    // XOR of the colour channels with rgb (0x00RRGGBB), alpha kept: a pen in XOR mode on a 32-bit bitmap.
    // Doing it twice restores the pixels.
    void XorRect(const IntRect& rect, uint32_t rgb);
    // Copies src's rectangle to (dx, dy), clipped to both buffers.
    void CopyFrom(const PixelBuffer& src, const IntRect& srcRect, int dx, int dy);

    // Conversions between straight and premultiplied alpha.
    static PixelBuffer FromImage(const Image& image);
    Image ToImage() const;
    // Straight bytes R, G, B, A per pixel, rows from the top.
    static PixelBuffer FromStraightRgba(std::span<const uint8_t> rgba, int width, int height);
    std::vector<uint8_t> ToStraightRgba() const;

    // Writes a PNG (straight alpha); throws ImageError when the file cannot be written.
    void SavePng(const std::filesystem::path& path) const;

    friend bool operator==(const PixelBuffer&, const PixelBuffer&) = default;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_pixels;
};

} // namespace quarnel
