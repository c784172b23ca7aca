// The resource gallery opening a category of 500 pictures (640 x 480 photographs as JPEG files): how long
// until the first screenful of thumbnails (24) and all of them have come, at the first opening (nothing in
// the cache) and at the second (every thumbnail kept), against the time it takes to decode the pictures
// once, one after the other. The list shows every row at once; these are the times its cells fill in.
//     bench_gallery_thumbnails [pictures]
#include "bench/bench_timing.h"
#include "editor/library/gallery_thumbnails.h"
#include "editor/library/image_list_ctr.h"
#include "platform/image_codec.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <random>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kW = CImageListCtr::kThumbWidth, kH = CImageListCtr::kThumbHeight;
constexpr size_t kScreenful = 24;

// A photograph-like picture: smooth gradients with noise, which JPEG does not shrink to nothing.
quarnel::Image Photo(int k) {
    quarnel::Image image(640, 480);
    std::mt19937 random(uint32_t(k) * 7919u + 1u);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const int noise = int(random() % 24);
            const uint32_t r = uint32_t((x + k * 13 + noise) & 0xFF), g = uint32_t((y * 2 + noise) & 0xFF),
                           b = uint32_t((x + y + k * 29) / 5 & 0xFF);
            image.SetPixel(x, y, 0xFF000000u | r << 16 | g << 8 | b);
        }
    return image;
}

struct Opening {
    double first = 0, all = 0;
};

// One opening: every picture asked for in row order, the times of the first screenful and of the last.
Opening Open(const std::vector<fs::path>& pictures, const fs::path& cacheFolder) {
    std::mutex mutex;
    std::condition_variable done;
    size_t count = 0;
    Opening times;
    const auto start = std::chrono::steady_clock::now();
    {
        GalleryThumbnailLoader loader(GalleryThumbnailCache(cacheFolder), kW, kH,
                                      [&](uint64_t, size_t, std::optional<GalleryThumbnail> thumbnail) {
                                          if (!thumbnail)
                                              std::fprintf(stderr, "a picture did not decode\n");
                                          std::lock_guard lock(mutex);
                                          if (++count == std::min(kScreenful, pictures.size()))
                                              times.first = bench::Seconds(start);
                                          if (count == pictures.size()) {
                                              times.all = bench::Seconds(start);
                                              done.notify_all();
                                          }
                                      });
        for (size_t k = 0; k < pictures.size(); ++k)
            loader.Add(k, pictures[k]);
        std::unique_lock lock(mutex);
        done.wait(lock, [&] { return count == pictures.size(); });
    }
    return times;
}

} // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
    const char* tmp = std::getenv("TMPDIR");
    const fs::path root = fs::path(tmp && *tmp ? tmp : "/tmp") / ("bench_gallery_" + std::to_string(::getpid()));
    const fs::path category = root / "Photos", cache = root / "cache";
    fs::create_directories(category);
    std::vector<fs::path> pictures;
    for (int k = 0; k < n; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "photo%03d.jpg", k);
        pictures.push_back(category / name);
        const std::vector<uint8_t> bytes = quarnel::EncodeJpeg(Photo(k), 85);
        FILE* file = std::fopen(pictures.back().c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }

    const auto decodeStart = std::chrono::steady_clock::now();
    for (const fs::path& picture : pictures) {
        quarnel::DecodeOptions options;
        options.allFrames = false;
        (void)quarnel::DecodeImageFile(picture, options);
    }
    const double decodeOnce = bench::Seconds(decodeStart);
    const auto makeStart = std::chrono::steady_clock::now();
    for (const fs::path& picture : pictures)
        (void)MakeGalleryThumbnail(picture, kW, kH);
    const double makeOnce = bench::Seconds(makeStart);

    const Opening first = Open(pictures, cache);
    const Opening second = Open(pictures, cache);
    // The list reads a kept thumbnail itself as it makes the row: the whole category, one after another.
    const auto readStart = std::chrono::steady_clock::now();
    GalleryThumbnailCache kept(cache);
    size_t found = 0;
    for (const fs::path& picture : pictures)
        found += kept.Find(picture, kW, kH).has_value();
    const double readAll = bench::Seconds(readStart);

    std::printf("%d pictures of 640 x 480 (JPEG), thumbnails of %d x %d\n", n, kW, kH);
    std::printf("%-52s %8.3f s\n", "decoding every picture once, one after another", decodeOnce);
    std::printf("%-52s %8.3f s\n", "making every thumbnail, one after another", makeOnce);
    std::printf("%-52s %8.3f s\n", "first opening: the first screenful (24) came", first.first);
    std::printf("%-52s %8.3f s\n", "first opening: every thumbnail came", first.all);
    std::printf("%-52s %8.3f s\n", "second opening: the first screenful (24) came", second.first);
    std::printf("%-52s %8.3f s\n", "second opening: every thumbnail came", second.all);
    std::printf("%-52s %8.3f s  (%zu kept)\n", "second opening: rows read from the cache at once", readAll, found);
    std::error_code ec;
    fs::remove_all(root, ec);
    return 0;
}
