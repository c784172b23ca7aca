// Button, clip and nested-range drivers over hand-assembled blocks.
#include "decompiler/decompile.h"
#include "decompiler/decompile_block.h"
#include "decompiler/event_names.h"
#include "decompiler/scriptlens.h"

#include "action_bytes.h"

#include <gtest/gtest.h>

using namespace actionbytes;
using scriptlens::DecompileBlock;

namespace {

// The kind selects the driver that reads the block, and the version matters to layouts such as the
// width of clip event flags.
std::string Decompile(const Bytes& block, uint32_t kind, uint32_t version = 7, uint32_t mode = kActionTextRaw) {
    return DecompileBlock(block.data(), static_cast<uint32_t>(block.size()), kind, version, mode);
}

// One statement per handler, to see which actions landed where.
Bytes Statement(int32_t n) {
    // Nine bytes: a push record of 3 + 5 and the Pop, which turns the pushed value into the
    // statement "n;". Offsets in the tests below rely on this size.
    return Cat({Push({PInt(n)}), Pop()});
}

// BUTTONCONDACTION: size (0 for the last), two condition bytes, actions ending in End.
Bytes Condition(bool last, uint8_t flags1, uint8_t flags2, const Bytes& actions) {
    const Bytes body = Cat({actions, End()});
    // The size counts its own two bytes and the two condition bytes as well as the actions. One
    // Statement gives 9 + 1 + 4 = 14, which is also the distance to the next record.
    return Cat({U16(last ? 0 : static_cast<uint32_t>(body.size() + 4)), {flags1, flags2}, body});
}

// CLIPACTIONRECORD of SWF 6 and later: four flag bytes, the size, an optional key code, the actions.
Bytes ClipRecord(const Bytes& flags, const Bytes& actions, int key = -1) {
    Bytes body = Cat({actions, End()});
    // The key code goes in before the size is taken, so it is counted: 10 bytes for one Statement
    // with End, 11 with a key. The caller must set the key press bit in the flags too.
    if (key >= 0)
        body.insert(body.begin(), static_cast<uint8_t>(key));
    return Cat({flags, U32(static_cast<uint32_t>(body.size())), body});
}

Bytes Clip(std::initializer_list<Bytes> records, uint32_t version = 7) {
    // Event flags are two bytes before version 6 and four from then on. The same zero bytes serve
    // as the summary of all events and as the end marker after the last record.
    const Bytes zero = version < 6 ? Bytes{0, 0} : Bytes{0, 0, 0, 0};
    Bytes out = Cat({{0, 0}, zero});
    for (const auto& r : records)
        Append(out, r);
    Append(out, zero);
    return out;
}

} // namespace

