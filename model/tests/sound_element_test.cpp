/*
 * Checks the stored record of a sound element, how it loads under different schemas and from cut
 * data, and how elements are compared, cloned and given sounds. FullSound and kFullRecord describe
 * the same element, once as fields and once as bytes, so a change to one needs the matching change
 * to the other. An element holds its sound data and its export format behind pointers that may be
 * null, and the tests follow who owns them through loading, cloning and replacing.
 */
#include "model/sound_element.h"

#include "model_test_util.h"

namespace {

// A sound of three data bytes with every field set.
std::unique_ptr<CSoundElement> FullSound() {
    auto e = std::make_unique<CSoundElement>();
    e->m_id = 7;
    e->SetNames("Beep", "b");
    e->m_folderId = 2;
    e->SetExportMode(SourceQuality);
    // The element takes over this raw pointer in SetSoundInstance below, so nothing here deletes
    // it.
    CSoundImpl* s = CreateSoundIns();
    s->m_formatCode = 2;
    s->m_rateCode = 3;
    s->m_is16Bit = 1;
    s->m_isStereo = 1;
    s->m_sampleCount = 1152;
    s->m_seekSamples = -5;
    s->m_data = {0x0A, 0x0B, 0x0C};
    // Larger than the three data bytes, so that capacity and data length cannot be mistaken for
    // each other in the record.
    s->SetCapacity(10);
    // The analysed rates differ from the format set below (44100 against 22050 Hz, 128000 bit/s
    // against 64 kbit/s), so swapping the two would show.
    s->m_rate = 44100;
    s->m_bitRate = 128000;
    e->SetSoundInstance(s);
    e->SetFormat({22050, 64, 1});
    return e;
}

// Numbers are little-endian and strings start with a length byte: 1152 is 0x480, stored as 0x80,
// 4, 0, 0. The record is 60 bytes long. The data length starts at byte 29, the data at 33, the
// capacity at 36 and the analysed rates at 52; the tests below cut and patch it by these offsets.
const Bytes kFullRecord = {
    7,    0,    0,   0,                                    // id
    4,    'B',  'e', 'e', 'p',                             // name
    1,    'b',                                             // path
    2,    0,    0,   0,                                    // folder id
    1,    0,    0,   0,                                    // export mode
    2,    3,    1,   1,                                    // format code, rate code, 16-bit, stereo
    0x80, 4,    0,   0,                                    // sample count 1152
    0xFB, 0xFF,                                            // seek samples -5
    3,    0,    0,   0,   0x0A, 0x0B, 0x0C,                // data
    10,   0,    0,   0,                                    // recorded capacity
    0x22, 0x56, 0,   0,   64,   0,    0,    0, 1, 0, 0, 0, // format 22050 Hz, 64 kbit/s, 1 channel
    0x44, 0xAC, 0,   0,   0,    0xF4, 1,    0,             // analysed 44100 Hz, 128000 bit/s
};

TEST(SoundElementTest, RecordLayout) {
    auto e = FullSound();
    EXPECT_EQ(StoreBytes(*e), kFullRecord);

    // Loads the written-out bytes and not the stored ones, so a mistake made the same way in
    // storing and loading cannot cancel itself out.
    auto loaded = LoadBytes<CSoundElement>(kFullRecord);
    EXPECT_EQ(loaded->m_id, 7);
    EXPECT_EQ(loaded->m_name, "Beep");
    EXPECT_EQ(loaded->m_path, "b");
    EXPECT_EQ(loaded->m_folderId, 2);
    EXPECT_EQ(loaded->m_exportMode, SourceQuality);
    ASSERT_NE(loaded->GetFormat(), nullptr);
    EXPECT_EQ(*loaded->GetFormat(), (SoundFormat{22050, 64, 1}));
    const CSoundImpl* s = loaded->GetSound();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_data, (Bytes{0x0A, 0x0B, 0x0C}));
    EXPECT_EQ(s->GetCapacity(), 10u);
    EXPECT_EQ(s->m_rate, 44100);
    EXPECT_EQ(s->m_bitRate, 128000);
    EXPECT_TRUE(loaded->IsSameSound(*e));
    EXPECT_EQ(StoreBytes(*loaded), kFullRecord);
}

