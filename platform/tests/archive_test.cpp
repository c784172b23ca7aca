/*
 * Pins down the byte format of Archive and its behaviour on errors, in memory and on disk. Most
 * tests store values, compare the result with literal bytes, then load those bytes and check that
 * nothing is left over. Store and CauseOf carry the common work: the first collects what a
 * callback writes, the second turns a thrown ArchiveError into a value to compare. The tests on
 * files work under paths from TempPath and remove them at the end.
 */
#include "platform/archive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <unistd.h>

namespace quarnel {

namespace {

using Bytes = std::vector<uint8_t>;

// The archive is closed before the vector is returned, so callers compare a finished store.
Bytes Store(const std::function<void(Archive&)>& write) {
    Bytes bytes;
    Archive ar(Archive::Mode::Store, bytes);
    write(ar);
    ar.Close();
    return bytes;
}

Bytes Repeat(uint8_t value, size_t n) {
    return Bytes(n, value);
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// None means that no ArchiveError was thrown. Exceptions of other types pass through and fail the
// test.
ArchiveError::Cause CauseOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const ArchiveError& e) {
        return e.GetCause();
    }
    return ArchiveError::None;
}

// Only composes a path and creates nothing. The process id keeps test runs going on at the same
// time apart.
std::filesystem::path TempPath(const char* name) {
    return std::filesystem::temp_directory_path() /
           (std::string("quarnel_archive_") + name + "_" + std::to_string(::getpid()));
}

} // namespace

