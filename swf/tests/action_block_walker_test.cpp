#include "swf/action_block_walker.h"
#include "decompiler/decompile_block.h"
#include "decompiler/scriptlens.h"

#include <gtest/gtest.h>
#include <zlib.h>

using scriptlens::ActionBlock;
using scriptlens::CActionBlockWalker;

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// The code takes the upper ten bits and the length the lower six. 63 in those six bits means that
// a 32-bit length follows, so a short body can hold at most 62 bytes; longForm forces the long
// layout on a small body, to cover that path too.
Bytes Tag(uint32_t code, const Bytes& body, bool longForm = false) {
    Bytes out;
    if (body.size() < 63 && !longForm) {
        Put16(out, (code << 6) | static_cast<uint32_t>(body.size()));
    } else {
        Put16(out, (code << 6) | 0x3F);
        Put32(out, static_cast<uint32_t>(body.size()));
    }
    out.insert(out.end(), body.begin(), body.end());
    return out;
}
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}
// trace("<text>"); End
Bytes TraceBlock(const std::string& text) {
    // A push action, then trace, then the end. The push length counts the type byte and the
    // closing zero besides the text: 7 for "frame".
    Bytes out{0x96};
    Put16(out, static_cast<uint32_t>(text.size() + 2));
    out.push_back(0);
    for (char c : text)
        out.push_back(static_cast<uint8_t>(c));
    out.push_back(0);
    out.push_back(0x26);
    out.push_back(0);
    return out;
}

Bytes Movie(char signature) {
    const Bytes doAction = Tag(12, TraceBlock("frame"), true);
    Bytes init{5, 0};
    const Bytes initActions = TraceBlock("init");
    init.insert(init.end(), initActions.begin(), initActions.end());
    // Clip actions of SWF 6 and later: reserved, all-event flags, one enterFrame record, end flag.
    Bytes clip;
    Put16(clip, 0);
    Put32(clip, 0x02);
    Put32(clip, 0x02);
    const Bytes clipActions = TraceBlock("clip");
    Put32(clip, static_cast<uint32_t>(clipActions.size()));
    clip.insert(clip.end(), clipActions.begin(), clipActions.end());
    Put32(clip, 0);
    // The flags announce clip actions and a character, so the body goes on with depth, character
    // and the clip data.
    Bytes place{0x82};
    Put16(place, 1); // depth
    Put16(place, 7); // character
    place.insert(place.end(), clip.begin(), clip.end());
    Bytes sprite;
    Put16(sprite, 5);
    Put16(sprite, 2);
    // The first ShowFrame closes frame 1, which puts the placement in frame 2 of the sprite.
    sprite = Cat({sprite, Tag(1, {}), Tag(26, place), Tag(1, {}), Tag(0, {})});
    // DefineButton2: id, flags, action offset, one character record, its end, one condition.
    Bytes button2;
    Put16(button2, 3);
    button2.push_back(0);
    const Bytes record{0x01, 1, 0, 1, 0, 0x00, 0x00}; // states, character 1, depth 1, empty matrix, cxform
    // The offset counts from its own field to the first condition: 2 bytes for itself, 7 of record
    // and 1 end byte make 10.
    Put16(button2, static_cast<uint32_t>(2 + record.size() + 1));
    button2.insert(button2.end(), record.begin(), record.end());
    button2.push_back(0);
    Bytes condition;
    // A size of 0 marks the last condition, whose actions run to the end of the tag.
    Put16(condition, 0);
    condition.push_back(0x08);
    condition.push_back(0x00);
    const Bytes conditionActions = TraceBlock("button2");
    condition.insert(condition.end(), conditionActions.begin(), conditionActions.end());
    button2.insert(button2.end(), condition.begin(), condition.end());
    // DefineButton: id, records up to a zero, then the actions.
    Bytes button;
    Put16(button, 4);
    const Bytes buttonRecord{0x08, 2, 0, 1, 0, 0x00};
    button.insert(button.end(), buttonRecord.begin(), buttonRecord.end());
    button.push_back(0);
    const Bytes buttonActions = TraceBlock("button");
    button.insert(button.end(), buttonActions.begin(), buttonActions.end());

    const Bytes tags =
        Cat({doAction, Tag(59, init), Tag(39, sprite), Tag(34, button2), Tag(7, button), Tag(1, {}), Tag(0, {})});
    Bytes rest{0x00, 0x00, 12, 1, 0}; // empty frame RECT (5 zero bits), frame rate, frame count
    rest.insert(rest.end(), tags.begin(), tags.end());
    Bytes file{static_cast<uint8_t>(signature), 'W', 'S', 7};
    // The uncompressed length of the whole file, 8 header bytes included, in both variants;
    // compression begins only after these 8 bytes.
    Put32(file, static_cast<uint32_t>(8 + rest.size()));
    if (signature == 'F') {
        file.insert(file.end(), rest.begin(), rest.end());
    } else {
        uLongf size = compressBound(rest.size());
        Bytes packed(size);
        compress(packed.data(), &size, rest.data(), rest.size());
        // compress has lowered size from the upper bound to the bytes really used, and only those
        // belong in the file.
        file.insert(file.end(), packed.begin(), packed.begin() + static_cast<long>(size));
    }
    return file;
}

} // namespace

