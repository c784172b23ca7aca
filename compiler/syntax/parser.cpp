/*
 * Turns script text into a syntax tree by recursive descent, pulling tokens from the lexer as they
 * are needed. ParseScript reads a whole text through Run, which picks the class file grammar or a
 * list of top-level statements; ScriptReader yields one top-level statement per call into an arena
 * that its caller supplies. Statements go down through ParseStatement, expressions from the comma
 * operator through assignment, conditional, binary and unary levels to a primary value. The first
 * mistake throws SyntaxError, caught at these two entry points and made a diagnostic. Depths are
 * computed bottom up, children before parents.
 */
#include "compiler/syntax/parser.h"

#include "compiler/syntax/handler_events.h"
#include "compiler/syntax/lexer.h"
#include "compiler/syntax/messages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <initializer_list>

namespace scriptloom {
namespace {

// Thrown by FailAt and caught in ParseScript and ScriptReader::Next. Nothing in the parser catches
// it and goes on, so a parse reports at most one mistake.
struct SyntaxError {
    Diagnostic diagnostic;
};

// A missing child counts as 0, so a parent can take the maximum over optional parts without
// testing each one first.
int DepthOf(const ExprPtr& e) {
    return e ? e->depth : 0;
}
int DepthOf(const StmtPtr& s) {
    return s ? s->depth : 0;
}
// The height of the tallest statement, not a sum: statements side by side do not nest. The entries
// must not be null.
int DepthOf(const StmtList& list) {
    int d = 0;
    for (const auto& s : list)
        d = std::max<int>(d, s->depth);
    return d;
}
int Max(std::initializer_list<int> values) {
    return std::max(values);
}

// Gives a long list's spare room back once it is read: a huge literal would otherwise keep up to twice
// its size while its code is written.
template <class T> void Trim(std::vector<T>& list) {
    // Shrinking may move every entry to a new block, so short lists and lists with little to give
    // back are left alone. With 4097 entries in room for 8192, the spare 4095 exceeds 4097 / 8 =
    // 512 and the list shrinks; with 8000 entries the spare 192 is below 1000 and it stays.
    if (list.size() > 1024 && list.capacity() - list.size() > list.size() / 8)
        list.shrink_to_fit();
}

// clang-format off
bool AssignOpOf(Tok t, AssignOp& op) {
    // op is written just when the answer is true; callers must not read it after false. Plain '='
    // is in the table too, so it shares one path in ParseAssignment with the compound forms.
    switch (t) {
    case Tok::Assign: op = AssignOp::Assign; return true;
    case Tok::PlusAssign: op = AssignOp::Add; return true;
    case Tok::MinusAssign: op = AssignOp::Sub; return true;
    case Tok::StarAssign: op = AssignOp::Mul; return true;
    case Tok::SlashAssign: op = AssignOp::Div; return true;
    case Tok::PercentAssign: op = AssignOp::Mod; return true;
    case Tok::ShlAssign: op = AssignOp::Shl; return true;
    case Tok::ShrAssign: op = AssignOp::Shr; return true;
    case Tok::UShrAssign: op = AssignOp::UShr; return true;
    case Tok::AmpAssign: op = AssignOp::BitAnd; return true;
    case Tok::PipeAssign: op = AssignOp::BitOr; return true;
    case Tok::CaretAssign: op = AssignOp::BitXor; return true;
    default: return false;
    }
}
// clang-format on

// clang-format off
// Binding strength of a binary operator, 0 for a token that is none.
int BinaryPrecedence(Tok t, BinaryOp& op) {
    // A higher number binds tighter. The word operators sit on the level of their symbol: "or"
    // with ||, "eq" with ==, "add" with + and -. Bitwise operators rank below comparisons, so a &
    // b == c reads as a & (b == c), 5 being less than 6. "in" is no operator here, which is what
    // lets ParseFor read the k of "k in o" and stop. A token that returns 0 leaves op unset.
    switch (t) {
    case Tok::PipePipe: op = BinaryOp::LogicalOr; return 1;
    case Tok::KwOr: op = BinaryOp::LegacyOr; return 1;
    case Tok::AmpAmp: op = BinaryOp::LogicalAnd; return 2;
    case Tok::KwAnd: op = BinaryOp::LegacyAnd; return 2;
    case Tok::Pipe: op = BinaryOp::BitOr; return 3;
    case Tok::Caret: op = BinaryOp::BitXor; return 4;
    case Tok::Amp: op = BinaryOp::BitAnd; return 5;
    case Tok::EqualEqual: op = BinaryOp::Equal; return 6;
    case Tok::NotEqual: op = BinaryOp::NotEqual; return 6;
    case Tok::StrictEqual: op = BinaryOp::StrictEqual; return 6;
    case Tok::StrictNotEqual: op = BinaryOp::StrictNotEqual; return 6;
    case Tok::KwEq: op = BinaryOp::StringEqual; return 6;
    case Tok::KwNe: op = BinaryOp::StringNotEqual; return 6;
    case Tok::Less: op = BinaryOp::Less; return 7;
    case Tok::Greater: op = BinaryOp::Greater; return 7;
    case Tok::LessEqual: op = BinaryOp::LessEqual; return 7;
    case Tok::GreaterEqual: op = BinaryOp::GreaterEqual; return 7;
    case Tok::KwInstanceOf: op = BinaryOp::InstanceOf; return 7;
    case Tok::KwLt: op = BinaryOp::StringLess; return 7;
    case Tok::KwGt: op = BinaryOp::StringGreater; return 7;
    case Tok::KwLe: op = BinaryOp::StringLessEqual; return 7;
    case Tok::KwGe: op = BinaryOp::StringGreaterEqual; return 7;
    case Tok::Shl: op = BinaryOp::Shl; return 8;
    case Tok::Shr: op = BinaryOp::Shr; return 8;
    case Tok::UShr: op = BinaryOp::UShr; return 8;
    case Tok::Plus: op = BinaryOp::Add; return 9;
    case Tok::Minus: op = BinaryOp::Sub; return 9;
    case Tok::KwAdd: op = BinaryOp::StringAdd; return 9;
    case Tok::Star: op = BinaryOp::Mul; return 10;
    case Tok::Slash: op = BinaryOp::Div; return 10;
    case Tok::Percent: op = BinaryOp::Mod; return 10;
    default: return 0;
    }
}
// clang-format on

// clang-format off
bool UnaryOpOf(Tok t, UnaryOp& op) {
    switch (t) {
    case Tok::Bang: op = UnaryOp::Not; return true;
    case Tok::Tilde: op = UnaryOp::BitNot; return true;
    case Tok::Minus: op = UnaryOp::Negate; return true;
    case Tok::Plus: op = UnaryOp::Plus; return true;
    case Tok::KwTypeof: op = UnaryOp::Typeof; return true;
    case Tok::KwVoid: op = UnaryOp::Void; return true;
    case Tok::KwDelete: op = UnaryOp::Delete; return true;
    case Tok::KwNot: op = UnaryOp::LegacyNot; return true;
    default: return false;
    }
}
// clang-format on

class Parser {
public:
    // The parser and its lexer both hold the text as a view, so the caller's characters must stay
    // alive and unchanged while the parser is in use. The options are copied.
    Parser(std::string_view text, const ParseOptions& options) : m_text(text), m_lexer(text), m_options(options) {}

    // Reads the whole text into one arena that the script shares, so the nodes outlive this
    // parser. A script file is first scanned for a class keyword outside braces, because the
    // answer decides the grammar for the whole file before the first statement is read.
    std::unique_ptr<Script> Run() {
        m_arena = std::make_shared<NodeArena>();
        m_into = m_arena.get();
        auto script = std::make_unique<Script>();
        script->arenas.push_back(m_arena);
        script->codeType = m_options.codeType;
        if (m_options.codeType == CODE_SCRIPT_FILE && HasTopLevelClass()) {
            script->isClassFile = true;
            ParseClassFile(*script);
        } else {
            while (Peek().kind != Tok::End) {
                script->statements.push_back(ParseTopLevel());
                Forget();
            }
        }
        script->hasIncludes = m_sawInclude;
        return script;
    }