TEST(ButtonEventsTest, EveryConditionIsNamed) {
    // The low bit of the second byte is a mouse transition and the upper seven are the key code:
    // 0xC2 >> 1 is 97, "a", and 0x1A >> 1 is 13, Enter. Several conditions in one record are
    // joined by commas.
    struct Case {
        uint8_t flags1;
        uint8_t flags2;
        const char* text;
    } cases[] = {
        {0x04, 0x00, "press"},
        {0x00, 0x1A, "keyPress \"<Enter>\""},
        {0x08, 0xC2, "release, keyPress \"a\""},
        {0x0C, 0x00, "release, press"},
        {0x03, 0x00, "rollOut, rollOver"},
        {0x40, 0x00, "releaseOutside"},
        {0xA0, 0x00, "dragOver"}, // both drag-over transitions, named once
        {0x10, 0x01, "dragOut"},  // both drag-out transitions
        {0x00, 0x01, "dragOut"},  // over-down to idle alone
        {0x00, 0x40, "keyPress \"<Space>\""},
        {0x00, 0xFE, "keyPress \"DEL\""},
        {0x00, 0x44, "keyPress \"\\\"\""}, // a double quote key, escaped
        {0x00, 0xB8, "keyPress \"\\\\\""}, // a backslash key
        {0x00, 0x00, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scriptlens::ButtonConditionText(c.flags1, c.flags2), c.text) << int(c.flags1) << "/" << int(c.flags2);
}

TEST(ButtonDriverTest, OneHandlerPerConditionRecord) {
    // The first record's size of 14 leads to the second, whose size of 0 marks it as the last.
    const Bytes block = Cat({Condition(false, 0x08, 0xC2, Statement(1)), Condition(true, 0x04, 0x00, Statement(2))});
    EXPECT_EQ(Decompile(block, kActionBlockButtonConditions),
              "on(release, keyPress \"a\"){\r\n\t1;\r\n}\r\non(press){\r\n\t2;\r\n}\r\n");
    EXPECT_EQ(Decompile(block, kActionBlockButtonConditions, 7, kActionTextFormatted),
              "on ( release, keyPress \"a\" ) \r\n{\r\n\t1;\r\n}\r\non ( press ) \r\n{\r\n\t2;\r\n}\r\n\r\n");
}

TEST(ButtonDriverTest, AFirstRecordOfSizeZeroTakesTheRestOfTheBlock) {
    const Bytes block = Cat({Condition(true, 0x08, 0x00, Cat({Statement(1), Statement(2)}))});
    EXPECT_EQ(Decompile(block, kActionBlockButtonConditions), "on(release){\r\n\t1;\r\n\t2;\r\n}\r\n");
}

TEST(ButtonDriverTest, MalformedRecordsStopWithAComment) {
    // The first record claims more bytes than the block holds.
    Bytes oversized = Condition(false, 0x08, 0x00, Statement(1));
    oversized[0] = 0x40;
    EXPECT_EQ(Decompile(oversized, kActionBlockButtonConditions),
              "on(release){\r\n\t1;\r\n}\r\n// Malformed action data at byte 4: the text above is what could be "
              "read\r\n");
    // A size too small to hold its own header.
    const Bytes tiny = Cat({U16(2), {0x08, 0x00}, End()});
    // A size of 2 covers only the size field and not the condition bytes. The handler is printed
    // empty and the error is placed at the start of the record.
    EXPECT_EQ(Decompile(tiny, kActionBlockButtonConditions),
              "on(release){\r\n}\r\n// Malformed action data at byte 0: the text above is what could be read\r\n");
    EXPECT_EQ(Decompile({}, kActionBlockButtonConditions), "");
}

TEST(ButtonDriverTest, FirstVersionButtonsRunTheirActionsOnRelease) {
    EXPECT_EQ(Decompile(Frame({Push({PInt(1)}), Pop()}), kActionBlockButtonRelease), "on(release){\r\n\t1;\r\n}\r\n");
    EXPECT_EQ(Decompile(Frame({Push({PInt(1)}), Pop()}), kActionBlockButtonRelease, 4, kActionTextFormatted),
              "on ( release ) \r\n{\r\n\t1;\r\n}\r\n\r\n");
    // A block with nothing but End gives no handler, not even an empty one.
    EXPECT_EQ(Decompile(Frame({}), kActionBlockButtonRelease), "");
}

TEST(ClipEventsTest, HeadersOfEachEventRecord) {
    using V = std::vector<std::string>;
    // Clip events get one header each, while button events in the same record share a single
    // "on(". The headers lack the closing parenthesis, which appears only in the drivers' output.
    // The key is used when the third byte has 0x02 set.
    struct Case {
        uint8_t f1, f2, f3, key;
        V headers;
    } cases[] = {
        {0x02, 0, 0, 0, V{"onClipEvent(enterFrame"}},
        {0x08, 0, 0, 0, V{"onClipEvent(mouseMove"}},
        {0x80, 0, 0, 0, V{"onClipEvent(keyUp"}},
        {0, 0, 0x02, 1, V{"on(keyPress \"<Left>\""}},
        {0, 0x0C, 0, 0, V{"on(release, press"}},
        {0x03, 0, 0, 0, V{"onClipEvent(enterFrame", "onClipEvent(load"}},
        {0x01, 0x04, 0x02, 13, V{"onClipEvent(load", "on(press, keyPress \"<Enter>\""}},
        {0, 0x02, 0x04, 0, V{"onClipEvent(initialize", "onClipEvent(construct"}},
        {0, 0, 0x01, 0, V{"on(dragOut"}},
        {0, 0, 0xF8, 0, V{}}, // reserved bits only
    };
    for (const auto& c : cases)
        EXPECT_EQ(scriptlens::ClipEventHeaders(c.f1, c.f2, c.f3, c.key), c.headers) << int(c.f1) << "/" << int(c.f2);
}

TEST(ClipDriverTest, OneHandlerPerEvent) {
    // The third record carries key code 97, "a", as an extra byte ahead of its actions.
    const Bytes block = Clip({ClipRecord({0x02, 0, 0, 0}, Statement(1)), ClipRecord({0, 0x0C, 0, 0}, Statement(2)),
                              ClipRecord({0, 0, 0x02, 0}, Statement(3), 97)});
    EXPECT_EQ(Decompile(block, kActionBlockClipActions), "onClipEvent(enterFrame){\r\n\t1;\r\n}\r\n"
                                                         "on(release, press){\r\n\t2;\r\n}\r\n"
                                                         "on(keyPress \"a\"){\r\n\t3;\r\n}\r\n");
    EXPECT_EQ(Decompile(block, kActionBlockClipActions, 7, kActionTextFormatted),
              "onClipEvent ( enterFrame ) \r\n{\r\n\t1;\r\n}\r\n"
              "on ( release, press ) \r\n{\r\n\t2;\r\n}\r\n"
              "on ( keyPress \"a\" ) \r\n{\r\n\t3;\r\n}\r\n\r\n");
}

TEST(ClipDriverTest, ARecordWithSeveralClipEventsRepeatsItsActions) {
    // Flags 0x03 hold two clip events, enterFrame and load. Each needs a handler of its own, so
    // the same actions are printed twice.
    const Bytes block = Clip({ClipRecord({0x03, 0, 0, 0}, Statement(1)), ClipRecord({0x04, 0, 0, 0}, Statement(2))});
    EXPECT_EQ(Decompile(block, kActionBlockClipActions),
              "onClipEvent(enterFrame){\r\n\t1;\r\n}\r\nonClipEvent(load){\r\n\t1;\r\n}\r\n"
              "onClipEvent(unload){\r\n\t2;\r\n}\r\n");
}

TEST(ClipDriverTest, OlderMoviesHaveTwoFlagBytes) {
    // Written out by hand because the flags are only two bytes here; the size of 10 is the 9-byte
    // Statement plus End.
    const Bytes record = Cat({{0x01, 0x00}, U32(10), Statement(4), End()});
    EXPECT_EQ(Decompile(Clip({record}, 5), kActionBlockClipActions, 5), "onClipEvent(load){\r\n\t4;\r\n}\r\n");
}

TEST(ClipDriverTest, EndsAndMalformedRecords) {
    EXPECT_EQ(Decompile(Clip({}), kActionBlockClipActions), "");
    // Reserved bits name no event, so the first record prints nothing, yet its size still has to
    // be used to reach the second.
    EXPECT_EQ(Decompile(Clip({ClipRecord({0, 0, 0xF8, 0}, Statement(1)), ClipRecord({0x01, 0, 0, 0}, Statement(2))}),
                        kActionBlockClipActions),
              "onClipEvent(load){\r\n\t2;\r\n}\r\n");
    // The action size runs past the block.
    Bytes cut = Clip({ClipRecord({0x01, 0, 0, 0}, Statement(1))});
    // Byte 10 is the low byte of the action size, after 2 reserved bytes, 4 summary flags and the
    // record's 4 flags. It turns 10 into 255, and the error names byte 6, where the record begins.
    cut[10] = 0xFF;
    EXPECT_EQ(Decompile(cut, kActionBlockClipActions),
              "onClipEvent(load){\r\n\t1;\r\n}\r\n// Malformed action data at byte 6: the text above is what could be "
              "read\r\n");
    // Three bytes cannot hold the six-byte header of a version 7 block.
    EXPECT_EQ(Decompile(Bytes{0, 0, 0}, kActionBlockClipActions),
              "// Malformed action data at byte 0: the text above is what could be read\r\n");
}

TEST(NestedRangeTest, TheParentMovesOnByTheRangeWhateverTheChildRead) {
    // The first statement fills bytes 0 to 8, the second 9 to 17, and End is byte 18.
    const Bytes block = Frame({Push({PInt(1)}), Pop(), Push({PInt(2)}), Pop()});
    scriptlens::CDecompileState state;
    state.s_asCodePtr = block.data();
    state.s_asCodeLen = static_cast<uint32_t>(block.size());
    scriptlens::CDecompiler top(block.data(), state.s_asCodeLen, 7, false, state);
    top.m_nIndent = 1;
    // The range covers exactly the first statement; the tab in the text comes from the indent set
    // above.
    top.EmitBlock(9);
    EXPECT_EQ(top.Text(), "\t1;\r\n");
    EXPECT_EQ(top.CurrentOffset(), 9u);
    EXPECT_EQ(top.RunningPosition(), 9u);
    EXPECT_TRUE(top.DecompileFrameActions());
    EXPECT_EQ(top.Text(), "\t1;\r\n\t2;\r\n");
    EXPECT_FALSE(state.m_bMalformed);

    // A range reaching past the block is cut at its end.
    scriptlens::CDecompileState other;
    other.s_asCodePtr = block.data();
    other.s_asCodeLen = static_cast<uint32_t>(block.size());
    scriptlens::CDecompiler second(block.data(), other.s_asCodeLen, 7, false, other);
    second.Skip(9);
    second.EmitBlock(1000);
    EXPECT_EQ(second.Text(), "2;\r\n");
    EXPECT_EQ(second.CurrentOffset(), block.size());
    EXPECT_TRUE(other.m_bMalformed);
    // Only 10 bytes remain for the 1000 asked for; the recorded position is the start of the
    // range, not the end of the block.
    EXPECT_EQ(other.m_nMalformedAt, 9u);
}

TEST(NestedRangeTest, ATrialPassRefusesARangeThatWritesText) {
    // Two pushes and a swap leave both values on the expression stack and write no text, so the
    // trial accepts them.
    const Bytes values = Cat({Push({PInt(1), PInt(2)}), StackSwap()});
    const Bytes statement = Cat({Push({PInt(1)}), Record(0x26)}); // trace(1): no operand of a comma expression
    for (const auto& [bytes, accepted] : {std::pair{values, true}, std::pair{statement, false}}) {
        scriptlens::CDecompileState state;
        state.s_asCodePtr = bytes.data();
        state.s_asCodeLen = static_cast<uint32_t>(bytes.size());
        scriptlens::CDecompiler top(bytes.data(), state.s_asCodeLen, 7, false, state);
        auto trial = top.MakeChild(state.s_asCodeLen);
        trial->m_bTrial = true;
        EXPECT_EQ(trial->DecompileRange(), accepted);
        EXPECT_EQ(trial->Text(), "");
        EXPECT_EQ(trial->Listing(), "");
        if (accepted) {
            EXPECT_EQ(trial->m_exprStack.Count(), 2u);
        }
    }
}
