#pragma once

#include "swf/model/shape.h"

#include <cstdint>
#include <string>
#include <vector>

// Where DefineFont2 takes the outlines of a font's characters from: the installed fonts through the
// font library, or outlines given as data.
class FontGlyphSource {
public:
    virtual ~FontGlyphSource() = default;

    // Selects the family in the style (bit 0 bold, bit 1 italic); false when it cannot.
    virtual bool Select(const std::string& family, uint8_t style) = 0;
    // Metrics of the selected face in 1/1024 em.
    virtual int16_t Ascent() const = 0;
    virtual int16_t Descent() const = 0;
    virtual int16_t Leading() const = 0;
    // The SWF language code of the family (0 when there is none to give).
    virtual uint8_t LanguageCode(const std::string& family) const = 0;
    // The outline of one UTF-16 code unit in 1/1024 em, y growing downwards: each contour starts with a
    // move-to point (flag 1), straight segments end in points with flag 0, a quadratic segment gives its
    // control point (flag 4) and its end (flag 0). Returns the advance.
    virtual float GetGlyph(std::vector<SWFMovieData::ShapePoint>& outline, char16_t code) = 0;
};
