#include "swf/model/symbol.h"

#include <algorithm>

namespace SWFMovieData {

CSymbol::CSymbol(std::unique_ptr<TagBase> definition) : CSymbol(kPlainSymbol, std::move(definition)) {}

CSymbol::CSymbol(int32_t kind, std::unique_ptr<TagBase> definition)
    : m_kind(kind), m_definition(std::move(definition)) {}

CSymbol::~CSymbol() = default;

void CSymbol::AddDependency(int32_t id) {
    // Ids are mostly small and dense, so the entry at position id is tried before the whole list.
    if (id > 0 && size_t(id) < m_dependencies.size() && m_dependencies[size_t(id)] == id)
        return;
    if (std::find(m_dependencies.begin(), m_dependencies.end(), id) != m_dependencies.end())
        return;
    m_dependencies.push_back(id);
}

CSymbol* FindSymbolById(std::span<const std::unique_ptr<CSymbol>> symbols, uint32_t id) {
    if (id == 0 || id > 0xFFFF)
        return nullptr;
    for (size_t position : {size_t(id) - 1, size_t(id), size_t(id) + 1}) {
        // 1-based positions: list entry position - 1
        if (position >= 1 && position <= symbols.size() && symbols[position - 1] && symbols[position - 1]->m_id == id)
            return symbols[position - 1].get();
    }
    for (const auto& symbol : symbols)
        if (symbol && symbol->m_id == id)
            return symbol.get();
    return nullptr;
}

} // namespace SWFMovieData
