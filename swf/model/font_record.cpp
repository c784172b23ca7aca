/*
 * Fills a font's character table with one trailing 0 and sizes the advances, afterwards, without
 * counting that entry.
 */
#include "swf/model/font_record.h"

namespace SWFMovieData {

void FontRecord::SetGlyphCodes(const uint16_t* codes, uint32_t count) {
    m_characters.assign(size_t(count) + 1, 0);
    for (uint32_t i = 0; i < count; ++i)
        m_characters[i] = codes[i];
}

void FontRecord::AllocAdvances() {
    m_advances.assign(CharacterCount(), 0);
}

} // namespace SWFMovieData
