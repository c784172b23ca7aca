/*
 * Exercises SWFCompiler and the InfsMgr message list with GoogleTest. Tests on the ScriptFiles
 * fixture put small scripts in a temporary folder, hand their paths to CheckSyntax or Build, then
 * compare the return code, the bytes in a BinCode and the messages added to an InfsMgr. Messages
 * turns that linked list into a vector so that tests can index it. The ClassWalk test queues class
 * names and steps through their records, while the InfsMgr tests build messages by hand to pin
 * down copying, assignment and deletion without a compiler.
 */
#include "compiler/scriptloom.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A folder of script files written by the test, removed afterwards.
class ScriptFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together make the folder unique, so tests running at
        // the same time in separate processes do not delete each other's scripts in TearDown.
        m_dir = fs::temp_directory_path() / ("scriptloom-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Binary mode keeps CRLF and byte-order marks exactly as given on every platform. The stream
    // is a temporary, so it is flushed and closed at the end of its statement, and the file is
    // complete before the path goes back to the caller.
    std::string Write(const std::string& name, const std::string& bytes) {
        fs::path p = m_dir / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }

    fs::path m_dir;
};

// Collects pointers by following next from begin() until end(). The messages still belong to infs,
// so the vector must not be used after that list is changed or destroyed.
std::vector<const CompilationInf*> Messages(const InfsMgr& infs) {
    std::vector<const CompilationInf*> list;
    for (CompilationInf* m = infs.begin(); m != infs.end(); m = m->next)
        list.push_back(m);
    return list;
}

TEST_F(ScriptFiles, CheckSyntaxReportsTheLineOfTheFileWithItsSourceText) {
    // A byte-order mark and CRLF line ends, as the editor may write them.
    std::string path = Write("~as1.tmp", "\xEF\xBB\xBFstop();\r\n// note\r\n\t  if (a {\r\n}\r\n");
    SWFCompiler compiler(7, 2, false, false, "");
    compiler.initialize(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    InfsMgr infs;
    int location = 0;
    EXPECT_EQ(compiler.CheckSyntax(CODE_FRAME_ACTIONS, path.c_str(), infs, -1, &location), -1);
    auto list = Messages(infs);
    ASSERT_EQ(list.size(), 1u);
    const CompilationInf& m = *list[0];
    EXPECT_EQ(m.kind, CompilationInf::KIND_ERROR);
    EXPECT_EQ(m.line, 3);
    // Columns count from 1 and a tab counts as one: in "\t  if (a {" the tab and two spaces take 1
    // to 3, "if" starts at 4, and the "{" found in place of ")" is at 10. The expected source text
    // has neither that indent nor the carriage return.
    EXPECT_EQ(m.column, 10);
    EXPECT_EQ(m.description, "')' expected");
    EXPECT_EQ(m.source, "if (a {");
    EXPECT_EQ(m.file, path);
    // Compares addresses: the message must carry back the very pointer the caller passed in, not a
    // copy of the value behind it.
    EXPECT_EQ(m.location, &location);
    EXPECT_FALSE(m.isIncludedFile());
}

TEST_F(ScriptFiles, CheckSyntaxResultsAndMessagesByCase) {
    struct Case {
        _CODE_TYPE type;
        int asVersion;
        const char* text; // null: no such file
        int result;
        const char* message; // of the only message, or empty for none
    };
    // The same class text passes at version 2 and fails at version 1, while a plain function
    // passes at version 1, so it is the class that is refused and not the script file type. Empty
    // text and a lone byte-order mark count as valid scripts.
    const Case cases[] = {
        {CODE_FRAME_ACTIONS, 2, "stop();\n", 0, ""},
        {CODE_FRAME_ACTIONS, 2, "", 0, ""},
        {CODE_FRAME_ACTIONS, 2, "\xEF\xBB\xBF", 0, ""},
        {CODE_BUTTON_ACTIONS, 2, "on (release) {\n  gotoAndStop(2);\n}\n", 0, ""},
        {CODE_BUTTON_ACTIONS, 2, "gotoAndStop(2);", -1, "Statements must be inside an on() handler"},
        {CODE_SCRIPT_FILE, 2, "class A { function f() {} }", 0, ""},
        {CODE_SCRIPT_FILE, 1, "class A { function f() {} }", -1, "Classes and interfaces need ActionScript 2.0"},
        {CODE_SCRIPT_FILE, 1, "function f() {}", 0, ""},
        {CODE_FRAME_ACTIONS, 2, nullptr, -1, "Cannot read the script file '%s'"},
        {CODE_FRAME_ACTIONS, 2, "/", -1, "Cannot read the script file '%s'"}, // "/": the folder itself
    };
    int n = 0;
    for (const Case& c : cases) {
        // Null text gives a name that is never written, "/" gives the folder, and other text goes
        // into a new numbered file, so no case reads the script of an earlier one.
        std::string path = !c.text                      ? (m_dir / "missing.as").string()
                           : std::string(c.text) == "/" ? m_dir.string()
                                                        : Write("case" + std::to_string(n++) + ".as", c.text);
        SWFCompiler compiler(7, c.asVersion, false, false, "");
        InfsMgr infs;
        EXPECT_EQ(compiler.CheckSyntax(c.type, path.c_str(), infs, -1, nullptr), c.result) << path;
        std::string expected = c.message;
        // The path is known only at run time, so the table holds a pattern and the real path
        // replaces its "%s" here.
        if (auto at = expected.find("%s"); at != std::string::npos)
            expected.replace(at, 2, path);
        if (expected.empty()) {
            EXPECT_TRUE(infs.IsEmpty()) << path;
        } else {
            // Must be an ASSERT, because the next line dereferences begin(), which needs a message
            // to be there.
            ASSERT_EQ(infs.Count(), 1) << path;
            EXPECT_EQ(infs.begin()->description, expected);
        }
    }
}

TEST_F(ScriptFiles, ChecksAddToTheListTheyAreGiven) {
    std::string bad1 = Write("a.as", "x = ;");
    std::string bad2 = Write("b.as", "y = 1 2;");
    SWFCompiler compiler(7, 2, false, true, "");
    InfsMgr infs;
    compiler.CheckSyntax(CODE_FRAME_ACTIONS, bad1.c_str(), infs, -1, nullptr);
    // Gets the same list as the call before, so the first file's error must survive and stay ahead
    // of the second one.
    compiler.CheckSyntax(CODE_FRAME_ACTIONS, bad2.c_str(), infs, -1, nullptr);
    auto list = Messages(infs);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->file, bad1);
    EXPECT_EQ(list[1]->file, bad2);
    EXPECT_EQ(infs.ErrorCount(), 2);
}

