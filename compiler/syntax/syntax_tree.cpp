#include "compiler/syntax/syntax_tree.h"

#include <algorithm>
#include <cstdint>

namespace scriptloom {

void* NodeArena::Allocate(size_t size, size_t align) {
    const size_t skip = (align - reinterpret_cast<uintptr_t>(m_next) % align) % align;
    if (!m_next || skip + size > m_left) {
        // Small scripts (most frame scripts) take one small block; large ones grow to big blocks.
        constexpr size_t kFirst = 4096, kLargest = 256 * 1024;
        const size_t grown = m_blocks.empty() ? kFirst : std::min(kLargest, 2 * m_blockSize);
        m_blockSize = std::max(grown, size);
        m_blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(m_blockSize));
        m_size += m_blockSize;
        m_next = m_blocks.back().get();
        m_left = m_blockSize;
        return Allocate(size, align);
    }
    void* at = m_next + skip;
    m_next += skip + size;
    m_left -= skip + size;
    return at;
}

void NodeArena::Reset() {
    if (m_blocks.empty())
        return;
    if (m_blocks.size() > 1) {
        std::unique_ptr<std::byte[]> last = std::move(m_blocks.back());
        m_blocks.clear();
        m_blocks.push_back(std::move(last));
    }
    m_next = m_blocks.back().get();
    m_left = m_blockSize;
    m_size = m_blockSize;
}

FunctionExpr::FunctionExpr(SourcePos p, std::unique_ptr<Function> f)
    : Expr(ExprKind::Function, p), function(std::move(f)) {}

FunctionExpr::~FunctionExpr() = default;

bool IsAssignable(const Expr& e) {
    switch (e.kind) {
    case ExprKind::Identifier:
    case ExprKind::Member:
    case ExprKind::Index:
    case ExprKind::SlashPath:
        return true;
    case ExprKind::Call: {
        const auto& call = e.as<CallExpr>();
        return call.callee->kind == ExprKind::Identifier && call.callee->as<IdentifierExpr>().name == "eval" &&
               call.args.size() == 1;
    }
    default:
        return false;
    }
}

} // namespace scriptloom
