// The character builder: which definitions are written, under which ids, in which order.
#include "movie_fixtures.h"
#include "swf/character_builder.h"
#include "swf/model/font_record.h"
#include "swf/model/sound.h"
#include "swf/tags/font_tags.h"
#include "swf/tags/shape_tags.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace swftest;

struct TestSound : CSound {
    TestSound() { m_data = {1, 2, 3}; }
};

// Adds a 2 by 2 picture of 4-byte pixels: the stride is 2 x 4 = 8 and two rows make 16 bytes, so
// these numbers must change together. Returns the symbol index, counted from 1.
int AddBitmap(TestMovie& t) {
    auto picture = std::make_unique<CPicture>();
    picture->m_compression = CPicture::kLossless;
    picture->m_image = std::make_unique<PictureBitmap>();
    PictureBitmap& image = *picture->m_image;
    image.format = PictureBitmap::kRgb32;
    image.width = image.height = 2;
    image.stride = 8;
    image.pixels.assign(16, 0x80);
    return t.Add(std::move(picture));
}

// Adds a shape with one clipped bitmap fill per entry, each naming its bitmap by symbol index. The
// style set is fixed and names the first fill, so at least one entry is needed.
int AddShapeWithBitmaps(TestMovie& t, std::initializer_list<int> bitmaps) {
    auto shape = std::make_unique<CShape>();
    for (int bitmap : bitmaps) {
        FillStyleRecord fill;
        fill.type = FillStyleRecord::kClippedBitmap;
        fill.bitmap = uint16_t(bitmap);
        shape->m_fillStyles.push_back(fill);
    }
    shape->m_styleSets.push_back({0, 0, 1});
    shape->m_points = {TestMovie::Point(0, 0, ShapePoint::kMoveTo, 1), TestMovie::Point(100, 0),
                       TestMovie::Point(0, 0)};
    return t.Add(std::move(shape));
}

// bytes sums what DefineCharacter returned, while appended is what reached the buffer. Tests
// compare the two to show that the return value also counts definitions written ahead of the
// requested one.
struct Written {
    std::vector<std::string> tags;
    uint64_t bytes = 0;
    uint64_t appended = 0;
};

// Each call starts a new builder, so nothing counts as already defined, while the indices of one
// call share builder and buffer. Writing also stores the ids it gives in the movie's symbols.
Written Define(TestMovie& t, std::initializer_list<int> indices, int mode = CCharacterBuilder::kFreshIds) {
    CCharacterBuilder builder;
    builder.Init(t.movie.get(), mode);
    BufManager out;
    Written w;
    for (int index : indices)
        w.bytes += builder.DefineCharacter(size_t(index), out);
    w.appended = out.TotalLength();
    w.tags = Describe(Joined(out));
    return w;
}

// The bitmap ids a written shape's fills carry.
std::vector<uint16_t> WrittenFillBitmaps(TestMovie& t, int shapeIndex) {
    CCharacterBuilder builder;
    builder.Init(t.movie.get(), 0);
    BufManager out;
    builder.DefineCharacter(size_t(shapeIndex), out);
    const std::vector<uint8_t> bytes = Joined(out);
    std::vector<uint16_t> ids;
    for (const TagRecord& r : Records(bytes.data(), bytes.size())) {
        // The bitmaps a shape needs are written ahead of it, so their records are passed over.
        // Parsing does not turn ids into indices, so the fills show just what was written.
        if (r.code != TagDefineShape3::kCode)
            continue;
        TagDefineShape3 tag(r);
        CShape shape;
        tag.Parse(shape);
        for (const auto& fill : shape.m_fillStyles)
            ids.push_back(fill.bitmap);
    }
    return ids;
}