    // The next top-level statement of a frame script, its nodes in `arena`; null at the end.
    StmtPtr NextTopLevel(NodeArena& arena) {
        if (Peek().kind == Tok::End)
            return nullptr;
        // Nodes and key texts go where m_into points, so it has to be set before the statement is
        // read. It is cleared afterwards, because the arena belongs to the caller and may be gone
        // by the next call.
        m_into = &arena;
        StmtPtr s = ParseTopLevel();
        m_into = nullptr;
        Forget();
        return s;
    }
    bool SawInclude() const { return m_sawInclude; }

private:
    // Counts one level of parser recursion for as long as it lives.
    struct Nest {
        // Levels are counted in ParseStatement, ParseAssignment, ParseUnary and ParseNew, so a
        // pair of parentheses costs two: x = 1 reads its 1 at level 4 and x = ((1)) at level 8.
        // The limit keeps deeply nested input from exhausting the call stack. The token passed in
        // just gives the error its position.
        Nest(Parser& p, const Token& at) : parser(p) {
            if (++parser.m_nesting > kMaxNesting)
                parser.Fail(at, msg::kTooDeep);
        }
        ~Nest() { --parser.m_nesting; }
        Parser& parser;
    };

    // The break and continue targets of a function body start afresh.
    struct FunctionScope {
        // The counts are saved before the constructor body sets them to zero, and the destructor
        // puts them back. Without the reset, while (a) { f = function () { break; }; } would pass,
        // since m_loops would still be 1 inside the function.
        explicit FunctionScope(Parser& p) : parser(p), loops(p.m_loops), switches(p.m_switches) {
            p.m_loops = p.m_switches = 0;
        }
        ~FunctionScope() {
            parser.m_loops = loops;
            parser.m_switches = switches;
        }
        Parser& parser;
        int loops, switches;
    };

    // ----------------------------------------------------------------------------------------------- tokens

    // Tokens are read from the lexer as the parser reaches them and kept only while a reading may come
    // back to them, so that a large script, or a single huge statement, never holds all its tokens at
    // once: from a chunk before the current token's (the parser quotes the token just read; a token it
    // needs longer, such as an opening bracket named when its closing one is missing, it keeps as a
    // copy), and from a token that a look-ahead will return to (m_hold). Indexes count from the first
    // token of the script.

    // Reads tokens up to the absolute index i, or up to the last one; false when i lies beyond it.
    bool Fill(size_t i) const {
        if (i < Count()) [[likely]]
            return true;
        return Read(i);
    }
    bool Read(size_t i) const {
        while (m_count <= i && !m_lexer.Done()) {
            // A new chunk is due when m_count is a multiple of 64, and Read drops old ones at that
            // moment. With m_index 200, m_count 256 and chunk 0 the first one kept, from is 200 >>
            // 6 = 3: chunks 0 and 1 go, chunk 2 stays beside 3. The token before the current one
            // thus survives even when the current one opens a chunk. m_hold lowers from while a
            // look-ahead has to return.
            if ((m_count & (kChunk - 1)) == 0) {
                const size_t from = std::min(m_index, m_hold) >> kChunkBits;
                if (from > m_firstChunk + 1)
                    DropChunks(from - 1);
                if (m_spare.empty()) {
                    m_chunks.push_back(std::make_unique<Token[]>(kChunk));
                } else {
                    m_chunks.push_back(std::move(m_spare.back()));
                    m_spare.pop_back();
                }
            }
            Slot(m_count) = m_lexer.NextToken();
            ++m_count;
        }
        return i < m_count;
    }
    size_t Count() const { return m_count; } // the tokens read so far
    // Chunk numbers count from the start of the script, places in the deque from the first chunk
    // kept. Token 200 is number 8 of chunk 3; with m_firstChunk 2 that is m_chunks[1][8]. The
    // chunk must still be kept.
    Token& Slot(size_t i) const { return m_chunks[(i >> kChunkBits) - m_firstChunk][i & (kChunk - 1)]; }
    // The token at absolute index i (kept, and read when it exists), else the last one.
    const Token& At(size_t i) const {
        // Past the end, the closing End or Error token is returned again and again, so a
        // look-ahead such as Peek(2) needs no bounds check.
        if (i < m_count) [[likely]]
            return Slot(i);
        return Fill(i) ? Slot(i) : Slot(m_count - 1);
    }
    // Drops the chunks of tokens before the previous one: a top-level statement is done.
    void Forget() {
        // m_index - 1 would wrap around at 0. The previous token is kept because FailAtNext places
        // messages at its end.
        if (m_index == 0)
            return;
        const size_t keep = (m_index - 1) >> kChunkBits;
        if (keep > m_firstChunk)
            DropChunks(keep);
    }
    // Drops the chunks before chunk `keep`; they are used again for the tokens to come.
    void DropChunks(size_t keep) const {
        // The deque loses its front while m_firstChunk is raised to match; Slot depends on the two
        // moving together. References into dropped chunks must not be used afterwards, since a
        // spare chunk is filled with new tokens.
        for (size_t k = m_firstChunk; k < keep; ++k) {
            if (m_spare.size() < 2)
                m_spare.push_back(std::move(m_chunks.front()));
            m_chunks.pop_front();
        }
        m_firstChunk = keep;
    }

    const Token& Peek(size_t ahead = 0) const { return At(m_index + ahead); }
    bool Check(Tok kind) const { return Peek().kind == kind; }
    // Returns the current token and steps past it, but stays on the last one, so m_index always
    // names a token that exists. The reference survives this step, because Read keeps the current
    // token's chunk. Code that reads a whole expression or body first has to copy what it needs.
    const Token& Next() {
        const Token& t = At(m_index);
        if (Fill(m_index + 1))
            ++m_index;
        return t;
    }
    bool Accept(Tok kind) {
        if (!Check(kind))
            return false;
        Next();
        return true;
    }
    bool IsWord(const Token& t, std::string_view word) const { return t.kind == Tok::Identifier && t.value == word; }
    SourcePos PosOf(const Token& t) const { return {t.line, t.column, m_options.fileIndex}; }

    // ----------------------------------------------------------------------------------------------- errors

    [[noreturn]] void FailAt(int line, int column, std::string message) const {
        Diagnostic d;
        d.fileIndex = m_options.fileIndex;
        d.line = line;
        d.column = column;
        d.message = std::move(message);
        throw SyntaxError{std::move(d)};
    }
    [[noreturn]] void Fail(const Token& at, std::string message) const {
        FailAt(at.line, at.column, std::move(message));
    }
    [[noreturn]] void Fail(SourcePos at, std::string message) const { FailAt(at.line, at.column, std::move(message)); }

    // A message about what should stand at the next token: placed on that token when it is on the same
    // line, otherwise just after the previous token, where the missing text belongs.
    [[noreturn]] void FailAtNext(std::string message) const {
        // An Error token carries its own message in its value, and that one wins over what the
        // parser expected. For "if (a" with '{' on the next line, the missing ')' is reported just
        // behind a. With m_index 0 there is no previous token, and the message goes to the current
        // one.
        const Token& t = Peek();
        if (t.kind == Tok::Error)
            Fail(t, t.value);
        if ((t.kind == Tok::End || t.newlineBefore) && m_index > 0) {
            const Token& previous = At(m_index - 1);
            FailAt(previous.line, previous.endColumn, std::move(message));
        }
        Fail(t, std::move(message));
    }
    [[noreturn]] void Expected(Tok kind) const { FailAtNext(msg::Format(msg::kExpected, Spelling(kind))); }
    [[noreturn]] void Expected(std::string_view what) const { FailAtNext(msg::Format(msg::kExpected, what)); }

    [[noreturn]] void Unexpected(const Token& t) const {
        if (t.kind == Tok::Error)
            Fail(t, t.value);
        if (t.kind == Tok::End)
            FailAtNext(msg::kUnexpectedEnd);
        std::string_view text = m_text.substr(t.offset, t.length);
        std::string shown(text.substr(0, 40));
        if (text.size() > 40)
            shown += "...";
        Fail(t, msg::Format(msg::kUnexpected, shown));
    }

    const Token& Expect(Tok kind) {
        if (!Check(kind))
            Expected(kind);
        return Next();
    }

    // The closing bracket of `open`; at the end of the script the message points at the opening one.
    void ExpectClosing(Tok close, const Token& open) {
        if (Accept(close))
            return;
        if (Check(Tok::End))
            Fail(open, msg::Format(msg::kUnclosed, Spelling(open.kind), Spelling(close)));
        Expected(close);
    }

