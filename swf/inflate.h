#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Decompression of the zlib streams that tags carry (lossless bitmap data, JPEG alpha planes).
//
// The output never grows beyond `limit` bytes: the size the tag itself declares (width, height and
// format of a bitmap). A stream that would inflate further stops there; the caller gets the bytes it
// asked for and the result kInflateLimit.
enum InflateResult : int {
    kInflateDone = 0,  // the stream ended within the limit
    kInflateLimit = 1, // the limit was reached before the stream ended
    kInflateData = -3, // damaged data, a preset dictionary, or input that ends before the stream
    kInflateMemory = -4,
};

// Inflates length bytes at data into out (replaced). Whatever came out before an error stays in out.
int InflateBuffer(const uint8_t* data, size_t length, std::vector<uint8_t>& out, size_t limit);

// zlib never expands data by more than about 1032 to 1: no stream of `length` bytes can inflate to more
// than this, so a declared size above it cannot be met and needs no buffer.
inline size_t MaxInflatedSize(size_t length) {
    return length * 1040 + 64;
}
