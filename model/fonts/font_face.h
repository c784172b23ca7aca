#pragma once

#include "model/fonts/glyph_outline.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

class CFTLibrary;
class CSystemFontList;
struct FontFamilyEntry;

// Selects one installed face and reads glyph outlines from it. A small value object: the face handle is
// owned by the font library's cache and stays valid as long as the library. A face object serves one
// thread at a time; faces of several threads may share the library (its lock guards FreeType).
class CFontFace {
public:
    // Uses the process-wide font list and library (fetched when first needed).
    CFontFace() = default;
    // Uses the given ones, which must outlive the object. The list learns face indices and metrics of
    // the families selected through it.
    CFontFace(CSystemFontList& fonts, CFTLibrary& library);

    // Selects a face of the family. When a face with exactly the asked style bits is listed, it is
    // selected and the bits become 0; otherwise the family's first face is selected and the bits stay,
    // for GetGlyph to synthesise. False when the family is not listed (the earlier selection stays) or
    // its face cannot be opened (no face is selected then).
    bool Select(std::string_view familyName, uint8_t& styleBits);
    // Opens the family's style entry and takes style, metrics and name from it; false when no face opens.
    bool SelectStyle(FontFamilyEntry& family, size_t styleIndex);
    // Takes the face from the library's cache or opens it; true when a face is now selected.
    bool OpenFace(const std::string& path, int32_t faceIndex);

    // Fills the outline with the glyph of one UTF-16 code unit, bold and italic synthesised as the style
    // bits ask, and returns its advance in 1/1024 em. A character the face lacks is taken from the list's
    // default font when that has it, else the face's missing-glyph outline is used. 0 and an empty outline
    // when no face is selected or the glyph has no outline.
    float GetGlyph(std::vector<GlyphOutlinePoint>& outline, char16_t character, uint8_t styleBits);
    // Whether the selected face maps the character to a glyph.
    bool HasCharacter(char16_t character);

    bool HasFace() const { return m_face != nullptr; }
    const std::string& GetFamilyName() const { return m_familyName; } // FreeType's family name of the face
    uint8_t GetStyle() const { return m_style; }                      // the face's own bold and italic bits
    // The family's ascent, descent and internal leading scaled so that ascent + descent = 1024.
    int16_t GetAscent() const { return m_ascent; }
    int16_t GetDescent() const { return m_descent; }
    int16_t GetLeading() const { return m_leading; }

private:
    CSystemFontList& Fonts();
    CFTLibrary& Library();
    FT_Face OpenStyleFace(FontFamilyEntry& family, size_t styleIndex);
    void LearnFamilyMetrics(FontFamilyEntry& family, FT_Face selected);

    std::string m_familyName;
    uint8_t m_style = 0;
    int16_t m_ascent = 0;
    int16_t m_descent = 0;
    int16_t m_leading = 0;
    FT_Face m_face = nullptr;
    CSystemFontList* m_fonts = nullptr;
    CFTLibrary* m_library = nullptr;
};
