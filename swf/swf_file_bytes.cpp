#include "swf/swf_file_bytes.h"

#include "swf/inflate.h"
#include "swf/swf_file_context.h"
#include "swf/tags/control_tags.h"
#include "swf/tags/sprite_tags.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>
#include <vector>

namespace {

constexpr size_t kSlice = 16384;
constexpr size_t kFirstRoom = size_t{64} << 10;
// As deep as any reader follows sprites inside sprites.
constexpr size_t kMaxNesting = 32;

uint32_t LE32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

std::string FramesProblem() {
    return "a timeline holds more than " + std::to_string(kMaxSwfFrames) + " frames, the most a SWF file can count";
}

thread_local SwfFileBudget* t_budget = nullptr;

// Counts the frames of every timeline in the file's bytes as they come, so that a file of endless frames
// is refused before it is all held. Tag headers are read as the sprite parser reads them: a body that
// runs past its timeline ends there.
class FrameCounter {
public:
    explicit FrameCounter(uint64_t totalLimit) : m_totalLimit(totalLimit) {}

    // Looks at the tags in the first `available` bytes of the file not looked at before; false as soon
    // as a timeline has more frames than a SWF file can count, or all of them more than the file may
    // make (TooManyInAll then tells).
    bool Scan(const uint8_t* file, size_t available) {
        if (m_timelines.empty()) {
            if (available < 9)
                return true;
            const size_t rectBits = 5 + 4 * size_t(file[8] >> 3);
            m_at = 8 + (rectBits + 7) / 8 + 4;
            m_timelines.push_back({SIZE_MAX, 0});
        }
        while (!m_done) {
            while (m_timelines.size() > 1 && m_at >= m_timelines.back().end) {
                m_at = m_timelines.back().end;
                m_timelines.pop_back();
            }
            Timeline& timeline = m_timelines.back();
            if (m_at + 2 > available)
                return true;
            const uint32_t word = uint32_t(file[m_at]) | uint32_t(file[m_at + 1]) << 8;
            uint64_t length = word & 0x3F;
            size_t header = 2;
            if (length == 0x3F) {
                if (m_at + 6 > available)
                    return true;
                length = LE32(file + m_at + 2);
                header = 6;
            }
            const size_t body = m_at + header;
            const size_t next = size_t(std::min<uint64_t>(uint64_t(body) + length, timeline.end));
            switch (word >> 6) {
            case TagShowFrame::kCode:
                if (++timeline.frames > kMaxSwfFrames || ++m_total > m_totalLimit)
                    return false;
                m_at = next;
                break;
            case TagEnd::kCode:
                if (m_timelines.size() == 1) {
                    m_done = true;
                    return true;
                }
                m_at = timeline.end;
                break;
            case TagDefineSprite::kCode:
                if (length >= 4 && m_timelines.size() <= kMaxNesting) {
                    m_timelines.push_back({next, 0});
                    m_at = body + 4;
                } else {
                    m_at = next;
                }
                break;
            default:
                m_at = next;
                break;
            }
        }
        return true;
    }

    bool TooManyInAll() const { return m_total > m_totalLimit; }

private:
    struct Timeline {
        size_t end;
        uint32_t frames;
    };
    uint64_t m_totalLimit;
    uint64_t m_total = 0;
    std::vector<Timeline> m_timelines; // the main timeline first, then the sprites being read
    size_t m_at = 0;
    bool m_done = false;
};

// Whether the bytes reach past the fields behind the header: the frame RECT, the rate and the count.
bool HoldsHeaderFields(const uint8_t* file, size_t length) {
    return length > 8 && 8 + (5 + 4 * size_t(file[8] >> 3) + 7) / 8 + 4 <= length;
}

// A StreamBuffer grown with realloc: its bytes are kept, the 8 bytes behind the size are zero.
bool Resize(StreamBuffer& buffer, size_t size) {
    void* p = std::realloc(buffer.get(), size + 8);
    if (!p)
        return false;
    (void)buffer.release();
    buffer.reset(static_cast<uint8_t*>(p));
    std::memset(buffer.get() + size, 0, 8);
    return true;
}

} // namespace

