// The sprite parser: tag streams into layers, frame records, labels, sounds and symbols.
#include "movie_fixtures.h"
#include "swf/action_text.h"
#include "swf/character_builder.h"
#include "swf/sound/sound_impl.h"
#include "swf/sprite_parser.h"
#include "swf/tags/action_tags.h"
#include "swf/tags/morph_shape_tags.h"
#include "swf/tags/shape_tags.h"
#include "swf/tags/sound_tags.h"
#include "swf/tags/sprite_tags.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace swftest;

// A tag stream made tag by tag.
struct Stream {
    std::vector<uint8_t> bytes;

    // Appends header and body as the tag wrote them, so the tag must have been built before.
    // Returning the stream lets calls be chained in file order.
    Stream& Tag(TagBase& tag) {
        bytes.insert(bytes.end(), tag.GetBuffer(), tag.GetBuffer() + tag.GetTotalSize());
        return *this;
    }
    // Bytes go in untouched, so the caller writes the record header too.
    Stream& Raw(std::initializer_list<uint8_t> b) {
        bytes.insert(bytes.end(), b);
        return *this;
    }
    // Takes a rectangle from a movie of its own, where it is symbol 1, and writes it under the id
    // asked for; the two numbers are independent.
    Stream& Shape(uint16_t id) {
        TestMovie t;
        t.AddRectangle(0xFF0000FF);
        TagDefineShape3 tag;
        tag.SetCharacterId(id);
        tag.Build(static_cast<CShape&>(t.At(1)));
        return Tag(tag);
    }
    // A new placement: a character without the move flag. The matrix is written even for x = 0,
    // and a clip depth of 0 means that the field is left out.
    Stream& Place(uint16_t depth, uint16_t id, float x = 0, const char* name = nullptr, int clipDepth = 0) {
        TagPlaceObject2 tag;
        tag.Reset();
        tag.m_depth = depth;
        tag.m_hasCharacter = true;
        tag.m_characterId = id;
        tag.m_hasMatrix = true;
        tag.m_matrix = Translation(x, 0);
        if (name) {
            tag.m_hasName = true;
            tag.m_name = name;
        }
        if (clipDepth) {
            tag.m_hasClipDepth = true;
            tag.m_clipDepth = uint16_t(clipDepth);
        }
        tag.Build(7);
        return Tag(tag);
    }
    // Moves what already sits at the depth, so no character is named. The x is the new position,
    // not a distance from the old one.
    Stream& Move(uint16_t depth, float x) {
        TagPlaceObject2 tag;
        tag.Reset();
        tag.m_depth = depth;
        tag.m_move = tag.m_hasMatrix = true;
        tag.m_matrix = Translation(x, 0);
        tag.Build(7);
        return Tag(tag);
    }
    // Start and end shape are empty because only the frame count matters to the test that uses it,
    // and that comes from the ratios placed later.
    Stream& Morph(uint16_t id) {
        CMorphShape morph;
        morph.m_startShape = std::make_unique<CShape>();
        morph.m_endShape = std::make_unique<CShape>();
        TagDefineMorphShape tag;
        tag.SetCharacterId(id);
        tag.Build(morph);
        return Tag(tag);
    }
    Stream& Ratio(uint16_t depth, uint16_t ratio) {
        TagPlaceObject2 tag;
        tag.Reset();
        tag.m_depth = depth;
        tag.m_move = tag.m_hasRatio = true;
        tag.m_ratio = ratio;
        tag.Build(7);
        return Tag(tag);
    }
    Stream& Remove(uint16_t depth) {
        TagRemoveObject2 tag;
        tag.Build(depth);
        return Tag(tag);
    }
    Stream& Label(const char* text) {
        TagFrameLabel tag;
        tag.Build(text, 7);
        return Tag(tag);
    }
    Stream& Sound(uint16_t id) {
        TagStartSound tag;
        tag.Build(SoundInfo{}, id);
        return Tag(tag);
    }
    Stream& Show(int n = 1) {
        // A header is code << 6 | length in two bytes, low byte first. ShowFrame is code 1 without
        // a body, so 0x0040.
        for (int i = 0; i < n; ++i)
            Raw({0x40, 0x00});
        return *this;
    }
    Stream& End() { return Raw({0x00, 0x00}); }
};

