#pragma once

#include "compiler/code_type.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The syntax tree of one script or class file. Nodes own their children; every node knows where it starts
// (1-based line and column) and how deep the tree below it is, so that later passes may recurse freely.
// Nodes have no virtual table: a large script has millions, and a node's kind already says what it is.
namespace scriptloom {

struct SourcePos {
    int line = 0;
    int column = 0;
    int file = 0; // which file of the compile: 0 the script itself, others its included files
};

// The statements and expressions of a parse live in its arena: a large script has millions of them, and
// taking each from the heap and giving it back one by one cost a fifth of a compile. A node pointer's
// delete runs the node's destructor only; the blocks go with the last script that holds the arena.
// A text kept in a tree's arena (its length, then its bytes) in 8 bytes: a huge object literal has
// hundreds of thousands of keys.
class ArenaText {
public:
    ArenaText() = default;
    std::string_view view() const {
        if (!m_at)
            return {};
        uint32_t size = 0;
        std::memcpy(&size, m_at, sizeof size);
        return {m_at + sizeof size, size};
    }

private:
    friend class NodeArena;
    explicit ArenaText(const char* at) : m_at(at) {}
    const char* m_at = nullptr;
};

class NodeArena {
public:
    NodeArena() = default;
    NodeArena(const NodeArena&) = delete;
    NodeArena& operator=(const NodeArena&) = delete;

    template <class T, class... Args> T* New(Args&&... args) {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        return ::new (Allocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
    }
    // A copy of the text (at most 4 GiB) that lives as long as the nodes.
    ArenaText Text(std::string_view text);
    // Makes the memory free for new nodes, keeping the largest block; the nodes must be gone.
    void Reset();
    size_t Size() const { return m_size; } // of its blocks

private:
    void* Allocate(size_t size, size_t align);
    std::vector<std::unique_ptr<std::byte[]>> m_blocks;
    std::byte* m_next = nullptr;
    size_t m_left = 0;
    size_t m_blockSize = 0;
    size_t m_size = 0;
};

struct Expr;
struct Stmt;
struct Function;
// Runs the destructor of the node's own type, by its kind.
void DestroyNode(Expr* node) noexcept;
void DestroyNode(Stmt* node) noexcept;
void DestroyNode(Function* node) noexcept;

struct NodeDelete {
    template <class T> void operator()(T* node) const noexcept { DestroyNode(node); }
};
template <class T> using NodePtr = std::unique_ptr<T, NodeDelete>;

using StmtPtr = NodePtr<Stmt>;
using FunctionPtr = NodePtr<Function>; // functions live in the arena too
using StmtList = std::vector<StmtPtr>;

// A type annotation (": Number", ": com.site.Ball"); an empty name means none was written.
struct TypeRef {
    std::string name;
    SourcePos pos;
    bool empty() const { return name.empty(); }
};

// ---------------------------------------------------------------------------------------------------------
// Expressions

enum class ExprKind : unsigned char {
    Number,
    String,
    Boolean,
    Null,
    Undefined,
    Identifier,
    This,
    Super,
    SlashPath,
    Array,
    Object,
    Function,
    Member,
    Index,
    Call,
    New,
    Unary,
    Update,
    Binary,
    Conditional,
    Assign,
    Sequence,
};

struct Expr {
    explicit Expr(ExprKind k, SourcePos p) : kind(k), pos(p) {}
    Expr(const Expr&) = delete;
    Expr& operator=(const Expr&) = delete;

    template <class T> T& as() { return static_cast<T&>(*this); }
    template <class T> const T& as() const { return static_cast<const T&>(*this); }

