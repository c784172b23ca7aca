#pragma once

#include "swf/model/font_record.h"
#include "swf/model/symbol.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// The characters an embedded font must carry: those of the static texts that use it, and for edit
// texts the named character ranges (glyph sets) and further characters chosen for embedding.

struct GlyphRange {
    int32_t first;
    int32_t last; // inclusive
};

class GlyphSet {
public:
    explicit GlyphSet(std::string name) : m_name(std::move(name)) {}

    // Appends the ranges of the set (names compared ignoring case; an unknown name has none).
    void CollectRanges();
    // Collects the ranges, then appends every code point of each, in order, as UTF-16 code units.
    void Expand();

    std::string m_name;
    std::vector<uint16_t> m_characters;
    std::vector<GlyphRange> m_ranges;
};

// Gathers into the font record the characters of every text field in the symbol list that uses its
// name (ignoring case) and style, and leaves them ascending and unique.
void CollectFontChars(SWFMovieData::FontRecord& font, std::span<const std::unique_ptr<SWFMovieData::CSymbol>> symbols);
