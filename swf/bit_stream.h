#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>

// Buffers handed to bit streams: zeroed, with 8 spare zero bytes beyond the stated size, as the SWF
// writers have always allocated them.
struct StreamBufferDeleter {
    void operator()(uint8_t* p) const noexcept;
};
using StreamBuffer = std::unique_ptr<uint8_t[], StreamBufferDeleter>;

StreamBuffer AllocStreamBuffer(size_t n);
// The same for a caller that fills all n bytes itself: only the 8 spare bytes are zeroed.
StreamBuffer AllocFilledStreamBuffer(size_t n);
void FreeStreamBuffer(uint8_t* p) noexcept;

// The MSB-first bit stream of every SWF structure: the first bit of a stream is the top bit of its first
// byte; UI16 and UI32 are little-endian and placed at the current bit without implied alignment.
//
// Unlike the word-at-a-time original, the stream never touches a byte outside [start, start + size):
// a read past the end yields zero bits, a write past the end is dropped, and either sets Failed() for
// good. Readers test Failed() before they trust what they decoded. Writes OR into the buffer, which the
// caller hands over zeroed. A write that failed still advances the position, so ByteLength() then tells
// how large a buffer the content needs.
class BitStream {
public:
    BitStream() = default;
    BitStream(uint8_t* address, size_t size) { Init(address, size); }
    BitStream(const uint8_t* address, size_t size) { Init(address, size); }

    // --- stream control
    void Init(uint8_t* address, size_t size);
    void Init(const uint8_t* address, size_t size); // read only: every write fails
    // Continues at another byte address inside the stream (after raw bytes were placed there);
    // ByteLength still counts from the first start.
    void ResumeAt(const uint8_t* address);
    void Rewind() { m_bitPos = 0; }

    bool Failed() const { return m_failed; }
    size_t Size() const { return m_size; }
    const uint8_t* Start() const { return m_data; }
    // The stream's first byte for writing; null for a read-only stream.
    uint8_t* MutableStart() const { return m_writable ? m_data : nullptr; }
    uint64_t BitPosition() const { return m_bitPos; }
    // Bytes left from the current byte boundary (0 once the position is past the end).
    size_t BytesLeft() const;

    // --- writing
    inline void WriteBits(uint32_t value, int n);   // the low n bits of value, n from 0 to 32
    inline void WriteBits64(uint64_t value, int n); // the low n bits of value, n from 0 to 57
    void Advance(int n);                            // n bits left as they are
    void WriteFlag(bool flag) { WriteBits(flag ? 1u : 0u, 1); }
    void WriteUI8(uint32_t value) { WriteBits(value & 0xFF, 8); }
    void WriteUI16(uint32_t value) {
        WriteBits(value & 0xFF, 8);
        WriteBits((value >> 8) & 0xFF, 8);
    }
    void WriteUI32(uint32_t value);
    void AlignWrite() {
        if (m_bitPos & 7)
            Advance(int(8 - (m_bitPos & 7)));
    }
    // Aligns; kept for callers that embed raw bytes the way the word-based stream needed it.
    void FlushWord(bool clear = false);
    // Bytes written since the start (a partial last byte counts).
    size_t ByteLength() const { return static_cast<size_t>((m_bitPos + 7) >> 3); }
    // The next byte to write, or null when not on a byte boundary or past the end.
    uint8_t* WritePosition();
    // Copies raw bytes at the current byte boundary and moves past them (aligns first).
    void WriteBytes(const void* data, size_t n);

    // --- reading
    inline uint32_t PeekBits(int n) const; // n from 0 to 32
    void SkipBits(uint64_t n) {
        m_bitPos += n;
        if (m_bitPos > uint64_t(m_size) * 8)
            m_failed = true;
    }
    inline uint32_t ReadBits(int n); // n from 0 to 32
    inline int32_t ReadSignedBits(int n); // n-bit two's complement
    bool ReadFlag() { return ReadBits(1) != 0; }
    inline uint32_t ReadUI8();
    inline uint32_t ReadUI16();
    uint32_t ReadUI32();
    void AlignRead() {
        if (m_bitPos & 7)
            SkipBits(8 - (m_bitPos & 7));
    }
    // The next byte to read, or null when not on a byte boundary or past the end.
    const uint8_t* ReadPosition() const;
    void SkipBytes(size_t n);

private:
    uint32_t PeekBitsNearEnd(int n) const;
    void WriteBitsFailed(uint64_t end);

    uint8_t* m_data = nullptr;
    size_t m_size = 0;
    uint64_t m_bitPos = 0;
    bool m_writable = false;
    bool m_failed = false;
};

// --- integer utilities that size the fields

