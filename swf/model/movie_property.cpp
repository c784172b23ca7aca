#include "swf/model/movie_property.h"

namespace SWFMovieData {

CMovieProperty::~CMovieProperty() {
    while (!m_symbols.empty())
        m_symbols.pop_back();
}

size_t CMovieProperty::Reserve(size_t count) {
    m_symbols.reserve(count);
    return m_symbols.capacity();
}

size_t CMovieProperty::AddSymbol(std::unique_ptr<CSymbol> symbol) {
    m_symbols.push_back(std::move(symbol));
    return m_symbols.size();
}

} // namespace SWFMovieData
