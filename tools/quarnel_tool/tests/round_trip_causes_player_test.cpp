// Why round trips changed what movies do, one small movie for each cause: the movie as made (assembled by
// hand as other compilers write it, or compiled from source by as2swf) and the movie after quarnel-tool
// recompile (or rebuild) must both print the trace worked out for it in the real player.
#include "platform/file_io.h"
#include "platform/tests/temp_folder.h"
#include "tests/player/player_harness.h"
#include "tests/player/tests/swf_bytes.h"
#include "tests/support/tool_run.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

namespace fs = std::filesystem;
namespace sb = swf_bytes;
using quarnel::test::Quoted;
using quarnel::test::RunTool;

// --- Actions ---------------------------------------------------------------------------------------------

sb::Bytes Push(std::initializer_list<sb::Bytes> items) {
    sb::Bytes payload;
    for (const sb::Bytes& item : items)
        sb::Append(payload, item);
    return sb::Record(0x96, payload);
}
sb::Bytes S(const std::string& text) {
    sb::Bytes b = {0};
    sb::CString(b, text);
    return b;
}
sb::Bytes I(int32_t v) {
    sb::Bytes b = {7};
    sb::U32(b, static_cast<uint32_t>(v));
    return b;
}
sb::Bytes Op(uint8_t code) {
    return {code};
}
const sb::Bytes kTrace = Op(0x26), kGetVariable = Op(0x1C), kSetVariable = Op(0x1D), kGetMember = Op(0x4E),
                kSetMember = Op(0x4F), kPop = Op(0x17), kCallFunction = Op(0x3D), kCallMethod = Op(0x52),
                kInitObject = Op(0x43), kIncrement = Op(0x50), kDecrement = Op(0x51), kAdd2 = Op(0x47);

// trace(v) of the value the parts push.
sb::Bytes TraceOf(std::initializer_list<sb::Bytes> parts) {
    sb::Bytes out = sb::Concat(parts);
    sb::Append(out, kTrace);
    return out;
}
// function name(params) { body } as DefineFunction.
sb::Bytes Function(const std::string& name, const std::vector<std::string>& params, const sb::Bytes& body) {
    sb::Bytes payload;
    sb::CString(payload, name);
    sb::U16(payload, static_cast<unsigned>(params.size()));
    for (const auto& p : params)
        sb::CString(payload, p);
    sb::U16(payload, static_cast<unsigned>(body.size()));
    return sb::Concat({sb::Record(0x9B, payload), body});
}
// f(x) { trace("f:" + x); }
sb::Bytes TracingFunction() {
    return Function("f", {"x"}, TraceOf({Push({S("f:"), S("x")}), kGetVariable, kAdd2}));
}
// _root.createEmptyMovieClip(name, depth)
sb::Bytes EmptyClip(const std::string& name, int depth) {
    return sb::Concat({Push({I(depth), S(name), I(2), S("_root")}), kGetVariable, Push({S("createEmptyMovieClip")}),
                       kCallMethod, kPop});
}
sb::Bytes FrameLabel(const std::string& label) {
    sb::Bytes body;
    sb::CString(body, label);
    return sb::Tag(43, body);
}

// --- The movies ------------------------------------------------------------------------------------------

struct Cause {
    const char* name;
    // Assembled: the tags of the movie; compiled: the files, the first compiled by as2swf.
    int version = 7;
    std::vector<sb::Bytes> tags;
    std::vector<std::pair<std::string, std::string>> files;
    int frames = 1;
    std::vector<std::string> trace;
    bool rebuild = false; // the round trip is quarnel-tool rebuild, not recompile
};

