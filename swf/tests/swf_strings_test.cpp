/*
 * Checks the conversion of strings between UTF-8 text and the bytes stored in a SWF, where the
 * file version picks the encoding, and the reading and writing of zero-terminated strings. The
 * legacy code page is a setting that outlasts a call, so the test that changes it has to put it
 * back.
 */
#include "swf/swf_strings.h"
#include "test_util.h"

#include <gtest/gtest.h>

namespace {

using swftest::Bytes;
using swftest::Hex;
using swftest::ToHex;

TEST(SwfStrings, VersionSixOnIsUtf8AndEarlierTheLegacyCodePage) {
    struct Case {
        std::string text;
        int version;
        const char* bytes;
    } cases[] = {
        {"abc", 7, "61 62 63"},
        {"caf\xC3\xA9", 6, "63 61 66 C3 A9"},
        {"caf\xC3\xA9", 5, "63 61 66 E9"},
        {"\xE2\x82\xAC", 4, "80"}, // the euro sign of Windows-1252
        {"", 7, ""},
    };
    for (const Case& c : cases) {
        std::string encoded = EncodeSwfString(c.text, c.version);
        EXPECT_EQ(ToHex(Bytes(encoded.begin(), encoded.end())), c.bytes) << c.text << " " << c.version;
        const Bytes b = Hex(c.bytes);
        // The same row is run backwards: for version 5, E9 must decode to the two UTF-8 bytes C3
        // A9.
        EXPECT_EQ(DecodeSwfString(std::string(b.begin(), b.end()), c.version), c.text);
    }
}

TEST(SwfStrings, WhatCannotTravelIsReplacedOrCut) {
    EXPECT_EQ(EncodeSwfString("a\xE4\xB8\xAD", 5), "a?");          // not in the code page
    EXPECT_EQ(DecodeSwfString("a\xFF", 6), "a\xEF\xBF\xBD");       // broken UTF-8 in the file
    EXPECT_EQ(EncodeSwfString(std::string("ab\0cd", 5), 7), "ab"); // a zero would end the string early
}

TEST(SwfStrings, TheLegacyCodePageIsASetting) {
    SetLegacyCodePage("WINDOWS-1251");
    EXPECT_EQ(DecodeSwfString("\xE9", 5), "\xD0\xB9");
    // Back to the code page that the version 4 and 5 rows of the first test count on.
    SetLegacyCodePage("WINDOWS-1252");
    EXPECT_EQ(DecodeSwfString("\xE9", 5), "\xC3\xA9");
}

TEST(SwfStrings, Utf8LengthAndWriting) {
    EXPECT_EQ(Utf8Length(""), 1u);
    // Two bytes, three bytes and the terminator make 6.
    EXPECT_EQ(Utf8Length("\xC3\xA9\xE2\x82\xAC"), 6u);
    // The filler shows how far a write reaches: after "hi" and its zero, the fourth byte must
    // still be EE.
    uint8_t out[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(WriteUtf8String("", out), out + 1);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(WriteUtf8String("hi", out), out + 3);
    EXPECT_EQ(ToHex(out, 4), "68 69 00 EE");
}

TEST(SwfStrings, ReadingNeedsTheTerminatorInsideTheStream) {
    const Bytes b = Hex("68 69 00 6A");
    BitStream s(b.data(), b.size());
    std::string text;
    ASSERT_TRUE(ReadSwfString(s, 7, text));
    EXPECT_EQ(text, "hi");
    EXPECT_EQ(s.ReadPosition(), b.data() + 3);
    // Only 6A is left, with no zero behind it, so the read fails and marks the stream as failed.
    EXPECT_FALSE(ReadSwfString(s, 7, text));
    EXPECT_TRUE(s.Failed());
}

} // namespace