struct Parsed {
    TestMovie t;
    std::unique_ptr<CMovieClip> root = std::make_unique<CMovieClip>();
    SpriteParseShared shared;
    bool ended = false;
    std::vector<uint8_t> bytes;

    // The stream is copied before the parser runs, so that the bytes live as long as the parsed
    // results, even when the caller passes a temporary stream. Mode 0 lets equal moves fold into
    // tweens, mode 1 keeps a record for each.
    Parsed(const Stream& s, int mode = 0) : bytes(s.bytes) {
        ended = ParseSprite(*t.movie, *root, shared, bytes.data(), bytes.size(), nullptr, 0, mode);
    }
};

// Layers as "name flags frameCount: start[kind]=symbol@x ..." (an empty record shows as "-").
std::string Layers(const CMovieClip& clip) {
    std::ostringstream s;
    for (const auto& layer : clip.m_layers) {
        s << layer->name << " " << layer->flags << " " << layer->frameCount << ":";
        for (const auto& f : layer->frames) {
            s << " " << f->startFrame;
            if (f->tweenKind)
                s << "[" << f->tweenKind << "]";
            s << "=";
            // A record shows as "-" only when it has no placement, label, sound or script. One
            // with just a script shows nothing after the equals sign, which keeps it apart from an
            // empty one.
            if (f->placements.empty() && f->label.empty() && !f->sound && f->actionScript.empty())
                s << "-";
            for (const auto& p : f->placements)
                s << p->symbolIndex << "@" << (p->matrix ? p->matrix->translateX : 0);
            if (!f->label.empty())
                s << "'" << f->label << "'";
            if (f->sound)
                s << "snd" << f->sound->soundIndex;
        }
        s << "\n";
    }
    return s.str();
}

