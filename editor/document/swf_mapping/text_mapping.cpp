/*
 * Converts text settings between the editor's model and a SWF text field, in both directions, and
 * looks up alignments, link targets and entities for HTML text. The two functions for edit
 * settings copy value by value and send styles, alignments and lengths through the small
 * converters. No state is kept between calls; unknown names and codes come back as -1, null, 0 or
 * an empty view, while a font size out of range throws.
 */
#include "editor/document/swf_mapping/text_mapping.h"

#include "editor/document/swf_mapping/style_mapping.h"
#include "model/text_element.h"
#include "platform/text.h"
#include "swf/model/text_field.h"

#include <cmath>
#include <sstream>
#include <utility>

using SWFMovieData::CTextField;
using SWFMovieData::TextRun;

namespace {

constexpr int32_t kBold = 700;
constexpr int32_t kNormalWeight = 400;

// The position in this array is the index callers hold, so reordering the names would change what
// a held index means.
constexpr std::string_view kTargets[] = {"_blank", "_parent", "_self", "_top"};
constexpr std::pair<char, const char*> kEntities[] = {{'\'', "apos"}, {'"', "quot"}, {'&', "amp"},
                                                      {'<', "lt"},    {'>', "gt"},   {' ', "nbsp"}};

} // namespace

// Just the weight 700 sets bit 0: 700 with a nonzero italic gives 3, while 600 gives 0 and would
// come back as 400.
uint8_t ToSwfTextStyle(int32_t weight, int32_t italic) {
    return uint8_t((weight == kBold ? 1 : 0) | (italic != 0 ? 2 : 0));
}

int32_t FromSwfTextWeight(uint8_t style) {
    return (style & 1) ? kBold : kNormalWeight;
}

uint8_t FromSwfTextItalic(uint8_t style) {
    return (style & 2) ? 1 : 0;
}

uint8_t ToSwfVerticalPosition(int32_t charPosition) {
    return charPosition == 2 ? TextRun::kSuperscript : charPosition == 1 ? TextRun::kSubscript : TextRun::kNormal;
}

uint8_t FromSwfVerticalPosition(uint8_t verticalPosition) {
    return verticalPosition == TextRun::kSuperscript ? 2 : verticalPosition == TextRun::kSubscript ? 1 : 0;
}

// Integer division turns 1, 2, 4 into 0, 1, 2. The -1 that MapTextAlignment gives for an unknown
// code also divides to 0, so it is written as left.
uint8_t ToSwfAlignment(int32_t alignment) {
    return uint8_t(alignment / 2);
}

int32_t MapTextAlignment(int32_t kind, int32_t code) {
    if (kind == CTextField::kStatic)
        return code == 1 ? 2 : code == 2 ? 4 : 1;
    // These codes put right before centre, so code 1 gives 4 here but 2 for a static text.
    if (kind == CTextField::kEdit) {
        switch (code) {
        case 0:
            return 1;
        case 1:
            return 4;
        case 2:
            return 2;
        case 3:
            return 1;
        default:
            return -1;
        }
    }
    return -1;
}

int32_t AlignIndexFromName(std::string_view name) {
    if (quarnel::EqualsNoCase(name, "left") || quarnel::EqualsNoCase(name, "justify"))
        return 1;
    if (quarnel::EqualsNoCase(name, "center"))
        return 2;
    if (quarnel::EqualsNoCase(name, "right"))
        return 4;
    return -1;
}

// The match is exact, unlike that of alignments and entities: "_Blank" gives -1, which TargetName
// turns into an empty view.
int32_t TargetIndexFromName(std::string_view name) {
    for (int32_t k = 0; k < int32_t(std::size(kTargets)); ++k)
        if (name == kTargets[k])
            return k;
    return -1;
}

std::string_view TargetName(int32_t index) {
    return index >= 0 && index < int32_t(std::size(kTargets)) ? kTargets[index] : std::string_view();
}

