#pragma once

#include "swf/font_glyph_source.h"

#include <memory>

class CFontFace;

// Glyphs of the installed fonts, through the font library: the family's face of the asked style (or its
// first face, emboldened and slanted as the style asks), its metrics on a 1024 em, and as language code
// the one the font list derives from the languages fontconfig says the family covers (Japanese 2, Korean 3,
// simplified Chinese 4, traditional Chinese 5, else Latin 1, else 0).
class InstalledFontGlyphs : public FontGlyphSource {
public:
    InstalledFontGlyphs();
    ~InstalledFontGlyphs() override;

    bool Select(const std::string& family, uint8_t style) override;
    int16_t Ascent() const override;
    int16_t Descent() const override;
    int16_t Leading() const override;
    uint8_t LanguageCode(const std::string& family) const override;
    float GetGlyph(std::vector<SWFMovieData::ShapePoint>& outline, char16_t code) override;

private:
    std::unique_ptr<CFontFace> m_face;
    uint8_t m_styleLeft = 0; // what the selected face lacks of the asked style, synthesised per glyph
};
