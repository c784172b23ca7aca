#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string_view>

class CTextElement;
namespace SWFMovieData {
class CTextField;
}

// The formats of texts in the SWF library's text fields, both ways: the builder writes with ToSwf*, the
// import reads with FromSwf* (and the HTML names below). Colours go as in style_mapping.h.

// Lengths: the model's pixels are twips / 20; written exactly, read truncated toward zero. A length
// beyond 32 bits of twips stops at their bounds.
inline int32_t ToSwfTwips(int32_t pixels) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{pixels} * 20, INT32_MIN, INT32_MAX));
}

// A number of the project that a SWF file cannot hold (a coordinate, the stage size, a font size). The
// build stops with it: a file with the value wrapped would show something else.
class ProjectRangeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// The SWF's own bounds: coordinates and sizes are signed fields of at most 31 bits (RECT, MOVETO); text
// heights are UI16 twips.
inline constexpr double kMaxSwfTwips = 1073741823; // 2^30 - 1
inline constexpr double kMaxTextHeightTwips = 65535;
// The frame rate is an 8.8 fixed-point number.
inline constexpr double kMaxSwfFrameRate = 255 + 255.0 / 256;
// Pixels as twips, truncated toward zero; ProjectRangeError naming `what` when they fall outside
// [lowTwips, highTwips] (or are no number).
int32_t ToSwfTwipsWithin(double pixels, double lowTwips, double highTwips, const char* what);
inline int32_t FromSwfTwips(double twips) {
    return static_cast<int32_t>(twips * 0.05);
}

// Style bits: bit 0 bold (the weight 700), bit 1 italic.
uint8_t ToSwfTextStyle(int32_t weight, int32_t italic);
int32_t FromSwfTextWeight(uint8_t style);
uint8_t FromSwfTextItalic(uint8_t style);

// Raised and lowered characters: the model counts 1 lowered, 2 raised, the SWF side the other way round.
uint8_t ToSwfVerticalPosition(int32_t charPosition);
uint8_t FromSwfVerticalPosition(uint8_t verticalPosition);

// Alignment: the model's 1 left, 2 centre, 4 right (0 counts as left) are the text field's 0 left,
// 1 centre, 2 right as the builder writes them, for paragraphs and edit texts. Read back, a static text's
// paragraph says 1 centre, 2 right, anything else left; an edit text's field holds the file's code as read
// (0 left, 1 right, 2 centre, 3 justify, which is left here): -1 for other codes or kinds.
uint8_t ToSwfAlignment(int32_t alignment);
int32_t MapTextAlignment(int32_t kind, int32_t code);

// An edit text's settings and its one format (the box and the runs apart). Written: the character limit,
// the selectable, border and editable options, the line mode, the embedded characters, the variable, the
// colour (opaque), the size, alignment, indent, margins and leading. Read, the reader's field holds the
// NoSelect bit where the writer takes "selectable", and the font and its style come back too.
void ToSwfEditSettings(const CTextElement& text, SWFMovieData::CTextField& field);
void FromSwfEditSettings(const SWFMovieData::CTextField& field, CTextElement& text);

// HTML texts: the alignment of an "align" value (left and justify 1, center 2, right 4; -1 unknown); the
// link targets "_blank", "_parent", "_self", "_top" by index (-1 unknown, empty beyond them); the entities
// of the characters the HTML escapes (null for others; a space is "nbsp", which the writer uses only for a
// space after a space) and the character of an entity name in any case (0 unknown).
int32_t AlignIndexFromName(std::string_view name);
int32_t TargetIndexFromName(std::string_view name);
std::string_view TargetName(int32_t index);
const char* HtmlEntityOf(char c);
char CharOfHtmlEntity(std::string_view name);
