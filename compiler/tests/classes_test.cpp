// Classes from the class path: the class walk, type checks against the declarations, short class names,
// casts and inherited members in the code, and #include.
#include "compiler/tests/test_movies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using scriptloom::test::CompileText;
using scriptloom::test::FixtureCompiler;
using scriptloom::test::FixtureFolder;
using Lines = std::vector<std::string>;

// What the tests keep of one step of the walk. The messages are copied into a vector because the
// SWFClassInf that holds them lives for one turn of the loop in Walk.
struct WalkRecord {
    std::string name;
    int status = 0;
    bool hasCode = false;
    std::vector<CompilationInf> messages;
};

// Runs the class walk from its start and collects the records in the order given. The first
// position is null when nothing is queued, and GetNextClass fills the record and moves the
// position on, setting it to null at the end. The order of the result matters: several tests
// compare it.
std::vector<WalkRecord> Walk(SWFCompiler& compiler) {
    std::vector<WalkRecord> out;
    for (void* pos = compiler.GetFirstClassPosition(); pos;) {
        SWFClassInf record;
        compiler.GetNextClass(record, pos);
        WalkRecord r{record.className, record.status, record.hasCode, {}};
        // The messages form a linked list, followed through next until it reaches end().
        for (CompilationInf* m = record.infs.begin(); m != record.infs.end(); m = m->next)
            r.messages.push_back(*m);
        out.push_back(std::move(r));
        // A walk that does not end would hang the test. The loop gives up at 101 records, and the
        // comparisons of the caller then fail instead.
        if (out.size() > 100)
            break;
    }
    return out;
}

// Keeps the order of the walk and any duplicates, so comparing the result also checks that a class
// comes once.
Lines Names(const std::vector<WalkRecord>& records) {
    Lines names;
    for (const auto& r : records)
        names.push_back(r.name);
    return names;
}