// 1 + the index of the highest set bit of |v|; 1 for 0; 32 for the most negative value. Magnitude bits
// only: a signed field takes BitsNeeded + 1 bits.
inline int BitsNeeded(int64_t v) {
    const uint64_t magnitude = v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v);
    return magnitude == 0 ? 1 : 64 - __builtin_clzll(magnitude);
}
// The n-bit two's complement field v as a signed integer (n from 1 to 32).
inline int32_t SignExtend(uint32_t v, int n) {
    if (n <= 0)
        return 0;
    if (n >= 32)
        return int32_t(v);
    const uint32_t sign = 1u << (n - 1);
    v &= (1u << n) - 1;
    return int32_t((v ^ sign) - sign);
}
// Negative v with every bit from n upward cleared; non-negative v unchanged.
inline uint32_t MaskToBits(int32_t v, int n) {
    if (v >= 0 || n >= 32)
        return uint32_t(v);
    if (n <= 0)
        return 0;
    return uint32_t(v) & ((1u << n) - 1);
}
int MaxOfInts(std::initializer_list<int> values);
// Copies byteCount bytes as 32-bit words, reversing the bytes of each word; a last partial word is
// copied with its bytes reversed in place of the missing ones.
void SwapWordsCopy(uint8_t* destination, const uint8_t* source, size_t byteCount);

// --- the hot paths, inline: every record codec runs through them

inline void BitStream::WriteBits(uint32_t value, int n) {
    if (n <= 0)
        return;
    if (n < 32)
        value &= (1u << n) - 1;
    const uint64_t end = m_bitPos + unsigned(n);
    if (!m_writable || end > uint64_t(m_size) * 8)
        return WriteBitsFailed(end);
    const int shift = int(m_bitPos & 7);
    uint8_t* p = m_data + (m_bitPos >> 3);
    // The field, placed left-aligned after the bits already used in the first byte.
    const uint64_t chunk = uint64_t(value) << (64 - shift - n);
    const int bytes = (shift + n + 7) >> 3;
    for (int i = 0; i < bytes; ++i)
        p[i] |= uint8_t(chunk >> (56 - 8 * i));
    m_bitPos = end;
}

inline void BitStream::WriteBits64(uint64_t value, int n) {
    if (n <= 0)
        return;
    const uint64_t byte = m_bitPos >> 3;
    const uint64_t end = m_bitPos + unsigned(n);
    if (!m_writable || byte + 8 > m_size) {
        // Near the end (or failing): in two fields through the byte-wise path.
        if (n > 32) {
            WriteBits(uint32_t(value >> 32) & ((1u << (n - 32)) - 1), n - 32);
            WriteBits(uint32_t(value), 32);
        } else {
            WriteBits(uint32_t(value), n);
        }
        return;
    }
    value &= (uint64_t(1) << n) - 1;
    // Eight bytes at once: the field, left-aligned after the bits already used in the first byte, ORed
    // into bytes that are zero beyond what was written.
    uint64_t window;
    std::memcpy(&window, m_data + byte, 8);
    window = __builtin_bswap64(window) | (value << (64 - int(m_bitPos & 7) - n));
    window = __builtin_bswap64(window);
    std::memcpy(m_data + byte, &window, 8);
    m_bitPos = end;
}

inline uint32_t BitStream::PeekBits(int n) const {
    if (n <= 0)
        return 0;
    const uint64_t byte = m_bitPos >> 3;
    if (byte + 8 > m_size)
        return PeekBitsNearEnd(n);
    uint64_t window;
    std::memcpy(&window, m_data + byte, 8);
    window = __builtin_bswap64(window);
    return uint32_t((window << (m_bitPos & 7)) >> (64 - n));
}

inline uint32_t BitStream::ReadBits(int n) {
    if (n <= 0)
        return 0;
    const uint64_t byte = m_bitPos >> 3;
    uint64_t window;
    if (byte + 8 <= m_size) {
        // Eight bytes ahead hold the whole field, so the position stays inside the stream.
        std::memcpy(&window, m_data + byte, 8);
        window = __builtin_bswap64(window);
    } else if (m_size >= 8 && byte < m_size) {
        // Near the end of a stream of eight bytes or more: its last eight bytes, moved up so that the
        // byte of the position comes first (zeros behind the end).
        std::memcpy(&window, m_data + m_size - 8, 8);
        window = __builtin_bswap64(window) << (8 * (byte + 8 - m_size));
        const uint64_t end = m_bitPos + unsigned(n);
        const uint32_t v = uint32_t((window << (m_bitPos & 7)) >> (64 - n));
        m_bitPos = end;
        if (end > uint64_t(m_size) * 8)
            m_failed = true;
        return v;
    } else {
        const uint32_t v = PeekBitsNearEnd(n);
        SkipBits(unsigned(n));
        return v;
    }
    const uint32_t v = uint32_t((window << (m_bitPos & 7)) >> (64 - n));
    m_bitPos += unsigned(n);
    return v;
}

// Most byte fields sit on a byte boundary: read as bytes, without the bit window.
inline uint32_t BitStream::ReadUI8() {
    const uint64_t byte = m_bitPos >> 3;
    if ((m_bitPos & 7) || byte >= m_size)
        return ReadBits(8);
    m_bitPos += 8;
    return m_data[byte];
}

inline uint32_t BitStream::ReadUI16() {
    const uint64_t byte = m_bitPos >> 3;
    if ((m_bitPos & 7) || byte + 2 > m_size) {
        const uint32_t lo = ReadBits(8);
        return lo | ReadBits(8) << 8;
    }
    m_bitPos += 16;
    return uint32_t(m_data[byte]) | uint32_t(m_data[byte + 1]) << 8;
}

inline int32_t BitStream::ReadSignedBits(int n) {
    if (n <= 0)
        return 0;
    return SignExtend(ReadBits(n), n);
}