TEST_F(ScriptFiles, BuildReportsSyntaxErrorsAndGivesCodeOtherwise) {
    std::string good = Write("good.as", "stop();");
    std::string bad = Write("bad.as", "stop(;");
    SWFCompiler compiler(7, 2, false, false, "");
    InfsMgr infs;
    BinCode bin;
    EXPECT_EQ(compiler.Build(CODE_FRAME_ACTIONS, bad.c_str(), bin, infs, 1, nullptr), -1);
    ASSERT_EQ(infs.Count(), 1);
    EXPECT_EQ(infs.begin()->description, "Unexpected ';'");
    EXPECT_EQ(bin.binSize(), 0);

    // A fresh list is needed because a build adds to the list it gets. The compiler and bin are
    // reused on purpose: after the failed build, bin must hold just the two bytes of the good
    // script.
    InfsMgr second;
    EXPECT_EQ(compiler.Build(CODE_FRAME_ACTIONS, good.c_str(), bin, second, 1, nullptr), 0);
    EXPECT_TRUE(second.IsEmpty());
    EXPECT_EQ(bin.bytes(), (std::vector<unsigned char>{0x07, 0x00}));
}

// Includes from the including file's folder, else the document's.
bool IncludeBesideCallback(const char* path, const char* includingFile, char* out, const char* defaultFile, int outLen) {
    // A null or empty including file falls back to the default file. With neither there is no
    // folder to search, and the include is refused.
    const std::string base = includingFile && *includingFile ? includingFile : defaultFile ? defaultFile : "";
    if (base.empty())
        return false;
    const fs::path found = fs::path(base).parent_path() / path;
    // The >= leaves room for the terminating null: with outLen 260, a path of 259 characters fits
    // and one of 260 is refused. Without this test snprintf would cut the path short and still
    // report success.
    if (!fs::is_regular_file(found) || int(found.string().size()) >= outLen)
        return false;
    std::snprintf(out, size_t(outLen), "%s", found.string().c_str());
    return true;
}

