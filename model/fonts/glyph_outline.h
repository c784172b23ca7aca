#pragma once

#include <cstdint>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

// One point of a glyph outline, with the fields of the SWF-side shape points, so the SWF writer encodes
// glyphs with its shape code. Coordinates are in 1/1024 em, y pointing down, origin at the start of the
// baseline.
struct GlyphOutlinePoint {
    int32_t x = 0;
    int32_t y = 0;
    uint16_t styleSet = 0; // style-set index of the shape record; always 0 in a glyph
    uint8_t flags = 0;     // kGlyphOnCurve, kGlyphMoveTo or kGlyphControl

    bool operator==(const GlyphOutlinePoint&) const = default;
};

inline constexpr uint8_t kGlyphOnCurve = 0; // reached by a straight line, or the end of a curve
inline constexpr uint8_t kGlyphMoveTo = 1;  // starts a contour
inline constexpr uint8_t kGlyphControl = 4; // off-curve quadratic control point; the next point ends the curve

// Style bits of faces, families and glyph requests.
inline constexpr uint8_t kFontStyleBold = 1;
inline constexpr uint8_t kFontStyleItalic = 2;

namespace quarnel {

// Applies synthetic bold and italic (bits of kFontStyleBold, kFontStyleItalic) to an outline in font
// units: bold widens every stroke by unitsPerEm / 56 units, then italic shears by 0x4E00 / 0x10000.
void ApplySyntheticStyle(FT_Outline& outline, unsigned unitsPerEm, uint8_t styleBits);

// Turns an outline in font units into glyph points (1/1024 em, y down). Quadratic segments give their
// control point and end; a cubic segment becomes two quadratic ones meeting halfway between its two
// controls. False, with the vector emptied, when FreeType cannot walk the outline.
bool DecomposeOutline(const FT_Outline& outline, unsigned unitsPerEm, std::vector<GlyphOutlinePoint>& points);

} // namespace quarnel
