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
// Throws SwfLimitError for a bitmap of character `id` larger than the limits, or one that takes the file's
// bitmaps past what the file may make in all (SwfFileBudget).
void CheckBitmapSize(uint32_t id, int64_t width, int64_t height);

// What one file may make in all. Thing by thing a file may stay within the limits above and still, through
// compressed repeats, make gigabytes of pixels, frames or samples from a few kilobytes. In all a file may
// make a fixed part (one largest bitmap; sixteen full timelines; about six minutes of CD sound) and a part
// in proportion to its size (the file's own bytes, compressed or not), far beyond what real content packs
// into a byte. More is refused with a message that names the limit.
inline constexpr uint64_t kFilePixels = uint64_t(kMaxBitmapPixels), kPixelsPerFileByte = 256;
inline constexpr uint64_t kFileFrames = 16 * uint64_t(kMaxSwfFrames), kFramesPerFileByte = 4;
inline constexpr uint64_t kFileSamples = uint64_t(1) << 24, kSamplesPerFileByte = 64;
// A compressed body inflates to at most this much (zlib itself goes to about 1032 times): real movies come
// nowhere near it, and a few kilobytes can no longer fill gigabytes before their tags are even read.
inline constexpr uint64_t kFileInflated = uint64_t(16) << 20, kInflatedPerFileByte = 256;

class SwfFileBudget {
public:
    // The budget of a file of that size, the one the checks of this thread charge while it lives.
    explicit SwfFileBudget(uint64_t fileSize);
    ~SwfFileBudget();
    SwfFileBudget(const SwfFileBudget&) = delete;
    SwfFileBudget& operator=(const SwfFileBudget&) = delete;

    // What a file of that size may make in all.
    static uint64_t PixelLimit(uint64_t fileSize) { return kFilePixels + kPixelsPerFileByte * fileSize; }
    static uint64_t FrameLimit(uint64_t fileSize) { return kFileFrames + kFramesPerFileByte * fileSize; }
    static uint64_t SampleLimit(uint64_t fileSize) { return kFileSamples + kSamplesPerFileByte * fileSize; }
    static uint64_t InflatedLimit(uint64_t fileSize) { return kFileInflated + kInflatedPerFileByte * fileSize; }
    // The message of a total past its limit: what ("pixels", "frames", "samples") and the limit.
    static std::string Problem(const char* what, uint64_t limit, uint64_t fileSize);

    // Adds to the current budget's total, throwing SwfLimitError past its limit; nothing without one.
    static void ChargePixels(uint64_t pixels);
    static void ChargeSamples(uint64_t samples);

private:
    uint64_t m_fileSize;
    uint64_t m_pixels = 0, m_samples = 0;
    SwfFileBudget* m_previous;
};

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
    kSwfFileBeyondLimits = -4, // more than the format can hold, or than the file may make in all
    kSwfFileNoBody = -5,       // a compressed body that does not even inflate to the header's fields
    kSwfFileNoMemory = -6,     // no memory to hold the bytes
};
inline constexpr char kNoMemoryProblem[] = "the movie does not fit in memory";

struct SwfFileBytes {
    // The 8 header bytes (from the third result on), then the body as far as the file gives it, with 8
    // zero bytes behind; what the header declares beyond it is not there.
    StreamBuffer bytes;
    size_t length = 0;
    uint64_t fileSize = 0; // of the SWF file as stored (a projector's without the player in front of it)
    std::string problem;   // why the file was refused, as a message can say it
};

// Reads the SWF file of the source. The buffer grows with what the file holds, never from what the
// header declares: a compressed body inflates step by step and stops as soon as a timeline passes
// kMaxSwfFrames frames. Damaged data is kept as far as it goes.
int ReadSwfFileBytes(const SwfFileSource& source, SwfFileBytes& out);