// A name that is not in the list gives names.size(). A test for presence is therefore
// IndexOf(names, name) < names.size(), and a comparison of two positions fails when the name on
// the left is missing.
size_t IndexOf(const Lines& names, const std::string& name) {
    return static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

// A folder of files the test writes, removed afterwards.
class TempFolder : public ::testing::Test {
protected:
    // The process id and the test's name go into the folder's name, so tests run at the same time
    // in several processes do not write into each other's files.
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("scriptloom-classes-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
    }
    // GoogleTest calls this also after a failed ASSERT has left the test body, so the folder goes
    // away in that case too.
    void TearDown() override { fs::remove_all(m_dir); }

    // Writes a file below the test's folder, making the folders in between, and returns its full
    // path. Binary mode keeps the line ends as given, and the temporary stream closes at the end
    // of its statement, so the file is complete before the path is returned.
    std::string Write(const std::string& name, const std::string& text) {
        fs::path p = m_dir / name;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }

    fs::path m_dir;
};

// ---------------------------------------------------------------------------------------------------------
// The class walk

TEST(ClassWalk, SuperclassesAndInterfacesComeBeforeTheClassesThatNeedThem) {
    auto compiler = FixtureCompiler();
    // Only Square is asked for. The walk has to find the other four by following what Square
    // extends and what those classes extend or implement.
    compiler->LoadClass("org.fixtures.shapes.Square");
    compiler->LoadClass("org.fixtures.shapes.Square"); // once is enough
    compiler->LoadClass("MovieClip");                  // a declaration of the player's: nothing to compile
    auto records = Walk(*compiler);
    const Lines names = Names(records);
    // Five is Square plus IThing, IShape, Shape and Rect. Loading Square twice and loading
    // MovieClip add nothing. The size is asserted first because the comparisons below would also
    // hold if Square, which stands only on the right, were absent.
    ASSERT_EQ(names.size(), 5u) << ::testing::PrintToString(names);
    EXPECT_LT(IndexOf(names, "org.fixtures.shapes.IThing"), IndexOf(names, "org.fixtures.shapes.IShape"));
    EXPECT_LT(IndexOf(names, "org.fixtures.shapes.IShape"), IndexOf(names, "org.fixtures.shapes.Shape"));
    EXPECT_LT(IndexOf(names, "org.fixtures.shapes.Shape"), IndexOf(names, "org.fixtures.shapes.Rect"));
    EXPECT_LT(IndexOf(names, "org.fixtures.shapes.Rect"), IndexOf(names, "org.fixtures.shapes.Square"));
    for (const auto& r : records) {
        EXPECT_EQ(r.status, SWFClassInf::STATUS_OK) << r.name;
        EXPECT_TRUE(r.hasCode) << r.name;
        EXPECT_TRUE(r.messages.empty()) << r.name;
    }
    // A second walk gives the same records, and a class loaded later joins them.
    compiler->LoadClass("com.site.Ball");
    // The five from before plus com.site.Ball and its superclass com.site.Base.
    EXPECT_EQ(Names(Walk(*compiler)).size(), 7u);
}

// LoadClass is not called here: the build itself queues Rect, because the script creates one. What
// Rect needs comes along and stands before it, and Square, which the script does not name, stays
// out.
TEST(ClassWalk, TheClassesThatCompiledScriptsNameAreInTheWalk) {
    auto compiler = FixtureCompiler();
    auto frame = CompileText(*compiler, CODE_FRAME_ACTIONS, "var r = new org.fixtures.shapes.Rect(1, 2);", 1);
    ASSERT_EQ(frame.messages, "");
    EXPECT_EQ(Names(Walk(*compiler)), (Lines{"org.fixtures.shapes.IThing", "org.fixtures.shapes.IShape",
                                             "org.fixtures.shapes.Shape", "org.fixtures.shapes.Rect"}));

    // A check is no build: what it names is not queued.
    auto checking = FixtureCompiler();
    InfsMgr infs;
    std::string path =
        (fs::temp_directory_path() / ("scriptloom-check-" + std::to_string(::getpid()) + ".as")).string();
    std::ofstream(path, std::ios::binary) << "var r = new org.fixtures.shapes.Rect(1, 2);";
    // The check succeeds, so the null position below comes from checking without building and not
    // from an error that stopped it early.
    EXPECT_EQ(checking->CheckSyntax(CODE_FRAME_ACTIONS, path.c_str(), infs, -1, nullptr), 0);
    fs::remove(path);
    EXPECT_EQ(checking->GetFirstClassPosition(), nullptr);
}

TEST(ClassWalk, AClassThatFailsGivesItsMessagesAndNoCode) {
    const std::string classes = (FixtureFolder() / "classes" / "com" / "site").string();
    // One row per way to fail: a type error in the body, a superclass that cannot be found, a
    // syntax error, a file that defines another class, and no file at all. In the last row there
    // is nothing to point at, so file and source are empty and the line is 0.
    struct Case {
        const char* name;
        std::string file; // empty: no file
        int line;
        std::string message;
        std::string source;
    } cases[] = {
        {"com.site.Broken", classes + "/Broken.as", 4,
         "Type mismatch in assignment: found String where Number is required", "count = \"none\";"},
        {"com.site.Orphan", classes + "/Orphan.as", 2, "The class or interface 'com.site.Missing' could not be loaded",
         "extends com.site.Missing {"},
        {"com.site.Garbled", classes + "/Garbled.as", 3, "Unexpected ';'", "var x = ;"},
        {"com.site.Misnamed", classes + "/Misnamed.as", 1,
         "The file '" + classes +
             "/Misnamed.as' should define the class or interface 'com.site.Misnamed', but it "
             "defines 'com.site.Other'",
         "class com.site.Other {"},
        {"com.site.Nowhere", "", 0, "The class or interface 'com.site.Nowhere' was not found on the class path", ""},
    };
    for (const auto& c : cases) {
        // A new compiler for each row, so the walk holds that row's class alone. For
        // com.site.Orphan the single record also shows that the missing superclass gets no record
        // of its own: its absence is reported at the class that extends it.
        auto compiler = FixtureCompiler();
        compiler->LoadClass(c.name);
        auto records = Walk(*compiler);
        ASSERT_EQ(records.size(), 1u) << c.name;
        const auto& r = records[0];
        EXPECT_EQ(r.status, SWFClassInf::STATUS_FAILED) << c.name;
        EXPECT_FALSE(r.hasCode) << c.name;
        // One message exactly: a failure must not bring follow-up messages with it. The assertion
        // also guards the access to the first message below.
        ASSERT_EQ(r.messages.size(), 1u) << c.name;
        const CompilationInf& m = r.messages[0];
        EXPECT_EQ(m.file, c.file) << c.name;
        EXPECT_EQ(m.line, c.line) << c.name;
        EXPECT_EQ(m.description, c.message) << c.name;
        EXPECT_EQ(m.source, c.source) << c.name;
        // True for com.site.Nowhere as well, although it has no file. Messages from the class walk
        // belong to no script, so their location is null too.
        EXPECT_TRUE(m.isIncludedFile()) << c.name;
        EXPECT_EQ(m.location, nullptr) << c.name;
    }
}

TEST(ClassWalk, ACheckReportsTheClassesItNeedsThatDoNotRead) {
    auto compiler = FixtureCompiler();
    InfsMgr infs;
    std::string path =
        (fs::temp_directory_path() / ("scriptloom-garbled-" + std::to_string(::getpid()) + ".as")).string();
    std::ofstream(path, std::ios::binary) << "var g = new com.site.Garbled();";
    // Only the address counts. It is handed to CheckSyntax and must come back unchanged as the
    // location of the message, even though the message is about another file.
    int marker = 0;
    EXPECT_EQ(compiler->CheckSyntax(CODE_FRAME_ACTIONS, path.c_str(), infs, -1, &marker), -1);
    ASSERT_EQ(infs.Count(), 1);
    EXPECT_EQ(infs.begin()->file, (FixtureFolder() / "classes/com/site/Garbled.as").string());
    EXPECT_EQ(infs.begin()->line, 3);
    EXPECT_TRUE(infs.begin()->isIncludedFile());
    EXPECT_EQ(infs.begin()->location, &marker);

    // A build leaves them to the class walk.
    BinCode bin;
    InfsMgr built;
    // Here the result is 0 although com.site.Garbled cannot be read: the build succeeds for the
    // script and queues the class. The failure then shows up in the walk below as the one record.
    EXPECT_EQ(compiler->Build(CODE_FRAME_ACTIONS, path.c_str(), bin, built, 1, nullptr), 0);
    fs::remove(path);
    auto records = Walk(*compiler);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].status, SWFClassInf::STATUS_FAILED);
}

