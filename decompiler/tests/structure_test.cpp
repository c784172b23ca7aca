// Hand-assembled blocks shaped as compilers lay them out, and the ActionScript they must give back: one
// table per family of constructs. The texts are the decompiler's raw output (before the formatter).
#include "decompiler/decompile_block.h"
#include "decompiler/scriptlens.h"

#include "action_bytes.h"

#include <gtest/gtest.h>

using namespace actionbytes;

namespace {

// One construct with the exact text expected for it, tabs and line ends included; the name only
// labels a failure. The version comes last with a default of 7, so that a row states it just where
// the same bytes read differently in another version.
struct Case {
    const char* name;
    Bytes block;
    const char* text;
    uint32_t version = 7;
};

std::string Raw(const Bytes& block, uint32_t version = 7) {
    return scriptlens::DecompileBlock(block.data(), static_cast<uint32_t>(block.size()), kActionBlockFrame, version,
                                      kActionTextRaw);
}

void Check(const Case* cases, size_t n) {
    // EXPECT rather than ASSERT: a failing row is reported by its name and the rows after it still
    // run.
    for (size_t i = 0; i < n; ++i)
        EXPECT_EQ(Raw(cases[i].block, cases[i].version), cases[i].text) << cases[i].name;
}

// Takes the row count from the array type, so that a table can grow without a number to keep in
// step. The call with two arguments picks the overload above, not this template again.
template <size_t N> void Check(const Case (&cases)[N]) {
    Check(cases, N);
}

// Values: a variable read, a pushed string, an integer.
Bytes V(const std::string& name) {
    // Pushes the name and then replaces it by the variable's value. V("x") therefore comes back as
    // x, where S("x") stays the quoted string "x"; mixing them up changes what a row tests.
    return Cat({Push({PString(name)}), {op::GetVariable}});
}
// A bare string also serves as the name operand of stores, calls and member reads, where no lookup
// may come first.
Bytes S(const std::string& text) {
    return Push({PString(text)});
}
// Besides plain values, this supplies the argument counts that calls, arrays and objects take from
// the stack.
Bytes I(int32_t n) {
    return Push({PInt(n)});
}
// Fits actions that consist of their code alone. In SWF those are the codes below 0x80; from 0x80
// on a length follows the code, and such records need their own builder. The 0x17 used throughout
// is ActionPop.
Bytes O(uint8_t code) {
    return {code};
}
// trace(<value built by the parts>);
Bytes TraceOf(std::initializer_list<Bytes> parts) {
    // The parts together must leave one value on the stack, since trace takes one.
    Bytes out = Cat(parts);
    out.push_back(op::Trace);
    // A zero byte is the End action that closes the block, so the result is a whole block and
    // cannot be placed inside another one.
    out.push_back(0);
    return out;
}

} // namespace

// The blocks are written as chains of records, one construct per line: kept as laid out by hand.
// clang-format off

TEST(StructureTest, OperatorsKeepTheirMeaning) {
    // Operands are pushed in source order and the operator follows, so the order of the records
    // alone carries the grouping: a, b, c, Subtract, Subtract means a-(b-c), and losing the pair
    // would give (a-b)-c. Parentheses are expected where leaving them out would regroup the
    // expression: x + 1 stands bare as the argument of trace but is wrapped under %. A shift binds
    // more loosely than a sum, so a>>b + c needs none, while (a<<b) + c does.
    const Case cases[] = {
        {"sum", TraceOf({V("x"), I(1), O(op::Add2)}), "trace (x + 1);\r\n"},
        {"sum kept whole under modulo", TraceOf({V("x"), I(1), O(op::Add2), I(3), O(op::Modulo)}),
         "trace ((x + 1)%3);\r\n"},
        {"product under a sum", TraceOf({V("a"), V("b"), O(op::Multiply), V("c"), O(op::Add2)}),
         "trace (a*b + c);\r\n"},
        {"sum under a product", TraceOf({V("a"), V("b"), O(op::Add2), V("c"), V("d"), O(op::Subtract), O(op::Multiply)}),
         "trace ((a + b)*(c-d));\r\n"},
        {"right operand of a difference", TraceOf({V("a"), V("b"), V("c"), O(op::Subtract), O(op::Subtract)}),
         "trace (a-(b-c));\r\n"},
        {"right operand of a string sum", TraceOf({V("a"), V("b"), V("c"), O(op::Add2), O(op::Add2)}),
         "trace (a + (b + c));\r\n"},
        {"minus a negative number", TraceOf({V("a"), I(-1), O(op::Subtract)}), "trace (a-(-1));\r\n"},
        {"zero minus", TraceOf({I(0), V("x"), O(op::Subtract)}), "trace (-x);\r\n"},
        {"strict equality", TraceOf({V("a"), V("b"), O(op::StrictEquals)}), "trace (a===b);\r\n"},
        {"unsigned shift", TraceOf({V("a"), I(2), O(op::BitURShift)}), "trace (a>>>2);\r\n"},
        {"xor keeps both operands", TraceOf({V("a"), I(5), O(op::BitXor)}), "trace (a^5);\r\n"},
        {"xor with all bits set", TraceOf({V("a"), Push({PDouble(4294967295.0)}), O(op::BitXor)}), "trace (~a);\r\n"},
        {"bit operators by precedence", TraceOf({V("a"), V("b"), O(op::BitOr), V("c"), O(op::BitAnd)}),
         "trace ((a|b)&c);\r\n"},
        {"shift under a sum", TraceOf({V("a"), V("b"), O(op::BitLShift), V("c"), O(op::Add2)}),
         "trace ((a<<b) + c);\r\n"},
        {"sum under a shift", TraceOf({V("a"), V("b"), V("c"), O(op::Add2), O(op::BitRShift)}),
         "trace (a>>b + c);\r\n"},
        {"equality chain", TraceOf({V("a"), V("b"), V("c"), O(op::Equals2), O(op::Equals2)}),
         "trace (a==(b==c));\r\n"},
        {"truncation", TraceOf({V("x"), O(op::ToInteger)}), "trace (int(x));\r\n"},
        {"negated comparison", TraceOf({V("a"), V("b"), O(op::Less2), O(op::Not)}), "trace (a>=b);\r\n"},
        {"negated strict equality", TraceOf({V("a"), V("b"), O(op::StrictEquals), O(op::Not)}), "trace (a!==b);\r\n"},
        {"negated name", TraceOf({V("a"), O(op::Not)}), "trace (!a);\r\n"},
        {"negated sum", TraceOf({V("a"), V("b"), O(op::Add2), O(op::Not)}), "trace (!(a + b));\r\n"},
        {"greater", TraceOf({V("x"), I(3), O(op::Greater)}), "trace (x>3);\r\n"},
        {"instanceof", TraceOf({V("o"), V("Array"), O(op::InstanceOf)}), "trace (o instanceof Array);\r\n"},
        {"empty operands of ==", TraceOf({S(""), S(""), O(op::Equals2)}), "trace (\"\"==\"\");\r\n"},
        {"typeof under a member", TraceOf({V("x"), O(op::TypeOf), S("length"), O(op::GetMember)}),
         "trace ((typeof (x)).length);\r\n"},
        {"old logical and, in source order", TraceOf({V("a"), V("b"), O(op::And)}), "trace (a and b);\r\n"},
        {"string comparisons keep their words",
         TraceOf({V("a"), V("b"), O(op::StringEquals), V("c"), V("d"), O(op::StringLess), O(op::Or)}),
         "trace (a eq b or c lt d);\r\n"},
        {"old numeric sum of number strings", TraceOf({S("3"), S("4"), O(op::Add)}), "trace (3 + 4);\r\n"},
        // In later movies the Flash 4 operators are written with their operands made numbers, as they are.
        {"old numeric sum of other values", TraceOf({S("a"), V("b"), O(op::Add)}),
         "trace (Number(\"a\") + Number(b));\r\n"},
        // The old < gives false where < gives undefined (NaN), the old == finds NaN equal to nothing.
        {"old less", TraceOf({V("a"), I(2), O(op::Less)}), "trace (Number(a)<2 == true);\r\n"},
        {"old equality with a number", TraceOf({V("a"), I(2), O(op::Equals)}), "trace (2==Number(a));\r\n"},
        {"old equality of other values", TraceOf({V("a"), S("x"), O(op::Equals)}),
         "trace ((function (a, b) { return a == b && !isNaN(a); })(Number(a), Number(\"x\")));\r\n"},
        // Digits with a leading zero stay a string: a literal would read as octal.
        {"old sum of a leading zero", TraceOf({S("010"), V("x"), O(op::Add)}), "trace (Number(\"010\") + Number(x));\r\n"},
        {"old sum of a leading zero in SWF 4", TraceOf({S("010"), V("x"), O(op::Add)}), "trace (\"010\" + x);\r\n", 4},
        {"string concatenation", TraceOf({V("a"), V("b"), O(op::Add2), V("c"), O(op::StringAdd)}),
         "trace (a + b add c);\r\n"},
        // Outside class code a call of a class may be compiled as a call: the cast is written out.
        {"cast of a name", TraceOf({V("Ball"), V("x"), O(op::CastOp)}), "trace (x instanceof Ball ? x : null);\r\n"},
        {"cast of a computed value", TraceOf({V("Ball"), I(0), S("g"), O(op::CallFunction), O(op::CastOp)}),
         "trace ((function (v) { return v instanceof Ball ? v : null; })(g()));\r\n"},
        {"built-in functions",
         TraceOf({V("s"), I(1), I(2), O(op::StringExtract), I(10), O(op::RandomNumber), O(op::Add2), O(op::GetTime),
                  O(op::Add2)}),
         "trace (substring(s,1,2) + random (10) + getTimer());\r\n"},
        {"conversions", TraceOf({V("a"), O(op::ToNumber), V("b"), O(op::ToString), O(op::Add2)}),
         "trace (Number(a) + String(b));\r\n"},
        {"character codes", TraceOf({V("c"), O(op::CharToAscii), O(op::AsciiToChar), O(op::StringLength)}),
         "trace (length(chr (ord (c))));\r\n"},
    };
    // Where the rewritten form needs an operand twice, a function takes it as a parameter, so that
    // it is evaluated once: the cast of g() would otherwise call g twice, while the plain name x
    // can simply be repeated. The old equality works the same way for two unknown values; against
    // the literal 2 no NaN test is needed, because NaN never equals 2. Digit strings such as "3"
    // turn into number literals under the old sum. Xor becomes ~ for 4294967295, all 32 bits set,
    // and stays a^5 otherwise.
    Check(cases);
}