TEST(ActionBlockWalkerTest, FindsEveryKindOfBlockInPlainAndCompressedFiles) {
    for (char signature : {'F', 'C'}) {
        CActionBlockWalker walker;
        ASSERT_TRUE(walker.Open(Movie(signature))) << walker.Error();
        EXPECT_EQ(walker.Version(), 7u);
        struct Expected {
            uint32_t kind;
            const char* timeline;
            uint32_t frame;
            const char* owner;
            const char* text;
        } expected[] = {
            {kActionBlockFrame, "main timeline", 1, "DoAction", "trace (\"frame\");\r\n"},
            {kActionBlockFrame, "main timeline", 1, "DoInitAction sprite 5", "trace (\"init\");\r\n"},
            {kActionBlockClipActions, "sprite 5", 2, "PlaceObject2 depth 1 character 7",
             "onClipEvent(enterFrame){\r\n\ttrace (\"clip\");\r\n}\r\n"},
            {kActionBlockButtonConditions, "main timeline", 1, "DefineButton2 3",
             "on(release){\r\n\ttrace (\"button2\");\r\n}\r\n"},
            {kActionBlockButtonRelease, "main timeline", 1, "DefineButton 4",
             "on(release){\r\n\ttrace (\"button\");\r\n}\r\n"},
        };
        // Stops here on a wrong count, as the loop below indexes the blocks by the expected table.
        ASSERT_EQ(walker.Blocks().size(), std::size(expected)) << signature;
        for (size_t i = 0; i < std::size(expected); ++i) {
            const ActionBlock& b = walker.Blocks()[i];
            EXPECT_EQ(b.kind, expected[i].kind) << i;
            EXPECT_EQ(b.timeline, expected[i].timeline) << i;
            EXPECT_EQ(b.frame, expected[i].frame) << i;
            EXPECT_EQ(b.owner, expected[i].owner) << i;
            EXPECT_EQ(scriptlens::DecompileBlock(walker.Bytes(b), b.length, b.kind, walker.Version(), kActionTextRaw),
                      expected[i].text)
                << i;
        }
        EXPECT_TRUE(walker.Skipped().empty());
    }
}

TEST(ActionBlockWalkerTest, RefusesWhatIsNoMovieAndKeepsWhatACutFileHolds) {
    // One walker takes these files in turn, so a refused file must not keep a later one from
    // opening.
    CActionBlockWalker walker;
    EXPECT_FALSE(walker.Open({'G', 'I', 'F', '8', '9', 'a', 0, 0}));
    EXPECT_EQ(walker.Error(), "not a SWF file");
    EXPECT_FALSE(walker.Open({'Z', 'W', 'S', 13, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(walker.Open({'F', 'W', 'S'}));

    // Cut inside the sprite: the blocks before it stay, nothing is read past the end.
    Bytes movie = Movie('F');
    // The two button tags and the movie's closing tags take 61 bytes. The other 19 come off the
    // sprite: its clip actions (11), their end flag (4) and its last two tags (4). The placement's
    // header thus promises more than the file holds.
    movie.resize(movie.size() - 80);
    ASSERT_TRUE(walker.Open(movie));
    ASSERT_GE(walker.Blocks().size(), 2u);
    EXPECT_EQ(walker.Blocks()[0].owner, "DoAction");
    for (const auto& b : walker.Blocks())
        EXPECT_LE(b.offset + b.length, movie.size());
}
