/*
 * Adapts the font library's face object to the glyph source interface. Select puts a new face in
 * place, and the metrics and glyph outlines are then read from that face, so it has to come first.
 * The language code alone is looked up by family name in the system font list, whatever is
 * selected.
 */
#include "swf/installed_font_glyphs.h"

#include "model/fonts/font_face.h"
#include "model/fonts/font_objects.h"
#include "model/fonts/system_font_list.h"

InstalledFontGlyphs::InstalledFontGlyphs() : m_face(std::make_unique<CFontFace>()) {}

InstalledFontGlyphs::~InstalledFontGlyphs() = default;

bool InstalledFontGlyphs::Select(const std::string& family, uint8_t style) {
    // Style bits other than bold and italic are dropped here; GetGlyph later passes the same
    // member on.
    m_styleLeft = style & (kFontStyleBold | kFontStyleItalic);
    // A fresh face: a failed selection must not leave the previous family selected.
    m_face = std::make_unique<CFontFace>();
    return m_face->Select(family, m_styleLeft) && m_face->HasFace();
}

int16_t InstalledFontGlyphs::Ascent() const {
    return m_face->GetAscent();
}

int16_t InstalledFontGlyphs::Descent() const {
    return m_face->GetDescent();
}

int16_t InstalledFontGlyphs::Leading() const {
    return m_face->GetLeading();
}

uint8_t InstalledFontGlyphs::LanguageCode(const std::string& family) const {
    return GetSystemFontList()->GetLanguageCode(family);
}

float InstalledFontGlyphs::GetGlyph(std::vector<SWFMovieData::ShapePoint>& outline, char16_t code) {
    std::vector<GlyphOutlinePoint> points;
    const float advance = m_face->GetGlyph(points, code, m_styleLeft);
    // The caller's old outline is replaced, not extended.
    outline.clear();
    outline.reserve(points.size());
    for (const GlyphOutlinePoint& p : points) {
        SWFMovieData::ShapePoint s;
        s.x = p.x;
        s.y = p.y;
        s.styleSet = p.styleSet;
        s.flags = p.flags;
        outline.push_back(s);
    }
    return advance;
}
