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

} // namespace SWFMovieData