// A name is written bare when it can be spelled as an identifier. Otherwise the lookup by string
// is kept, because the bare form would not parse or would mean something else: eval("my var") for
// a read, set("my var",5) for a store, o["a b"] and o["default"] for members. A name computed at
// run time, such as "a" + i, goes the same way.
TEST(StructureTest, VariablesPropertiesAndMembers) {
    // A store takes its value from the top and the name from beneath, and a member store has the
    // object below both. For i++ the name stored to must be the variable that was read: with i
    // below the value the row gives i++, with j it gives j=i + 1. Where the changed value is only
    // used, as in trace (i - 1), nothing is stored, so i-- would alter the variable.
    const Case cases[] = {
        // A path given to GetVariable as one name is looked up as a path, which eval() does again.
        {"path", TraceOf({V("_root.clip.x")}), "trace (eval(\"_root.clip.x\"));\r\n"},
        {"path stored", Frame({S("_root.clip.x"), I(1), O(op::SetVariable)}), "set(\"_root.clip.x\",1);\r\n"},
        {"name no identifier spells", TraceOf({V("my var")}), "trace (eval(\"my var\"));\r\n"},
        {"slash path", TraceOf({V("/clip:x")}), "trace (eval(\"/clip:x\"));\r\n"},
        {"version", TraceOf({V("/:$version")}), "trace (getVersion());\r\n"},
        {"computed name", TraceOf({S("a"), V("i"), O(op::Add2), O(op::GetVariable)}), "trace (eval(\"a\" + i));\r\n"},
        {"assignment", Frame({S("x"), I(5), O(op::SetVariable)}), "x=5;\r\n"},
        {"assignment of a computed name", Frame({S("a"), V("i"), O(op::Add2), I(5), O(op::SetVariable)}),
         "set(\"a\" + i,5);\r\n"},
        {"assignment of a name with a blank", Frame({S("my var"), I(5), O(op::SetVariable)}), "set(\"my var\",5);\r\n"},
        {"assignment of an empty string", Frame({S("x"), S(""), O(op::SetVariable)}), "x=\"\";\r\n"},
        {"increment", Frame({S("i"), V("i"), O(op::Increment), O(op::SetVariable)}), "i++;\r\n"},
        {"increment into another variable", Frame({S("j"), V("i"), O(op::Increment), O(op::SetVariable)}),
         "j=i + 1;\r\n"},
        {"increment used as a value", TraceOf({V("i"), O(op::Decrement)}), "trace (i - 1);\r\n"},
        {"member", TraceOf({V("o"), S("x"), O(op::GetMember)}), "trace (o.x);\r\n"},
        {"member by number", TraceOf({V("o"), I(0), O(op::GetMember)}), "trace (o[0]);\r\n"},
        {"member by variable", TraceOf({V("o"), V("k"), O(op::GetMember)}), "trace (o[k]);\r\n"},
        {"member named with a blank", TraceOf({V("o"), S("a b"), O(op::GetMember)}), "trace (o[\"a b\"]);\r\n"},
        {"member named by a keyword", TraceOf({V("o"), S("default"), O(op::GetMember)}), "trace (o[\"default\"]);\r\n"},
        {"member of a string", TraceOf({S("abc"), S("length"), O(op::GetMember)}), "trace (\"abc\".length);\r\n"},
        {"member of a number", TraceOf({I(5), S("x"), O(op::GetMember)}), "trace ((5).x);\r\n"},
        {"member of a sum", TraceOf({V("a"), V("b"), O(op::Add2), S("length"), O(op::GetMember)}),
         "trace ((a + b).length);\r\n"},
        {"set member", Frame({V("o"), S("x"), I(1), O(op::SetMember)}), "o.x=1;\r\n"},
        {"set member by variable", Frame({V("o"), V("k"), I(1), O(op::SetMember)}), "o[k]=1;\r\n"},
        {"set member named default", Frame({V("o"), S("default"), I(1), O(op::SetMember)}), "o[\"default\"]=1;\r\n"},
        {"member increment", Frame({V("o"), S("n"), V("o"), S("n"), O(op::GetMember), O(op::Increment), O(op::SetMember)}),
         "o.n++;\r\n"},
        {"property of this clip", TraceOf({S(""), I(0), O(op::GetProperty)}), "trace (_x);\r\n"},
        {"property of a clip", TraceOf({S("clip"), I(2), O(op::GetProperty)}),
         "trace (getProperty(\"clip\",_xscale));\r\n"},
        {"set property, index as a string", Frame({V("mc"), S("7"), I(0), O(op::SetProperty)}),
         "setProperty(mc,_visible,0);\r\n"},
        {"set property of this clip", Frame({S(""), I(6), I(50), O(op::SetProperty)}), "_alpha=50;\r\n"},
        {"delete member", Frame({V("o"), S("x"), O(op::Delete), O(0x17)}), "delete o.x;\r\n"},
        {"delete by variable", Frame({V("o"), V("k"), O(op::Delete)}), "delete o[k];\r\n"},
        {"delete variable", Frame({S("x"), O(op::Delete2)}), "delete x;\r\n"},
        {"local", Frame({S("x"), I(1), O(op::DefineLocal)}), "var x = 1;\r\n"},
        {"local without value", Frame({S("x"), O(op::DefineLocal2)}), "var x;\r\n"},
        // a = b = 5 keeps both assignments.
        {"chained assignment", Frame({S("a"), S("b"), I(5), StoreRegister(0), O(op::SetVariable), Push({PRegister(0)}),
                                      O(op::SetVariable)}),
         "var _local0 = 5;\r\nb=_local0;\r\na=_local0;\r\n"},
    };
    // Properties are chosen by index, 2 for _xscale and 7 for _visible, and the index may also
    // arrive as the string "7". In the chained assignment StoreRegister copies the 5 and leaves it
    // on the stack: b takes the stacked value and a the register. Naming it _local0 keeps the
    // value computed once, with the stores in their run-time order, b before a. Delete leaves a
    // result, and the text is a plain statement whether an ActionPop drops it or not.
    Check(cases);
}