TEST(SpriteParser, StreamsBecomeLayersOfFrameRecords) {
    struct Case {
        const char* name;
        std::function<Stream()> stream;
        int mode;
        // In the expected text the number after the name is the layer's flags: 1 for a plain
        // layer, 25 for a mask and 9 for a layer under it. The next number is the frame count.
        std::string layers;
    } cases[] = {
        {"only ShowFrame and End: no layers", [] { return Stream().Show().End(); }, 0, ""},
        {"a run of equal moves folds into one motion tween",
         [] {
             // Nine moves of 20 each bring the shape to x = 180 in frame 10. Frames 1 to 9 become
             // one record of tween kind 1, and the last frame keeps its own record, which holds
             // the end position.
             Stream s;
             s.Shape(1).Place(1, 1, 0).Show();
             for (int f = 2; f <= 10; ++f)
                 s.Move(1, float(f - 1) * 20).Show();
             return s.End();
         },
         0, "Layer 1 1 10: 1[1]=1@0 10=1@180\n"},
        {"with the mode set every move is a record",
         [] {
             // The same kind of moves as above, but nothing is folded: each frame but the last has
             // a tween record of one frame's length.
             Stream s;
             s.Shape(1).Place(1, 1, 0).Show();
             for (int f = 2; f <= 4; ++f)
                 s.Move(1, float(f - 1) * 20).Show();
             return s.End();
         },
         1, "Layer 1 1 4: 1[1]=1@0 2[1]=1@20 3[1]=1@40 4=1@60\n"},
        {"layers follow the depths, not the order of placing",
         [] { return Stream().Shape(1).Place(5, 1).Place(2, 1).Show().End(); }, 0,
         "Layer 2 1 1: 1=1@0\nLayer 5 1 1: 1=1@0\n"},
        {"a clip depth makes a mask layer and the depths it covers masked layers",
         [] { return Stream().Shape(1).Place(3, 1, 0, nullptr, 10).Place(7, 1).Show().End(); }, 0,
         "Layer 3 25 1: 1=1@0\nLayer 7 9 1: 1=1@0\n"},
        {"a removal leaves an empty record and a later placement reopens the layer",
         [] { return Stream().Shape(1).Place(3, 1).Show(4).Remove(3).Show(3).Place(3, 1).Show(3).End(); }, 0,
         "Layer 3 1 10: 1=1@0 5=- 8=1@0\n"},
        {"a removal and a placement in one frame leave the placement",
         [] { return Stream().Shape(1).Place(3, 1).Show().Remove(3).Place(3, 1, 40).Show().End(); }, 0,
         "Layer 3 1 2: 1=1@0 2=1@40\n"},
        {"two labels of one frame go to two label layers", [] { return Stream().Label("a").Label("b").Show().End(); },
         0, "Label Layer 1 1: 1='a'\nLabel Layer 1 1: 1='b'\n"},
        {"two event sounds of a frame without records make two event sound layers",
         [] { return Stream().Sound(4).Sound(5).Show().End(); }, 0,
         "EventSoundLayer1 1 1: 1=snd4\nEventSoundLayer2 1 1: 1=snd5\n"},
        {"an event sound joins the record a placement makes in its frame",
         [] { return Stream().Shape(1).Place(1, 1).Sound(4).Show().End(); }, 0, "Layer 1 1 1: 1=1@0snd4\n"},
        {"removing a depth without a layer ends the stream there",
         [] { return Stream().Shape(1).Place(1, 1).Show().Remove(4).Place(2, 1).Show().End(); }, 0,
         "Layer 1 1 0: 1=1@0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The parser's answer is not checked here, since the last case stops early. There the
        // removal of depth 4 finds no layer: the placement after it is not read, and the existing
        // layer is left with a frame count of 0.
        Parsed p(c.stream(), c.mode);
        EXPECT_EQ(Layers(*p.root), c.layers);
    }
}

TEST(SpriteParser, TheEndTagClosesTheStreamAndTheLastContext) {
    Parsed empty(Stream().Show().End());
    EXPECT_TRUE(empty.ended);
    // The single frame makes a single context. It is closed by the ShowFrame (code 1), and the End
    // after it adds no second one.
    EXPECT_EQ(empty.root->m_frameTagContexts.size(), 1u);
    EXPECT_EQ(empty.root->m_frameTagContexts[0]->m_closingTag->GetCode(), 1u);

    // A cut stream ends as if an End followed; a removal of an unknown depth does not reach it.
    Parsed cut(Stream().Shape(1).Place(1, 1).Show().Show());
    EXPECT_TRUE(cut.ended);
    EXPECT_EQ(Layers(*cut.root), "Layer 1 1 2: 1=1@0\n");
    // Depth 9 was never filled, so parsing stops at the first tag and neither the ShowFrame nor
    // the End is reached.
    Parsed removed(Stream().Remove(9).Show().End());
    EXPECT_FALSE(removed.ended);
}

TEST(SpriteParser, ShortAndLongHeadersAreBothRead) {
    // FrameLabel bodies of 62 bytes (short header) and 63 bytes (long), and a long header for 3 bytes.
    const std::string short62(61, 'a'), long63(62, 'b');
    Stream s;
    s.Label(short62.c_str()).Show().Label(long63.c_str()).Show();
    // A long header is allowed for a short body as well. Here the mark 0x3F is followed by the
    // length 3 in four bytes, and the code 43 is split over the first two.
    s.Raw({uint8_t(43 << 6 | 0x3F), uint8_t(43 >> 2), 3, 0, 0, 0, 'x', 'y', 0}).Show().End();
    // Confirms that the first label really went out with a short header; otherwise the test would
    // read only long ones.
    ASSERT_EQ(s.bytes[1] << 8 | s.bytes[0], 43 << 6 | 62);
    Parsed p(s);
    // Labels of different frames share one layer; only a second label in the same frame asks for
    // another.
    ASSERT_EQ(p.root->m_layers.size(), 1u);
    const auto& frames = p.root->m_layers[0]->frames;
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0]->label, short62);
    EXPECT_EQ(frames[1]->label, long63);
    EXPECT_EQ(frames[2]->label, "xy");
}