    const Token& ExpectIdentifier(const char* message = msg::kIdentifierExpected) {
        if (!Check(Tok::Identifier))
            FailAtNext(message);
        return Next();
    }

    // The word operators of Flash 4 (add, and, eq ...) read as operators only between two values: a
    // function or a class member may have one as its name, as members after "." and keys may.
    static bool IsWordOperator(Tok t) { return t >= Tok::KwAdd && t <= Tok::KwGe; }
    // The range test above leans on the order of the Tok values: the word operators have to stay
    // together from KwAdd to KwGe, or a name is wrongly accepted or refused.
    bool CheckDefinedName(size_t ahead = 0) const {
        const Tok t = Peek(ahead).kind;
        return t == Tok::Identifier || IsWordOperator(t);
    }
    std::string ExpectDefinedName() {
        if (!CheckDefinedName())
            FailAtNext(msg::kIdentifierExpected);
        const Token& t = Next();
        return t.kind == Tok::Identifier ? t.value : std::string(Spelling(t.kind));
    }

    // A statement ends at ';', or without one before '}', at the end of the script or at a line break.
    void EndStatement() {
        if (Accept(Tok::Semicolon))
            return;
        const Token& t = Peek();
        // The token is looked at but not consumed: '}' closes the enclosing list, and a token on a
        // new line begins the next statement. So a = 1 b = 2 on one line fails at b with "';'
        // expected".
        if (t.kind == Tok::RBrace || t.kind == Tok::End || t.newlineBefore)
            return;
        Expected(Tok::Semicolon);
    }

    // A node is one higher than its tallest child: [] gets 1 and [[]] gets 2. This catches what
    // Nest cannot see: a + b + c + ... is read in a loop, yet its tree grows by a level for each
    // operator. The cast comes after the check, on a value within the limit.
    template <class T> void SetDepth(T& node, int childDepth) const {
        if (childDepth + 1 > kMaxTreeDepth)
            Fail(node.pos, msg::kTooComplex);
        node.depth = static_cast<uint16_t>(childDepth + 1);
    }

    // ----------------------------------------------------------------------------------------------- top level

    // A class or interface keyword outside braces (o.class = 1 is no class).
    // Read from the start with a lexer of its own: the tokens of the whole file are not kept for it.
    bool HasTopLevelClass() const { return FindTopLevelClass(m_text, nullptr); }

    // "on (...) {" or "onClipEvent (...) {" at the current token; a call of a function named on is not one.
    bool IsHandlerStart() const {
        // Looks ahead without moving: from the '(' on, parentheses are counted until they balance,
        // and then a '{' must follow. "on (release) {" passes; "on(x);" balances too but meets ';'
        // and is a call. A ';', a brace, an error or the end inside the parentheses stops the
        // search early.
        const Token& t = Peek();
        if (!(IsWord(t, "on") || IsWord(t, "onClipEvent")) || Peek(1).kind != Tok::LParen)
            return false;
        int depth = 0;
        for (size_t i = m_index + 1; Fill(i); ++i) {
            Tok k = At(i).kind;
            if (k == Tok::LParen)
                ++depth;
            else if (k == Tok::RParen && --depth == 0)
                return Fill(i + 1) && At(i + 1).kind == Tok::LBrace;
            else if (k == Tok::End || k == Tok::Error || k == Tok::LBrace || k == Tok::RBrace || k == Tok::Semicolon)
                return false;
        }
        return false;
    }

    bool IsClassStart(size_t at) const {
        while (IsWord(Peek(at), "intrinsic") || IsWord(Peek(at), "dynamic"))
            ++at;
        return Peek(at).kind == Tok::KwClass || Peek(at).kind == Tok::KwInterface;
    }

    [[noreturn]] void FailClassHere(const Token& t) const {
        Fail(t, m_options.codeType == CODE_SCRIPT_FILE && !m_options.allowClasses ? msg::kClassNeedsAs2
                                                                                  : msg::kClassOutsideClassFile);
    }

    bool HandlerCode() const {
        return m_options.codeType == CODE_CLIP_ACTIONS || m_options.codeType == CODE_BUTTON_ACTIONS;
    }

    StmtPtr ParseTopLevel() {
        const Token& t = Peek();
        // The order matters for button and clip actions: whatever is not a handler, an empty
        // statement, a directive or an import is refused below, so a handler has to be recognised
        // first.
        if (IsHandlerStart()) {
            if (!HandlerCode())
                Fail(t, msg::kHandlerInFrame);
            return ParseHandler();
        }
        if (HandlerCode()) {
            if (t.kind == Tok::Semicolon || t.kind == Tok::Directive || t.kind == Tok::KwImport)
                return ParseStatement();
            if (t.kind == Tok::RBrace || t.kind == Tok::Error)
                Unexpected(t);
            Fail(t, m_options.codeType == CODE_BUTTON_ACTIONS ? msg::kOutsideButtonHandler : msg::kOutsideClipHandler);
        }
        return ParseStatement();
    }

    StmtPtr ParseHandler() {
        const Token& name = Next();
        const bool clip = name.value == "onClipEvent";
        if (clip && m_options.codeType == CODE_BUTTON_ACTIONS)
            Fail(name, msg::kClipEventOnButton);
        auto handler = Make<HandlerStmt>(PosOf(name), clip);
        const Token open = Expect(Tok::LParen);
        // on takes a list of events, onClipEvent exactly one: for a clip event the loop ends after
        // its first round, and a ',' then fails where ')' is expected.
        do {
            const Token& ev = Peek();
            if (ev.kind != Tok::Identifier)
                FailAtNext(msg::kEventExpected);
            Next();
            std::optional<HandlerEvent> event =
                clip ? ClipEventByName(ev.value) : ButtonEventByName(ev.value, m_options.codeType == CODE_CLIP_ACTIONS);
            if (!event)
                Fail(ev, msg::Format(clip ? msg::kUnknownClipEvent : msg::kUnknownButtonEvent, ev.value));
            HandlerStmt::Event entry{*event, 0, PosOf(ev)};
            // keyPress takes a key name in quotes as the next token, with no comma between. For
            // other events the code stays 0, and a negative result of the lookup means that the
            // name is unknown.
            if (*event == HandlerEvent::KeyPress) {
                const Token& key = Peek();
                if (key.kind != Tok::String)
                    FailAtNext(msg::kKeyExpected);
                Next();
                entry.keyCode = KeyCodeByName(key.value);
                if (entry.keyCode < 0)
                    Fail(key, msg::Format(msg::kUnknownKey, key.value));
            }
            handler->events.push_back(entry);
        } while (!clip && Accept(Tok::Comma));
        ExpectClosing(Tok::RParen, open);
        const Token& brace = Expect(Tok::LBrace);
        handler->body = ParseStatementsUntilBrace(brace);
        SetDepth(*handler, DepthOf(handler->body));
        return handler;
    }

    // ----------------------------------------------------------------------------------------------- class files

    void ParseClassFile(Script& script) {
        // Imports and directives may stand before or after the class, and lone ';' are skipped.
        // haveClass is set once a class has been read, so a second one fails at its first word,
        // modifier or keyword.
        bool haveClass = false;
        while (!Check(Tok::End)) {
            const Token& t = Peek();
            if (t.kind == Tok::Semicolon) {
                Next();
            } else if (t.kind == Tok::KwImport) {
                script.statements.push_back(ParseImport());
            } else if (t.kind == Tok::Directive) {
                script.statements.push_back(ParseDirective());
            } else if (IsClassStart(0)) {
                if (!m_options.allowClasses)
                    Fail(t, msg::kClassNeedsAs2);
                if (haveClass)
                    Fail(t, msg::kSecondClass);
                script.statements.push_back(ParseClass());
                haveClass = true;
            } else if (t.kind == Tok::Error || t.kind == Tok::RBrace) {
                Unexpected(t);
            } else {
                Fail(t, msg::kClassFileContent);
            }
        }
    }

    std::string ParseDottedName(const char* message, SourcePos& pos) {
        // Reads a.b.C into one string and sets pos to its first word. A dot is consumed only with
        // an identifier behind it; one left over, as in a.b.*, fails with the caller's message at
        // what follows.
        const Token& first = ExpectIdentifier(message);
        pos = PosOf(first);
        std::string name = first.value;
        while (Check(Tok::Dot) && Peek(1).kind == Tok::Identifier) {
            Next();
            name += '.';
            name += Next().value;
        }
        if (Check(Tok::Dot)) {
            Next();
            FailAtNext(message);
        }
        return name;
    }