// Arguments lie on the stack in reverse, with their count above them and the name on top. The
// first row pushes 2, 1, the count 2 and f, which reads back as f(1,2); arrays work alike, so 2,
// 1, count 2 gives [1,2]. A method call has the object between the count and the name.
TEST(StructureTest, CallsAndObjects) {
    // Parentheses around the callee matter for new: new f().C() would construct f and then call C
    // on the result, so a class taken from a call is written new (f().C)(). An undefined method
    // name means that the object itself is called, which gives f() and not a member access.
    const Case cases[] = {
        {"function call as a statement", Frame({I(2), I(1), I(2), S("f"), O(op::CallFunction), O(0x17)}), "f(1,2);\r\n"},
        {"call without arguments", TraceOf({I(0), S("f"), O(op::CallFunction)}), "trace (f());\r\n"},
        {"method", TraceOf({V("b"), V("a"), I(2), V("o"), S("m"), O(op::CallMethod)}), "trace (o.m(a,b));\r\n"},
        {"method of a sum", TraceOf({I(0), V("a"), V("b"), O(op::Add2), S("toString"), O(op::CallMethod)}),
         "trace ((a + b).toString());\r\n"},
        {"method of a string", TraceOf({S(","), I(1), S("a,b"), S("split"), O(op::CallMethod)}),
         "trace (\"a,b\".split(\",\"));\r\n"},
        {"method named by a variable", TraceOf({I(0), V("o"), V("k"), O(op::CallMethod)}), "trace (o[k]());\r\n"},
        {"the object itself called", TraceOf({I(0), V("f"), Push({PUndefined()}), O(op::CallMethod)}),
         "trace (f());\r\n"},
        {"new", TraceOf({I(2), I(1), I(2), S("Date"), O(op::NewObject)}), "trace (new Date(1,2));\r\n"},
        {"new of a package class", TraceOf({I(0), V("flash"), S("geom"), O(op::GetMember), S("Point"), O(op::NewMethod)}),
         "trace (new flash.geom.Point());\r\n"},
        {"new of a class a call gives", TraceOf({I(0), I(0), S("f"), O(op::CallFunction), S("C"), O(op::NewMethod)}),
         "trace (new (f().C)());\r\n"},
        {"new of a constructor value", TraceOf({I(0), V("C"), S(""), O(op::NewMethod)}), "trace (new C());\r\n"},
        {"empty array", TraceOf({I(0), O(op::InitArray)}), "trace ([]);\r\n"},
        {"array in source order", TraceOf({I(2), I(1), I(2), O(op::InitArray)}), "trace ([1,2]);\r\n"},
        {"object", TraceOf({S("a"), I(1), I(1), O(op::InitObject)}), "trace ({a:(1)});\r\n"},
        {"ASSetPropFlags outside a class",
         Frame({I(1), Push({PNull()}), V("o"), I(3), S("ASSetPropFlags"), O(op::CallFunction), O(0x17)}),
         "ASSetPropFlags(o,null,1);\r\n"},
        {"argument count past the stack", TraceOf({I(7), Push({PInt(1000000)}), S("f"), O(op::CallFunction)}),
         "trace (f(7));\r\n"},
        {"throw", Frame({S("oops"), O(op::Throw)}), "throw \"oops\";\r\n"},
        {"call", Frame({S("frame2"), Record(0x9E)}), "call (\"frame2\");\r\n"},
        {"trace of a wrapped value", TraceOf({V("a"), V("b"), O(op::Add2), I(2), O(op::Multiply)}),
         "trace ((a + b)*2);\r\n"},
    };
    // The count comes from the bytes and may be larger than what was pushed. The row with the
    // count 1000000 and the single value 7 has to give f(7): the stack's content sets the limit,
    // with no made-up arguments.
    Check(cases);
}

// Frames count from 0 in the bytes and from 1 in the source: GotoFrame(4) is gotoAndStop(5), and
// WaitForFrame(9, 2) asks for frame 10. A goto record stops by itself, so a Play right after it
// belongs to it and must not appear a second time as play(). In GotoFrame2 the flag decides
// instead: 1 plays, 0 stops.
TEST(StructureTest, TimelineAndMovieControl) {
    // The frame-loaded actions measure their body in actions, not bytes: with a count of 2, play
    // and stop are inside and nextFrame is outside. A change of target opens a tellTarget body
    // that lasts until the next change or the end of the block, so a second target closes the
    // first body even without a reset between them.
    const Case cases[] = {
        {"simple actions",
         Frame({O(op::Play), O(op::Stop), O(op::NextFrame), O(op::PrevFrame), O(op::ToggleQuality), O(op::StopSounds),
                O(op::EndDrag)}),
         "play();\r\nstop();\r\nnextFrame();\r\nprevFrame();\r\ntoggleHighQuality();\r\nstopAllSounds();\r\nstopDrag();\r\n"},
        {"goto and play takes the play", Frame({GotoFrame(0), O(op::Play)}), "gotoAndPlay(1);\r\n"},
        {"goto and stop", Frame({GotoFrame(4)}), "gotoAndStop(5);\r\n"},
        {"label", Frame({GoToLabel("intro"), O(op::Play)}), "gotoAndPlay(\"intro\");\r\n"},
        {"computed frame", Frame({V("f"), GotoFrame2(1)}), "gotoAndPlay(f);\r\n"},
        {"frame label string stays quoted", Frame({S("intro"), GotoFrame2(0)}), "gotoAndStop(\"intro\");\r\n"},
        {"frame number string", Frame({S("5"), GotoFrame2(0)}), "gotoAndStop(5);\r\n"},
        {"scene bias", Frame({I(5), GotoFrame2(3, 10)}), "gotoAndPlay(11,5);\r\n"},
        {"get url", Frame({GetURL("page.html", "_blank")}), "getURL(\"page.html\",\"_blank\");\r\n"},
        {"load movie into a level", Frame({GetURL("a.swf", "_level1")}), "loadMovieNum(\"a.swf\",1);\r\n"},
        {"fscommand", Frame({GetURL("FSCommand:quit", "")}), "fscommand(\"quit\");\r\n"},
        {"get url with GET", Frame({S("page.html"), S("_blank"), GetURL2(1)}),
         "getURL(\"page.html\",\"_blank\",\"GET\");\r\n"},
        {"load movie", Frame({S("a.swf"), V("mc"), GetURL2(0x40)}), "loadMovie(\"a.swf\",mc);\r\n"},
        {"unload movie", Frame({S(""), V("mc"), GetURL2(0x40)}), "unloadMovie(mc);\r\n"},
        {"load variables", Frame({S("vars.txt"), V("mc"), GetURL2(0xC0)}), "loadVariables(\"vars.txt\",mc);\r\n"},
        {"load variables into a level", Frame({S("vars.txt"), S("_level0"), GetURL2(0x80)}),
         "loadVariablesNum(\"vars.txt\",0);\r\n"},
        {"load movie into a computed level", Frame({S("a.swf"), S("_level"), V("n"), O(op::Add2), GetURL2(0)}),
         "loadMovieNum(\"a.swf\",n);\r\n"},
        {"unload a level", Frame({S(""), S("_level2"), GetURL2(0)}), "unloadMovieNum(2);\r\n"},
        {"computed fscommand", Frame({S("FSCommand:"), V("cmd"), O(op::Add2), S(""), GetURL2(0)}), "fscommand(cmd);\r\n"},
        {"print", Frame({S("print:#bframe"), V("mc"), GetURL2(0)}), "print(mc,\"bframe\");\r\n"},
        {"tell target", Frame({SetTarget("/clip"), O(op::Play), SetTarget("")}),
         "tellTarget(\"/clip\"){\r\n\tplay();\r\n}\r\n"},
        {"tell target of a value", Frame({V("mc"), O(op::SetTarget2), O(op::Stop), S(""), O(op::SetTarget2)}),
         "tellTarget(mc){\r\n\tstop();\r\n}\r\n"},
        {"tell target left open", Frame({SetTarget("a"), O(op::Play), SetTarget("b"), O(op::Stop)}),
         "tellTarget(\"a\"){\r\n\tplay();\r\n}\r\ntellTarget(\"b\"){\r\n\tstop();\r\n}\r\n"},
        {"frame loaded", Frame({WaitForFrame(9, 2), O(op::Play), O(op::Stop), O(op::NextFrame)}),
         "ifFrameLoaded ( 10) {\r\n\tplay();\r\n\tstop();\r\n}\r\nnextFrame();\r\n"},
        {"frame loaded by value", Frame({V("f"), WaitForFrame2(1), O(op::Play), O(op::PrevFrame)}),
         "ifFrameLoaded (f) {\r\n\tplay();\r\n}\r\nprevFrame();\r\n"},
        {"duplicate movie clip", Frame({S("a"), S("b"), I(16385), O(op::CloneSprite)}),
         "duplicateMovieClip (\"a\",\"b\",1);\r\n"},
        {"duplicate at a computed depth", Frame({S("a"), S("b"), V("d"), I(16384), O(op::Add2), O(op::CloneSprite)}),
         "duplicateMovieClip (\"a\",\"b\",d);\r\n"},
        {"remove movie clip", Frame({V("mc"), O(op::RemoveSprite)}), "removeMovieClip (mc);\r\n"},
        {"constrained drag", Frame({I(0), I(0), I(100), I(50), I(1), I(1), V("mc"), O(op::StartDrag)}),
         "startDrag (mc,true,0,0,100,50);\r\n"},
        {"drag locked by a value", Frame({I(0), V("lock"), V("mc"), O(op::StartDrag)}), "startDrag (mc,lock);\r\n"},
    };
    // Clone depths are stored 16384 higher than the source states them: 16385 comes back as 1, and
    // d + 16384 as d. A target spelled as a level picks the Num form of a function with the bare
    // number, so "_level1" gives 1, and "_level" + n gives n. The flag 0x40 marks a clip as the
    // target and 0x80 a load of variables; 0xC0 is both. For a drag, the value pushed just before
    // the lock flag tells whether four bounds lie beneath it.
    Check(cases);
}

