/*
 * Checks the syntax of each test.as one folder below the player-test corpus and expects a zero
 * result with no messages. The text decides whether a script is checked as a class file or as
 * frame actions. Fixed totals at the end make a lost, added or differently classed script fail the
 * test.
 */
#include "compiler/swf_compiler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A whole class file (class Test { static function main() ... }) is a script file; the rest are frame
// scripts.
bool IsClassFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The word must come first on its line, after white space at most; "dynamic class A" doesn't
    // match. Static, so it is built once.
    static const std::regex classLine(R"((^|\n)\s*class\s)");
    return std::regex_search(text.str(), classLine);
}

TEST(Corpus, EveryTestScriptOfThePlayerTestsParses) {
    const fs::path root = fs::path(QUARNEL_SOURCE_DIR) / "tests/corpus/player-tests";
    ASSERT_TRUE(fs::is_directory(root)) << root;
    int scripts = 0, classFiles = 0;
    for (const auto& entry : fs::directory_iterator(root)) {
        fs::path script = entry.path() / "test.as";
        if (!fs::exists(script))
            continue;
        ++scripts;
        bool isClass = IsClassFile(script);
        classFiles += isClass;
        SWFCompiler compiler(7, 2, false, false, "");
        InfsMgr infs;
        int result =
            compiler.CheckSyntax(isClass ? CODE_SCRIPT_FILE : CODE_FRAME_ACTIONS, script.c_str(), infs, -1, nullptr);
        EXPECT_EQ(result, 0) << script;
        for (CompilationInf* m = infs.begin(); m != infs.end(); m = m->next)
            ADD_FAILURE() << script << ":" << m->line << ":" << m->column << ": " << m->description << "\n  "
                          << m->source;
    }
    EXPECT_EQ(scripts, 38);
    EXPECT_EQ(classFiles, 3);
}

} // namespace
