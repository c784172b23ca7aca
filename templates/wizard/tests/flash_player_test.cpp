// The preview window's colour conversion and placement, without a display.
#include "templates/preview_host/flash_player.h"

#include <gtest/gtest.h>

namespace {

TEST(FlashPlayer, WindowsColoursBecomeRgb) {
    const std::vector<std::pair<uint32_t, uint32_t>> cases = {
        {0xFFFFFF, 0xFFFFFF}, // white
        {0x0000FF, 0xFF0000}, // red
        {0x00FF00, 0x00FF00}, // green
        {0xFF0000, 0x0000FF}, // blue
        {0x123456, 0x563412},
        {0xAA123456, 0x563412}, // the top byte is no colour
        {0, 0},
    };
    for (const auto& [windows, rgb] : cases)
        EXPECT_EQ(PlayerColourFromWindows(windows), rgb) << std::hex << windows;
}

TEST(FlashPlayer, ThePreviewLiesTwoPixelsInsideItsFrame) {
    EXPECT_EQ(PreviewRectInFrame(wxRect(10, 20, 100, 50)), wxRect(12, 22, 96, 46));
}

} // namespace