    TypeRef ParseType() {
        TypeRef type;
        type.name = ParseDottedName(msg::kTypeExpected, type.pos);
        return type;
    }

    StmtPtr ParseClass() {
        auto decl = std::make_unique<ClassDecl>();
        while (IsWord(Peek(), "intrinsic") || IsWord(Peek(), "dynamic")) {
            const Token& m = Next();
            // A reference to the declaration's own field serves as the "already seen" mark:
            // intrinsic intrinsic class C fails at the second word.
            bool& flag = m.value == "intrinsic" ? decl->intrinsic : decl->dynamic;
            if (flag)
                Fail(m, msg::Format(msg::kRepeatedModifier, m.value));
            flag = true;
        }
        const Token& keyword = Next();
        decl->isInterface = keyword.kind == Tok::KwInterface;
        decl->pos = PosOf(keyword);
        decl->name = ParseDottedName(msg::kClassNameExpected, decl->namePos);
        if (Accept(Tok::KwExtends)) {
            // What an interface extends goes into the list that holds what a class implements, and
            // its superClass is not set. An interface may name several; for a class, extends A, B
            // fails at the ','.
            if (decl->isInterface) {
                do
                    decl->interfaces.push_back(ParseType());
                while (Accept(Tok::Comma));
            } else {
                decl->superClass = ParseType();
            }
        }
        if (!decl->isInterface && Accept(Tok::KwImplements)) {
            do
                decl->interfaces.push_back(ParseType());
            while (Accept(Tok::Comma));
        }
        // A copy, because by the time the end of the script shows the brace to be unclosed, its
        // token may have been dropped.
        const Token open = Expect(Tok::LBrace);
        int depth = 0;
        while (!Check(Tok::RBrace)) {
            if (Check(Tok::End))
                Fail(open, msg::Format(msg::kUnclosed, "{", "}"));
            ParseMember(*decl, depth);
        }
        decl->endPos = PosOf(Next());
        decl->depth = depth + 1;
        auto stmt = Make<ClassStmt>(decl->pos, std::move(decl));
        SetDepth(*stmt, stmt->decl->depth);
        return stmt;
    }

    void ParseMember(ClassDecl& decl, int& depth) {
        if (Accept(Tok::Semicolon))
            return;
        // proto gathers the modifiers once, and each name of a var list becomes a member of its
        // own. In private var a, b:Number = 1 both are private, but type and value belong to b
        // alone.
        ClassMember proto;
        proto.pos = PosOf(Peek());
        bool sawPublic = false, sawPrivate = false;
        while (IsWord(Peek(), "public") || IsWord(Peek(), "private") || IsWord(Peek(), "static")) {
            const Token& m = Next();
            bool& seen = m.value == "public" ? sawPublic : m.value == "private" ? sawPrivate : proto.isStatic;
            if (seen)
                Fail(m, msg::Format(msg::kRepeatedModifier, m.value));
            seen = true;
            if (sawPublic && sawPrivate)
                Fail(m, msg::kPublicPrivate);
        }
        proto.access = sawPublic ? Access::Public : sawPrivate ? Access::Private : Access::Default;
        const Token& t = Peek();
        if (t.kind == Tok::KwVar) {
            if (decl.isInterface)
                Fail(t, msg::kInterfaceVariable);
            Next();
            do {
                ClassMember m;
                m.kind = ClassMember::Kind::Variable;
                m.isStatic = proto.isStatic;
                m.access = proto.access;
                m.pos = proto.pos;
                m.name = ExpectDefinedName();
                if (Accept(Tok::Colon))
                    m.type = ParseType();
                if (Accept(Tok::Assign)) {
                    m.init = ParseAssignment();
                    depth = std::max<int>(depth, m.init->depth);
                }
                decl.members.push_back(std::move(m));
            } while (Accept(Tok::Comma));
            EndStatement();
        } else if (t.kind == Tok::KwFunction) {
            auto fn = Make<Function>();
            fn->pos = PosOf(Next());
            ClassMember m;
            m.kind = ClassMember::Kind::Method;
            m.isStatic = proto.isStatic;
            m.access = proto.access;
            m.pos = proto.pos;
            // get and set are ordinary words: function get() declares a method named get, function
            // get size() a getter, because a second name follows.
            if ((IsWord(Peek(), "get") || IsWord(Peek(), "set")) && CheckDefinedName(1))
                m.accessor = Next().value == "get" ? Accessor::Getter : Accessor::Setter;
            // Copied, since the parameter count is checked after the whole function, body
            // included, has been read.
            const Token name = Peek();
            fn->name = ExpectDefinedName();
            ParseFunctionRest(*fn, decl.intrinsic, decl.isInterface);
            if (m.accessor == Accessor::Getter && !fn->params.empty())
                Fail(name, msg::kGetterParams);
            if (m.accessor == Accessor::Setter && fn->params.size() != 1)
                Fail(name, msg::kSetterParams);
            depth = std::max<int>(depth, fn->depth);
            m.function = std::move(fn);
            decl.members.push_back(std::move(m));
        } else if (t.kind == Tok::Error || t.kind == Tok::End) {
            Unexpected(t);
        } else {
            Fail(t, msg::kMemberExpected);
        }
    }

    // ----------------------------------------------------------------------------------------------- statements

    StmtList ParseStatementsUntilBrace(const Token open) {
        // The '{' has already been consumed. Each round reads at least one token or throws, for an
        // Error token too, so the loop cannot stand still. The brace comes by value because the
        // statements in between may push its token out of memory.
        StmtList list;
        while (!Check(Tok::RBrace)) {
            if (Check(Tok::End))
                Fail(open, msg::Format(msg::kUnclosed, "{", "}"));
            list.push_back(ParseStatement());
        }
        Next();
        Trim(list);
        return list;
    }

    StmtList ParseBraceBody() {
        const Token& open = Expect(Tok::LBrace);
        return ParseStatementsUntilBrace(open);
    }

    StmtPtr ParseStatement() {
        Nest nest(*this, Peek());
        const Token& t = Peek();
        const SourcePos at = PosOf(t); // t itself may be gone once the statement's parts are read
        // A '{' here opens a block, not an object literal. Cases that break out of the switch go
        // on to the expression statement at the end.
        switch (t.kind) {
        case Tok::LBrace: {
            auto block = Make<BlockStmt>(PosOf(t));
            block->body = ParseBraceBody();
            SetDepth(*block, DepthOf(block->body));
            return block;
        }
        case Tok::Semicolon:
            Next();
            return Make<SimpleStmt>(StmtKind::Empty, PosOf(t));
        case Tok::KwVar: {
            auto v = ParseVar();
            EndStatement();
            return v;
        }
        case Tok::KwFunction:
            // "function (" starts an expression; anything else must name the function.
            if (Peek(1).kind != Tok::LParen)
                return ParseFunctionDeclaration();
            break;
        case Tok::KwIf:
            return ParseIf();
        case Tok::KwWhile:
            return ParseWhile();
        case Tok::KwDo:
            return ParseDoWhile();
        case Tok::KwFor:
            return ParseFor();
        case Tok::KwSwitch:
            return ParseSwitch();
        case Tok::KwBreak:
        case Tok::KwContinue: {
            Next();
            bool isBreak = t.kind == Tok::KwBreak;
            // break may end a loop or a switch, so either count will do, while continue needs a
            // loop: in while (a) { switch (b) { case 1: continue; } } m_loops is 1 and continue
            // passes; without the while it fails.
            if (isBreak ? m_loops + m_switches == 0 : m_loops == 0)
                Fail(t, isBreak ? msg::kBreakOutside : msg::kContinueOutside);
            EndStatement();
            return Make<SimpleStmt>(isBreak ? StmtKind::Break : StmtKind::Continue, PosOf(t));
        }
        case Tok::KwReturn: {
            Next();
            ExprPtr value;
            const Token& n = Peek();
            // A value must begin on the same line: return, a line break and x; are two statements,
            // a return without a value and the expression x. throw has no such rule, as it needs a
            // value.
            if (n.kind != Tok::Semicolon && n.kind != Tok::RBrace && n.kind != Tok::End && !n.newlineBefore)
                value = ParseExpression();
            EndStatement();
            auto stmt = Make<ValueStmt>(StmtKind::Return, at, std::move(value));
            SetDepth(*stmt, DepthOf(stmt->value));
            return stmt;
        }
        case Tok::KwThrow: {
            Next();
            ExprPtr value = ParseExpression();
            auto stmt = Make<ValueStmt>(StmtKind::Throw, at, std::move(value));
            EndStatement();
            SetDepth(*stmt, DepthOf(stmt->value));
            return stmt;
        }
        case Tok::KwWith:
            return ParseWithLike(StmtKind::With);
        case Tok::KwTry:
            return ParseTry();
        case Tok::KwImport:
            return ParseImport();
        case Tok::KwClass:
        case Tok::KwInterface:
            FailClassHere(t);
        case Tok::Directive:
            return ParseDirective();
        case Tok::Identifier:
            // These words reach the parser as identifiers and are special just before a '(', so
            // tellTarget = 1 stays an assignment. A handler met here lies inside another
            // statement, since ParseTopLevel tests for one first.
            if (Peek(1).kind == Tok::LParen) {
                if (t.value == "tellTarget")
                    return ParseWithLike(StmtKind::TellTarget);
                if (t.value == "ifFrameLoaded")
                    return ParseIfFrameLoaded();
                if (IsHandlerStart())
                    Fail(t, HandlerCode() ? msg::kHandlerNested : msg::kHandlerInFrame);
            }
            if ((t.value == "intrinsic" || t.value == "dynamic") && IsClassStart(0))
                FailClassHere(t);
            break;
        default:
            break;
        }
        ExprPtr e = ParseExpression();
        auto stmt = Make<ExpressionStmt>(at, std::move(e));
        EndStatement();
        SetDepth(*stmt, stmt->expression->depth);
        return stmt;
    }

