// The round trip through the decompiler and the compiler: reproduced corpus movies, recompiled by quarnel-tool
// recompile, must still print their output.txt in the real player. The movies whose actions all lie in frame
// scripts are one tally, those with init actions (classes among them) or button actions another. A table of
// programs, compiled by as2swf or assembled by hand as other compilers write them, prints the trace worked
// out for it before and after the round trip.
#include "swf/action_block_walker.h"
#include "platform/file_io.h"
#include "platform/tests/temp_folder.h"
#include "tests/player/corpus_movies.h"
#include "tests/player/player_harness.h"
#include "tests/player/tests/swf_bytes.h"
#include "tests/support/tool_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <set>

namespace {

namespace fs = std::filesystem;
using namespace quarnel::player::corpus;
using quarnel::test::Quoted;
using quarnel::test::RunTool;

bool OnlyFrameScripts(const fs::path& swf) {
    std::ifstream in(swf, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    scriptlens::CActionBlockWalker walker;
    if (!walker.Open(file) || !walker.Skipped().empty())
        return false;
    return std::all_of(walker.Blocks().begin(), walker.Blocks().end(),
                       [](const scriptlens::ActionBlock& b) { return b.owner == "DoAction"; });
}

// The movies whose round trip prints output.txt today; any of them that stops doing so is a regression.
// Of the reproduced movies only these have bytecode with no source form: register_underflow (registers
// read past the function's register count), swf4_actions_coercion_order (a property chosen by a computed
// index) and function_suppress_and_preload (a function that suppresses this, in init actions).
const std::set<std::string> kPassingFrameScripts = {
    "action_to_integer",
    "edittext_html_condensewhite_swf8",
    "loadvars_tostring",
    "swf7_global_funcs",
    "arguments",
    "array_prototyping",
    "array_trivial",
    "as_set_prop_flags_version_swf6",
    "bitmapdata_channels",
    "button_children",
    "conflicting_instance_names",
    "define_function_case_sensitive",
    "displacementmapfilter_mappoint_throw_error",
    "edittext_autosize",
    "edittext_focus_selection",
    "edittext_scroll",
    "edittext_width_height",
    "equals_swf4",
    "execution_order3",
    "external_interface_jsquotestring",
    "focus_remove",
    "globals_swf8",
    "goto_frame",
    "goto_rewind3",
    "hittest_morph",
    "is_prototype_of",
    "issue_2166",
    "issue_768",
    "lessthan2_swf7",
    "looping_real_2_declared_1",
    "movieclip_focusenabled",
    "nan_scale",
    "netconnection_close",
    "new_object_enumerate",
    "place_and_lookup",
    "recursive_prototypes",
    "rewind_depth",
    "selection",
    "set_target_2_swf7",
    "slash_syntax",
    "sound_setters",
    "stage_object_properties_get_var",
    "string_methods",
    "string_paths_hidden",
    "string_paths_variable_scopes",
    "text_format_get_text_extent_undefined_width",
    "textfield_maxchars",
    "textfield_variable",
    "trace",
    "uncaught_exception",
    "virtual_property_recursion_scope",
    "watch_proto_recursion",
    "xml_attributes_read",
    "xml_idmap",
    "xml_inspect_xmldecl",
    "init_object_invalid",
    "logical_ops_swf8",
    "tell_target",
    "this_scoping",
};

// Recompiles and plays the reproduced movies that `frameScriptsOnly` selects; the listed ones must pass.
void RoundTrip(bool frameScriptsOnly, const std::set<std::string>& kPassing) {
    const fs::path outDir = fs::path(QUARNEL_BINARY_DIR) / "tools" / "recompile_player";
    fs::create_directories(outDir);
    std::vector<std::string> names;
    std::vector<std::string> notCompiled;
    std::vector<quarnel::player::PlayRequest> requests;
    for (const std::string& name : Listed("reproduced.txt")) {
        const fs::path swf = Folder() / name / "test.swf";
        if (OnlyFrameScripts(swf) != frameScriptsOnly)
            continue;
        const fs::path out = outDir / (name + ".swf");
        fs::remove(out);
        const auto run = RunTool("recompile " + Quoted(swf.string()) + " " + Quoted(out.string()));
        if (run.exitCode != 0) {
            notCompiled.push_back(name);
            std::printf("does not compile again: %s\n%s", name.c_str(), run.output.c_str());
            EXPECT_FALSE(kPassing.count(name)) << name << "\n" << run.output;
            continue;
        }
        names.push_back(name);
        for (const fs::path& movie : {swf, out}) {
            quarnel::player::PlayRequest r;
            r.swf = movie;
            r.frames = std::max(FrameCount(name), 1);
            r.screenshot = false;
            requests.push_back(r);
        }
    }
    const auto results = quarnel::player::PlayAll(requests, 6);
    int passed = 0, originalsDiffer = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        const auto& name = names[i];
        const auto expected = ExpectedLines(name);
        const auto& original = results[2 * i];
        const auto& recompiled = results[2 * i + 1];
        const bool originalSame = original.Played() && original.traces == expected;
        const bool same = recompiled.Played() && recompiled.traces == expected;
        originalsDiffer += !originalSame;
        passed += same;
        if (!same) {
            std::printf("differs after the round trip: %s%s\n", name.c_str(),
                        recompiled.Played() ? "" : (" (" + recompiled.error + ")").c_str());
            const auto& got = recompiled.traces;
            const size_t n = std::min(got.size(), expected.size());
            const size_t at =
                std::mismatch(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(n), expected.begin()).first -
                got.begin();
            std::printf("  line %zu: expected %s, printed %s\n", at + 1,
                        at < expected.size() ? ::testing::PrintToString(expected[at]).c_str() : "nothing",
                        at < got.size() ? ::testing::PrintToString(got[at]).c_str() : "nothing");
        }
        if (kPassing.count(name))
            EXPECT_TRUE(same) << name << (recompiled.Played() ? "" : ": " + recompiled.error) << "\n"
                              << ::testing::PrintToString(recompiled.traces);
        else if (same)
            std::printf("passes but is not listed as passing: %s\n", name.c_str());
    }
    std::printf("%zu reproduced movies %s: %zu do not compile again, %d of the %zu recompiled "
                "print their output.txt (%d originals did not)\n",
                names.size() + notCompiled.size(),
                frameScriptsOnly ? "have frame scripts only" : "have init actions or button actions",
                notCompiled.size(), passed, names.size(), originalsDiffer);
    EXPECT_EQ(originalsDiffer, 0);
}

TEST(RecompilePlayer, FrameScriptMoviesPrintTheirOutputAfterTheRoundTrip) {
    RoundTrip(true, kPassingFrameScripts);
}

// Classes go through the class walk; init actions that are no class and button actions compile in place.
const std::set<std::string> kPassingOthers = {
    "as2_super_via_manual_prototype",
    "asnew",
    "attach_movie_stop",
    "bitmap_data_copypixels",
    "bitmap_data_perlinnoise",
    "edittext_password",
    "math_swf8",
    "movieclip_init_object",
    "object_resolve",
    "watch_virtual_property_proto",
    "xml_unescaping",
};

TEST(RecompilePlayer, MoviesWithInitOrButtonActionsPrintTheirOutputAfterTheRoundTrip) {
    RoundTrip(false, kPassingOthers);
}

// --- The table of programs ---------------------------------------------------------------------------------

struct Program {
    const char* name;
    int swfVersion;
    std::vector<std::pair<std::string, std::string>> files; // path under the folder, text; the first is compiled
    std::vector<std::string> trace;                         // worked out by hand
};

// A class of many methods: larger than one jump reaches when each member spells out its class's path.
std::string LargeClass() {
    std::string text = "class big.Parts {\n    var count:Number = 0;\n";
    for (int i = 0; i < 450; ++i)
        text += "    function m" + std::to_string(i) + "(a:Number):Number { count += a; return count + " +
                std::to_string(i) + "; }\n";
    return text + "    static function main(t) { var p = new big.Parts(); trace(p.m1(2) + p.m449(1)); }\n}\n";
}

const std::string kBox = R"(import shapes.IShape;
dynamic class shapes.Box implements IShape {
    static var COUNT:Number = 0;
    static var UNIT:String = "u";
    static var LABEL:String = UNIT + "!";
    private var _w:Number;
    var h:Number = 2;
    function Box(w:Number) { _w = w; COUNT++; }
    function get w():Number { return _w; }
    function set w(v:Number):Void { _w = v * 10; }
    function area():Number { return _w * h; }
    static function make(w:Number):Box { return new Box(w); }
}
)";
const std::string kShape = "interface shapes.IShape {\n    function area():Number;\n}\n";
const std::string kMore = "interface shapes.IMore extends shapes.IShape {\n    function more():String;\n}\n";
const std::string kBig = R"(class shapes.Big extends shapes.Box implements shapes.IMore {
    function Big() { super(5); }
    function more():String {
        try { if (area() > 5) throw new Error("big"); } catch (e:Error) { return "caught " + e.message; }
        return "small";
    }
}
)";