// The shape defined first gets id 1 although it stands second in the movie.
TEST(CharacterBuilder, IdsFollowTheOrderOfWriting) {
    TestMovie t;
    const int first = t.AddRectangle(0xFF0000FF), second = t.AddRectangle(0x00FF00FF);
    const Written w = Define(t, {second, first});
    EXPECT_EQ(w.tags, (std::vector<std::string>{"DefineShape3 #1", "DefineShape3 #2"}));
    EXPECT_EQ(t.At(second).m_id, 1);
    EXPECT_EQ(t.At(first).m_id, 2);
}

TEST(CharacterBuilder, BitmapsOfFillsComeFirstAndTheMovieKeepsItsIndices) {
    struct Case {
        const char* name;
        int bitmaps; // distinct bitmaps
        bool shared; // both fills name the first
        std::vector<std::string> tags;
        std::vector<uint16_t> fillIds;
    } cases[] = {
        {"two fills, two bitmaps", 2, false, {"DefBitsLossless #1", "DefBitsLossless #2", "DefineShape3 #3"}, {1, 2}},
        {"two fills, one bitmap", 1, true, {"DefBitsLossless #1", "DefineShape3 #2"}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestMovie t;
        t.AddRectangle(0xFFFFFFFF); // the bitmaps' indices then differ from their ids
        // With the rectangle at index 1, this bitmap has index 2 but is written as id 1. A fill
        // written with its index unchanged would therefore show 2 instead of 1.
        const int a = AddBitmap(t);
        const int b = c.bitmaps > 1 ? AddBitmap(t) : a;
        const int shape = AddShapeWithBitmaps(t, {a, c.shared ? a : b});
        const Written w = Define(t, {shape});
        EXPECT_EQ(w.tags, c.tags);
        EXPECT_EQ(w.bytes, w.appended);
        // The symbol indices stay in the movie, so that it can be written again.
        const auto& fills = static_cast<const CShape&>(t.At(shape)).m_fillStyles;
        EXPECT_EQ(fills[0].bitmap, a);
        EXPECT_EQ(fills[1].bitmap, c.shared ? a : b);
        // This writes the same movie a second time with a new builder, so it would also fail if
        // the first writing had replaced the fills' indices by ids.
        EXPECT_EQ(WrittenFillBitmaps(t, shape), c.fillIds);
    }
}

// A shape packed ahead of writing gives the record the unpacked shape gives, under the id of its turn,
// and lets go of its outline; a shape with a bitmap fill stays as it is.
TEST(CharacterBuilder, APackedShapeWritesTheRecordOfTheShapeItWas) {
    const auto make = [](TestMovie& t, int kind) {
        auto shape = std::make_unique<CShape>();
        using P = TestMovie;
        FillStyleRecord fill;
        fill.red = 200;
        switch (kind) {
        case 0: // nothing at all
            break;
        case 1: // a gradient fill and a wide line, curves bulging out of the box
            fill.type = FillStyleRecord::kRadialGradient;
            fill.matrix.scaleX = fill.matrix.scaleY = 0.25f;
            fill.gradient.stops = {{0, 255, 0, 0, 255}, {128, 0, 255, 0, 128}, {255, 0, 0, 255, 0}};
            shape->m_fillStyles = {fill};
            shape->m_lineStyles = {{60, 1, 2, 3, 255}};
            shape->m_styleSets = {{1, 0, 1}};
            // The end points span only y 70 to 80, yet the first curve passes y = 70/4 - 900/2 +
            // 80/4 = -412.5 at its middle, so bounds taken from the end points alone would be too
            // small.
            shape->m_points = {P::Point(-500, 70, ShapePoint::kMoveTo, 1), P::Point(0, -900, ShapePoint::kControl),
                               P::Point(700, 80), P::Point(100, 2000, ShapePoint::kControl), P::Point(-500, 70)};
            break;
        case 2: // two regions under their own style sets, a hole, a delta edge and a long one
            shape->m_fillStyles = {fill, fill};
            shape->m_fillStyles[1].blue = 9;
            shape->m_styleSets = {{0, 0, 1}, {0, 2, 0}};
            // The edge of 40000 does not fit 16 signed bits and needs 17, the widest an SWF edge
            // record allows with its 4-bit size field plus 2.
            shape->m_points = {P::Point(0, 0, ShapePoint::kMoveTo, 1), P::Point(40000, 0), P::Point(0, 300),
                               P::Point(10, 10, ShapePoint::kMoveTo), P::Point(5, 5, ShapePoint::kDelta),
                               P::Point(0, 0, ShapePoint::kMoveTo, 2), P::Point(-30, -30)};
            break;
        }
        return t.Add(std::move(shape));
    };
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        TestMovie plain, packed;
        for (TestMovie* t : {&plain, &packed}) {
            t->AddRectangle(0xFF00FFFF); // written first: the shape's id is 2
            make(*t, kind);
        }
        auto& shape = static_cast<CShape&>(packed.At(2));
        ASSERT_TRUE(PackShape(shape));
        EXPECT_TRUE(shape.m_points.empty() && shape.m_fillStyles.empty() && shape.m_styleSets.empty());
        CCharacterBuilder fromPlain, fromPacked;
        fromPlain.Init(plain.movie.get(), 0);
        fromPacked.Init(packed.movie.get(), 0);
        BufManager expected, got;
        // The rectangle has to be defined first in both movies. The packed body was made before
        // its id was known, so id 2 must go in at the time of writing.
        for (size_t index : {1u, 2u}) {
            EXPECT_EQ(fromPlain.DefineCharacter(index, expected), fromPacked.DefineCharacter(index, got));
        }
        EXPECT_EQ(Joined(got), Joined(expected));
        EXPECT_EQ(Describe(Joined(got)).back(), "DefineShape3 #2");
    }
    TestMovie t;
    const int bitmapShape = AddShapeWithBitmaps(t, {AddBitmap(t)});
    auto& shape = static_cast<CShape&>(t.At(bitmapShape));
    // A bitmap fill holds a symbol index that becomes an id only at writing, so a body made ahead
    // could not carry it. PackShape returns false and must leave the outline in place.
    EXPECT_FALSE(PackShape(shape));
    EXPECT_EQ(shape.m_points.size(), 3u);
    EXPECT_EQ(shape.m_packedBody, nullptr);
}

