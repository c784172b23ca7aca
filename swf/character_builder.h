#pragma once

#include "swf/model/font_record.h"
#include "swf/model/symbol.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// What the definition writers ask of the character builder: the character id a symbol was written
// under, the font record of a name and style, and the sizes of the fonts' glyph tables. The builder of
// the file writer grows from this class (ids, definitions on demand, dependencies).
class CCharacterBuilder {
public:
    using SymbolList = std::vector<std::unique_ptr<SWFMovieData::CSymbol>>;

    CCharacterBuilder() = default;
    explicit CCharacterBuilder(SymbolList& symbols) : m_symbols(&symbols) {}
    virtual ~CCharacterBuilder();
    CCharacterBuilder(const CCharacterBuilder&) = delete;
    CCharacterBuilder& operator=(const CCharacterBuilder&) = delete;

    void BindSymbols(SymbolList* symbols) { m_symbols = symbols; }
    SymbolList& Symbols() const;

    // The character id held by the symbol at the 1-based index; std::out_of_range outside the list.
    uint16_t CharacterIdOf(size_t index) const;
    // The first font record whose name equals the given one ignoring case and whose style is equal:
    // its 1-based index (0 when none), or the record itself (null when none).
    size_t FindFontRecordIndex(std::string_view fontName, uint8_t style) const;
    SWFMovieData::FontRecord* FindFontRecord(std::string_view fontName, uint8_t style) const;
    // The largest character count of the movie's font records (0 when none).
    uint32_t MaxGlyphCount() const;
    // The largest pixel-rounded advance at `height` twips over every glyph of every font record.
    int32_t MaxAdvance(int32_t height) const;

private:
    SymbolList* m_symbols = nullptr;
};

// An advance in 1/1024 em at `height` twips, as static texts place glyphs: whole pixels rounded down,
// plus one pixel: ((advance x height / 1024, kept to 16 bits) / 20 + 1) x 20 twips.
int32_t PixelRoundedAdvance(int32_t advance, int32_t height);
