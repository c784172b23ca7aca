/*
 * Turns picture files into opaque cells of one fixed size, keeps them on disk and makes them on
 * worker threads. A request first looks for a kept file whose name is derived from the picture's
 * path, size and time; failing that, the picture is decoded, scaled over white and stored for the
 * next request. The loader's threads take jobs from one queue under a mutex, do the slow work
 * outside it and hand each result to a callback together with its round number, by which the
 * receiver can tell results queued before a restart.
 */
#include "editor/library/gallery_thumbnails.h"

#include "editor/library/resource_files.h"
#include "platform/file_io.h"
#include "platform/image_codec.h"
#include "platform/paths.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr char kFolderName[] = "Gallery Thumbnails";
// "QGT1", then int32 picture width, height, cell width, height, then the cell's ARGB pixels, rows from the
// top.
constexpr char kMagic[4] = {'Q', 'G', 'T', '1'};
// 20 bytes: the picture's size is at offsets 4 and 8, the cell's at 12 and 16, and the pixels
// follow.
constexpr size_t kHeaderBytes = 4 + 4 * 4;

// Least significant byte first on any machine: 300 becomes 2C 01 00 00.
void PutInt(std::string& out, int32_t v) {
    for (int k = 0; k < 4; ++k)
        out.push_back(char(uint32_t(v) >> (8 * k) & 0xFF));
}

// The caller has checked the length. The cast to uint8_t keeps a byte of 0x80 or more from
// sign-extending over the higher ones.
int32_t GetInt(const std::string& in, size_t at) {
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k)
        v |= uint32_t(uint8_t(in[at + size_t(k)])) << (8 * k);
    return int32_t(v);
}

// The names of kept files come from this hash, so changing a constant makes existing thumbnails
// unfindable.
uint64_t Fnv1a(std::string_view text, uint64_t hash = 1469598103934665603ull) {
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// The picture scaled to w x h by averaging the pixels each target pixel covers, over white (straight alpha
// in, opaque out). The spans of the columns are worked out once; each target row then sums its source rows.
void DrawScaledOnWhite(const quarnel::Image& picture, quarnel::Image& cell, const GalleryThumbPlacement& p) {
    const int sw = picture.Width(), sh = picture.Height();
    std::vector<int> columnStart(size_t(p.width) + 1);
    // One entry more than there are columns, so that each column ends where the next starts: 10
    // pixels onto 4 columns give 0, 2, 5, 7, 10. The 64-bit product cannot overflow.
    for (int tx = 0; tx <= p.width; ++tx)
        columnStart[size_t(tx)] = int(int64_t(tx) * sw / p.width);
    struct Sum {
        uint64_t r = 0, g = 0, b = 0, a = 0, n = 0;
    };
    std::vector<Sum> sums(size_t(p.width));
    for (int ty = 0; ty < p.height; ++ty) {
        const int y0 = int(int64_t(ty) * sh / p.height);
        // At least one source row, also when enlarging: 2 rows onto 4 give starts 0, 0, 1, 1, and
        // without the minimum some spans would be empty and the division below would be by zero.
        const int y1 = std::max(y0 + 1, int(int64_t(ty + 1) * sh / p.height));
        std::fill(sums.begin(), sums.end(), Sum{});
        for (int y = y0; y < y1; ++y) {
            const uint32_t* row = picture.Row(y);
            for (int tx = 0; tx < p.width; ++tx) {
                const int x0 = columnStart[size_t(tx)];
                const int x1 = std::max(x0 + 1, columnStart[size_t(tx) + 1]);
                // 32 bits suffice for one row's span: a pixel adds at most 255 * 255, so 66051
                // pixels fit. The totals over rows are 64-bit.
                uint32_t r = 0, g = 0, b = 0, a = 0;
                for (int x = x0; x < x1; ++x) {
                    const uint32_t px = row[x];
                    const uint32_t alpha = px >> 24;
                    // Weighted by alpha, so that the hidden colour of a transparent pixel does not
                    // bleed into the average.
                    r += (px >> 16 & 0xFF) * alpha;
                    g += (px >> 8 & 0xFF) * alpha;
                    b += (px & 0xFF) * alpha;
                    a += alpha;
                }
                Sum& s = sums[size_t(tx)];
                s.r += r, s.g += g, s.b += b, s.a += a, s.n += uint64_t(x1 - x0);
            }
        }
        for (int tx = 0; tx < p.width; ++tx) {
            const Sum& s = sums[size_t(tx)];
            // Premultiplied sums over white: colour + (1 - alpha) * 255.
            const auto channel = [&](uint64_t sum) {
                // The last term rounds to nearest. One opaque black and one transparent pixel: n =
                // 2, a = 255, sum = 0, so (0 + 255 * 255 + 255) / 510 = 128, a mid grey.
                return uint32_t((sum + (s.n * 255 - s.a) * 255 + s.n * 255 / 2) / (s.n * 255));
            };
            cell.SetPixel(p.x + tx, p.y + ty, 0xFF000000u | channel(s.r) << 16 | channel(s.g) << 8 | channel(s.b));
        }
    }
}

} // namespace

