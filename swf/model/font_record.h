#pragma once

#include "swf/model/symbol.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace SWFMovieData {

// An embedded font, written as DefineFont2.
class FontRecord : public CSymbol {
public:
    explicit FontRecord(std::unique_ptr<TagBase> definition = nullptr) : CSymbol(kFontRecord, std::move(definition)) {}
    int32_t GetKind() const override { return kFontRecord; }

    // Replaces the characters by a copy of count code units (the table keeps one extra 0 entry).
    void SetGlyphCodes(const uint16_t* codes, uint32_t count);
    // Replaces the advances by count zeroed entries.
    void AllocAdvances();
    uint32_t CharacterCount() const { return m_characters.empty() ? 0 : uint32_t(m_characters.size() - 1); }

    std::string m_fontName; // compared ignoring case
    uint8_t m_style = 0;    // bit 0 bold, bit 1 italic
    int32_t m_layout = 0;   // an edit text uses the font: written with its layout
    int16_t m_ascent = 0;
    int16_t m_descent = 0;
    int16_t m_leading = 0;
    std::string m_collectedText;        // text gathered from the fields that use the font
    std::vector<uint16_t> m_characters; // UTF-16 code units, ascending, unique; plus a 0 entry
    std::vector<int16_t> m_advances;    // one per character
    // The DefineFontInfo read for the font: its stored font tag refers to it, so it lives as long.
    std::unique_ptr<TagBase> m_fontInfoTag;
};

} // namespace SWFMovieData
