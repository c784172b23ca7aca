// Hand-assembled frame blocks of the value actions, through the whole decompilation of one block.
#include "decompiler/decompile.h"
#include "decompiler/decompile_block.h"
#include "decompiler/scriptlens.h"

#include "action_bytes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace actionbytes;
using scriptlens::DecompileBlock;

namespace {

std::string Raw(const Bytes& block, uint32_t version = 7, uint32_t kind = kActionBlockFrame) {
    return DecompileBlock(block.data(), static_cast<uint32_t>(block.size()), kind, version, kActionTextRaw);
}
std::string Formatted(const Bytes& block, uint32_t version = 7) {
    return DecompileBlock(block.data(), static_cast<uint32_t>(block.size()), kActionBlockFrame, version,
                          kActionTextFormatted);
}
std::string Listing(const Bytes& block, uint32_t version = 7) {
    return DecompileBlock(block.data(), static_cast<uint32_t>(block.size()), kActionBlockFrame, version,
                          kActionTextListing);
}

struct Case {
    const char* name;
    Bytes block;
    const char* text;
};

} // namespace

TEST(TranslateTest, PushedValuesOfEveryType) {
    const Case cases[] = {
        {"string", Frame({Push({PString("hello")}), Pop()}), "\"hello\";\r\n"},
        {"empty string", Frame({Push({PString("")}), Pop()}), "\"\";\r\n"},
        {"escaped string", Frame({Push({PString("a\"b")}), Pop()}), "\"a\\\"b\";\r\n"},
        {"float", Frame({Push({PFloat(1.5f)}), Pop()}), "1.5;\r\n"},
        {"float 2^32", Frame({Push({PFloat(4294967296.0f)}), Pop()}), "4294967296;\r\n"},
        {"null", Frame({Push({PNull()}), Pop()}), "null;\r\n"},
        {"undefined", Frame({Push({PUndefined()}), Pop()}), "undefined;\r\n"},
        {"register", Frame({Push({PRegister(1)}), Pop()}), "_local1;\r\n"},
        {"true", Frame({Push({PBool(true)}), Pop()}), "true;\r\n"},
        {"false", Frame({Push({PBool(false)}), Pop()}), "false;\r\n"},
        {"double zero", Frame({Push({PDouble(0.0)}), Pop()}), "0;\r\n"},
        {"double two", Frame({Push({PDouble(2.0)}), Pop()}), "2;\r\n"},
        {"float hundredths", Frame({Push({PFloat(0.05f)}), Pop()}), "0.05000000074505806;\r\n"},
        {"double tenth", Frame({Push({PDouble(0.1)}), Pop()}), "0.1;\r\n"},
        {"double infinity", Frame({Push({PDouble(INFINITY)}), Pop()}), "Number.POSITIVE_INFINITY;\r\n"},
        {"integer zero", Frame({Push({PInt(0)}), Pop()}), "0;\r\n"},
        {"negative integer", Frame({Push({PInt(-42)}), Pop()}), "-42;\r\n"},
        {"constants", Frame({ConstantPool({"x", "y z"}), Push({PConst8(1), PConst16(0)}), Pop(), Pop()}),
         "\"x\";\r\n\"y z\";\r\n"},
        {"constant without a pool", Frame({Push({PConst8(0)}), Pop(), Push({PInt(1)}), Pop()}), "1;\r\n"},
        {"second pool replaces the first",
         Frame({ConstantPool({"old"}), ConstantPool({"new"}), Push({PConst8(0)}), Pop()}), "\"new\";\r\n"},
        {"type out of range", Frame({Push({{10}, PInt(3)}), Pop(), Pop()}), "3;\r\nundefined;\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Raw(c.block), c.text) << c.name;
        // Formatting keeps every literal whole (exponents, escapes) and ends the text with a line end.
        if (c.text[0] != '-') {
            EXPECT_EQ(Formatted(c.block), std::string(c.text) + "\r\n") << c.name;
        }
    }
    // The formatter writes a minus sign as an operator of its own.
    EXPECT_EQ(Formatted(Frame({Push({PInt(-42)}), Pop()})), "- 42;\r\n\r\n");
}

TEST(TranslateTest, StoreRegisterDeclaresOnceAndLeavesTheRegisterName) {
    const Bytes block = Frame({
        Push({PString("x")}), StoreRegister(1), Pop(), // var _local1 = "x"
        Push({PString("y")}), StoreRegister(1), Pop(), // _local1 = "y"
        Push({PRegister(1)}), StoreRegister(1), Pop(), // its own name: nothing
        Push({PUndefined()}), StoreRegister(2), Pop(), // var _local2
        Push({PInt(5)}), StoreRegister(3), Pop(),      // the stack then holds the name, which Pop drops
    });
    EXPECT_EQ(Raw(block), "var _local1 = \"x\";\r\n_local1 = \"y\";\r\nvar _local2;\r\nvar _local3 = 5;\r\n");
    EXPECT_EQ(Formatted(block), "var _local1 = \"x\";\r\n_local1 = \"y\";\r\nvar _local2;\r\nvar _local3 = 5;\r\n\r\n");
}

TEST(TranslateTest, StoredRegisterIsReadBackByName) {
    // The value stays on the stack as the register's name: store, then use it as a statement.
    const Bytes block = Frame({Push({PInt(7)}), StoreRegister(3), Push({PRegister(3)}), Pop()});
    EXPECT_EQ(Raw(block), "var _local3 = 7;\r\n_local3;\r\n");
}

TEST(TranslateTest, DuplicateAndSwap) {
    const Case cases[] = {
        {"duplicate", Frame({Push({PString("a")}), PushDuplicate(), Pop(), Pop()}), "\"a\";\r\n\"a\";\r\n"},
        {"swap", Frame({Push({PInt(1), PInt(2)}), StackSwap(), Pop(), Pop()}), "1;\r\n2;\r\n"},
        {"swap needs two", Frame({Push({PInt(1)}), StackSwap(), Pop()}), "1;\r\n"},
        {"pop on an empty stack", Frame({Pop(), PushDuplicate(), StoreRegister(1), Push({PInt(1)}), Pop()}), "1;\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Raw(c.block), c.text) << c.name;
}

TEST(TranslateTest, RecordsAndCodesTheTranslatorDoesNotKnow) {
    const Case cases[] = {
        // 0x80 has no length field; 0x82 (unknown) has one, and its payload is skipped.
        {"code 0x80", Frame({{0x80}, Push({PInt(1)}), Pop()}), "1;\r\n"},
        {"unknown long code", Frame({Record(0x82, {0x17, 0x17}), Push({PInt(2)}), Pop()}), "2;\r\n"},
        {"unknown short code", Frame({{0x01}, Push({PInt(3)}), Pop()}), "3;\r\n"},
        // A store with nothing on the stack reads nothing, and its payload is not taken for actions.
        {"store on an empty stack", Frame({Record(0x87, {0x17}), Push({PInt(4)}), Pop()}), "4;\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Raw(c.block), c.text) << c.name;
}

TEST(TranslateTest, ListingLinesPerRecord) {
    const Bytes block = Frame({ConstantPool({"a"}),
                               Push({PString("s"), PInt(1), PConst8(0), PRegister(2)}),
                               StoreRegister(1),
                               Pop(),
                               {0x06}});
    EXPECT_EQ(Listing(block), "//88 04 00 01 00 61 00 \r\n"
                              "ActionConstantPool \"a\" \r\n"
                              "//96 0C 00 00 73 00 07 01 00 00 00 08 00 04 02 \r\n"
                              "ActionPush \"s\" 1 \"a\" _local2 \r\n"
                              "//87 01 00 01 \r\n"
                              "ActionStoreRegister @ 0x01\r\n\r\n"
                              "//17 \r\n"
                              "ActionPop\r\n"
                              "//06 \r\n"
                              "ActionPlay\r\n"
                              "//00 \r\n"
                              "End\r\n");
}

TEST(TranslateTest, AnEmptyFrameGivesNoSource) {
    const Bytes end = Frame({});
    EXPECT_EQ(Raw(end), "");
    EXPECT_EQ(Formatted(end), "");
    EXPECT_EQ(Listing(end), "//00 \r\nEnd\r\n");
    EXPECT_EQ(DecompileBlock(nullptr, 0, 0, 7, 0), "");
}

TEST(TranslateTest, OtherKindsAreFrames) {
    const Bytes block = Frame({Push({PInt(1)}), Pop()});
    for (uint32_t kind : {0u, 7u, 0xFFFFFFFFu})
        EXPECT_EQ(Raw(block, 7, kind), "1;\r\n") << kind;
}

TEST(TranslateTest, MalformedBlocksGiveWhatCouldBeReadAndAComment) {
    const Case cases[] = {
        // The record's length runs past the block.
        {"cut record", Cat({Push({PInt(1)}), Pop(), {0x96, 0x0A, 0x00, 0x07, 0x01}}),
         "1;\r\n// Malformed action data at byte 9: the text above is what could be read\r\n"},
        // An item that does not fit its record: what fits stays, reading goes on after the record.
        {"item past the record", Frame({Push({PInt(2)}), Record(0x96, {0x07, 0x01, 0x00}), Pop()}),
         "2;\r\n// Malformed action data at byte 12: the text above is what could be read\r\n"},
        {"string without end", Frame({Record(0x96, {0x00, 'a', 'b'}), Pop()}),
         "\"ab\";\r\n// Malformed action data at byte 4: the text above is what could be read\r\n"},
        {"pool shorter than its count", Frame({Record(0x88, Cat({U16(3), Str("a")})), Push({PConst8(0)}), Pop()}),
         "\"a\";\r\n// Malformed action data at byte 7: the text above is what could be read\r\n"},
        {"length field cut", Bytes{0x96, 0x01},
         "// Malformed action data at byte 0: the text above is what could be read\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Raw(c.block), c.text) << c.name;
    // No End action but every record whole: nothing to report.
    EXPECT_EQ(Raw(Cat({Push({PInt(1)}), Pop()})), "1;\r\n");
}

TEST(TranslateTest, StringsOfOldMoviesComeThroughTheLegacyCodePage) {
    const Bytes block = Frame({Push({PString("caf\xE9")}), Pop()});
    EXPECT_EQ(Raw(block, 5), "\"caf\xC3\xA9\";\r\n");
    EXPECT_EQ(Raw(Frame({Push({PString("caf\xC3\xA9")}), Pop()}), 6), "\"caf\xC3\xA9\";\r\n");
    EXPECT_EQ(Raw(Frame({Push({PString("tab\there")}), Pop()}), 6), "\"tab\\there\";\r\n");
}

TEST(TranslateTest, FormattedOutputHasCrLfLinesAndTabs) {
    const Bytes block = Frame({Push({PInt(1)}), Pop(), Push({PString("x")}), StoreRegister(1), Pop()});
    EXPECT_EQ(Formatted(block), "1;\r\nvar _local1 = \"x\";\r\n\r\n");
}

TEST(TranslateTest, LengthFindingsAreCollected) {
    const Bytes block = Frame({Record(0x81, {0x05, 0x00, 0x00}), Record(0x87, {1, 2})});
    scriptlens::CDecompileState state;
    state.s_asCodePtr = block.data();
    state.s_asCodeLen = static_cast<uint32_t>(block.size());
    scriptlens::CDecompiler decompiler(block.data(), state.s_asCodeLen, 7, false, state);
    EXPECT_TRUE(decompiler.DecompileFrameActions());
    const std::vector<std::string> expected = {"In the bytecode 0:ActionGotoFrame length is 2",
                                               "In the bytecode 6:ActionStoreRegister length is 1"};
    EXPECT_EQ(decompiler.m_validator.Messages(), expected);
    EXPECT_TRUE(decompiler.Listing().starts_with("//81 03 00 05 00 00 \r\n"));
}

TEST(TranslateTest, UnknownPushTypeIsReported) {
    const Bytes block = Frame({Push({{12}, PNull()}), Pop(), Pop()});
    scriptlens::CDecompileState state;
    state.s_asCodePtr = block.data();
    state.s_asCodeLen = static_cast<uint32_t>(block.size());
    scriptlens::CDecompiler decompiler(block.data(), state.s_asCodeLen, 7, false, state);
    decompiler.DecompileFrameActions();
    EXPECT_EQ(decompiler.Text(), "null;\r\nundefined;\r\n");
    ASSERT_EQ(decompiler.m_validator.Messages().size(), 1u);
    EXPECT_EQ(decompiler.m_validator.Messages()[0], "In the bytecode 4,ActionPush Type is out of the range");
}