// The text keeps the two kinds of function record apart: a named one made by DefineFunction closes
// with the marker comment, one made by DefineFunction2 with a plain brace. Bodies are indented by
// their depth, so the nested function has two tabs before its trace.
TEST(StructureTest, FunctionsWithAndTry) {
    // A body without an End byte, since the record around it states its length; several rows below
    // share it.
    const Bytes traceA = Cat({V("a"), O(op::Trace)});
    // With two registers preloaded, register 4 of g comes out as _local2, so the number in a name
    // is not the register number. A register that is read before any store still gets a name,
    // _local1, and no declaration. Returning undefined is written as a bare return.
    const Case cases[] = {
        {"named function", Frame({DefineFunction("f", {"a", "b"}, traceA)}),
         "function f(a,b) {\r\n\ttrace (a);\r\n };// End of function\r\n"},
        {"named function with registers",
         // Registers: 1 this, 2 arguments (preloaded), 3 the parameter, 4 a local.
         Frame({DefineFunction2("g", 5, 0x0005, {{3, "x"}},
                                Cat({Push({PRegister(3)}), Push({PRegister(1)}), S("y"), O(op::GetMember),
                                     O(op::Add2), StoreRegister(4), O(0x17), Push({PRegister(4)}),
                                     Push({PRegister(2)}), S("length"), O(op::GetMember), O(op::Add2),
                                     O(op::Return)}))}),
         "function g(x) {\r\n\tvar _local2 = x + this.y;\r\n\treturn(_local2 + arguments.length) ;\r\n};\r\n"},
        {"register read before any store",
         Frame({DefineFunction2("f", 2, 0, {}, Cat({S("r: "), Push({PRegister(1)}), O(op::Add2), O(op::Trace)}))}),
         "function f() {\r\n\ttrace (\"r: \" + _local1);\r\n};\r\n"},
        {"anonymous function as a value",
         Frame({S("h"), DefineFunction("", {"v"}, Cat({V("v"), O(op::Return)})), O(op::SetVariable)}),
         "h=function (v){\r\n\treturn(v) ;\r\n};\r\n"},
        {"empty anonymous function", Frame({S("h"), DefineFunction("", {}, {}), O(op::SetVariable)}),
         "h=function (){};\r\n"},
        {"function nested in a function",
         Frame({DefineFunction2("outer", 1, 0, {},
                                Cat({DefineFunction2("inner", 1, 0, {}, Cat({S("in"), O(op::Trace)})),
                                     I(0), S("inner"), O(op::CallFunction), O(0x17)}))}),
         "function outer() {\r\n\tfunction inner() {\r\n\t\ttrace (\"in\");\r\n\t};\r\n\tinner();\r\n};\r\n"},
        {"return of nothing", Frame({DefineFunction("f", {}, Cat({Push({PUndefined()}), O(op::Return)}))}),
         "function f() {\r\n\treturn;\r\n };// End of function\r\n"},
        {"with", Frame({V("o"), With(Cat({S("x"), I(1), O(op::SetVariable)}))}), "with (o) {\r\n\tx=1;\r\n}\r\n"},
        {"try and catch",
         Frame({Try(0x01, "e", Asm().R(traceA).Jump("end").Build(),
                    Cat({S("caught "), V("e"), O(op::Add2), O(op::Trace)}), {}),
                S("after"), O(op::Trace)}),
         "try {\r\n\ttrace (a);\r\n}\r\ncatch(e){\r\n\ttrace (\"caught \" + e);\r\n}\r\ntrace (\"after\");\r\n"},
        {"try and finally", Frame({Try(0x02, "", traceA, {}, Cat({S("done"), O(op::Trace)}))}),
         "try {\r\n\ttrace (a);\r\n}\r\nfinally {\r\n\ttrace (\"done\");\r\n}\r\n"},
        {"empty catch still catches", Frame({Try(0x01, "e", traceA, {}, {})}),
         "try {\r\n\ttrace (a);\r\n}\r\ncatch(e){\r\n}\r\n"},
        {"catch in a register named by its first statement",
         Frame({Try(0x05, std::string(1, '\0'), traceA,
                    Cat({O(0x17), Push({PString("err"), PRegister(0)}), O(op::DefineLocal), V("err"), O(op::Trace)}),
                    {})}),
         "try {\r\n\ttrace (a);\r\n}\r\ncatch(err){\r\n\ttrace (err);\r\n}\r\n"},
    };
    // In the Try rows, flag 1 stands for a catch, 2 for a finally, and 5 for a catch whose value
    // arrives in a register. The register number then takes the place of the name as a single
    // byte, built with a count because the literal "\0" would convert to a string of length zero.
    // The clause's first statement, which stores that register under err, names the variable and
    // leaves the body. An empty catch must still be printed: without it the exception would travel
    // on.
    Check(cases);
}

namespace {

// Unlike TraceOf this adds no End byte, so the statement can stand inside branches, loops and
// function bodies.
Bytes TraceS(const std::string& text) {
    return Cat({S(text), O(op::Trace)});
}

} // namespace

