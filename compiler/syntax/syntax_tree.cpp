/*
 * Supplies the memory of tree nodes and destroys nodes without virtual destructors. NodeArena cuts
 * nodes and texts from blocks that grow with the script. NodeDelete calls DestroyNode, which picks
 * the concrete type by kind; the members of that type then destroy their own children the same
 * way, so destruction recurses down the tree. No memory returns per node, so nodes must be
 * destroyed before their arena is reset or freed.
 */
#include "compiler/syntax/syntax_tree.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace scriptloom {

void* NodeArena::Allocate(size_t size, size_t align) {
    // Bytes up to the next multiple of align: address 13 with align 8 gives (8 - 5) % 8 = 3. The
    // outer modulo turns 8 into 0 for an address that is already aligned.
    const size_t skip = (align - reinterpret_cast<uintptr_t>(m_next) % align) % align;
    if (!m_next || skip + size > m_left) {
        // Small scripts (most frame scripts) take one small block; large ones grow to big blocks.
        constexpr size_t kFirst = 4096, kLargest = 256 * 1024;
        // Blocks double from 4096 bytes up to 256 KiB, but a larger request gets a block of its
        // own size. What was left of the previous block stays unused.
        const size_t grown = m_blocks.empty() ? kFirst : std::min(kLargest, 2 * m_blockSize);
        m_blockSize = std::max(grown, size);
        m_blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(m_blockSize));
        m_size += m_blockSize;
        m_next = m_blocks.back().get();
        m_left = m_blockSize;
        // Recurses once at most: a new byte array is aligned for every type that New admits, so
        // skip is 0 and the block holds at least size bytes.
        return Allocate(size, align);
    }
    void* at = m_next + skip;
    m_next += skip + size;
    m_left -= skip + size;
    return at;
}

ArenaText NodeArena::Text(std::string_view text) {
    if (text.size() > UINT32_MAX)
        throw std::length_error("text too long for the syntax tree");
    const uint32_t size = static_cast<uint32_t>(text.size());
    // Alignment 1 packs texts without padding, so "key" takes 4 + 3 = 7 bytes. The length may then
    // lie at an unaligned address, which is why it is written and read with memcpy.
    char* at = static_cast<char*>(Allocate(sizeof size + size, 1));
    std::memcpy(at, &size, sizeof size);
    std::memcpy(at + sizeof size, text.data(), size);
    return ArenaText(at);
}

void NodeArena::Reset() {
    if (m_blocks.empty())
        return;
    // The last block is the one m_blockSize describes, so keeping it leaves that value correct for
    // m_left and for the next doubling.
    if (m_blocks.size() > 1) {
        std::unique_ptr<std::byte[]> last = std::move(m_blocks.back());
        m_blocks.clear();
        m_blocks.push_back(std::move(last));
    }
    m_next = m_blocks.back().get();
    m_left = m_blockSize;
    m_size = m_blockSize;
}

FunctionExpr::FunctionExpr(SourcePos p, FunctionPtr f)
    : Expr(ExprKind::Function, p), function(std::move(f)) {}

FunctionExpr::~FunctionExpr() = default;

namespace {
// T must be the exact type the node was built as. Its destructor releases the strings and vectors,
// which hold heap memory outside the arena.
template <class T, class Base> void Destroy(Base* node) {
    static_cast<T*>(node)->~T();
}
} // namespace

void DestroyNode(Expr* node) noexcept {
    // Having no default lets a compiler warn about a kind without a case; such a node would leak
    // its strings and children.
    switch (node->kind) {
    case ExprKind::Number: return Destroy<NumberExpr>(node);
    case ExprKind::String: return Destroy<StringExpr>(node);
    case ExprKind::Boolean: return Destroy<BooleanExpr>(node);
    case ExprKind::Null:
    case ExprKind::Undefined:
    case ExprKind::This:
    case ExprKind::Super: return Destroy<KeywordExpr>(node);
    case ExprKind::Identifier: return Destroy<IdentifierExpr>(node);
    case ExprKind::SlashPath: return Destroy<SlashPathExpr>(node);
    case ExprKind::Array: return Destroy<ArrayExpr>(node);
    case ExprKind::Object: return Destroy<ObjectExpr>(node);
    case ExprKind::Function: return Destroy<FunctionExpr>(node);
    case ExprKind::Member: return Destroy<MemberExpr>(node);
    case ExprKind::Index: return Destroy<IndexExpr>(node);
    case ExprKind::Call:
    case ExprKind::New: return Destroy<CallExpr>(node);
    case ExprKind::Unary: return Destroy<UnaryExpr>(node);
    case ExprKind::Update: return Destroy<UpdateExpr>(node);
    case ExprKind::Binary: return Destroy<BinaryExpr>(node);
    case ExprKind::Conditional: return Destroy<ConditionalExpr>(node);
    case ExprKind::Assign: return Destroy<AssignExpr>(node);
    case ExprKind::Sequence: return Destroy<SequenceExpr>(node);
    }
}

void DestroyNode(Function* node) noexcept {
    node->~Function();
}

void DestroyNode(Stmt* node) noexcept {
    switch (node->kind) {
    case StmtKind::Empty:
    case StmtKind::Break:
    case StmtKind::Continue: return Destroy<SimpleStmt>(node);
    case StmtKind::Block: return Destroy<BlockStmt>(node);
    case StmtKind::Expression: return Destroy<ExpressionStmt>(node);
    case StmtKind::Var: return Destroy<VarStmt>(node);
    case StmtKind::Function: return Destroy<FunctionStmt>(node);
    case StmtKind::If: return Destroy<IfStmt>(node);
    case StmtKind::While:
    case StmtKind::DoWhile: return Destroy<WhileStmt>(node);
    case StmtKind::For: return Destroy<ForStmt>(node);
    case StmtKind::ForIn: return Destroy<ForInStmt>(node);
    case StmtKind::Switch: return Destroy<SwitchStmt>(node);
    case StmtKind::Return:
    case StmtKind::Throw: return Destroy<ValueStmt>(node);
    case StmtKind::With:
    case StmtKind::TellTarget: return Destroy<WithStmt>(node);
    case StmtKind::Try: return Destroy<TryStmt>(node);
    case StmtKind::IfFrameLoaded: return Destroy<IfFrameLoadedStmt>(node);
    case StmtKind::Handler: return Destroy<HandlerStmt>(node);
    case StmtKind::Import: return Destroy<ImportStmt>(node);
    case StmtKind::Include: return Destroy<IncludeStmt>(node);
    case StmtKind::InitClip: return Destroy<InitClipStmt>(node);
    case StmtKind::Class: return Destroy<ClassStmt>(node);
    }
}

bool IsAssignable(const Expr& e) {
    switch (e.kind) {
    case ExprKind::Identifier:
    case ExprKind::Member:
    case ExprKind::Index:
    case ExprKind::SlashPath:
        return true;
    case ExprKind::Call: {
        // Accepts eval(x) with exactly one argument; eval(a, b) fails on the count, and
        // obj.eval(x) because its callee is a Member.
        const auto& call = e.as<CallExpr>();
        return call.callee->kind == ExprKind::Identifier && call.callee->as<IdentifierExpr>().name == "eval" &&
               call.args.size() == 1;
    }
    default:
        return false;
    }
}

} // namespace scriptloom