    // Stops before the ';' so that ParseFor can use it for its first part and demand the ';'
    // itself; ParseStatement ends the statement on its own.
    NodePtr<VarStmt> ParseVar() {
        auto stmt = Make<VarStmt>(PosOf(Next()));
        int depth = 0;
        do {
            const Token& name = ExpectIdentifier();
            VarBinding b;
            b.name = name.value;
            b.pos = PosOf(name);
            if (Accept(Tok::Colon))
                b.type = ParseType();
            if (Accept(Tok::Assign)) {
                b.init = ParseAssignment();
                depth = std::max<int>(depth, b.init->depth);
            }
            stmt->bindings.push_back(std::move(b));
        } while (Accept(Tok::Comma));
        SetDepth(*stmt, depth);
        return stmt;
    }

    StmtPtr ParseFunctionDeclaration() {
        auto fn = Make<Function>();
        fn->pos = PosOf(Next());
        fn->name = ExpectDefinedName();
        ParseFunctionRest(*fn, false, false);
        auto stmt = Make<FunctionStmt>(fn->pos, std::move(fn));
        SetDepth(*stmt, stmt->function->depth);
        return stmt;
    }

    // The parameters, return type and body after the function's name.
    void ParseFunctionRest(Function& fn, bool bodyOptional, bool bodyForbidden) {
        // Serves declarations, methods and function expressions. bodyOptional is true for methods
        // of an intrinsic class, bodyForbidden for those of an interface; with both false a body
        // must follow. The '(' is copied so that it can be named if its ')' is missing.
        const Token open = Expect(Tok::LParen);
        if (!Check(Tok::RParen)) {
            do {
                Param p;
                // The dots arrive as three tokens. Declarations with an optional body alone may
                // have them, and no parameter may follow: in (...a, b) the test below fails at b,
                // since the last parameter read is a rest parameter.
                if (Check(Tok::Dot) && Peek(1).kind == Tok::Dot && Peek(2).kind == Tok::Dot) {
                    const Token& dots = Next();
                    if (!bodyOptional)
                        Fail(dots, msg::kRestParameter);
                    Next();
                    Next();
                    p.rest = true;
                }
                if (!fn.params.empty() && fn.params.back().rest)
                    Fail(Peek(), msg::kRestParameter);
                const Token& name = ExpectIdentifier();
                p.name = name.value;
                p.pos = PosOf(name);
                if (Accept(Tok::Colon))
                    p.type = ParseType();
                fn.params.push_back(std::move(p));
            } while (Accept(Tok::Comma));
        }
        ExpectClosing(Tok::RParen, open);
        if (Accept(Tok::Colon))
            fn.returnType = ParseType();
        if (Check(Tok::LBrace)) {
            if (bodyForbidden)
                Fail(Peek(), msg::kInterfaceBody);
            FunctionScope scope(*this);
            const Token& brace = Next();
            fn.body = ParseStatementsUntilBrace(brace);
            // The '}' just consumed is the token before the current one: End or Error still
            // follows it, so Next has moved on.
            fn.endPos = PosOf(At(m_index - 1));
            fn.hasBody = true;
        } else if (bodyOptional || bodyForbidden) {
            EndStatement();
            fn.hasBody = false;
        } else {
            Expected(Tok::LBrace);
        }
        fn.depth = DepthOf(fn.body) + 1;
        if (fn.depth > kMaxTreeDepth)
            Fail(fn.pos, msg::kTooComplex);
    }

    ExprPtr ParseParenthesized() {
        // Parentheses leave no node: (a) gives the node of a, with the position of a. Grouping
        // shows just in the shape of the tree, as in (a + b) * c.
        const Token open = Expect(Tok::LParen);
        ExprPtr e = ParseExpression();
        ExpectClosing(Tok::RParen, open);
        return e;
    }

    // "else if" chains are read in a loop, so that a long chain does not nest the parser.
    StmtPtr ParseIf() {
        StmtPtr root;
        IfStmt* last = nullptr;
        std::vector<IfStmt*> chain;
        // Each round hangs one more if on the alternate of the one before. An else binds to the
        // nearest if: in if (a) if (b) x; else y; the inner ParseStatement takes the else before
        // the outer if looks for one.
        for (;;) {
            auto node = Make<IfStmt>(PosOf(Next()));
            node->test = ParseParenthesized();
            node->consequent = ParseStatement();
            IfStmt* raw = node.get();
            if (last)
                last->alternate = std::move(node);
            else
                root = std::move(node);
            last = raw;
            chain.push_back(raw);
            if (chain.size() > static_cast<size_t>(kMaxTreeDepth))
                Fail(raw->pos, msg::kTooComplex);
            if (!Accept(Tok::KwElse))
                break;
            if (!Check(Tok::KwIf)) {
                last->alternate = ParseStatement();
                break;
            }
        }
        // From the last if to the first, because the depth of each includes that of its alternate.
        // Going forward would read alternates whose depth is not set yet.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            SetDepth(**it, Max({DepthOf((*it)->test), DepthOf((*it)->consequent), DepthOf((*it)->alternate)}));
        return root;
    }

    StmtPtr ParseLoopBody() {
        ++m_loops;
        StmtPtr body = ParseStatement();
        --m_loops;
        return body;
    }

    StmtPtr ParseWhile() {
        auto stmt = Make<WhileStmt>(StmtKind::While, PosOf(Next()));
        stmt->test = ParseParenthesized();
        stmt->body = ParseLoopBody();
        SetDepth(*stmt, std::max(DepthOf(stmt->test), DepthOf(stmt->body)));
        return stmt;
    }

    StmtPtr ParseDoWhile() {
        auto stmt = Make<WhileStmt>(StmtKind::DoWhile, PosOf(Next()));
        stmt->body = ParseLoopBody();
        if (!Accept(Tok::KwWhile))
            Expected(Tok::KwWhile);
        stmt->test = ParseParenthesized();
        // The ';' after the test is optional even on the same line, unlike after other statements:
        // do x(); while (a) y(); is read as two statements.
        Accept(Tok::Semicolon);
        SetDepth(*stmt, std::max(DepthOf(stmt->test), DepthOf(stmt->body)));
        return stmt;
    }

