#include "editor/script/script_file.h"

#include <gtest/gtest.h>

namespace {

struct FileCase {
    const char* name;
    std::string bytes;
    std::string text; // as the editor holds it
    bool utf8;
    std::string saved; // what saving the unchanged text writes
    std::string codePage = {};
};

constexpr char kCodePage[] = "WINDOWS-1252";

TEST(ScriptFileTest, BytesOpenAndSaveInTheirEncoding) {
    const std::string mark = "\xEF\xBB\xBF";
    const FileCase cases[] = {
        {"only the mark", mark, "", true, mark},
        {"mark and CR LF", mark + "a\r\nb", "a\r\nb", true, mark + "a\r\nb"},
        {"no mark", "stop();\n", "stop();\n", false, "stop();\n"},
        // Latin-1 and the code page's own letters: shown as themselves, saved as they were.
        {"no mark, no UTF-8", "a\xFF\xFE\x80z", "a\xC3\xBF\xC3\xBE\xE2\x82\xACz", false, "a\xFF\xFE\x80z", kCodePage},
        {"Latin-1 with CR LF", "caf\xE9\r\n", "caf\xC3\xA9\r\n", false, "caf\xE9\r\n", kCodePage},
        // A byte the code page does not define would not come back: the file is held as it is.
        {"no UTF-8, no such letter", "a\x81z", "a\x81z", false, "a\x81z"},
        {"UTF-8 without the mark", "caf\xC3\xA9", "caf\xC3\xA9", false, "caf\xC3\xA9"},
        {"no mark, a NUL inside", std::string("a\0b", 3), std::string("a\0b", 3), false, std::string("a\0b", 3)},
        {"one byte of the mark", "\xEF", "\xC3\xAF", false, "\xEF", kCodePage},
        {"two bytes of the mark", "\xEF\xBB", "\xC3\xAF\xC2\xBB", false, "\xEF\xBB", kCodePage},
        {"mark, then malformed UTF-8", mark + "x\xFFy", "x\xEF\xBF\xBDy", true, mark + "x\xEF\xBF\xBDy"},
        {"empty file", "", "", false, ""},
    };
    for (const FileCase& c : cases) {
        const ScriptFileText file = DecodeScriptFile(c.bytes, kCodePage);
        EXPECT_EQ(file.text, c.text) << c.name;
        EXPECT_EQ(file.utf8, c.utf8) << c.name;
        EXPECT_EQ(file.codePage, c.codePage) << c.name;
        EXPECT_EQ(EncodeScriptFile(file.text, file.utf8, file.codePage), c.saved) << c.name;
    }
}

// An edited legacy file is saved in its code page; a letter the code page lacks cannot be kept.
TEST(ScriptFileTest, AnEditedLegacyFileIsSavedInItsCodePage) {
    EXPECT_EQ(EncodeScriptFile("\xC3\xA9t\xC3\xA9\n", false, kCodePage), "\xE9t\xE9\n");
    EXPECT_EQ(EncodeScriptFile("\xE2\x88\x9E", false, kCodePage), "?");
}

// Each file keeps its own line ending: its first line break's.
TEST(ScriptFileTest, TheLineEndingIsTheFirstLineBreaks) {
    const std::pair<const char*, const char*> cases[] = {{"a;\r\nb;\n", "\r\n"}, {"a;\nb;\r\n", "\n"}, {"a;\rb;", "\r"},
                                                         {"a;", "\n"},           {"a;\r", "\r"},       {"", "\n"}};
    for (const auto& [text, ending] : cases)
        EXPECT_EQ(LineEndingOf(text), ending) << text;
}

TEST(ScriptFileTest, ANewScriptIsSavedWithoutTheMark) {
    EXPECT_EQ(EncodeScriptFile("trace(1);\r\n", false), "trace(1);\r\n");
    EXPECT_EQ(EncodeScriptFile("", false), "");
    EXPECT_EQ(EncodeScriptFile("\xC3\xA9", true), "\xEF\xBB\xBF\xC3\xA9");
}

} // namespace
