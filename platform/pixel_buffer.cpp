/*
 * Holds an image as premultiplied 32-bit pixels, and converts it to and from the straight alpha of
 * Image and of RGBA bytes. The drawing methods first clip their rectangles to the buffer, which is
 * what lets them write through plain row pointers. FromImage and FromStraightRgba build their
 * result through the sized constructor, so its limits hold for them too.
 */
#include "platform/pixel_buffer.h"

#include "platform/image_codec.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace quarnel {

PixelBuffer::PixelBuffer(int width, int height, uint32_t premultiplied) {
    // Negative sides must be refused before the casts below, which would turn them into huge
    // sizes. Zero is allowed and gives an empty buffer.
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide)
        throw std::invalid_argument("pixel buffer size out of range");
    m_width = width;
    m_height = height;
    m_pixels.assign(size_t(width) * size_t(height), premultiplied);
}

void PixelBuffer::Fill(uint32_t premultiplied) {
    std::fill(m_pixels.begin(), m_pixels.end(), premultiplied);
}

void PixelBuffer::FillRect(const IntRect& rect, uint32_t premultiplied) {
    const IntRect r = rect.Intersect(Bounds());
    for (int y = r.y; y < r.Bottom(); ++y)
        std::fill(Row(y) + r.x, Row(y) + r.Right(), premultiplied);
}

void PixelBuffer::XorRect(const IntRect& rect, uint32_t rgb) {
    const IntRect r = rect.Intersect(Bounds());
    // The top byte stays as it is, and a second identical call restores the pixels: 0xFF112233
    // with 0xFFFFFF becomes 0xFFEEDDCC, then 0xFF112233 again.
    const uint32_t mask = rgb & 0x00FFFFFF;
    for (int y = r.y; y < r.Bottom(); ++y)
        for (uint32_t *p = Row(y) + r.x, *end = Row(y) + r.Right(); p != end; ++p)
            *p ^= mask;
}

void PixelBuffer::CopyFrom(const PixelBuffer& src, const IntRect& srcRect, int dx, int dy) {
    // The offset is taken before clipping so that cut edges do not shift the picture: a source
    // starting at x = -2 and sent to 10 has offset 12, so its column 0 lands at 12.
    const int ox = dx - srcRect.x, oy = dy - srcRect.y; // destination = source + offset
    const IntRect from = srcRect.Intersect(src.Bounds());
    const IntRect to = IntRect{from.x + ox, from.y + oy, from.width, from.height}.Intersect(Bounds());
    if (to.IsEmpty())
        return;
    // Within one buffer the rows must not overwrite what is still to be copied.
    const bool upwards = &src == this && oy > 0;
    for (int i = 0; i < to.height; ++i) {
        // Moving down within one buffer starts at the bottom row; memmove takes care of overlap
        // inside a row.
        const int y = upwards ? to.Bottom() - 1 - i : to.y + i;
        std::memmove(Row(y) + to.x, src.Row(y - oy) + (to.x - ox), size_t(to.width) * 4);
    }
}

PixelBuffer PixelBuffer::FromImage(const Image& image) {
    PixelBuffer out(image.Width(), image.Height());
    std::transform(image.Pixels().begin(), image.Pixels().end(), out.m_pixels.begin(), Premultiply);
    return out;
}

Image PixelBuffer::ToImage() const {
    Image out(m_width, m_height);
    std::transform(m_pixels.begin(), m_pixels.end(), out.Pixels().begin(), Unpremultiply);
    return out;
}

PixelBuffer PixelBuffer::FromStraightRgba(std::span<const uint8_t> rgba, int width, int height) {
    PixelBuffer out(width, height);
    if (rgba.size() != out.m_pixels.size() * 4)
        throw std::invalid_argument("RGBA data does not match the size");
    for (size_t i = 0; i < out.m_pixels.size(); ++i)
        out.m_pixels[i] = PremultipliedFrom({rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2], rgba[4 * i + 3]});
    return out;
}

std::vector<uint8_t> PixelBuffer::ToStraightRgba() const {
    std::vector<uint8_t> out(m_pixels.size() * 4);
    for (size_t i = 0; i < m_pixels.size(); ++i) {
        const Rgba c = StraightFrom(m_pixels[i]);
        out[4 * i] = c.r, out[4 * i + 1] = c.g, out[4 * i + 2] = c.b, out[4 * i + 3] = c.a;
    }
    return out;
}

void PixelBuffer::SavePng(const std::filesystem::path& path) const {
    // The qualified name reaches the free function, which the member of the same name hides.
    quarnel::SavePng(ToImage(), path);
}

} // namespace quarnel