// If jumps when its value is true, and the jump leads past the body, so the source condition is
// the opposite of the tested value. x, Not, If gives if (x); without the Not it is if (!x). A
// comparison is flipped the same way: a, b, Less2, Not, If comes back as if (a<b).
TEST(StructureTest, Conditions) {
    // A jump at the end of the body, over what follows, is what makes an else. The inner if may
    // join it as else if only when it fills the whole else part. In the row with trace ("z") more
    // code follows the inner if, and joining them would lose that statement or run it in the wrong
    // case.
    const Case cases[] = {
        {"if", Asm().R(V("x")).Op(op::Not).If("end").R(TraceS("yes")).Label("end").Frame(),
         "if (x) {\r\n\ttrace (\"yes\");\r\n}\r\n"},
        {"if not", Asm().R(V("x")).If("end").R(TraceS("no")).Label("end").Frame(),
         "if (!x) {\r\n\ttrace (\"no\");\r\n}\r\n"},
        {"if with a comparison",
         Asm().R(V("a")).R(V("b")).Op(op::Less2).Op(op::Not).If("end").R(TraceS("less")).Label("end").Frame(),
         "if (a<b) {\r\n\ttrace (\"less\");\r\n}\r\n"},
        {"if, old equality taken when unequal",
         Asm().R(V("a")).R(V("b")).Op(op::Equals).If("end").R(TraceS("differ")).Label("end").Frame(),
         "if (!(function (a, b) { return a == b && !isNaN(a); })(Number(a), Number(b))) {\r\n\ttrace "
         "(\"differ\");\r\n}\r\n"},
        {"if and else",
         Asm().R(V("x")).Op(op::Not).If("else").R(TraceS("a")).Jump("end").Label("else").R(TraceS("b")).Label("end")
             .R(TraceS("c")).Frame(),
         "if (x) {\r\n\ttrace (\"a\");\r\n} else {\r\n\ttrace (\"b\");\r\n}\r\ntrace (\"c\");\r\n"},
        {"else if chain",
         Asm().R(V("x")).Op(op::Not).If("l1").R(TraceS("a")).Jump("end").Label("l1")
             .R(V("y")).Op(op::Not).If("l2").R(TraceS("b")).Jump("end").Label("l2")
             .R(TraceS("c")).Label("end").Frame(),
         "if (x) {\r\n\ttrace (\"a\");\r\n} else if (y) {\r\n\ttrace (\"b\");\r\n} else {\r\n\ttrace (\"c\");\r\n}\r\n"},
        {"else if without else",
         Asm().R(V("x")).Op(op::Not).If("l1").R(TraceS("a")).Jump("end").Label("l1")
             .R(V("y")).Op(op::Not).If("end").R(TraceS("b")).Label("end").Frame(),
         "if (x) {\r\n\ttrace (\"a\");\r\n} else if (y) {\r\n\ttrace (\"b\");\r\n}\r\n"},
        {"an if that fills only part of the else stays inside it",
         Asm().R(V("x")).Op(op::Not).If("l1").R(TraceS("a")).Jump("end").Label("l1")
             .R(V("y")).Op(op::Not).If("l2").R(TraceS("b")).Label("l2").R(TraceS("z")).Label("end").Frame(),
         "if (x) {\r\n\ttrace (\"a\");\r\n} else {\r\n\tif (y) {\r\n\t\ttrace (\"b\");\r\n\t}\r\n"
         "\ttrace (\"z\");\r\n}\r\n"},
        {"and",
         Asm().R(V("a")).Op(op::PushDuplicate).Op(op::Not).If("l1").Op(0x17).R(V("b")).Label("l1").Op(op::Not)
             .If("end").R(TraceS("both")).Label("end").Frame(),
         "if (a&&b) {\r\n\ttrace (\"both\");\r\n}\r\n"},
        {"or",
         Asm().R(V("a")).Op(op::PushDuplicate).If("l1").Op(0x17).R(V("b")).Label("l1").Op(op::Not).If("end")
             .R(TraceS("either")).Label("end").Frame(),
         "if (a||b) {\r\n\ttrace (\"either\");\r\n}\r\n"},
        {"and inside or, as a value",
         Asm().R(S("x")).R(V("a")).Op(op::PushDuplicate).Op(op::Not).If("l1").Op(0x17).R(V("b")).Label("l1")
             .Op(op::PushDuplicate).If("l2").Op(0x17).R(V("c")).Label("l2").Op(op::SetVariable).Frame(),
         "x=a&&b||c;\r\n"},
        {"or inside and keeps its parentheses",
         Asm().R(S("x")).R(V("a")).Op(op::PushDuplicate).If("l1").Op(0x17).R(V("b")).Label("l1")
             .Op(op::PushDuplicate).Op(op::Not).If("l2").Op(0x17).R(V("c")).Label("l2").Op(op::SetVariable).Frame(),
         "x=(a||b)&&c;\r\n"},
        {"conditional operator",
         Asm().R(S("x")).R(V("c")).If("t").R(I(2)).Jump("e").Label("t").R(I(1)).Label("e").Op(op::SetVariable).Frame(),
         "x=c?1:2;\r\n"},
        {"conditional operator after a negation",
         Asm().R(S("x")).R(V("c")).Op(op::Not).If("f").R(I(1)).Jump("e").Label("f").R(I(2)).Label("e")
             .Op(op::SetVariable).Frame(),
         "x=c?1:2;\r\n"},
        {"nested conditional operators",
         Asm().R(S("x")).R(V("a")).If("t").R(I(3)).Jump("e").Label("t")
             .R(V("b")).If("t2").R(I(2)).Jump("e2").Label("t2").R(I(1)).Label("e2")
             .Label("e").Op(op::SetVariable).Frame(),
         "x=a?b?1:2:3;\r\n"},
        {"conditional operator in a sum",
         Asm().R(V("n")).R(V("c")).If("t").R(I(2)).Jump("e").Label("t").R(I(1)).Label("e").Op(op::Add2)
             .Op(op::Trace).Frame(),
         "trace (n + (c?1:2));\r\n"},
        {"statements in both branches make an if, not an operator",
         Asm().R(V("c")).If("t").R(TraceS("no")).Jump("e").Label("t").R(TraceS("yes")).Label("e").Frame(),
         "if (!c) {\r\n\ttrace (\"no\");\r\n} else {\r\n\ttrace (\"yes\");\r\n}\r\n"},
    };
    // For && the left value is duplicated and tested; if it is false it stays as the result,
    // otherwise the ActionPop drops it and b takes its place. For || the Not is absent. A
    // conditional operator has two branches that each leave a value, and its jump leads to the
    // part for true: c, If t, 2, Jump e, t: 1 reads c?1:2. Branches made of statements leave no
    // value and must become an if.
    Check(cases);
}

// The direction and goal of the jumps tell the loops apart. An unconditional jump back to the head
// makes a while, a conditional one a do while. Inside the body a jump past the end is a break and
// a jump to the head is a continue.
TEST(StructureTest, Loops) {
    // Stores i + 1 back into i, the form that reads as i++; the rows use it as a loop's step.
    const Bytes incrementI = Cat({S("i"), V("i"), O(op::Increment), O(op::SetVariable)});
    // A for without continue has the same bytes as a while with the step last, so while is as
    // good. Once a continue jumps to the step, a while would skip i++ on that path and could loop
    // forever; hence for (;i<3;i++). The start value stays a statement of its own in front. A call
    // in the head has to run before every test, which the comma in while (f(), x) keeps.
    const Case cases[] = {
        {"while",
         Asm().Label("head").R(V("i")).R(I(10)).Op(op::Less2).Op(op::Not).If("end").R(incrementI).Jump("head")
             .Label("end").Frame(),
         "while (i<10) {\r\n\ti++;\r\n}\r\n"},
        {"for comes back as while",
         Asm().R(S("i")).R(I(0)).Op(op::SetVariable).Label("head").R(V("i")).R(I(3)).Op(op::Less2).Op(op::Not)
             .If("end").R(TraceS("x")).R(incrementI).Jump("head").Label("end").Frame(),
         "i=0;\r\nwhile (i<3) {\r\n\ttrace (\"x\");\r\n\ti++;\r\n}\r\n"},
        {"for with continue keeps its increment",
         Asm().R(S("i")).R(I(0)).Op(op::SetVariable).Label("head").R(V("i")).R(I(3)).Op(op::Less2).Op(op::Not)
             .If("end").R(V("skip")).Op(op::Not).If("go").Jump("next").Label("go").R(TraceS("x")).Label("next")
             .R(incrementI).Jump("head").Label("end").Frame(),
         "i=0;\r\nfor (;i<3;i++) {\r\n\tif (skip) {\r\n\t\tcontinue;\r\n\t}\r\n\ttrace (\"x\");\r\n}\r\n"},
        {"for with its increment before its test",
         Asm().R(S("i")).R(I(0)).Op(op::SetVariable).Jump("test").Label("head").R(incrementI).Label("test")
             .R(V("i")).R(I(3)).Op(op::Less2).Op(op::Not).If("end").R(TraceS("x")).Jump("head").Label("end").Frame(),
         "i=0;\r\nfor (;i<3;i++) {\r\n\ttrace (\"x\");\r\n}\r\n"},
        {"break and continue",
         Asm().Label("head").R(V("a")).Op(op::Not).If("end").R(V("b")).Op(op::Not).If("l1").Jump("end").Label("l1")
             .R(V("c")).Op(op::Not).If("l2").Jump("head").Label("l2").R(TraceS("x")).Jump("head").Label("end").Frame(),
         "while (a) {\r\n\tif (b) {\r\n\t\tbreak;\r\n\t}\r\n\tif (c) {\r\n\t\tcontinue;\r\n\t}\r\n"
         "\ttrace (\"x\");\r\n}\r\n"},
        {"do while",
         Asm().Label("head").R(incrementI).R(V("i")).R(I(5)).Op(op::Less2).If("head").R(TraceS("done")).Frame(),
         "do {\r\n\ti++;\r\n} while (i<5);\r\ntrace (\"done\");\r\n"},
        {"do while nested in do while",
         Asm().Label("head").R(incrementI).R(V("i")).R(I(5)).Op(op::Less2).If("head").R(V("j")).If("head").Frame(),
         "do {\r\n\tdo {\r\n\t\ti++;\r\n\t} while (i<5);\r\n} while (j);\r\n"},
        {"while with statements in its head",
         Asm().Label("head").R(I(0)).R(S("f")).Op(op::CallFunction).Op(0x17).R(V("x")).Op(op::Not).If("end")
             .R(TraceS("x")).Jump("head").Label("end").Frame(),
         "while (f(), x) {\r\n\ttrace (\"x\");\r\n}\r\n"},
        {"for in",
         Asm().R(V("o")).Op(op::Enumerate2).Label("head").R(StoreRegister(0)).R(Push({PNull()})).Op(op::Equals2)
             .If("end").R(Push({PString("k"), PRegister(0)})).Op(op::DefineLocal).R(V("k")).Op(op::Trace)
             .Jump("head").Label("end").Frame(),
         "for (var k in o) {\r\n\ttrace (k);\r\n}\r\n"},
        {"for in over a global variable",
         Asm().R(V("o")).Op(op::Enumerate2).Label("head").R(StoreRegister(0)).R(Push({PNull()})).Op(op::Equals2)
             .If("end").R(Push({PString("k"), PRegister(0)})).Op(op::SetVariable).R(V("k")).Op(op::Trace)
             .Jump("head").Label("end").Frame(),
         "for (k in o) {\r\n\ttrace (k);\r\n}\r\n"},
        {"for in over a name (SWF 5)",
         Asm().R(S("o")).Op(op::Enumerate).Label("head").R(StoreRegister(0)).R(Push({PNull()})).Op(op::Equals2)
             .If("end").R(Push({PString("k"), PRegister(0)})).Op(op::SetVariable).Jump("head").Label("end").Frame(),
         "for (k in o) {\r\n}\r\n"},
        {"for in with a register variable",
         Frame({DefineFunction2("f", 3, 0, {{1, "o"}},
                                Asm().P({PRegister(1)}).Op(op::Enumerate2).Label("head").R(StoreRegister(0))
                                    .P({PNull()}).Op(op::Equals2).If("end").P({PRegister(0)}).R(StoreRegister(2))
                                    .Op(0x17).P({PRegister(2)}).Op(op::Trace).Jump("head").Label("end").Build())}),
         "function f(o) {\r\n\tfor (var _local2 in o) {\r\n\t\ttrace (_local2);\r\n\t}\r\n};\r\n"},
    };
    // The for-in rows rely on enumeration leaving a null below the names: each round stores one
    // name in register 0 and compares it with null, which ends the loop. The first statement of
    // the body gives the loop variable and moves into the header: DefineLocal makes it var k,
    // SetVariable plain k, and a store into register 2 var _local2.
    Check(cases);
}