// DefineCharacter follows references downwards: the sprite's placement leads to the button, the
// button's record to the shape and its sound slot to the sound. DefineButtonSound names the button
// by id, so it comes after DefineButton2.
TEST(CharacterBuilder, ASpriteWritesItsButtonsCharactersAndSoundsBeforeItself) {
    TestMovie t;
    const int shape = t.AddRectangle(0xFF0000FF);
    const int sound = t.Add(std::make_unique<TestSound>());
    auto button = std::make_unique<CBtn>();
    ButtonRecord record;
    record.stateFlags = ButtonRecord::kUp | ButtonRecord::kHitTest;
    record.characterId = uint16_t(shape);
    record.depth = 1;
    button->m_records.push_back(record);
    button->m_sounds[CBtn::kOverUpToOverDown].soundIndex = uint16_t(sound);
    const int buttonIndex = t.Add(std::move(button));
    int sprite = 0;
    AddPlacement(AddFrame(AddLayer(t.AddSprite(sprite), 1), 1), buttonIndex);
    const Written w = Define(t, {sprite});
    EXPECT_EQ(w.tags, (std::vector<std::string>{"DefineShape3 #1", "DefineSound #2", "DefineButton2 #3",
                                                "DefineButtonSound", "DefineSprite #4"}));
    EXPECT_EQ(w.bytes, w.appended);
}