const char* HtmlEntityOf(char c) {
    for (const auto& [character, entity] : kEntities)
        if (character == c)
            return entity;
    return nullptr;
}

// The name comes without its ampersand and semicolon. "NBSP" gives the plain space that the table
// pairs with it.
char CharOfHtmlEntity(std::string_view name) {
    for (const auto& [character, entity] : kEntities)
        if (quarnel::EqualsNoCase(name, entity))
            return character;
    return 0;
}

int32_t ToSwfTwipsWithin(double pixels, double lowTwips, double highTwips, const char* what) {
    // Truncation comes before the range test: 3276.79 px make 65535.8, then 65535 twips, which
    // still fit a limit of 65535.
    const double twips = std::trunc(pixels * 20);
    // The range test is negated because comparisons with NaN are false, so NaN throws here instead
    // of reaching the integer cast.
    if (!(twips >= lowTwips && twips <= highTwips)) {
        std::ostringstream message;
        message << what << " of " << pixels << " px is beyond what a SWF file holds (" << lowTwips / 20 << " to "
                << highTwips / 20 << " px)";
        throw ProjectRangeError(message.str());
    }
    return static_cast<int32_t>(twips);
}

void ToSwfEditSettings(const CTextElement& text, CTextField& field) {
    field.m_maxLength = uint16_t(text.m_maxChars);
    field.m_selectable = text.m_option1;
    field.m_border = text.m_option2;
    field.m_editable = text.m_option3;
    field.m_lineMode = text.m_lineType;
    field.m_glyphSets = text.m_embeddedRangeNames;
    field.m_embeddedChars = text.m_embeddedChars;
    field.m_variableName = text.m_variableName;
    // The model's colour holds red in its lowest byte: 0x332211 gives red 0x11, green 0x22 and
    // blue 0x33.
    field.m_red = uint8_t(text.m_colour);
    field.m_green = uint8_t(text.m_colour >> 8);
    field.m_blue = uint8_t(text.m_colour >> 16);
    field.m_alpha = 255;
    field.m_fontHeight = uint16_t(ToSwfTwipsWithin(text.m_fontSize, 0, kMaxTextHeightTwips, "the font size"));
    field.m_alignment = ToSwfAlignment(text.m_alignment);
    field.m_indent = uint16_t(ToSwfTwips(text.m_indent));
    field.m_leftMargin = uint16_t(ToSwfTwips(text.m_leftMargin));
    field.m_rightMargin = uint16_t(ToSwfTwips(text.m_rightMargin));
    field.m_leading = int16_t(ToSwfTwips(text.m_lineSpacing));
}

void FromSwfEditSettings(const CTextField& field, CTextElement& text) {
    text.SetMaxChars(field.m_maxLength);
    text.SetOption2(field.m_border);
    text.SetOption3(field.m_editable);
    text.SetLineType(field.m_lineMode);
    text.SetVariableName(field.m_variableName);
    text.m_embeddedChars = field.m_embeddedChars;
    text.m_fontName = field.m_fontName;
    // The reader keeps the SWF NoSelect bit in the selectable byte.
    text.SetOption1(field.m_selectable ? 0 : 1);
    text.m_fontWeight = FromSwfTextWeight(field.m_fontStyle);
    text.m_italic = FromSwfTextItalic(field.m_fontStyle);
    text.m_colour = int32_t(RgbWord(field.m_red, field.m_green, field.m_blue));
    text.m_fontSize = FromSwfTwips(field.m_fontHeight);
    // The text kind selects the code table; a kind that is neither static nor edit leaves -1 in
    // the model.
    text.m_alignment = MapTextAlignment(field.m_textKind, field.m_alignment);
    text.m_indent = FromSwfTwips(field.m_indent);
    text.m_leftMargin = FromSwfTwips(field.m_leftMargin);
    text.m_rightMargin = FromSwfTwips(field.m_rightMargin);
    text.m_lineSpacing = FromSwfTwips(field.m_leading);
}