std::vector<Cause> Causes() {
    std::vector<Cause> causes;
    auto assembled = [&](const char* name, int version, sb::Bytes actions, std::vector<std::string> trace) {
        causes.push_back({name, version, {sb::DoAction(actions), sb::ShowFrame()}, {}, 1, std::move(trace)});
    };
    auto compiled = [&](const char* name, int version, std::vector<std::pair<std::string, std::string>> files,
                        std::vector<std::string> trace) {
        causes.push_back({name, version, {}, std::move(files), 1, std::move(trace)});
    };

    // --- Decompiler ---
    // The Flash 4 == finds NaN equal to nothing and its < gives false for NaN, where == of two NaN is true
    // and < gives undefined; the right operand is made a number first for ==, the left for <.
    assembled("the Flash 4 == and < in a later movie", 6,
              sb::Concat({TraceOf({Push({S("a"), S("b")}), Op(0x0E)}), TraceOf({Push({S("a"), S("b")}), Op(0x0F)}),
                          TraceOf({Push({S("2"), I(2)}), Op(0x0E)}), TraceOf({Push({I(1), S("2")}), Op(0x0F)}),
                          TraceOf({Push({S("x"), S("x")}), Op(0x0E)})}),
              {"false", "false", "true", "true", "false"});
    // SWF 4 reads the digits "010" as ten; the literal 010 would be eight.
    assembled("digits with a leading zero", 4,
              sb::Concat({TraceOf({Push({S("010"), S("5")}), Op(0x0A)}), TraceOf({Push({S("010"), I(10)}), Op(0x0E)})}),
              {"15", "1"});
    // A path finds the clip mc before the variable mc, which member access would find.
    assembled("a path given to GetVariable as one name", 7,
              sb::Concat({EmptyClip("mc", 1), Push({S("mc")}), kGetVariable, Push({S("x"), S("clip")}), kSetMember,
                          Push({S("mc"), S("x"), S("object"), I(1)}), kInitObject, kSetVariable,
                          TraceOf({Push({S("mc.x")}), kGetVariable}), TraceOf({Push({S("/mc:x")}), kGetVariable}),
                          Push({S("mc.y"), S("set")}), kSetVariable,
                          TraceOf({Push({S("/mc:y")}), kGetVariable})}),
              {"clip", "clip", "set"});
    // The scene bias of GotoFrame2 counts the label's frame on: "L" (frame 2) with a bias of 3 is frame 5.
    {
        sb::Bytes gotoL = sb::Concat({Push({S("L")}), sb::Record(0x9F, {0x02, 3, 0})});
        Cause c{"a scene bias", 6, {}, {}, 6, {"frame 5"}};
        c.tags = {sb::DoAction(gotoL), sb::ShowFrame(), FrameLabel("L"), sb::ShowFrame(), sb::ShowFrame(),
                  sb::ShowFrame(),
                  sb::DoAction(sb::Concat({TraceOf({Push({S("frame "), S("_currentframe")}), kGetVariable, kAdd2}),
                                           Op(0x07)})),
                  sb::ShowFrame(), sb::ShowFrame()};
        causes.push_back(std::move(c));
    }
    // f(i++) as compilers write it without a copy: read i, i = i + 1, call with what was read.
    assembled("an update whose old value a call takes", 7,
              sb::Concat({TracingFunction(), Push({S("i"), I(5)}), kSetVariable, Push({S("i")}), kGetVariable,
                          Push({S("i"), S("i")}), kGetVariable, kIncrement, kSetVariable, Push({I(1), S("f")}),
                          kCallFunction, kPop, TraceOf({Push({S("i")}), kGetVariable}),
                          Push({S("o"), S("x"), I(3), I(1)}), kInitObject, kSetVariable, Push({S("o")}), kGetVariable,
                          Push({S("x")}), kGetMember, Push({S("o")}), kGetVariable, Push({S("x"), S("o")}),
                          kGetVariable, Push({S("x")}), kGetMember, kDecrement, kSetMember, Push({I(1), S("f")}),
                          kCallFunction, kPop, TraceOf({Push({S("o")}), kGetVariable, Push({S("x")}), kGetMember})}),
              {"f:5", "6", "f:3", "2"});
    // Calls whose values no action takes: before a statement, and at the end of the block.
    assembled("calls whose values are left on the stack", 7,
              sb::Concat({TracingFunction(), Push({S("t"), I(1), S("f")}), kCallFunction, Push({S("q"), S("zz")}),
                          kSetVariable, TraceOf({Push({S("q")}), kGetVariable}), Push({S("end"), I(1), S("f")}),
                          kCallFunction}),
              {"f:t", "zz", "f:end"});

    // --- Compiler ---
    compiled("a method named with a Flash 4 word operator", 7,
             {{"Adder.as", "class Adder {\n    var n = 0;\n    function add(x) { n += x; return this; }\n"
                           "    static function main(t) { var a = new Adder(); a.add(2).add(3); trace(a.n); }\n}\n"}},
             {"5"});
    // A property with a setter alone: addProperty takes no property without a getter function.
    compiled("a setter without a getter", 7,
             {{"Box.as", "class Box {\n    function set w(n) { trace(\"set \" + n); }\n"
                         "    static function main(t) { var b = new Box(); b.w = 3; trace(b.w); }\n}\n"}},
             {"set 3", "undefined"});
    // _parent of a function is its own timeline's, which the player puts in a register; by name it would be
    // looked up on the target that tellTarget sets.
    compiled("_parent of a function", 7,
             {{"main.as", "_root.createEmptyMovieClip(\"mc\", 1);\n"
                          "function f() { tellTarget (\"mc\") { trace(_parent); trace(_name); } }\nf();\n"}},
             {"undefined", "mc"});
    // In SWF 6 the prototype of a subclass is an instance made by the superclass's constructor.
    compiled("SWF 6 inheritance", 6,
             {{"Sub.as", "class Sub extends Base {\n    static function main(t) {\n        var s = new Sub();\n"
                         "        trace((s instanceof Base) + \" \" + s.kind());\n    }\n}\n"},
              {"Base.as", "class Base {\n    function Base() { trace(\"Base()\"); }\n"
                          "    function kind() { return \"base\"; }\n}\n"}},
             {"Base()", "Base()", "true base"});
    // super.x in an accessor calls the superclass's accessor as a method, which finds its own superclass;
    // read as a member it would find the accessor it is in. The player takes the super of an accessor
    // that is read from an instance of a subclass from that subclass, so Mid's runs twice.
    compiled("super in a getter", 7,
             {{"Low.as", "class Low extends Mid {\n    static function main(t) { trace(new Low().x); }\n}\n"},
              {"Mid.as", "class Mid extends Top {\n    function get x() { return \"mid+\" + super.x; }\n}\n"},
              {"Top.as", "class Top {\n    function get x() { return \"top\"; }\n}\n"}},
             {"mid+mid+top"});
    compiled("a backslash and a bar in a string", 7, {{"main.as", "trace(\"a\\|b\".length + \" a\\|b\");\n"}},
             {"3 a\\b"});
    // Decompiled scripts carry no types: a rebuilt movie compiles them without the class checks, which
    // would refuse members the player's classes do not declare.
    {
        Cause c{"the scripts of a rebuilt movie", 7, {}, {}, 1, {"5 2"}, true};
        c.tags = {sb::DoAction(sb::Concat({Push({S("Math")}), kGetVariable, Push({S("mine"), I(5)}), kSetMember,
                                           Push({S("Key")}), kGetVariable, Push({S("more"), I(2)}), kSetMember,
                                           TraceOf({Push({S("Math")}), kGetVariable, Push({S("mine")}), kGetMember,
                                                    Push({S(" ")}), kAdd2, Push({S("Key")}), kGetVariable,
                                                    Push({S("more")}), kGetMember, kAdd2})})),
                  sb::ShowFrame()};
        causes.push_back(std::move(c));
    }
    return causes;
}