    StmtPtr ParseFor() {
        const Token keyword = Next();
        const Token open = Expect(Tok::LParen);
        StmtPtr init;
        if (Check(Tok::KwVar)) {
            // for (var k in o) when a single name without a value is followed by "in".
            const size_t save = m_index;
            // The hold keeps the tokens from var on while a type of any length is read, both for
            // the way back and for name, which is used after the type. It is released on both ways
            // out, since a hold left in place would stop old chunks from being dropped.
            m_hold = save;
            Next();
            const Token& name = ExpectIdentifier();
            TypeRef type;
            if (Accept(Tok::Colon))
                type = ParseType();
            if (Check(Tok::KwIn)) {
                auto target = Make<IdentifierExpr>(PosOf(name), name.value);
                m_hold = SIZE_MAX;
                return ParseForIn(keyword, open, std::move(target), true, std::move(type));
            }
            m_index = save;
            m_hold = SIZE_MAX;
            init = ParseVar();
        } else if (!Check(Tok::Semicolon)) {
            // ParseExpression stops at "in", because BinaryPrecedence does not know it. So for (k
            // in o) gives k here, and whether k can be a target is checked afterwards.
            ExprPtr e = ParseExpression();
            if (Check(Tok::KwIn)) {
                if (!IsAssignable(*e))
                    Fail(e->pos, msg::kForInTarget);
                return ParseForIn(keyword, open, std::move(e), false, {});
            }
            auto stmt = Make<ExpressionStmt>(e->pos, std::move(e));
            SetDepth(*stmt, stmt->expression->depth);
            init = std::move(stmt);
        }
        auto stmt = Make<ForStmt>(PosOf(keyword));
        stmt->init = std::move(init);
        Expect(Tok::Semicolon);
        if (!Check(Tok::Semicolon))
            stmt->test = ParseExpression();
        Expect(Tok::Semicolon);
        if (!Check(Tok::RParen))
            stmt->update = ParseExpression();
        ExpectClosing(Tok::RParen, open);
        stmt->body = ParseLoopBody();
        SetDepth(*stmt, Max({DepthOf(stmt->init), DepthOf(stmt->test), DepthOf(stmt->update), DepthOf(stmt->body)}));
        return stmt;
    }

    StmtPtr ParseForIn(const Token& keyword, const Token& open, ExprPtr target, bool declares, TypeRef type) {
        Next(); // in
        auto stmt = Make<ForInStmt>(PosOf(keyword));
        stmt->declares = declares;
        stmt->type = std::move(type);
        stmt->target = std::move(target);
        stmt->object = ParseExpression();
        ExpectClosing(Tok::RParen, open);
        stmt->body = ParseLoopBody();
        SetDepth(*stmt, Max({DepthOf(stmt->target), DepthOf(stmt->object), DepthOf(stmt->body)}));
        return stmt;
    }

    StmtPtr ParseSwitch() {
        auto stmt = Make<SwitchStmt>(PosOf(Next()));
        stmt->discriminant = ParseParenthesized();
        const Token open = Expect(Tok::LBrace);
        ++m_switches;
        bool sawDefault = false;
        int depth = DepthOf(stmt->discriminant);
        while (!Check(Tok::RBrace)) {
            const Token& label = Peek();
            SwitchStmt::Case c;
            c.pos = PosOf(label);
            if (label.kind == Tok::End) {
                Fail(open, msg::Format(msg::kUnclosed, "{", "}"));
            } else if (Accept(Tok::KwCase)) {
                c.test = ParseExpression();
                depth = std::max<int>(depth, c.test->depth);
            } else if (Accept(Tok::KwDefault)) {
                if (sawDefault)
                    Fail(label, msg::kDuplicateDefault);
                sawDefault = true;
            } else {
                Expected(Tok::KwCase);
            }
            Expect(Tok::Colon);
            // The body ends at the next label, '}' or the end, so case 1: case 2: x(); gives two
            // entries, the first with an empty body. At End the outer loop goes round once more
            // and reports the unclosed '{'.
            while (!Check(Tok::KwCase) && !Check(Tok::KwDefault) && !Check(Tok::RBrace) && !Check(Tok::End))
                c.body.push_back(ParseStatement());
            depth = std::max<int>(depth, DepthOf(c.body));
            stmt->cases.push_back(std::move(c));
        }
        Next();
        --m_switches;
        SetDepth(*stmt, depth);
        return stmt;
    }

    // with (object) body, tellTarget (target) body.
    StmtPtr ParseWithLike(StmtKind kind) {
        auto stmt = Make<WithStmt>(kind, PosOf(Next()));
        stmt->object = ParseParenthesized();
        stmt->body = ParseStatement();
        SetDepth(*stmt, std::max(DepthOf(stmt->object), DepthOf(stmt->body)));
        return stmt;
    }

    StmtPtr ParseIfFrameLoaded() {
        auto stmt = Make<IfFrameLoadedStmt>(PosOf(Next()));
        const Token open = Expect(Tok::LParen);
        // One argument is the frame, two are scene and frame, so the first value is kept aside
        // until a ',' shows what it was.
        ExprPtr first = ParseAssignment();
        if (Accept(Tok::Comma)) {
            stmt->scene = std::move(first);
            stmt->frame = ParseAssignment();
        } else {
            stmt->frame = std::move(first);
        }
        ExpectClosing(Tok::RParen, open);
        stmt->body = ParseStatement();
        SetDepth(*stmt, Max({DepthOf(stmt->scene), DepthOf(stmt->frame), DepthOf(stmt->body)}));
        return stmt;
    }

    StmtPtr ParseTry() {
        auto stmt = Make<TryStmt>(PosOf(Next()));
        stmt->body = ParseBraceBody();
        int depth = DepthOf(stmt->body);
        while (Check(Tok::KwCatch)) {
            TryStmt::Catch c;
            c.pos = PosOf(Next());
            const Token open = Expect(Tok::LParen);
            c.name = ExpectIdentifier().value;
            if (Accept(Tok::Colon))
                c.type = ParseType();
            ExpectClosing(Tok::RParen, open);
            c.body = ParseBraceBody();
            depth = std::max<int>(depth, DepthOf(c.body));
            stmt->catches.push_back(std::move(c));
        }
        if (Accept(Tok::KwFinally)) {
            stmt->hasFinally = true;
            stmt->finallyBody = ParseBraceBody();
            depth = std::max<int>(depth, DepthOf(stmt->finallyBody));
        }
        // hasFinally is tested instead of the statement list, because finally {} has an empty body
        // but still counts.
        if (stmt->catches.empty() && !stmt->hasFinally)
            FailAtNext(msg::kCatchOrFinally);
        SetDepth(*stmt, depth);
        return stmt;
    }

    StmtPtr ParseImport() {
        auto stmt = Make<ImportStmt>(PosOf(Next()));
        stmt->name = ExpectIdentifier(msg::kClassNameExpected).value;
        // import a.b.C gives the name a.b.C; import a.b.* gives a.b with wildcard set. The star
        // must come last, so a dot behind it fails.
        while (Accept(Tok::Dot)) {
            if (Accept(Tok::Star)) {
                stmt->wildcard = true;
                if (Check(Tok::Dot))
                    Fail(Peek(), msg::kWildcardLast);
                break;
            }
            stmt->name += '.';
            stmt->name += ExpectIdentifier(msg::kClassNameExpected).value;
        }
        EndStatement();
        return stmt;
    }

    StmtPtr ParseDirective() {
        const Token& d = Next();
        if (d.value == "include") {
            const Token& file = Peek();
            // An Error token is reported with its own message. The name must stand on the
            // directive's line; a string on the next line is not taken.
            if (file.kind == Tok::Error)
                Unexpected(file);
            if (file.kind != Tok::String || file.newlineBefore)
                Fail(d, msg::kFileNameExpected);
            Next();
            m_sawInclude = true;
            return Make<IncludeStmt>(PosOf(d), file.value);
        }
        // -1 stands for no number. The value is clamped before the cast, which then drops a
        // fraction: #initclip 70000 gives 65535 and #initclip 2.7 gives 2. Directives other than
        // include all come here, and the flag is set for endinitclip alone.
        int order = -1;
        if (d.value == "initclip" && Check(Tok::Number) && !Peek().newlineBefore)
            order = static_cast<int>(std::clamp(Next().number, -1.0, 65535.0));
        return Make<InitClipStmt>(PosOf(d), d.value == "endinitclip", order);
    }

    // ----------------------------------------------------------------------------------------------- expressions

