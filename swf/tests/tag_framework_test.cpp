#include "decompiler/scriptlens.h"
#include "swf/action_text.h"
#include "swf/tags/action_tags.h"
#include "swf/tags/bitmap_tags.h"
#include "swf/tags/buf_manager.h"
#include "swf/tags/control_tags.h"
#include "swf/tags/global_temp_buffer.h"
#include "swf/tags/place_object_tags.h"
#include "swf/tags/sound_tags.h"
#include "swf/tags/tag_catalogue.h"
#include "test_util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <thread>

namespace {

using swftest::Bytes;
using swftest::Hex;
using swftest::ToHex;

// A tag that lets the test begin records of any code and length.
struct AnyTag : TagBase {
    using TagBase::BeginTag;
};

// The first two bytes are a little-endian word, code x 64 + length. Code 43 with length 62 gives
// 2752 + 62 = 0x0AFE, stored FE 0A. The low six bits can't tell a length of 63 from the long-form
// mark, so 63 itself already needs the four-byte length.
TEST(TagFramework, HeaderFormFollowsTheBodyLength) {
    struct Case {
        uint32_t code;
        uint32_t length;
        const char* header;
    } cases[] = {
        {1, 0, "40 00"},
        {43, 62, "FE 0A"},
        {43, 63, "FF 0A 3F 00 00 00"}, // code x 64 + 63, then the length
        {32, 70000, "3F 08 70 11 01 00"},
        {1023, 0, "C0 FF"},
    };
    for (const Case& c : cases) {
        AnyTag tag;
        tag.BeginTag(c.code, c.length);
        const Bytes header = Hex(c.header);
        // ToHex writes capitals with single spaces, so the header strings in the table must be
        // spelled the same way.
        EXPECT_EQ(ToHex(tag.GetBuffer(), tag.GetHeaderSize()), c.header) << c.code << "/" << c.length;
        EXPECT_EQ(tag.GetTotalSize(), header.size() + c.length);
        EXPECT_EQ(tag.GetBody(), tag.GetBuffer() + header.size());
        // BeginTag must hand out a zeroed body, since nothing has been written to it yet.
        for (uint32_t i = 0; i < c.length; ++i)
            ASSERT_EQ(tag.GetBody()[i], 0);
    }
}

TEST(TagFramework, ActionAndLosslessTagsAlwaysTakeTheLongHeader) {
    const uint8_t actions[5] = {0x07, 0x06, 0x00, 0x00, 0x00};
    TagDoAction doAction;
    doAction.Build(actions, 5);
    // Five bytes would fit the short form (2 + 5 = 7 in total); the fixed six-byte header makes it
    // 11.
    EXPECT_EQ(doAction.GetHeaderSize(), 6u);
    EXPECT_EQ(doAction.GetTotalSize(), 11u);

    TagDefBitsLossless lossless;
    lossless.BeginTag(TagDefBitsLossless::kCode, 10);
    EXPECT_EQ(lossless.GetHeaderSize(), 6u);

    TagExportAssets exports; // an ordinary tag keeps the short form
    exports.Build(7);
    // With no entries the body is just the 16-bit count of zero: 56 x 64 + 2 = 0x0E02, then 00 00.
    EXPECT_EQ(ToHex(swftest::RecordBytes(exports)), "02 0E 00 00");
}

TEST(TagFramework, ExportAssetsWritesNoMoreEntriesThanItsCountCanHold) {
    TagExportAssets exports;
    // Adds 65541 entries, six more than a 16-bit count can hold. Cut to 16 bits that number would
    // read as 5, so Build has to limit the entries and the count together. The ids wrap as well,
    // and 0 to 4 occur twice.
    for (uint32_t i = 0; i < 0x10000 + 5; ++i)
        exports.Add(uint16_t(i), "a");
    ASSERT_EQ(exports.Build(7), 1);
    const Bytes record = swftest::RecordBytes(exports);
    // Long header (6 bytes), the count, then 65535 entries of id, "a" and its terminator.
    ASSERT_EQ(record.size(), 6u + 2u + 0xFFFFu * 4u);
    EXPECT_EQ(record[6], 0xFF);
    EXPECT_EQ(record[7], 0xFF);
}

TEST(TagFramework, PlaceObject2ReachingSixtyThreeBytesTakesTheLongHeader) {
    // The tag gets a bare pointer to these bytes, so the vector has to stay alive and unresized
    // through both Build calls.
    const Bytes clipActions(55, 0);
    TagPlaceObject2 tag;
    tag.m_hasClipActions = tag.m_hasCharacter = true;
    tag.m_depth = 1;
    tag.m_characterId = 1;
    tag.m_clipActions = clipActions.data();
    tag.m_clipActionLength = uint32_t(clipActions.size());
    ASSERT_EQ(tag.Build(7), 1);
    EXPECT_EQ(tag.GetLength(), 60u); // flags, depth and id take 5 bytes
    EXPECT_EQ(tag.GetHeaderSize(), 2u);
    tag.m_hasName = true;
    tag.m_name = "ab"; // three more bytes: 63
    // Building again replaces the earlier record instead of adding to it: the length is 60 + 3 =
    // 63, not 123.
    ASSERT_EQ(tag.Build(7), 1);
    EXPECT_EQ(tag.GetLength(), 63u);
    EXPECT_EQ(tag.GetHeaderSize(), 6u);
}

TEST(TagFramework, EveryCatalogueCodeMakesItsClassWithItsName) {
    // Codes of the definition tags and of the control tags of the class tree.
    const std::set<uint32_t> definitions = {2,  6,  7,  10, 11, 14, 18, 20, 21, 22, 32, 33,
                                            34, 35, 36, 37, 39, 45, 46, 48, 60, 75, 83, 84};
    const std::set<uint32_t> controls = {0, 1, 4, 5, 9, 26, 28, 43, 70};
    size_t written = 0;
    for (const TagInfo& info : TagCatalogue()) {
        const uint8_t bytes[2] = {};
        std::unique_ptr<TagBase> tag = MakeTag({info.code, 0, bytes, 2});
        EXPECT_STREQ(tag->GetName(), info.name) << info.code;
        EXPECT_EQ(tag->GetCode(), info.code);
        // Comparing with the set's answer tests both directions: a code outside the set must say
        // no, just as one inside it must say yes.
        EXPECT_EQ(tag->IsDefinitionTag(), definitions.count(info.code) == 1) << info.name;
        EXPECT_EQ(tag->IsControlTag(), controls.count(info.code) == 1) << info.name;
        // Compares addresses, so the loop has to take each entry by reference; a copy would never
        // be equal to the catalogue's own entry.
        EXPECT_EQ(FindTagInfo(info.code), &info);
        written += info.written;
    }
    // Both totals have to be changed along with the catalogue when an entry is added, removed or
    // has its written value changed.
    EXPECT_EQ(TagCatalogue().size(), 44u);
    EXPECT_EQ(written, 27u);
}

TEST(TagFramework, KindTestsAnswerForTheirOwnClassOnly) {
    TagPlaceObject2 place2;
    EXPECT_TRUE(place2.IsDisplayListTag());
    EXPECT_TRUE(place2.IsPlaceObjectTag());
    EXPECT_FALSE(place2.IsRemoveObjectTag());
    EXPECT_TRUE(place2.IsPlaceObject2());
    EXPECT_FALSE(place2.IsPlaceObject() || place2.IsPlaceObject3());
    TagShowFrame show;
    EXPECT_TRUE(show.IsDisplayListTag());
    EXPECT_FALSE(show.IsPlaceObjectTag());
    TagFrameLabel label;
    EXPECT_FALSE(label.IsDisplayListTag());
    TagDefBitsJpeg3 jpeg3;
    EXPECT_TRUE(jpeg3.IsJpeg() && jpeg3.IsDefineBitsJPEG3());
    EXPECT_FALSE(jpeg3.IsLossless() || jpeg3.IsDefineBitsJPEG2());
    TagSoundStreamHead2 head2;
    EXPECT_TRUE(head2.IsStreamSound() && head2.IsDefinitionTag());
    EXPECT_FALSE(head2.IsEventSound());
    EXPECT_TRUE(TagDoABC().IsDoABC());
    EXPECT_FALSE(TagDoAction().IsDoABC());
}

TEST(TagFramework, CodesWithoutAClassStayUnknownWithTheirBody) {
    for (uint32_t code : {3u, 57u, 69u, 77u, 85u, 1000u}) {
        // A short header with length 3, low byte first. For code 69 the word is 69 x 64 + 3 =
        // 0x1143, giving 43 11; code >> 2 is the word's high byte.
        Bytes record = {uint8_t(code << 6 | 3), uint8_t(code >> 2), 0xAA, 0xBB, 0xCC};
        TagRecord r;
        ASSERT_TRUE(ReadTagRecord(record.data(), record.size(), 0, r));
        std::unique_ptr<TagBase> tag = MakeTag(r);
        EXPECT_STREQ(tag->GetName(), "Unknown");
        EXPECT_EQ(tag->GetCode(), code);
        EXPECT_EQ(ToHex(tag->GetBody(), tag->GetLength()), "AA BB CC");
        EXPECT_FALSE(tag->IsControlTag() || tag->IsDefinitionTag());
        // Zero is the answer for a body that has no reader, yet the code and the bytes remain
        // available.
        EXPECT_EQ(tag->ReadBody(), 0);
        EXPECT_EQ(FindTagInfo(code), nullptr);
    }
}

TEST(TagFramework, RecordHeadersThatRunPastTheBytesAreRefused) {
    struct Case {
        const char* bytes;
        size_t offset;
        bool ok;
        uint32_t length;
    } cases[] = {
        {"", 0, false, 0},
        {"40", 0, false, 0},          // half a header
        {"40 00", 0, true, 0},        // ShowFrame
        {"43 02 11 22", 0, false, 0}, // the body needs three bytes
        {"43 02 11 22 33", 0, true, 3},
        {"3F 03 03 00 00", 0, false, 0}, // long header cut short
        {"3F 03 03 00 00 00 01 02", 0, false, 0},
        {"3F 03 02 00 00 00 01 02", 0, true, 2},
        {"3F 03 FF FF FF FF 00", 0, false, 0}, // a length beyond any buffer
        {"40 00 02 07 01 00", 2, true, 2},
        {"40 00", 3, false, 0}, // an offset beyond the bytes
    };
    // Two rows guard the bounds arithmetic. With length FFFFFFFF, 6 + length wraps to 5 in 32 bits
    // and would seem to fit the seven bytes. With offset 3 in two bytes, an unsigned size - offset
    // would wrap to a huge remainder. On refusal just the result is checked, so callers should not
    // rely on the record's fields.
    for (const Case& c : cases) {
        const Bytes b = Hex(c.bytes);
        TagRecord r;
        EXPECT_EQ(ReadTagRecord(b.data(), b.size(), c.offset, r), c.ok) << c.bytes;
        if (c.ok) {
            EXPECT_EQ(r.length, c.length) << c.bytes;
        }
    }
}

// Reset drops the built record and also the fields set for it, so a tag can be reused without
// flags leaking into the next placement. Depth returns to 1, not 0.
TEST(TagFramework, ResetEmptiesATagAndPlacementsGoBackToDepthOne) {
    TagPlaceObject2 place;
    place.m_move = place.m_hasName = true;
    place.m_depth = 9;
    place.Build(7);
    place.Reset();
    EXPECT_EQ(place.GetBuffer(), nullptr);
    EXPECT_EQ(place.GetTotalSize(), 0u);
    EXPECT_EQ(place.m_depth, 1);
    EXPECT_FALSE(place.m_move || place.m_hasName);
}

TEST(BufManager, KeepsPiecesInOrderAndFreesOnlyOwnedOnes) {
    const Bytes kept = Hex("01 02 03");
    BufManager pieces;
    // An index past the end gives -1, which keeps it apart from an empty piece of length 0.
    EXPECT_EQ(pieces.LengthAt(0), -1);
    uint8_t none = 0xEE;
    EXPECT_EQ(pieces.CopyTo(&none), 0u);
    EXPECT_EQ(none, 0xEE);

    TagShowFrame show;
    show.Build();
    EXPECT_EQ(pieces.Append(show), 1); // the record now belongs to the pieces
    // A raw pointer is borrowed: the pieces don't free it, and the bytes must outlive their use.
    // Append returns the new number of pieces.
    EXPECT_EQ(pieces.Append(kept.data(), 3), 2);
    StreamBuffer owned = AllocStreamBuffer(2);
    owned[0] = 0xAB;
    owned[1] = 0xCD;
    // Inserting at index 1 moves the borrowed piece to index 2, which puts AB CD between the two
    // in the output.
    pieces.Insert(1, std::move(owned), 2);
    EXPECT_EQ(pieces.Count(), 3u);
    EXPECT_EQ(pieces.TotalLength(), 7u);
    EXPECT_EQ(pieces.LengthAt(1), 2);
    EXPECT_EQ(pieces.LengthAt(3), -1);

    Bytes file(7);
    // The result counts pieces (3), not the 7 bytes copied. The target must have room for
    // TotalLength bytes.
    EXPECT_EQ(pieces.CopyTo(file.data()), 3u);
    EXPECT_EQ(ToHex(file), "40 00 AB CD 01 02 03");
    pieces.Release(); // the sanitizer build reports a leak or a double free here
    EXPECT_EQ(pieces.Count(), 0u);
    EXPECT_EQ(ToHex(kept), "01 02 03");
}

// A file written from the pieces holds what CopyTo gives, whatever the pieces' sizes against the writer's
// gathering block (256 KiB): many small ones, one that fills it, ones larger, empty ones between.
TEST(BufManager, WritesToAFileWhatCopyToGives) {
    // Must follow the writer's block size, or the layouts below no longer land on its edges. The
    // last one crosses an edge inside a piece: 262144 / 100 leaves a remainder of 44.
    constexpr uint32_t kBlock = 256 * 1024;
    const std::vector<std::vector<uint32_t>> layouts = {
        {},
        {1, 2, 3},
        {kBlock - 1, 1, 1},
        {kBlock, 0, kBlock},
        {5, kBlock + 7, 3, 0, 2 * kBlock, 1},
        std::vector<uint32_t>(5000, 100),
    };
    for (const std::vector<uint32_t>& lengths : layouts) {
        BufManager pieces;
        uint8_t next = 1;
        for (uint32_t length : lengths) {
            StreamBuffer piece = AllocStreamBuffer(length);
            // The values run on from piece to piece, wrapping after 255, so small pieces written
            // in the wrong order show up.
            for (uint32_t i = 0; i < length; ++i)
                piece[i] = next++;
            pieces.Append(std::move(piece), length);
        }
        Bytes expected(pieces.TotalLength());
        pieces.CopyTo(expected.data());
        std::FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        EXPECT_TRUE(pieces.WriteTo(file)) << lengths.size();
        std::fflush(file);
        std::rewind(file);
        // One byte more than expected, so that a file that is too long gives a longer vector
        // instead of being cut to a match.
        Bytes written(expected.size() + 1);
        written.resize(std::fread(written.data(), 1, written.size(), file));
        std::fclose(file);
        EXPECT_EQ(written, expected) << lengths.size() << " pieces";
    }
    // A device that takes nothing: the write says so.
    BufManager pieces;
    pieces.Append(AllocStreamBuffer(2 * kBlock), 2 * kBlock);
    // Where this device can't be opened, the check is skipped.
    if (std::FILE* full = std::fopen("/dev/full", "wb")) {
        EXPECT_FALSE(pieces.WriteTo(full));
        std::fclose(full);
    }
}

TEST(GlobalTempBuffer, ReserveGrowsButNeverShrinksAndZeroesWhatIsAskedFor) {
    // On a thread of its own, whose buffer is new: the tests before this one have grown this thread's.
    std::thread([] {
        CGlobalTempBuffer& scratch = GetGlobalTempBuffer();
        EXPECT_EQ(scratch.Size(), 32768u);
        uint8_t* data = scratch.Data();
        // Dirties the start of the buffer, so the zeros found after Reserve must come from
        // Reserve. The request fits the 32768 bytes, hence the pointer stays the same.
        std::fill(data, data + 100, 0x5A);
        scratch.Reserve(100);
        EXPECT_EQ(scratch.Data(), data);
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(data[i], 0);

        // Growing may move the storage, so the data pointer taken earlier must not be used from
        // here on.
        scratch.Reserve(100000);
        EXPECT_EQ(scratch.Size(), 100000u);
        scratch.Reserve(10);
        EXPECT_EQ(scratch.Size(), 100000u);
        EXPECT_EQ(&GetGlobalTempBuffer(), &scratch);
    }).join();
}

TEST(GlobalTempBuffer, EachThreadHasItsOwn) {
    CGlobalTempBuffer* mine = &GetGlobalTempBuffer();
    CGlobalTempBuffer* other = nullptr;
    // The other thread has ended by the time of the comparison, so its pointer may be compared but
    // not followed.
    std::thread([&] { other = &GetGlobalTempBuffer(); }).join();
    EXPECT_NE(mine, other);
}

TEST(GlobalTempBuffer, WriteToScratchGrowsUntilTheBodyFits) {
    // The estimate of 1 is far too small, and 50000 bytes also exceed the buffer's initial 32768.
    // The callback counts from 0 at each call, so running it again yields the same bytes.
    auto body = WriteToScratch(1, [](BitStream& s) {
        for (int i = 0; i < 50000; ++i)
            s.WriteUI8(uint32_t(i));
    });
    ASSERT_TRUE(body.has_value());
    ASSERT_EQ(body->size(), 50000u);
    // The last value is cut to a byte: 49999 - 195 x 256 = 79.
    EXPECT_EQ((*body)[49999], uint8_t(49999));

    // A long name in a placement is not cut by a small first estimate.
    TagPlaceObject2 place;
    place.m_hasName = true;
    place.m_name = std::string(3000, 'x');
    ASSERT_EQ(place.Build(7), 1);
    ASSERT_TRUE(place.Read(7));
    EXPECT_EQ(place.m_name.size(), 3000u);
}

// The action-text seam: the decompiler is asked for the block with its kind; without one the text is
// empty and the bytes stay with the tag.
std::vector<int> g_kinds;
// Puts the length and version into the text, where a test can compare them, and records the kind
// in g_kinds, which shows both the order and the number of calls.
std::string RecordingDecompiler(const uint8_t*, uint32_t length, int kind, int version, int) {
    g_kinds.push_back(kind);
    return "// " + std::to_string(length) + " bytes, SWF " + std::to_string(version);
}

TEST(ActionText, TagsAskTheDecompilerWithTheirBlockKind) {
    const uint8_t clipActions[] = {0, 0, 0, 0, 0, 0};
    TagPlaceObject2 place;
    place.m_hasCharacter = place.m_hasClipActions = true;
    place.m_clipActions = clipActions;
    place.m_clipActionLength = sizeof clipActions;
    place.Build(6);
    // Reading goes through a second tag made from the written record, so the results come from its
    // bytes and not from the fields set above.
    TagPlaceObject2 read(place.Record());

    g_kinds.clear();
    // The setter returns the hook it replaces; it is kept so that the end of the test can
    // reinstall it for later tests.
    ActionDecompiler previous = SetActionDecompiler(RecordingDecompiler);
    ASSERT_EQ(read.Read(6), 1);
    EXPECT_EQ(read.m_clipActionText, "// 6 bytes, SWF 6");

    const uint8_t actions[] = {0x07, 0x00};
    TagDoAction doAction;
    doAction.Build(actions, 2);
    TagDoAction doRead(doAction.Record());
    std::string text;
    doRead.GetScript(text, 7);
    EXPECT_EQ(text, "// 2 bytes, SWF 7");

    TagDoInitAction init;
    init.m_spriteId = 3;
    init.Build(nullptr, 0); // sprite id only: nothing to decompile
    TagDoInitAction initRead(init.Record());
    text = "stale";
    EXPECT_EQ(initRead.GetScript(text, 7), 1);
    EXPECT_EQ(text, "");
    EXPECT_EQ(initRead.m_spriteId, 3);
    EXPECT_EQ(g_kinds, (std::vector<int>{kActionBlockClipActions, kActionBlockFrame}));

    SetActionDecompiler(nullptr);
    ASSERT_EQ(read.Read(6), 1);
    EXPECT_EQ(read.m_clipActionText, "");
    EXPECT_EQ(read.GetClipActions().length, sizeof clipActions);
    SetActionDecompiler(previous);
}

TEST(PlaceObject3, AFilterListIsRefused) {
    // The header word 0x118E is 70 x 64 + 14. In the body, 22 and 0B are the flags, and the lowest
    // bit of 0B announces a filter list. Depth 4, the name "Foo", character 9 and the name "mc"
    // follow.
    const Bytes record = Hex("8E 11 22 0B 04 00 46 6F 6F 00 09 00 6D 63 00 03");
    TagRecord r;
    ASSERT_TRUE(ReadTagRecord(record.data(), record.size(), 0, r));
    TagPlaceObject3 tag(r);
    // Read fails but leaves the flag set, so a caller can tell that the filter list was the
    // reason.
    EXPECT_EQ(tag.Read(8), 0);
    EXPECT_TRUE(tag.m_hasFilterList);
}

} // namespace
