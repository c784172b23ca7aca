#include "editor/script/script_file.h"

#include <gtest/gtest.h>

namespace {

struct FileCase {
    const char* name;
    std::string bytes;
    std::string text; // as the editor holds it
    bool utf8;
    std::string saved; // what saving the unchanged text writes
};

TEST(ScriptFileTest, BytesOpenAndSaveInTheirEncoding) {
    const std::string mark = "\xEF\xBB\xBF";
    const FileCase cases[] = {
        {"only the mark", mark, "", true, mark},
        {"mark and CR LF", mark + "a\r\nb", "a\r\nb", true, mark + "a\r\nb"},
        {"no mark", "stop();\n", "stop();\n", false, "stop();\n"},
        {"no mark, no UTF-8", "a\xFF\xFE\x80z", "a\xFF\xFE\x80z", false, "a\xFF\xFE\x80z"},
        {"no mark, a NUL inside", std::string("a\0b", 3), std::string("a\0b", 3), false, std::string("a\0b", 3)},
        {"one byte of the mark", "\xEF", "\xEF", false, "\xEF"},
        {"two bytes of the mark", "\xEF\xBB", "\xEF\xBB", false, "\xEF\xBB"},
        {"mark, then malformed UTF-8", mark + "x\xFFy", "x\xEF\xBF\xBDy", true, mark + "x\xEF\xBF\xBDy"},
        {"empty file", "", "", false, ""},
    };
    for (const FileCase& c : cases) {
        const ScriptFileText file = DecodeScriptFile(c.bytes);
        EXPECT_EQ(file.text, c.text) << c.name;
        EXPECT_EQ(file.utf8, c.utf8) << c.name;
        EXPECT_EQ(EncodeScriptFile(file.text, file.utf8), c.saved) << c.name;
    }
}

TEST(ScriptFileTest, ANewScriptIsSavedWithoutTheMark) {
    EXPECT_EQ(EncodeScriptFile("trace(1);\r\n", false), "trace(1);\r\n");
    EXPECT_EQ(EncodeScriptFile("", false), "");
    EXPECT_EQ(EncodeScriptFile("\xC3\xA9", true), "\xEF\xBB\xBF\xC3\xA9");
}

} // namespace
