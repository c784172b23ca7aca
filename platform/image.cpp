/*
 * Creates an image filled with one 32-bit pixel value and tells whether every pixel's top byte,
 * its alpha, is 255.
 */
#include "platform/image.h"

#include <algorithm>
#include <stdexcept>

namespace quarnel {

Image::Image(int width, int height, uint32_t argb) {
    // A side of 0 is accepted; the image then has no pixels and counts as opaque.
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide)
        throw std::invalid_argument("image size out of range");
    m_width = width;
    m_height = height;
    m_pixels.assign(size_t(width) * size_t(height), argb);
}

bool Image::IsOpaque() const {
    return std::all_of(m_pixels.begin(), m_pixels.end(), [](uint32_t p) { return (p >> 24) == 255; });
}

} // namespace quarnel