    ExprKind kind;
    uint16_t depth = 1; // levels of nodes in this subtree, itself included (at most kMaxTreeDepth)
    SourcePos pos;

protected:
    ~Expr() = default; // see DestroyNode
};
using ExprPtr = NodePtr<Expr>;

struct NumberExpr : Expr {
    NumberExpr(SourcePos p, double v) : Expr(ExprKind::Number, p), value(v) {}
    double value;
};

// The value is the decoded text (escapes resolved), UTF-8.
struct StringExpr : Expr {
    StringExpr(SourcePos p, std::string v) : Expr(ExprKind::String, p), value(std::move(v)) {}
    std::string value;
};

struct BooleanExpr : Expr {
    BooleanExpr(SourcePos p, bool v) : Expr(ExprKind::Boolean, p), value(v) {}
    bool value;
};

// null, undefined, this and super carry nothing but their kind.
struct KeywordExpr : Expr {
    KeywordExpr(ExprKind k, SourcePos p) : Expr(k, p) {}
};

struct IdentifierExpr : Expr {
    IdentifierExpr(SourcePos p, std::string n) : Expr(ExprKind::Identifier, p), name(std::move(n)) {}
    std::string name;
};

// A Flash 4 target path used as a value or variable: "/:score", "../clip:x", "/clip".
struct SlashPathExpr : Expr {
    SlashPathExpr(SourcePos p, std::string t) : Expr(ExprKind::SlashPath, p), path(std::move(t)) {}
    std::string path;
};

struct ArrayExpr : Expr {
    explicit ArrayExpr(SourcePos p) : Expr(ExprKind::Array, p) {}
    std::vector<ExprPtr> elements;
};

struct ObjectExpr : Expr {
    struct Property {
        ArenaText key; // an identifier, a string's value or a number's text as written
        ExprPtr value;
    };
    explicit ObjectExpr(SourcePos p) : Expr(ExprKind::Object, p) {}
    std::vector<Property> properties;
};

struct FunctionExpr : Expr {
    FunctionExpr(SourcePos p, FunctionPtr f);
    ~FunctionExpr();
    FunctionPtr function;
};

// object.name
struct MemberExpr : Expr {
    MemberExpr(SourcePos p, ExprPtr o, std::string n, SourcePos np)
        : Expr(ExprKind::Member, p), object(std::move(o)), name(std::move(n)), namePos(np) {}
    ExprPtr object;
    std::string name;
    SourcePos namePos; // of the name after the dot, for messages about the member
};

// object[index]
struct IndexExpr : Expr {
    IndexExpr(SourcePos p, ExprPtr o, ExprPtr i)
        : Expr(ExprKind::Index, p), object(std::move(o)), index(std::move(i)) {}
    ExprPtr object;
    ExprPtr index;
};

// callee(args), and new callee(args) with kind New. Global functions (gotoAndPlay, getURL, eval, set,
// trace, int ...) and casts (Number(x), com.site.Ball(x)) are calls; the code generator tells them apart.
struct CallExpr : Expr {
    CallExpr(ExprKind k, SourcePos p, ExprPtr c) : Expr(k, p), callee(std::move(c)) {}
    ExprPtr callee;
    std::vector<ExprPtr> args;
};

enum class UnaryOp : unsigned char {
    Negate, // -x
    Plus,   // +x
    Not,    // !x
    BitNot, // ~x
    Typeof,
    Void,
    Delete,
    LegacyNot, // Flash 4 "not"
};

struct UnaryExpr : Expr {
    UnaryExpr(SourcePos p, UnaryOp o, ExprPtr e) : Expr(ExprKind::Unary, p), op(o), operand(std::move(e)) {}
    UnaryOp op;
    ExprPtr operand;
};

// ++x, x++, --x, x--; the target is assignable (see IsAssignable).
struct UpdateExpr : Expr {
    UpdateExpr(SourcePos p, bool inc, bool pre, ExprPtr t)
        : Expr(ExprKind::Update, p), increment(inc), prefix(pre), target(std::move(t)) {}
    bool increment;
    bool prefix;
    ExprPtr target;
};

enum class BinaryOp : unsigned char {
    Add,
    Sub,
    Mul,
    Div,
    Mod,
    Shl,
    Shr,
    UShr,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    InstanceOf,
    Equal,
    NotEqual,
    StrictEqual,
    StrictNotEqual,
    BitAnd,
    BitXor,
    BitOr,
    LogicalAnd, // && (short-circuit)
    LogicalOr,  // || (short-circuit)
    // The Flash 4 word operators, kept apart because they have their own actions.
    StringAdd,          // add
    StringEqual,        // eq
    StringNotEqual,     // ne
    StringLess,         // lt
    StringGreater,      // gt
    StringLessEqual,    // le
    StringGreaterEqual, // ge
    LegacyAnd,          // and
    LegacyOr,           // or
};

struct BinaryExpr : Expr {
    BinaryExpr(SourcePos p, BinaryOp o, ExprPtr l, ExprPtr r)
        : Expr(ExprKind::Binary, p), op(o), left(std::move(l)), right(std::move(r)) {}
    BinaryOp op;
    ExprPtr left;
    ExprPtr right;
};

struct ConditionalExpr : Expr {
    ConditionalExpr(SourcePos p, ExprPtr t, ExprPtr a, ExprPtr b)
        : Expr(ExprKind::Conditional, p), test(std::move(t)), consequent(std::move(a)), alternate(std::move(b)) {}
    ExprPtr test;
    ExprPtr consequent;
    ExprPtr alternate;
};

enum class AssignOp : unsigned char { Assign, Add, Sub, Mul, Div, Mod, Shl, Shr, UShr, BitAnd, BitOr, BitXor };

// target op value; the target is assignable (see IsAssignable).
struct AssignExpr : Expr {
    AssignExpr(SourcePos p, AssignOp o, ExprPtr t, ExprPtr v)
        : Expr(ExprKind::Assign, p), op(o), target(std::move(t)), value(std::move(v)) {}
    AssignOp op;
    ExprPtr target;
    ExprPtr value;
};

// a, b, c
struct SequenceExpr : Expr {
    explicit SequenceExpr(SourcePos p) : Expr(ExprKind::Sequence, p) {}
    std::vector<ExprPtr> expressions;
};

// Variables, properties, slash paths and eval(x) (the Flash 5 form of a computed variable name).
bool IsAssignable(const Expr& e);

// ---------------------------------------------------------------------------------------------------------
// Functions and classes

struct Param {
    std::string name;
    TypeRef type;
    SourcePos pos;
    bool rest = false; // "...name": any number of further arguments (intrinsic declarations only)
};

struct Function {
    std::string name; // empty for an anonymous function expression
    std::vector<Param> params;
    TypeRef returnType;
    StmtList body;
    SourcePos pos;    // of the word "function"
    SourcePos endPos; // of the closing brace
    int depth = 1;
    bool hasBody = true; // false for interface methods and members of intrinsic classes
};

enum class Access : unsigned char { Default, Public, Private };
enum class Accessor : unsigned char { None, Getter, Setter };

struct ClassMember {
    enum class Kind : unsigned char { Variable, Method };
    Kind kind = Kind::Variable;
    bool isStatic = false;
    Access access = Access::Default;
    SourcePos pos;
    // Variable
    std::string name;
    TypeRef type;
    ExprPtr init;
    // Method (its name is function->name)
    Accessor accessor = Accessor::None;
    FunctionPtr function;
};

struct ClassDecl {
    bool isInterface = false;
    bool intrinsic = false;
    bool dynamic = false;
    std::string name; // full dotted name as written
    SourcePos pos;    // of "class" / "interface"
    SourcePos namePos;
    TypeRef superClass;              // extends of a class
    std::vector<TypeRef> interfaces; // implements of a class, extends of an interface
    std::vector<ClassMember> members;
    SourcePos endPos;
    int depth = 1;
};

// ---------------------------------------------------------------------------------------------------------
// Statements

enum class StmtKind : unsigned char {
    Empty,
    Block,
    Expression,
    Var,
    Function,
    If,
    While,
    DoWhile,
    For,
    ForIn,
    Switch,
    Break,
    Continue,
    Return,
    With,
    Throw,
    Try,
    TellTarget,
    IfFrameLoaded,
    Handler,
    Import,
    Include,
    InitClip,
    Class,
};

struct Stmt {
    explicit Stmt(StmtKind k, SourcePos p) : kind(k), pos(p) {}
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    template <class T> T& as() { return static_cast<T&>(*this); }
    template <class T> const T& as() const { return static_cast<const T&>(*this); }

