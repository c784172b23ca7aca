/*
 * Checks the bit stream on small buffers whose bytes can be worked out by hand, mostly by writing
 * fields and comparing the bytes in hex, then reading them back. Bits fill a byte from the top,
 * while multi-byte integers go low byte first even between byte boundaries. The other main subject
 * is the end of the buffer: reads there give zeros, writes are dropped, and either sets a failure
 * state. The integer and buffer helpers used with the stream follow at the end.
 */
#include "swf/bit_stream.h"
#include "test_util.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using swftest::Bytes;
using swftest::ToHex;

TEST(BitStream, WritesMostSignificantBitFirstAndUI16WithoutAligning) {
    Bytes buf(8);
    BitStream s(buf.data(), buf.size());
    s.WriteBits(0b101, 3);
    s.WriteBits(0b00001, 5);
    s.WriteBits(0b10011, 5);
    // The bits so far end inside byte 1. 0x34 and then 0x12 follow at once: 10011 001 is 99, 10100
    // 000 is A0, and 10010 with zero padding is 90.
    s.WriteUI16(0x1234); // low byte first, straddling the byte boundaries
    EXPECT_EQ(s.ByteLength(), 4u);
    EXPECT_EQ(ToHex(buf.data(), 4), "A1 99 A0 90");

    BitStream r(static_cast<const uint8_t*>(buf.data()), 4);
    EXPECT_EQ(r.ReadBits(3), 0b101u);
    EXPECT_EQ(r.ReadBits(5), 1u);
    EXPECT_EQ(r.PeekBits(5), 0b10011u);
    EXPECT_EQ(r.ReadBits(5), 0b10011u);
    EXPECT_EQ(r.ReadUI16(), 0x1234u);
    EXPECT_FALSE(r.Failed());
}

TEST(BitStream, ThirtyTwoBitFieldsAndSignedReads) {
    Bytes buf(16);
    BitStream s(buf.data(), buf.size());
    s.WriteBits(1, 1);
    s.WriteBits(0xDEADBEEF, 32);
    // -3 in seven bits is 1111101. With 1 and 32 bits before it the total is 40, so the UI32 after
    // it starts on a byte boundary.
    s.WriteBits(MaskToBits(-3, 7), 7);
    s.WriteUI32(0x01020304);
    BitStream r(static_cast<const uint8_t*>(buf.data()), s.ByteLength());
    EXPECT_EQ(r.ReadBits(1), 1u);
    EXPECT_EQ(r.ReadBits(32), 0xDEADBEEFu);
    EXPECT_EQ(r.ReadSignedBits(7), -3);
    EXPECT_EQ(r.ReadUI32(), 0x01020304u);
    EXPECT_FALSE(r.Failed());
}

TEST(BitStream, UnalignedStartKeepsTheBytesInFront) {
    Bytes buf = {0xAA, 0xBB, 0xCC, 0, 0, 0, 0, 0};
    BitStream s(buf.data() + 3, 4);
    s.WriteBits(0xF, 4);
    s.WriteUI8(0x12);
    EXPECT_EQ(s.ByteLength(), 2u);
    EXPECT_EQ(ToHex(buf), "AA BB CC F1 20 00 00 00");
}

TEST(BitStream, RawBytesAtTheWritePositionAndResume) {
    Bytes buf(16);
    BitStream s(buf.data(), buf.size());
    s.WriteBits(1, 3);
    EXPECT_EQ(s.WritePosition(), nullptr); // not on a byte boundary
    // Fills up the started byte with zeros: 001 becomes 0x20, and raw bytes may follow from byte
    // 1.
    s.FlushWord();
    uint8_t* at = s.WritePosition();
    ASSERT_EQ(at, buf.data() + 1);
    at[0] = 'h';
    at[1] = 'i';
    at[2] = 0;
    // The stream cannot know of bytes stored past it, so it has to be told where they end.
    s.ResumeAt(at + 3);
    s.WriteUI16(0x0A0B);
    EXPECT_EQ(s.ByteLength(), 6u); // still counted from the first start
    EXPECT_EQ(ToHex(buf.data(), 6), "20 68 69 00 0B 0A");
}

TEST(BitStream, ReadsPastTheEndYieldZerosAndFailForGood) {
    const Bytes buf = {0xFF, 0x80};
    BitStream r(buf.data(), buf.size());
    EXPECT_EQ(r.ReadBits(12), 0xFF8u);
    EXPECT_FALSE(r.Failed());
    EXPECT_EQ(r.ReadBits(8), 0u); // four real zero bits, four beyond the end
    EXPECT_TRUE(r.Failed());
    // Going back to the start does not clear the failure, so one check after a whole parse is
    // enough.
    r.Rewind();
    EXPECT_TRUE(r.Failed());

    BitStream r2(buf.data(), buf.size());
    r2.SkipBytes(2);
    EXPECT_FALSE(r2.Failed());
    EXPECT_EQ(r2.BytesLeft(), 0u);
    r2.SkipBytes(1);
    EXPECT_TRUE(r2.Failed());
    EXPECT_EQ(r2.ReadPosition(), nullptr);
}

