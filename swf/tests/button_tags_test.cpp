#include "swf/action_text.h"
#include "swf/character_builder.h"
#include "swf/model/shape.h"
#include "swf/model/sound.h"
#include "swf/tags/button_tags.h"
#include "swf/tags/tag_catalogue.h"
#include "test_util.h"

#include <gtest/gtest.h>

namespace {

using SWFMovieData::ButtonRecord;
using SWFMovieData::CBtn;
using SWFMovieData::CSymbol;
using SWFMovieData::SoundInfo;
using swftest::Bytes;
using swftest::Hex;
using swftest::ToHex;

struct TestSound : SWFMovieData::CSound {};

// The decompiler seam, recording what it was given.
struct Decompiled {
    // Static, so entries outlive a test; a test clears it before the parse whose calls it checks.
    static inline std::vector<std::string> calls;
    static std::string Run(const uint8_t* code, uint32_t length, int kind, int version, int) {
        calls.push_back(ToHex(code, length) + " kind " + std::to_string(kind) + " v" + std::to_string(version));
        return "text";
    }
};

// symbols must stay declared before builder, which is constructed from it. The tests rely on the
// builder seeing symbols added later.
struct Movie {
    CCharacterBuilder::SymbolList symbols;
    CCharacterBuilder builder{symbols};