GalleryThumbnail MakeThumbnailCell(const quarnel::Image& picture, int cellWidth, int cellHeight) {
    GalleryThumbnail out;
    out.width = picture.Width();
    out.height = picture.Height();
    out.cell = quarnel::Image(cellWidth, cellHeight, 0xFFFFFFFFu);
    const GalleryThumbPlacement p = PlaceGalleryThumbnail(out.width, out.height, cellWidth, cellHeight);
    // A zero width or height would divide by zero in the scaling; the cell then stays white.
    if (p.width > 0 && p.height > 0 && !picture.IsEmpty())
        DrawScaledOnWhite(picture, out.cell, p);
    return out;
}

std::optional<GalleryThumbnail> MakeGalleryThumbnail(const fs::path& picture, int cellWidth, int cellHeight) {
    try {
        quarnel::DecodeOptions options;
        options.allFrames = false;
        const quarnel::DecodedImage decoded = quarnel::DecodeImageFile(picture, options);
        if (decoded.frames.empty() || decoded.First().IsEmpty())
            return std::nullopt;
        return MakeThumbnailCell(decoded.First(), cellWidth, cellHeight);
    } catch (const std::exception&) {
        return std::nullopt; // a file that does not open is left out of the list
    }
}

fs::path GalleryThumbnailCache::DefaultFolder() {
    return quarnel::CacheFolder() / kFolderName;
}

// A picture that is edited gets a new size or time and so another name, which is how an outdated
// thumbnail stops being found. Nothing is returned when the picture's size or time cannot be read.
std::optional<fs::path> GalleryThumbnailCache::FileFor(const fs::path& picture, int cellWidth, int cellHeight) const {
    std::error_code ec;
    const uintmax_t size = fs::file_size(picture, ec);
    if (ec)
        return std::nullopt;
    const auto time = fs::last_write_time(picture, ec);
    if (ec)
        return std::nullopt;
    const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
    // The line breaks keep neighbouring numbers apart: size 12 with time 3 must not read like size
    // 1 with time 23.
    const std::string key = fs::absolute(picture, ec).string() + '\n' + std::to_string(size) + '\n' +
                            std::to_string(ticks) + '\n' + std::to_string(cellWidth) + 'x' + std::to_string(cellHeight);
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.thumb", static_cast<unsigned long long>(Fnv1a(key)));
    return m_folder / name;
}

