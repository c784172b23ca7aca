/*
 * Turns a family name and style bits into an open FreeType face, then reads single glyphs from it
 * as outlines in 1/1024 em. Select finds the family entry, SelectStyle opens the face and scales
 * the metrics, and HasCharacter and GetGlyph work on the face left in m_face, so a face must be
 * selected first. Face indices and metrics learned on the way are written to the shared list
 * entry, which spares later selections that work. The library's lock is taken again by nested
 * calls, so it has to be recursive.
 */
#include "model/fonts/font_face.h"

#include "model/fonts/font_objects.h"
#include "model/fonts/ft_library.h"
#include "model/fonts/system_font_list.h"
#include "platform/text.h"

#include <algorithm>
#include <limits>

#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

namespace {

constexpr FT_Int32 kOutlineLoadFlags = FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP |
                                       FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH | FT_LOAD_IGNORE_TRANSFORM;
// Tricky faces build their glyphs with hinting instructions, so they are loaded hinted at a size whose
// 26.6 units come out near font units.
constexpr FT_Int32 kTrickyLoadFlags =
    FT_LOAD_NO_BITMAP | FT_LOAD_FORCE_AUTOHINT | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH | FT_LOAD_IGNORE_TRANSFORM;

// Both sides are cut because the list holds names of at most kFaceNameBytes bytes; a longer name
// in the font file would otherwise never equal its own list entry.
bool SameFamilyName(std::string_view a, std::string_view b) {
    return quarnel::EqualsNoCase(quarnel::CutUtf8(a, kFaceNameBytes), quarnel::CutUtf8(b, kFaceNameBytes));
}

// Whether a face carries the family name: FreeType's family name, or any Unicode name of the Windows
// platform in its name table.
bool FaceCarriesFamily(FT_Face face, const std::string& familyName) {
    if (face->family_name && SameFamilyName(face->family_name, familyName))
        return true;
    if (!FT_IS_SFNT(face))
        return false;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) != 0)
            continue;
        if (name.platform_id != TT_PLATFORM_MICROSOFT || name.encoding_id != TT_MS_ID_UNICODE_CS)
            continue;
        // These records store UTF-16 with the high byte first, so the bytes 0x00 0x41 become
        // 0x0041, the letter A. The loop bound drops an odd last byte instead of reading past the
        // string.
        std::u16string text;
        for (FT_UInt k = 0; k + 1 < name.string_len; k += 2) {
            text.push_back(static_cast<char16_t>((name.string[k] << 8) | name.string[k + 1]));
        }
        if (SameFamilyName(quarnel::Utf16ToUtf8(text), familyName))
            return true;
    }
    return false;
}

// FreeType picks a Unicode charmap itself on opening when the file has one. This steps in only
// when none is active, since without a charmap FT_Get_Char_Index gives 0 for every character.
void EnsureCharmap(FT_Face face) {
    if (face->charmap || face->num_charmaps <= 0)
        return;
    for (FT_Int i = 0; i < face->num_charmaps; ++i) {
        FT_CharMap map = face->charmaps[i];
        if (map->platform_id == TT_PLATFORM_MICROSOFT && map->encoding_id == TT_MS_ID_UNICODE_CS) {
            FT_Set_Charmap(face, map);
            return;
        }
    }
    FT_Set_Charmap(face, face->charmaps[0]);
}