TEST_F(TempFolder, ClassesExtendingEachOtherAreRefusedWithoutEndlessLoops) {
    Write("cyc/A.as", "class cyc.A extends cyc.B {\n}\n");
    Write("cyc/B.as", "class cyc.B extends cyc.A {\n}\n");
    // The short name C is looked up in the package of the class that uses it, so it means cyc.C
    // itself. This is the shortest cycle, next to the cycle of two formed by A and B.
    Write("cyc/C.as", "class cyc.C extends C {\n}\n");
    SWFCompiler compiler(7, 2, false, false, "");
    scriptloom::test::SetClassPath({m_dir});
    scriptloom::test::UseClassPath(compiler);
    // cyc.B is not loaded by name. It comes in as the superclass of cyc.A, which is why two calls
    // lead to three messages.
    compiler.LoadClass("cyc.A");
    compiler.LoadClass("cyc.C");
    Lines messages;
    for (const auto& r : Walk(compiler)) {
        EXPECT_EQ(r.status, SWFClassInf::STATUS_FAILED) << r.name;
        // The class name goes in front of the line and text, so the expected list shows which
        // class reported the error.
        for (const auto& m : r.messages)
            messages.push_back(r.name + ":" + std::to_string(m.line) + ": " + m.description);
    }
    // Sorted because classes in a cycle have no natural order, and this test does not ask for one.
    std::sort(messages.begin(), messages.end());
    EXPECT_EQ(messages,
              (Lines{"cyc.A:1: The class 'cyc.A' cannot extend itself, directly or through its superclasses",
                     "cyc.B:1: The class 'cyc.B' cannot extend itself, directly or through its superclasses",
                     "cyc.C:1: The class 'cyc.C' cannot extend itself, directly or through its superclasses"}));
}

// UseClassPath is not called, so the compiler has no way to look up a class. LoadClass still
// accepts a name and returns 1, and the failure comes later, in the walk. An empty or null name
// returns 0 and queues nothing, so two records remain, in the order of the calls.
TEST(ClassWalk, WithoutAClassPathEachClassIsNotFound) {
    SWFCompiler compiler(7, 2, false, false, "");
    EXPECT_EQ(compiler.GetFirstClassPosition(), nullptr);
    EXPECT_EQ(compiler.LoadClass("com.site.Ball"), 1);
    EXPECT_EQ(compiler.LoadClass("Base"), 1);
    EXPECT_EQ(compiler.LoadClass(""), 0);
    EXPECT_EQ(compiler.LoadClass(nullptr), 0);
    auto records = Walk(compiler);
    EXPECT_EQ(Names(records), (Lines{"com.site.Ball", "Base"}));
    for (const auto& r : records) {
        EXPECT_EQ(r.status, SWFClassInf::STATUS_FAILED);
        ASSERT_EQ(r.messages.size(), 1u);
    }
    // A position past the end ends the walk instead of reading past the records.
    void* stray = reinterpret_cast<void*>(std::uintptr_t{7});
    // The record is only there to be passed. What the test looks at is the position, which must
    // come back null.
    SWFClassInf record;
    compiler.GetNextClass(record, stray);
    EXPECT_EQ(stray, nullptr);
}

