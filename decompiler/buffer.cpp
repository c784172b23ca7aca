/*
 * Implements the byte container behind both the action reader and the text sinks. The cursor marks
 * the read offset in one role and the end of the text in the other, so writing, growing and
 * cutting all have to keep it in step with the head. Sinks grow through Write, which asks Grow for
 * blocks and keeps the text shorter than the capacity.
 */
#include "decompiler/buffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace scriptlens {

CBuffer::CBuffer(uint32_t kind) : m_nbufferkind(kind) {}

CBuffer::CBuffer(const uint8_t* data, uint32_t size, uint32_t kind, uint32_t* position)
    : m_nbuffersize(static_cast<int32_t>(data ? std::min<uint32_t>(size, std::numeric_limits<int32_t>::max()) : 0)),
      m_pbuffercur(const_cast<uint8_t*>(data)), m_pbufferhead(const_cast<uint8_t*>(data)), m_nbufferkind(kind),
      m_pPosition(position) {}

CBuffer::~CBuffer() {
    // The kind alone decides ownership, so storage under any other kind must come from calloc or
    // realloc.
    if (m_nbufferkind != kWrapped)
        std::free(m_pbufferhead);
}

bool CBuffer::Allocate(int32_t size) {
    if (size < 0 || size > std::numeric_limits<int32_t>::max() - kSpare)
        return false;
    auto* storage = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(size) + kSpare, 1));
    if (!storage)
        return false;
    // The old storage goes only after the new one is obtained; a failed call leaves the buffer as
    // it was.
    if (m_nbufferkind != kWrapped)
        std::free(m_pbufferhead);
    m_pbufferhead = m_pbuffercur = storage;
    m_nbuffersize = size;
    return true;
}

int32_t CBuffer::Seek(int32_t offset, int origin) {
    if (origin != 1)
        return offset;
    // With the cursor at 90 of 100, an offset of 20 stops the cursor at 100 but still adds 20
    // here. A negative offset wraps as unsigned and so subtracts.
    if (m_pPosition)
        *m_pPosition += static_cast<uint32_t>(offset);
    const int64_t at = (m_pbuffercur - m_pbufferhead) + static_cast<int64_t>(offset);
    const int64_t clamped = at < 0 ? 0 : (at > m_nbuffersize ? m_nbuffersize : at);
    m_pbuffercur = m_pbufferhead + clamped;
    return offset;
}

bool CBuffer::Write(const void* src, uint32_t n) {
    const int64_t used = m_pbuffercur - m_pbufferhead;
    // Text that would exactly fill the capacity also grows it. With capacity 4096, 4000 bytes used
    // and 100 to add, one block would do, but the second operand of max gives 4, doubling the
    // capacity to 8192.
    if (used + static_cast<int64_t>(n) >= m_nbuffersize) {
        // Whole blocks, at least as many as the sink holds already: long texts are copied a few times,
        // not once per block.
        const int64_t blocks = std::max<int64_t>((used + n + kBlock - m_nbuffersize) / kBlock, m_nbuffersize / kBlock);
        if (blocks > std::numeric_limits<int32_t>::max() || !Grow(static_cast<int32_t>(blocks < 1 ? 1 : blocks)))
            return false;
    }
    if (n)
        std::memcpy(m_pbuffercur, src, n);
    m_pbuffercur += n;
    return true;
}

bool CBuffer::Grow(int32_t blocks) {
    if (m_nbufferkind == kWrapped || blocks < 1)
        return false;
    const int64_t grown = static_cast<int64_t>(m_nbuffersize) + static_cast<int64_t>(blocks) * kBlock;
    if (grown > std::numeric_limits<int32_t>::max() - kSpare)
        return false;
    // Storage from Allocate carries kSpare bytes beyond the capacity; keep them so the zero after the text
    // never depends on how the storage was obtained.
    const size_t oldBytes = m_pbufferhead ? static_cast<size_t>(m_nbuffersize) + kSpare : 0;
    const size_t newBytes = static_cast<size_t>(grown) + kSpare;
    auto* storage = static_cast<uint8_t*>(std::realloc(m_pbufferhead, newBytes));
    if (!storage)
        return false;
    // realloc leaves added bytes undefined. Growing 1024 by one block clears bytes 1034 to 2057.
    std::memset(storage + oldBytes, 0, newBytes - oldBytes);
    m_pbuffercur = storage + (m_pbuffercur - m_pbufferhead);
    m_pbufferhead = storage;
    m_nbuffersize = static_cast<int32_t>(grown);
    return true;
}

void CBuffer::SetLength(uint32_t length) {
    if (m_nbufferkind == kWrapped || length >= GetLength())
        return;
    // Clearing the cut tail keeps a zero byte right after the shortened text.
    std::memset(m_pbufferhead + length, 0, GetLength() - length);
    m_pbuffercur = m_pbufferhead + length;
}

std::string_view CBuffer::Text() const {
    if (!m_pbufferhead)
        return {};
    return {reinterpret_cast<const char*>(m_pbufferhead), GetLength()};
}

} // namespace scriptlens