    ExprPtr ParseExpression() {
        // A sequence node is made just when a ',' follows. Places where commas separate items,
        // such as arguments, array elements and var values, call ParseAssignment instead; calling
        // this would swallow the whole list as one value.
        ExprPtr first = ParseAssignment();
        if (!Check(Tok::Comma))
            return first;
        auto seq = Make<SequenceExpr>(first->pos);
        int depth = first->depth;
        seq->expressions.push_back(std::move(first));
        while (Accept(Tok::Comma)) {
            seq->expressions.push_back(ParseAssignment());
            depth = std::max<int>(depth, seq->expressions.back()->depth);
        }
        Trim(seq->expressions);
        SetDepth(*seq, depth);
        return seq;
    }

    ExprPtr ParseAssignment() {
        Nest nest(*this, Peek());
        // The left side is read as a full conditional and judged only when an assignment operator
        // follows. The right side recurses, so a = b = c is a = (b = c), and each link costs a
        // level of nesting.
        ExprPtr left = ParseConditional();
        AssignOp op;
        const Token& t = Peek();
        if (!AssignOpOf(t.kind, op))
            return left;
        if (!IsAssignable(*left))
            Fail(t, msg::Format(msg::kNotAssignable, Spelling(t.kind)));
        Next();
        ExprPtr right = ParseAssignment();
        SourcePos pos = left->pos;
        auto node = Make<AssignExpr>(pos, op, std::move(left), std::move(right));
        SetDepth(*node, std::max<int>(node->target->depth, node->value->depth));
        return node;
    }

    ExprPtr ParseConditional() {
        // Both branches are read with ParseAssignment, so a ? b : c = d is a ? b : (c = d), and a
        // ? b : c ? d : e groups to the right.
        ExprPtr test = ParseBinary(1);
        if (!Accept(Tok::Question))
            return test;
        ExprPtr a = ParseAssignment();
        Expect(Tok::Colon);
        ExprPtr b = ParseAssignment();
        SourcePos pos = test->pos;
        auto node = Make<ConditionalExpr>(pos, std::move(test), std::move(a), std::move(b));
        SetDepth(*node, Max({node->test->depth, node->consequent->depth, node->alternate->depth}));
        return node;
    }

    // Operators of equal strength group from the left: a - b - c is (a - b) - c.
    ExprPtr ParseBinary(int minPrecedence) {
        // Takes operators of strength minPrecedence or more. For a + b * c, '+' is 9, so the right
        // side is read with 10, takes '*' and yields b * c. For a - b - c the right side of the
        // first '-' is read with 10 too and leaves the second '-' to this loop, which puts a - b
        // on its left. The minimum rises with each inner call up to 11, so these calls by
        // themselves nest at most eleven deep and need no Nest.
        ExprPtr left = ParseUnary();
        for (;;) {
            BinaryOp op;
            int precedence = BinaryPrecedence(Peek().kind, op);
            if (precedence == 0 || precedence < minPrecedence)
                return left;
            Next();
            ExprPtr right = ParseBinary(precedence + 1);
            SourcePos pos = left->pos;
            auto node = Make<BinaryExpr>(pos, op, std::move(left), std::move(right));
            SetDepth(*node, std::max<int>(node->left->depth, node->right->depth));
            left = std::move(node);
        }
    }

    ExprPtr ParseUnary() {
        Nest nest(*this, Peek());
        const Token& t = Peek();
        const SourcePos pos = PosOf(t); // t may be gone once the operand is read
        const Tok kind = t.kind;
        UnaryOp op;
        // The operand is itself unary, so prefixes stack and bind tighter than binary operators:
        // -a * b is (-a) * b, and not a == b is (not a) == b. A member access or call after the
        // operand belongs to it: typeof a.b is typeof (a.b).
        if (UnaryOpOf(kind, op)) {
            Next();
            ExprPtr operand = ParseUnary();
            auto node = Make<UnaryExpr>(pos, op, std::move(operand));
            SetDepth(*node, node->operand->depth);
            return node;
        }
        if (kind == Tok::PlusPlus || kind == Tok::MinusMinus) {
            Next();
            ExprPtr target = ParseUnary();
            if (!IsAssignable(*target))
                Fail(pos, msg::Format(msg::kNotUpdatable, Spelling(kind)));
            auto node = Make<UpdateExpr>(pos, kind == Tok::PlusPlus, true, std::move(target));
            SetDepth(*node, node->target->depth);
            return node;
        }
        ExprPtr e = ParseCallTail(Check(Tok::KwNew) ? ParseNew() : ParsePrimary(), true);
        const Token& post = Peek();
        // A ++ on a new line does not belong to the value before it: a, a line break and ++b are
        // two statements.
        if ((post.kind == Tok::PlusPlus || post.kind == Tok::MinusMinus) && !post.newlineBefore) {
            if (!IsAssignable(*e))
                Fail(post, msg::Format(msg::kNotUpdatable, Spelling(post.kind)));
            Next();
            SourcePos pos = e->pos;
            auto node = Make<UpdateExpr>(pos, post.kind == Tok::PlusPlus, false, std::move(e));
            SetDepth(*node, node->target->depth);
            return node;
        }
        return e;
    }

    // Member access, indexing and (when allowed) calls after a value.
    ExprPtr ParseCallTail(ExprPtr e, bool allowCalls) {
        // Each round wraps what was read so far, so a.b[c](d) is a call of an index of a member.
        // Line breaks are not looked at: a '(' on the next line still continues the value. With
        // allowCalls false a '(' is left for the caller.
        for (;;) {
            const Token& t = Peek();
            if (t.kind == Tok::Dot) {
                Next();
                const Token& name = Peek();
                std::string text;
                if (name.kind == Tok::Identifier)
                    text = name.value;
                else if (IsKeyword(name.kind))
                    text = std::string(Spelling(name.kind));
                else
                    FailAtNext(msg::kIdentifierExpected);
                Next();
                SourcePos pos = e->pos;
                auto node = Make<MemberExpr>(pos, std::move(e), std::move(text), PosOf(name));
                SetDepth(*node, node->object->depth);
                e = std::move(node);
            } else if (t.kind == Tok::LBracket) {
                const Token open = Next();
                ExprPtr index = ParseExpression();
                ExpectClosing(Tok::RBracket, open);
                SourcePos pos = e->pos;
                auto node = Make<IndexExpr>(pos, std::move(e), std::move(index));
                SetDepth(*node, std::max<int>(node->object->depth, node->index->depth));
                e = std::move(node);
            } else if (t.kind == Tok::LParen && allowCalls) {
                SourcePos pos = e->pos;
                auto node = Make<CallExpr>(ExprKind::Call, pos, std::move(e));
                int depth = ParseArguments(node->args);
                SetDepth(*node, std::max<int>(node->callee->depth, depth));
                e = std::move(node);
            } else {
                return e;
            }
        }
    }

    int ParseArguments(std::vector<ExprPtr>& args) {
        // Returns the height of the tallest argument, 0 for f(), which the caller needs for
        // SetDepth. A ',' must be followed by another argument: f(a, ) fails, while array and
        // object literals accept a trailing ','.
        const Token open = Expect(Tok::LParen);
        int depth = 0;
        if (!Check(Tok::RParen)) {
            do {
                args.push_back(ParseAssignment());
                depth = std::max<int>(depth, args.back()->depth);
            } while (Accept(Tok::Comma));
        }
        ExpectClosing(Tok::RParen, open);
        Trim(args);
        return depth;
    }

    ExprPtr ParseNew() {
        Nest nest(*this, Peek());
        const SourcePos pos = PosOf(Next());
        // Calls are held back while the callee is read, so in new a.b(c) the callee is a.b and c
        // is the argument of new. What follows, as .d in new a(c).d, is added by the ParseCallTail
        // call in ParseUnary. In new new a()() the inner new takes the first pair of parentheses,
        // the outer one the second.
        ExprPtr callee = ParseCallTail(Check(Tok::KwNew) ? ParseNew() : ParsePrimary(), false);
        auto node = Make<CallExpr>(ExprKind::New, pos, std::move(callee));
        int depth = Check(Tok::LParen) ? ParseArguments(node->args) : 0;
        SetDepth(*node, std::max<int>(node->callee->depth, depth));
        return node;
    }