TEST_F(ScriptFiles, AScriptInMemoryBuildsAsTheSameScriptInAFile) {
    Write("part.as", "var fromPart = 1;\nvar broken = ;\n");
    Write("fine.as", "var fine = 2;\n");
    // No file is written at this path. IncludeBesideCallback uses only its folder, which is where
    // part.as and fine.as lie.
    const std::string document = (m_dir / "movie.qrn").string();
    struct Case {
        _CODE_TYPE type;
        const char* text;
    };
    const Case cases[] = {
        {CODE_FRAME_ACTIONS, "stop();\nvar s = \"a\" + 1;\n"},
        {CODE_FRAME_ACTIONS, "\xEF\xBB\xBFstop();\r\n\r\n  if (a {\r\n}\r\n"},       // mark, CRLF, error on line 3
        {CODE_BUTTON_ACTIONS, "on (release) {\n  gotoAndStop(;\n}\n"},                 // an error in a handler
        {CODE_FRAME_ACTIONS, "#include \"fine.as\"\ntrace(fine);\n"},               // found from the document
        {CODE_FRAME_ACTIONS, "trace(1);\n#include \"part.as\"\n"},                  // an error in the include
        {CODE_FRAME_ACTIONS, "#include \"missing.as\"\n"},
        {CODE_FRAME_ACTIONS, "gotoAndPlay(\"Nowhere\", 1);\n"},                      // a warning
        {CODE_BUTTON_ACTIONS, "on (release) {\n  play();\n}\n"},
        {CODE_CLIP_ACTIONS, "onClipEvent (load) {\n  _x = 1;\n}\n"},
        {CODE_FRAME_ACTIONS, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = Write("~as1.tmp", c.text);
        // Each build gets its own compiler, so the two share no state and a difference can come
        // only from the way the script was passed in. It also makes the order in which EXPECT_EQ
        // evaluates its two calls irrelevant.
        auto build = [&](bool inMemory, BinCode& bin, InfsMgr& infs) {
            SWFCompiler compiler(7, 2, false, false, document.c_str());
            compiler.initialize(nullptr, nullptr, nullptr, nullptr, IncludeBesideCallback, nullptr);
            const std::string text = c.text;
            return inMemory ? compiler.BuildText(c.type, text.data(), text.size(), "Frame 3", bin, infs, 1, nullptr)
                            : compiler.Build(c.type, path.c_str(), bin, infs, 1, nullptr);
        };
        BinCode fromFile, fromMemory;
        InfsMgr fileMessages, memoryMessages;
        EXPECT_EQ(build(true, fromMemory, memoryMessages), build(false, fromFile, fileMessages));
        EXPECT_EQ(fromMemory.bytes(), fromFile.bytes());
        const auto a = Messages(memoryMessages), b = Messages(fileMessages);
        // Stops the test on different counts, since the loop below indexes both vectors up to the
        // size of the first.
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i]->kind, b[i]->kind);
            EXPECT_EQ(a[i]->line, b[i]->line);
            EXPECT_EQ(a[i]->column, b[i]->column);
            EXPECT_EQ(a[i]->description, b[i]->description);
            EXPECT_EQ(a[i]->source, b[i]->source);
            EXPECT_EQ(a[i]->isIncludedFile(), b[i]->isIncludedFile());
            // The script's own messages name it by the name given; an include's by its path.
            EXPECT_EQ(a[i]->file, b[i]->isIncludedFile() ? b[i]->file : "Frame 3");
        }
    }
}

