#pragma once

// Small GIF files for the picture tests, written with giflib.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

// A GIF of w × h frames, frame k filled with palette colour k % 4, each with a control block holding its
// delay (hundredths of a second) unless there are no delays.
inline void WriteGif(const std::filesystem::path& path, int w, int h, int frames, const std::vector<int>& delays) {
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    ASSERT_TRUE(gif) << error;
    const GifColorType colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    ColorMapObject* map = GifMakeMapObject(4, colours);
    EGifSetGifVersion(gif, true);
    ASSERT_EQ(EGifPutScreenDesc(gif, w, h, 2, 0, map), GIF_OK);
    for (int k = 0; k < frames; ++k) {
        if (!delays.empty()) {
            GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, delays[size_t(k)], NO_TRANSPARENT_COLOR};
            GifByteType block[4];
            EGifGCBToExtension(&control, block);
            ASSERT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block), GIF_OK);
        }
        ASSERT_EQ(EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr), GIF_OK);
        std::vector<GifPixelType> line(size_t(w), GifPixelType(k % 4));
        for (int y = 0; y < h; ++y)
            ASSERT_EQ(EGifPutLine(gif, line.data(), w), GIF_OK);
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
}