    // clang-format off
    ExprPtr ParsePrimary() {
        const Token& t = Peek();
        SourcePos pos = PosOf(t);
        switch (t.kind) {
        case Tok::Identifier: Next(); return Make<IdentifierExpr>(pos, t.value);
        case Tok::Number: Next(); return Make<NumberExpr>(pos, t.number);
        case Tok::String: Next(); return Make<StringExpr>(pos, t.value);
        case Tok::SlashPath: Next(); return Make<SlashPathExpr>(pos, t.value);
        case Tok::KwTrue: Next(); return Make<BooleanExpr>(pos, true);
        case Tok::KwFalse: Next(); return Make<BooleanExpr>(pos, false);
        case Tok::KwNull: Next(); return Make<KeywordExpr>(ExprKind::Null, pos);
        case Tok::KwUndefined: Next(); return Make<KeywordExpr>(ExprKind::Undefined, pos);
        case Tok::KwThis: Next(); return Make<KeywordExpr>(ExprKind::This, pos);
        case Tok::KwSuper: Next(); return Make<KeywordExpr>(ExprKind::Super, pos);
        case Tok::LParen: return ParseParenthesized();
        case Tok::LBracket: return ParseArray();
        case Tok::LBrace: return ParseObject();
        case Tok::KwFunction: {
            auto fn = Make<Function>();
            fn->pos = PosOf(Next());
            if (Check(Tok::Identifier))
                fn->name = Next().value;
            ParseFunctionRest(*fn, false, false);
            auto node = Make<FunctionExpr>(pos, std::move(fn));
            SetDepth(*node, node->function->depth);
            return node;
        }
        default: Unexpected(t);
        }
    }
    // clang-format on

    ExprPtr ParseArray() {
        const Token open = Next();
        auto node = Make<ArrayExpr>(PosOf(open));
        int depth = 0;
        // The test at the top accepts [] and a trailing ',': [1, 2, ] has two elements. An element
        // cannot be left out, so [1, , 2] fails at the second ','.
        while (!Check(Tok::RBracket)) {
            if (Check(Tok::End))
                Fail(open, msg::Format(msg::kUnclosed, "[", "]"));
            node->elements.push_back(ParseAssignment());
            depth = std::max<int>(depth, node->elements.back()->depth);
            if (!Accept(Tok::Comma))
                break;
        }
        ExpectClosing(Tok::RBracket, open);
        Trim(node->elements);
        SetDepth(*node, depth);
        return node;
    }

    ExprPtr ParseObject() {
        const Token open = Next();
        auto node = Make<ObjectExpr>(PosOf(open));
        int depth = 0;
        while (!Check(Tok::RBrace)) {
            // Keys may be identifiers, strings, numbers or keywords, and their text goes into the
            // same arena as the nodes. Duplicate keys are not looked for: each one becomes a
            // property, in source order.
            const Token& key = Peek();
            ObjectExpr::Property p;
            if (key.kind == Tok::End)
                Fail(open, msg::Format(msg::kUnclosed, "{", "}"));
            else if (key.kind == Tok::Identifier || key.kind == Tok::String)
                p.key = m_into->Text(key.value);
            else if (key.kind == Tok::Number)
                p.key = m_into->Text(NumberKey(key));
            else if (IsKeyword(key.kind))
                p.key = m_into->Text(Spelling(key.kind));
            else
                FailAtNext(msg::kIdentifierExpected);
            Next();
            Expect(Tok::Colon);
            p.value = ParseAssignment();
            depth = std::max<int>(depth, p.value->depth);
            node->properties.push_back(std::move(p));
            if (!Accept(Tok::Comma))
                break;
        }
        ExpectClosing(Tok::RBrace, open);
        Trim(node->properties);
        SetDepth(*node, depth);
        return node;
    }

    // A number used as a property name names the property by its value: {0x10: a} is {16: a}.
    std::string NumberKey(const Token& t) const {
        // 0x10 gives "16" and 1e3 gives "1000". A fraction, or a whole number from 2^53 up, where
        // a double no longer holds every integer, keeps the text of the source instead: 1.50 stays
        // "1.50".
        double v = t.number;
        if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9007199254740992.0)
            return std::to_string(static_cast<long long>(v));
        return std::string(m_text.substr(t.offset, t.length));
    }

    template <class T, class... Args> NodePtr<T> Make(Args&&... args) {
        return NodePtr<T>(m_into->New<T>(std::forward<Args>(args)...));
    }

    std::shared_ptr<NodeArena> m_arena; // of a whole script's parse
    NodeArena* m_into = nullptr;        // where nodes go
    std::string_view m_text;
    mutable Lexer m_lexer;
    // The tokens kept, in chunks that never move, so that a token stays where it is while more are read.
    static constexpr size_t kChunkBits = 6, kChunk = size_t{1} << kChunkBits;
    mutable std::deque<std::unique_ptr<Token[]>> m_chunks; // from chunk m_firstChunk on: dropped from the front
    mutable std::vector<std::unique_ptr<Token[]>> m_spare;
    mutable size_t m_firstChunk = 0;
    mutable size_t m_count = 0;
    ParseOptions m_options;
    // The current token. It goes back in ParseFor alone, under cover of m_hold.
    size_t m_index = 0;
    size_t m_hold = SIZE_MAX; // a token a look-ahead returns to
    bool m_sawInclude = false;
    int m_nesting = 0;
    int m_loops = 0;
    int m_switches = 0;
};

} // namespace

// Returns at the first match, so text behind it, errors included, is not looked at. The token
// before matters because o.class is a member, and braces are counted so that the outermost level
// alone qualifies. A lexer error closes the list, and the answer is then false.
bool FindTopLevelClass(std::string_view text, std::string* name) {
    Lexer lexer(text);
    int depth = 0;
    Tok previous = Tok::End;
    while (!lexer.Done()) {
        const Token t = lexer.NextToken();
        if (t.kind == Tok::LBrace) {
            ++depth;
        } else if (t.kind == Tok::RBrace) {
            --depth;
        } else if (depth == 0 && (t.kind == Tok::KwClass || t.kind == Tok::KwInterface) && previous != Tok::Dot) {
            // For class a.b.C extends D the loop takes a, b and C and stops at extends, giving
            // a.b.C. A name cut short, as in class a. at the end, leaves a dot that is removed
            // below. Without an identifier the name is empty, yet the result is still true.
            if (name) {
                name->clear();
                for (Token part = lexer.NextToken(); part.kind == Tok::Identifier; part = lexer.NextToken()) {
                    *name += part.value;
                    if (lexer.Done() || lexer.NextToken().kind != Tok::Dot)
                        break;
                    *name += '.';
                }
                if (!name->empty() && name->back() == '.')
                    name->pop_back();
            }
            return true;
        }
        previous = t.kind;
    }
    return false;
}

ParseResult ParseScript(std::string_view text, const ParseOptions& options) {
    // Either the script or one diagnostic comes back: when Run throws, the tree read so far is
    // discarded and script is not assigned. Exceptions other than SyntaxError pass through to the
    // caller.
    ParseResult result;
    Parser parser(text, options);
    try {
        result.script = parser.Run();
    } catch (SyntaxError& e) {
        result.diagnostics.push_back(std::move(e.diagnostic));
    }
    return result;
}

// Keeps the parser, a type local to this file, out of the header. Its position and tokens last
// from one Next to the following one.
struct ScriptReader::Impl {
    Impl(std::string_view text, const ParseOptions& options) : parser(text, options) {}
    Parser parser;
};

ScriptReader::ScriptReader(std::string_view text, const ParseOptions& options)
    : m_impl(std::make_unique<Impl>(text, options)) {}

// Defined here because deleting Impl needs its full definition.
ScriptReader::~ScriptReader() = default;

StmtPtr ScriptReader::Next(NodeArena& arena) {
    // Null means the end or a mistake; the diagnostics tell them apart. A mistake leaves the
    // parser in the middle of a statement, so m_failed keeps later calls away from it.
    if (m_failed)
        return nullptr;
    try {
        return m_impl->parser.NextTopLevel(arena);
    } catch (SyntaxError& e) {
        m_failed = true;
        m_diagnostics.push_back(std::move(e.diagnostic));
    }
    return nullptr;
}

bool ScriptReader::SawInclude() const {
    // Covers the statements read so far, so the answer is final once Next has returned null.
    return m_impl->parser.SawInclude();
}

} // namespace scriptloom