// Covers a switch rebuilt from its chain of tests and the bodies after it, including bodies shared
// by two cases, and one strict comparison that must not be taken for a switch.
TEST(StructureTest, Switch) {
    // switch (x): the subject goes into a register; the first test compares the value left on the stack,
    // the others push the register; then a jump to the default body or the end.
    auto tests = [](Asm& a, std::initializer_list<std::pair<int32_t, const char*>> cases, const char* other) {
        // StoreRegister copies the value and leaves it on the stack, where the first comparison
        // uses it up.
        a.R(V("x")).R(StoreRegister(0));
        bool first = true;
        for (const auto& [value, label] : cases) {
            // The comparison before has consumed its copy of the subject, so each later test needs
            // a fresh one from register 0.
            if (!first)
                a.P({PRegister(0)});
            // No Not stands before this If: a match jumps forward to its body, the reverse of a
            // plain if, which jumps over it.
            a.R(I(value)).Op(op::StrictEquals).If(label);
            first = false;
        }
        // Reached when no test matched. Its goal tells whether there is a default: either a body
        // of its own or the end of the switch.
        a.Jump(other);
    };
    // The jumps to the end after the first two bodies become break. The default body comes last
    // and runs into the end by itself, so no break is expected there.
    Asm withDefault;
    tests(withDefault, {{1, "c1"}, {2, "c2"}}, "d");
    withDefault.Label("c1").R(TraceS("one")).Jump("end").Label("c2").R(TraceS("two")).Jump("end").Label("d")
        .R(TraceS("other")).Label("end").R(TraceS("after"));
    // No jump parts c1 from c2, so case 1 runs on into the next body, and the values 2 and 3 share
    // one label. Adding a break after case 1 or repeating the shared body would both be wrong.
    Asm fallThrough;
    tests(fallThrough, {{1, "c1"}, {2, "c2"}, {3, "c2"}}, "end");
    fallThrough.Label("c1").R(TraceS("one")).Label("c2").R(TraceS("two or three")).Jump("end").Label("end");
    // The body of case 1 jumps to the head of the loop around the switch. It must read as
    // continue: a break would leave only the switch and then run trace ("x").
    Asm inLoop;
    inLoop.Label("head").R(V("go")).Op(op::Not).If("exit");
    tests(inLoop, {{1, "c1"}}, "send");
    inLoop.Label("c1").Jump("head").Label("send").R(TraceS("x")).Jump("head").Label("exit");
    // The subject x is evaluated once in the bytes and is printed once, in the header; register 0
    // must not show up in the text.
    const Case cases[] = {
        {"cases, breaks and default", withDefault.Frame(),
         "switch (x) {\r\n\tcase 1:\r\n\t\ttrace (\"one\");\r\n\t\tbreak;\r\n\tcase 2:\r\n\t\ttrace (\"two\");\r\n"
         "\t\tbreak;\r\n\tdefault:\r\n\t\ttrace (\"other\");\r\n}\r\ntrace (\"after\");\r\n"},
        {"fall through and shared bodies", fallThrough.Frame(),
         "switch (x) {\r\n\tcase 1:\r\n\t\ttrace (\"one\");\r\n\tcase 2:\r\n\tcase 3:\r\n\t\ttrace (\"two or three\");\r\n"
         "\t\tbreak;\r\n}\r\n"},
        {"continue out of a switch in a loop", inLoop.Frame(),
         "while (go) {\r\n\tswitch (x) {\r\n\t\tcase 1:\r\n\t\t\tcontinue;\r\n\t}\r\n\ttrace (\"x\");\r\n}\r\n"},
        // Not a switch: a strict test whose jump leads to statements.
        {"strict test of an if", Asm().R(V("a")).R(V("b")).Op(op::StrictEquals).If("end").R(TraceS("x")).Label("end")
                                     .Frame(),
         "if (a!==b) {\r\n\ttrace (\"x\");\r\n}\r\n"},
    };
    Check(cases);
}

