/*
 * Holds the parts of the bit stream that are not inline: buffer allocation, positioning,
 * whole-byte copies and reads close to the end, plus two integer helpers. Reading and writing
 * share the single position m_bitPos, and m_failed stays set until Init.
 */
#include "swf/bit_stream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

void StreamBufferDeleter::operator()(uint8_t* p) const noexcept {
    FreeStreamBuffer(p);
}

StreamBuffer AllocStreamBuffer(size_t n) {
    // calloc gives at least 16-byte alignment and zeroed memory.
    void* p = std::calloc(n + 8, 1);
    if (!p)
        throw std::bad_alloc();
    return StreamBuffer(static_cast<uint8_t*>(p));
}

StreamBuffer AllocFilledStreamBuffer(size_t n) {
    void* p = std::malloc(n + 8);
    if (!p)
        throw std::bad_alloc();
    std::memset(static_cast<uint8_t*>(p) + n, 0, 8);
    return StreamBuffer(static_cast<uint8_t*>(p));
}

void FreeStreamBuffer(uint8_t* p) noexcept {
    std::free(p);
}

// A null address gets size 0, so later reads and writes take the failing path instead of touching
// memory.
void BitStream::Init(uint8_t* address, size_t size) {
    m_data = address;
    m_size = address ? size : 0;
    m_bitPos = 0;
    m_writable = true;
    m_failed = false;
}

void BitStream::Init(const uint8_t* address, size_t size) {
    Init(const_cast<uint8_t*>(address), size);
    m_writable = false;
}

// The address just past the last byte is accepted. An earlier failure is not cleared.
void BitStream::ResumeAt(const uint8_t* address) {
    if (!m_data || address < m_data || address > m_data + m_size) {
        m_failed = true;
        m_bitPos = uint64_t(m_size) * 8;
        return;
    }
    m_bitPos = uint64_t(address - m_data) * 8;
}

size_t BitStream::BytesLeft() const {
    // A partly used byte counts as used: at bit 9 of a 4-byte stream, 2 bytes are left.
    uint64_t byte = (m_bitPos + 7) >> 3;
    return byte >= m_size ? 0 : static_cast<size_t>(m_size - byte);
}

// --- writing

void BitStream::WriteBitsFailed(uint64_t end) {
    m_failed = true;
    m_bitPos = end;
}

void BitStream::Advance(int n) {
    if (n <= 0)
        return;
    const uint64_t end = m_bitPos + unsigned(n);
    if (end > uint64_t(m_size) * 8)
        m_failed = true;
    m_bitPos = end;
}

void BitStream::WriteUI32(uint32_t value) {
    WriteUI16(value & 0xFFFF);
    WriteUI16(value >> 16);
}

void BitStream::FlushWord(bool) {
    AlignWrite();
}

uint8_t* BitStream::WritePosition() {
    if ((m_bitPos & 7) || !m_writable || (m_bitPos >> 3) > m_size)
        return nullptr;
    return m_data + (m_bitPos >> 3);
}

void BitStream::WriteBytes(const void* data, size_t n) {
    AlignWrite();
    const uint64_t byte = m_bitPos >> 3;
    if (!m_writable || byte + n > m_size) {
        m_failed = true;
    } else if (n) {
        std::memcpy(m_data + byte, data, n);
    }
    m_bitPos += uint64_t(n) * 8;
}

// --- reading

uint32_t BitStream::PeekBitsNearEnd(int n) const {
    // Only the bytes the field touches, and of those only what the stream holds: zeros beyond.
    const uint64_t byte = m_bitPos >> 3;
    const int shift = int(m_bitPos & 7);
    if (m_size >= 8 && byte < m_size) {
        // The stream's last eight bytes, moved up so that the byte of the position comes first.
        uint64_t last;
        std::memcpy(&last, m_data + m_size - 8, 8);
        // In a 10-byte stream at byte 7, the load covers bytes 2 to 9; shifting left by 40 bits
        // puts byte 7 first, then 8 and 9, then zeros.
        const uint64_t window = __builtin_bswap64(last) << (8 * (byte - (m_size - 8)));
        return uint32_t((window << shift) >> (64 - n));
    }
    // Reached by streams shorter than eight bytes and by positions past the end, where have is 0
    // and the result is zero. n is at least 1, since the callers return early otherwise; a shift
    // by 64 would be undefined.
    const uint64_t need = uint64_t(shift + n + 7) >> 3;
    const uint64_t have = byte < m_size ? std::min<uint64_t>(need, m_size - byte) : 0;
    uint64_t window = 0;
    for (uint64_t i = 0; i < have; ++i)
        window |= uint64_t(m_data[byte + i]) << (56 - 8 * i);
    return uint32_t((window << shift) >> (64 - n));
}

uint32_t BitStream::ReadUI32() {
    // Read in its own statement because the operands of | have no fixed order of evaluation.
    uint32_t lo = ReadUI16();
    return lo | (ReadUI16() << 16);
}

const uint8_t* BitStream::ReadPosition() const {
    if ((m_bitPos & 7) || (m_bitPos >> 3) > m_size)
        return nullptr;
    return m_data + (m_bitPos >> 3);
}

void BitStream::SkipBytes(size_t n) {
    AlignRead();
    SkipBits(uint64_t(n) * 8);
}

// --- integer utilities

int MaxOfInts(std::initializer_list<int> values) {
    // std::max on an empty list is undefined.
    return values.size() ? std::max(values) : 0;
}

// The buffers must not overlap, since bytes are written before their counterparts are read. Six
// bytes 0 to 5 come out as 3 2 1 0 5 4.
void SwapWordsCopy(uint8_t* destination, const uint8_t* source, size_t byteCount) {
    size_t i = 0;
    for (; i + 4 <= byteCount; i += 4) {
        destination[i] = source[i + 3];
        destination[i + 1] = source[i + 2];
        destination[i + 2] = source[i + 1];
        destination[i + 3] = source[i];
    }
    for (size_t k = 0; i + k < byteCount; ++k)
        destination[i + k] = source[byteCount - 1 - k];
}