// Near the end of streams long enough for the word-wide reads, every field reads as bit by bit: the bits
// of the stream, zeros beyond it, and a failed stream once a field runs past the end.
TEST(BitStream, FieldsNearTheEndReadAsBitByBit) {
    const Bytes bytes = {0xA5, 0x3C, 0xFF, 0x01, 0x80, 0x7E, 0x5A, 0xC3, 0x96, 0x0F, 0xF0, 0x69};
    // The reference reader: bit 10 is in byte 1 (0x3C), shifted down by 5, which gives 1.
    const auto bitAt = [&](size_t size, uint64_t i) {
        return i < uint64_t(size) * 8 ? (bytes[i >> 3] >> (7 - (i & 7))) & 1 : 0;
    };
    for (size_t size : {8, 9, 12}) {
        const uint64_t end = uint64_t(size) * 8;
        for (uint64_t start = end - 72; start <= end + 2; ++start) {
            for (int n = 1; n <= 32; ++n) {
                BitStream r(bytes.data(), size);
                r.SkipBits(start);
                uint32_t expected = 0;
                for (int k = 0; k < n; ++k)
                    expected = expected << 1 | bitAt(size, start + uint64_t(k));
                ASSERT_EQ(r.ReadBits(n), expected) << size << " " << start << " " << n;
                // A field that ends exactly at the last bit is still good. The position moves on
                // by the full width even when the field fails.
                EXPECT_EQ(r.Failed(), start + uint64_t(n) > end) << size << " " << start << " " << n;
                EXPECT_EQ(r.BitPosition(), start + uint64_t(n));
            }
            // Bytes and little-endian pairs, on a boundary or not.
            BitStream r8(bytes.data(), size), r16(bytes.data(), size);
            r8.SkipBits(start);
            r16.SkipBits(start);
            uint32_t byte = 0, pair = 0;
            for (int k = 0; k < 8; ++k)
                byte = byte << 1 | bitAt(size, start + uint64_t(k));
            for (int k = 0; k < 8; ++k)
                pair = pair << 1 | bitAt(size, start + 8 + uint64_t(k));
            pair = pair << 8 | byte;
            EXPECT_EQ(r8.ReadUI8(), byte) << size << " " << start;
            EXPECT_EQ(r8.Failed(), start + 8 > end);
            EXPECT_EQ(r16.ReadUI16(), pair) << size << " " << start;
            EXPECT_EQ(r16.Failed(), start + 16 > end);
        }
    }
}

TEST(BitStream, WritesPastTheEndAreDroppedAndTellTheNeededLength) {
    Bytes buf = {0, 0, 0, 0x77};
    BitStream s(buf.data(), 3);
    s.WriteUI16(0xFFFF);
    // Only the first of these two bytes fits. The length goes on counting: 16 + 16 + 3 bits need 5
    // bytes.
    s.WriteUI16(0xFFFF);
    s.WriteBits(1, 3);
    EXPECT_TRUE(s.Failed());
    EXPECT_EQ(s.ByteLength(), 5u);
    EXPECT_EQ(ToHex(buf), "FF FF FF 77"); // nothing written beyond the stated size

    const Bytes readOnly(4);
    // Constant data makes the stream read-only, so a write fails even though there is room.
    BitStream r(readOnly.data(), readOnly.size());
    r.WriteBits(1, 1);
    EXPECT_TRUE(r.Failed());
}

TEST(BitStream, IntegerUtilities) {
    // The width is that of the magnitude, without a sign bit and at least 1: -256 needs 9 bits for
    // 256. The 64-bit value lets INT32_MIN have a magnitude.
    struct Bits {
        int64_t v;
        int bits;
    } needed[] = {{0, 1}, {1, 1},   {-1, 1},   {2, 2},      {-2, 2},         {3, 2},
                  {4, 3}, {255, 8}, {-256, 9}, {32768, 16}, {INT32_MIN, 32}, {INT32_MAX, 31}};
    for (const Bits& b : needed)
        EXPECT_EQ(BitsNeeded(b.v), b.bits) << b.v;

    // Bits above the field are ignored: 0x1FF in 8 bits is 0xFF, so -1.
    struct Extend {
        uint32_t v;
        int n;
        int32_t result;
    } extend[] = {{0b11, 2, -1},  {0b01, 2, 1},         {0b110, 3, -2}, {0x80, 8, -128},
                  {0x7F, 8, 127}, {0xFFFFFFFF, 32, -1}, {0x1FF, 8, -1}};
    for (const Extend& e : extend)
        EXPECT_EQ(SignExtend(e.v, e.n), e.result) << e.v << " in " << e.n;

    EXPECT_EQ(MaskToBits(-1, 2), 0b11u);
    EXPECT_EQ(MaskToBits(-2, 3), 0b110u);
    EXPECT_EQ(MaskToBits(5, 2), 5u); // non-negative values are left alone
    EXPECT_EQ(MaxOfInts({3, -7, 12, 0}), 12);
}

TEST(BitStream, SwapWordsCopyReversesEachWord) {
    const Bytes src = {1, 2, 3, 4, 5, 6, 7, 8};
    Bytes dst(8);
    SwapWordsCopy(dst.data(), src.data(), 8);
    EXPECT_EQ(ToHex(dst), "04 03 02 01 08 07 06 05");
}

TEST(BitStream, StreamBuffersCarryZeroedSlack) {
    // Five bytes asked for, thirteen read: eight zero bytes must follow the requested ones.
    StreamBuffer b = AllocStreamBuffer(5);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(b[i], 0) << i;
}

} // namespace
