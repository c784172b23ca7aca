#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace scriptlens {

// The decompiler's one memory container, in two roles: a read cursor over caller-owned action bytes
// (kind 1), and an append-only text sink (kind 2 source text, kind 3 action listing) whose text is always
// followed by a zero byte. Reads and relative moves of a cursor advance the running position it was given,
// which the structuring compares jump targets with.
class CBuffer {
public:
    static constexpr uint32_t kWrapped = 1;
    static constexpr uint32_t kSource = 2;
    static constexpr uint32_t kListing = 3;
    static constexpr int32_t kBlock = 1024;
    static constexpr int32_t kSpare = 10;

    explicit CBuffer(uint32_t kind);
    // Wraps size caller bytes; nothing is copied or ever freed. `position` (may be null) is the running
    // position that reads and moves advance.
    CBuffer(const uint8_t* data, uint32_t size, uint32_t kind, uint32_t* position);
    ~CBuffer();
    CBuffer(const CBuffer&) = delete;
    CBuffer& operator=(const CBuffer&) = delete;

    // size + kSpare zero-filled bytes, cursor at the head; false (and no storage) when memory is exhausted.
    bool Allocate(int32_t size);
    // Copies elemSize x count bytes from the cursor; the running position grows by that count first. Returns
    // the bytes copied, or 0 (nothing copied, cursor unchanged) when fewer remain.
    uint32_t Read(void* dest, uint32_t elemSize, uint32_t count) {
        // [cursor, cursor + elemSize x count) must lie inside the storage.
        const uint64_t n = static_cast<uint64_t>(elemSize) * count;
        if (m_pPosition)
            *m_pPosition += static_cast<uint32_t>(n);
        if (!m_pbufferhead || n > static_cast<uint64_t>(m_nbuffersize - (m_pbuffercur - m_pbufferhead)))
            return 0;
        if (n)
            std::memcpy(dest, m_pbuffercur, n);
        m_pbuffercur += n;
        return static_cast<uint32_t>(n);
    }
    // Origin 1 only: moves the cursor by offset, clamped to the storage; the running position takes the
    // unclamped offset. Any other origin changes nothing. Returns the offset.
    int32_t Seek(int32_t offset, int origin);
    // Appends n bytes, growing by whole blocks once the text would reach the capacity.
    bool Write(const void* src, uint32_t n);
    bool Write(std::string_view text) { return Write(text.data(), static_cast<uint32_t>(text.size())); }
    bool Grow(int32_t blocks);
    // Text sinks: the cursor's offset is the text's length; for a cursor, the offset read so far.
    uint32_t GetLength() const { return static_cast<uint32_t>(m_pbuffercur - m_pbufferhead); }
    // Cuts a text sink back to `length` bytes (the structuring rewrites the tail of its output).
    void SetLength(uint32_t length);

    std::string_view Text() const;
    const uint8_t* Head() const { return m_pbufferhead; }
    const uint8_t* Cursor() const { return m_pbuffercur; }
    int32_t Capacity() const { return m_nbuffersize; }
    uint32_t Kind() const { return m_nbufferkind; }

private:
    int32_t m_nbuffersize = 0;
    uint8_t* m_pbuffercur = nullptr;
    uint8_t* m_pbufferhead = nullptr;
    uint32_t m_nbufferkind = 0;
    uint32_t* m_pPosition = nullptr;
};

} // namespace scriptlens