std::optional<GalleryThumbnail> GalleryThumbnailCache::Find(const fs::path& picture, int cellWidth,
                                                            int cellHeight) const {
    const std::optional<fs::path> file = FileFor(picture, cellWidth, cellHeight);
    std::error_code ec;
    if (!file || !fs::is_regular_file(*file, ec))
        return std::nullopt;
    std::string bytes;
    try {
        bytes = quarnel::ReadWholeFile(*file);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const size_t pixels = size_t(cellWidth) * size_t(cellHeight);
    // The length is tested first, because the comparisons after it read inside the header. A 100 x
    // 80 cell needs exactly 20 + 32000 bytes, so a file cut short counts as none.
    if (bytes.size() != kHeaderBytes + pixels * 4 || std::memcmp(bytes.data(), kMagic, 4) != 0 ||
        GetInt(bytes, 12) != cellWidth || GetInt(bytes, 16) != cellHeight)
        return std::nullopt;
    GalleryThumbnail thumbnail;
    thumbnail.width = GetInt(bytes, 4);
    thumbnail.height = GetInt(bytes, 8);
    if (thumbnail.width <= 0 || thumbnail.height <= 0)
        return std::nullopt;
    thumbnail.cell = quarnel::Image(cellWidth, cellHeight);
    // Unlike the header, pixels are stored in the machine's own byte order, just as Keep writes
    // them.
    std::memcpy(thumbnail.cell.Pixels().data(), bytes.data() + kHeaderBytes, pixels * 4);
    return thumbnail;
}

void GalleryThumbnailCache::Keep(const fs::path& picture, const GalleryThumbnail& thumbnail) const {
    const std::optional<fs::path> file = FileFor(picture, thumbnail.cell.Width(), thumbnail.cell.Height());
    if (!file)
        return;
    std::string bytes(kMagic, 4);
    for (int32_t v : {thumbnail.width, thumbnail.height, thumbnail.cell.Width(), thumbnail.cell.Height()})
        PutInt(bytes, v);
    const std::vector<uint32_t>& pixels = thumbnail.cell.Pixels();
    bytes.append(reinterpret_cast<const char*>(pixels.data()), pixels.size() * 4);
    // Renamed into place once written, so that a thumbnail is read whole or not at all; a cache needs no
    // flush to the disk (a file lost in a crash is made again, a short one is as none). A cache that
    // cannot be written only makes the next opening slower.
    std::error_code ec;
    fs::create_directories(m_folder, ec);
    // Two threads may make the same thumbnail at once; the thread id gives each its own temporary
    // file.
    std::ostringstream suffix;
    suffix << ".tmp" << std::this_thread::get_id();
    fs::path temp = *file;
    temp += suffix.str();
    {
        // The block closes the stream before the rename, since Windows does not rename a file that
        // is open this way.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out)
            ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec)
        fs::rename(temp, *file, ec);
    if (ec)
        fs::remove(temp, ec);
}

// A failure is not kept, so an unreadable picture is tried again at each call.
std::optional<GalleryThumbnail> GalleryThumbnailCache::Get(const fs::path& picture, int cellWidth,
                                                           int cellHeight) const {
    if (std::optional<GalleryThumbnail> kept = Find(picture, cellWidth, cellHeight))
        return kept;
    std::optional<GalleryThumbnail> made = MakeGalleryThumbnail(picture, cellWidth, cellHeight);
    if (made)
        Keep(picture, *made);
    return made;
}

GalleryThumbnailLoader::GalleryThumbnailLoader(GalleryThumbnailCache cache, int cellWidth, int cellHeight,
                                               Delivery delivery, int threads)
    : m_cache(std::move(cache)), m_cellWidth(cellWidth), m_cellHeight(cellHeight), m_delivery(std::move(delivery)) {
    // One core is left free, within 1 to 4 threads: 8 cores give 4, 2 give 1, and an unknown count
    // (0) gives 1.
    if (threads <= 0)
        threads = std::clamp(int(std::thread::hardware_concurrency()) - 1, 1, 4);
    // Started in the body, when all members that Work uses are already constructed.
    for (int k = 0; k < threads; ++k)
        m_threads.emplace_back([this] { Work(); });
}

// Waiting jobs are dropped, but a picture being decoded is waited for. The mutex is released
// before joining, because the workers need it to see the stop. A delivery may still run until the
// last join, so the callback must stay usable until then and must not wait for the destroying
// thread.
GalleryThumbnailLoader::~GalleryThumbnailLoader() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

// Jobs already taken run on under their old round and are no longer counted: with two in work at
// round 3, this returns 4 and Pending is 0 at once.
uint64_t GalleryThumbnailLoader::Restart() {
    std::lock_guard lock(m_mutex);
    m_jobs.clear();
    m_inFlight = 0;
    return ++m_round;
}

uint64_t GalleryThumbnailLoader::Round() const {
    std::lock_guard lock(m_mutex);
    return m_round;
}

void GalleryThumbnailLoader::Add(size_t id, fs::path picture) {
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back({m_round, id, std::move(picture)});
    }
    m_wake.notify_one();
}

// Waiting jobs plus those in work for the current round. A job leaves the count just before its
// delivery, so 0 does not mean that the last result has arrived.
size_t GalleryThumbnailLoader::Pending() const {
    std::lock_guard lock(m_mutex);
    return m_jobs.size() + m_inFlight;
}

void GalleryThumbnailLoader::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            // The condition is tested before sleeping too, so a job added while this thread was
            // busy is not missed.
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            ++m_inFlight;
        }
        // Done without the lock, so that the other threads and the callers of Add go on meanwhile.
        std::optional<GalleryThumbnail> thumbnail = m_cache.Get(job.picture, m_cellWidth, m_cellHeight);
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                return;
            // A job from before a Restart was already taken out of the count; subtracting it would
            // hide one of the new round.
            if (job.round == m_round && m_inFlight > 0)
                --m_inFlight;
        }
        // Runs on the worker thread, possibly on several at once, with the lock released so that
        // the callback may call the loader's methods. Failed pictures (no thumbnail) and results
        // of old rounds are delivered too.
        m_delivery(job.round, job.id, std::move(thumbnail));
    }
}