TEST(SoundElementTest, OlderComponentFormatsReadTheAnalysedRatesOnlyUnderSchema3) {
    for (int schema : {0, 1, 3}) {
        SCOPED_TRACE(schema);
        // Puts loading into the older format for this pass of the loop only; in that format the
        // schema decides whether the last fields are read.
        OldFormatScope old;
        Bytes bytes = kFullRecord;
        CArchive ar(CArchive::Mode::Load, bytes);
        CSoundElement e;
        e.Serialize(ar, schema);
        // The two analysed rates are 4 bytes each at the end of the record. Under schemas 0 and 1
        // these 8 bytes stay unread and both rates keep the value 0.
        EXPECT_EQ(ar.Remaining(), schema == 3 ? 0u : 8u);
        EXPECT_EQ(e.GetSound()->m_rate, schema == 3 ? 44100 : 0);
        EXPECT_EQ(e.GetSound()->m_bitRate, schema == 3 ? 128000 : 0);
    }
}

TEST(SoundElementTest, ACutRecordFailsAndLeavesTheElementAsItWas) {
    // The cuts fall inside the id, the data length, the capacity and the last analysed rate.
    for (size_t cut : {size_t(3), size_t(30), size_t(37), kFullRecord.size() - 1}) {
        SCOPED_TRACE(cut);
        Bytes bytes(kFullRecord.begin(), kFullRecord.begin() + int64_t(cut));
        CArchive ar(CArchive::Mode::Load, bytes);
        CSoundElement e;
        try {
            // Schema 0 does not skip the analysed rates here, since no OldFormatScope is active;
            // that is why losing just the last byte is an error.
            e.Serialize(ar, 0);
            ADD_FAILURE() << "no error";
        } catch (const quarnel::ArchiveError& error) {
            EXPECT_EQ(error.GetCause(), quarnel::ArchiveError::EndOfFile);
        }
        // Both stay null even when the cut comes after the data and the format, so a half-read
        // sound never reaches the element.
        EXPECT_EQ(e.GetSound(), nullptr);
        EXPECT_EQ(e.GetFormat(), nullptr);
    }
    // A length beyond the file is refused before any buffer is made.
    Bytes huge = kFullRecord;
    // Byte 32 is the top byte of the data length, which then reads as 0xFF000003, far beyond the
    // 60 bytes of the record.
    huge[32] = 0xFF;
    huge[33] = 0xFF;
    huge[34] = 0xFF;
    huge[35] = 0xFF;
    CArchive ar(CArchive::Mode::Load, huge);
    CSoundElement e;
    EXPECT_THROW(e.Serialize(ar, 0), quarnel::ArchiveError);
}

TEST(SoundElementTest, EmptySoundsAndTheDefaultElement) {
    CSoundElement a, b;
    // The name is what follows the last slash or backslash, while the path is kept whole. The
    // element gets an empty sound and a default format straight away.
    a.LoadFile("/music/loops/drum.wav");
    b.LoadFile("C:\\music\\drum.wav");
    EXPECT_EQ(a.m_name, "drum.wav");
    EXPECT_EQ(b.m_name, "drum.wav");
    EXPECT_EQ(a.m_path, "/music/loops/drum.wav");
    EXPECT_EQ(a.m_id, -1);
    EXPECT_EQ(a.m_exportMode, PublishSettings);
    ASSERT_NE(a.GetFormat(), nullptr);
    EXPECT_EQ(*a.GetFormat(), (SoundFormat{44100, 96, 2}));
    ASSERT_NE(a.GetSound(), nullptr);
    EXPECT_EQ(a.GetSound()->GetDataLength(), 0u);
    EXPECT_TRUE(a.IsSameSound(b)) << "two empty sounds with equal settings";

    const Bytes stored = StoreBytes(a);
    // id, name, path, folder, mode, four codes, sample count, seek, n = 0 and no data, capacity, format,
    // analysed rates
    EXPECT_EQ(stored.size(), 4u + 9 + 22 + 4 + 4 + 4 + 4 + 2 + 4 + 4 + 12 + 8);
    auto loaded = LoadBytes<CSoundElement>(stored);
    EXPECT_TRUE(loaded->IsSameSound(a));

    CSoundElement plain;
    plain.LoadFile("plain");
    EXPECT_EQ(plain.m_name, "plain");
    // Without LoadFile an element has neither sound nor format, and its id is 0 instead of -1. It
    // must still survive being stored and loaded.
    CSoundElement none;
    EXPECT_EQ(none.GetSound(), nullptr);
    EXPECT_EQ(none.GetFormat(), nullptr);
    EXPECT_EQ(none.m_id, 0);
    ExpectRoundTrip(none);
}