// The leading 0 is a marker and is not exported itself. The names starting with 1 or L and the
// empty one give the definition alone. The byte count has to include the export tag.
TEST(CharacterBuilder, ExportNamesWithTheMarker0AreExportedRightAfterTheDefinition) {
    struct Case {
        const char* exportName;
        std::vector<std::string> tags;
    } cases[] = {
        {"0Logo", {"DefineShape3 #1", "ExportAssets 1=Logo"}},
        {"1Logo", {"DefineShape3 #1"}},
        {"", {"DefineShape3 #1"}},
        {"Logo", {"DefineShape3 #1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exportName);
        TestMovie t;
        const int shape = t.AddRectangle(0xFF0000FF);
        t.At(shape).m_exportName = c.exportName;
        const Written w = Define(t, {shape});
        EXPECT_EQ(w.tags, c.tags);
        EXPECT_EQ(w.bytes, w.appended);
    }
}

// The first field brings in the font record, and its spelling stays; the second field matches it
// in spite of the case. The record is appended to the movie's own symbols, hence one more than
// before.
TEST(CharacterBuilder, FontNamesDifferingInCaseShareOneFontRecord) {
    TestMovie t;
    int fields[2];
    const char* names[2] = {"DejaVu Sans", "dejavu sans"};
    for (int i = 0; i < 2; ++i) {
        auto field = std::make_unique<CTextField>();
        field->m_textKind = CTextField::kEdit;
        field->m_fontName = names[i];
        field->m_initialText = i ? "B" : "A";
        field->m_glyphSets = {"Uppercase"};
        field->m_bounds = {0, 2000, 0, 400};
        fields[i] = t.Add(std::move(field));
    }
    const size_t before = t.Property().m_symbols.size();
    const Written w = Define(t, {fields[0], fields[1]});
    EXPECT_EQ(w.tags, (std::vector<std::string>{"DefineFont2 #1", "DefineEditText #2", "DefineEditText #3"}));
    ASSERT_EQ(t.Property().m_symbols.size(), before + 1);
    const auto& font = static_cast<const FontRecord&>(*t.Property().m_symbols.back());
    EXPECT_EQ(font.m_fontName, "DejaVu Sans");
    // Both texts, A and B, lie within the uppercase letters, so the count stays at 26.
    EXPECT_EQ(font.CharacterCount(), 26u);
}

// A symbol without a tag of its own returns 0 bytes yet is marked as defined. With one symbol in
// the movie, defining index 2 throws, while IsDefined answers false for 0 and 99 without throwing.
TEST(CharacterBuilder, PlainSymbolsWriteNothingAndStayDefined) {
    TestMovie t;
    const int plain = t.Add(std::make_unique<CSymbol>());
    CCharacterBuilder builder;
    builder.Init(t.movie.get(), 0);
    BufManager out;
    EXPECT_EQ(builder.DefineCharacter(size_t(plain), out), 0u);
    EXPECT_TRUE(builder.IsDefined(size_t(plain)));
    EXPECT_EQ(out.Count(), 0u);
    EXPECT_THROW(builder.DefineCharacter(size_t(plain) + 1, out), std::out_of_range);
    EXPECT_FALSE(builder.IsDefined(0));
    EXPECT_FALSE(builder.IsDefined(99));
}

TEST(CharacterBuilder, KeepModeWritesStoredTagsUnchangedAndNewIdsAboveThem) {
    TestMovie t;
    // An imported shape with id 7, stored as it was read.
    const int fresh = t.AddRectangle(0x0000FFFF);
    TestMovie source;
    const int stored = source.AddRectangle(0xFF0000FF);
    CCharacterBuilder sourceBuilder;
    sourceBuilder.Init(source.movie.get(), 0);
    BufManager sourceOut;
    sourceBuilder.DefineCharacter(size_t(stored), sourceOut);
    std::vector<uint8_t> record = Joined(sourceOut);
    // A short tag header takes 2 bytes, so byte 2 is the low byte of the id; the high byte is
    // already 0, as the id was 1.
    record[2] = 7; // the character id in the stored body
    // Static so that the bytes outlive the tag made from them, which the movie holds until the
    // test ends. The assignment is separate because a static is initialised only once.
    static std::vector<uint8_t> kept;
    kept = record;
    const auto* bytes = &kept;
    TagRecord r;
    ASSERT_TRUE(ReadTagRecord(bytes->data(), bytes->size(), 0, r));
    auto imported = std::make_unique<CShape>();
    auto tag = std::make_unique<TagDefineShape3>(r);
    tag->Parse(*imported);
    imported->SetDefinition(std::move(tag));
    const int importedIndex = t.Add(std::move(imported));
    ASSERT_EQ(t.At(importedIndex).m_id, 7);

    // The rectangle has no stored tag, so it gets the highest id in the movie plus one: 7 + 1 = 8.
    const Written w = Define(t, {importedIndex, fresh}, CCharacterBuilder::kKeepIds);
    EXPECT_EQ(w.tags, (std::vector<std::string>{"DefineShape3 #7", "DefineShape3 #8"}));
    EXPECT_EQ(w.bytes, w.appended);
}

TEST(CharacterBuilder, FindSymbolIndexTriesTheNeighboursThenTheWholeList) {
    TestMovie t;
    // Id 4 stands at position 3, where id minus one points, but id 9 stands at position 2, so only
    // the full search finds it. The positions returned count from 0, with -1 for none.
    for (uint16_t id : {1, 2, 9, 4})
        t.At(t.AddRectangle(0)).m_id = id;
    CCharacterBuilder builder;
    builder.Init(t.movie.get(), CCharacterBuilder::kKeepIds);
    // The highest id, not that of the last symbol, which is 4.
    EXPECT_EQ(builder.LastId(), 9);
    EXPECT_EQ(builder.FindSymbolIndex(1), 0);
    EXPECT_EQ(builder.FindSymbolIndex(4), 3);
    EXPECT_EQ(builder.FindSymbolIndex(9), 2);
    EXPECT_EQ(builder.FindSymbolIndex(5), -1);
    EXPECT_EQ(builder.FindSymbolIndex(0), -1);
}

TEST(CharacterBuilder, MaxAdvanceInKeepModeReadsTheStoredFontsAdvances) {
    TestMovie t;
    auto font = std::make_unique<FontRecord>();
    font->m_advances = {100};
    // A stored DefineFont2 with layout whose one glyph advances 2048 (two em).
    const std::vector<uint8_t> body = {
        1,    0, CFontTagBase::kHasLayout,
        0,    1, 'F',
        1,    0, // id, flags, language, name, one glyph
        4,    0, 5,
        0,    // offset table, code table offset
        0x10, // the glyph: no bits, end
        'A',  // code
        0,    4, 0,
        1,    0, 0, // ascent, descent, leading
        0,    8,    // advance 2048
        0,    0, 0  // bounds, kerning count
    };
    // The long header form: 48 shifted left by 6, plus 0x3F, is 0x0C3F, stored low byte first,
    // then the length 25 in four bytes. Only the lowest length byte is filled in, so the body must
    // stay under 256 bytes.
    std::vector<uint8_t> record = {uint8_t(48 << 6 | 0x3F), uint8_t(48 >> 2), uint8_t(body.size()), 0, 0, 0};
    record.insert(record.end(), body.begin(), body.end());
    static std::vector<uint8_t> kept;
    kept = record;
    TagRecord r;
    ASSERT_TRUE(ReadTagRecord(kept.data(), kept.size(), 0, r));
    auto tag = std::make_unique<TagDefineFont2>(r);
    tag->Parse(*font, 7);
    font->SetDefinition(std::move(tag));
    t.Add(std::move(font));

    CCharacterBuilder fresh;
    fresh.Init(t.movie.get(), CCharacterBuilder::kFreshIds);
    CCharacterBuilder keep;
    keep.Init(t.movie.get(), CCharacterBuilder::kKeepIds);
    // 240 twips: 2048 x 240 / 1024 = 480, plus a pixel.
    EXPECT_EQ(keep.MaxAdvance(240), 500);
    // A builder with fresh ids works from the model's m_advances instead of the stored tag.
    EXPECT_EQ(fresh.MaxAdvance(240), PixelRoundedAdvance(static_cast<const FontRecord&>(t.At(1)).m_advances[0], 240));
}

} // namespace
