/*
 * Runs one zlib decompression loop between two callbacks, one handing over compressed slices and
 * one naming the place for the next output. The public functions differ only in what they plug in:
 * the caller's own callbacks, a fixed buffer, or a vector that grows. The result code comes back
 * together with the count of bytes put out.
 */
#include "swf/inflate.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace {

int Inflate(const InflateInput& input, const InflateWindow& window, size_t& produced) {
    produced = 0;
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return kInflateMemory;
    // One byte past the limit tells a stream that goes on from one that ends there.
    uint8_t beyond = 0;
    int result = kInflateTruncated;
    for (;;) {
        // A new slice is asked for only once zlib has used up the last, so a slice's bytes must
        // stay valid until the next request.
        if (z.avail_in == 0) {
            std::span<const uint8_t> slice;
            if (!input(slice)) {
                result = kInflateRead;
                break;
            }
            if (slice.empty()) {
                result = kInflateTruncated;
                break;
            }
            z.next_in = const_cast<Bytef*>(slice.data());
            z.avail_in = uInt(std::min<size_t>(slice.size(), UINT_MAX));
        }
        size_t room = 0;
        uint8_t* at = window(produced, room);
        // With no room left, inflate still gets one spare byte, so that it can read the stream's
        // trailer and report the end.
        const bool full = room == 0 || !at;
        const uInt offered = full ? 1 : uInt(std::min<size_t>(room, UINT_MAX));
        z.next_out = full ? &beyond : at;
        z.avail_out = offered;
        const int rc = inflate(&z, Z_NO_FLUSH);
        const size_t made = offered - z.avail_out;
        // Must come before the end test: a stream whose surplus byte is also its last has still
        // passed the limit.
        if (full && made) {
            result = kInflateLimit;
            break;
        }
        if (!full)
            produced += made;
        if (rc == Z_STREAM_END) {
            result = kInflateDone;
            break;
        }
        if (rc == Z_MEM_ERROR) {
            result = kInflateMemory;
            break;
        }
        if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_STREAM_ERROR) {
            result = kInflateData;
            break;
        }
    }
    inflateEnd(&z);
    return result;
}

} // namespace

int InflateThrough(const InflateInput& input, const InflateWindow& window, size_t& produced) {
    return Inflate(input, window, produced);
}

InflateInput BufferInput(const uint8_t* data, size_t length) {
    return [data, length](std::span<const uint8_t>& slice) mutable {
        // A 5 GiB buffer comes as 4294967295 bytes, then 1073741825, then empty slices.
        const size_t n = std::min<size_t>(length, UINT_MAX);
        slice = std::span<const uint8_t>(data, n);
        data += n;
        length -= n;
        return true;
    };
}

int InflateInto(const InflateInput& input, uint8_t* out, size_t capacity, size_t& produced) {
    return Inflate(
        input,
        [out, capacity](size_t used, size_t& room) {
            room = capacity - used;
            return out + used;
        },
        produced);
}

int InflateBuffer(const uint8_t* data, size_t length, std::vector<uint8_t>& out, size_t limit) {
    out.clear();
    constexpr size_t kWindow = 16384;
    size_t produced = 0;
    const int result = Inflate(
        BufferInput(data, length),
        [&out, limit](size_t used, size_t& room) -> uint8_t* {
            if (used >= limit) {
                room = 0;
                return nullptr;
            }
            // With a limit of 20000 the vector grows to 16384 bytes, then to 20000, which leaves
            // 3616 of room.
            if (out.size() <= used)
                out.resize(std::min(limit, used + kWindow));
            room = out.size() - used;
            return out.data() + used;
        },
        produced);
    // Cuts off the unfilled end of the last step, after errors too.
    out.resize(produced);
    return result;
}