int16_t ToInt16(long v) {
    return static_cast<int16_t>(
        std::clamp<long>(v, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

} // namespace

CFontFace::CFontFace(CSystemFontList& fonts, CFTLibrary& library) : m_fonts(&fonts), m_library(&library) {}

CSystemFontList& CFontFace::Fonts() {
    if (!m_fonts)
        m_fonts = GetSystemFontList();
    return *m_fonts;
}

CFTLibrary& CFontFace::Library() {
    if (!m_library)
        m_library = GetFontLibrary();
    return *m_library;
}

bool CFontFace::Select(std::string_view familyName, uint8_t& styleBits) {
    FontFamilyEntry* family = Fonts().FindFamilyToUpdate(familyName);
    if (!family || family->styles.empty())
        return false;
    // Asking for bold italic (3) in a family that lists only 0 and 1 falls through to entry 0 with
    // the bits still 3, so GetGlyph synthesises both.
    for (size_t i = 0; i < family->styles.size(); ++i) {
        if (family->styles[i].style == styleBits) {
            styleBits = 0;
            return SelectStyle(*family, i);
        }
    }
    return SelectStyle(*family, 0);
}

bool CFontFace::SelectStyle(FontFamilyEntry& family, size_t styleIndex) {
    auto lock = Library().Lock();
    m_face = styleIndex < family.styles.size() ? OpenStyleFace(family, styleIndex) : nullptr;
    if (!m_face)
        return false;
    m_style = static_cast<uint8_t>(((m_face->style_flags & FT_STYLE_FLAG_BOLD) ? kFontStyleBold : 0) |
                                   ((m_face->style_flags & FT_STYLE_FLAG_ITALIC) ? kFontStyleItalic : 0));
    LearnFamilyMetrics(family, m_face);
    const long sum = long(family.ascent) + family.descent;
    // Ascent 1900 and descent 500 sum to 2400, so 1024 * 1900 / 2400 gives 810 and 1024 * 500 /
    // 2400 gives 213; truncation can leave the pair at 1023. A sum of zero or less sets all three
    // values to 0 instead of dividing by it.
    m_ascent = sum > 0 ? ToInt16(1024L * family.ascent / sum) : 0;
    m_descent = sum > 0 ? ToInt16(1024L * family.descent / sum) : 0;
    m_leading = sum > 0 ? ToInt16(1024L * family.internalLeading / sum) : 0;
    m_familyName = m_face->family_name ? m_face->family_name : "";
    return true;
}

bool CFontFace::OpenFace(const std::string& path, int32_t faceIndex) {
    auto lock = Library().Lock();
    m_face = Library().OpenFace(path, faceIndex);
    return m_face != nullptr;
}

// The face of a style entry. An entry whose face index is not known yet takes the first face of its file
// that carries the family name, and remembers it; when none does, the file's first face.
FT_Face CFontFace::OpenStyleFace(FontFamilyEntry& family, size_t styleIndex) {
    FontStyleEntry& entry = family.styles[styleIndex];
    if (entry.faceIndex >= 0)
        return OpenFace(entry.path, entry.faceIndex) ? m_face : nullptr;
    // The number of faces in a file is known only once one is open, so the bound starts at 1 and
    // is raised after face 0. A face that fails to open ends the search with the index still
    // unknown, and the next selection searches again.
    long count = 1;
    for (long i = 0; i < count; ++i) {
        if (!OpenFace(entry.path, static_cast<int32_t>(i)))
            return nullptr;
        if (i == 0)
            count = std::max<long>(1, m_face->num_faces);
        if (FaceCarriesFamily(m_face, family.name)) {
            entry.faceIndex = static_cast<int32_t>(i);
            return m_face;
        }
    }
    entry.faceIndex = 0;
    return OpenFace(entry.path, 0) ? m_face : nullptr;
}

// A family's metrics are those of its first face, read when the family is first selected; the selected
// face stands in when the first one cannot be opened.
void CFontFace::LearnFamilyMetrics(FontFamilyEntry& family, FT_Face selected) {
    if (family.metricsKnown)
        return;
    FT_Face face = selected;
    if (FT_Face first = OpenStyleFace(family, 0))
        face = first;
    // OpenStyleFace changes m_face as a side effect, to null when it fails, so the caller's
    // selection is put back.
    m_face = selected;
    long ascent = face->ascender, descent = -long(face->descender);
    family.defaultChar = 0;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks an absent OS/2 table with version 0xFFFF. In that case, or when both Windows
    // values are 0, the ascender and negated descender stay.
    if (os2 && os2->version != 0xFFFF && long(os2->usWinAscent) + os2->usWinDescent > 0) {
        ascent = os2->usWinAscent;
        descent = os2->usWinDescent;
        if (os2->version >= 2)
            family.defaultChar = static_cast<uint8_t>(os2->usDefaultChar);
    }
    family.ascent = ToInt16(ascent);
    family.descent = ToInt16(descent);
    family.internalLeading = ToInt16(std::max<long>(0, ascent + descent - face->units_per_EM));
    family.metricsKnown = true;
}

bool CFontFace::HasCharacter(char16_t character) {
    if (!m_face)
        return false;
    auto lock = Library().Lock();
    EnsureCharmap(m_face);
    return FT_Get_Char_Index(m_face, character) != 0;
}

float CFontFace::GetGlyph(std::vector<GlyphOutlinePoint>& outline, char16_t character, uint8_t styleBits) {
    outline.clear();
    if (!m_face)
        return 0;
    auto lock = Library().Lock();
    EnsureCharmap(m_face);
    FT_UInt glyph = FT_Get_Char_Index(m_face, character);
    if (glyph == 0 && !Fonts().GetDefaultFont().empty()) {
        // The default family answers only when it has the character, so this never recurses further.
        CFontFace fallback(Fonts(), Library());
        // Select clears these bits when the default family has the exact face, so the nested
        // GetGlyph gets them rather than styleBits and does not embolden a face that is already
        // bold.
        uint8_t bits = styleBits;
        if (fallback.Select(Fonts().GetDefaultFont(), bits) && fallback.HasCharacter(character)) {
            return fallback.GetGlyph(outline, character, bits);
        }
    }
    FT_Int32 flags = kOutlineLoadFlags;
    if (FT_IS_TRICKY(m_face)) {
        FT_Set_Char_Size(m_face, static_cast<FT_F26Dot6>(0.87 * m_face->height),
                         static_cast<FT_F26Dot6>(0.895 * m_face->height), 72, 72);
        flags = kTrickyLoadFlags;
    }
    const unsigned unitsPerEm = m_face->units_per_EM;
    if (unitsPerEm == 0 || FT_Load_Glyph(m_face, glyph, flags) != 0)
        return 0;
    FT_GlyphSlot slot = m_face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return 0;
    quarnel::ApplySyntheticStyle(slot->outline, unitsPerEm, styleBits);
    if (!quarnel::DecomposeOutline(slot->outline, unitsPerEm, outline))
        return 0;
    // Integer division truncates: an advance of 1139 in an em of 2048 gives 569. Synthetic bold
    // leaves the advance as loaded, and a space returns its advance with an empty outline.
    return static_cast<float>(slot->metrics.horiAdvance * 1024 / static_cast<long>(unitsPerEm));
}