TEST(SpriteParser, DefinitionsSitAtTheirIdsAndNamedPlacementsGetContexts) {
    Stream s;
    s.Shape(3).Place(1, 3, 0, "logo").Show().End();
    Parsed p(s);
    auto& symbols = p.t.Property().m_symbols;
    // Id n sits at index n - 1, so id 3 stretches the list to three entries and the two ids not
    // defined stay null.
    ASSERT_EQ(symbols.size(), 3u);
    EXPECT_EQ(symbols[0], nullptr);
    ASSERT_NE(symbols[2], nullptr);
    EXPECT_EQ(symbols[2]->GetKind(), kShape);
    EXPECT_EQ(p.shared.definedIds, std::vector<int32_t>{3});
    ASSERT_EQ(p.t.movie->m_elementContexts.size(), 1u);
    EXPECT_EQ(p.t.movie->m_elementContexts[0]->m_placeRecord->instanceName, "logo");
    EXPECT_EQ(p.t.movie->m_elementContexts[0]->m_depth, 1);
    EXPECT_EQ(p.root->m_dependencies, std::vector<int32_t>{3});
}

TEST(SpriteParser, ExportsNameOnlyDefinedSymbolsAndUnsupportedContentIsStillRead) {
    TagExportAssets exports;
    exports.Add(1, "Box");
    // Id 6 is not defined in the stream. The export must be ignored and must not stretch the
    // symbol list, which ends with two entries.
    exports.Add(6, "Nothing");
    exports.Build(7);
    TestMovie t;
    t.AddRectangle(0xFF0000FF);
    TagDefineShape3 shape3;
    shape3.SetCharacterId(2);
    shape3.Build(static_cast<CShape&>(t.At(1)));
    // The same body as DefineShape4 needs its edge bounds: made by hand from the DefineShape3 body.
    std::vector<uint8_t> body(shape3.GetBody(), shape3.GetBody() + shape3.GetLength());
    // The bounds start after the two id bytes: five bits tell the width of the four fields that
    // follow, and the whole is padded to full bytes. With 15-bit fields that is 5 + 60 = 65 bits,
    // so 9 bytes.
    const size_t rect = (5 + 4 * size_t(body[2] >> 3) + 7) / 8;
    body.insert(body.begin() + 2 + std::ptrdiff_t(rect), body.begin() + 2, body.begin() + 2 + std::ptrdiff_t(rect));
    body.insert(body.begin() + 2 + 2 * std::ptrdiff_t(rect), 0);
    Stream s;
    s.Shape(1).Tag(exports);
    // Only the lowest length byte is filled in, so the body has to stay under 256 bytes.
    s.Raw({uint8_t(83 << 6 | 0x3F), uint8_t(83 >> 2), uint8_t(body.size()), 0, 0, 0});
    s.bytes.insert(s.bytes.end(), body.begin(), body.end());
    s.Show().End();
    Parsed p(s);
    // The export name is kept with a "1" in front of the name from the tag.
    EXPECT_EQ(p.t.At(1).m_exportName, "1Box");
    EXPECT_EQ(p.t.Property().m_symbols.size(), 2u);
    // The flag drops to 0 for the unsupported content, yet parsing goes on: symbol 2 exists and
    // has the outline of the rectangle.
    EXPECT_EQ(p.shared.supported, 0);
    ASSERT_NE(p.t.Property().m_symbols[1], nullptr);
    EXPECT_EQ(static_cast<const CShape&>(p.t.At(2)).m_points.size(), 5u);
}