sb::Bytes MovieOf(const Cause& c) {
    sb::Bytes body = sb::StageRect(100 * 20, 100 * 20);
    sb::U16(body, 12 * 256);
    sb::U16(body, static_cast<unsigned>(c.frames));
    for (const sb::Bytes& t : c.tags)
        sb::Append(body, t);
    sb::Append(body, sb::Tag(0, {}));
    sb::Bytes out = {'F', 'W', 'S', static_cast<uint8_t>(c.version)};
    sb::U32(out, static_cast<uint32_t>(8 + body.size()));
    sb::Append(out, body);
    return out;
}

TEST(RoundTripCausesPlayer, EachMoviePrintsItsTraceAsMadeAndAfterTheRoundTrip) {
    TempFolderForTest folder;
    const std::vector<Cause> causes = Causes();
    std::vector<quarnel::player::PlayRequest> requests;
    for (size_t i = 0; i < causes.size(); ++i) {
        const Cause& c = causes[i];
        const fs::path dir = folder.Path() / std::to_string(i);
        fs::create_directories(dir);
        const fs::path original = dir / "movie.swf", after = dir / "after.swf";
        if (c.files.empty()) {
            sb::Write(original, MovieOf(c));
        } else {
            for (const auto& [path, text] : c.files)
                quarnel::WriteFileAtomically(dir / path, text);
            const auto run = RunTool("as2swf --swf-version " + std::to_string(c.version) + " " +
                                     Quoted((dir / c.files.front().first).string()) + " " + Quoted(original.string()));
            ASSERT_EQ(run.exitCode, 0) << c.name << "\n" << run.output;
        }
        const auto run = RunTool(std::string(c.rebuild ? "rebuild " : "recompile ") + Quoted(original.string()) + " " +
                                 Quoted(after.string()));
        EXPECT_EQ(run.exitCode, 0) << c.name << "\n" << run.output;
        for (const fs::path& swf : {original, after}) {
            quarnel::player::PlayRequest r;
            r.swf = swf;
            r.frames = c.frames;
            r.screenshot = false;
            requests.push_back(r);
        }
    }
    const auto results = quarnel::player::PlayAll(requests, 6);
    ASSERT_EQ(results.size(), 2 * causes.size());
    for (size_t i = 0; i < causes.size(); ++i) {
        const auto& original = results[2 * i];
        const auto& after = results[2 * i + 1];
        EXPECT_EQ(original.traces, causes[i].trace) << causes[i].name << " as made" << original.error;
        EXPECT_EQ(after.traces, causes[i].trace) << causes[i].name << " after the round trip" << after.error;
    }
}

} // namespace
