#include "editor/script/script_format.h"

#include "compiler/swf_compiler.h"
#include "decompiler/format/source_formatter.h"
#include "platform/file_io.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

namespace {

namespace fs = std::filesystem;

// The editor's formatter keeps its first-run flag for the whole process: this test must be the first in
// the program to format, which it is, as no other test of the program formats through it.
TEST(ScriptFormatTest, TheTailIsAppendedOnTheFirstRunOnly) {
    EXPECT_EQ(FormatScriptText("stop();\r\n"), "stop ( ) ;\r\n\r\n");
    EXPECT_EQ(FormatScriptText("stop();\r\n"), "stop ( ) ;\r\n");
    EXPECT_EQ(FormatScriptText("stop();"), "stop ( ) ;\r\n");
}

std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> tokens;
    std::string trailing;
    scriptlens::CSourceFormatter::TokenizeScript(text, tokens, trailing);
    return tokens;
}

TEST(ScriptFormatTest, ALongScriptLosesNoToken) {
    std::string text;
    for (int i = 0; i < 6000; ++i) // 24,000 tokens
        text += "a" + std::to_string(i) + "=1;";
    const std::string formatted = FormatScriptText(text);
    EXPECT_EQ(Tokens(formatted), Tokens(text));
    EXPECT_NE(formatted.find("a5999 = 1;"), std::string::npos);
}

// The bytes a script compiles to, or nullopt when it does not compile (its messages in `why`).
std::optional<std::vector<unsigned char>> Compile(const std::string& text, _CODE_TYPE type,
                                                  std::string* why = nullptr) {
    SWFCompiler compiler(7, 2, false, false, "");
    BinCode bin;
    InfsMgr messages;
    if (compiler.BuildText(type, text.data(), text.size(), "test.as", bin, messages, -1, nullptr) != 0) {
        for (const CompilationInf& m : messages)
            if (why)
                *why += std::to_string(m.line) + ": " + m.description + "\n";
        return std::nullopt;
    }
    return std::vector<unsigned char>(bin.getBin(), bin.getBin() + bin.binSize());
}

// Every frame script of the corpus that compiles compiles, formatted, to the same code; except those with a
// statement that ends at a line end without a semicolon, which the formatter joins to the next one (Auto
// Format refuses them).
TEST(ScriptFormatTest, FormattedCorpusScriptsCompileToTheSameCode) {
    const fs::path root = fs::path(QUARNEL_SOURCE_DIR) / "tests/corpus/player-tests";
    ASSERT_TRUE(fs::is_directory(root)) << root;
    const std::set<std::string> joined = {"mouse_pos_with_scale_factor", "sound_setters"};
    static const std::regex classLine(R"((^|\n)\s*class\s)");
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(root)) {
        const fs::path script = entry.path() / "test.as";
        if (!fs::exists(script))
            continue;
        const std::string text = quarnel::ReadWholeFile(script);
        // A class file needs the class walk, which a single build does not make; frame scripts are compared.
        if (std::regex_search(text, classLine))
            continue;
        const auto original = Compile(text, CODE_FRAME_ACTIONS);
        if (!original)
            continue;
        std::string why;
        const auto again = Compile(FormatScriptText(text), CODE_FRAME_ACTIONS, &why);
        const std::string name = entry.path().filename().string();
        if (joined.count(name)) {
            EXPECT_FALSE(again) << name;
            EXPECT_NE(why.find("';' expected"), std::string::npos) << name << ": " << why;
            continue;
        }
        ASSERT_TRUE(again) << script << "\n" << why;
        EXPECT_EQ(*again, *original) << script;
        ++compared;
    }
    EXPECT_GT(compared, 20);
}

} // namespace