std::vector<Program> Programs() {
    return {
        {"break and continue leave try",
         7,
         {{"main.as", R"(var s = "";
for (var j = 0; j < 5; j++) { try { if (j == 2) break; s += j; } catch (e) {} }
trace(s);
var i = 0;
while (true) { i++; try { if (i == 3) break; } catch (e) {} }
trace(i);
var f = "";
for (var k = 0; k < 4; k++) { try { if (k == 1) continue; if (k == 3) break; f += k; } finally { f += "f"; } }
trace(f);
var c = "";
for (var m = 0; m < 5; m++) { try { if (m == 2) throw "x"; c += m; } catch (e) { c += e; break; } }
trace(c);
var n = "";
for (var a = 0; a < 3; a++) { try { try { if (a == 1) break; n += a; } finally { n += "F"; } } finally { n += "G"; } }
trace(n);
function g() { for (var q = 0; q < 3; q++) { try { if (q == 1) return "r" + q; } finally { trace("fin" + q); } } }
trace(g());
var w = "";
switch (2) { case 2: try { w += "two"; break; } finally { w += "!"; } case 3: w += "three"; }
trace(w);
try { if (w.length) return; } finally { trace("top finally"); }
trace("not reached");
)"}},
         {"01", "3", "0ff2ff", "01x", "0FGFG", "fin0", "fin1", "r1", "two!", "top finally"}},
        {"for..in, switch with fall-through and default",
         7,
         {{"main.as", R"(var o = {a:1};
for (var k in o) trace(k);
function h(ob) { var r = ""; for (var n in ob) { if (n == "stop") break; r += n; } return r; }
trace(h({stop:1}) + h({b:2}));
function sw(v) {
  var r = "";
  switch (v) {
    case 1: r += "one";
    case 2: r += "two"; break;
    case "x": r += "ex";
    default: r += "def";
    case 3: r += "three";
  }
  return r;
}
trace(sw(1) + " " + sw(2) + " " + sw("x") + " " + sw(9) + " " + sw(3));
)"}},
         {"a", "b", "onetwo two exdefthree defthree three"}},
        {"with, tellTarget and the clip's own names",
         7,
         {{"main.as", R"(this.createEmptyMovieClip("clip", 1);
clip.createEmptyMovieClip("inner", 1);
clip.n = "C"; clip.inner.n = "I"; n = "root";
with (clip) { _x = 50; }
trace(clip._x + " " + _x);
with (clip) trace(_name);
with (clip) { _alpha = _x; stop(); }
trace(clip._alpha);
tellTarget ("clip") { trace(n); tellTarget ("/clip/inner") { trace(n); } trace(n); }
trace(n);
)"}},
         {"50 0", "clip", "50", "C", "I", "C", "root"}},
        {"values of assignments and updates",
         7,
         {{"main.as", R"(var ar = [1, 2, 3];
var i = 0;
ar[i++]++;
trace(ar + " " + i);
var x = 5;
trace(x++ + x--);
trace(x);
var t = 0;
var c = true;
var r = (c) ? (t = 5, "a") : "b";
trace(r + t);
var p, q;
q = p = 7;
trace(p - --p);
function f() { var v = 1; trace(v++ + v); return ++v; }
trace(f());
var o = {k:1};
trace(delete o.k);
trace(o.k);
)"}},
         {"2,2,3 1", "11", "5", "a5", "1", "3", "3", "true", "undefined"}},
        {"classes in packages: statics, accessors, interfaces, dynamic, casts",
         7,
         {{"Main.as", R"(import shapes.*;
class Main {
    static function main(t) {
        var b:Box = Box.make(3);
        trace(b.w + " " + b.area() + " " + Box.COUNT + Box.UNIT + Box.LABEL);
        b.w = 4;
        trace(b.w + " " + (b instanceof IShape));
        b.extra = "dyn";
        trace(b.extra);
        var g:Big = new Big();
        trace(g.more() + " " + (g instanceof IMore) + " " + Box.COUNT);
        var s:IShape = IShape(b);
        trace(s.area() + " " + (Box(t) == null) + " " + (MovieClip(t) == t));
    }
}
)"},
          {"shapes/Box.as", kBox},
          {"shapes/IShape.as", kShape},
          {"shapes/IMore.as", kMore},
          {"shapes/Big.as", kBig}},
         {"3 6 1uu!", "40 true", "dyn", "caught big true 2", "80 true true"}},
        {"SWF 6 classes extend without the Extends action",
         6,
         {{"Main.as", R"(import shapes.*;
class Main {
    static function main(t) {
        var g:Big = new Big();
        trace(g.more() + " " + (g instanceof Box) + " " + g.w);
    }
}
)"},
          {"shapes/Box.as", kBox},
          {"shapes/IShape.as", kShape},
          {"shapes/IMore.as", kMore},
          {"shapes/Big.as", R"(class shapes.Big extends shapes.Box implements shapes.IMore {
    function Big() { super(5); }
    function more():String { return "more" + area(); }
}
)"}},
         {"more10 true 5"}},
        {"a class larger than one jump", 7, {{"big/Parts.as", LargeClass()}}, {"455"}},
        // Calls with more arguments than declared, and a class of Flash Player 7 the declarations lacked.
        {"extra arguments and TextField.StyleSheet",
         7,
         {{"Calls.as", R"(class Calls {
    function sum():Number { var t = 0; for (var i = 0; i < arguments.length; i++) t += arguments[i]; return t; }
    static function main(mc) {
        trace(new Calls().sum(1, 2, 3) + " " + (Math.random(5) < 1));
        var css:TextField.StyleSheet = new TextField.StyleSheet();
        css.parseCSS("p { color: #FF0000; }");
        trace(css.getStyleNames().length);
    }
}
)"}},
         {"6 true", "1"}},
        {"strings, the word operators and frames",
         7,
         {{"main.as", "var s = \"a\xF0\x9F\x98\x80"
                      "b\";\ntrace(s + \" \" + s.length);\n"
                      "trace((\"a\" add \"b\") + (\"10\" lt \"9\") + (\"1.0\" eq 1));\n"
                      "var f = 0;\nifFrameLoaded (f + 1) { trace(\"loaded\"); }\n"}},
         {"a\xF0\x9F\x98\x80"
          "b 4",
          "abtruefalse", "loaded"}},
    };
}

// --- Movies as other compilers write them ----------------------------------------------------------------

namespace sb = swf_bytes;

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

struct Assembled {
    const char* name;
    sb::Bytes actions;
    std::vector<std::string> trace;
    // The harness's player reads the original otherwise than Flash Player: only the round trip is checked.
    bool originalReadOtherwise = false;
};

std::vector<Assembled> AssembledPrograms() {
    const sb::Bytes trace = Op(0x26), getVariable = Op(0x1C), setVariable = Op(0x1D), getMember = Op(0x4E);
    return {
        // delete's result left on the stack when it is a statement, and used by trace.
        {"delete with and without its result",
         sb::Concat({Push({S("o"), S("a"), I(1), S("b"), I(2), I(2)}), Op(0x43), setVariable, Push({S("o")}),
                     getVariable, Push({S("a")}), Op(0x3A), Push({S("o")}), getVariable, Push({S("b")}), Op(0x3A),
                     trace, Push({S("o")}), getVariable, Push({S("a")}), getMember, trace}),
         {"true", "undefined"}},
        // The pairs of an object literal in their order: the last of a name is what stays.
        {"object literal order",
         sb::Concat({Push({S("o"), S("k"), I(1), S("k"), I(2), I(2)}), Op(0x43), setVariable, Push({S("o")}),
                     getVariable, Push({S("k")}), getMember, trace}),
         {"1"}},
        // The string and numeric operators of Flash 4 in a Flash 7 movie.
        {"Flash 4 operators",
         sb::Concat({Push({S("a"), S("b")}),  Op(0x21), trace, Push({S("10"), S("9")}),  Op(0x29), trace,
                     Push({S("1.0"), I(1)}),  Op(0x13), trace, Push({S("2"), S("3")}),   Op(0x0A), trace,
                     Push({S("10"), S("9")}), Op(0x0F), trace, Push({S("1.0"), S("1")}), Op(0x0E), trace,
                     Push({I(0), I(1)}),      Op(0x11), trace}),
         {"ab", "true", "false", "5", "false", "true", "true"}},
        // Names no declaration or assignment can spell, a property index that is none, frame 0.
        {"names and numbers with no source form of their own",
         sb::Concat(
             {Push({S("this"), I(5)}), setVariable, Push({I(0)}),
              sb::DefineFunction(sb::Concat({Push({S("undefined"), S("x")}), Op(0x3C), Push({S("a:TextFormat"), I(2)}),
                                             Op(0x3C), Push({S("in f")}), trace})),
              Push({S("")}), Op(0x52), Op(0x17), Push({S(""), I(25)}), Op(0x22), trace, Push({S(""), I(30), I(5)}),
              Op(0x23), Push({I(0)}), sb::Record(0x8D, {2}), Push({S("frame 0")}), trace, Push({S("done")}), trace}),
         {"in f", "undefined", "frame 0", "done"}},
        // A cast outside class code, and a character beyond the first plane as its two UTF-16 halves, which
        // Flash Player reads as the one character (two UTF-16 units) and Ruffle as six unknown ones.
        {"cast in a frame script and a split character",
         sb::Concat({Push({S("F")}), sb::DefineFunction({}), setVariable, Push({S("o"), I(0), S("F")}), Op(0x40),
                     setVariable, Push({S("F")}), getVariable, Push({S("o")}), getVariable, Op(0x2B), Push({S("o")}),
                     getVariable, Op(0x49), trace, Push({S("\xED\xA0\xBD\xED\xB8\x80")}), Push({S("length")}),
                     getMember, trace}),
         {"true", "2"},
         true},
    };
}

TEST(RecompilePlayer, ProgramsPrintTheirTraceBeforeAndAfterTheRoundTrip) {
    TempFolderForTest folder;
    struct Movie {
        std::string name;
        fs::path original, recompiled;
        std::vector<std::string> trace;
        bool checkOriginal = true;
    };
    std::vector<Movie> movies;
    int index = 0;
    auto roundTrip = [&](const std::string& name, const fs::path& original, std::vector<std::string> trace,
                         bool checkOriginal) {
        const fs::path out = original.parent_path() / "recompiled.swf";
        const auto run = RunTool("recompile " + Quoted(original.string()) + " " + Quoted(out.string()));
        EXPECT_EQ(run.exitCode, 0) << name << "\n" << run.output;
        movies.push_back({name, original, out, std::move(trace), checkOriginal});
    };
    for (const Program& p : Programs()) {
        const fs::path dir = folder.Path() / std::to_string(index++);
        for (const auto& [path, text] : p.files) {
            fs::create_directories((dir / path).parent_path());
            quarnel::WriteFileAtomically(dir / path, text);
        }
        const fs::path swf = dir / "movie.swf";
        const auto run = RunTool("as2swf --swf-version " + std::to_string(p.swfVersion) + " " +
                                 Quoted((dir / p.files.front().first).string()) + " " + Quoted(swf.string()));
        ASSERT_EQ(run.exitCode, 0) << p.name << "\n" << run.output;
        roundTrip(p.name, swf, p.trace, true);
    }
    for (const Assembled& a : AssembledPrograms()) {
        const fs::path dir = folder.Path() / std::to_string(index++);
        fs::create_directories(dir);
        const fs::path swf =
            sb::Write(dir / "movie.swf", sb::Movie(7, 100, 100, 12, 1, {sb::DoAction(a.actions), sb::ShowFrame()}));
        roundTrip(a.name, swf, a.trace, !a.originalReadOtherwise);
    }
    std::vector<quarnel::player::PlayRequest> requests;
    for (const Movie& m : movies)
        for (const fs::path& swf : {m.original, m.recompiled}) {
            quarnel::player::PlayRequest r;
            r.swf = swf;
            r.frames = 1;
            r.screenshot = false;
            requests.push_back(r);
        }
    const auto results = quarnel::player::PlayAll(requests, 6);
    ASSERT_EQ(results.size(), 2 * movies.size());
    for (size_t i = 0; i < movies.size(); ++i) {
        const auto& original = results[2 * i];
        const auto& recompiled = results[2 * i + 1];
        EXPECT_TRUE(original.Played() && recompiled.Played()) << movies[i].name << original.error << recompiled.error;
        if (movies[i].checkOriginal) {
            EXPECT_EQ(original.traces, movies[i].trace) << movies[i].name << " as compiled";
        }
        EXPECT_EQ(recompiled.traces, movies[i].trace) << movies[i].name << " after the round trip";
    }
}

} // namespace