void CheckBitmapSize(uint32_t id, int64_t width, int64_t height) {
    if (width > kMaxBitmapSide || height > kMaxBitmapSide || width * height > kMaxBitmapPixels)
        throw SwfLimitError("the bitmap of character " + std::to_string(id) + " is " + std::to_string(width) + " x " +
                            std::to_string(height) + " pixels; a SWF file shows at most " +
                            std::to_string(kMaxBitmapSide) + " a side and " + std::to_string(kMaxBitmapPixels) +
                            " in all");
    SwfFileBudget::ChargePixels(uint64_t(std::max<int64_t>(0, width * height)));
}

SwfFileBudget::SwfFileBudget(uint64_t fileSize) : m_fileSize(fileSize), m_previous(t_budget) {
    t_budget = this;
}

SwfFileBudget::~SwfFileBudget() {
    t_budget = m_previous;
}

std::string SwfFileBudget::Problem(const char* what, uint64_t limit, uint64_t fileSize) {
    return "the movie makes more than " + std::to_string(limit) + " " + what + " in all, the most a file of " +
           std::to_string(fileSize) + " bytes may make";
}

void SwfFileBudget::ChargePixels(uint64_t pixels) {
    SwfFileBudget* b = t_budget;
    if (!b)
        return;
    b->m_pixels += pixels;
    if (const uint64_t limit = PixelLimit(b->m_fileSize); b->m_pixels > limit)
        throw SwfLimitError(Problem("pixels", limit, b->m_fileSize));
}

void SwfFileBudget::ChargeSamples(uint64_t samples) {
    SwfFileBudget* b = t_budget;
    if (!b)
        return;
    b->m_samples += samples;
    if (const uint64_t limit = SampleLimit(b->m_fileSize); b->m_samples > limit)
        throw SwfLimitError(Problem("samples", limit, b->m_fileSize));
}

SwfFileSource BufferSource(const uint8_t* data, size_t size) {
    return {size, [data, size](uint64_t offset, uint8_t* to, size_t n) -> size_t {
                if (offset >= size)
                    return 0;
                const size_t count = size_t(std::min<uint64_t>(n, size - offset));
                std::memcpy(to, data + offset, count);
                return count;
            }};
}