// The class path is the single relative folder ".", and Ball names its superclass by the short
// name Base. Each document must let the compiler find src/com/site/Base.as. With src/movie.fla the
// folder is src itself. Without a document, or with one in a folder that holds no classes, the
// root comes from the class file: src/com/site without the package com.site leaves src.
TEST_F(TempFolder, RelativeClassPathFoldersCountFromTheDocumentElseFromTheClassFilesPackage) {
    const std::string base = Write("src/com/site/Base.as", "class com.site.Base {\n}\n");
    const std::string ball = Write("src/com/site/Ball.as", "class com.site.Ball extends Base {\n}\n");
    scriptloom::test::SetClassPath({"."});
    struct Case {
        std::string doc;
    } cases[] = {{""}, {(m_dir / "src/movie.fla").string()}, {(m_dir / "elsewhere/movie.fla").string()}};
    for (const auto& c : cases) {
        SWFCompiler compiler(7, 2, false, false, c.doc.c_str());
        scriptloom::test::UseClassPath(compiler);
        BinCode bin;
        InfsMgr infs;
        // A result of 0 means that Base was found, since an unknown superclass is an error.
        EXPECT_EQ(compiler.Build(CODE_SCRIPT_FILE, ball.c_str(), bin, infs, 1, nullptr), 0) << c.doc;
        EXPECT_GT(bin.binSize(), 0) << c.doc;
    }
    (void)base;
}

// ---------------------------------------------------------------------------------------------------------
// Type checks

struct Check {
    const char* source;
    const char* messages; // "line: text" each, empty when it compiles
};

// Compiles each source with a new compiler and compares the whole message text, so a message too
// many fails as well as one too few. It is for errors only: any expected text goes with the result
// -1. Sources that lead to warnings have the result 1 and need their own loop, as in
// MoreArgumentsThanDeclaredAreWarnedAbout.
void ExpectChecks(_CODE_TYPE type, const std::vector<Check>& cases) {
    for (const auto& c : cases) {
        auto compiler = FixtureCompiler();
        auto r = CompileText(*compiler, type, c.source, 1);
        EXPECT_EQ(r.messages, c.messages) << c.source;
        // An empty expected text starts with its terminating null, so *c.messages is zero exactly
        // when the source should compile.
        EXPECT_EQ(r.result, *c.messages ? -1 : 0) << c.source;
    }
}

TEST(TypeChecks, ScriptsAreCheckedWhereTheyGiveTypes) {
    ExpectChecks(
        CODE_FRAME_ACTIONS,
        {
            {"var n:Number = \"a\";", "1: Type mismatch in assignment: found String where Number is required\n"},
            {"\n\nvar s:String = Math.PI;", "3: Type mismatch in assignment: found Number where String is required\n"},
            {"var t:TextField; t.text = 5;", "1: Type mismatch in assignment: found Number where String is required\n"},
            {"var r:org.fixtures.shapes.Rect = new org.fixtures.shapes.Square(2);", ""},
            {"var q:org.fixtures.shapes.Square = new org.fixtures.shapes.Rect(1, 2);",
             "1: Type mismatch in assignment: found org.fixtures.shapes.Rect where org.fixtures.shapes.Square is "
             "required\n"},
            {"import org.fixtures.shapes.*;\nvar i:IShape = new Square(1);\nvar o:Object = i; var f:Function = Rect;",
             ""},
            {"new org.fixtures.shapes.Rect(1, \"2\");",
             "1: Type mismatch in argument 2: found String where Number is required\n"},
            {"Math.round(); var a:Array = []; a.push(1, 2, 3); setInterval(a, \"pop\", 10, 1, 2);", ""},
            {"Math.nothing(1);", "1: There is no method with the name 'nothing' in 'Math'\n"},
            {"var css:TextField.StyleSheet = new TextField.StyleSheet(); var n:Number = css.getStyleNames();",
             "1: Type mismatch in assignment: found Array where Number is required\n"},
            {"var k = Key.NOPE;", "1: There is no property with the name 'NOPE' in 'Key'\n"},
            {"var mc:MovieClip = _root; mc.anything = 1; mc.more.andMore();", ""},
            {"var x:Nowhere;", "1: The class or interface 'Nowhere' could not be loaded\n"},
            {"import a.b.Missing;", "1: The class or interface 'a.b.Missing' could not be loaded\n"},
            {"var s:org.fixtures.shapes.Shape; trace(s._label);",
             "1: The member '_label' is private to the class 'org.fixtures.shapes.Shape'\n"},
            {"trace(org.fixtures.shapes.Shape.made); trace(org.fixtures.shapes.Shape.count());", ""},
            {"var s:org.fixtures.shapes.Shape; trace(s.made);",
             "1: The static member 'made' can be used only through its class 'org.fixtures.shapes.Shape'\n"},
            {"org.fixtures.shapes.Shape.area();",
             "1: 'area' is an instance member of 'org.fixtures.shapes.Shape', not a static one\n"},
            {"new org.fixtures.shapes.IShape();",
             "1: The interface 'org.fixtures.shapes.IShape' cannot be instantiated\n"},
            {"function f():Void {\n  return 1;\n}", "2: A function whose return type is Void cannot return a value\n"},
            {"function f():String { return 1; }",
             "1: Type mismatch in return statement: found Number where String is required\n"},
            {"function f(n:Number) { var s:String = n; }",
             "1: Type mismatch in assignment: found Number where String is required\n"},
            {"var u = undefined; var n:Number = u; n = null; var d:Date = new Date(); n = d.getTime();", ""},
        });
}

