#pragma once

#include "platform/object_registry.h"
#include "swf/bit_stream.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// The scratch buffer in which tag bodies are assembled before they are copied into their records, so
// that building a tag allocates nothing but its record. One per thread: a build on a worker thread and
// an import or preview on another never share it.
class CGlobalTempBuffer : public CSingleton {
public:
    CGlobalTempBuffer();

    // Makes the buffer at least n bytes long (never shrinks it) and zeroes its first n bytes, which is
    // all a stream of size n touches.
    void Reserve(size_t n);
    uint8_t* Data() { return m_buffer.get(); }
    size_t Size() const { return m_size; }

private:
    StreamBuffer m_buffer;
    size_t m_size = 0;
};

CGlobalTempBuffer& GetGlobalTempBuffer();

// Runs write(stream) on the scratch buffer, starting with `estimate` bytes and growing the buffer until
// the content fits, and returns the bytes written (valid until the next use of the scratch buffer).
// Empty when the write failed for another reason than room.
template <class Write> std::optional<std::span<const uint8_t>> WriteToScratch(size_t estimate, Write&& write) {
    CGlobalTempBuffer& scratch = GetGlobalTempBuffer();
    size_t size = estimate ? estimate : 16;
    for (;;) {
        scratch.Reserve(size);
        BitStream stream(scratch.Data(), size);
        write(stream);
        if (!stream.Failed())
            return std::span<const uint8_t>(scratch.Data(), stream.ByteLength());
        if (stream.ByteLength() <= size)
            return std::nullopt;
        size = stream.ByteLength() + 64;
    }
}
