#pragma once

#include <string_view>

// The editing operations' own texts, kept together. A taken scene name is the model's
// (ModelStrings::kAlreadyExists).
namespace StageStrings {

// String 162.
inline constexpr std::string_view kNoCurrentFrame =
    "There is no current frame to draw into. Please insert a frame or some frames first.";
// A duplicated scene's name: the source's name and this, then, while that is taken, a space and 1, 2, 3...
inline constexpr std::string_view kCopySuffix = " copy";

} // namespace StageStrings