// Class code is recognised by what is stored where. Register 1 holds the constructor and register
// 2 its prototype: a function set on the prototype becomes a method, one set on the constructor a
// static, and the 5 stored on the prototype becomes var n=5. Inside a method this.n is printed as
// n.
TEST(StructureTest, ClassesAndInterfaces) {
    // The initialisation code of `class Base { var n = 5; function Base() {...} function greet(who) {...}
    // static function make() {...} }`, as Flash compiles it into a DoInitAction block.
    const Bytes body =
        Asm()
            .R(V("_global")).R(S("Base"))
            .R(DefineFunction("", {}, Cat({S("new"), O(op::Trace)})))
            .R(StoreRegister(1)).Op(op::SetMember)
            .P({PRegister(1), PString("prototype")}).Op(op::GetMember).R(StoreRegister(2)).Op(0x17)
            .P({PRegister(2), PString("greet")})
            .R(DefineFunction("", {"who"}, Cat({V("this"), S("n"), O(op::GetMember), V("who"), O(op::Add2), O(op::Trace)})))
            .Op(op::SetMember)
            .P({PRegister(1), PString("make")})
            .R(DefineFunction("", {}, Cat({I(0), S("Base"), O(op::NewObject), O(op::Return)})))
            .Op(op::SetMember)
            .P({PRegister(2), PString("n"), PInt(5)}).Op(op::SetMember)
            .P({PInt(1), PNull()}).R(V("Base")).R(S("prototype")).Op(op::GetMember).P({PInt(3), PString("ASSetPropFlags")})
            .Op(op::CallFunction)
            .Build();
    // The guard skips the definition when _global already has the class, with the double Not
    // turning the value found into a boolean. The ActionPop after the label drops the result of
    // the last call in the body, ASSetPropFlags. None of this may show in the class text.
    const Bytes klass = Asm().R(V("_global")).R(S("Base")).Op(op::GetMember).Op(op::Not).Op(op::Not).If("done")
                            .R(body).Label("done").Op(0x17).Frame();
    // Extends gives the subclass a new prototype object, so it has to run before the prototype is
    // read into register 2; members set on the old one would be lost. The pair Sub and Base on the
    // stack becomes the extends clause, and the call of super inside the constructor stays a call.
    const Bytes derived =
        Asm().R(V("_global")).R(S("Sub")).Op(op::GetMember).Op(op::Not).Op(op::Not).If("done")
            .R(V("_global")).R(S("Sub"))
            .R(DefineFunction("", {}, Cat({I(0), S("super"), O(op::CallFunction), O(0x17)})))
            .R(StoreRegister(1)).Op(op::SetMember)
            .R(V("Sub")).R(V("Base")).Op(op::Extends)
            .P({PRegister(1), PString("prototype")}).Op(op::GetMember).R(StoreRegister(2)).Op(0x17)
            .P({PInt(1), PNull()}).R(V("Sub")).R(S("prototype")).Op(op::GetMember).P({PInt(3), PString("ASSetPropFlags")})
            .Op(op::CallFunction)
            .Label("done").Op(0x17).Frame();
    // Its constructor reads and sets an accessor of the superclass: `trace(super.size); super.size = 3;`.
    const Bytes accessors =
        Asm().R(V("_global")).R(S("Sub")).Op(op::GetMember).Op(op::Not).Op(op::Not).If("done")
            .R(V("_global")).R(S("Sub"))
            .R(DefineFunction("", {}, Cat({I(0), V("super"), S("__get__size"), O(op::CallMethod), O(op::Trace),
                                           I(3), I(1), V("super"), S("__set__size"), O(op::CallMethod), O(0x17)})))
            .R(StoreRegister(1)).Op(op::SetMember)
            .R(V("Sub")).R(V("Base")).Op(op::Extends)
            .P({PInt(1), PNull()}).R(V("Sub")).R(S("prototype")).Op(op::GetMember).P({PInt(3), PString("ASSetPropFlags")})
            .Op(op::CallFunction)
            .Label("done").Op(0x17).Frame();
    // Our compiler's form: the guard jumps when the class exists, to the End, and the results of the
    // addProperty and ASSetPropFlags calls are dropped inside it.
    const auto proto = [] { return Asm().R(V("_global")).R(S("Acc")).Op(op::GetMember).R(S("prototype")).Op(op::GetMember).Build(); };
    // The arguments of addProperty are pushed in reverse: null as the setter, the getter, the name
    // size, then the count 3. Together with the function stored as __get__size they make one
    // getter, and the call itself vanishes. Since no registers are used, proto() looks the
    // prototype up anew for each use. The two blanks in the expected "function  get" belong to the
    // raw text.
    const Bytes popInside =
        Asm().R(V("_global")).R(S("Acc")).Op(op::GetMember).If("done")
            .R(V("_global")).R(S("Acc")).R(DefineFunction("", {}, {})).Op(op::SetMember)
            .R(proto()).R(S("__get__size")).R(DefineFunction("", {}, Cat({I(4), O(op::Return)}))).Op(op::SetMember)
            .P({PNull()}).R(proto()).R(S("__get__size")).Op(op::GetMember).R(S("size")).P({PInt(3)}).R(proto())
            .R(S("addProperty")).Op(op::CallMethod).Op(0x17)
            .P({PInt(1), PNull()}).R(proto()).P({PInt(3), PString("ASSetPropFlags")}).Op(op::CallFunction).Op(0x17)
            .Label("done").Frame();
    // ImplementsOp finds the class on top of the stack, then the number of interfaces and the
    // interfaces below it, here one, IShape. The 0 is stored through register 1, the constructor,
    // so it comes back as a static variable.
    const Bytes implementing =
        Asm().R(V("_global")).R(S("Circle")).Op(op::GetMember).Op(op::Not).Op(op::Not).If("done")
            .R(V("_global")).R(S("Circle")).R(DefineFunction("", {}, {})).R(StoreRegister(1)).Op(op::SetMember)
            .R(V("IShape")).R(I(1)).R(V("_global")).R(S("Circle")).Op(op::GetMember).Op(op::ImplementsOp)
            .P({PRegister(1), PString("count"), PInt(0)}).Op(op::SetMember)
            .P({PInt(1), PNull()}).R(V("Circle")).R(S("prototype")).Op(op::GetMember).P({PInt(3), PString("ASSetPropFlags")})
            .Op(op::CallFunction)
            .Label("done").Op(0x17).Frame();
    // The guarded body holds nothing but an empty function stored under the name, with no
    // prototype code after it; that is the shape expected to read as an interface.
    const Bytes iface = Asm().R(V("_global")).R(S("IShape")).Op(op::GetMember).Op(op::Not).Op(op::Not).If("done")
                            .R(V("_global")).R(S("IShape")).R(DefineFunction("", {}, {})).Op(op::SetMember)
                            .Label("done").Op(0x17).Frame();
    // The row with f() has the same outline of guard, call and final ActionPop, but it tests a
    // plain variable and defines nothing. It must stay an if, with its condition negated as usual.
    const Case cases[] = {
        {"class", klass,
         "class Base {\r\n"
         "\tfunction Base() {\r\n\t\ttrace (\"new\");\r\n\t };// End of function\r\n"
         "\tfunction greet(who) {\r\n\t\ttrace (n + who);\r\n\t };// End of function\r\n"
         "\tstatic function make() {\r\n\t\treturn(new Base()) ;\r\n\t };// End of function\r\n"
         "\tvar n=5;\r\n"
         "}\r\n"},
        {"class with a superclass", derived,
         "class Sub extends Base {\r\n\tfunction Sub() {\r\n\t\tsuper();\r\n\t };// End of function\r\n}\r\n"},
        {"superclass accessors", accessors,
         "class Sub extends Base {\r\n\tfunction Sub() {\r\n\t\ttrace (super.size);\r\n\t\tsuper.size = 3;\r\n"
         "\t };// End of function\r\n}\r\n"},
        {"a call at the end of a guarded last block is no class",
         Asm().R(V("x")).If("done").R(I(0)).R(S("f")).Op(op::CallFunction).Op(0x17).Label("done").Frame(),
         "if (!x) {\r\n\tf();\r\n}\r\n"},
        {"class whose guard holds the last ActionPop", popInside,
         "class Acc {\r\n\tfunction Acc() {\r\n\t };// End of function\r\n"
         "\tfunction  get size() {\r\n\t\treturn(4) ;\r\n\t };// End of function\r\n}\r\n"},
        {"class implementing an interface", implementing,
         "class Circle implements IShape {\r\n\tfunction Circle() {\r\n\t };// End of function\r\n"
         "\tstatic var count=0;\r\n}\r\n"},
        {"interface", iface, "interface IShape{}\r\n"},
    };
    Check(cases);
}

// Three ways to nest far deeper than hand-written code does. Work that recurses once per level
// could run out of stack here, so the checks ask for an answer of the right kind and not for an
// exact text.
TEST(StructureTest, HostileNestingStaysBounded) {
    // Functions nested in functions as deep as a block can hold them.
    Bytes nested = TraceS("deep");
    // Each round makes the previous bytes the body of a new function and drops that function's
    // value with 0x17. The loop stops soon after 60000 bytes because a function record gives its
    // body length in 16 bits, which allows 65535 at most.
    while (nested.size() < 60000)
        nested = DefineFunction2("", 1, 0, {}, Cat({nested, O(0x17)}));
    // Storing the outermost function in f makes it part of an assignment, so the nesting passes
    // through expressions as well as through statement bodies.
    const std::string text = Raw(Cat({S("f"), nested, O(op::SetVariable), O(0)}));
    EXPECT_NE(text.find("// Nested too deeply: these actions are not shown"), std::string::npos);
    // The innermost statement lies beyond the limit: the notice has to stand in its place, while
    // the outer levels are still printed from the first line on.
    EXPECT_EQ(text.find("trace (\"deep\")"), std::string::npos);
    EXPECT_TRUE(text.starts_with("f=function (){\r\n"));

    // ifFrameLoaded bodies, each holding the next one.
    Bytes frames;
    // Each record guards a single action, and that action is the next record, so 20000 of these
    // make 20000 levels in a flat run of bytes.
    for (int i = 0; i < 20000; ++i)
        Append(frames, WaitForFrame(0, 1));
    Append(frames, Cat({O(op::Play), O(0)}));
    const std::string loaded = Raw(frames);
    EXPECT_NE(loaded.find("ifFrameLoaded ( 1) {"), std::string::npos);
    // Here the innermost action has to survive: unlike the functions above, this nesting may not
    // cost any statement.
    EXPECT_NE(loaded.find("play();"), std::string::npos);

    // Conditional operators nested in their taken parts.
    Asm ternary;
    // The name for the final store goes to the bottom of the stack, below all the operators.
    ternary.R(S("x"));
    const int depth = 500;
    // Level i tests c, leaves i when it is false and jumps to its end label; the label for true
    // opens the next level.
    for (int i = 0; i < depth; ++i)
        ternary.R(V("c")).If("t" + std::to_string(i)).R(I(i)).Jump("e" + std::to_string(i)).Label("t" + std::to_string(i));
    // The value of the innermost true part, after the last of the tests.
    ternary.R(I(-1));
    // The end labels are set from the inside out with nothing between them, so all 500 jumps lead
    // to the same position and the nesting must be told from their order alone.
    for (int i = depth - 1; i >= 0; --i)
        ternary.Label("e" + std::to_string(i));
    ternary.Op(op::SetVariable);
    EXPECT_FALSE(Raw(ternary.Frame()).empty());
}