    // The reference is taken before the pointer is moved and stays valid as the list grows,
    // because the object itself does not move.
    template <class T> T& Add(uint16_t id) {
        auto s = std::make_unique<T>();
        s->m_id = id;
        T& ref = *s;
        symbols.push_back(std::move(s));
        return ref;
    }
};

TEST(ButtonTags, DefineButton2BodiesBothWays) {
    struct Case {
        const char* name;
        const char* actions;
        // In the first case the offset 0B 00 is 11, counted from its own place at byte 3, so the
        // actions begin at byte 14, just past the zero that ends the records. Without actions the
        // offset is 0.
        const char* body;
    } cases[] = {
        {"with condition actions", "00 00 08 00 07 00", "01 00 00 0B 00 0F 05 00 01 00 04 00 00 00 00 00 08 00 07 00"},
        {"without actions", "", "01 00 00 00 00 0F 05 00 01 00 04 00 00 00"},
    };
    ActionDecompiler previous = SetActionDecompiler(&Decompiled::Run);
    for (const Case& c : cases) {
        Movie movie;
        movie.Add<SWFMovieData::CShape>(5);
        CBtn button;
        ButtonRecord r;
        r.stateFlags = 0x0F;
        r.characterId = 1; // symbol index
        r.depth = 1;
        button.m_records = {r};
        const Bytes actions = Hex(c.actions);
        button.m_actions.Assign(actions);
        TagDefineButton2 tag;
        tag.SetCharacterId(1);
        ASSERT_EQ(tag.Build(button, movie.builder), 1) << c.name;
        EXPECT_EQ(swftest::BodyHex(tag), c.body) << c.name;

        Decompiled::calls.clear();
        auto read = swftest::TagOf<TagDefineButton2>(34, Hex(c.body));
        CBtn back;
        ASSERT_EQ(read->Parse(back, 7), 1) << c.name;
        EXPECT_EQ(back.m_id, 1);
        ASSERT_EQ(back.m_records.size(), 1u);
        EXPECT_EQ(back.m_records[0].stateFlags, 0x0F);
        EXPECT_EQ(back.m_records[0].characterId, 5);
        EXPECT_EQ(back.m_records[0].depth, 1);
        EXPECT_EQ(back.m_dependencies, std::vector<int32_t>{5});
        EXPECT_EQ(ToHex(back.m_actions.Data(), back.m_actions.Length()), c.actions) << c.name;
        if (actions.empty()) {
            EXPECT_TRUE(Decompiled::calls.empty());
            EXPECT_EQ(back.m_actionScript, "");
        } else {
            EXPECT_EQ(Decompiled::calls, std::vector<std::string>{std::string(c.actions) + " kind 1 v7"});
            EXPECT_EQ(back.m_actionScript, "text");
        }
    }
    SetActionDecompiler(previous);
}

TEST(ButtonTags, RecordsKeepTheirTransformsAndRefuseUnknownSymbols) {
    Movie movie;
    movie.Add<SWFMovieData::CShape>(3);
    movie.Add<SWFMovieData::CShape>(9);
    CBtn button;
    button.m_trackAsMenu = true;
    ButtonRecord a;
    a.stateFlags = ButtonRecord::kHitTest;
    a.characterId = 2;
    a.depth = 7;
    // Halves and whole numbers survive the fixed-point fields of the format without rounding, so
    // the checks below can compare exactly.
    a.matrix = swftest::MatrixOf(2, 0.5f, -0.5f, 1.5f, 200, -40);
    a.colorTransform.redMultiplier = 0.5f;
    a.colorTransform.alphaAdd = -128;
    ButtonRecord b;
    b.stateFlags = ButtonRecord::kUp | ButtonRecord::kOver;
    b.characterId = 1;
    button.m_records = {a, b};
    TagDefineButton2 tag;
    ASSERT_EQ(tag.Build(button, movie.builder), 1);
    auto read = swftest::TagOf<TagDefineButton2>(34, swftest::BodyOf(tag));
    CBtn back;
    ASSERT_EQ(read->Parse(back, 6), 1);
    EXPECT_TRUE(back.m_trackAsMenu);
    ASSERT_EQ(back.m_records.size(), 2u);
    EXPECT_EQ(back.m_records[0].characterId, 9);
    EXPECT_EQ(back.m_records[0].matrix.rotateSkew0, 0.5f);
    EXPECT_EQ(back.m_records[0].matrix.translateX, 200);
    EXPECT_EQ(back.m_records[0].colorTransform.redMultiplier, 0.5f);
    EXPECT_EQ(back.m_records[0].colorTransform.alphaAdd, -128);
    EXPECT_EQ(back.m_records[1].characterId, 3);
    EXPECT_EQ(back.m_records[1].stateFlags, 3);
    // Dependencies follow the order of the records, not that of the symbol list.
    EXPECT_EQ(back.m_dependencies, (std::vector<int32_t>{9, 3}));

    button.m_records[1].characterId = 3; // beyond the symbol list
    TagDefineButton2 bad;
    EXPECT_THROW(bad.Build(button, movie.builder), std::out_of_range);
}

TEST(ButtonTags, DefineButtonActionsGoAsReleaseActions) {
    ActionDecompiler previous = SetActionDecompiler(&Decompiled::Run);
    Decompiled::calls.clear();
    // id 4; one record (up, character 2, depth 1, identity matrix); end; the actions Stop, End
    auto read = swftest::TagOf<TagDefineButton>(7, Hex("04 00 01 02 00 01 00 00 00 07 00"));
    CBtn back;
    ASSERT_EQ(read->Parse(back, 5), 1);
    EXPECT_EQ(back.m_id, 4);
    ASSERT_EQ(back.m_records.size(), 1u);
    EXPECT_EQ(back.m_records[0].characterId, 2);
    // A DefineButton record stores no colour transform, so the multiplier keeps its neutral 1.
    EXPECT_EQ(back.m_records[0].colorTransform.redMultiplier, 1.0f);
    EXPECT_EQ(Decompiled::calls, std::vector<std::string>{"07 00 kind 3 v5"});
    SetActionDecompiler(previous);
}

TEST(ButtonTags, BadBodiesAreRefused) {
    const char* bodies[] = {
        "01 00 00 20 00 00",          // action offset beyond the body
        "01 00 00 00 00 0F 05 00 01", // record cut short
        "01 00 00 00 00 0F",          // no end byte
    };
    // Parse reports a malformed body by returning 0, whereas Build throws on a bad symbol index.
    // In the first body, offset 32 from byte 3 points to byte 35 of only 6.
    for (const char* body : bodies) {
        auto read = swftest::TagOf<TagDefineButton2>(34, Hex(body));
        CBtn back;
        EXPECT_EQ(read->Parse(back, 7), 0) << body;
    }
}

TEST(ButtonTags, DefineButtonSoundBothWays) {
    Movie movie;
    movie.Add<CBtn>(1);
    movie.Add<TestSound>(7);
    movie.Add<SWFMovieData::CShape>(8);
    CBtn button;
    button.m_sounds[1].soundIndex = 2;
    button.m_sounds[1].sync = SoundInfo::kStop;
    SoundInfo& full = button.m_sounds[2];
    full.soundIndex = 2;
    full.noMultiple = 1;
    full.inPoint = 100;
    full.outPoint = 200;
    full.loopCount = 3;
    // With all the optional parts set the flag byte is 1F: 10 for no multiple, 08 envelope, 04
    // loops, 02 out point and 01 in point.
    full.envelope = {{44100, 32768, 0}};
    const char* body = "01 00 00 00 07 00 20 07 00 1F 64 00 00 00 C8 00 00 00 03 00 01 44 AC 00 00 00 80 00 00 00 00";
    TagDefineButtonSound tag;
    ASSERT_EQ(WriteButtonSound(tag, button, movie.builder, 1), 1);
    EXPECT_EQ(tag.GetCode(), 17u);
    EXPECT_EQ(swftest::BodyHex(tag), body);

    auto read = swftest::TagOf<TagDefineButtonSound>(17, Hex(body));
    ASSERT_EQ(read->Read(movie.symbols), 1);
    const auto& target = static_cast<CBtn&>(*movie.symbols[0]);
    // After an import the references are character ids.
    button.m_sounds[1].soundIndex = button.m_sounds[2].soundIndex = 7;
    EXPECT_EQ(target.m_sounds[0], SoundInfo());
    EXPECT_EQ(target.m_sounds[1], button.m_sounds[1]);
    // full is a reference into button, so it too now holds id 7 in place of index 2.
    EXPECT_EQ(target.m_sounds[2], full);
    EXPECT_EQ(target.m_sounds[3], SoundInfo());

    // A reference to a shape reads as no sound; the sound info behind it is stepped over.
    auto shapeRef = swftest::TagOf<TagDefineButtonSound>(17, Hex("01 00 08 00 20 07 00 10 00 00 00 00"));
    ASSERT_EQ(shapeRef->Read(movie.symbols), 1);
    // Had the info byte 20 not been skipped, the next reference would have been read from 20 07 as
    // 0x0720 instead of 7.
    EXPECT_EQ(target.m_sounds[0].soundIndex, 0);
    EXPECT_EQ(target.m_sounds[1].soundIndex, 7);
    EXPECT_EQ(target.m_sounds[1].noMultiple, 1);
}

TEST(ButtonTags, ButtonSoundCountsAndSilence) {
    Movie movie;
    movie.Add<TestSound>(3);
    CBtn silent;
    TagDefineButtonSound none;
    EXPECT_EQ(WriteButtonSound(none, silent, movie.builder, 2), 0);
    EXPECT_EQ(none.GetBuffer(), nullptr);

    // The envelope count is one byte: the first 255 of 300 points are written.
    CBtn button;
    button.m_sounds[0].soundIndex = 1;
    for (uint32_t i = 0; i < 300; ++i)
        button.m_sounds[0].envelope.push_back({i, 1, 2});
    TagDefineButtonSound tag;
    ASSERT_EQ(WriteButtonSound(tag, button, movie.builder, 2), 1);
    EXPECT_EQ(ToHex(tag.GetBody(), 6), "02 00 03 00 08 FF");
    // Button id, sound id, flag and count bytes, 255 points of 8 bytes, then 2 zero bytes for each
    // of the three silent slots: 2052 in all.
    EXPECT_EQ(tag.GetLength(), 2u + 2 + 2 + 255 * 8 + 6);
    // Read finds its target by the button id in the body, so a button with id 2 has to be in the
    // list by now.
    movie.symbols.push_back(std::make_unique<CBtn>());
    movie.symbols.back()->m_id = 2;
    auto read = swftest::TagOf<TagDefineButtonSound>(17, swftest::BodyOf(tag));
    ASSERT_EQ(read->Read(movie.symbols), 1);
    const auto& back = static_cast<CBtn&>(*movie.symbols[1]);
    ASSERT_EQ(back.m_sounds[0].envelope.size(), 255u);
    EXPECT_EQ(back.m_sounds[0].envelope[254].position, 254u);
}

} // namespace