TEST(SpriteParser, StreamBlocksThatStopAndStartAgainMakeTwoSegments) {
    // A stream head for MP3, a block, three frames without blocks, a block again.
    const auto block = [](Stream& s) { s.Raw({uint8_t(19 << 6 | 8), uint8_t(19 >> 2), 10, 0, 0, 0, 1, 2, 3, 4}); };
    Stream s;
    // The head's second byte 2E has the format code 2 in its upper half, which the sounds made
    // from the blocks take over.
    s.Raw({uint8_t(18 << 6 | 4), uint8_t(18 >> 2), 0x0E, 0x2E, 0x80, 0x01});
    block(s);
    // The first of the four ShowFrames closes the frame that holds the block, so frames 2 to 4
    // have none and the next block belongs to frame 5.
    s.Show(4);
    block(s);
    s.Show().End();
    Parsed p(s);
    EXPECT_EQ(p.shared.streamSounds.size(), 2u);
    EXPECT_EQ(p.shared.streamItems.size(), 2u);
    for (const auto& sound : p.shared.streamSounds) {
        // Each segment has its own sound with the bytes of its one block. The block's sample count
        // of 10 and its seek value, four bytes in front, are taken off and are not part of the
        // data.
        EXPECT_EQ(sound->m_data, (std::vector<uint8_t>{1, 2, 3, 4}));
        EXPECT_EQ(sound->m_sampleCount, 10u);
        EXPECT_EQ(sound->m_formatCode, 2);
    }
}

// A morph runs over as many frames as its first step tells: 65535 / ratio + 1.
TEST(SpriteParser, AMorphTakesItsFrameCountFromTheFirstRatio) {
    const struct {
        uint16_t first, second;
        int32_t frames;
    } cases[] = {{16384, 32768, 4}, {65535, 1000, 2}, {13107, 26214, 6}, {1, 2, 65536}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // The placement itself carries no ratio; the first one comes with the move in frame 2.
        Parsed p(Stream().Morph(1).Place(1, 1).Show().Ratio(1, c.first).Show().Ratio(1, c.second).Show().End());
        ASSERT_EQ(p.t.At(1).GetKind(), kMorphShape);
        EXPECT_EQ(static_cast<const CMorphShape&>(p.t.At(1)).m_frameCount, c.frames);
    }
}

TEST(SpriteParser, SpritesParseIntoTheirOwnClipsAndStyleSetsStayInsideTheLists) {
    Stream inner;
    inner.Place(1, 1).Show().Show().End();
    TagDefineSprite sprite;
    sprite.SetCharacterId(2);
    BufManager frames;
    // The sprite's frame count, 2, comes before its tags. The id is not part of these bytes, as
    // the tag gets it from SetCharacterId.
    std::vector<uint8_t> body = {2, 0};
    body.insert(body.end(), inner.bytes.begin(), inner.bytes.end());
    frames.Append(body.data(), uint32_t(body.size()));
    sprite.Build(frames);

    // A shape whose one style set names a fill that the shape does not have.
    TestMovie t;
    t.AddRectangle(0xFF0000FF);
    auto& shape = static_cast<CShape&>(t.At(1));
    // Only the fill list is emptied; the style set still refers to its first entry, and the shape
    // is written with that reference.
    shape.m_fillStyles.clear();
    TagDefineShape3 shapeTag;
    shapeTag.SetCharacterId(1);
    shapeTag.Build(shape);

    Stream s;
    s.Tag(shapeTag).Tag(sprite).Place(1, 2).Show().End();
    Parsed p(s);
    const auto& clip = static_cast<const CMovieClip&>(p.t.At(2));
    EXPECT_TRUE(clip.m_isSprite);
    // The sprite's two frames show up in its own clip, while the root has one frame with the
    // sprite placed as symbol 2.
    EXPECT_EQ(Layers(clip), "Layer 1 1 2: 1=1@0\n");
    EXPECT_EQ(Layers(*p.root), "Layer 1 1 1: 1=2@0\n");
    const auto& read = static_cast<const CShape&>(p.t.At(1));
    ASSERT_EQ(read.m_styleSets.size(), 1u);
    // A fill number past the end of the list is read as 0, no fill, so later lookups stay inside
    // the list.
    EXPECT_EQ(read.m_styleSets[0].fillStyle1, 0);
}