// One table drives both directions: writing the value gives the bytes, reading the bytes gives the value.
TEST(Archive, PrimitivesAreLittleEndianAndPacked) {
    struct Case {
        const char* name;
        std::function<void(Archive&)> write;
        std::function<void(Archive&)> readAndCheck;
        Bytes bytes;
    };
    // The bytes are written out by hand, so a mistake made alike in writing and reading still
    // shows. For example 12.0f is 0x41400000, stored as 00 00 40 41.
    const Case cases[] = {
        {"int32 -2",
         [](Archive& a) { a.WriteInt32(-2); },
         [](Archive& a) { EXPECT_EQ(a.ReadInt32(), -2); },
         {0xFE, 0xFF, 0xFF, 0xFF}},
        {"int32 0x01020304",
         [](Archive& a) { a.WriteInt32(0x01020304); },
         [](Archive& a) { EXPECT_EQ(a.ReadInt32(), 0x01020304); },
         {4, 3, 2, 1}},
        {"uint16 0xBEEF",
         [](Archive& a) { a.WriteUInt16(0xBEEF); },
         [](Archive& a) { EXPECT_EQ(a.ReadUInt16(), 0xBEEF); },
         {0xEF, 0xBE}},
        {"byte 7", [](Archive& a) { a.WriteByte(7); }, [](Archive& a) { EXPECT_EQ(a.ReadByte(), 7); }, {7}},
        {"float32 12.0",
         [](Archive& a) { a.WriteFloat(12.0f); },
         [](Archive& a) { EXPECT_EQ(a.ReadFloat(), 12.0f); },
         {0x00, 0x00, 0x40, 0x41}},
        {"float64 1.0",
         [](Archive& a) { a.WriteDouble(1.0); },
         [](Archive& a) { EXPECT_EQ(a.ReadDouble(), 1.0); },
         {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {"uint64",
         [](Archive& a) { a.WriteUInt64(0x0102030405060708ull); },
         [](Archive& a) { EXPECT_EQ(a.ReadUInt64(), 0x0102030405060708ull); },
         {8, 7, 6, 5, 4, 3, 2, 1}},
        {"fields back to back",
         [](Archive& a) {
             // One, four and two bytes make seven in all: no padding is put in to align the int32.
             a.WriteByte(1);
             a.WriteInt32(2);
             a.WriteUInt16(3);
         },
         [](Archive& a) {
             EXPECT_EQ(a.ReadByte(), 1);
             EXPECT_EQ(a.ReadInt32(), 2);
             EXPECT_EQ(a.ReadUInt16(), 3);
         },
         {1, 2, 0, 0, 0, 3, 0}},
        {"empty string", [](Archive& a) { a.WriteString(""); }, [](Archive& a) { EXPECT_EQ(a.ReadString(), ""); }, {0}},
        {"short string",
         [](Archive& a) { a.WriteString("Ab"); },
         [](Archive& a) { EXPECT_EQ(a.ReadString(), "Ab"); },
         {2, 'A', 'b'}},
        {"zero-item chain",
         [](Archive& a) { a.WriteInt32(0); },
         [](Archive& a) { EXPECT_EQ(a.ReadInt32(), 0); },
         {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Store(c.write), c.bytes);
        // A copy, because the cases are const and the archive takes a vector it could also store
        // into.
        Bytes bytes = c.bytes;
        Archive in(Archive::Mode::Load, bytes);
        c.readAndCheck(in);
        // Shows that the reader took exactly the bytes of the value, not merely enough of them.
        EXPECT_TRUE(in.AtEnd());
    }
}

TEST(Archive, BoolIsOneByteOneOrZeroAndAnyNonZeroLoadsTrue) {
    // The conversion already yields true, so the stored byte has to be 1 and not 5.
    bool five = static_cast<bool>(5);
    EXPECT_EQ(Store([&](Archive& a) {
                  a.WriteBool(five);
                  a.WriteBool(false);
              }),
              (Bytes{1, 0}));
    Bytes bytes{7, 0};
    Archive in(Archive::Mode::Load, bytes);
    // Each variable starts as the opposite of what is expected, so a Field that left it alone
    // would fail.
    bool a = false, b = true;
    in.Field(a);
    in.Field(b);
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
}

TEST(Archive, StringLengthPrefixesAtEachBoundary) {
    struct Case {
        size_t length;
        Bytes prefix;
    };
    // Each form gives way to the next where its value would be a marker. 254 fits one byte; 255 is
    // 0xFF, which announces a uint16. 65534 would read FF FE FF, the start of a wide string, and
    // 65535 is the marker for a uint32, so both take the four-byte length. 70000 is 0x11170,
    // stored as 70 11 01 00.
    const Case cases[] = {
        {254, {254}},
        {255, {0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        std::string text(c.length, 'q');
        Bytes stored = Store([&](Archive& a) { a.WriteString(text); });
        // Has to stop the test on failure, as the next check takes a prefix-sized slice of the
        // stored bytes.
        ASSERT_EQ(stored.size(), c.prefix.size() + c.length);
        EXPECT_EQ(Bytes(stored.begin(), stored.begin() + c.prefix.size()), c.prefix);
        Archive in(Archive::Mode::Load, stored);
        EXPECT_EQ(in.ReadString(), text);
        EXPECT_TRUE(in.AtEnd());
    }
}

TEST(Archive, ReadsTheWideFormAndTheLongestPrefix) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::string expected;
    };
    // FF FE FF marks UTF-16 text, and the length after it counts units, not bytes: 3 stands for
    // six bytes here. The text comes back as UTF-8, where the same three characters take one, two
    // and three bytes. In the last case seven FF bytes step through the one-, two- and four-byte
    // lengths to the eight-byte one.
    const Case cases[] = {
        // Three UTF-16 units: 'A', U+00E9, U+4E2D.
        {"wide, short length", {0xFF, 0xFE, 0xFF, 3, 'A', 0, 0xE9, 0, 0x2D, 0x4E}, "A\xC3\xA9\xE4\xB8\xAD"},
        {"wide, uint16 length", {0xFF, 0xFE, 0xFF, 0xFF, 1, 0, 'z', 0}, "z"},
        {"uint64 length", Concat({{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {2, 0, 0, 0, 0, 0, 0, 0}, {'h', 'i'}}),
         "hi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = c.bytes;
        Archive in(Archive::Mode::Load, bytes);
        EXPECT_EQ(in.ReadString(), c.expected);
        EXPECT_TRUE(in.AtEnd());
    }
}

TEST(Archive, ShortInputFailsWithEndOfFile) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::function<void(Archive&)> read;
    };
    // Each input breaks off at another point: inside a number, inside the text, inside a block or
    // inside the length prefix. In the huge length, seven of the 15 FF bytes are the prefix and
    // eight are the length, 2^64 - 1, with a single byte of text behind it. It has to end as
    // EndOfFile like the others, not as a failed allocation or an overflowed sum. The wide string
    // announces two units, four bytes, and has two.
    const Case cases[] = {
        {"int32 from 3 bytes", {1, 2, 3}, [](Archive& a) { a.ReadInt32(); }},
        {"string shorter than announced", {5, 'a', 'b'}, [](Archive& a) { a.ReadString(); }},
        {"wide string shorter than announced", {0xFF, 0xFE, 0xFF, 2, 'a', 0}, [](Archive& a) { a.ReadString(); }},
        {"huge uint64 length", Concat({Repeat(0xFF, 15), {'x'}}), [](Archive& a) { a.ReadString(); }},
        {"block past the end",
         {1, 2},
         [](Archive& a) {
             uint8_t b[4];
             a.ReadBytes(b, 4);
         }},
        {"prefix cut short", {0xFF, 0xFF}, [](Archive& a) { a.ReadString(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = c.bytes;
        Archive in(Archive::Mode::Load, bytes);
        EXPECT_EQ(CauseOf([&] { c.read(in); }), ArchiveError::EndOfFile);
    }
}

TEST(Archive, WrongDirectionIsReadOnlyOrWriteOnly) {
    Bytes bytes{1, 2, 3, 4};
    Archive in(Archive::Mode::Load, bytes);
    // The causes are named after what the archive is: one opened for loading is read-only and
    // refuses writes, one opened for storing is write-only and refuses reads.
    EXPECT_EQ(CauseOf([&] { in.WriteInt32(1); }), ArchiveError::ReadOnly);
    EXPECT_EQ(CauseOf([&] { in.WriteString("x"); }), ArchiveError::ReadOnly);
    Bytes out;
    Archive store(Archive::Mode::Store, out);
    EXPECT_EQ(CauseOf([&] { store.ReadInt32(); }), ArchiveError::WriteOnly);
    EXPECT_EQ(CauseOf([&] { store.ReadString(); }), ArchiveError::WriteOnly);
    store.Close();
    // Writing is the right direction here, so the closed state has a cause of its own, Generic.
    EXPECT_EQ(CauseOf([&] { store.WriteByte(1); }), ArchiveError::Generic);
}

TEST(Archive, FieldStoresThenLoadsTheSameValues) {
    // One function serves both directions, since Field stores or loads by the archive's mode. The
    // order of the fields therefore cannot differ between the two.
    auto visit = [](Archive& a, int32_t& i, std::string& s, double& d, bool& b, uint8_t& u, float& f) {
        a.Field(i);
        a.Field(s);
        a.Field(d);
        a.Field(b);
        a.Field(u);
        a.Field(f);
    };
    int32_t i = -7;
    std::string s = "name";
    double d = -0.25;
    bool b = true;
    uint8_t u = 200;
    float f = 12.0f;
    Bytes bytes = Store([&](Archive& a) { visit(a, i, s, d, b, u, f); });
    // In field order: int32 4, string 5 (one length byte and "name"), double 8, bool 1, byte 1,
    // float 4.
    EXPECT_EQ(bytes.size(), 4u + 5u + 8u + 1u + 1u + 4u);
    // The targets start with values unlike the stored ones, so a field that was not loaded is
    // noticed.
    int32_t i2 = 0;
    std::string s2;
    double d2 = 0;
    bool b2 = false;
    uint8_t u2 = 0;
    float f2 = 0;
    Archive in(Archive::Mode::Load, bytes);
    visit(in, i2, s2, d2, b2, u2, f2);
    EXPECT_EQ(std::tie(i2, s2, d2, b2, u2, f2), std::tie(i, s, d, b, u, f));
}

// Crossing the buffer in every way: many small values, one block larger than the buffer, a string
// across a block edge.
TEST(Archive, FileRoundTripAcrossBufferEdges) {
    auto path = TempPath("roundtrip");
    const int count = 200000;
    // The factor 31 is odd, so the pattern runs through all 256 byte values before it repeats; a
    // block shifted by a few bytes would not compare equal.
    Bytes block(700000);
    for (size_t k = 0; k < block.size(); ++k)
        block[k] = static_cast<uint8_t>(k * 31);
    std::string text(300, 'w');
    {
        Archive out(Archive::Mode::Store, path);
        for (int k = 0; k < count; ++k)
            out.WriteInt32(k);
        out.WriteBytes(block.data(), block.size());
        out.WriteByte(1);
        out.WriteString(text);
        // Asked before Close, so the position has to count bytes that may still be in the buffer.
        // The sum is 800000 + 700000 + 1 + 3 + 300 = 1500304, where 3 is the length prefix of a
        // string of 300 bytes.
        EXPECT_EQ(out.Position(), count * 4u + block.size() + 1 + 3 + text.size());
        out.Close();
    }
    EXPECT_EQ(std::filesystem::file_size(path), count * 4u + block.size() + 1 + 3 + text.size());
    {
        Archive in(Archive::Mode::Load, path);
        // ASSERT stops at the first wrong number instead of reporting up to 200000 of them.
        for (int k = 0; k < count; ++k)
            ASSERT_EQ(in.ReadInt32(), k);
        Bytes back(block.size());
        in.ReadBytes(back.data(), back.size());
        EXPECT_EQ(back, block);
        EXPECT_EQ(in.ReadByte(), 1);
        EXPECT_EQ(in.ReadString(), text);
        EXPECT_TRUE(in.AtEnd());
        // Reading on at the end of a file fails with the same cause as in memory.
        EXPECT_EQ(CauseOf([&] { in.ReadByte(); }), ArchiveError::EndOfFile);
    }
    std::filesystem::remove(path);
}

// Streamed into a safe write, a store gives the file the very bytes it gives a vector, across buffer edges;
// one that throws when part of it is on its way leaves the earlier file whole and no temporary beside it.
TEST(Archive, StoredAtomicallyTheFileHoldsWhatTheVectorGets) {
    // A folder of its own, so that the count of its entries below can reveal a leftover temporary.
    const auto folder = TempPath("atomic");
    std::filesystem::create_directories(folder);
    const auto path = folder / "movie.qnp";
    Bytes block(700000);
    for (size_t k = 0; k < block.size(); ++k)
        block[k] = static_cast<uint8_t>(k * 31);
    // The same callback feeds the file and the vector, so any difference comes from the way the
    // bytes travel.
    const auto write = [&block](Archive& ar) {
        for (int k = 0; k < 100000; ++k)
            ar.WriteInt32(k);
        ar.WriteBytes(block.data(), block.size());
        ar.WriteString(std::string(300, 'w'));
    };
    StoreFileAtomically(path, write);
    const Bytes expected = Store(write);
    const std::string file = ReadWholeFile(path);
    // Compared inside EXPECT_TRUE, which keeps more than a megabyte of content out of a failure
    // message.
    EXPECT_TRUE(file == std::string(expected.begin(), expected.end()));

    EXPECT_THROW(StoreFileAtomically(path,
                                     [&write](Archive& ar) {
                                         // Two rounds put about 2.2 million bytes through the
                                         // archive before the throw, so the failure comes in the
                                         // middle of a store and not before its first byte.
                                         write(ar);
                                         write(ar);
                                         throw ArchiveError(ArchiveError::Generic, "cannot be written");
                                     }),
                 ArchiveError);
    EXPECT_TRUE(ReadWholeFile(path) == file);
    // The one entry is movie.qnp itself, still with the content of the first store.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    std::filesystem::remove_all(folder);
}

TEST(Archive, FileFailuresAreReported) {
    // A file that cannot be opened is a FileError thrown by the constructor; ArchiveError is for
    // faults in the content or the use of an archive.
    EXPECT_THROW(Archive(Archive::Mode::Load, TempPath("missing")), FileError);
    // On Linux this device fails every write with "no space left"; systems without it skip the
    // check.
    if (std::filesystem::exists("/dev/full")) {
        // A full disk surfaces when the buffer is handed on, at the latest on Close.
        Archive out(Archive::Mode::Store, std::filesystem::path("/dev/full"));
        // Stands outside EXPECT_THROW, so these four bytes must be accepted and the error must
        // come from Close.
        out.WriteInt32(1);
        EXPECT_THROW(out.Close(), FileError);
    }
}

TEST(Archive, MemoryBlockAndVectorLoadInPlace) {
    const uint8_t raw[] = {3, 'a', 'b', 'c', 9};
    // Loads straight from a block of memory, without a mode argument. The string takes its length
    // byte and three letters, so the position is then 4 and only the 9 is left.
    Archive in{std::span<const uint8_t>(raw)};
    EXPECT_EQ(in.Remaining(), 5u);
    EXPECT_EQ(in.ReadString(), "abc");
    EXPECT_EQ(in.Position(), 4u);
    EXPECT_EQ(in.ReadByte(), 9);
    EXPECT_TRUE(in.AtEnd());
}

} // namespace quarnel