// The player passes every argument: more than a declaration names is a warning, and nothing for a function
// that reads them through arguments.
TEST(TypeChecks, MoreArgumentsThanDeclaredAreWarnedAbout) {
    // Counted against the declaration: gotoAndStop names one parameter and gets two, and the
    // constructor of Rect names two and gets three. The call of resize also passes two arguments,
    // but is expected to give no message.
    const std::pair<const char*, const char*> cases[] = {
        {"var m:MovieClip; m.gotoAndStop(1, 2);",
         "1: More arguments than 'gotoAndStop' takes (at most 1 argument): the others reach it only through "
         "arguments\n"},
        {"new org.fixtures.shapes.Rect(1, 2, 3);",
         "1: More arguments than 'Rect' takes (at most 2 arguments): the others reach it only through arguments\n"},
        {"var r:org.fixtures.shapes.Rect = new org.fixtures.shapes.Rect(1, 2); r.resize(3, 4);", ""},
    };
    for (const auto& [source, messages] : cases) {
        auto compiler = FixtureCompiler();
        auto r = CompileText(*compiler, CODE_FRAME_ACTIONS, source, 1);
        EXPECT_EQ(r.messages, messages) << source;
        // A warning gives the result 1, unlike the -1 of an error.
        EXPECT_EQ(r.result, *messages ? 1 : 0) << source;
    }
}

TEST(TypeChecks, ClassesAreCheckedAgainstTheirSuperclassesAndInterfaces) {
    // Compiled as script files because the sources define classes and interfaces. The first case
    // names IShape alone, yet must implement describe, which comes from IThing, the interface
    // behind IShape. A get and set pair of one name is a single member, while a variable and a
    // method of one name are a duplicate. With a superclass that cannot be loaded, that is the one
    // error: the unknown member x is not reported on top of it.
    ExpectChecks(
        CODE_SCRIPT_FILE,
        {
            {"class T implements org.fixtures.shapes.IShape {\n  function area():Number { return 1; }\n}",
             "1: The class 'T' must implement the method 'describe' of the interface 'org.fixtures.shapes.IThing'\n"},
            {"class T extends org.fixtures.shapes.Rect {\n  function T() { super(1, 2); trace(describe() + w); }\n}",
             ""},
            {"class T extends org.fixtures.shapes.IShape {}",
             "1: A class cannot extend the interface 'org.fixtures.shapes.IShape'; use 'implements'\n"},
            {"class T implements org.fixtures.shapes.Rect {}",
             "1: 'org.fixtures.shapes.Rect' is a class; only interfaces can be implemented\n"},
            {"interface I extends org.fixtures.shapes.Rect {}",
             "1: An interface can extend only interfaces; 'org.fixtures.shapes.Rect' is a class\n"},
            {"class T {\n  var v:Number;\n  static function f() { return v; }\n}",
             "3: The instance member 'v' cannot be used in a static method\n"},
            {"class T {\n  function f() { this.nope = 1; }\n}",
             "2: There is no property with the name 'nope' in 'T'\n"},
            {"dynamic class T {\n  function f() { this.nope = 1; }\n}", ""},
            {"class T extends MovieClip {\n  function f() { this.nope = 1; _x = getDepth(); gotoAndStop(2); }\n}", ""},
            {"class T {\n  var a;\n  function a() {}\n  function get b() { return 1; }\n  function set b(v) {}\n}",
             "3: The member 'a' is defined more than once\n"},
            {"class T {\n  var n:Number = \"x\";\n}",
             "2: Type mismatch in assignment: found String where Number is required\n"},
            {"class T extends T {}", "1: The class 'T' cannot extend itself, directly or through its superclasses\n"},
            {"class T extends Nowhere {\n  function f() { this.x = 1; }\n}",
             "1: The class or interface 'Nowhere' could not be loaded\n"},
            {"class T {\n  function f() { super.g(); }\n}", ""},
        });
}

// The second constructor argument is 1 here, where the other compilers made in these tests have 2.
// Both statements would be refused by the type checks, as the same mistakes are in
// ScriptsAreCheckedWhereTheyGiveTypes, and here they give no message. Nothing is queued for the
// class walk either.
TEST(TypeChecks, ActionScript1IsNotChecked) {
    SWFCompiler compiler(7, 1, false, false, (FixtureFolder() / "movie.fla").c_str());
    scriptloom::test::SetClassPath({FixtureFolder() / "classes"});
    scriptloom::test::UseClassPath(compiler);
    auto r = CompileText(compiler, CODE_FRAME_ACTIONS, "Math.nothing(1); var n:Number = \"a\";", 1);
    EXPECT_EQ(r.messages, "");
    EXPECT_EQ(compiler.GetFirstClassPosition(), nullptr);
}

