#include "editor/document/swf_mapping/text_mapping.h"

#include "platform/text.h"
#include "swf/model/text_field.h"

#include <utility>

using SWFMovieData::CTextField;
using SWFMovieData::TextRun;

namespace {

constexpr int32_t kBold = 700;
constexpr int32_t kNormalWeight = 400;

constexpr std::string_view kTargets[] = {"_blank", "_parent", "_self", "_top"};
constexpr std::pair<char, const char*> kEntities[] = {{'\'', "apos"}, {'"', "quot"}, {'&', "amp"},
                                                      {'<', "lt"},    {'>', "gt"},   {' ', "nbsp"}};

} // namespace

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

uint8_t ToSwfAlignment(int32_t alignment) {
    return uint8_t(alignment / 2);
}

int32_t MapTextAlignment(int32_t kind, int32_t code) {
    if (kind == CTextField::kStatic)
        return code == 1 ? 2 : code == 2 ? 4 : 1;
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

char CharOfHtmlEntity(std::string_view name) {
    for (const auto& [character, entity] : kEntities)
        if (quarnel::EqualsNoCase(name, entity))
            return character;
    return 0;
}
