/*
 * Finds a font file through fontconfig, opens it with FreeType and adds up glyph advances to
 * measure text. The constructor does the finding and opening and stores the line metrics; if a
 * step fails it leaves m_face null, and Measure then returns zeros. Measure turns UTF-8 into code
 * points, then into glyph indices, and keeps each glyph's advance in a cache that, like the face,
 * is used under the mutex.
 */
#include "platform/draw_text.h"

#include "platform/text.h"

#include <cmath>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace quarnel {

namespace {

// The file and face index that fontconfig picks for the spec; empty when it finds nothing.
std::pair<std::string, int> FindFont(const FontSpec& spec) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(spec.family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, spec.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, spec.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, spec.size);
    // The configuration's rules and the defaults have to be filled in before FcFontMatch, which
    // expects a completed pattern.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::pair<std::string, int> found{{}, 0};
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        // The text belongs to the match, so it is copied before the match is destroyed.
        found.first = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &found.second);
    }
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return found;
}

// UTF-16 code units to code points; the input came from Utf8ToUtf16, so pairs are well formed.
template <class F> void ForEachCodePoint(const std::u16string& s, F&& f) {
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        // A surrogate pair gives one code point: D83D DE00 becomes 0x10000 + 0xF400 + 0x200 =
        // 0x1F600.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
        f(c);
    }
}

} // namespace

TextMeasurer::TextMeasurer(const FontSpec& font) {
    if (!(std::isfinite(font.size) && font.size > 0 && font.size < 10000))
        return;
    const auto [file, index] = FindFont(font);
    if (file.empty() || FT_Init_FreeType(&m_library) != 0)
        return;
    if (FT_New_Face(m_library, file.c_str(), index, &m_face) != 0) {
        m_face = nullptr;
        return;
    }
    // The size is in 64ths of a point, and at 72 dpi a point is a pixel: 12.5 pixels is passed as
    // 800.
    if (FT_Set_Char_Size(m_face, 0, FT_F26Dot6(std::lround(font.size * 64)), 72, 72) != 0) {
        FT_Done_Face(m_face);
        m_face = nullptr;
        return;
    }
    if (m_face->family_name)
        m_family = m_face->family_name;
    // Rounded outwards to whole pixels by FreeType, like the ascent and descent of a Windows font.
    m_ascent = m_face->size->metrics.ascender / 64.0;
    // FreeType counts the descender as negative below the baseline, so -192 becomes a descent of
    // 3.
    m_descent = -m_face->size->metrics.descender / 64.0;
}

TextMeasurer::~TextMeasurer() {
    // The face goes first because it belongs to the library, which may be open even when no face
    // is.
    if (m_face)
        FT_Done_Face(m_face);
    if (m_library)
        FT_Done_FreeType(m_library);
}

TextExtents TextMeasurer::Measure(std::string_view utf8) const {
    TextExtents out{0, m_ascent + m_descent, m_ascent, m_descent};
    if (!m_face || utf8.empty())
        return out;
    int64_t width = 0; // 26.6
    std::lock_guard lock(m_mutex);
    ForEachCodePoint(Utf8ToUtf16(utf8), [&](char32_t c) {
        const FT_UInt glyph = FT_Get_Char_Index(m_face, c);
        auto it = m_advances.find(glyph);
        // A glyph that fails to load is cached with advance 0, so it isn't tried again; a
        // character the font lacks is measured as glyph 0.
        if (it == m_advances.end()) {
            // Hinted loading gives advances in whole pixels.
            const int32_t advance =
                FT_Load_Glyph(m_face, glyph, FT_LOAD_DEFAULT) == 0 ? int32_t(m_face->glyph->advance.x) : 0;
            it = m_advances.emplace(glyph, advance).first;
        }
        width += it->second;
    });
    out.width = double(width) / 64.0;
    return out;
}

TextExtents MeasureText(const FontSpec& font, std::string_view utf8) {
    return TextMeasurer(font).Measure(utf8);
}

} // namespace quarnel
