#pragma once

#include "swf/bit_stream.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

// The uncompressed bytes of a SWF file, found and read the same way by the reader (ParseSWF) and by the
// action-block walker: the file itself or the SWF file a projector carries in front of its trailer, its
// body inflated when compressed, and refused when it holds more than the format can.

// The format's own limits. A timeline counts its frames in a UI16 (the header's FrameCount, a
// DefineSprite's FrameCount); the players show no bitmap wider or taller than 8191 pixels, nor one of
// more than 16777215 pixels. A file beyond them is refused before its content is built.
inline constexpr uint32_t kMaxSwfFrames = 65535;
inline constexpr int64_t kMaxBitmapSide = 8191;
inline constexpr int64_t kMaxBitmapPixels = 16777215;

// Content beyond those limits, met while a tag is decoded; the reader refuses the file with the message.
class SwfLimitError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// Throws SwfLimitError for a bitmap of character `id` larger than the limits.
void CheckBitmapSize(uint32_t id, int64_t width, int64_t height);

// Random access to a file: `read` gives up to n bytes at the offset and returns how many it gave.
struct SwfFileSource {
    uint64_t size = 0;
    std::function<size_t(uint64_t offset, uint8_t* to, size_t n)> read;
};
// The bytes of a buffer as a source.
SwfFileSource BufferSource(const uint8_t* data, size_t size);

enum SwfFileResult : int {
    kSwfFileRead = 1,
    kSwfFileNoSwf = -2,        // no SWF file: too short, a bad trailer or signature
    kSwfFileBadLength = -3,    // the header's length cannot be met: below 8, or exceeded by the data
    kSwfFileBeyondLimits = -4, // more than the format can hold
};

struct SwfFileBytes {
    // The 8 header bytes (from the third result on), then the body as far as the file gives it, with 8
    // zero bytes behind; what the header declares beyond it is not there.
    StreamBuffer bytes;
    size_t length = 0;
    std::string problem; // why the file was refused, as a message can say it
};

// Reads the SWF file of the source. The buffer grows with what the file holds, never from what the
// header declares: a compressed body inflates step by step and stops as soon as a timeline passes
// kMaxSwfFrames frames. Damaged data is kept as far as it goes.
int ReadSwfFileBytes(const SwfFileSource& source, SwfFileBytes& out);
