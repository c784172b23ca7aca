#include "swf/character_builder.h"

#include "platform/text.h"

#include <algorithm>
#include <stdexcept>

CCharacterBuilder::~CCharacterBuilder() = default;

CCharacterBuilder::SymbolList& CCharacterBuilder::Symbols() const {
    if (!m_symbols)
        throw std::logic_error("CCharacterBuilder: no movie bound");
    return *m_symbols;
}

uint16_t CCharacterBuilder::CharacterIdOf(size_t index) const {
    const SymbolList& symbols = Symbols();
    if (index < 1 || index > symbols.size() || !symbols[index - 1])
        throw std::out_of_range("invalid vector<T> subscript");
    return symbols[index - 1]->m_id;
}

size_t CCharacterBuilder::FindFontRecordIndex(std::string_view fontName, uint8_t style) const {
    const SymbolList& symbols = Symbols();
    for (size_t i = 0; i < symbols.size(); ++i) {
        if (!symbols[i] || symbols[i]->GetKind() != SWFMovieData::kFontRecord)
            continue;
        const auto& font = static_cast<const SWFMovieData::FontRecord&>(*symbols[i]);
        if (font.m_style == style && quarnel::EqualsNoCase(font.m_fontName, fontName))
            return i + 1;
    }
    return 0;
}

SWFMovieData::FontRecord* CCharacterBuilder::FindFontRecord(std::string_view fontName, uint8_t style) const {
    const size_t index = FindFontRecordIndex(fontName, style);
    return index ? static_cast<SWFMovieData::FontRecord*>(Symbols()[index - 1].get()) : nullptr;
}

uint32_t CCharacterBuilder::MaxGlyphCount() const {
    uint32_t count = 0;
    for (const auto& symbol : Symbols())
        if (symbol && symbol->GetKind() == SWFMovieData::kFontRecord)
            count = std::max(count, static_cast<const SWFMovieData::FontRecord&>(*symbol).CharacterCount());
    return count;
}

int32_t CCharacterBuilder::MaxAdvance(int32_t height) const {
    int32_t largest = 0;
    for (const auto& symbol : Symbols()) {
        if (!symbol || symbol->GetKind() != SWFMovieData::kFontRecord)
            continue;
        for (int16_t advance : static_cast<const SWFMovieData::FontRecord&>(*symbol).m_advances)
            largest = std::max(largest, PixelRoundedAdvance(advance, height));
    }
    return largest;
}

int32_t PixelRoundedAdvance(int32_t advance, int32_t height) {
    const auto scaled = int16_t(int64_t(advance) * height / 1024);
    return (scaled / 20 + 1) * 20;
}
