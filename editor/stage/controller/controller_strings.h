#pragma once

#include <string_view>

// The stage tip's texts by the kind index of the element under the pointer; empty for the others.
namespace ControllerStrings {

inline std::string_view TipTextForKind(int kindIndex) {
    switch (kindIndex) {
    case 1:
    case 10:
        return "Shape";
    case 2:
        return "Group";
    case 3:
        return "Button";
    case 4:
        return "MovieClip";
    case 7:
        return "Text";
    case 8:
        return "Graphics";
    default:
        return {};
    }
}

} // namespace ControllerStrings