TEST(SpriteParser, SpritesNestedBeyondReasonStayEmptyInsteadOfExhaustingTheStack) {
    // 100000 DefineSprite tags, each the whole body of the one around it (sprite id, frame count,
    // then the next sprite; the innermost holds an End).
    const int levels = 100000;
    std::vector<uint32_t> lengths(levels);
    // The lengths are worked out from the inside, since each body contains the next tag whole. The
    // innermost has id, frame count and End, 6 bytes; the one around it 4 + 6 (long header) + 6 =
    // 16, the next 26, and so on.
    lengths[levels - 1] = 4 + 2;
    for (int i = levels - 2; i >= 0; --i)
        lengths[size_t(i)] = 4 + 6 + lengths[size_t(i) + 1];
    std::vector<uint8_t> stream;
    for (int i = 0; i < levels; ++i) {
        stream.insert(stream.end(), {uint8_t(39 << 6 | 0x3F), uint8_t(39 >> 2)});
        for (int b = 0; b < 4; ++b)
            stream.push_back(uint8_t(lengths[size_t(i)] >> (8 * b)));
        stream.insert(stream.end(), {1, 0, 1, 0});
    }
    // One End serves the innermost sprite. The ones around it run out of bytes right there, which
    // counts as an end too.
    stream.insert(stream.end(), {0, 0});
    TestMovie t;
    CMovieClip root;
    SpriteParseShared shared;
    EXPECT_TRUE(ParseSprite(*t.movie, root, shared, stream.data(), stream.size(), nullptr, 0, 0));
    // The nesting counter is shared by all levels, so it has to come back to 0 however deep the
    // parser went before it stopped descending.
    EXPECT_EQ(shared.nesting, 0);
}

TEST(SpriteParser, EveryHandledCodeMakesTheTagClassItsHandlerReads) {
    // A handler reads its tag as a class of the catalogue; a code whose class were missing would be
    // read as the wrong object.
    const uint8_t zeros[16] = {};
    // The list has to follow the parser's handlers: a code that gains a handler belongs here as
    // well.
    for (uint32_t code : {0u,  1u,  2u,  4u,  5u,  6u,  7u,  8u,  9u,  10u, 11u, 12u, 13u, 14u, 15u,
                          17u, 18u, 19u, 20u, 21u, 22u, 26u, 28u, 32u, 33u, 34u, 35u, 36u, 37u, 39u,
                          43u, 45u, 46u, 48u, 56u, 59u, 60u, 61u, 62u, 70u, 75u, 82u, 83u, 84u}) {
        SCOPED_TRACE(code);
        const std::unique_ptr<TagBase> tag = MakeTag(TagRecord{code, 0, zeros, 2});
        EXPECT_STRNE(tag->GetName(), "Unknown");
        // Each one read from an empty body, as a damaged file may give it, changes nothing badly.
        Stream s;
        // A short header with length 0. For code 0 these bytes are themselves an End, so the tags
        // after it are not read.
        s.Raw({uint8_t(code << 6), uint8_t(code >> 2)}).Show().End();
        // Nothing is expected of the result; the point is that the parser returns for each code
        // when the body has no bytes.
        Parsed p(s);
    }
}

} // namespace