// Scripts compiled as ActionScript 1 in an ActionScript 2 movie (a rebuilt movie's decompiled scripts): no
// check refuses them, a call of a class stays a call, and the classes they name still come to the walk.
TEST(TypeChecks, ScriptsCompiledAsActionScript1KeepTheirClasses) {
    // The first line holds two statements that the type checks refuse. The last calls Rect like a
    // function, which typed compilation for player 7 would turn into a cast.
    const std::string text = "Math.mine = 5; var s:String = 1;\nvar r = new org.fixtures.shapes.Rect(1, 2);\n"
                             "var c = org.fixtures.shapes.Rect(r);\n";
    auto untyped = FixtureCompiler();
    untyped->CompileScriptsAsActionScript1(true);
    const auto r = CompileText(*untyped, CODE_FRAME_ACTIONS, text, 1);
    EXPECT_EQ(r.messages, "");
    // The reference is a compiler that runs as ActionScript 1 throughout. Equal bytes show that
    // the switch leaves no trace of typed compilation in the code.
    SWFCompiler as1(7, 1, false, false, (FixtureFolder() / "movie.fla").c_str());
    scriptloom::test::UseClassPath(as1);
    EXPECT_EQ(scriptloom::test::Hex(r.bytes), scriptloom::test::Hex(CompileText(as1, CODE_FRAME_ACTIONS, text, 1).bytes));
    // The comparison below asks whether Rect is in the walk at all, since IndexOf gives the size
    // of the list for a missing name.
    const Lines walked = Names(Walk(*untyped));
    EXPECT_LT(IndexOf(walked, "org.fixtures.shapes.Rect"), walked.size());
    // Without it the checks refuse the script.
    EXPECT_NE(CompileText(*FixtureCompiler(), CODE_FRAME_ACTIONS, text, 1).messages, "");
}

// ---------------------------------------------------------------------------------------------------------
// What the checks give the code

std::vector<unsigned char> Bytes(const std::string& source, _CODE_TYPE type = CODE_FRAME_ACTIONS, int version = 7) {
    // Compiles a source that must be free of messages and returns its code. The check on the
    // messages matters for the callers: two sources that both failed could give equal, empty code
    // and pass for the same.
    auto compiler = FixtureCompiler(version);
    auto r = CompileText(*compiler, type, source, 1);
    EXPECT_EQ(r.messages, "") << source;
    return r.bytes;
}

// Equal bytes mean that the compiler writes the full class path for a short name. They also show
// that an import adds no code, since the full forms have none.
TEST(ClassNames, ShortNamesCompileAsTheFullNames) {
    struct Case {
        const char* shortForm;
        const char* fullForm;
    } cases[] = {
        {"import org.fixtures.shapes.Rect;\nvar r = new Rect(1, 2);", "var r = new org.fixtures.shapes.Rect(1, 2);"},
        {"import org.fixtures.shapes.*;\ntrace(Shape.count() + Shape.made);",
         "trace(org.fixtures.shapes.Shape.count() + org.fixtures.shapes.Shape.made);"},
        {"import org.fixtures.shapes.Shape;\nvar f = function(Shape) { return Shape; };",
         "var f = function(Shape) { return Shape; };"}, // a parameter hides the class
    };
    for (const auto& c : cases)
        EXPECT_EQ(Bytes(c.shortForm), Bytes(c.fullForm)) << c.shortForm;
}

