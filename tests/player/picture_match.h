#pragma once

// Whether a frame drawn by the model and the frame the real player showed are one picture: anti-aliased
// edges may differ, so the pictures agree when at most 1 % of the pixels differ by more than 24 in some
// channel.

#include "platform/pixel_buffer.h"
#include "tests/player/player_harness.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace quarnel::player {

constexpr int kPictureTolerance = 24; // per channel
constexpr double kPictureShare = 0.01;

inline Color DrawnAt(const quarnel::PixelBuffer& image, int x, int y) {
    const auto p = image.PixelRgba(x, y);
    return {p.r, p.g, p.b, 255};
}

inline bool NearColor(Color a, Color b, int tolerance = kPictureTolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// The share of pixels that differ by more than the tolerance in some channel; the pictures are of one size.
inline double DifferingShare(const quarnel::PixelBuffer& drawn, const Image& played) {
    int differing = 0;
    for (int y = 0; y < drawn.Height(); ++y)
        for (int x = 0; x < drawn.Width(); ++x)
            differing += NearColor(DrawnAt(drawn, x, y), played.At(x, y)) ? 0 : 1;
    return double(differing) / (double(drawn.Width()) * drawn.Height());
}

inline void ExpectSamePicture(const quarnel::PixelBuffer& drawn, const PlayResult& played, const std::string& what) {
    ASSERT_TRUE(played.Played()) << what << ": " << played.error;
    ASSERT_EQ(drawn.Width(), played.screenshot.width) << what;
    ASSERT_EQ(drawn.Height(), played.screenshot.height) << what;
    EXPECT_LE(DifferingShare(drawn, played.screenshot), kPictureShare) << what;
}

} // namespace quarnel::player
