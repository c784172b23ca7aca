#pragma once

#include <cstdint>

// 32-bit pixels as the drawing layer and the codecs hold them: one uint32_t per pixel, 0xAARRGGBB, so
// that on the little-endian machines we build for the bytes in memory are blue, green, red, alpha (the
// order of Windows 32-bit bitmap bits). Decoded images hold straight (unassociated) alpha; pixel buffers
// that cairo draws into hold premultiplied alpha.
namespace quarnel {

struct Rgba {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

constexpr uint32_t PackArgb(Rgba c) {
    return uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
}

constexpr Rgba UnpackArgb(uint32_t argb) {
    return Rgba{uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24)};
}

constexpr uint8_t AlphaOf(uint32_t argb) {
    return uint8_t(argb >> 24);
}

// Straight to premultiplied, rounding to nearest.
constexpr uint32_t Premultiply(uint32_t straight) {
    const uint32_t a = straight >> 24;
    if (a == 255)
        return straight;
    if (a == 0)
        return 0;
    auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | mul((straight >> 16) & 0xFF) << 16 | mul((straight >> 8) & 0xFF) << 8 | mul(straight & 0xFF);
}

// Premultiplied to straight, rounding to nearest; a channel above its alpha (invalid input) saturates.
constexpr uint32_t Unpremultiply(uint32_t premultiplied) {
    const uint32_t a = premultiplied >> 24;
    if (a == 255)
        return premultiplied;
    if (a == 0)
        return 0;
    auto div = [a](uint32_t c) {
        const uint32_t v = (c * 255 + a / 2) / a;
        return v > 255 ? 255u : v;
    };
    return a << 24 | div((premultiplied >> 16) & 0xFF) << 16 | div((premultiplied >> 8) & 0xFF) << 8 |
           div(premultiplied & 0xFF);
}

constexpr uint32_t PremultipliedFrom(Rgba c) {
    return Premultiply(PackArgb(c));
}
constexpr Rgba StraightFrom(uint32_t premultiplied) {
    return UnpackArgb(Unpremultiply(premultiplied));
}

} // namespace quarnel
