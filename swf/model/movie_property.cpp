#include "swf/model/movie_property.h"

#include "swf/model/shape.h"

namespace SWFMovieData {

CMovieProperty::~CMovieProperty() {
    // As ReleaseLastFirst does, and once a symbol further on is at hand, what its destructor reads next:
    // its definition tag and a shape's fill styles.
    constexpr size_t kFar = 16, kNear = 8;
    for (size_t n = m_symbols.size(); n > 0; --n) {
        if (n > kFar)
            if (const CSymbol* symbol = m_symbols[n - 1 - kFar].get())
                PrefetchRecord(symbol, 4);
        if (n > kNear)
            if (const CSymbol* symbol = m_symbols[n - 1 - kNear].get()) {
                if (symbol->m_definition)
                    PrefetchRecord(symbol->m_definition.get(), 2);
                // A caller may stand its own symbol of the shape kind in a shape's place: ask the type.
                if (symbol->GetKind() == kShape)
                    if (const auto* shape = dynamic_cast<const CShape*>(symbol); shape && !shape->m_fillStyles.empty())
                        PrefetchRecord(shape->m_fillStyles.data(), 2);
            }
        m_symbols.pop_back();
    }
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