    StmtKind kind;
    uint16_t depth = 1;
    SourcePos pos;

protected:
    ~Stmt() = default; // see DestroyNode
};

// ";", break and continue.
struct SimpleStmt : Stmt {
    SimpleStmt(StmtKind k, SourcePos p) : Stmt(k, p) {}
};

struct BlockStmt : Stmt {
    explicit BlockStmt(SourcePos p) : Stmt(StmtKind::Block, p) {}
    StmtList body;
};

struct ExpressionStmt : Stmt {
    ExpressionStmt(SourcePos p, ExprPtr e) : Stmt(StmtKind::Expression, p), expression(std::move(e)) {}
    ExprPtr expression;
};

struct VarBinding {
    std::string name;
    TypeRef type;
    ExprPtr init; // may be null
    SourcePos pos;
};

struct VarStmt : Stmt {
    explicit VarStmt(SourcePos p) : Stmt(StmtKind::Var, p) {}
    std::vector<VarBinding> bindings;
};

struct FunctionStmt : Stmt {
    FunctionStmt(SourcePos p, FunctionPtr f) : Stmt(StmtKind::Function, p), function(std::move(f)) {}
    FunctionPtr function;
};

struct IfStmt : Stmt {
    IfStmt(SourcePos p) : Stmt(StmtKind::If, p) {}
    ExprPtr test;
    StmtPtr consequent;
    StmtPtr alternate; // may be null
};

// while (test) body, and do body while (test) with kind DoWhile.
struct WhileStmt : Stmt {
    WhileStmt(StmtKind k, SourcePos p) : Stmt(k, p) {}
    ExprPtr test;
    StmtPtr body;
};

struct ForStmt : Stmt {
    explicit ForStmt(SourcePos p) : Stmt(StmtKind::For, p) {}
    StmtPtr init;   // a VarStmt, an ExpressionStmt or null
    ExprPtr test;   // may be null
    ExprPtr update; // may be null
    StmtPtr body;
};

// for (var name[:Type] in object) and for (target in object).
struct ForInStmt : Stmt {
    explicit ForInStmt(SourcePos p) : Stmt(StmtKind::ForIn, p) {}
    bool declares = false; // "var" was written; the target is then an IdentifierExpr
    TypeRef type;
    ExprPtr target;
    ExprPtr object;
    StmtPtr body;
};

struct SwitchStmt : Stmt {
    struct Case {
        ExprPtr test; // null for default
        StmtList body;
        SourcePos pos;
    };
    explicit SwitchStmt(SourcePos p) : Stmt(StmtKind::Switch, p) {}
    ExprPtr discriminant;
    std::vector<Case> cases;
};

// return [value], throw value.
struct ValueStmt : Stmt {
    ValueStmt(StmtKind k, SourcePos p, ExprPtr v) : Stmt(k, p), value(std::move(v)) {}
    ExprPtr value; // may be null for return
};

// with (object) body, tellTarget (object) body.
struct WithStmt : Stmt {
    WithStmt(StmtKind k, SourcePos p) : Stmt(k, p) {}
    ExprPtr object;
    StmtPtr body;
};

struct TryStmt : Stmt {
    struct Catch {
        std::string name;
        TypeRef type; // AS2 allows one catch per type; empty catches all
        StmtList body;
        SourcePos pos;
    };
    explicit TryStmt(SourcePos p) : Stmt(StmtKind::Try, p) {}
    StmtList body;
    std::vector<Catch> catches;
    bool hasFinally = false;
    StmtList finallyBody;
};

// ifFrameLoaded ([scene,] frame) body
struct IfFrameLoadedStmt : Stmt {
    explicit IfFrameLoadedStmt(SourcePos p) : Stmt(StmtKind::IfFrameLoaded, p) {}
    ExprPtr scene; // may be null
    ExprPtr frame;
    StmtPtr body;
};

enum class HandlerEvent : unsigned char {
    // onClipEvent(...)
    Load,
    Unload,
    EnterFrame,
    MouseDown,
    MouseUp,
    MouseMove,
    KeyDown,
    KeyUp,
    Data,
    Initialize,
    Construct,
    // on(...)
    Press,
    Release,
    ReleaseOutside,
    RollOver,
    RollOut,
    DragOver,
    DragOut,
    KeyPress,
};

// on (press, keyPress "<Left>") { ... } and onClipEvent (enterFrame) { ... }, at the top level of clip
// and button actions.
struct HandlerStmt : Stmt {
    struct Event {
        HandlerEvent event;
        int keyCode = 0; // keyPress: the key code of the SWF records (1 left arrow ... 32 space, 33-126 ASCII)
        SourcePos pos;
    };
    HandlerStmt(SourcePos p, bool clip) : Stmt(StmtKind::Handler, p), clipEvent(clip) {}
    bool clipEvent; // onClipEvent rather than on
    std::vector<Event> events;
    StmtList body;
};

// import a.b.C; import a.b.*;
struct ImportStmt : Stmt {
    explicit ImportStmt(SourcePos p) : Stmt(StmtKind::Import, p) {}
    std::string name; // "a.b.C", or the package "a.b" when wildcard
    bool wildcard = false;
};

// #include "file.as". The included statements are spliced in by the pass that resolves includes.
struct IncludeStmt : Stmt {
    IncludeStmt(SourcePos p, std::string f) : Stmt(StmtKind::Include, p), path(std::move(f)) {}
    std::string path;
};

// #initclip [order] and #endinitclip.
struct InitClipStmt : Stmt {
    InitClipStmt(SourcePos p, bool e, int o) : Stmt(StmtKind::InitClip, p), end(e), order(o) {}
    bool end;
    int order; // -1 when none was written
};

struct ClassStmt : Stmt {
    ClassStmt(SourcePos p, std::unique_ptr<ClassDecl> d) : Stmt(StmtKind::Class, p), decl(std::move(d)) {}
    std::unique_ptr<ClassDecl> decl;
};

// ---------------------------------------------------------------------------------------------------------

// A parsed script. For a class file the statements are its imports, includes and one ClassStmt.
struct Script {
    // First, so that it outlives the statements: the arenas of the script and of the files it includes.
    std::vector<std::shared_ptr<NodeArena>> arenas;
    _CODE_TYPE codeType = CODE_FRAME_ACTIONS;
    bool isClassFile = false;
    bool hasIncludes = false; // an #include was read somewhere in it
    StmtList statements;
};

} // namespace scriptloom