TEST(SoundElementTest, IsSameSoundComparesSettingsAndData) {
    auto base = FullSound();
    // Each entry changes a single property on a fresh clone, so a property left out of the
    // comparison fails under its own name. The added data byte leaves the first three alone, and
    // the changed byte keeps the length, so length and contents are tested apart.
    const std::vector<std::pair<const char*, std::function<void(CSoundElement&)>>> changes = {
        {"export mode", [](CSoundElement& e) { e.SetExportMode(CustomQuality); }},
        {"format",
         [](CSoundElement& e) {
             e.SetFormat({22050, 64, 2});
         }},
        {"format code", [](CSoundElement& e) { e.GetSound()->m_formatCode = 1; }},
        {"rate code", [](CSoundElement& e) { e.GetSound()->m_rateCode = 2; }},
        {"16-bit flag", [](CSoundElement& e) { e.GetSound()->m_is16Bit = 0; }},
        {"stereo flag", [](CSoundElement& e) { e.GetSound()->m_isStereo = 0; }},
        {"sample count", [](CSoundElement& e) { e.GetSound()->m_sampleCount = 1; }},
        {"seek samples", [](CSoundElement& e) { e.GetSound()->m_seekSamples = 0; }},
        {"data length", [](CSoundElement& e) { e.GetSound()->m_data.push_back(0); }},
        {"data bytes", [](CSoundElement& e) { e.GetSound()->m_data[1] = 0; }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        auto other = base->Clone();
        change(*other);
        EXPECT_FALSE(base->IsSameSound(*other));
    }
    // The opposite check: these four changes together must leave the sounds equal.
    auto other = base->Clone();
    other->GetSound()->SetCapacity(99);
    other->GetSound()->m_rate = 1;
    other->GetSound()->m_bitRate = 2;
    other->m_name = "another name";
    EXPECT_TRUE(base->IsSameSound(*other)) << "capacity, analysed rates and names are not compared";
}

TEST(SoundElementTest, CloneOwnsItsOwnSoundAndFormat) {
    auto original = FullSound();
    // The linkage is not in the stored record, so a clone made by storing and loading alone would
    // lose it.
    original->m_linkage.ParseFrom("1Beep");
    std::unique_ptr<CSoundElement> copy = original->Clone();
    ASSERT_NE(copy->GetSound(), original->GetSound());
    ASSERT_NE(copy->GetFormat(), original->GetFormat());
    EXPECT_TRUE(copy->IsSameSound(*original));
    EXPECT_EQ(copy->m_id, 7);
    EXPECT_EQ(copy->m_folderId, 2);
    EXPECT_EQ(copy->m_linkage.GetIdentifier(), "Beep");
    // With the original gone, the copy can only read its data and format correctly if it has its
    // own.
    original.reset();
    EXPECT_EQ(copy->GetSound()->m_data, (Bytes{0x0A, 0x0B, 0x0C}));
    EXPECT_EQ(*copy->GetFormat(), (SoundFormat{22050, 64, 1}));
}

TEST(SoundElementTest, SetSoundInstanceKeepsTheSameSound) {
    CSoundElement e;
    e.LoadFile("a.mp3");
    CSoundImpl* held = e.GetSound();
    held->m_data = {1};
    // Passing in the sound already held must not free it first, or the element would be left with
    // a dangling pointer.
    e.SetSoundInstance(held);
    EXPECT_EQ(e.GetSound(), held);
    EXPECT_EQ(held->m_data, (Bytes{1})) << "not freed";
    CSoundImpl* replacement = CreateSoundIns();
    e.SetSoundInstance(replacement);
    EXPECT_EQ(e.GetSound(), replacement);
    // Replaces the default format that LoadFile set, 44100 Hz, 96 kbit/s and 2 channels.
    e.SetFormat({11025, 8, 1});
    EXPECT_EQ(*e.GetFormat(), (SoundFormat{11025, 8, 1}));
}

} // namespace