int ReadSwfFileBytes(const SwfFileSource& source, SwfFileBytes& out) {
    out = {};
    const auto refuse = [&out](int result, std::string problem) {
        out.problem = std::move(problem);
        return result;
    };
    // A projector: any bytes, the SWF file, then the marker and the SWF file's length.
    uint8_t trailer[8];
    if (source.size < 8 || source.read(source.size - 8, trailer, 8) != 8)
        return refuse(kSwfFileNoSwf, "not a SWF file");
    uint64_t start = 0, end = source.size;
    if (LE32(trailer) == kProjectorMarker) {
        const uint64_t length = LE32(trailer + 4);
        if (length + 8 > source.size)
            return refuse(kSwfFileNoSwf, "the projector's trailer names more bytes than the file holds");
        start = source.size - length - 8;
        end = source.size - 8;
    }
    uint8_t header[8];
    if (end - start < 8 || source.read(start, header, 8) != 8)
        return refuse(kSwfFileNoSwf, "not a SWF file");
    if (header[0] == 'Z' && header[1] == 'W' && header[2] == 'S')
        return refuse(kSwfFileNoSwf, "LZMA-compressed SWF files are not read");
    if ((header[0] != 'F' && header[0] != 'C') || header[1] != 'W' || header[2] != 'S')
        return refuse(kSwfFileNoSwf, "not a SWF file");
    const uint32_t declared = LE32(header + 4);
    if (declared < 8)
        return refuse(kSwfFileBadLength, "the header's file length is below 8 bytes");

    const uint64_t stored = end - start - 8;
    out.fileSize = end - start;
    FrameCounter frames(SwfFileBudget::FrameLimit(end - start));
    const auto framesProblem = [&] {
        return frames.TooManyInAll()
                   ? SwfFileBudget::Problem("frames", SwfFileBudget::FrameLimit(end - start), end - start)
                   : FramesProblem();
    };
    size_t produced = 0;
    if (header[0] == 'F') {
        // What the file holds, never more than the header declares.
        const size_t capacity = size_t(std::min<uint64_t>(declared - 8, stored));
        // The read fills the buffer: what it leaves is zeroed here (the 8 spare bytes come zeroed).
        try {
            out.bytes = AllocFilledStreamBuffer(8 + capacity);
        } catch (const std::bad_alloc&) {
            return refuse(kSwfFileNoMemory, kNoMemoryProblem);
        }
        std::memcpy(out.bytes.get(), header, 8);
        produced = std::min(source.read(start + 8, out.bytes.get() + 8, capacity), capacity);
        std::memset(out.bytes.get() + 8 + produced, 0, capacity - produced);
        out.length = 8 + produced;
        if (!frames.Scan(out.bytes.get(), out.length))
            return refuse(kSwfFileBeyondLimits, framesProblem());
        return kSwfFileRead;
    }

    // Compressed: no stream of this size inflates beyond MaxInflatedSize, nor may it pass the declared
    // length or what the file may make. The buffer grows as the bytes come; each time it is full the
    // frames so far are counted.
    const uint64_t allowed =
        std::min<uint64_t>(MaxInflatedSize(size_t(stored)), SwfFileBudget::InflatedLimit(end - start));
    const size_t limit = size_t(std::min<uint64_t>(declared - 8, allowed));
    uint64_t at = start + 8;
    uint8_t slice[kSlice];
    const InflateInput input = [&](std::span<const uint8_t>& next) {
        const size_t n = at < end ? source.read(at, slice, size_t(std::min<uint64_t>(kSlice, end - at))) : 0;
        at += n;
        next = std::span<const uint8_t>(slice, n);
        return true;
    };
    size_t capacity = std::min(limit, kFirstRoom);
    bool tooManyFrames = false, noMemory = false;
    out.bytes = AllocStreamBuffer(8 + capacity);
    std::memcpy(out.bytes.get(), header, 8);
    const InflateWindow window = [&](size_t used, size_t& room) -> uint8_t* {
        if (used == capacity && capacity < limit) {
            if (!frames.Scan(out.bytes.get(), 8 + used)) {
                tooManyFrames = true;
            } else {
                const size_t grown = capacity + std::min(limit - capacity, std::max(capacity, kFirstRoom));
                if (Resize(out.bytes, 8 + grown))
                    capacity = grown;
                else
                    noMemory = true;
            }
        }
        room = tooManyFrames || noMemory ? 0 : capacity - used;
        return out.bytes.get() + 8 + used;
    };
    const int result = InflateThrough(input, window, produced);
    out.length = 8 + produced;
    if (tooManyFrames || !frames.Scan(out.bytes.get(), out.length))
        return refuse(kSwfFileBeyondLimits, framesProblem());
    if (noMemory || result == kInflateMemory)
        return refuse(kSwfFileNoMemory, kNoMemoryProblem);
    // A body that does not inflate as far as the frame size, rate and count holds no movie at all.
    if (!HoldsHeaderFields(out.bytes.get(), out.length))
        return refuse(kSwfFileNoBody, "its compressed body does not inflate to a movie");
    // More than the declared length cannot be held as the file says.
    if (result == kInflateLimit && limit == declared - 8)
        return refuse(kSwfFileBadLength, "the compressed movie inflates beyond the length its header declares");
    if (result == kInflateLimit)
        return refuse(kSwfFileBeyondLimits, SwfFileBudget::Problem("bytes", limit, end - start));
    if (produced < capacity)
        Resize(out.bytes, out.length);
    return kSwfFileRead;
}
