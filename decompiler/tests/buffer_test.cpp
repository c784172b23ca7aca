/*
 * Exercises CBuffer both as a read cursor over bytes the caller owns and as a growing text sink.
 * The cursor tests hand in an external position counter and compare it with GetLength: the cursor
 * stops at the bounds while the counter may run past them. The sink tests write text and check
 * capacity, length and the terminating zero.
 */
#include "decompiler/buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using scriptlens::CBuffer;

TEST(BufferTest, ReadStopsExactlyAtTheEndAndCountsEveryAttempt) {
    const uint8_t bytes[4] = {1, 2, 3, 4};
    uint32_t position = 0;
    CBuffer cursor(bytes, 4, CBuffer::kWrapped, &position);
    uint8_t out[8] = {};
    EXPECT_EQ(cursor.Read(out, 1, 4), 4u);
    EXPECT_EQ(std::memcmp(out, bytes, 4), 0);
    EXPECT_EQ(cursor.GetLength(), 4u);
    out[0] = 9;
    EXPECT_EQ(cursor.Read(out, 1, 1), 0u);
    EXPECT_EQ(out[0], 9);              // nothing copied
    EXPECT_EQ(cursor.GetLength(), 4u); // cursor stays at the end
    EXPECT_EQ(position, 5u);           // the failed read still counts
    EXPECT_EQ(bytes[0], 1);            // wrapped bytes untouched
}

TEST(BufferTest, SeekClampsTheCursorButNotThePosition) {
    const uint8_t bytes[10] = {};
    uint32_t position = 0;
    CBuffer cursor(bytes, 10, CBuffer::kWrapped, &position);
    EXPECT_EQ(cursor.Seek(4, 1), 4);
    EXPECT_EQ(cursor.GetLength(), 4u);
    cursor.Seek(-20, 1);
    EXPECT_EQ(cursor.GetLength(), 0u);
    // The counter goes to -16, which wraps as an unsigned number, while the cursor stops at 0.
    EXPECT_EQ(position, static_cast<uint32_t>(4 - 20));
    cursor.Seek(100, 1);
    EXPECT_EQ(cursor.GetLength(), 10u);
    const uint32_t before = position;
    // Only origin 1, relative to the cursor, moves anything; the other origins still return the
    // offset they were given.
    for (int origin : {0, 2}) {
        EXPECT_EQ(cursor.Seek(-3, origin), -3);
        EXPECT_EQ(cursor.GetLength(), 10u);
        EXPECT_EQ(position, before);
    }
}

TEST(BufferTest, TextSinkGrowsByBlocksAndStaysZeroTerminated) {
    CBuffer sink(CBuffer::kSource);
    ASSERT_TRUE(sink.Allocate(1024));
    EXPECT_EQ(sink.Capacity(), 1024);
    const std::string text(1024, 'x');
    ASSERT_TRUE(sink.Write(text));
    // The text fills all 1024 bytes and leaves no room for the zero, so a second block is needed.
    EXPECT_EQ(sink.Capacity(), 2048);
    EXPECT_EQ(sink.GetLength(), 1024u);
    EXPECT_EQ(sink.Head()[1024], 0);
    EXPECT_EQ(sink.Text(), text);

    // A sink that never got storage obtains it on its first write.
    CBuffer empty(CBuffer::kListing);
    ASSERT_TRUE(empty.Write("ab"));
    EXPECT_EQ(empty.Text(), "ab");
    EXPECT_EQ(empty.Head()[2], 0);
}

TEST(BufferTest, SetLengthCutsTheTextBack) {
    CBuffer sink(CBuffer::kSource);
    sink.Allocate(16);
    sink.Write("if (a) {\r\n");
    sink.SetLength(6);
    EXPECT_EQ(sink.Text(), "if (a)");
    EXPECT_EQ(sink.Head()[6], 0);
    // Writing resumes at the cut, overwriting the old tail.
    sink.Write(" x");
    EXPECT_EQ(sink.Text(), "if (a) x");
}