// A bare name of an instance member, inherited or not, compiles as if "this." stood before it. A
// static member is named through the class that declares it: "made" inside a subclass of Rect
// becomes org.fixtures.shapes.Shape.made.
TEST(ClassNames, ClassMembersAndTheirSuperclassesAreNamedWithoutThis) {
    struct Case {
        const char* bare;
        const char* qualified;
    } cases[] = {
        {"class T extends MovieClip { function f() { gotoAndStop(2); _x = _y + 1; } }",
         "class T extends MovieClip { function f() { this.gotoAndStop(2); this._x = this._y + 1; } }"},
        {"class T extends org.fixtures.shapes.Rect {\n  function T() { super(1, 2); }\n  function g() { return area() "
         "+ w + made; }\n}",
         "class T extends org.fixtures.shapes.Rect {\n  function T() { super(1, 2); }\n"
         "  function g() { return this.area() + this.w + org.fixtures.shapes.Shape.made; }\n}"},
        {"import org.fixtures.shapes.Rect;\nclass T extends Rect { function T() { super(1, 2); } }",
         "class T extends org.fixtures.shapes.Rect { function T() { super(1, 2); } }"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Bytes(c.bare, CODE_SCRIPT_FILE), Bytes(c.qualified, CODE_SCRIPT_FILE)) << c.bare;
}

TEST(ClassNames, CastsToAClassAreCastsFromPlayer7AndTheValueBefore) {
    // Looks for the byte anywhere in the code, data included. A source used with it should hold no
    // 0x2B of its own, which is the character "+" in a string.
    auto has = [](const std::vector<unsigned char>& bytes, unsigned char code) {
        return std::find(bytes.begin(), bytes.end(), code) != bytes.end();
    };
    const char* cast = "var x; var q = org.fixtures.shapes.Square(x);";
    EXPECT_TRUE(has(Bytes(cast), 0x2B)); // ActionCastOp
    // For version 6 the cast leaves no action behind: the code is that of the plain value x.
    EXPECT_EQ(Bytes(cast, CODE_FRAME_ACTIONS, 6), Bytes("var x; var q = x;", CODE_FRAME_ACTIONS, 6));
    // Number(), String() and the like convert: they stay calls.
    EXPECT_FALSE(has(Bytes("var x; var n = Number(x); var s = String(x);"), 0x2B));
}

// A frame script is read and written a top-level statement at a time (a large one read twice); a script
// file that is no class file is compiled whole. Both must give the same bytes, messages and classes for the
// same text, small or made large by statements before it.
TEST(FrameScripts, BuildAsTheSameTextInAScriptFile) {
    // Each text is compiled as a frame script and as a script file, for several versions, and the
    // two are compared with each other. No expected output is written down, so a new case needs
    // just its text. Texts with errors belong here too, because messages and results must match as
    // well.
    const char* cases[] = {
        // function statements are written first, wherever they stand; one is named like a global function
        "trace(early(1));\nvar total:Number = 0;\nplay();\nfunction early(x) { return x + late(2); }\nstop();\n"
        "{ function inBlock(a) { return a; } }\nfunction late(y:Number):Number { total += y; return y; }\n"
        "function play() { trace(\"mine\"); }\ngotoAndStop(\"Two\", 2);\n",
        // casts and short names in statements that wait for a later function, and in functions
        "var a = new Rect(1, 2);\ntrace(Square(a));\nfunction make():Shape { return Square(a); }\n"
        "import org.fixtures.shapes.*;\nvar s:IShape = make();\ntrace(Square(make()));\n"
        "try { throw new Square(2); } catch (e:Shape) { trace(e); }\n",
        // a short class name the type check knows only from a later function
        "import org.fixtures.shapes.*;\nvar Rect = 5;\nfunction f() { trace(Rect); }\nfunction g() { var z:Rect; }\n"
        "trace(Rect);\n",
        // type errors between sound statements: no code, every message
        "function ok() { return 1; }\nvar n:Number = 3;\nvar wrong:Number = \"text\";\nfunction after() { return "
        "ok(); }\nvar m:String = 5;\n",
        // warnings of the type check and of the code, classes named in a function before the code
        "function two(a, b) { return a + b; }\ntrace(two(1, 2, 3));\nfunction sq() { return new "
        "org.fixtures.shapes.Square(1); }\nvar r:org.fixtures.shapes.Rect = new org.fixtures.shapes.Rect(1, 2);\n"
        "gotoAndPlay(\"Nowhere\", 1);\n",
        // a code error (an action the version lacks) after a function
        "function f() { return 1; }\ntrace(f() instanceof Object);\nvar o = {a: [1, 2]};\n",
        "function a() { return 1; }\ntrace(a());\nvar x = ;\n", // a syntax error after sound statements
        "return;\ntrace(1);\nfunction z() {}\n",
        "// a comment only\n",
        "",
    };
    std::string filler;
    for (int i = 0; i < 3000; ++i)
        filler += "pad = " + std::to_string(i) + ";\n";
    for (const char* written : cases) {
        SCOPED_TRACE(written);
        struct Built {
            scriptloom::test::Compiled compiled;
            Lines classes;
        };
        // A new compiler for each build keeps the classes queued by one out of the walk of the
        // other. The walk has to follow the compilation, which is what queues them.
        auto build = [&](_CODE_TYPE type, int version, const std::string& text) {
            auto compiler = FixtureCompiler(version);
            Built b;
            b.compiled = CompileText(*compiler, type, text, 1);
            b.classes = Names(Walk(*compiler));
            return b;
        };
        // Small texts for versions 4, 5 and 7, then the large text for 7. The first element spells
        // out std::pair, which fixes the type that the other braces are converted to.
        for (auto [version, large] : {std::pair{4, false}, {5, false}, {7, false}, {7, true}}) {
            const std::string text = large ? filler + written : std::string(written);
            const Built frame = build(CODE_FRAME_ACTIONS, version, text), file = build(CODE_SCRIPT_FILE, version, text);
            // The two values after each comparison are printed without a gap: "71" in a failure
            // means version 7 with the large text.
            EXPECT_EQ(frame.compiled.result, file.compiled.result) << version << large;
            EXPECT_EQ(frame.compiled.bytes, file.compiled.bytes) << version << large;
            EXPECT_EQ(frame.compiled.messages, file.compiled.messages) << version << large;
            EXPECT_EQ(frame.classes, file.classes) << version << large;
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// #include

class Includes : public TempFolder {
protected:
    // Builds the text as a frame script of a movie saved in the temporary folder.
    scriptloom::test::Compiled Build(const std::string& text, std::vector<CompilationInf>* messages = nullptr) {
        // The document's path sets the folder that the includes of the script are found from. The
        // movie file itself is not written, as only its path is used.
        SWFCompiler compiler(7, 2, false, false, (m_dir / "movie.fla").c_str());
        scriptloom::test::SetClassPath({});
        scriptloom::test::UseClassPath(compiler);
        // The name of this file is what the expected messages show for errors in the script
        // itself, so the two must change together.
        const std::string path = Write("~as-script", text);
        scriptloom::test::Compiled c;
        BinCode bin;
        InfsMgr infs;
        c.result = compiler.Build(CODE_FRAME_ACTIONS, path.c_str(), bin, infs, 1, nullptr);
        c.bytes = bin.bytes();
        for (CompilationInf* m = infs.begin(); m != infs.end(); m = m->next) {
            // The path is cut to the file's name, so the expected texts do not depend on the
            // temporary folder. A test that needs the full path or the other fields asks for
            // copies through the messages argument.
            c.messages +=
                fs::path(m->file).filename().string() + ":" + std::to_string(m->line) + ": " + m->description + "\n";
            if (messages)
                messages->push_back(*m);
        }
        return c;
    }
};

TEST_F(Includes, TheIncludedStatementsTakeThePlaceOfTheDirective) {
    // The inner directive says "more.as" without a folder, and the file lies in lib beside
    // greet.as. It is therefore found from the folder of the file that includes it and not from
    // that of the movie, which has no such file.
    Write("lib/greet.as", "function greet(n) {\n  return \"hello \" + n;\n}\n#include \"more.as\"\n");
    Write("lib/more.as", "var more = 1;\n");
    auto inline_ = Build("function greet(n) {\n  return \"hello \" + n;\n}\nvar more = 1;\ntrace(greet(more));\n");
    auto included = Build("#include \"lib/greet.as\"\ntrace(greet(more));\n");
    EXPECT_EQ(included.messages, "");
    // Equal bytes mean that two levels of inclusion leave nothing in the code that the statements
    // written in place would not give.
    EXPECT_EQ(included.bytes, inline_.bytes);
    // Also inside functions and as the body of an if.
    auto nested =
        Build("function f() {\n#include \"lib/more.as\"\n  return more;\n}\nif (f())\n#include \"lib/more.as\"\n");
    EXPECT_EQ(nested.messages, "");
    // As the body of an if the directive stands for one statement, so what it brings in must act
    // like the block in braces written here.
    EXPECT_EQ(nested.bytes,
              Build("function f() {\n  var more = 1;\n  return more;\n}\nif (f()) { var more = 1; }\n").bytes);
}

TEST_F(Includes, ProblemsAreReportedInTheFileAndLineWhereTheyAre) {
    Write("a.as", "trace(\"a\");\n#include \"b.as\"\n");
    Write("b.as", "trace(\"b\");\n\n#include \"a.as\"\n");
    Write("bad.as", "var ok = 1;\nvar x = ;\n");
    // In the last case both files have an error. The syntax error in bad.as does not keep the
    // script's own statements from being checked, and the message about the script comes before
    // the one about the included file.
    struct Case {
        const char* text;
        const char* messages;
    } cases[] = {
        {"#include \"a.as\"", "b.as:3: The #include of 'a.as' forms a cycle: 'a.as' -> 'b.as' -> 'a.as'\n"},
        {"var y = 2;\n#include \"gone.as\"", "~as-script:2: The included file 'gone.as' was not found\n"},
        {"#include \"bad.as\"", "bad.as:2: Unexpected ';'\n"},
        {"#include \"bad.as\"\nvar n:Number = \"s\";", "~as-script:2: Type mismatch in assignment: found String where "
                                                       "Number is required\nbad.as:2: Unexpected ';'\n"},
    };
    for (const auto& c : cases) {
        auto r = Build(c.text);
        EXPECT_EQ(r.messages, c.messages) << c.text;
        EXPECT_EQ(r.result, -1) << c.text;
    }
    // The text that Build returns drops some fields, so the copies are used to check them: the
    // mark for an included file, the full path, and the source, which holds the faulty line alone
    // without its line break.
    std::vector<CompilationInf> messages;
    Build("#include \"bad.as\"", &messages);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].isIncludedFile());
    EXPECT_EQ(messages[0].file, (m_dir / "bad.as").string());
    EXPECT_EQ(messages[0].source, "var x = ;");
}

} // namespace
