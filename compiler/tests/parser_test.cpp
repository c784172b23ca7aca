/*
 * Runs tables of scripts through the parser and checks that valid text gives a tree and no
 * message, that the tree has the right shape and positions, and that broken or oversized text
 * gives one message. Apart from the class switch and the class-name scan, cases go through Parse,
 * and messages are compared in the "line:column text" form of FirstMessage. Shapes are compared as
 * DumpScript text, which shows no positions, so those are read from the nodes themselves. Long
 * inputs for the limits are built with Repeat.
 */
#include "compiler/syntax/parser.h"
#include "compiler/syntax/tree_dump.h"

#include <gtest/gtest.h>

#include <string>

namespace scriptloom {
namespace {

// Leaves the options at their defaults except for the code type, which decides what may stand at
// the top level: "on (release) {}" is a handler in CODE_BUTTON_ACTIONS but an error in
// CODE_FRAME_ACTIONS.
ParseResult Parse(_CODE_TYPE type, std::string_view text) {
    ParseOptions options;
    options.codeType = type;
    return ParseScript(text, options);
}

std::string FirstMessage(const ParseResult& r) {
    if (r.diagnostics.empty())
        return "";
    const Diagnostic& d = r.diagnostics.front();
    return std::to_string(d.line) + ":" + std::to_string(d.column) + " " + d.message;
}

// ---------------------------------------------------------------------------------------------------------
// Scripts that must parse without a message

struct ValidCase {
    // Part of the case, because some texts are valid in one kind of script only, as onClipEvent
    // handlers are in clip actions.
    _CODE_TYPE type;
    // Stands for the text in the failure output, since many texts run over several lines.
    const char* name;
    const char* text;
};

// An entry usually packs several variants of one form into one script; the name tells the form and
// the message position the variant. Line breaks inside the texts count: "a = 1\nb = 2" is valid
// because a statement may end at a line break, while "a = 1 b = 2;" is among the broken scripts.
// The name with "\xC3\x9F" is split before its "e" because a \x escape takes all hex digits that
// follow and would swallow the letter.
const ValidCase kValid[] = {
    // Statements
    {CODE_FRAME_ACTIONS, "var", "var a; var b = 1, c:Number = 2, d:com.site.Ball = null;"},
    {CODE_FRAME_ACTIONS, "functions",
     "function f(a, b:Number):Void { return; }\nfunction g() { return a + b; }\nfunction h():Number { return 1 }"},
    {CODE_FRAME_ACTIONS, "function expressions",
     "var f = function (x) { return x * 2; };\no.m = function g() {};\n(function () { trace(1); })();"},
    {CODE_FRAME_ACTIONS, "if",
     "if (a) b(); else c();\nif (a) { } else if (b) { } else if (c) d(); else { e(); }\nif (x) if (y) z(); else w();"},
    {CODE_FRAME_ACTIONS, "loops",
     "while (i < 10) { i++; if (i == 5) continue; if (i == 7) break; }\n"
     "do { i--; } while (i > 0);\ndo i--; while (i > 0)\n"
     "for (i = 0; i < 10; i++) {}\nfor (;;) { break; }\nfor (var j = 0, n = a.length; j < n; j++, k--) ;\n"
     "for (var k in o) trace(k);\nfor (var k:String in o) {}\nfor (k in o) {}\nfor (o.p in q) {}"},
    {CODE_FRAME_ACTIONS, "switch",
     "switch (x) {\ncase 1:\ncase \"two\": trace(2); break;\ndefault: trace(0);\ncase f(): { }\n}\n"
     "while (a) { switch (b) { case 1: continue; default: break; } }\nswitch (x) { }"},
    {CODE_FRAME_ACTIONS, "with, throw, try",
     "with (_root.clip) { _x = 5; gotoAndStop(2); }\nthrow new Error(\"bad\");\n"
     "try { f(); } catch (e) { trace(e); }\ntry { f(); } finally { g(); }\n"
     "try { f(); } catch (e:TypeError) { } catch (e:Error) { } catch (e) { } finally { }"},
    {CODE_FRAME_ACTIONS, "return at the top level ends the frame script", "if (done) return;\nstop();"},
    {CODE_FRAME_ACTIONS, "blocks and empty statements", "{ a = 1; { b = 2; } } ; ;"},
    {CODE_FRAME_ACTIONS, "statements end at line breaks and before braces",
     "a = 1\nb = 2\nif (a) { b = 3 }\nfunction f() { return 5 }\nvar o = {}\no.x = function () {}\ntrace(a)"},
    {CODE_FRAME_ACTIONS, "a line break before ++ starts a new statement", "a\n++b"},
    {CODE_FRAME_ACTIONS, "comments and blank lines", "/* block\n comment */ a = 1; // line\n\n// end"},
    {CODE_FRAME_ACTIONS, "other line ends", "a = 1;\r\nb = 2;\rc = 3;\r\n"},
    {CODE_FRAME_ACTIONS, "names and strings in any script",
     "var gr\xC3\xB6\xC3\x9F"
     "e = \"\xC3\xBC\";\nvar $x_1 = '\xE6\x97\xA5\xE6\x9C\xAC';"},
    {CODE_FRAME_ACTIONS, "import in a frame script",
     "import com.site.Ball;\nimport mx.utils.*;\nvar b:Ball = new Ball();"},
    {CODE_FRAME_ACTIONS, "directives",
     "#include \"lib/tools.as\"\n#initclip 2\nObject.registerClass(\"ball\", Ball);\n#endinitclip"},
    {CODE_FRAME_ACTIONS, "a function named on is called, not a handler",
     "function on(x) { return x; }\non(1);\nonClipEvent(2);"},

    // Expressions
    {CODE_FRAME_ACTIONS, "arithmetic and bits",
     "x = a + b - c * d / e % f;\nx = -a + +b - ~c;\nx = a << 1 >> 2 >>> 3;\nx = a & b | c ^ d;"},
    {CODE_FRAME_ACTIONS, "comparisons and logic",
     "x = a < b && a > b || a <= b && a >= b;\nx = a == b || a != b || a === b || a !== b;\n"
     "x = !a;\nx = o instanceof MovieClip;\nx = a ? b : c ? d : e;"},
    {CODE_FRAME_ACTIONS, "unary words",
     "x = typeof a;\nx = typeof(a);\nx = void 0;\ndelete o.p;\ndelete a[0];\ndelete v;"},
    {CODE_FRAME_ACTIONS, "update and compound assignment",
     "i++; i--; ++i; --i; o.n++; a[i]--;\n"
     "a = b = c;\na += 1; a -= 1; a *= 2; a /= 2; a %= 3; a <<= 1; a >>= 1; a >>>= 1; a &= 1; a |= 1; a ^= 1;"},
    {CODE_FRAME_ACTIONS, "comma", "for (i = 0, j = 10; i < j; i++, j--) {}\nx = (a, b, c);"},
    {CODE_FRAME_ACTIONS, "new",
     "a = new Object;\na = new Array(3);\na = new com.site.Ball(1, 2);\na = new (getClass())();\n"
     "t = new Date().getTime();\ns = new TextField.StyleSheet();\nx = new new F()();"},
    {CODE_FRAME_ACTIONS, "literals",
     "a = [];\na = [1, [2, 3], \"x\",];\no = {};\no = {a: 1, \"b c\": 2, 3: [4], inner: {x: y}, default: 0};\n"
     "x = 0x1F + 0723 + 1.5e3 + .5 + 2.;\nx = true || false || null || undefined || NaN || Infinity || newline;"},
    {CODE_FRAME_ACTIONS, "members, indexes and calls",
     "_root.clip.gotoAndStop(2);\nthis._x = this._parent._x;\na[i][j] = f(1)(2)[3].g();\n"
     "arguments.callee.apply(this, arguments);\nsuper.onLoad();\no.class = o.new + o.add;"},
    {CODE_FRAME_ACTIONS, "casts are calls", "var b:Ball = Ball(o);\nn = Number(\"3\") + String(4).length;"},

    // Flash 4 and 5 forms
    {CODE_FRAME_ACTIONS, "tellTarget",
     "tellTarget(\"/clip\") { gotoAndStop(2); }\ntellTarget(_root.clip) nextFrame();\ntellTarget(\" "
     "/clip\"){\nplay();\n}"},
    {CODE_FRAME_ACTIONS, "ifFrameLoaded",
     "ifFrameLoaded(10) { gotoAndPlay(2); }\nifFrameLoaded(\"Scene 2\", 5) { nextScene(); }\nifFrameLoaded ( 5) {\n}"},
    {CODE_FRAME_ACTIONS, "slash paths",
     "/:score = 5;\n../:x += 1;\ntrace(/:score);\nx = /clip/sub:var * 2;\nif (../../:done) { }"},
    {CODE_FRAME_ACTIONS, "set and eval",
     "set(\"/:v\", 3);\nset(\"n\" + i, i);\nv = eval(\"/:v\");\neval(\"a\" + i) = 2;\neval(name)++;"},
    {CODE_FRAME_ACTIONS, "word operators",
     "if (a eq b and not c or d ne e) { s = a add b; }\nif (x lt y or x gt y or x le y or x ge y) { }"},
    {CODE_FRAME_ACTIONS, "global functions",
     "setProperty(\"/clip\", _x, getProperty(\"/clip\", _x) + 1);\ncall(5);\nx = ord(\"a\") + chr(65) + "
     "mbsubstring(s, 1, 2) + mbchr(3) + mbord(\"a\") + mblength(s) + substring(s, 1, 2) + length(s) + int(3.5) + "
     "random(5);\nloadMovieNum(\"a.swf\", 1);\nunloadMovieNum(1);\nloadVariablesNum(\"v.txt\", 0, \"GET\");\n"
     "print(this, \"bmovie\");\nprintAsBitmapNum(1, \"bframe\");\ntoggleHighQuality();\nstopAllSounds();\n"
     "v = getVersion();\nduplicateMovieClip(\"a\", \"b\", 1);\nremoveMovieClip(\"b\");\n"
     "startDrag(\"a\", true, 0, 0, 10, 10);\nstopDrag();\np = targetPath(this);\nfscommand(\"fullscreen\", true);\n"
     "getURL(\"http://example.org\", \"_blank\", \"GET\");\ngotoAndPlay(\"Scene 2\", 3);\ngotoAndStop(\"end\");\n"
     "nextScene();\nprevScene();\nnextFrame();\nprevFrame();\nplay();\nstop();\nt = getTimer();\n"
     "trace(\"x\");\nupdateAfterEvent();"},
    {CODE_FRAME_ACTIONS, "snippets",
     "_root.stop();\n_root.gotoAndPlay(\"start\");\n_root.getURL(\"http://a.b\", \"_blank\");"},
    {CODE_FRAME_ACTIONS, "init script with its registerClass line",
     "stop();Object.registerClass(\"ball\", com.site.Ball);"},
    {CODE_FRAME_ACTIONS, "imported actions",
     "var _local1 = 2.;\n_local1 = 5.e-002 * Number.POSITIVE_INFINITY;\n"
     "function f(a,b) {\n\ttrace(a);\n };// End of function\n"
     "try {\n\tf();\n}\ncatch(e){\n\ttrace(e);\n}\n"
     "_global.a.B = function () {\n};\nASSetPropFlags(_global.a.B.prototype, null, 1);"},

    // Handlers
    {CODE_CLIP_ACTIONS, "clip events",
     "onClipEvent (load) { this._x = 0; }\nonClipEvent(enterFrame) { _x += 1; }\nonClipEvent (unload) {}\n"
     "onClipEvent (mouseDown) {} onClipEvent (mouseUp) {} onClipEvent (mouseMove) { updateAfterEvent(); }\n"
     "onClipEvent (keyDown) {} onClipEvent (keyUp) {} onClipEvent (data) {}\n"
     "onClipEvent (initialize) {} onClipEvent (construct) {}"},
    {CODE_CLIP_ACTIONS, "mouse events of clips",
     "on (release) { gotoAndStop(2); }\non(press, release, releaseOutside, rollOver, rollOut, dragOver, dragOut) {}\n"
     "on (keyPress \"<Left>\") {}"},
    {CODE_CLIP_ACTIONS, "imported clip actions", "on(keyUp){\n}\non(mouseMove){\n}\non(keyPress \"left arrow\"){\n}"},
    {CODE_CLIP_ACTIONS, "nothing at all", ""},
    {CODE_CLIP_ACTIONS, "functions inside handlers",
     "onClipEvent (load) { function f() { return 1; } var v = f(); #include \"more.as\"\n }"},
    {CODE_BUTTON_ACTIONS, "button events",
     "on (release) { getURL(\"http://a.b\", \"_blank\"); }\non (press, keyPress \"a\") {}\non (keyPress \"<Enter>\") "
     "{}\n"
     "on (keyPress \"<Space>\", keyPress \" \", keyPress \"<pageup>\") {}\non (rollOver) { } on(rollOut) { }"},
    {CODE_BUTTON_ACTIONS, "the Actions panel's form", "on(release){\ngotoAndPlay(2);\n}\non(press){\nstop();\n}"},

    // Script files
    {CODE_SCRIPT_FILE, "class file",
     "import a.b.C;\nimport a.b.*;\n/** A ball. */\nclass com.site.Ball extends MovieClip implements IThing, a.IOther "
     "{\n"
     "  private var speed:Number = 5;\n  public static var count:Number = 0;\n  var x, y:Number;\n"
     "  static public var names:Array = [\"a\", \"b\"];\n  function Ball() { super(); count++; }\n"
     "  public function move(dx:Number):Void { _x += dx; }\n  static function create():Ball { return new Ball(); }\n"
     "  function get speedValue():Number { return speed; }\n  function set speedValue(v:Number):Void { speed = v; }\n"
     "  private static function helper(a, b) { return function () { return a; }; }\n"
     "  function get():Number { return 0; }\n  function set(v) { }\n  ;\n}\n"},
    {CODE_SCRIPT_FILE, "dynamic and intrinsic classes", "dynamic class Foo {}"},
    {CODE_SCRIPT_FILE, "intrinsic declarations",
     "intrinsic dynamic class MovieClip {\n  var _x:Number;\n  static var x;\n"
     "  function attachMovie(id:String, name:String, depth:Number, init:Object):MovieClip;\n"
     "  static function foo():Void\n  function get y():Number;\n  function bar() { }\n}"},
    {CODE_SCRIPT_FILE, "interface",
     "interface com.IThing extends IBase, a.IOther {\n  function run(a:Number):Void;\n  public function stop();\n"
     "  function get x():Number;\n}"},
    {CODE_SCRIPT_FILE, "the test movies' main class",
     "class Test {\n    static function main(mc) {\n        var o = new Object();\n        o.f = function() { trace(1) "
     "}\n    }\n}"},
    {CODE_SCRIPT_FILE, "an include file", "function helper() { return 1; }\nvar x = 2;\ntrace(helper() + x);"},
    // The Flash 4 word operators name functions and members, as other compilers' classes have them.
    {CODE_SCRIPT_FILE, "members named by word operators",
     "class Set {\n  var and = 1;\n  function add(x) { return this.add(x); }\n  function get eq() { return 1; }\n}"},
    {CODE_FRAME_ACTIONS, "a function named by a word operator", "function add(a, b) { return a add b; }\no.add(1);"},
};

// Asks for both signs of success, an empty message list and a tree, so a tree that comes with a
// message fails too. EXPECT lets the loop go on, and one run shows all the forms that fail.
TEST(Parser, ParsesEveryFormOfTheLanguage) {
    for (const ValidCase& c : kValid) {
        ParseResult r = Parse(c.type, c.text);
        EXPECT_TRUE(r.diagnostics.empty()) << c.name << ": " << FirstMessage(r);
        EXPECT_TRUE(r.script) << c.name;
    }
}

// ---------------------------------------------------------------------------------------------------------
// The tree the parser builds

TEST(Parser, BuildsTheTreeWithTheRightGroupingAndNames) {
    struct Case {
        const char* text;
        // The expected dump in prefix form: the operator comes first and parentheses show the
        // grouping. Statements are parted by a space, and an absent part of a for loop is a "-",
        // so "for (;;) break;" gives "(for - - - (break))".
        const char* tree;
    };
    // In "1 + 2 * 3 - 4" the product is grouped first, then the sum, then the subtraction, as +
    // and - share a level and group from the left. Assignments group from the right: "a = b += c"
    // stores the result of "b += c" in a. A number used as an object key becomes decimal text,
    // 0x10 turning into 16. "a\n++b" must give two statements, not a++ followed by b.
    const Case cases[] = {
        // precedence and grouping
        {"x = 1 + 2 * 3 - 4;", "(= x (- (+ 1 (* 2 3)) 4))"},
        {"x = a - b - c;", "(= x (- (- a b) c))"},
        {"a = b += c;", "(= a (+= b c))"},
        {"x = a || b && c | d ^ e & f == g < h << i + j * k;",
         "(= x (|| a (&& b (| c (^ d (& e (== f (< g (<< h (+ i (* j k)))))))))))"},
        {"x = a ? b : c ? d : e;", "(= x (?: a b (?: c d e)))"},
        {"x = !a == b;", "(= x (== (! a) b))"},
        {"x = -a.b[c](d);", "(= x (- (call ([] (. a b) c) d)))"},
        {"x = typeof a + 1;", "(= x (+ (typeof a) 1))"},
        {"x = i++ + ++j;", "(= x (+ (post++ i) (pre++ j)))"},
        {"x = a instanceof B == true;", "(= x (== (instanceof a B) true))"},
        {"x = a add b eq c and not d or e;", "(= x (or (and (eq (add a b) c) (not d)) e))"},
        {"x = a lt b;", "(= x (lt a b))"},
        // new binds to its member chain, then calls continue
        {"x = new a.B(1).c();", "(= x (call (. (new (. a B) 1) c)))"},
        {"x = new F;", "(= x (new F))"},
        // literals
        {"x = {a: 1, \"b\": [2, 3], 0x10: null};", "(= x ({ (a 1) (b ([ 2 3)) (16 null)))"},
        {"x = {\"\": 1, \"a\\tb\": 2, if: 3, \"a long key past any inline room\": 4};",
         "(= x ({ ( 1) (a\tb 2) (if 3) (a long key past any inline room 4)))"},
        {"s = \"a\\\"b\";", "(= s \"a\\\"b\")"},
        // statements
        {"var a = 1, b:Number;", "(var (a = 1) (b:Number))"},
        {"if (a) b(); else if (c) d(); else e();", "(if a (call b) (if c (call d) (call e)))"},
        {"for (var k:String in o) f(k);", "(for-in var k:String o (call f k))"},
        {"for (i = 0; i < n; i++) {}", "(for (= i 0) (< i n) (post++ i) (block))"},
        {"for (;;) break;", "(for - - - (break))"},
        {"switch (x) { case 1: a(); default: }", "(switch x (case 1 (call a)) (default))"},
        {"try { a(); } catch (e:Error) { } finally { b(); }",
         "(try (block (call a)) (catch e:Error) (finally (call b)))"},
        {"function f(a, b:Number):Void { return a; }", "(function f (a b:Number):Void (return a))"},
        {"tellTarget(\"/c\") stop();", "(tellTarget \"/c\" (call stop))"},
        {"ifFrameLoaded(\"S\", 5) play();", "(ifFrameLoaded \"S\" 5 (call play))"},
        {"/:x = ../:y;", "(= /:x ../:y)"},
        {"eval(\"a\" + i) = 2;", "(= (call eval (+ \"a\" i)) 2)"},
        {"import a.b.*; #include \"x.as\"", "(import a.b.*) (include \"x.as\")"},
        {"#initclip 3\n#endinitclip", "(initclip 3) (endinitclip)"},
        {"a\n++b", "a (pre++ b)"},
    };
    for (const Case& c : cases) {
        ParseResult r = Parse(CODE_FRAME_ACTIONS, c.text);
        // Must stop here when there is no tree, because the next line dereferences it. The message
        // says where the parser gave up.
        ASSERT_TRUE(r.script) << c.text << ": " << FirstMessage(r);
        // Whole dumps are compared, so one extra, missing or regrouped node is enough to fail. A
        // change to the notation of DumpScript therefore means changing these tables as well.
        EXPECT_EQ(DumpScript(*r.script), c.tree) << c.text;
    }
}

// A key name reaches the tree as a number: "A" gives 65, its character code, "<Space>" gives 32
// and "<Left>" gives 1. Event names are read without regard to case, so ROLLOVER must come out as
// rollOver. A handler with an empty body shows its events and nothing after them.
TEST(Parser, BuildsHandlersWithTheirEventsAndKeyCodes) {
    struct Case {
        _CODE_TYPE type;
        const char* text;
        const char* tree;
    };
    // The last text is parsed as clip actions because on (mouseUp) is valid only there; in button
    // actions the same event is unknown, which the broken scripts check.
    const Case cases[] = {
        {CODE_BUTTON_ACTIONS, "on (press, release) { stop(); }", "(on press release (call stop))"},
        {CODE_BUTTON_ACTIONS, "on (keyPress \"<Left>\", keyPress \"A\", keyPress \"<Space>\") {}",
         "(on keyPress:1 keyPress:65 keyPress:32)"},
        {CODE_BUTTON_ACTIONS, "on (ROLLOVER) {}", "(on rollOver)"},
        {CODE_CLIP_ACTIONS, "onClipEvent (enterFrame) { _x++; }", "(onClipEvent enterFrame (post++ _x))"},
        {CODE_CLIP_ACTIONS, "on (keyPress \"page down\") {} on (mouseUp) {}", "(on keyPress:17) (on mouseUp)"},
    };
    for (const Case& c : cases) {
        ParseResult r = Parse(c.type, c.text);
        ASSERT_TRUE(r.script) << c.text << ": " << FirstMessage(r);
        EXPECT_EQ(DumpScript(*r.script), c.tree) << c.text;
    }
}

TEST(Parser, BuildsClassDeclarations) {
    ParseResult r = Parse(CODE_SCRIPT_FILE, "import a.B;\n"
                                            "intrinsic class a.b.C extends a.D implements I, J {\n"
                                            "  private static var n:Number = 1;\n"
                                            "  public function get v():String;\n"
                                            "  function set v(x:String):Void;\n"
                                            "  function C(a) { super(a); }\n"
                                            "}");
    ASSERT_TRUE(r.script) << FirstMessage(r);
    EXPECT_TRUE(r.script->isClassFile);
    // The accessors end in ';' instead of a body, which an intrinsic class allows, and are marked
    // "nobody"; the constructor has a body and is dumped with its call of super. A member without
    // modifiers gets no word for them, and each interface after implements is listed with its own
    // "implements".
    EXPECT_EQ(DumpScript(*r.script), "(import a.B) (intrinsic class a.b.C extends a.D implements I implements J "
                                     "(private static var n:Number = 1) (public get (function v ():String nobody)) "
                                     "(set (function v (x:String):Void nobody)) ((function C (a) (call super a))))");
    // The import is statement 0, so the class is statement 1.
    const ClassDecl& c = *r.script->statements[1]->as<ClassStmt>().decl;
    EXPECT_EQ(c.namePos.line, 2);
    // The position is that of the name's first part, not of the declaration: "intrinsic " takes 10
    // characters and "class " another 6, which puts the "a" of a.b.C at column 17.
    EXPECT_EQ(c.namePos.column, 17);
    // Members keep the order of the source, so index 3 is the constructor, after the variable, the
    // getter and the setter. The end is its own closing brace, one line above that of the class.
    EXPECT_EQ(c.members[3].function->endPos.line, 6);
}

// What makes a class file is a class or interface at the top level, not the word alone. As an
// object key or after a dot, "class" is an ordinary name, so the first text must stay a plain
// script.
TEST(Parser, ScriptFileIsPlainScriptWithoutATopLevelClass) {
    ParseResult plain = Parse(CODE_SCRIPT_FILE, "var o = {class: 1};\no.class = 2;\nfunction f() {}");
    ASSERT_TRUE(plain.script) << FirstMessage(plain);
    EXPECT_FALSE(plain.script->isClassFile);
    // The comment in front must not hide the class from the check.
    ParseResult cls = Parse(CODE_SCRIPT_FILE, "// c\nclass A {}");
    ASSERT_TRUE(cls.script) << FirstMessage(cls);
    EXPECT_TRUE(cls.script->isClassFile);
    // Told from the tokens alone: what follows the name is not read.
    const struct {
        const char* text;
        bool found;
        // The full dotted name. It is empty for a lone "class", which counts as found although the
        // text ends before any name.
        const char* name;
    } heads[] = {{"import a.*;\ndynamic class a.b.C extends D { broken (", true, "a.b.C"},
                 {"interface I {}", true, "I"},
                 {"var o = {class: 1};\no.class = 2;", false, ""},
                 {"class", true, ""}};
    for (const auto& h : heads) {
        // Starts as "?" so that an untouched name can be told from an empty one: for the lone
        // "class" the test passes only if FindTopLevelClass has really written an empty string.
        std::string name = "?";
        EXPECT_EQ(FindTopLevelClass(h.text, &name), h.found) << h.text;
        // Without a class only the return value counts; what is left in name is not tested.
        if (h.found) {
            EXPECT_EQ(name, h.name) << h.text;
        }
    }
}

TEST(Parser, RecordsWhereNodesStart) {
    // Lines and columns count from 1. The text opens with an empty line and two spaces, so the
    // first statement is at 2:3; "c" follows a line break and four spaces, at 3:5; the if follows
    // one tab, which counts as a single column, at 4:2.
    ParseResult r = Parse(CODE_FRAME_ACTIONS, "\n  a = b +\n    c;\n\tif (x) {}");
    ASSERT_TRUE(r.script);
    const Stmt& first = *r.script->statements[0];
    EXPECT_EQ(first.pos.line, 2);
    EXPECT_EQ(first.pos.column, 3);
    // Goes down from the statement to the right operand of the sum, because only a node inside the
    // statement can show that a token after a line break gets the new line and not the line of its
    // statement.
    const auto& assign = first.as<ExpressionStmt>().expression->as<AssignExpr>();
    const auto& sum = assign.value->as<BinaryExpr>();
    EXPECT_EQ(sum.right->pos.line, 3);
    EXPECT_EQ(sum.right->pos.column, 5);
    EXPECT_EQ(r.script->statements[1]->pos.line, 4);
    EXPECT_EQ(r.script->statements[1]->pos.column, 2);
}

// ---------------------------------------------------------------------------------------------------------
// Broken scripts: one message each, at the place where the script goes wrong

struct BrokenCase {
    _CODE_TYPE type;
    const char* text;
    const char* message; // "line:column text"
};

// The place depends on the kind of error. A missing token is reported at the token found instead:
// "x = [1, 2;" gives 1:10, the semicolon. A bracket still open at the end of the script is
// reported at the bracket: "f(1, 2" gives 1:2. Other errors at the end stand one column past the
// last character, so the seven characters of "x = 1 +" give 1:8.
const BrokenCase kBroken[] = {
    // missing and stray punctuation
    {CODE_FRAME_ACTIONS, "a = 1 b = 2;", "1:7 ';' expected"},
    {CODE_FRAME_ACTIONS, "x = 'a' 'b';", "1:9 ';' expected"},
    {CODE_FRAME_ACTIONS, "if (a {\n}", "1:7 ')' expected"},
    {CODE_FRAME_ACTIONS, "if (a\n{ }", "1:6 ')' expected"},
    {CODE_FRAME_ACTIONS, "trace(1);\n}", "2:1 Unexpected '}'"},
    {CODE_FRAME_ACTIONS, "function f() {\n  trace(1);\n", "1:14 '{' has no matching '}'"},
    {CODE_FRAME_ACTIONS, "f(1, 2", "1:2 '(' has no matching ')'"},
    {CODE_FRAME_ACTIONS, "x = [1, 2;", "1:10 ']' expected"},
    {CODE_FRAME_ACTIONS, "o = {a: 1, b 2};", "1:14 ':' expected"},
    {CODE_FRAME_ACTIONS, "x = a ? b;", "1:10 ':' expected"},
    {CODE_FRAME_ACTIONS, "for (i = 0 i < 3; i++) {}", "1:12 ';' expected"},
    {CODE_FRAME_ACTIONS, "do { } until (x);", "1:8 'while' expected"},
    {CODE_FRAME_ACTIONS, "a = 1;\nb = 2;\nc = (3 + );\n", "3:10 Unexpected ')'"},
    {CODE_FRAME_ACTIONS, "a = 1;\r\nb = = 2;\r\n", "2:5 Unexpected '='"},
    {CODE_FRAME_ACTIONS, "x = 1 +", "1:8 Unexpected end of script"},
    {CODE_FRAME_ACTIONS, "if (a) else b();", "1:8 Unexpected 'else'"},
    {CODE_FRAME_ACTIONS, "new;", "1:4 Unexpected ';'"},
    {CODE_FRAME_ACTIONS, "a.;", "1:3 Identifier expected"},
    {CODE_FRAME_ACTIONS, "var 5 = 3;", "1:5 Identifier expected"},
    {CODE_FRAME_ACTIONS, "var x:;", "1:7 Type name expected"},
    {CODE_FRAME_ACTIONS, "function (a) {}\nfunction 1() {}", "2:10 Identifier expected"},
    {CODE_FRAME_ACTIONS, "for (var k in ) {}", "1:15 Unexpected ')'"},
    {CODE_FRAME_ACTIONS, "ifFrameLoaded () {}", "1:16 Unexpected ')'"},
    {CODE_FRAME_ACTIONS, "switch (a) { trace(1); }", "1:14 'case' expected"},
    {CODE_FRAME_ACTIONS, "try { }", "1:8 'catch' or 'finally' expected"},
    {CODE_FRAME_ACTIONS, "import a.*.b;", "1:11 '*' must end an import"},
    // what may stand where
    {CODE_FRAME_ACTIONS, "1 = x;", "1:3 The left side of '=' must be a variable or a property"},
    {CODE_FRAME_ACTIONS, "f() += 1;", "1:5 The left side of '+=' must be a variable or a property"},
    {CODE_FRAME_ACTIONS, "f()++;", "1:4 '++' needs a variable or a property"},
    {CODE_FRAME_ACTIONS, "--5;", "1:1 '--' needs a variable or a property"},
    {CODE_FRAME_ACTIONS, "for (f() in o) {}", "1:6 The left side of 'in' must be a variable or a property"},
    {CODE_FRAME_ACTIONS, "x = 1;\nbreak;", "2:1 'break' must be inside a loop or a switch"},
    {CODE_FRAME_ACTIONS, "switch (a) { case 1: continue; }", "1:22 'continue' must be inside a loop"},
    {CODE_FRAME_ACTIONS, "while (a) { f = function () { break; }; }", "1:31 'break' must be inside a loop or a switch"},
    {CODE_FRAME_ACTIONS, "switch (a) { default: break; default: }", "1:30 A switch may have only one 'default'"},
    // lexical errors reach the parser in order
    {CODE_FRAME_ACTIONS, "x = \"abc;\ny = 1;", "1:5 String literal is not terminated before the end of the line"},
    {CODE_FRAME_ACTIONS, "x = 1;\n/* open", "2:1 Comment is not closed: '*/' expected"},
    {CODE_FRAME_ACTIONS, "x = @;", "1:5 Invalid character '@'"},
    {CODE_FRAME_ACTIONS, "x = 12abc;", "1:5 Invalid number '12abc'"},
    {CODE_FRAME_ACTIONS, "#includ \"a.as\"", "1:1 Unknown directive '#includ'"},
    {CODE_FRAME_ACTIONS, "#include a.as", "1:1 File name in quotes expected after #include"},
    {CODE_FRAME_ACTIONS, "a = (1;\nb = \"x", "1:7 ')' expected"},
    // handlers
    {CODE_FRAME_ACTIONS, "stop();\non (release) { }",
     "2:1 on() and onClipEvent() handlers are allowed only in button and movie clip actions"},
    {CODE_FRAME_ACTIONS, "function f() { onClipEvent (load) {} }",
     "1:16 on() and onClipEvent() handlers are allowed only in button and movie clip actions"},
    {CODE_BUTTON_ACTIONS, "onClipEvent (load) {}", "1:1 onClipEvent() handlers are allowed only in movie clip actions"},
    {CODE_BUTTON_ACTIONS, "on (release) {}\ntrace(1);", "2:1 Statements must be inside an on() handler"},
    {CODE_CLIP_ACTIONS, "x = 1;", "1:1 Statements must be inside an on() or onClipEvent() handler"},
    {CODE_BUTTON_ACTIONS, "on (release) { on (press) {} }", "1:16 Handlers must stand at the top level of the script"},
    {CODE_BUTTON_ACTIONS, "on (clicked) {}", "1:5 Unknown button event 'clicked'"},
    {CODE_BUTTON_ACTIONS, "on (mouseUp) {}", "1:5 Unknown button event 'mouseUp'"},
    {CODE_CLIP_ACTIONS, "onClipEvent (press) {}", "1:14 Unknown clip event 'press'"},
    {CODE_CLIP_ACTIONS, "onClipEvent (load, unload) {}", "1:18 ')' expected"},
    {CODE_BUTTON_ACTIONS, "on (keyPress) {}", "1:13 Key name in quotes expected after keyPress"},
    {CODE_BUTTON_ACTIONS, "on (keyPress \"<Nowhere>\") {}", "1:14 Unknown key name '<Nowhere>'"},
    {CODE_BUTTON_ACTIONS, "on () {}", "1:5 Event name expected"},
    {CODE_BUTTON_ACTIONS, "on (press) {\n  stop();\n", "1:12 '{' has no matching '}'"},
    // classes
    {CODE_FRAME_ACTIONS, "class A {}", "1:1 Classes and interfaces may be defined only in external class files"},
    {CODE_FRAME_ACTIONS, "x = 1;\nintrinsic class A {}",
     "2:1 Classes and interfaces may be defined only in external class files"},
    {CODE_SCRIPT_FILE, "class A {}\nclass B {}", "2:1 Only one class or interface may be defined in a file"},
    {CODE_SCRIPT_FILE, "trace(1);\nclass A {}",
     "1:1 A class file may hold only import statements and one class or interface"},
    {CODE_SCRIPT_FILE, "class A {\n}\n}", "3:1 Unexpected '}'"},
    {CODE_SCRIPT_FILE, "interface I { var x; }", "1:15 Interfaces may not declare variables"},
    {CODE_SCRIPT_FILE, "interface I {\n  function f() {}\n}", "2:16 Interface methods may not have a body"},
    {CODE_SCRIPT_FILE, "class A { function get x(a) {} }", "1:24 A getter may not have parameters"},
    {CODE_SCRIPT_FILE, "class A { function set x() {} }", "1:24 A setter must have exactly one parameter"},
    {CODE_SCRIPT_FILE, "class A { static static var x; }", "1:18 Modifier 'static' is repeated"},
    {CODE_SCRIPT_FILE, "class A { public private var x; }", "1:18 A member cannot be both public and private"},
    {CODE_SCRIPT_FILE, "class A {\n  function f()\n}", "2:15 '{' expected"},
    {CODE_SCRIPT_FILE, "class A { x = 1; }", "1:11 Class member expected: 'var' or 'function'"},
    {CODE_SCRIPT_FILE, "class A extends {", "1:17 Type name expected"},
    {CODE_SCRIPT_FILE, "class {}", "1:7 Class name expected"},
    {CODE_SCRIPT_FILE, "class a.b. {}", "1:12 Class name expected"},
    {CODE_SCRIPT_FILE, "class A {\n  function f() {\n    x = ;\n  }\n}", "3:9 Unexpected ';'"},
    {CODE_SCRIPT_FILE, "class A {\n  var x\n", "1:9 '{' has no matching '}'"},
};

TEST(Parser, GivesOneMessageAtTheRightPlaceForEachBrokenScript) {
    for (const BrokenCase& c : kBroken) {
        ParseResult r = Parse(c.type, c.text);
        EXPECT_FALSE(r.script) << c.text;
        // Exactly one message is the rule, and the check must stop the test when it fails, because
        // diagnostics[0] is read below and the list could be empty.
        ASSERT_EQ(r.diagnostics.size(), 1u) << c.text;
        EXPECT_EQ(FirstMessage(r), c.message) << c.text;
        // Checked on its own because FirstMessage leaves the severity out of its text.
        EXPECT_EQ(r.diagnostics[0].severity, Diagnostic::Severity::Error) << c.text;
    }
}

TEST(Parser, RefusesClassFilesWithoutActionScript2) {
    ParseOptions options;
    // A script file is the kind of script in which a class is otherwise allowed, so the refusal
    // below comes from allowClasses alone.
    options.codeType = CODE_SCRIPT_FILE;
    options.allowClasses = false;
    ParseResult r = ParseScript("import a.B;\nclass A {}", options);
    EXPECT_EQ(FirstMessage(r), "2:1 Classes and interfaces need ActionScript 2.0");
    // The same options must still accept a script file that holds no class.
    EXPECT_TRUE(ParseScript("function f() {}", options).script);
}

// ---------------------------------------------------------------------------------------------------------
// Limits: deep or long input gives a message, never a stack overflow, and legitimate long scripts pass

std::string Repeat(std::string_view piece, int n) {
    std::string s;
    // Takes the whole length at once, so the thousands of appends below don't make the string grow
    // step by step. The count must not be negative: it is converted to an unsigned value here and
    // would ask for a huge length. Zero gives an empty string.
    s.reserve(piece.size() * n);
    for (int i = 0; i < n; ++i)
        s += piece;
    return s;
}

// Two limits answer with different messages. Levels opened inside one another, such as brackets,
// blocks, functions, prefix operators and chained assignments, give "Script is nested too deeply".
// Chains that look flat in the text but build a deep tree give "Expression is too complex": "1 + 1
// + 1" is (+ (+ 1 1) 1), so 10000 additions make a tree about 10000 levels deep.
TEST(Parser, LimitsNestingAndTreeDepth) {
    struct Case {
        const char* name;
        // Owns its text, as the inputs are put together at run time and must live until the loop
        // has parsed them.
        std::string text;
        const char* message; // empty: must parse
    };
    // The counts fence the limits in from both sides: 1000 else-if branches must fit and 10000
    // must not, and 2000 joined strings must pass where 10000 additions fail. A limit may be moved
    // only between such pairs. The 20000 statements show that length alone is no reason to refuse
    // a script, since each statement is a small tree of its own.
    const Case cases[] = {
        {"deep parentheses", "x = " + Repeat("(", 5000) + "1" + Repeat(")", 5000) + ";", "Script is nested too deeply"},
        {"deep blocks", Repeat("{", 5000) + Repeat("}", 5000), "Script is nested too deeply"},
        {"unary chain", "x = " + Repeat("!", 5000) + "a;", "Script is nested too deeply"},
        {"assignment chain", Repeat("a = ", 5000) + "1;", "Script is nested too deeply"},
        {"deep functions", Repeat("function f() {", 2000) + Repeat("}", 2000), "Script is nested too deeply"},
        {"long sum", "x = 1" + Repeat(" + 1", 10000) + ";", "Expression is too complex"},
        {"long member chain", "x = a" + Repeat(".b", 10000) + ";", "Expression is too complex"},
        {"long call chain", "f" + Repeat("()", 10000) + ";", "Expression is too complex"},
        {"long else-if chain", "if (a) {}" + Repeat(" else if (a) {}", 10000), "Expression is too complex"},
        {"moderate nesting", "x = " + Repeat("(", 100) + "1" + Repeat(")", 100) + ";", ""},
        {"long string concatenation", "s = \"a\"" + Repeat("\n + \"b\"", 2000) + ";", ""},
        {"long else-if chain that fits", "if (a) {}" + Repeat(" else if (a) {}", 1000), ""},
        {"many statements", Repeat("a = a + 1;\n", 20000), ""},
    };
    for (const Case& c : cases) {
        ParseResult r = Parse(CODE_FRAME_ACTIONS, c.text);
        // Only the text of the message is compared, not its place: among 5000 equal brackets the
        // column depends on the exact value of the limit.
        if (*c.message) {
            ASSERT_EQ(r.diagnostics.size(), 1u) << c.name;
            EXPECT_EQ(r.diagnostics[0].message, c.message) << c.name;
        } else {
            EXPECT_TRUE(r.script) << c.name << ": " << FirstMessage(r);
        }
    }
}

// A statement's tokens are let go while it is read: what is named long after it was read (an opening
// bracket, a keyword, a member's name, a look-ahead's start) must still be right.
TEST(Parser, NamesTokensReadLongBeforeInOneStatement) {
    // One expression of 801 tokens, a0 and 400 times "+ a", which puts its end far from its start.
    // It stays below the depth limit, as 2000 joined strings must still parse, so no complexity
    // message gets in the way.
    const std::string sum = "a0" + Repeat(" + a", 400);
    const std::string list = "1" + Repeat(", 1", 400);
    // Gives 200 statements of five tokens each, to fill a function or handler that is itself still
    // being read.
    const std::string body = Repeat("trace(1);\n", 200);
    struct Case {
        _CODE_TYPE type;
        std::string text;
        const char* message;
    };
    const Case broken[] = {
        {CODE_FRAME_ACTIONS, "x = [" + list, "1:5 '[' has no matching ']'"},
        {CODE_FRAME_ACTIONS, "x = {" + Repeat("a: 1, ", 400), "1:5 '{' has no matching '}'"},
        {CODE_FRAME_ACTIONS, "f(" + list, "1:2 '(' has no matching ')'"},
        {CODE_FRAME_ACTIONS, "x = (" + sum, "1:5 '(' has no matching ')'"},
        {CODE_FRAME_ACTIONS, "x = o[" + sum, "1:6 '[' has no matching ']'"},
        {CODE_FRAME_ACTIONS, "function f() {\n" + body, "1:14 '{' has no matching '}'"},
        {CODE_FRAME_ACTIONS, "switch (x) {\n" + Repeat("case 1: trace(1);\n", 200), "1:12 '{' has no matching '}'"},
        {CODE_FRAME_ACTIONS, "++(" + sum + ");", "1:1 '++' needs a variable or a property"},
        {CODE_CLIP_ACTIONS, "onClipEvent (load) {\n" + body, "1:20 '{' has no matching '}'"},
        {CODE_SCRIPT_FILE, "class A {\n  function f() {\n" + body + "}\n", "1:9 '{' has no matching '}'"},
        {CODE_SCRIPT_FILE, "class A { function get x(a) {\n" + body + "} }", "1:24 A getter may not have parameters"},
    };
    // Names a case by its first 40 characters, as the full texts can be thousands of characters
    // long.
    for (const Case& c : broken)
        EXPECT_EQ(FirstMessage(Parse(c.type, c.text)), c.message) << c.text.substr(0, 40);

    // Where statements and expressions start, after a long part of their own; and a for loop whose
    // look-ahead for "in" goes back over a long type name.
    const std::string type = "p0" + Repeat(".p", 200);
    ParseResult r = Parse(CODE_FRAME_ACTIONS, "function f() {\n  return " + sum + ";\n}\n  throw " + sum +
                                                  ";\n   -(" + sum + ");\nx = new F(" + list +
                                                  ");\nfor (var i:" + type + " = 0; i < 1; i++) {}");
    ASSERT_TRUE(r.script) << FirstMessage(r);
    const auto& statements = r.script->statements;
    // Function, throw, negation, assignment and for loop. The test must stop on another count,
    // because the checks below go up to index 4.
    ASSERT_EQ(statements.size(), 5u);
    const Stmt& ret = *statements[0]->as<FunctionStmt>().function->body[0];
    EXPECT_EQ(ret.kind, StmtKind::Return);
    EXPECT_EQ(std::make_pair(ret.pos.line, ret.pos.column), std::make_pair(2, 3));
    EXPECT_EQ(std::make_pair(statements[1]->pos.line, statements[1]->pos.column), std::make_pair(4, 3));
    // The statement and its unary expression both start at the minus, after three spaces in column
    // 4. The operand fills the rest of the line, yet the node must keep the place of its operator.
    const Expr& negate = *statements[2]->as<ExpressionStmt>().expression;
    EXPECT_EQ(negate.kind, ExprKind::Unary);
    EXPECT_EQ(std::make_pair(statements[2]->pos.column, negate.pos.column), std::make_pair(4, 4));
    // The expression starts at the word new, behind "x = ", so at 6:5, although 401 arguments are
    // read before it is complete.
    const Expr& created = *statements[3]->as<ExpressionStmt>().expression->as<AssignExpr>().value;
    EXPECT_EQ(std::make_pair(created.pos.line, created.pos.column), std::make_pair(6, 5));
    const auto& loop = statements[4]->as<ForStmt>();
    // A for loop may start with nothing, an expression or a var, so the kind is checked before the
    // node is read as a VarStmt.
    ASSERT_TRUE(loop.init && loop.init->kind == StmtKind::Var);
    // The look-ahead passes over the type, meets "= 0" instead of "in" and goes back. All 201
    // parts of the name must then be read again, so a part lost or doubled on the way back shows
    // up here.
    EXPECT_EQ(loop.init->as<VarStmt>().bindings[0].type.name, type);
}

} // namespace
} // namespace scriptloom
