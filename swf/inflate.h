#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// The one zlib inflate of the library, for every stream it reads: the bodies of compressed files, the
// lossless bitmap data and JPEG alpha planes of tags.
//
// The output never grows beyond a limit: the size the file or tag itself declares. A stream that would
// inflate further stops there; the caller gets the bytes it asked for and the result kInflateLimit (a
// stream that ends exactly at the limit is done).
enum InflateResult : int {
    kInflateDone = 0,  // the stream ended within the limit
    kInflateLimit = 1, // the stream goes on beyond the limit
    kInflateRead = -1, // the input could not be read
    kInflateData = -3, // damaged data or a preset dictionary
    kInflateMemory = -4,
    kInflateTruncated = -5, // the input ends before the stream does
};

// Where the compressed bytes come from: each call gives the next slice (at most 4 GiB - 1 bytes; empty at
// the end of the input); false when the input cannot be read.
using InflateInput = std::function<bool(std::span<const uint8_t>& slice)>;
// The bytes of a buffer as input, in slices.
InflateInput BufferInput(const uint8_t* data, size_t length);

// Where the next output goes after `used` bytes, and how many bytes fit there (`room`); room 0 ends the
// stream at that limit.
using InflateWindow = std::function<uint8_t*(size_t used, size_t& room)>;
// Inflates through the window, which may move or grow the output between its calls (a caller's buffer
// that grows as the bytes come).
int InflateThrough(const InflateInput& input, const InflateWindow& window, size_t& produced);

// Inflates into [out, out + capacity); `produced` tells how many bytes came out, whatever the result.
int InflateInto(const InflateInput& input, uint8_t* out, size_t capacity, size_t& produced);
// Inflates length bytes at data into out (replaced), which grows in steps as the bytes come (a declared
// size is only an upper bound) up to the limit. Whatever came out before an error stays in out.
int InflateBuffer(const uint8_t* data, size_t length, std::vector<uint8_t>& out, size_t limit);

// zlib never expands data by more than about 1032 to 1: no stream of `length` bytes can inflate to more
// than this, so a declared size above it cannot be met and needs no buffer.
inline size_t MaxInflatedSize(size_t length) {
    return length * 1040 + 64;
}
