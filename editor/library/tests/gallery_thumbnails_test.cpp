// The gallery's thumbnails without a window: a picture in its cell, kept in the cache until the picture
// changes, and made on worker threads for every picture asked for.
#include "editor/library/gallery_thumbnails.h"

#include "platform/file_io.h"
#include "platform/image_codec.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>

namespace {

namespace fs = std::filesystem;

constexpr int kW = 45, kH = 50;

fs::path Png(const fs::path& path, int w, int h, uint32_t argb) {
    quarnel::SavePng(quarnel::Image(w, h, argb), path);
    return path;
}

// A wide picture is scaled by its larger side and centred; a small one stays as it is; transparency shows
// white.
TEST(GalleryThumbnailMaking, APictureIsScaledIntoItsCellOnWhite) {
    const struct {
        int w, h;
        uint32_t argb;
        int x, y, width, height; // where the picture lands
        uint32_t shown;
    } cases[] = {
        {90, 50, 0xFFFF0000, 0, 11, 45, 27, 0xFFFF0000},
        {20, 10, 0xFF0000FF, 12, 20, 20, 10, 0xFF0000FF},
        {30, 30, 0x00000000, 7, 10, 30, 30, 0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        const GalleryThumbnail t = MakeThumbnailCell(quarnel::Image(c.w, c.h, c.argb), kW, kH);
        EXPECT_EQ(t.width, c.w);
        EXPECT_EQ(t.height, c.h);
        ASSERT_EQ(t.cell.Width(), kW);
        ASSERT_EQ(t.cell.Height(), kH);
        EXPECT_EQ(t.cell.Pixel(c.x, c.y), c.shown) << c.w;
        EXPECT_EQ(t.cell.Pixel(c.x + c.width - 1, c.y + c.height - 1), c.shown) << c.w;
        if (c.y > 0) {
            EXPECT_EQ(t.cell.Pixel(kW / 2, c.y - 1), 0xFFFFFFFFu) << c.w;
        }
        if (c.x > 0) {
            EXPECT_EQ(t.cell.Pixel(c.x - 1, kH / 2), 0xFFFFFFFFu) << c.w;
        }
    }
}

// Kept once made: found again as it was, until the picture changes; a damaged kept file is as none, and a
// picture that does not decode gives none and keeps nothing.
TEST(GalleryThumbnailMaking, TheCacheKeepsAThumbnailUntilThePictureChanges) {
    TempFolderForTest root;
    GalleryThumbnailCache cache(root.Path() / "cache");
    const fs::path picture = Png(root.Path() / "dog.png", 90, 50, 0xFFFF0000);
    EXPECT_FALSE(cache.Find(picture, kW, kH));
    const std::optional<GalleryThumbnail> made = cache.Get(picture, kW, kH);
    ASSERT_TRUE(made);
    const std::optional<GalleryThumbnail> kept = cache.Find(picture, kW, kH);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->cell, made->cell);
    EXPECT_EQ(kept->width, 90);
    EXPECT_FALSE(cache.Find(picture, 30, 30)) << "another cell size is another thumbnail";

    Png(picture, 40, 40, 0xFF00FF00);
    EXPECT_FALSE(cache.Find(picture, kW, kH)) << "a changed picture has no thumbnail yet";
    const std::optional<GalleryThumbnail> remade = cache.Get(picture, kW, kH);
    ASSERT_TRUE(remade);
    EXPECT_EQ(remade->width, 40);
    for (const auto& entry : fs::directory_iterator(cache.Folder()))
        std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << "QGT1 short";
    EXPECT_FALSE(cache.Find(picture, kW, kH));

    const fs::path bad = root.Path() / "bad.png";
    std::ofstream(bad, std::ios::binary) << "not a picture";
    EXPECT_FALSE(cache.Get(bad, kW, kH));
    EXPECT_FALSE(cache.Find(bad, kW, kH));
}

// Every picture asked for comes once, with its round; a new round takes over and what the old one still
// had waiting never comes.
TEST(GalleryThumbnailMaking, TheLoaderDeliversEveryPictureOfItsRound) {
    TempFolderForTest root;
    std::vector<fs::path> pictures;
    for (int k = 0; k < 24; ++k)
        pictures.push_back(Png(root.Path() / ("p" + std::to_string(k) + ".png"), 20 + k, 30, 0xFF112233));
    std::ofstream(root.Path() / "bad.png", std::ios::binary) << "x";
    std::mutex mutex;
    std::condition_variable done;
    std::map<std::pair<uint64_t, size_t>, bool> got;
    GalleryThumbnailLoader loader(
        GalleryThumbnailCache(root.Path() / "cache"), kW, kH,
        [&](uint64_t round, size_t id, std::optional<GalleryThumbnail> thumbnail) {
            std::lock_guard lock(mutex);
            EXPECT_TRUE(got.emplace(std::pair{round, id}, thumbnail.has_value()).second) << id;
            if (thumbnail) {
                EXPECT_EQ(thumbnail->width, 20 + int(id % 100));
            }
            done.notify_all();
        },
        3);
    const uint64_t first = loader.Round();
    for (size_t k = 0; k < pictures.size(); ++k)
        loader.Add(k, pictures[k]);
    const uint64_t second = loader.Restart();
    EXPECT_NE(second, first);
    for (size_t k = 0; k < 5; ++k)
        loader.Add(100 + k, pictures[k]);
    loader.Add(200, root.Path() / "bad.png");
    std::unique_lock lock(mutex);
    ASSERT_TRUE(done.wait_for(lock, std::chrono::seconds(30), [&] {
        size_t n = 0;
        for (const auto& [key, ok] : got)
            n += key.first == second;
        return n == 6;
    }));
    EXPECT_TRUE(got.at({second, 100}));
    EXPECT_FALSE(got.at({second, 200}));
    lock.unlock();
    EXPECT_EQ(loader.Pending(), 0u);
}

} // namespace
