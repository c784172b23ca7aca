#pragma once

#include <algorithm>
#include <cstdint>

namespace quarnel {

// A rectangle of whole pixels: x, y of its top-left pixel, then its size. Right and bottom are one past.
struct IntRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr int Right() const { return x + width; }
    constexpr int Bottom() const { return y + height; }
    constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }
    constexpr bool Contains(int px, int py) const { return px >= x && px < Right() && py >= y && py < Bottom(); }
    static constexpr IntRect FromEdges(int left, int top, int right, int bottom) {
        return {left, top, right - left, bottom - top};
    }
    // The common part; an empty rectangle (0, 0, 0, 0) when they do not meet.
    constexpr IntRect Intersect(const IntRect& o) const {
        const int l = std::max(x, o.x), t = std::max(y, o.y);
        const int r = std::min(Right(), o.Right()), b = std::min(Bottom(), o.Bottom());
        if (r <= l || b <= t)
            return {};
        return {l, t, r - l, b - t};
    }
    friend constexpr bool operator==(const IntRect&, const IntRect&) = default;
};

// A rectangle in user coordinates (doubles), as path bounds are given.
struct DoubleRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    constexpr bool IsEmpty() const { return !(right > left) || !(bottom > top); }
    constexpr double Width() const { return right - left; }
    constexpr double Height() const { return bottom - top; }
    friend constexpr bool operator==(const DoubleRect&, const DoubleRect&) = default;
};

} // namespace quarnel