TEST_F(ScriptFiles, CompilersOnSeveralThreadsKeepTheirOwnResults) {
    std::vector<std::string> paths;
    for (int i = 0; i < 4; ++i)
        paths.push_back(Write("t" + std::to_string(i) + ".as", std::string(i, '\n') + "x = (;\n"));
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        // The index is captured by value because the loop goes on changing it while the thread
        // runs. The paths are shared by reference, which works as they are only read from here on.
        threads.emplace_back([&, i] {
            SWFCompiler compiler(7, 2, false, false, "");
            for (int round = 0; round < 50; ++round) {
                InfsMgr infs;
                compiler.CheckSyntax(CODE_FRAME_ACTIONS, paths[i].c_str(), infs, -1, nullptr);
                // The count is tested first, so begin() is dereferenced only when there is a
                // message.
                if (infs.Count() != 1 || infs.begin()->line != i + 1 || infs.begin()->file != paths[i])
                    ++wrong;
            }
        });
    }
    // Joining comes before the total is read, and before paths and wrong, which the threads use by
    // reference, go out of scope.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(ClassWalk, GivesOneRecordPerQueuedClassAndEndsWithNull) {
    SWFCompiler compiler(7, 2, false, false, "");
    EXPECT_EQ(compiler.GetFirstClassPosition(), nullptr);

    SWFCompiler loading(7, 2, false, false, "");
    EXPECT_EQ(loading.LoadClass("com.site.Ball"), 1);
    EXPECT_EQ(loading.LoadClass("Base"), 1);
    EXPECT_EQ(loading.LoadClass("com.site.Ball"), 1); // queued once
    EXPECT_EQ(loading.LoadClass(""), 0);
    EXPECT_EQ(loading.LoadClass(nullptr), 0);
    std::vector<std::string> names;
    // The loop header has no step because GetNextClass takes pos by reference and moves it on,
    // setting it to null after the last record.
    for (void* pos = loading.GetFirstClassPosition(); pos;) {
        SWFClassInf record;
        loading.GetNextClass(record, pos);
        names.push_back(record.className);
        // Until classes are compiled each record fails, with a message and no code.
        EXPECT_EQ(record.status, SWFClassInf::STATUS_FAILED);
        EXPECT_FALSE(record.hasCode);
        EXPECT_EQ(record.infs.Count(), 1);
        // Ends the test if the walk yields more than the two queued names, so a position that
        // never became null could not loop forever.
        ASSERT_LE(names.size(), 2u);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"com.site.Ball", "Base"}));
    // A position past the end ends the walk instead of reading past the records.
    void* stray = reinterpret_cast<void*>(std::uintptr_t{7});
    SWFClassInf record;
    loading.GetNextClass(record, stray);
    EXPECT_EQ(stray, nullptr);
}

// ---------------------------------------------------------------------------------------------------------
// The message list

CompilationInf Message(int line, const char* text) {
    // The kind keeps its default, which the tests below count as an error, so a warning has to be
    // set explicitly.
    CompilationInf m;
    m.line = line;
    m.description = text;
    return m;
}

TEST(InfsMgr, CopiesAreDeepAndKeepTheChain) {
    InfsMgr a;
    a.Add(Message(1, "one"));
    CompilationInf warning = Message(2, "two");
    warning.kind = CompilationInf::KIND_WARNING;
    a.Add(warning);

    InfsMgr b(a);
    // Changing the original after the copy shows that b owns its text: it must still read "one".
    a.begin()->description = "changed";
    auto list = Messages(b);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->description, "one");
    EXPECT_EQ(list[1]->description, "two");
    EXPECT_EQ(list[0]->next, list[1]);
    EXPECT_EQ(list[1]->next, nullptr);
    EXPECT_NE(list[0], a.begin().operator->());
    EXPECT_EQ(b.ErrorCount(), 1);
    EXPECT_EQ(b.WarningCount(), 1);

    InfsMgr c;
    // The target starts with a message of its own, so the check below fails if assignment appends
    // to the old content instead of replacing it.
    c.Add(Message(9, "old"));
    c = b;
    std::vector<std::string> seen;
    for (const CompilationInf& m : c) // range-for follows the chain too
        seen.push_back(m.description);
    EXPECT_EQ(seen, (std::vector<std::string>{"one", "two"}));
}

TEST(InfsMgr, AMessageCopyStandsAlone) {
    InfsMgr list;
    list.Add(Message(1, "first"));
    list.Add(Message(2, "second"));
    CompilationInf copy(*list.begin());
    EXPECT_EQ(copy.description, "first");
    // The source message is followed by "second", yet the copy must not point into a chain it is
    // no part of.
    EXPECT_EQ(copy.next, nullptr);
    // Assigning into a listed message changes its fields, not the chain.
    *list.begin() = Message(5, "replaced");
    EXPECT_EQ(list.begin()->line, 5);
    ASSERT_NE(list.begin()->next, nullptr);
    EXPECT_EQ(list.begin()->next->description, "second");
}

TEST(InfsMgr, ReceiversDeleteThroughTheBase) {
    // Static because a local struct's member functions cannot use the ordinary local variables of
    // the function around them.
    static int destroyed = 0;
    struct Derived : InfsMgr {
        // The override compiles only while the base destructor is virtual, which is what lets
        // delete through an InfsMgr pointer reach this one and raise the count to 1.
        ~Derived() override { ++destroyed; }
    };
    InfsMgr* list = new Derived;
    list->Add(Message(1, "x"));
    delete list;
    EXPECT_EQ(destroyed, 1);
}

} // namespace
