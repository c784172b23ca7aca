#pragma once

#include "platform/image.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// The resource gallery's thumbnails without a window: a picture file made into its cell of the thumbnail
// list, kept in the user's cache so that a category shown again needs no picture decoded, and made on
// worker threads in the order asked for, so that the list fills as they come while the window stays live.

// A picture in its cell: scaled down (by its larger side) and centred on white as the list shows it, and the
// picture's own size, which the gallery's records keep.
struct GalleryThumbnail {
    quarnel::Image cell;
    int width = 0, height = 0;
};

// The cell of a decoded picture, w x h (a picture that fits stays as it is; transparency over white).
GalleryThumbnail MakeThumbnailCell(const quarnel::Image& picture, int cellWidth, int cellHeight);
// The picture file's cell; none when the file does not decode.
std::optional<GalleryThumbnail> MakeGalleryThumbnail(const std::filesystem::path& picture, int cellWidth,
                                                     int cellHeight);

// Thumbnails kept in a folder of the cache, one file each, named after the picture's path, size and change
// time and the cell's size: a picture changed since gets a new one. A file that is not a thumbnail of that
// cell size is as none.
class GalleryThumbnailCache {
public:
    // The user's cache's "Gallery Thumbnails" folder.
    static std::filesystem::path DefaultFolder();

    explicit GalleryThumbnailCache(std::filesystem::path folder) : m_folder(std::move(folder)) {}
    const std::filesystem::path& Folder() const { return m_folder; }

    // The kept thumbnail of the picture as it stands now.
    std::optional<GalleryThumbnail> Find(const std::filesystem::path& picture, int cellWidth, int cellHeight) const;
    // Keeps it; a cache that cannot be written is only slower next time.
    void Keep(const std::filesystem::path& picture, const GalleryThumbnail& thumbnail) const;
    // The kept one, else the picture decoded and kept.
    std::optional<GalleryThumbnail> Get(const std::filesystem::path& picture, int cellWidth, int cellHeight) const;

private:
    std::optional<std::filesystem::path> FileFor(const std::filesystem::path& picture, int cellWidth,
                                                 int cellHeight) const;
    std::filesystem::path m_folder;
};

// Makes thumbnails on worker threads, first asked first made. Each result goes to the delivery function on
// the worker's thread with the round it was asked in; Restart begins a new round and drops what the old
// one still had waiting (a result of it that is being made may still come: the round tells it apart).
class GalleryThumbnailLoader {
public:
    using Delivery = std::function<void(uint64_t round, size_t id, std::optional<GalleryThumbnail> thumbnail)>;

    // threads 0: the processors less one, at least one and at most four.
    GalleryThumbnailLoader(GalleryThumbnailCache cache, int cellWidth, int cellHeight, Delivery delivery,
                           int threads = 0);
    // Waits for the threads; nothing is delivered afterwards.
    ~GalleryThumbnailLoader();
    GalleryThumbnailLoader(const GalleryThumbnailLoader&) = delete;
    GalleryThumbnailLoader& operator=(const GalleryThumbnailLoader&) = delete;

    uint64_t Restart();
    uint64_t Round() const;
    void Add(size_t id, std::filesystem::path picture);
    // Jobs of the present round not yet delivered.
    size_t Pending() const;
    const GalleryThumbnailCache& Cache() const { return m_cache; }

private:
    struct Job {
        uint64_t round;
        size_t id;
        std::filesystem::path picture;
    };
    void Work();

    GalleryThumbnailCache m_cache;
    const int m_cellWidth, m_cellHeight;
    Delivery m_delivery;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    uint64_t m_round = 1;
    size_t m_inFlight = 0; // of the present round
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};