// Two shapes that are recognised by a fixed run of actions and then hidden: the type test at the
// start of a catch clause and the shared epilogue of a SWF 6 function. Neither the cast, the
// rethrow nor the epilogue's register may appear in the text.
TEST(StructureTest, TypedCatchAndReturnsOfSwf6Functions) {
    // catch (e:Error): the value is in register 1; the clause casts it, tests the cast against null and
    // names the variable; a value of another type is thrown again.
    const Bytes clause = Asm()
                             .R(V("Error")).P({PRegister(1)}).Op(op::CastOp).Op(op::PushDuplicate).P({PNull()})
                             .Op(op::Equals2).If("other")
                             .R(S("e")).Op(op::StackSwap).Op(op::DefineLocal)
                             .R(V("e")).Op(op::Trace).Jump("end")
                             .Label("other").P({PRegister(1)}).Op(op::Throw)
                             .Label("end").Build();
    // A SWF 6 function returns by jumping to its epilogue: the value is stored, then returned.
    const Bytes epilogue = Cat({StoreRegister(1), O(0x17), Push({PRegister(1)}), O(op::Return)});
    // Both returned values, 1 and 2, are on the stack when control reaches the epilogue, which
    // makes each jump to it a return. A jump to the implicit label, where undefined is pushed
    // first, is a return without a value. Running into that label at the end of the body prints
    // nothing.
    const Bytes function = Asm()
                               .R(V("a")).Op(op::Not).If("second").R(I(1)).Jump("epilogue")
                               .Label("second").R(V("b")).Op(op::Not).If("last").Jump("implicit")
                               .Label("last").R(I(2)).Jump("epilogue")
                               .Label("implicit").R(Push({PUndefined()}))
                               .Label("epilogue").R(epilogue).Build();
    // The rows for SWF 6 state the version, since only there may the epilogue be folded away. With
    // the default of 7 the same four actions are ordinary code: a store in register 1, printed as
    // var _local1, and a return of it.
    const Case cases[] = {
        {"typed catch",
         Frame({Try(0x05, std::string(1, '\1'), Asm().R(TraceS("try")).Jump("out").Build(), clause, {})}),
         "try {\r\n\ttrace (\"try\");\r\n}\r\ncatch(e:Error){\r\n\ttrace (e);\r\n}\r\n"},
        {"returns through the epilogue",
         Frame({S("f"), DefineFunction("", {"a", "b"}, function), O(op::SetVariable)}),
         "f=function (a,b){\r\n\tif (a) {\r\n\t\treturn 1;\r\n\t}\r\n\tif (b) {\r\n\t\treturn;\r\n\t}\r\n"
         "\treturn 2;\r\n};\r\n",
         6},
        {"a named function falls into its epilogue",
         Frame({DefineFunction("g", {"a"}, Asm().R(V("a")).Op(op::Not).If("x").R(TraceS("y")).Label("x")
                                               .R(Push({PUndefined()})).R(epilogue).Build())}),
         "function g(a) {\r\n\tif (a) {\r\n\t\ttrace (\"y\");\r\n\t}\r\n };// End of function\r\n", 6},
        {"the same bytes in SWF 7 are plain code",
         Frame({DefineFunction("g", {}, Cat({Push({PUndefined()}), epilogue}))}),
         "function g() {\r\n\tvar _local1;\r\n\treturn(_local1) ;\r\n };// End of function\r\n"},
    };
    Check(cases);
}

// What no source can give comes back as a comment that says so, never as code that means something else:
// a register beyond a function's count or beyond the four of other code, `this` read by name where the
// function keeps it in a register or not at all, a property chosen by a value, a path past a register
// variable of the function.
TEST(StructureTest, ValuesNoSourceCanGiveComeBackAsComments) {
    // Opens each statement that had to be left out. The final loop looks for it in every row.
    const char* kLeftOut = "// left out, no source can say it: ";
    // One operand that cannot be written makes the whole statement a comment, with the reason in
    // angle brackets at the operand's place. The count in a function record includes register 0,
    // so a count of 2 allows registers 0 and 1, and 3 is beyond it. Outside functions there are
    // four, 0 to 3, which puts 5 out of range.
    const Case cases[] = {
        {"register beyond the function's count",
         Frame({DefineFunction2("f", 2, 0, {}, Cat({Push({PRegister(3)}), O(op::Trace)}))}),
         "function f() {\r\n\t// left out, no source can say it: trace (<register 3, beyond the function's 2>);\r\n};\r\n"},
        {"register beyond the four outside functions", Frame({I(7), StoreRegister(5), O(0x17)}),
         "// left out, no source can say it: <register 5, beyond the four outside functions> = 7;\r\n"},
        {"this by name where the function suppresses it",
         Frame({DefineFunction2("f", 1, 0x0002, {}, Cat({V("this"), O(op::Trace)}))}),
         "function f() {\r\n\t// left out, no source can say it: trace (<this looked up by name, which this function "
         "keeps in a register or not at all>);\r\n};\r\n"},
        {"property chosen by a value", TraceOf({S(""), V("i"), O(op::GetProperty)}),
         "// left out, no source can say it: trace (<getProperty(\"\", i), the property chosen by a value>);\r\n"},
        {"path past a register variable",
         Frame({DefineFunction2("f", 2, 0, {{1, "o"}}, Cat({V("o.b"), O(op::Trace)}))}),
         "function f(o) {\r\n\t// left out, no source can say it: trace (<eval(\"o.b\"), a path past the function's "
         "own variable of that name>);\r\n};\r\n"},
        {"drag whose rectangle a value decides on", Frame({V("c"), I(0), V("mc"), O(op::StartDrag)}),
         "// left out, no source can say it: <startDrag (mc,false), whose rectangle c decides on>;\r\n"},
    };
    Check(cases);
    // The marks a value with no source form carries cannot come from a string.
    EXPECT_EQ(Raw(TraceOf({S("a\x01" "b\x02")})), "trace (\"a\\x01b\\x02\");\r\n");
    // Check has compared the full texts already; this makes sure that a row added later belongs
    // here, since any other outcome would lack the prefix.
    for (const auto& c : cases)
        EXPECT_NE(Raw(c.block, c.version).find(kLeftOut), std::string::npos) << c.name;
}

// An interface guarded the way other compilers write it (the guard's end drops a value with ActionPop)
// keeps the interfaces it extends; a typed catch keeps a type looked up as a path.
TEST(StructureTest, InterfaceExtendsAndCatchTypesOfOtherCompilers) {
    // I1, the count 1 and I2 go onto the stack for ImplementsOp. The same action that gives a
    // class its implements clause gives an interface its extends clause, so the guarded body has
    // to be known as an interface first.
    const Bytes guard = Asm()
                            .R(V("_global")).P({PString("I2")}).Op(op::GetMember).Op(op::Not).Op(op::Not).If("end")
                            .R(V("_global")).P({PString("I2")}).R(DefineFunction("", {}, {})).Op(op::SetMember)
                            .R(V("_global")).P({PString("I1")}).Op(op::GetMember).P({PInt(1)}).R(V("_global"))
                            .P({PString("I2")}).Op(op::GetMember).Op(op::ImplementsOp)
                            .Label("end").Op(0x17).Frame();
    EXPECT_EQ(Raw(guard), "interface I2 extends I1{}\r\n");
    // A type looked up as a path, and the conversions, whose cast is written out elsewhere.
    for (const char* type : {"pkg.Err", "String"}) {
        // The cast leaves the value or null, and the duplicate is used up by the test against
        // null. The remaining copy lies below the name e when that is pushed, so StackSwap has to
        // exchange them: DefineLocal wants the value on top. At the other label the untouched
        // value is thrown again from register 1.
        const Bytes clause = Asm()
                                 .R(V(type)).P({PRegister(1)}).Op(op::CastOp).Op(op::PushDuplicate).P({PNull()})
                                 .Op(op::Equals2).If("other")
                                 .R(S("e")).Op(op::StackSwap).Op(op::DefineLocal)
                                 .R(V("e")).Op(op::Trace).Jump("end")
                                 .Label("other").P({PRegister(1)}).Op(op::Throw)
                                 .Label("end").Build();
        const std::string text =
            Raw(Frame({Try(0x05, std::string(1, '\1'), Asm().R(TraceS("try")).Jump("out").Build(), clause, {})}));
        // Only the header is looked for, because the type's spelling is the point here; the whole
        // text is printed on failure.
        EXPECT_NE(text.find("catch(e:" + std::string(type) + ")"), std::string::npos) << text;
    }
}

// The block is tiny while its text would not be: 8 characters doubled 48 times make 2^51, about
// two million gigabytes. The limit therefore has to act while the text is built, not once it is
// complete.
TEST(StructureTest, TextThatDoublesStaysWithinItsBudget) {
    // Each PushDuplicate, Add2 doubles the value's text: 48 of them would ask for petabytes.
    Bytes block = S("abcdefgh");
    // Duplicating the top value and adding the two copies turns t into t + t, so every round
    // doubles the length for two bytes of code.
    for (int i = 0; i < 48; ++i)
        Append(block, {op::PushDuplicate, op::Add2});
    Append(block, {op::Trace, 0});
    // All three output modes run over the same block, since each of them must respect the limit.
    for (uint32_t mode : {kActionTextRaw, kActionTextFormatted, kActionTextListing}) {
        const std::string text =
            scriptlens::DecompileBlock(block.data(), static_cast<uint32_t>(block.size()), kActionBlockFrame, 7, mode);
        // 200 << 20 is 200 MB. It lies well above the 64 MB named in the notice, so the check
        // leaves room for what a mode adds around the text and still catches growth without a
        // limit.
        EXPECT_LT(text.size(), size_t{200} << 20) << mode;
        // A shortened text has to say so, or a reader would take it for the whole script.
        EXPECT_NE(text.find("// The text grew beyond 64 MB: what is past that is left out"), std::string::npos)
            << mode;
    }
}

// clang-format on
