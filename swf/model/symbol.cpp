/*
 * Adds dependency ids to a symbol without repeats, in the order they first arrive, and looks a
 * symbol up by id, trying the list positions near the id before scanning the whole list.
 */
#include "swf/model/symbol.h"

#include <algorithm>

namespace SWFMovieData {

CSymbol::CSymbol(std::unique_ptr<TagBase> definition) : CSymbol(kPlainSymbol, std::move(definition)) {}

CSymbol::CSymbol(int32_t kind, std::unique_ptr<TagBase> definition)
    : m_kind(kind), m_definition(std::move(definition)) {}

CSymbol::~CSymbol() = default;

void CSymbol::AddDependency(int32_t id) {
    // Short lists are searched; a long one (a timeline placing thousands of characters) keeps a set of
    // the ids that a character id can be beside it.
    constexpr size_t kSearched = 64;
    const bool inSetRange = id >= 0 && id <= 0xFFFF;
    // An id outside 0 to 0xFFFF has no bit in the set, so it is searched for in the list even once
    // the set exists.
    if (m_dependencySet && inSetRange) {
        // Id 130 is bit 2 of word 2 (130 = 2 * 64 + 2).
        uint64_t& word = (*m_dependencySet)[size_t(id) >> 6];
        const uint64_t bit = uint64_t(1) << (id & 63);
        if (word & bit)
            return;
        word |= bit;
        m_dependencies.push_back(id);
        return;
    }
    if (std::find(m_dependencies.begin(), m_dependencies.end(), id) != m_dependencies.end())
        return;
    m_dependencies.push_back(id);
    // The 65th id builds the set, 1024 words of 64 bits; an id out of range in the list prevents
    // that, and the searches go on.
    if (!m_dependencySet && m_dependencies.size() > kSearched &&
        std::all_of(m_dependencies.begin(), m_dependencies.end(), [](int32_t d) { return d >= 0 && d <= 0xFFFF; })) {
        m_dependencySet = std::make_unique<std::vector<uint64_t>>(1024, 0);
        for (int32_t d : m_dependencies)
            (*m_dependencySet)[size_t(d) >> 6] |= uint64_t(1) << (d & 63);
    }
}

CSymbol* FindSymbolById(std::span<const std::unique_ptr<CSymbol>> symbols, uint32_t id) {
    if (id == 0 || id > 0xFFFF)
        return nullptr;
    for (size_t position : {size_t(id) - 1, size_t(id), size_t(id) + 1}) {
        // 1-based positions: list entry position - 1
        if (position >= 1 && position <= symbols.size() && symbols[position - 1] && symbols[position - 1]->m_id == id)
            return symbols[position - 1].get();
    }
    // Reached when the id is not near its position; the first match in list order wins.
    for (const auto& symbol : symbols)
        if (symbol && symbol->m_id == id)
            return symbol.get();
    return nullptr;
}

} // namespace SWFMovieData
